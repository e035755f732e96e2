#pragma once
// The operator's talk panel at the lower right: it slides up from the screen's edge, shows the
// operator's face, wrapped lines that scroll and an optional title line, stays 10 seconds and
// hides itself.

#include "core/SceneNode.h"
#include "platform/Types.h"

#include <memory>
#include <string>
#include <vector>

class COperatorWindow;
class CStepScrollBar;
class CTextureFont;
class CUIImage;
class CUIImageButton;

class COperatorTalkWindow : public CSceneNode
{
public:
    static constexpr int VISIBLE_LINES = 6;
    static constexpr int SLIDE_STEPS = 30;
    static constexpr size_t TITLE_SIZE = 1024;

    explicit COperatorTalkWindow(COperatorWindow& owner);
    ~COperatorTalkWindow() override;

    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    void Render() override;
    void Tick() override;
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam);

    void ClearText() { m_Lines.clear(); }
    // Wraps the text to 173 pixels and appends its lines.
    void SetText(const char* text);
    // Copied bounded, cut on a whole character.
    void SetTitle(const char* text);
    void SetOpenDelay(float seconds) { m_fOpenDelay = seconds; }
    // Mode 0 text only, 1 text with the title; any other mode is ignored.
    void Open(int mode);

    const std::vector<std::string>& GetLines() const { return m_Lines; }
    const char* GetTitle() const { return m_szTitle; }
    int GetMode() const { return m_nMode; }
    int GetSlideStep() const { return m_nSlideStep; }
    int IsOpening() const { return m_bOpening; }
    float GetSlideOffset() const { return m_fSlideOffset; }
    float GetDisplayTime() const { return m_fDisplayTime; }
    int GetScrollPosition() const;

private:
    void Animate(float elapsed);
    void LayoutScrollBar(int thumbClip);
    void PlaceCloseButton();
    CUIImage* Background() const { return m_pBackgrounds[m_nMode].get(); }
    CUIImage* Face() const { return m_pFaces[m_nMode + 2 * m_nNation].get(); }
    POINT Corner() const;

    COperatorWindow& m_Owner;
    std::unique_ptr<CUIImage> m_pFaces[4];
    int m_nNation = 0;
    int m_nMode = 0;
    std::unique_ptr<CUIImage> m_pBackgrounds[2];
    int m_nSlideStep = 0;
    float m_fSlideOffset = 0.0f;
    float m_fStepFraction = 0.0f;
    int m_bOpening = 0;
    std::unique_ptr<CTextureFont> m_pTextFont, m_pTitleFont;
    std::vector<std::string> m_Lines;
    std::unique_ptr<CStepScrollBar> m_pScrollBar;
    float m_fDisplayTime = 10.0f;
    float m_fOpenDelay = 0.0f;
    std::unique_ptr<CUIImageButton> m_pCloseButton;
    char m_szTitle[TITLE_SIZE] = {};
};

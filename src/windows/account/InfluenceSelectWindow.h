#pragma once
// The nation choice: both nations side by side with a scrollable description and a button each;
// a button opens the confirmation popup, which warns when the nation already holds more than half
// of the pilots and reminds that the choice is final. Confirming finishes the quest in progress
// with the chosen influence as its result. The mission window owns and drives it.

#include "ui/UIWindow.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CStepScrollBar;
class CTextureFont;
class CUIImage;
class CUIImageButton;

constexpr int INFLUENCE_FIRST_NATION = 2;  // B.C.U
constexpr int INFLUENCE_SECOND_NATION = 4; // A.N.I
constexpr int INFLUENCE_LINE_SIZE = 1024;

// The nation shares in percent, as the mission window keeps them.
class INationShares
{
public:
    virtual ~INationShares() = default;
    virtual float GetNationRatio1() const = 0; // B.C.U
    virtual float GetNationRatio2() const = 0; // A.N.I
};

struct CInfluenceInfoLine
{
    int32_t x, y;
    char text[INFLUENCE_LINE_SIZE];
};

// The confirmation popup: a background, lines placed by the owner, OK and cancel. It takes no
// messages of its own: the owner calls its mouse handlers while it is visible.
class CInfluenceInfoWindow : public CUIWindow
{
public:
    CInfluenceInfoWindow();
    ~CInfluenceInfoWindow() override;

    // Makes the picture, the font and the buttons once, as children that the scene node's
    // forwarding restores, invalidates and deletes; a delete keeps them for the next create.
    HRESULT InitDeviceObjects() override;
    // Places the buttons by their restored pictures.
    HRESULT RestoreDeviceObjects() override;
    void Render() override;
    void Tick() override {}

    // A copy of the text, cut on a whole character when it would not fit its field.
    void AddLine(int x, int y, const char* text);
    void ClearLines();
    // Stores the corner when shown; the buttons follow the stored corner either way.
    void Show(int visible, int x, int y);
    int IsVisible() const { return m_bVisible; }

    int OnLButtonDown(WPARAM wParam, LPARAM lParam);
    int OnMouseMove();
    int OnMouseWheel() const { return UI_MESSAGE_NOT_CONSUMED; }
    // A click on OK sets answer to 1, on cancel to 0.
    int OnLButtonUp(WPARAM wParam, LPARAM lParam, int& answer);

    const std::vector<std::unique_ptr<CInfluenceInfoLine>>& GetLines() const { return m_pLines; }
    int GetX() const { return m_nX; }
    int GetY() const { return m_nY; }
    CUIImageButton* GetOKButton() const { return m_pOKButton; }
    CUIImageButton* GetCancelButton() const { return m_pCancelButton; }

private:
    void PlaceButtons();

    CTextureFont* m_pFont = nullptr;
    CUIImage* m_pBackground = nullptr;
    int m_nX = 0, m_nY = 0;
    std::vector<std::unique_ptr<CInfluenceInfoLine>> m_pLines;
    int m_bVisible = 0;
    CUIImageButton* m_pOKButton = nullptr;
    CUIImageButton* m_pCancelButton = nullptr;
};

class CInfluenceSelectWindow
{
public:
    explicit CInfluenceSelectWindow(const INationShares* missionWindow);
    virtual ~CInfluenceSelectWindow();

    virtual HRESULT InitDeviceObjects();
    virtual HRESULT RestoreDeviceObjects();
    virtual HRESULT DeleteDeviceObjects();
    virtual HRESULT InvalidateDeviceObjects();
    virtual void Render();
    virtual void Tick() {}
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam);

    // On every show: the wrapped columns, the bars back at their tops.
    void BuildTexts();
    // On every hide.
    void CloseConfirm();
    void OnChooseFirstNation();
    void OnChooseSecondNation();
    void ShowConfirm(int influence, int crowded);
    void OnConfirmAnswer(int answer);

    float GetX() const { return m_fX; }
    float GetY() const { return m_fY; }
    int GetChosenInfluence() const { return m_nChosenInfluence; }
    const std::vector<std::string>& GetLines(int column) const
    {
        return column == 0 ? m_vecFirstNationLines : m_vecSecondNationLines;
    }
    CInfluenceInfoWindow* GetConfirmPopup() const { return m_pConfirmPopup.get(); }
    CStepScrollBar* GetScrollBar(int column) const { return m_pScrollBars[column].get(); }
    CUIImageButton* GetNationButton(int column) const { return m_pNationButtons[column].get(); }

private:
    void LayoutScrollBars();
    void RenderTexts();
    int BackgroundWidth() const;
    int BackgroundHeight() const;

    const INationShares* m_pMissionWindow; // not owned
    std::unique_ptr<CUIImage> m_pBackground;
    std::unique_ptr<CInfluenceInfoWindow> m_pConfirmPopup;
    float m_fX = 0.0f, m_fY = 0.0f;
    int m_nTextX = 0, m_nTextY = 0;
    std::vector<std::string> m_vecFirstNationLines;
    std::vector<std::string> m_vecSecondNationLines;
    std::unique_ptr<CTextureFont> m_pMeasureFont1, m_pTextFont1, m_pMeasureFont2, m_pTextFont2;
    std::unique_ptr<CStepScrollBar> m_pScrollBars[2];
    std::unique_ptr<CUIImageButton> m_pNationButtons[2];
    int m_nChosenInfluence = -1;
};

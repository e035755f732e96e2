#pragma once
// Offers one mission: a panel slides down from the top of the screen with the talking mission
// NPC, the mission's title, its talk and goals typed out line by line, a start and a close
// button. The mission window owns it and calls its message method while it is shown.

#include "ui/UIWindow.h"

#include <string>
#include <vector>

class CMissionNpcAnimation;
class CMissionTextBox;
class CMissionWindow;
class CQuestInfo;
class CUIImage;
class CUIImageButton;

class CMissionPopupWindow : public CUIWindow
{
public:
    explicit CMissionPopupWindow(CMissionWindow* owner);
    ~CMissionPopupWindow() override;

    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    // The pictures and controls are children, made by the init and invalidated through the scene
    // node's forwarding; the delete releases them.
    HRESULT DeleteDeviceObjects() override;
    void Render() override;
    void Tick() override;
    // The owner's message call: 2 when consumed, 1 when not.
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // Starts the slide and the typing for the quest; null (and nothing changed) when undefined.
    const CQuestInfo* SetQuest(int32_t quest);
    // The title as the popup builds it (a 397-pixel line).
    void BuildTitleLine(const CQuestInfo& quest, std::vector<std::string>& lines) const;

    int32_t GetQuest() const { return m_nQuest; }
    int IsSliding() const { return m_bSliding; }
    int IsTyping() const { return m_bTyping; }
    float GetHiddenRows() const { return m_fHiddenRows; }
    float GetLeft() const { return m_fLeft; }
    float GetTop() const { return m_fTop; }
    const std::vector<std::string>& GetBodyLines() const { return m_BodyLines; }
    const CMissionTextBox* GetTextBox() const { return m_pTextBox; }

private:
    void SlideStep(float elapsed);
    void TypeStep(float elapsed);
    void PlaceButtons();

    CMissionNpcAnimation* m_pNpc = nullptr;
    CUIImage* m_pBackground = nullptr;
    CUIImageButton* m_pCloseButton = nullptr;
    CUIImageButton* m_pStartButton = nullptr;
    float m_fLeft = 0, m_fTop = 0;
    float m_fHiddenRows = 0;
    float m_fWidth = 1, m_fHeight = 1;
    float m_fSlideStep = 0;
    float m_fSlideCounter = 0;
    float m_fSlideTimer = 0;
    float m_fTypingTimer = 0.1f;
    int m_bSliding = 0;
    int m_bTyping = 0;
    CMissionWindow* m_pOwner;
    CMissionTextBox* m_pTextBox = nullptr;
    std::vector<std::string> m_TitleLines;
    std::vector<std::string> m_ShownTitle;
    std::vector<std::string> m_BodyLines;
    std::vector<std::string> m_ShownBody;
    int m_nRevealed = 0;
    int32_t m_nQuest = 0;
};

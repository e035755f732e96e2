/*
 * Runs a mission offer as two timed phases driven from Tick: a slide that uncovers the panel in
 * steps, then typing that adds body lines to the text box. SetQuest loads the texts and arms both
 * phases, and typing waits until the slide has ended. m_fHiddenRows ties the phases to the
 * drawing: Render cuts the panel by it and PlaceButtons shifts the buttons with it.
 * InitDeviceObjects and RestoreDeviceObjects must come before SetQuest, because the lines are
 * built with the text box and the slide needs the panel's height.
 */
#include "windows/missions/MissionPopupWindow.h"

#include "data/QuestInfo.h"
#include "data/QuestManager.h"
#include "platform/Messages.h"
#include "ui/ImageButton.h"
#include "ui/UIImage.h"
#include "ui/UiPosition.h"
#include "windows/missions/MissionNpcAnimation.h"
#include "windows/missions/MissionTextBox.h"
#include "windows/missions/MissionTexts.h"
#include "windows/missions/MissionWindow.h"
#include "windows/missions/MissionWindowHost.h"

#include <initializer_list>

namespace
{
constexpr int kPopupSlots = 7;
constexpr int kPopupTextWidth = 397;
constexpr float kPopupSlideSeconds = 0.08f;
constexpr float kPopupTypingSeconds = 0.1f;
constexpr int kPopupSlideSteps = 10;
} // namespace

// The owner must not be null and must outlive the popup, since WndProc calls it without a check.
CMissionPopupWindow::CMissionPopupWindow(CMissionWindow* owner) : m_pOwner(owner) {}

CMissionPopupWindow::~CMissionPopupWindow()
{
    CMissionPopupWindow::DeleteDeviceObjects();
}

// Each child is made only while its pointer is null, so a repeated call adds no second copy, and a
// call after DeleteDeviceObjects builds them anew.
HRESULT CMissionPopupWindow::InitDeviceObjects()
{
    if (!m_pNpc)
    {
        m_pNpc = AddNewChild<CMissionNpcAnimation>();
        m_pNpc->InitDeviceObjects();
    }
    if (!m_pBackground)
    {
        m_pBackground = AddNewChild<CUIImage>();
        m_pBackground->SetImageData(MissionHost().FindImage("m_pop"));
    }
    if (!m_pTextBox)
    {
        m_pTextBox = AddNewChild<CMissionTextBox>();
        const int flags[kPopupSlots] = {4, 4, 4, 4, 4, 4, 4};
        const int sizes[kPopupSlots] = {9, 9, 9, 9, 9, 9, 9};
        m_pTextBox->Create(kPopupSlots, flags, sizes);
    }
    if (!m_pCloseButton)
    {
        m_pCloseButton = AddNewChild<CUIImageButton>();
        m_pCloseButton->SetImages("m_clo_c", "m_clo_s", "m_clo_o", "m_clonot");
    }
    if (!m_pStartButton)
    {
        m_pStartButton = AddNewChild<CUIImageButton>();
        m_pStartButton->SetImages("mistarn", "mistars", "mistaro", "mistanot");
    }
    return S_OK;
}

HRESULT CMissionPopupWindow::RestoreDeviceObjects()
{
    if (m_pBackground)
    {
        m_pBackground->RestoreDeviceObjects();
        // The size comes from the picture, so the background has to be restored before anything is
        // placed. The floor of 1 keeps both sizes positive when the picture reports none.
        m_fWidth = static_cast<float>(std::max(m_pBackground->GetImgWidth(), 1));
        m_fHeight = static_cast<float>(std::max(m_pBackground->GetImgHeight(), 1));
    }
    const auto screen = static_cast<unsigned>(MissionScreenWidth());
    const auto width = static_cast<unsigned>(m_fWidth);
    // Centres the panel: a 700-pixel panel on a 1024-pixel screen starts at 512 - 350 = 162. The
    // test guards the unsigned subtraction from wrapping; a panel as wide as the screen or wider
    // keeps the former m_fLeft.
    if (width < screen) m_fLeft = static_cast<float>(screen / 2 - width / 2);
    m_fTop = 22;
    // Hidden rows equal to the height mean nothing is drawn, so the panel stays out of sight until
    // a slide lowers the value.
    m_fHiddenRows = m_fHeight;
    // Whole pixels per step: a height of 155 gives 15, so the first step uncovers 155 - 9 * 15 =
    // 20 rows and the later ones 15.
    m_fSlideStep = static_cast<float>(static_cast<int>(m_fHeight) / kPopupSlideSteps);
    if (m_pNpc)
    {
        m_pNpc->RestoreDeviceObjects();
        m_pNpc->SetPosition(m_fLeft + 21, m_fTop + 8, 1, 1);
    }
    if (m_pTextBox)
    {
        m_pTextBox->RestoreDeviceObjects();
        m_pTextBox->Layout(m_fLeft + 271, m_fTop + 11, 97, 409, 0, 392);
        // Seven lines, 17 pixels apart; with m_fTop at 22 the first lies at y 33 and the last at
        // 22 + 11 + 102 = 135. Slot 0 gets its own colour.
        for (int i = 0; i < kPopupSlots; ++i)
            m_pTextBox->SetSlot(i, static_cast<int>(m_fLeft + 271), static_cast<int>(m_fTop + 11 + 17 * i),
                                i == 0 ? 0x00A8FF : 0xFFFFFF);
    }
    if (m_pCloseButton) m_pCloseButton->RestoreDeviceObjects();
    if (m_pStartButton) m_pStartButton->RestoreDeviceObjects();
    PlaceButtons();
    return S_OK;
}

HRESULT CMissionPopupWindow::DeleteDeviceObjects()
{
    InvalidateDeviceObjects();
    // The element type is spelled out because the children have different pointer types, from
    // which a plain braced list could not deduce one.
    for (CSceneNode* child : std::initializer_list<CSceneNode*>{m_pNpc, m_pBackground, m_pTextBox,
                                                                m_pCloseButton, m_pStartButton})
        RemoveChild(child);
    // The children are gone after the removal; null pointers keep the other methods off them and
    // let InitDeviceObjects make new ones.
    m_pNpc = nullptr;
    m_pBackground = nullptr;
    m_pTextBox = nullptr;
    m_pCloseButton = nullptr;
    m_pStartButton = nullptr;
    m_TitleLines.clear();
    m_ShownTitle.clear();
    m_BodyLines.clear();
    m_ShownBody.clear();
    return S_OK;
}

// Has to run after each change of m_fHiddenRows or of the panel's position. The buttons belong to
// row 150 of the picture, which Render draws at m_fTop + 150 - m_fHiddenRows, so they travel with
// the panel.
void CMissionPopupWindow::PlaceButtons()
{
    if (m_pCloseButton) m_pCloseButton->SetBtnPosition(m_fLeft + 620, m_fTop + 150 - m_fHiddenRows);
    if (m_pStartButton) m_pStartButton->SetBtnPosition(m_fLeft + 555, m_fTop + 150 - m_fHiddenRows);
}

void CMissionPopupWindow::Render()
{
    if (m_fHiddenRows >= m_fHeight) return;
    if (m_pBackground)
    {
        // The panel comes into view lower edge first: its lowest rows are drawn at its top.
        m_pBackground->Move(m_fLeft, m_fTop);
        m_pBackground->SetRect(0, static_cast<int>(m_fHiddenRows), static_cast<int>(m_fWidth),
                               static_cast<int>(m_fHeight));
        m_pBackground->Render();
    }
    if (m_pCloseButton) m_pCloseButton->Render();
    if (m_pStartButton) m_pStartButton->Render();
    if (m_pNpc) m_pNpc->Render();
    // The text slots sit at fixed screen positions and do not follow the slide, so the text waits
    // until the panel is in place.
    if (!m_bSliding && m_pTextBox) m_pTextBox->Render();
}

void CMissionPopupWindow::Tick()
{
    if (m_pNpc) m_pNpc->Tick();
    const float elapsed = MissionHost().ElapsedTime();
    if (m_bSliding)
        SlideStep(elapsed);
    else if (m_bTyping)
        TypeStep(elapsed);
}

// Counts from 10 down to -1. With a step of 15 rows the hidden part goes 135, 120 and so on to 0,
// and one further step at -1 ends the slide and starts the NPC.
void CMissionPopupWindow::SlideStep(float elapsed)
{
    m_fSlideTimer -= elapsed;
    if (m_fSlideTimer >= 0.0f) return;
    m_fSlideCounter -= 1.0f;
    if (m_pNpc) m_pNpc->SetReveal(static_cast<int>(m_fSlideCounter), kPopupSlideSteps);
    // The timer restarts from the full interval and drops any overshoot, so a long frame still
    // moves the slide by one step.
    m_fSlideTimer = kPopupSlideSeconds;
    if (m_fSlideCounter >= 0.0f)
        m_fHiddenRows = m_fSlideCounter * m_fSlideStep;
    else
    {
        m_bSliding = 0;
        m_fSlideCounter = kPopupSlideSteps;
        if (m_pNpc) m_pNpc->Play();
        m_fHiddenRows = 0;
        m_nRevealed = 0;
    }
    PlaceButtons();
}

// The first step shows the whole title and two body lines, later ones add a line each. Five body
// lines therefore take four steps, with 2, 3, 4 and 5 lines shown; an empty body ends the typing
// at the first step.
void CMissionPopupWindow::TypeStep(float elapsed)
{
    m_fTypingTimer -= elapsed;
    if (m_fTypingTimer >= 0.0f) return;
    m_fTypingTimer = kPopupTypingSeconds;
    ++m_nRevealed;
    m_ShownTitle = m_TitleLines;
    const size_t shown = std::min(m_BodyLines.size(), static_cast<size_t>(m_nRevealed) + 1);
    m_ShownBody.assign(m_BodyLines.begin(), m_BodyLines.begin() + static_cast<std::ptrdiff_t>(shown));
    if (m_pTextBox)
    {
        m_pTextBox->SetTitleLines(m_ShownTitle);
        m_pTextBox->SetBodyLines(m_ShownBody);
        m_pTextBox->UpdateScroll();
    }
    if (shown >= m_BodyLines.size()) m_bTyping = 0;
}

void CMissionPopupWindow::BuildTitleLine(const CQuestInfo& quest, std::vector<std::string>& lines) const
{
    if (m_pTextBox) BuildMissionTitleLine(quest, lines, *m_pTextBox, kPopupTextWidth);
}

const CQuestInfo* CMissionPopupWindow::SetQuest(int32_t quest)
{
    const CQuestInfo* info = g_pQuestManager ? g_pQuestManager->FindQuestInfo(quest) : nullptr;
    // The lookup comes before any change, so an unknown quest leaves the present offer as it is.
    if (!info) return nullptr;
    m_nQuest = quest;
    m_nRevealed = 0;
    m_fTypingTimer = kPopupTypingSeconds;
    // With the timer at 0, the first tick that has any elapsed time already takes a slide step.
    m_fSlideTimer = 0;
    m_fSlideCounter = kPopupSlideSteps;
    if (m_pNpc)
    {
        m_pNpc->SetNation(MissionOwnInfluence());
        m_pNpc->SetReveal(kPopupSlideSteps, kPopupSlideSteps);
    }
    m_fHiddenRows = m_fHeight;
    m_bSliding = 1;
    m_bTyping = 1;
    m_TitleLines.clear();
    m_ShownTitle.clear();
    m_BodyLines.clear();
    m_ShownBody.clear();
    if (m_pTextBox)
    {
        BuildTitleLine(*info, m_TitleLines);
        BuildMissionTalkLines(*info, m_BodyLines, *m_pTextBox, kPopupTextWidth);
        BuildMissionGoalLines(*info, m_BodyLines);
        // The shown lists are still empty here, which takes the former quest's text out of the
        // box; TypeStep fills them later.
        m_pTextBox->SetTitleLines(m_ShownTitle);
        m_pTextBox->SetBodyLines(m_ShownBody);
        m_pTextBox->UpdateScroll();
    }
    PlaceButtons();
    return info;
}

int CMissionPopupWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_MOUSEMOVE:
    {
        const POINT pt = UiCursorPoint();
        if (m_pCloseButton) m_pCloseButton->OnMouseMove(pt.x, pt.y);
        if (m_pStartButton) m_pStartButton->OnMouseMove(pt.x, pt.y);
        return m_pTextBox && m_pTextBox->OnMouseMove(pt.x, pt.y) ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
    }
    case WM_LBUTTONDOWN:
    {
        const POINT pt = UiPointOf(lParam);
        // Both buttons are offered the press before the result is tested, while the text box gets
        // it only when neither button took it.
        const bool close = m_pCloseButton && m_pCloseButton->OnLButtonDown(pt.x, pt.y);
        const bool start = m_pStartButton && m_pStartButton->OnLButtonDown(pt.x, pt.y);
        if (close || start || (m_pTextBox && m_pTextBox->OnLButtonDown(pt.x, pt.y))) return UI_MESSAGE_CONSUMED;
        return UI_MESSAGE_NOT_CONSUMED;
    }
    case WM_LBUTTONUP:
    {
        const POINT pt = UiPointOf(lParam);
        if (m_pCloseButton && m_pCloseButton->OnLButtonUp(pt.x, pt.y))
        {
            MissionHost().PlaySound(MISSION_CLICK_SOUND);
            m_pOwner->ShowMissionPopup(0, 0);
            return UI_MESSAGE_CONSUMED;
        }
        if (m_pStartButton && m_pStartButton->OnLButtonUp(pt.x, pt.y))
        {
            MissionHost().PlaySound(MISSION_CLICK_SOUND);
            m_pOwner->ShowMissionPopup(0, 0);
            // The quest number is read after the popup has been hidden, so hiding must leave
            // m_nQuest alone.
            m_pOwner->StartMission(m_nQuest);
            return UI_MESSAGE_CONSUMED;
        }
        return m_pTextBox && m_pTextBox->OnLButtonUp(pt.x, pt.y) ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
    }
    case WM_MOUSEWHEEL:
    {
        // The wheel message carries screen coordinates in lParam, unlike the button messages, so
        // the position is taken from the cursor.
        const POINT pt = UiCursorPoint();
        return m_pTextBox && m_pTextBox->OnMouseWheel(pt.x, pt.y, wParam, lParam) ? UI_MESSAGE_CONSUMED
                                                                                  : UI_MESSAGE_NOT_CONSUMED;
    }
    default:
        return UI_MESSAGE_NOT_CONSUMED;
    }
}

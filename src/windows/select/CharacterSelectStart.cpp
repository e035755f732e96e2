// The road from the select screen into the world: the chosen pilot's record goes to the own craft
// and the connections, and the loading screen takes over; a new pilot on an account that already
// flies elsewhere is first offered the tutorial or its skip.
#include "windows/select/CharacterSelectWindow.h"

#include "core/GbkText.h"
#include "engine/SoundManager.h"
#include "faces/Faces.h"
#include "faces/GameState.h"
#include "faces/HandlerServices.h"
#include "faces/MissionWindows.h"
#include "faces/UiServices.h"
#include "faces/WindowServices.h"
#include "faces/WorldServices.h"
#include "interface/Interface.h"
#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "net/IMSocketManager.h"
#include "net/MessageTypes.h"
#include "net/RequestLock.h"
#include "platform/Messages.h"
#include "ui/UIImage.h"
#include "world/MyGear.h"

namespace
{
constexpr int kSoundStart = 75;
constexpr const char* kPrologueArchive = "Prolog.tex";
// The interface's follow-up action that sends the skip once the prologue has ended.
constexpr uint8_t kSkipTutorialAction = 1;
constexpr int kStartButtonWidth = 62;
constexpr int kStartButtonHeight = 36;

// Screen positions shared by RenderTutorialPanel and OnTutorialPanelMessage, so the clickable
// areas cannot drift from the drawn buttons.
struct PANEL_LAYOUT
{
    int panelX, panelY;
    int startX, skipX, buttonY;
};

// On a 1024 x 768 back buffer halfWidth is 512 and third is 256: the panel lies at (264, 197), the
// start button at (431, 316) and the skip button at (530, 316).
PANEL_LAYOUT PanelLayout()
{
    const int halfWidth = static_cast<int>(GetAppBackBufferWidth() / 2);
    const int third = static_cast<int>(GetAppBackBufferHeight() / 3);
    return {halfWidth - 248, third - 59, halfWidth - 81, halfWidth + 18, third + 60};
}

// The borders themselves do not count: for left 431 and width 62, x from 432 to 492 hits.
bool InButton(int x, int y, int left, int top)
{
    return x > left && x < left + kStartButtonWidth && y > top && y < top + kStartButtonHeight;
}

// Plays at the own craft's position, or at the origin while there is no craft yet.
void PlayStartSound()
{
    CSoundManager* sound = GetAppSoundManager();
    if (!sound) return;
    const D3DVECTOR position = g_pMyGear ? D3DVECTOR{g_pMyGear->GetPosition().x, g_pMyGear->GetPosition().y, g_pMyGear->GetPosition().z}
                                         : D3DVECTOR{0, 0, 0};
    sound->PlayEffectSound(kSoundStart, position, TRUE);
}
} // namespace

// Occupancy comes from the summaries but the map from the records, so the answer depends on which
// records are loaded. Empty slots are skipped, and with no pilot at all the result is 1.
int CCharacterSelectWindow::AreAllOnTutorialMap() const
{
    for (int i = 0; i < SELECT_SLOT_COUNT; ++i)
        if (m_Summaries[i].CharacterUniqueNumber != 0 && m_Records[i].MapIndex != TUTORIAL_MAP_NUMBER) return 0;
    return 1;
}

void CCharacterSelectWindow::StartGame()
{
    if (IsDeleteWindowOpen()) return;
    // A copy, so the later checks do not depend on m_Records staying unchanged during the enter
    // sequence.
    const CHARACTER_INFO record = GetSelectedRecord();
    const bool onTutorialMap = record.MapIndex == TUTORIAL_MAP_NUMBER;
    // A pilot on the tutorial map beside one elsewhere gets the panel, and nothing is sent until a
    // button is chosen. If all pilots are on the tutorial map, the game starts at once.
    if (onTutorialMap && !AreAllOnTutorialMap())
    {
        m_bTutorialPanelShown = 1;
        m_nStartState = m_nSkipState = 0;
    }
    else if (record.CharacterUniqueNumber != 0)
        RunEnterSequence(record, true);
    // A brand-new pilot sees the prologue once the tutorial is over.
    ITutorial* tutorial = faces::Window<&IMissionWindows::Tutorial>();
    // Tested after either branch, so the prologue is also marked when only the panel has been
    // opened.
    if (onTutorialMap && record.Level == 1 && record.Experience == 0.0 && tutorial)
        tutorial->SetPlayPrologue(1);
}

// Hands the record to the own craft, the IM connection and the arena switch, each only if present.
// With toLoadingScreen false it stops there, which the skip button uses: the pilot is set up but
// the game state does not change.
void CCharacterSelectWindow::RunEnterSequence(const CHARACTER_INFO& record, bool toLoadingScreen)
{
    if (g_pMyGear)
    {
        g_pMyGear->Pilot().Replace(record);
        // The name may lack a terminator, so its length is bounded by the field before it is
        // copied into the label.
        CopyGbkText(g_pMyGear->NameLabel(), sizeof(g_pMyGear->NameLabel()),
                    std::string_view(record.CharacterName, strnlen(record.CharacterName, sizeof(record.CharacterName))));
    }
    if (g_pIMSocketManager) g_pIMSocketManager->SetCharacter(record);
    if (IArenaSwitch* arena = faces::Handlers<IArenaSwitch>()) arena->SetMainServerCharacter(record);
    if (!toLoadingScreen) return;
    if (g_pInterface)
    {
        // The loading screen is initialised and then restored before the state changes, so it is
        // ready when the loading state begins.
        g_pInterface->InitLoadingScreen();
        g_pInterface->RestoreLoadingScreen();
    }
    ChangeAppGameState(GAME_STATE_LOADING);
    // The first map is loaded only after the game start, so the IM login cannot wait for it.
    AppSendIMLogin();
}

// Sends the skip for the selected pilot, disables further requests, closes the panel and tells the
// tutorial, if there is one, that it has been left.
void CCharacterSelectWindow::SkipTutorial()
{
    FieldRequests::WriteChecked(g_pFieldSocketManager,
                                FieldRequests::CharacterTutorialSkip(GetSelectedRecord().CharacterUniqueNumber));
    SetAppRequestEnable(false);
    m_bTutorialPanelShown = 0;
    if (ITutorial* tutorial = faces::Window<&IMissionWindows::Tutorial>()) tutorial->MarkLeft();
}

// Button states are 0 idle, 1 under the mouse and 2 pressed. The hit test uses m_nMouseX and
// m_nMouseY, which must be current before the call. Messages are reported as not consumed even
// when a button acts.
int CCharacterSelectWindow::OnTutorialPanelMessage(UINT msg)
{
    const PANEL_LAYOUT layout = PanelLayout();
    const bool inStart = InButton(m_nMouseX, m_nMouseY, layout.startX, layout.buttonY);
    const bool inSkip = InButton(m_nMouseX, m_nMouseY, layout.skipX, layout.buttonY);
    switch (msg)
    {
    case WM_MOUSEMOVE:
        // The pressed flags outlive this reset: dragging off a held button shows it idle, and
        // dragging back shows it pressed again.
        m_nStartState = m_nSkipState = 0;
        if (inStart)
            m_nStartState = m_bStartPressed ? 2 : 1;
        else if (inSkip)
            m_nSkipState = m_bSkipPressed ? 2 : 1;
        break;
    case WM_LBUTTONDOWN:
        if (inStart)
        {
            m_nStartState = 2;
            m_bStartPressed = 1;
        }
        else if (inSkip)
        {
            m_nSkipState = 2;
            m_bSkipPressed = 1;
        }
        break;
    case WM_LBUTTONUP:
        m_bStartPressed = m_bSkipPressed = 0;
        // The state decides, not the flag: letting go outside after a move finds state 0 and does
        // nothing.
        if (m_nStartState == 2)
        {
            PlayStartSound();
            RunEnterSequence(GetSelectedRecord(), true);
        }
        else if (m_nSkipState == 2)
        {
            PlayStartSound();
            // No loading screen here: the prologue images play first, and their follow-up action
            // then sends the skip.
            RunEnterSequence(GetSelectedRecord(), false);
            if (g_pInterface) g_pInterface->CreateImageSequence(kPrologueArchive, kSkipTutorialAction, 1, 1);
        }
        break;
    default:
        break;
    }
    return UI_MESSAGE_NOT_CONSUMED;
}

void CCharacterSelectWindow::RenderTutorialPanel()
{
    const PANEL_LAYOUT layout = PanelLayout();
    auto draw = [](CUIImage* image, int x, int y)
    {
        if (!image) return;
        image->Move(static_cast<float>(x), static_cast<float>(y));
        image->Render();
    };
    // The panel is drawn first so that the buttons lie on top. The button states index the image
    // arrays directly and must stay within 0 to 2.
    draw(m_pTutorialPanel.get(), layout.panelX, layout.panelY);
    draw(m_pStartButton[m_nStartState].get(), layout.startX, layout.buttonY);
    draw(m_pSkipButton[m_nSkipState].get(), layout.skipX, layout.buttonY);
}

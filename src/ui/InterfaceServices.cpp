// Small services of the interface manager: the server's shutdown countdown, the follow-up of an
// image sequence, the chat lines kept across a rebuild of the in-game windows, the announcer's
// forwarders and the queries.
#include "ui/Interface.h"

#include "app/AppServices.h"
#include "app/GameState.h"
#include "data/QuestManager.h"
#include "net/FieldSocketManager.h"
#include "net/MessageTypes.h"
#include "ui/MessageList.h"
#include "windows/hud/ArenaOverlay.h"
#include "windows/hud/GameMain.h"
#include "windows/hud/OperatorWindow.h"
#include "windows/select/CharacterSelectWindow.h"
#include "windows/select/CityWindow.h"
#include "world/MyGear.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
constexpr float kShutdownSeconds = 30.0f;
// Read as 0x00BBGGRR: red 0xA8, green 0xFF, no blue.
constexpr DWORD kShutdownColour = 0xFFA8;
// Both ends belong to the arena: 7000 and 7999 are in, 6999 and 8000 are out.
constexpr int kArenaMapFirst = 7000;
constexpr int kArenaMapLast = 7999;

enum IMAGE_SEQUENCE_ACTION : uint8_t
{
    SEQUENCE_SKIP_TUTORIAL = 1,
    SEQUENCE_OBJECT_EVENT = 2,
    SEQUENCE_START_QUEST = 3,
    SEQUENCE_END_TUTORIAL = 4,
};

// Without a message list the line is dropped; nothing keeps it for later.
void AddInterfaceSystemLine(const char* text, DWORD colour)
{
    if (CMessageList* list = GetAppMessageList()) list->AddMessage(text, colour, MESSAGE_TYPE_SYSTEM);
}
} // namespace

void CInterface::OpenSpecialItemWindow(int refresh)
{
    if (m_pGameMain) m_pGameMain->OpenSpecialItemWindow(refresh);
}

// A second start during a running countdown sets it back to 30 s. Clearing the flag lets the
// closing steps in TickShutdownCountdown run again for the new countdown.
void CInterface::StartShutdownCountdown()
{
    SetAppShutdownCountdown(true, kShutdownSeconds);
    m_bShutdownStepsDone = false;
    char text[64];
    std::snprintf(text, sizeof(text), "%d秒后结束服务器连接", static_cast<int>(kShutdownSeconds));
    AddInterfaceSystemLine(text, kShutdownColour);
}

// Takes the frame's time off the countdown. Once nothing is left, it runs the closing steps and
// tries to start the landing cinema; until that start succeeds the countdown stays active at 0, so
// a further tick lands in the same branch and tries again.
void CInterface::TickShutdownCountdown()
{
    const float before = GetAppShutdownSeconds();
    const float left = before - GetAppFrameElapsedTime();
    const int wholeBefore = static_cast<int>(before);
    const int wholeLeft = static_cast<int>(left);
    if (left > 0.0f)
    {
        SetAppShutdownCountdown(true, left);
        // A line appears only when the whole second changes: 5.01 to 4.99 announces 4, 4.99 to
        // 4.97 announces nothing. A long frame from 5.2 to 2.9 announces 2 alone, and falling
        // below 1 s announces 0.
        if (wholeLeft != wholeBefore)
        {
            char text[64];
            std::snprintf(text, sizeof(text), "离游戏结束还有\r%d秒\r", wholeLeft);
            AddInterfaceSystemLine(text, kShutdownColour);
        }
        return;
    }
    SetAppShutdownCountdown(true, 0.0f);
    // These run once, even while the landing cinema cannot start and the step repeats.
    if (!m_bShutdownStepsDone)
    {
        m_bShutdownStepsDone = true;
        if (m_pCityWindow && IsInBuilding()) m_pCityWindow->RefreshBuildingButtons();
        if (m_pGameMain && m_pGameMain->IsTradeLayout()) m_pGameMain->m_pTradeWindow->SendCancelTrade();
    }
    if (!g_pMyGear || !g_pMyGear->StartLandingCinema()) return;
    InitAppViewObject(0, 1, 0);
    // Set only after the cinema has started, so that a failed start leaves the unit state and the
    // end action as they were.
    g_pMyGear->m_nCinemaEndAction = CINEMA_END_GAME;
    g_pMyGear->m_nUnitState = UNIT_STATE_CINEMA;
    // Left active at 0, the countdown would ask for the cinema again on a further tick.
    SetAppShutdownCountdown(false, 0.0f);
    SetAppEndAfterLanding();
}

// Only values[0] is read, by the object event and the quest start. An unknown action does nothing.
void CInterface::RunImageSequenceAction(uint8_t action, const int32_t values[2])
{
    switch (action)
    {
    case SEQUENCE_SKIP_TUTORIAL:
        if (m_pSelectWindow) m_pSelectWindow->SkipTutorial();
        break;
    case SEQUENCE_OBJECT_EVENT:
        // Checked before the state change: without the gear no request could follow, and the game
        // would sit in the cinema state for nothing.
        if (!g_pMyGear) break;
        ChangeAppGameState(GAME_STATE_CINEMA);
        g_pMyGear->SendObjectEventRequest(values[0]);
        break;
    case SEQUENCE_START_QUEST:
        // -1 stands for no quest to start.
        if (values[0] != -1 && g_pQuestManager) g_pQuestManager->RequestQuestStart(values[0], 0, 0, nullptr);
        break;
    case SEQUENCE_END_TUTORIAL:
        SendTutorialEnd();
        break;
    default:
        break;
    }
}

// Without a field socket manager only the message is skipped; the view is still set up.
void CInterface::SendTutorialEnd()
{
    if (g_pFieldSocketManager) g_pFieldSocketManager->SendType(T_FC_TUTORIAL_END);
    InitAppViewObject(1, 1, 0);
}

// Copies the chat window's lines into slots the interface owns, so they outlive the window until
// FlushPendingMessages hands them on. Copying starts at index 0 and stops at the slot count, so
// surplus lines at the end are not kept. Slots past the last copied line keep what they held.
void CInterface::SaveChatLines()
{
    if (!m_pGameMain || !m_pGameMain->m_pChatWindow) return;
    const auto& lines = m_pGameMain->m_pChatWindow->m_Lines;
    for (size_t i = 0; i < lines.size() && i < m_PendingLines.size(); ++i)
    {
        PENDING_CHAT_LINE& kept = m_PendingLines[i];
        const std::string& text = lines[i].text;
        // One byte more for the terminator, because the flush passes the text on as a plain C
        // string.
        kept.pText = std::make_unique<char[]>(text.size() + 1);
        std::memcpy(kept.pText.get(), text.c_str(), text.size() + 1);
        kept.dwColour = lines[i].colour;
        kept.nType = lines[i].type;
    }
}

// Empties each filled slot after handing it on, so a second call repeats nothing. Without a list
// the slots are emptied too and their lines are lost. If the list cannot reach the chat window
// yet, it queues the lines itself and later replays them as system lines, without the type kept
// here.
void CInterface::FlushPendingMessages()
{
    CMessageList* list = GetAppMessageList();
    for (PENDING_CHAT_LINE& kept : m_PendingLines)
    {
        if (!kept.pText) continue;
        if (list) list->AddMessage(kept.pText.get(), kept.dwColour, kept.nType);
        kept = {};
    }
}

void CInterface::ShowOperatorMessage(int on, int kind, int data)
{
    if (m_pOperatorWindow) m_pOperatorWindow->ShowOperator(on, kind, data);
}

// Mission kind 2 becomes operator kind 6 and kind 4 becomes 7; other kinds show nothing.
void CInterface::ShowMissionOperatorMessage(int kind)
{
    if (!m_pOperatorWindow) return;
    if (kind == 2) m_pOperatorWindow->ShowOperator(1, 6, 0);
    if (kind == 4) m_pOperatorWindow->ShowOperator(1, 7, 0);
}

// Answers 1 when there is no operator window to take the message.
int CInterface::OperatorWindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return m_pOperatorWindow ? m_pOperatorWindow->WndProc(msg, wParam, lParam) : 1;
}

void CInterface::SetOperatorEnabled(int on)
{
    if (m_pOperatorWindow) m_pOperatorWindow->SetEnabled(on);
}

void CInterface::EndOperatorVoice()
{
    if (m_pOperatorWindow) m_pOperatorWindow->EndVoice();
}

int CInterface::HasWarRecords() const
{
    return m_pOperatorWindow ? m_pOperatorWindow->HasWarRecords() : 0;
}

// Without the pilot's gear the map counts as 0, which lies outside the arena range, so the answer
// is 0.
int CInterface::IsArenaServer() const
{
    const int map = g_pMyGear ? g_pMyGear->m_Character.MapIndex : 0;
    return map >= kArenaMapFirst && map <= kArenaMapLast ? 1 : 0;
}

// Building kind 0 means that the pilot is in no building; a missing city window gives the same
// answer.
int CInterface::IsInBuilding() const
{
    return m_pCityWindow && m_pCityWindow->GetCurrentBuildingKind() != 0 ? 1 : 0;
}

int CInterface::IsArenaFlagSet(int bit) const
{
    return m_pArenaOverlay ? m_pArenaOverlay->IsFlagSet(bit) : 0;
}

CGameDataEntry* CInterface::FindSelectImage(std::string_view name) const
{
    return m_pSelectWindow ? m_pSelectWindow->FindImage(name) : nullptr;
}

int CInterface::IsArenaInfoReady() const
{
    return m_pArenaOverlay ? m_pArenaOverlay->IsInfoReady() : 0;
}

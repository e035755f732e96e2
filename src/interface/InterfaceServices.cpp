// Small services of the interface manager: the server's shutdown countdown, the follow-up of an
// image sequence, the chat lines kept across a rebuild of the in-game windows, the announcer's
// forwarders and the queries.
#include "interface/Interface.h"

#include "faces/EngineServices.h"
#include "faces/WindowServices.h"
#include "faces/WorldServices.h"
#include "faces/GameState.h"
#include "core/DateTime.h"
#include "data/Item.h"
#include "data/ItemStore.h"
#include "data/QuestManager.h"
#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "net/MessageTypes.h"
#include "interface/InterfaceFaces.h"
#include "ui/MessageList.h"
#include "ui/ScreenFade.h"
#include "faces/SelectWindow.h"
#include "world/MyGear.h"
#include "world/MyGearCinema.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
// Runs the server's shutdown countdown: StartShutdownCountdown arms it, and TickShutdownCountdown
// takes off the frame time until zero, runs the closing steps and hands over to a landing cinema
// that ends the game. The other parts stand alone. SaveChatLines and FlushPendingMessages share
// m_PendingLines and work as a pair, copy first and replay later. The announcer's forwarders and
// the queries look their window up at every call, so a missing window makes them do nothing or
// return a neutral value.
constexpr float kShutdownSeconds = 30.0f;
constexpr DWORD kShutdownColour = 0xFFA8;
// Both ends belong to the arena range, so maps 7000 and 7999 count as arena maps.
constexpr int kArenaMapFirst = 7000;
constexpr int kArenaMapLast = 7999;

enum IMAGE_SEQUENCE_ACTION : uint8_t
{
    SEQUENCE_SKIP_TUTORIAL = 1,
    SEQUENCE_OBJECT_EVENT = 2,
    SEQUENCE_START_QUEST = 3,
    SEQUENCE_END_TUTORIAL = 4,
};

// Without a message list the line is dropped, not kept for later.
void AddInterfaceSystemLine(const char* text, DWORD colour)
{
    if (CMessageList* list = GetAppMessageList()) list->AddMessage(text, colour, MESSAGE_TYPE_SYSTEM);
}
} // namespace

void CInterface::OpenSpecialItemWindow(int refresh)
{
    if (IItemWindows* items = faces::Items()) items->OpenSpecialItemWindow(refresh);
}

void CInterface::StartShutdownCountdown()
{
    SetAppShutdownCountdown(true, kShutdownSeconds);
    // Clearing the flag lets the closing steps of TickShutdownCountdown run once for this
    // countdown too.
    m_bShutdownStepsDone = false;
    char text[64];
    std::snprintf(text, sizeof(text), "%d秒后结束服务器连接", static_cast<int>(kShutdownSeconds));
    AddInterfaceSystemLine(text, kShutdownColour);
}

// Advances the countdown by one frame. Above zero it only stores the rest and perhaps prints a
// line; at zero it tries to start the landing, and repeats that on later calls until the cinema
// starts.
void CInterface::TickShutdownCountdown()
{
    const float before = GetAppShutdownSeconds();
    const float left = before - GetAppFrameElapsedTime();
    const int wholeBefore = static_cast<int>(before);
    const int wholeLeft = static_cast<int>(left);
    if (left > 0.0f)
    {
        SetAppShutdownCountdown(true, left);
        // A line appears only when the whole second changes: going from 12.02 to 11.99 prints 11,
        // going on to 11.97 prints nothing. A long frame from 12.3 to 9.8 prints 9 alone.
        if (wholeLeft != wholeBefore)
        {
            char text[64];
            std::snprintf(text, sizeof(text), "离游戏结束还有\r%d秒\r", wholeLeft);
            AddInterfaceSystemLine(text, kShutdownColour);
        }
        return;
    }
    // The countdown stays switched on at zero, so the next tick comes back to this point if the
    // landing cinema cannot start yet.
    SetAppShutdownCountdown(true, 0.0f);
    // These run once, even while the landing cinema cannot start and the step repeats: run again
    // each frame, they would send the trade's cancel and the shop's end to the server every frame.
    if (!m_bShutdownStepsDone)
    {
        m_bShutdownStepsDone = true;
        if (ICityWindow* city = GetCityWindow(); city && IsInBuilding()) city->RefreshBuildingButtons();
        const IShopWindows* shops = faces::Shops();
        ITradeWindow* trade = faces::Window<&IShopWindows::TradeWindow>();
        if (shops && shops->IsTradeLayout() && trade) trade->SendCancelTrade();
        if (GetBazaarWindow())
        {
            MarkShopSkillsEnded();
            CloseBazaar(0);
        }
    }
    // Leaving here keeps the countdown on, which is what makes the landing be tried again.
    if (!g_pMyGear || !g_pMyGear->Cinema().StartLandingCinema()) return;
    InitAppViewObject(0, 1, 0);
    g_pMyGear->Cinema().SetCinemaEndAction(CINEMA_END_GAME);
    g_pMyGear->SetUnitState(UNIT_STATE_CINEMA);
    // The countdown is switched off only once the cinema has started; the end of the game is then
    // left to the landing.
    SetAppShutdownCountdown(false, 0.0f);
    SetAppEndAfterLanding();
}

// Carries out what follows a finished image sequence. The action decides which of the two values
// is read: the object event takes values[0], the quest start takes values[1], and the others read
// neither. An unknown action is ignored.
void CInterface::RunImageSequenceAction(uint8_t action, const int32_t values[2])
{
    switch (action)
    {
    case SEQUENCE_SKIP_TUTORIAL:
        if (m_pSelectScreen) m_pSelectScreen->SkipTutorial();
        break;
    case SEQUENCE_OBJECT_EVENT:
        // Checked before the state change, so that the game does not enter the cinema state with
        // no gear to send the request.
        if (!g_pMyGear) break;
        ChangeAppGameState(GAME_STATE_CINEMA);
        g_pMyGear->Cinema().SendObjectEventRequest(values[0]);
        break;
    case SEQUENCE_START_QUEST:
        // The quest is the second of the two values: the mission window plays the nation choice's
        // movie with {0, quest}.
        if (values[1] != -1 && g_pQuestManager) g_pQuestManager->RequestQuestStart(values[1], 0, 0, nullptr);
        break;
    case SEQUENCE_END_TUTORIAL:
        SendTutorialEnd();
        break;
    default:
        break;
    }
}

void CInterface::SendTutorialEnd()
{
    FieldRequests::SendTypeOnly(g_pFieldSocketManager, FieldRequests::TutorialEnd());
    InitAppViewObject(1, 1, 0);
    StartScreenFade(1, 1.0f, 0);
}

void CInterface::StartScreenFade(int mode, float seconds, D3DCOLOR colour)
{
    if (m_pScreenFade) m_pScreenFade->SetFade(mode, seconds, colour);
}

float CInterface::GetScreenFadeAlpha() const
{
    return m_pScreenFade ? m_pScreenFade->GetAlpha() : 0.0f;
}

// Gives the sequence zeros for its last two arguments and reduces the HRESULT to success or
// failure.
bool CInterface::PlayImageSequence(const char* archiveName, uint8_t action)
{
    return SUCCEEDED(CreateImageSequence(archiveName, action, 0, 0));
}

// Copies the chat window's lines into m_PendingLines from the first line on. Lines beyond the size
// of that array are not kept, and without a chat window the array stays as it was.
void CInterface::SaveChatLines()
{
    const IChatWindow* chat = faces::Hud() ? faces::Window<&ISocialWindows::ChatWindow>() : nullptr;
    if (!chat) return;
    for (size_t i = 0; i < chat->GetLineCount() && i < m_PendingLines.size(); ++i)
    {
        const CHAT_LINE& line = chat->GetLine(i);
        PENDING_CHAT_LINE& kept = m_PendingLines[i];
        // The text gets its own buffer, with room for the terminator, so it does not depend on the
        // window's string. An empty line still gets a buffer, which marks the slot as used.
        kept.pText = std::make_unique<char[]>(line.text.size() + 1);
        std::memcpy(kept.pText.get(), line.text.c_str(), line.text.size() + 1);
        kept.dwColour = line.colour;
        kept.nType = line.type;
    }
}

// Replays the kept lines in their old order with their colour and type. Slots are emptied even
// when there is no message list, so call this once the list exists or the lines are lost.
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

// Applies the remembered equipment again: for positions 0 to 8 it compares the item number in the
// equip cache with the item now in the store, and updates the equipment only where they agree.
void CInterface::UseQuickSlotItems()
{
    IItemWindows* items = faces::Items();
    if (!items || !items->IsEquipCacheValid()) return;
    constexpr int kRememberedPositions = 9;
    for (int position = 0; position < kRememberedPositions && g_pItemStore; ++position)
    {
        const int32_t number = items->GetEquipItemNumber(position);
        CItem* worn = number != 0 ? g_pItemStore->GetItemAtPosition(position) : nullptr;
        // If 1200 is remembered for a position and the store now holds 1305 there, the position is
        // skipped. A remembered 0 means nothing to apply.
        if (!worn || worn->ItemNum != static_cast<uint32_t>(number)) continue;
        g_pItemStore->UpdateEquipment(worn, false);
        // The craft takes the armour's own paint back from its colour item, even where the armour's
        // definition has not arrived and the equipment step above could not paint it.
        if (position == POS_DEFENSE && g_pMyGear) g_pMyGear->SetPaintColour(PaintColourOfItem(worn->ColorItemNum));
    }
    // The cache serves one pass; until it is valid again, further calls return at the top.
    items->InvalidateEquipCache();
    items->ClearPreviewItems(-1);
}

void CInterface::ShowOperatorMessage(int on, int kind, int data)
{
    if (IOperatorWindow* announcer = GetOperatorWindow()) announcer->ShowOperator(on, kind, data);
}

// Maps two mission kinds to announcer messages, 2 to 6 and 4 to 7; any other kind shows nothing.
void CInterface::ShowMissionOperatorMessage(int kind)
{
    IOperatorWindow* announcer = GetOperatorWindow();
    if (!announcer) return;
    if (kind == 2) announcer->ShowOperator(1, 6, 0);
    if (kind == 4) announcer->ShowOperator(1, 7, 0);
}

// With no announcer the message is reported as not consumed, so the caller can go on handling it.
int CInterface::OperatorWindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    IOperatorWindow* announcer = GetOperatorWindow();
    return announcer ? announcer->WndProc(msg, wParam, lParam) : UI_MESSAGE_NOT_CONSUMED;
}

void CInterface::SetOperatorEnabled(int on)
{
    if (IOperatorWindow* announcer = GetOperatorWindow()) announcer->SetEnabled(on);
}

void CInterface::ShowNationWarNotice(uint8_t side, int hours, int minutes)
{
    if (IOperatorWindow* announcer = GetOperatorWindow()) announcer->ShowMothershipNotice(side, hours, minutes);
}

void CInterface::OnTutorialGuideDone()
{
    if (IOperatorWindow* announcer = GetOperatorWindow()) announcer->EndVoice();
}

// The announcer takes map and influence before the text, so the arguments change places here.
void CInterface::ShowOperatorAnnouncement(const char* text, uint16_t map, uint16_t influence, const CDateTime& until)
{
    if (IOperatorWindow* announcer = GetOperatorWindow()) announcer->ShowStrategicPointNotice(map, influence, text, until);
}

void CInterface::RemoveWarMonsterRecord(uint16_t map)
{
    if (IOperatorWindow* announcer = GetOperatorWindow()) announcer->RemoveStrategicPoint(map);
}

void CInterface::ForwardToOperatorWindow(const char* text)
{
    if (IOperatorWindow* announcer = GetOperatorWindow()) announcer->ShowText(text);
}

void CInterface::OpenOperatorList(int32_t value, uint8_t points, std::span<const std::pair<int32_t, int32_t>> pairs)
{
    if (IOperatorWindow* announcer = GetOperatorWindow()) announcer->ShowMissionComplete(value, points, pairs);
}

void CInterface::ShowDeclarationNotice(const CDateTime& time, uint32_t giveUp, uint8_t remaining)
{
    IOperatorWindow* announcer = GetOperatorWindow();
    if (!announcer) return;
    // The announcer takes the time as the two words of the wire record: year, month, day; hour, minute.
    const uint32_t date = time.Year | uint32_t{time.Month} << 16 | uint32_t{time.Day} << 24;
    // The hour is the low byte and the minute the next one: 20:30 gives 20 + 30 * 256 = 0x1E14.
    const uint32_t clock = time.Hour | uint32_t{time.Minute} << 8;
    announcer->ShowWarDeclaration(date, clock, giveUp != 0, remaining);
}

void CInterface::ShowElectionInfo(std::span<const std::string> texts)
{
    if (IOperatorWindow* announcer = GetOperatorWindow()) announcer->ShowTextList(texts);
}

int CInterface::HasWarRecords() const
{
    const IOperatorWindow* announcer = GetOperatorWindow();
    return announcer ? announcer->HasWarRecords() : 0;
}

// Judges by the map the pilot is on. Without a gear the map counts as 0, which lies outside the
// arena range.
int CInterface::IsArenaServer() const
{
    const int map = g_pMyGear ? g_pMyGear->Pilot().MapIndex() : 0;
    return map >= kArenaMapFirst && map <= kArenaMapLast ? 1 : 0;
}

int CInterface::IsInBuilding() const
{
    const ICityWindows* city = faces::City();
    return city && city->IsInAnyBuilding() ? 1 : 0;
}

// A missing overlay reads as a flag that is not set.
int CInterface::IsArenaFlagSet(int bit) const
{
    const IArenaOverlay* overlay = GetArenaOverlay();
    return overlay ? overlay->IsFlagSet(bit) : 0;
}

CGameDataEntry* CInterface::FindSelectImage(std::string_view name) const
{
    return m_pSelectWindow ? m_pSelectWindow->FindImage(name) : nullptr;
}

int CInterface::IsArenaInfoReady() const
{
    const IArenaOverlay* overlay = GetArenaOverlay();
    return overlay ? overlay->IsTeamReady() : 0;
}

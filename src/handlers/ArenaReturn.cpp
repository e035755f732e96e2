// The move of the pilot, its record and its world between the main server and the arena server,
// both ways.
#include "handlers/ArenaSwitchHandlers.h"

#include "core/GbkText.h"
#include "data/GameRuleTables.h"
#include "data/QuestManager.h"
#include "faces/GameState.h"
#include "handlers/ArenaManager.h"
#include "handlers/ArenaMatchHandlers.h"
#include "handlers/GameStartHandlers.h"
#include "handlers/HandlerCommon.h"
#include "handlers/HandlerWindows.h"
#include "handlers/LoginHandlers.h"
#include "handlers/Reports.h"
#include "handlers/ServerHandlers.h"
#include "handlers/VoiceHandlers.h"
#include "interface/Interface.h"
#include "interface/LoadingScreen.h"
#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "net/IMRequests.h"
#include "net/IMSocketManager.h"
#include "net/MessageTypes.h"
#include "net/RequestLock.h"
#include "platform/ByteReader.h"
#include "world/MyGear.h"
#include "world/MyGearEquipment.h"
#include "world/MyGearInput.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

namespace
{
// Both offsets count from the start of the message body, so they do not depend on how far the
// sequential reader has come.
constexpr size_t kTitleOffset = 392;
constexpr size_t kLockedByteOffset = 452;
constexpr DWORD kResultColour = 0xFFFF;
constexpr int kArenaOverlayFinishedFlag = 1;

// Rounds with the current rounding mode (by default 2.5 gives 2 and 3.5 gives 4) and clamps,
// because casting a float outside the short range is undefined. A coordinate of 40000 becomes
// 32767.
int16_t RoundToShort(float value)
{
    const float rounded = std::nearbyint(value);
    if (!(rounded > -32768.0f)) return -32768; // also NaN
    if (rounded > 32767.0f) return 32767;
    return static_cast<int16_t>(rounded);
}

// The entry of a server switch: the record's map and place, the three title names.
FIELD_ENTRY_RECORD MakeServerSwitchEntry(MessageBody body, const CHARACTER_INFO& record)
{
    // Starts zeroed; the callers still have to fill the city map, entry word and internet cafe
    // fields, which differ by direction.
    FIELD_ENTRY_RECORD entry{};
    // The offset is capped at the body's size because a subspan that starts past the end is
    // undefined; a short body gives an empty reader instead.
    orv::ByteReader names(body.subspan(std::min(body.size(), kTitleOffset)));
    for (char(&name)[20] : entry.szTitle)
        CopyGbkText(name, sizeof(name), names.readFixedString(SERVER_TITLE_NAME_SIZE));
    entry.MapIndex = record.MapIndex;
    entry.ChannelIndex = record.ChannelIndex;
    for (int axis = 0; axis < 3; ++axis) entry.Position[axis] = RoundToShort(record.Position[axis]);
    return entry;
}

// The item windows are made again for the other server; the places the pilot gave them stay.
std::optional<ITEM_POPUP_POSITIONS> RememberItemLayout()
{
    // Must run before ResetWorldForServerChange, which deletes the game windows. Without an item
    // window the result is empty and nothing is restored later.
    const IItemWindow* items = faces::Window<&IItemWindows::ItemWindow>();
    if (!items) return std::nullopt;
    ITEM_POPUP_POSITIONS layout;
    items->GetPopupPositions(layout);
    return layout;
}

void RestoreItemLayout(const std::optional<ITEM_POPUP_POSITIONS>& layout)
{
    // The window is looked up afresh, since the one the layout was read from may have been deleted
    // in between.
    if (IItemWindow* items = faces::Window<&IItemWindows::ItemWindow>(); items && layout) items->SetPopupPositions(*layout);
}

} // namespace

// Moves the pilot onto the arena server: keeps the main record, clears the old world, puts the
// arena record in place and starts the game there. The steps depend on each other, so their order
// matters.
void CArenaSwitchHandlers::FieldSocketArenaPossibleGamestart(MessageBody body)
{
    orv::ByteReader reader(body);
    const uint16_t entryWord = reader.read<uint16_t>();
    reader.skip(6);
    const CHARACTER_INFO arena = reader.read<CHARACTER_INFO>();
    // Checked before anything changes, so a short message leaves the pilot, the world and the
    // arena state as they were.
    if (!reader.ok() || !m_pArenaManager) return;

    // The room lives on the main IM server: it is left before the arena state routes IM requests to
    // the arena server.
    if (IChatRoomWindow* room = faces::Window<&ISocialWindows::ChatRoomWindow>()) room->LeaveForArena();
    SetArenaState(ARENA_STATE_ENTERING);
    const std::optional<ITEM_POPUP_POSITIONS> layout = RememberItemLayout();
    // Has to come before SetOwnCharacter, which overwrites the pilot's record. The way back reads
    // this copy for the war points held before the arena and for the client index.
    if (g_pMyGear) SetMainServerCharacter(g_pMyGear->Pilot().Record());
    ResetWorldForServerChange();
    SetOwnCharacter(arena);
    if (m_pIMSocketManager) m_pIMSocketManager->SetArenaCharacter(arena);
    // GetDisplayName passes the arena state on to the suffix stripping, so the state must already
    // be ENTERING here.
    if (g_pMyGear) GetDisplayName(g_pMyGear->NameLabel(), arena.CharacterName);

    FIELD_ENTRY_RECORD entry = MakeServerSwitchEntry(body, arena);
    entry.byCityMap = 0;
    entry.EntryWord = entryWord;
    // Zero keeps StartGameOnNewServer from switching on the internet cafe bonus on the arena side.
    entry.InternetCafe = 0;
    StartGameOnNewServer(entry);

    if (IMainHud* hud = faces::Window<&IHudWindows::MainHud>())
    {
        // Progress within the level: with 1000 points for this level, 3000 for the next and 1500
        // held, the gauge shows 25 percent. Where the next level needs no more than this one, it
        // shows 0 rather than dividing by zero.
        const double low = GetExperienceForLevel(arena.Level);
        const double high = GetExperienceForLevel(arena.Level + 1);
        const double percent = high > low ? (arena.Experience - low) / (high - low) * 100.0 : 0.0;
        hud->SetExp(static_cast<float>(percent));
    }
    RestoreItemLayout(layout);
}

// The way back, with the same sequence as the entry: layout, reset, records, game start, layout
// again. The fresh main server record replaces both the kept copy and the pilot's own.
void CArenaSwitchHandlers::FieldSocketCharacterReadyGamestartFromArenaToMainserverOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const uint16_t entryWord = reader.read<uint16_t>();
    const uint8_t cityMap = reader.read<uint8_t>();
    reader.skip(1);
    const uint32_t internetCafe = reader.read<uint32_t>();
    const CHARACTER_INFO main = reader.read<CHARACTER_INFO>();
    // A reader of its own, because the byte lies at a fixed place behind the record. If the body
    // ends before it, only the lock update below is skipped and the return still goes on.
    orv::ByteReader lockedByte(body.subspan(std::min(body.size(), kLockedByteOffset)));
    const uint8_t locked = lockedByte.read<uint8_t>();
    if (!reader.ok() || !m_pArenaManager) return;

    // The old total must be taken here, as SetMainServerCharacter below replaces the kept record.
    const CHARACTER_INFO* kept = GetMainServerCharacter();
    const uint32_t before = kept ? kept->CumulativeWarPoint : 0;
    // The totals are unsigned, so a lower new total would wrap to a huge number. From 500 to 620
    // the gain is 120, from 500 to 480 it is 0; without a kept record the count starts from 0.
    const uint32_t warPoints = main.CumulativeWarPoint > before ? main.CumulativeWarPoint - before : 0;

    const std::optional<ITEM_POPUP_POSITIONS> layout = RememberItemLayout();
    ResetWorldForServerChange();
    SetMainServerCharacter(main);
    SetOwnCharacter(main);
    if (m_pIMSocketManager) m_pIMSocketManager->SetCharacter(main);
    if (g_pMyGear) GetDisplayName(g_pMyGear->NameLabel(), main.CharacterName);

    FIELD_ENTRY_RECORD entry = MakeServerSwitchEntry(body, main);
    entry.byCityMap = cityMap;
    entry.EntryWord = entryWord;
    entry.InternetCafe = internetCafe;
    StartGameOnNewServer(entry);

    CLoginHandlers& login = m_Handlers.Login();
    if (login.IsSecondaryPasswordEnabled() && lockedByte.ok()) login.SetSecondaryPasswordLocked(locked);
    // Both result lines depend on the influence points, so war points alone print nothing. The
    // points are zeroed afterwards so that the next return does not report them again.
    if (m_pArenaManager->m_nInfluencePoints > 0)
    {
        char line[64];
        std::snprintf(line, sizeof(line), "已添加势力点%d分", m_pArenaManager->m_nInfluencePoints);
        AddSystemLine(*this, line, kResultColour);
        std::snprintf(line, sizeof(line), "获得%u战争点.", warPoints);
        AddSystemLine(*this, line, kResultColour);
        m_pArenaManager->m_nInfluencePoints = 0;
    }
    RestoreItemLayout(layout);
}

// Tears down what belongs to the server being left. Callers must read the window layout first, and
// put the new records in place and start the game afterwards.
void CArenaSwitchHandlers::ResetWorldForServerChange()
{
    m_App.SetCityMode(FALSE);
    if (m_pQuestManager) m_pQuestManager->ClearCharacterQuests();
    if (m_pInterface)
    {
        // The chat lines are saved while their windows still exist; the city and game windows are
        // then invalidated before they are deleted.
        m_pInterface->SaveChatLines();
        m_pInterface->InvalidateCityWindow();
        m_pInterface->DeleteCityWindow();
        m_pInterface->InvalidateGameWindows();
        m_pInterface->DeleteGameWindows(1);
    }
    m_App.EvictManagedResources();
    m_App.RebuildWorld(true);
    // Ends the voice call on the server side and then locally, so no call state is carried over to
    // the new server.
    m_Handlers.Voice().SendVoiceQuit();
    m_Handlers.Voice().SetVoiceCallState(0);
    m_App.ClearChatInput();
}

// Puts a record into the pilot, hands its gear stats to the equipment and clamps the pilot's copy.
// Without an own craft it does nothing.
void CArenaSwitchHandlers::SetOwnCharacter(const CHARACTER_INFO& character)
{
    if (!g_pMyGear) return;
    g_pMyGear->Pilot().Replace(character);
    uint32_t words[3];
    // Copies the stat block as raw bytes into three 32-bit words, so TotalGearStat must span at
    // least 12 bytes.
    std::memcpy(words, &character.TotalGearStat, sizeof(words));
    g_pMyGear->Equipment().SetTotalGearStat(words);
    // The clamp works on the pilot's record, so it has to follow Replace, which would overwrite
    // the clamped values.
    ClampGearStats(&g_pMyGear->Pilot().Record().TotalGearStat);
}

// The common end of both moves. It expects the world to be reset and the new record to be in
// place, and starts the map load as its last step.
void CArenaSwitchHandlers::StartGameOnNewServer(const FIELD_ENTRY_RECORD& entry)
{
    // The pilot's map is set before the game is entered, so the record and the entry name the same
    // map and channel.
    if (g_pMyGear) g_pMyGear->Pilot().SetMap(entry.MapIndex, entry.ChannelIndex);
    if (m_pInterface && m_pInterface->GetLoadingScreen()) m_pInterface->GetLoadingScreen()->ResetFade();
    m_Handlers.GameStart().EnterGameOnServer(entry, 1);
    if (IMainHud* hud = faces::Window<&IHudWindows::MainHud>(); entry.InternetCafe && hud)
    {
        hud->LayoutGauges();
        hud->SetInternetCafeBonus(1);
        AddSystemLine(*this, "网吧Happy Our活动即将进行", COLOR_SYSTEM_LINE);
    }
    if (IMissionWindows* missions = faces::Missions(); m_pQuestManager && missions)
    {
        // A quest that starts on this map raises the start prompt and becomes the pending mission.
        // The lookup by map key below is separate, so a map can cause either, both or neither.
        if (const CQuestInfo* quest = m_pQuestManager->FindQuestByStartAreaMap(entry.MapIndex))
        {
            missions->SetMissionStartPrompt(1);
            missions->SetPendingMission(quest);
        }
        if (m_pQuestManager->FindQuestByMapKey(entry.MapIndex)) missions->SetMissionRefresh(1);
    }
    m_App.ReportOmiDigest();
    m_App.ReportQuestDigest();
    m_Handlers.GameStart().RequestHappyHourInfo();
    m_App.StartMapLoad();
}

// Completes the move once the map is loaded: ENTERING becomes PLAYING, RETURNING becomes RETURNED,
// and other states stay. The old state is returned so that the caller can still tell which move
// has just ended.
int CArenaSwitchHandlers::AdvanceArenaStateAfterMapLoad()
{
    const int old = GetArenaState();
    if (old == ARENA_STATE_ENTERING)
        SetArenaState(ARENA_STATE_PLAYING);
    else if (old == ARENA_STATE_RETURNING)
        SetArenaState(ARENA_STATE_RETURNED);
    return old;
}

void CArenaSwitchHandlers::SendArenaCharacterGameStart()
{
    FieldRequests::Send(m_pFieldSocketManager, FieldRequests::ArenaCharacterGameStart());
    IArenaOverlay* overlay = m_pInterface ? m_pInterface->GetArenaOverlay() : nullptr;
    if (!overlay) return;
    // A pilot who arrives after the war has begun gets the running war and a recomputed clock;
    // otherwise the overlay counts down for the pilot's own side.
    if (overlay->IsWarStarted())
    {
        overlay->OnWarStart();
        overlay->RecomputeRemainingTime();
    }
    else if (g_pMyGear)
        overlay->ShowTeamCountdown(g_pMyGear->Pilot().InfluenceType());
}

// Reports the pilot back to the main server, then either keeps the arena connection for another
// match or closes it.
void CArenaSwitchHandlers::SendMainServerGameStartAfterArena()
{
    const CHARACTER_INFO* main = GetMainServerCharacter();
    if (!main || !m_pArenaManager) return;
    const uint16_t clientIndex = main->ClientIndex;
    FieldRequests::Send(m_pFieldSocketManager, FieldRequests::CharacterGameStartFromArenaToMainServer(clientIndex));
    const uint32_t guild = main->GuildUniqueNumber;
    if (guild != 0) IMRequests::Send(m_pIMSocketManager, IMRequests::GuildGetGuildInfo(guild));
    // Read now, because AbortArenaConnect further down clears both flags.
    const bool leaving = m_pArenaManager->m_bCommand || m_pArenaManager->m_bCloseOnReturn;
    IArenaOverlay* overlay = m_pInterface ? m_pInterface->GetArenaOverlay() : nullptr;
    // With no arena connection left, or one about to close, the overlay is reset. Only a
    // connection that stays open is sent the finish warp, and its overlay is kept and marked as
    // finished.
    if (!m_pFieldSocketManager || !m_pFieldSocketManager->IsArenaConnected() || leaving)
    {
        if (overlay) overlay->Reset();
    }
    else
    {
        FieldRequests::Send(m_pFieldSocketManager, FieldRequests::ArenaFinishWarp());
        if (overlay) overlay->SetFlag(kArenaOverlayFinishedFlag, 1);
    }
    // Closes both arena sockets and sets the state to NONE, so it comes after the last use of the
    // arena connection here.
    if (leaving) AbortArenaConnect();
    IMRequests::Send(m_pIMSocketManager, IMRequests::PartyRequestPartyInfoFromArenaToMain());
}

// Starts the way back. Leaving the formation and ending the watch come first, while the arena
// state still stands; then the loading screen goes up and the main server is asked for the return.
void CArenaSwitchHandlers::RequestReturnFromArena(int closeOnReturn)
{
    if (!m_pArenaManager) return;
    // Kept in the manager until SendMainServerGameStartAfterArena decides whether the arena
    // connection closes.
    m_pArenaManager->m_bCloseOnReturn = closeOnReturn;
    // Two rules name this step: the return "stops a running formation move", the formation page
    // "leaves the arena's formation when the pilot returns". The page's leave holds: it tells the
    // arena's IM server that the pilot has left its formation there.
    if (IFormationWindow* formation = faces::Window<&ISocialWindows::FormationWindow>()) formation->SendLeaveFromArena();
    if (g_pMyGear && g_pMyGear->Input().IsArenaWatching()) m_Handlers.ArenaMatch().FieldSocketArenaWatchEnd();
    // AdvanceArenaStateAfterMapLoad turns this state into RETURNED when the map is loaded.
    SetArenaState(ARENA_STATE_RETURNING);
    if (m_pInterface)
    {
        m_pInterface->InitLoadingScreen();
        m_pInterface->RestoreLoadingScreen();
    }
    m_App.ChangeGameState(GAME_STATE_LOADING);
    const CHARACTER_INFO* main = GetMainServerCharacter();
    // Without a kept main record the request still goes out, with client index 0.
    const uint16_t clientIndex = main ? main->ClientIndex : 0;
    FieldRequests::Send(m_pFieldSocketManager, FieldRequests::CharacterReadyGameStartFromArenaToMainServer(clientIndex));
}

// The arena match messages: teams, rooms, scores and results to the arena overlay and the team
// list, the game masters' watching and overview, and the arena server's clock.
#include "handlers/ArenaMatchHandlers.h"
#include "handlers/WarpHandlers.h"

#include "core/FormatText.h"
#include "faces/CityWindows.h"
#include "faces/Faces.h"
#include "faces/SocialWindows.h"
#include "faces/WarWindows.h"
#include "handlers/ArenaManager.h"
#include "handlers/ArenaSwitchHandlers.h"
#include "handlers/Reports.h"
#include "handlers/ServerHandlers.h"
#include "handlers/WarHandlerHelpers.h"
#include "interface/Interface.h"
#include "net/CharacterInfo.h"
#include "platform/ByteReader.h"
#include "platform/Clock.h"
#include "platform/DebugOut.h"
#include "world/MyGear.h"
#include "world/MyGearInput.h"
#include "world/Scene.h"

#include <algorithm>
#include <tuple>

namespace
{
// Sizes in bytes of one entry in each message. They serve both the check that the announced count
// fits and the length of the part handed on, so the two must stay in step with the reads below.
constexpr size_t kTeamEntrySize = 40;
constexpr size_t kMemberEntrySize = 24;
constexpr size_t kWatchEntrySize = 40;
constexpr size_t kOtherTeamEntrySize = 8;
constexpr size_t kResultEntrySize = 66;
constexpr int kOverlayNothing = 0;
// Goes to SetTeamState, while the other overlay values around it go to SetFlag.
constexpr int kSearchingForOpponent = 2;
constexpr int kOverlayWatchNotStarted = 3;
constexpr int kOverlayWatchRunning = 5;
constexpr uint8_t kWatchStartedState = 102;
constexpr int32_t kWatchGateObject = 3099100;
constexpr float kLastMinute = 60.0f;
// The city and outpost maps keep the arena connection while the pilot leaves a team.
constexpr uint16_t kArenaKeepMaps[] = {1001, 1002, 2001, 2002, 2003, 2004, 2005, 2006};

// Can be null, so every caller here tests it. Work that does not need the overlay, such as setting
// the clock or the points, still runs without it.
IArenaOverlay* Overlay()
{
    return faces::Window<&IWarWindows::ArenaOverlay>();
}

IArenaTeamListWindow* TeamList()
{
    // The list belongs to the city window, so it is null when either of the two is missing.
    ICityWindow* city = faces::Window<&ICityWindows::CityWindow>();
    return city ? city->GetArenaTeamListWindow() : nullptr;
}

void EnableArenaTab(int on)
{
    // The chat window is looked up only once the HUD exists; before that the request is dropped,
    // not remembered.
    if (faces::Hud())
        if (IChatWindow* chat = faces::Window<&ISocialWindows::ChatWindow>()) chat->EnableArenaTab(on);
}

// Mode 1 has its own text; every other value, 0 included, shows as the second one.
const char* ModeText(uint8_t mode) { return mode == 1 ? "死亡竞赛" : "回合竞赛"; }

// Levels 10 and below have no grade of their own; they show as the lowest grade's next letter.
char GradeLetter(uint8_t level)
{
    // The tests run from the top down, so each needs only its lower bound: 72 gives A, 71 gives B,
    // 31 gives D and 10 gives E.
    if (level >= 72) return 'A';
    if (level >= 52) return 'B';
    if (level >= 32) return 'C';
    if (level >= 11) return 'D';
    return 'E';
}

// The ready time of a create or enter answer, and the chat's arena tab.
void OnTeamJoined(MessageBody body)
{
    if (IArenaOverlay* overlay = Overlay()) overlay->ShowReadyTime(body);
    EnableArenaTab(1);
}

void SaveOwnGauges()
{
    // Hands the current pilot record to the input object when watching starts.
    // FieldSocketArenaWatchEnd calls RestoreSavedStats on that same object.
    if (g_pMyGear) g_pMyGear->Input().SetSavedGauges(g_pMyGear->Pilot().Record());
}
} // namespace

void CArenaMatchHandlers::FieldSocketArenaRequestTeamOK(MessageBody body)
{
    orv::ByteReader reader(body);
    // The header is 12 bytes, with the team count in bytes 4 to 7.
    reader.skip(4);
    const auto count = reader.read<uint32_t>();
    reader.skip(4);
    // This check must come before the size is computed below, since the count is taken from the
    // message and could otherwise ask for more bytes than the body has.
    if (!reader.needRecords(count, kTeamEntrySize))
    {
        DbgOut("T_FC_ARENA_REQUEST_TEAM_OK of %zu bytes dropped: %u teams do not fit\n", body.size(), count);
        return;
    }
    // Passes the header and the counted entries without any trailing bytes: 3 teams give 12 + 3 *
    // 40 = 132 bytes.
    if (IArenaTeamListWindow* list = TeamList()) list->SetTeams(body.first(12 + count * kTeamEntrySize));
    SetRequestEnable(TRUE);
}

void CArenaMatchHandlers::FieldSocketArenaCreateTeamOK(MessageBody body)
{
    if (IArenaTeamListWindow* list = TeamList())
    {
        // The pilot now has a team, so the listed ones are cleared, and the refresh makes the
        // window show it.
        list->ClearTeams();
        list->RefreshTeams();
    }
    OnTeamJoined(body);
}

void CArenaMatchHandlers::FieldSocketArenaEnterTeamOK(MessageBody body)
{
    OnTeamJoined(body);
}

void CArenaMatchHandlers::FieldSocketArenaTeamMemberList(MessageBody body)
{
    orv::ByteReader reader(body);
    reader.skip(1);
    const auto count = reader.read<uint8_t>();
    // Two header bytes come first, the second being the count. With 4 members the overlay gets 2 +
    // 4 * 24 = 98 bytes.
    if (!reader.needRecords(count, kMemberEntrySize))
    {
        DbgOut("T_FC_ARENA_TEAM_MEMBER_LIST of %zu bytes dropped: %u members do not fit\n", body.size(), count);
        return;
    }
    IArenaOverlay* overlay = Overlay();
    if (!overlay) return;
    overlay->SetTeamMembers(body.first(2 + count * kMemberEntrySize));
    // The team state changes only after the members are set, and only when the interface reports
    // its arena info ready; otherwise the overlay keeps the state it had.
    if (g_pInterface && g_pInterface->IsArenaInfoReady()) overlay->SetTeamState(kSearchingForOpponent);
}

void CArenaMatchHandlers::FieldSocketArenaReaveTeamOK()
{
    if (IArenaOverlay* overlay = Overlay()) overlay->Reset();
    EnableArenaTab(0);
    const uint16_t map = war_handlers::OwnMapIndex();
    const bool keepMap = std::find(std::begin(kArenaKeepMaps), std::end(kArenaKeepMaps), map) != std::end(kArenaKeepMaps);
    // The connection is dropped only when both tests fail. In state ARENA_STATE_NONE on map 1001
    // it is kept because of the map; in ARENA_STATE_PLAYING it is kept on any map. The early
    // return leaves the team list untouched.
    if (GetArenaState() != ARENA_STATE_PLAYING && !keepMap)
    {
        m_Handlers.ArenaSwitch().AbortArenaConnect();
        return;
    }
    ICityWindow* city = faces::Window<&ICityWindows::CityWindow>();
    // The list is emptied only while the arena building is the one open in the city window.
    if (city && city->GetCurrentBuildingKind() == CITY_BUILDING_ARENA)
        if (IArenaTeamListWindow* list = city->GetArenaTeamListWindow())
        {
            list->ClearTeams();
            list->RefreshTeams();
        }
}

void CArenaMatchHandlers::FieldSocketArenaTeamReady(MessageBody)
{
    if (IArenaOverlay* overlay = Overlay()) overlay->OnTeamReady();
}

void CArenaMatchHandlers::FieldSocketArenaTeamMatching()
{
    if (IArenaOverlay* overlay = Overlay()) overlay->OnTeamMatching();
}

void CArenaMatchHandlers::FieldSocketArenaEnterRoom(MessageBody body)
{
    orv::ByteReader reader(body);
    // Byte 2 holds score B and byte 3 score A, then come the minutes. Skipping 7 more bytes puts
    // the first of the two date-times at offset 12.
    reader.skip(2);
    const auto scoreB = reader.read<uint8_t>();
    const auto scoreA = reader.read<uint8_t>();
    const auto minutes = reader.read<uint8_t>();
    reader.skip(7);
    const auto gate = reader.read<CDateTime>();
    const auto serverTime = reader.read<CDateTime>();
    // One test after all the reads covers every field, so a short message changes neither the
    // scores nor the clock and asks for no move.
    if (!reader.ok())
    {
        DbgOut("T_FC_ARENA_ENTER_ROOM of %zu bytes dropped: too short\n", body.size());
        return;
    }
    IArenaOverlay* overlay = Overlay();
    if (IArenaScoreBoard* board = overlay ? overlay->GetScoreBoard() : nullptr) board->SetScores(scoreB, scoreA);
    // The time and the local tick are stored as a pair: the arena time at a later moment is this
    // time plus the ticks passed since, so 5000 ms later it is 5 seconds on. Setting one without
    // the other would shift the clock.
    g_ArenaServerDateTime = serverTime;
    g_dwArenaServerTimeTick = GetTickCount();
    // The match clock is read against the arena server's clock just set.
    if (overlay) overlay->OnEnterRoom(gate, minutes);
    // Asked even without an overlay, since the move does not depend on the display.
    m_Handlers.ArenaSwitch().AskArenaMove();
}

void CArenaMatchHandlers::FieldSocketArenaRoomWarStart()
{
    if (IArenaOverlay* overlay = Overlay())
    {
        // The flag is set before OnWarStart runs, so the overlay already counts as started inside
        // that call.
        overlay->SetWarStarted(1);
        overlay->OnWarStart();
    }
}

void CArenaMatchHandlers::FieldSocketArenaRoomWarInfo(MessageBody body)
{
    if (IArenaOverlay* overlay = Overlay()) overlay->OnWarInfo(body);
}

void CArenaMatchHandlers::FieldSocketArenaRoomWarFinishHeader(MessageBody)
{
    if (IArenaOverlay* overlay = Overlay()) overlay->OnWarFinishHeader();
    // Requests stay off while the result rows arrive; FieldSocketArenaRoomWarFinishDone turns them
    // on again.
    SetRequestEnable(FALSE);
}

void CArenaMatchHandlers::FieldSocketArenaRoomWarFinish(MessageBody body)
{
    IArenaOverlay* overlay = Overlay();
    // Each message carries one row. A shorter body is ignored, and bytes past the 66th are cut
    // off.
    if (overlay && body.size() >= kResultEntrySize) overlay->AddResultRow(body.first(kResultEntrySize));
}

void CArenaMatchHandlers::FieldSocketArenaRoomWarFinishDone(MessageBody body)
{
    orv::ByteReader reader(body);
    reader.skip(4);
    const auto points = reader.read<int32_t>();
    // The points lie in bytes 4 to 7, so a body under 8 bytes is ignored as a whole, before the
    // overlay or the manager sees it.
    if (!reader.ok()) return;
    if (IArenaOverlay* overlay = Overlay()) overlay->OnWarFinishDone(body);
    // Stored in the manager as well as passed to the overlay, so the value is kept even when there
    // is no overlay.
    if (ArenaManager()) ArenaManager()->m_nInfluencePoints = points;
    SetRequestEnable(TRUE);
}

void CArenaMatchHandlers::FieldSocketArenaRoomWarFinishDraw(MessageBody body)
{
    orv::ByteReader reader(body);
    reader.skip(4);
    const auto points = reader.read<int32_t>();
    if (!reader.ok()) return;
    if (IArenaOverlay* overlay = Overlay()) overlay->OnWarFinishDraw(body);
    if (ArenaManager()) ArenaManager()->m_nInfluencePoints = points;
}

// Back from the match: the map change of the warps, with the map and channel the answer names.
void CArenaMatchHandlers::FieldSocketArenaFinishWarpOK(MessageBody body)
{
    orv::ByteReader reader(body);
    // Map first, then channel, two bytes each. Both must be present before the map change begins.
    const auto map = reader.read<uint16_t>();
    const auto channel = reader.read<uint16_t>();
    if (!reader.ok())
    {
        DbgOut("T_FC_ARENA_FINISH_WARP_OK of %zu bytes dropped: too short\n", body.size());
        return;
    }
    Handlers().Warp().BeginMapChange(map, channel);
}

void CArenaMatchHandlers::FieldSocketArenaRequestCreateTeaminfoOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto count = reader.read<uint8_t>();
    if (!reader.needRecords(count, sizeof(uint16_t)))
    {
        DbgOut("T_FC_ARENA_REQUEST_CREATE_TEAMINFO_OK of %zu bytes dropped: %u entries do not fit\n", body.size(),
               count);
        return;
    }
    std::vector<uint16_t> choices;
    // The count was checked against the body above, so these reads cannot run past its end. A
    // count of 0 is valid and hands over an empty list of choices.
    for (uint8_t i = 0; i < count; ++i) choices.push_back(reader.read<uint16_t>());
    if (IArenaTeamListWindow* list = TeamList()) list->SetCreateChoices(std::move(choices));
    SetRequestEnable(TRUE);
}

void CArenaMatchHandlers::FieldSocketArenaBeforeRoomWarFinish()
{
    AddSystemLine(*this, "1分钟后战斗将结束.", war_handlers::COLOR_WAR_RED);
    IArenaOverlay* overlay = Overlay();
    // Sets the board to 60 seconds whatever it showed before, which brings it in line with the
    // announcement. The line is added even without a board.
    if (IArenaScoreBoard* board = overlay ? overlay->GetScoreBoard() : nullptr) board->SetTime(kLastMinute);
}

void CArenaMatchHandlers::FieldSocketArenaRequestOtherTeamInfoOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto mode = reader.read<uint8_t>();
    const auto count = reader.read<uint8_t>();
    // Checked for the whole list before the first line is printed, so a short message prints
    // nothing instead of part of the list.
    if (!reader.needRecords(count, kOtherTeamEntrySize))
    {
        DbgOut("T_FC_ARENA_REQUEST_OTHER_TEAM_INFO_OK of %zu bytes dropped: %u entries do not fit\n", body.size(),
               count);
        return;
    }
    for (uint8_t i = 0; i < count; ++i)
    {
        const auto people = reader.read<uint8_t>();
        // An entry is 8 bytes: one for the people, three skipped and four for the rooms.
        reader.skip(3);
        const auto rooms = reader.read<uint32_t>();
        AddSystemLine(*this,
                      orv::Format("模式(%s)/人数(%d)/房间数量(%d)", ModeText(mode), people, rooms).c_str(),
                      war_handlers::COLOR_WAR_YELLOW);
    }
}

void CArenaMatchHandlers::FieldSocketArenaGmCommandInfoHeader()
{
    // Starts a new overview: this header clears the old records, each info message adds one, and
    // the done message sorts and prints them. Without the clearing, rows of an earlier answer
    // would show again.
    if (ArenaManager()) ArenaManager()->m_GmOverview.clear();
    SetRequestEnable(FALSE);
}

void CArenaMatchHandlers::FieldSocketArenaGmCommandInfo(MessageBody body)
{
    orv::ByteReader reader(body);
    CArenaManager::GM_TEAM_RECORD record{};
    record.Mode = reader.read<uint8_t>();
    record.Level = reader.read<uint8_t>();
    record.People = reader.read<uint8_t>();
    reader.skip(1);
    record.Teams = reader.read<uint32_t>();
    // The record is stored only if all 8 bytes could be read; a short one is left out and the
    // others still count.
    if (reader.ok() && ArenaManager()) ArenaManager()->m_GmOverview.push_back(record);
}

void CArenaMatchHandlers::FieldSocketArenaGmCommandInfoDone(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto waiting = reader.read<uint32_t>();
    const auto forming = reader.read<uint32_t>();
    const auto playing = reader.read<uint32_t>();
    // All three totals are needed; under 12 bytes neither the rows nor the summary is printed.
    if (!reader.ok()) return;
    if (ArenaManager())
    {
        auto& overview = ArenaManager()->m_GmOverview;
        // Orders by mode, then level, people and teams, whatever order the records came in. Within
        // mode 1, level 30 with 4 people comes before level 30 with 6, and both before level 40.
        std::sort(overview.begin(), overview.end(), [](const auto& a, const auto& b)
                  { return std::tie(a.Mode, a.Level, a.People, a.Teams) < std::tie(b.Mode, b.Level, b.People, b.Teams); });
        for (const auto& record : overview)
            AddSystemLine(*this,
                          orv::Format("模式(%s) /等级(%c) / 人数(%d) / 队伍数量(%d)", ModeText(record.Mode),
                                      GradeLetter(record.Level), record.People, record.Teams)
                              .c_str(),
                          war_handlers::COLOR_WAR_YELLOW);
    }
    AddSystemLine(
        *this,
        orv::Format("等待的人数(%d)/正在组织的人数(%d)/正在进行中的人数 (%d)", waiting, forming, playing)
            .c_str(),
        war_handlers::COLOR_WAR_YELLOW);
    SetRequestEnable(TRUE);
}

void CArenaMatchHandlers::FieldSocketArenaWatchReady(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto state = reader.read<uint8_t>();
    if (!reader.ok()) return;
    IArenaOverlay* overlay = Overlay();
    // The boundary is 102: state 101 sets overlay flag 5, while 102 and above set flag 3 and also
    // change the state of map object 3099100.
    if (state < kWatchStartedState)
    {
        if (overlay) overlay->SetFlag(kOverlayWatchRunning, 1);
    }
    else
    {
        if (overlay) overlay->SetFlag(kOverlayWatchNotStarted, 1);
        if (g_pScene) g_pScene->SetMapObjectState(kWatchGateObject, 64, 0);
    }
    if (g_pMyGear)
    {
        g_pMyGear->Input().SetArenaWatching(1);
        // Alpha 0 while watching; FieldSocketArenaWatchEnd sets it back to 255, so the two must
        // change together.
        g_pMyGear->SetAlphaValue(0);
    }
    AddSystemLine(*this, "观战开始", war_handlers::COLOR_DECLARATION);
    SaveOwnGauges();
}

void CArenaMatchHandlers::FieldSocketArenaWatchStart(MessageBody body)
{
    orv::ByteReader reader(body);
    reader.skip(8);
    const auto count = reader.read<uint32_t>();
    // The count sits in bytes 8 to 11. With 2 fighters the overlay receives 12 + 2 * 40 = 92
    // bytes.
    if (!reader.needRecords(count, kWatchEntrySize))
    {
        DbgOut("T_FC_ARENA_WATCH_START of %zu bytes dropped: %u fighters do not fit\n", body.size(), count);
        return;
    }
    if (IArenaOverlay* overlay = Overlay()) overlay->OnWatchStart(body.first(12 + count * kWatchEntrySize));
}

void CArenaMatchHandlers::FieldSocketArenaWatchEnd()
{
    if (g_pMyGear)
    {
        // Undoes what FieldSocketArenaWatchReady did to the own craft, and also turns observer
        // mode off, which that handler does not turn on.
        g_pMyGear->Input().SetArenaWatching(0);
        g_pMyGear->Input().SetObserverMode(0);
        g_pMyGear->SetAlphaValue(255);
        g_pMyGear->Input().RestoreSavedStats();
    }
    AddSystemLine(*this, "观战结束", war_handlers::COLOR_DECLARATION);
    if (IArenaOverlay* overlay = Overlay())
    {
        // The flag and the lists are cleared together, so no fighter stays listed once the
        // watching is over.
        overlay->SetFlag(kOverlayNothing, 1);
        overlay->ClearWatchLists();
    }
}

void CArenaMatchHandlers::FieldSocketArenaWatchRemoveUser(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto clientIndex = reader.read<uint16_t>();
    IArenaOverlay* overlay = Overlay();
    // The index is used only if it was read in full, so a short message removes nobody.
    if (reader.ok() && overlay) overlay->RemoveWatchMember(clientIndex);
}

void CArenaMatchHandlers::FieldSocketArenaUseCitywarpitem()
{
    m_Handlers.ArenaSwitch().RequestReturnFromArena(1);
}

/*
 * Runs the player's side of an arena match on screen, from joining a team to the result table.
 * Server messages arrive as byte bodies, are checked for length, and then change the flag word,
 * the match clock and the team data or are passed to one of four match windows. The flag word
 * decides which of those windows is ticked, drawn and given input, so most steps of a match come
 * down to setting a bit with or without clearing the rest. A watcher also gets two member lists at
 * the screen's sides, where a click asks the server to observe that member. The windows are made
 * once and survive device resets, while images and font are rebuilt.
 */
#include "windows/war/ArenaOverlay.h"

#include "core/FormatText.h"
#include "data/InfoCache.h"
#include "data/InfoRecords.h"
#include "faces/EngineServices.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/MessageBoxes.h"
#include "faces/UiServices.h"
#include "faces/WindowServices.h"
#include "faces/WorldServices.h"
#include "net/CharacterInfo.h"
#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "platform/DebugOut.h"
#include "platform/Messages.h"
#include "ui/ImageSources.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"
#include "ui/UiPosition.h"
#include "windows/war/WarDrawing.h"
#include "world/MyGear.h"
#include "world/MyGearInput.h"
#include "world/MyGearTargeting.h"
#include "world/Scene.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <tuple>

namespace
{
// The values index both kArenaImageNames and m_pImages, so the enum and the name table must keep
// the same order.
enum ARENA_IMAGE
{
    ARENA_IMAGE_FRAME,
    ARENA_IMAGE_FALLEN,
    ARENA_IMAGE_WATCHED,
    ARENA_IMAGE_BCU,
    ARENA_IMAGE_ANI,
    ARENA_IMAGE_HP,
    ARENA_IMAGE_DP,
};
constexpr const char* kArenaImageNames[7] = {"opernor", "operdie", "opersel", "operbcu", "operani", "hp_bar", "dp_bar"};
// One member in a watch message. The numbers before the name take 20 bytes, so the name field must
// fill the other 20 for the next record to start in the right place.
constexpr size_t kWatchMemberSize = 40;
// Three 16-bit values, two skipped bytes and two floats: 6 + 2 + 8.
constexpr size_t kWatchInfoSize = 16;
// A bit within the influence byte, tested with &. Members that have it go to the left list, the
// others to the right one.
constexpr uint8_t kBcuFlag = 2;
constexpr int kWatchListLeft = 4;
constexpr int kWatchListLabelY = 184;
// The fields up to the team number: 1 + 1 + 2 skipped + 4.
constexpr size_t kOverlayReadyTimeSize = 8;
// Two bytes, 6 skipped, a 4-byte gain, 4 skipped and three 4-byte values: 2 + 6 + 4 + 4 + 12.
constexpr size_t kOverlayFinishDoneSize = 28;
constexpr size_t kOverlayFinishDrawSize = 4;
constexpr int kOverlayArenaLineKind = 10;
constexpr uint32_t kOverlayArenaReadyColour = 0xFFFF;
constexpr uint32_t kOverlayArenaGateColour = 0xFF;
constexpr int kOverlayArenaMoveBox = 105;
constexpr int32_t kOverlayArenaGateObject = 3099100;
constexpr uint32_t kOverlayArenaGateOpen = 64;
constexpr int kOverlayArenaMapFirst = 7000, kOverlayArenaMapLast = 7999;
// The match clock stops five seconds before the server ends the match.
constexpr int kOverlayArenaEndMargin = 5;
constexpr int kOverlayReadyMinutes = 2;
constexpr uint8_t kOverlayEndedByTime = 2;
// Handed to the countdown window with the outcome in place of the 0 that a player's banner starts
// from.
constexpr float kOverlayWatcherBannerStart = 5.0f;

bool ArenaWatching()
{
    return g_pMyGear && g_pMyGear->Input().IsArenaWatching();
}

int ArenaScreenWidth()
{
    return static_cast<int>(GetAppBackBufferWidth());
}

// An arena map's record holds a number of 7000 to 7999 in its 16-bit field at byte 46.
bool OverlayOnArenaMap()
{
    // Without a cache, a gear or a map record the field counts as 0, which lies outside the range,
    // so the answer is no.
    const MAP_INFO* info = g_pInfoCache && g_pMyGear ? g_pInfoCache->GetMapInfo(g_pMyGear->Pilot().MapIndex()) : nullptr;
    const int field = info ? static_cast<int16_t>(info->ReviveMapNum) : 0;
    return field >= kOverlayArenaMapFirst && field <= kOverlayArenaMapLast;
}

// Compares from the year down to the second, and a later field matters only when the earlier ones
// are equal. Equal times are not "after", so OnEnterRoom treats the very second of the opening as
// before the gate.
bool OverlayArenaTimeAfter(const CDateTime& a, const CDateTime& b)
{
    return std::tie(a.Year, a.Month, a.Day, a.Hour, a.Minute, a.Second) >
           std::tie(b.Year, b.Month, b.Day, b.Hour, b.Minute, b.Second);
}

// Seconds from `now` to the end of a match of `minutes` whose gate opened at `gate`, less the
// margin; never below 0.
float OverlayArenaSecondsLeft(const CDateTime& gate, int minutes, const CDateTime& now)
{
    // A match of 10 minutes whose gate opened at 12:00:00 ends at 12:10:00. At 12:04:00 that
    // leaves 360 - 5 = 355 seconds; at 12:09:57 it would be -2 and gives 0.
    CDateTime end = gate;
    end.AddSpan(0, 0, 0, 0, minutes, 0);
    return static_cast<float>(std::max<int64_t>(0, end.DiffSeconds(now) - kOverlayArenaEndMargin));
}

void OverlayArenaLine(const char* text, uint32_t colour)
{
    AppAddMessage(text, colour, kOverlayArenaLineKind);
}

void OverlayCloseArenaMoveBox()
{
    if (IMessageBoxes* boxes = faces::Window<&IHudWindows::MessageBoxes>()) boxes->CloseBox(kOverlayArenaMoveBox);
}

// A gauge scale; a bad maximum from the server shows an empty bar. The scale is held to 0..1: a
// value above the maximum would stretch the bar past its frame, one below 0 would mirror it.
float GaugeScale(float value, int16_t maximum)
{
    // 150 of 200 gives 0.75, 250 of 200 is held at 1. Testing the maximum first also avoids a
    // division by 0.
    return maximum > 0 ? std::clamp(value / maximum, 0.0f, 1.0f) : 0.0f;
}
} // namespace

CArenaOverlay::CArenaOverlay() = default;

// The qualified name says which version runs: during destruction a virtual call does not reach a
// derived class.
CArenaOverlay::~CArenaOverlay()
{
    CArenaOverlay::DeleteDeviceObjects();
}

// Lets the device methods treat the four windows alike. The pointers are borrowed, and they are
// null until InitDeviceObjects has made the windows, so callers test each one.
std::array<IArenaMatchWindow*, 4> CArenaOverlay::MatchWindows() const
{
    return {m_pCountdownWindow.get(), m_pScoreBoard.get(), m_pResultWindow.get(), m_pTeamInfoWindow.get()};
}

HRESULT CArenaOverlay::InitDeviceObjects()
{
    // Made once: the overlay outlives a server switch with its team and match kept.
    if (!m_pCountdownWindow)
        if (IWarWindows* war = faces::War())
        {
            ARENA_MATCH_WINDOWS windows = war->CreateArenaMatchWindows(*this, *this);
            m_pCountdownWindow = std::move(windows.Countdown);
            m_pScoreBoard = std::move(windows.ScoreBoard);
            m_pResultWindow = std::move(windows.Result);
            m_pTeamInfoWindow = std::move(windows.TeamInfo);
        }
    for (IArenaMatchWindow* window : MatchWindows())
        if (window)
        {
            // The archive is set before the window's own InitDeviceObjects, and again on every
            // call, since the windows outlive the archive they were first given.
            window->SetArchive(GetGameData());
            window->InitDeviceObjects();
        }
    // The loop runs to the size of m_pImages, so that array must not be longer than the name
    // table.
    for (size_t i = 0; i < m_pImages.size(); ++i) m_pImages[i] = MakeImage(FindImage(kArenaImageNames[i]));
    m_pFont = std::make_unique<CTextureFont>(GetAppFontFaceName(), 9, 0, 0, 128, 32, 0, 0);
    m_pFont->InitDeviceObjects(GetAppDevice());
    return S_OK;
}

HRESULT CArenaOverlay::RestoreDeviceObjects()
{
    for (IArenaMatchWindow* window : MatchWindows())
        if (window) window->RestoreDeviceObjects();
    for (auto& image : m_pImages)
        if (image) image->RestoreDeviceObjects();
    if (m_pFont) m_pFont->RestoreDeviceObjects();
    return S_OK;
}

HRESULT CArenaOverlay::InvalidateDeviceObjects()
{
    for (IArenaMatchWindow* window : MatchWindows())
        if (window) window->InvalidateDeviceObjects();
    for (auto& image : m_pImages)
        if (image) image->InvalidateDeviceObjects();
    if (m_pFont) m_pFont->InvalidateDeviceObjects();
    return S_OK;
}

// Releases the images, the font and the windows' device objects but keeps the windows themselves,
// so InitDeviceObjects finds them again with their match data. Invalidating comes first, while
// everything still exists.
HRESULT CArenaOverlay::DeleteDeviceObjects()
{
    CArenaOverlay::InvalidateDeviceObjects();
    for (IArenaMatchWindow* window : MatchWindows())
        if (window) window->DeleteDeviceObjects();
    for (auto& image : m_pImages) image.reset();
    if (m_pFont) m_pFont->DeleteDeviceObjects();
    m_pFont.reset();
    return S_OK;
}

// Takes the answer to joining a team. The fields are read first and checked together, so a short
// body changes nothing. The team number and mode are kept, and RequestLeaveTeam later sends the
// number back.
void CArenaOverlay::ShowReadyTime(std::span<const uint8_t> body)
{
    orv::ByteReader reader(body);
    const auto mode = reader.read<uint8_t>();
    const auto teamSize = reader.read<uint8_t>();
    reader.skip(2);
    const auto team = reader.read<int32_t>();
    if (!reader.ok() || body.size() < kOverlayReadyTimeSize)
    {
        DbgOut("arena team answer of %zu bytes dropped: too short\n", body.size());
        return;
    }
    // Adds the team window to what is already showing instead of replacing it.
    SetFlag(ARENA_FLAG_TEAM, 0);
    OverlayArenaLine(orv::Format("必须在%d分钟内准备完毕.", kOverlayReadyMinutes).c_str(), kOverlayArenaReadyColour);
    if (m_pTeamInfoWindow) m_pTeamInfoWindow->OnTeamJoined(teamSize);
    m_nTeamNumber = team;
    m_byTeamMode = mode;
}

void CArenaOverlay::SetTeamMembers(std::span<const uint8_t> body)
{
    if (m_pTeamInfoWindow) m_pTeamInfoWindow->SetTeamMembers(body);
}

// Without a team window the list is empty, the same answer as for a team without members.
std::vector<uint16_t> CArenaOverlay::GetTeamClientIndexes() const
{
    return m_pTeamInfoWindow ? m_pTeamInfoWindow->GetMemberClientIndexes() : std::vector<uint16_t>{};
}

int CArenaOverlay::IsTeamReady() const
{
    return m_pTeamInfoWindow ? m_pTeamInfoWindow->IsReady() : 0;
}

void CArenaOverlay::SetTeamState(int searchState)
{
    if (m_pTeamInfoWindow) m_pTeamInfoWindow->SetTeamState(searchState);
}

// Forgets the team and turns every display off: -1 stands for no team, and a flag word of 0 stops
// Tick at its first line. The windows stay, ready for the next team.
void CArenaOverlay::Reset()
{
    m_nTeamNumber = -1;
    m_dwFlags = 0;
    m_byTeamMode = 0;
    if (m_pTeamInfoWindow) m_pTeamInfoWindow->ClearReady();
}

// Takes a bit number, not a mask: bit 3 sets the value 8. With clearOthers the new display becomes
// the only one, without it the display joins those already on. No single bit can be taken away
// here.
void CArenaOverlay::SetFlag(int bit, int clearOthers)
{
    if (clearOthers) m_dwFlags = 0;
    m_dwFlags |= 1u << bit;
}

// Ready and matching keep the team window on screen with its new state: the overlay's rule adds
// its bit, where the handlers' rule clears it, which would hide the team-waiting display that the
// same answer sets.
void CArenaOverlay::OnTeamReady()
{
    SetFlag(ARENA_FLAG_TEAM, 0);
    SetTeamState(1);
}

// Differs from OnTeamReady only in the state given to the team window, 2 for matching instead of 1
// for ready.
void CArenaOverlay::OnTeamMatching()
{
    SetFlag(ARENA_FLAG_TEAM, 0);
    SetTeamState(2);
}

// Makes the room the only display and sets the match clock from the gate's opening time. Before
// the gate a 10 minute match gets 600 - 5 = 595 seconds; someone who enters later gets what is
// left of it.
void CArenaOverlay::OnEnterRoom(const CDateTime& gate, uint8_t minutes)
{
    SetFlag(ARENA_FLAG_ROOM, 1);
    m_fRemainingTime = 0.0f;
    m_byMatchMinutes = minutes;
    CDateTime now;
    GetArenaServerTime(now);
    if (!OverlayArenaTimeAfter(now, gate))
        m_fRemainingTime = static_cast<float>(minutes * 60 - kOverlayArenaEndMargin);
    else
        m_fRemainingTime = OverlayArenaSecondsLeft(gate, minutes, now);
    // Kept for RecomputeRemainingTime and for the warnings, which are armed on the next line and
    // counted down to this time.
    m_GateTime = gate;
    m_bGateWarning30 = m_bGateWarning60 = 1;
}

void CArenaOverlay::OnWarStart()
{
    SetFlag(ARENA_FLAG_COUNTDOWN, 1);
    if (m_pCountdownWindow) m_pCountdownWindow->StartCountdown();
}

// Brings the clock into line with the server's time, downwards only. With 300 seconds on the clock
// a result of 290 replaces it, while 310 leaves it at 300, so the time shown never jumps up. A
// match length of 0 means there is no match to measure.
void CArenaOverlay::RecomputeRemainingTime()
{
    if (m_byMatchMinutes == 0) return;
    CDateTime now;
    GetServerTime(now);
    m_fRemainingTime = std::min(m_fRemainingTime, OverlayArenaSecondsLeft(m_GateTime, m_byMatchMinutes, now));
}

// Uses the same flag and window as OnWarStart but starts the team logo instead of the numbers.
void CArenaOverlay::ShowTeamCountdown(uint8_t influence)
{
    SetFlag(ARENA_FLAG_COUNTDOWN, 1);
    if (m_pCountdownWindow) m_pCountdownWindow->StartTeamLogo(influence);
}

// Moves from the countdown to the fight: the score board replaces the countdown, the gate object
// changes state and the board receives the clock that OnEnterRoom set.
void CArenaOverlay::OnCountdownEnd()
{
    m_bWarStarted = 0;
    SetFlag(ARENA_FLAG_SCOREBOARD, 1);
    // The gate opens.
    if (g_pScene) g_pScene->SetMapObjectState(kOverlayArenaGateObject, kOverlayArenaGateOpen, 0);
    if (m_pScoreBoard) m_pScoreBoard->SetTime(m_fRemainingTime);
}

void CArenaOverlay::OnWarInfo(std::span<const uint8_t> body)
{
    // The scores are bytes 1 and 2, so three bytes are the least that can be read.
    if (body.size() < 3)
    {
        DbgOut("T_FC_ARENA_ROOM_WAR_INFO of %zu bytes dropped: too short\n", body.size());
        return;
    }
    if (m_pScoreBoard) m_pScoreBoard->SetScores(body[1], body[2]);
}

// Starts a new result table. It must come before the rows of AddResultRow, or they would be added
// to those of the match before.
void CArenaOverlay::OnWarFinishHeader()
{
    if (m_pResultWindow) m_pResultWindow->ClearResults();
}

void CArenaOverlay::AddResultRow(std::span<const uint8_t> body)
{
    if (m_pResultWindow) m_pResultWindow->AddResult(body);
}

// Closes a match that has a result: shows the outcome banner, passes the outcome to the result
// table and books the points. A short body is dropped before any of this, so points are never
// booked from half a message.
void CArenaOverlay::OnWarFinishDone(std::span<const uint8_t> body)
{
    orv::ByteReader reader(body);
    const auto outcome = reader.read<uint8_t>();
    const auto reason = reader.read<uint8_t>();
    reader.skip(6);
    const auto gained = reader.read<int32_t>();
    reader.skip(4);
    const auto cumulative = reader.read<uint32_t>();
    const auto value1 = reader.read<uint32_t>();
    const auto value2 = reader.read<uint32_t>();
    if (!reader.ok() || body.size() < kOverlayFinishDoneSize)
    {
        DbgOut("T_FC_ARENA_ROOM_WAR_FINISH_DONE of %zu bytes dropped: too short\n", body.size());
        return;
    }
    // The other bits stay, so the score board remains on screen together with the banner.
    SetFlag(ARENA_FLAG_COUNTDOWN, 0);
    if (m_pCountdownWindow)
    {
        // A watcher's banner is over at once.
        const bool watching = g_pMyGear && g_pMyGear->Input().IsArenaWatching();
        m_pCountdownWindow->SetOutcome(outcome, watching ? kOverlayWatcherBannerStart : 0.0f);
        m_pCountdownWindow->SetState(IArenaCountdownWindow::DISPLAY_OUTCOME);
    }
    if (m_pResultWindow) m_pResultWindow->SetOutcome(outcome);
    OverlayCloseArenaMoveBox();
    if (g_pMyGear)
    {
        CHARACTER_INFO& own = g_pMyGear->Pilot().Record();
        // The gain is a difference and is added, while the three values below are totals and
        // replace the old ones. The gain is read as signed; in 32-bit arithmetic a loss of 30
        // wraps round, so 100 becomes 70.
        own.WarPoint += static_cast<uint32_t>(gained);
        own.CumulativeWarPoint = cumulative;
        own.ArenaValue1 = value1;
        own.ArenaValue2 = value2;
    }
    if (reason == kOverlayEndedByTime) OverlayArenaLine("时间已到,战斗结束.", kOverlayArenaGateColour);
}

// The short form for a match that ends in a draw. It carries no points, so the pilot's record is
// left alone.
void CArenaOverlay::OnWarFinishDraw(std::span<const uint8_t> body)
{
    if (body.size() < kOverlayFinishDrawSize)
    {
        DbgOut("T_FC_ARENA_ROOM_WAR_FINISH_DRAW of %zu bytes dropped: too short\n", body.size());
        return;
    }
    const uint8_t outcome = body[2], reason = body[3];
    // Empties the table so that rows from an earlier match do not show beside this outcome.
    if (m_pResultWindow) m_pResultWindow->ClearResults();
    SetFlag(ARENA_FLAG_COUNTDOWN, 0);
    if (m_pCountdownWindow)
    {
        m_pCountdownWindow->SetOutcome(outcome, 0.0f);
        m_pCountdownWindow->SetState(IArenaCountdownWindow::DISPLAY_OUTCOME);
    }
    if (m_pResultWindow) m_pResultWindow->SetOutcome(outcome);
    if (reason == kOverlayEndedByTime) OverlayArenaLine("时间已到,战斗结束.", kOverlayArenaGateColour);
}

// Leaves the result table as the only display and hides the watch lists. The move box is closed
// and the cursor set free, since WndProc now passes input to the table.
void CArenaOverlay::ShowResult()
{
    SetFlag(ARENA_FLAG_RESULT, 1);
    m_bShowWatchLists = 0;
    OverlayCloseArenaMoveBox();
    if (g_pMyGear)
    {
        g_pMyGear->Input().EnterFreeCursorMode();
        // The fire buttons stay off the weapons while the table shows.
        g_pMyGear->Targeting().SetWeaponsEnabled(0);
    }
    // The match is over, so a warning that was never shown must not appear any more.
    m_bGateWarning30 = m_bGateWarning60 = 0;
}

void CArenaOverlay::CheckGateWarnings()
{
    // Once both warnings are spent, the clock is no longer read on every tick.
    if (!(m_bGateWarning30 || m_bGateWarning60) || !OverlayOnArenaMap()) return;
    CDateTime now;
    GetArenaServerTime(now);
    const int64_t left = m_GateTime.DiffSeconds(now);
    // Each warning clears its own mark and so shows once. With 45 seconds left only the first line
    // comes; with 20 left on the first check, both come in the same tick, the longer time first.
    if (left < 60 && m_bGateWarning60)
    {
        OverlayArenaLine("阿雷纳之门将在1分钟后开启.", kOverlayArenaGateColour);
        m_bGateWarning60 = 0;
    }
    if (left < 30 && m_bGateWarning30)
    {
        OverlayArenaLine("阿雷纳之门将在30秒后开启.", kOverlayArenaGateColour);
        m_bGateWarning30 = 0;
    }
}

// Fills the two lists when watching starts. The old lists go first, so a dropped message leaves
// them empty and not filled with members of another match.
void CArenaOverlay::OnWatchStart(std::span<const uint8_t> body)
{
    m_vecBcuMembers.clear();
    m_vecAniMembers.clear();
    orv::ByteReader reader(body);
    reader.skip(4);
    const auto seconds = reader.read<int32_t>();
    const auto count = reader.read<int32_t>();
    // The sign is tested before the cast, as a negative count would turn into a huge one. Room for
    // the whole list is checked here, 120 bytes for three members, so the loop below needs no test
    // of its own.
    if (!reader.ok() || count < 0 || !reader.needRecords(static_cast<uint32_t>(count), kWatchMemberSize))
    {
        DbgOut("T_FC_ARENA_WATCH_START of %zu bytes dropped: its members do not fit\n", body.size());
        return;
    }
    m_bShowWatchLists = 1;
    m_fRemainingTime = static_cast<float>(seconds);
    if (m_pScoreBoard)
    {
        m_pScoreBoard->SetTime(m_fRemainingTime);
        // The scores lie in the four bytes skipped above. Reading them directly is in range,
        // because the reader has already taken 12 bytes from the same body.
        m_pScoreBoard->SetScores(body[0], body[1]);
    }
    for (int32_t i = 0; i < count; ++i)
    {
        ARENA_WATCH_MEMBER member;
        member.nMaxHP = reader.read<int16_t>();
        reader.skip(2);
        member.fHP = reader.read<float>();
        member.nMaxDP = reader.read<int16_t>();
        reader.skip(2);
        member.fDP = reader.read<float>();
        member.byInfluence = reader.read<uint8_t>();
        reader.skip(1);
        member.nClientIndex = reader.read<uint16_t>();
        // The name ends within its field whatever the server sent. Participants come with their
        // server after a backslash, cut as on the arena server whatever state the watcher is in.
        const std::string name = reader.readFixedString(sizeof(member.szName));
        std::snprintf(member.szName, sizeof(member.szName), "%s", ArenaDisplayName(name.data(), name.size()).c_str());
        (member.byInfluence & kBcuFlag ? m_vecBcuMembers : m_vecAniMembers).push_back(member);
    }
}

// Searches both lists, since the caller gives no side. The rows below move up, and because drawing
// and clicking both use the position in the list they still match.
void CArenaOverlay::RemoveWatchMember(uint16_t clientIndex)
{
    for (auto* list : {&m_vecBcuMembers, &m_vecAniMembers})
        std::erase_if(*list, [&](const ARENA_WATCH_MEMBER& member) { return member.nClientIndex == clientIndex; });
}

// Empties the rows but leaves m_bShowWatchLists as it is, so the two side labels can still be
// drawn.
void CArenaOverlay::ClearWatchLists()
{
    m_vecBcuMembers.clear();
    m_vecAniMembers.clear();
}

// Takes one 16-byte status entry and writes it over the member with that index in whichever list
// holds it. Name and influence are not part of the entry and stay. The result is 1 for an update
// and 0 for a short entry or an unknown member.
int CArenaOverlay::UpdateWatchMember(std::span<const uint8_t> entry)
{
    orv::ByteReader reader(entry);
    const auto clientIndex = reader.read<uint16_t>();
    const auto maxHP = reader.read<int16_t>();
    const auto maxDP = reader.read<int16_t>();
    reader.skip(2);
    const auto hp = reader.read<float>();
    const auto dp = reader.read<float>();
    if (!reader.ok() || entry.size() < kWatchInfoSize) return 0;
    for (auto* list : {&m_vecBcuMembers, &m_vecAniMembers})
        for (ARENA_WATCH_MEMBER& member : *list)
            if (member.nClientIndex == clientIndex)
            {
                member.nMaxHP = maxHP;
                member.nMaxDP = maxDP;
                member.fHP = hp;
                member.fDP = dp;
                return 1;
            }
    return 0;
}

// The mode comes from the caller, but the team number is the one stored by ShowReadyTime, or -1
// after a Reset.
void CArenaOverlay::RequestLeaveTeam(uint8_t teamMode)
{
    FieldRequests::Send(g_pFieldSocketManager, FieldRequests::ArenaLeaveTeam(teamMode, GetAppArenaClientIndex(), m_nTeamNumber));
}

// Asks the server to switch the view to another pilot. Index 0 means nobody, and asking for the
// pilot already observed would only end and restart the same view. A running observation is ended
// before the new request goes out.
void CArenaOverlay::RequestObserve(uint16_t clientIndex)
{
    if (clientIndex == 0 || !g_pMyGear || g_pMyGear->Input().GetObservedIndex() == clientIndex) return;
    if (g_pMyGear->Input().IsObserving()) g_pMyGear->Input().EndObserve();
    FieldRequests::Send(g_pFieldSocketManager, FieldRequests::CharacterObserverStart(clientIndex));
}

void CArenaOverlay::OnObserverMouse(UINT msg, LPARAM lParam)
{
    if (msg != WM_LBUTTONUP) return;
    // The halves are read as signed 16-bit numbers, because a point left of or above the window is
    // negative: 0xFFFF means -1, not 65535.
    POINT point{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
    AdjustUiPosition(&point);
    const int x = point.x, y = point.y, width = ArenaScreenWidth();
    // This also keeps y - WATCH_TOP above 0, which the cast to an unsigned row below depends on.
    if (y <= WATCH_TOP || y >= WATCH_BOTTOM) return;
    const std::vector<ARENA_WATCH_MEMBER>* list = nullptr;
    // The two strips are the ones RenderWatchLists draws, 4 pixels in from either side. Between
    // them list stays null and the click does nothing.
    if (x > kWatchListLeft && x < WATCH_WIDTH + kWatchListLeft)
        list = &m_vecBcuMembers;
    else if (x > width - WATCH_WIDTH - kWatchListLeft && x < width - kWatchListLeft)
        list = &m_vecAniMembers;
    const size_t row = static_cast<size_t>((y - WATCH_TOP) / WATCH_ROW);
    // The strip can be taller than the list, so a click below the last member finds no row and is
    // ignored.
    if (list && row < list->size()) RequestObserve((*list)[row].nClientIndex);
}

// While watching, no message is consumed, so the rest of the interface sees the same clicks.
// Otherwise the result table comes before the team window if both bits are set.
int CArenaOverlay::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (ArenaWatching())
    {
        OnObserverMouse(msg, lParam);
        return UI_MESSAGE_NOT_CONSUMED;
    }
    if (IsFlagSet(ARENA_FLAG_RESULT) && m_pResultWindow) return m_pResultWindow->WndProc(msg, wParam, lParam);
    if (IsFlagSet(ARENA_FLAG_TEAM) && m_pTeamInfoWindow) return m_pTeamInfoWindow->WndProc(msg, wParam, lParam);
    return UI_MESSAGE_NOT_CONSUMED;
}

void CArenaOverlay::Tick()
{
    // With no display on, the gate warnings are skipped too.
    if (m_dwFlags == 0) return;
    CheckGateWarnings();
    // A window's tick may end its display and move the flag word on; each bit is read afresh.
    if (IsFlagSet(ARENA_FLAG_COUNTDOWN) && m_pCountdownWindow) m_pCountdownWindow->Tick();
    if (IsFlagSet(ARENA_FLAG_SCOREBOARD) && m_pScoreBoard) m_pScoreBoard->Tick();
    if (IsFlagSet(ARENA_FLAG_RESULT) && m_pResultWindow) m_pResultWindow->Tick();
    if (IsFlagSet(ARENA_FLAG_TEAM) && m_pTeamInfoWindow) m_pTeamInfoWindow->Tick();
}

// Later windows are drawn over earlier ones, with the watch lists last. The lists do not depend on
// the flag word, so a watcher sees them with no display on.
void CArenaOverlay::Render()
{
    if (IsFlagSet(ARENA_FLAG_COUNTDOWN) && m_pCountdownWindow) m_pCountdownWindow->Render();
    if (IsFlagSet(ARENA_FLAG_SCOREBOARD) && m_pScoreBoard) m_pScoreBoard->Render();
    if (IsFlagSet(ARENA_FLAG_RESULT) && m_pResultWindow) m_pResultWindow->Render();
    if (IsFlagSet(ARENA_FLAG_TEAM) && m_pTeamInfoWindow) m_pTeamInfoWindow->Render();
    if (ArenaWatching()) RenderWatchLists();
}

void CArenaOverlay::RenderWatchLists()
{
    if (!m_bShowWatchLists) return;
    const int width = ArenaScreenWidth();
    DrawImageAt(m_pImages[ARENA_IMAGE_BCU].get(), 23.0f, static_cast<float>(kWatchListLabelY));
    DrawImageAt(m_pImages[ARENA_IMAGE_ANI].get(), static_cast<float>(width - 104), static_cast<float>(kWatchListLabelY));
    for (size_t k = 0; k < m_vecBcuMembers.size(); ++k)
        RenderWatchMember(m_vecBcuMembers[k], kWatchListLeft, WATCH_TOP + WATCH_ROW * static_cast<int>(k));
    // Mirrors the left list: on a screen 1024 wide the rows end at 1020. A change of these places
    // must also be made in OnObserverMouse, which tests the same strips.
    for (size_t k = 0; k < m_vecAniMembers.size(); ++k)
        RenderWatchMember(m_vecAniMembers[k], width - WATCH_WIDTH - kWatchListLeft,
                          WATCH_TOP + WATCH_ROW * static_cast<int>(k));
}

// Draws one row: a living member gets the frame with two gauges, one without HP the fallen picture
// and no gauges. The mark for the observed pilot goes on top of either, and the name over
// everything.
void CArenaOverlay::RenderWatchMember(const ARENA_WATCH_MEMBER& member, int x, int y)
{
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    DWORD nameColour = 0xFFFFFF;
    if (member.fHP > 0.0f)
    {
        DrawImageAt(m_pImages[ARENA_IMAGE_FRAME].get(), fx, fy);
        for (const auto& [image, value, maximum, dy] :
             {std::tuple{m_pImages[ARENA_IMAGE_HP].get(), member.fHP, member.nMaxHP, 2},
              std::tuple{m_pImages[ARENA_IMAGE_DP].get(), member.fDP, member.nMaxDP, 18}})
        {
            if (!image) continue;
            // The two bar images serve every row, so the scale left by the row before must be
            // replaced ahead of each draw.
            image->SetScale(GaugeScale(value, maximum), 1.0f);
            DrawImageAt(image, fx + 2, fy + static_cast<float>(dy));
        }
        // Almost black on the living member's frame, while the fallen picture keeps the white set
        // above.
        nameColour = 0x010101;
    }
    else
        DrawImageAt(m_pImages[ARENA_IMAGE_FALLEN].get(), fx, fy);
    if (g_pMyGear && member.nClientIndex == g_pMyGear->Input().GetObservedIndex())
        DrawImageAt(m_pImages[ARENA_IMAGE_WATCHED].get(), fx, fy);
    // One font draws every name: the texture is drawn again only for a changed text.
    if (m_pFont) m_pFont->DrawText(fx + 3, fy + 1, nameColour, member.szName);
}

#pragma once
// The war and arena windows as the lower folders reach them: the arena overlay and the arena
// team list, the war sign boards, the war information window, the battle countdown, the war
// declaration window, and the model the war windows draw from (sign board texts, warships at war,
// the announcer's war entries, outposts, the nation and outpost building pages, the declaration,
// the city-war page and the city's buildings), which the war handlers fill.

#include "core/DateTime.h"
#include "faces/Window.h"

class CGameData;
class CUIWindow;

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

// What T_FC_CITYWAR_GET_OCCUPYINFO_OK tells the city-war building's window (kind 16).
struct CITYWAR_OCCUPY_INFO
{
    CDateTime EarliestDefence;
    uint32_t Guild = 0; // 0 while the city is in NPC hands
    std::string GuildName;
    uint32_t Owner = 0; // the guild master's character
    std::vector<std::string> Values;
    std::vector<uint16_t> OccupiedCities, FreeCities;
};

// The city-war building's management menu.
class ICityWarManageWindow : public IWindow
{
public:
    virtual void SetOccupyInfo(const CITYWAR_OCCUPY_INFO& info) = 0;
    // The next defence war may be set from this time to four hours after it.
    virtual CDateTime GetEarliestDefence() const = 0;
};

struct CITY_BUILDING
{
    uint32_t Number = 0;
    uint8_t Kind = 0;
};

// The nations' recovery bonus shown by the main HUD.
struct INFLUENCE_RECOVERY_BONUS
{
    uint32_t bActive = 0;
    float fRate = 0.0f;
};

// What the war windows draw from.
struct WAR_WINDOWS_MODEL
{
    std::vector<CITY_BUILDING> m_Buildings;
    int m_nNpcListLevel = -1;          // the level the NPC list was last built for
    INFLUENCE_RECOVERY_BONUS m_RecoveryBonus;
};

// The windows of an arena match, as the arena overlay that owns them drives them.
class IArenaMatchWindow : public IWindow
{
public:
    virtual HRESULT InitDeviceObjects() = 0;
    virtual HRESULT RestoreDeviceObjects() = 0;
    virtual HRESULT InvalidateDeviceObjects() = 0;
    virtual HRESULT DeleteDeviceObjects() = 0;
    // The overlay's image archive (the in-game interface's), taken before InitDeviceObjects.
    virtual void SetArchive(CGameData* archive) = 0;
};

// The waiting room's team panel: members, search state and the ready button.
class IArenaInfoWindow : public IArenaMatchWindow
{
public:
    // Body of T_FC_ARENA_TEAM_MEMBER_LIST.
    virtual void SetTeamMembers(std::span<const uint8_t> body) = 0;
    // The listed members' client indexes, in list order.
    virtual std::vector<uint16_t> GetMemberClientIndexes() const = 0;
    // 0 waiting for members, 1 ready, 2 searching for an opponent.
    virtual void SetTeamState(int searchState) = 0;
    // A team was created or entered: the ready countdown starts again.
    virtual void OnTeamJoined(int teamSize) = 0;
    virtual void ClearReady() = 0;
    virtual int IsReady() const = 0;
};

// Told when a display of the countdown window has ended.
class IArenaCountdownOwner
{
public:
    virtual ~IArenaCountdownOwner() = default;
    virtual void OnCountdownEnd() = 0;
    virtual void OnOutcomeEnd() = 0;
    virtual void OnTeamLogoEnd() = 0;
};

// The full-screen start countdown, outcome banner and side logo.
class IArenaCountdownWindow : public IArenaMatchWindow
{
public:
    enum DISPLAY
    {
        DISPLAY_NONE = 0,
        DISPLAY_COUNTDOWN = 1,
        DISPLAY_OUTCOME = 2,
        DISPLAY_LOGO = 3,
    };

    virtual void StartCountdown() = 0;
    // Outcome 1..3 of the finish message; the banner's clock starts at `startTime` seconds.
    virtual void SetOutcome(int outcome, float startTime) = 0;
    virtual void SetState(int state) = 0;
    virtual void StartTeamLogo(uint8_t influence) = 0;
};

class IArenaScoreBoard : public IArenaMatchWindow
{
public:
    // Side B's (B.C.U) and side A's (A.N.I) scores; each keeps its low byte.
    virtual void SetScores(int scoreB, int scoreA) = 0;
    // Remaining match seconds, at most 30 minutes.
    virtual void SetTime(float seconds) = 0;
};

class IArenaResultWindow : public IArenaMatchWindow
{
public:
    virtual void ClearResults() = 0;
    // Body of T_FC_ARENA_ROOM_WAR_FINISH: one pilot's line.
    virtual void AddResult(std::span<const uint8_t> body) = 0;
    // 1 the own side won, 2 it lost, 3 a draw.
    virtual void SetOutcome(int outcome) = 0;
};

// The arena match's four windows, made by the war family for the overlay, which owns them.
struct ARENA_MATCH_WINDOWS
{
    std::unique_ptr<IArenaCountdownWindow> Countdown;
    std::unique_ptr<IArenaScoreBoard> ScoreBoard;
    std::unique_ptr<IArenaResultWindow> Result;
    std::unique_ptr<IArenaInfoWindow> TeamInfo;
};

// The arena overlay: which match screen shows (a flag word), the own team, the match clock, and
// for a pilot who watches a match the two sides' participants.
class IArenaOverlay : public IWindow
{
public:
    // Body of T_FC_ARENA_CREATE_TEAM_OK or T_FC_ARENA_ENTER_TEAM_OK: the team and its ready time.
    virtual void ShowReadyTime(std::span<const uint8_t> body) = 0;
    // Body of T_FC_ARENA_TEAM_MEMBER_LIST, for the team panel.
    virtual void SetTeamMembers(std::span<const uint8_t> body) = 0;
    // The client indexes of the own team's members that the team panel lists; none without it.
    virtual std::vector<uint16_t> GetTeamClientIndexes() const = 0;
    // The pilot has declared ready; 0 without a team panel.
    virtual int IsTeamReady() const = 0;
    virtual void SetTeamState(int searchState) = 0;
    // No team, no arena screen.
    virtual void Reset() = 0;
    virtual void OnTeamReady() = 0;
    virtual void OnTeamMatching() = 0;
    // The room was entered: the gate opens at `gate`, the match lasts `minutes`.
    virtual void OnEnterRoom(const CDateTime& gate, uint8_t minutes) = 0;
    virtual void SetWarStarted(int started) = 0;
    virtual void OnWarStart() = 0;
    virtual int IsWarStarted() const = 0;
    virtual void RecomputeRemainingTime() = 0;
    // The pilot arrived before the match started: its side's logo shows.
    virtual void ShowTeamCountdown(uint8_t influence) = 0;
    // Body of T_FC_ARENA_ROOM_WAR_INFO.
    virtual void OnWarInfo(std::span<const uint8_t> body) = 0;
    // The score board, which two handlers set directly; null before the overlay's windows exist.
    virtual IArenaScoreBoard* GetScoreBoard() = 0;
    virtual void OnWarFinishHeader() = 0;
    virtual void AddResultRow(std::span<const uint8_t> body) = 0;
    virtual void OnWarFinishDone(std::span<const uint8_t> body) = 0;
    virtual void OnWarFinishDraw(std::span<const uint8_t> body) = 0;
    // The observer's lists: filled from the watch start's body, one participant gone, emptied.
    virtual void OnWatchStart(std::span<const uint8_t> body) = 0;
    virtual void RemoveWatchMember(uint16_t clientIndex) = 0;
    virtual void ClearWatchLists() = 0;
    // Body of T_FC_CHARACTER_WATCH_INFO (16 bytes as sent); 0 when no participant has its index.
    virtual int UpdateWatchMember(std::span<const uint8_t> body) = 0;
    // The observer's key shows or hides the lists.
    virtual void ToggleDisplay() = 0;
    // Leaves the own team: the caller passes the team mode (GetTeamMode).
    virtual void RequestLeaveTeam(uint8_t teamMode) = 0;
    // -1 outside a team.
    virtual int32_t GetTeamNumber() const = 0;
    virtual uint8_t GetTeamMode() const = 0;
    // One bit (a bit number) of the flag word; set one bit, first clearing the word when asked.
    virtual int IsFlagSet(int bit) const = 0;
    virtual void SetFlag(int bit, int clearOthers) = 0;
};

// The arena building's team list (city building kind 18).
class IArenaTeamListWindow : public IWindow
{
public:
    // Empties the team list and requests it again.
    virtual void RefreshTeams() = 0;
    // Body of T_FC_ARENA_REQUEST_TEAM_OK: appended to the list.
    virtual void SetTeams(std::span<const uint8_t> teams) = 0;
    virtual void ClearTeams() = 0;
    // The creation choices (mode in the low byte, team size in the high byte).
    virtual void SetCreateChoices(std::vector<uint16_t> choices) = 0;
    // Its selected team index and page value go back to -1 and 0.
    virtual void ClearSelection() = 0;
    // The password box confirmed: enters the selected team with the typed password (null: none).
    virtual void EnterTeam(const char* password) = 0;
    // The city screen's building buttons while the arena building is open.
    virtual int OnCreateButton() = 0;
    // 1 when it sent a request or asked for the password.
    virtual int OnEnterButton() = 0;
    virtual void OnLeaveButton() = 0;
    virtual void OnQuickEnterButton() = 0;
    // The city screen shows the arena building again.
    virtual void HideCreateWindow() = 0;
};

// The war sign boards standing on the war maps 2001 and 2002.
class IWarSignBoard
{
public:
    virtual ~IWarSignBoard() = default;
    // Builds the boards of a war map (S_OK) or deletes them on any other map (E_FAIL).
    virtual HRESULT OnMapLoaded(uint16_t map) = 0;
    virtual void RestoreDeviceObjects() = 0;
    virtual void InvalidateDeviceObjects() = 0;
    virtual void DeleteDeviceObjects() = 0;
    // Draws each board with the world pass's depth bias, which a board may change.
    virtual void Render(float* bias) = 0;
    virtual void Tick(float dt) = 0;
    // An 80-byte record as sent, its text already through the word filter.
    virtual void InsertString(std::span<const uint8_t> record) = 0;
    virtual void DeleteString(int32_t key) = 0;
    // Body of T_FC_WAR_UPDATE_CONTRIBUTION_POINT_OK.
    virtual void UpdateContributionPoint(std::span<const uint8_t> body) = 0;
    virtual void ClearStrings() = 0;
    // The chat command prints the held strings.
    virtual void PrintStrings() = 0;
    virtual void RequestStringList() = 0;
    // Only a war map has a nation board; the handlers ignore the board's messages without one.
    virtual int HasNationBoard() const = 0;
};

class IWarDeclarationWindow;

// The mothership wars in progress, the map status icons and the leader's display options.
class IWarInfoWindow : public IWindow
{
public:
    // A nation's mothership appeared (nation byte 10 or 11 of the monster, start time, the summon
    // value and the monster number as sent).
    virtual void StartWar(uint8_t nation, const CDateTime& start, int32_t summon, uint32_t monster) = 0;
    virtual void EndWar(uint8_t nation) = 0;
    // A 32-byte map status record of T_FC_INFO_MSWARINFO_DISPLAY.
    virtual void OnMsWarInfo(std::span<const uint8_t> record) = 0;
    virtual void OnDisplayOptionOK(uint16_t word) = 0;
    // Body of T_FC_EVENT_CLICK_TELEPORT_OK: 1 when a map icon took it.
    virtual int OnTeleportClickOK(std::span<const uint8_t> body) = 0;
    // Wars in progress, 0..2.
    virtual int GetWarCount() const = 0;
    // Nation index 0 (B.C.U) or 1 (A.N.I).
    virtual int IsWarActive(int nationIndex) const = 0;
    // Entry 0 or 1; other indexes leave the outputs untouched.
    virtual void GetWar(int index, uint8_t& nation, CDateTime& start, int32_t& summon, uint32_t& monster) const = 0;
    // The leader's display-option panel.
    virtual void OpenOptions() = 0;
    virtual void CloseOptions() = 0;
    // While the panel is open the pilot stays in the building it was opened from.
    virtual int IsOptionsOpen() const { return 0; }
    virtual int OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) = 0;
    virtual void RenderOptions() = 0;
    virtual IWarDeclarationWindow* DeclarationWindow() = 0;
};

// The leader's war declaration: the handlers' answers and the confirmation boxes reach it.
class IWarDeclarationWindow : public IWindow
{
public:
    virtual void Show() = 0;
    virtual void Close() = 0;
    // The weekly slot in which no declaration may be published (times of day only).
    virtual void SetWarPeriod(uint8_t weekday, const CDateTime& start, const CDateTime& end) = 0;
    // The days that can be chosen.
    virtual void SetDeclarationDates(const CDateTime& start, const CDateTime& end) = 0;
    virtual void SetDeclareTime(const CDateTime& time) = 0;
    virtual void SetDeclarationState(uint8_t remainingChanges, uint8_t side, int cannotDeclare) = 0;
    // What the declare and give-up boxes send: the side as received and the chosen time.
    virtual uint8_t GetSide() const = 0;
    virtual CDateTime GetChosenTime() const = 0;
};

class IBattleCountdown : public IWindow
{
public:
    // The countdown's kind, seconds and alpha (5 bytes as sent).
    virtual void Start(std::span<const uint8_t> body) = 0;
};

// The nation building's window (city building kind 22): notice, fund, election, election dates
// and the war pages.
class INationWindow : public IWindow
{
public:
    virtual void SelectPage(int page) = 0;
    virtual int GetPage() const = 0;
    // The building entered again, and left.
    virtual void Reopen() = 0;
    virtual void OnLeaveBuilding() = 0;
    virtual void SetNotice(const char* text) = 0;
    virtual void SetExpediencyFund(float rate, int32_t first, int32_t second) = 0;
    virtual void ClearCandidateList() = 0;
    virtual void SetCandidateRegistered(uint32_t registered) = 0;
    // A 68-byte candidate record, and the 580-byte candidate information.
    virtual void AddCandidate(std::span<const uint8_t> record) = 0;
    virtual void EndCandidateList() = 0;
    virtual void SetCandidateInfo(std::span<const uint8_t> record) = 0;
    // The shown candidate's guild, whose mark has just been stored.
    virtual void SetCandidateGuildMark(uint32_t guildNumber) = 0;
    virtual void OnCandidateRegistered(uint32_t candidate) = 0;
    virtual void OnCandidateDeleted() = 0;
    // The five 8-byte dates of the election.
    virtual void SetPollDates(std::span<const uint8_t> body) = 0;
    // The vote box sends the candidate and key the window holds when it is confirmed.
    virtual uint32_t GetInfoCandidate() const = 0;
    virtual uint32_t GetVoteKey() const = 0;
    // The 128-byte influence war record and the 68-byte outpost records.
    virtual void SetInfluenceWarInfo(std::span<const uint8_t> record) = 0;
    virtual void ClearOutpostWarInfo() = 0;
    virtual void AddOutpostWarInfo(std::span<const uint8_t> record) = 0;
    virtual void ClearMSWarResults() = 0;
    virtual void AddMSWarResult(uint8_t attacker, uint8_t winner, const char* name, int32_t points,
                                const CDateTime& start, const CDateTime& end) = 0;
    virtual void ClearSPWarResults() = 0;
    virtual void AddSPWarResult(uint8_t attacker, uint8_t winner, const char* name, const CDateTime& start,
                                const CDateTime& end) = 0;
    // The mothership sortie times of the schedule tab: 0, 1 the own nation's this and next sortie,
    // 2, 3 the other nation's; a time without a year shows as given up.
    virtual void SetSortieTime(int index, const CDateTime& time) = 0;
    virtual void SetSortieText(int index, const char* text) = 0;
    // The server's proposal for the next outpost war: three values and the proposed times of day
    // (each dated 2007-01-01).
    virtual void SetOutpostNextWarInfo(uint32_t first, uint32_t second, uint32_t third,
                                       const std::vector<CDateTime>& times) = 0;
};

class IWarWindows
{
public:
    virtual ~IWarWindows() = default;

    // The windows it hands out; null where the window does not exist.
    virtual IArenaOverlay* ArenaOverlay() = 0;
    virtual IWarSignBoard* WarSignBoard() = 0;
    virtual IWarInfoWindow* WarInfoWindow() = 0;
    virtual IWarDeclarationWindow* WarDeclarationWindow() = 0;
    virtual IBattleCountdown* BattleCountdown() = 0;
    // What the war windows draw from.
    virtual WAR_WINDOWS_MODEL& Model() = 0;
    // The window of a city building of the war family (the arena's team list, the nation, outpost
    // and city-war buildings' windows), made for the city screen, which owns it; null for other kinds.
    virtual std::unique_ptr<CUIWindow> CreateBuildingWindow(int kind, const void* building, CGameData* archive) = 0;
    // The arena overlay's match windows; the countdown window tells `owner` when a display ends.
    virtual ARENA_MATCH_WINDOWS CreateArenaMatchWindows(IArenaOverlay& overlay, IArenaCountdownOwner& owner) = 0;

    // The war-information window: its option panel is shown, and its value for a side (0 or 1).
    virtual BOOL IsWarInfoVisible() const = 0;
    virtual int32_t SetWarInfoValue(int side) = 0;
    // The war sign boards follow the map loaded, and the own nation after an influence change.
    virtual void NotifyMapLoaded(int mapNumber) = 0;
    virtual void RefreshWarSignBoard() = 0;
};

/*
 * Lets code that talks to the war family's windows run in a test without the real ones.
 * CFakeWarWindows holds five fakes by value and, beside each, a pointer of its interface type that
 * starts at that fake; the arena overlay in turn holds its score board. Callers reach a fake
 * through its interface, while the test keeps the concrete object to preset or inspect. A pure
 * virtual added to an interface needs its override here too, or the fake turns abstract and can no
 * longer be a member.
 */
#pragma once
// Fakes of the arena, the war boards and the nation, recording into the face record
// (support/FakeFaceRecord.h). The family hands out its fake windows; a test points a
// `...Face` member at a real window or at null to change that.

#include "faces/WarWindows.h"
#include "support/FakeFaceRecord.h"

#include <cstdint>
#include <memory>
#include <span>
#include <type_traits>
#include <vector>

// A forward declaration is enough because this header only passes CGameData by pointer.
class CGameData;

// Held by value inside CFakeArenaOverlay, so it lives exactly as long as that overlay.
class CFakeArenaScoreBoard : public IArenaScoreBoard
{
public:
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override;
    void SetShown(BOOL shown) override;
    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void SetArchive(CGameData* archive) override;
    // Score B comes before score A. Both are int, so the compiler accepts swapped arguments:
    // SetScores(3, 5) means 3 for B and 5 for A.
    void SetScores(int scoreB, int scoreA) override;
    void SetTime(float seconds) override;
};

// Unlike most fakes here it carries state of its own: the public members at the end, which a test
// can assign directly before it runs the code that asks for them.
class CFakeArenaOverlay : public IArenaOverlay
{
public:
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override;
    void SetShown(BOOL shown) override;
    // The span in this and the other body methods only views the caller's bytes. An implementation
    // that wants them after the call has to copy them.
    void ShowReadyTime(std::span<const uint8_t> body) override;
    void SetTeamMembers(std::span<const uint8_t> body) override;
    // Answers straight from the public vector and records nothing. The caller gets a copy, so
    // changing the result leaves teamClientIndexes as the test set it.
    std::vector<uint16_t> GetTeamClientIndexes() const override { return teamClientIndexes; }
    int IsTeamReady() const override;
    void SetTeamState(int searchState) override;
    void Reset() override;
    void OnTeamReady() override;
    void OnTeamMatching() override;
    void OnEnterRoom(const CDateTime& gate, uint8_t minutes) override;
    void SetWarStarted(int started) override;
    void OnWarStart() override;
    int IsWarStarted() const override;
    void RecomputeRemainingTime() override;
    void ShowTeamCountdown(uint8_t influence) override;
    void OnWarInfo(std::span<const uint8_t> body) override;
    IArenaScoreBoard* GetScoreBoard() override;
    void OnWarFinishHeader() override;
    void AddResultRow(std::span<const uint8_t> body) override;
    void OnWarFinishDone(std::span<const uint8_t> body) override;
    void OnWarFinishDraw(std::span<const uint8_t> body) override;
    void OnWatchStart(std::span<const uint8_t> body) override;
    void RemoveWatchMember(uint16_t clientIndex) override;
    void ClearWatchLists() override;
    int UpdateWatchMember(std::span<const uint8_t> body) override;
    void ToggleDisplay() override;
    void RequestLeaveTeam(uint8_t teamMode) override;
    int32_t GetTeamNumber() const override;
    uint8_t GetTeamMode() const override;
    int IsFlagSet(int bit) const override;
    void SetFlag(int bit, int clearOthers) override;
    // A pointer to this score board must not be used after the overlay is gone.
    CFakeArenaScoreBoard scoreBoard;
    // Starts at -1, not 0, so a test that needs a non-negative team number assigns one first.
    int32_t teamNumber = -1;
    uint8_t teamMode = 0;
    std::vector<uint16_t> teamClientIndexes;
};

class CFakeArenaTeamListWindow : public IArenaTeamListWindow
{
public:
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override;
    void SetShown(BOOL shown) override;
    void RefreshTeams() override;
    void SetTeams(std::span<const uint8_t> teams) override;
    void ClearTeams() override;
    // Taken by value: the callee has its own vector, and a caller that no longer needs its list
    // can move it in.
    void SetCreateChoices(std::vector<uint16_t> choices) override;
    void ClearSelection() override;
    void EnterTeam(const char* password) override;
    int OnCreateButton() override;
    int OnEnterButton() override;
    void OnLeaveButton() override;
    void OnQuickEnterButton() override;
    void HideCreateWindow() override;
};

// Not shaped like the window fakes: it takes no window messages and has no shown state, its Tick
// gets the time step as an argument, and its device methods other than OnMapLoaded return nothing.
class CFakeWarSignBoard : public IWarSignBoard
{
public:
    HRESULT OnMapLoaded(uint16_t map) override;
    void RestoreDeviceObjects() override;
    void InvalidateDeviceObjects() override;
    void DeleteDeviceObjects() override;
    // The pointer is to non-const float, so the signature lets an implementation write through it
    // as well as read.
    void Render(float* bias) override;
    void Tick(float dt) override;
    void InsertString(std::span<const uint8_t> record) override;
    void DeleteString(int32_t key) override;
    void UpdateContributionPoint(std::span<const uint8_t> body) override;
    void ClearStrings() override;
    void PrintStrings() override;
    void RequestStringList() override;
    int HasNationBoard() const override;
};

// Holds no data members, so whatever its queries answer does not come from state kept in this
// object.
class CFakeWarInfoWindow : public IWarInfoWindow
{
public:
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override;
    void SetShown(BOOL shown) override;
    void StartWar(uint8_t nation, const CDateTime& start, int32_t summon, uint32_t monster) override;
    void EndWar(uint8_t nation) override;
    void OnMsWarInfo(std::span<const uint8_t> record) override;
    void OnDisplayOptionOK(uint16_t word) override;
    int OnTeleportClickOK(std::span<const uint8_t> body) override;
    int GetWarCount() const override;
    int IsWarActive(int nationIndex) const override;
    // The answer comes back through the four reference parameters. Nothing is returned to report
    // an index out of range, so a caller has to keep to the range given by GetWarCount.
    void GetWar(int index, uint8_t& nation, CDateTime& start, int32_t& summon, uint32_t& monster) const override;
    void OpenOptions() override;
    void CloseOptions() override;
    int OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void RenderOptions() override;
    // The declaration window is not a member of this class; the fake of it sits beside this one in
    // CFakeWarWindows.
    IWarDeclarationWindow* DeclarationWindow() override;
};

class CFakeWarDeclarationWindow : public IWarDeclarationWindow
{
public:
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override;
    void SetShown(BOOL shown) override;
    void Show() override;
    void Close() override;
    // Start and end have the same type, here and in SetDeclarationDates, so a swapped pair
    // compiles; keep the start first.
    void SetWarPeriod(uint8_t weekday, const CDateTime& start, const CDateTime& end) override;
    void SetDeclarationDates(const CDateTime& start, const CDateTime& end) override;
    void SetDeclareTime(const CDateTime& time) override;
    // The first two parameters are both uint8_t and cannotDeclare is a negative flag: non-zero
    // means that declaring is barred.
    void SetDeclarationState(uint8_t remainingChanges, uint8_t side, int cannotDeclare) override;
    uint8_t GetSide() const override;
    CDateTime GetChosenTime() const override;
};

class CFakeBattleCountdown : public IBattleCountdown
{
public:
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override;
    void SetShown(BOOL shown) override;
    void Start(std::span<const uint8_t> body) override;
};

// The widest of the fakes. Records arrive as raw byte spans or as separate values, and lists are
// built up by one Add call per entry after a Clear call.
class CFakeNationWindow : public INationWindow
{
public:
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override;
    void SetShown(BOOL shown) override;
    void SelectPage(int page) override;
    int GetPage() const override;
    void Reopen() override;
    void OnLeaveBuilding() override;
    void SetNotice(const char* text) override;
    void SetExpediencyFund(float rate, int32_t first, int32_t second) override;
    void ClearCandidateList() override;
    void SetCandidateRegistered(uint32_t registered) override;
    void AddCandidate(std::span<const uint8_t> record) override;
    void EndCandidateList() override;
    void SetCandidateInfo(std::span<const uint8_t> record) override;
    void SetCandidateGuildMark(uint32_t guildNumber) override;
    void OnCandidateRegistered(uint32_t candidate) override;
    void OnCandidateDeleted() override;
    void SetPollDates(std::span<const uint8_t> body) override;
    void SetInfluenceWarInfo(std::span<const uint8_t> record) override;
    void ClearOutpostWarInfo() override;
    void AddOutpostWarInfo(std::span<const uint8_t> record) override;
    void ClearMSWarResults() override;
    void ClearSPWarResults() override;
    void SetSortieTime(int index, const CDateTime& time) override;
    void SetSortieText(int index, const char* text) override;
    // The times come by const reference, so they have to be copied if they are needed after the
    // call.
    void SetOutpostNextWarInfo(uint32_t first, uint32_t second, uint32_t third,
                               const std::vector<CDateTime>& times) override;
    uint32_t GetInfoCandidate() const override;
    uint32_t GetVoteKey() const override;
    // Differs from AddSPWarResult by the points between the name and the start time; the other
    // parameters are the same and in the same order.
    void AddMSWarResult(uint8_t attacker, uint8_t winner, const char* name, int32_t points, const CDateTime& start,
                        const CDateTime& end) override;
    void AddSPWarResult(uint8_t attacker, uint8_t winner, const char* name, const CDateTime& start,
                        const CDateTime& end) override;
};

// Mostly inert: its five basic window methods have empty or constant bodies and leave no trace in
// the record. CFakeWarWindows keeps no member of this type.
class CFakeCityWarManageWindow : public ICityWarManageWindow
{
public:
    // Returns 1 for every message, whatever its parameters.
    int WndProc(UINT, WPARAM, LPARAM) override { return 1; }
    void Render() override {}
    void Tick() override {}
    // Does not follow SetShown, which drops its argument: after SetShown(FALSE) this still answers
    // TRUE.
    BOOL IsShown() const override { return TRUE; }
    void SetShown(BOOL) override {}
    void SetOccupyInfo(const CITYWAR_OCCUPY_INFO& info) override;
    CDateTime GetEarliestDefence() const override;
};

// Keep the object in place once built: a memberwise copy would take over pointers that still lead
// to the fakes of the source object.
class CFakeWarWindows : public IWarWindows
{
public:
    // This accessor and the four after it return plain pointers, so the caller gets no ownership
    // and must not delete the window.
    IArenaOverlay* ArenaOverlay() override;
    IWarSignBoard* WarSignBoard() override;
    IWarInfoWindow* WarInfoWindow() override;
    IWarDeclarationWindow* WarDeclarationWindow() override;
    IBattleCountdown* BattleCountdown() override;
    WAR_WINDOWS_MODEL& Model() override;
    // The caller owns the returned window. The building is an untyped pointer, so the compiler
    // cannot check that it fits the kind passed with it.
    std::unique_ptr<CUIWindow> CreateBuildingWindow(int kind, const void* building, CGameData* archive) override;
    // The overlay and the owner are references and so cannot be null. The overlay is the caller's
    // choice, not necessarily the one arenaOverlayFace points at.
    ARENA_MATCH_WINDOWS CreateArenaMatchWindows(IArenaOverlay& overlay, IArenaCountdownOwner& owner) override;
    BOOL IsWarInfoVisible() const override;
    int32_t SetWarInfoValue(int side) override;
    void NotifyMapLoaded(int mapNumber) override;
    void RefreshWarSignBoard() override;
    CFakeArenaOverlay arenaOverlay;
    // Each fake is declared before its pointer, so it is already constructed when its address is
    // converted to the interface type. A window a test puts here instead stays the test's own and
    // must live as long as the family may hand it out.
    IArenaOverlay* arenaOverlayFace = &arenaOverlay;
    CFakeWarSignBoard warSignBoard;
    IWarSignBoard* warSignBoardFace = &warSignBoard;
    CFakeWarInfoWindow warInfoWindow;
    IWarInfoWindow* warInfoWindowFace = &warInfoWindow;
    CFakeWarDeclarationWindow warDeclarationWindow;
    IWarDeclarationWindow* warDeclarationWindowFace = &warDeclarationWindow;
    CFakeBattleCountdown battleCountdown;
    IBattleCountdown* battleCountdownFace = &battleCountdown;
    // remove_cvref_t strips the reference, so this is a stored object and not an alias; the braces
    // value-initialise it, which leaves no plain field of an aggregate unset.
    std::remove_cvref_t<WAR_WINDOWS_MODEL&> m_ModelValue{};
};

/*
 * Fakes of the arena, nation, city war and war info windows for tests. Most commands only hand a
 * string key and their arguments to NoteFaceCall, while most queries take their result from
 * FaceAnswer under a key of the same form. The keys are literals spelled from the interface and
 * method names, so a rename does not reach them and instances of one class share them. No method
 * here assigns a field, so a setter does not change what the matching getter returns.
 * CFakeWarWindows hands out the single windows through its pointer fields and its model by
 * reference.
 */
#include "support/FakeWarWindows.h"

#include "core/DateTime.h"
#include "data/GameData.h"
#include "data/InfoRecords.h"
#include "support/FakeFaceRecordInternal.h"
#include "ui/UIWindow.h"

// Unlike the other WndProc fakes here, the result is fixed: the message is noted and reported as
// not consumed, with no FaceAnswer lookup that could change it.
int CFakeArenaScoreBoard::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("IArenaScoreBoard::WndProc", msg, wParam, lParam);
    return UI_MESSAGE_NOT_CONSUMED;
}

void CFakeArenaScoreBoard::Render()
{
    NoteFaceCall("IArenaScoreBoard::Render");
}

void CFakeArenaScoreBoard::Tick()
{
    NoteFaceCall("IArenaScoreBoard::Tick");
}

// Takes its value from FaceAnswer alone. SetShown stores nothing, so calling SetShown(TRUE) first
// does not by itself make this TRUE. The {} is a zero BOOL, which is FALSE.
BOOL CFakeArenaScoreBoard::IsShown() const
{
    return FaceAnswer<BOOL>("IArenaScoreBoard::IsShown", {});
}

void CFakeArenaScoreBoard::SetShown(BOOL shown)
{
    NoteFaceCall("IArenaScoreBoard::SetShown", shown);
}

// The four device object calls report success without reaching NoteFaceCall, so a device reset
// passes through this board without adding to the noted calls.
HRESULT CFakeArenaScoreBoard::InitDeviceObjects()
{
    return S_OK;
}

HRESULT CFakeArenaScoreBoard::RestoreDeviceObjects()
{
    return S_OK;
}

HRESULT CFakeArenaScoreBoard::InvalidateDeviceObjects()
{
    return S_OK;
}

HRESULT CFakeArenaScoreBoard::DeleteDeviceObjects()
{
    return S_OK;
}

// Neither keeps nor notes the pointer, so no other method of this fake depends on an archive
// having been set.
void CFakeArenaScoreBoard::SetArchive(CGameData*) {}

// The B score comes before the A score, and the values are noted in that order: SetScores(3, 5)
// notes 3 for B and then 5 for A. A check on this call must list them the same way.
void CFakeArenaScoreBoard::SetScores(int scoreB, int scoreA)
{
    NoteFaceCall("IArenaScoreBoard::SetScores", scoreB, scoreA);
}

void CFakeArenaScoreBoard::SetTime(float seconds)
{
    NoteFaceCall("IArenaScoreBoard::SetTime", seconds);
}

int CFakeArenaOverlay::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("IArenaOverlay::WndProc", msg, wParam, lParam);
    // The message and both parameters go to FaceAnswer as well as to the note, so the lookup has
    // the same details the note received. UI_MESSAGE_NOT_CONSUMED is passed ahead of them, apart
    // from the call's own arguments.
    return FaceAnswer<int>("IArenaOverlay::WndProc", UI_MESSAGE_NOT_CONSUMED, msg, wParam, lParam);
}

void CFakeArenaOverlay::Render()
{
    NoteFaceCall("IArenaOverlay::Render");
}

void CFakeArenaOverlay::Tick()
{
    NoteFaceCall("IArenaOverlay::Tick");
}

BOOL CFakeArenaOverlay::IsShown() const
{
    return FaceAnswer<BOOL>("IArenaOverlay::IsShown", {});
}

void CFakeArenaOverlay::SetShown(BOOL shown)
{
    NoteFaceCall("IArenaOverlay::SetShown", shown);
}

// The body is passed on undecoded and its length is not looked at, so an empty or short span is
// accepted here like a full one. The same holds for the other span methods of these fakes.
void CFakeArenaOverlay::ShowReadyTime(std::span<const uint8_t> body)
{
    NoteFaceCall("IArenaOverlay::ShowReadyTime", body);
}

void CFakeArenaOverlay::SetTeamMembers(std::span<const uint8_t> body)
{
    NoteFaceCall("IArenaOverlay::SetTeamMembers", body);
}

// Does not follow from OnTeamReady, which only notes its call. A test that needs a ready team has
// to arrange the answer for this key itself.
int CFakeArenaOverlay::IsTeamReady() const
{
    return FaceAnswer<int>("IArenaOverlay::IsTeamReady", {});
}

void CFakeArenaOverlay::SetTeamState(int searchState)
{
    NoteFaceCall("IArenaOverlay::SetTeamState", searchState);
}

void CFakeArenaOverlay::Reset()
{
    NoteFaceCall("IArenaOverlay::Reset");
}

void CFakeArenaOverlay::OnTeamReady()
{
    NoteFaceCall("IArenaOverlay::OnTeamReady");
}

void CFakeArenaOverlay::OnTeamMatching()
{
    NoteFaceCall("IArenaOverlay::OnTeamMatching");
}

// The gate time is split into its six fields, from year down to second, with the minutes last,
// giving seven values in all. Other methods here pass a date as one text from FakeDateText or as
// the CDateTime itself, so the expected arguments differ in form.
void CFakeArenaOverlay::OnEnterRoom(const CDateTime& gate, uint8_t minutes)
{
    NoteFaceCall("IArenaOverlay::OnEnterRoom", gate.Year, gate.Month, gate.Day, gate.Hour, gate.Minute, gate.Second,
                 minutes);
}

void CFakeArenaOverlay::SetWarStarted(int started)
{
    NoteFaceCall("IArenaOverlay::SetWarStarted", started);
}

void CFakeArenaOverlay::OnWarStart()
{
    NoteFaceCall("IArenaOverlay::OnWarStart");
}

// Reads neither SetWarStarted nor OnWarStart: both leave their trace only in the notes. The {} is
// a zero int, so it stands for a war that has not started.
int CFakeArenaOverlay::IsWarStarted() const
{
    return FaceAnswer<int>("IArenaOverlay::IsWarStarted", {});
}

void CFakeArenaOverlay::RecomputeRemainingTime()
{
    NoteFaceCall("IArenaOverlay::RecomputeRemainingTime");
}

void CFakeArenaOverlay::ShowTeamCountdown(uint8_t influence)
{
    NoteFaceCall("IArenaOverlay::ShowTeamCountdown", influence);
}

void CFakeArenaOverlay::OnWarInfo(std::span<const uint8_t> body)
{
    NoteFaceCall("IArenaOverlay::OnWarInfo", body);
}

// Gives out the board held inside this overlay, so the pointer is never null and is valid only as
// long as the overlay lives. The caller must not delete it. The call itself is not noted, but
// calls made on the board are noted under the IArenaScoreBoard keys.
IArenaScoreBoard* CFakeArenaOverlay::GetScoreBoard()
{
    return &scoreBoard;
}

void CFakeArenaOverlay::OnWarFinishHeader()
{
    NoteFaceCall("IArenaOverlay::OnWarFinishHeader");
}

void CFakeArenaOverlay::AddResultRow(std::span<const uint8_t> body)
{
    NoteFaceCall("IArenaOverlay::AddResultRow", body);
}

void CFakeArenaOverlay::OnWarFinishDone(std::span<const uint8_t> body)
{
    NoteFaceCall("IArenaOverlay::OnWarFinishDone", body);
}

void CFakeArenaOverlay::OnWarFinishDraw(std::span<const uint8_t> body)
{
    NoteFaceCall("IArenaOverlay::OnWarFinishDraw", body);
}

void CFakeArenaOverlay::OnWatchStart(std::span<const uint8_t> body)
{
    NoteFaceCall("IArenaOverlay::OnWatchStart", body);
}

void CFakeArenaOverlay::RemoveWatchMember(uint16_t clientIndex)
{
    NoteFaceCall("IArenaOverlay::RemoveWatchMember", clientIndex);
}

void CFakeArenaOverlay::ClearWatchLists()
{
    NoteFaceCall("IArenaOverlay::ClearWatchLists");
}

int CFakeArenaOverlay::UpdateWatchMember(std::span<const uint8_t> body)
{
    NoteFaceCall("IArenaOverlay::UpdateWatchMember", body);
    // The body goes to the note but not to this lookup, so the answer is asked for by key alone,
    // whichever member the body describes.
    return FaceAnswer<int>("IArenaOverlay::UpdateWatchMember", {});
}

void CFakeArenaOverlay::ToggleDisplay()
{
    NoteFaceCall("IArenaOverlay::ToggleDisplay");
}

void CFakeArenaOverlay::RequestLeaveTeam(uint8_t mode)
{
    NoteFaceCall("IArenaOverlay::RequestLeaveTeam", mode);
}

// Team number and team mode come straight from fields of the fake, not from FaceAnswer. A test
// changes them by setting the field, and a later call sees the new value.
int32_t CFakeArenaOverlay::GetTeamNumber() const
{
    return teamNumber;
}

uint8_t CFakeArenaOverlay::GetTeamMode() const
{
    return teamMode;
}

// The bit is part of the lookup, so a question about one bit can be told from a question about
// another. SetFlag does not feed this answer.
int CFakeArenaOverlay::IsFlagSet(int bit) const
{
    return FaceAnswer<int>("IArenaOverlay::IsFlagSet", {}, bit);
}

// Only notes the two values: no bit is set, and a nonzero clearOthers clears nothing in this fake.
void CFakeArenaOverlay::SetFlag(int bit, int clearOthers)
{
    NoteFaceCall("IArenaOverlay::SetFlag", bit, clearOthers);
}

void CFakeArenaTeamListWindow::RefreshTeams()
{
    NoteFaceCall("IArenaTeamListWindow::RefreshTeams");
}

void CFakeArenaTeamListWindow::SetTeams(std::span<const uint8_t> teams)
{
    NoteFaceCall("IArenaTeamListWindow::SetTeams", teams);
}

void CFakeArenaTeamListWindow::ClearTeams()
{
    NoteFaceCall("IArenaTeamListWindow::ClearTeams");
}

// Takes the list by value, so the caller's own vector is untouched. The whole vector is noted as
// one argument, in the order given.
void CFakeArenaTeamListWindow::SetCreateChoices(std::vector<uint16_t> choices)
{
    NoteFaceCall("IArenaTeamListWindow::SetCreateChoices", choices);
}

void CFakeArenaTeamListWindow::ClearSelection()
{
    NoteFaceCall("IArenaTeamListWindow::ClearSelection");
}

void CFakeArenaTeamListWindow::EnterTeam(const char* password)
{
    // A std::string must not be built from a null pointer, so null becomes empty text. The note
    // therefore looks the same for EnterTeam(nullptr) and EnterTeam(""). Building a string also
    // passes the characters rather than the caller's pointer.
    NoteFaceCall("IArenaTeamListWindow::EnterTeam", std::string(password ? password : ""));
}

int CFakeArenaTeamListWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("IArenaTeamListWindow::WndProc", msg, wParam, lParam);
    return FaceAnswer<int>("IArenaTeamListWindow::WndProc", UI_MESSAGE_NOT_CONSUMED, msg, wParam, lParam);
}

void CFakeArenaTeamListWindow::Render()
{
    NoteFaceCall("IArenaTeamListWindow::Render");
}

void CFakeArenaTeamListWindow::Tick()
{
    NoteFaceCall("IArenaTeamListWindow::Tick");
}

BOOL CFakeArenaTeamListWindow::IsShown() const
{
    return FaceAnswer<BOOL>("IArenaTeamListWindow::IsShown", {});
}

void CFakeArenaTeamListWindow::SetShown(BOOL shown)
{
    NoteFaceCall("IArenaTeamListWindow::SetShown", shown);
}

int CFakeArenaTeamListWindow::OnCreateButton()
{
    NoteFaceCall("IArenaTeamListWindow::OnCreateButton");
    // The button press is noted first and the result then asked for, with 0 passed as the value
    // beside the key. No create window is opened here.
    return FaceAnswer<int>("IArenaTeamListWindow::OnCreateButton", 0);
}

int CFakeArenaTeamListWindow::OnEnterButton()
{
    NoteFaceCall("IArenaTeamListWindow::OnEnterButton");
    return FaceAnswer<int>("IArenaTeamListWindow::OnEnterButton", 0);
}

void CFakeArenaTeamListWindow::OnLeaveButton()
{
    NoteFaceCall("IArenaTeamListWindow::OnLeaveButton");
}

void CFakeArenaTeamListWindow::OnQuickEnterButton()
{
    NoteFaceCall("IArenaTeamListWindow::OnQuickEnterButton");
}

void CFakeArenaTeamListWindow::HideCreateWindow()
{
    NoteFaceCall("IArenaTeamListWindow::HideCreateWindow");
}

// Hands over the pointer itself, not the floats behind it. Nothing is read through it in this
// method, and it gives no length for the array.
void CFakeWarSignBoard::Render(float* bias)
{
    NoteFaceCall("IWarSignBoard::Render", bias);
}

HRESULT CFakeWarSignBoard::OnMapLoaded(uint16_t map)
{
    NoteFaceCall("IWarSignBoard::OnMapLoaded", map);
    // E_FAIL is passed here, not S_OK as the device object calls of the score board return. A test
    // that needs a map load to succeed should arrange the answer for this key. The map number is
    // part of the lookup, so maps can be told apart.
    return FaceAnswer<HRESULT>("IWarSignBoard::OnMapLoaded", E_FAIL, map);
}

void CFakeWarSignBoard::RestoreDeviceObjects()
{
    NoteFaceCall("IWarSignBoard::RestoreDeviceObjects");
}

void CFakeWarSignBoard::InvalidateDeviceObjects()
{
    NoteFaceCall("IWarSignBoard::InvalidateDeviceObjects");
}

void CFakeWarSignBoard::DeleteDeviceObjects()
{
    NoteFaceCall("IWarSignBoard::DeleteDeviceObjects");
}

void CFakeWarSignBoard::Tick(float dt)
{
    NoteFaceCall("IWarSignBoard::Tick", dt);
}

// The record is not parsed or stored, so DeleteString, ClearStrings and PrintStrings have no list
// to work on. Each of them is only a noted call.
void CFakeWarSignBoard::InsertString(std::span<const uint8_t> record)
{
    NoteFaceCall("IWarSignBoard::InsertString", record);
}

void CFakeWarSignBoard::DeleteString(int32_t key)
{
    NoteFaceCall("IWarSignBoard::DeleteString", key);
}

void CFakeWarSignBoard::UpdateContributionPoint(std::span<const uint8_t> body)
{
    NoteFaceCall("IWarSignBoard::UpdateContributionPoint", body);
}

void CFakeWarSignBoard::ClearStrings()
{
    NoteFaceCall("IWarSignBoard::ClearStrings");
}

void CFakeWarSignBoard::PrintStrings()
{
    NoteFaceCall("IWarSignBoard::PrintStrings");
}

void CFakeWarSignBoard::RequestStringList()
{
    NoteFaceCall("IWarSignBoard::RequestStringList");
}

// Independent of OnMapLoaded: loading a map does not give this fake a nation board, and the answer
// comes from the lookup with 0 beside the key.
int CFakeWarSignBoard::HasNationBoard() const
{
    return FaceAnswer<int>("IWarSignBoard::HasNationBoard", 0);
}

// Goes to FaceAnswer without a NoteFaceCall, unlike the WndProc of the other windows here. A check
// that looks for a noted message works for those but not for this one.
int CFakeNationWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return FaceAnswer<int>("INationWindow::WndProc", UI_MESSAGE_NOT_CONSUMED, msg, wParam, lParam);
}

void CFakeNationWindow::Render()
{
    NoteFaceCall("INationWindow::Render");
}

void CFakeNationWindow::Tick()
{
    NoteFaceCall("INationWindow::Tick");
}

BOOL CFakeNationWindow::IsShown() const
{
    return FaceAnswer<BOOL>("INationWindow::IsShown", {});
}

void CFakeNationWindow::SetShown(BOOL shown)
{
    NoteFaceCall("INationWindow::SetShown", shown);
}

void CFakeNationWindow::SelectPage(int page)
{
    NoteFaceCall("INationWindow::SelectPage", page);
}

// SelectPage does not move this value. After SelectPage(2) the result is still whatever FaceAnswer
// gives for this key.
int CFakeNationWindow::GetPage() const
{
    return FaceAnswer<int>("INationWindow::GetPage", 0);
}

void CFakeNationWindow::Reopen()
{
    NoteFaceCall("INationWindow::Reopen");
}

void CFakeNationWindow::OnLeaveBuilding()
{
    NoteFaceCall("INationWindow::OnLeaveBuilding");
}

void CFakeNationWindow::SetNotice(const char* text)
{
    // Null is turned into empty text before the string is built, so clearing the notice with null
    // or with "" gives the same note.
    NoteFaceCall("INationWindow::SetNotice", std::string(text ? text : ""));
}

void CFakeNationWindow::SetExpediencyFund(float rate, int32_t first, int32_t second)
{
    NoteFaceCall("INationWindow::SetExpediencyFund", rate, first, second);
}

void CFakeNationWindow::ClearCandidateList()
{
    NoteFaceCall("INationWindow::ClearCandidateList");
}

void CFakeNationWindow::SetCandidateRegistered(uint32_t registered)
{
    NoteFaceCall("INationWindow::SetCandidateRegistered", registered);
}

// Keeps no list between ClearCandidateList and EndCandidateList. The order of a candidate update
// can be seen only from the order in which the calls are made.
void CFakeNationWindow::AddCandidate(std::span<const uint8_t> record)
{
    NoteFaceCall("INationWindow::AddCandidate", record);
}

void CFakeNationWindow::EndCandidateList()
{
    NoteFaceCall("INationWindow::EndCandidateList");
}

void CFakeNationWindow::SetCandidateInfo(std::span<const uint8_t> record)
{
    NoteFaceCall("INationWindow::SetCandidateInfo", record);
}

void CFakeNationWindow::SetCandidateGuildMark(uint32_t guildNumber)
{
    NoteFaceCall("INationWindow::SetCandidateGuildMark", guildNumber);
}

void CFakeNationWindow::OnCandidateRegistered(uint32_t candidate)
{
    NoteFaceCall("INationWindow::OnCandidateRegistered", candidate);
}

void CFakeNationWindow::OnCandidateDeleted()
{
    NoteFaceCall("INationWindow::OnCandidateDeleted");
}

void CFakeNationWindow::SetPollDates(std::span<const uint8_t> body)
{
    NoteFaceCall("INationWindow::SetPollDates", body);
}

void CFakeNationWindow::SetInfluenceWarInfo(std::span<const uint8_t> record)
{
    NoteFaceCall("INationWindow::SetInfluenceWarInfo", record);
}

void CFakeNationWindow::ClearOutpostWarInfo()
{
    NoteFaceCall("INationWindow::ClearOutpostWarInfo");
}

void CFakeNationWindow::AddOutpostWarInfo(std::span<const uint8_t> record)
{
    NoteFaceCall("INationWindow::AddOutpostWarInfo", record);
}

void CFakeNationWindow::ClearMSWarResults()
{
    NoteFaceCall("INationWindow::ClearMSWarResults");
}

void CFakeNationWindow::ClearSPWarResults()
{
    NoteFaceCall("INationWindow::ClearSPWarResults");
}

void CFakeNationWindow::SetSortieTime(int index, const CDateTime& time)
{
    // The date is turned into text first, so the note holds an index and a string and no
    // CDateTime.
    NoteFaceCall("INationWindow::SetSortieTime", index, FakeDateText(time));
}

void CFakeNationWindow::SetSortieText(int index, const char* text)
{
    NoteFaceCall("INationWindow::SetSortieText", index, std::string(text ? text : ""));
}

void CFakeNationWindow::SetOutpostNextWarInfo(uint32_t first, uint32_t second, uint32_t third,
                                              const std::vector<CDateTime>& times)
{
    std::string dates;
    // Joins the dates with commas and no trailing one: the separator is empty while dates is still
    // empty. Two times d1 and d2 give "d1,d2", one gives "d1", and an empty vector gives "". The
    // brackets are needed, since + binds tighter than the conditional operator.
    for (const CDateTime& time : times) dates += (dates.empty() ? "" : ",") + FakeDateText(time);
    NoteFaceCall("INationWindow::SetOutpostNextWarInfo", first, second, third, dates);
}

// SetCandidateInfo and OnCandidateRegistered do not set this number. It comes from the lookup,
// with 0 beside the key.
uint32_t CFakeNationWindow::GetInfoCandidate() const
{
    return FaceAnswer<uint32_t>("INationWindow::GetInfoCandidate", 0);
}

uint32_t CFakeNationWindow::GetVoteKey() const
{
    return FaceAnswer<uint32_t>("INationWindow::GetVoteKey", 0);
}

void CFakeNationWindow::AddMSWarResult(uint8_t attacker, uint8_t winner, const char* name, int32_t points,
                                       const CDateTime& start, const CDateTime& end)
{
    // The braces widen the two uint8_t values to int without any loss, so they are passed as
    // numbers from 0 to 255. A null name becomes empty text, and both dates go in as text, start
    // before end.
    NoteFaceCall("INationWindow::AddMSWarResult", int{attacker}, int{winner}, std::string(name ? name : ""), points,
                 FakeDateText(start), FakeDateText(end));
}

// Notes the same kinds of values as AddMSWarResult but has no points, so the dates follow directly
// after the name.
void CFakeNationWindow::AddSPWarResult(uint8_t attacker, uint8_t winner, const char* name, const CDateTime& start,
                                       const CDateTime& end)
{
    NoteFaceCall("INationWindow::AddSPWarResult", int{attacker}, int{winner}, std::string(name ? name : ""),
                 FakeDateText(start), FakeDateText(end));
}

void CFakeCityWarManageWindow::SetOccupyInfo(const CITYWAR_OCCUPY_INFO& info)
{
    std::string values;
    // Each value is followed by a bar, the last one too: "a", "b" and "c" give "a|b|c|". An empty
    // value still leaves its bar, so its place can be seen, and with no values the text is empty.
    for (const std::string& value : info.Values) values += value + "|";
    NoteFaceCall("ICityWarManageWindow::SetOccupyInfo", FakeDateText(info.EarliestDefence), info.Guild, info.Owner,
                 values, info.OccupiedCities, info.FreeCities);
}

// Not taken from the info given to SetOccupyInfo, although that carries an EarliestDefence. The
// date comes from the lookup, with a default CDateTime beside the key.
CDateTime CFakeCityWarManageWindow::GetEarliestDefence() const
{
    return FaceAnswer<CDateTime>("ICityWarManageWindow::GetEarliestDefence", CDateTime());
}

int CFakeWarInfoWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("IWarInfoWindow::WndProc", msg, wParam, lParam);
    return FaceAnswer<int>("IWarInfoWindow::WndProc", UI_MESSAGE_NOT_CONSUMED, msg, wParam, lParam);
}

void CFakeWarInfoWindow::Render()
{
    NoteFaceCall("IWarInfoWindow::Render");
}

void CFakeWarInfoWindow::Tick()
{
    NoteFaceCall("IWarInfoWindow::Tick");
}

BOOL CFakeWarInfoWindow::IsShown() const
{
    return FaceAnswer<BOOL>("IWarInfoWindow::IsShown", {});
}

void CFakeWarInfoWindow::SetShown(BOOL shown)
{
    NoteFaceCall("IWarInfoWindow::SetShown", shown);
}

// Starting a war is only noted. GetWarCount, IsWarActive and GetWar do not learn of it, so a test
// that needs a running war must arrange those answers separately.
void CFakeWarInfoWindow::StartWar(uint8_t nation, const CDateTime& start, int32_t summon, uint32_t monster)
{
    NoteFaceCall("IWarInfoWindow::StartWar", int{nation}, FakeDateText(start), summon, monster);
}

void CFakeWarInfoWindow::EndWar(uint8_t nation)
{
    NoteFaceCall("IWarInfoWindow::EndWar", int{nation});
}

void CFakeWarInfoWindow::OnMsWarInfo(std::span<const uint8_t> record)
{
    NoteFaceCall("IWarInfoWindow::OnMsWarInfo", record);
}

void CFakeWarInfoWindow::OnDisplayOptionOK(uint16_t word)
{
    NoteFaceCall("IWarInfoWindow::OnDisplayOptionOK", word);
}

int CFakeWarInfoWindow::OnTeleportClickOK(std::span<const uint8_t> body)
{
    NoteFaceCall("IWarInfoWindow::OnTeleportClickOK", body);
    // The result may depend on the body, since the span is passed to the lookup too.
    // UpdateWatchMember of the arena overlay differs: it asks by key alone.
    return FaceAnswer<int>("IWarInfoWindow::OnTeleportClickOK", 0, body);
}

int CFakeWarInfoWindow::GetWarCount() const
{
    return FaceAnswer<int>("IWarInfoWindow::GetWarCount", 0);
}

int CFakeWarInfoWindow::IsWarActive(int nationIndex) const
{
    return FaceAnswer<int>("IWarInfoWindow::IsWarActive", 0, nationIndex);
}

// The four reference parameters are unnamed and never written, so the caller's variables keep what
// they held before the call. Give them values first if they are read afterwards. This is also the
// one const method in these fakes that notes its call.
void CFakeWarInfoWindow::GetWar(int index, uint8_t&, CDateTime&, int32_t&, uint32_t&) const
{
    NoteFaceCall("IWarInfoWindow::GetWar", index);
}

void CFakeWarInfoWindow::OpenOptions()
{
    NoteFaceCall("IWarInfoWindow::OpenOptions");
}

void CFakeWarInfoWindow::CloseOptions()
{
    NoteFaceCall("IWarInfoWindow::CloseOptions");
}

// Asks only FaceAnswer, without a note, while WndProc of this same window does both. The two have
// separate keys, so an answer arranged for one does not serve the other.
int CFakeWarInfoWindow::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return FaceAnswer<int>("IWarInfoWindow::OnMessage", UI_MESSAGE_NOT_CONSUMED, msg, wParam, lParam);
}

void CFakeWarInfoWindow::RenderOptions()
{
    NoteFaceCall("IWarInfoWindow::RenderOptions");
}

// A null pointer is passed beside the key. This route is separate from
// CFakeWarWindows::WarDeclarationWindow, which reads a field, so setting up one does not set up
// the other.
IWarDeclarationWindow* CFakeWarInfoWindow::DeclarationWindow()
{
    return FaceAnswer<IWarDeclarationWindow*>("IWarInfoWindow::DeclarationWindow", nullptr);
}

int CFakeWarDeclarationWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("IWarDeclarationWindow::WndProc", msg, wParam, lParam);
    return FaceAnswer<int>("IWarDeclarationWindow::WndProc", UI_MESSAGE_NOT_CONSUMED, msg, wParam, lParam);
}

void CFakeWarDeclarationWindow::Render()
{
    NoteFaceCall("IWarDeclarationWindow::Render");
}

void CFakeWarDeclarationWindow::Tick()
{
    NoteFaceCall("IWarDeclarationWindow::Tick");
}

BOOL CFakeWarDeclarationWindow::IsShown() const
{
    return FaceAnswer<BOOL>("IWarDeclarationWindow::IsShown", {});
}

void CFakeWarDeclarationWindow::SetShown(BOOL shown)
{
    NoteFaceCall("IWarDeclarationWindow::SetShown", shown);
}

void CFakeWarDeclarationWindow::Show()
{
    NoteFaceCall("IWarDeclarationWindow::Show");
}

void CFakeWarDeclarationWindow::Close()
{
    NoteFaceCall("IWarDeclarationWindow::Close");
}

// The dates are passed as CDateTime objects, not as FakeDateText strings as in StartWar. The
// weekday is noted as given and is not checked against the start date.
void CFakeWarDeclarationWindow::SetWarPeriod(uint8_t weekday, const CDateTime& start, const CDateTime& end)
{
    NoteFaceCall("IWarDeclarationWindow::SetWarPeriod", weekday, start, end);
}

void CFakeWarDeclarationWindow::SetDeclarationDates(const CDateTime& start, const CDateTime& end)
{
    NoteFaceCall("IWarDeclarationWindow::SetDeclarationDates", start, end);
}

void CFakeWarDeclarationWindow::SetDeclareTime(const CDateTime& time)
{
    NoteFaceCall("IWarDeclarationWindow::SetDeclareTime", time);
}

void CFakeWarDeclarationWindow::SetDeclarationState(uint8_t remainingChanges, uint8_t side, int cannotDeclare)
{
    NoteFaceCall("IWarDeclarationWindow::SetDeclarationState", remainingChanges, side, cannotDeclare);
}

// The side given to SetDeclarationState is not kept, so it does not come back here.
uint8_t CFakeWarDeclarationWindow::GetSide() const
{
    return FaceAnswer<uint8_t>("IWarDeclarationWindow::GetSide", 0);
}

// SetDeclareTime does not feed this. The time comes from the lookup, with a default CDateTime
// beside the key.
CDateTime CFakeWarDeclarationWindow::GetChosenTime() const
{
    return FaceAnswer<CDateTime>("IWarDeclarationWindow::GetChosenTime", CDateTime{});
}

int CFakeBattleCountdown::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("IBattleCountdown::WndProc", msg, wParam, lParam);
    return FaceAnswer<int>("IBattleCountdown::WndProc", UI_MESSAGE_NOT_CONSUMED, msg, wParam, lParam);
}

void CFakeBattleCountdown::Render()
{
    NoteFaceCall("IBattleCountdown::Render");
}

void CFakeBattleCountdown::Tick()
{
    NoteFaceCall("IBattleCountdown::Tick");
}

BOOL CFakeBattleCountdown::IsShown() const
{
    return FaceAnswer<BOOL>("IBattleCountdown::IsShown", {});
}

void CFakeBattleCountdown::SetShown(BOOL shown)
{
    NoteFaceCall("IBattleCountdown::SetShown", shown);
}

// Only notes the body: no clock starts, so Tick has nothing to count down and the countdown does
// not show itself.
void CFakeBattleCountdown::Start(std::span<const uint8_t> body)
{
    NoteFaceCall("IBattleCountdown::Start", body);
}

// This and the next four getters return the pointer their field holds at the moment of the call,
// without a note. A test can swap a window by changing the field, but a pointer fetched earlier
// still names the old one.
IArenaOverlay* CFakeWarWindows::ArenaOverlay()
{
    return arenaOverlayFace;
}

IWarSignBoard* CFakeWarWindows::WarSignBoard()
{
    return warSignBoardFace;
}

IWarInfoWindow* CFakeWarWindows::WarInfoWindow()
{
    return warInfoWindowFace;
}

IWarDeclarationWindow* CFakeWarWindows::WarDeclarationWindow()
{
    return warDeclarationWindowFace;
}

IBattleCountdown* CFakeWarWindows::BattleCountdown()
{
    return battleCountdownFace;
}

// Returns the fake's own model by reference, so changes made through it remain for later calls and
// are visible to the test. The reference must not outlive this object.
WAR_WINDOWS_MODEL& CFakeWarWindows::Model()
{
    NoteFaceCall("IWarWindows::Model");
    return m_ModelValue;
}

// Both references are ignored and the note has no arguments. The result is an ARENA_MATCH_WINDOWS
// made from empty braces, so no match windows are built here.
ARENA_MATCH_WINDOWS CFakeWarWindows::CreateArenaMatchWindows(IArenaOverlay&, IArenaCountdownOwner&)
{
    NoteFaceCall("IWarWindows::CreateArenaMatchWindows");
    return {};
}

// Only the kind is noted; the data pointer and the game data are dropped. The caller receives an
// empty pointer for every kind, so it owns nothing and must test the result before using it.
std::unique_ptr<CUIWindow> CFakeWarWindows::CreateBuildingWindow(int kind, const void*, CGameData*)
{
    NoteFaceCall("IWarWindows::CreateBuildingWindow", kind);
    return nullptr;
}

BOOL CFakeWarWindows::IsWarInfoVisible() const
{
    return FaceAnswer<BOOL>("IWarWindows::IsWarInfoVisible", {});
}

int32_t CFakeWarWindows::SetWarInfoValue(int side)
{
    NoteFaceCall("IWarWindows::SetWarInfoValue", side);
    // The result comes from the lookup for this side, not from a stored value, and the {} is 0.
    // The call is noted first, so the side appears in the notes as well.
    return FaceAnswer<int32_t>("IWarWindows::SetWarInfoValue", {}, side);
}

// Does not pass the map on to the sign board: its OnMapLoaded runs only if something else calls
// it. RefreshWarSignBoard likewise makes no call on the board.
void CFakeWarWindows::NotifyMapLoaded(int mapNumber)
{
    NoteFaceCall("IWarWindows::NotifyMapLoaded", mapNumber);
}

void CFakeWarWindows::RefreshWarSignBoard()
{
    NoteFaceCall("IWarWindows::RefreshWarSignBoard");
}

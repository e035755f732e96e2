/*
 * Stands in for the tutorial, the mission window, the operator window and the family that hands
 * them out. Most calls either go to NoteFaceCall with their arguments or get their result from
 * FaceAnswer under a string key, and some do both. The operator window also keeps real state:
 * points holds the strategic point notices, and talk holds the lines it was last given, which
 * later calls replace. The family's methods don't forward to its windows, so IMissionWindow and
 * IMissionWindows entries with the same method name are different events.
 */
#include "support/FakeMissionWindows.h"

#include "core/DateTime.h"
#include "data/GameData.h"
#include "platform/D3D9.h"
#include "support/FakeFaceRecordInternal.h"
#include "ui/UIWindow.h"

// The default answer {} is 0, which is S_OK, so device set-up succeeds unless a test chooses a
// failure code. The three device methods below behave alike, and none of them checks that the
// calls come in a sensible order.
HRESULT CFakeTutorial::InitDeviceObjects()
{
    NoteFaceCall("ITutorial::InitDeviceObjects");
    return FaceAnswer<HRESULT>("ITutorial::InitDeviceObjects", {});
}

HRESULT CFakeTutorial::RestoreDeviceObjects()
{
    NoteFaceCall("ITutorial::RestoreDeviceObjects");
    return FaceAnswer<HRESULT>("ITutorial::RestoreDeviceObjects", {});
}

HRESULT CFakeTutorial::InvalidateDeviceObjects()
{
    NoteFaceCall("ITutorial::InvalidateDeviceObjects");
    return FaceAnswer<HRESULT>("ITutorial::InvalidateDeviceObjects", {});
}

HRESULT CFakeTutorial::DeleteDeviceObjects()
{
    NoteFaceCall("ITutorial::DeleteDeviceObjects");
    return FaceAnswer<HRESULT>("ITutorial::DeleteDeviceObjects", {});
}

int CFakeTutorial::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("ITutorial::WndProc", msg, wParam, lParam);
    return FaceAnswer<int>("ITutorial::WndProc", UI_MESSAGE_NOT_CONSUMED, msg, wParam, lParam);
}

// The elapsed time is noted and not added up, so ticking doesn't move the tutorial on to another
// phase.
void CFakeTutorial::Tick(float elapsed)
{
    NoteFaceCall("ITutorial::Tick", elapsed);
}

void CFakeTutorial::Render()
{
    NoteFaceCall("ITutorial::Render");
}

bool CFakeTutorial::IsRunning() const
{
    return FaceAnswer<bool>("ITutorial::IsRunning", {});
}

// Independent of IsRunning: the fake doesn't keep the two consistent, so a test that wants a
// running lesson may need to set both answers.
bool CFakeTutorial::IsLessonRunning() const
{
    return FaceAnswer<bool>("ITutorial::IsLessonRunning", {});
}

// Doesn't touch the IsRunning answer, and neither does End. A test that follows a whole run must
// change that answer between the two.
void CFakeTutorial::Begin()
{
    NoteFaceCall("ITutorial::Begin");
}

void CFakeTutorial::End()
{
    NoteFaceCall("ITutorial::End");
}

void CFakeTutorial::MarkLeft()
{
    NoteFaceCall("ITutorial::MarkLeft");
}

bool CFakeTutorial::IsInterfaceShown() const
{
    return FaceAnswer<bool>("ITutorial::IsInterfaceShown", {});
}

int CFakeTutorial::GetPhase() const
{
    return FaceAnswer<int>("ITutorial::GetPhase", {});
}

bool CFakeTutorial::IsWorldReleased() const
{
    return FaceAnswer<bool>("ITutorial::IsWorldReleased", {});
}

int CFakeTutorial::GetPlayPrologue() const
{
    return FaceAnswer<int>("ITutorial::GetPlayPrologue", {});
}

// Notes the value without storing it for GetPlayPrologue, unlike the money setters of the item
// window fake.
void CFakeTutorial::SetPlayPrologue(int play)
{
    NoteFaceCall("ITutorial::SetPlayPrologue", play);
}

int CFakeTutorial::GetJustEnded() const
{
    return FaceAnswer<int>("ITutorial::GetJustEnded", {});
}

// The GetJustEnded answer survives this call. If a test set it to 1, code that polls again after
// clearing still asks for that same answer. ClearHelpWindowRequest treats GetHelpWindowRequest in
// the same way.
void CFakeTutorial::ClearJustEnded()
{
    NoteFaceCall("ITutorial::ClearJustEnded");
}

int CFakeTutorial::GetHelpWindowRequest() const
{
    return FaceAnswer<int>("ITutorial::GetHelpWindowRequest", {});
}

void CFakeTutorial::ClearHelpWindowRequest()
{
    NoteFaceCall("ITutorial::ClearHelpWindowRequest");
}

int CFakeTutorial::GetLesson() const
{
    return FaceAnswer<int>("ITutorial::GetLesson", {});
}

// The index goes along to FaceAnswer after the default and isn't range checked here.
int CFakeTutorial::GetStepWord(int index) const
{
    return FaceAnswer<int>("ITutorial::GetStepWord", {}, index);
}

int CFakeTutorial::GetLessonStepState() const
{
    return FaceAnswer<int>("ITutorial::GetLessonStepState", {});
}

bool CFakeTutorial::IsTaxiLocked() const
{
    return FaceAnswer<bool>("ITutorial::IsTaxiLocked", {});
}

int CFakeTutorial::GetHold() const
{
    return FaceAnswer<int>("ITutorial::GetHold", {});
}

bool CFakeTutorial::IsProtecting() const
{
    return FaceAnswer<bool>("ITutorial::IsProtecting", {});
}

void CFakeTutorial::MarkSideKeyUsed(bool left)
{
    NoteFaceCall("ITutorial::MarkSideKeyUsed", left);
}

void CFakeTutorial::MarkResumed()
{
    NoteFaceCall("ITutorial::MarkResumed");
}

void CFakeTutorial::MarkRollDone(bool left)
{
    NoteFaceCall("ITutorial::MarkRollDone", left);
}

void CFakeTutorial::MarkGatePassed()
{
    NoteFaceCall("ITutorial::MarkGatePassed");
}

void CFakeTutorial::MarkPrimaryUsed()
{
    NoteFaceCall("ITutorial::MarkPrimaryUsed");
}

void CFakeTutorial::CountSecondaryShot()
{
    NoteFaceCall("ITutorial::CountSecondaryShot");
}

// Passing a gate is noted with its position but not matched against the gates given to AddGate,
// since none are kept.
void CFakeTutorial::PassGate(const D3DVECTOR& position)
{
    NoteFaceCall("ITutorial::PassGate", position);
}

void CFakeTutorial::AddGate(const D3DVECTOR& position, CMapObject* object)
{
    // The object is reduced to 1 or 0, so the note shows whether there was one without depending
    // on its address. The object isn't followed or stored.
    NoteFaceCall("ITutorial::AddGate", position, object != nullptr ? 1 : 0);
}

// Replies through FaceAnswer with the coordinates as further arguments. It makes no comparison
// with positions that were passed to AddGate.
int CFakeTutorial::IsGateActive(float x, float y, float z) const
{
    return FaceAnswer<int>("ITutorial::IsGateActive", {}, x, y, z);
}

int CFakeTutorial::HasActiveGate() const
{
    return FaceAnswer<int>("ITutorial::HasActiveGate", {});
}

// Makes a note although it is a const query, and returns the origin whatever HasActiveGate
// answers. A test can't choose another position through FaceAnswer.
D3DVECTOR CFakeTutorial::GetActiveGatePosition() const
{
    NoteFaceCall("ITutorial::GetActiveGatePosition");
    return {0.0f, 0.0f, 0.0f};
}

int CFakeTutorial::IsAimingEnabled() const
{
    return FaceAnswer<int>("ITutorial::IsAimingEnabled", {});
}

void CFakeTutorial::SetTargetArrowPoint(int x, int y)
{
    NoteFaceCall("ITutorial::SetTargetArrowPoint", x, y);
}

int CFakeTutorial::GetGateDrawing() const
{
    return FaceAnswer<int>("ITutorial::GetGateDrawing", {});
}

int CFakeTutorial::GetGateCollision() const
{
    return FaceAnswer<int>("ITutorial::GetGateCollision", {});
}

void CFakeTutorial::OnTutorialMonsterDead(uint16_t clientIndex)
{
    NoteFaceCall("ITutorial::OnTutorialMonsterDead", clientIndex);
}

void CFakeTutorial::NextPhase()
{
    NoteFaceCall("ITutorial::NextPhase");
}

void CFakeTutorial::RestartPhase()
{
    NoteFaceCall("ITutorial::RestartPhase");
}

// The default result is 0, in contrast to StartMission below, whose default is 1. Lesson and phase
// go to both the note and the answer.
int CFakeTutorial::StartLesson(int lesson, int phase)
{
    NoteFaceCall("ITutorial::StartLesson", lesson, phase);
    return FaceAnswer<int>("ITutorial::StartLesson", 0, lesson, phase);
}

// Defaults to false. The result byte is noted but not kept, so a repeated result for one lesson is
// simply a second note.
bool CFakeTutorial::SetLessonResult(int32_t lesson, uint8_t result)
{
    NoteFaceCall("ITutorial::SetLessonResult", lesson, result);
    return FaceAnswer<bool>("ITutorial::SetLessonResult", {}, lesson, result);
}

int CFakeMissionWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("IMissionWindow::WndProc", msg, wParam, lParam);
    return FaceAnswer<int>("IMissionWindow::WndProc", UI_MESSAGE_NOT_CONSUMED, msg, wParam, lParam);
}

void CFakeMissionWindow::Render()
{
    NoteFaceCall("IMissionWindow::Render");
}

void CFakeMissionWindow::Tick()
{
    NoteFaceCall("IMissionWindow::Tick");
}

BOOL CFakeMissionWindow::IsShown() const
{
    return FaceAnswer<BOOL>("IMissionWindow::IsShown", {});
}

void CFakeMissionWindow::SetShown(BOOL shown)
{
    NoteFaceCall("IMissionWindow::SetShown", shown);
}

void CFakeMissionWindow::RefreshMissionMaster()
{
    NoteFaceCall("IMissionWindow::RefreshMissionMaster");
}

void CFakeMissionWindow::PlaceMentorWindow(int32_t id)
{
    NoteFaceCall("IMissionWindow::PlaceMentorWindow", id);
}

// Defaults to 1, so the caller goes on as if the mission had started. A test of the refusal path
// sets this answer to 0.
int CFakeMissionWindow::StartMission(int32_t quest)
{
    NoteFaceCall("IMissionWindow::StartMission", quest);
    return FaceAnswer<int>("IMissionWindow::StartMission", 1, quest);
}

// Leaves the IsMasterShown answer as it is, so showing the master and then asking still gives 0 by
// default.
void CFakeMissionWindow::ShowMissionMaster(int show, int withSound)
{
    NoteFaceCall("IMissionWindow::ShowMissionMaster", show, withSound);
}

int CFakeMissionWindow::IsMasterShown() const
{
    return FaceAnswer<int>("IMissionWindow::IsMasterShown", 0);
}

void CFakeMissionWindow::OpenMissionMaster(int withSound, int32_t quest)
{
    NoteFaceCall("IMissionWindow::OpenMissionMaster", withSound, quest);
}

void CFakeMissionWindow::SelectMissionOnMap(int32_t quest)
{
    NoteFaceCall("IMissionWindow::SelectMissionOnMap", quest);
}

int32_t CFakeMissionWindow::GetMasterSelection() const
{
    return FaceAnswer<int32_t>("IMissionWindow::GetMasterSelection", 0);
}

void CFakeMissionWindow::ShowMissionPopup(int show, int32_t quest)
{
    NoteFaceCall("IMissionWindow::ShowMissionPopup", show, quest);
}

void CFakeMissionWindow::ShowNationChoice(int show, float secondShare, float firstShare)
{
    NoteFaceCall("IMissionWindow::ShowNationChoice", show, secondShare, firstShare);
}

void CFakeMissionWindow::SetStartPrompt(int on)
{
    NoteFaceCall("IMissionWindow::SetStartPrompt", on);
}

// Hands on the pointer itself, and nothing here reads the quest behind it. AddGate, by contrast,
// notes just whether its object was there.
void CFakeMissionWindow::SetPendingQuest(const CQuestInfo* quest)
{
    NoteFaceCall("IMissionWindow::SetPendingQuest", quest);
}

void CFakeMissionWindow::SetCompletionCheck(int on)
{
    NoteFaceCall("IMissionWindow::SetCompletionCheck", on);
}

void CFakeMissionWindow::SendQuestSuccess(int32_t quest)
{
    NoteFaceCall("IMissionWindow::SendQuestSuccess", quest);
}

// Uses two answers: the quest under the key ending in ".quest", which takes no arguments, and the
// result under the method's own key, with level and keyQuest. The quest is written even when the
// result is 0, so the caller's variable is overwritten in both cases. To simulate a hit, a test
// sets both, for example quest 12 and result 1; setting the result alone gives quest 0.
int CFakeMissionWindow::FindNextMission(int level, int32_t keyQuest, int32_t& quest)
{
    NoteFaceCall("IMissionWindow::FindNextMission", level, keyQuest);
    quest = FaceAnswer<int32_t>("IMissionWindow::FindNextMission.quest", 0);
    return FaceAnswer<int>("IMissionWindow::FindNextMission", 0, level, keyQuest);
}

// GetPendingPopupQuest doesn't pick this value up; it has its own answer with default 0.
// SetMissionQuest and GetMissionQuest are separate in the same way.
void CFakeMissionWindow::SetPendingPopupQuest(int32_t quest)
{
    NoteFaceCall("IMissionWindow::SetPendingPopupQuest", quest);
}

int32_t CFakeMissionWindow::GetPendingPopupQuest() const
{
    return FaceAnswer<int32_t>("IMissionWindow::GetPendingPopupQuest", 0);
}

void CFakeMissionWindow::SetMissionQuest(int32_t quest)
{
    NoteFaceCall("IMissionWindow::SetMissionQuest", quest);
}

int32_t CFakeMissionWindow::GetMissionQuest() const
{
    return FaceAnswer<int32_t>("IMissionWindow::GetMissionQuest", 0);
}

void CFakeMissionWindow::ResetButtonCache()
{
    NoteFaceCall("IMissionWindow::ResetButtonCache");
}

void CFakeMissionWindow::RenderGoalProgress()
{
    NoteFaceCall("IMissionWindow::RenderGoalProgress");
}

int CFakeOperatorWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("IOperatorWindow::WndProc", msg, wParam, lParam);
    return FaceAnswer<int>("IOperatorWindow::WndProc", UI_MESSAGE_NOT_CONSUMED, msg, wParam, lParam);
}

void CFakeOperatorWindow::Render()
{
    NoteFaceCall("IOperatorWindow::Render");
}

void CFakeOperatorWindow::Tick()
{
    NoteFaceCall("IOperatorWindow::Tick");
}

BOOL CFakeOperatorWindow::IsShown() const
{
    return FaceAnswer<BOOL>("IOperatorWindow::IsShown", {});
}

void CFakeOperatorWindow::SetShown(BOOL shown)
{
    NoteFaceCall("IOperatorWindow::SetShown", shown);
}

void CFakeOperatorWindow::ShowOperator(int on, int kind, int data)
{
    NoteFaceCall("IOperatorWindow::ShowOperator", on, kind, data);
}

// Null text becomes an empty string first, because building a std::string from a null pointer is
// undefined. The record therefore can't tell null from "". Unlike ShowText, this doesn't touch
// talk.
void CFakeOperatorWindow::ShowOperatorText(int on, int kind, const char* text)
{
    NoteFaceCall("IOperatorWindow::ShowOperatorText", on, kind, std::string(text ? text : ""));
}

void CFakeOperatorWindow::TickState(int state)
{
    NoteFaceCall("IOperatorWindow::TickState", state);
}

void CFakeOperatorWindow::RenderGuide()
{
    NoteFaceCall("IOperatorWindow::RenderGuide");
}

void CFakeOperatorWindow::RenderTalk()
{
    NoteFaceCall("IOperatorWindow::RenderTalk");
}

void CFakeOperatorWindow::SetEnabled(int on)
{
    NoteFaceCall("IOperatorWindow::SetEnabled", on);
}

void CFakeOperatorWindow::EndVoice()
{
    NoteFaceCall("IOperatorWindow::EndVoice");
}

int CFakeOperatorWindow::HasWarRecords() const
{
    return FaceAnswer<int>("IOperatorWindow::HasWarRecords", {});
}

// Not connected to talk: lines stored by ShowText don't make this true.
bool CFakeOperatorWindow::HasQueuedMessages() const
{
    return FaceAnswer<bool>("IOperatorWindow::HasQueuedMessages", {});
}

void CFakeOperatorWindow::ShowMothershipNotice(uint8_t side, int hours, int minutes)
{
    // The side is widened to int because uint8_t is a character type, which formatting code may
    // write as a character and not as a number.
    NoteFaceCall("IOperatorWindow::ShowMothershipNotice", int{side}, hours, minutes);
}

// Counts stored notices, not different maps: two notices for one map count as two.
int CFakeOperatorWindow::GetStrategicPointCount() const
{
    return static_cast<int>(points.size());
}

// For an index outside 0 to size - 1 the three outputs keep the caller's values and nothing
// signals it, so set them beforehand or stay below GetStrategicPointCount. The territory is cut to
// 16 bits on the way out: a stored 70000 comes back as 4464. Indexes shift when
// RemoveStrategicPoint erases an earlier entry.
void CFakeOperatorWindow::GetStrategicPoint(int index, uint16_t& map, CDateTime& time,
                                            uint16_t& territory) const
{
    if (index < 0 || static_cast<size_t>(index) >= points.size()) return;
    map = points[static_cast<size_t>(index)].map;
    time = points[static_cast<size_t>(index)].end;
    territory = static_cast<uint16_t>(points[static_cast<size_t>(index)].territory);
}

// Adds an entry at the end without looking for an older one for the same map, and makes the text
// the current talk. The map is cut to 16 bits, the width RemoveStrategicPoint compares. Null text
// is stored as an empty string in both places.
void CFakeOperatorWindow::ShowStrategicPointNotice(int32_t map, int32_t territory, const char* text,
                                                   const CDateTime& end)
{
    points.push_back({static_cast<uint16_t>(map), territory, text ? text : "", end});
    talk = {text ? text : ""};
}

// Erases every entry with this map, duplicates included, and keeps the order of the rest. An
// unknown map changes nothing. The talk lines stay, even if they came from the removed notice.
void CFakeOperatorWindow::RemoveStrategicPoint(uint16_t map)
{
    std::erase_if(points, [map](const STRATEGIC_POINT_ENTRY& point) { return point.map == map; });
}

// Replaces the earlier lines with a single one. Null gives one empty line, not an empty list.
void CFakeOperatorWindow::ShowText(const char* text)
{
    talk = {text ? text : ""};
}

// Copies the strings, so the caller's list may go away afterwards. An empty span leaves talk
// empty. The span must not view talk itself, since assign may overwrite its own source.
void CFakeOperatorWindow::ShowTextList(std::span<const std::string> texts)
{
    talk.assign(texts.begin(), texts.end());
}

// Builds two fixed lines, then one for each item in the given order. Experience 500, points 3 and
// the item pair {7, 2} give "experience 500", "points 3" and "7 x 2". Without items just the first
// two lines remain.
void CFakeOperatorWindow::ShowMissionComplete(int32_t experience, int32_t bonusPoints,
                                              std::span<const std::pair<int32_t, int32_t>> items)
{
    talk = {"experience " + std::to_string(experience), "points " + std::to_string(bonusPoints)};
    for (const auto& [item, count] : items)
        talk.push_back(std::to_string(item) + " x " + std::to_string(count));
}

// The date has the year in its low 16 bits, then a byte each for month and day; the time has the
// hour in its lowest byte and the minute in the next. With 0x050307D0, 0x1E0E, giveUp 0 and 2
// changes the line is "2000-3-5 14:30, 2 left". A nonzero giveUp puts " given up" before the
// comma. Numbers aren't padded, so five past nine reads "9:5", and expected texts must match that.
void CFakeOperatorWindow::ShowWarDeclaration(uint32_t packedDate, uint32_t packedTime, int giveUp,
                                             int remainingChanges)
{
    // Unpacked as the announcer reads the words: year, month, day; hour, minute.
    talk = {std::to_string(packedDate & 0xFFFF) + "-" + std::to_string((packedDate >> 16) & 0xFF) + "-" +
            std::to_string(packedDate >> 24) + " " + std::to_string(packedTime & 0xFF) + ":" +
            std::to_string((packedTime >> 8) & 0xFF) + (giveUp ? " given up" : "") + ", " +
            std::to_string(remainingChanges) + " left"};
}

// Returns a pointer that may lead somewhere other than the fake, and makes no note. MissionWindow
// and OperatorWindow do likewise.
ITutorial* CFakeMissionWindows::Tutorial()
{
    return tutorialFace;
}

IMissionWindow* CFakeMissionWindows::MissionWindow()
{
    return missionWindowFace;
}

// Returns an empty pointer after the note, so the caller must manage without a city quest window.
// Neither the owner nor the game data is used.
std::unique_ptr<CUIWindow> CFakeMissionWindows::CreateCityQuestWindow(ICityQuestOwner&, CGameData*)
{
    NoteFaceCall("IMissionWindows::CreateCityQuestWindow");
    return nullptr;
}

void CFakeMissionWindows::SetMissionStartPrompt(int on)
{
    NoteFaceCall("IMissionWindows::SetMissionStartPrompt", on);
}

void CFakeMissionWindows::SetPendingMission(const CQuestInfo* quest)
{
    NoteFaceCall("IMissionWindows::SetPendingMission", quest);
}

void CFakeMissionWindows::SetMissionRefresh(int on)
{
    NoteFaceCall("IMissionWindows::SetMissionRefresh", on);
}

// IsMissionActive has a separate answer and doesn't follow the value given here.
void CFakeMissionWindows::SetMissionActive(int on, uint32_t a, uint32_t b)
{
    NoteFaceCall("IMissionWindows::SetMissionActive", on, a, b);
}

int CFakeMissionWindows::IsMissionActive() const
{
    return FaceAnswer<int>("IMissionWindows::IsMissionActive", {});
}

void CFakeMissionWindows::RefreshAvailableMissions(int32_t level, int32_t quest)
{
    NoteFaceCall("IMissionWindows::RefreshAvailableMissions", level, quest);
}

void CFakeMissionWindows::UpdateMissionList(int32_t flag)
{
    NoteFaceCall("IMissionWindows::UpdateMissionList", flag);
}

// Separate from CFakeMissionWindow::ShowMissionMaster: it has its own key and doesn't call the
// window. SelectMissionOnMap also exists on both, so a test must name the right interface.
void CFakeMissionWindows::ShowMissionMaster(int32_t a, int32_t b)
{
    NoteFaceCall("IMissionWindows::ShowMissionMaster", a, b);
}

void CFakeMissionWindows::SelectMissionOnMap(int32_t index)
{
    NoteFaceCall("IMissionWindows::SelectMissionOnMap", index);
}

void CFakeMissionWindows::RefreshMissionState()
{
    NoteFaceCall("IMissionWindows::RefreshMissionState");
}

int32_t CFakeMissionWindows::GetMissionQuestMap() const
{
    return FaceAnswer<int32_t>("IMissionWindows::GetMissionQuestMap", {});
}

void CFakeMissionWindows::OnMissionStarted(int32_t quest)
{
    NoteFaceCall("IMissionWindows::OnMissionStarted", quest);
}

int CFakeMissionWindows::IsMissionHelpOpen() const
{
    return FaceAnswer<int>("IMissionWindows::IsMissionHelpOpen", {});
}

void CFakeMissionWindows::ResetMissionSelection()
{
    NoteFaceCall("IMissionWindows::ResetMissionSelection");
}

// The message stops here and doesn't reach the mission window's WndProc. The default reply is a
// plain 0.
int CFakeMissionWindows::MissionWindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("IMissionWindows::MissionWindowProc", msg, wParam, lParam);
    return FaceAnswer<int>("IMissionWindows::MissionWindowProc", {}, msg, wParam, lParam);
}

void CFakeMissionWindows::RenderMissionWindow()
{
    NoteFaceCall("IMissionWindows::RenderMissionWindow");
}

void CFakeMissionWindows::RenderQuestProgress()
{
    NoteFaceCall("IMissionWindows::RenderQuestProgress");
}

// Starts no clock: IsCountdownRunning stays at its own answer, 0 by default, and
// GetCountdownSeconds doesn't run down with time.
void CFakeMissionWindows::StartCountdown(int32_t minutes, int32_t elapsed, const char* questName)
{
    NoteFaceCall("IMissionWindows::StartCountdown", minutes, elapsed, questName);
}

void CFakeMissionWindows::StopCountdown()
{
    NoteFaceCall("IMissionWindows::StopCountdown");
}

float CFakeMissionWindows::GetCountdownSeconds() const
{
    return FaceAnswer<float>("IMissionWindows::GetCountdownSeconds", {});
}

int CFakeMissionWindows::IsCountdownRunning() const
{
    return FaceAnswer<int>("IMissionWindows::IsCountdownRunning", 0);
}

// The seconds are noted but not stored for GetCountdownSeconds, so a test sets that answer itself
// when it needs a certain time left.
void CFakeMissionWindows::SetCountdownSeconds(float seconds)
{
    NoteFaceCall("IMissionWindows::SetCountdownSeconds", seconds);
}

// Doesn't call NextPhase on the tutorial, so the entry to look for is this IMissionWindows key,
// not "ITutorial::NextPhase". TutorialRestartPhase likewise leaves RestartPhase uncalled.
void CFakeMissionWindows::TutorialNextPhase()
{
    NoteFaceCall("IMissionWindows::TutorialNextPhase");
}

void CFakeMissionWindows::TutorialRestartPhase()
{
    NoteFaceCall("IMissionWindows::TutorialRestartPhase");
}

void CFakeMissionWindows::TutorialLessonMenu()
{
    NoteFaceCall("IMissionWindows::TutorialLessonMenu");
}

IOperatorWindow* CFakeMissionWindows::OperatorWindow()
{
    return operatorWindowFace;
}

CGameDataEntry* CFakeMissionWindows::FindOperatorImage(std::string_view name) const
{
    // An archive, when set, has the final word: whatever its Find returns goes back to the caller,
    // and the answer below isn't tried as a second choice. To choose the image through FaceAnswer,
    // leave operatorArchive null.
    if (operatorArchive) return operatorArchive->Find(name);
    return FaceAnswer<CGameDataEntry*>("IMissionWindows::FindOperatorImage", {}, name);
}

void CFakeMissionWindows::ShowFirstOperatorMessage()
{
    NoteFaceCall("IMissionWindows::ShowFirstOperatorMessage");
}

// The map number goes along to FaceAnswer, and the default is false, so a map isn't treated as an
// operator map unless a test says so.
bool CFakeMissionWindows::IsOperatorMap(uint16_t map) const
{
    return FaceAnswer<bool>("IMissionWindows::IsOperatorMap", {}, map);
}

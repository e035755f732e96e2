#pragma once
// The tutorial controller and the mission windows as the lower folders reach them. The tutorial
// runs the flight-school lessons in place of the own craft's frame; the world reads the lesson it
// runs and tells it what the pilot did.

#include "faces/Window.h"
#include "platform/D3DTypes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>

class CDateTime;
class CGameDataEntry;
class CMapObject;

class ITutorial
{
public:
    virtual ~ITutorial() = default;

    virtual HRESULT InitDeviceObjects() = 0;
    virtual HRESULT RestoreDeviceObjects() = 0;
    virtual HRESULT InvalidateDeviceObjects() = 0;
    virtual HRESULT DeleteDeviceObjects() = 0;
    // 2 when consumed, 1 when not.
    virtual int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) = 0;
    // Runs the lessons in place of the own craft's frame.
    virtual void Tick(float elapsed) = 0;
    // Draws the lesson over the interface.
    virtual void Render() = 0;

    // Runs at all; runs its lessons (the only running mode so far).
    virtual bool IsRunning() const = 0;
    virtual bool IsLessonRunning() const = 0;
    // Starts the lessons on the tutorial map; ends a running tutorial and marks it finished.
    virtual void Begin() = 0;
    virtual void End() = 0;
    // Marks it finished as End does, and only that: the select screen's skip, before any lesson.
    virtual void MarkLeft() = 0;
    // The whole in-game interface is shown during a lesson; the interface takes input during a
    // lesson only in phase 2; the world is ticked only while it is released.
    virtual bool IsInterfaceShown() const = 0;
    virtual int GetPhase() const = 0;
    virtual bool IsWorldReleased() const = 0;
    // The prologue's operator message is still to be shown.
    virtual int GetPlayPrologue() const = 0;
    virtual void SetPlayPrologue(int play) = 0;
    // 1 once the tutorial has ended, until the next map or building takes the pilot on.
    virtual int GetJustEnded() const = 0;
    virtual void ClearJustEnded() = 0;
    // 1 while the tutorial asks the game main to open the help window (each lesson set-up does);
    // the game main clears it once it did.
    virtual int GetHelpWindowRequest() const = 0;
    virtual void ClearHelpWindowRequest() = 0;

    // The lesson that runs and what the own craft reads of it.
    virtual int GetLesson() const = 0;
    // The lesson's step (0) and phase (1).
    virtual int GetStepWord(int index) const = 0;
    // Camera shakes advance outside a lesson or while the lesson's step state is 1.
    virtual int GetLessonStepState() const = 0;
    // The landed craft may not taxi; the lesson holds the craft in place (1).
    virtual bool IsTaxiLocked() const = 0;
    virtual int GetHold() const = 0;
    // Hits on the own craft are not reported.
    virtual bool IsProtecting() const = 0;
    // What the pilot did in a lesson: the side keys, a stop left by accelerating, the rolls, the
    // gate of lesson 10, the primary weapon, a secondary shot.
    virtual void MarkSideKeyUsed(bool left) = 0;
    virtual void MarkResumed() = 0;
    virtual void MarkRollDone(bool left) = 0;
    virtual void MarkGatePassed() = 0;
    virtual void MarkPrimaryUsed() = 0;
    virtual void CountSecondaryShot() = 0;

    // The gates of the lessons: passed (first lesson), registered with their map object (the map's,
    // not owned), and their active word at a position (0 when there is none); drawn and collided
    // with while the words are 1.
    virtual void PassGate(const D3DVECTOR& position) = 0;
    virtual void AddGate(const D3DVECTOR& position, CMapObject* object) = 0;
    virtual int IsGateActive(float x, float y, float z) const = 0;
    virtual int GetGateDrawing() const = 0;
    virtual int GetGateCollision() const = 0;
    // The first active gate's flag word (0 when none) and its position (zero when none), which the
    // target HUD points to in the first lessons.
    virtual int HasActiveGate() const = 0;
    virtual D3DVECTOR GetActiveGatePosition() const = 0;
    // The weapon lessons' aiming flag: the centre reticle shows during a lesson only while it is set.
    virtual int IsAimingEnabled() const = 0;
    // Where the target HUD drew the locked target's edge arrow (the lesson that teaches it).
    virtual void SetTargetArrowPoint(int x, int y) = 0;
    // A lesson's target monster was destroyed.
    virtual void OnTutorialMonsterDead(uint16_t clientIndex) = 0;
    // The operator guide's buttons: the next phase, the step again, another lesson (0: the menu;
    // returns the lesson that ran before).
    virtual void NextPhase() = 0;
    virtual void RestartPhase() = 0;
    virtual int StartLesson(int lesson, int phase) = 0;
    // The server's result of a lesson (id = lesson x 100); false for an id that names no lesson.
    virtual bool SetLessonResult(int32_t lesson, uint8_t result) = 0;
};

class CQuestInfo;

// The announcer: the operator's messages, guides and war announcements.
class IOperatorWindow : public IWindow
{
public:
    // Shows an operator message of a kind; `on` 0 ends the current one.
    virtual void ShowOperator(int on, int kind, int data) = 0;
    // The same with the guide's text (kind 4 shows the text as its page).
    virtual void ShowOperatorText(int on, int kind, const char* text) = 0;
    // The per-frame step of the game state.
    virtual void TickState(int state) = 0;
    // The guide and the talk window, drawn with the layered windows.
    virtual void RenderGuide() = 0;
    virtual void RenderTalk() = 0;
    virtual void SetEnabled(int on) = 0;
    // Ends the operator message once its voice-over has finished.
    virtual void EndVoice() = 0;
    virtual int HasWarRecords() const = 0;
    // Announcer entries wait in its queue.
    virtual bool HasQueuedMessages() const = 0;
    // A nation's mothership appeared (side 10 or 11) with that much war time left.
    virtual void ShowMothershipNotice(uint8_t side, int hours, int minutes) = 0;
    // The strategic points it counts down: their number, and one's map, time and territory map
    // (outputs untouched for an index outside the list).
    virtual int GetStrategicPointCount() const = 0;
    virtual void GetStrategicPoint(int index, uint16_t& map, CDateTime& time, uint16_t& territory) const = 0;
    // A strategic point appeared on a map of a nation's territory (1000 to 2999), standing until
    // the end time plus one hour; kept until the server's clock is known.
    virtual void ShowStrategicPointNotice(int32_t map, int32_t territory, const char* text,
                                          const CDateTime& end) = 0;
    // The strategic points of that map are gone.
    virtual void RemoveStrategicPoint(uint16_t map) = 0;
    // The talk box with one text, or one line per text.
    virtual void ShowText(const char* text) = 0;
    virtual void ShowTextList(std::span<const std::string> texts) = 0;
    // A mission's rewards: experience, bonus stat points and (item number, count) pairs.
    virtual void ShowMissionComplete(int32_t experience, int32_t bonusPoints,
                                     std::span<const std::pair<int32_t, int32_t>> items) = 0;
    // The own nation's war declaration changed: the declared date (year in the low 16 bits, month,
    // day), the time (hour, minute), given up or not, and the changes left.
    virtual void ShowWarDeclaration(uint32_t packedDate, uint32_t packedTime, int giveUp,
                                    int remainingChanges) = 0;
};

class IMissionWindow : public IWindow
{
public:
    virtual void RefreshMissionMaster() = 0;
    virtual void PlaceMentorWindow(int32_t id) = 0;
    // Starts a mission or quest (the start question's answer); 0 when a check refused it.
    virtual int StartMission(int32_t quest) = 0;

    // The master window shown or hidden (with its sound), opened on a quest, and its selection.
    virtual void ShowMissionMaster(int show, int withSound) = 0;
    virtual int IsMasterShown() const = 0;
    virtual void OpenMissionMaster(int withSound, int32_t quest) = 0;
    virtual void SelectMissionOnMap(int32_t quest) = 0;
    // The quest the master window offered a formation for.
    virtual int32_t GetMasterSelection() const = 0;
    // The popup offering a quest; the nation choice with its two shares.
    virtual void ShowMissionPopup(int show, int32_t quest) = 0;
    virtual void ShowNationChoice(int show, float secondShare, float firstShare) = 0;
    // The game main's mission flags: the start question for a pending quest, the completion check.
    virtual void SetStartPrompt(int on) = 0;
    virtual void SetPendingQuest(const CQuestInfo* quest) = 0;
    virtual void SetCompletionCheck(int on) = 0;
    virtual void SendQuestSuccess(int32_t quest) = 0;
    // The next scenario mission for the level (and the key quest's episode, -1 for any): 1 and
    // its index in `quest`, or 0.
    virtual int FindNextMission(int level, int32_t keyQuest, int32_t& quest) = 0;
    virtual void SetPendingPopupQuest(int32_t quest) = 0;
    virtual int32_t GetPendingPopupQuest() const = 0;
    // The mission being flown (0 for a plain sortie), read by the own craft.
    virtual void SetMissionQuest(int32_t quest) = 0;
    virtual int32_t GetMissionQuest() const = 0;
    // A map was loaded: the sortie buttons are placed again.
    virtual void ResetButtonCache() = 0;
    // The goal progress over the game view.
    virtual void RenderGoalProgress() = 0;
};

class CGameData;
class CUIWindow;

// What the city quest window asks of the city screen that owns it.
class ICityQuestOwner
{
public:
    virtual ~ICityQuestOwner() = default;
    // The NPC number of the building the pilot is in; false while in none.
    virtual bool FindCurrentNpc(int32_t& npc) const = 0;
    // The city screen's mission text pane: emptied first (append 0) or continued under a heading.
    virtual void ShowMissionGoal(const char* text, int append) = 0;
};

// The quest counter of the mission buildings (kinds 6 and 12), filled by the quest manager.
class ICityQuestWindow
{
public:
    virtual ~ICityQuestWindow() = default;
    virtual void Reset() = 0;
    // A completed quest is not listed.
    virtual void AddQuest(const CQuestInfo& quest) = 0;
    virtual int GetQuestCount() const = 0;
    // The row of the last finish request or abandon question is no longer marked in progress.
    virtual void ClearPendingMark() = 0;
};

class IMissionWindows
{
public:
    virtual ~IMissionWindows() = default;

    // The windows it hands out; null where the window does not exist.
    virtual ITutorial* Tutorial() = 0;
    virtual IMissionWindow* MissionWindow() = 0;
    // The announcer, made and unmade with the game screen's windows.
    virtual IOperatorWindow* OperatorWindow() = 0;
    // The city quest window, made for the city screen, which owns it and hands it its archive;
    // it implements ICityQuestWindow.
    virtual std::unique_ptr<CUIWindow> CreateCityQuestWindow(ICityQuestOwner& owner, CGameData* archive) = 0;

    // Missions as the game screen shows them; nothing while its windows do not exist.
    virtual void SetMissionStartPrompt(int on) = 0;
    virtual void SetPendingMission(const CQuestInfo* quest) = 0;
    virtual void SetMissionRefresh(int on) = 0;
    // A mission that ends in the nation choice is running.
    virtual void SetMissionActive(int on, uint32_t a, uint32_t b) = 0;
    virtual int IsMissionActive() const = 0;
    virtual void RefreshAvailableMissions(int32_t level, int32_t quest) = 0;
    virtual void UpdateMissionList(int32_t flag) = 0;
    // Shown or hidden; with sound, 80 on showing and 88 on hiding at the own craft.
    virtual void ShowMissionMaster(int32_t show, int32_t withSound) = 0;
    // The mission master shown or hidden, brought to the front.
    virtual void ToggleMissionMaster() {}
    virtual void SelectMissionOnMap(int32_t index) = 0;
    virtual void RefreshMissionState() = 0;
    // The quest map of the running mission, 0 when none.
    virtual int32_t GetMissionQuestMap() const = 0;
    // The pilot sorties from the city on a mission (its quest index) or a plain sortie (0).
    virtual void OnMissionStarted(int32_t quest) = 0;
    // The mission help window is open: the own craft stops.
    virtual int IsMissionHelpOpen() const = 0;
    // The terrain's notice at a map load: the mission window's selection is reset.
    virtual void ResetMissionSelection() = 0;
    // The interface's passes over the mission window, at its place in the window list.
    virtual int MissionWindowProc(UINT msg, WPARAM wParam, LPARAM lParam) = 0;
    virtual void RenderMissionWindow() = 0;
    virtual void RenderQuestProgress() = 0;

    // Countdown of a quest's time limit (minutes, of which `elapsed` seconds have passed), which
    // the mission window counts down and shows with the goals.
    virtual void StartCountdown(int32_t minutes, int32_t elapsed, const char* questName) = 0;
    virtual void StopCountdown() = 0;
    virtual float GetCountdownSeconds() const = 0;
    virtual int IsCountdownRunning() const = 0;
    virtual void SetCountdownSeconds(float seconds) = 0;

    // The operator guide's buttons on the tutorial: the next phase, the step again, the lesson menu.
    virtual void TutorialNextPhase() = 0;
    virtual void TutorialRestartPhase() = 0;
    virtual void TutorialLessonMenu() = 0;

    // The announcer's services: a picture of its archive ("operator.tex"; null without the archive
    // or the entry), the prologue's first message, and the maps it lists.
    virtual CGameDataEntry* FindOperatorImage(std::string_view name) const = 0;
    virtual void ShowFirstOperatorMessage() = 0;
    virtual bool IsOperatorMap(uint16_t map) const = 0;
};

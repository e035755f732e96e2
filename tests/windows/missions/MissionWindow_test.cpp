// The mission window and its popup and NPC: take-off checks, starting missions, the time limit,
// the popup's slide and typing, the mentor popup and the NPC's animations.
#include "windows/missions/MissionWindow.h"

#include "data/QuestInfo.h"
#include "platform/Cursor.h"
#include "platform/Messages.h"
#include "windows/missions/MissionHelpWindow.h"
#include "windows/missions/MissionMentorWindow.h"
#include "windows/missions/MissionNpcAnimation.h"
#include "windows/missions/MissionPopupWindow.h"
#include "windows/missions/MissionTestHost.h"
#include "windows/missions/MissionTextBox.h"

#include <gtest/gtest.h>

using mission_test::CRecordingMissionHost;
using mission_test::CScopedQuests;

namespace
{
// These bits match the slots the host's IsEquipped reads: a part in slot 5 is 1 << 5.
constexpr int kRadar = 1 << 0, kArmour = 1 << 5, kEngine = 1 << 6;

// The window is declared last, so the host and the quests are in place when it is constructed and
// still there when it is destroyed.
class MissionWindowTest : public testing::Test
{
protected:
    // Only the first device step is done here. Tests that click or type also call
    // RestoreDeviceObjects themselves.
    MissionWindowTest() { window.InitDeviceObjects(); }
    // Ticks the window with a fixed frame time.
    void Run(int ticks, float frame = 0.02f)
    {
        // The windows read this through ElapsedTime, so the simulated time is ticks times frame:
        // Run(59, 0.1f) passes 5.9 seconds without any real waiting.
        host.frame = frame;
        for (int tick = 0; tick < ticks; ++tick)
            window.Tick();
    }

    CRecordingMissionHost host;
    // Quest 5 has no start condition and seven kill goals. Quest 6 needs level 30 and two party
    // members, which makes it the refused or party case. Quest 112 is the one whose start leads to
    // the nation choice.
    CScopedQuests quests{
        "quest(5) { BASIC_INFO { QUEST_INDEX = 5; QUEST_NAME = 'First'; QUEST_KIND = 2; QUEST_END_TYPE = 1;\n"
        "  QUEST_NPC_INFO { PRE_TALK = 'Pilot, the drones are back.'; }; }; START_ACTION { S_START_MAP_INDEX = 3001; };\n"
        "  COMPLETION_REQ { C_REQ_MONSTER = 2001002 (1); C_REQ_MONSTER = 2001002 (2); C_REQ_MONSTER = 2001002 (3);\n"
        "    C_REQ_MONSTER = 2001002 (4); C_REQ_MONSTER = 2001002 (5); C_REQ_MONSTER = 2001002 (6);\n"
        "    C_REQ_MONSTER = 2001002 (7); }; };\n"
        "quest(6) { BASIC_INFO { QUEST_INDEX = 6; QUEST_NAME = 'Second'; QUEST_KIND = 2; QUEST_END_TYPE = 3; "
        "QUEST_PARTY_MEMBERS = 2; }; START_REQ { S_REQ_LEVEL = (30 ~); }; };\n"
        "quest(112) { BASIC_INFO { QUEST_INDEX = 112; QUEST_NAME = 'Choice'; QUEST_END_TYPE = 4; }; };\n"};
    CMissionWindow window;
};
} // namespace

TEST_F(MissionWindowTest, SortieReadinessNamesWhatIsMissing)
{
    struct CASE
    {
        int equipped, dead, blocked;
        int ready;
        std::vector<std::string> lines;
    };
    // A missing radar only warns, while a missing engine or armour refuses. With nothing fitted
    // the radar and engine lines appear but no armour line, because the engine is checked first
    // and its refusal ends the check. A dead craft and a blocked take-off share one line.
    const CASE cases[] = {
        {kRadar | kArmour | kEngine, 0, 0, 1, {}},
        {kArmour | kEngine, 0, 0, 1, {"没有安装雷达"}},
        {0, 0, 0, 0, {"没有安装雷达", "引擎未安装,无法执行"}},
        {kRadar | kEngine, 0, 0, 0, {"装甲未安装,无法执行"}},
        {kRadar | kArmour | kEngine, 1, 0, 0, {"无法出击"}},
        {kRadar | kArmour | kEngine, 0, 1, 0, {"无法出击"}},
    };
    for (const CASE& c : cases)
    {
        host.equipped = c.equipped;
        host.dead = c.dead;
        host.blocked = c.blocked;
        // Lines add up across calls, so each case needs an empty list to compare its own.
        host.lines.clear();
        EXPECT_EQ(window.CheckSortieReady(), c.ready) << c.equipped;
        EXPECT_EQ(host.lines, c.lines) << c.equipped;
    }
    // The open nation choice refuses without a line.
    host.equipped = kRadar | kArmour | kEngine;
    // Every other ground for refusal is removed, so the 0 below can only come from the open
    // choice.
    host.dead = host.blocked = 0;
    host.lines.clear();
    window.ShowNationChoice(1, 40.0f, 60.0f);
    EXPECT_EQ(window.CheckSortieReady(), 0);
    EXPECT_TRUE(host.lines.empty());
    // The shares come back crossed over: the last argument, 60, is ratio 1 and the middle one, 40,
    // is ratio 2.
    EXPECT_FLOAT_EQ(window.GetNationRatio1(), 60.0f);
}

TEST_F(MissionWindowTest, APlainSortieWaitsForTheQuestTheGateMapNames)
{
    // The sortie is held back only when map 3002 has a record, that record names a quest, the
    // quest is defined and the pilot has not completed it. If any of these links is absent, the
    // sortie goes ahead; quest 77, for instance, is not in the script.
    struct CASE
    {
        const char* what;
        bool gateMap;
        int32_t required;
        uint8_t state; // 0: never taken
        bool flies;
    } cases[] = {
        {"no record of map 3002", false, 5, 0, true},
        {"the gate names no quest", true, 0, 0, true},
        {"the gate's quest is not defined", true, 77, 0, true},
        {"the gate's quest never taken", true, 5, 0, false},
        {"the gate's quest still running", true, 5, QUEST_STATE_IN_PROGRESS, false},
        {"the gate's quest completed", true, 5, QUEST_STATE_COMPLETED, true},
    };
    // A full set of parts keeps the readiness check from refusing, so the gate alone decides each
    // case.
    host.equipped = kRadar | kArmour | kEngine;
    for (const CASE& test : cases)
    {
        host.maps.clear();
        if (test.gateMap)
        {
            MAP_INFO gate{};
            gate.MapNum = 3002;
            // WarpValue holds the index of the quest that has to be completed, with 0 for none.
            gate.WarpValue = test.required;
            host.maps[3002] = gate;
        }
        // The cases share one quest manager, so the record left by the case before is removed.
        // State 0 then really means that the pilot has no record of the quest.
        quests->RemoveCharacterQuest(5);
        if (test.state) quests.SetState(5, test.state);
        host.sorties.clear();
        host.boxes.clear();
        window.OnSortie();
        EXPECT_EQ(host.sorties.size(), test.flies ? 1u : 0u) << test.what;
        // The box is checked only for refused sorties; its text carries the name of quest 5, not
        // its index.
        if (test.flies) continue;
        ASSERT_EQ(host.boxes.size(), 1u) << test.what;
        EXPECT_EQ(host.boxes[0].text, "'First'任务完成后可以出击!");
        EXPECT_EQ(host.boxes[0].type, 39);
    }
}

TEST_F(MissionWindowTest, StartingAMissionChecksTheFormationAndTheNationChoice)
{
    // Being in a formation refuses only with a line. The single entry expected in host.sequences
    // further down also proves that this first call started nothing.
    host.formationState = 1;
    EXPECT_EQ(window.StartMission(112), 0);
    EXPECT_EQ(host.lines, (std::vector<std::string>{"编队状态无法选择势力"}));
    host.formationState = 0;
    EXPECT_EQ(window.StartMission(112), 1);
    // For quest 112 a start means running the image sequence with the quest's index as its last
    // value.
    EXPECT_EQ(host.sequences, (std::vector<std::string>{"Influence.tex:112"}));
    EXPECT_EQ(host.fronts, (std::vector<int>{6}));
    // Index 0 names no quest and is refused.
    EXPECT_EQ(window.StartMission(0), 0);
}

TEST_F(MissionWindowTest, TheNationChoiceIsShownWithItsSharesAndItsTexts)
{
    CInfluenceSelectWindow* choice = window.GetNationChoiceWindow();
    ASSERT_NE(choice, nullptr);
    window.ShowNationChoice(1, 60.0f, 40.0f);
    EXPECT_EQ(window.IsNationChoiceShown(), 1);
    EXPECT_FLOAT_EQ(window.GetNationRatio1(), 40.0f);
    EXPECT_FLOAT_EQ(window.GetNationRatio2(), 60.0f);
    EXPECT_FALSE(choice->GetLines(0).empty()) << "showing it fills both columns";
    EXPECT_FALSE(choice->GetLines(1).empty());
    window.ShowNationChoice(0, 0.0f, 0.0f);
    EXPECT_EQ(window.IsNationChoiceShown(), 0);
}

TEST_F(MissionWindowTest, ThePopupAndTheMasterWindowCloseEachOther)
{
    // The windows exclude each other in both directions: opening either one hides the other
    // without a separate call.
    window.ShowMissionMaster(1, 0);
    EXPECT_TRUE(window.IsMasterShown());
    window.ShowMissionPopup(1, 5);
    EXPECT_FALSE(window.IsMasterShown());
    EXPECT_TRUE(window.IsPopupShown());
    window.ShowMissionMaster(1, 1);
    EXPECT_FALSE(window.IsPopupShown());
    window.ShowMissionMaster(0, 1);
    // Exactly two sounds are expected over the four calls, so a sound added to either automatic
    // close would fail here.
    EXPECT_EQ(host.sounds, (std::vector<int>{80, 88}));
}

TEST_F(MissionWindowTest, TheTimeLimitEndsOnlyFiveSecondsPastZero)
{
    // Quest 6 is the party quest, so the time-out takes the path that shows no notice.
    quests.SetState(6, QUEST_STATE_IN_PROGRESS);
    host.countdownRunning = 1;
    host.countdown = 1.0f;
    // 59 ticks of 0.1 take the countdown from 1.0 to about -4.9, still within the five seconds of
    // grace. The three ticks that follow bring it to about -5.2. Neither check sits on -5.0
    // itself, where float rounding could decide the result.
    Run(59, 0.1f);
    EXPECT_EQ(host.countdownRunning, 1);
    Run(3, 0.1f);
    EXPECT_EQ(host.countdownRunning, 0);
    // A party quest judged at the time-out asks the server instead of a notice.
    EXPECT_TRUE(host.notices.empty());
}

TEST_F(MissionWindowTest, TheStartQuestionWaitsForThePendingQuestsConditions)
{
    window.SetPendingQuest(quests->FindQuestInfo(6));
    // The prompt is a standing request that the tick looks at again each time. At level 10 quest 6
    // is out of reach, so the request stays at 1 and no box appears.
    window.SetStartPrompt(1);
    Run(1);
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_EQ(window.GetStartPrompt(), 1);
    host.own.Level = 30;
    Run(1);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "开始Second任务吗?");
    EXPECT_EQ(host.boxes[0].type, 85);
    // The box carries the quest's index, so the answer can be tied to quest 6.
    EXPECT_EQ(host.boxes[0].param1, 6);
    // Asking clears the request, which keeps later ticks from opening the same box again.
    EXPECT_EQ(window.GetStartPrompt(), 0);
}

TEST_F(MissionWindowTest, NextMissionIsTheFirstOpenScenarioWithinReach)
{
    int32_t next = 0;
    // The result says whether a mission was found, and its index comes back through next. Quest 5
    // has no level requirement, so level 10 is enough.
    EXPECT_EQ(window.FindNextMission(10, -1, next), 1);
    EXPECT_EQ(next, 5);
    quests.SetState(5, QUEST_STATE_COMPLETED);
    // With quest 5 completed, quest 6 is the next scenario but needs level 30. Quest 112 has no
    // level requirement and is still not offered.
    EXPECT_EQ(window.FindNextMission(10, -1, next), 0);
    EXPECT_EQ(window.FindNextMission(30, -1, next), 1);
    EXPECT_EQ(next, 6);
    // The same level finds quest 6 when the second argument is -1, but 999 rules it out.
    EXPECT_EQ(window.FindNextMission(30, 999, next), 0);
}

TEST_F(MissionWindowTest, PopupSlidesInTenStepsThenTypesALineEveryTenthOfASecond)
{
    // The goal lines take the monster's name from the host, so it has to be registered before the
    // popup builds them.
    host.AddMonster(2001002, "Wasp");
    CMissionPopupWindow& popup = *window.GetPopup();
    // A quest the script does not define is answered with null.
    EXPECT_EQ(popup.SetQuest(404), nullptr);
    popup.RestoreDeviceObjects();
    window.ShowMissionPopup(1, 5);
    ASSERT_EQ(popup.GetQuest(), 5);
    const size_t body = popup.GetBodyLines().size();
    ASSERT_EQ(body, 12u); // heading, talk, spacer; goal heading, seven monsters, spacer
    EXPECT_TRUE(popup.IsSliding());
    // The slide survives ten ticks and ends on the eleventh.
    Run(10, 0.09f);
    EXPECT_TRUE(popup.IsSliding());
    Run(1, 0.09f);
    EXPECT_FALSE(popup.IsSliding());
    // The first typing step shows two lines: twelve lines take eleven steps.
    Run(10, 0.11f);
    EXPECT_TRUE(popup.IsTyping());
    // A wheel turn over the text scrolls it; every typed line brings the text back to its top.
    SetCursorPos(static_cast<int>(popup.GetLeft()) + 300, static_cast<int>(popup.GetTop()) + 50);
    // The message carries 0 as its position, so the popup has to find the pointer through the
    // cursor set above. A delta of -120 is one notch towards the user and moves the text down by
    // one line.
    EXPECT_EQ(popup.WndProc(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0), 2);
    EXPECT_EQ(popup.GetTextBox()->GetFirstLine(), 1);
    Run(1, 0.11f);
    EXPECT_FALSE(popup.IsTyping());
    EXPECT_EQ(popup.GetTextBox()->GetBodyLines().size(), body);
    EXPECT_EQ(popup.GetTextBox()->GetFirstLine(), 0);
}

TEST_F(MissionWindowTest, PopupStartHidesItAndStartsTheMission)
{
    // No tick runs in this test, so the popup is still at the beginning of its slide. That is why
    // the click position below is raised by GetHiddenRows.
    window.ShowMissionPopup(1, 112);
    window.GetPopup()->RestoreDeviceObjects();
    // Without pictures the buttons are 1 x 1 at their corners.
    const LPARAM start = MAKELPARAM(static_cast<WORD>(window.GetPopup()->GetLeft() + 555),
                                    static_cast<WORD>(window.GetPopup()->GetTop() + 150 - window.GetPopup()->GetHiddenRows()));
    // The button acts on the release, and it needs the press on the same spot first, so both
    // messages go through the owning window.
    EXPECT_EQ(window.WndProc(WM_LBUTTONDOWN, 0, start), UI_MESSAGE_CONSUMED);
    EXPECT_EQ(window.WndProc(WM_LBUTTONUP, 0, start), UI_MESSAGE_CONSUMED);
    EXPECT_FALSE(window.IsPopupShown());
    // The popup's button ends in the same image sequence as a direct StartMission(112).
    EXPECT_EQ(host.sequences, (std::vector<std::string>{"Influence.tex:112"}));
    EXPECT_EQ(host.sounds, (std::vector<int>{55}));
}

// OK registers the pilot as a mentor and closes the invitation, cancel only closes it, and a closed
// invitation takes no click, even on its OK button's spot.
TEST_F(MissionWindowTest, MentorPopupOkRegistersCancelClosesAndAClosedOneTakesNothing)
{
    CMissionMentorWindow& mentor = *window.GetMentor();
    window.RestoreDeviceObjects();
    // The invitation is 517 by 245 and centred on the screen, with whole-number halves. The button
    // offsets below are measured from this corner.
    const int left = (static_cast<int>(MissionScreenWidth()) - 517) / 2;
    const int top = (static_cast<int>(MissionScreenHeight()) - 245) / 2;
    // Without pictures the buttons are 1 x 1 at their corners.
    const LPARAM ok = MAKELPARAM(static_cast<WORD>(left + 193), static_cast<WORD>(top + 209));
    const LPARAM cancel = MAKELPARAM(static_cast<WORD>(left + 261), static_cast<WORD>(top + 209));
    const auto click = [&](LPARAM at)
    {
        // The messages go straight to the popup, which reports them as not consumed even when a
        // button acts. The effect therefore has to be read from IsOpen and host.secrets.
        for (const UINT msg : {WM_LBUTTONDOWN, WM_LBUTTONUP})
            EXPECT_EQ(mentor.WndProc(msg, 0, at), UI_MESSAGE_NOT_CONSUMED) << "the owner offers it on";
    };
    click(ok);
    EXPECT_TRUE(host.secrets.empty()) << "closed";

    window.PlaceMentorWindow(1);
    EXPECT_TRUE(mentor.IsOpen());
    click(cancel);
    EXPECT_FALSE(mentor.IsOpen());
    EXPECT_TRUE(host.secrets.empty());

    window.PlaceMentorWindow(1);
    click(ok);
    EXPECT_FALSE(mentor.IsOpen());
    // A single entry also shows that the click while closed and the cancel registered nothing.
    EXPECT_EQ(host.secrets, (std::vector<int>{1}));
}

// Once the scroll has reached its end the last body line stands in the last slot: the title slot
// does not count among the lines shown at once.
TEST_F(MissionWindowTest, PopupTextScrollsToItsLastBodyLine)
{
    host.AddMonster(2001002, "Wasp");
    CMissionPopupWindow& popup = *window.GetPopup();
    popup.RestoreDeviceObjects();
    window.ShowMissionPopup(1, 5);
    // Eleven ticks finish the slide and eleven more type all twelve lines. Scrolling has to wait
    // for that, because each typed line would set the text back to its top.
    Run(11, 0.09f);
    Run(11, 0.11f);
    ASSERT_FALSE(popup.IsTyping());
    const std::vector<std::string> body = popup.GetBodyLines();
    ASSERT_EQ(body.size(), 12u);
    SetCursorPos(static_cast<int>(popup.GetLeft()) + 300, static_cast<int>(popup.GetTop()) + 50);
    // Ten turns are more than the text can scroll, so the position has to stop at its limit.
    for (int turn = 0; turn < 10; ++turn)
        popup.WndProc(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    const CMissionTextBox& box = *popup.GetTextBox();
    // Twelve body lines less the six shown at once leave 6 as the last possible first line.
    EXPECT_EQ(box.GetFirstLine(), 6);
    popup.Render();
    for (int slot = 1; slot <= 6; ++slot)
        EXPECT_EQ(std::string(box.GetSlotText(slot)), body[static_cast<size_t>(5 + slot)]) << "slot " << slot;
}

TEST(MissionNpcAnimationSet, TheOpeningLeadsToTheChosenFollowUp)
{
    CRecordingMissionHost host;
    host.frame = 0.13f; // one frame per tick
    CMissionNpcAnimationSet held, rested;
    // Start(1) chooses animation 2 as the follow-up and Start(0) chooses animation 1. Both sets
    // play the same opening first.
    held.Start(1);
    rested.Start(0);
    // Sixteen ticks at one frame each carry both sets past the opening and into their follow-ups.
    for (int tick = 0; tick < 16; ++tick)
    {
        held.Tick();
        rested.Tick();
    }
    EXPECT_EQ(held.GetAnimation(), 2);
    EXPECT_EQ(rested.GetAnimation(), 1);
    // A start during the opening only records the choice: it does not restart.
    CMissionNpcAnimationSet opening;
    opening.Start(0);
    opening.Tick();
    opening.Start(1);
    // One tick had reached frame 1; a restart would have put it back to 0.
    EXPECT_EQ(opening.GetFrame(), 1);
    for (int tick = 0; tick < 25; ++tick)
    {
        held.Tick();
        rested.Tick();
    }
    // The two follow-ups end differently: animation 2 stops on frame 24 and keeps it, while
    // animation 1 stops back on frame 0.
    EXPECT_EQ(held.GetFrame(), 24);
    EXPECT_FALSE(held.IsPlaying());
    EXPECT_EQ(rested.GetFrame(), 0);
    EXPECT_FALSE(rested.IsPlaying());
    // The overlay cycles whether the NPC plays or not.
    const int overlay = rested.GetOverlayFrame();
    rested.Tick();
    // The overlay has three frames, so frame 2 is followed by frame 0. The set has already stopped
    // playing here, which shows that the overlay does not depend on it.
    EXPECT_EQ(rested.GetOverlayFrame(), (overlay + 1) % 3);
}

TEST(MissionHelpWindow, StaysHiddenWithItsDeviceObjects)
{
    CRecordingMissionHost host;
    CMissionHelpWindow help(nullptr);
    // These are the button states straight after construction, before any device step has run.
    EXPECT_EQ((std::vector<int>{help.GetOkState(), help.GetNextState(), help.GetPreviousState()}),
              (std::vector<int>{3, 2, 2}));
    // The device steps run in pairs, init and restore, then invalidate and delete in reverse. The
    // window has to stay hidden after each half.
    help.InitDeviceObjects();
    help.RestoreDeviceObjects();
    EXPECT_EQ(help.IsShown(), 0);
    help.InvalidateDeviceObjects();
    help.DeleteDeviceObjects();
    EXPECT_EQ(help.IsShown(), 0);
}

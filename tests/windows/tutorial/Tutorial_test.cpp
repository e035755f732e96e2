// The tutorial controller: the lesson results the server reports, the gates, the countdown digits,
// the lesson menu and the pause panel, and a lesson driven from the menu to its completion against
// the scripted test server.
#include "windows/tutorial/Tutorial.h"

#include "engine/MapObject.h"
#include "engine/TerrainFiles.h"
#include "handlers/ItemStoreHandlers.h"
#include "handlers/ServerHandlers.h"
#include "net/FieldSocketManager.h"
#include "platform/ByteReader.h"
#include "platform/Messages.h"
#include "support/ConnectionManagerFixture.h"
#include "support/FakeInterfaceManager.h"
#include "support/FakeWindows.h"
#include "support/WindowScreenApp.h"
#include "world/MyGear.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
// Packs a position the way a mouse message's lParam carries it, x in the low word and y in the
// high word. The casts keep the low 16 bits of each, so (210, 500) goes in as 210 and 500 without
// y spilling over x.
LPARAM TutorialPoint(int x, int y)
{
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

// Spells out the 30 bytes expected for one summoned target, so the flow test can compare whole
// messages. The type goes out low byte first, which puts 0x3A second, where that test's filter
// looks for the group. The padding is part of the layout and has to match as well.
std::vector<uint8_t> TutorialSummonBody(uint16_t clientIndex, int32_t monster, int16_t x, int16_t y, int16_t z)
{
    orv::ByteWriter body;
    body.write(uint16_t{0x3A09}).write(clientIndex).pad(2).write(monster).write(int32_t{1}).write(uint8_t{1}).pad(3);
    body.write(int32_t{0}).write(x).write(y).write(z).pad(2);
    return body.release();
}

class TutorialController : public testing::Test
{
protected:
    // The controller is hooked into the fake windows before Begin, and the face record is cleared
    // last, so a test starts without the calls made during set-up.
    void SetUp() override
    {
        windows.missions.tutorialFace = &tutorial;
        tutorial.Begin();
        ResetFaceRecord();
    }
    CWindowScreenApp app{nullptr, 1024, 768};
    CFakeWindows windows;
    CTutorial tutorial;
};
} // namespace

TEST(TutorialResults, OnlyLessonIdsOfTheTenLessonsAreKept)
{
    CTutorial tutorial;
    struct CASE
    {
        int32_t id;
        bool kept;
        int lesson;
    };
    // The expected values fit a lesson number of id / 100 with the remainder dropped, accepted
    // from 1 to 10. 1099 still lands on lesson 10, while 50 gives 0 and 1100 gives 11, both out of
    // range.
    const CASE cases[] = {{100, true, 1}, {300, true, 3}, {1099, true, 10}, {0, false, 0},
                          {50, false, 0}, {1100, false, 0}, {-100, false, 0}};
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(tutorial.SetLessonResult(c.id, 7), c.kept);
        if (c.kept)
        {
            EXPECT_EQ(tutorial.GetLessonResult(c.lesson), 7);
        }
    }
    EXPECT_EQ(tutorial.GetLessonResult(2), 0) << "lessons not reported stay open";
    EXPECT_EQ(tutorial.AreLessonsDone(), 0);
}

TEST(TutorialGates, OnlyAnActiveGateIsPassedAndTheFirstOfTwinsClears)
{
    CTutorial tutorial;
    // The first two gates share one position, so a lookup by coordinates meets two entries. The
    // third differs in x and z, which lets the z comparison below tell which gate is being pointed
    // at.
    const D3DVECTOR at{4800.0f, 1450.0f, 5000.0f}, other{2900.0f, 1450.0f, 5970.0f};
    tutorial.AddGate(at, nullptr);
    tutorial.AddGate(at, nullptr);
    tutorial.AddGate(other, nullptr);
    EXPECT_EQ(tutorial.HasActiveGate(), 0);
    tutorial.PassGate(at);
    EXPECT_EQ(tutorial.IsGateActive(at.x, at.y, at.z), 0) << "an inactive gate is not passed";

    // One call opens both twins. Passing then closes one of them, and the two queries part:
    // IsGateActive answers for the first gate at the position, HasActiveGate for the whole list.
    tutorial.ActivateGate(at.x, at.y, at.z);
    EXPECT_EQ(tutorial.IsGateActive(at.x, at.y, at.z), 1);
    const D3DVECTOR pointed = tutorial.GetActiveGatePosition();
    EXPECT_EQ(pointed.z, at.z);
    tutorial.PassGate(at);
    EXPECT_EQ(tutorial.IsGateActive(at.x, at.y, at.z), 0) << "the first twin answers";
    EXPECT_EQ(tutorial.HasActiveGate(), 1) << "the second twin is still open";
    tutorial.DeactivateAllGates();
    EXPECT_EQ(tutorial.HasActiveGate(), 0);
    EXPECT_EQ(tutorial.IsGateActive(1.0f, 2.0f, 3.0f), 0) << "no gate there";
}

TEST(TutorialGates, TheActiveGateHandsOutItsMapObject)
{
    CTutorial tutorial;
    MAP_OBJECT_RECORD record{};
    record.ObjectNum = 3107400;
    // Both objects come from the same record and look alike, so the test compares addresses. The
    // second gate is the one opened, which means an answer that just took the first entry would
    // fail.
    CMapObject first(record), second(record);
    const D3DVECTOR at{4800.0f, 1450.0f, 5000.0f}, other{2900.0f, 1450.0f, 5970.0f};
    tutorial.AddGate(at, &first);
    tutorial.AddGate(other, &second);
    EXPECT_EQ(tutorial.GetActiveGateObject(), nullptr) << "no gate open";
    tutorial.ActivateGate(other.x, other.y, other.z);
    EXPECT_EQ(tutorial.GetActiveGateObject(), &second);
    tutorial.ClearGates();
    EXPECT_EQ(tutorial.GetActiveGateObject(), nullptr) << "the map's objects are forgotten with the gates";
}

TEST(TutorialCountdown, TenthsAreShownWithTheirPoint)
{
    struct CASE
    {
        float seconds;
        const char* shown;
    };
    // Tenths are cut off, not rounded: 4.95 holds 49 whole tenths and shows "4.9", and 0.04 holds
    // none. For 12345.0 the hundreds place would need 123, is held at 9, and the remaining 45.0
    // follows it.
    const CASE cases[] = {{3.0f, "3.0"}, {10.5f, "10.5"}, {0.04f, "0.0"}, {123.4f, "123.4"}, {4.95f, "4.9"},
                          {12345.0f, "945.0"}}; // the leading place shows its 9 at most
    for (const CASE& c : cases) EXPECT_EQ(CTutorial::CountdownText(c.seconds), c.shown) << c.seconds;
}

TEST_F(TutorialController, TheMenuSelectsRowsAndRefusesTheFinalLessonUntilTheOthersAreDone)
{
    // Clicks are given as offsets from the menu's own position, so the test does not depend on
    // where the menu sits on the screen.
    const POINT menu = tutorial.GetMenuPosition();
    const auto press = [&](UINT msg, int dx, int dy)
    { return tutorial.WndProc(msg, 0, TutorialPoint(menu.x + dx, menu.y + dy)); };
    struct CASE
    {
        int dy;
        int lesson;
    };
    // Offsets are in pixels below the menu's top edge; lesson 0 marks a height between the groups
    // of rows that belongs to no lesson. The last entry leaves lesson 10 selected for the START
    // checks that follow.
    const CASE rows[] = {{97, 2}, {70, 1}, {193, 0}, {240, 5}, {391, 0}, {430, 10}};
    for (const CASE& row : rows)
    {
        SCOPED_TRACE(row.dy);
        tutorial.WndProc(WM_LBUTTONDOWN, 0, TutorialPoint(0, 0));
        press(WM_LBUTTONDOWN, 30, row.dy);
        if (row.lesson)
        {
            EXPECT_EQ(tutorial.GetSelectedLesson(), row.lesson);
        }
    }
    EXPECT_EQ(tutorial.GetSelectedLesson(), 10);
    press(WM_LBUTTONDOWN, 200, 490);
    EXPECT_EQ(tutorial.GetMenuStartState(), 1);
    press(WM_LBUTTONUP, 200, 490);
    EXPECT_EQ(tutorial.GetMenuStartState(), 1) << "START stays pressed";
    EXPECT_EQ(tutorial.GetLesson(), 0) << "lesson 10 waits for lessons 1 to 9";

    // Ids 100 to 900 report lessons 1 to 9, the condition for the final lesson. The release after
    // this needs no new press, because START was left in its pressed state by the refused attempt.
    for (int id = 100; id <= 900; id += 100) tutorial.SetLessonResult(id, 1);
    press(WM_LBUTTONUP, 200, 490);
    EXPECT_EQ(tutorial.GetLesson(), 10);
    EXPECT_EQ(tutorial.GetStep(), 1);
    EXPECT_EQ(tutorial.GetPhase(), 1);
}

TEST_F(TutorialController, EscapeOpensThePausePanelOutsideTheMenuOnly)
{
    // 27 is the Escape key's virtual key code, and the panel reacts to its release. Begin leaves
    // the controller in the menu, which counts as lesson 0, so this first release opens nothing.
    tutorial.WndProc(WM_KEYUP, 27, 0);
    EXPECT_EQ(tutorial.IsPausePanelOpen(), 0) << "the menu has no pause panel";
    tutorial.StartLesson(3, 1);
    EXPECT_EQ(tutorial.WndProc(WM_KEYUP, 27, 0), 2);
    EXPECT_EQ(tutorial.IsPausePanelOpen(), 1);
    // The timer is read after the panel opens and compared exactly. A whole second of Tick would
    // show up at once if the lesson were still running.
    const float timer = tutorial.GetPhaseTimer();
    tutorial.Tick(1.0f);
    EXPECT_EQ(tutorial.GetPhaseTimer(), timer) << "the lesson stands still while the panel is open";
    tutorial.WndProc(WM_KEYUP, 27, 0);
    EXPECT_EQ(tutorial.IsPausePanelOpen(), 0);

    // Lesson 6 greys the lesson-menu row; a click on it does nothing.
    tutorial.StartLesson(6, 1);
    tutorial.Tick(0.1f);
    tutorial.WndProc(WM_KEYUP, 27, 0);
    EXPECT_EQ(tutorial.GetPauseRowState(3), 2);
    const POINT panel = tutorial.GetPausePanelPosition();
    // The panel's rows are 34 pixels apart, row 2 starting at 67 and row 3 at 101. The extra 10
    // puts the click inside the row and not on its edge.
    const LPARAM rowThree = TutorialPoint(panel.x + 40, panel.y + 101 + 10);
    tutorial.WndProc(WM_LBUTTONDOWN, 0, rowThree);
    tutorial.WndProc(WM_LBUTTONUP, 0, rowThree);
    EXPECT_EQ(tutorial.GetLesson(), 6);
    EXPECT_EQ(tutorial.IsPausePanelOpen(), 1);
    // Row 2 restarts the step and closes the panel.
    const LPARAM rowTwo = TutorialPoint(panel.x + 40, panel.y + 67 + 10);
    tutorial.WndProc(WM_LBUTTONUP, 0, rowTwo);
    EXPECT_EQ(tutorial.IsPausePanelOpen(), 0);
    EXPECT_EQ(tutorial.GetPhase(), 1);
}

// The application skips the interface manager's frame update while the tutorial runs: the lesson
// menu and lessons 6, 9 and 10 run it themselves, the other lessons leave it still.
TEST_F(TutorialController, TheMenuAndLessonsSixNineAndTenTickTheInterface)
{
    struct CCountingInterface : CFakeInterfaceManager
    {
        int ticks = 0;
        void TickWindows() override { ++ticks; }
    } manager;
    struct CASE
    {
        int lesson, ticks;
    };
    for (const CASE& c : {CASE{0, 1}, CASE{4, 0}, CASE{7, 0}, CASE{9, 1}})
    {
        SCOPED_TRACE(c.lesson);
        tutorial.StartLesson(c.lesson, 1);
        // The count is cleared after StartLesson, so what is compared is the work of the single
        // Tick below. Lesson 0 in the table is the menu.
        manager.ticks = 0;
        tutorial.Tick(0.05f);
        EXPECT_EQ(manager.ticks, c.ticks);
    }
}

// The help ticker runs in from the right at 100 pixels a second, its place the screen width less
// the distance, truncated as one value.
TEST_F(TutorialController, TheHelpTickerMovesByTheTruncatedDistance)
{
    // 0.005 s at 100 pixels a second is 0.5 pixel, and 1024 - 0.5 = 1023.5 truncates to 1023.
    // Truncating the distance first would give 0 and leave the ticker at 1024, so this tiny step
    // tells the two orders apart.
    tutorial.Tick(0.005f);
    EXPECT_EQ(tutorial.GetHelpTickerX(), 1023) << "1024 - 0.5";
}

TEST_F(TutorialController, NextPhaseStopsAtTheNextStepPhase)
{
    // Starts lesson 4 at its step 4. The first NextPhase reaches phase 5 and a second one stays
    // there, so repeated presses of the next button cannot run past it.
    tutorial.StartLesson(4, 4);
    tutorial.NextPhase();
    EXPECT_EQ(tutorial.GetPhase(), 5);
    tutorial.NextPhase();
    EXPECT_EQ(tutorial.GetPhase(), 5);
    // No lesson results have been reported here, so lesson 10 is still locked. A refused start
    // leaves the current lesson in place and returns its number.
    EXPECT_EQ(tutorial.StartLesson(10, 1), 4) << "refused, the lesson that ran is returned";
    EXPECT_EQ(tutorial.GetLesson(), 4);
}

// The shooting lesson from the menu: its start, its five targets and its completion reach the
// server as the bytes the server reads; the guide speaks the step and, at the end, sends the pilot
// on to the final lesson.
class TutorialFlow : public ManagerAgainstServers
{
protected:
    // The base set-up has to run first, because it provides the window and the server used by the
    // connection. Client index 7 turns up again in the expected summon messages.
    void SetUp() override
    {
        ManagerAgainstServers::SetUp();
        ASSERT_TRUE(orv::test::ConnectToServer(window, field, *main));
        gear.Pilot().Record().ClientIndex = 7;
        windows.missions.tutorialFace = &tutorial;
    }
    CWindowScreenApp app{nullptr, 1024, 768};
    CFieldSocketManager field{window.Handle()};
    CMyGear gear;
    CFakeWindows windows;
    CTutorial tutorial;
};

TEST_F(TutorialFlow, TheShootingLessonRunsFromTheMenuToTheFinalLesson)
{
    tutorial.Begin();
    tutorial.Tick(0.05f);
    tutorial.Tick(0.05f);
    EXPECT_EQ(tutorial.IsStartSent(), 0) << "the start waits for the item list";
    // Two ticks have passed without a start message. Once the inventory is marked as received, the
    // next tick sends it, so the start is retried from Tick and not lost.
    app.GetHandlers().ItemStore().SetInventoryReceived(TRUE);
    tutorial.Tick(0.05f);
    ASSERT_EQ(tutorial.IsStartSent(), 1);

    // Lessons 1 to 8 were done on an earlier visit.
    for (int id = 100; id <= 800; id += 100) tutorial.SetLessonResult(id, 1);
    const POINT menu = tutorial.GetMenuPosition();
    // Lessons 5 and up begin 231 pixels down the menu in rows of 32, so four rows further plus 5
    // pixels, 364 in all, falls on lesson 9.
    tutorial.WndProc(WM_LBUTTONDOWN, 0, TutorialPoint(menu.x + 40, menu.y + 231 + 4 * 32 + 5));
    ASSERT_EQ(tutorial.GetSelectedLesson(), 9);
    tutorial.WndProc(WM_LBUTTONUP, 0, TutorialPoint(menu.x + 210, menu.y + 500));
    ASSERT_EQ(tutorial.GetLesson(), 9);

    ResetFaceRecord();
    tutorial.Tick(0.05f);
    const std::vector<std::string> said = TakeFaceCallTexts();
    // Matching the beginning of the call is enough to recognise the instruction, and a count of
    // exactly one shows it is not spoken again within the tick.
    EXPECT_EQ(std::count_if(said.begin(), said.end(),
                            [](const std::string& call)
                            { return call.starts_with("IOperatorWindow::ShowOperatorText(1, 4, 这次是关于射击训练"); }),
              1)
        << "the step's instruction";
    EXPECT_EQ(tutorial.GetHint(CTutorial::HINT_LBUTTON), 1);
    EXPECT_EQ(tutorial.IsAimingEnabled(), 1);

    tutorial.NextPhase(); // the guide's next button
    tutorial.Tick(0.05f);
    EXPECT_EQ(tutorial.GetPhase(), 2);
    // Kills are reported between ticks, and the tick afterwards judges them. After one the lesson
    // stays in phase 2; the second moves it to phase 3, though five targets were summoned.
    tutorial.OnTutorialMonsterDead(10001);
    tutorial.Tick(0.05f);
    EXPECT_EQ(tutorial.GetPhase(), 2) << "one of five targets is not enough";
    tutorial.OnTutorialMonsterDead(10002);
    tutorial.Tick(0.05f);
    ASSERT_EQ(tutorial.GetPhase(), 3);
    tutorial.Tick(0.05f);
    EXPECT_EQ(tutorial.GetHint(CTutorial::HINT_LBUTTON), 0);

    // The own craft reports its own state on the way; the tutorial's messages are those of the
    // tutorial (0x4D) and monster (0x3A) groups.
    std::vector<std::vector<uint8_t>> received;
    // Runs again on each poll while the window's messages are pumped, so the list is cleared first
    // or earlier messages would be added twice. Seven is one start, five summons and one
    // completion.
    const auto tutorialMessages = [&]
    {
        received.clear();
        for (std::vector<uint8_t>& message : main->Received(ServerChannel::Field))
            if (message.size() >= 2 && (message[1] == 0x4D || message[1] == 0x3A)) received.push_back(message);
        return received.size() >= 7;
    };
    ASSERT_TRUE(window.PumpUntil(tutorialMessages, kWait));
    ASSERT_EQ(received.size(), 7u);
    EXPECT_EQ(received[0], (std::vector<uint8_t>{0x00, 0x4D})) << "T_FC_TUTORIAL_START";
    // Five targets ahead of the start position (4800, 1480, 7520), facing -z, alternating sides.
    const int16_t xs[5] = {4600, 5000, 4600, 5000, 4600};
    // Each target lies 500 further along -z than the one before, the first 1700 ahead: z runs
    // 5820, 5320, 4820, 4320, 3820. The x values swing 200 to either side of 4800.
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(received[1 + k], TutorialSummonBody(7, 2005100, xs[k], 1480, static_cast<int16_t>(7520 - 1700 - 500 * k)))
            << "target " << k;
    // The lesson id follows the type as four bytes, low byte first: 0x84, 0x03 is 0x0384 = 900,
    // the id of lesson 9.
    EXPECT_EQ(received[6], (std::vector<uint8_t>{0x02, 0x4D, 0x84, 0x03, 0, 0})) << "T_FC_TUTORIAL_COMPLETE 900";

    // The server's answer opens the final lesson; the result page's next button moves on.
    tutorial.SetLessonResult(900, 1);
    // Seventy ticks of 0.05 s make 3.5 s, enough for the lesson to leave phase 3 for its result
    // page in phase 4.
    for (int i = 0; i < 70; ++i) tutorial.Tick(0.05f);
    ASSERT_EQ(tutorial.GetPhase(), 4);
    EXPECT_EQ(FaceCallCount(TakeFaceCallTexts(), "IOperatorWindow::ShowOperatorText(1, 2, )"), 1)
        << "the success page";
    tutorial.NextPhase();
    tutorial.Tick(0.05f);
    EXPECT_EQ(tutorial.GetLesson(), 10);
    EXPECT_EQ(tutorial.GetPhase(), 1);
    EXPECT_EQ(tutorial.GetStep(), 1);
}

TEST_F(TutorialFlow, ShootingWithoutTheOtherLessonsEndsOnTheLockedPage)
{
    tutorial.Begin();
    tutorial.StartLesson(9, 1);
    tutorial.Tick(0.05f);
    tutorial.NextPhase();
    tutorial.Tick(0.05f);
    // Both kills arrive before a single tick, and each still counts, so the lesson completes
    // without a tick between them.
    tutorial.OnTutorialMonsterDead(1);
    tutorial.OnTutorialMonsterDead(2);
    ResetFaceRecord();
    // Stops as soon as phase 4 is reached, with 70 ticks as the limit so that a stuck lesson fails
    // the test instead of hanging it. The extra tick afterwards gives the new phase time to show
    // its page.
    for (int i = 0; i < 70 && tutorial.GetPhase() != 4; ++i) tutorial.Tick(0.05f);
    tutorial.Tick(0.05f);
    // Lessons 1 to 8 have no result here, so the guide shows page 8 in place of the success page
    // 2, and the next button leads to phase 5 instead of lesson 10.
    EXPECT_EQ(FaceCallCount(TakeFaceCallTexts(), "IOperatorWindow::ShowOperatorText(1, 8, )"), 1);
    tutorial.NextPhase();
    tutorial.Tick(0.05f);
    tutorial.Tick(0.05f);
    EXPECT_EQ(tutorial.GetLesson(), 9) << "the final lesson stays closed";
    EXPECT_EQ(tutorial.GetPhase(), 5);
}

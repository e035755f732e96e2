// The operator window with its guide and talk box: the guide's pages and their buttons, which drive
// the tutorial through the game main; the balloon's layout; the talk box's slide, its 10 seconds and
// its scrolling; and the announcer's mode bits.
#include "windows/tutorial/OperatorWindow.h"

#include "platform/Clock.h"
#include "platform/Messages.h"
#include "support/FakeWindows.h"
#include "support/WindowScreenApp.h"
#include "windows/tutorial/OperatorTalkWindow.h"
#include "windows/tutorial/TutorialGuide.h"
#include "windows/tutorial/TutorialGuideMenu.h"

#include <gtest/gtest.h>

namespace
{
// The members are destroyed in reverse order, so the announcer goes before the fake windows and
// the screen it works with. Keep it declared last.
class OperatorGuide : public testing::Test
{
protected:
    void SetUp() override
    {
        // With the clock frozen, time moves only through StepFrame, in milliseconds, so the fades
        // and delays below come out the same on every run. TearDown has to unfreeze it, because
        // the setting outlives the fixture.
        orv::FreezeClock(true);
        app.StepFrame(0);
        announcer.InitDeviceObjects();
        announcer.RestoreDeviceObjects();
        ResetFaceRecord();
    }
    void TearDown() override
    {
        announcer.DeleteDeviceObjects();
        orv::FreezeClock(false);
    }
    CTutorialGuide& Guide() { return *announcer.GetGuideWindow(); }
    // A click on a shown balloon button, through the operator window as the interface offers it.
    void Click(int button)
    {
        // The position comes from the balloon's current layout, so a page must be shown before the
        // click. The same point serves for press and release.
        const POINT at = Guide().GetBalloon()->GetButtonPosition(button);
        const LPARAM point = MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y));
        announcer.WndProc(WM_LBUTTONDOWN, 0, point);
        announcer.WndProc(WM_LBUTTONUP, 0, point);
    }
    CWindowScreenApp app{nullptr, 1024, 768};
    CFakeWindows windows;
    COperatorWindow announcer;
};
} // namespace

TEST_F(OperatorGuide, EachPageShowsItsButtons)
{
    using M = CTutorialGuideMenu;
    struct CASE
    {
        int page;
        bool start, close, next, menu;
    };
    // Columns after the page: start, close, next, lesson menu.
    const CASE cases[] = {{1, true, false, false, false}, {2, false, false, true, true}, {3, false, false, true, true},
                          {4, false, false, true, false}, {5, false, false, true, false}, {6, false, true, false, false},
                          {7, false, true, false, false}, {8, false, false, false, true}};
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(c.page);
        // The pages follow each other without closing the guide, so each row also proves that the
        // previous page's buttons are gone: page 4 must drop the lesson-menu button that page 3
        // showed.
        announcer.ShowOperatorText(1, c.page, "text");
        EXPECT_TRUE(announcer.IsModeSet(COperatorWindow::MODE_GUIDE));
        EXPECT_EQ(Guide().GetPage(), c.page);
        const CTutorialGuideMenu& balloon = *Guide().GetBalloon();
        EXPECT_EQ(balloon.IsButtonShown(M::BUTTON_START), c.start);
        EXPECT_EQ(balloon.IsButtonShown(M::BUTTON_CLOSE), c.close);
        EXPECT_EQ(balloon.IsButtonShown(M::BUTTON_NEXT), c.next);
        EXPECT_EQ(balloon.IsButtonShown(M::BUTTON_LESSON_MENU), c.menu);
    }
    // Pages 2 and 3: the lesson-menu button in the corner, next to its left.
    announcer.ShowOperatorText(1, 2, nullptr);
    const CTutorialGuideMenu& balloon = *Guide().GetBalloon();
    EXPECT_LT(balloon.GetButtonPosition(M::BUTTON_NEXT).x, balloon.GetButtonPosition(M::BUTTON_LESSON_MENU).x);
    announcer.ShowOperator(0, 0, 0);
    EXPECT_FALSE(announcer.IsModeSet(COperatorWindow::MODE_GUIDE));
}

TEST_F(OperatorGuide, TheBalloonRisesAboveItsAnchorByItsLines)
{
    // Outside the tutorial: anchor (W - 105, H - 485), text width 384.
    announcer.ShowOperatorText(1, 4, "short");
    const CTutorialGuideMenu& balloon = *Guide().GetBalloon();
    ASSERT_EQ(balloon.GetLines().size(), 1u);
    // One line on this screen: x = 1024 - 105 - 384 = 535 and y = 768 - 485 - 20 = 263. The
    // balloon is 20 wider than its text and 40 higher than its lines.
    EXPECT_EQ(balloon.GetTextPosition().x, 1024 - 105 - 384);
    EXPECT_EQ(balloon.GetTextPosition().y, 768 - 485 - 20);
    EXPECT_EQ(balloon.GetBalloonSize().cx, 404);
    EXPECT_EQ(balloon.GetBalloonSize().cy, 60);

    // The 200 characters must wrap. The number of lines depends on the font, so it is read back
    // and the layout derived from it: three lines would give a height of 100 and a text top of
    // 223.
    std::string longText;
    for (int i = 0; i < 40; ++i) longText += "word ";
    announcer.ShowOperatorText(1, 4, longText.c_str());
    const int lines = static_cast<int>(balloon.GetLines().size());
    EXPECT_GT(lines, 1);
    EXPECT_EQ(balloon.GetBalloonSize().cy, 20 * lines + 40);
    EXPECT_EQ(balloon.GetTextPosition().y, 768 - 485 - 20 * lines);
}

TEST_F(OperatorGuide, ButtonsDriveTheTutorialThroughTheGameMain)
{
    struct CASE
    {
        int page;
        int button;
        const char* call; // null: the button does nothing here
    };
    using M = CTutorialGuideMenu;
    // Page 3 is the exception among the next buttons: it restarts the phase where pages 2, 4 and 5
    // move on.
    const CASE cases[] = {{2, M::BUTTON_NEXT, "IMissionWindows::TutorialNextPhase"},
                          {3, M::BUTTON_NEXT, "IMissionWindows::TutorialRestartPhase"},
                          {4, M::BUTTON_NEXT, "IMissionWindows::TutorialNextPhase"},
                          {5, M::BUTTON_NEXT, "IMissionWindows::TutorialNextPhase"},
                          {2, M::BUTTON_LESSON_MENU, "IMissionWindows::TutorialLessonMenu"},
                          {8, M::BUTTON_LESSON_MENU, "IMissionWindows::TutorialLessonMenu"}};
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(c.page);
        announcer.ShowOperatorText(1, c.page, "text");
        // Empties the record after the page is shown, so that the count below covers the click
        // alone.
        TakeFaceCallNames();
        Click(c.button);
        const std::vector<std::string> calls = TakeFaceCallNames();
        // Exactly one call: press and release together must not trigger the button twice.
        EXPECT_EQ(FaceCallCount(calls, c.call), 1);
        EXPECT_FALSE(announcer.IsModeSet(COperatorWindow::MODE_GUIDE)) << "the guide closes";
    }
    // ESC closes only the welcome page.
    announcer.ShowOperatorText(1, 4, "text");
    // Key code 27 is ESC. The result tells the two cases apart: 1 on page 4, 2 on the welcome
    // page, which closes.
    EXPECT_EQ(announcer.WndProc(WM_KEYDOWN, 27, 0), 1);
    announcer.ShowOperatorText(1, 1, nullptr);
    EXPECT_EQ(announcer.WndProc(WM_KEYDOWN, 27, 0), 2);
    EXPECT_FALSE(announcer.IsModeSet(COperatorWindow::MODE_GUIDE));
    EXPECT_EQ(Guide().GetPage(), 0);
}

TEST_F(OperatorGuide, TheBoardLeadsToTheFaqHintAndTheFadeCloses)
{
    announcer.ShowOperatorText(1, 1, nullptr);
    // START keeps the guide on page 1 and changes only its sub page, from the balloon (0) to the
    // board (1).
    Click(CTutorialGuideMenu::BUTTON_START);
    EXPECT_EQ(Guide().GetSubPage(), 1) << "the board";
    CTutorialGuideBoard& board = *Guide().GetBoard();
    board.NextPicture();
    board.NextPicture();
    EXPECT_EQ(board.GetPictureIndex(), 2);
    TakeFaceCallTexts();
    // The board has three pictures, 0 to 2. Stepping past the last one resets the index and
    // returns to the balloon.
    board.NextPicture();
    EXPECT_EQ(board.GetPictureIndex(), 0);
    EXPECT_EQ(Guide().GetSubPage(), 0) << "the FAQ hint balloon";
    EXPECT_EQ(Guide().GetPage(), 1);
    EXPECT_EQ(FaceCallCount(TakeFaceCallTexts(), "IHudWindows::BlinkFaqButton(1)"), 1);
    // The page is still 1, yet START must not come back: the hint balloon carries no buttons.
    for (int b = 0; b < CTutorialGuideMenu::BUTTON_COUNT; ++b) EXPECT_FALSE(Guide().GetBalloon()->IsButtonShown(b));

    // The end of the free-map voice fades the portrait out over a second; a new page cancels it.
    announcer.EndVoice();
    app.StepFrame(500);
    // StepFrame only moves the time; the fade advances when the announcer is ticked. Half a second
    // in, the alpha in the colour's top byte must be below 0xFF.
    announcer.TickState(GAME_STATE_FIELD);
    EXPECT_LT(Guide().GetPortraitColour() >> 24, 0xFFu);
    announcer.ShowOperatorText(1, 2, nullptr);
    EXPECT_EQ(Guide().GetPortraitColour(), 0xFFFFFFFFu);
    EXPECT_EQ(Guide().IsClosing(), 0);
    announcer.EndVoice();
    // Three frames of 0.6 s make 1.8 s, well past the one-second fade.
    for (int i = 0; i < 3; ++i)
    {
        app.StepFrame(600);
        announcer.TickState(GAME_STATE_FIELD);
    }
    EXPECT_EQ(Guide().GetPage(), 0);
    EXPECT_FALSE(announcer.IsModeSet(COperatorWindow::MODE_GUIDE));
}

TEST_F(OperatorGuide, TheTalkBoxWaitsSlidesUpAndStaysTenSeconds)
{
    COperatorTalkWindow& talk = *announcer.GetTalkWindow();
    talk.Open(2);
    EXPECT_EQ(talk.GetSlideStep(), 0) << "mode 2 does nothing";
    talk.ClearText();
    for (int i = 0; i < 9; ++i) talk.SetText("line");
    talk.SetOpenDelay(5.0f);
    talk.Open(1);
    EXPECT_EQ(talk.GetSlideStep(), 1) << "the first step is drawn at once";
    app.StepFrame(1000);
    talk.Tick();
    EXPECT_EQ(talk.GetSlideStep(), 1) << "waiting for the delay";
    for (int i = 0; i < 4; ++i)
    {
        app.StepFrame(1000);
        talk.Tick();
    }
    // Five seconds have passed since the box opened, which uses up the delay; this sixth frame
    // makes the first move.
    app.StepFrame(1000);
    talk.Tick();
    EXPECT_EQ(talk.GetSlideStep(), 2) << "a frame longer than 0.6 s moves one step";
    // The limit of 40 frames keeps a slide that never ends from hanging the test; the check after
    // the loop then fails instead.
    for (int i = 0; i < 40 && talk.IsOpening(); ++i)
    {
        app.StepFrame(20);
        talk.Tick();
    }
    EXPECT_EQ(talk.GetSlideStep(), COperatorTalkWindow::SLIDE_STEPS);
    EXPECT_EQ(talk.GetSlideOffset(), 0.0f);

    EXPECT_EQ(talk.GetLines().size(), 9u);

    // Fully open, it counts its 10 seconds down; the announcer's talk bit waits for its setting.
    app.StepFrame(9000);
    talk.Tick();
    EXPECT_GT(talk.GetDisplayTime(), 0.0f);
    app.StepFrame(2000);
    talk.Tick();
    EXPECT_LT(talk.GetDisplayTime(), 0.0f);
    announcer.SetEnabled(1);
    EXPECT_FALSE(announcer.IsModeSet(COperatorWindow::MODE_TALK)) << "the announcer setting is off";
}

// The flight school as a player reaches it: the login flow's pilots wait on the training map of the
// sample content; starting one loads that map, the tutorial begins on its lesson menu and asks the
// server for the lessons done, the menu starts the first lesson, the operator's guide speaks its
// first step, and the guide's next button lets the pilot fly it.
#include "ClientServerFixture.h"

#include "faces/Faces.h"
#include "faces/MissionWindows.h"
#include "handlers/ServerHandlers.h"
#include "net/MessageTypes.h"
#include "windows/hud/GameMain.h"
#include "windows/tutorial/OperatorWindow.h"
#include "windows/select/CharacterSelectWindow.h"
#include "windows/tutorial/Tutorial.h"
#include "windows/tutorial/TutorialGuide.h"
#include "windows/tutorial/TutorialGuideMenu.h"
#include "world/Scene.h"

class TutorialRun : public ClientAgainstServer
{
protected:
    void SetUp() override
    {
        ClientAgainstServer::SetUp();
        TEST_SERVER_OPTIONS options;
        options.pilotsOnTutorialMap = true;
        StartSampleRun(options);
    }
};

namespace
{
void ClickTutorialPoint(CTestApplication& app, int x, int y)
{
    PostMessage(app.GetWindow(), WM_LBUTTONDOWN, 0, MAKELPARAM(x, y));
    PostMessage(app.GetWindow(), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}
} // namespace

TEST_F(TutorialRun, ThePilotOnTheTrainingMapStartsTheFirstLessonFromTheMenu)
{
    int phase = 0;
    int lessonBefore = -1;
    int pageOnSetup = 0;
    D3DVECTOR firstGate{};
    Run(
        [&](CTestApplication& app)
        {
            CTutorial* tutorial = dynamic_cast<CTutorial*>(faces::Window<&IMissionWindows::Tutorial>());
            COperatorWindow* announcer =
                dynamic_cast<COperatorWindow*>(faces::Window<&IMissionWindows::OperatorWindow>());
            switch (phase)
            {
            case 0: // all pilots wait on the training map: a double click starts the front one
                if (!StartSelectedPilot(app)) return;
                phase = 1;
                return;
            case 1: // the others' records are not in yet: the tutorial's own panel offers the start
                if (!g_pCharacterSelectWindow->IsTutorialPanelShown()) return;
                PostMessage(app.GetWindow(), WM_MOUSEMOVE, 0, MAKELPARAM(460, 330));
                ClickTutorialPoint(app, 460, 330);
                phase = 2;
                return;
            case 2: // the map loads and the tutorial waits on its menu for the item list
                if (app.GetGameState() != GAME_STATE_FIELD || !g_pScene || !g_pScene->IsMapReady() || !tutorial ||
                    !tutorial->IsStartSent())
                    return;
                orv::FreezeClock(true);
                lessonBefore = tutorial->GetLesson();
                phase = 3;
                return;
            case 3: // the menu's fade-in ends; lesson 1 chosen and started
                orv::AdvanceClock(100);
                if (app.GetScreenFadeAlpha() > 0.3f) return;
                {
                    const POINT menu = tutorial->GetMenuPosition();
                    ClickTutorialPoint(app, menu.x + 40, menu.y + 65 + 10);
                    ClickTutorialPoint(app, menu.x + 210, menu.y + 500);
                }
                phase = 4;
                return;
            case 4: // the first step's setup: the guide speaks, its next button starts the step
                orv::AdvanceClock(33);
                if (tutorial->GetLesson() != 1 || tutorial->GetPhaseTimer() == 0.0f || !announcer) return;
                // A click is dropped while a request waits for its answer: the mail titles asked
                // after the game start may still be on their way.
                if (!app.GetHandlers().CanSendRequest()) return;
                pageOnSetup = announcer->GetGuideWindow()->GetPage();
                firstGate = tutorial->GetActiveGatePosition();
                {
                    const POINT next = announcer->GetGuideWindow()->GetBalloon()->GetButtonPosition(
                        CTutorialGuideMenu::BUTTON_NEXT);
                    ClickTutorialPoint(app, next.x + 5, next.y + 5);
                }
                phase = 5;
                return;
            default:
                orv::AdvanceClock(33);
                if (tutorial->GetPhase() != 2 && ++phase < 65) return;
                Close(app);
            }
        });
    ASSERT_FALSE(timedOut) << "stopped in phase " << phase;
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.front());
    EXPECT_EQ(lessonBefore, 0) << "the tutorial begins on its lesson menu";
    EXPECT_EQ(Bodies(T_FC_TUTORIAL_START).size(), 1u);
    EXPECT_EQ(pageOnSetup, 4) << "the guide shows the step's instruction";
    EXPECT_EQ(firstGate.x, 4800.0f) << "the first gate of the sample map is open";
    EXPECT_EQ(firstGate.z, 5000.0f);
    EXPECT_LT(phase, 65) << "the guide's next button started the step";
}

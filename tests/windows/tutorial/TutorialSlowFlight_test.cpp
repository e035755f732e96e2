// The flight school's slow-flight step as a player flies it: from the lesson menu to lesson 2,
// the guide's next button, then S held on the keyboard for three seconds. The craft eases to its
// brake speed and no further, and the step passes.
#include "app/WholeClientFixture.h"

#include "faces/Faces.h"
#include "faces/MissionWindows.h"
#include "windows/hud/GameMain.h"
#include "windows/tutorial/OperatorWindow.h"
#include "windows/select/CharacterSelectWindow.h"
#include "windows/tutorial/Tutorial.h"
#include "windows/tutorial/TutorialGuide.h"
#include "windows/tutorial/TutorialGuideMenu.h"
#include "world/MyGear.h"
#include "world/MyGearEquipment.h"
#include "world/MyGearFlight.h"
#include "world/Scene.h"

#include <algorithm>

namespace
{
CTutorial* SlowFlightTutorial()
{
    return dynamic_cast<CTutorial*>(faces::Window<&IMissionWindows::Tutorial>());
}
} // namespace

class TutorialSlowFlight : public WholeClient
{
protected:
    void SetUp() override
    {
        ClientAgainstServer::SetUp();
        TEST_SERVER_OPTIONS options;
        options.pilotsOnTutorialMap = true;
        StartSampleRun(options);
        // Drawn on the null device: a hundred frames of flight over the map cost too much on the
        // software renderer, and nothing here is looked at.
    }
};

TEST_F(TutorialSlowFlight, HoldingSEasesTheCraftToItsBrakeSpeedAndPassesTheStep)
{
    size_t done = 0;
    float slowest = 1e9f, minimum = 0.0f;
    int throttle = -9, frames = 0;
    const int result =
        Play({Until([](CPictureApplication& app) { return SelectScreenShowsPilot(app); }),
              Do(
                  [&](CPictureApplication&) {
                      hands.DoubleClick({512, 384});
                  }),
              Until([](CPictureApplication&)
                    { return g_pCharacterSelectWindow && g_pCharacterSelectWindow->IsTutorialPanelShown(); }),
              Do(
                  [&](CPictureApplication&) {
                      hands.Click({460, 330});
                  }),
              Until(
                  [](CPictureApplication& app)
                  {
                      return app.GetGameState() == GAME_STATE_FIELD && g_pScene && g_pScene->IsMapReady() &&
                             SlowFlightTutorial() && SlowFlightTutorial()->IsStartSent();
                  }),
              Do([&](CPictureApplication&) { FreezeGameTime(); }),
              Until([](CPictureApplication& app) { return app.GetScreenFadeAlpha() <= 0.3f; }),
              // Lesson 2 chosen on the menu and started.
              Do(
                  [&](CPictureApplication&)
                  {
                      const POINT menu = SlowFlightTutorial()->GetMenuPosition();
                      hands.Click({menu.x + 40, menu.y + 65 + 32 + 10});
                      hands.Click({menu.x + 210, menu.y + 500});
                  }),
              Until(
                  [](CPictureApplication&)
                  {
                      CTutorial* tutorial = SlowFlightTutorial();
                      auto* announcer = g_pGameMain ? dynamic_cast<COperatorWindow*>(
                                                          faces::Window<&IMissionWindows::OperatorWindow>())
                                                    : nullptr;
                      return tutorial->GetLesson() == 2 && tutorial->GetPhaseTimer() > 0.0f && announcer;
                  }),
              Do(
                  [&](CPictureApplication&)
                  {
                      auto* announcer =
                          dynamic_cast<COperatorWindow*>(faces::Window<&IMissionWindows::OperatorWindow>());
                      const POINT next = announcer->GetGuideWindow()->GetBalloon()->GetButtonPosition(
                          CTutorialGuideMenu::BUTTON_NEXT);
                      hands.Click({next.x + 5, next.y + 5});
                  }),
              Until([](CPictureApplication&) { return SlowFlightTutorial()->GetPhase() == 2; }), Frames(2),
              Do(
                  [&](CPictureApplication&)
                  {
                      minimum = g_pMyGear->Equipment().GetMinSpeed();
                      hands.Hold("S");
                  }),
              Frames(2),
              // Three seconds of S: every frame the craft flies no slower than its brake speed.
              Until(
                  [&](CPictureApplication&)
                  {
                      slowest = std::min(slowest, g_pMyGear->Flight().GetSpeed());
                      throttle = g_pMyGear->Flight().GetThrottle();
                      return SlowFlightTutorial()->GetPhase() != 2 || ++frames > 200;
                  }),
              Do([&](CPictureApplication&) { hands.Release("S"); })},
             done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_GT(minimum, 0.0f);
    EXPECT_GE(slowest, minimum - 0.01f) << "easing off the throttle keeps the brake speed; it does not stop the craft";
    EXPECT_EQ(throttle, THROTTLE_BRAKE);
    EXPECT_LT(frames, 200) << "the step passed after three seconds of S";
    EXPECT_GT(frames, 80);
}

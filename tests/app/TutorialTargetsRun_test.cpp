// A flight-school lesson played to its end against the test server: the shooting lesson summons
// its five targets, which the server places in the scene; two hits bring down each of two targets
// (the shot reports the client sends when its shots strike), the server reports them dead, the
// lesson completes and the server records it; the course's end takes the pilot off the school's
// map. The help the school asks for opens on its lesson menu, which runs the interface's frame
// update; turned off there, it stays off after the school.
#include "ClientServerFixture.h"

#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/MissionWindows.h"
#include "faces/ShopWindows.h"
#include "handlers/ServerHandlers.h"
#include "net/MessageTypes.h"
#include "windows/select/CharacterSelectWindow.h"
#include "windows/tutorial/Tutorial.h"
#include "world/Scene.h"

#include <cstring>

class TutorialTargetsRun : public ClientAgainstServer
{
protected:
    void SetUp() override
    {
        ClientAgainstServer::SetUp();
        TEST_SERVER_OPTIONS options;
        options.pilotsOnTutorialMap = true;
        StartSampleRun(options);
    }
    // What the own craft's shot reports when it strikes the unit.
    static void ReportHit(uint16_t target)
    {
        uint8_t body[24] = {};
        const uint16_t own = g_pMyGear->Pilot().ClientIndex();
        std::memcpy(body, &own, 2);
        std::memcpy(body + 10, &target, 2);
        g_pFieldSocketManager->SendMsg(T_FC_BATTLE_ATTACK_FIND, body, sizeof(body));
    }
};

TEST_F(TutorialTargetsRun, TheShootingLessonEndsWithTwoTargetsDownAndTheCourseLeavesTheMap)
{
    constexpr uint16_t kTutorialMap = 8001, kEndMap = 3002;
    int phase = 0, frames = 0;
    size_t summoned = 0, leftAfterKills = 0;
    int lessonDone = 0;
    bool leftTheSchool = false;
    bool helpInTheMenu = false, helpOffInTheSchool = false, helpAfterTheSchool = true;
    int helpAskedAfterTheSchool = -1;
    const auto click = [](CTestApplication& app, int x, int y)
    {
        PostMessage(app.GetWindow(), WM_LBUTTONDOWN, 0, MAKELPARAM(x, y));
        PostMessage(app.GetWindow(), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    };
    Run(
        [&](CTestApplication& app)
        {
            CTutorial* tutorial = dynamic_cast<CTutorial*>(faces::Window<&IMissionWindows::Tutorial>());
            switch (phase)
            {
            case 0:
                if (!StartSelectedPilot(app)) return;
                phase = 1;
                return;
            case 1:
                if (!g_pCharacterSelectWindow->IsTutorialPanelShown()) return;
                PostMessage(app.GetWindow(), WM_MOUSEMOVE, 0, MAKELPARAM(460, 330));
                click(app, 460, 330);
                phase = 2;
                return;
            case 2:
                if (app.GetGameState() != GAME_STATE_FIELD || !g_pScene || !g_pScene->IsMapReady() || !tutorial ||
                    !tutorial->IsStartSent())
                    return;
                orv::FreezeClock(true);
                helpInTheMenu = faces::Window<&IShopWindows::HelpWindow>() != nullptr &&
                                tutorial->GetHelpWindowRequest() == 0;
                // The pilot turns the help off, as the fifth closed tip does.
                faces::Hud()->ShowHelpWindow(0);
                helpOffInTheSchool = faces::Window<&IShopWindows::HelpWindow>() == nullptr;
                phase = 3;
                return;
            case 3: // the menu's fade-in ends; the shooting lesson chosen and started
                orv::AdvanceClock(100);
                if (app.GetScreenFadeAlpha() > 0.3f) return;
                {
                    const POINT menu = tutorial->GetMenuPosition();
                    click(app, menu.x + 40, menu.y + 231 + 4 * 32 + 5);
                    click(app, menu.x + 210, menu.y + 500);
                }
                phase = 4;
                return;
            case 4: // the step's setup, then the guide's next phase: the targets are summoned
                orv::AdvanceClock(33);
                if (tutorial->GetLesson() != 9 || tutorial->GetPhaseTimer() == 0.0f) return;
                tutorial->NextPhase();
                phase = 5;
                return;
            case 5: // the five targets stand in the scene: two of them take two hits each
                orv::AdvanceClock(33);
                if (g_pScene->m_Monsters.size() < 5) return;
                summoned = g_pScene->m_Monsters.size();
                {
                    auto target = g_pScene->m_Monsters.begin();
                    for (int kill = 0; kill < 2; ++kill, ++target)
                        for (int hit = 0; hit < 2; ++hit) ReportHit(static_cast<uint16_t>(target->first));
                }
                phase = 6;
                return;
            case 6: // the lesson completes and the server's answer records it
                orv::AdvanceClock(33);
                if (tutorial->GetLessonResult(9) == 0) return;
                lessonDone = tutorial->GetLessonResult(9);
                leftAfterKills = g_pScene->m_Monsters.size();
                tutorial->Finish();
                phase = 7;
                return;
            default: // the server sends the pilot to the sample field
                orv::AdvanceClock(33);
                leftTheSchool = g_pMyGear->Pilot().MapIndex() == kEndMap && !tutorial->IsRunning();
                if (!leftTheSchool && ++frames < 600) return;
                // Once the school is left the interface ticks again, in the field.
                if (leftTheSchool && frames++ < 600 && app.GetGameState() != GAME_STATE_FIELD) return;
                helpAfterTheSchool = faces::Window<&IShopWindows::HelpWindow>() != nullptr;
                helpAskedAfterTheSchool = tutorial->GetHelpWindowRequest();
                Close(app);
            }
        });
    ASSERT_FALSE(timedOut) << "stopped in phase " << phase;
    EXPECT_EQ(summoned, 5u) << "the server places every summoned target";
    EXPECT_EQ(leftAfterKills, 3u) << "the two downed targets leave the scene";
    EXPECT_EQ(lessonDone, 1);
    const auto completed = Bodies(T_FC_TUTORIAL_COMPLETE);
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0], (std::vector<uint8_t>{0x84, 0x03, 0, 0})) << "lesson 900";
    EXPECT_EQ(Bodies(T_FC_MONSTER_SUMMON_MONSTER).size(), 5u);
    EXPECT_EQ(Bodies(T_FC_TUTORIAL_END).size(), 1u);
    EXPECT_TRUE(leftTheSchool) << "the end of the course leaves map " << kTutorialMap << " for " << kEndMap;
    EXPECT_TRUE(helpInTheMenu) << "the request is served on the lesson menu";
    EXPECT_TRUE(helpOffInTheSchool);
    EXPECT_FALSE(helpAfterTheSchool) << "served once, the request does not bring it back";
    EXPECT_EQ(helpAskedAfterTheSchool, 0);
}

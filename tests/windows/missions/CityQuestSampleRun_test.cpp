// The city quest counter in a local run: the second sample pilot lands at the sample city's
// mission building, takes the sample quest at the counter and hands it in with the enchant card it
// carries; the server's answers move the quest on and the counter follows them.
#include "app/ClientServerFixture.h"

#include "data/QuestManager.h"
#include "faces/Faces.h"
#include "handlers/ServerHandlers.h"
#include "net/MessageTypes.h"
#include "platform/Keys.h"
#include "windows/city/CityWindow.h"
#include "windows/missions/CityQuestWindow.h"
#include "windows/select/CharacterSelectWindow.h"
#include "world/Scene.h"

#include <cstring>

class CityQuestSampleRun : public ClientAgainstServer
{
protected:
    void SetUp() override
    {
        ClientAgainstServer::SetUp();
        StartSampleRun();
    }
};

TEST_F(CityQuestSampleRun, TheSecondPilotTakesAndHandsInTheSampleQuest)
{
    constexpr uint32_t kCounterPilot = 1002;
    constexpr int32_t kSampleCityQuest = 3;
    int phase = 0;
    bool listed = false, markedRunning = false, goneWhenDone = false;
    const int x0 = (1024 - 720) / 2, h = 768;
    const auto click = [](CTestApplication& app, int x, int y)
    {
        PostMessage(app.GetWindow(), WM_LBUTTONDOWN, 0, MAKELPARAM(x, y));
        PostMessage(app.GetWindow(), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    };
    const int result = Run(
        [&](CTestApplication& app)
        {
            auto* city = dynamic_cast<CCityWindow*>(faces::Window<&ICityWindows::CityWindow>());
            auto* counter = city ? dynamic_cast<CCityQuestWindow*>(city->GetCityQuestWindow()) : nullptr;
            const CCharacterSelectWindow* select = g_pCharacterSelectWindow;
            switch (phase)
            {
            case 0:
                if (!SelectScreenShowsPilot(app)) return;
                PostMessage(app.GetWindow(), WM_KEYDOWN, VK_LEFT, 0);
                phase = 1;
                return;
            case 1:
                if (!select || select->GetSelectedRecord().CharacterUniqueNumber != kCounterPilot) return;
                PostMessage(app.GetWindow(), WM_LBUTTONDBLCLK, 0, MAKELPARAM(512, 384));
                phase = 2;
                return;
            case 2:
                if (!FieldSettled(app))
                    return;
                LandInTheSampleBuilding();
                phase = 3;
                return;
            case 3:
                if (app.GetGameState() != GAME_STATE_SHOP || !counter || counter->GetQuestCount() == 0) return;
                listed = counter->GetQuestCount() == 1 && std::strcmp(counter->GetQuestName(0), "运送补给") == 0;
                click(app, x0 + 60, h - 420 + 8);
                click(app, x0 + 370, h - 212);
                phase = 4;
                return;
            case 4:
                if (!g_pQuestManager->IsQuestInProgress(kSampleCityQuest) || !counter->IsMarkedInProgress(0)) return;
                markedRunning = true;
                click(app, x0 + 60, h - 420 + 8);
                click(app, x0 + 370, h - 212);
                phase = 5;
                return;
            default:
                if (!g_pQuestManager->IsQuestCompleted(kSampleCityQuest)) return;
                goneWhenDone = counter->GetQuestCount() == 0;
                Close(app);
            }
        });
    EXPECT_FALSE(timedOut) << "phase " << phase;
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(listed) << "the counter lists the sample quest";
    EXPECT_TRUE(markedRunning) << "the started quest's row is marked running";
    EXPECT_TRUE(goneWhenDone) << "a completed quest is no longer listed";
    EXPECT_TRUE(Bodies(T_FC_EVENT_ENTER_BUILDING_OK).empty()) << "a mission building confirms no entry";
    const auto started = Bodies(T_FC_QUEST_REQUEST_START);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0][0], kSampleCityQuest);
    const auto judged = Bodies(T_FC_QUEST_REQUEST_SUCCESS);
    ASSERT_EQ(judged.size(), 1u);
    EXPECT_EQ(judged[0][0], kSampleCityQuest);
}

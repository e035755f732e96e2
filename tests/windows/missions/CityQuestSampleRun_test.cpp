// The city quest counter in a local run: the second sample pilot, chosen with the arrow key, holds
// the landing key over the field's landing pad and sets down at the sample city's mission building,
// takes the sample quest at the counter with mouse clicks and hands it in with the enchant card it
// carries; the server's answers move the quest on and the counter follows them.
#include "app/WholeClientFixture.h"

#include "data/QuestManager.h"
#include "faces/Faces.h"
#include "handlers/ServerHandlers.h"
#include "net/MessageTypes.h"
#include "windows/city/CityWindow.h"
#include "windows/missions/CityQuestWindow.h"
#include "world/Scene.h"

#include <cstring>

using CityQuestSampleRun = WholeClient;

TEST_F(CityQuestSampleRun, TheSecondPilotTakesAndHandsInTheSampleQuest)
{
    constexpr uint32_t kCounterPilot = 1002;
    constexpr int32_t kSampleCityQuest = 3;
    bool listed = false, markedRunning = false, goneWhenDone = false;
    const int x0 = (1024 - 720) / 2, h = 768;
    const auto counter = []() -> CCityQuestWindow*
    {
        auto* city = dynamic_cast<CCityWindow*>(faces::Window<&ICityWindows::CityWindow>());
        return city ? dynamic_cast<CCityQuestWindow*>(city->GetCityQuestWindow()) : nullptr;
    };
    // The quest's row, then the counter's button.
    const auto takeOrHandIn = [&]
    {
        hands.Click({x0 + 60, h - 420 + 8});
        hands.Click({x0 + 370, h - 212});
    };
    std::vector<Step> flow = StartPilotAndLand(
        kCounterPilot, "Left",
        [&](CPictureApplication& app)
        { return app.GetGameState() == GAME_STATE_SHOP && counter() && counter()->GetQuestCount() > 0; });
    Append(flow, {
        Do(
            [&](CPictureApplication&)
            {
                listed = counter()->GetQuestCount() == 1 && std::strcmp(counter()->GetQuestName(0), "运送补给") == 0;
                takeOrHandIn();
            }),
        Until([&](CPictureApplication&)
              { return g_pQuestManager->IsQuestInProgress(kSampleCityQuest) && counter()->IsMarkedInProgress(0); }),
        Do(
            [&](CPictureApplication&)
            {
                markedRunning = true;
                takeOrHandIn();
            }),
        Until([](CPictureApplication&) { return g_pQuestManager->IsQuestCompleted(kSampleCityQuest); }),
        Do([&](CPictureApplication&) { goneWhenDone = counter()->GetQuestCount() == 0; })});
    size_t done = 0;
    const int result = Play(std::move(flow), done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(listed) << "the counter lists the sample quest";
    EXPECT_TRUE(markedRunning) << "the started quest's row is marked running";
    EXPECT_TRUE(goneWhenDone) << "a completed quest is no longer listed";
    EXPECT_FALSE(Bodies(T_FC_MOVE_LANDING).empty()) << "the landing asked for";
    EXPECT_TRUE(Bodies(T_FC_EVENT_ENTER_BUILDING_OK).empty()) << "a mission building confirms no entry";
    const auto started = Bodies(T_FC_QUEST_REQUEST_START);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0][0], kSampleCityQuest);
    const auto judged = Bodies(T_FC_QUEST_REQUEST_SUCCESS);
    ASSERT_EQ(judged.size(), 1u);
    EXPECT_EQ(judged[0][0], kSampleCityQuest);
}

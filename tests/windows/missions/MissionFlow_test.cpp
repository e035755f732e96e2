// A mission in a running client against the test server's pilot: after the field entry the sample
// scenario mission is offered in the popup, accepted with its start button, followed in the goal
// progress and the master window, and judged complete through the window's completion check; the
// requests are read back from the server's log.
#include "app/ClientServerFixture.h"
#include "app/BackBuffer.h"

#include "data/QuestInfo.h"
#include "data/QuestManager.h"
#include "faces/GameState.h"
#include "net/MessageTypes.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "windows/hud/GameMain.h"
#include "windows/missions/MissionMasterWindow.h"
#include "windows/missions/MissionPopupWindow.h"
#include "windows/missions/MissionTexts.h"
#include "windows/missions/MissionWindow.h"
#include "windows/select/CharacterSelectWindow.h"
#include "world/Scene.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

class MissionFlow : public SampleRunOnGl
{
};

namespace
{
constexpr int32_t kSampleMission = 2;

template <class T>
std::vector<uint8_t> MissionFlowBytes(const T& record)
{
    std::vector<uint8_t> bytes(sizeof(T));
    std::memcpy(bytes.data(), &record, sizeof(T));
    return bytes;
}
} // namespace

TEST_F(MissionFlow, TheSampleMissionIsOfferedAcceptedFollowedAndCompleted)
{
    int phase = 0;
    bool offered = false, listedRunning = false, listedSolved = false;
    std::vector<uint8_t> expectedStart, expectedSuccess;
    MissionLines progress;
    ArgumentMemory args({"orvclient", "127.0.0.1", std::to_string(server->FieldPort()), "127.0.0.1",
                         std::to_string(server->IMPort()), "pilot", "s3cretKey", "0", "1024", "768", "2"});
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    [[maybe_unused]] const GL_DRIVER_LEAKS_IGNORED driverLeaks;
    RunClient(args.argc(), args.argv(),
              [&]
              {
                  auto app = std::make_unique<CPictureApplication>();
                  app->afterRender = [&](CPictureApplication& self)
                  {
                      if (Clock::now() > deadline)
                      {
                          timedOut = true;
                          Close(self);
                          return;
                      }
                      orv::AdvanceClock(33);
                      const CCharacterSelectWindow* select = g_pCharacterSelectWindow;
                      CMissionWindow* missions = g_pGameMain ? g_pGameMain->GetMissionWindow() : nullptr;
                      switch (phase)
                      {
                      case 0:
                          if (self.GetGameState() != GAME_STATE_SELECT || !select ||
                              select->GetSelectedRecord().CharacterUniqueNumber == 0 || self.GetScreenFadeAlpha() > 0.0f)
                              return;
                          PostMessage(self.GetWindow(), WM_LBUTTONDBLCLK, 0, MAKELPARAM(512, 384));
                          phase = 1;
                          return;
                      case 1:
                          if (self.GetGameState() != GAME_STATE_FIELD ||
                              self.GetHandlers().Requests().GetRequestLock().lockedType != 0 || !g_pScene->IsMapReady() ||
                              !missions || !g_pQuestManager)
                              return;
                          orv::FreezeClock(true);
                          // What the game main does when a new mission becomes available.
                          g_pGameMain->RefreshAvailableMissions(g_pMyGear->m_Character.Level, -1);
                          offered = missions->IsPopupShown() && missions->GetPopup()->GetQuest() == kSampleMission;
                          phase = 2;
                          return;
                      case 2:
                      {
                          const CMissionPopupWindow& popup = *missions->GetPopup();
                          if (popup.IsSliding()) return;
                          const LPARAM start = MAKELPARAM(static_cast<WORD>(popup.GetLeft() + 555 + 2),
                                                          static_cast<WORD>(popup.GetTop() + 150 + 2));
                          missions->WndProc(WM_LBUTTONDOWN, 0, start);
                          expectedStart =
                              MissionFlowBytes(g_pQuestManager->MakeStartRequest(kSampleMission, 0, 0, nullptr));
                          missions->WndProc(WM_LBUTTONUP, 0, start);
                          phase = 3;
                          return;
                      }
                      case 3:
                          if (!g_pQuestManager->IsQuestInProgress(kSampleMission)) return;
                          progress = BuildMissionGoalProgress(*g_pQuestManager->FindQuestInfo(kSampleMission), false, 0);
                          missions->ShowMissionMaster(1, 0);
                          listedRunning = !missions->GetMaster()->GetSection(0).empty() &&
                                          missions->GetMaster()->GetSection(0)[0].strText == "巡逻训练区 [未解决]";
                          missions->ShowMissionMaster(0, 0);
                          phase = 4;
                          return;
                      case 4:
                          // The mission has no targets: the window's completion check on the
                          // mission's map finds it complete and asks the server to judge it.
                          if (Bodies(T_FC_QUEST_REQUEST_SUCCESS).empty()) return;
                          expectedSuccess = MissionFlowBytes(g_pQuestManager->MakeSuccessRequest(kSampleMission, 0));
                          phase = 5;
                          return;
                      default:
                          if (!g_pQuestManager->IsQuestCompleted(kSampleMission)) return;
                          missions->GetMaster()->ApplyFilter(1);
                          listedSolved = !missions->GetMaster()->GetSection(0).empty() &&
                                         missions->GetMaster()->GetSection(0)[0].strText == "巡逻训练区 [解决]";
                          Close(self);
                      }
                  };
                  return app;
              });
    ASSERT_FALSE(timedOut) << "stopped in phase " << phase;
    EXPECT_TRUE(offered) << "the popup offers the sample mission";
    EXPECT_EQ(Bodies(T_FC_QUEST_REQUEST_START), (std::vector<std::vector<uint8_t>>{expectedStart}));
    ASSERT_FALSE(expectedStart.empty());
    EXPECT_EQ(expectedStart[0], kSampleMission);
    EXPECT_EQ(progress, (MissionLines{"巡逻训练区"})) << "a mission without targets shows its name";
    EXPECT_TRUE(listedRunning) << "the master window lists the mission as unsolved";
    const auto judged = Bodies(T_FC_QUEST_REQUEST_SUCCESS);
    ASSERT_EQ(judged.size(), 1u);
    ASSERT_EQ(judged[0].size(), expectedSuccess.size());
    // Quest, selection and time left as the manager makes them; the position is the craft's of the
    // frame before, which may have moved by a unit since.
    EXPECT_TRUE(std::equal(judged[0].begin(), judged[0].begin() + 12, expectedSuccess.begin()));
    for (size_t axis = 0; axis < 3; ++axis)
    {
        int16_t sent = 0, now = 0;
        std::memcpy(&sent, judged[0].data() + 12 + 2 * axis, 2);
        std::memcpy(&now, expectedSuccess.data() + 12 + 2 * axis, 2);
        EXPECT_LE(std::abs(sent - now), 8) << "axis " << axis;
    }
    EXPECT_TRUE(listedSolved) << "the solved filter lists it as solved";
}

// A mission in a running client against the test server's pilot: after the field entry the sample
// scenario mission is offered in the popup, accepted with its start button, followed in the goal
// progress and the master window, and judged complete through the window's completion check; the
// requests are read back from the server's log.
#include "app/ClientServerFixture.h"
#include "app/BackBuffer.h"

#include "data/QuestInfo.h"
#include "data/QuestManager.h"
#include "faces/GameState.h"
#include "handlers/ServerHandlers.h"
#include "net/MessageTypes.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "windows/missions/MissionMasterWindow.h"
#include "windows/missions/MissionPopupWindow.h"
#include "windows/missions/MissionTexts.h"
#include "windows/missions/MissionWindow.h"
#include "world/Scene.h"
#include "windows/missions/MissionWindows.h"
#include "ui/ImageSequence.h"
#include "ui/UiFixture.h"

#include <algorithm>
#include <cstring>
#include <string_view>

class MissionFlow : public SampleRunOnGl
{
};

// The local run's server and sample content on the null device.
class NationChoiceFlow : public ClientAgainstServer
{
protected:
    void SetUp() override
    {
        ClientAgainstServer::SetUp();
        StartSampleRun();
    }
};

namespace
{
constexpr int32_t kSampleMission = 2;

// The nation choice: a mission that ends in choosing a nation.
constexpr int32_t kNationChoiceQuest = 112;
// The number 112 stands in the header and in QUEST_INDEX, and both have to match
// kNationChoiceQuest, by which the test opens the popup. The level range has no upper end, so a
// pilot of any level from 1 up meets it.
constexpr std::string_view kNationChoiceQuestText = "quest(112)\n"
                                                    "{\n"
                                                    "  BASIC_INFO\n"
                                                    "  {\n"
                                                    "    QUEST_INDEX = 112;\n"
                                                    "    QUEST_NAME = '选择势力';\n"
                                                    "    QUEST_KIND = 2; QUEST_END_TYPE = 4; QUEST_EPISODE_TYPE = 0;\n"
                                                    "    QUEST_NPC_INFO { NPC_INDEX = 102; NPC_NAME = '教官'; PRE_TALK = '选择吧.';\n"
                                                    "      MID_TALK = 'mid'; SUCCESS_TALK = 'success'; };\n"
                                                    "    DESCRIPTION = '选择势力';\n"
                                                    "    DISCARDABLE_QUEST = TRUE;\n"
                                                    "  };\n"
                                                    "  START_REQ { S_REQ_LEVEL = (1 ~); };\n"
                                                    "};\n";

// A one-picture movie of one second, as the nation choice plays it.
std::vector<orvpack::ArchiveEntry> NationChoiceMovie()
{
    // The info entry is the header followed directly by nCount picture records. The record's
    // szPicture has to equal the name of the archive entry that holds the picture, here p1.
    IMAGESEQUENCE_HEADER header{};
    header.nCount = 1;
    header.nTotalSeconds = 1;
    IMAGESEQUENCE_ENTRY entry{};
    std::strncpy(entry.szPicture, "p1", sizeof(entry.szPicture));
    entry.fShowTime = 1.0f;
    std::vector<uint8_t> info(sizeof(header) + sizeof(entry));
    std::memcpy(info.data(), &header, sizeof(header));
    std::memcpy(info.data() + sizeof(header), &entry, sizeof(entry));
    return {{"info", info}, {"p1", orv::test::SolidPng(4, 4)}};
}

// Copies a record's memory as it stands, so that it can be compared with a message body from the
// server's log. This holds for plain records without pointers or owned memory.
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
    std::vector<uint8_t> expectedStart;
    std::vector<std::vector<uint8_t>> framesBodies;
    MissionLines progress;
    ArgumentMemory args({"orvclient", "127.0.0.1", std::to_string(server->FieldPort()), "127.0.0.1",
                         std::to_string(server->IMPort()), "pilot", "s3cretKey", "0", "1024", "768", "2"});
    // A minute of real time, as the other whole-client runs: sanitizer builds on a loaded machine
    // are slow.
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    [[maybe_unused]] const GL_DRIVER_LEAKS_IGNORED driverLeaks;
    // The client runs its own loop, so the test is a state machine called after each rendered
    // frame. A phase that is not ready returns and is tried again in the next frame; the locals
    // are captured by reference and outlive the run.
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
                      // Looked up anew in each frame, because the mission windows do not exist
                      // before the client has built them.
                      CMissionWindow* missions = CMissionWindows::Bound() ? CMissionWindows::Bound()->GetMissionWindow() : nullptr;
                      // From the start click on, each frame adds the request the manager would
                      // make at that moment. The recorded positions later give the range in which
                      // the judged position has to lie.
                      if (phase >= 3)
                          framesBodies.push_back(
                              MissionFlowBytes(g_pQuestManager->MakeSuccessRequest(kSampleMission, 0)));
                      switch (phase)
                      {
                      case 0:
                          if (!StartSelectedPilot(self)) return;
                          phase = 1;
                          return;
                      case 1:
                          if (!FieldSettled(self) ||
                              !missions || !g_pQuestManager)
                              return;
                          // From here on the client's time moves by the fixed step at the top of
                          // this callback and no longer depends on how long a frame takes.
                          orv::FreezeClock(true);
                          // What the mission family does when a new mission becomes available.
                          CMissionWindows::Bound()->RefreshAvailableMissions(g_pMyGear->Pilot().Level(), -1);
                          offered = missions->IsPopupShown() && missions->GetPopup()->GetQuest() == kSampleMission;
                          phase = 2;
                          return;
                      case 2:
                      {
                          const CMissionPopupWindow& popup = *missions->GetPopup();
                          // The click below is worked out from the popup's current corner, so it
                          // waits until the popup has come to rest. The 2 added to 555 and 150
                          // puts it just inside the start button.
                          if (popup.IsSliding()) return;
                          const LPARAM start = MAKELPARAM(static_cast<WORD>(popup.GetLeft() + 555 + 2),
                                                          static_cast<WORD>(popup.GetTop() + 150 + 2));
                          missions->WndProc(WM_LBUTTONDOWN, 0, start);
                          // Made between press and release, in the same frame as the real request:
                          // the release sends it, and neither the clock nor the craft moves in
                          // between, so the two can be compared byte for byte.
                          expectedStart =
                              MissionFlowBytes(g_pQuestManager->MakeStartRequest(kSampleMission, 0, 0, nullptr));
                          missions->WndProc(WM_LBUTTONUP, 0, start);
                          // Adds the position at the start itself, since the recording above first
                          // runs in the next frame.
                          framesBodies.push_back(MissionFlowBytes(g_pQuestManager->MakeSuccessRequest(kSampleMission, 0)));
                          phase = 3;
                          return;
                      }
                      case 3:
                          if (!g_pQuestManager->IsQuestInProgress(kSampleMission)) return;
                          progress = BuildMissionGoalProgress(*g_pQuestManager->FindQuestInfo(kSampleMission), false, 0);
                          // The master window is shown for this one look and hidden again in the
                          // same frame. The test for an empty section comes first, so that a
                          // missing mission fails a check and does not read past the end.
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
                          phase = 5;
                          return;
                      default:
                          if (!g_pQuestManager->IsQuestCompleted(kSampleMission)) return;
                          // The solved filter is applied after the manager reports the quest
                          // complete; applied earlier, it would not find the mission among the
                          // solved ones.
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
    // Comparing the whole list also proves that exactly one start request was sent.
    EXPECT_EQ(Bodies(T_FC_QUEST_REQUEST_START), (std::vector<std::vector<uint8_t>>{expectedStart}));
    ASSERT_FALSE(expectedStart.empty());
    // The first byte is the low byte of the quest number, as the record begins with it in
    // little-endian order. That is enough for numbers below 256.
    EXPECT_EQ(expectedStart[0], kSampleMission);
    EXPECT_EQ(progress, (MissionLines{"巡逻训练区"})) << "a mission without targets shows its name";
    EXPECT_TRUE(listedRunning) << "the master window lists the mission as unsolved";
    // Quest, selection and time spent as the manager makes them; the craft flies on, so the position
    // is one of the places it passed while the mission ran.
    const auto judged = Bodies(T_FC_QUEST_REQUEST_SUCCESS);
    ASSERT_EQ(judged.size(), 1u);
    ASSERT_FALSE(framesBodies.empty());
    ASSERT_EQ(judged[0].size(), framesBodies.back().size());
    EXPECT_TRUE(std::equal(judged[0].begin(), judged[0].begin() + 12, framesBodies.back().begin()));
    for (size_t axis = 0; axis < 3; ++axis)
    {
        // Reads one 16-bit coordinate behind the 12 bytes compared above: axis 0 at offset 12,
        // axis 1 at 14 and axis 2 at 16. Copying avoids a misaligned read.
        auto at = [axis](const std::vector<uint8_t>& body)
        {
            int16_t value = 0;
            std::memcpy(&value, body.data() + 12 + 2 * axis, sizeof(value));
            return static_cast<int>(value);
        };
        // The lowest and highest recorded values form the range, widened by one unit at both ends:
        // samples between 100 and 140 admit 99 to 141.
        int low = at(framesBodies.front()), high = low;
        for (const auto& body : framesBodies)
        {
            low = std::min(low, at(body));
            high = std::max(high, at(body));
        }
        EXPECT_GE(at(judged[0]), low - 1) << "axis " << axis;
        EXPECT_LE(at(judged[0]), high + 1) << "axis " << axis;
    }
    EXPECT_TRUE(listedSolved) << "the solved filter lists it as solved";
}

// A nation choice's start button plays its movie first; the movie's end asks the server to start
// that mission, and nothing is asked before.
TEST_F(NationChoiceFlow, TheNationChoiceStartsItsQuestWhenItsMovieEnds)
{
    std::string error;
    ASSERT_TRUE(orvpack::WriteArchive(environment.Dir() + "/Res-Tex/Influence.tex", NationChoiceMovie(), {}, error))
        << error;
    int phase = 0;
    bool moviePlayed = false;
    Clock::time_point movieOver;
    const int result = Run(
        [&](CTestApplication& app)
        {
            // The clock is stepped once phase 1 has frozen it. Without these steps neither the
            // popup's slide nor the movie would move on.
            if (phase >= 2) orv::AdvanceClock(33);
            CMissionWindow* missions = CMissionWindows::Bound() ? CMissionWindows::Bound()->GetMissionWindow() : nullptr;
            switch (phase)
            {
            case 0:
                if (StartSelectedPilot(app)) phase = 1;
                return;
            case 1:
                if (!FieldSettled(app) || !missions || !g_pQuestManager) return;
                orv::FreezeClock(true);
                // Compiled once the manager exists and before the popup is opened, since the popup
                // is asked for the quest by its number. The first text stands in the place of the
                // shared definitions, which this quest does not need.
                g_pQuestManager->CompileQuestTexts({"# no shared definitions\n", kNationChoiceQuestText});
                missions->ShowMissionPopup(1, kNationChoiceQuest);
                phase = 2;
                return;
            case 2:
            {
                const CMissionPopupWindow& popup = *missions->GetPopup();
                if (popup.IsSliding()) return;
                const LPARAM start = MAKELPARAM(static_cast<WORD>(popup.GetLeft() + 555 + 2),
                                                static_cast<WORD>(popup.GetTop() + 150 + 2));
                missions->WndProc(WM_LBUTTONDOWN, 0, start);
                missions->WndProc(WM_LBUTTONUP, 0, start);
                // Read in the same frame as the release, so the button itself has to switch the
                // client to the movie.
                moviePlayed = app.GetGameState() == GAME_STATE_IMAGE_SEQUENCE;
                phase = 3;
                return;
            }
            case 3:
                // The return to the field state marks the movie's end, and the wait for the
                // request is counted from there.
                if (app.GetGameState() != GAME_STATE_FIELD) return;
                movieOver = Clock::now();
                phase = 4;
                return;
            default:
                // A request sent at the movie's end reaches the server's log well within 5 s.
                if (!Bodies(T_FC_QUEST_REQUEST_START).empty() || Clock::now() - movieOver > std::chrono::seconds(5))
                    Close(app);
            }
        });
    EXPECT_EQ(result, 0);
    ASSERT_FALSE(timedOut) << "stopped in phase " << phase;
    EXPECT_TRUE(moviePlayed);
    const auto started = Bodies(T_FC_QUEST_REQUEST_START);
    ASSERT_EQ(started.size(), 1u);
    // The size is checked first because the copy below reads four bytes from the body.
    ASSERT_GE(started[0].size(), 4u);
    int32_t quest = 0;
    std::memcpy(&quest, started[0].data(), sizeof(quest));
    EXPECT_EQ(quest, kNationChoiceQuest);
}

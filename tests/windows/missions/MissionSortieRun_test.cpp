// A sortie from the city as a player starts it: the whole client on the local run's server and
// content, its pilot on foot in a sample city with a mission running, a mouse click on the mission
// master's go button, and where that leaves the pilot and what went to the server.
#include "windows/city/SampleCityRun.h"

#include "data/QuestManager.h"
#include "interface/BoxBodyBytes.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "samplecontent/SampleCity.h"
#include "ui/ImageButton.h"
#include "windows/hud/GameMain.h"
#include "windows/missions/MissionMasterWindow.h"
#include "windows/missions/MissionWindow.h"
#include "world/CityPilot.h"
#include "world/MyGear.h"
#include "windows/missions/MissionWindows.h"

namespace
{
using Bytes = std::vector<uint8_t>;
using namespace box_bytes;

constexpr int32_t kRunningMission = 2; // the sample's first scenario mission, started on its map
constexpr uint8_t kInProgress = 1;

CMissionWindow* SortieMissions()
{
    return CMissionWindows::Bound() ? CMissionWindows::Bound()->GetMissionWindow() : nullptr;
}

// The mission master's button that takes the pilot to the running mission, once it is placed.
CUIImageButton* GoButton()
{
    const CMissionWindow* missions = SortieMissions();
    CMissionMasterWindow* master = missions && missions->IsMasterShown() ? missions->GetMaster() : nullptr;
    CUIImageButton* go = master ? master->GetButton(CMissionMasterWindow::BUTTON_GO) : nullptr;
    return go && go->IsShow() && go->m_fWidth > 1.0f ? go : nullptr;
}

POINT ButtonCentre(const CUIImageButton& button)
{
    return {static_cast<LONG>(button.m_fX + button.m_fWidth / 2),
            static_cast<LONG>(button.m_fY + button.m_fHeight / 2)};
}
} // namespace

class MissionSortieRun : public SampleCityRun
{
protected:
    void StartInCityOfMap(uint16_t map)
    {
        TEST_SERVER_OPTIONS options;
        options.pilotsOnFoot = true;
        options.pilotsMap = map;
        StartSampleRun(options);
    }
    // On foot in the city, on frozen game time; the server starts the mission, P brings up the
    // mission master on it, and its go button is clicked.
    std::vector<Step> GoToTheRunningMission()
    {
        return {Until([](CPictureApplication& app) { return SelectScreenShowsPilot(app); }),
                Do(
                    [this](CPictureApplication&) {
                        hands.DoubleClick({screenWidth / 2, screenHeight / 2});
                    }),
                Until(
                    [](CPictureApplication& app) {
                        return app.GetGameState() == GAME_STATE_CITY && g_pScene && g_pScene->IsMapReady() &&
                               SortieMissions();
                    }),
                Do([this](CPictureApplication&) { FreezeGameTime(); }),
                Until([](CPictureApplication& app) { return app.GetScreenFadeAlpha() <= 0.0f; }),
                Do(
                    [this](CPictureApplication&) {
                        SendField(T_FC_QUEST_INSERT_QUEST,
                                  Cat({Le(kRunningMission), Bytes{kInProgress, 0, 0, 0}}));
                    }),
                Until([](CPictureApplication&)
                      { return g_pQuestManager && g_pQuestManager->GetFirstProgressQuest(); }),
                Do([this](CPictureApplication&) { hands.Press("P"); }),
                Until([](CPictureApplication&) { return GoButton() != nullptr; }),
                Frames(2),
                Do([this](CPictureApplication&) { hands.Click(ButtonCentre(*GoButton())); })};
    }
    void SendField(uint16_t type, const Bytes& body)
    {
        Bytes message = orv::ByteWriter().write(type).release();
        message.insert(message.end(), body.begin(), body.end());
        server->SendPacket(ServerChannel::Field, message);
    }
};

// In the sample city, going to the running mission walks the pilot to the city's warp point and
// gives him his craft there: city mode ends, the view is set back once, and the mission window
// keeps the mission's quest. Nothing asks the server for the way out, and the craft does not take
// off where it stood.
TEST_F(MissionSortieRun, GoingToTheMissionTakesThePilotToTheWarpPoint)
{
    StartInCityOfMap(SAMPLE_CITY_MAP);
    int viewResetsBefore = -1, viewResetsAfter = -1;
    D3DXVECTOR3 pilotAt{}, craftAt{};
    int32_t missionQuest = -1;
    std::vector<Step> flow = GoToTheRunningMission();
    flow.insert(flow.end() - 1,
                Do([&](CPictureApplication& app) { viewResetsBefore = app.GetViewObjectResetCount(); }));
    Append(flow, {Until(
                      [&](CPictureApplication& app)
                      {
                          if (app.IsCityMode()) return false;
                          viewResetsAfter = app.GetViewObjectResetCount();
                          pilotAt = g_pCityPilot->m_vPos;
                          craftAt = g_pMyGear->GetPosition();
                          missionQuest = SortieMissions()->GetMissionQuest();
                          return true;
                      }),
                  Frames(2)});
    size_t done = 0;
    const int result = Play(std::move(flow), done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    const SAMPLE_CITY_EVENT_OBJECT& warp = SAMPLE_CITY_WARP_POINT;
    EXPECT_EQ(pilotAt, D3DXVECTOR3(warp.x, warp.y, warp.z));
    // The craft may have flown one frame from there.
    EXPECT_NEAR(craftAt.x, warp.x, 20.0f);
    EXPECT_NEAR(craftAt.y, warp.y, 20.0f);
    EXPECT_NEAR(craftAt.z, warp.z, 20.0f);
    EXPECT_EQ(viewResetsAfter, viewResetsBefore + 1);
    EXPECT_EQ(missionQuest, kRunningMission);
    EXPECT_TRUE(Bodies(T_FC_EVENT_REQUEST_OBJECT_EVENT).empty());
    EXPECT_TRUE(Bodies(T_FC_QUEST_MOVE_QUEST_MAP).empty());
    EXPECT_TRUE(Bodies(T_FC_MOVE_TAKEOFF).empty());
}

// In the cities whose sortie goes through the server, going to the running mission asks the
// server for the mission's map with its quest, and for no lift's event though a lift stands near;
// the pilot stays on foot until the server answers.
TEST_F(MissionSortieRun, AServerSortieCityAsksForTheRunningMissionsMap)
{
    StartInCityOfMap(SAMPLE_SERVER_SORTIE_CITY_MAP);
    bool stillOnFoot = false;
    std::vector<Step> flow = GoToTheRunningMission();
    Append(flow, {Until([&](CPictureApplication&) { return !Bodies(T_FC_QUEST_MOVE_QUEST_MAP).empty(); }),
                  Do([&](CPictureApplication& app) { stillOnFoot = app.IsCityMode(); })});
    size_t done = 0;
    const int result = Play(std::move(flow), done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Bodies(T_FC_QUEST_MOVE_QUEST_MAP), (std::vector<Bytes>{Le(kRunningMission)}));
    EXPECT_TRUE(Bodies(T_FC_EVENT_REQUEST_OBJECT_EVENT).empty());
    EXPECT_TRUE(stillOnFoot);
}

// A sortie from the city as a player starts it: the whole client on the local run's server and
// content, its pilot on foot in a sample city, a mouse click on the mission window's sortie
// button, and where that leaves the pilot and what went to the server.
#include "windows/city/SampleCityRun.h"

#include "interface/BoxBodyBytes.h"
#include "net/MessageTypes.h"
#include "samplecontent/SampleCity.h"
#include "ui/ImageButton.h"
#include "windows/hud/GameMain.h"
#include "windows/missions/MissionWindow.h"
#include "world/CityPilot.h"
#include "world/MyGear.h"

namespace
{
using Bytes = std::vector<uint8_t>;
using namespace box_bytes;

CMissionWindow* SortieMissions()
{
    return g_pGameMain ? g_pGameMain->GetMissionWindow() : nullptr;
}

bool SortieButtonShown()
{
    const CMissionWindow* missions = SortieMissions();
    return missions && missions->GetSortieButton() && missions->GetSortieButton()->IsShow();
}

POINT SortieButtonCentre()
{
    const CUIImageButton& button = *SortieMissions()->GetSortieButton();
    return {static_cast<LONG>(button.m_fX + button.m_fWidth / 2), static_cast<LONG>(button.m_fY + button.m_fHeight / 2)};
}

Bytes ObjectEventBody(const SAMPLE_CITY_EVENT_OBJECT& object)
{
    return Cat({U32(object.number), Le(static_cast<int16_t>(object.x)), Le(static_cast<int16_t>(object.y)),
                Le(static_cast<int16_t>(object.z)), U16(0)});
}
} // namespace

class MissionSortieRun : public SampleCityRun
{
protected:
    // On foot in the city of the map, on frozen game time, with the sortie button up.
    std::vector<Step> OnFootWithSortieButton()
    {
        return {Until([](CPictureApplication& app) { return SelectScreenShowsPilot(app); }),
                Do([this](CPictureApplication&) { hands.DoubleClick({screenWidth / 2, screenHeight / 2}); }),
                Until([](CPictureApplication& app)
                      { return app.GetGameState() == GAME_STATE_CITY && g_pScene && g_pScene->IsMapReady() && SortieButtonShown(); }),
                Do([this](CPictureApplication&) { FreezeGameTime(); }),
                Until([](CPictureApplication& app) { return app.GetScreenFadeAlpha() <= 0.0f; }), Frames(2)};
    }
};

// In the sample city the sortie walks the pilot to the city's warp point and gives him his craft
// there: city mode ends, the view is set back once, and the mission quest is the plain sortie's.
// Nothing asks the server for the way out, and the craft does not take off where it stood.
TEST_F(MissionSortieRun, TheSortieButtonTakesThePilotToTheWarpPoint)
{
    int viewResetsBefore = -1, viewResetsAfter = -1;
    D3DXVECTOR3 pilotAt{}, craftAt{};
    int32_t missionQuest = -1;
    std::vector<Step> flow = OnFootWithSortieButton();
    Append(flow, {Do(
                      [&](CPictureApplication& app)
                      {
                          viewResetsBefore = app.GetViewObjectResetCount();
                          SortieMissions()->SetMissionQuest(-1);
                          hands.Click(SortieButtonCentre());
                      }),
                  Until(
                      [&](CPictureApplication& app)
                      {
                          if (app.IsCityMode()) return false;
                          viewResetsAfter = app.GetViewObjectResetCount();
                          pilotAt = g_pCityPilot->m_vPos;
                          craftAt = g_pMyGear->m_vPos;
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
    EXPECT_EQ(missionQuest, 0);
    EXPECT_TRUE(Bodies(T_FC_EVENT_REQUEST_OBJECT_EVENT).empty());
    EXPECT_TRUE(Bodies(T_FC_QUEST_MOVE_QUEST_MAP).empty());
    EXPECT_TRUE(Bodies(T_FC_MOVE_TAKEOFF).empty());
}

// In the cities whose sortie goes through the server, a plain sortie has no quest map to ask for:
// the nearest lift is asked for its event, though the lift's exit stands nearer. The pilot stays
// on foot until the server answers.
TEST_F(MissionSortieRun, AServerSortieCityAsksForTheNearestLiftsEvent)
{
    TEST_SERVER_OPTIONS options;
    options.pilotsOnFoot = true;
    options.pilotsMap = SAMPLE_SERVER_SORTIE_CITY_MAP;
    StartSampleRun(options);
    bool stillOnFoot = false;
    std::vector<Step> flow = OnFootWithSortieButton();
    Append(flow, {Do([&](CPictureApplication&) { hands.Click(SortieButtonCentre()); }),
                  Until([&](CPictureApplication&) { return !Bodies(T_FC_EVENT_REQUEST_OBJECT_EVENT).empty(); }),
                  Do([&](CPictureApplication& app) { stillOnFoot = app.IsCityMode(); })});
    size_t done = 0;
    const int result = Play(std::move(flow), done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Bodies(T_FC_EVENT_REQUEST_OBJECT_EVENT), (std::vector<Bytes>{ObjectEventBody(SAMPLE_CITY_LIFT)}));
    EXPECT_TRUE(Bodies(T_FC_QUEST_MOVE_QUEST_MAP).empty());
    EXPECT_TRUE(stillOnFoot);
}

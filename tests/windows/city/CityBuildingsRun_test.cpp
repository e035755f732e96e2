// Every building of the sample city as a player enters it: the whole client on the local run's
// server and content, its pilot on foot in the city, a mouse click on the building's bar button,
// the building's window drawn (read back from GL), its first requests on the wire byte for byte,
// and Escape out of it again.
#include "windows/city/SampleCityRun.h"

#include "faces/HudWindows.h"
#include "faces/WarWindows.h"
#include "interface/BoxBodyBytes.h"
#include "net/MessageTypes.h"
#include "testserver/FlowMessages.h"
#include "testserver/LoginFlow.h"
#include "windows/hud/GameMain.h"
#include "windows/war/arena/ArenaCreateWindow.h"
#include "windows/war/arena/ArenaTeamListWindow.h"

#include <functional>

namespace
{
using Bytes = std::vector<uint8_t>;
using namespace box_bytes;

struct RUN_REQUEST
{
    uint16_t type;
    Bytes body;
    ServerChannel channel = ServerChannel::Field;
};

// A building's window: where it is drawn (the screen above the building panel for the windows
// placed on their own), the share of that rectangle it changes at least (0: the building opens
// nothing), the requests its entry sends first, and those it must not send.
struct BUILDING_ROW
{
    int kind;
    RECT window;
    double drawn;
    std::vector<RUN_REQUEST> requests;
    std::vector<RUN_REQUEST> never = {};
};

constexpr uint32_t kRunPilot = 1001; // Aster, the first sample pilot
constexpr uint16_t kRunArenaIndex = 77;
constexpr int kRunWidth = 1600, kRunHeight = 900, kRunX0 = (kRunWidth - 720) / 2;

RECT RunFramed(int top, int width)
{
    return {kRunX0, kRunHeight - top, kRunX0 + width, kRunHeight - 185};
}

const RECT kRunShopLayout = RunFramed(455, 720);
const RECT kRunAboveThePanel = {0, 40, kRunWidth, kRunHeight - 190};
} // namespace

class CityBuildingsRun : public SampleCityRun
{
protected:
    static uint32_t Number(int kind) { return BuildingOfKind(kind).number; }
    static RUN_REQUEST Enter(int kind) { return {T_FC_CITY_REQUEST_ENTER_BUILDING, U32(Number(kind))}; }
    static RUN_REQUEST GoodsOf(int kind) { return {T_FC_SHOP_GET_SHOP_ITEM_LIST, U32(Number(kind))}; }

    std::vector<BUILDING_ROW> Rows()
    {
        const RUN_REQUEST warehouse{T_FC_STORE_GET_ITEM, Cat({U32(CLoginFlow::kAccountNumber), U32(kRunPilot), U32(1), U32(1)})};
        const RUN_REQUEST consignment{T_FC_AUCTION_GET_ITEM_LIST, Cat({U32(kRunPilot), U32(0)})};
        const RUN_REQUEST warps{T_FC_EVENT_GET_SHOP_WARP_TARGET_MAP_LIST, Cat({U16(CCityAnswers::kCityMap), U16(SAMPLE_CHANNEL)})};
        const auto notice = [](uint8_t kind) {
            return RUN_REQUEST{T_FC_INFO_NOTICE_REQUEST, Cat({Bytes{kind, 0, 0, 0}, U32(CCityAnswers::kCityMap)})};
        };
        const RUN_REQUEST teams{T_FC_ARENA_REQUEST_TEAM, Cat({Bytes{1, 1}, U16(kRunArenaIndex), Le(int32_t{-1})}),
                                ServerChannel::Arena};
        return {
            {0, kRunShopLayout, 0.5, {Enter(0), GoodsOf(0)}},
            {1, kRunShopLayout, 0.5, {Enter(1), GoodsOf(1)}},
            {2, kRunShopLayout, 0.5, {Enter(2), GoodsOf(2)}},
            {17, kRunShopLayout, 0.5, {Enter(17), GoodsOf(17)}},
            {9, RunFramed(516, 423), 0.5, {Enter(9), GoodsOf(9)}},
            {5, RunFramed(381, 233), 0.5, {Enter(5), warps}},
            {13, kRunShopLayout, 0.5, {Enter(13), warehouse}},
            {14, RunFramed(455, 720), 0.5, {Enter(14), GoodsOf(14)}},
            {18, RunFramed(458, 567), 0.5, {Enter(18), teams}},
            {10, kRunShopLayout, 0.5, {Enter(10)}},
            {11, kRunShopLayout, 0.5, {Enter(11)}},
            {15, kRunShopLayout, 0.5, {Enter(15), consignment}},
            {19, kRunShopLayout, 0.5, {Enter(19), GoodsOf(19)}},
            {24, kRunAboveThePanel, 0.1, {Enter(24)}},
            {6, RunFramed(488, 468), 0.5, {Enter(6)}},
            {22, RunFramed(455, 522), 0.5, {Enter(22), notice(1)}},
            {23, RunFramed(455, 522), 0.5, {Enter(23), notice(2)}},
            // The mission building brings up the mission master and is left at once; the ranking
            // building would bring up the ranking window, which exists only while the world
            // ranking is available (never in the sample), and is left at once too.
            {20, kRunAboveThePanel, 0.1, {}, {Enter(20)}},
            {25, kRunAboveThePanel, 0.0, {}, {Enter(25)}},
        };
    }

    // How many of the requests the server has received.
    size_t Arrived(const std::vector<RUN_REQUEST>& requests)
    {
        size_t arrived = 0;
        for (const RUN_REQUEST& request : requests)
        {
            const std::vector<Bytes> bodies = Bodies(request.type, request.channel);
            if (std::find(bodies.begin(), bodies.end(), request.body) != bodies.end()) ++arrived;
        }
        return arrived;
    }

    // Enters each building of the kinds, in turn, and leaves it; what each showed and sent.
    void EnterEach(const std::vector<int>& kinds)
    {
        std::vector<BUILDING_ROW> rows;
        for (const BUILDING_ROW& row : Rows())
            if (std::find(kinds.begin(), kinds.end(), row.kind) != kinds.end()) rows.push_back(row);
        std::vector<double> drawn(rows.size(), 0.0);
        std::vector<size_t> arrived(rows.size(), 0);
        std::vector<bool> closed(rows.size(), false);
        std::vector<FRAME_PICTURE> before(rows.size());
        std::vector<Step> flow = StartInCity();
        for (size_t i = 0; i < rows.size(); ++i)
        {
            const BUILDING_ROW& row = rows[i];
            Append(flow, {Do([this](CPictureApplication&) { SnapNextFrame(); }),
                          Until([this](CPictureApplication&) { return Snapped(); }),
                          Do([this, &before, i](CPictureApplication&) { before[i] = Snap(); })});
            Append(flow, EnterBuilding(row.kind));
            Append(flow, {Until([this, &row](CPictureApplication&) { return Arrived(row.requests) == row.requests.size(); }),
                          Frames(4), Do([this](CPictureApplication&) { SnapNextFrame(); }),
                          Until([this](CPictureApplication&) { return Snapped(); }),
                          Do(
                              [this, &row, &drawn, &arrived, &before, i](CPictureApplication&)
                              {
                                  drawn[i] = ChangedShare(before[i], Snap(), row.window);
                                  arrived[i] = Arrived(row.requests);
                              })});
            // A building window goes with the building; the mission master closes by Escape too.
            if (row.requests.empty())
                Append(flow, {Do([this](CPictureApplication&) { hands.Press("Escape"); }), Frames(3)});
            else
                Append(flow, LeaveBuilding());
            Append(flow, {Do([&closed, i](CPictureApplication&)
                             { closed[i] = !City()->GetCurrentBuilding() && !g_pGameMain->IsMissionMasterShown(); })});
        }
        size_t done = 0;
        const int result = Play(std::move(flow), done);
        EXPECT_FALSE(timedOut) << "stopped at step " << done;
        EXPECT_EQ(result, 0);
        for (size_t i = 0; i < rows.size(); ++i)
        {
            SCOPED_TRACE("building kind " + std::to_string(rows[i].kind));
            if (rows[i].drawn > 0.0)
                EXPECT_GT(drawn[i], rows[i].drawn) << "its window drawn";
            else
                EXPECT_LT(drawn[i], 0.01) << "nothing drawn";
            EXPECT_EQ(arrived[i], rows[i].requests.size()) << "its first requests";
            EXPECT_EQ(Arrived(rows[i].never), 0u);
            EXPECT_TRUE(closed[i]) << "left";
        }
    }
};

TEST_F(CityBuildingsRun, TheShopsOpenFromTheBar)
{
    EnterEach({0, 1, 2, 17, 9, 19, 24});
}

TEST_F(CityBuildingsRun, TheServicesOpenFromTheBar)
{
    EnterEach({5, 13, 14, 10, 11, 15, 6});
}

TEST_F(CityBuildingsRun, TheArenaNationAndMissionBuildingsOpenFromTheBar)
{
    EnterEach({18, 20, 22, 23, 25});
}

// The local run: a flying pilot holds the landing key until the craft sets down on the field's
// landing pad and steps out on foot into the city, enters the arena building from the bar, creates
// a team with the panel's create button and the creation window's, leaves the team with the
// panel's cancel button and the building with its leave button.
TEST_F(CityBuildingsRun, ALandedPilotCreatesAnArenaTeamAndLeaves)
{
    TEST_SERVER_OPTIONS options;
    options.landInCity = true;
    StartSampleRun(options);
    const auto arenaList = [] { return dynamic_cast<CArenaTeamListWindow*>(City()->GetArenaTeamListWindow()); };
    const auto overlayTeam = [] {
        const IArenaOverlay* overlay = faces::Window<&IWarWindows::ArenaOverlay>();
        return overlay ? overlay->GetTeamNumber() : -2;
    };
    const int h = kRunHeight;
    POINT createButton{};
    ARENA_TEAM_INFO ownTeam{};
    std::vector<Step> flow = LandInCity();
    Append(flow, EnterBuilding(18));
    Append(flow,
           {Until([&](CPictureApplication&) { return arenaList() && arenaList()->GetTeams().size() == 2; }),
            Do([&](CPictureApplication&) { hands.Click({kRunX0 + 600, h - 93}); }),
            Until(
                [&](CPictureApplication&)
                {
                    const CArenaCreateWindow& create = arenaList()->CreateWindow();
                    createButton = {create.GetX() + 150, create.GetY() + 175};
                    return create.IsVisible() && !create.GetSizeList().empty();
                }),
            Frames(2), Do([&](CPictureApplication&) { hands.Click(createButton); }),
            Until([&](CPictureApplication&) { return overlayTeam() >= 0; }),
            // The list asked for again shows the pilot's own team after the two it had.
            Until([&](CPictureApplication&) { return arenaList()->GetTeams().size() == 3; }),
            Do([&](CPictureApplication&) { ownTeam = arenaList()->GetTeams().back(); }), Frames(2),
            Do([&](CPictureApplication&) { hands.Click({kRunX0 + 670, h - 116}); }),
            Until([&](CPictureApplication&) { return overlayTeam() == -1; }),
            Until([&](CPictureApplication&) { return arenaList()->GetTeams().size() == 2; }), Frames(2),
            Do([&](CPictureApplication&) { hands.Click({kRunX0 + 672, h - 93}); }),
            Until([](CPictureApplication&)
                  { return !City()->GetCurrentBuilding() && City()->GetCurrentBuildingNumber() == -1; })});
    size_t done = 0;
    const int result = Play(std::move(flow), done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(Bodies(T_FC_MOVE_LANDING).empty()) << "the landing asked for";
    // A deathmatch team of two, the first size offered, without a password; then the same team left.
    EXPECT_EQ(Bodies(T_FC_ARENA_CREATE_TEAM, ServerChannel::Arena),
              (std::vector<Bytes>{Cat({U32(0), Bytes{1, 2}, U16(kRunArenaIndex), Bytes(8, 0)})}));
    EXPECT_EQ(ownTeam.TeamNumber, 31);
    EXPECT_STREQ(ownTeam.LeaderName, "Aster") << "the arena name shown without its server";
    EXPECT_EQ(ownTeam.TeamSize, 2);
    EXPECT_EQ(Bodies(T_FC_ARENA_REAVE_TEAM, ServerChannel::Arena),
              (std::vector<Bytes>{Cat({Bytes{1, 0}, U16(kRunArenaIndex), Le(int32_t{31})})}));
    EXPECT_EQ(Bodies(T_FC_EVENT_LEAVE_BUILDING), (std::vector<Bytes>{U32(Number(18))}));
}

/*
 * Tests how the craft is carried along a camera path, how the path ends, and what starting and
 * stopping one leaves behind. Two tests build a path in memory, hand it to the craft with its flag
 * and number, and call UpdateCinemaMove frame after frame until the flag falls. The number matters
 * as much as the points: it decides whether the ground stops the flight and whether a shop warp
 * goes out at the end. The other tests call the start and stop methods directly.
 */
#include "OwnCraftFixture.h"

#include "engine/CinemaPath.h"
#include "engine/EffectInstance.h"
#include "world/MyGearCinema.h"

#include <cstring>

namespace
{
constexpr int32_t kGateCinema = 1000002;

class OwnCraftCinema : public OwnCraftTest
{
protected:
    // A path falling from 150 to -100 over ground at 50, in world coordinates.
    void FlyFallingPath(int32_t number)
    {
        const CINEMA_POINT points[] = {
            {{200, 150, 200}, {0, 0, 1}, {0, 1, 0}, {0, 0, 0}, 100.0f, 1.0f},
            {{200, 100, 300}, {0, 0, 1}, {0, 1, 0}, {0, 0, 0}, 100.0f, 1.0f},
            {{200, 0, 400}, {0, 0, 1}, {0, 1, 0}, {0, 0, 0}, 100.0f, 1.0f},
            {{200, -100, 500}, {0, 0, 1}, {0, 1, 0}, {0, 0, 0}, 100.0f, 1.0f},
        };
        CINEMA_HEADER header{};
        header.nCount = 4;
        header.nKind = 2;
        // The entry is one block of bytes, the header directly followed by its points, so nCount
        // must equal the length of the array above.
        std::vector<uint8_t> entry(sizeof(header) + sizeof(points));
        std::memcpy(entry.data(), &header, sizeof(header));
        std::memcpy(entry.data() + sizeof(header), points, sizeof(points));
        auto path = std::make_unique<CCinemaPath>();
        path->LoadFromEntry(entry.data(), entry.size());
        gear->Cinema().m_pWarpCinema = std::move(path);
        gear->Cinema().m_bCinema = 1;
        gear->Cinema().m_nEventCinema = number;
        // At 0.05 s a frame this is at most 20 s; a path still running then leaves m_bCinema set,
        // which the callers' checks report instead of hanging.
        for (int frame = 0; frame < 400 && gear->Cinema().m_bCinema; ++frame)
        {
            // Taken before the move, so the height the last move leads to is not in it; frame 0
            // overwrites what an earlier flight left.
            lowest = frame ? std::min(lowest, gear->m_vPos.y) : gear->m_vPos.y;
            gear->Cinema().UpdateCinemaMove(0.05f);
        }
    }
    float lowest = 0.0f;
};
} // namespace

TEST_F(OwnCraftCinema, APathUnderTheGroundEndsAtTheLastFrameAboveItExceptAtGates)
{
    UseTerrain(20, 20, [](float, float) { return 50.0f; });
    // The path crosses the ground's 50 between its second point at 100 and its third at 0, well
    // before its end at -100.
    FlyFallingPath(1700001);
    EXPECT_EQ(gear->Cinema().m_bCinema, 0);
    EXPECT_EQ(gear->Cinema().m_pWarpCinema, nullptr);
    EXPECT_GT(gear->m_vPos.y, 50.0f) << "put back where the striking frame began";
    EXPECT_NE(g_pScene->FindObjectByKey(1100001), nullptr) << "the spark where the probe struck";

    gear->Cinema().m_vGateCentre = D3DXVECTOR3(200.0f, 0.0f, 300.0f);
    gear->Cinema().m_fGateRadius = 10000.0f;
    FlyFallingPath(kGateCinema);
    EXPECT_EQ(gear->Cinema().m_bCinema, 0) << "the path ran to its end";
    EXPECT_LT(lowest, 0.0f) << "the gate path is not stopped by the ground";
    // The craft falls to the last, so the final move ends below each height sampled before it; a
    // craft put back to the start of that frame would stand exactly at lowest and fail here.
    EXPECT_LT(gear->m_vPos.y, lowest) << "nor put back on its last frame";
}

TEST_F(OwnCraftCinema, AShopWarpLeavesWhenTheLaunchFromTheCityEnds)
{
    const auto flyLevelPath = [&](int32_t number)
    {
        const CINEMA_POINT points[] = {
            {{200, 150, 200}, {0, 0, 1}, {0, 1, 0}, {0, 0, 0}, 100.0f, 1.0f},
            {{200, 150, 300}, {0, 0, 1}, {0, 1, 0}, {0, 0, 0}, 100.0f, 1.0f},
        };
        CINEMA_HEADER header{};
        header.nCount = 2;
        header.nKind = 2;
        std::vector<uint8_t> entry(sizeof(header) + sizeof(points));
        std::memcpy(entry.data(), &header, sizeof(header));
        std::memcpy(entry.data() + sizeof(header), points, sizeof(points));
        gear->Cinema().m_pWarpCinema = std::make_unique<CCinemaPath>();
        gear->Cinema().m_pWarpCinema->LoadFromEntry(entry.data(), entry.size());
        gear->Cinema().m_bCinema = 1;
        gear->Cinema().m_nEventCinema = number;
        for (int frame = 0; frame < 400 && gear->Cinema().m_bCinema; ++frame)
            gear->Cinema().UpdateCinemaMove(0.05f);
    };
    const auto shopWarps = []
    {
        int count = 0;
        for (const FACE_CALL& call : TakeFaceCalls()) count += call.name == "IWarpShopWindow::SendShopWarp";
        return count;
    };
    UseTerrain(20, 20, [](float, float) { return 0.0f; });
    // The warp needs both path number 1000004 and launch action 3: the second case lacks the
    // action, the third the number.
    struct Case
    {
        int32_t cinema, launchAction;
        int warps;
    } cases[] = {{1000004, 3, 1}, {1000004, 0, 0}, {kGateCinema, 3, 0}};
    for (const Case& c : cases)
    {
        TakeFaceCalls();
        gear->Cinema().m_nPendingLaunchAction = c.launchAction;
        flyLevelPath(c.cinema);
        ASSERT_EQ(gear->Cinema().m_bCinema, 0) << c.cinema;
        EXPECT_EQ(shopWarps(), c.warps) << c.cinema << " " << c.launchAction;
    }
}

TEST_F(OwnCraftCinema, StoppingWhileDyingUnderTheCameraPathKeepsBothPaths)
{
    gear->Cinema().m_pWarpCinema = std::make_unique<CCinemaPath>();
    gear->Cinema().m_pLandingCinema = std::make_unique<CCinemaPath>();
    gear->Cinema().m_bLandingCinema = 1;
    gear->m_nUnitState = UNIT_STATE_DYING;
    gear->Cinema().StopCinema();
    EXPECT_NE(gear->Cinema().m_pWarpCinema, nullptr);
    EXPECT_NE(gear->Cinema().m_pLandingCinema, nullptr);
    // The paths are untouched since the first stop, so the change of state alone lets this second
    // one drop them.
    gear->m_nUnitState = UNIT_STATE_DEAD;
    gear->Cinema().StopCinema();
    EXPECT_EQ(gear->Cinema().m_pWarpCinema, nullptr);
    EXPECT_EQ(gear->Cinema().m_bLandingCinema, 0);
    EXPECT_EQ(gear->Cinema().StartWarpCinema(1234567, 1), 0) << "no such entry";
    EXPECT_EQ(gear->Cinema().m_pWarpCinema, nullptr);
}

TEST_F(OwnCraftCinema, TheGameEndsCameraPathStartsBehindAndAboveTheCraftWhenItExists)
{
    gear->m_vPos = D3DXVECTOR3(500.0f, 80.0f, 500.0f);
    gear->m_vForward = D3DXVECTOR3(0.0f, -0.6f, 0.8f);
    EXPECT_EQ(gear->Cinema().StartLandingCinema(), 0) << "the archive has no such path";
    EXPECT_EQ(gear->Cinema().m_bLandingCinema, 0);

    orv::test::EffectFixture paths;
    paths.AddPath("08000008", effectwriter::CinemaEntry(2, {{{0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 100, 1}},
                                                             {{0, 0, 100, 0, 0, 1, 0, 1, 0, 0, 0, 100, 100, 1}}}));
    paths.WriteInto(std::getenv("ORV_CONTENT_DIR"));
    g_pScene->OpenCinemaArchive();
    ASSERT_EQ(gear->Cinema().StartLandingCinema(), 1);
    EXPECT_EQ(gear->Cinema().m_bLandingCinema, 1);
    ASSERT_NE(gear->Cinema().m_pLandingCinema, nullptr);
    // The path's own first point is the origin, so the eye is the craft's position plus the
    // offset: 80 + 100 = 180 up and 500 - 100 = 400 along z. The dive is taken out of the heading
    // first; 100 units back along (0, -0.6, 0.8) would give z = 420.
    const D3DXVECTOR3 eye = gear->Cinema().m_pLandingCinema->GetCurrentPoint().vPosition;
    EXPECT_NEAR(eye.x, 500.0f, 1e-3f);
    EXPECT_NEAR(eye.y, 180.0f, 1e-3f);
    EXPECT_NEAR(eye.z, 400.0f, 1e-3f) << "100 units behind along the level heading";
}

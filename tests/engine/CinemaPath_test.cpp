// Cinema paths: reading an entry, placing and mirroring the path, and stepping along it.
#include "engine/CinemaPath.h"

#include "effectwriter/EffectWriter.h"
#include "engine/MapScene.h"
#include "orvpack/ArchiveWriter.h"
#include "support/ScopedContentDir.h"
#include "support/ScratchDir.h"
#include "support/VectorExpect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
effectwriter::CINEMA_POINT_VALUES Point(float x, float y, float z, float speed)
{
    return {{x, y, z, 0, 0, 1, 0, 1, 0, x, y, z, speed, 1.0f}};
}

CINEMA_POINT Placement(D3DXVECTOR3 position, D3DXVECTOR3 direction)
{
    CINEMA_POINT point{};
    point.vPosition = position;
    point.vDirection = direction;
    point.vUp = D3DXVECTOR3(0, 1, 0);
    point.fSpeed = 100.0f;
    point.fTurnFactor = 1.0f;
    return point;
}

CCinemaPath Loaded(const std::vector<effectwriter::CINEMA_POINT_VALUES>& points, size_t cut = 0)
{
    const std::vector<uint8_t> bytes = effectwriter::CinemaEntry(2, points);
    CCinemaPath path;
    path.LoadFromEntry(bytes.data(), bytes.size() - cut);
    return path;
}
} // namespace

TEST(CinemaPath, PlacedAlongThePlacementAndMirroredAcrossTheFirstPoint)
{
    const std::vector points = {Point(0, 0, 0, 100), Point(5, 0, 50, 100), Point(0, 0, 200, 100)};
    CCinemaPath path = Loaded(points);
    EXPECT_EQ(path.GetHeader().nKind, 2);
    path.Transform(Placement({10, 0, 0}, {1, 0, 0}), 1);
    ASSERT_EQ(path.GetPoints().size(), 3u);
    ExpectNear(path.GetPoints()[0].vPosition, {10, 0, 0});
    ExpectNear(path.GetPoints()[2].vPosition, {210, 0, 0}); // the path's z runs along the world's +x
    ExpectNear(path.GetPoints()[0].vDirection, {1, 0, 0});

    // Mirrored, the point at x 5 lies where one at x -5 would.
    CCinemaPath mirrored = Loaded(points);
    mirrored.Transform(Placement({0, 0, 0}, {0, 0, 1}), 0);
    ExpectNear(mirrored.GetPoints()[1].vPosition, {-5, 0, 50});

    // An entry shorter than its count holds only its whole points.
    EXPECT_EQ(Loaded(points, 10).GetPoints().size(), 2u);
    CCinemaPath headless;
    const uint8_t bytes[40] = {};
    headless.LoadFromEntry(bytes, sizeof(bytes));
    EXPECT_TRUE(headless.GetPoints().empty());
}

TEST(CinemaPath, SpeedBlendsAlongASegmentAndArrivalWidensWithSpeed)
{
    CCinemaPath path = Loaded({Point(0, 0, 0, 50), Point(0, 0, 200, 150)});
    path.Transform(Placement({0, 0, 0}, {0, 0, 1}), 1);
    EXPECT_EQ(path.Tick(0.02f), 0);
    ExpectNear(path.GetCurrentPoint().vPosition, {0, 0, 0}); // the first step takes the first point
    float lastZ = 0.0f;
    for (int frame = 0; frame < 400 && path.GetCurrentPoint().vPosition.z < 100.0f; ++frame)
    {
        path.Tick(0.02f);
        const CINEMA_POINT now = path.GetCurrentPoint();
        EXPECT_GE(now.fSpeed, 50.0f);
        EXPECT_LE(now.fSpeed, 150.0f);
        EXPECT_GT(now.vPosition.z, lastZ);
        lastZ = now.vPosition.z;
    }
    EXPECT_NEAR(path.GetCurrentPoint().fSpeed, 100.0f, 2.0f) << "halfway by distance, halfway in speed";

    // Arrival within max(dt x speed x 5, 15) of the point ends the path, which then flies on.
    int ended = 0;
    for (int frame = 0; frame < 400 && !ended; ++frame) ended = path.Tick(0.02f);
    EXPECT_EQ(ended, 1);
    // Arrived when less than 15 was left before a step of 3; the ending tick flew one step more.
    EXPECT_GT(path.GetCurrentPoint().vPosition.z, 185.0f + 2 * 3.0f - 1e-3f);
    EXPECT_LT(path.GetCurrentPoint().vPosition.z, 185.0f + 3 * 3.0f + 1e-3f);
    EXPECT_EQ(path.GetCurrentPoint().fSpeed, 150.0f);
    const float z = path.GetCurrentPoint().vPosition.z;
    EXPECT_EQ(path.Tick(0.1f), 1);
    EXPECT_NEAR(path.GetCurrentPoint().vPosition.z - z, 15.0f, 0.5f);
}

TEST(CinemaPath, EmptyPathsFlyStraightAndGuidedOnesTurnByTheirRate)
{
    CCinemaPath empty;
    empty.Transform(Placement({0, 0, 0}, {1, 0, 0}), 1);
    EXPECT_EQ(empty.Tick(0.5f), 1);
    ExpectNear(empty.GetCurrentPoint().vPosition, {50, 0, 0});

    // Homing on a target at right angles: at most 9 degrees a frame at 90 degrees a second.
    CCinemaPath guided;
    guided.MarkEmpty();
    guided.TransformWithSpeed(Placement({0, 0, 0}, {0, 0, 1}), 1, 200, 90.0f);
    EXPECT_EQ(guided.TickGuided({1000, 0, 0}, 0.1f), 0);
    const D3DXVECTOR3 direction = guided.GetCurrentPoint().vDirection;
    EXPECT_NEAR(std::atan2(direction.x, direction.z), 9.0f * 0.017453292f, 1e-4f);
    ExpectNear(guided.GetCurrentPoint().vPosition, direction * 20.0f);

    // A target of (0, 0, 0) stops all turning for the rest of the flight.
    guided.TickGuided({0, 0, 0}, 0.1f);
    guided.TickGuided({1000, 0, 0}, 0.1f);
    ExpectNear(guided.GetCurrentPoint().vDirection, direction);

    // The step that reaches the last point still follows the path; the one after it homes.
    CCinemaPath twoPoints = Loaded({Point(0, 0, 0, 100), Point(0, 0, 10, 100)});
    twoPoints.TransformWithSpeed(Placement({0, 0, 0}, {0, 0, 1}), 1, 200, 90.0f);
    EXPECT_EQ(twoPoints.TickGuided({1000, 0, 0}, 0.02f), 1) << "takes the first point";
    EXPECT_EQ(twoPoints.TickGuided({1000, 0, 0}, 0.02f), 1) << "arrives at the last";
    EXPECT_EQ(twoPoints.TickGuided({1000, 0, 0}, 0.02f), 0) << "homes on the target";
}

TEST(SceneCinema, PathsComeFromTheArchiveByNameOrStartEmpty)
{
    ScratchDir dir;
    const std::vector<uint8_t> entry = effectwriter::CinemaEntry(2, {Point(0, 0, 0, 10), Point(0, 0, 100, 10)});
    dir.writeFile("Res-Tex/cinema.tex", orvpack::BuildArchive({{"00000007", entry}}));
    ScopedContentDir content(dir.path());
    CMapScene scene;
    scene.InitDeviceObjects();

    std::unique_ptr<CCinemaPath> loaded(scene.CreateCinemaPath("00000007", 1));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetPoints().size(), 2u);
    EXPECT_EQ(scene.CreateCinemaPath("00000008", 1), nullptr) << "a missing entry gives no path";
    std::unique_ptr<CCinemaPath> empty(scene.CreateCinemaPath("00000008", 0));
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->GetPoints().empty());
    EXPECT_TRUE(empty->IsMarkedEmpty());
    EXPECT_FALSE(loaded->IsMarkedEmpty());

    scene.DeleteDeviceObjects();
    EXPECT_EQ(scene.CreateCinemaPath("00000007", 1), nullptr) << "the archive closes with the device objects";
}

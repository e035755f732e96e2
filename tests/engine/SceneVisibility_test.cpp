// Which map objects the scene considers, draws and collides with: the candidates around the own
// craft, the visible ones by kind, distance and frustum, and the near ones by quadrant. Distances
// are worked out from the cube fixtures (radius r = 17.3205) and the view range 2500.
#include "SceneFixture.h"

#include "support/FakeWindows.h"

#include <algorithm>

namespace
{
constexpr float kEyeX = 1280.0f, kEyeY = 100.0f, kEyeZ = 1280.0f;

class SceneVisibility : public SceneFixture
{
};

bool Holds(const std::vector<CMapObject*>& list, const CMapObject* object)
{
    return std::find(list.begin(), list.end(), object) != list.end();
}
} // namespace

TEST_F(SceneVisibility, VisibleObjectsFollowKindDistanceAndFrustum)
{
    struct CASE
    {
        const char* name;
        int kind;
        float dx, dz; // from the eye, which looks along +z with a 90-degree view
        int state;
        bool visible;
    } cases[] = {
        {"kind 1 beyond the view range", 1, 0, 3000, 1, true},
        {"kind 1 behind the eye", 1, 0, -500, 1, false},
        {"kind 4 behind the eye, in range", 4, 0, -500, 1, true},
        {"kind 4 ahead, D - r = 2582.7", 4, 0, 2600, 1, false},
        {"kind 2 ahead", 2, 0, 1000, 1, true},
        {"kind 2, D - r = 2499.7", 2, 0, 2517, 1, true},
        {"kind 2, D - r = 2501.2", 2, 0, 2518.5f, 1, false},
        {"kind 2 left of the view", 2, 1200, 1000, 1, false},
        {"kind 3 ahead", 3, 0, 1000, 1, true},
        {"kind 10 ahead", 10, 0, 1000, 1, true},
        {"kind 0 ahead and aside", 0, -600, 1000, 1, true},
        {"kind 11 ahead", 11, 0, 1000, 1, true},
        {"kind 8 shown, far", 8, 0, 3000, 1, true},
        {"kind 8 hidden", 8, 0, 1000, 0, false},
        {"kind 5 is never drawn", 5, 0, 1000, 1, false},
    };
    std::vector<MAP_OBJECT_RECORD> records;
    for (const CASE& c : cases) records.push_back(MakeMapObjectRecord(Solid(c.kind), kEyeX + c.dx, kEyeZ + c.dz));
    for (MAP_OBJECT_RECORD& record : records) record.Position.y = kEyeY;
    CTerrainMap& terrain = LoadMap(records);
    view.record.vPos = D3DXVECTOR3(kEyeX, kEyeY, kEyeZ);
    // The objects as filed, found again by their place.
    std::vector<CMapObject*> placed;
    const auto find = [&](float x, float z, int32_t number)
    {
        for (CSceneNode* list : {terrain.m_pWideObjects.get(), terrain.GetBlock(int(x / 640), int(z / 640))})
            for (CSceneNode* node = list ? list->m_pChild : nullptr; node; node = node->m_pNext)
            {
                auto* object = static_cast<CMapObject*>(node);
                if (object->m_vPos.x == x && object->m_vPos.z == z && object->m_nObjectNumber == number) return object;
            }
        return static_cast<CMapObject*>(nullptr);
    };
    for (const CASE& c : cases)
    {
        placed.push_back(find(kEyeX + c.dx, kEyeZ + c.dz, Solid(c.kind)));
        ASSERT_NE(placed.back(), nullptr) << c.name;
        placed.back()->m_nState = c.state;
    }

    scene.UpdateVisibleObjects();
    terrain.TickObjects(0.0f); // the candidates measure their distance from the eye
    scene.UpdateVisibleObjects();
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        EXPECT_TRUE(Holds(scene.m_Candidates, placed[i])) << cases[i].name;
        EXPECT_EQ(Holds(scene.m_VisibleObjects, placed[i]), cases[i].visible) << cases[i].name;
    }
    EXPECT_TRUE(std::is_sorted(scene.m_VisibleObjects.begin(), scene.m_VisibleObjects.end(),
                               [](const CMapObject* a, const CMapObject* b)
                               { return a->m_fCameraDistance > b->m_fCameraDistance; }))
        << "drawn back to front";

    option.nHideObjectKind10 = 1;
    scene.UpdateVisibleObjects();
    EXPECT_FALSE(Holds(scene.m_VisibleObjects, placed[9])) << "the option hides kind 10";

    // From the own craft instead of the eye and without kind 4's exception; the eye is elsewhere.
    option.nHideObjectKind10 = 0;
    LookFrom({kEyeX, kEyeY, kEyeZ - 3000.0f}, {0.0f, 0.0f, 1.0f});
    scene.CollectNearbyObjects();
    EXPECT_FALSE(Holds(scene.m_VisibleObjects, placed[2])) << "kind 4 behind needs the frustum here";
    EXPECT_TRUE(Holds(scene.m_VisibleObjects, placed[4]));
}

TEST_F(SceneVisibility, CandidatesComeFromTheBlocksWithinTheViewDistance)
{
    // The own craft in block (2, 2); one object in block (0, 2), 1180 to the left.
    MAP_OBJECT_RECORD far = MakeMapObjectRecord(Solid(0), 100.0f, 1300.0f);
    MAP_OBJECT_RECORD near = MakeMapObjectRecord(Solid(0), 1300.0f, 1300.0f);
    CTerrainMap& terrain = LoadMap({far, near});
    view.record.vPos = D3DXVECTOR3(kEyeX, kEyeY, kEyeZ);
    const CMapObject* farObject = static_cast<CMapObject*>(terrain.GetBlock(0, 2)->m_pChild);
    const CMapObject* nearObject = static_cast<CMapObject*>(terrain.GetBlock(2, 2)->m_pChild);
    const struct
    {
        int steps;
        bool tutorial;
        bool farTaken;
    } cases[] = {
        {9, false, true},  // R = 2500: every block
        {1, false, false}, // R = 277.8, raised to 640: blocks 1 to 3
        {1, true, true},   // the tutorial looks as far as the view range
    };
    CFakeWindows windows;
    for (const auto& c : cases)
    {
        option.nViewDistance = c.steps;
        SetFaceAnswer("ITutorial::IsRunning", c.tutorial);
        scene.UpdateVisibleObjects();
        EXPECT_EQ(Holds(scene.m_Candidates, farObject), c.farTaken) << c.steps << " " << c.tutorial;
        EXPECT_TRUE(Holds(scene.m_Candidates, nearObject));
    }
}

TEST_F(SceneVisibility, NearObjectsComeFromTheBlocksOfTheOwnQuadrant)
{
    // A, B, C in the middles of blocks (0, 0), (1, 0), (2, 0); D in (0, 1).
    const D3DXVECTOR3 places[] = {{320, 100, 320}, {960, 100, 320}, {1600, 100, 320}, {320, 100, 960}};
    std::vector<MAP_OBJECT_RECORD> records;
    for (const D3DXVECTOR3& p : places)
    {
        records.push_back(MakeMapObjectRecord(Solid(0), p.x, p.z));
        records.back().Position.y = p.y;
    }
    CTerrainMap& terrain = LoadMap(records);
    const CMapObject* block[] = {static_cast<CMapObject*>(terrain.GetBlock(0, 0)->m_pChild),
                                 static_cast<CMapObject*>(terrain.GetBlock(1, 0)->m_pChild),
                                 static_cast<CMapObject*>(terrain.GetBlock(2, 0)->m_pChild),
                                 static_cast<CMapObject*>(terrain.GetBlock(0, 1)->m_pChild)};
    const struct
    {
        D3DXVECTOR3 own;
        int quadrant;
        std::vector<int> near; // in block order, x outer
    } cases[] = {
        {{100, 100, 100}, 1, {0}},     // blocks 0..0 x 0..0; A at 311.1, less r below 320
        {{320, 100, 320}, 4, {0}},     // blocks 0..1 x 0..1; B and D 640 away
        {{640, 100, 320}, 3, {0, 1}},  // blocks 0..1 x 0..1; A and B 320 away, less r
        {{1280, 100, 320}, 3, {1, 2}}, // blocks 1..2 x 0..1
        {{1000, 100, 100}, 2, {1}},    // blocks 1..2 x 0..0; B at 223.6, C at 639.0
    };
    for (const auto& c : cases)
    {
        view.record.vPos = c.own;
        EXPECT_EQ(scene.GetOwnQuadrant(), c.quadrant) << c.own.x;
        scene.CollectNearObjects(scene.GetOwnQuadrant());
        std::vector<const CMapObject*> expected;
        for (int i : c.near) expected.push_back(block[i]);
        EXPECT_EQ(std::vector<const CMapObject*>(scene.m_NearObjects.begin(), scene.m_NearObjects.end()), expected)
            << c.own.x << " " << c.own.z;
    }
}

TEST_F(SceneVisibility, NearObjectsOfTheShortListsLeaveOutKinds3And10)
{
    std::vector<MAP_OBJECT_RECORD> records;
    for (int kind : {2, 3, 9, 10}) records.push_back(MakeMapObjectRecord(Solid(kind), 110.0f, 110.0f));
    records.push_back(MakeMapObjectRecord(Solid(2), 900.0f, 110.0f)); // 790 away
    LoadMap(records);
    view.record.vPos = D3DXVECTOR3(100, 0, 100);
    scene.CollectNearObjects(1);
    std::vector<int32_t> numbers;
    for (const CMapObject* object : scene.m_NearObjects) numbers.push_back(object->m_nObjectNumber);
    EXPECT_EQ(numbers, (std::vector<int32_t>{Solid(2), Solid(9)}));
}

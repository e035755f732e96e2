// The scene's searches over map objects and its two line-of-sight tests.
#include "SceneFixture.h"

namespace
{
// In the straight-up case the line is parallel to this vector, so their cross product is zero and
// gives no sideways direction; the search must still find the wall there.
const D3DXVECTOR3 kWorldUp(0.0f, 1.0f, 0.0f);

// Adds nothing to the fixture; TEST_F takes the suite's name from the class.
class SceneQueries : public SceneFixture
{
};

// A cone of height 600 at the map's middle (1280, 1280), falling 1 for 2 outward.
float Hill(float x, float z)
{
    // The cone meets the plain 1200 from the middle, at x = 80 along z = 1280. The lower bound
    // keeps the ground at 0 beyond that instead of letting it sink below the plain.
    return std::max(0.0f, 600.0f - std::hypot(x - 1280.0f, z - 1280.0f) * 0.5f);
}
} // namespace

// The visible list is filled by hand for each case, so the line test is checked apart from the
// code that decides what is drawn. The wall exists in the "not drawn this frame" case too, but an
// object missing from the list does not block.
TEST_F(SceneQueries, ObjectsBlockTheLineWhenSolidVisibleAndNearerThanItsEnd)
{
    // The cube reaches 10 from its centre, so the near face is at z = 1020: a line ending at 1015
    // stops 5 short of it, one ending at 1100 goes through.
    CMapObject* wall = Make(Solid(2), 1000, 100, 1030); // face at 20 from (1000, 100, 1000)
    CMapObject* hidden = Make(Solid(4), 1000, 100, 1030);
    CMapObject* soft = Make(Soft(2), 1000, 100, 1030);
    const D3DVECTOR from{1000, 100, 1000};
    const struct
    {
        const char* name;
        std::vector<CMapObject*> visible;
        D3DVECTOR to;
        bool blocked;
    } cases[] = {
        {"through the wall", {wall}, {1000, 100, 1100}, true},
        {"short of the wall", {wall}, {1000, 100, 1015}, false},
        {"beside the wall", {wall}, {1100, 100, 1000}, false},
        {"kind 4 never blocks", {hidden}, {1000, 100, 1100}, false},
        {"not solid", {soft}, {1000, 100, 1100}, false},
        {"not drawn this frame", {}, {1000, 100, 1100}, false},
        {"straight up through a wall above", {Make(Solid(2), 1000, 150, 1000)}, {1000, 300, 1000}, true},
    };
    for (const auto& c : cases)
    {
        scene.m_VisibleObjects = c.visible;
        EXPECT_EQ(scene.IsLineBlockedByObjects(from, c.to, kWorldUp), c.blocked) << c.name;
    }
    // The list holds plain pointers, so none is left in the scene once the test is over.
    scene.m_VisibleObjects.clear();
}

TEST_F(SceneQueries, TheGroundBlocksTheLineWhereItRisesAboveIt)
{
    LoadMap({}, Hill);
    // The line over the plain passes the middle at a distance of 1180, where the ground is only 10
    // high against its 100. In the last case the ground is over 590 high at both ends, yet the
    // line counts as free because it is too short to be sampled.
    const struct
    {
        const char* name;
        D3DVECTOR from, to;
        bool blocked;
    } cases[] = {
        {"over the plain", {200, 100, 100}, {2400, 100, 100}, false},
        {"through the hill", {200, 100, 1280}, {2400, 100, 1280}, true},
        {"above the hill's top", {200, 700, 1280}, {2400, 700, 1280}, false},
        // The ground reaches 100 at x = 280; the march samples x = 100, 150, 175, 195, ... 275, 295.
        {"stopping short of the flank", {0, 100, 1280}, {260, 100, 1280}, false},
        {"into the flank", {0, 100, 1280}, {320, 100, 1280}, true},
        {"19 apart, inside the hill", {1280, 100, 1280}, {1280, 100, 1299}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(scene.IsLineBlockedByTerrain(c.from, c.to), c.blocked) << c.name;
    view.record.nMapIndex = kMap + 1; // no record: no special flag, no ground
    // The same line was blocked by the hill above, so only the change of map can have cleared it.
    EXPECT_FALSE(scene.IsLineBlockedByTerrain({200, 100, 1280}, {2400, 100, 1280}));
}

TEST_F(SceneQueries, SearchesFindByNumberKindIndexAndDistance)
{
    const auto event = [](int32_t number, float x, float z, uint8_t kind, int16_t index)
    {
        MAP_OBJECT_RECORD record = MakeMapObjectRecord(number, x, z, 1, kind);
        record.EventIndex = index;
        return record;
    };
    // Event objects are listed newest first: e3, e2, e1.
    CTerrainMap& terrain = LoadMap({
        event(Solid(0), 100, 100, 1, 5),   // e1
        event(Solid(0), 200, 100, 1, 6),   // e2
        event(Solid(0), 1000, 1000, 3, 5), // e3
        MakeMapObjectRecord(MAP_OBJECT_WARP_GATES[0], 500, 500),
        MakeMapObjectRecord(MAP_OBJECT_WARP_GATES[1], 530, 500),
        MakeMapObjectRecord(Solid(2), 505, 500),
        MakeMapObjectRecord(Solid(0), 700, 700),
    });
    const CSceneNode* events = terrain.m_pEventObjects.get();
    const CMapObject* e3 = static_cast<CMapObject*>(events->m_pChild);
    const CMapObject* e2 = static_cast<CMapObject*>(e3->m_pNext);
    const CMapObject* e1 = static_cast<CMapObject*>(e2->m_pNext);
    ASSERT_EQ(e1->m_nEventIndex, 5);

    EXPECT_EQ(scene.FindLastEventObjectOfKind1(), e1);
    // e3 carries index 5 too and is listed first, so this search does not simply stop at the first
    // matching index.
    EXPECT_EQ(scene.FindEventObject(5), e1);
    EXPECT_EQ(scene.FindEventObject(7), nullptr);
    // With false the first listed object of the kind is taken; with true any of them may come
    // back, so the check below accepts both.
    EXPECT_EQ(scene.FindEventObjectOfKind(1, false), e2);
    const CMapObject* random = scene.FindEventObjectOfKind(1, true);
    EXPECT_TRUE(random == e1 || random == e2);
    EXPECT_EQ(scene.FindEventObjectOfKind(2, true), nullptr);
    EXPECT_EQ(scene.FindEventObjectNear(1, 150, 0, 100, 60), e2) << "both 50 away: the first listed";
    EXPECT_EQ(scene.FindEventObjectNear(1, 150, 0, 100, 50), nullptr) << "closer than is strict";
    EXPECT_EQ(scene.FindNearestEventObject(900, 0, 900, 5), e3);
    // e1 is about 51 away and e3 over 1200. e2 is as near as e1 but has index 6, so it does not
    // count.
    EXPECT_EQ(scene.FindNearestEventObject(150, 0, 90, 5), e1);

    const CMapObject* gate = scene.FindNearestSpecialObject(520, 0, 500, 15);
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->m_nObjectNumber, MAP_OBJECT_WARP_GATES[1]) << "10 away against 20";
    // The Solid(2) object at x = 505 is only 10 away, within the limit, and is still not returned:
    // it is not one of the special objects.
    EXPECT_EQ(scene.FindNearestSpecialObject(515, 0, 500, 15), nullptr) << "15 away both: not closer";

    const CMapObject* plain = scene.FindMapObjectNear(Solid(0), 709, 0, 700);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->m_vPos.x, 700.0f) << "a block object, before the event lists";
    // This search has a fixed reach of 10, also strict: 9 away was found above, 10 away is not.
    EXPECT_EQ(scene.FindMapObjectNear(Solid(0), 710, 0, 700), nullptr);
    EXPECT_NE(scene.FindMapObjectNear(Solid(2), 500, 0, 500), nullptr);

    scene.SetMapObjectState(MAP_OBJECT_WARP_GATES[0], 0x10, 0x1);
    const CMapObject* first = scene.FindNearestSpecialObject(500, 0, 500, 1);
    // The two state arguments are packed into one 64-bit value, the first in the low half and the
    // second in the high half: 0x1 shifted up by 32 bits, plus 0x10.
    EXPECT_EQ(first->m_nCondition, 0x100000010ull);
}

// What rays hit among the map objects. Cubes of half-size 10 (r = 17.3205, 2r = 34.641) stand on
// the +z axis of the origin O = (1000, 100, 1000); a cube centred d ahead shows its face at d - 10.
#include "SceneFixture.h"

#include "engine/UnitDraw.h"

#include <cmath>

namespace
{
// Places cubes around one origin, sends rays or screen points at them, and compares the distance,
// ray index or object that the object model map reports. The fixture's objects list owns the
// cubes, while the scene's near and candidate lists hold bare pointers that a case fills before
// its call. Those lists are shared scene state, so a test that fills them empties them before the
// fixture deletes the cubes. Two tests instead move cubes into the terrain's node lists, which
// changes their owner.
const D3DXVECTOR3 kOrigin(1000.0f, 100.0f, 1000.0f);
const D3DXVECTOR3 kAhead(0.0f, 0.0f, 1.0f);
constexpr float kMiss = 10000.0f;

class ObjectRays : public SceneFixture
{
protected:
    // FindEventObjectAhead is given no position, so the own craft's view record has to stand where
    // the rays start.
    ObjectRays() { view.record.vPos = kOrigin; }
    CMapObject* Ahead(int32_t number, float d, float dx = 0.0f)
    {
        return Make(number, kOrigin.x + dx, kOrigin.y, kOrigin.z + d);
    }
    CObjectModelMap& Map() { return *scene.m_pObjectModelMap; }
};
} // namespace

TEST_F(ObjectRays, EachTestKeepsItsOwnObjectsWithinItsOwnReach)
{
    CMapObject* a = Ahead(Solid(2), 30);  // face at 20, centre within 2r
    CMapObject* b = Ahead(Solid(2), 60);  // face at 50, centre beyond 2r
    CMapObject* c = Ahead(Soft(2), 25);   // face at 15, not solid
    CMapObject* d = Ahead(Solid(9), 12);  // face at 2, kind 9, centre within r
    CMapObject* e = Ahead(Solid(9), 26);  // face at 16, kind 9, centre beyond r
    CMapObject* f = Ahead(kNoInfo, 11.5f); // face at 1.5, no static data
    const D3DXMATRIX ray = Ray(kOrigin, kAhead);
    // The margin is added to 2r: 34.641 + 30 = 64.641 takes in b's centre at 60, while 34.641 + 25
    // = 59.641 stops short. In the second row f shows the nearest face, 1.5, yet the answer is d's
    // 2, because an object without static data is passed over.
    const struct
    {
        const char* name;
        std::vector<CMapObject*> near;
        // Wrapped in a function so that the query runs after the loop has put the row's objects
        // into the near list.
        std::function<PICK_RESULT()> test;
        float distance;
    } cases[] = {
        {"empty list", {}, [&] { return Map().IntersectRay(ray, kOrigin); }, kMiss},
        {"nearest solid within 2r", {a, b, c, d, f}, [&] { return Map().IntersectRay(ray, kOrigin); }, 2},
        {"solid beyond 2r", {b}, [&] { return Map().IntersectRay(ray, kOrigin); }, kMiss},
        {"not the ground", {a, d}, [&] { return Map().IntersectRayNonGround(ray, kOrigin); }, 20},
        {"ground within r", {a, d, e}, [&] { return Map().IntersectRayInRadius(ray, kOrigin); }, 2},
        {"ground beyond r", {a, e}, [&] { return Map().IntersectRayInRadius(ray, kOrigin); }, kMiss},
        {"margin reaches b", {b, c}, [&] { return Map().IntersectRayWithMargin(ray, kOrigin, 30); }, 50},
        {"margin short of b", {b}, [&] { return Map().IntersectRayWithMargin(ray, kOrigin, 25); }, kMiss},
        {"all with static data", {a, b, c, f}, [&] { return Map().IntersectRayAll(ray, kOrigin); }, 15},
    };
    for (const auto& c : cases)
    {
        scene.m_NearObjects = c.near;
        const PICK_RESULT hit = c.test();
        EXPECT_NEAR(hit.fDistance, c.distance, 1e-3f) << c.name;
        if (c.distance == kMiss)
        {
            EXPECT_EQ(hit.nIndex, -1) << c.name;
        }
    }
    scene.m_NearObjects.clear();
}

TEST_F(ObjectRays, OnAnEqualDistanceTheEarlierObjectWins)
{
    // Two cubes side by side show their faces at 20 to a ray between them.
    CMapObject* left = Ahead(Solid(2), 30, -9.0f);
    // The cubes span x from 981 to 1001 and from 999 to 1019, so they overlap at 1000 and the ray
    // meets both faces.
    CMapObject* right = Ahead(Solid(2), 30, 9.0f);
    CMapObject* far = Ahead(Solid(2), 50, 1.0f);
    // The farther cube comes first although its face is at 40: list order must decide only between
    // the two faces at 20, where left precedes right.
    scene.m_NearObjects = {far, left, right};
    LookFrom(kOrigin, kAhead);
    const PICK_OBJECT_RESULT hit = Map().PickScreenObject(400, 300);
    EXPECT_EQ(hit.Object, left);
    EXPECT_NEAR(hit.Pick.fDistance, 20.0f, 1e-3f);
    EXPECT_NEAR(Map().PickScreenPoint(400, 300).fDistance, 20.0f, 1e-3f);
    scene.m_NearObjects.clear();
}

TEST_F(ObjectRays, NearestLooksAtTheEventTwinsOnlyWhenNoCandidateIsHit)
{
    LoadMap({});
    CMapObject* twin = Ahead(kTwin, 33); // face at 23, centre within 2r
    ASSERT_NE(twin->m_pModel, nullptr);
    twin->m_nLinkedMonster = kTwinMonster;
    // The twin is the last object made, so back() is its owner. release() hands it to the
    // terrain's node list, and the empty entry is removed before another cube is made.
    scene.m_pTerrain->m_pEventTwins->AddChild(objects.back().release());
    objects.pop_back();
    CMapObject* a = Ahead(Solid(2), 30);
    const D3DXMATRIX ray = Ray(kOrigin, kAhead);
    const struct
    {
        const char* name;
        std::vector<CMapObject*> candidates;
        int32_t eventObject;
        int32_t monsterModel;
        float distance;
    } cases[] = {
        {"a candidate is hit", {a}, 0, -1, 20},
        {"no candidate: the twin", {}, 0, -1, 23},
        {"the twin is the monster's own", {}, 0, kTwinMonster, kMiss},
        {"the twin stands for a living monster", {}, 1, -1, kMiss},
    };
    for (const auto& c : cases)
    {
        scene.m_Candidates = c.candidates;
        twin->m_bEventObject = c.eventObject;
        // A length of 0 leaves the reach at 2r, 34.641, which still takes in the twin's centre at
        // 33.
        EXPECT_NEAR(Map().IntersectRayNearest(ray, kOrigin, 0.0f, c.monsterModel).fDistance, c.distance,
                    1e-3f)
            << c.name;
    }
    scene.m_Candidates.clear();
}

TEST_F(ObjectRays, TheUnitsRayFromAPointGivesTheDistanceToTheNearestCandidate)
{
    CMapObject* below = Make(Solid(2), kOrigin.x, kOrigin.y - 40.0f, kOrigin.z); // top face 30 below
    CMapObject* ahead = Ahead(Solid(2), 30);
    const struct
    {
        const char* name;
        std::vector<CMapObject*> candidates;
        D3DXVECTOR3 direction;
        // Widens the reach to an object's centre and does not cut the ray off. The lower cube's
        // centre is 40 away: 34.641 + 20 reaches it and the hit at 30 counts, though 30 exceeds
        // 20, while 34.641 + 1 = 35.641 falls short.
        float length;
        float distance;
    } cases[] = {
        {"straight down", {below, ahead}, {0, -1, 0}, 20, 30},
        {"down, the gate short of it", {below}, {0, -1, 0}, 1, kMiss},
        {"ahead, not normalised", {below, ahead}, {0, 0, 5}, 0, 20},
        {"nothing", {}, {0, -1, 0}, 100, kMiss},
    };
    for (const auto& c : cases)
    {
        scene.m_Candidates = c.candidates;
        EXPECT_NEAR(Map().IntersectRayNearest(kOrigin, c.direction, c.length), c.distance, 1e-3f) << c.name;
    }
    scene.m_Candidates.clear();
}

TEST_F(ObjectRays, CollideBoxTakesTheNearestHitOfSixRaysWithinTheirLengths)
{
    // The position in this array is the index a hit reports, so reordering the directions would
    // change the expected indices.
    const D3DXVECTOR3 directions[6] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    D3DXMATRIX rays[6];
    for (int i = 0; i < 6; ++i) rays[i] = Ray(kOrigin, directions[i]);
    CMapObject* ahead = Ahead(Solid(2), 30);           // ray 0 at 20
    CMapObject* left = Make(Solid(2), 975, 100, 1000); // ray 3 at 15
    CMapObject* soft = Make(Soft(2), 1000, 100, 988);  // ray 1 at 2, not solid
    const struct
    {
        std::vector<CMapObject*> near;
        // Here the length limits the hit itself, unlike the reach in IntersectRayNearest: with 14,
        // even the face at 15 is out.
        float length;
        int index;
        float distance;
    } cases[] = {
        {{ahead, left, soft}, 30, 3, 15},
        {{ahead}, 30, 0, 20},
        {{ahead, left}, 14, -1, kMiss}, // both beyond the rays' reach
        {{ahead}, 20, -1, kMiss},       // a hit must be shorter than its ray
    };
    for (const auto& c : cases)
    {
        scene.m_NearObjects = c.near;
        const float lengths[6] = {c.length, c.length, c.length, c.length, c.length, c.length};
        const PICK_RESULT hit = Map().CollideBox(rays, lengths);
        EXPECT_EQ(hit.nIndex, c.index) << c.length;
        EXPECT_NEAR(hit.fDistance, c.distance, 1e-3f) << c.length;
    }
    scene.m_NearObjects.clear();
}

TEST_F(ObjectRays, CollideMonstersStopsAtTheFirstMonsterHit)
{
    const D3DXVECTOR3 directions[6] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    D3DXMATRIX rays[6];
    for (int i = 0; i < 6; ++i) rays[i] = Ray(kOrigin, directions[i]);
    const float lengths[6] = {30, 30, 30, 30, 30, 30};
    CXModel* cube = scene.m_pObjectModelMap->GetModel(Solid(2));
    // Sets the position and the world matrix to the same point, so that both agree on where the
    // monster stands. The three monsters share one model and are told apart by their matrices.
    const auto place = [&](int index, int state, const D3DXVECTOR3& at)
    {
        MONSTER_DRAW monster;
        monster.nIndex = index;
        monster.pModel = cube;
        monster.nUnitState = state;
        monster.vPos = at;
        D3DXMatrixTranslation(&monster.mWorld, at.x, at.y, at.z);
        return monster;
    };
    std::vector<MONSTER_DRAW> monsters = {
        place(10000, 2, kOrigin + D3DXVECTOR3(0, 0, 12)),  // dying: passed over
        place(10001, 0, kOrigin + D3DXVECTOR3(0, 0, -25)), // ray 1 at 15
        place(10002, 5, kOrigin + D3DXVECTOR3(0, 0, 22)),  // ray 0 at 12, but later in the list
    };
    float radius = 0.0f;
    // Starts at a value neither outcome gives, so the 10001 and the later 0 must have been written
    // by the call.
    int index = -5;
    PICK_RESULT hit = Map().CollideMonsters(rays, lengths, monsters, radius, index);
    EXPECT_EQ(index, 10001);
    EXPECT_EQ(hit.nIndex, 1);
    EXPECT_NEAR(hit.fDistance, 15.0f, 1e-3f);
    EXPECT_NEAR(radius, kRadius, 1e-3f);

    monsters.resize(1);
    hit = Map().CollideMonsters(rays, lengths, monsters, radius, index);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(hit.nIndex, -1);
    EXPECT_EQ(hit.fDistance, kMiss);
}

TEST_F(ObjectRays, EventObjectSearchesStopAtTheFirstObjectWithoutModelOrFlag)
{
    CTerrainMap& terrain = LoadMap({});
    view.record.vForward = kAhead;
    view.record.vUp = D3DXVECTOR3(0, 1, 0);
    // Replaces the terrain's event list with these objects in this order. Each object leaves the
    // fixture's list as it enters the node list, or it would have two owners.
    const auto list = [&](std::vector<CMapObject*> order)
    {
        terrain.m_pEventObjects = std::make_unique<CSceneNode>();
        // AddChild puts each at the head: add in reverse to walk in the given order.
        for (auto it = order.rbegin(); it != order.rend(); ++it)
        {
            for (auto& owned : objects)
                if (owned.get() == *it) owned.release();
            terrain.m_pEventObjects->AddChild(*it);
        }
        std::erase(objects, nullptr);
    };
    CMapObject* farAhead = Make(Solid(0), 1000, 100, 1100, 3, 1); // ahead at 90
    CMapObject* behind = Make(Solid(0), 1000, 100, 975, 4, 1);    // behind at 15
    CMapObject* close = Make(Solid(0), 1000, 100, 1025, 4, 1);    // ahead at 15
    CMapObject* plain = Make(Solid(0), 1000, 100, 1030, 4, 0);    // no event flag: ends the walk
    list({farAhead, behind, plain, close});
    // Before plain ends the walk it meets farAhead, centred 100 away, and behind, centred 25 away.
    // The answer is the one at 25, although it stands at the craft's back.
    EXPECT_EQ(Map().FindEventObjectAhead(200.0f), behind);
    EXPECT_EQ(Map().FindEventObjectAhead(20.0f), nullptr) << "behind lies 25 away";
    EXPECT_EQ(Map().FindEventObjectOfKind(kOrigin, kAhead, kAhead, 50.0f, 4), behind);
    EXPECT_EQ(Map().FindEventObjectOfKind(kOrigin, kAhead, kAhead, 20.0f, 4), nullptr)
        << "the walk ends at the object without a flag before it reaches the close one";
    EXPECT_EQ(Map().FindEventObjectOfKind(kOrigin, kAhead, kAhead, 200.0f, 3), farAhead);
}

TEST_F(ObjectRays, BuildingAtScreenIsTheNearestProjectedWithin100Pixels)
{
    // The projected point is the centre raised by r / 2 = 8.66: at eye height it is the screen's
    // middle (400, 300).
    const float y = kOrigin.y - kRadius * 0.5f;
    CMapObject* building = Make(Solid(11), 1000, y, 1200, 9);
    CMapObject* wrongKind = Make(Solid(2), 1000, y, 1300, 9);
    CMapObject* noEvent = Make(Solid(11), 1000, y, 1400, 0);
    CMapObject* behind = Make(Solid(11), 1000, y, 800, 9);
    LookFrom(kOrigin, kAhead);
    // Each of the four projects to the middle of the screen, even behind, since the perspective
    // divide maps a point straight behind the eye there too. Screen distance cannot tell them
    // apart, so building, though listed last, must win on the other rules.
    scene.m_NearObjects = {wrongKind, noEvent, behind, building};
    const struct
    {
        // The limit is a circle and strict: 99 pixels below the middle is accepted, 100 is not.
        // (330, 230) is 70 x 1.4142 = 98.99 away and accepted; (329, 229) is 100.41 away and
        // refused, though each axis differs by just 71.
        int x, y;
        CMapObject* found;
    } cases[] = {{400, 300, building}, {400, 399, building}, {400, 400, nullptr}, {330, 230, building},
                 {329, 229, nullptr}};
    for (const auto& c : cases) EXPECT_EQ(Map().FindBuildingAtScreen(c.x, c.y), c.found) << c.x << "," << c.y;
    scene.m_NearObjects.clear();
}

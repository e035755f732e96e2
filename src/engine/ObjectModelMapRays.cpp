// What a line in space hits among the map objects: each test walks one of the scene's or the
// terrain's lists, keeps the objects whose bounding sphere can reach the ray's origin, prepares
// each model as for drawing and asks it for the nearest hit.
#include "engine/ObjectModelMap.h"

#include "faces/EngineServices.h"
#include "core/VectorMath.h"
#include "data/InfoRecords.h"
#include "engine/MapObject.h"
#include "engine/MapScene.h"
#include "engine/TerrainMap.h"
#include "engine/UnitDraw.h"
#include "engine/ViewRecord.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr float kEventAheadDistance = 30.0f;
constexpr float kBuildingScreenLimit = 100.0f;
constexpr uint8_t kEventKindBuilding = 9;
constexpr int32_t kCollidingMonsterStates[] = {0, 4, 5, 6};

// The model posed as for drawing, then picked.
PICK_RESULT PickObject(CMapObject& object, const D3DXMATRIX& ray, const D3DXVECTOR3& origin, float limit, BOOL frame,
                       BOOL mesh)
{
    // The caller must have checked m_pModel. The pose stays in the model afterwards, so whoever
    // picks or draws it next has to set its own.
    CXModel& model = *object.m_pModel;
    model.SetAnimationTime(object.m_fAnimTime);
    model.m_mWorld = object.m_matWorld;
    return model.Pick(ray, origin, limit, frame, mesh);
}

// The line a ray matrix looks along, in world space, for the bounds test before each object's pick;
// a matrix that is not a rigid view lets every object be picked.
struct WorldRay
{
    explicit WorldRay(const D3DXMATRIX& ray)
    {
        D3DXMATRIX inverse;
        // A rigid view has 0, 0, 0, 1 in its fourth column. When that or the inversion fails,
        // known stays false and the zero direction is not used.
        if (ray._14 != 0.0f || ray._24 != 0.0f || ray._34 != 0.0f || ray._44 != 1.0f ||
            !D3DXMatrixInverse(&inverse, nullptr, &ray))
            return;
        // The inverse of a view holds the eye in its fourth row and the viewing axis in its third:
        // a view from (5, 0, 0) along +z gives that point and (0, 0, 1).
        origin = D3DXVECTOR3(inverse._41, inverse._42, inverse._43);
        direction = D3DXVECTOR3(inverse._31, inverse._32, inverse._33);
        known = true;
    }
    bool MayHit(const CMapObject& object) const
    {
        return !known || object.m_pModel->MayHitRay(object.m_matWorld, origin, direction);
    }

    D3DXVECTOR3 origin{0.0f, 0.0f, 0.0f}, direction{0.0f, 0.0f, 0.0f};
    bool known = false;
};

// The nearest pick among the objects the filter keeps whose centre lies within the gate of the
// origin; an equal distance keeps the earlier object. Objects the ray surely misses are not posed.
template <typename Filter, typename Gate>
PICK_RESULT PickNearest(const std::vector<CMapObject*>& objects, const D3DXMATRIX& ray, const D3DXVECTOR3& origin,
                        float limit, BOOL frame, BOOL mesh, Filter filter, Gate gate)
{
    PICK_RESULT best;
    const WorldRay line(ray);
    for (CMapObject* object : objects)
    {
        if (!object->m_pModel || !filter(*object)) continue;
        // The gate measures from the ray's origin to the object's centre, not along the ray: with
        // a gate of twice the radius, a model of radius 10 is tested only when its centre is less
        // than 20 away. The negated form also drops a distance that is not a number.
        if (!(Distance(object->m_vCenter, origin) < gate(object->GetModelRadius()))) continue;
        if (!line.MayHit(*object)) continue;
        const PICK_RESULT hit = PickObject(*object, ray, origin, limit, frame, mesh);
        if (hit.fDistance < best.fDistance) best = hit;
    }
    return best;
}

const std::vector<CMapObject*>& NearObjects()
{
    // The empty list lives for the rest of the program, so a reference to it can be returned and
    // callers can loop without a scene check.
    static const std::vector<CMapObject*> none;
    return g_pMapScene ? g_pMapScene->m_NearObjects : none;
}

bool SolidWithInfo(const CMapObject& object)
{
    return object.HasInfo() && object.IsSolid();
}

// The ray matrix of a line from a point along a direction.
D3DXMATRIX RayAlong(const D3DXVECTOR3& origin, const D3DXVECTOR3& direction, const D3DXVECTOR3& up)
{
    D3DXMATRIX ray;
    // The length of direction does not change the matrix, but it must not be zero or parallel to
    // up, or the look-at has no side axis.
    const D3DXVECTOR3 at = origin + direction;
    D3DXMatrixLookAtLH(&ray, &origin, &at, &up);
    return ray;
}

// Six rays from the own craft through the objects or monsters; the first picked that the test
// keeps. The craft bounces off the surface whichever ray touched it, so every ray brings back its
// face normal, whatever the radar shows: without it a hit would give no bounce at all.
template <typename Accept>
void PickSixRays(CXModel& model, const D3DXMATRIX (&rays)[6], const float (&lengths)[6], Accept accept)
{
    const D3DXVECTOR3 origin = GetViewRecord().vPos;
    for (int i = 0; i < 6; ++i)
    {
        const PICK_RESULT hit = model.Pick(rays[i], origin, lengths[i], TRUE, TRUE);
        // A true answer ends the remaining rays: CollideMonsters uses that to stop at its first
        // hit, while CollideBox answers false to compare all six.
        if (accept(i, hit)) return;
    }
}
} // namespace

PICK_RESULT CObjectModelMap::IntersectRay(const D3DXMATRIX& ray, const D3DXVECTOR3& origin)
{
    return PickNearest(NearObjects(), ray, origin, XMODEL_PICK_REACH, TRUE, TRUE, SolidWithInfo,
                       [](float r) { return 2.0f * r; });
}

// Solid objects of the water kind are left out. Unlike IntersectRay, this passes FALSE for the
// mesh argument.
PICK_RESULT CObjectModelMap::IntersectRayNonGround(const D3DXMATRIX& ray, const D3DXVECTOR3& origin)
{
    return PickNearest(
        NearObjects(), ray, origin, XMODEL_PICK_REACH, TRUE, FALSE,
        [](const CMapObject& o) { return SolidWithInfo(o) && o.GetKind() != MAP_OBJECT_KIND_WATER; },
        [](float r) { return 2.0f * r; });
}

// Counterpart of IntersectRayNonGround: only solid water objects count, and the origin must lie
// within one model radius of the centre instead of two.
PICK_RESULT CObjectModelMap::IntersectRayInRadius(const D3DXMATRIX& ray, const D3DXVECTOR3& origin)
{
    return PickNearest(
        NearObjects(), ray, origin, XMODEL_PICK_REACH, TRUE, FALSE,
        [](const CMapObject& o) { return SolidWithInfo(o) && o.GetKind() == MAP_OBJECT_KIND_WATER; },
        [](float r) { return r; });
}

// margin does two jobs: it is the limit handed to the pick and it widens the gate. Radius 10 and
// margin 5 let through a centre less than 25 away.
PICK_RESULT CObjectModelMap::IntersectRayWithMargin(const D3DXMATRIX& ray, const D3DXVECTOR3& origin, float margin)
{
    return PickNearest(NearObjects(), ray, origin, margin, TRUE, TRUE, SolidWithInfo,
                       [margin](float r) { return 2.0f * r + margin; });
}

PICK_RESULT CObjectModelMap::IntersectRayAll(const D3DXMATRIX& ray, const D3DXVECTOR3& origin)
{
    // Objects that are not solid count too, and the infinite gate leaves the bounds test to rule
    // out those the ray misses.
    return PickNearest(
        NearObjects(), ray, origin, XMODEL_PICK_REACH, TRUE, FALSE,
        [](const CMapObject& o) { return o.HasInfo(); },
        [](float) { return std::numeric_limits<float>::infinity(); });
}

PICK_RESULT CObjectModelMap::IntersectRayNearest(const D3DXMATRIX& ray, const D3DXVECTOR3& origin, float margin,
                                                 int32_t monsterModel)
{
    static const std::vector<CMapObject*> none;
    const auto gate = [margin](float r) { return 2.0f * r + margin; };
    // margin widens only the gate here; the pick itself runs to the full reach, so a hit may lie
    // farther away than margin.
    PICK_RESULT best = PickNearest(g_pMapScene ? g_pMapScene->m_Candidates : none, ray, origin, XMODEL_PICK_REACH,
                                   TRUE, FALSE, SolidWithInfo, gate);
    // A model's pick leaves the hit index at -1: only the distance tells a hit.
    if (best.fDistance < XMODEL_PICK_REACH || !g_pTerrainMap || !g_pTerrainMap->m_pEventTwins) return best;
    // Reached only when no candidate was hit, so a twin does not compete with a candidate, even
    // when it is nearer.
    const WorldRay line(ray);
    for (CSceneNode* node = g_pTerrainMap->m_pEventTwins->m_pChild; node; node = node->m_pNext)
    {
        auto* twin = static_cast<CMapObject*>(node);
        if (!twin->HasInfo() || twin->m_bEventObject || !twin->m_pModel) continue;
        if (monsterModel != -1 && twin->m_nLinkedMonster == monsterModel) continue;
        if (!(Distance(twin->m_vCenter, origin) < gate(twin->GetModelRadius())) || !line.MayHit(*twin)) continue;
        const PICK_RESULT hit = PickObject(*twin, ray, origin, XMODEL_PICK_REACH, TRUE, FALSE);
        if (hit.fDistance < best.fDistance) best = hit;
    }
    return best;
}

float CObjectModelMap::IntersectRayNearest(const D3DXVECTOR3& from, const D3DXVECTOR3& direction, float length)
{
    D3DXVECTOR3 along;
    D3DXVec3Normalize(&along, &direction);
    // A view along the world's up axis needs another up vector.
    const D3DXVECTOR3 up = std::fabs(along.y) > 0.999f ? D3DXVECTOR3(0.0f, 0.0f, 1.0f) : D3DXVECTOR3(0.0f, 1.0f, 0.0f);
    const D3DXVECTOR3 at = from + along;
    D3DXMATRIX ray;
    D3DXMatrixLookAtLH(&ray, &from, &at, &up);
    // length serves only as the margin of the gate, so the answer can exceed it: with length 5 and
    // a model radius of 10, a hit at 18 is still returned as 18. The caller has to compare.
    return IntersectRayNearest(ray, from, length, -1).fDistance;
}

PICK_RESULT CObjectModelMap::CollideBox(const D3DXMATRIX (&rays)[6], const float (&lengths)[6])
{
    PICK_RESULT best;
    const D3DXVECTOR3 own = GetViewRecord().vPos;
    for (CMapObject* object : NearObjects())
    {
        if (!object->m_pModel || !SolidWithInfo(*object)) continue;
        // One gate serves all six rays and takes only the first length; a longer length further on
        // does not widen it.
        if (!(Distance(own, object->m_vCenter) < 2.0f * object->GetModelRadius() + lengths[0])) continue;
        object->m_pModel->SetAnimationTime(object->m_fAnimTime);
        object->m_pModel->m_mWorld = object->m_matWorld;
        PickSixRays(*object->m_pModel, rays, lengths,
                    [&](int i, const PICK_RESULT& hit)
                    {
                        if (hit.fDistance < lengths[i] && hit.fDistance < best.fDistance)
                        {
                            // The copy brings the pick's own index, so the ray number must be
                            // written after it. If ray 2 hits at 3 and ray 4 at 2, both within
                            // their lengths, best ends at distance 2 with index 4.
                            best = hit;
                            best.nIndex = i;
                        }
                        return false;
                    });
    }
    return best;
}

// Takes the first monster in list order that a ray reaches, and the first such ray, not the
// nearest. outRadius is written only on a hit, and outIndex is 0 on a miss, so the caller must
// tell a hit from the result itself.
PICK_RESULT CObjectModelMap::CollideMonsters(const D3DXMATRIX (&rays)[6], const float (&lengths)[6],
                                             const std::vector<MONSTER_DRAW>& monsters, float& outRadius,
                                             int& outIndex)
{
    outIndex = 0;
    PICK_RESULT result;
    const D3DXVECTOR3 own = GetViewRecord().vPos;
    for (const MONSTER_DRAW& monster : monsters)
    {
        CXModel* model = monster.pModel;
        if (!model || std::find(std::begin(kCollidingMonsterStates), std::end(kCollidingMonsterStates),
                                monster.nUnitState) == std::end(kCollidingMonsterStates))
            continue;
        if (!(Distance(own, monster.vPos) < model->m_fRadius + lengths[0])) continue;
        model->SetAnimationTime(monster.fAnimTime);
        model->m_mWorld = monster.mWorld;
        bool found = false;
        PickSixRays(*model, rays, lengths,
                    [&](int i, const PICK_RESULT& hit)
                    {
                        if (!(hit.fDistance < lengths[i])) return false;
                        result = hit;
                        result.nIndex = i;
                        return found = true;
                    });
        if (!found) continue;
        outRadius = model->m_fRadius;
        outIndex = monster.nIndex;
        return result;
    }
    return result;
}

PICK_RESULT CObjectModelMap::PickScreenPoint(float x, float y)
{
    return PickScreenObject(x, y).Pick;
}

// There is no ray origin to measure from, so no distance gate or bounds test applies: each near
// object with a model and info is posed and picked, solid or not.
PICK_OBJECT_RESULT CObjectModelMap::PickScreenObject(float x, float y)
{
    PICK_OBJECT_RESULT best;
    for (CMapObject* object : NearObjects())
    {
        if (!object->m_pModel || !object->HasInfo()) continue;
        object->m_pModel->SetAnimationTime(object->m_fAnimTime);
        object->m_pModel->m_mWorld = object->m_matWorld;
        const PICK_RESULT hit = object->m_pModel->PickScreen(x, y, TRUE);
        if (hit.fDistance < best.Pick.fDistance)
        {
            best.Pick = hit;
            best.Object = object;
        }
    }
    return best;
}

CMapObject* CObjectModelMap::FindEventObjectAhead(float radius)
{
    const VIEW_RECORD view = GetViewRecord();
    if (!g_pTerrainMap || !g_pTerrainMap->m_pEventObjects || !view.pOwnCraft) return nullptr;
    const D3DXVECTOR3 own = view.vPos;
    const D3DXVECTOR3 forward(view.vForward), up(view.vUp);
    const D3DXMATRIX ahead = RayAlong(own, forward, up), behind = RayAlong(own, -forward, up);
    for (CSceneNode* node = g_pTerrainMap->m_pEventObjects->m_pChild; node; node = node->m_pNext)
    {
        auto* object = static_cast<CMapObject*>(node);
        // The list ends at the first object without a model or without its event flag.
        if (!object->m_pModel || object->m_nEventFlag == 0) return nullptr;
        if (!(Distance(own, object->m_vPos) < radius)) continue;
        // The first object in list order wins, even if a later one is nearer. A hit at 29.9 counts
        // and one at 30 does not.
        if (PickObject(*object, ahead, own, XMODEL_PICK_REACH, TRUE, FALSE).fDistance < kEventAheadDistance)
            return object;
        if (PickObject(*object, behind, own, XMODEL_PICK_REACH, FALSE, FALSE).fDistance < kEventAheadDistance)
            return object;
    }
    return nullptr;
}

// The two direction vectors are ignored: the first object of the kind closer than distance is
// taken, whichever way it lies and without a pick.
CMapObject* CObjectModelMap::FindEventObjectOfKind(const D3DXVECTOR3& origin, const D3DXVECTOR3&, const D3DXVECTOR3&,
                                                   float distance, int kind)
{
    if (!g_pTerrainMap || !g_pTerrainMap->m_pEventObjects) return nullptr;
    for (CSceneNode* node = g_pTerrainMap->m_pEventObjects->m_pChild; node; node = node->m_pNext)
    {
        auto* object = static_cast<CMapObject*>(node);
        // Ends the search as in FindEventObjectAhead, so a matching object after this point is not
        // found.
        if (!object->m_pModel || object->m_nEventFlag == 0) return nullptr;
        if (object->m_byEventKind == kind && Distance(object->m_vPos, origin) < distance) return object;
    }
    return nullptr;
}

CMapObject* CObjectModelMap::FindBuildingAtScreen(int x, int y)
{
    CMapObject* best = nullptr;
    float bestDistance = kBuildingScreenLimit;
    for (CMapObject* object : NearObjects())
    {
        if (object->m_byEventKind != kEventKindBuilding || object->GetKind() != MAP_OBJECT_KIND_BUILDING) continue;
        int screenX = 0, screenY = 0, depth = 0;
        // The projected point sits half a radius above the centre: centre height 5 and radius 20
        // give 15.
        AppWorldToScreen(object->m_vCenter.x, object->m_vCenter.y + object->GetModelRadius() * 0.5f,
                         object->m_vCenter.z, screenX, screenY, depth);
        if (depth <= 0) continue;
        const float distance = std::hypot(static_cast<float>(screenX - x), static_cast<float>(screenY - y));
        // The limit shrinks to the best distance so far. A point 60 pixels across and 80 down is
        // exactly 100 away and is refused even at the start.
        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = object;
        }
    }
    return best;
}

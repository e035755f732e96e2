// Which map objects the scene considers, draws and collides with this frame: the candidates of the
// blocks around the own craft and the short lists, the visible ones among them, and the near ones.
#include "engine/MapScene.h"

#include "core/VectorMath.h"
#include "data/OptionRecords.h"
#include "engine/Camera.h"
#include "engine/Frustum.h"
#include "engine/MapObject.h"
#include "engine/ViewRecord.h"
#include "faces/Faces.h"
#include "faces/MissionWindows.h"

#include <algorithm>
#include <cmath>

namespace
{
// Floor for the search radius passed to CollectCandidates. Without option records the scaled
// radius is 0, and with a low view distance it is small, yet blocks within 640 units are still
// searched.
constexpr float kMinimumRadius = 640.0f;
// Divisor of the view distance option: 9 gives the whole of m_fViewRange, and 3 with a range of
// 2700 gives 900.
constexpr float kViewDistanceSteps = 9.0f;
// Measured to the edge of an object, as its model radius is subtracted first: with a radius of 100
// it counts as near up to 420 units from its position.
constexpr float kNearDistance = 320.0f;

// IsVisible decides by these values; a kind that is not listed falls to its default case and is
// not shown.
enum : uint8_t
{
    kKindPlain = 0,
    kKindAlways = 1,
    kKindBuilding = 2,
    kKindRock = 3,
    kKindUnculled = 4,
    kKindByState = 8,
    kKindOptional = 10,
    kKindOther = 11,
};

// The tutorial while it runs, else null.
const ITutorial* RunningTutorial()
{
    const ITutorial* tutorial = faces::Window<&IMissionWindows::Tutorial>();
    return tutorial && tutorial->IsRunning() ? tutorial : nullptr;
}

// While the tutorial runs, its gate is taken only while the tutorial shows (or collides with) it
// and it is active.
bool GateAllowed(const CMapObject& object, int flag)
{
    // Without a running tutorial the flag is ignored and the gate passes like any other object, so
    // callers may pass 0 when there is no tutorial window.
    const ITutorial* tutorial = RunningTutorial();
    if (!tutorial || object.m_nObjectNumber != MAP_OBJECT_TUTORIAL_GATE) return true;
    return flag == 1 && tutorial->IsGateActive(object.m_vPos.x, object.m_vPos.y, object.m_vPos.z);
}

// An object a monster stands for is hidden: neither drawn nor in the way of rays while it is.
template <typename Keep>
void AppendChildren(const CSceneNode* list, std::vector<CMapObject*>& out, Keep keep)
{
    // The list node is only a head whose children are the objects; a null list appends nothing.
    // The cast requires every child to be a CMapObject. Entries are added behind those already in
    // the vector, which does not own them.
    for (CSceneNode* node = list ? list->m_pChild : nullptr; node; node = node->m_pNext)
    {
        auto* object = static_cast<CMapObject*>(node);
        // The order matters: keep runs last, so its radius and kind queries reach only objects
        // that have info and are shown.
        if (object->HasInfo() && object->m_bShown && keep(*object)) out.push_back(object);
    }
}

// The visibility rules; with `camera` the distances are measured from the camera eye and kind 4 is
// shown without the frustum, otherwise from the own craft.
bool IsVisible(const CMapObject& object, const D3DXVECTOR3& from, float range, const CFrustum* frustum, bool camera)
{
    const float r = object.GetModelRadius();
    // The radius is taken off the distance, so a large object counts as in range as soon as its
    // near edge is, even with its centre beyond the range.
    const bool inRange = Distance(object.m_vCenter, from) - r < range;
    const uint8_t kind = object.GetKind();
    if (camera && kind == kKindUnculled) return inRange;
    // Without a frustum nothing passes except kind 4 seen from the camera. When camera is false,
    // kind 4 goes on to the switch and is refused by its default case.
    if (!frustum || !frustum->IsInside(object.m_vCenter.x, object.m_vCenter.y, object.m_vCenter.z, r)) return false;
    switch (kind)
    {
    case kKindAlways:
        return true;
    case kKindOptional:
        return inRange && (!g_pSystemOption || g_pSystemOption->nHideObjectKind10 == 0);
    case kKindBuilding:
    case kKindRock:
    case kKindPlain:
    case kKindOther:
        return inRange;
    case kKindByState:
        // Neither this kind nor kKindAlways looks at the range, but both have already passed the
        // frustum test.
        return object.m_nState == 1;
    default:
        return false;
    }
}
} // namespace

void CMapScene::CollectCandidates(float radius)
{
    // Cleared before the terrain test, so that without a terrain the list is empty instead of
    // keeping pointers from an earlier call.
    m_Candidates.clear();
    if (!m_pTerrain) return;
    const D3DXVECTOR3 own = GetViewRecord().vPos;
    TERRAIN_BLOCK_RANGE range{};
    m_pTerrain->GetBlockRange(own.x, own.z, radius, range);
    const auto any = [](const CMapObject&) { return true; };
    for (int bx = range.MinX; bx <= range.MaxX; ++bx)
        for (int bz = range.MinZ; bz <= range.MaxZ; ++bz) AppendChildren(m_pTerrain->GetBlock(bx, bz), m_Candidates, any);
    const ITutorial* tutorial = faces::Window<&IMissionWindows::Tutorial>();
    const int drawing = tutorial ? tutorial->GetGateDrawing() : 0;
    AppendChildren(m_pTerrain->m_pWideObjects.get(), m_Candidates,
                   [drawing](const CMapObject& object) { return GateAllowed(object, drawing); });
    AppendChildren(m_pTerrain->m_pWaterPassObjects.get(), m_Candidates, any);
    AppendChildren(m_pTerrain->m_pEventTwins.get(), m_Candidates,
                   [](const CMapObject& object) { return object.m_nState == 1; });
}

// Tells in which half of its 640-unit block the own craft is along each axis; 0.003125 is 1/320.
// At x 1000 and z 700 the half-block numbers are 3 (odd) and 2 (even), which gives quadrant 2.
int CMapScene::GetOwnQuadrant() const
{
    const D3DXVECTOR3 own = GetViewRecord().vPos;
    const bool oddX = static_cast<int>(own.x * 0.003125f) % 2 != 0;
    const bool oddZ = static_cast<int>(own.z * 0.003125f) % 2 != 0;
    return 1 + (oddX ? 1 : 0) + (oddZ ? 2 : 0);
}

// Searches the craft's block and the neighbours on the sides it is closer to, at most 2 x 2
// blocks. Half a block equals kNearDistance, so these cover 320 units every way. Quadrant 2 at x
// 1000, z 700 gives bx 1.56 and bz 1.09, hence blocks 1 to 2 along x and 0 to 1 along z. The
// quadrant must come from the same position.
void CMapScene::CollectNearObjects(int quadrant)
{
    m_NearObjects.clear();
    if (!m_pTerrain) return;
    const D3DXVECTOR3 own = GetViewRecord().vPos;
    const float bx = own.x * 0.0015625f, bz = own.z * 0.0015625f;
    // Quadrants 1 and 3 look at the block before along x, 1 and 2 at the one before along z.
    const bool lowX = quadrant == 1 || quadrant == 3, lowZ = quadrant == 1 || quadrant == 2;
    // The clamps keep the indices on the map: at x 100 the low side gives -0.84, which truncates
    // to 0.
    const int minX = std::max(0, static_cast<int>(lowX ? bx - 1.0f : bx));
    const int maxX = std::min(m_pTerrain->m_nBlocksX - 1, static_cast<int>(lowX ? bx : bx + 1.0f));
    const int minZ = std::max(0, static_cast<int>(lowZ ? bz - 1.0f : bz));
    const int maxZ = std::min(m_pTerrain->m_nBlocksZ - 1, static_cast<int>(lowZ ? bz : bz + 1.0f));
    const auto near = [own](const CMapObject& object)
    { return Distance(object.m_vPos, own) - object.GetModelRadius() < kNearDistance; };
    // Kinds 3 and 10 are left out of the wide and water pass lists only; the ones in the blocks
    // above are kept.
    const auto nearNotFlat = [near](const CMapObject& object)
    { return near(object) && object.GetKind() != kKindRock && object.GetKind() != kKindOptional; };
    for (int x = minX; x <= maxX; ++x)
        for (int z = minZ; z <= maxZ; ++z) AppendChildren(m_pTerrain->GetBlock(x, z), m_NearObjects, near);
    const ITutorial* tutorial = faces::Window<&IMissionWindows::Tutorial>();
    const int collision = tutorial ? tutorial->GetGateCollision() : 0;
    AppendChildren(m_pTerrain->m_pWideObjects.get(), m_NearObjects, [&](const CMapObject& object)
                   { return nearNotFlat(object) && GateAllowed(object, collision); });
    AppendChildren(m_pTerrain->m_pWaterPassObjects.get(), m_NearObjects, nearNotFlat);
    AppendChildren(m_pTerrain->m_pEventTwins.get(), m_NearObjects,
                   [near](const CMapObject& object) { return near(object) && object.m_nState == 1; });
}

void CMapScene::UpdateVisibleObjects()
{
    // A running tutorial searches the full view range, whatever the view distance option says.
    float radius = m_fViewRange;
    if (!RunningTutorial())
        radius = (g_pSystemOption ? static_cast<float>(g_pSystemOption->nViewDistance) : 0.0f) * m_fViewRange /
                 kViewDistanceSteps;
    CollectCandidates(std::max(radius, kMinimumRadius));
    CollectNearObjects(GetOwnQuadrant());
    m_VisibleObjects.clear();
    const D3DXVECTOR3 eye = g_pCamera ? g_pCamera->m_D3DCamera.GetEyePt() : D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    // The option narrows only the candidates, which are gathered around the own craft; this test
    // measures from the camera eye with the full m_fViewRange.
    for (CMapObject* object : m_Candidates)
        if (IsVisible(*object, eye, m_fViewRange, m_pFrustum.get(), true)) m_VisibleObjects.push_back(object);
    // Farthest first, by the camera distance stored in each object. The stable sort keeps objects
    // at equal distance in candidate order, so they do not swap places between frames.
    std::stable_sort(m_VisibleObjects.begin(), m_VisibleObjects.end(), [](const CMapObject* a, const CMapObject* b)
                     { return a->m_fCameraDistance > b->m_fCameraDistance; });
}

// Fills the same three lists as UpdateVisibleObjects, replacing their contents, but searches by
// the fog start, measures from the own craft and leaves the visible objects unsorted.
void CMapScene::CollectNearbyObjects()
{
    CollectCandidates(std::max(m_fFogStart, kMinimumRadius));
    CollectNearObjects(GetOwnQuadrant());
    m_VisibleObjects.clear();
    const D3DXVECTOR3 own = GetViewRecord().vPos;
    for (CMapObject* object : m_Candidates)
        if (IsVisible(*object, own, m_fViewRange, m_pFrustum.get(), false)) m_VisibleObjects.push_back(object);
}

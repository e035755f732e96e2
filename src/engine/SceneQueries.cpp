// Searches of the scene over the terrain's event objects and its wide objects (the special
// objects of the warp gates live there).

#include "engine/Scene.h"

#include "engine/MapObject.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace
{
// The searches compare with a strict less-than, so an object at exactly this distance is not
// found.
constexpr float kEventSearchLimit = 10000.0f;
constexpr int32_t kSpecialObjects[] = {3003500, 3151300};

float DistanceTo(const CMapObject& object, float x, float y, float z)
{
    const D3DVECTOR& p = object.m_Record.Position;
    const float dx = p.x - x, dy = p.y - y, dz = p.z - z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The objects of a list in list order.
template <typename VISIT>
void ForEachObject(const CSceneNode* list, VISIT visit)
{
    // The node passed in is only the head: the walk starts at its first child, and a null list
    // visits nothing. The next link is read after the visit, so a visitor must not delete or
    // unlink its node.
    for (CSceneNode* node = list ? list->m_pChild : nullptr; node; node = node->m_pNext)
        visit(*static_cast<CMapObject*>(node));
}

const CSceneNode* EventList(const CScene& scene)
{
    return scene.m_pTerrain ? scene.m_pTerrain->m_pEventObjects.get() : nullptr;
}
} // namespace

CMapObject* CScene::FindNearestSpecialObject(float x, float y, float z, float limit) const
{
    CMapObject* nearest = nullptr;
    float best = limit;
    // The limit is exclusive and shrinks to each better distance. With limit 50 and matches at 60,
    // 30 and 30, the first is refused, the second kept, and the third ignored because an equal
    // distance does not replace.
    ForEachObject(m_pTerrain ? m_pTerrain->m_pWideObjects.get() : nullptr, [&](CMapObject& object) {
        if (!object.m_pObjectInfo) return;
        const int32_t number = object.m_Record.ObjectNum;
        if (number != kSpecialObjects[0] && number != kSpecialObjects[1]) return;
        const float d = DistanceTo(object, x, y, z);
        if (d < best) best = d, nearest = &object;
    });
    return nearest;
}

CMapObject* CScene::FindNearestEventObject(float x, float y, float z, int index) const
{
    CMapObject* nearest = nullptr;
    float best = kEventSearchLimit;
    // Several objects can carry the same index; the nearest wins here, while FindEventObject takes
    // the last one in the list.
    ForEachObject(EventList(*this), [&](CMapObject& object) {
        if (object.m_Record.EventIndex != index) return;
        const float d = DistanceTo(object, x, y, z);
        if (d < best) best = d, nearest = &object;
    });
    return nearest;
}

CMapObject* CScene::FindLastEventObjectOfKind1() const
{
    CMapObject* last = nullptr;
    ForEachObject(EventList(*this), [&](CMapObject& object) {
        if (object.m_Record.EventKind == 1) last = &object;
    });
    return last;
}

CMapObject* CScene::FindEventObject(int index) const
{
    CMapObject* last = nullptr;
    ForEachObject(EventList(*this), [&](CMapObject& object) {
        if (object.m_Record.EventIndex == index) last = &object;
    });
    return last;
}

CMapObject* CScene::FindEventObjectOfKind(int kind, bool pickRandom) const
{
    std::vector<CMapObject*> found;
    ForEachObject(EventList(*this), [&](CMapObject& object) {
        if (object.m_Record.EventKind == kind) found.push_back(&object);
    });
    if (found.empty()) return nullptr;
    // The remainder maps the random number onto the found objects: 7 with three found gives index
    // 1. An empty result has already returned, so the divisor is never zero.
    return pickRandom ? found[static_cast<size_t>(std::rand()) % found.size()] : found.front();
}

CMapObject* CScene::FindEventObjectNear(int kind, float x, float y, float z, float limit) const
{
    CMapObject* first = nullptr;
    ForEachObject(EventList(*this), [&](CMapObject& object) {
        // The first match in list order is kept, even when a later one is closer.
        if (!first && object.m_Record.EventKind == kind && DistanceTo(object, x, y, z) < limit) first = &object;
    });
    return first;
}

CMapObject* CScene::FindMapObjectAt(int32_t objectNumber, float x, float y, float z) const
{
    if (!m_pTerrain) return nullptr;
    // The server sends the point in whole units: an object within the cut-off fractions of it is the one.
    CMapObject* found = nullptr;
    // All the walks below share one result, so their order is a priority: wide, water-pass and
    // event objects come before those of the terrain block.
    auto match = [&](CMapObject& object) {
        if (!found && object.m_Record.ObjectNum == objectNumber && DistanceTo(object, x, y, z) < 2.0f) found = &object;
    };
    ForEachObject(m_pTerrain->m_pWideObjects.get(), match);
    ForEachObject(m_pTerrain->m_pWaterPassObjects.get(), match);
    ForEachObject(m_pTerrain->m_pEventObjects.get(), match);
    // Floor is needed because a cast alone turns -0.5 into block 0, while floor gives -1, which
    // the range test refuses. Testing as floats keeps huge coordinates away from the integer
    // casts.
    const float bx = std::floor(x / TERRAIN_BLOCK_SIZE), bz = std::floor(z / TERRAIN_BLOCK_SIZE);
    if (bx >= 0.0f && bx < static_cast<float>(m_pTerrain->m_nBlocksX) && bz >= 0.0f &&
        bz < static_cast<float>(m_pTerrain->m_nBlocksZ))
        ForEachObject(m_pTerrain->GetBlock(static_cast<int>(bx), static_cast<int>(bz)), match);
    return found;
}

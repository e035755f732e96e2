// The scene's searches over map objects and its two line-of-sight tests.
#include "engine/MapScene.h"

#include "faces/EngineServices.h"
#include "core/VectorMath.h"
#include "engine/MapObject.h"
#include "engine/ViewRecord.h"
#include "engine/XModel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace
{
// Searches the terrain's object lists by number, event index, kind or distance, and tests whether
// objects or ground block a line. The searches share one walk, FindInList; FindNearest and
// FindLast give it a visitor that never stops it, so they see the whole list. Searches return null
// without terrain or a match. What they return belongs to the current terrain, which a map change
// deletes, so the pointers must not be kept across one.
constexpr int32_t kSpecialObjects[] = {3003500, 3151300};
constexpr float kEventSearchLimit = 10000.0f;
constexpr float kSameObjectLimit = 10.0f;
constexpr float kShortestLine = 20.0f;
constexpr float kMarchStep = 100.0f;
constexpr float kSmallestStep = 20.0f;
constexpr float kCloseGap = 100.0f;
constexpr float kWideGap = 500.0f;

// Calls visit for every map object of the list, in list order, until it returns true.
template <typename Visit>
CMapObject* FindInList(const CSceneNode* list, Visit visit)
{
    // A null list counts as empty. The cast is unchecked, so every node in a list passed here must
    // be a CMapObject.
    for (CSceneNode* node = list ? list->m_pChild : nullptr; node; node = node->m_pNext)
        if (visit(*static_cast<CMapObject*>(node))) return static_cast<CMapObject*>(node);
    return nullptr;
}

// The nearest object of the list that matches, closer than the limit.
template <typename Match>
CMapObject* FindNearest(const CSceneNode* list, const D3DXVECTOR3& point, float limit, Match match)
{
    CMapObject* nearest = nullptr;
    FindInList(list,
               [&](CMapObject& object)
               {
                   const float distance = Distance(object.m_vPos, point);
                   // The limit shrinks to each match: from 100, objects at 80, 90 and 40 leave it
                   // at 80, 80 and 40. Of two at the same distance the earlier one stays.
                   if (match(object) && distance < limit)
                   {
                       limit = distance;
                       nearest = &object;
                   }
                   return false;
               });
    return nearest;
}

// The last object of the list that matches.
template <typename Match>
CMapObject* FindLast(const CSceneNode* list, Match match)
{
    CMapObject* last = nullptr;
    FindInList(list,
               [&](CMapObject& object)
               {
                   if (match(object)) last = &object;
                   return false;
               });
    return last;
}
} // namespace

CMapObject* CMapScene::FindNearestSpecialObject(float x, float y, float z, float limit) const
{
    if (!m_pTerrain) return nullptr;
    return FindNearest(m_pTerrain->m_pWideObjects.get(), D3DXVECTOR3(x, y, z), limit,
                       [](const CMapObject& object)
                       {
                           return object.HasInfo() && std::find(std::begin(kSpecialObjects), std::end(kSpecialObjects),
                                                                object.m_nObjectNumber) != std::end(kSpecialObjects);
                       });
}

CMapObject* CMapScene::FindNearestEventObject(float x, float y, float z, int index) const
{
    if (!m_pTerrain) return nullptr;
    return FindNearest(m_pTerrain->m_pEventObjects.get(), D3DXVECTOR3(x, y, z), kEventSearchLimit,
                       [index](const CMapObject& object) { return object.m_nEventIndex == index; });
}

CMapObject* CMapScene::FindLastEventObjectOfKind1() const
{
    if (!m_pTerrain) return nullptr;
    return FindLast(m_pTerrain->m_pEventObjects.get(), [](const CMapObject& object) { return object.m_byEventKind == 1; });
}

CMapObject* CMapScene::FindEventObject(int index) const
{
    if (!m_pTerrain) return nullptr;
    // If several objects share the index, the last in the list is returned, whatever its distance.
    return FindLast(m_pTerrain->m_pEventObjects.get(),
                    [index](const CMapObject& object) { return object.m_nEventIndex == index; });
}

CMapObject* CMapScene::FindEventObjectOfKind(int kind, bool pickRandom) const
{
    if (!m_pTerrain) return nullptr;
    std::vector<CMapObject*> matches;
    FindInList(m_pTerrain->m_pEventObjects.get(),
               [&](CMapObject& object)
               {
                   if (object.m_byEventKind == kind) matches.push_back(&object);
                   // Without a random pick the walk ends at the first match; with one it must go
                   // on to collect them all.
                   return !pickRandom && !matches.empty();
               });
    if (matches.empty()) return nullptr;
    return pickRandom ? matches[static_cast<size_t>(std::rand()) % matches.size()] : matches.front();
}

CMapObject* CMapScene::FindEventObjectNear(int kind, float x, float y, float z, float limit) const
{
    if (!m_pTerrain) return nullptr;
    const D3DXVECTOR3 point(x, y, z);
    // Returns the first object in list order within the limit, which need not be the nearest.
    return FindInList(m_pTerrain->m_pEventObjects.get(), [&](const CMapObject& object)
                      { return object.m_byEventKind == kind && Distance(object.m_vPos, point) < limit; });
}

CMapObject* CMapScene::FindNearestEventObjectOfKind(int kind, float x, float y, float z) const
{
    if (!m_pTerrain) return nullptr;
    return FindNearest(m_pTerrain->m_pEventObjects.get(), D3DXVECTOR3(x, y, z), kEventSearchLimit,
                       [kind](const CMapObject& object) { return object.m_byEventKind == kind; });
}

CMapObject* CMapScene::FindMapObjectNear(int32_t number, float x, float y, float z) const
{
    if (!m_pTerrain) return nullptr;
    const D3DXVECTOR3 point(x, y, z);
    const auto match = [&](const CMapObject& object)
    { return object.m_nObjectNumber == number && Distance(object.m_vPos, point) < kSameObjectLimit; };
    // The blocks are searched first, then the three separate lists; the first object with this
    // number less than 10 units away ends the search.
    for (int bx = 0; bx < m_pTerrain->m_nBlocksX; ++bx)
        for (int bz = 0; bz < m_pTerrain->m_nBlocksZ; ++bz)
            if (CMapObject* found = FindInList(m_pTerrain->GetBlock(bx, bz), match)) return found;
    for (const CSceneNode* list :
         {m_pTerrain->m_pWideObjects.get(), m_pTerrain->m_pWaterPassObjects.get(), m_pTerrain->m_pEventTwins.get()})
        if (CMapObject* found = FindInList(list, match)) return found;
    return nullptr;
}

void CMapScene::SetMapObjectState(int32_t number, uint32_t low, uint32_t high)
{
    if (!m_pTerrain) return;
    FindInList(m_pTerrain->m_pWideObjects.get(),
               [&](CMapObject& object)
               {
                   // Returning false afterwards lets the walk reach every wide object with this
                   // number, not just the first.
                   if (object.m_nObjectNumber == number) object.ReplaceBodyCondition(low, high);
                   return false;
               });
}

bool CMapScene::IsLineBlockedByObjects(const D3DVECTOR& from, const D3DVECTOR& to,
                                       const D3DVECTOR& upVector) const
{
    const D3DXVECTOR3 start(from), end(to);
    D3DXVECTOR3 direction = end - start;
    const float length = D3DXVec3Length(&direction);
    // Written as a negation so that a NaN length is rejected along with zero, before the division
    // below.
    if (!(length > 0.0f)) return false;
    direction /= length;
    // An up vector along the line (or none) makes no view: another one is taken.
    D3DXVECTOR3 up(upVector), side;
    D3DXVec3Cross(&side, &direction, &up);
    if (D3DXVec3Length(&side) < 1e-3f)
        up = std::fabs(direction.y) > 0.999f ? D3DXVECTOR3(1.0f, 0.0f, 0.0f) : D3DXVECTOR3(0.0f, 1.0f, 0.0f);
    D3DXMATRIX ray;
    const D3DXVECTOR3 at = start + direction;
    D3DXMatrixLookAtLH(&ray, &start, &at, &up);
    float nearest = XMODEL_PICK_REACH;
    // Only objects now in m_VisibleObjects can block the line, so the answer depends on what that
    // list holds.
    for (CMapObject* object : m_VisibleObjects)
    {
        if (!object->HasInfo() || !object->m_pModel || !object->IsSolid() ||
            object->GetKind() == MAP_OBJECT_KIND_HIDDEN)
            continue;
        // Cheap test before the costly pick: with a line of 100 and a radius of 15, objects whose
        // centre is 130 or more from the start are skipped.
        if (!(Distance(object->m_vCenter, start) < length + 2.0f * object->GetModelRadius())) continue;
        CXModel& model = *object->m_pModel;
        // The pick runs on the model, so this object's animation time and world matrix must be put
        // into it first. They stay there afterwards.
        model.SetAnimationTime(object->m_fAnimTime);
        model.m_mWorld = object->m_matWorld;
        nearest = std::min(nearest, model.Pick(ray, start, XMODEL_PICK_REACH, TRUE, FALSE).fDistance);
    }
    return nearest < length;
}

bool CMapScene::IsLineBlockedByTerrain(const D3DVECTOR& from, const D3DVECTOR& to) const
{
    // On maps without the special flag, the ground never blocks a line.
    if (!m_pTerrain || !IsMapSpecialFlagSet(GetViewMapIndex())) return false;
    D3DXVECTOR3 point(from);
    D3DXVECTOR3 direction = D3DXVECTOR3(to) - point;
    const float length = D3DXVec3Length(&direction);
    // Lines under 20 units count as clear. A NaN or infinite length must stop here, because the
    // loop below could then never pass the end of the line.
    if (length < kShortestLine || !std::isfinite(length)) return false;
    direction /= length;
    float step = kMarchStep, travelled = 0.0f;
    for (;;)
    {
        // Moves before testing, so the start point itself is not checked. Over flat ground far
        // below, a line of 250 is sampled at 100 and 200, and the step to 300 ends it as clear.
        point += direction * step;
        travelled += step;
        if (travelled > length) return false;
        float ground = 0.0f;
        m_pTerrain->Pick(point.x, point.y, point.z, &ground, nullptr);
        if (ground >= point.y) return true;
        const float gap = std::fabs(std::trunc(ground - point.y));
        // Near the ground the step halves from 100 to 50, 25 and then 20, the floor that keeps the
        // march moving. Gaps from 100 to 500 keep the current step, and wider ones restore 100.
        // The gap is cut to a whole number first, so 500.9 does not count as wide.
        if (gap < kCloseGap)
            step = std::max(step * 0.5f, kSmallestStep);
        else if (gap > kWideGap)
            step = kMarchStep;
    }
}

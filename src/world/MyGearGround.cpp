// What lies under the own craft: the ground height and slope under a point, ray distances to the
// terrain, the shadow quad, and the dust and spray of low flight.

#include "world/MyGear.h"
#include "world/MyGearLanding.h"

#include "faces/EngineServices.h"
#include "data/MapInfoHelpers.h"
#include "engine/EffectInstance.h"
#include "engine/ObjectModelMap.h"
#include "world/MyGearInternal.h"
#include "world/Scene.h"

#include <cmath>

namespace
{
// Measures what lies below the own craft and turns the result into landing flags, a shadow quad
// and low-flight effects. Terrain comes from ray tests against single map tiles, map objects from
// rays through the object model map, and water from one level for the whole map. GetGroundHeight
// does more than return a height: it also leaves the ground normal, slope class and contact flag
// in CMyGearLanding, where the ground movement code reads them. UpdateShadow and
// UpdateLowAltitudeEffect cast their own rays but share TestGroundAt to decide where the water
// level replaces the terrain.
constexpr int32_t kSprayEffect = 1100002;
constexpr int32_t kDustEffect = 1100003;
const D3DXVECTOR3 kDown(0.0f, -1.0f, 0.0f);

float TerrainWaterLevel()
{
    // Without a terrain map the level counts as 0, so callers need no null test of their own.
    return g_pTerrainMap ? g_pTerrainMap->GetWaterLevel() : 0.0f;
}

// The distance from a point straight down (along -down) to the map objects within their radius.
float ObjectDistanceBelow(const D3DXVECTOR3& from, const D3DXVECTOR3& down)
{
    CObjectModelMap* models = mygear::ObjectModels();
    if (!models) return mygear::kNoHit;
    // Callers pass the craft's up vector as down, and subtracting it aims the ray out of the
    // belly. The view matrix takes Z as its up hint because the ray is usually near vertical,
    // where Y would be parallel to it and give no usable basis.
    const D3DXMATRIX ray = mygear::LookAtLH(from, from - down, D3DXVECTOR3(0.0f, 0.0f, 1.0f));
    return models->IntersectRayInRadius(ray, from).fDistance;
}

// Ends the craft's dust and spray: they fade out through their one-shot end condition.
void StopGroundEffects(const CSceneNode* owner)
{
    CSceneNode* list = GetAppWorldEffectNode();
    for (CSceneNode* node = list ? list->m_pChild : nullptr; node; node = node->m_pNext)
    {
        if (node->m_nType != UNIT_TYPE_EFFECT_INSTANCE || node->m_pParent != owner) continue;
        auto* effect = static_cast<CEffectInstance*>(node);
        const int32_t number = effect->GetEffectNumber();
        // An effect that is already ending is skipped, so its end condition is not set a second
        // time.
        if ((number == kSprayEffect || number == kDustEffect) && !(effect->m_nCondition & BODYCON_EXPLOSION))
            effect->SetBodyCondition(BODYCON_EXPLOSION);
    }
}

void AddEffect(CEffectInstance* effect)
{
    // Takes over the effect: it goes to the world effect list, or is deleted at once when there is
    // no list to hold it.
    CSceneNode* list = GetAppWorldEffectNode();
    if (list)
        list->AddChild(effect);
    else
        delete effect;
}
} // namespace

int CMyGear::TestGroundAt(float x, float, float z)
{
    // The object test runs from the craft's own position along its up vector, whatever x and z
    // were passed; those choose just the tile for the water test. A result of 1 therefore means an
    // object under the craft or a water tile under the point.
    if (mygear::ObjectModels() && ObjectDistanceBelow(m_vPos, m_vUp) != mygear::kNoHit) return 1;
    const TERRAIN_TILE* tile = mygear::TileUnder(x, z);
    return tile && tile->WaterFlag == 1 ? 1 : 0;
}

float CMyGear::GetGroundHeight(float x, float y, float z)
{
    const float water = TerrainWaterLevel();
    // Maps without this flag are treated as a flat surface at water level: no tile is tested, and
    // slope class and normal keep their former values.
    if (!GetMapSpecialFlag(m_Pilot.MapIndex()))
    {
        // The contact flag is set here but not cleared, so a caller that wants a fresh answer must
        // zero it first, as UpdateGroundMove does for each probe.
        if (y <= water + 1.0f) Landing().m_bOnGround = 1;
        return water;
    }
    int ix = mygear::TileIndexOf(x), iz = mygear::TileIndexOf(z);
    Landing().m_bOverObject = TestGroundAt(x, y, z);
    if (!g_pTerrainMap) return 0.0f;
    // Beyond the map the nearest edge tile is measured, at its lower edge.
    const int width = g_pTerrainMap->GetWidth(), depth = g_pTerrainMap->GetDepth();
    if (ix < 0) ix = 0, x = 0.0f;
    // With a width of 100 tiles, x = 5000 is moved to tile 99 and x = 3960, so the ray still
    // starts over the tile it is tested against.
    if (ix >= width) ix = width - 1, x = 40.0f * static_cast<float>(width - 1);
    if (iz < 0) iz = 0, z = 0.0f;
    if (iz >= depth) iz = depth - 1, z = 40.0f * static_cast<float>(depth - 1);
    float distance = 0.0f;
    D3DXVECTOR3 normal;
    if (!mygear::HitTile(ix, iz, D3DXVECTOR3(x, y, z), kDown, distance, &normal)) return 0.0f;
    Landing().m_vGroundNormal = normal;
    const float groundY = y - distance;
    Landing().ClassifySlope(Landing().m_vGroundNormal, groundY);
    // Terrain at or below the water level gives way to the water surface, which counts as the
    // flattest class, 3. Low terrain without a water tile or object keeps its own height.
    if (Landing().m_bOverObject && groundY <= water)
    {
        Landing().m_bySlopeClass = 3;
        if (y <= water + 1.0f) Landing().m_bOnGround = 1;
        return water;
    }
    if (y <= groundY + 1.0f) Landing().m_bOnGround = 1;
    return groundY;
}

void CMyGearLanding::ClassifySlope(const D3DXVECTOR3& normal, float groundY)
{
    // The y part of a unit normal is the cosine of the slope: 0.866 is about 30 degrees and 0.5 is
    // 60. An A-gear in steering mode 0 is judged more strictly, so a normal.y of 0.8 gives it
    // class 1 but class 2 otherwise.
    const float n = normal.y;
    if (m_Gear.IsAGear() && m_nSteeringMode == 0)
        m_bySlopeClass = n > 0.9f ? 3 : n > 0.866f ? 2 : n > 0.7f ? 1 : 0;
    else if (n > 0.866f)
        m_bySlopeClass = 3;
    else if (n > 0.7f)
        m_bySlopeClass = 2;
    else if (n > 0.5f)
        m_bySlopeClass = 1;
    else
        m_bySlopeClass = groundY - m_Gear.m_vPos.y < 20.0f ? 1 : 0;
}

float CMyGearLanding::RayHitTerrain(const D3DXVECTOR3& origin, const D3DXVECTOR3& direction, int steps)
{
    // Such a map has no terrain to trace, so the answer is the height above the water, whatever
    // the direction.
    if (!IsMapSpecialFlagSet(m_Gear.Pilot().MapIndex())) return origin.y - TerrainWaterLevel();
    for (int i = 0; i < steps; ++i)
    {
        // Samples lie 40 units apart, so three steps look at 0, 40 and 80 along a unit direction.
        // They just pick the tile; the hit is measured from the origin, and 0 is returned when no
        // sampled tile is hit.
        const float along = 40.0f * static_cast<float>(i);
        const int ix = mygear::TileIndexOf(origin.x + direction.x * along);
        const int iz = mygear::TileIndexOf(origin.z + direction.z * along);
        float distance = 0.0f;
        if (mygear::TileAt(ix, iz) && mygear::HitTile(ix, iz, origin, direction, distance, nullptr))
            return distance;
    }
    return 0.0f;
}

void CMyGearLanding::UpdateShadow()
{
    const bool specialMap = IsMapSpecialFlagSet(m_Gear.Pilot().MapIndex()) != 0;
    if (!specialMap && !m_bObjectBelow)
    {
        m_Gear.m_bShadow = 0;
        return;
    }
    m_Gear.m_bShadow = 1;
    const D3DXVECTOR3 d = m_Gear.m_vForward;
    // Upside down, the side vector points the other way; negating it keeps the corner order the
    // same seen from above.
    const D3DXVECTOR3 s = m_Gear.m_vUp.y < 0.0f ? -m_Gear.m_vSide : m_Gear.m_vSide;
    const float h = m_fShadowHalfSize;
    D3DXVECTOR3 corners[4] = {m_Gear.m_vPos + (d - s) * h, m_Gear.m_vPos + (d + s) * h,
                              m_Gear.m_vPos - (d - s) * h, m_Gear.m_vPos - (d + s) * h};
    D3DXVECTOR3 terrainCorners[4] = {corners[0], corners[1], corners[2], corners[3]};
    const float water = TerrainWaterLevel();
    CObjectModelMap* models = mygear::ObjectModels();
    for (int i = 0; i < 4; ++i)
    {
        D3DXVECTOR3& corner = corners[i];
        const int ix = mygear::TileIndexOf(corner.x), iz = mygear::TileIndexOf(corner.z);
        float distance = 0.0f;
        if (!mygear::TileAt(ix, iz) || !mygear::HitTile(ix, iz, corner, kDown, distance, nullptr))
        {
            terrainCorners[i] = corner;
            continue;
        }
        // The height before the drop is kept because the object ray must start at craft level
        // again, not on the terrain.
        const float startHeight = corner.y;
        corner.y -= distance;
        if (m_Gear.TestGroundAt(corner.x, corner.y, corner.z) && corner.y < water) corner.y = water;
        terrainCorners[i] = corner;
        if (!m_bObjectBelow || !models) continue;
        const D3DXVECTOR3 start(corner.x, startHeight, corner.z);
        const D3DXMATRIX ray = mygear::LookAtLH(start, start + kDown, D3DXVECTOR3(0.0f, 0.0f, 1.0f));
        const float surface = startHeight - models->IntersectRayWithMargin(ray, start, 0.0f).fDistance;
        // The higher of terrain and object surface takes the corner. On a map without the special
        // flag one corner without a higher object surface hides the shadow.
        if (surface > corner.y)
            corner.y = surface;
        else if (!specialMap)
            m_Gear.m_bShadow = 0;
    }
    // A quad torn apart by an object edge falls back onto the terrain.
    if (m_bObjectBelow && models &&
        (Length(corners[1] - corners[3]) > 6.0f * h || Length(corners[0] - corners[2]) > 6.0f * h))
        for (int i = 0; i < 4; ++i) corners[i] = terrainCorners[i];
    for (int i = 0; i < 4; ++i) m_Gear.m_vShadowCorner[i] = corners[i];
    // Zigzag order for a triangle strip: back left, front left, back right, front right.
    const D3DXVECTOR3 strip[4] = {corners[3], corners[0], corners[2], corners[1]};
    m_Gear.WriteShadowVertices(strip);
}

void CMyGearLanding::UpdateLowAltitudeEffect()
{
    const uint8_t mapKind = g_pScene ? g_pScene->m_nMapKind : 0;
    if (mapKind == mygear::kMapKindWarpCinema || m_Gear.m_nUnitState == UNIT_STATE_REMOVE ||
        m_Gear.m_nUnitState == UNIT_STATE_DEAD || m_Gear.m_nUnitState == UNIT_STATE_LANDED)
    {
        StopGroundEffects(&m_Gear);
        m_byGroundEffect = 0;
        return;
    }
    // The kind is worked out afresh on each call, 0 for none, 1 for spray and 2 for dust; the old
    // one is kept so that effects restart just when it changes.
    const BYTE before = m_byGroundEffect;
    m_byGroundEffect = 0;
    const float low = m_bObjectBelow ? 15.0f : 30.0f;
    const float water = TerrainWaterLevel();
    float effectHeight = 0.0f;
    m_bOverObject = m_Gear.TestGroundAt(m_Gear.m_vPos.x, m_Gear.m_vPos.y, m_Gear.m_vPos.z);
    if (m_bOverObject && mygear::ObjectModels())
    {
        const float distance = ObjectDistanceBelow(m_Gear.m_vPos, m_Gear.m_vUp);
        if (distance < low)
        {
            m_byGroundEffect = 1;
            // With the craft at 100 and the surface 12 below, the spray is placed at 89, one unit
            // above the surface.
            effectHeight = m_Gear.m_vPos.y - distance + 1.0f;
        }
    }
    const int ix = mygear::TileIndexOf(m_Gear.m_vPos.x), iz = mygear::TileIndexOf(m_Gear.m_vPos.z);
    float distance = 0.0f;
    if (mygear::TileAt(ix, iz) && mygear::HitTile(ix, iz, m_Gear.m_vPos, kDown, distance, nullptr))
    {
        const float groundY = m_Gear.m_vPos.y - distance;
        if (m_bOverObject && groundY <= water)
        {
            if (m_Gear.m_vPos.y <= water + low)
            {
                m_byGroundEffect = 1;
                effectHeight = water + 1.0f;
            }
        }
        else if (m_Gear.m_vPos.y <= groundY + low)
        {
            m_byGroundEffect = 2;
            effectHeight = groundY + 1.0f;
        }
    }
    // The new kind is stored even when this returns early.
    if (!IsMapSpecialFlagSet(m_Gear.Pilot().MapIndex()) || m_byGroundEffect == before) return;
    StopGroundEffects(&m_Gear);
    if (m_byGroundEffect == 1)
        AddEffect(new CEffectInstance(&m_Gear, kSprayEffect, 0.0f, effectHeight, 0.0f, 0));
    else if (m_byGroundEffect == 2)
        for (const D3DXVECTOR3& at : {D3DXVECTOR3(7.0f, -20.0f, -3.0f), D3DXVECTOR3(-7.0f, -20.0f, -3.0f),
                                      D3DXVECTOR3(0.0f, -20.0f, 0.0f)})
            AddEffect(new CEffectInstance(&m_Gear, kDustEffect, at.x, at.y, at.z, 0));
}

/*
 * Holds the callbacks and preview services through which the effects reach the rest of the
 * program, and tests spheres for visibility. Until the setters have run, the queries answer
 * neutrally: no owner, nothing added to the sources, no preview. Without a frustum every sphere
 * counts as visible.
 */
#include "engine/EffectWorld.h"

#include "engine/Frustum.h"

namespace
{
EffectOwnerQuery g_pOwnerQuery = nullptr;
EffectSourceWalker g_pSourceWalker = nullptr;
} // namespace

void SetEffectOwnerQuery(EffectOwnerQuery query)
{
    g_pOwnerQuery = query;
}

bool QueryEffectOwner(const CSceneNode* unit, EFFECT_OWNER& out)
{
    // Cleared first, so that without a unit or a query the caller still gets a default owner.
    out = EFFECT_OWNER{};
    return unit && g_pOwnerQuery && g_pOwnerQuery(unit, out);
}

void SetEffectSourceWalker(EffectSourceWalker walker)
{
    g_pSourceWalker = walker;
}

void WalkEffectSources(int stage, std::vector<EFFECT_SOURCE>& out)
{
    if (g_pSourceWalker) g_pSourceWalker(stage, out);
}

bool IsEffectSphereVisible(const D3DXVECTOR3& centre, float radius)
{
    return !g_pFrustum || g_pFrustum->IsInside(centre.x, centre.y, centre.z, radius) != 0;
}

namespace
{
EFFECT_PREVIEW_SERVICES g_PreviewServices;
}

void SetEffectPreviewServices(const EFFECT_PREVIEW_SERVICES& services)
{
    g_PreviewServices = services;
}

const EFFECT_PREVIEW_SERVICES& GetEffectPreviewServices()
{
    return g_PreviewServices;
}

bool IsEquipmentPreviewShown()
{
    return g_PreviewServices.IsEquipmentPreviewShown && g_PreviewServices.IsEquipmentPreviewShown();
}

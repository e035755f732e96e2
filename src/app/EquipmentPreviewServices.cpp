/*
 * Gives the effect code three plain functions for reaching the item window and the own gear,
 * installed together as one table. Each function looks its target up again on every call and gives
 * false, null or no action when it is absent, so no window or gear pointer is kept here.
 */
#include "app/EquipmentPreviewServices.h"

#include "engine/EffectWorld.h"
#include "faces/Faces.h"
#include "faces/ItemWindows.h"
#include "world/MyGear.h"
#include "world/MyGearEquipment.h"

namespace
{
const IItemWindow* ItemWindow()
{
    return faces::Window<&IItemWindows::ItemWindow>();
}

bool IsPreviewShown()
{
    const IItemWindow* items = ItemWindow();
    return items && items->IsEquipmentPreviewShown();
}

const D3DXMATRIX* PreviewMatrix()
{
    const IItemWindow* items = ItemWindow();
    return items ? items->GetEquipmentPreviewMatrix() : nullptr;
}

void HandToOwnCraft(CXModel* model, int position)
{
    if (g_pMyGear) g_pMyGear->Equipment().AddAttachedEffectModel(position, model);
}
} // namespace

void BindEquipmentPreviewServices(bool bind)
{
    EFFECT_PREVIEW_SERVICES services;
    if (bind)
    {
        services.IsEquipmentPreviewShown = IsPreviewShown;
        services.GetPreviewMatrix = PreviewMatrix;
        services.AddAttachedEffectModel = HandToOwnCraft;
    }
    SetEffectPreviewServices(services);
}

// The game main's item services: the dragged quick slot's icon at the pointer.
#include "windows/hud/GameMain.h"

#include "faces/Faces.h"
#include "faces/CityWindows.h"
#include "faces/ItemWindows.h"
#include "faces/MessageBoxes.h"
#include "faces/WindowServices.h"
#include "faces/ShopWindows.h"
#include "ui/UiPosition.h"
#include "windows/hud/GameMainInternal.h"
#include "windows/hud/QuickSlotBar.h"
#include "windows/items/ItemWindows.h"

#include <cstring>

void CGameMain::RenderPickedItem()
{
    // The quick-slot bar draws its own dragged slot at the same place.
    const CItemWindows* holder = CItemWindows::Bound();
    const SLOT_RECORD* picked = holder ? holder->GetPickedItem() : nullptr;
    if (!picked || !picked->szIconName[0] || m_bCursorIconShown) return;
    IItemWindow* items = faces::Window<&IItemWindows::ItemWindow>();
    if (!items) return;
    const POINT pointer = UiCursorPoint();
    const POINT grab = holder->GetPickedGrabOffset();
    items->DrawItemIconByName(picked->szIconName, pointer.x - grab.x, pointer.y - grab.y, 1.0f);
}

void CGameMain::RenderItemIconAtCursor()
{
    IItemWindow* items = faces::Window<&IItemWindows::ItemWindow>();
    if (!m_pQuickSlotBar || !items) return;
    const char* icon = m_pQuickSlotBar->GetDraggedIconName();
    if (icon[0]) items->DrawItemIconByName(icon, m_nCursorIconX, m_nCursorIconY, 1.0f);
}


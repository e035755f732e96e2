// The game main's item services: the dragged quick slot's icon at the pointer.
#include "windows/hud/GameMain.h"

#include "faces/Faces.h"
#include "faces/CityWindows.h"
#include "faces/ItemWindows.h"
#include "faces/MessageBoxes.h"
#include "faces/WindowServices.h"
#include "faces/ShopWindows.h"
#include "windows/hud/GameMainInternal.h"
#include "windows/hud/QuickSlotBar.h"

#include <cstring>

void CGameMain::RenderItemIconAtCursor()
{
    IItemWindow* items = faces::Window<&IItemWindows::ItemWindow>();
    if (!m_pQuickSlotBar || !items) return;
    const char* icon = m_pQuickSlotBar->GetDraggedIconName();
    if (icon[0]) items->DrawItemIconByName(icon, m_nCursorIconX, m_nCursorIconY, 1.0f);
}


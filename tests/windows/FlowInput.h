#pragma once
// What the whole-client flows do with the mouse over the item windows: find the inventory cell
// that shows an item, drag from one point to another, click, and press a message box's OK button.

#include "app/ClientServerFixture.h"

#include "data/Item.h"
#include "data/ItemStore.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/MessageBoxes.h"
#include "interface/MessageBox.h"
#include "windows/items/InventoryWindow.h"
#include "windows/items/ItemWindow.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace flow_input
{
// A request body of 32-bit words as the server's log holds it.
inline std::vector<uint8_t> Words(std::initializer_list<uint32_t> words)
{
    std::vector<uint8_t> body(words.size() * 4);
    std::memcpy(body.data(), words.begin(), body.size());
    return body;
}

// The count of the item in the store; -1 when the store does not hold it.
inline int32_t CountOf(uint64_t unique)
{
    const CItem* item = g_pItemStore ? g_pItemStore->FindItemByUID(unique) : nullptr;
    return item ? item->CurrentCount : -1;
}

inline CItemWindow* Items()
{
    return dynamic_cast<CItemWindow*>(faces::Window<&IItemWindows::ItemWindow>());
}

inline IMessageBoxes* Boxes()
{
    return faces::Hud() ? faces::Hud()->MessageBoxes() : nullptr;
}

// The centre of the inventory cell that shows the item; {-1, -1} when none does.
inline POINT InventoryCellOf(CItemWindow& items, uint64_t unique)
{
    const CInventoryWindow* inventory = items.GetInventoryWindow();
    if (!inventory) return {-1, -1};
    const POINT at = inventory->GetPosition();
    for (int cell = 0; cell < 60; ++cell)
    {
        const POINT centre{at.x + 51 + 32 * (cell % 10) + 15, at.y + 30 + 32 * (cell / 10) + 15};
        if (inventory->CellAt(centre) != cell) continue;
        if (const ITEM_SLOT* slot = items.GetInventorySlot(cell); slot && slot->pItem && slot->pItem->UniqueNumber == unique)
            return centre;
    }
    return {-1, -1};
}

// The centre of a free inventory cell.
inline POINT FreeInventoryCell(CItemWindow& items)
{
    const CInventoryWindow* inventory = items.GetInventoryWindow();
    const POINT at = inventory->GetPosition();
    for (int cell = 59; cell >= 0; --cell)
    {
        const POINT centre{at.x + 51 + 32 * (cell % 10) + 15, at.y + 30 + 32 * (cell / 10) + 15};
        const ITEM_SLOT* slot = items.GetInventorySlot(cell);
        if (inventory->CellAt(centre) == cell && (!slot || !slot->pItem)) return centre;
    }
    return {-1, -1};
}

inline void Drag(CClientApplication& app, POINT from, POINT to)
{
    PostMessage(app.GetWindow(), WM_MOUSEMOVE, 0, MAKELPARAM(from.x, from.y));
    PostMessage(app.GetWindow(), WM_LBUTTONDOWN, 0, MAKELPARAM(from.x, from.y));
    PostMessage(app.GetWindow(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
    PostMessage(app.GetWindow(), WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
}

inline void Click(CClientApplication& app, POINT at)
{
    PostMessage(app.GetWindow(), WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    PostMessage(app.GetWindow(), WM_LBUTTONDOWN, 0, MAKELPARAM(at.x, at.y));
    PostMessage(app.GetWindow(), WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
}

// Presses the OK button of the open box of that type (left of the box's middle on its button
// row); false while none is open.
inline bool ConfirmBox(CClientApplication& app, int type)
{
    IMessageBoxes* boxes = Boxes();
    if (!boxes || !boxes->HasBox(type)) return false;
    POINT ok{-1, -1};
    boxes->ForEachBox(type, [&](CMessageBox& box) { ok = {box.m_nX + box.m_nWidth / 2 - 23, box.m_nY + box.m_nHeight - 27}; });
    Click(app, ok);
    return true;
}
// A flow as steps run in order, one each frame: a step answers false while it waits for its moment
// and true once it acted. `done` counts the steps that acted; the client closes after the last.
using FlowStep = std::function<bool(CTestApplication&)>;
inline std::function<void(CTestApplication&)> Steps(std::vector<FlowStep> steps, size_t& done)
{
    return [steps = std::move(steps), &done](CTestApplication& app)
    {
        if (done < steps.size() && steps[done](app) && ++done == steps.size())
            PostMessage(app.GetWindow(), WM_CLOSE, 0, 0);
    };
}
} // namespace flow_input

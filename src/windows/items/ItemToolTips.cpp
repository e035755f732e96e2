// The item information popups with the equipped item beside them, and what the pointer carries.
#include "windows/items/ItemWindows.h"

#include "data/InfoCache.h"
#include "data/InfoRecords.h"
#include "data/Item.h"
#include "data/ItemStore.h"
#include "platform/Keys.h"
#include "windows/items/ItemWindow.h"
#include "windows/WindowHost.h"

#include <algorithm>

namespace
{
// Where an item of a kind is worn, for the comparison; -1 for kinds not worn.
int ToolTipEquipPosition(int kind)
{
    // Each range of weapon kinds shares one position, so an item of kind 3 is compared with
    // whatever is worn at position 2, even when that one is of kind 6.
    if (kind >= 0 && kind <= 7) return 2;
    if (kind >= 8 && kind <= 15) return 4;
    switch (kind)
    {
    case 16:
        return 5;
    case 17:
        return 6;
    case 25:
        return 0;
    case 26:
        return 1;
    case 31:
        return 7;
    case 32:
        return 8;
    default:
        return -1;
    }
}

// SetItemToolTip shows these kinds by their definition even when they come with a unique number,
// and does not look them up in the item store.
bool ToolTipIsSkillKind(int kind)
{
    return kind >= 50 && kind <= 53;
}

// The comparison opens this far right of the first popup's left edge.
int ToolTipCompareOffset(const IItemInfoWindow& first)
{
    const int width = first.GetWidth();
    // A first popup 200 wide puts the comparison at 212, which leaves a gap of 12. A width below 1
    // is returned as it is, without the gap.
    return width < 1 ? width : width + 12;
}

bool ShiftHeld()
{
    // The high bit tells that the key is down at this moment; the mask drops the low bit, which
    // does not.
    return (GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0;
}
} // namespace

// Returns 1 when a popup was requested and 0 otherwise. The unique number picks the view: the
// stored item when it is set, the bare definition when it is 0 or the kind is a skill.
int CItemWindows::SetItemToolTip(uint64_t uniqueNumber, int32_t itemNumber, int x, int y, int count,
                                 int compare)
{
    const ITEM_INFO* definition =
        itemNumber && g_pInfoCache ? g_pInfoCache->GetItemInfo(itemNumber) : nullptr;
    if (!definition)
    {
        ShowItemDefToolTip(nullptr, 0, 0, 1, 0, 1);
        return 0;
    }
    if (uniqueNumber != 0 && !ToolTipIsSkillKind(definition->Kind))
    {
        CItem* item = g_pItemStore ? g_pItemStore->FindItemByUID(uniqueNumber) : nullptr;
        // A unique number the store does not know ends here before either popup is touched, so
        // what they showed stays.
        if (!item) return 0;
        ShowInventoryItemToolTip(item, x, y, compare);
        return 1;
    }
    ShowItemDefToolTip(definition, x, y, uniqueNumber == 0 ? 1 : 0, count, compare);
    return 1;
}

void CItemWindows::ShowInventoryItemToolTip(CItem* item, int x, int y, int compare)
{
    IItemInfoWindow* first = GetItemInfoWindow(0);
    IItemInfoWindow* second = GetItemInfoWindow(1);
    if (!first || !second) return;
    first->SetItemInfo(item, x, y);
    m_bCompareAllowed = compare;
    // The comparison needs an item, the caller's permission and a held Shift key; otherwise the
    // second popup is given null.
    CItem* equipped = item && compare && ShiftHeld() ? FindEquippedForKind(item->GetItemTemplate()) : nullptr;
    // The first popup must be filled before this line, because its width decides where the second
    // one opens.
    second->SetItemInfo(equipped, equipped ? x + ToolTipCompareOffset(*first) : 0, y);
    AlignCompareToolTips();
}

// Works like ShowInventoryItemToolTip, but both popups get definitions: the comparison shows the
// template of the worn item, not the worn item itself.
void CItemWindows::ShowItemDefToolTip(const ITEM_INFO* definition, int x, int y, int mode, int count,
                                      int compare)
{
    IItemInfoWindow* first = GetItemInfoWindow(0);
    IItemInfoWindow* second = GetItemInfoWindow(1);
    if (!first || !second) return;
    first->SetItemDefInfo(definition, x, y, mode, count);
    m_bCompareAllowed = compare;
    CItem* equipped = definition && compare && ShiftHeld() ? FindEquippedForKind(definition) : nullptr;
    const ITEM_INFO* worn = equipped ? equipped->GetItemTemplate() : nullptr;
    second->SetItemDefInfo(worn, worn ? x + ToolTipCompareOffset(*first) : 0, y, mode, count);
    AlignCompareToolTips();
}

// Repeats the comparison for the item already in the first popup, with the permission stored by
// the last show call. Shift is not tested here, so the caller decides when to call. A first popup
// without an item, as in a definition view, is left alone.
void CItemWindows::RefreshCompareToolTip()
{
    IItemInfoWindow* first = GetItemInfoWindow(0);
    IItemInfoWindow* second = GetItemInfoWindow(1);
    if (!first || !second || !first->GetItem()) return;
    CItem* equipped = m_bCompareAllowed ? FindEquippedForKind(first->GetItem()->GetItemTemplate()) : nullptr;
    int x = 0;
    int y = 0;
    first->GetTextPosition(x, y);
    second->SetItemInfo(equipped, equipped ? x + ToolTipCompareOffset(*first) : 0, y);
    AlignCompareToolTips();
}

CItem* CItemWindows::FindEquippedForKind(const ITEM_INFO* definition) const
{
    if (!definition || !g_pItemStore) return nullptr;
    const int position = ToolTipEquipPosition(definition->Kind);
    if (position < 0) return nullptr;
    CItem* worn = g_pItemStore->GetItemAtPosition(position);
    return worn && worn->Wear ? worn : nullptr;
}

// Gives both popups the larger width and height, then places them. Sizes must come first, since
// the overlap and screen tests use the common size.
void CItemWindows::AlignCompareToolTips()
{
    IItemInfoWindow* first = GetItemInfoWindow(0);
    IItemInfoWindow* second = GetItemInfoWindow(1);
    if (!first || !second || !second->IsVisible()) return;
    int firstWidth = 0, firstHeight = 0, secondWidth = 0, secondHeight = 0;
    first->GetSize(firstWidth, firstHeight);
    second->GetSize(secondWidth, secondHeight);
    const int width = std::max(firstWidth, secondWidth);
    const int height = std::max(firstHeight, secondHeight);
    first->SetSize(width, height);
    second->SetSize(width, height);
    int firstX = 0, firstY = 0, secondX = 0, secondY = 0;
    first->GetTextPosition(firstX, firstY);
    second->GetTextPosition(secondX, secondY);
    // With the first popup at 700 and a common width of 200, a second one at 912 stays, while one
    // at 824 would overlap and moves to 500, left of the first.
    if (secondX < firstX + width) secondX = firstX - width;
    const int screenHeight = windowhost::ScreenHeight();
    if (firstY + height > screenHeight) first->SetPosition(firstX, screenHeight - height);
    second->SetPosition(secondX, secondY + height > screenHeight ? screenHeight - height : secondY);
}

void CItemWindows::SetTooltipFlags(int visible)
{
    for (size_t i = 0; i < 2; ++i)
        if (IItemInfoWindow* info = GetItemInfoWindow(i)) info->SetVisible(visible);
}

void CItemWindows::ClearItemToolTip()
{
    SetItemToolTip(0, 0, 0, 0, 0, 1);
}

// Returns 1 when the pointer took or let go of an item. A null or empty record means letting go.
int CItemWindows::SetPickedItem(const SLOT_RECORD* record, int grabX, int grabY, int source)
{
    if (!record || !record->Item)
    {
        m_PickedItem = SLOT_RECORD{};
        m_nPickSource = 0;
        m_nPickedGrabX = m_nPickedGrabY = 0;
        ClearDragIcons();
        // The item window keeps the item it lent the pointer until the pointer lets go of it.
        if (m_pItemWindow) m_pItemWindow->DropPickedItem();
        return 1;
    }
    // One item at a time: a held item refuses the new one until a null or empty record has
    // released it.
    if (m_PickedItem.Item) return 0;
    m_PickedItem = *record;
    m_nPickedGrabX = grabX;
    m_nPickedGrabY = grabY;
    m_nPickSource = source;
    // Dragging a marked item takes the other marked ones along.
    SetDragIcons(source);
    return 1;
}

// The quick-slot bar's frame step (number keys, the joystick's queue, the item timers) and its
// mouse: page buttons, tooltips, drags within the bar and drops from other windows.
#include "windows/hud/QuickSlotBar.h"

#include "faces/CityWindows.h"
#include "faces/GameState.h"
#include "data/InfoRecords.h"
#include "data/Item.h"
#include "data/ItemKind.h"
#include "data/ItemStore.h"
#include "engine/Keyboard.h"
#include "faces/Faces.h"
#include "faces/ItemWindows.h"
#include "faces/WorldServices.h"
#include "interface/Interface.h"
#include "platform/Keys.h"
#include "platform/Messages.h"
#include "windows/hud/GameMain.h"
#include "windows/hud/GameMainInternal.h"
#include "windows/hud/HudInternal.h"
#include "windows/items/ItemWindows.h"
#include "world/MyGear.h"
#include "world/MyGearInput.h"

#include <set>

namespace
{
constexpr int kQuickSlotFirstKey = 2; // DIK_1; the keys 1 .. 9 and 0 follow
// Either bit is enough for IsTimedCard, which tests the mask for a non-zero result.
constexpr uint32_t kQuickSlotTimedFlags = 0x8 | 0x80000;

// Picking up a slot and clearing it with the right button both depend on this; without a main
// window it answers false, and the bar's contents cannot be rearranged by those presses.
bool QuickSlotPanelOpen()
{
    const CGameMain* main = g_pGameMain;
    return main && (main->GetLeftPanel().nMode != 0 || main->GetRightPanel().nMode != 0);
}
} // namespace

bool CQuickSlotBar::IsTimedCard(const ITEM_INFO* record)
{
    return record && record->Kind == ITEMKIND_CARD && (record->Flags & kQuickSlotTimedFlags) && record->ReattackTime != 0;
}

void CQuickSlotBar::Tick()
{
    Advance(hud::Elapsed(), ReadKeys());
}

QUICK_SLOT_KEYS CQuickSlotBar::ReadKeys()
{
    QUICK_SLOT_KEYS keys;
    const CKeyboard* keyboard = GetAppKeyboard();
    for (int i = 0; i < QUICK_SLOT_COUNT; ++i)
    {
        // The codes run on without a gap: index 0 is code 2 (key 1), and index 9 is code 11 (key
        // 0).
        const int key = kQuickSlotFirstKey + i;
        keys.bDown[i] = AppIsKeyDown(key) != 0;
        // The two arrays differ when a joystick button stands in for the key, and Advance uses
        // that difference to choose between immediate and queued use. Without a keyboard object
        // each press counts as a joystick one.
        keys.bKeyboard[i] = keyboard && keyboard->IsKeyDown(key);
    }
    return keys;
}

void CQuickSlotBar::Advance(float dt, const QUICK_SLOT_KEYS& keys)
{
    // A hidden craft stops the whole step: the lockout, the card timers and the queue all stand
    // still until it is shown again.
    if (g_pMyGear && g_pMyGear->Input().IsHidden()) return;
    if (m_fUseLockout > 0.0f) m_fUseLockout -= dt;
    // The timed cards count down here, once per owned item, whether or not their page is shown:
    // counted as their text is drawn, a card's time would stand still on a hidden page and run
    // twice as fast while two slots show it.
    std::set<int32_t> counted;
    for (const auto& page : m_Slots)
        for (const SLOT_RECORD& record : page)
            if (record.Item && IsTimedCard(record.Item->pRecord) && counted.insert(record.Item->ItemNum).second)
                if (CItem* item = g_pItemStore ? g_pItemStore->FindItemByItemNumber(record.Item->ItemNum) : nullptr)
                    item->TickReuseTimer(dt);
    // Comes after the lockout and the card timers on purpose of order: those keep running inside a
    // city building, while keys and queued uses wait.
    if (gamemain::GameState() == GAME_STATE_CITY && gamemain::IsBuildingOpen()) return;
    // The lockout is tested once, before the loop, so several keys down in the same frame are all
    // handled. A lockout set by one of them takes effect from the next frame.
    if (m_fUseLockout <= 0.0f && CanUseSlots())
        for (int i = 0; i < QUICK_SLOT_COUNT; ++i)
        {
            if (!keys.bDown[i]) continue;
            if (keys.bKeyboard[i])
                UseSlot(m_nPage, i);
            else
                QueueSlotUse(m_nPage, i);
        }
    ProcessUseQueue(dt);
}

// Stores the page along with the slot, so turning the page before the entry is due does not
// redirect it. Each new entry also restarts the queue timer, which makes the entries already
// waiting wait a full period again. While the joystick setup is open the press is dropped and no
// lockout starts.
void CQuickSlotBar::QueueSlotUse(int page, int slot)
{
    if (const ICityWindows* city = faces::City(); city && city->IsJoystickSetupOpen()) return;
    m_UseQueue.emplace_back(page, slot);
    m_fUseLockout = QUICK_SLOT_LOCKOUT;
    m_fQueueTimer = QUICK_SLOT_QUEUE_PERIOD;
}

// While the slots cannot be used the oldest entry waits.
void CQuickSlotBar::ProcessUseQueue(float dt)
{
    // With no joystick present or enabled the entries are kept and the timer does not run.
    if (!(GetAppJoystickDevice() || IsAppJoystickEnabled()) || m_UseQueue.empty()) return;
    m_fQueueTimer -= dt;
    if (m_fQueueTimer > 0.0f) return;
    // Restarted before the usability check, so a blocked entry is tried again one period later,
    // not on the next frame. Three entries queued together go out one at a time, the last about
    // 1.6 seconds after queuing.
    m_fQueueTimer = QUICK_SLOT_QUEUE_PERIOD;
    if (!CanUseSlots()) return;
    // The pair is copied out of the queue, so page and slot do not depend on the entry during the
    // call. The entry is removed whatever UseSlot returns.
    const auto [page, slot] = m_UseQueue.front();
    UseSlot(page, slot);
    m_UseQueue.pop_front();
}

int CQuickSlotBar::SlotAt(int x, int y) const
{
    if (!IsInside(x, y)) return -1;
    // Slots are 32 pixels wide after a one-pixel border: an offset of 70 gives 69 / 32 = slot 2.
    // Offset 0 gives -1 / 32, which truncates to slot 0, and an offset of 321 gives 10, which the
    // next line turns into -1.
    const int slot = (x - m_nX - 1) / 32;
    return slot < QUICK_SLOT_COUNT ? slot : -1;
}

// Resets only the pointer's pick and the moved flag. The dragged slot, the active flag and the
// kept item are left to the caller.
void CQuickSlotBar::ClearPick()
{
    if (CItemWindows* items = CItemWindows::Bound()) items->ClearPickedItem();
    m_bOwnPickMoved = 0;
}

void CQuickSlotBar::ShowSlotToolTip(int slot, int x, int y)
{
    const SLOT_RECORD& record = m_Slots[m_nPage][slot];
    if (!record.Item || !g_pGameMain) return;
    const std::string text = SlotToolTip(*record.Item);
    const int length = static_cast<int>(text.size());
    // Shifts the text left of the pointer by an estimated 6.5 pixels a byte: 20 bytes give 137, so
    // it starts at x - 147. The length counts bytes, so a multi-byte character weighs more than
    // one.
    g_pGameMain->SetToolTipText(x - 10 - static_cast<int>(6.5 * length + 7), y + 13, text.c_str());
}

int CQuickSlotBar::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (gamemain::Observing()) return UI_MESSAGE_NOT_CONSUMED;
    switch (msg)
    {
    case WM_KEYDOWN:
        if (wParam == VK_TAB) NextPage();
        return UI_MESSAGE_NOT_CONSUMED;
    case WM_KEYUP:
        if (wParam == VK_TAB) m_nPageDownLook = 3;
        return UI_MESSAGE_NOT_CONSUMED;
    case WM_MOUSEMOVE: return OnMouseMove(UiPointOf(lParam));
    case WM_LBUTTONDOWN: return OnLButtonDown(UiPointOf(lParam));
    case WM_LBUTTONUP: return OnLButtonUp(UiPointOf(lParam));
    case WM_LBUTTONDBLCLK:
    {
        const POINT point = UiPointOf(lParam);
        const int slot = SlotAt(point.x, point.y);
        // Unlike the right button below, this does not ask for an open panel.
        if (slot >= 0 && m_Slots[m_nPage][slot].Item) UseSlot(m_nPage, slot);
        return UI_MESSAGE_NOT_CONSUMED;
    }
    case WM_RBUTTONDOWN:
    {
        const POINT point = UiPointOf(lParam);
        const int slot = SlotAt(point.x, point.y);
        if (slot >= 0 && m_Slots[m_nPage][slot].Item && QuickSlotPanelOpen()) SetSlot(m_nPage, slot, nullptr);
        return UI_MESSAGE_NOT_CONSUMED;
    }
    default: return UI_MESSAGE_NOT_CONSUMED;
    }
}

int CQuickSlotBar::OnMouseMove(POINT point)
{
    const CItemWindows* items = CItemWindows::Bound();
    // Marks that the pointer has moved since the pick-up. OnLButtonUp needs this to tell the
    // release of the click that picked the slot up from a later release that drops it.
    if (items && items->GetPickedItem() && items->GetPickSource() == PICK_SOURCE_QUICK_SLOT)
        m_bOwnPickMoved = 1;
    const int slot = SlotAt(point.x, point.y);
    if (slot >= 0 && m_Slots[m_nPage][slot].Item)
    {
        ShowSlotToolTip(slot, point.x, point.y);
        return UI_MESSAGE_CONSUMED;
    }
    if (g_pGameMain) g_pGameMain->SetToolTipText(0, 0, nullptr);
    const int buttonX = m_nX + 322;
    // Each page button is an 8 by 8 square just right of the bar, the second 23 pixels lower. Look
    // 0 is the one under the pointer, 1 pressed and 3 at rest.
    if (point.x >= buttonX && point.x < buttonX + 8 && point.y >= m_nY && point.y < m_nY + 8)
    {
        m_nPageUpLook = 0;
        m_nPageDownLook = 3;
    }
    else if (point.x >= buttonX && point.x < buttonX + 8 && point.y >= m_nY + 23 && point.y < m_nY + 31)
    {
        m_nPageDownLook = 0;
        m_nPageUpLook = 3;
    }
    else
    {
        m_nPageUpLook = m_nPageDownLook = 3;
    }
    return UI_MESSAGE_NOT_CONSUMED;
}

int CQuickSlotBar::OnLButtonDown(POINT point)
{
    CItemWindows* items = CItemWindows::Bound();
    const SLOT_RECORD* pick = items ? items->GetPickedItem() : nullptr;
    const bool ownPick = pick && items->GetPickSource() == PICK_SOURCE_QUICK_SLOT;
    if (IsInside(point.x, point.y))
    {
        if (!QuickSlotPanelOpen()) return UI_MESSAGE_NOT_CONSUMED;
        const int slot = SlotAt(point.x, point.y);
        if (slot < 0) return UI_MESSAGE_NOT_CONSUMED;
        SLOT_RECORD& record = m_Slots[m_nPage][slot];
        // A countable stack that the store no longer holds is cleared by the press instead of
        // being picked up. A missing store counts as not holding it.
        if (record.Item && IsCountableKind(record.Item->Kind) && !(g_pItemStore && g_pItemStore->FindItemByUID(record.Item->UniqueNumber)))
        {
            SetSlot(m_nPage, slot, nullptr);
            return UI_MESSAGE_CONSUMED;
        }
        if (ownPick)
        {
            // A press with the pick in hand counts as movement, so the coming release drops it
            // here even if the mouse stayed still.
            m_bOwnPickMoved = 1;
            return UI_MESSAGE_CONSUMED;
        }
        if (!record.Item) return UI_MESSAGE_NOT_CONSUMED;
        // Another window's pick is already on the pointer, so no drag starts; OnLButtonUp places
        // it in the slot.
        if (pick) return UI_MESSAGE_CONSUMED;
        // The drag starts: the slot's reference goes onto the pointer.
        m_nDraggedSlot = slot;
        // The offset of the press within the slot, plus one: pressing 75 pixels into the bar hits
        // slot 2 and gives 75 - 64 + 1 = 12. Render subtracts it from the pointer position.
        m_nGrabX = point.x - m_nX - 32 * slot + 1;
        m_nGrabY = point.y - m_nY + 1;
        m_nDragKind = IsSkillKind(record.Item->Kind) ? 2 : 3;
        // Both copies must be taken before the slot's item is reset below. The pointer is then
        // given the address of the member copy, not of the slot that has just been emptied.
        m_PickRecord = record;
        m_nDragPage = m_nPage;
        m_nDragSlot = slot;
        m_bDragActive = 1;
        m_DraggedItem = record.Item;
        record.Item.reset();
        if (items) items->SetPickedItem(&m_PickRecord, m_nGrabX, m_nGrabY, PICK_SOURCE_QUICK_SLOT);
        // Cleared last, so that a release without any movement leaves the pick hanging at the
        // pointer.
        m_bOwnPickMoved = 0;
        return UI_MESSAGE_CONSUMED;
    }
    if (ownPick && m_bOwnPickMoved)
    {
        ClearPick();
        m_bDragActive = 0;
        m_DraggedItem.reset();
        m_nDraggedSlot = -1;
        return UI_MESSAGE_CONSUMED;
    }
    const int buttonX = m_nX + 322;
    // Forgets an earlier press first, so a release can turn the page only if this press landed on
    // a button.
    m_nPressedButton = 0;
    if (point.x >= buttonX && point.x < buttonX + 8 && point.y >= m_nY && point.y < m_nY + 8)
    {
        m_nPageUpLook = 1;
        m_nPressedButton = 1;
    }
    else if (point.x >= buttonX && point.x < buttonX + 8 && point.y >= m_nY + 23 && point.y < m_nY + 31)
    {
        m_nPageDownLook = 1;
        m_nPageUpLook = 3;
        m_nPressedButton = 2;
    }
    return UI_MESSAGE_NOT_CONSUMED;
}

int CQuickSlotBar::GetDragKind() const
{
    const CItemWindows* items = CItemWindows::Bound();
    // m_nDragKind keeps its value after a drag ends, so the pick itself is asked each time and 0
    // is returned when it is not the bar's own.
    const bool ownPick = items && items->GetPickedItem() && items->GetPickSource() == PICK_SOURCE_QUICK_SLOT;
    return ownPick ? m_nDragKind : 0;
}

// The release is taken whatever the item windows are doing: none of them has a blocking state that
// would hold it back.
int CQuickSlotBar::OnLButtonUp(POINT point)
{
    const CItemWindows* family = CItemWindows::Bound();
    const SLOT_RECORD* pick = family ? family->GetPickedItem() : nullptr;
    const bool ownPick = pick && family->GetPickSource() == PICK_SOURCE_QUICK_SLOT;
    // An item dragged from the inventory hangs at the item window's pointer.
    IItemWindow* items = faces::Window<&IItemWindows::ItemWindow>();
    // Considered only when no pick hangs at the pointer. A release away from the slots falls
    // through to the code below with the inventory drag still on.
    if (CItem* dragged = items && !pick ? items->GetPickedInventoryItem() : nullptr)
        if (const int slot = SlotAt(point.x, point.y); slot >= 0)
        {
            const SLOT_ITEM_REF item{dragged->Kind, dragged->UniqueNumber, static_cast<int32_t>(dragged->ItemNum),
                                     dragged->GetItemRecord()};
            SetSlot(m_nPage, slot, &item);
            items->EndItemDrag();
            m_nDraggedSlot = -1;
            return UI_MESSAGE_NOT_CONSUMED;
        }
    // A pick from another window drops at once, while the bar's own must have moved first;
    // otherwise the click that lifted it would put it straight back.
    if (pick && pick->Item && (!ownPick || m_bOwnPickMoved))
    {
        const int slot = SlotAt(point.x, point.y);
        if (slot >= 0)
        {
            // Copied by value because SetSlot and ClearPick run next, and the pick it is read from
            // may not outlast them.
            const SLOT_ITEM_REF item = *pick->Item;
            SetSlot(m_nPage, slot, &item);
            ClearPick();
            m_nDraggedSlot = -1;
            return UI_MESSAGE_NOT_CONSUMED;
        }
    }
    if (m_nDraggedSlot >= 0 && ownPick &&
        (point.x < m_nX || point.x > m_nX + QUICK_SLOT_BAR_WIDTH || point.y < m_nY || point.y > m_nY + 30))
    {
        // Dropped outside the bar: the dragged slot stays empty.
        SetSlot(m_nDragPage, m_nDragSlot, nullptr);
        m_bDragActive = 0;
        ClearPick();
    }
    m_nDraggedSlot = -1;
    const int buttonX = m_nX + 322;
    const bool onUp = point.x >= buttonX && point.x < buttonX + 8 && point.y >= m_nY && point.y < m_nY + 8;
    const bool onDown = point.x >= buttonX && point.x < buttonX + 8 && point.y >= m_nY + 23 && point.y < m_nY + 31;
    // The page turns only when press and release hit the same button, and it stops at the first
    // and last page instead of wrapping round.
    if (m_nPressedButton == 1 && onUp && m_nPage > 0) --m_nPage;
    if (m_nPressedButton == 2 && onDown && m_nPage < QUICK_SLOT_PAGES - 1) ++m_nPage;
    m_nPressedButton = 0;
    m_nPageUpLook = onUp ? 0 : 3;
    m_nPageDownLook = onDown ? 0 : 3;
    return UI_MESSAGE_NOT_CONSUMED;
}

/*
 * Owns the item windows of the channel list and of the game screen, and hands them out as
 * interface pointers that are null while the windows do not exist. CreateGameWindows builds the
 * game set and registers tick, draw and input callbacks in the window list; RestoreGameWindows and
 * InvalidateGameWindows then alternate under m_bRestored, and DeleteGameWindows undoes it all.
 * What the pointer carries lives here too: one picked slot record, or up to three marked icons
 * drawn in its place. The registered callbacks capture this object, so they have to leave the list
 * before the windows or the object go.
 */
#include "windows/items/ItemWindows.h"

#include "core/GbkText.h"
#include "core/GlobalClaim.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/WindowServices.h"
#include "ui/UiPosition.h"
#include "interface/WindowList.h"
#include "ui/OwnedWindowSteps.h"
#include "windows/GameMainFace.h"
#include "windows/items/ChannelWindow.h"
#include "windows/items/DamageNumberWindow.h"
#include "windows/items/FaceChangeWindow.h"
#include "windows/items/ItemIconCache.h"
#include "windows/items/ItemInfoWindow.h"
#include "windows/items/ItemWindow.h"
#include "windows/items/TimedItemWindow.h"
#include "windows/WindowOrder.h"

namespace
{
CItemWindows* g_pBoundItemWindows = nullptr;
} // namespace

CItemWindows::CItemWindows()
{
    // Bound() reports this holder only if faces::Bind accepted it, so the pointer and the binding
    // are taken together.
    if (faces::Bind(*this)) ClaimGlobal(g_pBoundItemWindows, this, "g_pBoundItemWindows");
}

CItemWindows::~CItemWindows()
{
    // A weapon still tried on must not stay on the craft after its item is gone.
    ClearPreviewItems(-1);
    // The list's callbacks capture this, so they are removed before the members they reach are
    // destroyed.
    if (m_pWindowList) m_pWindowList->RemoveOwner(this);
    ReleaseGlobal(g_pBoundItemWindows, this);
    faces::Unbind(*this);
}

CItemWindows* CItemWindows::Bound()
{
    return g_pBoundItemWindows;
}

IItemWindow* CItemWindows::ItemWindow()
{
    return m_pItemWindow.get();
}

int CItemWindows::GetFreeInventorySlots() const
{
    // The leading :: picks the global function; without it the method would call itself without
    // end.
    return ::GetFreeInventorySlots();
}

ITimedItemWindow* CItemWindows::TimedItemWindow()
{
    return m_pTimedItemWindow.get();
}

IDamageNumberWindow* CItemWindows::DamageNumberWindow()
{
    return m_pDamageNumberWindow.get();
}

IFaceChangeWindow* CItemWindows::FaceChangeWindow()
{
    return m_pFaceChangeWindow.get();
}

std::unique_ptr<IItemInfoWindow> CItemWindows::CreateItemInfoWindow(CSceneNode* parent)
{
    // The caller owns the popup. Only the two that CreateGameWindows stores take part in this
    // object's restore, invalidate and delete.
    return std::make_unique<CItemInfoWindow>(parent);
}

IChannelWindow* CItemWindows::ChannelWindow()
{
    return m_pChannelWindow.get();
}

int CItemWindows::PassMessageToItemWindows(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Handed straight over: the item windows take the right button and the Control key too.
    return m_pItemWindow ? m_pItemWindow->HandleMessage(msg, wParam, lParam) : UI_MESSAGE_NOT_CONSUMED;
}

void CItemWindows::RenderInventory()
{
    if (!m_pItemWindow) return;
    m_pItemWindow->RestoreDeviceObjects();
    m_pItemWindow->Render();
}

void CItemWindows::RenderItemInfoWindows()
{
    // Index order puts the comparison popup (1) over the item's own (0) where they overlap.
    for (auto& info : m_pItemInfoWindow)
        if (info) info->Render();
}

void CItemWindows::RenderPickedItem()
{
    const IHudWindows* hud = faces::Hud();
    if (!m_PickedItem.Item || !m_PickedItem.szIconName[0] || (hud && hud->HasItemAtCursor()) ||
        !m_pItemWindow)
        return;
    // Marked icons replace the single picked icon. The checks above also cover RenderDragIcons,
    // which uses m_pItemWindow without testing it.
    if (m_nDragIconCount > 0)
    {
        RenderDragIcons();
        return;
    }
    const POINT pointer = UiCursorPoint();
    // Subtracting the grab offset keeps the icon under the same point it was gripped by: pointer x
    // 300 with a grab of 12 draws at 288.
    m_pItemWindow->DrawItemIconByName(m_PickedItem.szIconName, pointer.x - m_nPickedGrabX,
                                      pointer.y - m_nPickedGrabY, 1.0f);
}

// The kinds of place an item at the pointer comes from are the queue types of its marked items.
static_assert(PICKED_FROM_INVENTORY == ITEM_QUEUE_OPEN_WINDOW && PICKED_FROM_WAREHOUSE == ITEM_QUEUE_DRAW);

void CItemWindows::SetDragIcons(int source)
{
    // The pick source serves directly as the queue type, which the assertion above holds true for
    // both kinds. Without a queue the present icons stay; an empty queue clears them.
    const ItemOperationQueue* marked = AppGetItemOperationQueue(source);
    if (!marked) return;
    ClearDragIcons();
    for (const ITEM_OPERATION_ENTRY& entry : *marked)
        AddDragIcon(entry.CallerValue2, entry.CallerValue3, entry.IconText);
}

void CItemWindows::AddDragIcon(int x, int y, const char* iconName)
{
    // Marked items beyond the array's three slots are left out of the stack without notice.
    if (m_nDragIconCount >= m_DragIcons.size()) return;
    DRAG_ICON& icon = m_DragIcons[m_nDragIconCount++];
    // A null name is stored as empty text. The entry still takes a slot, and RenderDragIcons skips
    // it but keeps its 5-pixel step.
    CopyGbkText(icon.IconName, sizeof(icon.IconName), iconName ? iconName : "");
    icon.OffsetX = x;
    icon.OffsetY = y;
}

void CItemWindows::ClearDragIcons()
{
    m_DragIcons = {};
    m_nDragIconCount = 0;
}

void CItemWindows::RenderDragIcons()
{
    // A small stack: the first marked item on top at the pointer, the others 5 pixels apart behind it.
    const POINT pointer = UiCursorPoint();
    const DRAG_ICON& first = m_DragIcons[0];
    // Counting down paints the first icon last, hence on top. With three icons i runs 2, 1, 0 and
    // the steps are 10, 5, 0; all of them use the first icon's grab offset, so the stack keeps its
    // shape.
    for (size_t i = m_nDragIconCount; i-- > 0;)
    {
        const int step = 5 * static_cast<int>(i);
        if (m_DragIcons[i].IconName[0])
            m_pItemWindow->DrawItemIconByName(m_DragIcons[i].IconName, pointer.x - first.OffsetX + step,
                                              pointer.y - first.OffsetY + step, 1.0f);
    }
}

void CItemWindows::CreateChannelWindow(CGameData* archive)
{
    // A second channel list replaces the first, which holds the window's global until it is gone.
    m_pChannelWindow.reset();
    m_pChannelWindow = std::make_unique<CChannelWindow>();
    m_pChannelWindow->SetGameData(archive);
    m_pChannelWindow->InitDeviceObjects();
}

void CItemWindows::RestoreChannelWindow()
{
    if (m_pChannelWindow) m_pChannelWindow->RestoreDeviceObjects();
}

void CItemWindows::InvalidateChannelWindow()
{
    if (m_pChannelWindow) m_pChannelWindow->InvalidateDeviceObjects();
}

void CItemWindows::DeleteChannelWindow()
{
    if (!m_pChannelWindow) return;
    m_pChannelWindow->DeleteDeviceObjects();
    m_pChannelWindow.reset();
}

void CItemWindows::CreateGameWindows(CGameData* archive, CWindowList* list)
{
    // A repeated call starts from nothing: old callbacks and windows go first, and m_bRestored
    // returns to 0 so that the next RestoreGameWindows takes effect.
    DeleteGameWindows();
    m_pIconCache = std::make_unique<CItemIconCache>();
    m_pIconCache->InitDeviceObjects();
    m_pItemWindow = std::make_unique<CItemWindow>();
    m_pItemWindow->SetGameData(archive);
    m_pItemWindow->InitDeviceObjects();
    m_pItemWindow->SetShown(FALSE);
    for (size_t i = 0; i < m_pItemInfoWindow.size(); ++i)
    {
        m_pItemInfoWindow[i] = CreateItemInfoWindow(nullptr);
        // Only popup 1, the equipped item's, gets the comparison footer.
        if (i == 1) m_pItemInfoWindow[i]->SetCompareFooter(1);
        m_pItemInfoWindow[i]->SetImageArchive(archive);
        m_pItemInfoWindow[i]->InitDeviceObjects();
    }
    m_pTimedItemWindow = std::make_unique<CTimedItemWindow>();
    m_pTimedItemWindow->SetGameData(archive);
    m_pTimedItemWindow->InitDeviceObjects();
    m_pTimedItemWindow->SetShown(TRUE);
    m_pDamageNumberWindow = std::make_unique<CDamageNumberWindow>();
    m_pDamageNumberWindow->SetGameData(archive);
    m_pDamageNumberWindow->InitDeviceObjects();
    m_pDamageNumberWindow->SetShown(TRUE);
    m_pFaceChangeWindow = std::make_unique<CFaceChangeWindow>();
    m_pFaceChangeWindow->SetGameData(archive);
    m_pFaceChangeWindow->InitDeviceObjects();
    m_pWindowList = list;
    // Without a list the windows still exist and can be called directly, but nothing ticks them or
    // passes them input.
    if (!list) return;
    // The timed items and the damage numbers draw in the interface's own passes; the item window
    // ticks but in the community's layout.
    list->Add({this, WINDOW_PASS_GAME_MAIN_TICK, TICK_ITEMS, nullptr, nullptr,
               [this]
               {
                   // With no game main there is no layout to check, and the item window ticks.
                   if (!g_pGameMainFace || g_pGameMainFace->GetLayout() != LEFT_PANEL_COMMUNITY)
                       owned_window::TickIf(m_pItemWindow);
               }});
    list->Add({this, WINDOW_PASS_GAME_MAIN_TICK, TICK_FACE_CHANGE, nullptr, nullptr,
               [this] { owned_window::TickIf(m_pFaceChangeWindow); }});
    list->Add({this, WINDOW_PASS_GAME_MAIN_DRAW, DRAW_FACE_CHANGE, nullptr,
               [this](bool) { owned_window::RenderIf(m_pFaceChangeWindow); }});
    // The input callbacks use their windows without a null test. That holds because
    // DeleteGameWindows takes the callbacks out of the list before it deletes the windows.
    list->Add({this, WINDOW_PASS_GAME_MAIN_INPUT, INPUT_TIMED_ITEMS,
               [this](UINT msg, WPARAM wParam, LPARAM lParam)
               { return m_pTimedItemWindow->WndProc(msg, wParam, lParam); }});
    list->Add({this, WINDOW_PASS_GAME_MAIN_INPUT, INPUT_FACE_CHANGE,
               [this](UINT msg, WPARAM wParam, LPARAM lParam)
               { return m_pFaceChangeWindow->WndProc(msg, wParam, lParam); }});
}

void CItemWindows::RestoreGameWindows()
{
    // CreateGameWindows makes the whole set together, so the timed item window stands for all of
    // it here.
    if (m_bRestored || !m_pTimedItemWindow) return;
    owned_window::Restore(m_pItemWindow);
    owned_window::Restore(m_pIconCache);
    for (auto& info : m_pItemInfoWindow) owned_window::Restore(info);
    owned_window::Restore(m_pTimedItemWindow);
    owned_window::Restore(m_pDamageNumberWindow);
    owned_window::Restore(m_pFaceChangeWindow);
    m_bRestored = 1;
}

void CItemWindows::InvalidateGameWindows()
{
    // The counterpart of RestoreGameWindows: a second call, or one before any restore, does
    // nothing.
    if (!m_bRestored) return;
    owned_window::Invalidate(m_pItemWindow);
    owned_window::Invalidate(m_pIconCache);
    for (auto& info : m_pItemInfoWindow) owned_window::Invalidate(info);
    owned_window::Invalidate(m_pTimedItemWindow);
    owned_window::Invalidate(m_pDamageNumberWindow);
    owned_window::Invalidate(m_pFaceChangeWindow);
    m_bRestored = 0;
}

void CItemWindows::DeleteGameWindows()
{
    // Must come first, since a callback left in the list would reach a deleted window.
    if (m_pWindowList) m_pWindowList->RemoveOwner(this);
    m_pWindowList = nullptr;
    for (auto& info : m_pItemInfoWindow) owned_window::Delete(info);
    owned_window::Delete(m_pItemWindow);
    owned_window::Delete(m_pTimedItemWindow);
    owned_window::Delete(m_pDamageNumberWindow);
    owned_window::Delete(m_pFaceChangeWindow);
    // The icon cache outlives the windows that draw through it, the reverse of the order in which
    // they were made.
    owned_window::Delete(m_pIconCache);
    m_bRestored = 0;
    // The pointer's record and the comparison go with the game screen's windows.
    m_PickedItem = SLOT_RECORD{};
    m_nPickSource = m_nPickedGrabX = m_nPickedGrabY = 0;
    ClearDragIcons();
    m_bCompareAllowed = 0;
    ClearQueuedLists();
    ClearPreviewItems(-1);
    m_bEquipCacheValid = 0;
}

/*
 * Collects the items a player marks for selling, depositing or drawing, and sends them to the
 * server one by one. Marking checks the item, copies it into an entry and puts that into the queue
 * of the open building or into the draw queue; some sales wait for a confirmation box first.
 * Starting a batch sets an active flag and arms a delay, and the frame update sends the front
 * entry once the delay is over. The server's answer arms the delay again, so the chain goes on
 * until the queue is empty and its flag falls.
 */
#include "handlers/ItemOperationQueues.h"

#include "core/ColorText.h"
#include "core/GbkText.h"
#include "data/GameRules.h"
#include "data/InfoRecords.h"
#include "data/Item.h"
#include "data/ItemStore.h"
#include "handlers/HandlerWindows.h"
#include "handlers/Reports.h"
#include "handlers/ServerHandlers.h"
#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "net/MessageTypes.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
constexpr int kItemOperationConfirmBox = 138;
// These three values are bits tested against the Flags of an item's definition.
constexpr uint32_t kNotForSale = 0x2;
constexpr uint32_t kRareItem = 0x1000;
constexpr uint32_t kLegendItem = 0x4000;
constexpr int kGuildWarehousePage = 3;
// Storage numbers for the source and target of a move request: a deposit goes from 0 to 1 or 2, a
// draw from 1 or 2 to 0.
constexpr uint8_t kInventory = 0;
constexpr uint8_t kWarehouse = 1;
constexpr uint8_t kGuildWarehouse = 2;
constexpr DWORD kItemOperationDelayMs = 200;

bool Holds(const ItemOperationQueue& queue, uint64_t uniqueNumber)
{
    return std::any_of(queue.begin(), queue.end(),
                       [&](const ITEM_OPERATION_ENTRY& entry) { return entry.UniqueNumber == uniqueNumber; });
}

// Takes the item off the queue and tells whether it was there, which lets the request methods use
// a second call for the same item as its unmarking.
bool Unmark(ItemOperationQueue& queue, uint64_t uniqueNumber)
{
    auto found = std::find_if(queue.begin(), queue.end(), [&](const ITEM_OPERATION_ENTRY& entry)
                              { return entry.UniqueNumber == uniqueNumber; });
    if (found == queue.end()) return false;
    queue.erase(found);
    return true;
}

std::string DisplayName(CItem& item)
{
    std::string name;
    item.GetDisplayName(name);
    return name;
}

// The storage the warehouse window's page stands for: pages 0 to 2 the pilot's, the rest the guild's.
uint8_t WarehouseStorage()
{
    const IWarehouseWindow* warehouse = handler_windows::Warehouse();
    // Without a warehouse window the pilot's own storage is assumed.
    return !warehouse || warehouse->GetPage() < kGuildWarehousePage ? kWarehouse : kGuildWarehouse;
}
} // namespace

bool IsSellShopKind(int kind)
{
    return (kind >= 0 && kind <= 4) || kind == 9 || kind == 17 || kind == 19;
}

// The queue follows from the building open at the moment of the call, so a caller must expect a
// different queue, or null, after the window changes.
ItemOperationQueue* CItemOperationQueues::QueueOfOpenBuilding()
{
    const int kind = handler_windows::OpenBuildingKind();
    if (IsSellShopKind(kind)) return &m_SellQueue;
    if (kind == WAREHOUSE_BUILDING_KIND) return &m_DepositQueue;
    return nullptr;
}

const ItemOperationQueue* CItemOperationQueues::QueueOfOpenBuilding() const
{
    // The cast is harmless because the other overload changes nothing; it just picks an address.
    return const_cast<CItemOperationQueues*>(this)->QueueOfOpenBuilding();
}

void CItemOperationQueues::Refuse(const char* format, const char* name)
{
    char text[256];
    // Some formats have no %s; the surplus argument is then ignored. A null name prints as empty
    // text, and a long line is cut to fit the buffer.
    std::snprintf(text, sizeof(text), format, name ? name : "");
    AddSystemLine(m_Handlers.Objects().m_pMessageList, text, COLOR_ERROR_LINE);
}

// Copies what later steps need out of the item, so the entry stays usable if the item leaves the
// store before its turn. The price and the building index are those of the moment of marking.
ITEM_OPERATION_ENTRY CItemOperationQueues::MakeEntry(CItem& item, uint8_t value1, int32_t value2,
                                                     int32_t value3, const char* iconText) const
{
    ITEM_OPERATION_ENTRY entry;
    entry.ItemNum = static_cast<int32_t>(item.ItemNum);
    entry.Kind = item.Kind;
    entry.UniqueNumber = item.UniqueNumber;
    // Kinds that do not stack count as 1 whatever their CurrentCount holds, so price times count
    // stays right for them.
    entry.Count = IsCountableItemKind(item.Kind) ? item.CurrentCount : 1;
    entry.BuildingIndex = handler_windows::OpenBuildingIndex();
    if (iconText) CopyGbkText(entry.IconText, sizeof(entry.IconText), iconText);
    CopyGbkText(entry.NameText, sizeof(entry.NameText), DisplayName(item));
    if (const ITEM_INFO* info = item.GetItemTemplate())
    {
        entry.UnitPrice = static_cast<int32_t>(CalcSellPrice(*info));
        entry.EffectNumber = static_cast<int32_t>(info->ImageNum);
    }
    entry.CallerValue1 = value1;
    entry.CallerValue2 = value2;
    entry.CallerValue3 = value3;
    return entry;
}

void CItemOperationQueues::Enqueue(ItemOperationQueue& queue, const ITEM_OPERATION_ENTRY& entry)
{
    // A stack the warehouse already holds goes first, so that it joins its stack before the rest.
    const IWarehouseWindow* warehouse = handler_windows::Warehouse();
    // The address tells which queue was passed: sales go to the back, and just deposits may jump
    // ahead.
    const bool first = &queue == &m_DepositQueue && IsCountableItemKind(entry.Kind) && warehouse &&
                       warehouse->HasItemNumber(static_cast<uint32_t>(entry.ItemNum));
    if (first)
        queue.push_front(entry);
    else
        queue.push_back(entry);
}

// Works as a toggle: an item already queued is taken off, another is checked and queued. The
// result is 1 when the item was queued or awaits confirmation, and 0 when it was unmarked, refused
// or ignored.
int CItemOperationQueues::RequestItemMove(CItem* item, int flag, uint8_t value1, int32_t value2, int32_t value3,
                                          const char* iconText)
{
    if (!item)
    {
        // Passing 0 keeps m_nItemOperationPending as it is while the queues are emptied.
        Reset(0);
        return 0;
    }
    // There is one pending entry for the box, so no further item is taken while the box is open;
    // otherwise it would replace the entry the player is being asked about.
    if (flag || HasGameBox(kItemOperationConfirmBox)) return 0;
    ItemOperationQueue* queue = QueueOfOpenBuilding();
    if (!queue) return 0;
    // Unmarking comes before the checks below, so an item can be taken off even when the money no
    // longer covers another fee.
    if (Unmark(*queue, item->UniqueNumber)) return 0;

    const ITEM_INFO* info = item->GetItemTemplate();
    const uint32_t flags = info ? info->Flags : 0;
    const std::string name = DisplayName(*item);
    if (queue == &m_SellQueue && (flags & kNotForSale))
    {
        Refuse("请选择不能出售的道具. [%s]", iconText);
        return 0;
    }
    if (queue == &m_DepositQueue)
    {
        if (IsDepositFeeShort())
        {
            Refuse("SPI不足,无法使用仓库");
            return 0;
        }
        if (flags & kNotForSale)
        {
            Refuse("请选择不能移动的道具. [%s]", name.c_str());
            return 0;
        }
        if (item->Wear)
        {
            Refuse("已装备的道具不能寄卖");
            return 0;
        }
        // Deposits and draws exclude each other: marking one kind drops the marks of the other.
        m_DrawQueue.clear();
    }

    const char* question = nullptr;
    // Just single items being sold raise a question. The first match decides, so an item with both
    // the rare and the legend bit is announced as rare, and enchantment is looked at last.
    if (queue == &m_SellQueue && !IsCountableItemKind(item->Kind))
    {
        if (flags & kRareItem)
            question = "[%s]道具\\y稀有\\y道具，确定要选择吗?";
        else if (flags & kLegendItem)
            question = "[%s]道具\\m传说\\m道具，确定要选择吗?";
        else if (item->GetEnchantCount() >= 1)
            question = "[%s]道具 \\e锻造\\e 道具，确定要选择吗?";
    }
    const ITEM_OPERATION_ENTRY entry = MakeEntry(*item, value1, value2, value3, iconText);
    if (question)
    {
        // The entry is parked here, not queued; ConfirmItemMove moves it to the queue if the
        // player agrees.
        m_PendingConfirmEntry = entry;
        char text[256];
        std::snprintf(text, sizeof(text), question, name.c_str());
        // The confirmation names the item by its unique number, low half first.
        AddGameBox(text, kItemOperationConfirmBox, 0, static_cast<uint32_t>(entry.UniqueNumber),
                   static_cast<uint32_t>(entry.UniqueNumber >> 32));
        return 1;
    }
    // An item that needs no question also discards an entry left from an earlier box, so a late
    // confirmation cannot queue it.
    m_PendingConfirmEntry = {};
    Enqueue(*queue, entry);
    return 1;
}

// Follows the toggle of RequestItemMove, with its own queue and no confirmation step. It asks for
// permission to draw instead of checking the fee.
int CItemOperationQueues::RequestWarehouseDraw(CItem* item, int flag, uint8_t value1, int32_t value2,
                                               int32_t value3, const char* iconText)
{
    if (!item)
    {
        Reset(0);
        return 0;
    }
    if (flag || handler_windows::OpenBuildingKind() < 0) return 0;
    // This runs before the checks below, so the marked deposits go even when the draw is then
    // refused.
    m_DepositQueue.clear();
    if (Unmark(m_DrawQueue, item->UniqueNumber)) return 0;
    if (!CanDrawFromWarehouse())
    {
        Refuse("可以寻找对队员");
        return 0;
    }
    const ITEM_INFO* info = item->GetItemTemplate();
    if (info && (info->Flags & kNotForSale))
    {
        Refuse("请选择不能移动的道具. [%s]", DisplayName(*item).c_str());
        return 0;
    }
    const ITEM_OPERATION_ENTRY entry = MakeEntry(*item, value1, value2, value3, iconText);
    // A stack the inventory shows goes first, so that it joins that stack before the rest.
    const IItemWindow* inventory = faces::Window<&IItemWindows::ItemWindow>();
    // The draw queue does not use Enqueue, because here the inventory, not the warehouse, decides
    // which stack goes first.
    const bool first = IsCountableItemKind(item->Kind) && inventory && inventory->IsItemShown(item->ItemNum);
    if (first)
        m_DrawQueue.push_front(entry);
    else
        m_DrawQueue.push_back(entry);
    return 1;
}

void CItemOperationQueues::ConfirmItemMove(uint32_t uniqueLow, uint32_t uniqueHigh)
{
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    // High 1 and low 5 give 4294967301.
    const uint64_t uniqueNumber = uint64_t{uniqueHigh} << 32 | uniqueLow;
    // The number must match the parked entry, so a confirmation for another item is ignored. Zero
    // is refused separately and can never match.
    if (uniqueNumber == 0 || uniqueNumber != m_PendingConfirmEntry.UniqueNumber) return;
    ItemOperationQueue* queue = QueueOfOpenBuilding();
    // Time has passed since the question, so the item must still be in the store and a building
    // that takes a queue must be open.
    if (!queue || !g_pItemStore || !g_pItemStore->FindItemByUID(uniqueNumber)) return;
    // The entry carries the index of the building it was marked in, and a sale must not slip over
    // to another one.
    if (m_PendingConfirmEntry.BuildingIndex != handler_windows::OpenBuildingIndex()) return;
    Enqueue(*queue, m_PendingConfirmEntry);
    m_PendingConfirmEntry = {};
}

// Ends all batches and forgets the marks. An armed delay keeps running, but when it fires it finds
// both active flags false and sends nothing.
void CItemOperationQueues::Reset(int flag)
{
    if (faces::Hud())
    {
        if (IItemWindows* items = faces::Items()) items->ClearItemMarks();
        CloseGameBox(kItemOperationConfirmBox);
    }
    // Just a nonzero flag clears this value, so a caller can empty the queues without touching it.
    if (flag) m_nItemOperationPending = 0;
    m_bShopQueueActive = false;
    m_bDrawQueueActive = false;
    m_LastSentEntry = {};
    m_SellQueue.clear();
    m_DepositQueue.clear();
    m_DrawQueue.clear();
}

// Sends nothing itself: it arms the delay as an answer would, so the first entry takes the same
// path through the frame update as the later ones.
void CItemOperationQueues::StartSellQueue()
{
    if (m_SellQueue.empty()) return;
    m_bShopQueueActive = true;
    NoteItemOperationAnswer();
}

void CItemOperationQueues::StartDepositQueue()
{
    if (m_DepositQueue.empty()) return;
    // Deposits share this flag with sales; the open building decides at sending time which of the
    // two queues is served.
    m_bShopQueueActive = true;
    NoteItemOperationAnswer();
}

void CItemOperationQueues::StartDrawQueue()
{
    if (m_DrawQueue.empty()) return;
    m_bDrawQueueActive = true;
    NoteItemOperationAnswer();
}

void CItemOperationQueues::ArmItemOperationDelay()
{
    m_dwItemOperationArmTime = timeGetTime();
    m_bItemOperationArmed = TRUE;
}

void CItemOperationQueues::RunDelayedItemOperations()
{
    // The unsigned subtraction stays right when the millisecond clock wraps: armed at 0xFFFFFFF0
    // and read at 0xC0, it gives 208, which is past the 200.
    if (!m_bItemOperationArmed || timeGetTime() - m_dwItemOperationArmTime <= kItemOperationDelayMs) return;
    // Disarmed before sending, so one answer releases one request and the next waits for a new
    // arming.
    m_bItemOperationArmed = FALSE;
    ++m_nItemOperationSends;
    SendNextAfterAnswer();
}

// The sell or deposit batch has priority: while its flag is set, no draw goes out from here.
void CItemOperationQueues::SendNextAfterAnswer()
{
    if (m_bShopQueueActive)
        SendNextQueuedOperation();
    else if (m_bDrawQueueActive)
        SendNextDraw();
}

void CItemOperationQueues::SendNextQueuedOperation()
{
    const int kind = handler_windows::OpenBuildingKind();
    if (IsSellShopKind(kind))
        SendFront(m_SellQueue, true, m_bShopQueueActive);
    else if (kind == WAREHOUSE_BUILDING_KIND)
        SendFront(m_DepositQueue, false, m_bShopQueueActive);
}

void CItemOperationQueues::SendNextDraw()
{
    if (!handler_windows::Warehouse() || m_DrawQueue.empty()) return;
    // An item that left the warehouse meanwhile is asked for all the same: the server's answer
    // decides, and an error answer moves the batch on.
    const ITEM_OPERATION_ENTRY entry = m_DrawQueue.front();
    // Requests are blocked until the answer has been handled, which keeps a second one from
    // overlapping this one.
    m_Handlers.Requests().SetRequestEnable(FALSE);
    FieldRequests::Send(g_pFieldSocketManager,
                        FieldRequests::StoreMoveItem(entry.UniqueNumber, WarehouseStorage(), kInventory, entry.Count));
    // The entry leaves the queue on sending, not on the answer. With the last one the flag falls,
    // so the batch counts as over while that answer is still due.
    m_DrawQueue.pop_front();
    if (m_DrawQueue.empty()) m_bDrawQueueActive = false;
}

// Serves both sales and deposits; active is the caller's flag, cleared here once the queue runs
// empty. A deposit needs the warehouse window, because its page gives the target storage.
void CItemOperationQueues::SendFront(ItemOperationQueue& queue, bool sell, bool& active)
{
    if ((!sell && !handler_windows::Warehouse()) || queue.empty()) return;
    // An item sold, dropped or used since it was marked goes as it is: the server's answer decides.
    const ITEM_OPERATION_ENTRY entry = queue.front();
    m_Handlers.Requests().SetRequestEnable(FALSE);
    if (sell)
    {
        // Remembered for sales alone, so that NoteSellAnswer can recognise the item when its
        // deletion arrives.
        m_LastSentEntry = entry;
        // A sale asks for at least one piece, even if the stack's count was 0 when it was marked.
        FieldRequests::Write(g_pFieldSocketManager, FieldRequests::ShopSellItem(entry.BuildingIndex, entry.UniqueNumber,
                                                                                entry.Kind, std::max(entry.Count, 1)));
    }
    else
    {
        FieldRequests::Send(g_pFieldSocketManager,
                            FieldRequests::StoreMoveItem(entry.UniqueNumber, kInventory, WarehouseStorage(), entry.Count));
    }
    queue.pop_front();
    if (queue.empty()) active = false;
}

// Both the price and the number must match, so that the deletion of some unrelated item does not
// release the next sale too early.
void CItemOperationQueues::NoteSellAnswer(uint64_t uniqueNumber)
{
    if (!IsSellShopKind(handler_windows::OpenBuildingKind())) return;
    // A sale for nothing changes no money, so the deletion of its item is its answer.
    if (m_LastSentEntry.UnitPrice == 0 && m_LastSentEntry.UniqueNumber == uniqueNumber)
        NoteItemOperationAnswer();
}

void CItemOperationQueues::NoteDrawAnswer()
{
    // After the last draw has been sent the queue is empty, so its answer arms nothing and the
    // chain ends.
    if (!m_DrawQueue.empty() && m_bDrawQueueActive) NoteItemOperationAnswer();
}

bool CItemOperationQueues::IsItemInOpenWindowQueue(uint64_t uniqueNumber) const
{
    const ItemOperationQueue* queue = QueueOfOpenBuilding();
    return queue && Holds(*queue, uniqueNumber);
}

bool CItemOperationQueues::IsItemInDrawQueue(uint64_t uniqueNumber) const
{
    return Holds(m_DrawQueue, uniqueNumber);
}

// Counts the entries still waiting; one already sent and not yet answered is no longer included.
size_t CItemOperationQueues::GetPendingItemCount() const
{
    const ItemOperationQueue* queue = QueueOfOpenBuilding();
    return queue ? queue->size() : 0;
}

const ItemOperationQueue* CItemOperationQueues::GetQueue(int type) const
{
    if (type == ITEM_QUEUE_OPEN_WINDOW) return QueueOfOpenBuilding();
    if (type == ITEM_QUEUE_DRAW) return &m_DrawQueue;
    return nullptr;
}

// Without a queue, or for a kind other than 'b' and 'c', the total is 0. With 'c', 50 entries make
// 1500 before the separators go in.
std::string CItemOperationQueues::FormatQueueTotal(char kind) const
{
    const ItemOperationQueue* queue = QueueOfOpenBuilding();
    int64_t total = 0;
    // The price is widened to 64 bits before multiplying, so a dear item in a large stack does not
    // overflow.
    if (queue)
        for (const ITEM_OPERATION_ENTRY& entry : *queue)
            total += kind == 'b' ? int64_t{entry.UnitPrice} * entry.Count : (kind == 'c' ? WAREHOUSE_FEE : 0);
    return InsertThousandsSeparators(std::to_string(total), 3, ',');
}

bool CItemOperationQueues::IsDepositFeeShort() const
{
    // The last fee is for the item about to be marked. With 3 items queued, 4 x 30 = 120 is
    // needed: 120 leaves 0 and is enough, 119 is short.
    const int64_t left = handler_windows::Money() -
                         WAREHOUSE_FEE * static_cast<int64_t>(m_DepositQueue.size()) - WAREHOUSE_FEE;
    return left < 0;
}

bool CItemOperationQueues::CanDrawFromWarehouse() const
{
    const IWarehouseWindow* warehouse = handler_windows::Warehouse();
    const IGuildWindow* guild = faces::Window<&ISocialWindows::GuildWindow>();
    // The pilot's own pages are open without further permission. On the guild page, or with no
    // warehouse window, the guild window has to allow the draw, and its absence means no.
    return (warehouse && warehouse->GetPage() < kGuildWarehousePage) ||
           (guild && guild->IsWarehouseDrawAllowed());
}

#pragma once
// The queues of marked items that the player sells, deposits or draws with one confirmation. The
// server takes one item request at a time: each entry goes out alone, and the next one 200 ms
// after the answer to it (the answer mark, checked by every frame update).

#include "faces/HandlerServices.h"
#include "faces/ItemOperationEntry.h"
#include "platform/Types.h"

#include <cstdint>
#include <string>

class CItem;
class CServerHandlers;

constexpr int WAREHOUSE_BUILDING_KIND = 13;
constexpr int32_t WAREHOUSE_FEE = 30;

class CItemOperationQueues final : public IItemQueues
{
public:
    explicit CItemOperationQueues(CServerHandlers& handlers) : m_Handlers(handlers) {}

    // Marks (1) or unmarks an inventory item for the open shop or warehouse; with a question the
    // entry waits for the confirmation box 138 and 1 is returned too. A null item resets all. The
    // caller's values and its icon's name stay with the entry for the pointer's icons.
    int RequestItemMove(CItem* item, int flag, uint8_t value1, int32_t value2, int32_t value3,
                        const char* iconText);
    // The same for an item of the warehouse list, to be drawn.
    int RequestWarehouseDraw(CItem* item, int flag, uint8_t value1, int32_t value2, int32_t value3,
                             const char* iconText);
    // Box 138 confirmed for the item of that unique number.
    void ConfirmItemMove(uint32_t uniqueLow, uint32_t uniqueHigh) override;
    void Reset(int flag);

    void StartSellQueue() override;
    void StartDepositQueue() override;
    void StartDrawQueue() override;
    // An answer to the last item operation: the pending operations go out with the first frame
    // that starts 201 ms from now.
    void NoteItemOperationAnswer() { ArmItemOperationDelay(); }
    void ArmItemOperationDelay();
    // The frame update's turn: runs the pending operations once their delay has passed.
    void RunDelayedItemOperations();
    int GetItemOperationSendCount() const { return m_nItemOperationSends; }
    // The frame update's turn, 200 ms after an answer: the next sell or deposit, else the next draw.
    void SendNextAfterAnswer();
    void SendNextQueuedOperation();
    void SendNextDraw();
    // The answer rules of the delete and store handlers.
    void NoteSellAnswer(uint64_t uniqueNumber);
    void NoteDrawAnswer();

    bool IsItemInOpenWindowQueue(uint64_t uniqueNumber) const;
    bool IsItemInDrawQueue(uint64_t uniqueNumber) const;
    size_t GetPendingItemCount() const;
    size_t GetDrawQueueCount() const { return m_DrawQueue.size(); }
    // Type 1: the queue of the open building kind; type 4: the draw queue; else null.
    const ItemOperationQueue* GetQueue(int type) const;
    void SetItemOperationPending(int value) { m_nItemOperationPending = value; }
    int IsItemOperationPending() const { return m_nItemOperationPending; }
    // 'b': sum of price x count of the open window's queue; 'c': the warehouse fee of 30 per entry.
    std::string FormatQueueTotal(char kind) const;
    bool IsDepositFeeShort() const;
    bool CanDrawFromWarehouse() const;
    bool IsShopQueueActive() const { return m_bShopQueueActive; }
    bool IsDrawQueueActive() const { return m_bDrawQueueActive; }
    const ITEM_OPERATION_ENTRY& GetLastSentEntry() const { return m_LastSentEntry; }

private:
    ItemOperationQueue* QueueOfOpenBuilding();
    const ItemOperationQueue* QueueOfOpenBuilding() const;
    ITEM_OPERATION_ENTRY MakeEntry(CItem& item, uint8_t value1, int32_t value2, int32_t value3,
                                   const char* iconText) const;
    void Enqueue(ItemOperationQueue& queue, const ITEM_OPERATION_ENTRY& entry);
    // Sends the front entry and takes it off the queue.
    void SendFront(ItemOperationQueue& queue, bool sell, bool& active);
    void Refuse(const char* format, const char* name = nullptr);

    CServerHandlers& m_Handlers;
    BOOL m_bItemOperationArmed = FALSE;
    DWORD m_dwItemOperationArmTime = 0; // millisecond clock when the delay was armed
    int m_nItemOperationSends = 0;
    ItemOperationQueue m_SellQueue;
    ItemOperationQueue m_DepositQueue;
    ItemOperationQueue m_DrawQueue;
    int m_nItemOperationPending = 0;
    bool m_bShopQueueActive = false;
    bool m_bDrawQueueActive = false;
    ITEM_OPERATION_ENTRY m_LastSentEntry;
    ITEM_OPERATION_ENTRY m_PendingConfirmEntry;
};

// Shop building kinds whose window takes the sell queue.
bool IsSellShopKind(int buildingKind);

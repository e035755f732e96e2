#pragma once
// The item store messages: the item list, inserts, deletions and count changes of the pilot's
// items, with the lines that tell the player what changed; the warehouse, laboratories, lucky
// machine, timed items and quick slots take what belongs to them.

#include "handlers/HandlerGroup.h"

#include <vector>

class CItemStoreHandlers : public CHandlerGroup
{
public:
    using CHandlerGroup::CHandlerGroup;

    // The event-item payment line of a T_FC_STORE_UPDATE_ITEM_COUNT body, before the count applies.
    void ReportEventItemPayment(MessageBody body);
    void FieldSocketItemChangeWindowPositionOK(MessageBody body);
    void FieldSocketStorePutItemHeader(MessageBody body);
    void FieldSocketStorePutItem(MessageBody body);
    void FieldSocketStorePutItemDone(MessageBody body);
    void FieldSocketStoreInsertItem(MessageBody body);
    void FieldSocketStoreDeleteItem(MessageBody body);
    void FieldSocketStoreUpdateItemCount(MessageBody body);
    void FieldSocketStoreUpdatePossess(MessageBody body);
    void FieldSocketStoreUpdateRareFix(MessageBody body);
    void FieldSocketStoreInsertUsingitem(MessageBody body);
    void FieldSocketStoreDeleteUsingitem(MessageBody body);
    void FieldSocketStoreUpdateUsingitem(MessageBody body);
    void FieldSocketStoreUpdateItemstorage(MessageBody body);
    void FieldSocketStoreUpdateItemnum(MessageBody body);
    void FieldSocketStoreRequestQuickslotOK(MessageBody body);
    void FieldSocketStoreLogGuildItemOK(MessageBody body);
    void FieldSocketStoreLogGuildItemOKHeader();
    void FieldSocketStoreLogGuildItemOKDone();
    // The inserts and count updates held back during the tutorial, in arrival order.
    void ReplayPendingStoreMessages();
    void DropPendingStoreMessages();
    BOOL IsInventoryReceived() const { return m_bInventoryReceived; }
    void SetInventoryReceived(BOOL received) { m_bInventoryReceived = received; }

private:
    BOOL m_bInventoryReceived = FALSE;
    uint8_t m_nItemListTarget = 0;    // 0: the item list goes to the store, else to the warehouse
    BOOL m_bItemListComplete = FALSE; // from the list's header to its done
    std::vector<std::vector<uint8_t>> m_vPendingStoreInserts; // held back while the tutorial lends items
    std::vector<std::vector<uint8_t>> m_vPendingCountUpdates;
};

// The item store messages: the item list, inserts, deletions and count changes of the pilot's
// items, with the lines that tell the player what changed; the warehouse, laboratories, lucky
// machine, timed items and quick slots take what belongs to them.
#include "handlers/ItemStoreHandlers.h"

#include "core/FormatText.h"
#include "data/GameRules.h"
#include "data/InfoCache.h"
#include "data/InfoDumper.h"
#include "data/Item.h"
#include "data/ItemKind.h"
#include "data/ItemStore.h"
#include "data/OptionRecords.h"
#include "data/QuestManager.h"
#include "faces/CharacterWindows.h"
#include "handlers/HandlerWindows.h"
#include "handlers/ItemHandlerHelpers.h"
#include "handlers/ItemOperationQueues.h"
#include "handlers/Reports.h"
#include "handlers/ServerHandlers.h"
#include "net/CharacterInfo.h"
#include "platform/ByteReader.h"
#include "platform/DebugOut.h"
#include "world/MyGear.h"
#include "world/MyGearEquipment.h"
#include "world/Skill.h"
#include "world/SkillManager.h"

#include <utility>
#include <vector>
namespace
{
// Why an item changed, as the insert, delete and count messages say.
enum UpdateReason : uint8_t
{
    // The reason travels as one byte: at offset 4 of an insert body, offset 8 of a delete body and
    // offset 12 of a count body. A number with no branch of its own in a handler takes that
    // handler's general path, so an item with an unlisted reason is still stored, deleted or
    // counted, just without a line of its own.
    REASON_PICKED = 1,
    REASON_LAB_MIX = 2,
    REASON_TRADE_BACK = 3,
    REASON_BOUGHT = 4,
    REASON_QUEST = 5,
    REASON_SKILL = 8,
    REASON_WAREHOUSE_LIST = 9,
    REASON_LAB_ENCHANT = 11,
    REASON_REPAIR_FEE = 16,
    REASON_MOVE_FEE = 17,
    REASON_EVENT = 18,
    REASON_GIFT = 19,
    REASON_SHOP_SOLD = 20,
    REASON_SHOP_BOUGHT = 21,
    REASON_EVENT_PAYMENT = 23,
    REASON_ANSWER_A = 24,
    REASON_ANSWER_B = 26,
    REASON_ANSWER_C = 27,
    REASON_ADDED_A = 28,
    REASON_COMPENSATION = 29,
    REASON_ADDED_B = 31,
    REASON_LUCKY = 32,
    REASON_WAR_PERSONAL = 33,
    REASON_WAR_LEADER = 34,
};

// The slot table is kept by row and slot, while the unique numbers sit in one flat array at row *
// 10 + slot: row 2, slot 3 is entry 23, and the last entry is 29. Both constants also fix the
// layout read from the quick slot message.
constexpr int kQuickSlotRows = 3;
constexpr int kQuickSlotsPerRow = 10;

// These three reasons mark the reply to a request of the player's. The insert and count handlers
// turn requests on again for them only after the item or money has been applied, so the next
// request starts from the new state.
bool IsAnswerReason(uint8_t reason)
{
    return reason == REASON_ANSWER_A || reason == REASON_ANSWER_B || reason == REASON_ANSWER_C;
}

// Reasons whose change is shown through the store's ShowItemChangeMessage, with an old and a new
// count. Inserts and count updates share this test; a deletion shows such a line for REASON_QUEST
// alone.
bool IsChangeLineReason(uint8_t reason)
{
    return reason == REASON_PICKED || reason == REASON_QUEST || reason == REASON_EVENT;
}

// The number of units of this item listed in the pilot's personal shop, or 0 without shop windows.
// The sale lines need it because the store's own count is treated as leaving the listed units out.
int32_t ListedShopCount(uint64_t uniqueNumber)
{
    const IShopWindows* shops = faces::Shops();
    return shops ? shops->GetListedShopCount(uniqueNumber) : 0;
}

// The kind decides how the two personal shop reasons read: the same reason means "sold" in one
// kind of shop and "bought" in the other.
int PersonalShopKind()
{
    const IShopWindows* shops = faces::Shops();
    return shops ? shops->GetPersonalShopKind() : 0;
}

void RebuildSkillIcons()
{
    if (ICharacterInfoWindow* skills = faces::Window<&ICharacterWindows::CharacterInfoWindow>())
        skills->ShowSkillIcons();
}

// Null while there are no shop windows or no laboratory window of this kind. Callers test the
// result before each use, and some read null as "the item is not being mixed now".
ILabWindow* LabWindow(int kind)
{
    return faces::Shops() ? faces::Shops()->LabWindow(kind) : nullptr;
}

// The building is checked before the window is fetched, so the machine receives results only while
// it is the building in use; otherwise the caller gets null.
ILuckyMachineWindow* LuckyMachine()
{
    return handler_windows::HasBuildingWindow(item_handlers::BUILDING_LUCKY_MACHINE)
               ? faces::Window<&IShopWindows::LuckyMachineWindow>()
               : nullptr;
}

void SetMoneyRecord(int64_t money)
{
    if (IItemWindows* items = faces::Items()) items->SetMoney(money);
}

// The first money item of a list is the money record's.
void KeepMoneyUniqueNumber(const ITEM_INSTANCE& record)
{
    IItemWindows* items = faces::Items();
    // A kept number of 0 means none is known yet. Once one is set, later money records leave it
    // alone, so calling this for each record of a list or for each insert does no harm.
    if (items && record.ItemNum == MONEY_ITEM_NUM && items->GetMoneyUniqueNumber() == 0)
        items->SetMoneyUniqueNumber(record.UniqueNumber);
}

// The pilot's own skill of that number, or null.
const CSkill* OwnSkill(int32_t number)
{
    // Number 0 stands for an empty quick slot and is refused before the skill manager is asked.
    return number && g_pMyGear && g_pMyGear->GetSkillManager() ? g_pMyGear->GetSkillManager()->FindSkill(number) : nullptr;
}
} // namespace

// Starts an item list: this header, then PutItem messages, then PutItemDone. The target byte is
// remembered here because the PutItem bodies hold only records and could not say where they
// belong. Until Done sets the complete flag again, single inserts do not renumber the inventory.
void CItemStoreHandlers::FieldSocketStorePutItemHeader(MessageBody body)
{
    orv::ByteReader reader(body);
    reader.skip(4);
    const auto target = reader.read<uint8_t>();
    // The old records, flag and target change only after the body has proved long enough, so a
    // short header leaves the earlier state whole.
    if (!reader.ok()) return;
    if (m_pInfoDumper) m_pInfoDumper->ClearItemRecords();
    m_bItemListComplete = FALSE;
    m_nItemListTarget = target;
}

// The body is a four-byte length followed by that many bytes of item records, packed back to back.
// Each ReadItemRecord call moves the list reader past one record, and the loop ends when no bytes
// remain. A length of 0 is valid and adds nothing.
void CItemStoreHandlers::FieldSocketStorePutItem(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto length = reader.read<uint32_t>();
    std::span<const uint8_t> records = reader.take(length);
    // A length larger than the rest of the body drops the whole message before any record is
    // applied.
    if (!reader.ok())
    {
        DbgOut("T_FC_STORE_PUT_ITEM of %zu bytes dropped: its records do not fit\n", body.size());
        return;
    }
    orv::ByteReader list(records);
    while (list.remaining() > 0)
    {
        ITEM_INSTANCE record;
        // Without a readable record there is no way to find where the next one starts, so the loop
        // stops here. Records read before it stay in the store or the warehouse.
        if (!item_handlers::ReadItemRecord(list, record))
        {
            AddSystemLine(*this, "商城接收中 Size(-) 错误", COLOR_ERROR_LINE);
            return;
        }
        // Warehouse records are only collected here; SetItemList in the Done handler puts the list
        // up once. The continue stands outside the window test, so with the warehouse closed these
        // records still do not slip into the pilot's own inventory.
        if (m_nItemListTarget != 0)
        {
            if (IWarehouseWindow* warehouse = handler_windows::Warehouse()) warehouse->BuildItemList(record);
            continue;
        }
        KeepMoneyUniqueNumber(record);
        if (g_pItemStore) g_pItemStore->AddItemFromRecord(record, 0);
    }
}

// Ends the list that the header began. The target is read again from this body rather than taken
// from the header. Requests are enabled and both flags set before the branch, because the player
// may act again after either kind of list.
void CItemStoreHandlers::FieldSocketStorePutItemDone(MessageBody body)
{
    orv::ByteReader reader(body);
    reader.skip(4);
    const auto target = reader.read<uint8_t>();
    if (!reader.ok()) return;
    item_handlers::EnableRequests(*this);
    m_bInventoryReceived = TRUE;
    m_bItemListComplete = TRUE;
    if (target != 0)
    {
        if (IWarehouseWindow* warehouse = handler_windows::Warehouse()) warehouse->SetItemList();
        return;
    }
    // Renumbering comes first, once for the whole list, then the gear's values are recalculated
    // from the stored items, and the windows are rebuilt last so that they draw the final state.
    if (g_pItemStore) g_pItemStore->RenumberInventory();
    if (g_pMyGear)
    {
        g_pMyGear->Equipment().RecalcParam(1);
        g_pMyGear->Equipment().RecalcParam(5);
    }
    // During loading there may be no HUD yet. The store is already filled by then, so only the
    // drawing is left out.
    if (faces::Hud())
    {
        item_handlers::RebuildInventory();
        RebuildSkillIcons();
        if (IQuickSlotBar* slots = faces::Window<&IHudWindows::QuickSlotBar>()) slots->Refresh();
    }
}

// Takes one new item to its holder. The tests run from special to general: a tutorial loan holds
// the message back, Carried32 sends it to the warehouse, a mix result goes to the laboratory, a
// skill item only refreshes the icons, and what is left goes through the lines, the store and the
// windows. Each early return skips the operation queue note at the end.
void CItemStoreHandlers::FieldSocketStoreInsertItem(MessageBody body)
{
    orv::ByteReader reader(body);
    reader.skip(4);
    const auto reason = reader.read<uint8_t>();
    // Three filler bytes follow the reason, so the item record starts at offset 8.
    reader.skip(3);
    ITEM_INSTANCE record;
    if (!reader.ok() || !item_handlers::ReadItemRecord(reader, record))
    {
        DbgOut("T_FC_STORE_INSERT_ITEM of %zu bytes dropped\n", body.size());
        return;
    }
    if (m_pInfoDumper && g_pMyGear && (g_pMyGear->Pilot().Race() & RACE_OPERATION))
        m_pInfoDumper->AddItemRecord(body);
    // While the tutorial lends items, the store must not take real ones. The whole body is copied,
    // since the view passed in belongs to the caller, and ReplayPendingStoreMessages sends it
    // through this same method later.
    if (g_pItemStore && g_pItemStore->IsTutorialLoanActive())
    {
        m_vPendingStoreInserts.emplace_back(body.begin(), body.end());
        return;
    }
    const std::string name = item_handlers::ItemName(static_cast<int32_t>(record.ItemNum));
    const int32_t shown = item_handlers::ShownCount(record.Kind, record.CurrentCount);
    // A record with Carried32 set belongs to the warehouse, and the return applies even when its
    // window is closed, so that it is not added to the inventory by mistake.
    if (record.Carried32 != 0)
    {
        if (IWarehouseWindow* warehouse = handler_windows::Warehouse())
        {
            warehouse->BuildItemList(record);
            // Inserts that come as part of a warehouse list are gathered without setting the list
            // each time; a single insert for another reason shows at once.
            if (reason != REASON_WAREHOUSE_LIST) warehouse->SetItemList();
        }
        return;
    }
    // The result of a mix is handed to the mixing window alone and is not put into the store at
    // this point.
    if (reason == REASON_LAB_MIX)
    {
        if (ILabWindow* lab = LabWindow(item_handlers::BUILDING_LAB_MIX)) lab->AddItem(record);
        return;
    }
    // A skill changes the icons but takes no inventory place, so the renumbering and the inventory
    // rebuild below are skipped.
    if (reason == REASON_SKILL)
    {
        if (g_pItemStore) g_pItemStore->AddItemFromRecord(record, 0);
        RebuildSkillIcons();
        return;
    }

    // Purchases and personal shop deals free the next request here. The answer reasons wait until
    // the end of the method, after the item is in place.
    if (reason == REASON_SHOP_SOLD || reason == REASON_SHOP_BOUGHT || reason == REASON_BOUGHT) item_handlers::EnableRequests(*this);
    const int shop = PersonalShopKind();
    const std::string sold = orv::Format("已出售%s%d个", name.c_str(), shown);
    const std::string bought = orv::Format("%s%d个已购买", name.c_str(), shown);
    // The reason and the pilot's own kind of shop are read together. Matching pairs, SOLD in a
    // selling shop or BOUGHT in a buying shop, say "sold"; crossed pairs say "bought". The count
    // and delete handlers follow the same pairing, so a change here must be made there too.
    if (reason == REASON_SHOP_SOLD && shop == BAZAAR_TYPE_SELL) AddSystemLine(*this, sold.c_str(), item_handlers::COLOR_PERSONAL_SHOP);
    if (reason == REASON_SHOP_SOLD && shop == BAZAAR_TYPE_BUY) AddSystemLine(*this, bought.c_str(), item_handlers::COLOR_PERSONAL_SHOP);
    if (reason == REASON_SHOP_BOUGHT && shop == BAZAAR_TYPE_SELL) AddSystemLine(*this, bought.c_str(), item_handlers::COLOR_PERSONAL_SHOP);
    if (reason == REASON_SHOP_BOUGHT && shop == BAZAAR_TYPE_BUY) AddSystemLine(*this, sold.c_str(), item_handlers::COLOR_PERSONAL_SHOP);
    if (reason == REASON_BOUGHT) AddSystemLine(*this, bought.c_str(), item_handlers::COLOR_ITEM_GAINED);
    if (reason == REASON_GIFT || reason == REASON_ADDED_A || reason == REASON_ADDED_B)
        AddSystemLine(*this, orv::Format("道具%s,%d个已添加", name.c_str(), shown).c_str(),
                      item_handlers::COLOR_ITEM_GAINED);
    if (reason == REASON_EVENT_PAYMENT)
        AddSystemLine(*this, orv::Format("支付活动道具%s%d个", name.c_str(), shown).c_str(),
                      item_handlers::COLOR_ITEM_GAINED);

    // A lucky machine prize goes to the machine's window instead of the store, but the steps below
    // still run for it.
    if (reason == REASON_LUCKY)
    {
        if (ILuckyMachineWindow* lucky = LuckyMachine()) lucky->AddResultItem(record);
    }
    else if (g_pItemStore)
    {
        KeepMoneyUniqueNumber(record);
        g_pItemStore->AddItemFromRecord(record, 0);
    }
    // In the middle of a list the places are left alone, because PutItemDone renumbers them once
    // for all records.
    if (m_bItemListComplete && g_pItemStore) g_pItemStore->RenumberInventory();
    if (g_pMyGear) g_pMyGear->Equipment().RecalcParam(5);
    item_handlers::RebuildInventory();
    // The quest manager gets the raw count of the record, while the player's lines use the shown
    // count.
    if (reason == REASON_QUEST && g_pQuestManager)
        g_pQuestManager->OnItemCountChanged(static_cast<int32_t>(record.ItemNum), record.CurrentCount);
    // The item is looked up again after the add, so the line appears only if the store really
    // holds it. Its old count is given as 0, since an insert starts from nothing.
    if (IsChangeLineReason(reason) && g_pItemStore)
        if (CItem* item = g_pItemStore->FindItemByUID(record.UniqueNumber))
            g_pItemStore->ShowItemChangeMessage(item->ItemNum, 0, shown);
    if (IsAnswerReason(reason)) item_handlers::EnableRequests(*this);
    m_Handlers.GetItemOperationQueues().NoteDrawAnswer();
}

// Removes an item wherever it is held. The lines come first, because they need the item's number
// and count, which are gone after DeleteItem. An item the store does not know is looked for in the
// warehouse and both laboratories instead.
void CItemStoreHandlers::FieldSocketStoreDeleteItem(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto uniqueNumber = reader.read<uint64_t>();
    const auto reason = reader.read<uint8_t>();
    if (!reader.ok()) return;
    CItem* item = g_pItemStore ? g_pItemStore->FindItemByUID(uniqueNumber) : nullptr;
    const int shop = PersonalShopKind();
    // Money is left out of the shop and item lines; its changes are told by the count handler.
    if (!item_handlers::IsMoneyItem(uniqueNumber))
    {
        // A sale from the pilot's shop frees requests even when the store has no such item: the
        // whole stack may have been listed. The line needs the item for its name, and takes its
        // count from the shop list rather than from the store.
        if (reason == REASON_SHOP_SOLD)
        {
            item_handlers::EnableRequests(*this);
            if (shop == BAZAAR_TYPE_SELL && item)
                AddSystemLine(
                    *this,
                    orv::Format("已出售%s%d个",
                                item_handlers::ItemName(static_cast<int32_t>(item->ItemNum)).c_str(),
                                ListedShopCount(uniqueNumber))
                        .c_str(),
                    item_handlers::COLOR_PERSONAL_SHOP);
        }
        if (reason == REASON_SHOP_BOUGHT && item)
        {
            item_handlers::EnableRequests(*this);
            if (shop == BAZAAR_TYPE_BUY)
                AddSystemLine(
                    *this,
                    orv::Format("已出售%s%d个",
                                item_handlers::ItemName(static_cast<int32_t>(item->ItemNum)).c_str(),
                                item_handlers::ShownCount(item->Kind, item->CurrentCount))
                        .c_str(),
                    item_handlers::COLOR_PERSONAL_SHOP);
        }
        if (reason == REASON_ADDED_A && item)
            AddSystemLine(*this,
                          orv::Format("道具%s已全部删除.",
                                      item_handlers::ItemName(static_cast<int32_t>(item->ItemNum)).c_str())
                              .c_str(),
                          item_handlers::COLOR_PERSONAL_SHOP);
    }
    if (reason == REASON_BOUGHT) item_handlers::EnableRequests(*this);
    // The skill manager drops the skill by its unique number and the icons are redrawn. The store,
    // the laboratories and the operation queue are not touched for this reason.
    if (reason == REASON_SKILL)
    {
        if (g_pMyGear && g_pMyGear->GetSkillManager()) g_pMyGear->GetSkillManager()->OnDeleteItem(uniqueNumber);
        RebuildSkillIcons();
        return;
    }
    if (item)
    {
        // The line must precede the deletion, because it reads the number from the item that the
        // next line removes.
        if (reason == REASON_QUEST) g_pItemStore->ShowItemChangeMessage(item->ItemNum, 1, 0);
        g_pItemStore->DeleteItem(uniqueNumber);
        // Some of the stack may lie in a laboratory: the server deleted it whole, so that share
        // goes too, or cancelling would bring it back.
        for (const int kind : {CITY_BUILDING_LABORATORY, item_handlers::BUILDING_LAB_MIX})
            if (ILabWindow* lab = LabWindow(kind); lab && lab->HoldsItem(uniqueNumber)) lab->RemoveItem(uniqueNumber);
    }
    else
    {
        // The warehouse keeps its money as an amount with a unique number of its own, not as a
        // list entry, so deleting that number sets the amount to 0 instead of removing an item.
        if (IWarehouseWindow* warehouse = handler_windows::Warehouse())
        {
            if (uniqueNumber == warehouse->GetMoneyUniqueNumber())
                warehouse->SetMoney(0);
            else
                warehouse->RemoveItem(uniqueNumber);
        }
        // Either laboratory may hold it: both forget it, so that it never comes back.
        for (const int kind : {CITY_BUILDING_LABORATORY, item_handlers::BUILDING_LAB_MIX})
            if (ILabWindow* lab = LabWindow(kind)) lab->RemoveItem(uniqueNumber);
    }
    // Reached for stored and unstored items alike, so a queued sale goes on even when the item was
    // found elsewhere or nowhere.
    m_Handlers.GetItemOperationQueues().NoteSellAnswer(uniqueNumber);
}

// Works out what an event paid by comparing the message's new total with the count still held. It
// therefore has to run before the count is applied, or the difference would be 0. Any reason other
// than an event payment returns without a line.
void CItemStoreHandlers::ReportEventItemPayment(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto uniqueNumber = reader.read<uint64_t>();
    const auto count = reader.read<int32_t>();
    const auto reason = reader.read<uint8_t>();
    if (!reader.ok() || reason != REASON_EVENT_PAYMENT) return;
    const bool money = item_handlers::IsMoneyItem(uniqueNumber);
    if (const CItem* item = g_pItemStore ? g_pItemStore->FindItemByUID(uniqueNumber) : nullptr)
    {
        if (money) return;
        // The message carries the new total, not the amount paid: with 10 stored and a count of
        // 15, the line says 5. Kinds that are not countable use the count field for something
        // else, so one item is reported.
        const int32_t amount = IsCountableItemKind(item->Kind) ? count - item->CurrentCount : 1;
        AddSystemLine(*this,
                      orv::Format("支付活动道具%s%d个",
                                  item_handlers::ItemName(static_cast<int32_t>(item->ItemNum)).c_str(),
                                  amount)
                          .c_str(),
                      item_handlers::COLOR_ITEM_GAINED);
        return;
    }
    // For money not held as a store item the gain is taken against the money record: 1000 held and
    // a count of 1500 give 500. A fall or no change gives no line.
    const int64_t gained = count - handler_windows::Money();
    if (money && gained >= 1)
        AddSystemLine(*this, orv::Format("%dSPI已添加", static_cast<int>(gained)).c_str(),
                      item_handlers::COLOR_ITEM_GAINED);
}

// Applies a new total for money or for one item. The order matters: the laboratory reasons leave
// first, then the lines are built from the old counts, and only then does the new count go to the
// money record, the store, the warehouse or a returned trade offer, whichever is the first to fit.
void CItemStoreHandlers::FieldSocketStoreUpdateItemCount(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto uniqueNumber = reader.read<uint64_t>();
    const auto count = reader.read<int32_t>();
    const auto reason = reader.read<uint8_t>();
    if (!reader.ok()) return;
    // Held in a list apart from the inserts, so that the replay can bring in all items before it
    // changes their counts.
    if (g_pItemStore && g_pItemStore->IsTutorialLoanActive())
    {
        m_vPendingCountUpdates.emplace_back(body.begin(), body.end());
        return;
    }
    CItem* item = g_pItemStore ? g_pItemStore->FindItemByUID(uniqueNumber) : nullptr;
    const bool money = item_handlers::IsMoneyItem(uniqueNumber);
    // The laboratories hold counts of their own; the store keeps its count.
    if (reason == REASON_LAB_MIX || reason == REASON_LAB_ENCHANT)
    {
        const int lab = reason == REASON_LAB_MIX ? item_handlers::BUILDING_LAB_MIX : CITY_BUILDING_LABORATORY;
        if (ILabWindow* labWindow = LabWindow(lab); item && labWindow)
        {
            // The store's count is what stayed behind, so the excess is the laboratory's share:
            // with 3 in the store and a count of 5, the mixing window gets a copy of the record
            // with 2. A count equal to the stored 3 means that nothing is left in the laboratory,
            // and its entry goes.
            if (reason == REASON_LAB_MIX && count > item->CurrentCount)
            {
                // The mixed-in part: the store's item with the count the mix added.
                ITEM_INSTANCE added = item->GetRecord();
                added.CurrentCount = count - item->CurrentCount;
                labWindow->AddItem(added);
            }
            else if (count == item->CurrentCount)
                labWindow->RemoveItem(uniqueNumber);
        }
        else if (!item && money)
            SetMoneyRecord(count);
        // The laboratory reasons end here whatever was found, so the store's own count stays as it
        // was and no queue is told.
        return;
    }

    const int shop = PersonalShopKind();
    // Read before SetMoneyRecord replaces it further down; the lines and the war point display all
    // need the old amount.
    const int64_t old = handler_windows::Money();
    if (money)
    {
        // The two are the same difference with opposite signs, and the reason decides which one is
        // shown. From 1000 to 900, a repair fee shows the spent 100, while gained is -100.
        const long long spent = old - count;
        const long long gained = count - old;
        if (reason == REASON_REPAIR_FEE)
            AddSystemLine(*this, orv::Format("支付%dSPI修理费", static_cast<int>(spent)).c_str(),
                          item_handlers::COLOR_PERSONAL_SHOP);
        if (reason == REASON_MOVE_FEE)
            AddSystemLine(*this, orv::Format("支付%dSPI移动费", static_cast<int>(spent)).c_str(),
                          item_handlers::COLOR_PERSONAL_SHOP);
        // The money side of the pairing used for items: matching reason and shop kind brings money
        // in, a crossed pair pays it out. With no personal shop kind that matches, neither line
        // appears.
        const bool gain = (reason == REASON_SHOP_SOLD && shop == BAZAAR_TYPE_SELL) ||
                          (reason == REASON_SHOP_BOUGHT && shop == BAZAAR_TYPE_BUY);
        const bool pay = (reason == REASON_SHOP_SOLD && shop == BAZAAR_TYPE_BUY) ||
                         (reason == REASON_SHOP_BOUGHT && shop == BAZAAR_TYPE_SELL);
        if (gain)
            AddSystemLine(*this, orv::Format("获得%dSPI", static_cast<int>(gained)).c_str(),
                          item_handlers::COLOR_PERSONAL_SHOP);
        if (pay)
            AddSystemLine(*this, orv::Format("支付%dSPI", static_cast<int>(spent)).c_str(),
                          item_handlers::COLOR_PERSONAL_SHOP);
        if (reason == REASON_COMPENSATION)
            AddSystemLine(*this,
                          orv::Format("   [%s] : %d(SPI)", "补偿道具", static_cast<int>(gained)).c_str(),
                          0x00FF00);
    }
    else if (item)
    {
        const std::string name = item_handlers::ItemName(static_cast<int32_t>(item->ItemNum));
        // Copied before SetItemCount, as each line below states the change from this value.
        const int32_t stored = item->CurrentCount;
        if (reason == REASON_SHOP_SOLD)
        {
            item_handlers::EnableRequests(*this);
            // Listed units count as held but lie outside the stored number, so they are added back
            // first: with 7 stored, 3 listed and a new count of 8, the line says 7 + 3 - 8 = 2
            // sold.
            if (shop == BAZAAR_TYPE_SELL)
                AddSystemLine(
                    *this,
                    orv::Format("已出售%s%d个", name.c_str(), stored + ListedShopCount(uniqueNumber) - count)
                        .c_str(),
                    item_handlers::COLOR_PERSONAL_SHOP);
            if (shop == BAZAAR_TYPE_BUY)
                AddSystemLine(*this, orv::Format("%s%d个已购买", name.c_str(), count - stored).c_str(),
                              item_handlers::COLOR_PERSONAL_SHOP);
        }
        if (reason == REASON_SHOP_BOUGHT)
        {
            item_handlers::EnableRequests(*this);
            if (shop == BAZAAR_TYPE_SELL)
                AddSystemLine(*this, orv::Format("%s%d个已购买", name.c_str(), count - stored).c_str(),
                              item_handlers::COLOR_PERSONAL_SHOP);
            if (shop == BAZAAR_TYPE_BUY)
                AddSystemLine(*this, orv::Format("已出售%s%d个", name.c_str(), stored - count).c_str(),
                              item_handlers::COLOR_PERSONAL_SHOP);
        }
        if (reason == REASON_BOUGHT)
        {
            item_handlers::EnableRequests(*this);
            // Requests are freed in any case, but a purchase that did not raise the count would
            // print zero or a negative number, so it gets no line.
            if (count - stored >= 1)
                AddSystemLine(*this, orv::Format("%s%d个已购买", name.c_str(), count - stored).c_str(),
                              item_handlers::COLOR_ITEM_GAINED);
        }
        if (reason == REASON_GIFT)
            AddSystemLine(*this, orv::Format("道具%s,%d个已添加", name.c_str(), count - stored).c_str(),
                          item_handlers::COLOR_ITEM_GAINED);
    }
    // The lucky machine keeps its own view of the change. The return leaves the money record and
    // the store as they are.
    if (reason == REASON_LUCKY)
    {
        if (ILuckyMachineWindow* lucky = LuckyMachine()) lucky->OnItemCountChanged(body.first(16));
        return;
    }
    ReportEventItemPayment(body);

    // Money ends in this branch even if the store has an item with that unique number, so the item
    // branch below does not see it.
    if (money)
    {
        if (g_pItemStore && (IsChangeLineReason(reason) || reason == REASON_GIFT))
            g_pItemStore->ShowItemChangeMessage(MONEY_ITEM_NUM, static_cast<int32_t>(old), count);
        // The characters equal the reason numbers themselves: in ASCII '!' is 33,
        // REASON_WAR_PERSONAL, and '"' is 34, REASON_WAR_LEADER.
        if (reason == REASON_WAR_PERSONAL) m_App.ShowWarPointGain('!', static_cast<int32_t>(old), count);
        if (reason == REASON_WAR_LEADER) m_App.ShowWarPointGain('"', static_cast<int32_t>(old), count);
        // Set after the displays above, which show the step from the old amount to the new one.
        SetMoneyRecord(count);
        if (IsAnswerReason(reason)) item_handlers::EnableRequests(*this);
        m_Handlers.GetItemOperationQueues().NoteItemOperationAnswer();
        return;
    }
    if (item)
    {
        if (reason == REASON_QUEST && g_pQuestManager)
            g_pQuestManager->OnItemCountChanged(static_cast<int32_t>(item->ItemNum), count);
        // The line takes the old count from the item itself, so it has to stand before
        // SetItemCount.
        if (IsChangeLineReason(reason)) g_pItemStore->ShowItemChangeMessage(item->ItemNum, item->CurrentCount, count);
        g_pItemStore->SetItemCount(uniqueNumber, count);
        g_pItemStore->UpdateOpenWindowItemCount(uniqueNumber);
        if (IsAnswerReason(reason)) item_handlers::EnableRequests(*this);
        m_Handlers.GetItemOperationQueues().NoteDrawAnswer();
        return;
    }
    // The store does not hold the item, so an open warehouse is asked next. It ends the search
    // even when its list lacks the number, so the trade branch below is reached only while no
    // warehouse window is open.
    if (IWarehouseWindow* warehouse = handler_windows::Warehouse())
    {
        if (uniqueNumber == warehouse->GetMoneyUniqueNumber())
            warehouse->SetMoney(count);
        else if (CItem* listed = warehouse->FindItem(uniqueNumber))
            listed->CurrentCount = count;
        item_handlers::EnableRequests(*this);
        return;
    }
    // An item offered in a trade has left the store. When it comes back, the trade window's own
    // offer supplies the full record, because this message holds just a number and a count.
    if (reason != REASON_TRADE_BACK || !g_pItemStore) return;
    const ITradeWindow* trade = faces::Window<&IShopWindows::TradeWindow>();
    if (const ITEM_INSTANCE* offered = trade ? trade->FindOwnOffer(uniqueNumber) : nullptr)
    {
        g_pItemStore->AddItemFromRecord(*offered, 0);
        g_pItemStore->RenumberInventory();
        if (g_pMyGear) g_pMyGear->Equipment().RecalcParam(5);
        item_handlers::RebuildInventory();
    }
}

// Sends the held messages through their normal handlers once the tutorial loan is over; while it
// is still active they would simply be held again. Arrival order is kept inside each list but not
// between the two.
void CItemStoreHandlers::ReplayPendingStoreMessages()
{
    // Both lists are moved out first. The handlers may append to the members during the loops, and
    // that would invalidate the iterators if the members themselves were walked.
    std::vector<std::vector<uint8_t>> inserts = std::exchange(m_vPendingStoreInserts, {});
    std::vector<std::vector<uint8_t>> counts = std::exchange(m_vPendingCountUpdates, {});
    // Inserts go first, because a count update for an item not yet in the store would find nothing
    // to change.
    for (const std::vector<uint8_t>& body : inserts) FieldSocketStoreInsertItem(body);
    for (const std::vector<uint8_t>& body : counts) FieldSocketStoreUpdateItemCount(body);
}

// Forgets the held messages without applying them, for when the items they speak of no longer
// matter to this session.
void CItemStoreHandlers::DropPendingStoreMessages()
{
    m_vPendingStoreInserts.clear();
    m_vPendingCountUpdates.clear();
}

namespace
{
// A store item goes to the warehouse list whole: its record with the dates and the running time
// (to the fraction of a second the timed-item window counts), and its enchantments.
void MoveStoreItemToWarehouse(IWarehouseWindow& warehouse, CItemStore& store, uint64_t uniqueNumber)
{
    CItem* item = store.FindItemByUID(uniqueNumber);
    if (!item) return;
    // The warehouse gets a new item of its own. Value68 and the enchantments are copied
    // separately, and all of it must be read before DeleteItem at the end takes the source away.
    auto copy = std::make_unique<CItem>(item->GetRecord());
    copy->Value68 = item->Value68;
    copy->SetEnchantBlock(item->GetEnchantBlock(), item->GetEnchantCount());
    warehouse.InsertItem(std::move(copy));
    warehouse.SetItemList();
    store.DeleteItem(uniqueNumber);
}

// A warehouse item comes to the inventory's first free place, with its enchantments.
void MoveWarehouseItemToStore(IWarehouseWindow& warehouse, CItemStore& store, uint64_t uniqueNumber)
{
    // RemoveItem hands over ownership, so the item leaves the warehouse list in the same step and
    // cannot be in both places. Null means that the warehouse does not hold it, and nothing moves.
    std::unique_ptr<CItem> item = warehouse.RemoveItem(uniqueNumber);
    if (!item) return;
    // The item still carries its warehouse position. It must be replaced before PutItem, which
    // would otherwise be given a place that means nothing in the inventory.
    item->ItemWindowIndex = POS_FIRST_FREE_INVENTORY;
    store.PutItem(std::move(item));
}
} // namespace

// Moves an item between the pilot and the warehouse as the server confirms it. Both ends must
// exist: without the warehouse window or the store nothing moves, so an item cannot be taken from
// one side and lost.
void CItemStoreHandlers::FieldSocketStoreUpdatePossess(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto uniqueNumber = reader.read<uint64_t>();
    const auto destination = reader.read<int32_t>();
    const auto held = reader.read<int32_t>();
    IWarehouseWindow* warehouse = handler_windows::Warehouse();
    if (!reader.ok() || !warehouse || !g_pItemStore) return;
    // Destination 0 brings the item to the pilot, whatever the held value. Another destination
    // sends it to the warehouse only if held is 0; destination 5 with held 1, for instance,
    // changes nothing.
    if (destination != 0 && held == 0)
        MoveStoreItemToWarehouse(*warehouse, *g_pItemStore, uniqueNumber);
    else if (destination == 0)
        MoveWarehouseItemToStore(*warehouse, *g_pItemStore, uniqueNumber);
}

// The same two moves as FieldSocketStoreUpdatePossess, but chosen by a source and a destination
// storage, and followed by the release of requests and the draw queue.
void CItemStoreHandlers::FieldSocketStoreUpdateItemstorage(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto uniqueNumber = reader.read<uint64_t>();
    const auto source = reader.read<int32_t>();
    const auto destination = reader.read<int32_t>();
    IWarehouseWindow* warehouse = handler_windows::Warehouse();
    if (!reader.ok() || !warehouse || !g_pItemStore) return;
    // Source 1 goes to the store for any destination, and source 2 does so unless the destination
    // is 1. From 0 to 2 the item goes to the warehouse and from 2 to 0 to the store, while 2 to 1
    // fails the first test and goes to the warehouse through the second.
    if (source == 1 || (destination != 1 && source == 2))
        MoveWarehouseItemToStore(*warehouse, *g_pItemStore, uniqueNumber);
    else if (destination == 1 || destination == 2)
        MoveStoreItemToWarehouse(*warehouse, *g_pItemStore, uniqueNumber);
    item_handlers::EnableRequests(*this);
    m_Handlers.GetItemOperationQueues().NoteDrawAnswer();
}

// The store is asked first and says by its result whether the item was its own. Only when it was
// not does the laboratory get the body.
void CItemStoreHandlers::FieldSocketStoreUpdateRareFix(MessageBody body)
{
    if (g_pItemStore && g_pItemStore->UpdateRareFix(body)) return;
    if (ILabWindow* lab = LabWindow(CITY_BUILDING_LABORATORY)) lab->UpdateRareFix(body);
}

// Gives an item a new item number. If the mixing window exists, it takes the raw body and the
// store is left alone; otherwise the stored item changes in place and keeps its unique number.
void CItemStoreHandlers::FieldSocketStoreUpdateItemnum(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto uniqueNumber = reader.read<uint64_t>();
    const auto itemNumber = reader.read<int32_t>();
    if (!reader.ok()) return;
    if (ILabWindow* lab = LabWindow(item_handlers::BUILDING_LAB_MIX))
    {
        lab->SetItemNum(body);
        return;
    }
    CItem* item = g_pItemStore ? g_pItemStore->FindItemByUID(uniqueNumber) : nullptr;
    // The number is changed only if the item information for it is known, so a stored item does
    // not end up with a number that cannot be looked up.
    if (!item || !m_pInfoCache || !m_pInfoCache->GetItemInfo(itemNumber)) return;
    item->SetItemNumber(static_cast<uint32_t>(itemNumber));
    // The record is reset after the new number is set, so that it is worked out from that number
    // and not from the old one.
    item->ResetItemRecord();
}

void CItemStoreHandlers::FieldSocketStoreInsertUsingitem(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto itemNumber = reader.read<int32_t>();
    reader.skip(4);
    const auto uniqueNumber = reader.read<uint64_t>();
    reader.skip(4);
    const auto remaining = reader.read<int32_t>();
    // The reads above add up to 24 bytes. Two of the values are read only to prove that the body
    // is this long before the window parses it again for itself. An item without known information
    // is not listed.
    if (!reader.ok() || !m_pInfoCache || !m_pInfoCache->GetItemInfo(itemNumber)) return;
    if (ITimedItemWindow* timed = faces::Window<&IItemWindows::TimedItemWindow>()) timed->AddUsingItem(body);
    (void)uniqueNumber;
    (void)remaining;
}

void CItemStoreHandlers::FieldSocketStoreDeleteUsingitem(MessageBody body)
{
    orv::ByteReader reader(body);
    // Read only to make sure that the number is there; the window takes it from the body again.
    reader.read<int32_t>();
    if (ITimedItemWindow* timed = faces::Window<&IItemWindows::TimedItemWindow>(); reader.ok() && timed)
        timed->RemoveUsingItem(body);
}

void CItemStoreHandlers::FieldSocketStoreUpdateUsingitem(MessageBody body)
{
    orv::ByteReader reader(body);
    const auto uniqueNumber = reader.read<uint64_t>();
    const auto time = reader.read<int32_t>();
    if (!reader.ok() || !g_pItemStore) return;
    // The time arrives as a whole number and is stored as a float, in the same field that goes
    // along when the item moves to the warehouse.
    if (CItem* item = g_pItemStore->FindItemByUID(uniqueNumber)) item->Value68 = static_cast<float>(time);
}

// Reads the full table before changing anything: each of the three rows has four skipped bytes and
// ten numbers, 44 bytes, so 132 in all. A shorter body leaves the old slots untouched.
void CItemStoreHandlers::FieldSocketStoreRequestQuickslotOK(MessageBody body)
{
    orv::ByteReader reader(body);
    int32_t numbers[kQuickSlotRows][kQuickSlotsPerRow];
    for (auto& row : numbers)
    {
        reader.skip(4);
        for (int32_t& number : row) number = reader.read<int32_t>();
    }
    if (!reader.ok() || !g_pCharacterEnv) return;
    for (int row = 0; row < kQuickSlotRows; ++row)
        for (int slot = 0; slot < kQuickSlotsPerRow; ++slot)
        {
            const int32_t number = numbers[row][slot];
            g_pCharacterEnv->nQuickSlotItems[row][slot] = number;
            // Neither an owned item nor an own skill of that number: the entry keeps its unique number.
            int64_t& unique = g_pCharacterEnv->nQuickSlotUniqueNumbers[row * kQuickSlotsPerRow + slot];
            // An item is tried before a skill, so it wins if both have this number. For number 0
            // neither is looked up.
            if (const CItem* item = g_pItemStore && number ? g_pItemStore->FindItemByItemNumber(number) : nullptr)
                unique = static_cast<int64_t>(item->UniqueNumber);
            else if (const CSkill* skill = OwnSkill(number))
                unique = static_cast<int64_t>(skill->GetUniqueNumber());
        }
    // Refreshed once after the whole table is written, and only if the HUD exists; the table
    // itself is kept either way.
    if (IQuickSlotBar* slots = faces::Hud() ? faces::Window<&IHudWindows::QuickSlotBar>() : nullptr)
        slots->Refresh();
}

// One line of the guild warehouse log, between the header that clears the log and the Done that
// shows it. Bodies under 52 bytes are ignored, since the window reads its fields straight from
// them.
void CItemStoreHandlers::FieldSocketStoreLogGuildItemOK(MessageBody body)
{
    if (IWarehouseWindow* warehouse = handler_windows::Warehouse(); body.size() >= 52 && warehouse)
        warehouse->AddLogLine(body);
}

void CItemStoreHandlers::FieldSocketStoreLogGuildItemOKHeader()
{
    if (IWarehouseWindow* warehouse = handler_windows::Warehouse()) warehouse->ClearLog();
}

void CItemStoreHandlers::FieldSocketStoreLogGuildItemOKDone()
{
    // Requests are enabled outside the window test, so closing the warehouse while the log arrives
    // does not leave them blocked.
    SetRequestEnable(TRUE);
    if (IWarehouseWindow* warehouse = handler_windows::Warehouse()) warehouse->ShowLog();
}

void CItemStoreHandlers::FieldSocketItemChangeWindowPositionOK(MessageBody body)
{
    if (g_pItemStore) g_pItemStore->OnChangeWindowPositionOK(body);
}

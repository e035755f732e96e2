// The queues of marked items: marking rules and refusals, the order of deposits and draws, and
// the pacing of the batch with the clock injected: one entry at a time, 200 ms after each answer,
// an item that left meanwhile sent as it is.
#include "HandlerFixture.h"
#include "ItemRecords.h"

#include "app/ClientStepsFixture.h"
#include "data/Item.h"
#include "data/ItemStore.h"
#include "handlers/ItemOperationQueues.h"
#include "handlers/ItemStoreHandlers.h"
#include "handlers/ServerHandlers.h"
#include "data/InfoCache.h"
#include "data/InfoRecords.h"
#include "interface/MessageBox.h"

#include <cstdio>
#include <span>

namespace
{
// Checks which items the queues accept, in what order they line up and when the batch sends them.
// Most tests mark items straight through the queue object, with the open building and the money
// given as prepared answers, and read the order back as unique numbers. The last one runs the
// client between steps on a frozen clock, so it can pin the waiting time to the millisecond. A
// building has to be open before anything is marked, and the helper below yields an empty list
// when there is no queue.
std::vector<uint64_t> Uniques(const ItemOperationQueue* queue)
{
    std::vector<uint64_t> uniques;
    if (queue)
        for (const ITEM_OPERATION_ENTRY& entry : *queue) uniques.push_back(entry.UniqueNumber);
    return uniques;
}

// A weapon of that number whose definition carries the attribute bits.
void PutWeaponInfo(uint32_t number, uint32_t flags)
{
    // Unset fields stay zero, and only the first ITEM_INFO_SENT_SIZE bytes are handed to the
    // cache, as a definition from the server would be.
    ITEM_INFO info{};
    info.ItemNum = number;
    std::snprintf(info.ItemName, sizeof(info.ItemName), "W%u", number);
    info.Flags = flags;
    g_pInfoCache->PutItemInfo(std::span(reinterpret_cast<const uint8_t*>(&info), ITEM_INFO_SENT_SIZE));
}

void OpenBuilding(int kind)
{
    // Two answers belong together: the kind that is open, and that the window of this kind exists.
    // The second is keyed by its argument, such as "HasBuildingWindow(2)".
    SetFaceAnswer("ICityWindows::GetOpenBuildingKind", int(kind));
    SetFaceAnswer("ICityWindows::HasBuildingWindow(" + std::to_string(kind) + ")", true);
}

class ItemQueues : public HandlerTest
{
protected:
    CItem* Add(const ITEM_INSTANCE& record)
    {
        // The item goes through the store and is looked up again, so tests mark the store's own
        // object and not a copy.
        app->GetItemStore()->AddItemFromRecord(record, 0);
        return app->GetItemStore()->FindItemByUID(record.UniqueNumber);
    }
    CItemOperationQueues& Queues() { return app->GetHandlers().GetItemOperationQueues(); }
};
} // namespace

// The same call marks and unmarks, so a result of 0 can mean a refusal or a mark taken back; the
// queue has to be asked which of the two it was.
TEST_F(ItemQueues, MarkingTwiceUnmarksAndOnlyOpenBuildingsTakeMarks)
{
    CItem* gun = Add(ItemRecord(0, 1, kPracticeGun, 1));
    EXPECT_EQ(Queues().RequestItemMove(gun, 0, 0, 0, 0, nullptr), 0) << "no building is open";
    OpenBuilding(2);
    EXPECT_EQ(Queues().RequestItemMove(gun, 0, 0, 0, 0, nullptr), 1);
    EXPECT_TRUE(Queues().IsItemInOpenWindowQueue(1));
    EXPECT_EQ(Queues().RequestItemMove(gun, 0, 0, 0, 0, nullptr), 0);
    EXPECT_FALSE(Queues().IsItemInOpenWindowQueue(1));
    EXPECT_EQ(Queues().RequestItemMove(gun, 1, 0, 0, 0, nullptr), 0) << "a flagged icon is not marked";
    EXPECT_EQ(Queues().RequestItemMove(nullptr, 0, 0, 0, 0, nullptr), 0);
    EXPECT_EQ(Queues().GetPendingItemCount(), 0u);
}

// Each deposit adds 30 to the fee, and a stack whose number the warehouse already holds moves to
// the front of the queue.
TEST_F(ItemQueues, DepositsPayTheWarehouseFeeAndStacksTheWarehouseHoldsGoFirst)
{
    OpenBuilding(WAREHOUSE_BUILDING_KIND);
    CItem* gun = Add(ItemRecord(0, 1, kPracticeGun, 1));
    CItem* card = Add(ItemRecord(21, 2, kForgeCard, 4));
    CItem* other = Add(ItemRecord(0, 3, kPracticeGun, 1));
    SetFaceAnswer("IItemWindows::GetMoney", int64_t(60));
    EXPECT_EQ(Queues().RequestItemMove(gun, 0, 0, 0, 0, nullptr), 1) << "60 - 30 - 30 is not short";
    // The gun is already marked, so a second deposit would bring the fee to 60, which 50 does not
    // cover.
    SetFaceAnswer("IItemWindows::GetMoney", int64_t(50));
    EXPECT_EQ(Queues().RequestItemMove(other, 0, 0, 0, 0, nullptr), 0);
    EXPECT_EQ(TakeReports(), std::vector<SEEN_REPORT>{Line("SPI不足,无法使用仓库")});

    SetFaceAnswer("IItemWindows::GetMoney", int64_t(1000));
    CItemKeepingWarehouse warehouse;
    windows->city.warehouseWindowFace = &warehouse;
    // A different stack (77) with the same item number as card 2; the number is what moves the
    // card forward.
    warehouse.InsertItem(std::make_unique<CItem>(ItemRecord(21, 77, kForgeCard, 1)));
    EXPECT_EQ(Queues().RequestItemMove(other, 0, 0, 0, 0, nullptr), 1);
    EXPECT_EQ(Queues().RequestItemMove(card, 0, 0, 0, 0, nullptr), 1);
    // The marks were made in the order 1, 3, 2, yet card 2 comes first and the others keep their
    // order.
    EXPECT_EQ(Uniques(Queues().GetQueue(ITEM_QUEUE_OPEN_WINDOW)), (std::vector<uint64_t>{2, 1, 3}));
    // Three deposits at 30 each.
    EXPECT_EQ(Queues().FormatQueueTotal('c'), "90");

    // Marking for a draw empties the deposits, and a deposit empties the draws.
    ASSERT_EQ(Queues().RequestWarehouseDraw(warehouse.items[0].get(), 0, 0, 0, 0, "卡"), 1);
    EXPECT_EQ(Queues().GetPendingItemCount(), 0u);
    EXPECT_EQ(Queues().GetDrawQueueCount(), 1u);
    EXPECT_EQ(Queues().RequestItemMove(gun, 0, 0, 0, 0, nullptr), 1);
    EXPECT_EQ(Queues().GetDrawQueueCount(), 0u);

    // A worn item stays on the craft.
    ITEM_INSTANCE worn = ItemRecord(0, 4, kPracticeGun, 1);
    // The money is still 1000, so the refusal below comes from the item being worn and not from
    // the fee.
    worn.Wear = 1;
    worn.ItemWindowIndex = POS_PRIMARY_WEAPON;
    EXPECT_EQ(Queues().RequestItemMove(Add(worn), 0, 0, 0, 0, nullptr), 0);
    EXPECT_EQ(TakeReports(), std::vector<SEEN_REPORT>{Line("已装备的道具不能寄卖")});
}

// Two definitions that differ in their flags: one is refused at once with a line naming the icon,
// the other is held back until a question box is confirmed.
TEST_F(ItemQueues, AnItemNotForSaleIsRefusedByItsIconAndARareOneWaitsForItsQuestion)
{
    OpenBuilding(2);
    PutWeaponInfo(7001901, 0x2);
    CItem* gun = Add(ItemRecord(0, 1, 7001901, 1));
    EXPECT_EQ(Queues().RequestItemMove(gun, 0, 0, 0, 0, "07001000"), 0);
    EXPECT_EQ(TakeReports(), std::vector<SEEN_REPORT>{Line("请选择不能出售的道具. [07001000]")});

    PutWeaponInfo(7001902, 0x1000);
    // The unique number uses both 32-bit halves, so the check at the end also shows that the
    // question does not cut it to its low half.
    CItem* rare = Add(ItemRecord(0, 0x0000000500000007, 7001902, 1));
    // Returns 1 although nothing is queued yet, so the result alone does not prove that the item
    // was marked.
    EXPECT_EQ(Queues().RequestItemMove(rare, 0, 0, 0, 0, "07001000"), 1);
    EXPECT_EQ(Queues().GetPendingItemCount(), 0u) << "the question comes first";
    // Confirming box 138 is what puts the item into the queue.
    boxes.ForEachBox(138, [](CMessageBox& question) { question.OnConfirm(0); });
    EXPECT_EQ(Uniques(Queues().GetQueue(ITEM_QUEUE_OPEN_WINDOW)), (std::vector<uint64_t>{0x0000000500000007}));
}

TEST_F(ItemQueues, ADrawOfAStackTheInventoryShowsGoesFirst)
{
    OpenBuilding(WAREHOUSE_BUILDING_KIND);
    CItemKeepingWarehouse warehouse;
    windows->city.warehouseWindowFace = &warehouse;
    warehouse.InsertItem(std::make_unique<CItem>(ItemRecord(0, 70, kPracticeGun, 1)));
    warehouse.InsertItem(std::make_unique<CItem>(ItemRecord(21, 71, kForgeCard, 5)));
    warehouse.InsertItem(std::make_unique<CItem>(ItemRecord(21, 72, kForgeCard, 2)));
    // A stack of the same number held in the store but off the inventory's page counts as not shown.
    Add(ItemRecord(21, 2, kForgeCard, 4, 500));
    for (const auto& item : warehouse.items) Queues().RequestWarehouseDraw(item.get(), 0, 0, 0, 0, "");
    EXPECT_EQ(Uniques(Queues().GetQueue(ITEM_QUEUE_DRAW)), (std::vector<uint64_t>{70, 71, 72}));
    // Empties the draws so that the second round starts from nothing.
    Queues().Reset(0);
    SetFaceAnswer("IItemWindow::IsItemShown(" + std::to_string(kForgeCard) + ")", 1);
    for (const auto& item : warehouse.items) Queues().RequestWarehouseDraw(item.get(), 0, 0, 0, 0, "");
    // Each card stack goes in front of what is there: 70, then 71 70, then 72 71 70. Stacks moved
    // forward this way therefore end up in reverse order of marking.
    EXPECT_EQ(Uniques(Queues().GetQueue(ITEM_QUEUE_DRAW)), (std::vector<uint64_t>{72, 71, 70}));
}

TEST_F(ItemQueues, AFullInventoryResetsEverything)
{
    OpenBuilding(2);
    Queues().RequestItemMove(Add(ItemRecord(0, 1, kPracticeGun, 1)), 0, 0, 0, 0, nullptr);
    // Sets all three pieces of state that the reset must clear: a mark, the pending operation and
    // the running batch.
    Queues().SetItemOperationPending(1);
    Queues().StartSellQueue();
    EXPECT_TRUE(Queues().IsShopQueueActive());
    app->GetHandlers().GetItemOperationQueues().Reset(1);
    EXPECT_FALSE(Queues().IsShopQueueActive());
    EXPECT_EQ(Queues().GetPendingItemCount(), 0u);
    EXPECT_EQ(Queues().IsItemOperationPending(), 0);
}

// The batch in the running client: the clock moves only when the steps move it.
TEST_F(ClientSteps, SalesLeaveOneByOne200MillisecondsAfterEachAnswerVanishedItemsAsTheyAre)
{
    auto store = [](CTestApplication& app) -> CItemStore& { return *app.GetItemStore(); };
    auto queues = [](CTestApplication& app) -> CItemOperationQueues&
    { return app.GetHandlers().GetItemOperationQueues(); };
    // Plays the server's answer by handing a count update for the money to the store handler
    // directly. The batch takes this update as the reply to a sale, so its unique number must
    // equal the one set as the GetMoneyUniqueNumber answer.
    auto moneyAnswer = [](CTestApplication& app, int32_t money)
    {
        orv::ByteWriter body;
        body.write(kMoneyUnique).write(money).write(uint8_t{0}).pad(3);
        app.GetHandlers().ItemStore().FieldSocketStoreUpdateItemCount(body.release());
    };
    CFakeWindows windows; // the open shop and the money record are answers
    // The client runs between two steps, so what a step does to the clock at its end is judged by
    // the checks at the start of the next.
    RunSteps({
        [&](CTestApplication& app)
        {
            // The clock stops before the batch starts; otherwise real time would add to the waits
            // measured below.
            orv::FreezeClock(true);
            OpenBuilding(2);
            SetFaceAnswer("IItemWindows::GetMoneyUniqueNumber", uint64_t(kMoneyUnique));
            for (uint64_t unique : {1, 2, 3})
            {
                store(app).AddItemFromRecord(ItemRecord(0, unique, kPracticeGun, 1), 0);
                queues(app).RequestItemMove(store(app).FindItemByUID(unique), 0, 0, 0, 0, nullptr);
            }
            queues(app).StartSellQueue();
            // The first entry also goes out only once the delay has passed.
            orv::AdvanceClock(201);
        },
        [&](CTestApplication& app)
        {
            EXPECT_EQ(queues(app).GetLastSentEntry().UniqueNumber, 1u);
            EXPECT_FALSE(app.GetHandlers().Requests().GetRequestEnable()) << "requests wait for the answer";
            // Far longer than the delay, to show that time alone does not release the next entry.
            orv::AdvanceClock(5000);
        },
        [&](CTestApplication& app)
        {
            EXPECT_EQ(queues(app).GetPendingItemCount(), 2u) << "no answer, no next entry";
            store(app).DeleteItem(2); // used up before its turn
            moneyAnswer(app, 100);
            // Exactly 200 ms after the answer, the last moment at which nothing may be sent.
            orv::AdvanceClock(200);
        },
        [&](CTestApplication& app)
        {
            EXPECT_EQ(queues(app).GetPendingItemCount(), 2u) << "200 ms after the answer is not yet enough";
            // Brings the wait to 201 ms; the delay has to be exceeded, not just reached.
            orv::AdvanceClock(1);
        },
        [&](CTestApplication& app)
        {
            // The entry carries its own unique number, so it can still be sent after the store has
            // dropped the item.
            EXPECT_EQ(queues(app).GetLastSentEntry().UniqueNumber, 2u) << "the vanished item goes, the server decides";
            EXPECT_EQ(queues(app).GetPendingItemCount(), 1u);
            moneyAnswer(app, 200);
            orv::AdvanceClock(201);
        },
        [&](CTestApplication& app)
        {
            EXPECT_EQ(queues(app).GetLastSentEntry().UniqueNumber, 3u);
            EXPECT_EQ(queues(app).GetPendingItemCount(), 0u);
            // The batch ends as soon as the last entry has been sent; no answer to item 3 has been
            // given here.
            EXPECT_FALSE(queues(app).IsShopQueueActive());
            orv::AdvanceClock(1);
        },
    });
}

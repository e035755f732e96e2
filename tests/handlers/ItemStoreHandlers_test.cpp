// The item store messages with bodies built here: the item list and its size line, the lines of
// inserts and count changes, the money, the laboratories' counts, the tutorial's hold-back.
#include "HandlerFixture.h"
#include "ItemRecords.h"

#include "data/InfoRecords.h"
#include "data/Item.h"
#include "data/ItemKind.h"
#include "data/ItemStore.h"
#include "data/OptionRecords.h"
#include "handlers/InfoHandlers.h"
#include "handlers/ItemStoreHandlers.h"
#include "handlers/ServerHandlers.h"
#include "handlers/ShopHandlers.h"
#include "windows/character/CharacterInfoWindow.h"
#include "windows/items/ItemWindows.h"
#include "world/SkillFixture.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace
{
// Copies the record's bytes as they lie in memory, so the struct's own layout is the wire layout
// here. A smaller size sends just the front of the record: 48 is used for skills, 96 for other
// items.
void WriteRecord(orv::ByteWriter& out, const ITEM_INSTANCE& record, size_t size = 96)
{
    out.writeBytes(&record, size);
}

// The handler finds the reason at byte 4 and the record from byte 8, so the body is 104 bytes
// long. Skills need a shorter record and build their insert body themselves further down.
std::vector<uint8_t> Insert(uint8_t reason, const ITEM_INSTANCE& record)
{
    orv::ByteWriter body;
    body.pad(4).write(reason).pad(3);
    WriteRecord(body, record);
    return body.release();
}

// Sixteen bytes: the item's unique number, its new count, the reason and three bytes of filler.
// The count is the new total and not a change, which is why the lines the handlers write depend on
// what was held before.
std::vector<uint8_t> CountUpdateBody(uint64_t unique, int32_t count, uint8_t reason)
{
    orv::ByteWriter body;
    body.write(unique).write(count).write(reason).pad(3);
    return body.release();
}

class ItemStoreHandlers : public HandlerTest
{
protected:
    CItemStore& Store() { return *app->GetItemStore(); }
    // The pilot holds 1000 SPI.
    void GiveMoney()
    {
        // The money comes in as an ordinary one-record list, a 4-byte length of 96 and then the
        // record, so it takes the same way into the store as any listed item.
        orv::ByteWriter list;
        list.write(uint32_t{96});
        WriteRecord(list, ItemRecord(18, kMoneyUnique, MONEY_ITEM_NUM, 1000, 99));
        app->GetHandlers().ItemStore().FieldSocketStorePutItem(list.release());
        // Lines written while the money arrives are thrown away, so a test that calls this sees
        // just the lines of its own messages.
        TakeReports();
    }
};
} // namespace

TEST_F(ItemStoreHandlers, AListAddsItsWholeRecordsAndReportsAPartialOneOnce)
{
    // The three records take 96 + 48 + 96 = 240 bytes. A cut of 50 leaves 190, so the last record,
    // which starts at byte 144, has 46 of its 96 bytes.
    for (size_t cut : {size_t{0}, size_t{50}})
    {
        orv::ByteWriter records;
        WriteRecord(records, ItemRecord(0, 1, kPracticeGun, 1));
        // The short record stands in the middle on purpose: a reader that stepped 96 bytes over it
        // would look for the third record at byte 192 instead of 144 and miss item 3 even in the
        // uncut list.
        WriteRecord(records, ItemRecord(50, 2, 7800060, 1), 48); // a skill record is 48 bytes
        WriteRecord(records, ItemRecord(21, 3, kForgeCard, 5));
        std::vector<uint8_t> bytes = records.release();
        bytes.resize(bytes.size() - cut);
        orv::ByteWriter body;
        // The length is taken after the cut, so it agrees with the bytes that follow. What is
        // wrong in the second pass is the last record, not the length line.
        body.write(static_cast<uint32_t>(bytes.size())).writeBytes(bytes.data(), bytes.size());

        app->GetHandlers().ItemStore().FieldSocketStorePutItemHeader(std::vector<uint8_t>(8, 0));
        app->GetHandlers().ItemStore().FieldSocketStorePutItem(body.release());
        EXPECT_NE(Store().FindItemByUID(1), nullptr);
        // A record that is cut short adds nothing, while the whole ones before it stay in the
        // store.
        EXPECT_EQ(Store().FindItemByUID(3) != nullptr, cut == 0);
        const std::vector<SEEN_REPORT> sizeLine = {Line("商城接收中 Size(-) 错误")};
        EXPECT_EQ(TakeReports(), cut ? sizeLine : std::vector<SEEN_REPORT>{}) << "cut " << cut;
        // Both passes use the same unique numbers. Item 3 left over from the uncut pass would be
        // found in the second one and hide that the partial record was dropped.
        Store().DeleteItem(1);
        Store().DeleteItem(3);
    }
    // Permission is taken away first, so the TRUE checked below can come from nothing but the
    // message that ends the list.
    app->GetHandlers().Requests().SetRequestEnable(FALSE);
    app->GetHandlers().ItemStore().FieldSocketStorePutItemDone(std::vector<uint8_t>(8, 0));
    EXPECT_TRUE(app->GetHandlers().ItemStore().IsInventoryReceived());
    EXPECT_TRUE(app->GetHandlers().Requests().GetRequestEnable());
}

TEST_F(ItemStoreHandlers, InsertsTellWhyAnItemCame)
{
    // The shop value is what the interface answers when asked for the kind of personal shop. It
    // matters for reason 20, where 1 gives the sold line, 2 the bought line and 0 no line.
    struct CASE
    {
        uint8_t reason;
        int shop;
        ITEM_INSTANCE record;
        std::vector<SEEN_REPORT> expected;
    };
    const CASE cases[] = {
        {4, 0, ItemRecord(21, 10, kForgeCard, 3), {Line("攻击锻造卡3个已购买", 0x00FFFF)}},
        {4, 0, ItemRecord(0, 11, kPracticeGun, 3), {Line("练习机枪1个已购买", 0x00FFFF)}}, // not countable: one
        {19, 0, ItemRecord(21, 12, kForgeCard, 2), {Line("道具攻击锻造卡,2个已添加", 0x00FFFF)}},
        {20, 1, ItemRecord(21, 13, kForgeCard, 2), {Line("已出售攻击锻造卡2个", 0xFFB4FF)}},
        {20, 2, ItemRecord(21, 14, kForgeCard, 2), {Line("攻击锻造卡2个已购买", 0xFFB4FF)}},
        {20, 0, ItemRecord(21, 15, kForgeCard, 2), {}}, // personal-shop lines need the shop window
        {23, 0, ItemRecord(21, 16, kForgeCard, 4), {Line("支付活动道具攻击锻造卡4个", 0x00FFFF)}},
    };
    for (const CASE& c : cases)
    {
        SetFaceAnswer("IShopWindows::GetPersonalShopKind", int(c.shop));
        // Requests are switched off before each insert, so the check below tells whether this very
        // message switched them on again. Reasons 4 and 20 do, 19 and 23 leave them off.
        app->GetHandlers().Requests().SetRequestEnable(FALSE);
        app->GetHandlers().ItemStore().FieldSocketStoreInsertItem(Insert(c.reason, c.record));
        EXPECT_EQ(TakeReports(), c.expected) << "reason " << int(c.reason);
        // The item is stored in all the cases, also in the one that writes no line: the reason
        // picks the words, not whether the item is kept.
        EXPECT_NE(Store().FindItemByUID(c.record.UniqueNumber), nullptr);
        EXPECT_EQ(app->GetHandlers().Requests().GetRequestEnable() != FALSE, c.reason == 4 || c.reason == 20)
            << int(c.reason);
    }
    // A warehouse item never enters the store; a laboratory item neither.
    ITEM_INSTANCE stored = ItemRecord(0, 20, kPracticeGun, 1);
    // Reason 4 stored its items in the table above, so it is the 1 in this field that keeps item
    // 20 out. Item 21 has the field at zero and is kept out by reason 2.
    stored.Carried32 = 1;
    app->GetHandlers().ItemStore().FieldSocketStoreInsertItem(Insert(4, stored));
    app->GetHandlers().ItemStore().FieldSocketStoreInsertItem(Insert(2, ItemRecord(0, 21, kPracticeGun, 1)));
    EXPECT_EQ(Store().FindItemByUID(20), nullptr);
    EXPECT_EQ(Store().FindItemByUID(21), nullptr);
}

TEST_F(ItemStoreHandlers, MoneyChangesWriteTheirLinesAndTakeTheNewAmount)
{
    GiveMoney();
    ASSERT_EQ(faces::Items()->GetMoney(), 1000);
    struct CASE
    {
        uint8_t reason;
        int shop;
        int32_t count;
        std::vector<SEEN_REPORT> expected;
    };
    // The rows build on each other, since a message carries the new total and the line names the
    // difference: 1000 to 900 is 100 paid, 900 to 850 is 50, 850 to 1050 is 200 gained, and so on.
    // Moving or adding a row changes the amounts expected after it.
    const CASE cases[] = {
        {16, 0, 900, {Line("支付100SPI修理费", 0xFFB4FF)}},
        {17, 0, 850, {Line("支付50SPI移动费", 0xFFB4FF)}},
        {20, 1, 1050, {Line("获得200SPI", 0xFFB4FF)}},
        {21, 1, 1000, {Line("支付50SPI", 0xFFB4FF)}},
        {29, 0, 1100, {Line("   [补偿道具] : 100(SPI)", 0x00FF00)}},
        {1, 0, 1150, {Line("50SPI已添加", 0xFFB4FF)}},
        {2, 0, 5, {}}, // a laboratory's count sets the money without a line
    };
    for (const CASE& c : cases)
    {
        SetFaceAnswer("IShopWindows::GetPersonalShopKind", int(c.shop));
        app->GetHandlers().ItemStore().FieldSocketStoreUpdateItemCount(CountUpdateBody(kMoneyUnique, c.count, c.reason));
        EXPECT_EQ(TakeReports(), c.expected) << "reason " << int(c.reason);
    }
    // The last row wrote no line, yet its 5 is the amount held now: silence about a change does
    // not mean that the change was dropped.
    EXPECT_EQ(faces::Items()->GetMoney(), 5);
}

TEST_F(ItemStoreHandlers, EventPaymentsNameTheGainBeforeTheCountApplies)
{
    GiveMoney();
    Store().AddItemFromRecord(ItemRecord(21, 60, kForgeCard, 5), 0);
    Store().AddItemFromRecord(ItemRecord(0, 61, kPracticeGun, 1), 0);
    // All rows go out with reason 23. The stack goes from 5 to 9 and its line says 4, and the
    // money goes from 1000 to 1300 and its line says 300. The same total sent again is a gain of 0
    // and stays silent, but the gun gets its line with an unchanged count of 1.
    const struct
    {
        uint64_t unique;
        int32_t count;
        std::vector<SEEN_REPORT> expected;
    } cases[] = {
        {60, 9, {Line("支付活动道具攻击锻造卡4个", 0x00FFFF)}},
        {61, 1, {Line("支付活动道具练习机枪1个", 0x00FFFF)}}, // not countable: one
        {kMoneyUnique, 1300, {Line("300SPI已添加", 0x00FFFF)}},
        {kMoneyUnique, 1300, {}}, // nothing gained
        {62, 3, {}},              // neither held nor money
    };
    for (const auto& c : cases)
    {
        app->GetHandlers().ItemStore().FieldSocketStoreUpdateItemCount(CountUpdateBody(c.unique, c.count, 23));
        EXPECT_EQ(TakeReports(), c.expected) << c.unique << " to " << c.count;
    }
    // The line must be worked out before the store takes the new count: with 9 already in place
    // the gain would come out as 9 - 9 = 0. This shows that the count does arrive afterwards.
    EXPECT_EQ(Store().FindItemByUID(60)->CurrentCount, 9);
    EXPECT_EQ(faces::Items()->GetMoney(), 1300);
}

TEST_F(ItemStoreHandlers, LaboratoryCountsNeverChangeTheStore)
{
    Store().AddItemFromRecord(ItemRecord(21, 30, kForgeCard, 5), 0);
    // The handler asks whether these building windows exist before it passes a laboratory count
    // on, so both are answered with yes.
    SetFaceAnswer("ICityWindows::HasBuildingWindow(10)", true);
    SetFaceAnswer("ICityWindows::HasBuildingWindow(11)", true);
    TakeCallNames();
    // The counts lie above, at and below the 5 that the store holds. Six messages go out, but just
    // three window calls are expected from all of them together.
    for (uint8_t reason : {uint8_t{2}, uint8_t{11}})
        for (int32_t count : {7, 5, 1})
            app->GetHandlers().ItemStore().FieldSocketStoreUpdateItemCount(CountUpdateBody(30, count, reason));
    // The store still has its 5, although the last message named 1: for reasons 2 and 11 the count
    // tells the laboratory window what to do and is not a new stack size.
    EXPECT_EQ(Store().FindItemByUID(30)->CurrentCount, 5);
    const std::vector<std::string> calls = {"ILabWindow::AddItem", "ILabWindow::RemoveItem", "ILabWindow::RemoveItem"};
    EXPECT_EQ(TakeCallNames(), calls);

    // An ordinary count change sets it; a countable stack at 0 goes, and no inventory slot keeps it.
    app->GetHandlers().ItemStore().FieldSocketStoreUpdateItemCount(CountUpdateBody(30, 0, 0));
    EXPECT_EQ(Store().FindItemByUID(30), nullptr);
    const std::vector<std::string> emptied = TakeCallNames();
    // This one name is counted instead of comparing the whole list, so other calls made on the way
    // do not matter. Without the rebuild a slot could go on pointing at the deleted item.
    EXPECT_EQ(std::count(emptied.begin(), emptied.end(), "IItemWindow::RebuildInventory"), 1);
}

TEST_F(ItemStoreHandlers, TheTutorialHoldsInsertsAndCountsBackUntilItEnds)
{
    Store().AddItemFromRecord(ItemRecord(21, 40, kForgeCard, 5), 0);
    // From here until the loan ends the store puts arriving changes aside. Item 40 was added
    // before, so its count message has something to apply to later.
    Store().BeginTutorialLoan();
    app->GetHandlers().ItemStore().FieldSocketStoreInsertItem(Insert(0, ItemRecord(0, 41, kPracticeGun, 1)));
    app->GetHandlers().ItemStore().FieldSocketStoreUpdateItemCount(CountUpdateBody(40, 9, 0));
    EXPECT_EQ(Store().FindItemByUID(41), nullptr);
    Store().EndTutorialLoan();
    // No further message was sent after the loan ended, so the item and the count of 9 can come
    // only from the two messages that were held back.
    ASSERT_NE(Store().FindItemByUID(41), nullptr);
    EXPECT_EQ(Store().FindItemByUID(40)->CurrentCount, 9);
}

// Two items are the same but for their window position: every field of the record, the running
// time's fraction of a second and the enchantments.
void ExpectSameItem(const CItem& moved, const CItem& before)
{
    // Works on copies, so clearing the position leaves both items alone. The memory comparison
    // covers the whole record, and a field added to it later is checked without a change here.
    ITEM_INSTANCE a = moved.GetRecord(), b = before.GetRecord();
    a.ItemWindowIndex = b.ItemWindowIndex = 0;
    EXPECT_EQ(std::memcmp(&a, &b, sizeof(a)), 0);
    // Compared apart from the record because the item runs this value as a fraction: the record is
    // given 600 while the item stands at 600.25, and a move that rebuilt the item from its record
    // could lose the quarter.
    EXPECT_EQ(moved.Value68, before.Value68);
    EXPECT_EQ(moved.GetEnchantCount(), before.GetEnchantCount());
}

TEST_F(ItemStoreHandlers, DeletionsAndMovesBetweenInventoryAndWarehouse)
{
    ITEM_INSTANCE whole = ItemRecord(0, 50, kPracticeGun, 1);
    // The values differ from field to field, so one that is dropped or swapped on the way shows up
    // in the comparison.
    whole.Value24 = 24, whole.Value28 = 28, whole.Value44 = 44, whole.Value56 = 56, whole.Value68 = 600;
    whole.PrefixCodeNum = 3, whole.SuffixCodeNum = 4, whole.ColorItemNum = 7009901, whole.ShapeItemNum = 7001001;
    whole.FirstTime.Set(2026, 3, 1, 12, 30, 5);
    whole.SecondTime.Set(2026, 4, 1, 12, 30, 5);
    Store().AddItemFromRecord(whole, 0);
    Store().FindItemByUID(50)->Value68 = 600.25f; // the timed-item window runs it by the frame
    Store().FindItemByUID(50)->AddEnchant(kForgeCard);
    // A separate copy is needed, because the store's own item is gone once it has been deposited.
    // The fraction and the enchantment are put on by hand, so the copy does not rely on the record
    // to carry them.
    CItem before(Store().FindItemByUID(50)->GetRecord());
    before.Value68 = 600.25f;
    before.AddEnchant(kForgeCard);
    SetFaceAnswer("ICityWindows::HasBuildingWindow(13)", true);
    SetFaceAnswer("ICityWindows::GetOpenBuildingKind", int(13));
    CItemKeepingWarehouse warehouse;
    // A real warehouse window stands in here, so the moved item can be looked up in it and
    // compared.
    windows->city.warehouseWindowFace = &warehouse;
    orv::ByteWriter toWarehouse;
    // Two words follow the unique number. In this message a first word of 1 sends the item to the
    // warehouse; further down the same message with 0 brings it back from the guild's.
    toWarehouse.write(uint64_t{50}).write(int32_t{1}).write(int32_t{0});
    TakeCallNames();
    app->GetHandlers().ItemStore().FieldSocketStoreUpdatePossess(toWarehouse.release());
    EXPECT_EQ(Store().FindItemByUID(50), nullptr);
    const std::vector<std::string> deposited = TakeCallNames();
    EXPECT_EQ(std::count(deposited.begin(), deposited.end(), "IItemWindow::RebuildInventory"), 1)
        << "no inventory slot keeps the deleted item";
    ASSERT_NE(warehouse.FindItem(50), nullptr);
    ExpectSameItem(*warehouse.FindItem(50), before);

    orv::ByteWriter back;
    back.write(uint64_t{50}).write(int32_t{1}).write(int32_t{0});
    app->GetHandlers().ItemStore().FieldSocketStoreUpdateItemstorage(back.release());
    ASSERT_NE(Store().FindItemByUID(50), nullptr);
    // The item gets a place in the inventory when it returns, which need not be the one it left.
    // That is why the comparison of the two items ignores the position.
    EXPECT_GE(Store().FindItemByUID(50)->ItemWindowIndex, POS_INVENTORY_START);
    EXPECT_EQ(warehouse.FindItem(50), nullptr);
    ExpectSameItem(*Store().FindItemByUID(50), before);

    // The guild warehouse's way there and back keeps it whole too.
    orv::ByteWriter toGuild;
    // The storage message brought the item back with the words 1 and 0; with 0 and 2 it takes the
    // item out of the store again, and the same window receives it.
    toGuild.write(uint64_t{50}).write(int32_t{0}).write(int32_t{2});
    app->GetHandlers().ItemStore().FieldSocketStoreUpdateItemstorage(toGuild.release());
    ASSERT_NE(warehouse.FindItem(50), nullptr);
    ExpectSameItem(*warehouse.FindItem(50), before);
    orv::ByteWriter fromGuild;
    fromGuild.write(uint64_t{50}).write(int32_t{0}).write(int32_t{0});
    app->GetHandlers().ItemStore().FieldSocketStoreUpdatePossess(fromGuild.release());
    ASSERT_NE(Store().FindItemByUID(50), nullptr);
    ExpectSameItem(*Store().FindItemByUID(50), before);

    orv::ByteWriter gone;
    gone.write(uint64_t{50}).write(uint8_t{0}).pad(7);
    app->GetHandlers().ItemStore().FieldSocketStoreDeleteItem(gone.release());
    EXPECT_EQ(Store().FindItemByUID(50), nullptr);
}

// Both answers about an item definition renew the owned items of that number: the full one and
// the one with the fields the server may change (here the shop price).
TEST_F(ItemStoreHandlers, InfoAnswersRenewTheOwnedItemsOfTheirNumber)
{
    struct Case
    {
        const char* name;
        HandlerMethod handler;
        bool simple;
        uint32_t price;
    };
    // The two prices differ, so the second check cannot pass on what the first answer left behind.
    const Case cases[] = {
        {"full answer", Handle<&CInfoHandlers::FieldSocketInfoGetItemInfoOK>, false, 1234},
        {"simple answer", Handle<&CInfoHandlers::FieldSocketInfoGetSimpleItemInfoOK>, true, 5678},
    };
    Store().AddItemFromRecord(ItemRecord(0, 60, kPracticeGun, 1), 0);
    const ITEM_INFO* owned = Store().FindItemByUID(60)->GetItemRecord();
    ASSERT_NE(owned, nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> body;
        if (!c.simple)
        {
            // The full answer is the current definition with another price, cut to the size the
            // server sends. The pointer to the definition is read in this first case alone, before
            // an answer has been handled; later checks fetch it anew.
            ITEM_INFO sent = *owned;
            sent.Price = c.price;
            const auto* bytes = reinterpret_cast<const uint8_t*>(&sent);
            body.assign(bytes, bytes + ITEM_INFO_SENT_SIZE);
        }
        else
        {
            orv::ByteWriter simple;
            // The short answer is 116 bytes: the item number first, the price at byte 28 and
            // filler around it. The handler finds the owned items by that number.
            simple.write(kPracticeGun).pad(24).write(c.price).pad(84);
            body = simple.release();
        }
        c.handler(app->GetHandlers(), body);
        ASSERT_NE(Store().FindItemByUID(60)->GetItemRecord(), nullptr);
        EXPECT_EQ(Store().FindItemByUID(60)->GetItemRecord()->Price, c.price);
    }
}

// A move the server confirms: in a shop the interface's copy of the worn items follows it (leaving
// the shop's try-ons then shows what is worn); a move into the inventory scrolls it to its end.
// A worn weapon deleted afterwards leaves the craft's fire control first.
TEST_F(ItemStoreHandlers, ConfirmedMovesRenewTheWornCopyInShopsAndScrollTheInventory)
{
    struct Case
    {
        const char* name;
        int state;
        int32_t to;
        bool equipCache;
        bool scrolls;
    };
    // The first two rows differ in the game state alone, which shows that the shop is what renews
    // the copy. The last two differ in the target slot alone: 105 scrolls the inventory, its first
    // slot does not.
    const Case cases[] = {
        {"worn in a shop", GAME_STATE_SHOP, POS_PRIMARY_WEAPON, true, false},
        {"worn in the field", GAME_STATE_FIELD, POS_PRIMARY_WEAPON, false, false},
        {"into the inventory", GAME_STATE_FIELD, 105, false, true},
        {"to the first inventory slot", GAME_STATE_FIELD, POS_INVENTORY_START, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Store().AddItemFromRecord(ItemRecord(21, 70, kForgeCard, 1, 101), 0);
        Store().AddItemFromRecord(ItemRecord(0, 71, kPracticeGun, 1, 102), 0);
        app->ChangeGameState(c.state);
        // Cleared after the items were added and the state was changed, so calls made by this
        // preparation are not taken for effects of the move.
        TakeAllCalls();
        orv::ByteWriter body;
        // The body holds two entries of 16 bytes, each with unique number, position and a flag.
        // The flag is 1 for positions below the inventory, where items are worn. The second entry
        // has the number 0 and names no item.
        body.write(uint64_t{71}).write(c.to).write(static_cast<uint8_t>(c.to < POS_INVENTORY_START)).pad(3);
        body.write(uint64_t{0}).write(int32_t{0}).write(uint8_t{0}).pad(3);
        app->GetHandlers().ItemStore().FieldSocketItemChangeWindowPositionOK(body.release());
        const std::vector<std::string> calls = TakeCallNames();
        EXPECT_EQ(Has(calls, "IItemWindows::RefreshEquipCache"), c.equipCache);
        EXPECT_EQ(Has(calls, "IItemWindow::RefreshInventory"), c.scrolls);
        Store().DeleteItem(70);
        Store().DeleteItem(71);
        // The server's delete of a worn weapon takes it off the craft first.
        EXPECT_EQ(g_pMyGear->GetPrimaryAttack(), nullptr);
    }
}

TEST_F(ItemStoreHandlers, QuickSlotsTakeTheStoreItemElseTheOwnSkillElseKeepTheirEntry)
{
    constexpr int32_t kSkill = 7820010;
    Store().AddItemFromRecord(ItemRecord(21, 31, kForgeCard, 3), 0);
    PutSkillInfo(kSkill, 1);
    // The last argument is the skill's unique number. 0x4400 is 17408, the value expected in its
    // quick slot below.
    ASSERT_NE(OwnSkill(*g_pMyGear->GetSkillManager(), kSkill, 0x4400), nullptr);
    orv::ByteWriter slots;
    // Each row is 4 bytes of filler and ten item numbers, 44 bytes, so the three rows make 132.
    // The unique numbers are kept in one flat list instead: row 1 slot 2 is entry 12 and row 2
    // slot 9 is entry 29.
    for (int row = 0; row < 3; ++row)
    {
        slots.pad(4);
        for (int slot = 0; slot < 10; ++slot)
            slots.write(row == 0 && slot == 0   ? int32_t{kForgeCard}
                        : row == 1 && slot == 2 ? kSkill
                        : row == 2 && slot == 9 ? int32_t{7999999}
                                                : int32_t{0});
    }
    CHARACTER_ENV env{};
    env.nQuickSlotUniqueNumbers[29] = 0x5555;
    env.nQuickSlotItems[0][1] = 7000001; // the server's empty slot replaces it
    CHARACTER_ENV* const previous = g_pCharacterEnv;
    g_pCharacterEnv = &env;
    app->GetHandlers().ItemStore().FieldSocketStoreRequestQuickslotOK(slots.release());
    // The global is put back right after the call, before the checks, because the record it
    // pointed to lives on this test's stack.
    g_pCharacterEnv = previous;
    EXPECT_EQ(env.nQuickSlotItems[0][0], kForgeCard);
    EXPECT_EQ(env.nQuickSlotUniqueNumbers[0], 31) << "the store item of that number";
    EXPECT_EQ(env.nQuickSlotItems[1][2], kSkill);
    EXPECT_EQ(env.nQuickSlotUniqueNumbers[12], 17408) << "the own skill of that number";
    EXPECT_EQ(env.nQuickSlotItems[2][9], 7999999);
    EXPECT_EQ(env.nQuickSlotUniqueNumbers[29], 0x5555) << "neither: the entry keeps its unique number";
    EXPECT_EQ(env.nQuickSlotItems[0][1], 0);
    // Thirty slots were filled, but the bar is refreshed once for the whole message.
    EXPECT_EQ(FaceCallCount(TakeCallTexts(), "IQuickSlotBar::Refresh"), 1) << "then the bar refreshes";
}

// Every message that changes the pilot's skills has the character information window list them
// again: a skill the pilot gained shows on its skill page, one deleted leaves it.
TEST_F(ItemStoreHandlers, SkillChangesRebuildTheCharacterWindowsSkillPage)
{
    constexpr int32_t kKept = 7820010, kChanged = 7820020; // skill page cells 0 and 1
    constexpr uint64_t kChangedUnique = 0x4402;
    constexpr uint8_t kSkillReason = 8;
    constexpr int32_t kSkillRecordSize = 48; // a skill's record on the wire
    // The record is built whole, but the bodies below send its first 48 bytes. The shared insert
    // helper always sends 96 and so cannot be used here.
    ITEM_INSTANCE skillRecord = ItemRecord(ITEMKIND_SKILL_ATTACK, kChangedUnique, kChanged, 1);
    const auto putDone = []
    {
        orv::ByteWriter body;
        body.pad(4).write(uint8_t{0}).pad(3);
        return body.release();
    };
    const auto bought = [&]
    {
        orv::ByteWriter body;
        body.write(int32_t{500}).write(int32_t{kSkillRecordSize}).writeBytes(&skillRecord, kSkillRecordSize);
        return body.release();
    };
    const auto inserted = [&]
    {
        orv::ByteWriter body;
        body.pad(4).write(kSkillReason).pad(3).writeBytes(&skillRecord, kSkillRecordSize);
        return body.release();
    };
    const auto deleted = [&]
    {
        orv::ByteWriter body;
        body.write(kChangedUnique).write(kSkillReason).pad(7);
        return body.release();
    };
    struct CASE
    {
        const char* name;
        HandlerMethod handler;
        std::function<std::vector<uint8_t>()> body;
        bool gained; // else the message takes the skill away
    };
    const CASE cases[] = {
        {"the item list complete", Handle<&CItemStoreHandlers::FieldSocketStorePutItemDone>, putDone, true},
        {"a skill bought", Handle<&CShopHandlers::FieldSocketShopBuyItemOK>, bought, true},
        {"a skill inserted", Handle<&CItemStoreHandlers::FieldSocketStoreInsertItem>, inserted, true},
        {"a skill deleted", Handle<&CItemStoreHandlers::FieldSocketStoreDeleteItem>, deleted, false},
    };
    for (int32_t number : {kKept, kChanged}) ASSERT_NE(PutSkillInfo(number, 1), nullptr);
    CCharacterInfoWindow info;
    windows->character.characterInfoWindowFace = &info;
    for (const CASE& test : cases)
    {
        // A fresh manager for each case keeps the skills of the one before out of it. The
        // reference below has to be taken after this, since the replaced manager does not live on.
        g_pMyGear->SetSkillManager(std::make_unique<CSkillManager>());
        CSkillManager& skills = *g_pMyGear->GetSkillManager();
        OwnSkill(skills, kKept, 0x4401);
        if (!test.gained) OwnSkill(skills, kChanged, kChangedUnique);
        // Lists the skills as they are before the message. The page is then out of date until the
        // handler has it built again, so the checks fail if a message forgets to.
        info.ShowSkillIcons();
        // The pilot's skills change as the message says before the window hears of it.
        if (test.gained) OwnSkill(skills, kChanged, kChangedUnique);
        test.handler(app->GetHandlers(), test.body());
        // The skill that no message touches must keep its cell in all four cases, so an emptied
        // page does not pass for a deletion.
        EXPECT_NE(info.GetSkillPageSlot(0).pSkill, nullptr) << test.name;
        EXPECT_EQ(info.GetSkillPageSlot(1).pSkill != nullptr, test.gained) << test.name;
    }
    // The interface pointer goes back to the fixture's window, because the local one ends with
    // this test.
    windows->character.characterInfoWindowFace = &windows->character.characterInfoWindow;
}

/*
 * Drives the item store with item lists and server replies built as raw bytes, then checks both
 * what the store holds and what it asked of its host. RecordingHost notes the calls that come back
 * out, and the fixture loads item records first because names and weights come from the info
 * cache. In these tests positions below 100 are slots on the craft and those from 100 up are the
 * inventory. The fixture's store binds itself to the global g_pItemStore, and further stores built
 * inside a test leave that binding alone.
 */
#include "data/ItemStore.h"

#include "core/Sha256.h"
#include "data/Item.h"
#include "data/ItemKind.h"
#include "data/QuestManager.h"
#include "data/QuestScanner.h"
#include "net/CharacterInfo.h"
#include "net/FieldRequests.h"
#include "platform/ByteReader.h"
#include "platform/DebugOut.h"
#include "support/InfoCacheFixture.h"
#include "support/NullItemStoreHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

constexpr uint32_t kStoredGun = 7001000; // kind 1, weight 63
constexpr uint32_t kRocket = 7002000;    // kind 8, weight 10
// This is also the number of the armour loaned to a B-gear, so the tutorial tests find its record
// in the cache.
constexpr uint32_t kArmour = 8010100;    // kind 16, weight 765
constexpr uint32_t kEnergy = 7003000;    // kind 18, countable
constexpr uint32_t kBadge = 7004000;     // kind 36
constexpr uint32_t kRevive = 7005000;    // kind 24, parameter 112

// Calls that act on the game are appended to a list or counted, and questions are answered from
// plain fields that a test sets beforehand. Tests clear the lists between steps where they want to
// see the effect of a single call.
struct RecordingHost : CNullItemStoreHost
{
    const CHARACTER_INFO* GetOwnCharacter() override { return &own; }
    bool HasSystemMessageList() override { return true; }
    void AddSystemMessage(const std::string& text, uint32_t, int) override { lines.push_back(text); }
    int64_t GetMoney() override { return money; }
    void SetMoney(int64_t value) override { money = value; }
    void EquipOnCraft(CItem& item, bool) override { equipped.push_back(item.ItemNum); }
    void ClearCraftSlot(int position, bool) override { cleared.push_back(position); }
    void SetRequestEnable(int enable) override { requestEnable = enable; }
    int GetWarCount() override { return wars; }
    std::string GetCraftModelFile() override { return modelFile; }
    void OnCraftModelUnreadable(const std::string& name) override { unreadable.push_back(name); }
    void ReplayTutorialMessages() override { ++replays; }
    bool FindCompletableQuest() override { return questCompletable; }
    void ShowCenterNotice(int image, float, float) override { notices.push_back(image); }
    // The store asks for the window's item under kind 24, whatever the item itself is: the stack
    // test puts a kind 18 item here.
    const CItem* GetBuildingWindowItem(int kind) override { return kind == 24 ? windowItem : nullptr; }
    void RemoveBuildingWindowItem(int) override { windowItem = nullptr; }
    void RefreshItemWindowScroll() override { ++scrolls; }
    void RefreshEquipCacheInShop() override { ++equipCacheRefreshes; }

    CHARACTER_INFO own{};
    std::vector<std::string> lines;
    int64_t money = 0;
    std::vector<uint32_t> equipped;
    std::vector<int> cleared;
    int requestEnable = 0;
    int wars = 0;
    std::string modelFile;
    std::vector<std::string> unreadable;
    int replays = 0;
    bool questCompletable = false;
    std::vector<int> notices;
    const CItem* windowItem = nullptr;
    int scrolls = 0;
    int equipCacheRefreshes = 0;
};

ITEM_INSTANCE Record(uint64_t unique, uint32_t itemNumber, uint8_t kind, int32_t position, int32_t count = 1,
                     uint8_t worn = 0)
{
    // Fields that are not set here stay zero, so a record carries nothing beyond what the test
    // names.
    ITEM_INSTANCE record{};
    record.Kind = kind;
    record.UniqueNumber = unique;
    record.ItemNum = itemNumber;
    record.CurrentCount = count;
    record.ItemWindowIndex = position;
    record.Wear = worn;
    return record;
}

// A T_FC_STORE_PUT_ITEM body: byte count, then 96-byte item records (48 for skills).
std::vector<uint8_t> ItemList(const std::vector<ITEM_INSTANCE>& records)
{
    // The records are written to a writer of their own first, because their total length goes in
    // front of them. The count is in bytes, not records: two guns give 192, a gun and a skill 96 +
    // 48 = 144.
    orv::ByteWriter list;
    for (const ITEM_INSTANCE& r : records) list.writeBytes(&r, r.Kind >= 50 && r.Kind <= 53 ? 48 : 96);
    orv::ByteWriter body;
    body.write<uint32_t>(static_cast<uint32_t>(list.size())).writeBytes(list.bytes().data(), list.size());
    return body.release();
}

// T_FC_ITEM_CHANGE_WINDOW_POSITION_OK.
std::vector<uint8_t> PositionReply(uint64_t moved, int32_t position, uint8_t worn, uint64_t other = 0,
                                   int32_t otherPosition = 0, uint8_t otherWorn = 0)
{
    // The body is two halves of 16 bytes, 8 + 4 + 1 + 3 padding, 32 in all. The first names the
    // moved item and the second the item that made room for it. A zero number in the second half
    // means no other item moved.
    orv::ByteWriter body;
    body.write(moved)
        .write(position)
        .write(worn)
        .pad(3)
        .write(other)
        .write(otherPosition)
        .write(otherWorn)
        .pad(3);
    return body.release();
}

class ItemStoreTest : public ::testing::Test
{
protected:
    ItemStoreTest()
    {
        // The cache is filled before a test adds its first item.
        ITEM_INFO gun = MakeItemInfo(kStoredGun, ITEMKIND_VULCAN, "Gun");
        gun.Weight = 63;
        ITEM_INFO rocket = MakeItemInfo(kRocket, ITEMKIND_ROCKET, "Rocket");
        rocket.Weight = 10;
        ITEM_INFO armour = MakeItemInfo(kArmour, ITEMKIND_DEFENSE, "Armour");
        armour.Weight = 765;
        ITEM_INFO energy = MakeItemInfo(kEnergy, ITEMKIND_ENERGY, "Energy");
        ITEM_INFO badge = MakeItemInfo(kBadge, ITEMKIND_MARK, "Badge");
        ITEM_INFO revive = MakeItemInfo(kRevive, ITEMKIND_QUEST, "Revive");
        revive.ParamKind[0] = 112;
        revive.ParamValue[0] = 0.5f;
        // The tutorial's loaned weapons of a B-gear.
        ITEM_INFO loanGun = MakeItemInfo(7001950, ITEMKIND_VULCAN, "Loaned gun");
        ITEM_INFO loanLauncher = MakeItemInfo(7900000, ITEMKIND_ROCKET, "Loaned launcher");
        COmiWriter writer;
        writer.AddBlock(OMI_ITEM_INFO, std::vector{gun, rocket, armour, energy, badge, revive, loanGun, loanLauncher});
        cache.Load(writer);
        host.own.TotalGearStat.FuelPart = 10; // carrying capacity 900
        // These two fields choose what the pilot gets: the tutorial lends the B-gear set, and the
        // badge becomes INFLUENCE_MARK_BCU during a war.
        host.own.UnitKind = 0x0001;
        host.own.InfluenceType = 0x02;
    }

    std::vector<int> Positions() const
    {
        // Scanning upward gives the positions in rising order, so tests can compare them with a
        // plain list.
        std::vector<int> positions;
        for (int p = 0; p < 200; ++p)
            if (store.IsPositionOccupied(p)) positions.push_back(p);
        return positions;
    }

    // The store refers to the host and is declared last, so it is destroyed while the host and the
    // cache still exist.
    CInfoCacheFixture cache;
    RecordingHost host;
    CItemStore store{host};
};

TEST_F(ItemStoreTest, ReceivedItemsTakeTheirPositions)
{
    // The order of the records matters. Item 1 takes 101, item 2 asks for 99 and gets 100, and
    // item 3 then claims 101, which pushes item 1 to 102, the lowest position left. Item 4 is the
    // one worn record, so it alone reaches the craft.
    store.AddItemsFromList(ItemList({Record(1, kStoredGun, 1, 101), Record(2, kRocket, 8, 99),
                                     Record(3, kStoredGun, 1, 101), Record(4, kArmour, 16, 5, 1, 1)}),
                           0);
    EXPECT_EQ(store.GetItemCount(), 4u);
    EXPECT_EQ(store.FindItemByUID(2)->ItemWindowIndex, 100) << "99: lowest free inventory position";
    EXPECT_EQ(store.FindItemByUID(3)->ItemWindowIndex, 101) << "takes the requested position";
    EXPECT_EQ(store.FindItemByUID(1)->ItemWindowIndex, 102) << "occupant pushed to the lowest free position";
    EXPECT_EQ(store.GetItemAtPosition(5)->UniqueNumber, 4u);
    EXPECT_EQ(host.equipped, std::vector<uint32_t>{kArmour});
    EXPECT_EQ(g_pItemStore, &store);
}

TEST_F(ItemStoreTest, MoneyStacksAndSkills)
{
    // The result is the number of bytes the record takes up in a list, 96 here and 48 for a skill,
    // so it is also given for records that are not stored. The last argument chooses between
    // setting and adding: 0 sets the money to 500, 1 then adds 20.
    EXPECT_EQ(store.AddItemFromRecord(Record(9, MONEY_ITEM_NUM, 18, 100, 500), 0), 96);
    EXPECT_EQ(host.money, 500);
    EXPECT_EQ(store.AddItemFromRecord(Record(9, MONEY_ITEM_NUM, 18, 100, 20), 1), 96);
    EXPECT_EQ(host.money, 520);
    EXPECT_EQ(store.GetItemCount(), 0u) << "money is never an item";

    // Stacks follow the same rule as money. 10 is set, 4 is added to make 14, and then 3 replaces
    // the count.
    store.AddItemFromRecord(Record(5, kEnergy, 18, 100, 10), 0);
    store.AddItemFromRecord(Record(5, kEnergy, 18, 100, 4), 1);
    EXPECT_EQ(store.FindItemByUID(5)->CurrentCount, 14);
    store.AddItemFromRecord(Record(5, kEnergy, 18, 100, 3), 0);
    EXPECT_EQ(store.FindItemByUID(5)->CurrentCount, 3);
    EXPECT_EQ(store.GetItemCountOfNumber(kEnergy), 3);
    // Adding 10 to a full stack must not wrap to a negative count. The total over both stacks, 3 +
    // INT32_MAX, is held at the same limit.
    store.AddItemFromRecord(Record(8, kEnergy, 18, 101, INT32_MAX), 1);
    store.AddItemFromRecord(Record(8, kEnergy, 18, 101, 10), 1);
    EXPECT_EQ(store.FindItemByUID(8)->CurrentCount, INT32_MAX) << "a stack past the range stays at its end";
    EXPECT_EQ(store.GetItemCountOfNumber(kEnergy), INT32_MAX);
    // The full stack goes, so that the item count at the end of the test covers stack 5 alone.
    store.DeleteItem(8);

    EXPECT_TRUE(host.notices.empty());
    host.questCompletable = true;
    // The stack now holds 3 + 1 = 4, which the window steps below count down from.
    store.AddItemFromRecord(Record(5, kEnergy, 18, 100, 1), 1);
    EXPECT_EQ(host.notices, std::vector<int>{0}) << "a quest can be completed now";

    // The window holds 2 of the stack. The first update leaves 4 - 2 = 2. The second would leave
    // 0, so the count stays at 2 and the window's item is removed.
    CItem held(Record(5, kEnergy, 18, 0, 2));
    host.windowItem = &held;
    store.UpdateOpenWindowItemCount(5);
    EXPECT_EQ(store.FindItemByUID(5)->CurrentCount, 2);
    store.UpdateOpenWindowItemCount(5);
    EXPECT_EQ(store.FindItemByUID(5)->CurrentCount, 2) << "would leave none: the window lets go instead";
    EXPECT_EQ(host.windowItem, nullptr);

    std::vector<std::string> diagnostics;
    // The hook captures the local vector by reference, so it is taken off again before the vector
    // goes out of scope.
    orv::SetDebugLineHook([&](std::string_view line) { diagnostics.emplace_back(line); });
    EXPECT_EQ(store.AddItemFromRecord(Record(6, 1, 50, 0), 0), 48);
    EXPECT_EQ(store.AddItemFromRecord(Record(7, 1, 40, 100), 0), 96);
    orv::SetDebugLineHook(nullptr);
    EXPECT_EQ(store.GetItemCount(), 1u) << "skills and kinds above 37 are not stored";
    EXPECT_EQ(host.notices, (std::vector<int>{0, 0})) << "an unstored item still looks for a quest done";
    ASSERT_EQ(diagnostics.size(), 1u) << "a kind outside the table is ignored with a line";
    EXPECT_NE(diagnostics[0].find("kind 40"), std::string::npos);
}

TEST_F(ItemStoreTest, ListsThatDoNotFitAreCut)
{
    std::vector<uint8_t> body = ItemList({Record(1, kStoredGun, 1, 100), Record(2, kStoredGun, 1, 101)});
    std::vector<uint8_t> lying = body;
    // The low byte of the count changes from 192 to 255 while just 192 bytes follow. Such a list
    // is refused as a whole, even though both records are complete.
    lying[0] = 0xFF; // a byte count past the body
    store.AddItemsFromList(lying, 0);
    EXPECT_EQ(store.GetItemCount(), 0u);
    // A count of 146 lies within the body, so the list is accepted. The first record fits, and the
    // 50 bytes after it are less than the 96 of a second one, so the walk ends with one item.
    body[0] = 96 + 50; // the second record is cut
    store.AddItemsFromList(body, 0);
    EXPECT_EQ(store.GetItemCount(), 1u);
}

TEST_F(ItemStoreTest, CountsAndDeletionRenumberTheInventory)
{
    store.AddItemsFromList(ItemList({Record(1, kEnergy, 18, 100, 5), Record(2, kStoredGun, 1, 101),
                                     Record(3, kRocket, 8, 102), Record(4, kStoredGun, 1, 2, 1, 1)}),
                           0);
    // Removing the stack at 100 closes the gap: the gun moves from 101 to 100 and the rocket from
    // 102 to 101. The worn gun in slot 2 is not part of the inventory and keeps its place.
    store.SetItemCount(1, 0);
    EXPECT_EQ(store.FindItemByUID(1), nullptr) << "an empty stack goes";
    EXPECT_EQ(Positions(), (std::vector<int>{2, 100, 101}));
    store.SetItemCount(4, 0);
    ASSERT_NE(store.FindItemByUID(4), nullptr) << "a weapon stays";
    // The gun had moved up to 100, so deleting it moves the rocket there in turn.
    store.DeleteItem(2);
    EXPECT_EQ(store.FindItemByUID(3)->ItemWindowIndex, 100);
    store.DeleteItem(77); // unknown: nothing
    store.SetItemCount(77, 3);
    EXPECT_EQ(store.GetItemCount(), 2u);
}

TEST_F(ItemStoreTest, MovingItemsEquipsAndSwaps)
{
    store.AddItemsFromList(ItemList({Record(1, kStoredGun, 1, 2, 1, 1), Record(2, kStoredGun, 1, 100),
                                     Record(3, kRocket, 8, 101)}),
                           0);
    // Loading the worn gun has already recorded an equip call, which would hide whether the reply
    // causes one of its own.
    host.equipped.clear();
    // Gun 2 goes to slot 2 and is worn, and gun 1 leaves that slot for 100. Both halves have to be
    // applied, or two items would claim one position.
    store.OnChangeWindowPositionOK(PositionReply(2, 2, 1, 1, 100, 0));
    EXPECT_EQ(store.GetItemAtPosition(2)->UniqueNumber, 2u);
    EXPECT_EQ(store.FindItemByUID(1)->Wear, 0);
    EXPECT_EQ(host.equipped, std::vector<uint32_t>{kStoredGun});
    EXPECT_EQ(host.requestEnable, 1);
    EXPECT_EQ(Positions(), (std::vector<int>{2, 100, 101}));
    // The weight covers the worn gun alone. The second gun and the rocket lie in the inventory and
    // add nothing.
    EXPECT_FLOAT_EQ(store.GetEquippedWeight(), 63);

    store.OnChangeWindowPositionOK(PositionReply(2, 100, 0)); // 100 is held: first free position
    EXPECT_EQ(store.GetItemAtPosition(2), nullptr);
    EXPECT_NE(std::find(host.cleared.begin(), host.cleared.end(), 2), host.cleared.end());
    EXPECT_EQ(Positions(), (std::vector<int>{100, 101, 102}));

    // The rocket goes to slot 4 because of its kind. Slot 2 has been empty since the last reply,
    // so the craft does not have both weapons.
    store.EquipWeapon(3);
    EXPECT_EQ(store.GetItemAtPosition(4)->UniqueNumber, 3u);
    EXPECT_TRUE(store.HasItemOfKindClass('/'));
    EXPECT_FALSE(store.HasBothWeapons());
    EXPECT_EQ(host.scrolls, 0) << "no move ended past the first inventory slot yet";

    // Moves that end past the first inventory slot scroll the inventory to where the item went.
    store.AddItemFromRecord(Record(4, kRocket, 8, 102), 0);
    // Guns 1 and 2 hold 100 and 101 by now, so the first free inventory slot is 102, where this
    // rocket already was.
    store.EquipWeapon(4); // slot 4 is held: the rocket goes to the first free inventory slot
    EXPECT_EQ(store.FindItemByUID(4)->ItemWindowIndex, 102);
    EXPECT_EQ(host.scrolls, 1);
    store.OnChangeWindowPositionOK(PositionReply(3, 103, 0));
    EXPECT_EQ(host.scrolls, 2);

    // Every equipment change but the quiet ones (the shop's try-ons) renews the worn copy.
    const int refreshes = host.equipCacheRefreshes;
    store.UpdateEquipment(store.FindItemByUID(4), true);
    EXPECT_EQ(host.equipCacheRefreshes, refreshes);
    store.UpdateEquipment(store.FindItemByUID(4), false);
    EXPECT_EQ(host.equipCacheRefreshes, refreshes + 1);
    std::vector<uint8_t> shortReply = PositionReply(1, 2, 1);
    // 20 of the 32 bytes hold the complete first half, which would put gun 1 into slot 2. The cut
    // reply is ignored as a whole, so the slot stays empty.
    shortReply.resize(20);
    store.OnChangeWindowPositionOK(shortReply);
    EXPECT_EQ(store.GetItemAtPosition(2), nullptr);
}

TEST_F(ItemStoreTest, CargoWarningOncePerLevelChange)
{
    store.AddItemsFromList(ItemList({Record(1, kArmour, 16, 5, 1, 1), Record(2, kStoredGun, 1, 100)}), 0);
    // A warning needs both an armed flag and a level that differs from the one found before, so
    // the steps below change one of the two at a time.
    store.ArmCargoWarning(true);
    store.CheckCargoWeight(); // 765 / 900 = 0.85
    ASSERT_EQ(host.lines, std::vector<std::string>({"战机的运载量超过80%", "无法使用推进器,燃料消耗增加"}));
    host.lines.clear();

    store.ArmCargoWarning(true);
    // The gun is now worn too, which gives 765 + 63 = 828 and 828 / 900 = 0.92. That crosses from
    // the 80 to the 90 percent level.
    store.OnChangeWindowPositionOK(PositionReply(2, 2, 1)); // + 63: 0.92
    EXPECT_EQ(host.lines,
              std::vector<std::string>({"战机的运载量超过90%", "只能使用最低速度飞行，燃料消耗增加"}));
    host.lines.clear();
    store.ArmCargoWarning(true);
    store.CheckCargoWeight();
    EXPECT_TRUE(host.lines.empty()) << "same level";
    // Taking the armour off leaves 63 / 900 = 0.07 and resets the level.
    store.OnChangeWindowPositionOK(PositionReply(1, 101, 0)); // 63 / 900: no warning, and disarmed
    store.ArmCargoWarning(false);
    // Wearing the armour again brings back 0.92, a change of level that would warn if the flag
    // were armed.
    store.OnChangeWindowPositionOK(PositionReply(1, 5, 1));
    EXPECT_TRUE(host.lines.empty()) << "not armed";
}

TEST_F(ItemStoreTest, WindowItemListSplitsAt92Entries)
{
    std::vector<ITEM_INSTANCE> records;
    // 93 items are one more than a message holds, so the second message carries a single entry.
    for (int i = 0; i < 93; ++i) records.push_back(Record(1000 + i, kStoredGun, 1, 100 + i));
    // The first item is worn in slot 2, so the first entry shows a worn flag and a position that
    // differ from those of the inventory items.
    records[0] = Record(1000, kStoredGun, 1, 2, 1, 1);
    store.AddItemsFromList(ItemList(records), 0);
    auto messages = store.BuildWindowItemLists();
    ASSERT_EQ(messages.size(), 2u);
    // A message is a four-byte entry count followed by entries of 16 bytes: 4 + 92 * 16 = 1476.
    // The 2 added in the next check are for the message type, which makes 1478.
    EXPECT_EQ(messages[0].size(), 4u + 92 * 16);
    EXPECT_LE(messages[0].size() + 2, 1492u);
    EXPECT_EQ(messages[1].size(), 4u + 16);
    orv::ByteReader first(messages[0]);
    EXPECT_EQ(first.read<uint32_t>(), 92u);
    EXPECT_EQ(first.read<uint64_t>(), 1000u);
    EXPECT_EQ(first.read<uint8_t>(), 1);
    EXPECT_EQ(first.read<uint8_t>(), 1) << "worn";
    // An entry is the unique number (8), kind (1), worn flag (1), two skipped bytes and the
    // position (4), which makes 16.
    first.skip(2);
    EXPECT_EQ(first.read<int32_t>(), 2);

    CItemStore empty(host);
    auto none = empty.BuildWindowItemLists();
    ASSERT_EQ(none.size(), 1u) << "the last message goes even when empty";
    EXPECT_EQ(none[0], std::vector<uint8_t>(4, 0));
}

TEST_F(ItemStoreTest, TutorialLoanRestoresOwnItems)
{
    store.AddItemsFromList(ItemList({Record(1, kStoredGun, 1, 2, 1, 1), Record(200, kEnergy, 18, 100, 7)}),
                           0);
    // The loan takes the place of the pilot's items, so the energy stack is gone until it ends.
    store.BeginTutorialLoan();
    EXPECT_EQ(store.GetItemAtPosition(5)->ItemNum, 8010100u) << "B-gear loan armour";
    EXPECT_EQ(store.GetItemAtPosition(5)->UniqueNumber, 5u);
    EXPECT_EQ(store.FindItemByUID(200), nullptr);
    // A second start must not put the loaned items aside as if they were the pilot's own, or the
    // end of the loan would bring back the wrong set.
    store.BeginTutorialLoan(); // once only
    store.EndTutorialLoan();
    EXPECT_EQ(store.GetItemCount(), 2u);
    EXPECT_EQ(store.GetItemAtPosition(2)->UniqueNumber, 1u);
    EXPECT_EQ(store.GetItemAtPosition(100)->CurrentCount, 7);
    EXPECT_EQ(host.replays, 1);
}

// The craft as the running client keeps it: each weapon slot's fire control points at the worn
// item, and lets it go when the slot is cleared or takes another weapon.
struct WeaponHoldingHost : RecordingHost
{
    // The unique number is copied beside the pointer, so the store can be asked for the item
    // without reading through a pointer that may no longer be valid.
    struct HELD
    {
        const CItem* item = nullptr;
        uint64_t unique = 0;
    };
    void EquipOnCraft(CItem& item, bool quiet) override
    {
        RecordingHost::EquipOnCraft(item, quiet);
        // Kinds from ITEMKIND_DEFENSE up are not weapons and are passed over. Of the rest, those
        // below ITEMKIND_ROCKET use the first place and the others the second: kind 1 gives 0,
        // kind 8 gives 1.
        if (item.Kind >= ITEMKIND_DEFENSE) return;
        const int slot = item.Kind < ITEMKIND_ROCKET ? 0 : 1;
        LetGo(slot);
        held[slot] = {&item, item.UniqueNumber};
    }
    void ClearCraftSlot(int position, bool quiet) override
    {
        RecordingHost::ClearCraftSlot(position, quiet);
        if (position == 2 || position == 4) LetGo(position == 2 ? 0 : 1);
    }
    // Letting go reads the item: at the loan's end it must still be the store's.
    void LetGo(int slot)
    {
        // The store has to return the very same address for the number. A null or another address
        // means that the craft let go of an item that the store had already dropped or replaced.
        if (held[slot].item && endingLoan)
            lettingGoOfLiveItem.push_back(store->FindItemByUID(held[slot].unique) == held[slot].item);
        held[slot] = {};
    }
    // The store takes the host in its constructor, so this pointer can be set only afterwards.
    // LetGo reads it just while endingLoan is true, which the test sets later still.
    const CItemStore* store = nullptr;
    bool endingLoan = false;
    HELD held[2];
    std::vector<bool> lettingGoOfLiveItem;
};

TEST_F(ItemStoreTest, TheLoanEndsWithTheCraftLettingGoOfTheLoanedWeaponsWhileTheyLive)
{
    struct CASE
    {
        const char* name;
        std::vector<ITEM_INSTANCE> own;
        uint64_t primaryAfter;
    };
    // The first pilot's own gun returns to the slot, so number 1 is held after the loan. The
    // second wears no weapon, and 0 is the number of an empty HELD.
    const CASE cases[] = {
        {"the pilot's own gun goes back on", {Record(1, kStoredGun, 1, 2, 1, 1)}, 1},
        {"a pilot without weapons", {Record(200, kEnergy, 18, 100, 7)}, 0},
    };
    for (const CASE& c : cases)
    {
        WeaponHoldingHost watching;
        watching.own = host.own;
        // Declared after its host, so the store is destroyed first and can still call the host
        // while it goes.
        CItemStore loaning(watching);
        watching.store = &loaning;
        loaning.AddItemsFromList(ItemList(c.own), 0);
        loaning.BeginTutorialLoan();
        ASSERT_NE(watching.held[0].item, nullptr) << c.name << ": the loaned gun is worn";
        ASSERT_NE(watching.held[1].item, nullptr) << c.name;
        // Set after the loan has begun, so that only the releases at its end are judged. Those
        // made when the loaned weapons replaced the pilot's own are left out.
        watching.endingLoan = true;
        loaning.EndTutorialLoan();
        // Without this check the loop below would pass with nothing in it if the craft had not let
        // go of anything.
        EXPECT_FALSE(watching.lettingGoOfLiveItem.empty()) << c.name;
        for (bool live : watching.lettingGoOfLiveItem) EXPECT_TRUE(live) << c.name;
        EXPECT_EQ(watching.held[0].unique, c.primaryAfter) << c.name;
        EXPECT_EQ(watching.held[1].item, nullptr) << c.name << ": no loaned launcher is left worn";
    }
}

TEST_F(ItemStoreTest, InfluenceMarkSwapsTheBadge)
{
    // While a war runs, the badge in slot 3 is shown as the mark of the pilot's influence, here
    // 0x02. Removing the mark brings back the badge's own number.
    host.wars = 1;
    store.AddItemFromRecord(Record(1, kBadge, ITEMKIND_MARK, 3, 1, 1), 0);
    EXPECT_EQ(store.GetItemAtPosition(3)->ItemNum, INFLUENCE_MARK_BCU);
    store.RemoveInfluenceMark();
    EXPECT_EQ(store.GetItemAtPosition(3)->ItemNum, kBadge);

    // Without a war the mark depends on the event and its flags. 0x04 is flagged and has a mark,
    // 0x02 is not and gives 0. A negative war count gives 0 even for the flagged influence.
    host.wars = 0;
    store.SetInfluenceMarkFlags(0x04);
    store.SetInfluenceEvent(1);
    EXPECT_EQ(store.GetInfluenceMarkItemNumber(0x04), INFLUENCE_MARK_ANI);
    EXPECT_EQ(store.GetInfluenceMarkItemNumber(0x02), 0u);
    host.wars = -1;
    EXPECT_EQ(store.GetInfluenceMarkItemNumber(0x04), 0u) << "no in-game interface";
}

TEST_F(ItemStoreTest, ArmourModelChecksum)
{
    // The model file exists and can be read, so the check of worn armour reports nothing to the
    // host.
    cache.WriteContentFile("12345678.obj", {1, 2, 3});
    host.modelFile = cache.ContentPath("12345678.obj");
    store.CheckArmorModelChecksum(true, ITEMKIND_DEFENSE, kArmour);
    EXPECT_TRUE(host.unreadable.empty());

    // The request is built separately here to check its layout: the name starts at 4, the file
    // length 3 is at 36 and the 32 digest bytes at 40, which ends the body at 72.
    uint8_t digest[32];
    Sha256("\x01\x02\x03", 3, digest);
    std::vector<uint8_t> body = FieldRequests::InfoCheckResObjChecksum(kArmour, "12345678.obj", 3, digest).Body;
    ASSERT_EQ(body.size(), 72u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&body[4])), "12345678.obj");
    EXPECT_EQ(body[36], 3);
    EXPECT_EQ(std::memcmp(&body[40], digest, 32), 0);

    // With the file missing, worn armour reports it once. The same call for armour that is not
    // worn reports nothing.
    host.modelFile = cache.ContentPath("missing.obj");
    store.CheckArmorModelChecksum(false, ITEMKIND_DEFENSE, kArmour);
    EXPECT_TRUE(host.unreadable.empty()) << "only worn armour";
    store.CheckArmorModelChecksum(true, ITEMKIND_DEFENSE, kArmour);
    EXPECT_EQ(host.unreadable.size(), 1u);
}

TEST_F(ItemStoreTest, EnchantRareFixAndQueries)
{
    store.AddItemsFromList(ItemList({Record(1, kStoredGun, 1, 100), Record(2, kRevive, 24, 101, 2)}), 0);
    orv::ByteWriter enchant;
    enchant.write<uint64_t>(1).pad(4).write<int32_t>(static_cast<int32_t>(kEnergy));
    EXPECT_EQ(store.PutEnchant(enchant.bytes()), 1);
    // Item 9 does not exist. The body has the same 16 bytes as the valid ones, so it is the
    // unknown number and not the length that makes both calls return 0.
    orv::ByteWriter unknown;
    unknown.write<uint64_t>(9).pad(8);
    EXPECT_EQ(store.PutEnchant(unknown.bytes()), 0);
    EXPECT_EQ(store.UpdateRareFix(unknown.bytes()), 0);
    orv::ByteWriter rare;
    rare.write<uint64_t>(1).write<int32_t>(11).write<int32_t>(22);
    EXPECT_EQ(store.UpdateRareFix(rare.bytes()), 1);
    EXPECT_EQ(store.FindItemByUID(1)->SuffixCodeNum, 22);
    // The fixture gives item 2 the parameter kind 112 with a value of 0.5, and this search picks
    // it over the gun.
    EXPECT_EQ(store.FindItemWithHighestValue()->UniqueNumber, 2u);
    EXPECT_EQ(store.FindItemByItemNumber(kStoredGun)->UniqueNumber, 1u);
    EXPECT_EQ(store.GetFirstFreeInventoryPosition(), 102);

    // The arguments are the item number, the count before and the count after. 10 to 4 reads as 6
    // less, 1 to 3 as 2 added, and 1 to 0 as deleted, without a count.
    store.ShowItemChangeMessage(MONEY_ITEM_NUM, 10, 4);
    store.ShowItemChangeMessage(kStoredGun, 1, 3);
    store.ShowItemChangeMessage(kStoredGun, 1, 0);
    EXPECT_EQ(host.lines, std::vector<std::string>({"6SPI已减少", "道具Gun,2个已添加", "道具Gun已删除"}));
}

TEST_F(ItemStoreTest, ASecondStoreLeavesTheFirstBound)
{
    ASSERT_EQ(g_pItemStore, &store);
    std::vector<std::string> diagnostics;
    orv::SetDebugLineHook([&](std::string_view line) { diagnostics.emplace_back(line); });
    {
        CItemStore second(host);
        EXPECT_EQ(g_pItemStore, &store) << "the second store is refused";
    }
    orv::SetDebugLineHook(nullptr);
    EXPECT_EQ(g_pItemStore, &store) << "the refused store's end leaves the first bound";
    // One line in all: the refusal is reported when the second store is built, and its end adds
    // nothing.
    ASSERT_EQ(diagnostics.size(), 1u);
    EXPECT_NE(diagnostics[0].find("g_pItemStore"), std::string::npos) << diagnostics[0];
}

TEST_F(ItemStoreTest, AddedItemsReportTheQuestsThatNeedThem)
{
    SetQuestScriptEcho(false);
    CQuestManager quests;
    // The first text defines $ENERGY and the second uses it, so the texts are compiled together.
    // Quest 10 needs 5 energy and a gun. Quest 20 needs 3 energy and has QUEST_PARTY_MEMBERS set,
    // which serves as its completion flag.
    quests.CompileQuestTexts(
        {"$ENERGY = 7003000;\n",
         "quest(10) { BASIC_INFO { QUEST_INDEX = 10; QUEST_NAME = 'a'; };\n"
         "  COMPLETION_REQ { C_REQ_ITEM = $ENERGY (5); C_REQ_ITEM = 7001000 (1); }; };\n",
         "quest(20) { BASIC_INFO { QUEST_INDEX = 20; QUEST_NAME = 'b'; QUEST_PARTY_MEMBERS = 1; };\n"
         "  COMPLETION_REQ { C_REQ_ITEM = $ENERGY (3); }; };\n"});
    CHARACTER_QUEST inProgress{};
    inProgress.QuestState = QUEST_STATE_IN_PROGRESS;
    inProgress.QuestIndex = 10;
    quests.AddCharacterQuest(inProgress);
    store.AddItemsFromList(ItemList({Record(1, kStoredGun, 1, 100), Record(2, kEnergy, 18, 101, 2)}), 0);

    // The progress comes from the count passed in: the store still holds 2 energy, yet the line
    // reads 4/5. Below 5 there is no notice.
    store.ShowItemChangeMessage(kEnergy, 2, 4);
    EXPECT_EQ(host.lines, std::vector<std::string>({"道具Energy,2个已添加", "道具Energy,(4/5)个已添加"}));
    host.lines.clear();
    host.questCompletable = true;
    // With 5/5 energy and the gun in the store, both requirements of quest 10 are met, so the
    // notice follows.
    store.ShowItemChangeMessage(kEnergy, 4, 5);
    EXPECT_EQ(host.lines, std::vector<std::string>({"道具Energy,1个已添加", "道具Energy,(5/5)个已添加"}));
    EXPECT_EQ(host.notices, std::vector<int>{0}) << "every required item held, no completion flag";

    host.lines.clear();
    host.notices.clear();
    // Quest 10 is removed first, since it needs energy as well and would add its own progress
    // line.
    quests.RemoveCharacterQuest(10);
    inProgress.QuestIndex = 20;
    quests.AddCharacterQuest(inProgress);
    // The host still answers that a quest can be completed, so the missing notice after 3/3 is due
    // to the flag of quest 20.
    store.ShowItemChangeMessage(kEnergy, 2, 3);
    EXPECT_EQ(host.lines, std::vector<std::string>({"道具Energy,1个已添加", "道具Energy,(3/3)个已添加"}));
    EXPECT_TRUE(host.notices.empty()) << "a quest with the completion flag asks the server instead";
}

} // namespace

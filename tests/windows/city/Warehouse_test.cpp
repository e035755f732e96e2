// The warehouse's list as the store messages fill it, its capacity, the guild log's lines and the
// requests of its pages and of the box answers.
#include "CityFixture.h"

#include "data/Item.h"
#include "faces/ItemWindows.h"
#include "faces/MessageBoxes.h"
#include "handlers/ItemStoreHandlers.h"
#include "handlers/ServerHandlers.h"
#include "windows/city/WarehouseWindow.h"
#include "windows/select/CharacterSelectWindow.h"
#include "windows/select/SelectScene.h"

#include <functional>
#include <memory>

namespace
{
using namespace box_bytes;

ITEM_INSTANCE WarehouseRecord(uint8_t kind, uint64_t unique, uint32_t number, int32_t count)
{
    ITEM_INSTANCE record{};
    record.Kind = kind;
    record.UniqueNumber = unique;
    record.ItemNum = number;
    record.CurrentCount = count;
    return record;
}

class WarehouseTest : public CityTest
{
protected:
    void SetUp() override
    {
        CityTest::SetUp();
        city->EnterBuilding(BuildingBody(42, CITY_BUILDING_WAREHOUSE));
        warehouse = city->GetWarehouseWindow();
        ASSERT_NE(warehouse, nullptr);
        TakeSent(2);
    }
    CWarehouseWindow* warehouse = nullptr;
};

TEST_F(WarehouseTest, ListKeepsSpiApartAndCountsScrollRowsBySeven)
{
    warehouse->BuildItemList(WarehouseRecord(18, 1, 7000022, 1500));
    EXPECT_EQ(warehouse->GetStoredSpi(), 1500);
    EXPECT_EQ(warehouse->GetMoneyUniqueNumber(), 1u);
    EXPECT_EQ(warehouse->GetItemCount(), 0u) << "SPI is not an item of the grid";
    warehouse->BuildItemList(WarehouseRecord(18, 2, 7001, 5));
    warehouse->BuildItemList(WarehouseRecord(18, 2, 7001, 9));
    ASSERT_EQ(warehouse->GetItemCount(), 1u) << "the same energy item once";
    EXPECT_EQ(warehouse->GetItem(0)->CurrentCount, 9);
    warehouse->BuildItemList(WarehouseRecord(50, 3, 7002, 1));
    EXPECT_EQ(warehouse->GetItemCount(), 1u) << "skills are not stored";

    struct ROWS
    {
        size_t items;
        int rows;
    };
    for (const ROWS& c : {ROWS{6, 0}, ROWS{7, 1}, ROWS{8, 1}})
    {
        while (warehouse->GetItemCount() > 0) warehouse->RemoveItem(warehouse->GetItem(0)->UniqueNumber);
        for (size_t i = 0; i < c.items; ++i) warehouse->BuildItemList(WarehouseRecord(0, 100 + i, 7100, 1));
        warehouse->SetItemList();
        EXPECT_EQ(warehouse->GetScrollItemCount(), c.rows) << c.items << " items";
    }
    EXPECT_TRUE(warehouse->IsListComplete());
    EXPECT_EQ(warehouse->RemoveItem(999), nullptr) << "an unknown number is ignored";
}

TEST_F(WarehouseTest, CapacityCountsTheStorageExtensionUpToFifty)
{
    for (const auto& [extension, capacity] : {std::pair{20u, 120}, std::pair{70u, 150}})
    {
        gear.Pilot().Record().AddedInventoryCount = extension << 8;
        EXPECT_EQ(warehouse->GetCapacity(), capacity) << extension;
    }
}

// Without a premium account the first tab is the own warehouse also when the own pilot stands in
// another list slot: its capacity counts the own extension and a fresh list asks for the own store.
TEST_F(WarehouseTest, WithoutPremiumTheFirstTabIsTheOwnPilotsInAnySlot)
{
    std::unique_ptr<CCharacterSelectWindow> made;
    if (!g_pCharacterSelectWindow) made = std::make_unique<CCharacterSelectWindow>();
    CCharacterSelectWindow& select = *g_pCharacterSelectWindow;
    select.ArrangeSlots(SELECT_SCENE_MODE_SELECT);
    CHARACTER_SUMMARY other{}, own{};
    std::memcpy(other.CharacterName, "Other", 6);
    other.CharacterUniqueNumber = 555;
    const uint16_t otherExtension = 40 << 8;
    std::memcpy(reinterpret_cast<uint8_t*>(&other) + 32, &otherExtension, sizeof(otherExtension));
    std::memcpy(own.CharacterName, "Ace", 4);
    own.CharacterUniqueNumber = kCharacter;
    select.SetSlot(0, other);
    select.SetSlot(1, own);
    gear.Pilot().Record().AddedInventoryCount = 10 << 8;
    select.StoreCharacterInfo(gear.Pilot().Record());
    select.SelectCarouselSlot(1);
    ASSERT_EQ(select.GetSelectedSlot(), 1);
    warehouse->ResetForEntry();
    warehouse->SelectPage(WAREHOUSE_PAGE_SLOT0);
    ASSERT_EQ(warehouse->GetPage(), WAREHOUSE_PAGE_SLOT0);
    EXPECT_EQ(warehouse->GetCapacity(), 110);
    warehouse->Open();
    const Bytes ownStore = Message(T_FC_STORE_GET_ITEM, Cat({U32(kAccount), U32(kCharacter), U32(1), U32(1)}));
    EXPECT_EQ(SentBeforeKeepAlive(), (std::vector<Bytes>{ownStore, ownStore}));
}

TEST_F(WarehouseTest, GuildLogLinesShowTheAmountWithoutItsSign)
{
    const auto entry = [](uint8_t action, uint32_t item, int32_t count) {
        Bytes body(52, 0);
        body[0] = action;
        std::memcpy(body.data() + 16, "Bob", 3);
        std::memcpy(body.data() + 36, &item, 4);
        std::memcpy(body.data() + 48, &count, 4);
        return body;
    };
    warehouse->AddLogLine(entry(53, 7000022, 1500));
    warehouse->AddLogLine(entry(54, 7001, -3));
    warehouse->AddLogLine(Bytes(20, 0));
    ASSERT_EQ(warehouse->GetGuildLog().size(), 2u) << "a short record is dropped";
    EXPECT_NE(warehouse->GetGuildLog()[0].Line.find(" Bob已委托1500SPI"), std::string::npos)
        << warehouse->GetGuildLog()[0].Line;
    EXPECT_NE(warehouse->GetGuildLog()[1].Line.find(" Bob找回道具 3个"), std::string::npos)
        << warehouse->GetGuildLog()[1].Line;
}

// The log's last message gives its bar eleven rows for its lines; a page chosen after it, or the
// next entry into the building, gives the grid its five rows again.
TEST_F(WarehouseTest, TheGuildLogScrollsByElevenRowsAndTheGridByFive)
{
    gear.Pilot().Record().GuildUniqueNumber = 77;
    CItemStoreHandlers& store = app.GetHandlers().ItemStore();
    Bytes deposit(52, 0);
    deposit[0] = 53;
    std::memcpy(deposit.data() + 16, "Bob", 3);
    const uint32_t spi = WAREHOUSE_SPI_ITEM;
    std::memcpy(deposit.data() + 36, &spi, 4);
    deposit[48] = 5;
    const std::function<void()> leaveTheLog[] = {[&] { warehouse->SelectPage(WAREHOUSE_PAGE_GUILD); },
                                                 [&] {
                                                     city->LeaveBuilding();
                                                     city->EnterBuilding(BuildingBody(42, CITY_BUILDING_WAREHOUSE));
                                                 }};
    for (size_t way = 0; way < std::size(leaveTheLog); ++way)
    {
        SCOPED_TRACE(way);
        warehouse->SelectPage(WAREHOUSE_PAGE_GUILD_LOG);
        store.FieldSocketStoreLogGuildItemOKHeader();
        for (int i = 0; i < 15; ++i) store.FieldSocketStoreLogGuildItemOK(deposit);
        store.FieldSocketStoreLogGuildItemOKDone();
        int lines = 0;
        for (const GUILD_STORE_LOG& entry : warehouse->GetGuildLog()) lines += static_cast<int>(entry.Lines.size());
        ASSERT_GE(lines, 15);
        EXPECT_EQ(warehouse->GetScrollSteps(), lines - 10);

        leaveTheLog[way]();
        for (uint64_t i = 0; i < 42; ++i) warehouse->BuildItemList(WarehouseRecord(0, 100 + i, 7100, 1));
        warehouse->SetItemList();
        EXPECT_EQ(warehouse->GetScrollSteps(), 2) << "six rows of items, five shown";
    }
}

// A guild page without a guild stays where it was; the box answers move items both ways.
TEST_F(WarehouseTest, PagesAndMovesSendTheirRequests)
{
    // Any page choice, a refused one too, ends the multi-select mode and its marks.
    AppSetItemOperationPending(1);
    warehouse->SelectPage(WAREHOUSE_PAGE_GUILD);
    EXPECT_EQ(warehouse->GetPage(), WAREHOUSE_PAGE_SLOT0);
    EXPECT_EQ(AppIsItemOperationPending(), 0);
    gear.Pilot().Record().GuildUniqueNumber = 77;
    warehouse->SelectPage(WAREHOUSE_PAGE_GUILD);
    EXPECT_EQ(warehouse->GetPage(), WAREHOUSE_PAGE_GUILD);
    warehouse->SendPutItem(0x0000000500000007ull, 4);
    warehouse->SendStoreRequest(0x0000000500000007ull, 2);
    warehouse->SendStoreRequest(0x0000000500000007ull, 0);
    warehouse->SelectPage(WAREHOUSE_PAGE_GUILD_LOG);
    // The log's page deposits into the guild's store too.
    warehouse->SendPutItem(0x0000000500000007ull, 1);
    const Bytes unique = Le(uint64_t{0x0000000500000007ull});
    EXPECT_EQ(SentBeforeKeepAlive(),
              (std::vector<Bytes>{Message(T_FC_STORE_GET_ITEM, Cat({U32(kAccount), U32(kCharacter), U32(2), U32(1)})),
                                  Message(T_FC_STORE_MOVE_ITEM, Cat({unique, Bytes{0, 2, 0, 0}, U32(4)})),
                                  Message(T_FC_STORE_MOVE_ITEM, Cat({unique, Bytes{2, 0, 0, 0}, U32(2)})),
                                  Message(T_FC_STORE_LOG_GUILD_ITEM, Cat({U32(kAccount), U32(kCharacter)})),
                                  Message(T_FC_STORE_MOVE_ITEM, Cat({unique, Bytes{0, 2, 0, 0}, U32(1)}))}));
}
// An inventory item dropped on the warehouse asks first: a worn item is refused, a stack asks how
// many, anything else whether to deposit it; nothing is sent before the answer and the pointer lets
// the item go.
TEST_F(WarehouseTest, AnInventoryItemDroppedOnTheWarehouseAsksBeforeItMoves)
{
    struct DROP_CASE
    {
        const char* what;
        uint8_t kind;
        uint8_t wear;
        int box;
    };
    // A kind of each list: the countable kinds ask for an amount, the others go in one at a time.
    const DROP_CASE cases[] = {{"worn", 0, 1, 39},         {"enchant stack", 21, 0, 46}, {"card", 20, 0, 46},
                               {"quest item", 24, 0, 46},   {"delete guard", 28, 0, 46},  {"single", 9, 0, 48},
                               {"tank", 22, 0, 48},         {"computer", 26, 0, 48},      {"accessory", 31, 0, 48}};
    warehouse->SetItemList();
    IItemWindow* items = faces::Window<&IItemWindows::ItemWindow>();
    IMessageBoxes* boxes = faces::Hud()->MessageBoxes();
    ASSERT_NE(items, nullptr);
    const int x0 = (1024 - 720) / 2, h = 768;
    for (const DROP_CASE& c : cases)
    {
        SCOPED_TRACE(c.what);
        ITEM_INSTANCE record = WarehouseRecord(c.kind, 0x0000000900000001ull, 7003000, 3);
        record.Wear = c.wear;
        CItem item(record);
        items->PickUpForeignItem(&item, 0, 0, 1);
        ASSERT_EQ(items->GetPickedInventoryItem(), &item);
        warehouse->WndProc(WM_LBUTTONUP, 0, At(x0 + 600, h - 300));
        EXPECT_TRUE(boxes->HasBox(c.box));
        EXPECT_EQ(items->GetPickedInventoryItem(), nullptr) << "the pointer lets the item go";
        boxes->CloseBox(c.box);
    }
    EXPECT_TRUE(SentBeforeKeepAlive().empty());
}

// A press on a listed cell hangs that item at the pointer as the warehouse's; the gap between cells
// lets it go again and an empty cell changes nothing.
TEST_F(WarehouseTest, APressOnACellHangsItsItemAtThePointer)
{
    for (uint64_t i = 0; i < 9; ++i) warehouse->BuildItemList(WarehouseRecord(0, 100 + i, 7100, 1));
    warehouse->SetItemList();
    IItemWindow* items = faces::Window<&IItemWindows::ItemWindow>();
    ASSERT_NE(items, nullptr);
    const int x0 = (1024 - 720) / 2, h = 768;
    const auto cell = [&](int column, int row, int dx = 15) { return At(x0 + 457 + 32 * column + dx, h - 396 + 32 * row + 15); };
    const auto picked = [&] {
        int source = 0;
        const CItem* item = items->GetPickedStoreItem(source);
        return source == 4 ? item : nullptr;
    };
    warehouse->WndProc(WM_LBUTTONDOWN, 0, cell(1, 1));
    ASSERT_NE(warehouse->GetPickedItem(), nullptr);
    EXPECT_EQ(warehouse->GetPickedItem(), warehouse->GetItem(8)) << "row 1, column 1 shows the ninth item";
    EXPECT_EQ(picked(), warehouse->GetItem(8));
    warehouse->WndProc(WM_LBUTTONDOWN, 0, cell(4, 1));
    EXPECT_EQ(warehouse->GetPickedItem(), warehouse->GetItem(8)) << "an empty cell changes nothing";
    warehouse->WndProc(WM_LBUTTONDOWN, 0, cell(0, 0, 31));
    EXPECT_EQ(warehouse->GetPickedItem(), nullptr) << "the gap lets it go";
    EXPECT_EQ(picked(), nullptr);
    warehouse->WndProc(WM_LBUTTONDOWN, 0, cell(0, 0));
    warehouse->RemoveItem(warehouse->GetItem(0)->UniqueNumber);
    EXPECT_EQ(picked(), nullptr) << "an item that leaves the list leaves the pointer";
}
} // namespace

#pragma once
// The lucky machine in the city screen: coin and prize definitions, two lucky-machine buildings
// (one machine; two machines, one of them with a single reel) and the server's answers to a spin.

#include "ShopFixture.h"

#include "handlers/ItemStoreHandlers.h"
#include "handlers/CharacterStatusHandlers.h"
#include "handlers/ItemUseHandlers.h"
#include "support/NullDevice.h"
#include "windows/items/EquipWindow.h"
#include "windows/items/InventoryWindow.h"
#include "windows/items/ItemWindow.h"
#include "windows/shops/LuckyMachineWindow.h"

namespace lucky_test
{
using Bytes = std::vector<uint8_t>;

constexpr uint32_t kCoin = 7100000;      // countable, accepted by machines 5 and 7
constexpr uint32_t kPlainCard = 7100001; // countable, not a coin
constexpr uint32_t kOtherCoin = 7100002; // a coin no machine here takes
constexpr uint32_t kPrizeGun = 7100100;
constexpr uint32_t kPrizeCards = 7100101; // countable
constexpr uint32_t kJackpot = 7100102;
constexpr uint32_t kNoDefinition = 7100199;
constexpr int32_t kBrokenPrizeKey = 6; // its table names an item the content lacks
constexpr int32_t kSingleBuilding = 42; // machine 5, three reels
constexpr int32_t kPairBuilding = 43;   // machine 6 (one reel) and machine 7 (three reels)
constexpr int32_t kPrizeKey = 5;
constexpr uint64_t kCoinUnique = 0x5000;
constexpr uint32_t kCoinFlag = 0x40000;

inline LUCKY_MACHINE_INFO Machine(int32_t building, uint8_t reels, int32_t machine, uint32_t coin, const char* text)
{
    LUCKY_MACHINE_INFO info{};
    std::memcpy(info.Carried0 + 4, &building, 4);
    info.Carried0[8] = reels;
    std::memcpy(info.Carried0 + 12, &machine, 4);
    std::memcpy(info.Carried0 + 16, &coin, 4);
    info.MachineNum = 1; // the image number: the sample art's "1_0" to "1_6"
    std::memcpy(info.Carried28, text, std::strlen(text));
    return info;
}

inline LUCKY_PRIZE_INFO Prize(int32_t key, uint32_t item, uint16_t jackpot = 0)
{
    LUCKY_PRIZE_INFO prize{};
    prize.MachineKey = key;
    prize.PrizeItemNum = static_cast<int32_t>(item);
    std::memcpy(prize.Carried12 + 20, &jackpot, 2);
    return prize;
}

inline COmiWriter LuckyOmi()
{
    std::vector<ITEM_INFO> items = shop_test::Definitions();
    ITEM_INFO coin = shop_test::Definition(kCoin, 20, 0xFFFF, 1, 10, 0, "幸运币");
    coin.Flags = kCoinFlag;
    ITEM_INFO other = shop_test::Definition(kOtherCoin, 20, 0xFFFF, 1, 10, 0, "旧币");
    other.Flags = kCoinFlag;
    items.insert(items.end(), {coin, other, shop_test::Definition(kPlainCard, 20, 0xFFFF, 1, 10, 0, "卡"),
                               shop_test::Definition(kPrizeGun, 0, 0xFFFF, 1, 10, 0, "奖枪"),
                               shop_test::Definition(kPrizeCards, 20, 0xFFFF, 1, 10, 0, "奖卡"),
                               shop_test::Definition(kJackpot, 0, 0xFFFF, 1, 10, 0, "大奖")});
    // Machine 5 is listed twice in a row, as the cache lists a machine per prize row.
    const std::vector<LUCKY_MACHINE_INFO> machines = {
        Machine(kSingleBuilding, 3, 5, kCoin, "三轮"), Machine(kSingleBuilding, 3, 5, kCoin, "三轮"),
        Machine(kPairBuilding, 1, 6, kCoin, "一轮"), Machine(kPairBuilding, 9, 7, kCoin, "多轮")};
    const std::vector<LUCKY_PRIZE_INFO> prizes = {Prize(kPrizeKey, kPrizeGun), Prize(kBrokenPrizeKey, kNoDefinition),
                                                  Prize(kPrizeKey, kPrizeCards), Prize(kPrizeKey, kJackpot, 1),
                                                  Prize(kBrokenPrizeKey, kPrizeGun)};
    COmiWriter writer;
    writer.AddBlock(OMI_ITEM_INFO, items).AddBlock(OMI_LUCKY_PRIZE_INFO, prizes).AddBlock(OMI_LUCKY_MACHINE_INFO, machines);
    return writer;
}

// One reel's result as the spin's answer carries it.
inline Bytes ReelResult(int16_t reel, int32_t key, int32_t item)
{
    LUCKY_REEL_RESULT result{};
    result.ReelNumber = reel;
    result.PrizeKey = key;
    result.ItemNumber = item;
    Bytes bytes(sizeof(result));
    std::memcpy(bytes.data(), &result, sizeof(result));
    return bytes;
}

class LuckyMachineTest : public shop_test::ShopTest
{
protected:
    void SetUp() override
    {
        ShopTest::SetUp();
        // The buttons hit-test by the size of their pictures, which a device's textures give.
        ASSERT_EQ(device.created, D3D_OK);
        app.SetDevice(device.device);
        dir.writeFile("Res-Tex/omi.tex", LuckyOmi().Bytes());
        cache.LoadExisting();
        ASSERT_TRUE(cache.loaded);
        Put(kCoinUnique, kCoin, 20, 100, 3);
        Put(kCoinUnique + 1, kPlainCard, 20, 101, 2);
        Put(kCoinUnique + 2, kOtherCoin, 20, 102, 1);
    }
    void TearDown() override
    {
        city->BuildingCommand(2);
        ui->DeleteCityWindow();
        app.SetDevice(nullptr);
        orv::FreezeClock(false);
        ShopTest::TearDown();
    }
    CLuckyMachineWindow* EnterMachine(int32_t building)
    {
        city->EnterBuilding(BuildingBody(building, CITY_BUILDING_LUCKY_MACHINE, "幸运机器"));
        TakeSent(1);
        return dynamic_cast<CLuckyMachineWindow*>(city->GetBuildingWindow(CITY_BUILDING_LUCKY_MACHINE));
    }
    CItemWindow* Items() { return dynamic_cast<CItemWindow*>(faces::Window<&IItemWindows::ItemWindow>()); }
    // Drags the store item onto the machine's coin slot.
    void DropOnSlot(CLuckyMachineWindow& lucky, uint64_t unique)
    {
        ITEM_SLOT slot;
        slot.pItem = store.FindItemByUID(unique);
        Items()->PickUpItem(nullptr, nullptr);
        Items()->PickUpItem(&slot, nullptr);
        lucky.WndProc(WM_LBUTTONUP, 0, Point(kX0 + 575, kH - 265));
    }
    static LPARAM StartButton() { return Point(kX0 + 636, kH - 231); }
    static LPARAM TakeButton() { return Point(kX0 + 479, kH - 231); }
    // The server's answer to the spin, as the dispatcher hands it on.
    void AnswerSpin(std::initializer_list<Bytes> results)
    {
        Bytes body;
        for (const Bytes& result : results) body.insert(body.end(), result.begin(), result.end());
        app.GetHandlers().ItemUse().FieldSocketItemUseLuckyItemOK(body);
    }
    // Frames of 1/60 s until every reel stopped; false after a minute of game time.
    bool SpinOut(CLuckyMachineWindow& lucky)
    {
        orv::FreezeClock(true);
        app.StepFrame(16);
        for (int frame = 0; frame < 3600 && lucky.GetState() == LUCKY_STATE_SPINNING; ++frame)
        {
            app.StepFrame(16);
            lucky.Tick();
        }
        return lucky.GetState() == LUCKY_STATE_STOPPED;
    }
    // Seventy more stacks take the inventory past one page (a premium card makes room for them),
    // which shows its first page.
    CInventoryWindow& FillInventoryPastOnePage()
    {
        Bytes card(36, 0);
        card[0] = 1;
        app.GetHandlers().CharacterStatus().FieldSocketCharacterCashPremiumCardInfo(card);
        for (int32_t i = 0; i < 70; ++i) Put(0x7000 + static_cast<uint64_t>(i), kPlainCard, 20, 110 + i);
        Items()->RebuildInventory();
        CInventoryWindow& inventory = *Items()->GetInventoryWindow();
        inventory.SetScrollRange(inventory.GetScrollRange());
        return inventory;
    }
    int32_t StoreCount(uint64_t unique) const
    {
        const CItem* item = store.FindItemByUID(unique);
        return item ? item->CurrentCount : -1;
    }

    orv::test::NullDevice device;
};
} // namespace lucky_test

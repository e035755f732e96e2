#pragma once
// The personal shop's windows against the scripted test server: the item windows' fixture with
// listable sample items, a scene holding the other pilots by client index, and the notices the
// windows opened.

#include "windows/items/ItemWindowFixture.h"

#include "world/OtherGear.h"
#include "world/Scene.h"
#include "windows/bazaar/BazaarWindow.h"

#include <string>
#include <utility>
#include <vector>

namespace bazaar_test
{
using namespace item_test;

constexpr uint32_t kListableFlag = 0x2000;
constexpr uint32_t kBazaarGun = 7001000, kBazaarPotion = 7100000, kBazaarBare = 7101200;
constexpr uint16_t kOwnerIndex = 0x0123, kBuyerIndex = 0x0456;

class BazaarTest : public ItemWindowTest
{
protected:
    void SetUp() override
    {
        ItemWindowTest::SetUp();
        std::vector<ITEM_INFO> items = ItemSampleDefinitions();
        // Everything may be listed except the bare armour.
        for (ITEM_INFO& info : items)
            if (info.ItemNum != kBazaarBare) info.Flags = kListableFlag;
        cache.Load(COmiWriter().AddBlock(OMI_ITEM_INFO, items));
        ASSERT_TRUE(cache.loaded);
        AddPilot(kOwnerIndex, "Merchant");
        AddPilot(kBuyerIndex, "Buyer");
        TakeFaceCalls();
    }

    void AddPilot(uint16_t index, const char* name)
    {
        OTHER_GEAR_RECORD record{};
        record.ClientIndex = index;
        record.Forward[2] = 1;
        record.Up[1] = 1;
        std::memcpy(record.CharacterName, name, std::strlen(name));
        uint32_t low = 0, high = 0;
        world.m_OtherGears[index] = new COtherGear(reinterpret_cast<const uint8_t*>(&record), low, high);
    }

    // The notice boxes opened since the last call: (text, type).
    std::vector<std::pair<std::string, int>> Boxes()
    {
        std::vector<std::pair<std::string, int>> boxes;
        for (const FACE_CALL& call : TakeFaceCalls())
            if (call.name == "IMessageBoxes::AddMessageBox") boxes.emplace_back(call.args[0], std::stoi(call.args[1]));
        return boxes;
    }

    static ItemBytes SellRecord(uint32_t number, int32_t count, int32_t price, uint64_t unique, int32_t prefix = 0)
    {
        BAZAAR_SELL_RECORD record{};
        record.ItemNum = static_cast<int32_t>(number);
        record.Count = count;
        record.Price = price;
        record.UniqueNumber = unique;
        record.PrefixCodeNum = prefix;
        ItemBytes bytes(sizeof(record));
        std::memcpy(bytes.data(), &record, sizeof(record));
        return bytes;
    }
    static ItemBytes BuyRecord(int32_t entry, uint32_t number, int32_t count, int32_t price)
    {
        const BAZAAR_BUY_RECORD record{entry, static_cast<int32_t>(number), count, price};
        ItemBytes bytes(sizeof(record));
        std::memcpy(bytes.data(), &record, sizeof(record));
        return bytes;
    }
    // A deal answer: the other party, the buy entry (sales) or the unique number (purchases), the amount.
    static ItemBytes Deal(uint16_t party, int32_t entry, uint64_t unique, int32_t amount)
    {
        return ItemCat({ItemLe(party), ItemLe(uint16_t{0}), ItemLe(entry), ItemLe(unique), ItemLe(amount), ItemLe(0u)});
    }
    // A key press as the keyboard sends it: the scan code in bits 16 to 23.
    static LPARAM Key(int digit)
    {
        static constexpr int kScan[10] = {0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A};
        return static_cast<LPARAM>(kScan[digit]) << 16 | 1;
    }
    // A point in interface coordinates relative to the shop's band: L = (1024 - 720) / 2, H = 768.
    static LPARAM At(int fromLeft, int fromBottom) { return MAKELPARAM(152 + fromLeft, 768 - fromBottom); }

    CScene world;
};
} // namespace bazaar_test

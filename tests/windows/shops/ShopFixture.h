#pragma once
// The shop family in the city screen against the scripted test server: a few item definitions in
// the static-data cache, the own item store, the system lines, the building records and the shop
// list bodies the server sends, and the pointer positions of the building windows' parts.

#include "windows/city/CityFixture.h"

#include "data/InfoRecords.h"
#include "data/Item.h"
#include "data/ItemStore.h"
#include "support/NullItemStoreHost.h"
#include "faces/ItemWindows.h"
#include "faces/MessageBoxes.h"
#include "faces/SocialWindows.h"
#include "interface/MessageBox.h"
#include "handlers/ServerHandlers.h"
#include "handlers/ShopHandlers.h"
#include "support/InfoCacheFixture.h"
#include "ui/MessageList.h"
#include "windows/shops/ShopItem.h"

#include <initializer_list>

namespace shop_test
{
using Bytes = std::vector<uint8_t>;

// Item numbers of the fixture's definitions.
constexpr uint32_t kGun = 8001;        // kind 0, every gear type, level 10, 250 SPI
constexpr uint32_t kAmmo = 8002;       // kind 23 (countable), B gear, level 5
constexpr uint32_t kWing = 8003;       // kind 1, M gear, level 1
constexpr uint32_t kMedal = 8010;      // kind 1, B gear, 500 war points
constexpr uint32_t kOldGun = 8020;     // kind 0, 1000 SPI: sells for 200
constexpr uint32_t kCashBox = 8100;    // kind 1, 300 cash, 5 pieces a pack, level 30
constexpr uint32_t kCashPlain = 8101;  // kind 1, 100 cash, cannot be given
constexpr uint32_t kUnknown = 9999;    // no definition
constexpr uint32_t kCashArmour = 8300; // kind 16, every gear type; its cash colours are 8301 (M gear) and 8302 (B gear)
constexpr uint32_t kSkillBase = 1230;  // 1230 to 1233: an attack skill's levels, 1233 at level 50
constexpr uint32_t kSkillOtherGear = 1341;
constexpr uint32_t kSupportSkills = 2000; // 2001, 2011, ... 2091

inline ITEM_INFO Definition(uint32_t number, uint8_t kind, uint16_t gear, uint8_t level, uint32_t price,
                            uint32_t special, const char* name)
{
    ITEM_INFO info{};
    info.ItemNum = number;
    info.Kind = kind;
    std::memcpy(info.ItemName, name, std::strlen(name));
    info.ReqUnitKind = gear;
    info.Value72 = level;
    info.PiecesPerUnit = 1;
    info.Price = price;
    std::memcpy(info.Carried108, &special, sizeof(special));
    info.ImageNum = number;
    return info;
}

inline std::vector<ITEM_INFO> Definitions()
{
    std::vector<ITEM_INFO> items = {
        Definition(kGun, 0, 0xFFFF, 10, 250, 0, "Gun"),
        Definition(kAmmo, 23, 0x000F, 5, 40, 0, "Ammo"),
        Definition(kWing, 1, 0x00F0, 1, 900, 0, "Wing"),
        Definition(kMedal, 1, 0x000F, 1, 70, 500, "Medal"),
        Definition(kOldGun, 0, 0x000F, 1, 1000, 0, "OldGun"),
        Definition(kCashBox, 1, 0, 30, 0, 300, "Box"),
        Definition(kCashPlain, 1, 0, 1, 0, 100, "Plain"),
        Definition(kCashArmour, 16, 0xFFFF, 1, 500, 0, "Armour"),
        Definition(kCashArmour + 1, 17, 0x00F0, 1, 0, 50, "Red"),
        Definition(kCashArmour + 2, 17, 0x000F, 1, 0, 50, "Blue"),
    };
    for (ITEM_INFO& info : items)
        if (info.ItemNum == kCashArmour + 1 || info.ItemNum == kCashArmour + 2) info.Flags = 0x10000; // cash colours
    // Skills: a base's levels 0 to 3 (M gear), an A-gear defence skill, ten support skills.
    for (uint32_t level = 0; level <= 3; ++level)
        items.push_back(Definition(kSkillBase + level, 50, 0x00F0, level == 3 ? 50 : static_cast<uint8_t>(level * 5), 300, 0, "Skill"));
    items.push_back(Definition(kSkillOtherGear, 51, 0x0F00, 1, 300, 0, "Shield"));
    for (uint32_t base = 0; base < 10; ++base)
        items.push_back(Definition(kSupportSkills + base * 10 + 1, 52, 0x00F0, 1, 100, 0, "Support"));
    items[1].PiecesPerUnit = 100;
    items[5].PiecesPerUnit = 5;
    items[6].Flags = 0x20000;
    return items;
}

// One SHOP_ITEM as the server sends it.
inline Bytes Record(uint32_t number, uint32_t price, uint8_t kind, uint16_t unit = 1, uint8_t placement = 0,
                    int32_t stock = -1)
{
    SHOP_ITEM item{};
    item.ItemNum = number;
    std::snprintf(item.ItemName, sizeof(item.ItemName), "item%u", number);
    item.MinTradeQuantity = unit;
    item.Price = price;
    item.Kind = kind;
    item.CashShopIndex = placement;
    item.RemainCount = stock;
    Bytes bytes(sizeof(item));
    std::memcpy(bytes.data(), &item, sizeof(item));
    return bytes;
}

// T_FC_SHOP_PUT_ITEM: the byte length of the records, then the records.
inline Bytes PutItemBody(std::initializer_list<Bytes> records)
{
    Bytes all;
    for (const Bytes& record : records) all.insert(all.end(), record.begin(), record.end());
    const uint16_t length = static_cast<uint16_t>(all.size());
    Bytes body(2);
    std::memcpy(body.data(), &length, 2);
    body.insert(body.end(), all.begin(), all.end());
    return body;
}

class ShopTest : public CityTest
{
protected:
    static constexpr int kX0 = (1024 - 720) / 2;
    static constexpr int kH = 768;
    static constexpr int32_t kBuilding = 42;

    void SetUp() override
    {
        CityTest::SetUp();
        // The cache reads the content folder the interface test set up.
        dir.writeFile("Res-Tex/omi.tex", COmiWriter().AddBlock(OMI_ITEM_INFO, Definitions()).Bytes());
        cache.LoadExisting();
        ASSERT_TRUE(cache.loaded);
        app.SetMessageList(&messages);
        gear.Pilot().Record().UnitKind = 0x00F0; // an M-type pilot
        if (IItemWindows* items = faces::Items()) items->SetMoney(100000);
    }
    void TearDown() override
    {
        app.SetMessageList(nullptr);
        CityTest::TearDown();
    }

    // Enters a building of that kind from the field, with that tax; the entry answer is taken.
    template <class Window>
    Window* Enter(uint8_t kind, float tax = 0.0f, size_t requests = 1)
    {
        Bytes body = BuildingBody(kBuilding, kind, "shop");
        std::memcpy(body.data() + BUILDING_RECORD_SIZE, &tax, sizeof(tax));
        city->EnterBuilding(body);
        entry = TakeSent(requests);
        return dynamic_cast<Window*>(city->GetBuildingWindow(kind));
    }
    void Goods(std::initializer_list<Bytes> records)
    {
        app.GetHandlers().Shop().FieldSocketShopPutItem(PutItemBody(records));
        app.GetHandlers().Shop().FieldSocketShopPutItemDone({});
    }

    // The system lines added since the last call, as the chat window took them.
    std::vector<std::string> Lines()
    {
        std::vector<std::string> lines;
        const IChatWindow* chat = faces::Window<&ISocialWindows::ChatWindow>();
        if (!chat) return lines;
        for (size_t i = linesSeen; i < chat->GetLineCount(); ++i) lines.push_back(chat->GetLine(i).text);
        linesSeen = chat->GetLineCount();
        return lines;
    }
    IMessageBoxes* Boxes() { return faces::Hud()->MessageBoxes(); }
    // Types the text into the top box (its caret last) and confirms it.
    void Answer(const char* typed)
    {
        Boxes()->ForEachOpenBox([&](CMessageBox& box) { box.SetInputText(typed); });
        Boxes()->ConfirmTopBox(0);
    }
    CItem& Put(uint64_t unique, uint32_t number, uint8_t kind, int32_t position, int32_t count = 1)
    {
        ITEM_INSTANCE record{};
        record.Kind = kind;
        record.UniqueNumber = unique;
        record.ItemNum = number;
        record.CurrentCount = count;
        record.ItemWindowIndex = position;
        record.Wear = position < POS_INVENTORY_START ? 1 : 0;
        store.PutItem(std::make_unique<CItem>(record));
        return *store.FindItemByUID(unique);
    }

    // The building shop's parts for the pointer: row i, its plus and minus, tab t, the buttons.
    static LPARAM Row(int i) { return Point(kX0 + 520, kH - 400 + 36 * i); }
    static LPARAM Plus(int i) { return Point(kX0 + 681, kH - 403 + 36 * i); }
    static LPARAM Minus(int i) { return Point(kX0 + 681, kH - 390 + 36 * i); }
    static LPARAM Tab(int t) { return Point(kX0 + 465 + 60 * t, kH - 424); }
    static LPARAM BuyButton() { return Point(kX0 + 657, kH - 216); }
    static LPARAM CancelButton() { return Point(kX0 + 694, kH - 216); }
    static LPARAM OnList() { return Point(kX0 + 560, kH - 300); }
    void Press(CUIWindow& window, LPARAM at)
    {
        window.WndProc(WM_LBUTTONDOWN, 0, at);
        window.WndProc(WM_LBUTTONUP, 0, at);
    }
    // A digit key of the top row, as the keyboard's scan code gives it.
    static LPARAM Digit(int digit) { return static_cast<LPARAM>(((digit == 0 ? 0x0B : digit + 1) << 16) | 1); }

    CInfoCacheFixture cache;
    CMessageList messages;
    CNullItemStoreHost storeHost;
    CItemStore store{storeHost};
    std::vector<Bytes> entry;
    size_t linesSeen = 0;
};
} // namespace shop_test

// No item is lost or changed by a move: generated sequences of the pilot's item moves in the city
// (inventory and warehouse, a trade, the personal shop, both laboratories, the item shop) run
// against a model of the server, whose answers, refusals and deletes reach the client as field
// messages. The windows and the marked-item queue ask as the player's input makes them, and each
// request is read as the server got it. After every step, and between the messages of a warehouse
// move, each item the server holds lies in exactly one place of the client (a stack may be split
// between the inventory and one window) with its whole record, and no item the server deleted is
// shown anywhere.
#include "windows/shops/ShopFixture.h"

#include "data/GameRules.h"
#include "data/ItemKind.h"
#include "data/ParamFactor.h"
#include "faces/CityWindows.h"
#include "handlers/DispatchedMessage.h"
#include "handlers/ItemOperationQueues.h"
#include "net/ErrorCodes.h"
#include "platform/ByteReader.h"
#include "platform/Clock.h"
#include "windows/shops/ShopWindow.h"
#include "windows/bazaar/BazaarOwnerWindow.h"
#include "windows/items/ItemWindow.h"
#include "windows/trade/LabWindow.h"
#include "windows/trade/TradeWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace
{
using namespace shop_test;

// The moved items: non-countable gear, stacks and the mixing result.
constexpr uint32_t kMovedGun = 8501, kMovedArmour = 8502, kMovedAmmo = 8503, kMovedPotion = 8504;
constexpr uint32_t kMovedCard = 8505, kMovedIngot = 8506, kPeerGun = 8507;
constexpr uint32_t kListable = 0x2000;
constexpr uint32_t kPeer = 77;
constexpr uint8_t kStorageWarehouse = 1;
constexpr int32_t kLabBuilding = 60, kMixBuilding = 61, kWarehouseBuilding = 62, kShopBuilding = 63;
constexpr int kLabCountBox = 44;
constexpr uint64_t kMovedMoney = 0x7000000001;
constexpr int64_t kStartMoney = 100000;

std::vector<ITEM_INFO> MovedDefinitions()
{
    std::vector<ITEM_INFO> items = Definitions();
    const auto add = [&](uint32_t number, uint8_t kind, const char* name)
    {
        ITEM_INFO info = Definition(number, kind, 0xFFFF, 1, 100, 0, name);
        info.Flags = kListable;
        items.push_back(info);
        return &items.back();
    };
    add(kMovedGun, 0, "Gun");
    add(kMovedArmour, 16, "Armour");
    add(kMovedAmmo, 23, "Ammo");
    add(kMovedPotion, 18, "Potion");
    ITEM_INFO* card = add(kMovedCard, 21, "Card");
    card->ParamKind[0] = 2; // the enchantment a card gives
    card->ParamValue[0] = 5.0f;
    add(kMovedIngot, 19, "Ingot");
    add(kPeerGun, 0, "PeerGun");
    return items;
}

// What the client must show of one item the server holds.
struct MOVE_SERVER_ITEM
{
    ITEM_INSTANCE record{};        // as the server sent it; the count is the server's whole count
    float time = 0.0f;             // the running time the client counts in the item
    std::vector<int32_t> enchants; // in the order the server gave them
    bool warehouse = false;
};

// One place of the client that holds (a part of) an item.
struct MOVE_HOLDING
{
    std::string place;
    const CItem* item;
    bool warehouse;
};

std::vector<uint8_t> ServerBytes(const void* data, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    return {bytes, bytes + size};
}

template <class... T>
std::vector<uint8_t> ServerBody(const T&... values)
{
    std::vector<uint8_t> body;
    (
        [&]
        {
            const std::vector<uint8_t> part = ServerBytes(&values, sizeof(values));
            body.insert(body.end(), part.begin(), part.end());
        }(),
        ...);
    return body;
}

std::vector<uint8_t> ServerRecord(const ITEM_INSTANCE& record)
{
    return ServerBytes(&record, ITEM_INSTANCE_WIRE_SIZE);
}

std::vector<uint8_t> ServerParts(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> all;
    for (const std::vector<uint8_t>& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The differences of a client's item from what the server gave, named; empty when whole.
std::string MoveDifferences(const CItem& client, const MOVE_SERVER_ITEM& expected)
{
    CItem reference(expected.record);
    reference.Value68 = expected.time;
    for (int32_t enchant : expected.enchants) reference.AddEnchant(enchant);
    const ITEM_INSTANCE a = client.GetRecord(), b = reference.GetRecord();
    std::string out;
    const auto field = [&](const char* name, bool same)
    {
        if (!same) out += std::string(name) + " ";
    };
    field("kind", a.Kind == b.Kind);
    field("number", a.ItemNum == b.ItemNum);
    field("value24", a.Value24 == b.Value24);
    field("value28", a.Value28 == b.Value28);
    field("worn", a.Wear == b.Wear);
    field("value44", a.Value44 == b.Value44);
    field("prefix", a.PrefixCodeNum == b.PrefixCodeNum);
    field("suffix", a.SuffixCodeNum == b.SuffixCodeNum);
    field("value56", a.Value56 == b.Value56);
    field("colour", a.ColorItemNum == b.ColorItemNum);
    field("shape", a.ShapeItemNum == b.ShapeItemNum);
    field("first-date", std::memcmp(&a.FirstTime, &b.FirstTime, sizeof(a.FirstTime)) == 0);
    field("second-date", std::memcmp(&a.SecondTime, &b.SecondTime, sizeof(a.SecondTime)) == 0);
    field("time", client.Value68 == reference.Value68);
    field("enchant-count", client.GetEnchantCount() == reference.GetEnchantCount());
    const PARAM_FACTOR* own = client.GetEnchantBlock();
    const PARAM_FACTOR* want = reference.GetEnchantBlock();
    field("enchantments",
          (!own && !want) || (own && want && std::memcmp(own, want, sizeof(PARAM_FACTOR)) == 0));
    return out;
}

enum class MoveMode
{
    Idle,
    Warehouse,
    EnchantLab,
    MixingLab,
    ItemShop,
    Trade,
    PersonalShop,
};

class ItemMoves : public ShopTest
{
protected:
    void SetUp() override
    {
        ShopTest::SetUp();
        dir.writeFile("Res-Tex/omi.tex", COmiWriter().AddBlock(OMI_ITEM_INFO, MovedDefinitions()).Bytes());
        cache.LoadExisting();
        ASSERT_TRUE(cache.loaded);
        // Both laboratories, the warehouse and the item shop exist from here on, as once entered.
        for (const auto& [number, kind] : kBuildings)
        {
            Enter(number, kind);
            city->CloseBuilding(2);
        }
        ASSERT_NE(Lab(CITY_BUILDING_LABORATORY), nullptr);
        ASSERT_NE(Lab(CITY_BUILDING_MIXING_LAB), nullptr);
        ASSERT_NE(faces::City()->WarehouseWindow(), nullptr);
        ASSERT_NE(Trade(), nullptr);
        ASSERT_NE(Shop(), nullptr);
        faces::Items()->SetMoneyUniqueNumber(kMovedMoney);
        // The marked items go out on the clock: only the steps move it.
        orv::FreezeClock(true);
    }
    void TearDown() override
    {
        orv::FreezeClock(false);
        ShopTest::TearDown();
    }

    static constexpr std::pair<int32_t, uint8_t> kBuildings[] = {
        {kLabBuilding, CITY_BUILDING_LABORATORY},
        {kMixBuilding, CITY_BUILDING_MIXING_LAB},
        {kWarehouseBuilding, 13},
        {kShopBuilding, 0},
    };

    void Enter(int32_t number, uint8_t kind) { city->EnterBuilding(BuildingBody(number, kind, "building")); }
    CLabWindow* Lab(int kind) const { return dynamic_cast<CLabWindow*>(city->GetBuildingWindow(kind)); }
    static CTradeWindow* Trade()
    {
        return dynamic_cast<CTradeWindow*>(faces::Window<&IShopWindows::TradeWindow>());
    }
    CShopWindow* Shop() const { return dynamic_cast<CShopWindow*>(city->GetBuildingWindow(0)); }
    static CBazaarOwnerWindow* PersonalShop()
    {
        return dynamic_cast<CBazaarOwnerWindow*>(faces::Window<&IShopWindows::BazaarWindow>());
    }
    void Send(uint16_t type, const std::vector<uint8_t>& body)
    {
        DispatchField(app.GetHandlers(), type, body);
    }
    // The body of the next request of that type the client sent, those before it passed over;
    // empty when it sent none.
    std::vector<uint8_t> Sent(uint16_t type)
    {
        for (std::vector<Bytes> fresh = TakeSent(1); !fresh.empty(); fresh = TakeSent(1))
            for (const Bytes& message : fresh)
                if (message.size() >= 2 && (message[0] | message[1] << 8) == type)
                    return {message.begin() + 2, message.end()};
        return {};
    }
    CItemOperationQueues& Queues() { return app.GetHandlers().GetItemOperationQueues(); }

    // Every place of the client that holds the item of that unique number.
    std::vector<MOVE_HOLDING> Holdings(uint64_t unique)
    {
        std::vector<MOVE_HOLDING> holdings;
        if (const CItem* item = store.FindItemByUID(unique)) holdings.push_back({"inventory", item, false});
        if (const CItem* item = faces::City()->WarehouseWindow()->FindItem(unique))
            holdings.push_back({"warehouse", item, true});
        const CTradeWindow* trade = Trade();
        for (size_t i = 0; i < trade->GetOwnItemCount(); ++i)
            if (trade->GetOwnItem(i)->UniqueNumber == unique)
                holdings.push_back({"trade", trade->GetOwnItem(i), false});
        if (const CBazaarOwnerWindow* shop = PersonalShop())
            for (const BAZAAR_OWNER_ROW& row : shop->GetRows())
                if (row.Registered && row.Item && row.Item->UniqueNumber == unique)
                    holdings.push_back({"personal shop", row.Item.get(), false});
        for (const int kind : {CITY_BUILDING_LABORATORY, CITY_BUILDING_MIXING_LAB})
        {
            const CLabWindow* lab = Lab(kind);
            const std::string name = kind == CITY_BUILDING_LABORATORY ? "enchant lab" : "mixing lab";
            if (const CItem* item = lab->FindPlacedItem(unique))
                holdings.push_back({name + " grid", item, false});
            if (const CItem* item = lab->FindItem(unique))
                holdings.push_back({name + " answer", item, false});
        }
        return holdings;
    }

    // The first fault of the client's places against the server, or empty.
    std::string Fault()
    {
        for (const auto& [unique, expected] : server)
        {
            const std::vector<MOVE_HOLDING> holdings = Holdings(unique);
            const std::string name = "item " + std::to_string(unique);
            if (holdings.empty()) return name + " is lost";
            if (!IsCountableItemKind(expected.record.Kind) && holdings.size() > 1)
                return name + " is in " + holdings[0].place + " and " + holdings[1].place;
            int64_t count = 0;
            for (const MOVE_HOLDING& holding : holdings)
            {
                count += holding.item->CurrentCount;
                if (holding.warehouse != expected.warehouse) return name + " is in the " + holding.place;
                if (const std::string changed = MoveDifferences(*holding.item, expected); !changed.empty())
                    return name + " in the " + holding.place + " changed: " + changed;
            }
            if (count != expected.record.CurrentCount)
                return name + " counts " + std::to_string(count) + ", the server " +
                       std::to_string(expected.record.CurrentCount);
        }
        for (uint64_t unique : deleted)
            if (const std::vector<MOVE_HOLDING> holdings = Holdings(unique); !holdings.empty())
                return "item " + std::to_string(unique) + ", deleted by the server, shows in the " +
                       holdings[0].place;
        return {};
    }

    friend class MoveSequence;

    // The server's side of a sequence.
    std::map<uint64_t, MOVE_SERVER_ITEM> server;
    std::set<uint64_t> deleted;
};

// A generated sequence of moves with the server's answers, checked after every step.
class MoveSequence
{
public:
    MoveSequence(ItemMoves& fixture, CItemStore& store, CCityWindow& city, CInterface& ui, uint32_t seed)
        : m_Test(fixture), m_Store(store), m_City(city), m_Ui(ui), m_Random(seed),
          m_nNextUnique((uint64_t{seed} + 1) << 32)
    {
    }

    // Runs the steps; the first fault found ends the sequence with the steps that led to it.
    std::string Run(int steps);

    // How often each flow ran, over all sequences.
    static std::map<std::string, int>& Coverage()
    {
        static std::map<std::string, int> seen;
        return seen;
    }

private:
    int Random(int below) { return static_cast<int>(m_Random() % static_cast<uint32_t>(below)); }
    int Between(int low, int high) { return low + Random(high - low + 1); }
    bool Chance(int percent) { return Random(100) < percent; }
    void Note(const std::string& step)
    {
        m_Log += step + "\n";
        ++Coverage()[step.substr(0, step.find(' '))];
    }

    void Populate();
    void SendList(uint8_t target, const std::vector<uint8_t>& records);
    void SendWarehouseList();
    ITEM_INSTANCE NewRecord(uint32_t number, uint8_t kind, int32_t count, bool warehouse);
    uint64_t Add(const ITEM_INSTANCE& record);
    void Delete(uint64_t unique);
    std::vector<uint64_t> Held(bool warehouse) const;
    std::vector<uint64_t> InStore(bool whole) const;
    int32_t StoreCount(uint64_t unique) const;
    uint64_t StackOf(uint32_t number, bool warehouse) const;
    template <class T>
    T Pick(const std::vector<T>& from)
    {
        return from[static_cast<size_t>(Random(static_cast<int>(from.size())))];
    }

    void Step();
    void Idle();
    void Warehouse();
    void AskMove(uint64_t unique, bool part, bool toWarehouse);
    void DepositMarked(std::vector<uint64_t> inventory);
    void ExpectMove(uint64_t unique, bool toWarehouse, int32_t count);
    void Refuse(uint16_t request, uint16_t code);
    void Transfer(uint64_t unique, int32_t moved, bool toWarehouse);
    // Checks the client between two messages of one step, the server's side already up to date.
    void CheckMidway(const char* after)
    {
        if (std::string fault = m_Test.Fault(); m_Fault.empty() && !fault.empty())
            m_Fault = std::string("after ") + after + ": " + fault;
    }
    void EnchantLab();
    void MixingLab();
    void Place(CLabWindow& lab, uint64_t unique);
    void ServerDeleteOnGrid(CLabWindow& lab);
    void ItemShop();
    void TradeStep();
    void OfferFromInventory(uint64_t unique);
    void PersonalShopStep();
    void Leave();
    void ServerDeleteAny();

    ItemMoves& m_Test;
    CItemStore& m_Store;
    CCityWindow& m_City;
    CInterface& m_Ui;
    std::mt19937 m_Random;
    uint64_t m_nNextUnique;
    MoveMode m_Mode = MoveMode::Idle;
    std::map<uint64_t, int32_t> m_Offers; // own offers of the running trade and their counts
    std::vector<ITEM_INSTANCE> m_PeerOffers;
    std::string m_Log;
    std::string m_Fault; // what the client sent wrongly during the step
};

ITEM_INSTANCE MoveSequence::NewRecord(uint32_t number, uint8_t kind, int32_t count, bool warehouse)
{
    ITEM_INSTANCE record{};
    record.Kind = kind;
    record.UniqueNumber = ++m_nNextUnique;
    record.ItemNum = number;
    record.CurrentCount = count;
    record.ItemWindowIndex = warehouse ? 0 : POS_FIRST_FREE_INVENTORY;
    record.Carried32 = warehouse ? kStorageWarehouse : 0;
    // Every field of the record is set, both dates and a running time among them.
    record.Value24 = Between(1, 900);
    record.Value28 = Between(1, 900);
    record.Value44 = static_cast<int16_t>(Between(1, 300));
    record.PrefixCodeNum = Between(0, 3) * 100;
    record.SuffixCodeNum = Between(0, 3) * 100 + 1;
    record.Value56 = Between(1, 50);
    record.ColorItemNum = Chance(50) ? 7009901 : 0;
    record.ShapeItemNum = Chance(30) ? static_cast<int32_t>(kMovedArmour) : 0;
    record.Value68 = Between(0, 86400);
    record.FirstTime.Set(2026, Between(1, 12), Between(1, 28), Between(0, 23), Between(0, 59),
                         Between(0, 59));
    record.SecondTime.Set(2027, Between(1, 12), Between(1, 28), Between(0, 23), Between(0, 59),
                          Between(0, 59));
    return record;
}

uint64_t MoveSequence::Add(const ITEM_INSTANCE& record)
{
    MOVE_SERVER_ITEM& item = m_Test.server[record.UniqueNumber];
    item.record = record;
    item.record.Carried32 = 0;
    item.time = static_cast<float>(record.Value68);
    item.warehouse = record.Carried32 != 0;
    return record.UniqueNumber;
}

void MoveSequence::Delete(uint64_t unique)
{
    m_Test.server.erase(unique);
    m_Test.deleted.insert(unique);
}

void MoveSequence::Populate()
{
    std::vector<uint8_t> inventory;
    const auto put = [&](uint32_t number, uint8_t kind, int32_t count, bool stored)
    {
        const ITEM_INSTANCE record = NewRecord(number, kind, count, stored);
        Add(record);
        const std::vector<uint8_t> wire = ServerRecord(record);
        if (!stored) inventory.insert(inventory.end(), wire.begin(), wire.end());
    };
    for (int i = 0; i < 16; ++i) put(i % 3 ? kMovedGun : kMovedArmour, i % 3 ? 0 : 16, 1, false);
    put(kMovedAmmo, 23, Between(2, 300), false);
    put(kMovedPotion, 18, Between(2, 40), false);
    put(kMovedCard, 21, Between(1, 12), false);
    put(kMovedIngot, 19, Between(2, 30), false);
    for (int i = 0; i < 3; ++i) put(kMovedGun, 0, 1, true);
    put(kMovedAmmo, 23, Between(1, 100), true);
    put(kMovedPotion, 18, Between(1, 20), true);
    SendList(0, inventory);
    // Enchantments, a time from the server, and the time the timed-item window counts on.
    for (auto& [unique, item] : m_Test.server)
    {
        if (IsCountableItemKind(item.record.Kind)) continue;
        for (int n = Random(3); n > 0; --n)
        {
            m_Test.Send(T_FC_ITEM_PUT_ENCHANT, ServerBody(unique, uint32_t{0}, int32_t{kMovedCard}));
            item.enchants.push_back(kMovedCard);
        }
        if (item.warehouse) continue;
        if (Chance(50))
        {
            const int32_t time = Between(1, 5000);
            m_Test.Send(T_FC_STORE_UPDATE_USINGITEM, ServerBody(unique, time, uint32_t{0}));
            item.record.Value68 = time;
            item.time = static_cast<float>(time);
        }
        if (Chance(50))
        {
            item.time += 0.25f * static_cast<float>(Between(1, 3));
            m_Store.FindItemByUID(unique)->Value68 = item.time;
        }
    }
    SendWarehouseList();
}

void MoveSequence::SendList(uint8_t target, const std::vector<uint8_t>& records)
{
    const std::vector<uint8_t> header = ServerBody(uint32_t{0}, target, uint8_t{0}, uint16_t{0});
    m_Test.Send(T_FC_STORE_PUT_ITEM_HEADER, header);
    m_Test.Send(T_FC_STORE_PUT_ITEM,
                ServerParts({ServerBody(static_cast<uint32_t>(records.size())), records}));
    m_Test.Send(T_FC_STORE_PUT_ITEM_DONE, header);
}

// The warehouse asks for its list whenever it opens: the records as the server keeps them, then
// their enchantments.
void MoveSequence::SendWarehouseList()
{
    std::vector<uint8_t> records;
    for (auto& [unique, item] : m_Test.server)
        if (item.warehouse)
        {
            ITEM_INSTANCE record = item.record;
            record.Carried32 = kStorageWarehouse;
            const std::vector<uint8_t> wire = ServerRecord(record);
            records.insert(records.end(), wire.begin(), wire.end());
            item.time = static_cast<float>(record.Value68);
        }
    SendList(kStorageWarehouse, records);
    for (const auto& [unique, item] : m_Test.server)
        if (item.warehouse)
            for (int32_t enchant : item.enchants)
                m_Test.Send(T_FC_ITEM_PUT_ENCHANT, ServerBody(unique, uint32_t{0}, enchant));
}

std::vector<uint64_t> MoveSequence::Held(bool warehouse) const
{
    std::vector<uint64_t> held;
    for (const auto& [unique, item] : m_Test.server)
        if (item.warehouse == warehouse) held.push_back(unique);
    return held;
}

// The inventory items the store holds (whole: all of them, no part elsewhere).
std::vector<uint64_t> MoveSequence::InStore(bool whole) const
{
    std::vector<uint64_t> held;
    for (const auto& [unique, item] : m_Test.server)
        if (!item.warehouse && StoreCount(unique) > 0 &&
            (!whole || StoreCount(unique) == item.record.CurrentCount))
            held.push_back(unique);
    return held;
}

int32_t MoveSequence::StoreCount(uint64_t unique) const
{
    const CItem* item = m_Store.FindItemByUID(unique);
    return item ? item->CurrentCount : 0;
}

// The server's stack of that item number in the inventory or the warehouse, or 0.
uint64_t MoveSequence::StackOf(uint32_t number, bool warehouse) const
{
    for (const auto& [unique, item] : m_Test.server)
        if (item.warehouse == warehouse && item.record.ItemNum == number &&
            IsCountableItemKind(item.record.Kind))
            return unique;
    return 0;
}

std::string MoveSequence::Run(int steps)
{
    Populate();
    if (std::string fault = m_Test.Fault(); !fault.empty()) return "after the item lists: " + fault;
    for (int i = 0; i < steps; ++i)
    {
        Step();
        if (!m_Fault.empty()) return m_Log + "then: " + m_Fault;
        if (std::string fault = m_Test.Fault(); !fault.empty()) return m_Log + "then: " + fault;
    }
    Leave();
    // The server takes every item back: nothing of the sequence may stay.
    for (const bool warehouse : {false, true})
        for (const uint64_t unique : Held(warehouse))
        {
            m_Test.Send(T_FC_STORE_DELETE_ITEM, ServerBody(unique, uint64_t{0}));
            Delete(unique);
        }
    if (std::string fault = m_Test.Fault(); !fault.empty()) return m_Log + "at the end: " + fault;
    return {};
}

void MoveSequence::Step()
{
    switch (m_Mode)
    {
    case MoveMode::Idle:
        Idle();
        break;
    case MoveMode::Warehouse:
        Warehouse();
        break;
    case MoveMode::EnchantLab:
        EnchantLab();
        break;
    case MoveMode::MixingLab:
        MixingLab();
        break;
    case MoveMode::ItemShop:
        ItemShop();
        break;
    case MoveMode::Trade:
        TradeStep();
        break;
    case MoveMode::PersonalShop:
        PersonalShopStep();
        break;
    }
}

void MoveSequence::Idle()
{
    const int choice = Random(7);
    if (choice < 4)
    {
        static constexpr MoveMode kModes[] = {MoveMode::EnchantLab, MoveMode::MixingLab, MoveMode::Warehouse,
                                              MoveMode::ItemShop};
        const auto& [number, kind] = ItemMoves::kBuildings[choice];
        m_Test.Enter(number, kind);
        m_Mode = kModes[choice];
        if (m_Mode == MoveMode::Warehouse) SendWarehouseList();
        Note("enter " + std::to_string(kind));
    }
    else if (choice == 4)
    {
        m_Test.Send(T_FC_TRADE_ACCEPT_TRADE_OK,
                    ServerParts({ServerBytes("Rival\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 20), ServerBody(kPeer)}));
        m_Mode = MoveMode::Trade;
        Note("trade-start");
    }
    else if (choice == 5)
    {
        ITEM_INFO skill{};
        skill.ParamKind[0] = BAZAAR_SKILL_PARAM_SELL;
        m_Ui.OpenBazaarOwnerWindow(skill);
        m_Mode = MoveMode::PersonalShop;
        Note("shop-open");
    }
    else
        ServerDeleteAny();
}

// The server deletes any item, also while a trade runs or the own shop is open. An offered item
// is not deleted for good: the trade keeps its copy for the server's trade-back count. A listed
// row of the own shop leaves only through a buyer's deal.
void MoveSequence::ServerDeleteAny()
{
    const std::vector<uint64_t> stored = Held(true);
    std::vector<uint64_t> inventory;
    const CBazaarOwnerWindow* shop = m_Mode == MoveMode::PersonalShop ? ItemMoves::PersonalShop() : nullptr;
    for (const uint64_t unique : Held(false))
        if ((!shop || !shop->FindShopItem(unique)) && !m_Offers.count(unique)) inventory.push_back(unique);
    const std::vector<uint64_t>& from =
        inventory.empty() || (Chance(30) && !stored.empty()) ? stored : inventory;
    if (from.empty()) return;
    const uint64_t unique = Pick(from);
    m_Test.Send(T_FC_STORE_DELETE_ITEM, ServerBody(unique, uint8_t{0}, uint8_t{0}, uint16_t{0}, uint32_t{0}));
    Delete(unique);
    Note((m_Mode == MoveMode::Trade ? "server-delete-in-trade " : "server-delete ") + std::to_string(unique));
}

void MoveSequence::Leave()
{
    switch (m_Mode)
    {
    case MoveMode::Trade:
        m_Test.Send(T_FC_TRADE_CANCEL_TRADE_OK, ServerBody(uint32_t{0}));
        m_Offers.clear();
        m_PeerOffers.clear();
        break;
    case MoveMode::PersonalShop:
        m_Ui.CloseBazaarWindow();
        break;
    case MoveMode::Idle:
        return;
    default:
        m_City.CloseBuilding(2);
        break;
    }
    m_Mode = MoveMode::Idle;
    Note("leave");
}

// Inventory and warehouse: one item, a part of a stack, marked items, both ways.
void MoveSequence::Warehouse()
{
    const int choice = Random(10);
    const std::vector<uint64_t> inventory = InStore(true), stored = Held(true);
    if (choice < 3 && !inventory.empty())
        AskMove(Pick(inventory), Chance(50), true);
    else if (choice == 3 && inventory.size() >= 3)
        DepositMarked(inventory);
    else if (choice < 7 && !stored.empty())
        AskMove(Pick(stored), Chance(50), false);
    else if (choice < 9)
        ServerDeleteAny();
    else
        Leave();
}

// The warehouse window asks to deposit or draw one item, whole or a part of its stack, as the count
// boxes do; the server moves it or refuses.
void MoveSequence::AskMove(uint64_t unique, bool part, bool toWarehouse)
{
    const ITEM_INSTANCE& record = m_Test.server[unique].record;
    const int32_t total = record.CurrentCount;
    const int32_t moved = IsCountableItemKind(record.Kind) && part && total > 1 ? Between(1, total - 1) : total;
    IWarehouseWindow& warehouse = *faces::City()->WarehouseWindow();
    if (toWarehouse)
        warehouse.SendPutItem(unique, moved);
    else
        warehouse.SendStoreRequest(unique, moved);
    ExpectMove(unique, toWarehouse, moved);
    if (Chance(15))
    {
        Refuse(T_FC_STORE_MOVE_ITEM, ERR_PROTOCOL_GUILD_STORE_FULL_ITEM);
        Note(toWarehouse ? "deposit-refused" : "withdraw-refused");
        return;
    }
    Transfer(unique, moved, toWarehouse);
}

// Items marked beside the warehouse and deposited with one confirmation: the queue sends each
// 200 ms after the server's answer to the one before, the fee taken from the money its answer.
void MoveSequence::DepositMarked(std::vector<uint64_t> inventory)
{
    CItemOperationQueues& queues = m_Test.Queues();
    std::shuffle(inventory.begin(), inventory.end(), m_Random);
    for (size_t i = 0; i < 3; ++i)
        if (!queues.RequestItemMove(m_Store.FindItemByUID(inventory[i]), 0, 0, 0, 0, nullptr))
            m_Fault = "item " + std::to_string(inventory[i]) + " is not marked";
    const ItemOperationQueue marked = *queues.GetQueue(ITEM_QUEUE_OPEN_WINDOW);
    if (marked.size() != 3) m_Fault = std::to_string(marked.size()) + " items marked of 3";
    queues.StartDepositQueue();
    int64_t money = faces::Items()->GetMoney();
    for (const ITEM_OPERATION_ENTRY& entry : marked)
    {
        orv::AdvanceClock(201);
        queues.RunDelayedItemOperations();
        ExpectMove(entry.UniqueNumber, true, entry.Count);
        Transfer(entry.UniqueNumber, entry.Count, true);
        CheckMidway("a marked deposit");
        money -= WAREHOUSE_FEE;
        m_Test.Send(T_FC_STORE_UPDATE_ITEM_COUNT,
                    ServerBody(kMovedMoney, static_cast<int32_t>(money), uint32_t{0}));
    }
    orv::AdvanceClock(201);
    queues.RunDelayedItemOperations();
    if (queues.GetPendingItemCount() != 0 || queues.IsShopQueueActive())
        m_Fault = "the marked deposits did not end";
    Note("deposit-marked");
}

// The client's last request is a move of that item between the inventory and the own warehouse.
void MoveSequence::ExpectMove(uint64_t unique, bool toWarehouse, int32_t count)
{
    const std::vector<uint8_t> body = m_Test.Sent(T_FC_STORE_MOVE_ITEM);
    orv::ByteReader move(body.data(), body.size());
    const auto item = move.read<uint64_t>();
    const auto from = move.read<uint8_t>(), to = move.read<uint8_t>();
    move.skip(2);
    const auto moved = move.read<int32_t>();
    if (!move.ok() || item != unique || from != (toWarehouse ? 0 : 1) || to != (toWarehouse ? 1 : 0) ||
        moved != count)
        m_Fault = "the move of item " + std::to_string(unique) + " was not asked for as " +
                  std::to_string(count) + (toWarehouse ? " into" : " out of") + " the warehouse";
}

// The server refuses the client's last request with an error the player reads as a line.
void MoveSequence::Refuse(uint16_t request, uint16_t code)
{
    m_Test.Send(T_ERROR, ServerBody(request, code, uint32_t{0}, int32_t{0}, int32_t{0}, uint32_t{0}));
}

// The server moves an item between the inventory and the warehouse: whole, it changes its storage;
// a part (or onto a stack of its kind there) becomes a new item or joins the stack, and the rest
// stays or goes.
void MoveSequence::Transfer(uint64_t unique, int32_t moved, bool toWarehouse)
{
    MOVE_SERVER_ITEM& item = m_Test.server[unique];
    const bool countable = IsCountableItemKind(item.record.Kind);
    const int32_t total = item.record.CurrentCount;
    const uint64_t stack = countable ? StackOf(item.record.ItemNum, toWarehouse) : 0;
    const std::string name = toWarehouse ? "deposit" : "withdraw";
    if (moved == total && !stack)
    {
        const int32_t from = toWarehouse ? 0 : 1;
        if (Chance(50))
            m_Test.Send(T_FC_STORE_UPDATE_ITEMSTORAGE, ServerBody(unique, from, int32_t{1} - from));
        else
            m_Test.Send(T_FC_STORE_UPDATE_POSSESS, ServerBody(unique, int32_t{1} - from, int32_t{0}));
        item.warehouse = toWarehouse;
        Note(name + " " + std::to_string(unique));
        return;
    }
    if (stack)
    {
        MOVE_SERVER_ITEM& joined = m_Test.server[stack];
        joined.record.CurrentCount += moved;
        m_Test.Send(T_FC_STORE_UPDATE_ITEM_COUNT, ServerBody(stack, joined.record.CurrentCount, uint32_t{0}));
    }
    else
    {
        ITEM_INSTANCE split = item.record;
        split.UniqueNumber = ++m_nNextUnique;
        split.CurrentCount = moved;
        if (toWarehouse)
            split.Carried32 = kStorageWarehouse;
        else
            split.ItemWindowIndex = POS_FIRST_FREE_INVENTORY;
        Add(split);
        m_Test.Send(T_FC_STORE_INSERT_ITEM, ServerParts({ServerBody(uint64_t{0}), ServerRecord(split)}));
    }
    // The moved part already shows where it went; the source still holds what it held.
    CheckMidway(stack ? "the stack's new count" : "the new item");
    if (moved == total)
    {
        m_Test.Send(T_FC_STORE_DELETE_ITEM, ServerBody(unique, uint64_t{0}));
        Delete(unique);
    }
    else
    {
        item.record.CurrentCount -= moved;
        m_Test.Send(T_FC_STORE_UPDATE_ITEM_COUNT, ServerBody(unique, item.record.CurrentCount, uint32_t{0}));
    }
    Note(name + "-part " + std::to_string(unique));
}

// An inventory item dropped on the grid; a stack asks how many.
void MoveSequence::Place(CLabWindow& lab, uint64_t unique)
{
    CItem* item = m_Store.FindItemByUID(unique);
    const int32_t count = item->CurrentCount;
    lab.DropItem(*item);
    if (lab.GetHeldItemCount() > 0)
    {
        lab.PutItem(Between(1, count));
        lab.ClearHeldItem();
        m_Test.Boxes()->CloseBox(kLabCountBox); // answered
    }
    Note("place " + std::to_string(unique));
}

// The server deletes an item that lies on a grid or waits in a laboratory, whole or a part of
// its stack.
void MoveSequence::ServerDeleteOnGrid(CLabWindow& lab)
{
    std::vector<uint64_t> held;
    for (const auto& [unique, item] : m_Test.server)
        if (lab.HoldsItem(unique)) held.push_back(unique);
    if (held.empty()) return;
    const uint64_t unique = Pick(held);
    const bool part = StoreCount(unique) > 0;
    m_Test.Send(T_FC_STORE_DELETE_ITEM, ServerBody(unique, uint64_t{0}));
    Delete(unique);
    Note(std::string(part ? "server-delete-part-on-grid " : "server-delete-on-grid ") +
         std::to_string(unique));
}

void MoveSequence::EnchantLab()
{
    CLabWindow& lab = *m_Test.Lab(CITY_BUILDING_LABORATORY);
    const int choice = Random(10);
    const std::vector<uint64_t> inStore = InStore(false);
    // The request goes when the grid holds one card and one target; any other grid is refused
    // and given back at once.
    uint64_t card = 0, target = 0;
    for (size_t i = 0; i < lab.GetPlacedCount(); ++i)
        (lab.GetPlacedItem(i)->Kind == ITEMKIND_ENCHANT ? card : target) = lab.GetPlacedItem(i)->UniqueNumber;
    const bool ready = card && target;
    if (lab.IsResultShown())
    {
        lab.RunCommand(choice < 7 ? 2 : 1);
        Note(choice < 7 ? "take-result" : "cancel");
    }
    else if (choice < 5 && !inStore.empty() && lab.GetPlacedCount() < LAB_ENCHANT_ITEMS &&
             (!ready || choice == 0))
    {
        // Mostly what the request lacks; sometimes anything, which the request refuses.
        std::vector<uint64_t> wanted;
        for (const uint64_t unique : inStore)
        {
            const uint8_t kind = m_Test.server[unique].record.Kind;
            if ((kind == ITEMKIND_ENCHANT && !card) || (!IsCountableItemKind(kind) && !target))
                wanted.push_back(unique);
        }
        Place(lab, Pick(!wanted.empty() && Chance(85) ? wanted : inStore));
    }
    else if (choice < 6 && lab.GetPlacedCount() > 0)
    {
        lab.RunCommand(0);
        if (lab.GetPendingCount() == 0)
        {
            Note("enchant-refused");
            return;
        }
        MOVE_SERVER_ITEM& enchanted = m_Test.server[target];
        m_Test.Send(T_FC_ITEM_PUT_ENCHANT, ServerBody(target, uint32_t{0}, int32_t{kMovedCard}));
        enchanted.enchants.push_back(kMovedCard);
        MOVE_SERVER_ITEM& cards = m_Test.server[card];
        if (--cards.record.CurrentCount > 0)
            m_Test.Send(T_FC_STORE_UPDATE_ITEM_COUNT,
                        ServerBody(card, cards.record.CurrentCount, uint8_t{11}, uint8_t{0}, uint16_t{0}));
        else
        {
            m_Test.Send(T_FC_STORE_DELETE_ITEM, ServerBody(card, uint64_t{0}));
            Delete(card);
        }
        Note("enchant " + std::to_string(target));
    }
    else if (choice < 7)
    {
        lab.RunCommand(1);
        Note("cancel");
    }
    else if (choice < 9)
        ServerDeleteOnGrid(lab);
    else
        Leave();
}

void MoveSequence::MixingLab()
{
    CLabWindow& lab = *m_Test.Lab(CITY_BUILDING_MIXING_LAB);
    const int choice = Random(10);
    const std::vector<uint64_t> inStore = InStore(false);
    if (lab.IsResultShown())
    {
        lab.RunCommand(choice < 7 ? 2 : 1);
        Note(choice < 7 ? "take-result" : "cancel");
    }
    else if (choice < 4 && !inStore.empty() && lab.GetPlacedCount() < LAB_MIX_ITEMS)
        Place(lab, Pick(inStore));
    else if (choice < 6 && lab.GetPlacedCount() > 0)
    {
        std::vector<std::pair<uint64_t, int32_t>> materials;
        for (size_t i = 0; i < lab.GetPlacedCount(); ++i)
            materials.emplace_back(lab.GetPlacedItem(i)->UniqueNumber, lab.GetPlacedItem(i)->CurrentCount);
        lab.RunCommand(0);
        const bool failed = Chance(25);
        // A failure gives the items back before the server destroys them.
        if (failed) m_Test.Send(T_FC_ITEM_MIX_ITEMS_RESULT, ServerBody(uint16_t{1}));
        for (const auto& [unique, placed] : materials)
        {
            MOVE_SERVER_ITEM& material = m_Test.server[unique];
            if (material.record.CurrentCount > placed)
            {
                material.record.CurrentCount -= placed;
                const uint8_t reason = failed ? 0 : 2;
                m_Test.Send(T_FC_STORE_UPDATE_ITEM_COUNT, ServerBody(unique, material.record.CurrentCount,
                                                                     reason, uint8_t{0}, uint16_t{0}));
            }
            else
            {
                m_Test.Send(T_FC_STORE_DELETE_ITEM, ServerBody(unique, uint64_t{0}));
                Delete(unique);
            }
        }
        if (failed)
        {
            Note("mix-failed");
            return;
        }
        const uint64_t ingots = StackOf(kMovedIngot, false);
        const int32_t made = Between(1, 5);
        if (ingots && StoreCount(ingots) == m_Test.server[ingots].record.CurrentCount && Chance(50))
        {
            // The result joins the stack in the inventory: the laboratory shows what it made.
            MOVE_SERVER_ITEM& stack = m_Test.server[ingots];
            stack.record.CurrentCount += made;
            m_Test.Send(T_FC_STORE_UPDATE_ITEM_COUNT,
                        ServerBody(ingots, stack.record.CurrentCount, uint8_t{2}, uint8_t{0}, uint16_t{0}));
            Note("mix-joined " + std::to_string(ingots));
            return;
        }
        const bool gear = ingots || Chance(50);
        const ITEM_INSTANCE result =
            NewRecord(gear ? kMovedGun : kMovedIngot, gear ? 0 : 19, gear ? 1 : made, false);
        Add(result);
        m_Test.Send(T_FC_STORE_INSERT_ITEM,
                    ServerParts({ServerBody(uint32_t{0}, uint8_t{2}, uint8_t{0}, uint16_t{0}),
                                 ServerRecord(result)}));
        Note("mix " + std::to_string(result.UniqueNumber));
    }
    else if (choice < 7)
    {
        lab.RunCommand(1);
        Note("cancel");
    }
    else if (choice < 9)
        ServerDeleteOnGrid(lab);
    else
        Leave();
}

void MoveSequence::ItemShop()
{
    const std::vector<uint64_t> inventory = InStore(true);
    if (Random(10) < 7 && !inventory.empty())
    {
        const uint64_t unique = Pick(inventory);
        MOVE_SERVER_ITEM& item = m_Test.server[unique];
        const int32_t total = item.record.CurrentCount;
        const int32_t sold = IsCountableItemKind(item.record.Kind) ? Between(1, total) : total;
        // The shop window asks to sell, as its count box does.
        m_Test.Shop()->SellItem(unique, sold, static_cast<int32_t>(item.record.ItemNum));
        const std::vector<uint8_t> body = m_Test.Sent(T_FC_SHOP_SELL_ITEM);
        orv::ByteReader sale(body.data(), body.size());
        const auto building = sale.read<int32_t>();
        sale.skip(4);
        const auto asked = sale.read<uint64_t>();
        const auto kind = sale.read<uint8_t>();
        sale.skip(3);
        const auto count = sale.read<int32_t>();
        if (!sale.ok() || building != kShopBuilding || asked != unique || kind != item.record.Kind || count != sold)
            m_Fault = "the sale of item " + std::to_string(unique) + " was not asked for as " + std::to_string(sold);
        if (Chance(15))
        {
            Refuse(T_FC_SHOP_SELL_ITEM, ERR_PROTOCOL_CANNOT_UNWEAR_ARMOR);
            Note("sell-refused");
            return;
        }
        m_Test.Send(T_FC_SHOP_SELL_ITEM_OK, ServerBody(unique, total - sold, int32_t{100000}));
        if (sold == total)
            Delete(unique);
        else
            item.record.CurrentCount -= sold;
        Note("sell " + std::to_string(unique));
    }
    else
        Leave();
}

// A trade: own offers past the twelve the grid draws, new counts for offered stacks, the peer's
// offers; cancelled, or completed with the server's item messages.
void MoveSequence::TradeStep()
{
    const int choice = Random(22);
    std::vector<uint64_t> offerable;
    for (const uint64_t unique : InStore(false))
        if (IsCountableItemKind(m_Test.server[unique].record.Kind) || !m_Offers.count(unique))
            offerable.push_back(unique);
    if (choice < 17 && !offerable.empty() && Chance(50))
        OfferFromInventory(Pick(offerable));
    else if (choice < 17 && !offerable.empty())
    {
        const uint64_t unique = Pick(offerable);
        ITEM_INSTANCE offered = m_Test.server[unique].record;
        offered.CurrentCount = IsCountableItemKind(offered.Kind) ? Between(1, offered.CurrentCount) : 1;
        m_Offers[unique] = offered.CurrentCount;
        m_Test.Send(T_FC_TRADE_SEE_ITEM_OK, ServerParts({ServerBody(uint32_t{0}), ServerRecord(offered)}));
        Note(m_Offers.size() > TRADE_GRID_CELLS ? "offer-past-twelve" : "offer " + std::to_string(unique));
    }
    else if (choice < 18)
    {
        ITEM_INSTANCE offered = NewRecord(kPeerGun, 0, 1, false);
        m_PeerOffers.push_back(offered);
        m_Test.Send(T_FC_TRADE_TRANS_ITEM_OK,
                    ServerParts({ServerBody(kPeer, uint32_t{0}), ServerRecord(offered),
                                 ServerBody(int32_t{0}, uint32_t{0})}));
        Note("peer-offer");
    }
    else if (choice < 19)
        Leave();
    else if (choice < 21)
        ServerDeleteAny();
    else
    {
        m_Test.Send(T_FC_TRADE_OK_TRADE_OK, ServerBody(uint32_t{0}));
        for (const auto& [unique, count] : m_Offers)
        {
            MOVE_SERVER_ITEM& item = m_Test.server[unique];
            if (item.record.CurrentCount > count)
            {
                item.record.CurrentCount -= count;
                m_Test.Send(T_FC_TRADE_UPDATE_ITEM_COUNT,
                            ServerBody(unique, item.record.CurrentCount, uint32_t{0}));
            }
            else
            {
                m_Test.Send(T_FC_TRADE_DELETE_ITEM, ServerBody(unique, uint64_t{0}));
                Delete(unique);
            }
        }
        for (const ITEM_INSTANCE& received : m_PeerOffers)
        {
            Add(received);
            m_Test.Send(T_FC_TRADE_INSERT_ITEM,
                        ServerParts({ServerBody(uint64_t{0}), ServerRecord(received)}));
        }
        m_Offers.clear();
        m_PeerOffers.clear();
        m_Mode = MoveMode::Idle;
        Note("trade-done");
    }
}

// An inventory item dragged onto the own grid, a stack with the count the pilot types; the server
// shows it offered or refuses. A stack offered before is offered again only by the server's word,
// and past twelve offers only the server offers.
void MoveSequence::OfferFromInventory(uint64_t unique)
{
    CItem* item = m_Store.FindItemByUID(unique);
    // A full grid takes no drop.
    if (m_Offers.count(unique) || item->CurrentCount != m_Test.server[unique].record.CurrentCount ||
        ItemMoves::Trade()->GetOwnItemCount() >= TRADE_GRID_CELLS)
        return;
    const ITEM_INSTANCE record = item->GetRecord();
    auto& items = dynamic_cast<CItemWindow&>(*faces::Window<&IItemWindows::ItemWindow>());
    ITEM_SLOT picked{};
    picked.pItem = item;
    items.PickUpItem(nullptr, nullptr);
    items.PickUpItem(&picked, nullptr);
    if (items.GetPickedInventoryItem() != item) m_Fault = "item " + std::to_string(unique) + " is not picked up";
    CTradeWindow& trade = *ItemMoves::Trade();
    const int top = static_cast<int>(768 * 0.5833333f - 115.0f);
    trade.WndProc(WM_LBUTTONUP, 0, MAKELPARAM(450, top + 175));
    items.PickUpItem(nullptr, nullptr);
    int32_t count = IsCountableItemKind(record.Kind) ? record.CurrentCount : 1;
    if (trade.GetPendingItem())
    {
        count = Between(1, record.CurrentCount);
        m_Test.Answer(std::to_string(count).c_str());
    }
    const std::vector<uint8_t> body = m_Test.Sent(T_FC_TRADE_TRANS_ITEM);
    orv::ByteReader offer(body.data(), body.size());
    offer.skip(8);
    const auto asked = offer.read<uint64_t>();
    offer.skip(4);
    const auto offered = offer.read<int32_t>();
    if (!offer.ok() || asked != unique || offered != count)
        m_Fault = "the offer of item " + std::to_string(unique) + " was not asked for as " + std::to_string(count);
    if (Chance(20))
    {
        Refuse(T_FC_TRADE_TRANS_ITEM, ERR_CANNOT_PUT_ITEM);
        Note("offer-refused");
        return;
    }
    ITEM_INSTANCE shown = m_Test.server[unique].record;
    shown.CurrentCount = count;
    m_Offers[unique] = count;
    m_Test.Send(T_FC_TRADE_SEE_ITEM_OK, ServerParts({ServerBody(uint32_t{0}), ServerRecord(shown)}));
    Note("offer-dropped " + std::to_string(unique));
}

// The own sell shop: rows added and registered (a stack in part), withdrawn, and the shop closed.
void MoveSequence::PersonalShopStep()
{
    CBazaarOwnerWindow& shop = *ItemMoves::PersonalShop();
    const int choice = Random(10);
    std::vector<uint64_t> listable;
    for (const uint64_t unique : InStore(true))
        if (!shop.FindShopItem(unique)) listable.push_back(unique);
    if (!shop.GetRows().empty() && !shop.GetRows().back().Registered)
    {
        // An unregistered row is only a view of the inventory item: it is dragged back out.
        shop.RemoveSellRow(shop.GetRows().back().Item->UniqueNumber);
        Note("shop-drag-out");
    }
    else if (choice < 5 && !listable.empty() && shop.GetRows().size() < BAZAAR_MAX_ROWS)
    {
        const uint64_t unique = Pick(listable);
        shop.AddSellItem(*m_Store.FindItemByUID(unique));
        const int row = static_cast<int>(shop.GetRows().size()) - 1;
        if (choice == 4)
        {
            Note("shop-row " + std::to_string(unique));
            return;
        }
        const ITEM_INSTANCE& record = m_Test.server[unique].record;
        shop.Row(row).Price = Between(1, 1000);
        shop.Row(row).Count = IsCountableItemKind(record.Kind) ? Between(1, record.CurrentCount) : 1;
        shop.SelectRow(row);
        shop.SendPutItem();
        if (m_Test.Sent(T_FC_BAZAAR_SELL_PUT_ITEM).empty())
            m_Fault = "the registration of item " + std::to_string(unique) + " was not asked for";
        if (Chance(15))
        {
            // Refused: the row stays a view of the inventory item.
            Refuse(T_FC_BAZAAR_SELL_PUT_ITEM, ERR_INVALID_CHARACTER);
            Note("shop-register-refused");
            return;
        }
        m_Test.Send(T_FC_BAZAAR_SELL_PUT_ITEM_OK, ServerBody(unique));
        Note("shop-register " + std::to_string(unique));
    }
    else if (choice < 8 && !shop.GetRows().empty())
    {
        const int row = Random(static_cast<int>(shop.GetRows().size()));
        const uint64_t unique = shop.GetRows()[static_cast<size_t>(row)].Item->UniqueNumber;
        shop.SelectRow(row);
        shop.SendCancelItem();
        m_Test.Send(T_FC_BAZAAR_SELL_CANCEL_ITEM_OK, ServerBody(unique));
        Note("shop-withdraw " + std::to_string(unique));
    }
    else if (choice < 9)
        ServerDeleteAny();
    else
        Leave();
}

TEST_F(ItemMoves, NoItemTheServerHoldsIsLostOrChangedAndNoneItDeletedIsShown)
{
    constexpr uint32_t kSequences = 24;
    constexpr int kSteps = 90;
    for (uint32_t seed = 1; seed <= kSequences; ++seed)
    {
        MoveSequence sequence(*this, store, *city, *ui, seed);
        const std::string fault = sequence.Run(kSteps);
        ASSERT_EQ(fault, "") << "sequence " << seed;
        server.clear();
        deleted.clear();
    }
    // The sequences reached every flow the property is about.
    const std::map<std::string, int>& seen = MoveSequence::Coverage();
    for (const char* flow :
         {"deposit", "deposit-part", "withdraw", "withdraw-part", "deposit-refused", "withdraw-refused",
          "deposit-marked", "offer-dropped", "offer-refused", "offer-past-twelve", "trade-done", "leave", "shop-register", "shop-register-refused",
          "shop-withdraw", "enchant", "mix", "mix-joined", "mix-failed", "take-result", "cancel",
          "server-delete-on-grid", "server-delete-part-on-grid", "server-delete-in-trade", "sell", "sell-refused"})
        EXPECT_GT(seen.count(flow) ? seen.at(flow) : 0, 0) << flow;
}
} // namespace

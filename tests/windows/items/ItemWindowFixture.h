/*
 * Gives item window tests a store, a craft and a live field connection, and lets them check what
 * the windows send. A test fills the store with Put, drives a window, then compares the bytes from
 * Flush with a message assembled by ItemLe and ItemCat. Flush remembers how far it has read, so
 * each call returns only what came since the one before, while Sent leaves that position alone.
 * Definitions come from the cache loaded in SetUp, so an item number used in a test should be one
 * of the samples or be added by the test.
 */
#pragma once
// The item windows against the scripted test server: an application object that is never created
// (screen size, frame time and message list set by the test), the field connection, the own craft
// and its item store, a static-data cache with the sample items, and the fakes of the other
// window families.

#include "app/ClientApplication.h"
#include "data/InfoRecords.h"
#include "data/Item.h"
#include "data/ItemStore.h"
#include "support/NullItemStoreHost.h"
#include "net/FieldSocketManager.h"
#include "platform/Messages.h"
#include "support/ConnectionManagerFixture.h"
#include "support/FakeWindows.h"
#include "support/InfoCacheFixture.h"
#include "ui/MessageList.h"
#include "platform/Clock.h"
#include "world/MyGear.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace item_test
{
using ItemBytes = std::vector<uint8_t>;

// Opens inherited application state to the tests, so they can set it without creating the
// application.
class CItemWindowTestApp : public CClientApplication
{
public:
    void SetScreen(UINT width, UINT height)
    {
        m_d3dsdBackBuffer.Width = width;
        m_d3dsdBackBuffer.Height = height;
    }
    // One frame of that many milliseconds on the frozen clock (orv::FreezeClock), whose frame time
    // the windows' ticks read.
    void StepFrame(DWORD ms)
    {
        // The clock moves first, because the frame time is taken from it: StepFrame(250) makes a
        // frame of a quarter second.
        orv::AdvanceClock(ms);
        UpdateFrameTime();
    }
    // Only the address is kept. The caller keeps the node alive and passes null before it goes;
    // the same holds for the message list.
    void SetWorldEffectNode(CSceneNode* node) { m_pWorldEffectNode = node; }
    void SetMessageList(CMessageList* list) { m_pMessageList = list; }
};

// The sample items of the tests, by number: kind, worn position (99 none) and parameters.
constexpr uint32_t kItemGun = 7001000, kItemArmour = 7002000, kItemCard = 7003000, kItemEngine = 7004000, kItemMissile = 7006000;
constexpr uint32_t kItemPotion = 7100000, kItemReturnCard = 7100100, kItemStatReset = 7100200, kItemSummonCard = 7100300;
constexpr uint32_t kItemRestoreCard = 7100400, kItemMonsterCard = 7100500, kItemUseCard = 7100600, kItemIngot = 7100700;
// The bare armour shares kind 16 and place 5 with kItemArmour but gives no defence.
constexpr uint32_t kItemBuff = 7100800, kItemEvent = 7100900, kItemBox = 7101000, kItemSupport = 7101100, kItemBareArmour = 7101200;

inline ITEM_INFO ItemDefinition(uint32_t number, uint8_t kind, uint8_t position, uint8_t code = 0, const char* name = "道具")
{
    ITEM_INFO info{};
    info.ItemNum = number;
    info.Kind = kind;
    // Copies at most one byte less than the field into a zeroed record, so the name stays
    // terminated and a longer one is cut.
    std::strncpy(info.ItemName, name, sizeof(info.ItemName) - 1);
    info.Carried88[0] = position;
    info.ParamKind[0] = code;
    // Icons are found by this number written with eight digits, so the card 7003000 uses the entry
    // "07003000".
    info.ImageNum = number;
    info.PiecesPerUnit = 1;
    return info;
}

inline std::vector<ITEM_INFO> ItemSampleDefinitions()
{
    // The changes below address entries by index, 1 for the armour and 3 for the engine, so new
    // items belong at the end.
    std::vector<ITEM_INFO> items = {
        ItemDefinition(kItemGun, 0, 2, 0, "练习机枪"),         ItemDefinition(kItemArmour, 16, 5, 0, "练习装甲"),
        ItemDefinition(kItemCard, 21, 99, 18, "攻击锻造卡"),   ItemDefinition(kItemEngine, 17, 6, 0, "练习引擎"),
        ItemDefinition(kItemMissile, 9, 4, 0, "练习导弹"),     ItemDefinition(kItemPotion, 18, 99, 5, "修理剂"),
        ItemDefinition(kItemReturnCard, 18, 99, 90, "归还卡"), ItemDefinition(kItemStatReset, 18, 99, 102, "初始化卡"),
        ItemDefinition(kItemSummonCard, 20, 99, 110, "召唤卡"), ItemDefinition(kItemRestoreCard, 20, 99, 112, "复活卡"),
        ItemDefinition(kItemMonsterCard, 20, 99, 115, "怪物卡"), ItemDefinition(kItemUseCard, 20, 99, 0, "道具卡"),
        ItemDefinition(kItemIngot, 19, 99, 0, "矿石"),          ItemDefinition(kItemBuff, 33, 99, 0, "加成"),
        ItemDefinition(kItemEvent, 34, 99, 0, "活动"),          ItemDefinition(kItemBox, 35, 99, 0, "宝箱"),
        ItemDefinition(kItemSupport, 37, 99, 0, "辅助"),        ItemDefinition(kItemBareArmour, 16, 5, 0, "素装甲"),
    };
    // The armour gives 10 defence, the engine asks for 20.
    items[1].ParamKind[0] = 2;
    items[1].ParamValue[0] = 10.0f;
    items[3].ReqStat[1] = 20;
    return items;
}

inline std::unique_ptr<CItem> MakeTestItem(uint64_t unique, uint32_t number, uint8_t kind, int32_t position, int32_t count = 1)
{
    ITEM_INSTANCE record{};
    record.Kind = kind;
    record.UniqueNumber = unique;
    record.ItemNum = number;
    record.CurrentCount = count;
    record.ItemWindowIndex = position;
    // Derived from the place: 5 gives a worn item, 100 one lying in the grid.
    record.Wear = position < POS_INVENTORY_START ? 1 : 0;
    return std::make_unique<CItem>(record);
}

// The type sets the width, so callers spell it out: ItemLe(int32_t{5}) gives 05 00 00 00. The
// bytes are copied in the machine's own order, which must be little-endian.
template <class T>
ItemBytes ItemLe(T value)
{
    ItemBytes bytes(sizeof(T));
    std::memcpy(bytes.data(), &value, sizeof(T));
    return bytes;
}

// Padding is passed as ItemBytes(4, 0), four zeros; with braces it would be the two bytes 4 and 0.
inline ItemBytes ItemCat(std::initializer_list<ItemBytes> parts)
{
    ItemBytes all;
    for (const ItemBytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

class ItemWindowTest : public ManagerAgainstServers
{
protected:
    void SetUp() override
    {
        ManagerAgainstServers::SetUp();
        app.SetScreen(1024, 768);
        app.SetMessageList(&messages);
        cache.Load(COmiWriter().AddBlock(OMI_ITEM_INFO, ItemSampleDefinitions()));
        // A fatal failure in SetUp keeps the test body from running without a connection.
        ASSERT_TRUE(cache.loaded);
        ASSERT_TRUE(orv::test::ConnectToServer(window, field, *main));
        CHARACTER_INFO& own = gear.Pilot().Record();
        // These two numbers reappear in the expected messages, the index when an item is thrown
        // away and the character number when one changes place.
        own.ClientIndex = 0x0A0B;
        own.CharacterUniqueNumber = 0x11223344;
        // 25 defence less the armour's 10 leaves 15, below the 20 the engine asks for, so the
        // armour cannot come off while that engine is worn.
        own.TotalGearStat = {10, 25, 10, 10, 10, 10};
        // Drops the calls recorded during setup, so a test sees only its own.
        TakeFaceCalls();
    }
    void TearDown() override
    {
        // The list is destroyed before the application, being declared after it, so the pointer is
        // cleared first.
        app.SetMessageList(nullptr);
        ManagerAgainstServers::TearDown();
    }

    // The field messages the server received after the first `skip`, each with its type.
    std::vector<ItemBytes> Sent(size_t skip = 0) const
    {
        const std::vector<ItemBytes> all = main->Received(ServerChannel::Field);
        // The min turns a skip beyond the end into an empty result.
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(skip, all.size())), all.end()};
    }
    // The messages that reached the server, a keep-alive sent behind them marking the end.
    std::vector<ItemBytes> Flush()
    {
        // An earlier Flush leaves its own keep-alive as the last message, so the wait also asks
        // for more messages than there were before.
        const size_t before = main->Received(ServerChannel::Field).size();
        field.SendMsg(T_FC_CONNECT_ALIVE, nullptr, 0);
        window.PumpUntil(
            [&] {
                const std::vector<ItemBytes> all = main->Received(ServerChannel::Field);
                return !all.empty() && all.back() == ItemLe(T_FC_CONNECT_ALIVE) && all.size() > before;
            },
            kWait);
        std::vector<ItemBytes> all = main->Received(ServerChannel::Field);
        all.pop_back();
        std::vector<ItemBytes> fresh(all.begin() + static_cast<std::ptrdiff_t>(m_nSeen), all.end());
        // The extra one counts the marker just removed: two messages and a marker set this to 3,
        // where the next call starts.
        m_nSeen = all.size() + 1;
        return fresh;
    }
    std::vector<std::string> Lines()
    {
        std::vector<std::string> lines;
        for (const MESSAGE_LINE& line : messages.GetPendingLines()) lines.emplace_back(line.szText);
        return lines;
    }
    CItem& Put(uint64_t unique, uint32_t number, uint8_t kind, int32_t position, int32_t count = 1)
    {
        store.PutItem(MakeTestItem(unique, number, kind, position, count));
        // The store has taken over the item, so it is looked up again; the reference holds only
        // while the store keeps it.
        return *store.FindItemByUID(unique);
    }

    CItemWindowTestApp app;
    CMessageList messages;
    CInfoCacheFixture cache;
    CFakeWindows fakes;
    CFieldSocketManager field{window.Handle()};
    CMyGear gear;
    // Declared before the store, which is built on it and must be destroyed first.
    CNullItemStoreHost storeHost;
    CItemStore store{storeHost};

private:
    size_t m_nSeen = 0;
};
} // namespace item_test

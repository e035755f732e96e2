// The field requests of items, stores, shops and trade.

#include "net/FieldRequests.h"
#include "net/MessageTypes.h"
#include "net/RequestFields.h"

using namespace request_fields;

namespace
{
constexpr size_t kMaxItemListMessage = 1492;
constexpr size_t kItemListHeader = 2 + 4;
constexpr size_t kItemListEntry = 16;

#pragma pack(push, 1)
struct MSG_FC_ITEM_CHANGE_WINDOW_POSITION
{
    uint32_t CharacterUniqueNumber;
    uint8_t Zero4[4];
    uint64_t FromItemUniqueNumber;
    int32_t FromItemWindowIndex;
    uint8_t Zero20[4];
    uint64_t ToItemUniqueNumber;
    int32_t ToItemWindowIndex;
    uint8_t Zero36[4];
};
static_assert(sizeof(MSG_FC_ITEM_CHANGE_WINDOW_POSITION) == 40);
static_assert(offsetof(MSG_FC_ITEM_CHANGE_WINDOW_POSITION, ToItemUniqueNumber) == 24);

struct MSG_FC_STORE_MOVE_ITEM
{
    uint64_t ItemUniqueNumber;
    uint8_t FromStorage;
    uint8_t ToStorage;
    uint8_t Pad[2];
    int32_t Count;
};
static_assert(sizeof(MSG_FC_STORE_MOVE_ITEM) == 16);

struct MSG_FC_SHOP_SELL_ITEM
{
    int32_t BuildingIndex;
    uint8_t Pad4[4];
    uint64_t ItemUniqueNumber;
    uint8_t ItemKind;
    uint8_t Pad17[3];
    int32_t Count;
};
static_assert(sizeof(MSG_FC_SHOP_SELL_ITEM) == 24);

struct MSG_FC_TRADE_SEE_ITEM
{
    uint32_t PeerNumber;
    uint8_t Pad[4];
    uint64_t ItemUniqueNumber;
    uint32_t ItemNum;
    int32_t Count;
};
static_assert(sizeof(MSG_FC_TRADE_SEE_ITEM) == 24);
// The list's packet: a count, then entries of 16 bytes, at most 1000 bytes in all.
struct MSG_FC_ITEM_UPDATE_WINDOW_ITEM_ENTRY
{
    uint64_t UniqueNumber;
    uint8_t Kind;
    uint8_t Wear;
    uint8_t Pad[2];
    int32_t Position;
};
static_assert(sizeof(MSG_FC_ITEM_UPDATE_WINDOW_ITEM_ENTRY) == 16);
struct MSG_FC_ITEM_GET_ITEM
{
    uint16_t ClientIndex;
    uint8_t Pad[2];
    int32_t ItemKey;
};
static_assert(sizeof(MSG_FC_ITEM_GET_ITEM) == 8);

// The drop deletes: the item's key and its position in whole units.
struct MSG_FC_ITEM_DELETE_AT
{
    int32_t ItemKey;
    int16_t Position[3];
    uint8_t Pad[2];
};
static_assert(sizeof(MSG_FC_ITEM_DELETE_AT) == 12);

struct MSG_FC_ITEM_THROW_AWAY_ITEM
{
    uint16_t ClientIndex;
    uint8_t Pad2[6];
    uint64_t ItemUniqueNumber;
    uint32_t Count;
    uint8_t Pad20[4];
};
static_assert(sizeof(MSG_FC_ITEM_THROW_AWAY_ITEM) == 24);

constexpr size_t kItemUseBodySize = 272;

struct MSG_FC_ITEM_USE_ITEM
{
    uint16_t ClientIndex;
    uint8_t Pad2[6];
    uint64_t ItemUniqueNumber;
    uint8_t Rest[kItemUseBodySize - 16];
};
static_assert(sizeof(MSG_FC_ITEM_USE_ITEM) == kItemUseBodySize);
#pragma pack(pop)

CRequest DeleteAt(uint16_t type, int32_t itemKey, const D3DXVECTOR3& position)
{
    MSG_FC_ITEM_DELETE_AT body{};
    body.ItemKey = itemKey;
    body.Position[0] = static_cast<int16_t>(position.x);
    body.Position[1] = static_cast<int16_t>(position.y);
    body.Position[2] = static_cast<int16_t>(position.z);
    return Build(type, body);
}
} // namespace

namespace FieldRequests
{
std::vector<std::vector<uint8_t>> ItemUpdateWindowItemLists(const std::vector<WINDOW_ITEM_ENTRY>& entries)
{
    std::vector<std::vector<uint8_t>> messages;
    orv::ByteWriter list;
    uint32_t count = 0;
    auto finish = [&]
    {
        orv::ByteWriter body;
        body.write(count).writeBytes(list.bytes().data(), list.size());
        messages.push_back(body.release());
        list = orv::ByteWriter();
        count = 0;
    };
    for (const WINDOW_ITEM_ENTRY& entry : entries)
    {
        if (kItemListHeader + (count + 1) * kItemListEntry > kMaxItemListMessage) finish();
        MSG_FC_ITEM_UPDATE_WINDOW_ITEM_ENTRY wire{};
        wire.UniqueNumber = entry.UniqueNumber;
        wire.Kind = entry.Kind;
        wire.Wear = entry.Wear;
        wire.Position = entry.Position;
        list.write(wire);
        ++count;
    }
    finish();
    return messages;
}

CRequest ItemUpdateWindowItemList(std::vector<uint8_t> body)
{
    return CRequest{T_FC_ITEM_UPDATE_WINDOW_ITEM_LIST, std::move(body)};
}

CRequest ItemChangeWindowPosition(uint32_t characterNumber, uint64_t fromItem, int32_t fromWindowIndex,
                                  uint64_t toItem, int32_t toWindowIndex)
{
    MSG_FC_ITEM_CHANGE_WINDOW_POSITION body{};
    body.CharacterUniqueNumber = characterNumber;
    body.FromItemUniqueNumber = fromItem;
    body.FromItemWindowIndex = fromWindowIndex;
    body.ToItemUniqueNumber = toItem;
    body.ToItemWindowIndex = toWindowIndex;
    return Build(T_FC_ITEM_CHANGE_WINDOW_POSITION, body);
}

CRequest ItemGetItem(uint16_t ownIndex, int32_t itemKey)
{
    MSG_FC_ITEM_GET_ITEM body{};
    body.ClientIndex = ownIndex;
    body.ItemKey = itemKey;
    return Build(T_FC_ITEM_GET_ITEM, body);
}

CRequest ItemDeleteDropItem(int32_t itemKey, const D3DXVECTOR3& position)
{
    return DeleteAt(T_FC_ITEM_DELETE_DROP_ITEM, itemKey, position);
}

CRequest ItemDeleteItemAdmin(int32_t itemKey, const D3DXVECTOR3& position)
{
    return DeleteAt(T_FC_ITEM_DELETE_ITEM_ADMIN, itemKey, position);
}

CRequest ItemUseItem(uint16_t ownIndex, uint64_t item)
{
    MSG_FC_ITEM_USE_ITEM body{};
    body.ClientIndex = ownIndex;
    body.ItemUniqueNumber = item;
    return Build(T_FC_ITEM_USE_ITEM, body);
}

CRequest ItemThrowAwayItem(uint16_t ownIndex, uint64_t item, uint32_t count)
{
    MSG_FC_ITEM_THROW_AWAY_ITEM body{};
    body.ClientIndex = ownIndex;
    body.ItemUniqueNumber = item;
    body.Count = count;
    return Build(T_FC_ITEM_THROW_AWAY_ITEM, body);
}

CRequest StoreMoveItem(uint64_t item, uint8_t fromStorage, uint8_t toStorage, int32_t count)
{
    MSG_FC_STORE_MOVE_ITEM body{};
    body.ItemUniqueNumber = item;
    body.FromStorage = fromStorage;
    body.ToStorage = toStorage;
    body.Count = count;
    return Build(T_FC_STORE_MOVE_ITEM, body);
}

CRequest ShopSellItem(int32_t buildingIndex, uint64_t item, uint8_t kind, int32_t count)
{
    MSG_FC_SHOP_SELL_ITEM body{};
    body.BuildingIndex = buildingIndex;
    body.ItemUniqueNumber = item;
    body.ItemKind = kind;
    body.Count = count;
    return Build(T_FC_SHOP_SELL_ITEM, body);
}

CRequest TradeRejectTrade(uint32_t peerNumber)
{
    return Build(T_FC_TRADE_REJECT_TRADE, peerNumber);
}

CRequest StoreRequestQuickSlot()
{
    return Empty(T_FC_STORE_REQUEST_QUICKSLOT);
}

CRequest StoreSaveQuickSlot(const int32_t (&rows)[3][11])
{
    orv::ByteWriter writer;
    for (const auto& row : rows)
        for (int32_t value : row) writer.write(value);
    return Build(T_FC_STORE_SAVE_QUICKSLOT, writer);
}

CRequest BazaarSellRequestItemList(uint16_t clientIndex)
{
    return Build(T_FC_BAZAAR_SELL_REQUEST_ITEMLIST, clientIndex);
}

CRequest BazaarBuyRequestItemList(uint16_t clientIndex)
{
    return Build(T_FC_BAZAAR_BUY_REQUEST_ITEMLIST, clientIndex);
}

CRequest TradeSeeItem(uint32_t peerNumber, uint64_t item, uint32_t itemNumber, int32_t count)
{
    MSG_FC_TRADE_SEE_ITEM body{};
    body.PeerNumber = peerNumber;
    body.ItemUniqueNumber = item;
    body.ItemNum = itemNumber;
    body.Count = count;
    return Build(T_FC_TRADE_SEE_ITEM, body);
}
} // namespace FieldRequests

// The field requests of items, stores, shops and trade.

#include "net/FieldRequests.h"
#include "net/MessageTypes.h"
#include "net/RequestFields.h"

using namespace request_fields;

namespace
{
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
#pragma pack(pop)
} // namespace

namespace FieldRequests
{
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

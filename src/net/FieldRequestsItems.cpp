// The field requests of items, stores, shops and trade.

#include "net/FieldRequests.h"
#include "net/MessageTypes.h"
#include "net/RequestFields.h"

using namespace request_fields;

namespace
{
// Builds the requests for moving, using, dropping, selling and trading items, along with bazaar
// shops, quick slots and channel selection. Most builders fill a zeroed packed struct and pass it
// to Build; small private helpers serve messages that share a layout and differ in type. The
// window item list works in two steps: ItemUpdateWindowItemLists cuts the entries into bodies that
// fit this size limit, then ItemUpdateWindowItemList wraps one body at a time into a request. Item
// numbers are 64 bits wide, and explicit pad fields hold their places since the structs are
// packed.
constexpr size_t kMaxItemListMessage = 1492;
// Four bytes are the entry count that opens the body. The other two are counted against the limit
// but are not written into the body here.
constexpr size_t kItemListHeader = 2 + 4;
// Must stay equal to the size of MSG_FC_ITEM_UPDATE_WINDOW_ITEM_ENTRY, which is asserted to be 16
// on its own; the split would miscount if one changed without the other.
constexpr size_t kItemListEntry = 16;

#pragma pack(push, 1)
// Two halves of 16 bytes, from and to, follow an 8-byte start. The four-byte fillers put both item
// numbers on multiples of eight, at 8 and 24.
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

// Pad4 and Pad17 are named after their offsets; they place the item number at 8 and Count at 20.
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

// Also the body of T_FC_TRADE_TRANS_ITEM, with the own character's number.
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

// The body is 272 bytes long although only the client index and the item number are set. Rest is
// derived from this constant, so changing the total moves neither of the first two fields: 2 + 6 +
// 8 leaves 256 bytes of zeros.
constexpr size_t kItemUseBodySize = 272;

struct MSG_FC_ITEM_USE_ITEM
{
    uint16_t ClientIndex;
    uint8_t Pad2[6];
    uint64_t ItemUniqueNumber;
    uint8_t Rest[kItemUseBodySize - 16];
};
static_assert(sizeof(MSG_FC_ITEM_USE_ITEM) == kItemUseBodySize);

// Laid out like MSG_FC_ITEM_THROW_AWAY_ITEM, with Attribute in the place of Count, so the two must
// not be confused when only the size is compared.
struct MSG_FC_ITEM_USE_ENERGY
{
    uint16_t ClientIndex;
    uint8_t Pad2[6];
    uint64_t ItemUniqueNumber;
    uint32_t Attribute;
    uint8_t Pad20[4];
};
static_assert(sizeof(MSG_FC_ITEM_USE_ENERGY) == 24);

// The uses of a card whose body is the card's unique number alone, and of the summoning cards.
struct MSG_FC_ITEM_USE_CARD
{
    uint64_t ItemUniqueNumber;
};
static_assert(sizeof(MSG_FC_ITEM_USE_CARD) == 8);

// Only the number at the front has a value; the 24 bytes behind it are sent as zeros and make this
// body 32 bytes against the 8 of MSG_FC_ITEM_USE_CARD.
struct MSG_FC_ITEM_USE_SUMMON_CARD
{
    uint64_t ItemUniqueNumber;
    uint8_t Pad8[24];
};
static_assert(sizeof(MSG_FC_ITEM_USE_SUMMON_CARD) == 32);

struct MSG_FC_ITEM_USE_CARDITEM_CHANGEPILOTFACE
{
    uint64_t CardUniqueNumber;
    uint8_t Face;
    uint8_t Pad9[7];
};
static_assert(sizeof(MSG_FC_ITEM_USE_CARDITEM_CHANGEPILOTFACE) == 16);

struct MSG_FC_EVENT_SELECT_CHANNEL
{
    uint16_t ClientIndex;
    uint8_t Pad2[2];
    int32_t Value;
    uint16_t MapIndex;
    uint16_t ChannelNumber;
};
static_assert(sizeof(MSG_FC_EVENT_SELECT_CHANNEL) == 12);

constexpr size_t kBazaarTitleSize = 32;

struct MSG_FC_BAZAAR_SELL_PUT_ITEM
{
    uint64_t ItemUniqueNumber;
    int32_t Count;
    int32_t Price;
};
static_assert(sizeof(MSG_FC_BAZAAR_SELL_PUT_ITEM) == 16);

struct MSG_FC_BAZAAR_BUY_PUT_ITEM
{
    int32_t ItemNum;
    int32_t Count;
    int32_t Price;
};
static_assert(sizeof(MSG_FC_BAZAAR_BUY_PUT_ITEM) == 12);

struct MSG_FC_BAZAAR_START
{
    char Title[kBazaarTitleSize];
};
static_assert(sizeof(MSG_FC_BAZAAR_START) == 32);

// A visitor's deal: buying from a sell shop, selling to a buy shop.
struct MSG_FC_BAZAAR_DEAL
{
    uint16_t ClientIndex;
    uint8_t Pad2[2];
    uint32_t BuyEntryNum; // 0 when buying
    uint64_t ItemUniqueNumber;
    int32_t Amount;
    uint8_t Pad20[4];
};
static_assert(sizeof(MSG_FC_BAZAAR_DEAL) == 24);
#pragma pack(pop)

// Zeroing the struct first also clears the 256 bytes of Rest, which are part of the message.
CRequest ItemUseWithOwnIndex(uint16_t type, uint16_t ownIndex, uint64_t item)
{
    MSG_FC_ITEM_USE_ITEM body{};
    body.ClientIndex = ownIndex;
    body.ItemUniqueNumber = item;
    return Build(type, body);
}

// Sell and buy shops open with the same body, a title in a fixed field of 32 bytes; the type alone
// tells them apart.
CRequest BazaarStart(uint16_t type, std::string_view title)
{
    MSG_FC_BAZAAR_START body{};
    PutText(body.Title, title);
    return Build(type, body);
}

// Shared by the ordinary and the admin deletion. Coordinates lose their fraction toward zero, so
// 250.8 is written as 250.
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
// Cuts the entries, in their given order, into bodies of at most 92: 6 + 92 * 16 = 1478 fits into
// 1492, while 93 would need 1494. So 100 entries give two bodies, with 92 and 8. An empty input
// gives one body holding just the count 0.
std::vector<std::vector<uint8_t>> ItemUpdateWindowItemLists(const std::vector<WINDOW_ITEM_ENTRY>& entries)
{
    std::vector<std::vector<uint8_t>> messages;
    orv::ByteWriter list;
    uint32_t count = 0;
    // Closes the current body: the count goes in front of the collected entries, which is why
    // those are gathered in a separate writer until their number is known. It then resets both the
    // list and the count; they have to be reset together or the next body would announce a wrong
    // number.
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
        // The test asks whether one more entry would still fit, before it is added. With a count
        // of 0 it compares 22 with 1492, so it cannot close an empty body ahead of the first
        // entry.
        if (kItemListHeader + (count + 1) * kItemListEntry > kMaxItemListMessage) finish();
        // A fresh zeroed entry each time round keeps the two Pad bytes at zero.
        MSG_FC_ITEM_UPDATE_WINDOW_ITEM_ENTRY wire{};
        wire.UniqueNumber = entry.UniqueNumber;
        wire.Kind = entry.Kind;
        wire.Wear = entry.Wear;
        wire.Position = entry.Position;
        list.write(wire);
        ++count;
    }
    // Needed for the last, partly filled body, since the loop closes one only when a further entry
    // arrives. With exactly 92 entries this is the one call made, so no empty body trails behind.
    finish();
    return messages;
}

// Takes a body made by ItemUpdateWindowItemLists and moves it into the request without copying its
// bytes again. The content is not checked, so the count at its front must already match the
// entries.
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

CRequest ItemUseSkillSupportItem(uint16_t ownIndex, uint64_t item)
{
    return ItemUseWithOwnIndex(T_FC_ITEM_USE_SKILL_SUPPORT_ITEM, ownIndex, item);
}

CRequest ItemUseEnergy(uint16_t ownIndex, uint64_t item, uint32_t attribute)
{
    MSG_FC_ITEM_USE_ENERGY body{};
    body.ClientIndex = ownIndex;
    body.ItemUniqueNumber = item;
    body.Attribute = attribute;
    return Build(T_FC_ITEM_USE_ENERGY, body);
}

// The type is the caller's choice and must be one whose body is the bare card number; cards with
// the longer body go through ItemUseSummonCard.
CRequest ItemUseCard(uint16_t type, uint64_t item)
{
    return Build(type, MSG_FC_ITEM_USE_CARD{item});
}

CRequest ItemUseSummonCard(uint16_t type, uint64_t item)
{
    // The empty braces zero the trailing 24 bytes.
    return Build(type, MSG_FC_ITEM_USE_SUMMON_CARD{item, {}});
}

CRequest ItemUseCardItemChangePilotFace(uint64_t card, uint8_t face)
{
    return Build(T_FC_ITEM_USE_CARDITEM_CHANGEPILOTFACE,
                 MSG_FC_ITEM_USE_CARDITEM_CHANGEPILOTFACE{card, face, {}});
}

CRequest StoreExpireUsingItem(uint64_t item)
{
    return Build(T_FC_STORE_EXPIRE_USINGITEM, item);
}

CRequest EventSelectChannel(uint16_t clientIndex, int32_t value, uint16_t mapIndex, uint16_t channelNumber)
{
    return Build(T_FC_EVENT_SELECT_CHANNEL,
                 MSG_FC_EVENT_SELECT_CHANNEL{clientIndex, {}, value, mapIndex, channelNumber});
}

// A sell entry names a particular item by its 64-bit unique number, while BazaarBuyPutItem names a
// 32-bit item number. The cancel requests differ likewise: one takes the item, the other the
// entry.
CRequest BazaarSellPutItem(uint64_t item, int32_t count, int32_t price)
{
    return Build(T_FC_BAZAAR_SELL_PUT_ITEM, MSG_FC_BAZAAR_SELL_PUT_ITEM{item, count, price});
}

CRequest BazaarBuyPutItem(int32_t itemNumber, int32_t count, int32_t price)
{
    return Build(T_FC_BAZAAR_BUY_PUT_ITEM, MSG_FC_BAZAAR_BUY_PUT_ITEM{itemNumber, count, price});
}

CRequest BazaarSellCancelItem(uint64_t item)
{
    return Build(T_FC_BAZAAR_SELL_CANCEL_ITEM, item);
}

CRequest BazaarBuyCancelItem(int32_t entry)
{
    return Build(T_FC_BAZAAR_BUY_CANCEL_ITEM, entry);
}

CRequest BazaarSellStart(std::string_view title)
{
    return BazaarStart(T_FC_BAZAAR_SELL_START, title);
}

CRequest BazaarBuyStart(std::string_view title)
{
    return BazaarStart(T_FC_BAZAAR_BUY_START, title);
}

CRequest BazaarSellBuyItem(uint16_t ownerIndex, uint64_t item, int32_t amount)
{
    // ClientIndex carries the index of the shop's owner, not that of the visitor. The 0 is the buy
    // entry, which has no use when buying from a sell shop.
    return Build(T_FC_BAZAAR_SELL_BUY_ITEM, MSG_FC_BAZAAR_DEAL{ownerIndex, {}, 0, item, amount, {}});
}

CRequest BazaarBuySellItem(uint16_t ownerIndex, uint32_t entry, uint64_t item, int32_t amount)
{
    // Same struct as in BazaarSellBuyItem, but with the entry filled in: it tells which of the
    // shop's buy entries the visitor's item is meant for.
    return Build(T_FC_BAZAAR_BUY_SELL_ITEM, MSG_FC_BAZAAR_DEAL{ownerIndex, {}, entry, item, amount, {}});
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

// Both storages are single bytes of the same type, so exchanged arguments would compile and
// reverse the move.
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

// The reference to a 3 by 11 array makes the compiler reject other dimensions. The values are
// written row after row without a count, so the body has a fixed length of 33 * 4 = 132 bytes and
// the place of a value alone says which slot it belongs to.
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

CRequest TradeTransItem(uint32_t ownNumber, uint64_t item, uint32_t itemNumber, int32_t count)
{
    MSG_FC_TRADE_SEE_ITEM body{};
    // The field named PeerNumber holds the sender's own character number in this message, whereas
    // TradeSeeItem puts the other side's number there.
    body.PeerNumber = ownNumber;
    body.ItemUniqueNumber = item;
    body.ItemNum = itemNumber;
    body.Count = count;
    return Build(T_FC_TRADE_TRANS_ITEM, body);
}
} // namespace FieldRequests

// The field requests of the shops, the lucky machine, trade, personal shops, the consignment
// shop and the lab.

#include "net/FieldRequests.h"
#include "net/FieldRequestsCraft.h"
#include "net/MessageTypes.h"
#include "net/RequestFields.h"

using namespace request_fields;

namespace
{
// Builds the request bodies for shops, the lucky machine, trade, enchanting, mixing and the
// consignment shop, and returns each as a CRequest for the caller to use. A function either fills
// a byte-packed struct or takes a single number, then hands it to Build with the matching message
// type. The structs are wire layouts, so member order and width are the format and the
// static_asserts pin the total sizes. No state is kept between calls, and arguments are passed on
// without range checks. ItemMixItems is the exception in shape: its body grows with the number of
// entries.
constexpr size_t kTradeNameSize = 20;

#pragma pack(push, 1)
// Shared by ShopBuyItem and ShopBuyWarPointItem, which differ only in message type, so a change to
// this layout alters both messages.
struct MSG_FC_SHOP_BUY_ITEM
{
    int32_t BuildingIndex;
    uint32_t ItemNum;
    int32_t Count;
};
static_assert(sizeof(MSG_FC_SHOP_BUY_ITEM) == 12);

struct MSG_FC_SHOP_BUY_COLOR_ITEM
{
    int32_t BuildingIndex;
    uint32_t ItemNum;
};
static_assert(sizeof(MSG_FC_SHOP_BUY_COLOR_ITEM) == 8);

struct MSG_FC_SHOP_BUY_CASH_ITEM
{
    int32_t BuildingIndex;
    uint32_t ItemNum;
    int32_t Count;
    uint32_t GiftReceiver;
};
static_assert(sizeof(MSG_FC_SHOP_BUY_CASH_ITEM) == 16);

struct MSG_FC_SHOP_REQUEST_REPAIR
{
    int32_t ParamKind;
    int32_t Count;
};
static_assert(sizeof(MSG_FC_SHOP_REQUEST_REPAIR) == 8);

struct MSG_FC_EVENT_REQUEST_SHOP_WARP
{
    uint16_t MapIndex;
    // Packing is set to 1, so the gap must be spelled out: MapIndex ends at offset 2 and these two
    // bytes put TargetIndex at offset 4.
    uint8_t Pad[2];
    int32_t TargetIndex;
};
static_assert(sizeof(MSG_FC_EVENT_REQUEST_SHOP_WARP) == 8);

struct MSG_FC_ITEM_USE_LUCKY_ITEM
{
    uint64_t CoinUniqueNumber;
    int32_t MachineNumber;
    int32_t Zero;
};
static_assert(sizeof(MSG_FC_ITEM_USE_LUCKY_ITEM) == 16);

struct MSG_FC_TRADE_REQUEST_TRADE
{
    char PeerName[kTradeNameSize];
};
static_assert(sizeof(MSG_FC_TRADE_REQUEST_TRADE) == 20);

struct MSG_FC_ITEM_USE_ENCHANT
{
    uint64_t Items[4];
};
static_assert(sizeof(MSG_FC_ITEM_USE_ENCHANT) == 32);

// The mix's header, then one entry per item.
struct MSG_FC_ITEM_MIX_ITEMS
{
    int32_t Count;
    // Given once for the whole mix, unlike the Count of each entry that follows the header.
    int32_t Quantity;
};
static_assert(sizeof(MSG_FC_ITEM_MIX_ITEMS) == 8);

struct MSG_FC_ITEM_MIX_ITEMS_ENTRY
{
    uint64_t ItemUniqueNumber;
    int32_t Count;
    // Fills each entry up to 8 + 4 + 4 = 16 bytes, so entry i starts at 8 + 16 * i in the finished
    // body.
    uint8_t Pad[4];
};
static_assert(sizeof(MSG_FC_ITEM_MIX_ITEMS_ENTRY) == 16);

struct MSG_FC_AUCTION_GET_ITEM_LIST
{
    uint32_t CharacterUniqueNumber;
    int32_t ListIndex;
};
static_assert(sizeof(MSG_FC_AUCTION_GET_ITEM_LIST) == 8);
#pragma pack(pop)
} // namespace

namespace FieldRequests
{
CRequest ShopGetShopItemList(int32_t buildingIndex)
{
    return Build(T_FC_SHOP_GET_SHOP_ITEM_LIST, buildingIndex);
}

CRequest ShopBuyItem(int32_t buildingIndex, uint32_t itemNumber, int32_t count)
{
    return Build(T_FC_SHOP_BUY_ITEM, MSG_FC_SHOP_BUY_ITEM{buildingIndex, itemNumber, count});
}

CRequest ShopBuyWarPointItem(int32_t buildingIndex, uint32_t itemNumber, int32_t count)
{
    return Build(T_FC_SHOP_BUY_WARPOINT_ITEM, MSG_FC_SHOP_BUY_ITEM{buildingIndex, itemNumber, count});
}

CRequest ShopBuyColorItem(int32_t buildingIndex, uint32_t colourItem)
{
    return Build(T_FC_SHOP_BUY_COLOR_ITEM, MSG_FC_SHOP_BUY_COLOR_ITEM{buildingIndex, colourItem});
}

CRequest ShopBuyCashItem(int32_t buildingIndex, uint32_t itemNumber, int32_t count, uint32_t giftReceiver)
{
    return Build(T_FC_SHOP_BUY_CASH_ITEM,
                 MSG_FC_SHOP_BUY_CASH_ITEM{buildingIndex, itemNumber, count, giftReceiver});
}

CRequest ShopRequestRepair(int32_t paramKind, int32_t count)
{
    return Build(T_FC_SHOP_REQUEST_REPAIR, MSG_FC_SHOP_REQUEST_REPAIR{paramKind, count});
}

CRequest EventRequestShopWarp(uint16_t mapIndex, int32_t targetIndex)
{
    return Build(T_FC_EVENT_REQUEST_SHOP_WARP, MSG_FC_EVENT_REQUEST_SHOP_WARP{mapIndex, {}, targetIndex});
}

CRequest ItemUseLuckyItem(uint64_t coin, int32_t machineNumber)
{
    return Build(T_FC_ITEM_USE_LUCKY_ITEM, MSG_FC_ITEM_USE_LUCKY_ITEM{coin, machineNumber, 0});
}

// Forwards to the five-argument CharacterShowMapEffect, not to the overload that takes a ready
// 28-byte record.
CRequest CharacterShowMapEffectAt(int32_t effect, const D3DXVECTOR3& at, int32_t milliseconds)
{
    // Upright, facing nowhere.
    return CharacterShowMapEffect(effect, D3DXVECTOR3(0.0f, 1.0f, 0.0f), D3DXVECTOR3(0.0f, 0.0f, 0.0f), at, milliseconds);
}

CRequest TradeRequestTrade(std::string_view peerName)
{
    // The empty braces zero the whole name field first, so bytes the name does not fill never
    // carry leftover stack contents.
    MSG_FC_TRADE_REQUEST_TRADE body{};
    PutText(body.PeerName, peerName);
    return Build(T_FC_TRADE_REQUEST_TRADE, body);
}

CRequest TradeAcceptTrade(uint32_t peerNumber)
{
    return Build(T_FC_TRADE_ACCEPT_TRADE, peerNumber);
}

// Takes the player's own number, while accept and cancel take the peer's. All three are plain
// uint32_t, so the compiler cannot catch a mix-up.
CRequest TradeOkTrade(uint32_t ownNumber)
{
    return Build(T_FC_TRADE_OK_TRADE, ownNumber);
}

CRequest TradeCancelTrade(uint32_t peerNumber)
{
    return Build(T_FC_TRADE_CANCEL_TRADE, peerNumber);
}

CRequest InfoGetEnchantCost(uint32_t itemNumber)
{
    return Build(T_FC_INFO_GET_ENCHANT_COST, itemNumber);
}

// The parameter is a reference to an array of exactly four, so a shorter array does not compile
// and the 32-byte copy stays inside the source.
CRequest ItemUseEnchant(const uint64_t (&items)[4])
{
    MSG_FC_ITEM_USE_ENCHANT body{};
    std::memcpy(body.Items, items, sizeof(body.Items));
    return Build(T_FC_ITEM_USE_ENCHANT, body);
}

// Writes the header first, then the entries in the order of the vector. Three entries give 8 + 3 *
// 16 = 56 bytes; an empty vector gives the header alone with Count 0. Count is taken from the
// vector itself, so it agrees with the entries that follow.
CRequest ItemMixItems(int32_t quantity, const std::vector<MIX_ENTRY>& entries)
{
    orv::ByteWriter writer;
    writer.write(MSG_FC_ITEM_MIX_ITEMS{static_cast<int32_t>(entries.size()), quantity});
    for (const MIX_ENTRY& entry : entries)
        writer.write(MSG_FC_ITEM_MIX_ITEMS_ENTRY{entry.UniqueNumber, entry.Count, {}});
    return Build(T_FC_ITEM_MIX_ITEMS, writer);
}

CRequest AuctionGetItemList(uint32_t characterNumber, int32_t listIndex)
{
    return Build(T_FC_AUCTION_GET_ITEM_LIST, MSG_FC_AUCTION_GET_ITEM_LIST{characterNumber, listIndex});
}

CRequest AuctionBuyItem(uint32_t item)
{
    return Build(T_FC_AUCTION_BUY_ITEM, item);
}
} // namespace FieldRequests

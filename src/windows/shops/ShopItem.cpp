#include "windows/shops/ShopItem.h"

#include "core/ColorText.h"
#include "data/GameRules.h"
#include "data/InfoCache.h"
#include "data/InfoRecords.h"

#include <cstring>

namespace shop
{
namespace
{
constexpr uint16_t kGearMasks[SHOP_TAB_COUNT] = {0x000F, 0xF000, 0x00F0, 0x0F00}; // B, I, M, A
} // namespace

std::optional<SHOP_ITEM> ReadShopItem(std::span<const uint8_t> bytes)
{
    if (bytes.size() < SHOP_ITEM_SIZE) return std::nullopt;
    SHOP_ITEM item;
    std::memcpy(&item, bytes.data(), SHOP_ITEM_SIZE);
    item.ItemName[sizeof(item.ItemName) - 1] = '\0';
    return item;
}

unsigned TabsOfMask(uint16_t mask)
{
    unsigned tabs = 0;
    for (int tab = 0; tab < SHOP_TAB_COUNT; ++tab)
        if (mask & kGearMasks[tab]) tabs |= 1u << tab;
    return tabs;
}

int OwnTabOfMask(uint16_t mask)
{
    for (int tab : {0, 2, 1, 3})
        if (mask & kGearMasks[tab]) return tab;
    return -1;
}

bool SharesGearType(uint16_t a, uint16_t b)
{
    return (TabsOfMask(a) & TabsOfMask(b)) != 0;
}

int64_t RowCost(const SHOP_ITEM& item, int64_t count)
{
    const int64_t unit = item.MinTradeQuantity ? item.MinTradeQuantity : 1;
    // In 64 bits: a 32-bit price times count wraps for a large count into a cost that the money
    // check passes, and a float quotient loses pieces past 2^24. The integer quotient is the
    // truncated one for every cost that fits.
    return static_cast<int64_t>(item.Price) * count / unit;
}

int64_t Tax(int64_t amount, float rate)
{
    return CalcPercent(amount, rate);
}

std::string Separated(int64_t amount)
{
    return InsertThousandsSeparators(std::to_string(amount), 3, ',');
}

const ITEM_INFO* ItemInfo(uint32_t itemNumber)
{
    return g_pInfoCache ? g_pInfoCache->GetItemInfo(static_cast<int32_t>(itemNumber)) : nullptr;
}

uint32_t SpecialPrice(const ITEM_INFO& info)
{
    uint32_t price;
    std::memcpy(&price, info.Carried108, sizeof(price));
    return price;
}

int32_t BuildingNumber(const std::array<uint8_t, 1100>& building)
{
    int32_t number;
    std::memcpy(&number, building.data(), sizeof(number));
    return number;
}

void SetBuildingNumber(std::array<uint8_t, 1100>& building, int32_t number)
{
    std::memcpy(building.data(), &number, sizeof(number));
}
} // namespace shop

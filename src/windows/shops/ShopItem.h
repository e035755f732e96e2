#pragma once
// The goods record every building shop receives (item shops, the dye shop, the skill shop, the
// war-point shop and the cash shop), and the rules of price and gear type the shops share.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

struct ITEM_INFO;

#pragma pack(push, 1)
struct SHOP_ITEM
{
    uint32_t ItemNum;
    char ItemName[40];
    uint16_t MinTradeQuantity; // the pieces the price buys; 0 counts as 1
    uint8_t Pad46[2];
    uint32_t Price;            // of one unit quantity, before tax
    uint8_t Kind;
    uint8_t CashShopIndex;     // cash shop: low nibble the list, 0x10 also list 0, 0x20 new mark
    uint8_t Unused54[2];
    int32_t RemainCount;       // cash shop: below 0 unlimited
};
#pragma pack(pop)
static_assert(sizeof(SHOP_ITEM) == 60);
static_assert(offsetof(SHOP_ITEM, MinTradeQuantity) == 44 && offsetof(SHOP_ITEM, Price) == 48);
static_assert(offsetof(SHOP_ITEM, Kind) == 52 && offsetof(SHOP_ITEM, RemainCount) == 56);

constexpr size_t SHOP_ITEM_SIZE = sizeof(SHOP_ITEM);
constexpr int SHOP_TAB_COUNT = 4;
// Prices, counts and their products are kept below this, so no sum wraps past a money check.
constexpr int32_t SHOP_COUNT_LIMIT = 2000000000;

namespace shop
{
// One record as sent; none when the bytes are short. The name is always terminated.
std::optional<SHOP_ITEM> ReadShopItem(std::span<const uint8_t> bytes);
// The gear tabs (B, I, M, A) a required-gear mask names, as bits 0 to 3.
unsigned TabsOfMask(uint16_t mask);
// The own tab: the first gear type of the mask in the order B, M, I, A; -1 for none.
int OwnTabOfMask(uint16_t mask);
// Two gear masks share a gear type.
bool SharesGearType(uint16_t a, uint16_t b);
// The cost of a count of one row: price x count / unit quantity, truncated.
int64_t RowCost(const SHOP_ITEM& item, int64_t count);
// The tax of an amount at a rate in percent, truncated.
int64_t Tax(int64_t amount, float rate);
// An amount with a comma every three digits.
std::string Separated(int64_t amount);
// The definition of an item number; null while unknown.
const ITEM_INFO* ItemInfo(uint32_t itemNumber);
// The 32-bit field at offset 108 of a definition: the war-point price, and the cash price.
uint32_t SpecialPrice(const ITEM_INFO& info);
// The number a building's record starts with: the building every request of its shop names.
int32_t BuildingNumber(const std::array<uint8_t, 1100>& building);
void SetBuildingNumber(std::array<uint8_t, 1100>& building, int32_t number);
} // namespace shop

#pragma once
// An item the pilot owns, built from the record the field server sends. Beside the record's
// fields it keeps the item's definition, its rare prefix and suffix, its enchantments and a
// private copy of the definition with all of them applied: the effective values windows and the
// craft read.

#include "core/DateTime.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

struct ITEM_INFO;
struct RARE_ITEM_INFO;
struct PARAM_FACTOR;

#pragma pack(push, 1)
struct ITEM_INSTANCE
{
    uint8_t Kind; // 50 to 53 are skills
    uint8_t Carried1[7];
    uint64_t UniqueNumber;
    uint32_t ItemNum;
    uint8_t Carried20[4];
    int32_t Value24;
    int32_t Value28;
    uint8_t Carried32;
    uint8_t Wear; // 1 = equipped
    uint8_t Carried34[2];
    int32_t CurrentCount;
    int32_t ItemWindowIndex;
    int16_t Value44;
    uint8_t Carried46[2];
    int32_t PrefixCodeNum; // 0 = none
    int32_t SuffixCodeNum; // 0 = none
    int32_t Value56;
    int32_t ColorItemNum; // 0 = none
    int32_t ShapeItemNum; // appearance item, 0 = none
    int32_t Value68;      // kept as a float
    CDateTime FirstTime;
    uint8_t Carried80[4];
    CDateTime SecondTime;
    uint8_t Carried92[12];
};
#pragma pack(pop)

static_assert(sizeof(ITEM_INSTANCE) == 104);
static_assert(offsetof(ITEM_INSTANCE, UniqueNumber) == 8 && offsetof(ITEM_INSTANCE, ItemNum) == 16);
static_assert(offsetof(ITEM_INSTANCE, Wear) == 33 && offsetof(ITEM_INSTANCE, CurrentCount) == 36);
static_assert(offsetof(ITEM_INSTANCE, ItemWindowIndex) == 40 && offsetof(ITEM_INSTANCE, Value44) == 44);
static_assert(offsetof(ITEM_INSTANCE, PrefixCodeNum) == 48 && offsetof(ITEM_INSTANCE, ColorItemNum) == 60);
static_assert(offsetof(ITEM_INSTANCE, Value68) == 68 && offsetof(ITEM_INSTANCE, FirstTime) == 72);
static_assert(offsetof(ITEM_INSTANCE, SecondTime) == 84);
// The record in memory is 104 bytes; a list on the wire carries its first 96, which hold every
// field the client reads.
constexpr size_t ITEM_INSTANCE_WIRE_SIZE = 96;
static_assert(offsetof(ITEM_INSTANCE, SecondTime) + sizeof(CDateTime) <= ITEM_INSTANCE_WIRE_SIZE);

// The paint a colour item gives an armour: the last two digits of its number, at least 1, so that
// an armour without a colour item (0) wears the first paint.
inline int32_t PaintColourOfItem(int64_t colourItemNumber)
{
    const auto colour = static_cast<int32_t>(colourItemNumber % 100);
    return colour < 1 ? 1 : colour;
}

class CItem
{
public:
    explicit CItem(const ITEM_INSTANCE& record);
    virtual ~CItem();
    // A record of the item's fields, as the store takes it back (the bytes it does not keep are zero).
    ITEM_INSTANCE GetRecord() const;
    CItem(const CItem&) = delete;
    CItem& operator=(const CItem&) = delete;

    // The cache's definition of the item number (not owned); null while unknown.
    const ITEM_INFO* GetItemTemplate();
    // The definition with prefix, suffix and enchantments applied; null while the definition is unknown.
    const ITEM_INFO* GetItemRecord();
    void ResetItemRecord();

    const RARE_ITEM_INFO* GetPrefixInfo();
    const RARE_ITEM_INFO* GetSuffixInfo();
    void SetPrefixSuffix(int32_t prefixCode, int32_t suffixCode);
    void SetItemNumber(uint32_t itemNumber);

    // Returns the new enchantment count.
    int AddEnchant(int32_t enchantItemNumber);
    // Takes over another item's enchantments; nothing for a null block.
    void SetEnchantBlock(const PARAM_FACTOR* block, int count);
    void ClearEnchant();
    int GetEnchantCount() const { return m_enchantCount; }
    const PARAM_FACTOR* GetEnchantBlock() const { return m_enchantBlock.get(); }
    // Prefix + suffix + enchantments; null until the first of them.
    const PARAM_FACTOR* GetTotalBlock() const { return m_totalBlock.get(); }
    // The two weight entries of the total block, for the weight formula.
    float GetWeightBonus() const;

    void StartReuseTimer();
    // Milliseconds left; 0 once ready.
    int32_t TickReuseTimer(float elapsedSeconds);
    bool IsReuseReady() const { return m_reuseReady != 0; }

    // Prefix, name and suffix with their colour codes.
    void GetDisplayName(std::string& textOut);
    // Closes a colour the text leaves open.
    static void CloseColourCode(std::string& text);

    uint8_t Kind;
    uint64_t UniqueNumber;
    uint32_t ItemNum;
    int32_t Value24;
    int32_t Value28;
    uint8_t Wear;
    int32_t CurrentCount;
    int32_t ItemWindowIndex;
    int16_t Value44;
    int32_t PrefixCodeNum;
    int32_t SuffixCodeNum;
    int32_t Value56;
    int32_t ColorItemNum;
    int32_t ShapeItemNum;
    CDateTime FirstTime;
    CDateTime SecondTime;
    float Value68;

private:
    PARAM_FACTOR& TotalBlock();
    void ApplyRare(const RARE_ITEM_INFO& rare, int sign);

    const ITEM_INFO* m_itemInfo = nullptr;
    const RARE_ITEM_INFO* m_prefixInfo = nullptr;
    const RARE_ITEM_INFO* m_suffixInfo = nullptr;
    std::unique_ptr<PARAM_FACTOR> m_enchantBlock;
    int m_enchantCount = 0;
    std::unique_ptr<PARAM_FACTOR> m_totalBlock;
    std::unique_ptr<ITEM_INFO> m_itemRecord;
    int32_t m_reuseTimeLeft = 0;
    int32_t m_reuseReady = 1;
};

/*
 * Builds items from instance records and checks the bonuses, enchantments, reuse timer and
 * coloured names that result. The fixture loads a small cache of two guns, a card and three rare
 * infos, and the items look their numbers up in it. Bonuses gather in a total block per item, and
 * fixes and enchantments must come out of it again without residue, so the tests change an item
 * and compare the block with what should remain. Closing a colour code works on bare strings and
 * needs no cache.
 */
#include "data/Item.h"
#include "data/ParamFactor.h"
#include "support/InfoCacheFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

constexpr uint32_t kEnchantableGun = 7001000;
constexpr uint32_t kOwnColourGun = 7001001;
constexpr uint32_t kCard = 7003000;
constexpr int32_t kSharp = 1001; // kind 18 + 0.1
constexpr int32_t kHeavy = 1002; // kind 18 + 0.3, kind 75 + 0.5
constexpr int32_t kMight = 2001; // kind 71 + 0.1

class OwnedItem : public testing::Test
{
protected:
    OwnedItem()
    {
        ITEM_INFO gun = MakeItemInfo(kEnchantableGun, 1, "Gun");
        gun.AbilityMin = 10;
        gun.AbilityMax = 20;
        gun.ReattackTime = 1500;
        ITEM_INFO ownColour = MakeItemInfo(kOwnColourGun, 1, "\\rRed Gun");
        ownColour.Flags = ITEM_FLAG_OWN_COLOR_A;
        ITEM_INFO card = MakeItemInfo(kCard, 21, "Card");
        card.ParamKind[0] = 18;
        card.ParamValue[0] = 0.05f;
        card.ParamKind[3] = 76;
        card.ParamValue[3] = 0.25f;
        RARE_ITEM_INFO sharp = MakeRareItemInfo(kSharp, "Sharp");
        sharp.ParamKind[0] = 18;
        sharp.ParamValue[0] = 0.1f;
        // Slots 2 and 8 are used rather than 0 and 1, so the sums expected below come out only if
        // the later slots are read as well.
        RARE_ITEM_INFO heavy = MakeRareItemInfo(kHeavy, "Heavy");
        heavy.ParamKind[2] = 18;
        heavy.ParamValue[2] = 0.3f;
        heavy.ParamKind[8] = 75;
        heavy.ParamValue[8] = 0.5f;
        RARE_ITEM_INFO might = MakeRareItemInfo(kMight, "Might");
        might.ParamKind[0] = 71;
        might.ParamValue[0] = 0.1f;
        COmiWriter writer;
        writer.AddBlock(OMI_ITEM_INFO, std::vector{gun, ownColour, card})
            .AddBlock(OMI_RARE_ITEM_INFO, std::vector{sharp, heavy, might});
        m_cache.Load(writer);
    }

    // The record is zeroed first, so fields not set here are 0. A prefix or suffix of 0 means that
    // the item has none.
    static ITEM_INSTANCE Record(uint32_t itemNumber, int32_t prefix = 0, int32_t suffix = 0)
    {
        ITEM_INSTANCE record{};
        record.Kind = 1;
        record.UniqueNumber = 0x1122334455667788ull;
        record.ItemNum = itemNumber;
        record.CurrentCount = 1;
        record.ItemWindowIndex = 100;
        record.PrefixCodeNum = prefix;
        record.SuffixCodeNum = suffix;
        record.Value68 = 3;
        return record;
    }

    static std::string Name(CItem& item)
    {
        std::string text;
        item.GetDisplayName(text);
        return text;
    }

    CInfoCacheFixture m_cache;
};

} // namespace

TEST_F(OwnedItem, PlainItemCopiesItsDefinition)
{
    CItem item(Record(kEnchantableGun));
    EXPECT_EQ(item.UniqueNumber, 0x1122334455667788ull);
    EXPECT_EQ(item.ItemWindowIndex, 100);
    EXPECT_FLOAT_EQ(item.Value68, 3);
    EXPECT_EQ(item.GetTotalBlock(), nullptr);
    ASSERT_NE(item.GetItemRecord(), nullptr);
    // The item holds its own copy, equal byte for byte but at another address, so bonuses can
    // change it without touching the shared definition.
    EXPECT_NE(item.GetItemRecord(), item.GetItemTemplate());
    EXPECT_EQ(std::memcmp(item.GetItemRecord(), item.GetItemTemplate(), sizeof(ITEM_INFO)), 0);
    EXPECT_FLOAT_EQ(item.GetWeightBonus(), 0);

    // Number 999 is not in the cache: the item can still be built, but it has no record and an
    // empty name.
    CItem unknown(Record(999));
    EXPECT_EQ(unknown.GetItemRecord(), nullptr);
    EXPECT_EQ(Name(unknown), "");
}

TEST_F(OwnedItem, RareFixesApplyAndChangeCleanly)
{
    // Sharp's 0.1 of kind 18 scales both ends of the ability: 10 * 1.1 = 11 and 20 * 1.1 = 22.
    // Might's kind 71 has no part in this.
    CItem item(Record(kEnchantableGun, kSharp, kMight));
    ASSERT_NE(item.GetItemRecord(), nullptr);
    EXPECT_FLOAT_EQ(item.GetItemRecord()->AbilityMin, 11);
    EXPECT_FLOAT_EQ(item.GetItemRecord()->AbilityMax, 22);

    // Heavy replaces Sharp, then Sharp replaces Heavy without a suffix. Kind 18 must be back at
    // 0.1 instead of piling up to 0.1 + 0.3 + 0.1, and kinds 71 and 75 must be back at 0.
    item.SetPrefixSuffix(kHeavy, kMight);
    item.SetPrefixSuffix(kSharp, 0);
    const PARAM_FACTOR* total = item.GetTotalBlock();
    ASSERT_NE(total, nullptr);
    EXPECT_NEAR(static_cast<double>(GetDesParamValue(*total, 18)), 0.1, 1e-6);
    EXPECT_NEAR(static_cast<double>(GetDesParamValue(*total, 71)), 0, 1e-6);
    EXPECT_NEAR(static_cast<double>(GetDesParamValue(*total, 75)), 0, 1e-6);
    EXPECT_FLOAT_EQ(item.GetItemRecord()->AbilityMax, 20);
    EXPECT_EQ(item.GetSuffixInfo(), nullptr);
}

TEST_F(OwnedItem, EnchantmentsAddUpAndClear)
{
    CItem item(Record(kEnchantableGun, kHeavy));
    EXPECT_EQ(item.AddEnchant(kCard), 1);
    EXPECT_EQ(item.AddEnchant(kCard), 2);
    EXPECT_EQ(item.AddEnchant(424242), 3) << "an unknown card still counts";
    // The enchant block holds the cards alone, 2 * 0.05 = 0.1. Together with Heavy's 0.3 the
    // ability becomes 10 * 1.4 = 14, and the weight bonus joins Heavy's 0.5 of kind 75 with 2 *
    // 0.25 of kind 76.
    EXPECT_NEAR(static_cast<double>(GetDesParamValue(*item.GetEnchantBlock(), 18)), 0.1, 1e-6);
    EXPECT_NEAR(item.GetItemRecord()->AbilityMin, 10 * (1 + 0.3 + 0.1), 1e-4);
    EXPECT_NEAR(item.GetWeightBonus(), 0.5 + 0.5, 1e-6);

    // Another item takes the block over; clearing takes out exactly what it added.
    CItem view(Record(kEnchantableGun, kHeavy));
    // Without a block the count passed along is ignored: 7 becomes 0.
    view.SetEnchantBlock(nullptr, 7);
    EXPECT_EQ(view.GetEnchantCount(), 0);
    // The second call must replace the block set by the first. Adding it again would lift the
    // ability from 14 to 15.
    view.SetEnchantBlock(item.GetEnchantBlock(), item.GetEnchantCount());
    view.SetEnchantBlock(item.GetEnchantBlock(), item.GetEnchantCount());
    EXPECT_EQ(view.GetEnchantCount(), 3);
    EXPECT_NEAR(view.GetItemRecord()->AbilityMin, item.GetItemRecord()->AbilityMin, 1e-4);

    PARAM_FACTOR prefixOnly;
    ClearParamFactor(prefixOnly);
    AddDesParam(prefixOnly, 18, 0.3f);
    AddDesParam(prefixOnly, 75, 0.5f);
    // The item is cleared first, so the view has to take out its additions after the source has
    // given up its block. The total block stays because of the prefix, and the tolerance covers
    // float rounding.
    for (CItem* owned : {&item, &view})
    {
        owned->ClearEnchant();
        EXPECT_EQ(owned->GetEnchantCount(), 0);
        EXPECT_EQ(owned->GetEnchantBlock(), nullptr);
        for (int kind : {18, 75, 76})
            EXPECT_NEAR(static_cast<double>(GetDesParamValue(*owned->GetTotalBlock(), kind)),
                        static_cast<double>(GetDesParamValue(prefixOnly, kind)), 1e-6)
                << kind;
    }

    // Clearing an item that was never enchanted must not create a total block.
    CItem plain(Record(kEnchantableGun));
    plain.ClearEnchant();
    EXPECT_EQ(plain.GetTotalBlock(), nullptr);
}

TEST_F(OwnedItem, ReuseTimer)
{
    CItem item(Record(kEnchantableGun));
    EXPECT_EQ(item.TickReuseTimer(5), 0);
    // ReattackTime is 1500 milliseconds while a tick takes seconds: 1.0 leaves 500, and the next
    // 0.6 overshoots and stops at 0.
    item.StartReuseTimer();
    EXPECT_FALSE(item.IsReuseReady());
    EXPECT_EQ(item.TickReuseTimer(1.0f), 500);
    EXPECT_EQ(item.TickReuseTimer(0.6f), 0);
    EXPECT_TRUE(item.IsReuseReady());
    EXPECT_EQ(item.TickReuseTimer(0.6f), 0);
}

TEST_F(OwnedItem, ColouredDisplayNames)
{
    struct Case
    {
        const char* name;
        uint32_t itemNumber;
        int32_t prefix, suffix;
        int enchantments;
        const char* expected;
    };
    // The space before the name stands even without a prefix. Enchantment wraps the name in one
    // pair of \e however many cards there are, except for a name with its own colour, which just
    // gets its code closed.
    const Case cases[] = {
        {"plain", kEnchantableGun, 0, 0, 0, " Gun"},
        {"enchanted", kEnchantableGun, 0, 0, 1, " \\eGun\\e"},
        {"prefix", kEnchantableGun, kSharp, 0, 0, "\\gSharp\\g Gun"},
        {"prefix and suffix, enchanted", kEnchantableGun, kSharp, kMight, 2,
         "\\gSharp\\g \\eGun\\e \\gMight\\g"},
        {"unknown prefix", kEnchantableGun, 55, 0, 0, " Gun"},
        {"own colour is closed, not wrapped", kOwnColourGun, 0, 0, 1, " \\rRed Gun\\r"},
        {"own colour beside a suffix", kOwnColourGun, 0, kMight, 0, " \\rRed Gun\\r \\gMight\\g"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CItem item(Record(c.itemNumber, c.prefix, c.suffix));
        for (int i = 0; i < c.enchantments; ++i) item.AddEnchant(kCard);
        EXPECT_EQ(Name(item), c.expected);
    }
}

TEST(ItemColourCode, OpenColoursAreClosed)
{
    struct Case
    {
        std::string text;
        std::string expected;
    };
    // Codes pair up even when their letters differ, so \y1\r2 stays as it is, while a third code
    // is left open and is repeated at the end. A backslash before z, n or the end of the text is
    // no colour.
    const Case cases[] = {
        {"\\ypart", "\\ypart\\y"},   {"\\ypart\\y", "\\ypart\\y"},
        {"\\y1\\r2", "\\y1\\r2"},    {"\\y1\\r2\\g3", "\\y1\\r2\\g3\\g"},
        {"\\\\rrun", "\\\\rrun\\r"}, {"\\zno colour", "\\zno colour"},
        {"\\ntext", "\\ntext"},      {"trailing\\", "trailing\\"},
        {"\x95\\rx", "\x95\\rx"}, // the backslash is the second byte of a double-byte character
    };
    // The case is copied because the call edits the string in place.
    for (Case c : cases)
    {
        CItem::CloseColourCode(c.text);
        EXPECT_EQ(c.text, c.expected);
    }
}

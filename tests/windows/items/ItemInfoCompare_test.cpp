// The item family's information popups on the interface manager: an owned item by unique
// number, a skill as its definition, and under Shift the equipped item of the same slot beside
// the first popup, both of one size and kept on the screen.
#include "support/InterfaceFixture.h"
#include "support/WindowPicture.h"

#include "data/InfoCache.h"
#include "data/InfoRequests.h"
#include "data/Item.h"
#include "data/ItemStore.h"
#include "support/NullItemStoreHost.h"
#include "faces/GameState.h"
#include "faces/ItemWindows.h"
#include "omiwriter/OmiWriter.h"
#include "platform/InputTranslate.h"
#include "platform/Keys.h"
#include "platform/Messages.h"
#include "windows/hud/GameMain.h"
#include "windows/trade/TradeWindow.h"
#include "world/MyGearPreview.h"
#include "windows/trade/TradeWindows.h"
#include "windows/items/ItemWindows.h"

#include <cstring>
#include <filesystem>
#include <mutex>

namespace
{
// Checks which item the two information popups show, where they stand and when they hide, with the
// game windows made by the interface manager. The fixture writes a small definition archive, loads
// it into the cache, puts three items into the store and then creates the windows, whose item
// family owns both popups. The tests call the family as the other windows would and read the
// result back from the popups. Shift is a shared input state: tests press it by an injected key
// and the teardown lets it go. The family's equipment cache and its try-on items are tested on the
// same set-up.
constexpr uint32_t kCompareGun = 7301000, kCompareWornGun = 7301100, kCompareCard = 7301200, kCompareSkill = 7301305;
constexpr uint32_t kCompareMissile = 7301400, kCompareArmour = 7301500, kComparePaint = 7301603;

// The record starts zeroed and the copy leaves out the last byte, so the name stays terminated.
// The unit mask 0xFFFF admits every unit kind, which keeps unit restrictions out of these tests.
ITEM_INFO CompareDefinition(uint32_t number, uint8_t kind, const char* name)
{
    ITEM_INFO info{};
    info.ItemNum = number;
    info.Kind = kind;
    std::strncpy(info.ItemName, name, sizeof(info.ItemName) - 1);
    info.ImageNum = number;
    info.PiecesPerUnit = 1;
    info.ReqUnitKind = 0xFFFF;
    return info;
}

// Positions below 100 are worn, those from 100 on lie in the inventory: position 2 gives Wear 1,
// position 100 gives Wear 0.
std::unique_ptr<CItem> CompareItem(uint64_t unique, uint32_t number, uint8_t kind, int32_t position)
{
    ITEM_INSTANCE record{};
    record.Kind = kind;
    record.UniqueNumber = unique;
    record.ItemNum = number;
    record.CurrentCount = 1;
    record.ItemWindowIndex = position;
    record.Wear = position < 100 ? 1 : 0;
    return std::make_unique<CItem>(record);
}

class ItemInfoCompare : public InterfaceTest
{
protected:
    // The order counts: the archive must be on disk before LoadOmi reads it, and definitions and
    // items are in place before the windows are created.
    void SetUp() override
    {
        InterfaceTest::SetUp();
        const std::filesystem::path tex = dir.path() / "Res-Tex";
        std::string error;
        ASSERT_TRUE(orv::test::CopyInterfaceArchives(tex, error)) << error;
        // The two guns have different kinds, 0 and 1, yet both belong to position 2, so the
        // comparison has to go by the place an item is worn at and not by its kind.
        const std::vector<ITEM_INFO> items = {CompareDefinition(kCompareGun, 0, "新机枪"), CompareDefinition(kCompareWornGun, 1, "旧机枪"),
                                              CompareDefinition(kCompareCard, 27, "卡"), CompareDefinition(kCompareSkill, 50, "技能"),
                                              CompareDefinition(kCompareMissile, 9, "导弹"), CompareDefinition(kCompareArmour, 16, "装甲"),
                                              CompareDefinition(kComparePaint, 17, "染料")};
        const std::vector<uint8_t> omi = COmiWriter().AddBlock(OMI_ITEM_INFO, items).Bytes();
        dir.writeFile("Res-Tex/omi.tex", omi);
        cache = std::make_unique<CInfoCache>(appLock, pending);
        ASSERT_TRUE(cache->LoadOmi());
        // The gun under the mouse lies in the inventory at 100, its rival is worn at 2, and the
        // card lies at 101.
        store.PutItem(CompareItem(1, kCompareGun, 0, 100));
        store.PutItem(CompareItem(2, kCompareWornGun, 1, 2));
        store.PutItem(CompareItem(3, kCompareCard, 27, 101));
        app.ChangeGameState(GAME_STATE_FIELD);
        ui->CreateGameWindows();
        main = g_pGameMain;
        ASSERT_NE(main, nullptr);
        family = CItemWindows::Bound();
        ASSERT_NE(family, nullptr);
        first = CItemWindows::Bound()->GetItemInfoWindow(0);
        second = CItemWindows::Bound()->GetItemInfoWindow(1);
        ASSERT_TRUE(first && second) << "the item family makes both popups";
    }
    // Shift is released here so that a test that stopped halfway does not leave it down for the
    // next one. The game windows go before the base class takes down what they stand on.
    void TearDown() override
    {
        orv::InjectKey("Left Shift", orv::KeyAction::Up);
        ui->DeleteGameWindows(0);
        InterfaceTest::TearDown();
    }

    // The order of these members matters: the cache is handed the lock and the lists, and the
    // store its host, so each is declared after what it is given and destroyed before it.
    std::recursive_mutex appLock;
    INFO_REQUEST_LISTS pending;
    std::unique_ptr<CInfoCache> cache;
    CNullItemStoreHost storeHost;
    CItemStore store{storeHost};
    CGameMain* main = nullptr;
    CItemWindows* family = nullptr;
    IItemInfoWindow* first = nullptr;
    IItemInfoWindow* second = nullptr;
};

// The last argument of SetItemToolTip allows a comparison; it takes that, Shift held down and a
// worn item in the same position to bring up the second popup.
TEST_F(ItemInfoCompare, ShiftShowsTheWornItemOfTheSameSlotBeside)
{
    EXPECT_EQ(family->SetItemToolTip(1, kCompareGun, 100, 100, 0, 1), 1);
    EXPECT_EQ(first->GetItem(), store.FindItemByUID(1));
    EXPECT_EQ(second->IsVisible(), 0) << "no comparison without Shift";

    orv::InjectKey("Left Shift", orv::KeyAction::Down);
    // Makes sure the injected key has reached the key state; otherwise the failures below would
    // point at the popups instead of the input.
    ASSERT_NE(GetAsyncKeyState(VK_SHIFT) & 0x8000, 0);
    family->SetItemToolTip(1, kCompareGun, 100, 100, 0, 1);
    ASSERT_EQ(second->GetItem(), store.FindItemByUID(2)) << "the gun worn at position 2";
    int firstX = 0, firstY = 0, secondX = 0, secondY = 0, w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    first->GetTextPosition(firstX, firstY);
    second->GetTextPosition(secondX, secondY);
    first->GetSize(w1, h1);
    second->GetSize(w2, h2);
    // The second popup starts at the first one's text width plus 12 pixels.
    EXPECT_EQ(secondX, firstX + first->GetWidth() + 12) << "beside the first";
    EXPECT_EQ(w1, w2);
    EXPECT_EQ(h1, h2) << "both take the larger size";

    // Near the right edge the comparison goes to the left of the first popup.
    family->SetItemToolTip(1, kCompareGun, 1000, 100, 0, 1);
    // Asked for at x = 1000, the first popup is moved left to stay within the 1024 pixels, so its
    // place is read again before the comparison's is worked out from it.
    first->GetTextPosition(firstX, firstY);
    second->GetTextPosition(secondX, secondY);
    first->GetSize(w1, h1);
    EXPECT_EQ(secondX, firstX - w1);
    EXPECT_LE(firstX + w1, 1024);

    // Compare not allowed (the equipment view), or a kind that is not worn: none.
    family->SetItemToolTip(1, kCompareGun, 100, 100, 0, 0);
    // Shift is still down, so it is the last argument alone that keeps the comparison away.
    EXPECT_EQ(second->IsVisible(), 0);
    family->SetItemToolTip(3, kCompareCard, 100, 100, 0, 1);
    EXPECT_EQ(first->GetItem(), store.FindItemByUID(3));
    EXPECT_EQ(second->IsVisible(), 0) << "kind 27 has no equipment position";
}

// Here no tooltip is set again: the key message to the trade window must itself add the comparison
// to a popup that is already up.
TEST_F(ItemInfoCompare, ShiftOverTheTradeWindowBringsTheComparison)
{
    CTradeWindow* trade = CTradeWindows::Bound()->GetTradeWindow();
    ASSERT_NE(trade, nullptr);
    // The trade window shows an offered item's popup with compare allowed; Shift is not down yet.
    family->ShowInventoryItemToolTip(store.FindItemByUID(1), 100, 100, 1);
    ASSERT_EQ(second->IsVisible(), 0);
    // The injection changes the key state, while the message is handed to the window directly; the
    // return value 1 says that the window took it.
    orv::InjectKey("Left Shift", orv::KeyAction::Down);
    EXPECT_EQ(trade->WndProc(WM_KEYDOWN, VK_SHIFT, 0), 1);
    EXPECT_EQ(second->GetItem(), store.FindItemByUID(2)) << "the worn gun beside the offered one";
    int firstX = 0, firstY = 0, secondX = 0, secondY = 0;
    first->GetTextPosition(firstX, firstY);
    second->GetTextPosition(secondX, secondY);
    EXPECT_EQ(secondX, firstX + first->GetWidth() + 12);
}

// The numbers are indexed by position and 0 stands for an empty one. The cache is not valid until
// RefreshEquipCache has run, and the test refreshes it after every change of engine.
TEST_F(ItemInfoCompare, EquipCacheTakesTheWornItemNumbersAndTheEngineGrade)
{
    EXPECT_EQ(family->IsEquipCacheValid(), 0);
    family->RefreshEquipCache();
    EXPECT_EQ(family->IsEquipCacheValid(), 1);
    EXPECT_EQ(family->GetEquipItemNumbers()[2], static_cast<int32_t>(kCompareWornGun));
    EXPECT_EQ(family->GetEquipItemNumbers()[0], 0);
    EXPECT_EQ(family->GetEngineValue(), 0) << "no engine, no grade";

    struct CASE
    {
        uint32_t engine;
        int grade;
    };
    // The grade follows the last two digits of the engine's number: 7012345 gives 45, while
    // 7012300, ending in 00, gives 1 and not 0.
    const CASE cases[] = {{7012345, 45}, {7012300, 1}};
    uint64_t unique = 10;
    for (const CASE& test : cases)
    {
        SCOPED_TRACE(test.engine);
        // The engine of the row before is taken out first, so that position 5 never holds two
        // items.
        if (CItem* old = store.GetItemAtPosition(5)) store.DeleteItem(old->UniqueNumber);
        store.PutItem(CompareItem(unique++, test.engine, 16, 5));
        family->RefreshEquipCache();
        EXPECT_EQ(family->GetEquipItemNumbers()[5], static_cast<int32_t>(test.engine));
        EXPECT_EQ(family->GetEngineValue(), test.grade);
    }
}

// Trying on must not touch what the pilot owns, so the test looks at both sides: the preview items
// and colour change, the store and the pilot's own paint do not.
TEST_F(ItemInfoCompare, TryOnsFillThePreviewSlotsAndLeaveTheStoreAlone)
{
    gear.m_nPaintColour = 4;
    struct CASE
    {
        uint32_t item;
        int32_t value;
        int position; // -1: a colour
        int32_t colour;
    };
    // The rows build on one another. The paint gives colour 3 with the value passed and also with
    // -1, the armour after it puts the colour back to 0, and an unknown number leaves it at 0.
    const CASE cases[] = {
        {kCompareGun, -1, 2, 0},       {kCompareMissile, -1, 4, 0}, {kComparePaint, 3, -1, 3},
        {kComparePaint, -1, -1, 3},    {kCompareArmour, -1, 5, 0},  {9999999, 7, -1, 0},
    };
    for (const CASE& test : cases)
    {
        SCOPED_TRACE(test.item);
        EXPECT_EQ(family->PreviewCashItem(test.item, test.value), test.colour);
        EXPECT_EQ(gear.Preview().m_nPreviewColour, test.colour);
        if (test.position < 0) continue;
        const CItem* tried = family->GetPreviewItem(test.position);
        ASSERT_NE(tried, nullptr);
        EXPECT_EQ(tried->ItemNum, test.item);
        // A tried item counts as worn although the store has no such item in that position.
        EXPECT_EQ(tried->Wear, 1);
    }
    // The store keeps what the pilot wears, and the game main leaves the paint alone.
    EXPECT_EQ(store.GetItemAtPosition(2)->ItemNum, kCompareWornGun);
    EXPECT_EQ(store.GetItemAtPosition(5), nullptr);
    EXPECT_EQ(gear.m_nPaintColour, 4);
    // A second gun replaces the first; taking one position off leaves the others.
    family->PreviewCashItem(kCompareWornGun, -1);
    EXPECT_EQ(family->GetPreviewItem(2)->ItemNum, kCompareWornGun);
    // An argument from 0 up clears that one position; -1 below clears them all.
    family->ClearPreviewItems(2);
    EXPECT_EQ(family->GetPreviewItem(2), nullptr);
    EXPECT_NE(family->GetPreviewItem(4), nullptr);
    family->ClearPreviewItems(-1);
    for (int position = 0; position < 9; ++position) EXPECT_EQ(family->GetPreviewItem(position), nullptr);
}

// Three outcomes are told apart: a skill shows from its definition even though the store has no
// number 9; a gun whose unique number is missing returns 0 and leaves the popups as they were; an
// unknown definition returns 0 and hides both.
TEST_F(ItemInfoCompare, SkillsShowAsDefinitionsAndUnknownNumbersHideBoth)
{
    EXPECT_EQ(family->SetItemToolTip(9, kCompareSkill, 100, 100, 0, 1), 1);
    EXPECT_EQ(first->IsVisible(), 1);
    EXPECT_EQ(first->GetItem(), nullptr) << "an owned skill shows as its definition";
    EXPECT_EQ(family->SetItemToolTip(99, kCompareGun, 100, 100, 0, 1), 0) << "not in the store: nothing";
    EXPECT_EQ(first->IsVisible(), 1) << "and nothing changes";
    EXPECT_EQ(family->SetItemToolTip(0, 7399999, 100, 100, 0, 1), 0);
    EXPECT_EQ(first->IsVisible(), 0);
    EXPECT_EQ(second->IsVisible(), 0);
    family->SetItemToolTip(1, kCompareGun, 100, 100, 0, 1);
    family->ClearItemToolTip();
    EXPECT_EQ(first->IsVisible(), 0) << "a message box clears it";
}
} // namespace

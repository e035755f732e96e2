// Shop and trade answers with bodies built here: shop lists go only to a shop window, the repair
// lines by kind, dyes, and trade requests refused by the reject list.
#include "HandlerFixture.h"

#include "data/ItemStore.h"
#include "engine/EffectInstance.h"
#include "data/OptionRecords.h"
#include "handlers/ItemStoreHandlers.h"
#include "handlers/ServerHandlers.h"
#include "handlers/ShopHandlers.h"
#include "handlers/TradeHandlers.h"
#include "windows/hud/GameMain.h"
#include "windows/trade/TradeWindow.h"
#include "world/MyGear.h"
#include "support/WorldEffects.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>

// Feeds shop and trade answers to their handlers and checks the effect in the item store, on the
// own craft and in the calls the windows receive. The fixture answers for the windows:
// SetFaceAnswer fixes what a window query returns, and the Take functions hand over the calls or
// lines gathered so far, so a test drains them before the step it wants to look at. Items are put
// into the store first, since the answers mostly name them by unique number. Several tests hang a
// local object or table into a shared pointer that the handlers read.
TEST_F(HandlerTest, ShopListsGoOnlyToTheOpenShopWindowAndStopAtACutRecord)
{
    orv::ByteWriter list;
    list.write(uint16_t{150}).pad(150); // two whole records of 60 and a cut one
    const std::vector<uint8_t> body = list.release();
    SetFaceAnswer("ICityWindows::GetOpenBuildingKind", int(13));
    SetFaceAnswer("ICityWindows::HasBuildingWindow(13)", true);
    app->GetHandlers().Shop().FieldSocketShopPutItem(body);
    EXPECT_TRUE(TakeCallNames().empty()) << "the warehouse takes no shop list";
    SetFaceAnswer("ICityWindows::GetOpenBuildingKind", int(14));
    SetFaceAnswer("ICityWindows::HasBuildingWindow(14)", true);
    app->GetHandlers().Shop().FieldSocketShopPutItem(body);
    app->GetHandlers().Shop().FieldSocketShopPutItemDone(std::vector<uint8_t>(4, 0));
    const std::vector<std::string> calls = {"ISkillShopWindow::AddShopItem", "ISkillShopWindow::AddShopItem",
                                            "ISkillShopWindow::FinishShopItems"};
    EXPECT_EQ(TakeCallNames(), calls);
}

TEST_F(HandlerTest, RepairLinesByKindAndDyes)
{
    auto repair = [&](int32_t kind)
    {
        orv::ByteWriter body;
        // The body has the restored amount before the price, while the line names the price first:
        // 250 and 40 become "[40]" and then "[250]".
        body.write(kind).write(int32_t{250}).write(int32_t{40});
        app->GetHandlers().Shop().FieldSocketShopRequestRepairOK(body.release());
        return TakeReports();
    };
    EXPECT_EQ(repair(13), std::vector<SEEN_REPORT>{Line("用[40]SPI恢复[250][HP] ")});
    EXPECT_EQ(repair(89), std::vector<SEEN_REPORT>{Line("用[40]SPI恢复[250][护盾] ")});
    // A kind without a repair line of its own stays silent.
    EXPECT_TRUE(repair(16).empty());

    ITEM_INSTANCE armour{};
    armour.Kind = 16;
    armour.UniqueNumber = 8;
    armour.ItemNum = 7002000;
    armour.CurrentCount = 1;
    armour.ItemWindowIndex = 100;
    app->GetItemStore()->AddItemFromRecord(armour, 0);
    // Both dyes go on the same armour one after the other, so the second round also shows that a
    // new dye replaces the old. The craft gets the colour and the item keeps the dye's item
    // number.
    for (auto [dye, colour] : {std::pair{7002000, 1}, std::pair{7001007, 7}})
    {
        orv::ByteWriter body;
        body.write(uint64_t{8}).write(int32_t{dye}).pad(4);
        app->GetHandlers().Shop().FieldSocketShopBuyColorItemOK(body.release());
        EXPECT_EQ(g_pMyGear->GetPaintColour(), colour) << dye;
        EXPECT_EQ(app->GetItemStore()->FindItemByUID(8)->ColorItemNum, dye);
    }
}

TEST_F(HandlerTest, SaleAnswersSetTheCountAndAllowRequestsAgain)
{
    // Kind 21 is the stack of three and kind 9 the single launcher; the unique number also sets
    // the window index, so that the two take different slots.
    for (auto [kind, unique, count] : {std::tuple{21, 9, 3}, std::tuple{9, 10, 1}})
    {
        ITEM_INSTANCE item{};
        item.Kind = static_cast<uint8_t>(kind);
        item.UniqueNumber = static_cast<uint64_t>(unique);
        item.ItemNum = 7003000;
        item.CurrentCount = count;
        item.ItemWindowIndex = 100 + unique;
        app->GetItemStore()->AddItemFromRecord(item, 0);
    }
    // A stack sold in part and then to the end, and a whole launcher.
    for (auto [unique, left] : {std::pair{9, 1}, std::pair{9, 0}, std::pair{10, 0}})
    {
        // The sale cleared the permission when it went out.
        app->GetHandlers().Requests().SetRequestEnable(FALSE);
        orv::ByteWriter body;
        body.write(uint64_t(unique)).write(int32_t{left}).write(int32_t{4200});
        // Drops the calls made by adding the items and by the round before, so the count below
        // belongs to this answer.
        TakeCallNames();
        app->GetHandlers().Shop().FieldSocketShopSellItemOK(body.release());
        EXPECT_TRUE(app->GetHandlers().Requests().GetRequestEnable()) << "a further sale may go after " << unique;
        const CItem* sold = app->GetItemStore()->FindItemByUID(static_cast<uint64_t>(unique));
        // A remaining count of 0 takes the item out of the store; an entry with zero pieces must
        // not stay behind.
        EXPECT_EQ(sold != nullptr, left > 0) << unique << " with " << left << " left";
        const std::vector<std::string> calls = TakeCallNames();
        if (!sold)
        {
            // Exactly one rebuild: without it a slot would go on showing an item the store no
            // longer has.
            EXPECT_EQ(std::count(calls.begin(), calls.end(), "IItemWindow::RebuildInventory"), 1)
                << "no inventory slot keeps the sold item " << unique;
        }
        if (sold)
        {
            EXPECT_EQ(sold->CurrentCount, left);
        }
    }
}

TEST_F(HandlerTest, TradeRequestsFromRejectedNamesAreRefusedWithoutALine)
{
    orv::ByteWriter body;
    body.writeFixedString("Rival", 20).write(uint32_t{77});
    const std::vector<uint8_t> request = body.release();
    RejectName("Rival"); // on the list as "rival": the list ignores case
    int32_t options[GAME_OPTION_COUNT] = {};
    options[6] = 1;
    int32_t* saved = g_pGameOptionTable;
    // The global table now points to an array on this test's stack, so it must be put back before
    // the test ends. The checks in between are EXPECTs, which carry on after a failure and so
    // reach that line.
    g_pGameOptionTable = options;
    app->GetHandlers().Trade().FieldSocketTradeRequestTradeOK(request);
    // The order counts too: the peer's number is handed to the window before the rejection is
    // sent.
    EXPECT_EQ(TakeCallNames(), (std::vector<std::string>{"ITradeWindow::SetPeerNumber", "ITradeWindow::SendRejectTrade"}));
    EXPECT_TRUE(TakeReports().empty());
    // The name is still on the reject list, yet this time a line appears: a pilot who accepts no
    // trades is dealt with before the list is looked at.
    SetFaceAnswer("IChatWindow::GetTradeAcceptance", 0);
    app->GetHandlers().Trade().FieldSocketTradeRequestTradeOK(request);
    EXPECT_EQ(TakeReports(), std::vector<SEEN_REPORT>{Line("\\y拒绝交易状态 \\y已拒绝和Rival的交易", 0xFFB4FF)});
    g_pGameOptionTable = saved;
}

TEST_F(HandlerTest, ATradeBackCountRestoresTheOwnOfferNeverThePeers)
{
    ITEM_INSTANCE cards{};
    cards.Kind = 21;
    cards.UniqueNumber = 31;
    cards.ItemNum = 7003000;
    cards.CurrentCount = 5;
    cards.ItemWindowIndex = 100;
    app->GetItemStore()->AddItemFromRecord(cards, 0);
    // Takes the place of the fixture's recording window, because the handlers need the real one's
    // memory of the offers.
    CTradeWindow trade; // keeps the copies of the offers
    windows->shops.tradeWindowFace = &trade;
    ITEM_INSTANCE offered = cards;
    offered.CurrentCount = 2;
    orv::ByteWriter seen;
    // The own offer, two of the five cards, in the item's first 96 bytes; the trade keeps this
    // copy.
    seen.pad(4).writeBytes(&offered, 96);
    app->GetHandlers().Trade().FieldSocketTradeSeeItemOK(seen.release());
    ITEM_INSTANCE gun{};
    gun.UniqueNumber = 32;
    gun.ItemNum = 7001000;
    gun.CurrentCount = 1;
    orv::ByteWriter trans;
    trans.write(uint32_t{77}).pad(4).writeBytes(&gun, 96).write(int32_t{0}).pad(4);
    app->GetHandlers().Trade().FieldSocketTradeTransItemOK(trans.release());
    EXPECT_EQ(trade.GetPeerItemCount(), 1u) << "an offer counts with no trade running";
    app->GetHandlers().Trade().FieldSocketTradeAcceptTradeOK(
        orv::ByteWriter{}.writeFixedString("Rival", 20).write(uint32_t{77}).release());
    EXPECT_EQ(trade.GetOwnItemCount(), 1u) << "an acceptance keeps the offers, which left the store";

    // Takes the cards out of the store, so from here the trade's copy is the one place that still
    // describes them.
    app->GetHandlers().ItemStore().FieldSocketStoreDeleteItem(
        orv::ByteWriter{}.write(uint64_t{31}).pad(8).release());
    ASSERT_EQ(app->GetItemStore()->FindItemByUID(31), nullptr);
    // A count for an item the store lacks makes it look among the own offers. Item 32 is known
    // just from the peer's side and is not created; item 31 comes back from its copy with 2
    // pieces.
    for (uint64_t unique : {uint64_t{32}, uint64_t{31}})
        app->GetHandlers().ItemStore().FieldSocketStoreUpdateItemCount(
            orv::ByteWriter{}.write(unique).write(int32_t{2}).write(uint8_t{3}).pad(3).release());
    EXPECT_EQ(app->GetItemStore()->FindItemByUID(32), nullptr) << "the peer's offer is not ours";
    ASSERT_NE(app->GetItemStore()->FindItemByUID(31), nullptr);
    EXPECT_EQ(app->GetItemStore()->FindItemByUID(31)->CurrentCount, 2);
}

TEST_F(HandlerTest, ABoughtSkillShowsOnTheOwnCraft)
{
    // The effect's data is loaded only where an effect manager exists; its name is the number
    // checked below, written with a leading zero.
    if (g_pEffectManager) world_effects::ReloadWith(std::getenv("ORV_CONTENT_DIR"), {"01100078"});
    std::vector<uint8_t> skillRecord(48, 0);
    skillRecord[0] = 50; // a skill's kind: the short record
    orv::ByteWriter body;
    // The record's size, 48, stands before its bytes and matches the short form used for a skill.
    body.write(int32_t{900}).write(int32_t{48}).writeBytes(skillRecord.data(), skillRecord.size());
    app->GetHandlers().Shop().FieldSocketShopBuyItemOK(body.release());
    const CSceneNode* list = GetAppWorldEffectNode();
    ASSERT_NE(list, nullptr);
    const auto* effect = dynamic_cast<const CEffectInstance*>(list->m_pChild);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetEffectNumber(), 1100078);
    // Hanging under the own craft, the effect belongs to the buyer and not to a fixed place in the
    // world.
    EXPECT_EQ(effect->m_pParent, g_pMyGear);
}

// An enchant list names its listed item once; each enchantment goes to that item of the open
// personal shop, and a list whose enchantments do not all fit goes nowhere.
TEST_F(HandlerTest, AnEnchantListReachesTheListedItemOfTheOpenPersonalShop)
{
    // The count and the number of enchantments written are separate, so a list can claim more than
    // it holds.
    const auto list = [](int32_t count, size_t enchants)
    {
        orv::ByteWriter body;
        body.write(uint64_t{0x1122334455}).write(count).pad(4);
        for (size_t i = 0; i < enchants; ++i) body.write(int32_t{7003000} + static_cast<int32_t>(i));
        return body.release();
    };
    windows->shops.bazaarWindowFace = &windows->shops.bazaarWindow;
    SetFaceAnswer("IShopWindows::GetPersonalShopKind", int(1));
    TakeFaceCalls();
    // Claims three and holds two: not even the two that are there may be passed on.
    app->GetHandlers().Trade().FieldSocketBazaarSellItemEnchantlistOK(list(3, 2));
    EXPECT_TRUE(TakeFaceCalls().empty());
    app->GetHandlers().Trade().FieldSocketBazaarSellItemEnchantlistOK(list(2, 2));
    std::vector<std::vector<std::string>> enchants;
    for (const FACE_CALL& call : TakeFaceCalls())
        if (call.name == "IBazaarWindow::AddSellListEnchant") enchants.push_back(call.args);
    windows->shops.bazaarWindowFace = nullptr;
    // Each call carries the listed item's number and one enchantment, in the order of the list.
    const std::vector<std::vector<std::string>> expected = {{std::to_string(0x1122334455), "7003000"},
                                                            {std::to_string(0x1122334455), "7003001"}};
    EXPECT_EQ(enchants, expected);
}

// An item handed to the consignment shop leaves the store and the inventory's slots with it.
TEST_F(HandlerTest, ARegisteredConsignmentItemLeavesTheInventory)
{
    ITEM_INSTANCE item{};
    item.Kind = 9;
    // The number needs more than 32 bits: 3 in the upper half and 11 in the lower make
    // 12884901899. The answer sends the halves apart, lower first, and an item looked up by the
    // lower half alone would not be found.
    item.UniqueNumber = (uint64_t{3} << 32) | 11;
    item.ItemNum = 7003000;
    item.CurrentCount = 1;
    item.ItemWindowIndex = 111;
    app->GetItemStore()->AddItemFromRecord(item, 0);
    SetFaceAnswer("ICityWindows::GetOpenBuildingKind", 15);
    SetFaceAnswer("ICityWindows::HasBuildingWindow(15)", true);
    orv::ByteWriter body;
    body.write(uint32_t{11}).write(uint32_t{3});
    // Adding the item may have called the windows already; those calls are dropped so that the one
    // rebuild counted below comes from the answer.
    TakeCallNames();
    app->GetHandlers().Trade().FieldSocketAuctionRegisterItemOK(body.release());
    EXPECT_EQ(app->GetItemStore()->FindItemByUID(item.UniqueNumber), nullptr);
    const std::vector<std::string> calls = TakeCallNames();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "IItemWindow::RebuildInventory"), 1);
}

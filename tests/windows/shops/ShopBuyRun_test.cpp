// Buying in the sample city's shops as a player does it: the whole client on the local run's server
// and content, its pilot on foot in the city, the shop entered from the bar, a row chosen and
// counted with the mouse and the number keys, and the shop's own button pressed; the request it
// sends read back byte for byte from the server's log.
#include "windows/city/SampleCityRun.h"

#include "data/ItemStore.h"
#include "faces/CharacterWindows.h"
#include "faces/ItemWindows.h"
#include "faces/SocialWindows.h"
#include "interface/BoxBodyBytes.h"
#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "net/MessageTypes.h"
#include "windows/character/CharacterInfoWindow.h"
#include "windows/shops/ShopWindow.h"
#include "windows/shops/SkillShopWindow.h"
#include "windows/shops/WarpShopWindow.h"
#include "world/MyGear.h"
#include "world/Skill.h"
#include "world/SkillManager.h"

#include <algorithm>
#include <functional>

namespace
{
using namespace box_bytes;

constexpr int kBuyItemShop = 0, kBuyWarpShop = 5, kBuySkillShop = 14;
constexpr uint32_t kBuyGun = 7001000, kBuySkill = 7810011;

template <class WINDOW>
WINDOW* BuyShop(int kind)
{
    CCityWindow* city = dynamic_cast<CCityWindow*>(faces::Window<&ICityWindows::CityWindow>());
    return city ? dynamic_cast<WINDOW*>(city->GetBuildingWindow(kind)) : nullptr;
}

// A purchase: the shop, when its list has come, the player's clicks (from the shop's left edge and
// the screen's bottom), text typed before the last click, and the request that must arrive. A
// count of 2 tells the player's count from the one a bare buy sends.
struct SHOP_BUY_ROW
{
    const char* name;
    int kind;
    std::function<bool()> listed;
    std::vector<POINT> clicks;
    const char* typed;
    uint16_t type;
    Bytes body;
};

std::vector<SHOP_BUY_ROW> ShopBuyRows(uint32_t itemShop, uint32_t skillShop)
{
    const auto itemsListed = []
    {
        CShopWindow* shop = BuyShop<CShopWindow>(kBuyItemShop);
        return shop && shop->HasCounts(shop->GetCurrentTab()) && shop->GetTab(shop->GetCurrentTab()).size() >= 2;
    };
    // The item shop's rows 36 px apart from 413 above the bottom; the count's up arrow at the row's
    // right; the buy button under the list.
    const auto itemRow = [](int row) { return POINT{560, -413 + 36 * row + 18}; };
    const auto countUp = [](int row) { return POINT{681, -403 + 36 * row}; };
    const POINT itemBuy{657, -216};
    return {
        {"a count typed on a row", kBuyItemShop, itemsListed, {itemRow(0), itemBuy}, "2", T_FC_SHOP_BUY_ITEM,
         Cat({U32(itemShop), U32(kBuyGun), Le(int32_t{2})})},
        {"a count by the row's arrow", kBuyItemShop, itemsListed, {itemRow(0), countUp(0), countUp(0), itemBuy}, "",
         T_FC_SHOP_BUY_ITEM, Cat({U32(itemShop), U32(kBuyGun), Le(int32_t{2})})},
        {"a skill's row and the buy button", kBuySkillShop,
         []
         {
             CSkillShopWindow* shop = BuyShop<CSkillShopWindow>(kBuySkillShop);
             return shop && !shop->GetTabNumbers(shop->GetCurrentTab()).empty();
         },
         {{600, -404 + 18}, {654, -207}}, "", T_FC_SHOP_BUY_ITEM, Cat({U32(skillShop), U32(kBuySkill), Le(int32_t{1})})},
        // The warp asks for the craft's warp state first; the warp itself follows the answer.
        {"a destination's row and the warp button", kBuyWarpShop,
         []
         {
             CWarpShopWindow* shop = BuyShop<CWarpShopWindow>(kBuyWarpShop);
             return shop && !shop->GetTargets().empty();
         },
         {{100, -327 + 8}, {150, -212}}, "", T_FC_CITY_CHECK_WARP_STATE, {}},
    };
}
} // namespace

class ShopBuyRun : public SampleCityRun, public ::testing::WithParamInterface<size_t>
{
protected:
    POINT OnScreen(POINT at) const { return {(screenWidth - 720) / 2 + at.x, screenHeight + at.y}; }
};

TEST_P(ShopBuyRun, TheShopsButtonSendsWhatThePlayerChose)
{
    const SHOP_BUY_ROW row =
        ShopBuyRows(BuildingOfKind(kBuyItemShop).number, BuildingOfKind(kBuySkillShop).number).at(GetParam());
    SCOPED_TRACE(row.name);
    std::vector<Step> flow = StartInCity();
    Append(flow, EnterBuilding(row.kind));
    Append(flow, {Until([&row](CPictureApplication&) { return row.listed(); }), Frames(2)});
    for (size_t i = 0; i < row.clicks.size(); ++i)
    {
        if (i + 1 == row.clicks.size() && *row.typed)
            Append(flow, {Do([this, &row](CPictureApplication&) { hands.Type(row.typed); }), Frames(2)});
        const POINT at = OnScreen(row.clicks[i]);
        Append(flow, {Do([this, at](CPictureApplication&) { hands.Click(at); }), Frames(2)});
    }
    Append(flow, {Until([this, &row](CPictureApplication&) { return !Bodies(row.type).empty(); })});
    size_t done = 0;
    const int result = Play(std::move(flow), done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Bodies(row.type), std::vector<Bytes>{row.body});
}

INSTANTIATE_TEST_SUITE_P(EveryShop, ShopBuyRun, ::testing::Range<size_t>(0, 4));

// The skill's purchase answered: the pilot knows the skill, the character window's grids list it
// and the skill shop offers its next level instead.
TEST_F(SampleCityRun, TheSkillBoughtInTheSkillShopShowsInTheSkillList)
{
    const auto shop = [] { return BuyShop<CSkillShopWindow>(kBuySkillShop); };
    const auto listed = [](const SKILL_SLOT& (CCharacterInfoWindow::*grid)(int) const)
    {
        const auto* info = dynamic_cast<const CCharacterInfoWindow*>(faces::Window<&ICharacterWindows::CharacterInfoWindow>());
        for (int cell = 0; info && cell < SKILL_GRID_CELLS; ++cell)
            if (const CSkill* skill = (info->*grid)(cell).pSkill; skill && skill->GetNumber() == static_cast<int32_t>(kBuySkill))
                return true;
        return false;
    };
    const POINT origin{(screenWidth - 720) / 2, screenHeight};
    std::vector<Step> flow = StartInCity();
    Append(flow, EnterBuilding(kBuySkillShop));
    Append(flow, {Until([&](CPictureApplication&) { return shop() && !shop()->GetTabNumbers(shop()->GetCurrentTab()).empty(); }),
                  Frames(2),
                  Do([&](CPictureApplication&) { hands.Click({origin.x + 600, origin.y - 404 + 18}); }),
                  Frames(2),
                  Do([&](CPictureApplication&) { hands.Click({origin.x + 654, origin.y - 207}); }),
                  Until([](CPictureApplication&) { return g_pMyGear->GetSkillManager()->FindSkill(kBuySkill) != nullptr; }),
                  Frames(2)});
    size_t done = 0;
    bool inShopGrid = false, onSkillPage = false, stillOffered = true;
    Append(flow, {Do([&](CPictureApplication&)
                     {
                         inShopGrid = listed(&CCharacterInfoWindow::GetSkillShopSlot);
                         onSkillPage = listed(&CCharacterInfoWindow::GetSkillPageSlot);
                         const std::vector<uint32_t> offered = shop()->GetTabNumbers(shop()->GetCurrentTab());
                         stillOffered = std::find(offered.begin(), offered.end(), kBuySkill) != offered.end();
                     })});
    const int result = Play(std::move(flow), done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(inShopGrid) << "the pilot's skills beside the shop";
    EXPECT_TRUE(onSkillPage);
    EXPECT_FALSE(stillOffered) << "a learnt level is not offered again";
}

// What a purchase costs: the server takes the price and its tax from the pilot's money and tells
// the client the rest; the shop then refuses a second missile the rest does not cover, and the
// server refuses, with its error, a purchase a client sends without the money for it.
namespace
{
constexpr uint32_t kPaidMissile = 7006000, kPaidCard = 7003000;
// 5,000 less 3,000 and its 2 % tax as a server reckons it (59: the factors are 32-bit floats).
constexpr int64_t kMoneyAfterMissile = 5000 - 3000 - 59;

// The missile's row in the shop's current tab; -1 before the list has it.
int PaidMissileRow()
{
    CShopWindow* shop = BuyShop<CShopWindow>(kBuyItemShop);
    if (!shop || !shop->HasCounts(shop->GetCurrentTab())) return -1;
    const std::vector<SHOP_ITEM>& rows = shop->GetTab(shop->GetCurrentTab());
    for (size_t row = 0; row < rows.size(); ++row)
        if (rows[row].ItemNum == kPaidMissile) return static_cast<int>(row);
    return -1;
}

bool PaidChatShows(const std::string& text)
{
    if (const IChatWindow* chat = faces::Window<&ISocialWindows::ChatWindow>())
        for (size_t i = 0; i < chat->GetLineCount(); ++i)
            if (chat->GetLine(i).text == text) return true;
    return false;
}
} // namespace

TEST_F(ShopBuyRun, APurchaseCostsItsPriceAndMoneyThatDoesNotCoverItIsRefused)
{
    const uint32_t shopNumber = BuildingOfKind(kBuyItemShop).number;
    const auto money = [] { return faces::Items() ? faces::Items()->GetMoney() : -1; };
    const auto missileRow = [this] { return OnScreen({560, -413 + 36 * PaidMissileRow() + 18}); };
    const POINT buy = OnScreen({657, -216});
    int32_t missilesBefore = 0, missilesAfter = 0;
    int64_t moneyAtEnd = 0;
    const auto missiles = [] { return g_pItemStore ? g_pItemStore->GetItemCountOfNumber(kPaidMissile) : -1; };
    std::vector<Step> flow = StartInCity();
    Append(flow, EnterBuilding(kBuyItemShop));
    Append(flow, {Until([](CPictureApplication&) { return PaidMissileRow() >= 0; }),
                  Do([&](CPictureApplication&) { missilesBefore = missiles(); }),
                  Do([&](CPictureApplication&) { hands.Click(missileRow()); }), Frames(2),
                  Do([&](CPictureApplication&) { hands.Click(buy); }),
                  Until([&](CPictureApplication&) { return money() == kMoneyAfterMissile; }),
                  Do([&](CPictureApplication&) { hands.Click(missileRow()); }), Frames(2),
                  Do([&](CPictureApplication&) { hands.Click(buy); }),
                  Until([](CPictureApplication&) { return PaidChatShows("购买道具所需要的SPI不足"); }),
                  // Ten cards cost 2,040, more than is left: a client that sends the purchase anyway.
                  Do([shopNumber](CPictureApplication&)
                     { FieldRequests::Send(g_pFieldSocketManager, FieldRequests::ShopBuyItem(shopNumber, kPaidCard, 10)); }),
                  Until([](CPictureApplication&) { return PaidChatShows("SPI不足无法购买道具"); }), Frames(2),
                  Do(
                      [&](CPictureApplication&)
                      {
                          missilesAfter = missiles();
                          moneyAtEnd = money();
                      })});
    size_t done = 0;
    const int result = Play(std::move(flow), done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Bodies(T_FC_SHOP_BUY_ITEM),
              (std::vector<Bytes>{Cat({U32(shopNumber), U32(kPaidMissile), Le(int32_t{1})}),
                                  Cat({U32(shopNumber), U32(kPaidCard), Le(int32_t{10})})}))
        << "the second missile is refused by the window, not sent";
    EXPECT_EQ(moneyAtEnd, kMoneyAfterMissile) << "the refused purchase takes nothing";
    EXPECT_EQ(missilesAfter, missilesBefore + 1) << "the bought missile is in the inventory";
}

// The small field handlers from their body bytes: server strings bounded and replaced whole, the
// servers' statistics line, the friend count, an item's enchantments cleared, and what the answers other
// windows take change there.
#include "HandlerFixture.h"

#include "data/InfoRecords.h"
#include "data/Item.h"
#include "data/ItemStore.h"
#include "handlers/ArenaMatchHandlers.h"
#include "handlers/CharacterStatusHandlers.h"
#include "handlers/EventHandlers.h"
#include "handlers/FormationHandlers.h"
#include "handlers/OtherFieldHandlers.h"
#include "handlers/ServerHandlers.h"
#include "interface/Interface.h"
#include "windows/city/CouponWindow.h"
#include "windows/war/ArenaOverlay.h"
#include "windows/war/StatusGaugeWindow.h"
#include "windows/shops/CashShopWindow.h"
#include "windows/social/CommunityWindow.h"
#include "windows/war/WarInfoWindow.h"
#include "windows/war/WarTestHost.h"

#include <algorithm>
#include <array>
#include <string>

namespace
{
std::vector<uint8_t> ServerString(uint8_t kind, const std::string& text, size_t width)
{
    std::vector<uint8_t> body(1 + width, 0);
    body[0] = kind;
    std::copy_n(text.begin(), std::min(text.size(), width), body.begin() + 1);
    return body;
}

std::vector<uint8_t> Counting(size_t size)
{
    std::vector<uint8_t> body(size);
    for (size_t i = 0; i < size; ++i) body[i] = static_cast<uint8_t>(i + 1);
    return body;
}
} // namespace

using OtherFieldHandlers = HandlerTest;

TEST_F(OtherFieldHandlers, ServerStringsGoToTheListOrReplaceTheServerText)
{
    app->GetHandlers().OtherField().FieldSocketString128(ServerString(1, "一二三四五六七八", 128));
    app->GetHandlers().OtherField().FieldSocketString128(ServerString(1, "短", 256));
    EXPECT_STREQ(app->GetServerText(), "短");

    app->GetHandlers().OtherField().FieldSocketString128(ServerString(0, "公告", 128));
    app->GetHandlers().OtherField().FieldSocketString128(ServerString(2, "ignored", 128));
    EXPECT_EQ(TakeReports(), std::vector<SEEN_REPORT>{Line("公告", 0xFFB4FF)});

    // A text that fills the widest variant without a terminator stays within the server text.
    app->GetHandlers().OtherField().FieldSocketString128(ServerString(1, std::string(600, 'x'), 512));
    EXPECT_LT(std::string(app->GetServerText()).size(), 512u);
}

TEST_F(OtherFieldHandlers, StatisticsFriendsAndRequestPermission)
{
    // Both servers' counts take the overlay's statistics line in turn; the server's text stays.
    app->SetServerText("服务器");
    orv::ByteWriter stat;
    stat.write(uint16_t{3}).write(uint16_t{4}).write(uint32_t{120});
    app->GetHandlers().OtherField().FieldSocketAdminGetServerStatOK(stat.release());
    EXPECT_STREQ(app->GetServerStatText(), "MAP USER [ 120 ] [3(4)]");
    const int32_t everyone = 900;
    app->GetHandlers().Formation().IMSocketAdminGetServerStatOK(
        std::span(reinterpret_cast<const uint8_t*>(&everyone), 4));
    EXPECT_STREQ(app->GetServerStatText(), "ALL USER [ 900 ]");
    EXPECT_STREQ(app->GetServerText(), "服务器");
    app->GetHandlers().OtherField().FieldSocketString128(ServerString(1, "新", 128));
    EXPECT_STREQ(app->GetServerStatText(), "ALL USER [ 900 ]");

    const uint32_t friends = 6;
    app->GetHandlers().OtherField().IMSocketChatOnlineEachotherFriendCount(
        std::span(reinterpret_cast<const uint8_t*>(&friends), 4));
    app->GetHandlers().OtherField().IMSocketChatOnlineEachotherFriendCount(
        std::span(reinterpret_cast<const uint8_t*>(&friends), 3));
    EXPECT_EQ(app->GetHandlers().OtherField().GetOnlineFriendCount(), 6u);

    app->GetHandlers().ArenaMatch().FieldSocketArenaGmCommandInfoHeader();
    EXPECT_FALSE(app->GetHandlers().Requests().GetRequestEnable());
    app->GetHandlers().OtherField().FieldSocketInfoSecondarypasswordCheckPasswordOK({});
    EXPECT_TRUE(app->GetHandlers().Requests().GetRequestEnable());
}

TEST_F(OtherFieldHandlers, AnItemLosesItsEnchantments)
{
    ASSERT_NE(g_pItemStore, nullptr);
    ITEM_INSTANCE record{};
    record.UniqueNumber = 0x55;
    record.ItemNum = 7001000;
    record.CurrentCount = 1;
    g_pItemStore->AddItemFromRecord(record, 0);
    CItem* item = g_pItemStore->FindItemByUID(0x55);
    ASSERT_NE(item, nullptr);
    item->AddEnchant(7100000);
    const uint64_t unique = 0x55;
    app->GetHandlers().OtherField().FieldSocketType3918(
        std::span(reinterpret_cast<const uint8_t*>(&unique), 8));
    EXPECT_EQ(item->GetEnchantCount(), 0);
}

// The community window's answers: another pilot's card is filled and shown; the own information
// option the window asked for becomes the pilot's once the server confirms it, and a confirmation
// nobody waits for changes nothing.
TEST_F(OtherFieldHandlers, UserInfoAndInfoOptionAnswersReachTheCommunityWindow)
{
    CCommunityWindow community;
    windows->social.communityWindowFace = &community;
    const CCommunityUserInfoWindow& card = community.m_UserInfoWindow;

    orv::ByteWriter info;
    info.write(uint8_t{2}).writeFixedString("僚机", 20).pad(1).write(uint16_t{1}).write(uint32_t{0x55});
    info.writeFixedString("雄鹰", 30).write(uint8_t{5}).pad(1).write(uint16_t{2002}).pad(2).write(int32_t{321});
    info.pad(8).writeFixedString("", 20);
    const std::vector<uint8_t> body = info.release();
    ASSERT_EQ(body.size(), CCommunityUserInfoWindow::BODY_SIZE);
    app->GetHandlers().CharacterStatus().FieldSocketCharacterGetUserInfoOK(std::span(body).first(body.size() - 1));
    EXPECT_FALSE(card.IsShown()) << "a card cut short is dropped";
    app->GetHandlers().CharacterStatus().FieldSocketCharacterGetUserInfoOK(body);
    EXPECT_TRUE(card.IsShown());
    EXPECT_EQ(card.GetName(), "僚机");
    EXPECT_EQ(card.GetGuildName(), "雄鹰");
    EXPECT_EQ(card.GetNumberText(), "321");

    g_pMyGear->Pilot().Record().InfoOption = 0x10;
    app->GetHandlers().CharacterStatus().FieldSocketCharacterChangeInfoOptionSecretOK();
    EXPECT_EQ(g_pMyGear->Pilot().Record().InfoOption, 0x10u) << "nothing was asked";
    community.SendInfoOption(0x0101);
    EXPECT_EQ(g_pMyGear->Pilot().Record().InfoOption, 0x10u) << "the word waits for the answer";
    app->GetHandlers().CharacterStatus().FieldSocketCharacterChangeInfoOptionSecretOK();
    EXPECT_EQ(g_pMyGear->Pilot().Record().InfoOption, 0x0101u);
    g_pMyGear->Pilot().Record().InfoOption = 0x10;
    app->GetHandlers().CharacterStatus().FieldSocketCharacterChangeInfoOptionSecretOK();
    EXPECT_EQ(g_pMyGear->Pilot().Record().InfoOption, 0x10u) << "a confirmation applies once";
    windows->social.communityWindowFace = &windows->social.communityWindow;
}

// A teleport click answered starts the cooldown on that map's icon of the war panel; a body cut
// short or a map without an icon starts none.
TEST_F(OtherFieldHandlers, TeleportAnswerStartsTheMapIconsCooldown)
{
    war_test::CRecordingWarHost host; // every war map is known
    CWarInfoWindow war;
    windows->war.warInfoWindowFace = &war;
    const CStatusGaugeWindow* icon = war.FindIcon(1, 3014);
    ASSERT_NE(icon, nullptr);
    CDateTime from, to;
    from.Set(2026, 12, 15, 20, 0, 0);
    to.Set(2026, 12, 15, 20, 5, 0);
    const auto teleport = [&](uint32_t map)
    {
        orv::ByteWriter body;
        body.write(map).write(from).write(to);
        return body.release();
    };
    const std::vector<uint8_t> answer = teleport(3014);
    app->GetHandlers().Events().FieldSocketEventClickTeleportOK(std::span(answer).first(answer.size() - 1));
    app->GetHandlers().Events().FieldSocketEventClickTeleportOK(teleport(1234));
    EXPECT_EQ(icon->GetCooldownSeconds(), 0.0f);
    app->GetHandlers().Events().FieldSocketEventClickTeleportOK(answer);
    EXPECT_EQ(icon->GetCooldownSeconds(), 300.0f);
    windows->war.warInfoWindowFace = &windows->war.warInfoWindow;
}

// The coupon event's two words are kept by the coupon window, which a sent code carries, and the
// game main lights its coupon button; a body cut short reaches neither.
TEST_F(OtherFieldHandlers, CouponEventReachesTheCouponWindow)
{
    CCouponWindow coupon;
    windows->city.couponWindowFace = &coupon;
    orv::ByteWriter event;
    event.write(uint32_t{9}).write(uint32_t{10});
    const std::vector<uint8_t> body = event.release();
    TakeAllCalls();
    app->GetHandlers().Events().FieldSocketEventCouponEventInfo(std::span(body).first(7));
    EXPECT_EQ(coupon.GetEventWord(0), 0u);
    EXPECT_TRUE(TakeCallNames().empty());
    app->GetHandlers().Events().FieldSocketEventCouponEventInfo(body);
    EXPECT_EQ(coupon.GetEventWord(0), 9u);
    EXPECT_EQ(coupon.GetEventWord(1), 10u);
    EXPECT_EQ(TakeCallNames(), std::vector<std::string>{"IHudWindows::ShowCouponButton"});
    windows->city.couponWindowFace = &windows->city.couponWindow;
}

// A watched participant's gauges reach the observer list the overlay draws: the first entry of
// that client index takes the body's maximum and current HP and DP; an unknown index changes nothing.
TEST_F(OtherFieldHandlers, WatchInfoUpdatesTheObservedParticipant)
{
    CArenaOverlay arena;
    windows->war.arenaOverlayFace = &arena;
    orv::ByteWriter start;
    start.write(uint8_t{1}).write(uint8_t{2}).pad(2).write(int32_t{300}).write(int32_t{2});
    for (const auto& [index, influence] : {std::pair<uint16_t, uint8_t>{0x0203, 2}, {0x0204, 4}})
        start.write(int16_t{100}).pad(2).write(100.0f).write(int16_t{50}).pad(2).write(50.0f).write(influence).pad(1)
            .write(index).writeFixedString("pilot", 20);
    app->GetHandlers().ArenaMatch().FieldSocketArenaWatchStart(start.release());
    ASSERT_EQ(arena.GetBcuMembers().size(), 1u);

    orv::ByteWriter info;
    info.write(uint16_t{0x0203}).write(int16_t{500}).write(int16_t{300}).pad(2).write(250.5f).write(120.0f);
    app->GetHandlers().CharacterStatus().FieldSocketCharacterWatchInfo(info.release());
    const ARENA_WATCH_MEMBER& watched = arena.GetBcuMembers()[0];
    EXPECT_EQ(watched.nMaxHP, 500);
    EXPECT_EQ(watched.fHP, 250.5f);
    EXPECT_EQ(watched.nMaxDP, 300);
    EXPECT_EQ(watched.fDP, 120.0f);

    const std::vector<uint8_t> again = orv::ByteWriter{}.write(uint16_t{0x0203}).write(int16_t{9}).pad(14).release();
    app->GetHandlers().CharacterStatus().FieldSocketCharacterWatchInfo(std::span(again).first(15));
    EXPECT_EQ(arena.GetBcuMembers()[0].nMaxHP, 500) << "a body cut short changes nothing";

    orv::ByteWriter stranger;
    stranger.write(uint16_t{0x0999}).write(int16_t{1}).write(int16_t{1}).pad(2).write(0.0f).write(0.0f);
    app->GetHandlers().CharacterStatus().FieldSocketCharacterWatchInfo(stranger.release());
    EXPECT_EQ(arena.GetBcuMembers()[0].fHP, 250.5f);
    windows->war.arenaOverlayFace = &windows->war.arenaOverlay;
}

// The cash count is kept by the cash shop: the window holds the sum the body carries, and a body
// cut short leaves it as it was.
TEST_F(OtherFieldHandlers, TheCashCountReachesTheCashShop)
{
    CCashShopWindow cashShop(std::array<uint8_t, 1100>{});
    windows->shops.cashShopWindowFace = &cashShop;
    orv::ByteWriter money;
    money.write(uint32_t{1500}).write(uint32_t{250});
    const std::vector<uint8_t> cash = money.release();
    app->GetHandlers().CharacterStatus().FieldSocketCharacterGetCashMoneyCountOK(std::span(cash).first(7));
    EXPECT_EQ(cashShop.GetCash(), 0);
    app->GetHandlers().CharacterStatus().FieldSocketCharacterGetCashMoneyCountOK(cash);
    EXPECT_EQ(cashShop.GetCash(), 1750);
    windows->shops.cashShopWindowFace = &windows->shops.cashShopWindow;
}

// The personal-shop answers reach the owner's window only; a visitor's window and no window
// ignore them.
TEST_F(OtherFieldHandlers, ShopAnswersReachOnlyTheOwnersWindow)
{
    ASSERT_NE(g_pInterface, nullptr);
    const struct
    {
        HandlerMethod handler;
        const char* call;
        size_t size;
    } cases[] = {
        {Handle<&COtherFieldHandlers::FieldSocketBazaarSellPutItemOK>, "IBazaarWindow::OnSellPutItemOK", 8},
        {Handle<&COtherFieldHandlers::FieldSocketBazaarSellCancelItemOK>, "IBazaarWindow::OnSellCancelItemOK",
         8},
        {Handle<&COtherFieldHandlers::FieldSocketBazaarBuyPutItemOK>, "IBazaarWindow::OnBuyPutItemOK", 8},
        {Handle<&COtherFieldHandlers::FieldSocketBazaarBuyCancelItemOK>, "IBazaarWindow::OnBuyCancelItemOK",
         4},
    };
    IBazaarWindow* open = &windows->shops.bazaarWindow;
    for (const auto& c : cases)
    {
        const std::vector<uint8_t> body = Counting(c.size);
        TakeAllCalls();
        c.handler(app->GetHandlers(), body); // no shop window
        windows->shops.bazaarWindowFace = open;
        SetFaceAnswer("IBazaarWindow::IsOwnerWindow", false); // a visitor's
        c.handler(app->GetHandlers(), body);
        EXPECT_TRUE(TakeAllCalls().empty()) << c.call;
        SetFaceAnswer("IBazaarWindow::IsOwnerWindow", true);
        c.handler(app->GetHandlers(), body);
        const std::vector<FACE_CALL> calls = TakeAllCalls();
        windows->shops.bazaarWindowFace = nullptr;
        ASSERT_EQ(calls.size(), 1u) << c.call;
        EXPECT_EQ(calls[0].name, c.call);
        EXPECT_EQ(calls[0].body, body);
    }
}

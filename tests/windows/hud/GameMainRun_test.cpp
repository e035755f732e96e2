// The in-game main interface in the running client: what the player's saved settings, the server's
// messages and the pointer make of its windows, read back from the client and from the picture.
#include "app/WholeClientFixture.h"

#include "core/DateTime.h"
#include "data/ItemStore.h"
#include "data/QuestManager.h"
#include "faces/CharacterWindows.h"
#include "faces/CityWindows.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/MessageBoxes.h"
#include "faces/MissionWindows.h"
#include "faces/ShopWindows.h"
#include "faces/WarWindows.h"
#include "handlers/CharacterStatusHandlers.h"
#include "handlers/ServerHandlers.h"
#include "interface/Interface.h"
#include "interface/MessageBox.h"
#include "interface/WindowList.h"
#include "net/MessageTypes.h"
#include "net/PremiumCard.h"
#include "platform/ByteReader.h"
#include "windows/WindowOrder.h"
#include "windows/account/AccountWindows.h"
#include "windows/character/CharacterInfoWindow.h"
#include "windows/character/CharacterWindows.h"
#include "windows/city/CityWindows.h"
#include "windows/city/CouponWindow.h"
#include "windows/hud/GameMain.h"
#include "windows/hud/MainHud.h"
#include "windows/items/InventoryWindow.h"
#include "windows/items/ItemWindow.h"
#include "windows/items/ItemWindows.h"
#include "windows/missions/MissionWindows.h"
#include "windows/shops/HelpWindow.h"
#include "windows/social/ChatWindow.h"
#include "windows/social/SocialWindows.h"
#include "windows/trade/TradeWindows.h"
#include "windows/war/WarWindows.h"
#include "world/MyGear.h"
#include "world/MyGearFlight.h"
#include "world/MyGearInput.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr uint32_t kAsterNumber = 1001;

class GameMainRun : public WholeClient
{
protected:
    // Settings the player left in "setupinfo.ver": the given lines come before the file's own, so
    // that they are the ones read.
    void PrependSettings(const std::string& lines)
    {
        const std::filesystem::path path = std::filesystem::path(environment.Dir()) / "setupinfo.ver";
        std::stringstream old;
        if (std::ifstream in{path, std::ios::binary}) old << in.rdbuf();
        std::ofstream(path, std::ios::binary | std::ios::trunc) << lines << old.str();
    }
    // The first pilot's "%u.env": its help switch.
    void WriteHelpSwitch(int32_t on)
    {
        std::ofstream(std::filesystem::path(environment.Dir()) / (std::to_string(kAsterNumber) + ".env"),
                      std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(&on), sizeof(on));
    }
    void SendField(uint16_t type, const std::vector<uint8_t>& body)
    {
        std::vector<uint8_t> message = orv::ByteWriter().write(type).release();
        message.insert(message.end(), body.begin(), body.end());
        server->SendPacket(ServerChannel::Field, message);
    }

    // The first pilot flies by a double click on the select screen.
    std::vector<Step> EnterField()
    {
        return {Until([](CPictureApplication& app) { return SelectScreenShowsPilot(app); }),
                Do([this](CPictureApplication&) { hands.DoubleClick({512, 384}); }),
                Until([](CPictureApplication& app) { return FieldSettled(app); })};
    }
    // B and the stop question's OK: the craft stands and the pointer is free, so that the picture
    // stays still between two frames.
    std::vector<Step> StopTheCraft()
    {
        return {Do(
                    [this](CPictureApplication&)
                    {
                        FreezeGameTime();
                        hands.Press("B");
                    }),
                Until([](CPictureApplication&) { return BoxButton(kStopQuestionBox).x >= 0; }),
                Do([this](CPictureApplication&) { hands.Click(BoxButton(kStopQuestionBox)); }),
                Until([](CPictureApplication&) { return g_pMyGear->Input().IsSteeringSuspended() != 0; }),
                Frames(3)};
    }
    // The next frame's picture into `into`.
    std::vector<Step> Picture(FRAME_PICTURE& into)
    {
        return {Do([this](CPictureApplication&) { SnapNextFrame(); }),
                Until([this, &into](CPictureApplication&)
                      {
                          if (!Snapped()) return false;
                          into = Snap();
                          return true;
                      })};
    }
    // Game time moves 0.2 s a frame, the longest frame the client counts, until `seconds` passed.
    static Step Pass(float seconds)
    {
        return [left = seconds](CPictureApplication&) mutable
        {
            orv::AdvanceClock(200 - kFrameMs);
            return (left -= 0.2f) <= 0.0f;
        };
    }
    static std::vector<Step> Then(std::vector<Step> first, const std::vector<Step>& second)
    {
        first.insert(first.end(), second.begin(), second.end());
        return first;
    }

    // Pixels of the rectangle whose colour is yellow, the colour of the game main's notices, however
    // bright the screen's fade-in has made them.
    static int YellowPixels(const FRAME_PICTURE& picture, RECT rect)
    {
        int count = 0;
        for (LONG y = std::max<LONG>(rect.top, 0); y < std::min<LONG>(rect.bottom, picture.height); ++y)
            for (LONG x = std::max<LONG>(rect.left, 0); x < std::min<LONG>(rect.right, picture.width); ++x)
            {
                const uint32_t p = picture.At(x, y);
                const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
                if (r > 60 && std::abs(r - g) < 20 && b * 3 < r) ++count;
            }
        return count;
    }
};

struct CHAT_SIZE_CASE
{
    const char* settings;
    int width, height;
};

class GameMainChatSize : public GameMainRun, public testing::WithParamInterface<CHAT_SIZE_CASE>
{
};

// The chat history keeps the size it was given, saved at 800 x 600 and shown at 1024 x 768, while
// the option to keep the layout is on.
TEST_P(GameMainChatSize, ChatWindowStartsAtTheStoredSizeScaledToTheScreen)
{
    PrependSettings(GetParam().settings);
    size_t done = 0;
    int width = 0, height = 0;
    const int result = Play(Then(EnterField(), {Do(
                                                   [&](CPictureApplication&)
                                                   {
                                                       const CChatWindow* chat = CSocialWindows::Bound()->GetChatWindow();
                                                       width = chat->GetWidth();
                                                       height = chat->GetHeight();
                                                   })}),
                            done);
    ASSERT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_EQ(width, GetParam().width);
    EXPECT_EQ(height, GetParam().height);
}

INSTANTIATE_TEST_SUITE_P(
    Layout, GameMainChatSize,
    testing::Values(CHAT_SIZE_CASE{"interpos=1\r\nchatw=400.00\r\nchath=200.00\r\ngamew=800.00\r\ngameh=600.00\r\n", 512, 256},
                    CHAT_SIZE_CASE{"interpos=0\r\nchatw=400.00\r\nchath=200.00\r\ngamew=800.00\r\ngameh=600.00\r\n",
                                   CChatWindow::DEFAULT_WIDTH, CChatWindow::DEFAULT_HEIGHT}));

// The server's reconnect answer makes the in-game windows again on the map that stays loaded: the
// new windows answer for the HUD, and the war map's boards stand again and ask for their notices.
// The boards stand in the nation's city 2001, where the craft sets down as it arrives.
TEST_F(GameMainRun, WindowsMadeAgainOnTheLoadedWarMapKeepTheSignBoards)
{
    TEST_SERVER_OPTIONS options;
    options.pilotsMap = 2001;
    StartSampleRun(options);
    const auto citySettled = [](CPictureApplication& app)
    {
        return app.GetGameState() == GAME_STATE_CITY &&
               app.GetHandlers().Requests().GetRequestLock().lockedType == 0 && g_pScene && g_pScene->IsMapReady();
    };
    size_t done = 0;
    bool bound = false, board = false;
    const int result = Play(Then({Until([](CPictureApplication& app) { return SelectScreenShowsPilot(app); }),
                                  Do([this](CPictureApplication&) { hands.DoubleClick({512, 384}); }), Until(citySettled)},
                                 {Do(
                                      [&](CPictureApplication&)
                                      {
                                          SendField(T_FC_CHARACTER_CONNECT_GAMESTART_OK,
                                                    orv::ByteWriter().write(kAsterIndex).write(int16_t{1000})
                                                        .write(int16_t{300}).write(int16_t{1000}).write(uint16_t{0}).release());
                                      }),
                                  // The reconnect's own request on the IM server tells it was handled.
                                  Until([&](CPictureApplication& app)
                                        { return ImBodies(T_IC_CHAT_FRIENDLIST_AND_REJECTLIST_LOADING).size() >= 2 && citySettled(app); }),
                                  Frames(3), Do([&](CPictureApplication&)
                                                {
                                                    bound = faces::Hud() == g_pGameMain;
                                                    const IWarSignBoard* boards = faces::Window<&IWarWindows::WarSignBoard>();
                                                    board = boards && boards->HasNationBoard();
                                                })}),
                            done);
    ASSERT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(bound);
    EXPECT_TRUE(board);
    // Once for the map's load, once more for the windows made on it.
    EXPECT_EQ(Bodies(T_FC_WAR_REQ_SIGN_BOARD_STRING_LIST),
              (std::vector<std::vector<uint8_t>>(2, std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF})));
}

struct HELP_CASE
{
    int32_t helpOn;
};

class GameMainHelpPointer : public GameMainRun, public testing::WithParamInterface<HELP_CASE>
{
};

// A level reached points the help at its tip: the tip's line shows in yellow above the middle of
// the screen for 10 s and the next random tip waits 20 s; with the pilot's help switched off the
// help window neither counts nor draws.
TEST_P(GameMainHelpPointer, LevelTipPointsForTenSecondsOnlyWhileHelpIsOn)
{
    const bool on = GetParam().helpOn != 0;
    WriteHelpSwitch(GetParam().helpOn);
    size_t done = 0;
    FRAME_PICTURE before, pointing, after;
    RECT text{};
    float tipTimer = 0.0f;
    bool pointedAtFirst = false, pointedAfter = true;
    auto help = [] { return dynamic_cast<CHelpWindow*>(faces::Window<&IShopWindows::HelpWindow>()); };
    std::vector<Step> steps = Then(EnterField(), StopTheCraft());
    steps = Then(steps, Picture(before));
    steps = Then(steps, {Do([&](CPictureApplication&)
                            { SendField(T_FC_CHARACTER_CHANGE_LEVEL, orv::ByteWriter().write(kAsterIndex).write(uint8_t{5}).write(uint8_t{0}).release()); }),
                         Until([&](CPictureApplication&) { return help() && help()->GetCurrentTip() == 23; }), Frames(3)});
    steps = Then(steps, Picture(pointing));
    steps = Then(steps, {Do(
                             [&](CPictureApplication&)
                             {
                                 pointedAtFirst = help()->IsPointing() != 0;
                                 tipTimer = help()->GetTipTimer();
                                 const int length = static_cast<int>(help()->GetPointerText().size());
                                 const int x = 1024 / 2 - 7 * length / 2 + 30;
                                 text = {x, 118, x + 7 * length, 134};
                             }),
                         Pass(10.2f), Do([&](CPictureApplication&) { pointedAfter = help()->IsPointing() != 0; })});
    steps = Then(steps, Picture(after));
    const int result = Play(steps, done);
    ASSERT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(pointedAtFirst);
    EXPECT_FALSE(pointedAfter);
    const int shown = YellowPixels(pointing, text) - YellowPixels(before, text);
    const int left = YellowPixels(after, text) - YellowPixels(before, text);
    if (on)
    {
        EXPECT_GT(shown, 40) << "the tip's line is drawn";
        EXPECT_LT(left, 10) << "and gone after 10 s";
        EXPECT_LT(tipTimer, 20.0f) << "the help window counts towards the next tip";
        EXPECT_GT(tipTimer, 19.0f);
    }
    else
    {
        EXPECT_LT(shown, 10) << "no pointer while help is off";
        EXPECT_EQ(tipTimer, 20.0f) << "nor a tick of the help window";
    }
}

INSTANTIATE_TEST_SUITE_P(Switch, GameMainHelpPointer, testing::Values(HELP_CASE{1}, HELP_CASE{0}));

// A premium card's record keeps its end: with the pointer over the premium icon the HUD shows the
// time left beside it, counted from the server's clock, in days and hours, and in minutes alone
// once less than an hour is left.
TEST_F(GameMainRun, PremiumIconShowsTheTimeLeftUnderThePointer)
{
    struct PREMIUM_CASE
    {
        int days, hours, minutes, seconds;
        const char* shown;
        // The clock told again once game time stands still: the seconds the client spent loading
        // since its login would count against a minute.
        bool clockToldAgain;
    };
    const PREMIUM_CASE cases[] = {{2, 5, 30, 0, "[会员剩余时间] 2日 5小时", false},
                                  {0, 0, 1, 59, "[会员剩余时间] 1分", true}};
    constexpr size_t kCases = std::size(cases);
    size_t done = 0;
    FRAME_PICTURE before[kCases], hovered[kCases];
    CDateTime sent[kCases]{}, kept[kCases]{};
    std::string shown[kCases];
    // The server's clock, far from a change of summer time, from which the card's end is counted:
    // the server tells it when the client asks after its login.
    CDateTime serverTime;
    serverTime.Set(2026, 7, 14, 10, 0, 0);
    TEST_SERVER_OPTIONS options;
    options.loginFlow = true;
    options.serverDateTime = serverTime;
    StartServer(options);
    std::vector<Step> steps = Then(EnterField(), StopTheCraft());
    // The system lines' window stands framed in the same corner: its minimise mark, at its top
    // right, leaves its newest lines alone there, as a player does to see the icons under it.
    steps = Then(steps, {Do([this](CPictureApplication&) { hands.Click({1024 - 28 + 4, 768 - 160 + 5 + 4}); }), Frames(2)});
    for (size_t i = 0; i < kCases; ++i)
    {
        steps = Then(steps, {Do(
                                 [&, i](CPictureApplication&)
                                 {
                                     if (cases[i].clockToldAgain)
                                         SendField(T_FC_INFO_GET_SERVER_DATE_TIME_OK,
                                                   orv::ByteWriter().writeBytes(&serverTime, sizeof(serverTime)).release());
                                     PREMIUM_CARD_INFO card{};
                                     card.Active = 1;
                                     card.ExpireTime = serverTime;
                                     card.ExpireTime.AddSpan(0, 0, cases[i].days, cases[i].hours, cases[i].minutes,
                                                             cases[i].seconds);
                                     sent[i] = card.ExpireTime;
                                     std::vector<uint8_t> body(sizeof(card));
                                     std::memcpy(body.data(), &card, sizeof(card));
                                     SendField(T_FC_CHARACTER_CASH_PREMIUM_CARD_INFO, body);
                                     hands.MoveTo({600, 500});
                                 }),
                             Frames(5)});
        steps = Then(steps, Picture(before[i]));
        // The icon stands at (W - 64, H - 82) in the field.
        steps = Then(steps, {Do([&](CPictureApplication&) { hands.MoveTo({975, 695}); }), Frames(3)});
        steps = Then(steps, Picture(hovered[i]));
        steps = Then(steps, {Do(
            [&, i](CPictureApplication& app)
            {
                kept[i] = app.GetHandlers().CharacterStatus().GetPremiumCardInfo().ExpireTime;
                shown[i] = dynamic_cast<CMainHud*>(g_pGameMain->MainHud())->GetToolTipText();
            })});
    }
    const int result = Play(steps, done);
    ASSERT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    for (size_t i = 0; i < kCases; ++i)
    {
        SCOPED_TRACE(cases[i].shown);
        EXPECT_EQ(std::memcmp(&kept[i], &sent[i], sizeof(CDateTime)), 0) << "the card's end as the server sent it";
        EXPECT_EQ(shown[i], cases[i].shown);
        // Right-aligned to the icon's left edge.
        EXPECT_GT(YellowPixels(hovered[i], {840, 668, 960, 686}) - YellowPixels(before[i], {840, 668, 960, 686}), 40);
    }
}
// The game screen's windows as the game's window set registers them, pass by pass: each family's
// windows at their places among the game main's own, in the order the screen ticks them, draws
// them back to front and offers them input until one takes it.
TEST_F(GameMainRun, TheWindowSetRegistersTheScreensTickDrawAndInputOrders)
{
    using PLACES = std::vector<std::pair<std::string, int>>;
    PLACES ticked, drawn, offered;
    size_t done = 0;
    const int result = Play(Then(EnterField(), {Do(
                                                   [&](CPictureApplication&)
                                                   {
                                                       const std::map<const void*, std::string> owners = {
                                                           {g_pGameMain, "game main"},
                                                           {CAccountWindows::Bound(), "account"},
                                                           {CCharacterWindows::Bound(), "character"},
                                                           {CCityWindows::Bound(), "city"},
                                                           {CItemWindows::Bound(), "items"},
                                                           {CMissionWindows::Bound(), "missions"},
                                                           {CSocialWindows::Bound(), "social"},
                                                           {CTradeWindows::Bound(), "trade"},
                                                           {static_cast<CWarWindows*>(faces::War()), "war"}};
                                                       const auto walk = [&](WINDOW_PASS pass)
                                                       {
                                                           PLACES places;
                                                           for (const auto& [owner, place] : g_pInterface->GetWindowList().Places(pass))
                                                           {
                                                               const auto named = owners.find(owner);
                                                               places.emplace_back(named == owners.end() ? "?" : named->second, place);
                                                           }
                                                           return places;
                                                       };
                                                       ticked = walk(WINDOW_PASS_GAME_MAIN_TICK);
                                                       drawn = walk(WINDOW_PASS_GAME_MAIN_DRAW);
                                                       offered = walk(WINDOW_PASS_GAME_MAIN_INPUT);
                                                   })}),
                            done);
    ASSERT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ticked, (PLACES{{"game main", TICK_HELP_POINTER},
                              {"game main", TICK_PANELS},
                              {"account", TICK_MUSIC_PLAYER},
                              {"game main", TICK_MESSAGE_BOXES},
                              {"game main", TICK_MAIN_HUD},
                              {"game main", TICK_WEAPON_HUD},
                              {"social", TICK_CHAT},
                              {"game main", TICK_QUICK_SLOTS},
                              {"game main", TICK_STATUS_ICONS},
                              {"game main", TICK_HIT_DIRECTION},
                              {"items", TICK_FACE_CHANGE},
                              {"city", TICK_COUPON},
                              {"game main", TICK_HELP},
                              {"war", TICK_BATTLE_COUNTDOWN},
                              {"social", TICK_USER_INFO},
                              {"city", TICK_FAQ},
                              {"social", TICK_VOICE_MENU},
                              {"social", TICK_PLAYER_MENU},
                              {"trade", TICK_TRADE},
                              {"items", TICK_ITEMS},
                              {"social", TICK_COMMUNITY},
                              {"character", TICK_CHARACTER_INFO},
                              {"game main", TICK_WAR_SIGN_BOARDS},
                              {"social", TICK_SPEAKER_TICKER},
                              {"account", TICK_SECONDARY_PASSWORD},
                              {"war", TICK_WAR_INFO}}));
    EXPECT_EQ(drawn, (PLACES{{"social", DRAW_CHAT},
                             {"social", DRAW_FORMATION_FRAMES},
                             {"missions", DRAW_MISSION_HELP},
                             {"game main", DRAW_HIT_DIRECTION},
                             {"game main", DRAW_STATUS_ICONS},
                             {"game main", DRAW_OUTPOST_STATUS},
                             {"items", DRAW_FACE_CHANGE},
                             {"city", DRAW_COUPON},
                             {"account", DRAW_SECONDARY_PASSWORD},
                             {"war", DRAW_BATTLE_COUNTDOWN},
                             {"game main", DRAW_HELP},
                             {"game main", DRAW_ALTITUDE},
                             {"game main", DRAW_MENU_BAR},
                             {"social", DRAW_USER_INFO},
                             {"war", DRAW_WAR_INFO},
                             {"social", DRAW_SPEAKER_TICKER}}));
    EXPECT_EQ(offered, (PLACES{{"game main", INPUT_MENU_BAR},
                               {"game main", INPUT_HELP},
                               {"social", INPUT_USER_INFO},
                               {"items", INPUT_TIMED_ITEMS},
                               {"account", INPUT_SECONDARY_PASSWORD},
                               {"items", INPUT_FACE_CHANGE},
                               {"city", INPUT_COUPON},
                               {"war", INPUT_WAR_INFO},
                               {"city", INPUT_FAQ},
                               {"game main", INPUT_MAIN_HUD},
                               {"game main", INPUT_TOOLTIP_BOX},
                               {"game main", INPUT_PANELS},
                               {"social", INPUT_CHAT},
                               {"game main", INPUT_QUICK_SLOTS},
                               {"game main", INPUT_FORMATION_CALL},
                               {"game main", INPUT_COMPARE}}));
}

// Slots bought beyond fifty count as fifty: the status page and the inventory show the places
// that the low byte of the pilot's extension counts, capped, adds to the 61 (one holds the money).
TEST_F(GameMainRun, ExtraInventorySlotsAboveFiftyCountAsFifty)
{
    struct SLOT_CASE
    {
        uint32_t counts; // low byte the inventory's, high byte the warehouse's
        int places;
    };
    const SLOT_CASE cases[] = {{0x0037, 61 + 50 - 1}, {0x3207, 61 + 7 - 1}};
    constexpr size_t kCases = std::size(cases);
    const auto inventory = [] { return CItemWindows::Bound()->GetItemWindow()->GetInventoryWindow(); };
    const auto character = []
    { return dynamic_cast<CCharacterInfoWindow*>(faces::Window<&ICharacterWindows::CharacterInfoWindow>()); };
    size_t done = 0;
    std::string status[kCases], load[kCases];
    size_t held[kCases]{};
    std::vector<Step> steps = Then(EnterField(), StopTheCraft());
    steps = Then(steps, {Do(
                             [this](CPictureApplication&)
                             {
                                 hands.Press("V");
                                 hands.Press("I");
                             }),
                         Until(
                             [&](CPictureApplication&)
                             {
                                 return character() && character()->IsShown() && !g_pGameMain->GetRightPanel().bSliding &&
                                        inventory() && inventory()->IsShown();
                             })});
    for (size_t i = 0; i < kCases; ++i)
        steps = Then(steps, {Do([&, i](CPictureApplication&)
                                { SendField(T_FC_CHARACTER_CHANGE_ADDED_INVENTORY_COUNT,
                                            orv::ByteWriter().write(uint32_t{0}).write(cases[i].counts).release()); }),
                             Frames(3), Do(
                                 [&, i](CPictureApplication&)
                                 {
                                     status[i] = character()->GetInventoryText();
                                     load[i] = inventory()->GetLoadText();
                                     held[i] = g_pItemStore->GetItemCount();
                                 })});
    const int result = Play(steps, done);
    ASSERT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    for (size_t i = 0; i < kCases; ++i)
    {
        const std::string count = std::to_string(held[i]) + "/" + std::to_string(cases[i].places);
        EXPECT_EQ(status[i], count) << std::hex << cases[i].counts;
        EXPECT_EQ(load[i], "运载量 " + count) << std::hex << cases[i].counts;
    }
}

// The pilots wait in the open country, where no quest asks to be completed on arrival.
class GameMainOutskirtsRun : public GameMainRun
{
protected:
    void SetUp() override
    {
        ClientAgainstServer::SetUp();
        TEST_SERVER_OPTIONS options;
        options.pilotsMap = 3001;
        StartSampleRun(options);
        unsetenv("ORV_DEVICE");
    }
};

// The completion notice runs its eight seconds; only when the server's success check asked for it
// does its end ask the server to complete the quest that can now be completed.
TEST_F(GameMainOutskirtsRun, TheCompletionNoticeAsksForTheQuestsSuccessAtItsEndOnlyWhenTheCheckAskedForIt)
{
    static constexpr int32_t kCompletableQuest = 3; // the sample city quest
    const auto noticeShown = [] { return g_pGameMain->GetCenterNoticeImage() == 0; };
    const auto noticeGone = [] { return g_pGameMain->GetCenterNoticeImage() == -1; };
    size_t done = 0, askedWithoutAction = 99;
    bool asked = false;
    std::vector<Step> steps = Then(EnterField(), StopTheCraft());
    steps = Then(steps, {Do(
                             [this](CPictureApplication&)
                             {
                                 SetFrameTime(200);
                                 // The quest started: it can be completed at once, and the notice says so.
                                 SendField(T_FC_QUEST_REQUEST_START_RESULT, orv::ByteWriter()
                                                                                .write(kCompletableQuest)
                                                                                .write(uint8_t{1})
                                                                                .pad(11 + 24)
                                                                                .write(uint32_t{0})
                                                                                .write(uint32_t{0})
                                                                                .release());
                             }),
                         Until([&](CPictureApplication&) { return noticeShown(); }),
                         Until([&](CPictureApplication&) { return noticeGone(); }), Frames(3),
                         Do(
                             [&](CPictureApplication&)
                             {
                                 askedWithoutAction = Bodies(T_FC_QUEST_REQUEST_SUCCESS).size();
                                 SendField(T_FC_QUEST_REQUEST_SUCCESS_CHECK_RESULT,
                                           orv::ByteWriter().write(int32_t{1}).pad(20).release());
                             }),
                         Until([&](CPictureApplication&) { return noticeShown(); }),
                         Until([&](CPictureApplication&) { return noticeGone(); }),
                         Within(30, [this](CPictureApplication&) { return !Bodies(T_FC_QUEST_REQUEST_SUCCESS).empty(); },
                                asked)});
    const int result = Play(steps, done);
    ASSERT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_EQ(askedWithoutAction, 0u) << "the notice of the start has no end action";
    EXPECT_TRUE(asked) << "the notice the check asked for ends in the success request";
    const std::vector<std::vector<uint8_t>> requests = Bodies(T_FC_QUEST_REQUEST_SUCCESS);
    ASSERT_EQ(requests.size(), 1u);
    int32_t quest = 0;
    std::memcpy(&quest, requests[0].data(), sizeof(quest));
    EXPECT_EQ(quest, kCompletableQuest);
}

// A quest whose time runs out: the time-over notice runs its eight seconds, and its end gives the
// quest in progress up.
TEST_F(GameMainOutskirtsRun, TheTimeOverNoticeGivesTheQuestUpAtItsEnd)
{
    static constexpr int32_t kPatrol = 2; // the sample scenario, not judged at its time-out
    const auto shown = [](int notice)
    { return [notice](CPictureApplication&) { return g_pGameMain->GetCenterNoticeImage() == notice; }; };
    size_t done = 0, discardedBefore = 99;
    bool discarded = false;
    std::vector<Step> steps = Then(EnterField(), StopTheCraft());
    steps = Then(steps, {Do(
                             [this](CPictureApplication&)
                             {
                                 SetFrameTime(200);
                                 SendField(T_FC_QUEST_REQUEST_START_RESULT, orv::ByteWriter()
                                                                                .write(kPatrol)
                                                                                .write(uint8_t{1})
                                                                                .pad(11 + 24)
                                                                                .write(uint32_t{0})
                                                                                .write(uint32_t{0})
                                                                                .release());
                             }),
                         Until([](CPictureApplication&)
                               { return g_pQuestManager && g_pQuestManager->GetFirstProgressQuest(); }),
                         // The limit is up at once; five seconds of grace, then the notice.
                         Do([](CPictureApplication&) { faces::Missions()->StartCountdown(0, 0, "patrol"); }),
                         Until(shown(1)),
                         Do([&, this](CPictureApplication&)
                            { discardedBefore = Bodies(T_FC_QUEST_DISCARD_QUEST).size(); }),
                         Until(shown(-1)),
                         Within(30, [this](CPictureApplication&) { return !Bodies(T_FC_QUEST_DISCARD_QUEST).empty(); },
                                discarded)});
    const int result = Play(steps, done);
    ASSERT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_EQ(discardedBefore, 0u) << "nothing given up while the notice runs";
    ASSERT_TRUE(discarded) << "the notice's end gives the quest up";
    int32_t quest = 0;
    std::memcpy(&quest, Bodies(T_FC_QUEST_DISCARD_QUEST)[0].data(), sizeof(quest));
    EXPECT_EQ(quest, kPatrol);
}

// The one-line tooltip lies over the windows: the character window's own stat tooltip is drawn
// over the character window, not under it.
TEST_F(GameMainRun, ToolTipLineLiesOverTheWindowThatSetIt)
{
    size_t done = 0;
    FRAME_PICTURE before, hovered;
    POINT origin{};
    std::vector<Step> steps = Then(EnterField(), StopTheCraft());
    steps = Then(steps, {Do([&](CPictureApplication&) { hands.Press("V"); }),
                         Until(
                             [&](CPictureApplication&)
                             {
                                 const auto* window = dynamic_cast<CCharacterInfoWindow*>(
                                     faces::Window<&ICharacterWindows::CharacterInfoWindow>());
                                 if (!window || !window->IsShown() || g_pGameMain->GetRightPanel().bSliding)
                                     return false;
                                 origin = window->GetOrigin();
                                 // A spot of the window without a tooltip.
                                 hands.MoveTo({origin.x + 120, origin.y + 300});
                                 return true;
                             }),
                         Frames(3)});
    steps = Then(steps, Picture(before));
    // The attack row's description.
    steps = Then(steps, {Do([&](CPictureApplication&) { hands.MoveTo({origin.x + 200, origin.y + 205}); }), Frames(3)});
    steps = Then(steps, Picture(hovered));
    const int result = Play(steps, done);
    ASSERT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    const POINT at{origin.x + 200, origin.y + 205};
    EXPECT_GT(ChangedShare(before, hovered, {at.x + 10, at.y - 19, at.x + 90, at.y - 5}), 0.2);
}

// The server's coupon event lights the coupon button; a click on it opens the coupon window only
// while the craft stands stopped, not while it flies.
TEST_F(GameMainRun, TheCouponButtonOpensTheCouponWindowForAStoppedCraft)
{
    const POINT button{1024 - 322 + 15, 768 - 35 + 9};
    const RECT window{(1024 - 307) / 2, (768 - 183) / 2, (1024 + 307) / 2, (768 + 183) / 2};
    const auto coupon = [] { return dynamic_cast<CCouponWindow*>(faces::Window<&ICityWindows::CouponWindow>()); };
    size_t done = 0;
    FRAME_PICTURE before, after;
    bool shownInFlight = true, stopped = false, shownStopped = false;
    std::vector<Step> steps = Then(EnterField(), {Do([&](CPictureApplication&)
                                                     {
                                                         SendField(T_FC_EVENT_COUPON_EVENT_INFO,
                                                                   orv::ByteWriter().write(uint32_t{1}).write(uint32_t{0}).release());
                                                     }),
                                                  Frames(3), Do([&](CPictureApplication&) { hands.Click(button); }), Frames(3),
                                                  Do([&](CPictureApplication&) { shownInFlight = coupon()->IsShown() != 0; })});
    steps = Then(steps, StopTheCraft());
    steps = Then(steps, {Within(30, [](CPictureApplication&) { return g_pMyGear->Flight().m_nThrottle == THROTTLE_STOPPED; }, stopped),
                         Do([&](CPictureApplication&) { hands.MoveTo({200, 200}); }), Frames(3)});
    steps = Then(steps, Picture(before));
    steps = Then(steps, {Do([&](CPictureApplication&) { hands.Click(button); }),
                         Within(30, [&](CPictureApplication&) { return coupon()->IsShown() != 0; }, shownStopped),
                         Do([&](CPictureApplication&) { hands.MoveTo({200, 200}); }), Frames(3)});
    steps = Then(steps, Picture(after));
    const int result = Play(steps, done);
    ASSERT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(shownInFlight) << "a flying craft's click opens nothing";
    EXPECT_TRUE(stopped) << "B's stop leaves the craft's throttle at -1";
    EXPECT_TRUE(shownStopped);
    EXPECT_GT(ChangedShare(before, after, window), 0.6) << "the window drawn in the middle of the screen";
}
} // namespace

// The in-game main interface in the running client: what the player's saved settings, the server's
// messages and the pointer make of its windows, read back from the client and from the picture.
#include "app/WholeClientFixture.h"

#include "core/DateTime.h"
#include "faces/CharacterWindows.h"
#include "faces/CityWindows.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/MessageBoxes.h"
#include "faces/ShopWindows.h"
#include "faces/WarWindows.h"
#include "interface/MessageBox.h"
#include "net/MessageTypes.h"
#include "net/PremiumCard.h"
#include "platform/ByteReader.h"
#include "windows/character/CharacterInfoWindow.h"
#include "windows/city/CouponWindow.h"
#include "windows/hud/GameMain.h"
#include "windows/shops/HelpWindow.h"
#include "windows/social/ChatWindow.h"
#include "world/MyGear.h"
#include "world/MyGearFlight.h"
#include "world/MyGearInput.h"
#include "windows/social/SocialWindows.h"

#include <filesystem>
#include <fstream>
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
TEST_F(GameMainRun, WindowsMadeAgainOnTheLoadedWarMapKeepTheSignBoards)
{
    size_t done = 0;
    bool bound = false, board = false;
    const int result = Play(Then(EnterField(),
                                 {Do(
                                      [&](CPictureApplication&)
                                      {
                                          SendField(T_FC_CHARACTER_CONNECT_GAMESTART_OK,
                                                    orv::ByteWriter().write(kAsterIndex).write(int16_t{1000})
                                                        .write(int16_t{300}).write(int16_t{1000}).write(uint16_t{0}).release());
                                      }),
                                  // The reconnect's own request on the IM server tells it was handled.
                                  Until([&](CPictureApplication& app)
                                        { return ImBodies(T_IC_CHAT_FRIENDLIST_AND_REJECTLIST_LOADING).size() >= 2 && FieldSettled(app); }),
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
// time left beside it.
TEST_F(GameMainRun, PremiumIconShowsTheTimeLeftUnderThePointer)
{
    size_t done = 0;
    FRAME_PICTURE before, hovered;
    std::vector<Step> steps = Then(EnterField(), StopTheCraft());
    steps = Then(steps, {Do(
                             [&](CPictureApplication&)
                             {
                                 PREMIUM_CARD_INFO card{};
                                 card.Active = 1;
                                 GetServerTime(card.ExpireTime);
                                 card.ExpireTime.AddSpan(0, 0, 1, 1, 30, 0);
                                 std::vector<uint8_t> body(sizeof(card));
                                 std::memcpy(body.data(), &card, sizeof(card));
                                 SendField(T_FC_CHARACTER_CASH_PREMIUM_CARD_INFO, body);
                                 hands.MoveTo({600, 500});
                             }),
                         Frames(5)});
    steps = Then(steps, Picture(before));
    // The icon stands at (W - 64, H - 82) in the field.
    steps = Then(steps, {Do([&](CPictureApplication&) { hands.MoveTo({975, 695}); }), Frames(3)});
    steps = Then(steps, Picture(hovered));
    const int result = Play(steps, done);
    ASSERT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_GT(YellowPixels(hovered, {840, 668, 960, 686}) - YellowPixels(before, {840, 668, 960, 686}), 40);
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

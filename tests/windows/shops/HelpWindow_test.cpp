// The beginner help on the in-game interface: help lines from the help text, event tips and the
// random tip every 20 seconds, the attention panels of a pilot without a nation, and the fifth
// press on the close area turning the help off, and the key the help text archive opens with.
#include "ShopFixture.h"

#include "core/Settings.h"
#include "data/OptionRecords.h"
#include "orvpack/ArchiveWriter.h"
#include "platform/Clock.h"
#include "windows/hud/GameMain.h"
#include "windows/shops/HelpWindow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace
{
class HelpWindowTest : public shop_test::ShopTest
{
protected:
    void SetUp() override
    {
        ShopTest::SetUp();
        orv::FreezeClock(true);
        app.StepFrame(0);
        main = dynamic_cast<CGameMain*>(faces::Hud());
        ASSERT_NE(main, nullptr);
        gear.Pilot().Record().InfluenceType = 2;
        main->ShowHelpWindow(1);
        help = dynamic_cast<CHelpWindow*>(faces::Window<&IShopWindows::HelpWindow>());
        ASSERT_NE(help, nullptr);
        static constexpr char kHelpText[] = "greeting\r\nfirst\r\n\r\nsecond\nthird\0fourth";
        help->SetHelpText(std::string_view(kHelpText, sizeof(kHelpText) - 1));
        Lines();
    }
    void TearDown() override
    {
        main->ShowHelpWindow(0);
        orv::FreezeClock(false);
        ShopTest::TearDown();
    }
    // Frames of 100 ms.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            app.StepFrame(100);
            help->Tick();
        }
    }

    CGameMain* main = nullptr;
    CHelpWindow* help = nullptr;
};

TEST_F(HelpWindowTest, EventTipsPrintOnceAndARandomTipFollowsTwentySecondsLater)
{
    EXPECT_EQ(help->GetHelpLines(), (std::vector<std::string>{"greeting", "first", "second", "third", "fourth"}))
        << "line ends of every kind, no empty lines";
    main->ShowHelpPointer(2, 292, 130);
    EXPECT_EQ(Lines(), std::vector<std::string>{"[帮助] second"});
    main->ShowHelpPointer(2, 292, 130);
    EXPECT_TRUE(Lines().empty()) << "the tip shown last is not shown again";
    main->ShowHelpPointer(9, 292, 130);
    EXPECT_TRUE(Lines().empty()) << "a tip the help text lacks prints nothing";

    Frames(195);
    EXPECT_TRUE(Lines().empty());
    Frames(10);
    const std::vector<std::string> random = Lines();
    ASSERT_EQ(random.size(), 1u) << "20 seconds after the event tip";
    EXPECT_NE(random[0], "[帮助] greeting") << "tip 0 is never chosen at random";
}

TEST_F(HelpWindowTest, APilotWithoutANationSeesPanelZeroSlideInWhileBothButtonsFlash)
{
    main->SetHelpAttention(0, 1);
    main->SetHelpAttention(1, 1);
    Frames(1);
    EXPECT_FALSE(help->IsPanelShown(0)) << "a pilot of a nation gets no panels";
    gear.Pilot().Record().InfluenceType = 1;
    Frames(1);
    EXPECT_TRUE(help->IsPanelShown(0));
    EXPECT_FALSE(help->IsPanelShown(1));
    EXPECT_TRUE(help->IsPanelFlashing(0));
    EXPECT_TRUE(help->IsPanelFlashing(1));
    Frames(10);
    EXPECT_EQ(help->GetSlideCounter(), 0) << "ten steps of 0.1 s";
    main->SetHelpAttention(0, 0);
    main->SetHelpAttention(1, 0);
    Frames(1);
    EXPECT_EQ(help->GetSlideCounter(), HELP_SLIDE_STEPS) << "with no panel shown the slide starts again";
}

TEST_F(HelpWindowTest, TheFifthPressOnTheCloseAreaTurnsTheHelpOff)
{
    const LPARAM close = Point(100 + 400 + 30, 130 + 9);
    // The tips take clicks only while the pilot's record keeps help on and the pointer does not
    // steer the craft.
    ASSERT_NE(g_pCharacterEnv, nullptr);
    ASSERT_NE(g_pSystemOption, nullptr);
    g_pCharacterEnv->bHelpWindow = 1;
    g_pSystemOption->nMouseFlightOff = 1;
    main->ShowHelpPointer(1, 100, 130);
    ASSERT_TRUE(help->IsPointing());
    EXPECT_EQ(main->WndProc(WM_LBUTTONDOWN, 0, Point(100 + 400 + 21, 130 + 9)), UI_MESSAGE_NOT_CONSUMED)
        << "the area's edges are outside it";
    EXPECT_EQ(main->WndProc(WM_LBUTTONDOWN, 0, Point(100 + 400 + 30, 130 + 18)), UI_MESSAGE_NOT_CONSUMED);
    EXPECT_EQ(main->WndProc(WM_LBUTTONDOWN, 0, close), UI_MESSAGE_CONSUMED);
    EXPECT_FALSE(help->IsPointing()) << "the press ends the tip's text";
    // The area of the last tip keeps counting presses without a new tip.
    for (int press = 2; press < HELP_CLOSES_TO_TURN_OFF; ++press)
    {
        EXPECT_EQ(main->WndProc(WM_LBUTTONDOWN, 0, close), UI_MESSAGE_CONSUMED);
        EXPECT_EQ(help->GetCloseCount(), press);
    }
    main->WndProc(WM_LBUTTONDOWN, 0, close);
    EXPECT_EQ(faces::Window<&IShopWindows::HelpWindow>(), nullptr);
    g_pSystemOption->nMouseFlightOff = 0;
}
} // namespace

namespace
{
TEST_F(HelpWindowTest, ALevelOnePilotEnteringTheCityGetsTheBeginnerItemsItHolds)
{
    ASSERT_NE(g_pCharacterEnv, nullptr);
    for (int slot = 0; slot < 3; ++slot) g_pCharacterEnv->nQuickSlotItems[0][slot] = 0;
    Put(0x7100, 7002830, 18, 100, 5);
    gear.Pilot().Record().Level = 1;
    app.ChangeGameState(GAME_STATE_CITY);
    main->ShowHelpWindow(1);
    EXPECT_EQ(g_pCharacterEnv->nQuickSlotItems[0][0], 0) << "no 7002600 held";
    EXPECT_EQ(g_pCharacterEnv->nQuickSlotItems[0][1], 7002830);
    EXPECT_EQ(g_pCharacterEnv->nQuickSlotUniqueNumbers[1], 0x7100);
    EXPECT_EQ(g_pCharacterEnv->nQuickSlotItems[0][2], 0);
}
} // namespace

namespace
{
// The help text archive in the content folder, as the game main's help reads it when it is made:
// enciphered with the built-in key, or with the one client.cfg names instead.
TEST_F(HelpWindowTest, TheHelpArchiveOpensWithTheBuiltInKeyOrTheConfiguredOne)
{
    const struct
    {
        const char* config;
        const char* key;
    } cases[] = {{"", "krtpmqtpmq!58h58"}, {"key_helptext = Kx7-helptext-2\n", "Kx7-helptext-2"}};
    const std::string text = "first tip\nsecond tip";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.key);
        dir.writeFile("client.cfg", std::vector<uint8_t>(c.config, c.config + std::strlen(c.config)));
        ReloadClientSettings();
        std::string error;
        ASSERT_TRUE(orvpack::WriteArchive((dir.path() / "Res-Tex" / "helptext.tex").string(),
                                          {{"help", std::vector<uint8_t>(text.begin(), text.end())}}, c.key, error))
            << error;
        main->ShowHelpWindow(1);
        help = dynamic_cast<CHelpWindow*>(faces::Window<&IShopWindows::HelpWindow>());
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->GetHelpLines(), (std::vector<std::string>{"first tip", "second tip"}));
    }
    std::filesystem::remove(dir.path() / "client.cfg");
    ReloadClientSettings();
}
} // namespace

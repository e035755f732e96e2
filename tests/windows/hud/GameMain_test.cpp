// The in-game main interface on the interface manager, with the sample interface art and no
// device: the hot keys and the key filter by state, the menu bar, the side panels' slides, the
// Esc chain that leads to the option window, and the one-line tooltip.
#include "support/InterfaceFixture.h"
#include "support/NullDevice.h"

#include "faces/CharacterWindows.h"
#include "faces/HudWindows.h"
#include "ui/UiPosition.h"
#include "net/MessageTypes.h"
#include "handlers/DispatchTable.h"
#include "handlers/ConnectionHandlers.h"
#include "interface/MessageBoxManager.h"
#include "faces/GameState.h"
#include "faces/CityWindows.h"
#include "faces/Faces.h"
#include "faces/ItemWindows.h"
#include "faces/SocialWindows.h"
#include "handlers/ServerHandlers.h"
#include "net/RequestLock.h"
#include "faces/MessageBoxes.h"
#include "platform/Keys.h"
#include "platform/Messages.h"
#include "ui/MessageList.h"
#include "data/InfoRecords.h"
#include "data/OptionRecords.h"
#include "faces/MissionWindows.h"
#include "faces/ShopWindows.h"
#include "windows/hud/GameMain.h"
#include "windows/hud/MainHud.h"
#include "windows/tutorial/OperatorWindow.h"
#include "windows/trade/TradeWindow.h"
#include "windows/tutorial/OperatorTalkWindow.h"
#include "world/Skill.h"
#include "world/SkillManager.h"
#include "support/WindowPicture.h"
#include "world/MyGearFlight.h"
#include "world/MyGearInput.h"
#include "world/MyGearLanding.h"
#include "windows/trade/TradeWindows.h"
#include "windows/items/ItemWindows.h"
#include "windows/city/OptionWindow.h"
#include "windows/social/ChatWindow.h"
#include "ui/ImeContext.h"
#include "ui/TooltipBox.h"
#include "core/DateTime.h"
#include "handlers/VoiceHandlers.h"
#include "net/VoiceProtocol.h"
#include "platform/Clock.h"
#include "platform/VoiceChild.h"
#include "support/TutorialStandIn.h"
#include "support/VoiceFrames.h"
#include "world/Formation.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace
{
constexpr LPARAM kKeyI = 0x00170001;
constexpr LPARAM kKeyP = 0x00190001;
constexpr LPARAM kKeyV = 0x002F0001;

class GameMainTest : public InterfaceTest
{
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        std::string error;
        ASSERT_TRUE(orv::test::CopyInterfaceArchives(dir.path() / "Res-Tex", error)) << error;
        app.SetMessageList(&messages);
        app.ChangeGameState(GAME_STATE_FIELD);
        app.GetHandlers().Requests().SetRequestEnable(TRUE);
        app.SetElapsed(0.01f);
        ui->CreateGameWindows();
        main = g_pGameMain;
        ASSERT_NE(main, nullptr);
        Suspend(true);
    }
    void TearDown() override
    {
        ui->DeleteGameWindows(0);
        app.SetMessageList(nullptr);
        InterfaceTest::TearDown();
    }
    // The own craft steers (hot keys of the panels are refused) or has its steering suspended.
    void Suspend(bool suspended)
    {
        gear.Landing().m_nSteeringMode = suspended ? 0 : 1;
        gear.Input().m_bControlSuspended = 0;
        gear.Flight().m_bHold = 0;
    }
    int Key(int vk, LPARAM lParam = 0) { return main->WndProc(WM_KEYDOWN, static_cast<WPARAM>(vk), lParam); }
    bool Shown(IWindow* window) const { return window && window->IsShown(); }
    bool LineShown(const char* text) const
    {
        const IChatWindow* chat = faces::Window<&ISocialWindows::ChatWindow>();
        for (size_t i = 0; chat && i < chat->GetLineCount(); ++i)
            if (chat->GetLine(i).text == text) return true;
        return false;
    }
    // Runs the frame until both panels have settled.
    void Settle()
    {
        for (int frame = 0; frame < 200 && (main->GetLeftPanel().bSliding || main->GetRightPanel().bSliding); ++frame)
            main->AnimatePanels();
    }

    CMessageList messages;
    CGameMain* main = nullptr;
};

// What a key does in a state: the window it opens, the box it asks with, or nothing.
enum class Effect
{
    None,
    Inventory,
    CharacterPanel,
    Community,
    Options,
    DuelBox,
    TradeBox,
    HelpImages,
    MissionMaster,
};

struct HOTKEY_CASE
{
    const char* name;
    int vk;
    LPARAM lParam;
    int state;
    bool steering;
    bool textInput;
    bool keyFlag;
    Effect effect;
    int result;
};

TEST_F(GameMainTest, HotKeysActByStateAndFilter)
{
    const HOTKEY_CASE cases[] = {
        {"F5 opens the inventory", VK_F5, 0x003F0001, GAME_STATE_FIELD, false, false, true, Effect::Inventory, 1},
        {"I opens the inventory", 'I', kKeyI, GAME_STATE_FIELD, false, false, true, Effect::Inventory, 1},
        {"F6 opens the character panel", VK_F6, 0x00400001, GAME_STATE_FIELD, false, false, true,
         Effect::CharacterPanel, 1},
        {"V opens the character panel", 'V', kKeyV, GAME_STATE_FIELD, false, false, true, Effect::CharacterPanel, 1},
        {"F7 shows the community", VK_F7, 0x00410001, GAME_STATE_FIELD, false, false, true, Effect::Community, 1},
        {"F9 shows the options", VK_F9, 0x00430001, GAME_STATE_FIELD, false, false, true, Effect::Options, 1},
        {"F3 asks for the duel name", VK_F3, 0x003D0001, GAME_STATE_FIELD, false, false, true, Effect::DuelBox, 1},
        {"F8 asks for the trade name", VK_F8, 0x00420001, GAME_STATE_FIELD, false, false, true, Effect::TradeBox, 1},
        {"F1 shows the help pictures", VK_F1, 0x003B0001, GAME_STATE_FIELD, false, false, true, Effect::HelpImages, 1},
        {"P shows the mission master", 'P', kKeyP, GAME_STATE_FIELD, false, false, true, Effect::MissionMaster, 1},
        {"F5 is refused while steering", VK_F5, 0x003F0001, GAME_STATE_FIELD, true, false, true, Effect::None, 2},
        {"I is refused while steering", 'I', kKeyI, GAME_STATE_FIELD, true, false, true, Effect::None, 2},
        {"F1 acts while steering", VK_F1, 0x003B0001, GAME_STATE_FIELD, true, false, true, Effect::HelpImages, 1},
        {"hot keys are swallowed in a shop", VK_F9, 0x00430001, GAME_STATE_SHOP, false, false, true, Effect::None, 2},
        {"hot keys are swallowed while typing", VK_F5, 0x003F0001, GAME_STATE_FIELD, false, true, true, Effect::None,
         2},
        {"the panel keys need the key flag", VK_F9, 0x00430001, GAME_STATE_FIELD, false, false, false, Effect::None,
         1},
        {"F3 only in the field", VK_F3, 0x003D0001, GAME_STATE_CITY, false, false, true, Effect::None, 1},
        {"other keys pass", 'K', 0x00250001, GAME_STATE_FIELD, false, false, true, Effect::None, 1},
    };
    for (const HOTKEY_CASE& test : cases)
    {
        SCOPED_TRACE(test.name);
        ui->DeleteGameWindows(0);
        app.ChangeGameState(test.state);
        ui->CreateGameWindows();
        main = g_pGameMain;
        Suspend(!test.steering);
        SetAppTextInputActive(test.textInput);
        ui->SetFullInterface(test.keyFlag ? 1 : 0);
        IHudWindows& hud = *main;

        EXPECT_EQ(Key(test.vk, test.lParam), test.result);

        SetAppTextInputActive(false);
        EXPECT_EQ(Shown(faces::Window<&IItemWindows::ItemWindow>()), test.effect == Effect::Inventory);
        EXPECT_EQ(main->GetRightPanel().nMode, test.effect == Effect::CharacterPanel ? RIGHT_PANEL_CHARACTER : 0);
        EXPECT_EQ(Shown(faces::Window<&ICharacterWindows::CharacterInfoWindow>()),
                  test.effect == Effect::CharacterPanel);
        EXPECT_EQ(Shown(faces::Window<&ISocialWindows::CommunityWindow>()), test.effect == Effect::Community);
        EXPECT_EQ(Shown(faces::Window<&ICityWindows::OptionWindow>()), test.effect == Effect::Options);
        EXPECT_EQ(hud.MessageBoxes()->HasBox(42) != 0, test.effect == Effect::DuelBox);
        EXPECT_EQ(hud.MessageBoxes()->HasBox(17) != 0, test.effect == Effect::TradeBox);
        EXPECT_EQ(main->AreHelpImagesShown() != 0, test.effect == Effect::HelpImages);
        EXPECT_EQ(main->IsMissionMasterShown() != 0, test.effect == Effect::MissionMaster);
        // An A-gear's joystick leaves the pointer alone while a panel window is open.
        EXPECT_EQ(main->HoldsJoystickCursor(), test.effect == Effect::Inventory || test.effect == Effect::CharacterPanel ||
                                                   test.effect == Effect::Community || test.effect == Effect::Options);
        const bool blocks = test.effect == Effect::CharacterPanel || test.effect == Effect::Options ||
                            test.effect == Effect::Community || test.effect == Effect::DuelBox ||
                            test.effect == Effect::TradeBox;
        // The inventory and the equipment view each count themselves; the option window counts its
        // own showing beside the count of the key that opened it.
        const bool countedTwice = test.effect == Effect::Inventory || test.effect == Effect::Options;
        EXPECT_EQ(main->GetBlockCount(), countedTwice ? 2 : (blocks ? 1 : 0));
    }
}

TEST_F(GameMainTest, RestrictedMapRefusesTheDuelAndTradeKeysWithALine)
{
    // The terrain of a special map sets the flag at its load.
    app.SetSpecialMap(1);
    EXPECT_EQ(Key(VK_F3, 0x003D0001), 2);
    EXPECT_EQ(Key(VK_F8, 0x00420001), 2);
    EXPECT_FALSE(main->MessageBoxes()->HasBox(42));
    EXPECT_FALSE(main->MessageBoxes()->HasBox(17));
    EXPECT_TRUE(LineShown("目前地图无法使用"));
}

// F5 and F6 take the item tooltip away only when the inventory has the left panel.
TEST_F(GameMainTest, PanelKeysKeepAnItemTooltipTheInventoryDoesNotShow)
{
    ITEM_INFO definition{};
    definition.ItemNum = 7000010;
    IItemInfoWindow* tip = CItemWindows::Bound()->GetItemInfoWindow(0);
    ASSERT_NE(tip, nullptr);
    for (const auto& [vk, lParam] : {std::pair{VK_F6, LPARAM{0x00400001}}, std::pair{VK_F5, LPARAM{0x003F0001}}})
    {
        SCOPED_TRACE(vk);
        tip->SetItemDefInfo(&definition, 100, 100, 1, 0);
        ASSERT_TRUE(tip->IsVisible());
        EXPECT_EQ(Key(vk, lParam), 1);
        EXPECT_TRUE(tip->IsVisible());
    }
}

TEST_F(GameMainTest, FireButtonLetsOnlyFormationFlightThrough)
{
    gear.Input().m_bFirePrimary = 1;
    EXPECT_EQ(Key(VK_F5, 0x003F0001), 1);
    EXPECT_FALSE(Shown(faces::Window<&IItemWindows::ItemWindow>()));
    EXPECT_EQ(Key(VK_F2, 0x003C0001), 1);
    // Without a formation to fly in, the formation key answers with its refusal.
    EXPECT_TRUE(LineShown("编队飞行选择错误"));
}

TEST_F(GameMainTest, EscapeClosesWhatIsOpenElseOpensTheOptionWindow)
{
    Key(VK_F6, 0x00400001);
    Settle();
    ASSERT_EQ(main->GetRightPanel().nMode, RIGHT_PANEL_CHARACTER);
    Key(VK_ESCAPE, 0x00010001);
    EXPECT_EQ(main->GetRightPanel().nMode, RIGHT_PANEL_NONE);
    EXPECT_FALSE(Shown(faces::Window<&ICharacterWindows::CharacterInfoWindow>()));
    EXPECT_FALSE(Shown(faces::Window<&ICityWindows::OptionWindow>()));
    Settle();
    // Nothing open: the option window, where the game is left.
    Key(VK_ESCAPE, 0x00010001);
    EXPECT_TRUE(Shown(faces::Window<&ICityWindows::OptionWindow>()));
    EXPECT_EQ(main->GetBlockCount(), 2);
    // While steering, Esc is refused.
    Suspend(false);
    EXPECT_EQ(Key(VK_ESCAPE, 0x00010001), 2);
    EXPECT_TRUE(Shown(faces::Window<&ICityWindows::OptionWindow>()));
}

// The mission help panel counts as an open panel: Esc closes the panels instead of opening the
// option window.
TEST_F(GameMainTest, EscapeWithTheMissionHelpShownClosesThePanelsInsteadOfOpeningTheOptions)
{
    CTutorialStandIn tutorial;
    ScopedTutorial missions(tutorial);
    missions.missionHelpShown = 1;
    EXPECT_EQ(Key(VK_ESCAPE, 0x00010001), 1);
    EXPECT_FALSE(Shown(faces::Window<&ICityWindows::OptionWindow>()));
    missions.missionHelpShown = 0;
    Key(VK_ESCAPE, 0x00010001);
    EXPECT_TRUE(Shown(faces::Window<&ICityWindows::OptionWindow>()));
}

// In a shop Z is the voice key for a pilot in formation position or in the formation's voice call;
// otherwise the shop swallows it and the voice program hears nothing.
TEST_F(GameMainTest, ZInAShopTalksToTheFormationCall)
{
    constexpr LPARAM kKeyZ = 0x002C0001;
    int ends[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
    CVoiceHandlers& voice = app.GetHandlers().Voice();
    const HWND program = voice.AttachVoiceProgram(ends[0]);
    voice.OnVoIPMessage(reinterpret_cast<WPARAM>(program),
                        COPYDATASTRUCT{voice::PackVoiceData(voice::kNotifyWindow, 0, 0), 0, nullptr});
    // Each command is written to the program before the key returns.
    const auto heard = [&] { return ReadVoiceCommands(ends[1], 0); };
    ui->DeleteGameWindows(0);
    app.ChangeGameState(GAME_STATE_SHOP);
    ui->CreateGameWindows();
    main = g_pGameMain;
    if (!gear.m_pFormation) gear.m_pFormation = std::make_unique<CFormation>();

    EXPECT_EQ(Key('Z', kKeyZ), 2);
    EXPECT_TRUE(heard().empty()) << "no formation call";
    gear.m_pFormation->m_bVoiceCall = 1;
    EXPECT_EQ(Key('Z', kKeyZ), 2);
    EXPECT_EQ(heard(), std::vector<uint32_t>{voice::PackVoiceData(0xA4, 2, 0)}) << "talking starts";

    gear.m_pFormation->m_bVoiceCall = 0;
    orv::CloseVoiceChild(program);
    close(ends[1]);
}

// The server clock's first showing writes an afternoon hour less 12 and leaves noon AM; every later
// frame writes PM from noon on with the hour unchanged.
TEST_F(GameMainTest, TheServerClockWritesItsHourOneWayWhenShownAndAnotherAfterwards)
{
    orv::FreezeClock(true);
    const struct
    {
        int hour, minute;
        const char* shown;
        const char* later;
    } cases[] = {
        {12, 30, "AM 12:30", "PM 12:30"},
        {13, 5, "PM 01:05", "PM 13:05"},
        {9, 40, "AM 09:40", "AM 09:40"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.shown);
        g_ServerDateTime.Set(2026, 12, 15, test.hour, test.minute, 0);
        g_dwServerTimeTick = timeGetTime();
        main->ShowServerClock(1);
        const CUITooltipBox* box = main->GetServerClockBox();
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(box->GetLineCount(), 3);
        EXPECT_STREQ(box->GetLine(0), "SERVER TIME");
        EXPECT_STREQ(box->GetLine(2), test.shown);
        main->UpdateServerClock();
        EXPECT_STREQ(box->GetLine(2), test.later);
        main->ShowServerClock(0);
    }
    g_ServerDateTime = CDateTime();
    g_dwServerTimeTick = 0;
    orv::FreezeClock(false);
}

// F hides the interface and shows it again; the open option window's switch for a hidden
// interface follows it, so that its apply button keeps what the key chose.
TEST_F(GameMainTest, TheInterfaceKeyTellsTheOpenOptionWindowWhetherTheInterfaceIsHidden)
{
    constexpr int kInterfaceHidden = 8;
    constexpr LPARAM kKeyF = 0x00210001;
    main->ToggleOptionWindow();
    const auto* options = dynamic_cast<const COptionWindow*>(faces::Window<&ICityWindows::OptionWindow>());
    ASSERT_NE(options, nullptr);
    ASSERT_TRUE(options->IsShown());
    ASSERT_EQ(options->GetWorkingSet().GameOptions[kInterfaceHidden], 0);
    EXPECT_EQ(ui->WndProc(WM_KEYDOWN, 'F', kKeyF), UI_MESSAGE_CONSUMED);
    ASSERT_EQ(ui->IsFullInterface(), 0);
    EXPECT_EQ(options->GetWorkingSet().GameOptions[kInterfaceHidden], 1);
    ui->WndProc(WM_KEYDOWN, 'F', kKeyF);
    ASSERT_EQ(ui->IsFullInterface(), 1);
    EXPECT_EQ(options->GetWorkingSet().GameOptions[kInterfaceHidden], 0);
}

// A question that arrives while the player types a chat line takes only the composition under
// way and the candidates: the letters typed so far stay on the line.
TEST_F(GameMainTest, ABoxOpeningWhileAChatLineIsTypedKeepsTheTypedLetters)
{
    auto* chat = dynamic_cast<CChatWindow*>(faces::Window<&ISocialWindows::ChatWindow>());
    ASSERT_NE(chat, nullptr);
    chat->WndProc(WM_KEYDOWN, VK_RETURN, 0);
    ASSERT_TRUE(chat->IsInputOpen());
    for (char c : std::string("hel")) chat->WndProc(WM_CHAR, static_cast<WPARAM>(c), 0);
    g_ImeContext.m_strComposition = "ni";
    g_ImeContext.m_Candidates = {"你", "泥"};
    main->MessageBoxes()->AddMessageBox("要交易吗?", 18);
    EXPECT_TRUE(g_ImeContext.m_strComposition.empty());
    EXPECT_TRUE(g_ImeContext.m_Candidates.empty());
    for (char c : std::string("lo")) chat->WndProc(WM_CHAR, static_cast<WPARAM>(c), 0);
    EXPECT_STREQ(chat->GetInputCopy(), "hello");
    chat->LeaveInputLine();
}

TEST(GameMainGeometry, MenuButtonsAndDigitKeys)
{
    constexpr int W = 1024, H = 768;
    const struct
    {
        int x, y, button;
    } points[] = {
        {W - 251, H - 10, 0}, {W - 205, H - 10, 0}, {W - 204, H - 10, -1}, {W - 201, H - 10, 1},
        {W - 50, H - 10, 4}, {W - 4, H - 10, -1},  {W - 251, H - 22, -1}, {W - 251, H - 4, -1}, {W - 252, H - 10, -1},
        {10, H - 10, -1},
    };
    for (const auto& point : points)
        EXPECT_EQ(CGameMain::MenuButtonAt(point.x, point.y, W, H), point.button) << point.x << "," << point.y;

    const struct
    {
        LPARAM lParam;
        int digit;
    } keys[] = {{0x000B0001, 0}, {0x00020001, 1}, {0x000A0001, 9}, {0x00520001, 0}, {0x004F0001, 1},
                {0x00490001, 9}, {0x00020002, -1}, {0x01020001, -1}, {0x00170001, -1}};
    for (const auto& key : keys) EXPECT_EQ(CGameMain::ScanCodeToDigit(key.lParam), key.digit) << std::hex << key.lParam;
}

TEST_F(GameMainTest, MenuButtonActsOnReleaseAfterPressAndMissionButtonOnPress)
{
    const int W = 1024, H = 768;
    main->WndProc(WM_MOUSEMOVE, 0, Point(W - 240, H - 10));
    EXPECT_EQ(main->GetMenuButtonState(0), 0);
    EXPECT_EQ(main->WndProc(WM_LBUTTONDOWN, 0, Point(W - 240, H - 10)), 2);
    EXPECT_EQ(main->GetMenuButtonState(0), 1);
    EXPECT_FALSE(Shown(faces::Window<&IItemWindows::ItemWindow>()));
    EXPECT_EQ(main->WndProc(WM_LBUTTONUP, 0, Point(W - 240, H - 10)), 2);
    EXPECT_TRUE(Shown(faces::Window<&IItemWindows::ItemWindow>()));

    EXPECT_EQ(main->WndProc(WM_LBUTTONDOWN, 0, Point(W - 240 + 150, H - 10)), 2);
    EXPECT_TRUE(main->IsMissionMasterShown());
    EXPECT_EQ(main->GetMenuButtonState(3), 3);
    main->WndProc(WM_LBUTTONUP, 0, Point(W - 240 + 150, H - 10));
    EXPECT_TRUE(main->IsMissionMasterShown());
}

// The gift box opens the oldest gift on a click strictly inside it.
TEST_F(GameMainTest, GiftBoxOpensTheOldestGiftOnAClickInsideIt)
{
    orv::test::NullDevice device;
    app.SetDevice(device.device);
    main->InvalidateDeviceObjects();
    main->RestoreDeviceObjects();
    auto* hud = dynamic_cast<CMainHud*>(main->MainHud());
    ASSERT_NE(hud, nullptr);
    std::vector<uint8_t> notice(4 + 4 + 4 + 1 + 512, 0);
    notice[0] = 0x21;
    const char text[] = "gift";
    std::copy(std::begin(text), std::end(text), notice.begin() + 13);
    hud->AddGiftNotice(notice);
    hud->Render();
    const int* box = hud->Events().m_nGiftBox;
    ASSERT_GT(box[2], 2);
    ASSERT_GT(box[3], 2);
    EXPECT_EQ(hud->WndProc(WM_LBUTTONDOWN, 0, Point(box[0], box[1] + 1)), 1) << "the left edge is outside";
    EXPECT_EQ(hud->WndProc(WM_LBUTTONDOWN, 0, Point(box[0] + 1, box[1])), 1) << "the top edge is outside";
    EXPECT_FALSE(main->MessageBoxes()->HasBox(114));
    EXPECT_EQ(hud->WndProc(WM_LBUTTONDOWN, 0, Point(box[0] + 1, box[1] + 1)), 2);
    EXPECT_TRUE(main->MessageBoxes()->HasBox(114));
    main->InvalidateDeviceObjects();
    app.SetDevice(nullptr);
}

// While the pointer flies the craft the bar's buttons take nothing, but the FAQ button beside it
// still takes its press.
TEST_F(GameMainTest, FaqButtonTakesAPressWhileTheMenuBarIsUnusable)
{
    const int W = 1024, H = 768;
    // The pictures give the FAQ button its 30 x 18 at (W - 287, H - 35).
    orv::test::NullDevice device;
    app.SetDevice(device.device);
    main->InvalidateDeviceObjects();
    main->RestoreDeviceObjects();
    Suspend(false);
    EXPECT_EQ(main->WndProc(WM_LBUTTONDOWN, 0, Point(W - 240, H - 10)), 1) << "menu button 0 is unusable";
    EXPECT_EQ(main->WndProc(WM_LBUTTONDOWN, 0, Point(W - 280, H - 30)), 2);
    main->InvalidateDeviceObjects();
    app.SetDevice(nullptr);
}

// While the mouse flies the craft the menu bar does not light up under it; a settled side panel,
// a box, the player menu, the city or the option that keeps the mouse off the flight give it back
// to the windows. A text line that has the keyboard leaves the mouse to the flight.
TEST_F(GameMainTest, FlightInputFollowsThePanelsTheBoxesThePlayerMenuAndTheCity)
{
    const LPARAM button0 = Point(1024 - 240, 768 - 10);
    struct CASE
    {
        const char* name;
        std::function<void()> set, reset;
        bool windowsHaveTheMouse;
    };
    const CASE cases[] = {
        {"flying", [] {}, [] {}, false},
        {"character panel open", [&] { main->ShowRightPanel(1, RIGHT_PANEL_CHARACTER); }, [&] { main->ShowRightPanel(1, RIGHT_PANEL_CHARACTER); }, true},
        {"community panel open", [&] { main->OpenInventory(1, LEFT_PANEL_COMMUNITY); }, [&] { main->OpenInventory(0, LEFT_PANEL_COMMUNITY); }, true},
        {"a box waits", [&] { main->MessageBoxes()->AddMessageBox("?", 39); }, [&] { main->MessageBoxes()->CloseBox(39); }, true},
        {"player menu open", [&] { main->OpenPlayerMenu(0x0203, "Wingman", 500, 300); }, [&] { main->ClosePlayerMenu(); }, true},
        {"city", [&] { app.SetCityMode(TRUE); }, [&] { app.SetCityMode(FALSE); }, true},
        {"mouse flight off", [] { g_pSystemOption->nMouseFlightOff = 1; }, [] { g_pSystemOption->nMouseFlightOff = 0; }, true},
        {"chat line typing", [] { SetAppTextInputActive(true); }, [] { SetAppTextInputActive(false); }, false},
    };
    Suspend(false);
    for (const CASE& test : cases)
    {
        SCOPED_TRACE(test.name);
        test.set();
        Settle();
        main->WndProc(WM_MOUSEMOVE, 0, button0);
        EXPECT_EQ(main->GetMenuButtonState(0), test.windowsHaveTheMouse ? 0 : 3);
        test.reset();
        Settle();
        main->WndProc(WM_MOUSEMOVE, 0, Point(500, 300));
    }
}

TEST_F(GameMainTest, LeftPanelSlidesOutTheWeaponHudThenGrows)
{
    app.SetElapsed(0.01f); // 30 pixels a frame
    main->OpenInventory(1, LEFT_PANEL_COMMUNITY);
    EXPECT_EQ(main->GetLeftPanel().nState, 2);
    main->AnimatePanels();
    EXPECT_EQ(main->GetWeaponHudLeftX(), -30);
    Settle();
    EXPECT_EQ(main->GetLeftPanel().nState, 11);
    EXPECT_EQ(main->GetLeftPanel().nHeight, 275);
    EXPECT_EQ(main->GetWeaponHudLeftX(), -100);
    EXPECT_EQ(main->GetLeftPanel().nTop, GetUiBaseOffset());

    // Switching to the trade shrinks the frame and grows it again without the HUD coming back.
    main->OpenInventory(1, LEFT_PANEL_TRADE);
    int lowest = 275;
    while (main->GetLeftPanel().bSliding)
    {
        main->AnimatePanels();
        lowest = std::min(lowest, main->GetLeftPanel().nHeight);
        EXPECT_EQ(main->GetWeaponHudLeftX(), -100);
    }
    EXPECT_LT(lowest, 71 + 30);
    EXPECT_EQ(main->GetLeftPanel().nMode, LEFT_PANEL_TRADE);
    EXPECT_EQ(main->GetLeftPanel().nHeight, 275);

    main->OpenInventory(0, LEFT_PANEL_TRADE);
    Settle();
    EXPECT_EQ(main->GetLeftPanel().nState, 3);
    EXPECT_EQ(main->GetLeftPanel().nHeight, 71);
    EXPECT_EQ(main->GetWeaponHudLeftX(), 0);
    EXPECT_EQ(main->GetLeftPanel().nTop, static_cast<int>(768 * 0.5833333) - 71 / 2);
}

// The trade's side panel as the server opens it: the message-box manager frames it once it has
// slid open, its close box shuts it, and a second opening message leaves it open.
TEST_F(GameMainTest, TradePanelIsFramedByTheMessageBoxesAndClosedByItsCloseBox)
{
    const auto showTradeWindow = [this]
    {
        const std::vector<uint8_t> whole{static_cast<uint8_t>(T_FC_TRADE_SHOW_TRADE_WINDOW),
                                         static_cast<uint8_t>(T_FC_TRADE_SHOW_TRADE_WINDOW >> 8), 0, 0, 0, 0};
        app.GetHandlers().Connection().DispatchFieldMessage(RECEIVED_MESSAGE{
            T_FC_TRADE_SHOW_TRADE_WINDOW, whole, std::span<const uint8_t>(whole).subspan(2), WM_FIELD_SOCKET_NOTIFY});
        Settle();
    };
    auto* boxes = dynamic_cast<CMessageBoxManager*>(main->MessageBoxes());
    ASSERT_NE(boxes, nullptr);
    showTradeWindow();
    showTradeWindow();
    EXPECT_EQ(main->GetLeftPanel().nMode, LEFT_PANEL_TRADE) << "already in trade mode: not toggled shut";
    EXPECT_EQ(boxes->m_bPanelShown, 1);
    const ITEM_PANEL_LAYOUT& layout = main->PanelLayout();
    EXPECT_EQ(layout.nLayout, LEFT_PANEL_TRADE);
    EXPECT_EQ(layout.nHeight, 275);
    EXPECT_EQ(layout.nTop, GetUiBaseOffset());
    EXPECT_EQ(layout.nRightHeight, 71);

    // The trade frame is 445 pixels wide at full height; its close box lies 7 to 14 pixels inside.
    EXPECT_EQ(boxes->WndProc(WM_LBUTTONDOWN, 0, Point(445 - 10, layout.nTop + 10)), 2);
    Settle();
    EXPECT_EQ(main->GetLeftPanel().nMode, LEFT_PANEL_NONE);
    EXPECT_EQ(boxes->m_bPanelShown, 0);
    EXPECT_EQ(main->PanelLayout().nLayout, LEFT_PANEL_NONE);
}

TEST_F(GameMainTest, ClosingTheRightPanelKeepsTheBlockOfAnotherWindow)
{
    main->ShowRightPanel(1, RIGHT_PANEL_CHARACTER);
    main->ToggleOptionWindow();
    EXPECT_EQ(main->GetBlockCount(), 3);
    main->ShowRightPanel(1, RIGHT_PANEL_CHARACTER);
    EXPECT_EQ(main->GetRightPanel().nMode, RIGHT_PANEL_NONE);
    EXPECT_EQ(main->IsBlockingWindow(), 1);
    main->ToggleOptionWindow();
    EXPECT_EQ(main->IsBlockingWindow(), 0);
    Settle();
    EXPECT_EQ(main->GetRightPanel().nState, 7);
    EXPECT_EQ(main->GetWeaponHudRightX(), 1024 - 101);
}

// The option window and its opener each count a block; the close box and the game end's start
// release the window's own count, the close box the opener's as well.
TEST_F(GameMainTest, TheOptionWindowsCloseBoxFreesTheWorldItsOpenerBlocked)
{
    auto* options = dynamic_cast<COptionWindow*>(faces::Window<&ICityWindows::OptionWindow>());
    ASSERT_NE(options, nullptr);
    // The close box has its size once a device restores its picture.
    orv::test::NullDevice device;
    app.SetDevice(device.device);
    options->RestoreDeviceObjects();
    Key(VK_F9, 0x00430001);
    ASSERT_TRUE(options->IsShown());
    EXPECT_EQ(main->GetBlockCount(), 2);
    const LPARAM closeBox = Point(options->GetX() + 432, options->GetY() + 13);
    EXPECT_EQ(options->WndProc(WM_LBUTTONDOWN, 0, closeBox), 2);
    EXPECT_EQ(options->WndProc(WM_LBUTTONUP, 0, closeBox), 2);
    EXPECT_FALSE(options->IsShown());
    EXPECT_EQ(main->GetBlockCount(), 0);
    EXPECT_EQ(main->IsBlockingWindow(), 0);
    // The game end hides the window and keeps the opener's block while the countdown runs.
    Key(VK_F9, 0x00430001);
    options->StartCountdown(1);
    EXPECT_FALSE(options->IsShown());
    EXPECT_EQ(main->GetBlockCount(), 1);
    EXPECT_EQ(main->IsBlockingWindow(), 1);
    options->InvalidateDeviceObjects();
    app.SetDevice(nullptr);
}

// The item windows shown again where they already stand (a building lays them out anew) raise no
// second block: one close frees the world.
TEST_F(GameMainTest, ItemWindowsShownTwiceUnblockWithOneClose)
{
    IItemWindow* items = faces::Window<&IItemWindows::ItemWindow>();
    ASSERT_NE(items, nullptr);
    const POINT inventoryAt{0, 241}, equipAt{429, 241};
    items->ShowItemWindows(&inventoryAt, &equipAt, 1, 0);
    EXPECT_EQ(main->GetBlockCount(), 2);
    items->ShowItemWindows(&inventoryAt, &equipAt, 0, 1);
    EXPECT_EQ(main->GetBlockCount(), 2) << "one block for each shown sub-window";
    items->ShowItemWindows(nullptr, nullptr, 0, 1);
    EXPECT_EQ(main->GetBlockCount(), 0);
    EXPECT_EQ(main->IsBlockingWindow(), 0);
}

TEST_F(GameMainTest, ToolTipStaysOnScreen)
{
    const std::string thirty(30, 'a');
    EXPECT_EQ(main->SetToolTipText(1024 - 100, 50, thirty.c_str()), 180);
    EXPECT_EQ(main->GetToolTipPosition().x, 1024 - 180);
    EXPECT_EQ(main->SetToolTipText(100, 50, "abc"), 100);
    EXPECT_EQ(main->SetToolTipText(100, 60, nullptr), 60);
    EXPECT_STREQ(main->GetToolTipText(), "");
    const std::string longer(200, 'b');
    main->SetToolTipText(0, 0, longer.c_str());
    EXPECT_EQ(std::string(main->GetToolTipText()).size(), 127u);
}

TEST_F(GameMainTest, CountdownAndBlinkColours)
{
    // A quest's limit, its entry's value and the pilot's play time: a running quest shows what is left.
    const struct
    {
        int32_t minutes, entry;
        uint32_t playTime;
        float seconds;
    } countdowns[] = {{5, 0, 4000, 300.0f}, {10, 900, 1000, 500.0f}, {10, 1000, 1000, 600.0f}, {1, 3000, 3100, -40.0f}};
    for (const auto& countdown : countdowns)
    {
        gear.Pilot().Record().PlayTimeValue = countdown.playTime;
        faces::Missions()->StartCountdown(countdown.minutes, countdown.entry, nullptr);
        EXPECT_FLOAT_EQ(faces::Missions()->GetCountdownSeconds(), countdown.seconds) << countdown.entry;
    }
    const struct
    {
        float time;
        int mode;
        DWORD alpha;
    } blinks[] = {{0.0f, 0, 0}, {0.25f, 0, 127}, {0.5f, 0, 255}, {0.75f, 0, 127}, {-1.0f, 2, 0}, {0.5f, 2, 127},
                  {2.0f, 2, 255}, {-1.0f, 3, 255}, {2.0f, 3, 0}, {0.5f, 1, 255}};
    for (const auto& blink : blinks)
        EXPECT_EQ(main->GetBlinkColor(blink.time, blink.mode, 1.0f, 0.0f) >> 24, blink.alpha)
            << blink.time << " mode " << blink.mode;
}
} // namespace

TEST_F(GameMainTest, PointerHoldsOneItemWithItsGrabOffset)
{
    SLOT_RECORD first, second;
    std::snprintf(first.szIconName, sizeof(first.szIconName), "%08d", 7000010);
    first.Item = SLOT_ITEM_REF{0, 0x10, 7000012, nullptr};
    second.Item = SLOT_ITEM_REF{0, 0x20, 7000022, nullptr};
    CItemWindows* items = CItemWindows::Bound();
    ASSERT_NE(items, nullptr);

    EXPECT_EQ(items->SetPickedItem(&first, 7, 9, 1), 1);
    EXPECT_EQ(items->SetPickedItem(&second, 1, 1, 2), 0) << "a second item is refused while one is held";
    ASSERT_NE(items->GetPickedItem(), nullptr);
    EXPECT_EQ(items->GetPickedItem()->Item->UniqueNumber, 0x10u);
    EXPECT_EQ(items->GetPickSource(), 1);
    EXPECT_EQ(items->GetPickedGrabOffset().x, 7);
    EXPECT_EQ(items->GetPickedGrabOffset().y, 9);

    items->ClearPickedItem();
    EXPECT_EQ(items->GetPickedItem(), nullptr);
    EXPECT_EQ(items->GetPickSource(), 0);
    EXPECT_EQ(items->SetPickedItem(&second, 3, 4, 2), 1) << "once let go, the next item is taken";
    EXPECT_EQ(items->GetPickedItem()->Item->UniqueNumber, 0x20u);
}

TEST_F(GameMainTest, TradeWindowOpenStateIsTheTradeWindowsOwnFlag)
{
    CTradeWindow* trade = CTradeWindows::Bound()->GetTradeWindow();
    ASSERT_NE(trade, nullptr);
    IShopWindows* shops = faces::Shops();
    ASSERT_NE(shops, nullptr);
    shops->CloseTradeWindow(1);
    EXPECT_EQ(trade->IsShown(), 1);
    EXPECT_EQ(shops->IsTradeWindowOpen(), 1);
    shops->CloseTradeWindow(0);
    EXPECT_EQ(trade->IsShown(), 0);
    EXPECT_EQ(shops->IsTradeWindowOpen(), 0);
    trade->SetShown(1);
    EXPECT_EQ(shops->IsTradeWindowOpen(), 1) << "what the window says, not a copy";
}

TEST_F(GameMainTest, BonusStatNoticeOnlyForAPilotWithoutNation)
{
    struct CASE
    {
        uint8_t influence;
        bool told;
    };
    const CASE cases[] = {{0x01, true}, {0x02, false}, {0x04, false}};
    ui->SetOperatorOption(1);
    auto* announcer = dynamic_cast<COperatorWindow*>(faces::Window<&IMissionWindows::OperatorWindow>());
    ASSERT_TRUE(announcer && announcer->GetTalkWindow());
    for (const CASE& test : cases)
    {
        SCOPED_TRACE(test.influence);
        main->ClearBonusStatNotice();
        announcer->GetTalkWindow()->ClearText();
        gear.Pilot().Record().InfluenceType = test.influence;
        main->NotifyBonusStat(3);
        EXPECT_EQ(main->IsBonusStatNoticeShown(), test.told ? 1 : 0);
        const std::vector<std::string>& lines = announcer->GetTalkWindow()->GetLines();
        if (test.told)
        {
            std::string shown;
            for (const std::string& line : lines) shown += line;
            EXPECT_EQ(shown.rfind("已增加奖励属性点3点. ", 0), 0u) << shown;
            EXPECT_TRUE(announcer->IsModeSet(1)) << "the talk box is open";
        }
        else
            EXPECT_TRUE(lines.empty());
    }
}

TEST_F(GameMainTest, MissionQuestIsTheMissionWindowsSortieQuest)
{
    IMissionWindow* missions = faces::Window<&IMissionWindows::MissionWindow>();
    ASSERT_NE(missions, nullptr);
    EXPECT_EQ(faces::Missions()->GetMissionQuestMap(), 0);
    missions->SetMissionQuest(2004);
    EXPECT_EQ(faces::Missions()->GetMissionQuestMap(), 2004);
}

TEST_F(GameMainTest, HelpWindowAnnouncesUnspentBonusPointsToAPilotWithoutNation)
{
    struct CASE
    {
        uint8_t influence;
        uint8_t points;
        bool told;
    };
    const CASE cases[] = {{0x01, 4, true}, {0x01, 0, false}, {0x02, 4, false}};
    ui->SetOperatorOption(1);
    for (const CASE& test : cases)
    {
        SCOPED_TRACE(testing::Message() << int{test.influence} << " " << int{test.points});
        main->ShowHelpWindow(0);
        main->ClearBonusStatNotice();
        gear.Pilot().Record().InfluenceType = test.influence;
        gear.Pilot().Record().BonusStat = test.points;
        main->ShowHelpWindow(1);
        EXPECT_EQ(main->IsBonusStatNoticeShown(), test.told ? 1 : 0);
    }
    main->ShowHelpWindow(0);
}

// The help tip's close box takes a click only while help is on in the pilot's record and the
// pointer does not steer the craft (here: mouse flight off); otherwise the click goes past the tip.
TEST_F(GameMainTest, HelpTipTakesClicksOnlyWhileHelpIsOnAndThePointerIsFree)
{
    struct CASE
    {
        const char* name;
        int32_t recordFlag;
        bool flying;
        bool taken;
    };
    const CASE cases[] = {{"help on", 1, false, true}, {"help off in the record", 0, false, false}, {"flying", 1, true, false}};
    ASSERT_NE(g_pCharacterEnv, nullptr);
    ui->SetOperatorOption(1);
    main->ShowHelpWindow(1);
    IHelpWindow* help = faces::Window<&IShopWindows::HelpWindow>();
    ASSERT_NE(help, nullptr);
    const int32_t kept = g_pCharacterEnv->bHelpWindow;
    for (const CASE& test : cases)
    {
        SCOPED_TRACE(test.name);
        help->ShowTip(100, 100, 200, 0);
        g_pCharacterEnv->bHelpWindow = test.recordFlag;
        g_pSystemOption->nMouseFlightOff = test.flying ? 0 : 1;
        // The tip's close box: 21 to 39 pixels right of the tip, within its first 18 rows.
        EXPECT_EQ(main->WndProc(WM_LBUTTONDOWN, 0, Point(330, 109)), test.taken ? 2 : 1);
    }
    g_pCharacterEnv->bHelpWindow = kept;
    g_pSystemOption->nMouseFlightOff = 0;
    main->ShowHelpWindow(0);
}

TEST_F(GameMainTest, ItemUseTimerEndsTheRunningSkillOfThatNumber)
{
    gear.m_pSkillManager = std::make_unique<CSkillManager>();
    ITEM_INFO definition{};
    definition.ItemNum = 7800071;
    SKILL_RECORD record;
    record.ItemNum = 7800071;
    record.UniqueNumber = 0x71;
    record.pInfo = &definition;
    CSkill* skill = gear.m_pSkillManager->AddSkill(record);
    ASSERT_NE(skill, nullptr);
    gear.m_pSkillManager->ListUsingSkill(skill);

    ICharacterWindows* character = faces::Character();
    ASSERT_NE(character, nullptr);
    character->OnItemUseTimer(7800081);
    EXPECT_EQ(gear.m_pSkillManager->FindUsingSkill(7800071), skill) << "another number ends nothing";
    character->OnItemUseTimer(7800071);
    EXPECT_EQ(gear.m_pSkillManager->FindUsingSkill(7800071), nullptr);
    EXPECT_EQ(skill->m_nState, SKILL_STATE_ENDED);
    gear.m_pSkillManager.reset();
}

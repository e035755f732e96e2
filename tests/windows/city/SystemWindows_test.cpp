// The system windows: the option window's working set and game end, the select screen's graphics
// options, the coupon code, the joystick key files and the FAQ files.
#include "CityFixture.h"

#include "engine/Camera.h"
#include "engine/ModelSet.h"
#include "engine/XModel.h"
#include "faces/MessageBoxes.h"
#include "ui/DropDownList.h"
#include "ui/ImeContext.h"
#include "ui/TextInput.h"
#include "ui/TextureFont.h"
#include "windows/account/MusicPlayerWindow.h"
#include "windows/city/CouponWindow.h"
#include "windows/city/FaqWindow.h"
#include "windows/select/GraphicsOptionWindow.h"
#include "windows/city/JoystickSetupWindow.h"
#include "windows/OptionLists.h"
#include "windows/city/OptionWindow.h"
#include "windows/social/ChatWindow.h"
#include "windows/social/SystemMessageWindow.h"
#include "faces/SocialWindows.h"
#include "windows/hud/GameMain.h"
#include "windows/GameMainFace.h"

#include "platform/Clock.h"
#include "support/NullDevice.h"
#include "platform/Keys.h"
#include "world/MyGearInput.h"
#include "world/MyGearLanding.h"

namespace
{
using namespace box_bytes;

class SystemWindowsTest : public CityTest
{
protected:
    COptionWindow* Options() { return dynamic_cast<COptionWindow*>(faces::Window<&ICityWindows::OptionWindow>()); }
    CJoystickSetupWindow* Joystick()
    {
        return dynamic_cast<CJoystickSetupWindow*>(faces::Window<&ICityWindows::JoystickSetupWindow>());
    }
    CCouponWindow* Coupon() { return dynamic_cast<CCouponWindow*>(faces::Window<&ICityWindows::CouponWindow>()); }
};

// Closing drops what was not applied; the low-detail box off again takes back the whole record.
TEST_F(SystemWindowsTest, OptionWindowAppliesOnlyItsApplyButton)
{
    COptionWindow* options = Options();
    ASSERT_NE(options, nullptr);
    system.nBrightness = 2;
    options->ShowWindow(1);
    options->ChooseListEntry(OPTION_LIST_BRIGHTNESS, 8); // -3
    EXPECT_EQ(options->GetWorkingSet().System.nBrightness, -3);
    options->ShowWindow(0);
    options->ShowWindow(1);
    EXPECT_EQ(options->GetList(OPTION_LIST_BRIGHTNESS)->GetSelected(), 3) << "the applied 2, not the -3";

    options->ChooseListEntry(OPTION_LIST_VIEW_RANGE, 6);
    options->ToggleLowSpecMode();
    EXPECT_EQ(options->GetWorkingSet().System.nViewDistance, 0);
    options->ToggleLowSpecMode();
    EXPECT_EQ(options->GetWorkingSet().System.nViewDistance, system.nViewDistance) << "the 6 is undone too";

    options->ChooseListEntry(OPTION_LIST_EFFECT_VOLUME, 2);
    options->ChooseListEntry(OPTION_LIST_VIEW_MODE, 0);
    options->ApplyOptions();
    EXPECT_EQ(system.nEffectVolume, -3000);
    EXPECT_EQ(system.nViewMode, 1) << "the first entry is the first-person view";
    const std::string saved = Read("option.sys");
    ASSERT_EQ(saved.size(), sizeof(SYSTEM_OPTION));
    EXPECT_EQ(std::memcmp(saved.data(), &system, sizeof(system)), 0);
}

// The apply button stores the chat windows' places as they are at that moment, with the screen
// they are on, whatever the table held before.
TEST_F(SystemWindowsTest, ApplyingStoresTheChatWindowsPlacesAsTheyAreNow)
{
    COptionWindow* options = Options();
    ASSERT_NE(options, nullptr);
    auto* chat = dynamic_cast<CChatWindow*>(faces::Social()->ChatWindow());
    ASSERT_NE(chat, nullptr);
    ASSERT_NE(chat->GetSystemMessageWindow(), nullptr);
    const float stale[12] = {1, 2, 3, 4, 640, 480, 5, 6, 7, 8, 9, 10};
    std::memcpy(&g_pGameOptionTable[GAME_OPTION_LAYOUT_A], stale, sizeof(stale));
    options->ShowWindow(1);
    options->ApplyOptions();

    float pane[6], stored[12];
    chat->GetSystemMessageWindow()->GetRect(pane);
    std::memcpy(stored, &g_pGameOptionTable[GAME_OPTION_LAYOUT_A], sizeof(stored));
    for (int k = 0; k < 6; ++k) EXPECT_EQ(stored[k], pane[k]) << "system-message value " << k;
    const float chatBlock[6] = {0, 0, static_cast<float>(chat->GetWidth()), static_cast<float>(chat->GetHeight()), 0, 0};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(stored[6 + k], chatBlock[k]) << "chat value " << k;
}

// The joystick button brings the setup window to the front at the screen's centre, and hides it again.
TEST_F(SystemWindowsTest, TheJoystickButtonBringsTheSetupToTheFront)
{
    COptionWindow* options = Options();
    ASSERT_NE(options, nullptr);
    ui->BringToFront(UI_LAYER_COMMUNITY);
    options->ShowWindow(1);
    options->ToggleJoystickSetup();
    EXPECT_TRUE(faces::City()->IsJoystickSetupOpen());
    EXPECT_EQ(ui->GetTopWindow(), UI_LAYER_JOYSTICK_SETUP);
    options->ToggleJoystickSetup();
    EXPECT_FALSE(faces::City()->IsJoystickSetupOpen());
}

TEST_F(SystemWindowsTest, OptionListsTranslateTheirValuesBothWays)
{
    struct LIST_CASE
    {
        int list, index;
        int32_t value;
    };
    for (const LIST_CASE& c : {LIST_CASE{OPTION_LIST_BRIGHTNESS, 0, 5}, LIST_CASE{OPTION_LIST_BRIGHTNESS, 9, -4},
                               LIST_CASE{OPTION_LIST_VIEW_MODE, 1, 0}, LIST_CASE{OPTION_LIST_EFFECT_VOLUME, 0, -10000},
                               LIST_CASE{OPTION_LIST_EFFECT_VOLUME, 9, 0}, LIST_CASE{OPTION_LIST_GLOW, 4, 4}})
    {
        EXPECT_EQ(OptionListValue(c.list, c.index), c.value) << c.list << "/" << c.index;
        EXPECT_EQ(OptionListIndex(c.list, c.value), c.index) << c.list << "/" << c.value;
    }
    EXPECT_EQ(OptionListIndex(OPTION_LIST_EFFECT_VOLUME, -1234), -1234) << "a value without entry is the index";
    for (const auto& [level, step] : {std::pair{5, 256}, std::pair{0, 256}, std::pair{-1, 216}, std::pair{-2, 192},
                                      std::pair{-3, 176}, std::pair{-4, 168}, std::pair{9, 168}})
        EXPECT_EQ(OptionGammaStep(level), step) << level;
}

// What the apply button does beyond storing the records: the view, the cached craft models and
// the music player follow a changed option; an unchanged one leaves them alone.
TEST_F(SystemWindowsTest, ApplyingPutsChangedOptionsIntoEffect)
{
    struct APPLY_CASE
    {
        const char* what;
        int steering;             // the own craft's steering mode: 0 landed
        int viewEntry;            // list entry: 0 first person, 1 third person
        bool toggleLowSpec;
        bool musicOff;
        uint8_t cameraView;       // the camera's view after applying
        int pendingFirstPerson;   // the own craft's mark after applying
        bool modelsDropped;
        int musicEnabled;
    };
    const APPLY_CASE cases[] = {
        {"cockpit while flying", 1, 0, false, false, 1, 0, false, 1},
        {"cockpit while landed waits", 0, 0, false, false, 0, 1, false, 1},
        {"nothing changed", 1, 1, false, false, 0, 0, false, 1},
        {"low spec drops the models", 1, 1, true, false, 0, 0, true, 1},
        {"music player off", 1, 1, false, true, 0, 0, false, 0},
    };
    COptionWindow* options = Options();
    ASSERT_NE(options, nullptr);
    auto* main = dynamic_cast<CGameMain*>(faces::Hud());
    ASSERT_NE(main, nullptr);
    ITargetHud* target = main->TargetHud();
    ASSERT_NE(target, nullptr);
    target->SetSuppressed(2);
    options->ShowWindow(1);
    EXPECT_EQ(target->GetCursorMode(), 0) << "the pointer works the window, not the aim";
    options->ShowWindow(0);
    for (const APPLY_CASE& c : cases)
    {
        SCOPED_TRACE(c.what);
        CCamera camera;
        g_pCamera = &camera;
        CUnitModelSet models;
        models.m_mapModels[7] = std::make_unique<CXModel>();
        app.LendUnitModelSet(&models);
        system = SYSTEM_OPTION{};
        system.nShowMusicPlayer = 1;
        main->SetMusicEnabled(1);
        gear.Landing().m_nSteeringMode = c.steering;
        gear.m_bPendingFirstPerson = 0;
        options->ShowWindow(1);
        options->ChooseListEntry(OPTION_LIST_VIEW_MODE, c.viewEntry);
        if (c.toggleLowSpec) options->ToggleLowSpecMode();
        if (c.musicOff) options->ClickSingleBox(7);
        options->ApplyOptions();
        options->ShowWindow(0);
        EXPECT_EQ(camera.m_nViewMode, c.cameraView);
        EXPECT_EQ(gear.m_bPendingFirstPerson, c.pendingFirstPerson);
        EXPECT_EQ(models.m_mapModels.empty(), c.modelsDropped);
        EXPECT_EQ(main->IsMusicEnabled(), c.musicEnabled);
        app.LendUnitModelSet(nullptr);
        g_pCamera = nullptr;
    }
}

// The option's music switch takes the player's bar away, or brings it back, as soon as it is
// applied: a hidden bar takes no pointer (and, hidden, is not ticked either).
TEST_F(SystemWindowsTest, TheMusicSwitchShowsAndHidesThePlayerAtOnce)
{
    COptionWindow* options = Options();
    auto* player = dynamic_cast<CMusicPlayerWindow*>(faces::Window<&ICityWindows::MusicPlayerWindow>());
    ASSERT_NE(options, nullptr);
    ASSERT_NE(player, nullptr);
    system.nShowMusicPlayer = 1;
    g_pGameMainFace->SetMusicEnabled(1);
    ui->SetFullInterface(1);
    const LPARAM overPlay = At(1024 - 184 + 4, 768 - 30);
    gear.Landing().m_nSteeringMode = 0; // the pointer is free for the windows
    player->WndProc(WM_LBUTTONDOWN, 0, At(1024 - 26 + 4, 768 - 30)); // the list button
    player->WndProc(WM_LBUTTONUP, 0, At(1024 - 26 + 4, 768 - 30));
    ASSERT_TRUE(player->IsListShown());
    for (const bool shown : {false, true})
    {
        SCOPED_TRACE(shown ? "switched on" : "switched off");
        options->ShowWindow(1);
        options->ClickSingleBox(7);
        options->ApplyOptions();
        options->ShowWindow(0);
        EXPECT_EQ(player->IsShown() != FALSE, shown);
        ui->WndProc(WM_MOUSEMOVE, 0, overPlay);
        EXPECT_EQ(player->GetButtonState(CMusicPlayerWindow::BUTTON_PLAY), shown ? 1 : 0);
        EXPECT_EQ(player->IsCapturingKeys() != FALSE, shown) << "the open list takes Delete only when shown";
    }
}

TEST_F(SystemWindowsTest, ATypeCraftAlwaysFliesWithoutTheMouse)
{
    COptionWindow* options = Options();
    options->ShowWindow(1);
    gear.Pilot().Record().UnitKind = 0x0100;
    for (int click = 0; click < 2; ++click)
    {
        options->ClickSingleBox(0);
        EXPECT_EQ(options->GetWorkingSet().System.nMouseFlightOff, 1);
    }
    gear.Pilot().Record().UnitKind = 0x0001;
    options->ClickSingleBox(0);
    EXPECT_EQ(options->GetWorkingSet().System.nMouseFlightOff, 0);
}

// The game end in the city: five seconds, the game end with the pilot's index, the quit state. A
// craft in flight whose leave path is missing ends the same way, at once: the finished countdown
// has closed the requests, and nothing else would send the game end.
TEST_F(SystemWindowsTest, GameEndCountdownEndsTheGameInTheCityOrWithoutTheLeavePath)
{
    for (const int state : {GAME_STATE_CITY, GAME_STATE_FIELD})
    {
        SCOPED_TRACE(state == GAME_STATE_CITY ? "in the city" : "in flight, no leave path");
        app.ChangeGameState(state);
        SentBeforeKeepAlive(); // only what this case sends
        COptionWindow* options = Options();
        options->ShowWindow(1);
        orv::FreezeClock(true);
        options->StartCountdown(1);
        EXPECT_TRUE(options->IsCountdownActive());
        EXPECT_FALSE(options->IsShown());
        EXPECT_TRUE(faces::Hud()->MessageBoxes()->HasBox(81));
        orv::AdvanceClock(4900);
        options->Tick();
        EXPECT_EQ(SentBeforeKeepAlive(), std::vector<Bytes>{});
        options->StartCountdown(2);
        EXPECT_EQ(options->GetWorkingSet().System.nEffectVolume, system.nEffectVolume) << "no defaults while it runs";
        orv::AdvanceClock(200);
        options->Tick();
        orv::FreezeClock(false);
        EXPECT_FALSE(options->IsCountdownActive());
        EXPECT_EQ(app.GetGameState(), GAME_STATE_QUIT);
        options->SendGameEnd();
        EXPECT_EQ(SentBeforeKeepAlive(), (std::vector<Bytes>{Message(T_FC_CHARACTER_GAMEEND, U16(0))}))
            << "once; the main-server record's index";
        faces::Hud()->MessageBoxes()->CloseBox(81);
    }
}

TEST_F(SystemWindowsTest, CountdownClosesTheSidePanelsAndCancelledSendsNothing)
{
    COptionWindow* options = Options();
    // The start closes the two side panels and leaves the other windows as they are.
    auto* main = dynamic_cast<CGameMain*>(g_pGameMainFace);
    ASSERT_NE(main, nullptr);
    main->ShowRightPanel(1, RIGHT_PANEL_CHARACTER);
    main->ToggleHelpImages();
    ASSERT_EQ(main->GetRightPanelMode(), RIGHT_PANEL_CHARACTER);
    orv::FreezeClock(true);
    options->StartCountdown(1);
    EXPECT_EQ(main->GetRightPanelMode(), RIGHT_PANEL_NONE);
    EXPECT_TRUE(main->AreHelpImagesShown());
    faces::Hud()->MessageBoxes()->ConfirmTopBox(1);
    EXPECT_FALSE(options->IsCountdownActive());
    orv::AdvanceClock(6000);
    options->Tick();
    orv::FreezeClock(false);
    EXPECT_NE(app.GetGameState(), GAME_STATE_QUIT);
}

// The select screen's options: closed without OK nothing changes; OK saves "option.sys".
TEST_F(SystemWindowsTest, GraphicsOptionsSaveOnlyOnOk)
{
    CGraphicsOptionWindow window;
    window.InitDeviceObjects();
    system.nViewDistance = 3;
    window.ShowWindow(1);
    window.ToggleLowSpecMode();
    window.ToggleLowSpecMode();
    EXPECT_EQ(window.GetWorkingOptions().nViewDistance, 0) << "the levels stay at 0";
    window.ShowWindow(0);
    EXPECT_EQ(system.nViewDistance, 3);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "option.sys"));

    window.ShowWindow(1);
    app.SetGraphicsClass(7);
    window.ResetOptions();
    EXPECT_EQ(window.GetWorkingOptions().nViewDistance, 3) << "an unknown class changes only the brightness";
    app.SetGraphicsClass(1);
    window.ResetOptions();
    EXPECT_EQ(window.GetWorkingOptions().nDetailLevel, 7);
    window.ApplyOptions();
    EXPECT_EQ(system.nDetailLevel, 7);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "option.sys"));
    // A click on the left edge is outside.
    EXPECT_EQ(window.WndProc(WM_LBUTTONDOWN, 0, At(window.GetX(), window.GetY() + 10)), UI_MESSAGE_NOT_CONSUMED);
    EXPECT_EQ(window.WndProc(WM_LBUTTONDOWN, 0, At(window.GetX() + 1, window.GetY() + 10)), UI_MESSAGE_CONSUMED);
    window.DeleteDeviceObjects();
}

// Codes past 30 bytes lose their last character in the input; a code is sent once with the
// latest event's word.
TEST_F(SystemWindowsTest, CouponCodeIsCappedAndSentWithTheLatestEvent)
{
    CCouponWindow* coupon = Coupon();
    ASSERT_NE(coupon, nullptr);
    coupon->SetEventInfo(Cat({U32(5), U32(6)}));
    coupon->SetEventInfo(Cat({U32(9), U32(10)}));
    coupon->SetShown(TRUE);
    g_ImeContext.ClearAll();
    const std::string code(31, 'K');
    for (char c : code) coupon->WndProc(WM_CHAR, static_cast<WPARAM>(c), 0);
    EXPECT_EQ(std::string(coupon->GetCodeText()), std::string(30, 'K') + "_");
    coupon->SendCoupon();
    coupon->SetShown(FALSE);
    coupon->SendCoupon();
    Bytes body = Cat({U32(9), Bytes(30, 'K'), Bytes(2, 0)});
    EXPECT_EQ(SentBeforeKeepAlive(), (std::vector<Bytes>{Message(T_FC_EVENT_COUPON_EVENT_USE_COUPON, body)}));
    g_ImeContext.ClearAll();
}

class JoystickTest : public SystemWindowsTest
{
protected:
    void SetUp() override
    {
        SystemWindowsTest::SetUp();
        Write("mine.joy", "BTN1=3,,5,\r\nup=4,\r\n");
        Write("other.joy", "down=6,\r\n");
        Write("notes.txt", "x=1\r\n");
        joystickWindow = Joystick();
        ASSERT_NE(joystickWindow, nullptr);
        joystickWindow->ShowWindow(1, 10, 10);
    }
    int Entry(const char* name)
    {
        const std::vector<std::string> entries = joystickWindow->GetKeyFileEntries();
        return static_cast<int>(std::find(entries.begin(), entries.end(), name) - entries.begin());
    }
    CJoystickSetupWindow* joystickWindow = nullptr;
};

TEST_F(JoystickTest, KeyFilesAreListedReadAndWrittenBack)
{
    EXPECT_EQ(joystickWindow->GetKeyFileEntries(), (std::vector<std::string>{"", "mine.joy", "other.joy"}))
        << "only .joy files, the empty entry first";
    joystickWindow->SelectKeyFile(Entry("mine.joy"));
    const JoystickKeyTable& keys = joystickWindow->GetWorkingKeys();
    EXPECT_EQ(std::vector<int32_t>(keys[16].nActions, keys[16].nActions + 5), (std::vector<int32_t>{3, -1, 5, -1, -1}));
    // Action 4 is taken by "up": "down" cannot have it; actions from 8 on any input may share.
    EXPECT_FALSE(joystickWindow->IsActionEnabled(15, 0, 4));
    EXPECT_TRUE(joystickWindow->IsActionEnabled(14, 0, 4)) << "its own cell";
    joystickWindow->ChooseCellAction(15, 0, 4);
    EXPECT_EQ(keys[15].nActions[0], -1);
    joystickWindow->SetSensitivity(9);
    EXPECT_EQ(joystickWindow->GetWorkingOption().nOptionWord, 4);

    joystickWindow->SaveAs("../escape");
    joystickWindow->SaveAs("sub/x");
    EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "escape.joy"));
    joystickWindow->SaveAs("saved");
    const std::string text = Read("saved.joy");
    EXPECT_NE(text.find("\r\nbtn1=3,5,\r\n"), std::string::npos) << "empty slots are left out";
    EXPECT_NE(text.find("\r\nup=4,\r\n"), std::string::npos);
    EXPECT_STREQ(joystick.szKeyFileName, "saved.joy");
    EXPECT_EQ(joystickWindow->GetKeyFileEntries()[static_cast<size_t>(joystickWindow->GetSelectedKeyFile())],
              "saved.joy");
}

TEST_F(JoystickTest, EmptyingACellEmptiesTheCellsToItsRight)
{
    joystickWindow->SelectKeyFile(Entry("mine.joy"));
    joystickWindow->ChooseCellAction(16, 1, 9);
    joystickWindow->ChooseCellAction(16, 3, 12);
    joystickWindow->ChooseCellAction(16, 1, -1);
    const JOYSTICK_BINDING& row = joystickWindow->GetWorkingKeys()[16];
    EXPECT_EQ(std::vector<int32_t>(row.nActions, row.nActions + 5), (std::vector<int32_t>{3, -1, -1, -1, -1}));
}

TEST_F(JoystickTest, ACellOpensOnItsValueLineAndListsOnlyTheActionsItMayTake)
{
    joystickWindow->SelectKeyFile(Entry("mine.joy"));
    // The first cell's value line at (10 + 122, 10 + 173), rows of 15 below it.
    const auto press = [&](int x, int y) {
        const LPARAM point = MAKELPARAM(x, y);
        joystickWindow->WndProc(WM_LBUTTONDOWN, 0, point);
        joystickWindow->WndProc(WM_LBUTTONUP, 0, point);
    };
    press(140, 188);
    // Actions 3, 4 and 5 are bound elsewhere and take no row: row 5 is action 6.
    press(140, 183 + 5 * 15 + 7);
    EXPECT_EQ(joystickWindow->GetWorkingKeys()[0].nActions[0], 6);
}

// A press on the window's edge is outside it; the names are drawn in the plain outlined font.
TEST_F(JoystickTest, APressOnTheEdgeIsOutsideAndTheNamesAreNotBold)
{
    // Its size is its background's, known once a device restores it.
    orv::test::NullDevice device;
    app.SetDevice(device.device);
    joystickWindow->RestoreDeviceObjects();
    EXPECT_EQ(joystickWindow->WndProc(WM_LBUTTONDOWN, 0, MAKELPARAM(10, 100)), 1) << "the left edge";
    EXPECT_EQ(joystickWindow->WndProc(WM_LBUTTONDOWN, 0, MAKELPARAM(40, 10)), 1) << "the top edge starts no drag";
    EXPECT_EQ(joystickWindow->WndProc(WM_LBUTTONDOWN, 0, MAKELPARAM(11, 100)), 2);
    joystickWindow->WndProc(WM_LBUTTONUP, 0, MAKELPARAM(11, 100));
    ASSERT_NE(joystickWindow->GetNameFont(), nullptr);
    EXPECT_EQ(joystickWindow->GetNameFont()->GetFontFlags(), 4u);
    joystickWindow->InvalidateDeviceObjects();
    app.SetDevice(nullptr);
}

TEST(FaqFile, QuestionsPairWithTheNextAnswer)
{
    std::vector<FAQ_ENTRY> entries;
    ParseFaqText("q: small q\nA: first\nA: second\nnoise\nQ: lost\nQ: " + std::string(51, 'b') + "\nA: kept\r\n"
                 "Q: " + std::string(52, 'c') + "\nA: split\nQ: " + std::string(120, 'd') + "\nA: long\nA: orphan\n"
                 "Q: " + std::string(104, 'e') + "\nA: two full lines\nQ: last\nA: no newline",
                 entries);
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(entries[0].Question, "small q");
    EXPECT_EQ(entries[0].Answer, "first");
    EXPECT_EQ(entries[1].Question, std::string(51, 'b')) << "the pending question is replaced";
    EXPECT_EQ(entries[1].Answer, "kept");
    EXPECT_EQ(entries[2].Question, std::string(52, 'c')) << "two lines joined again";
    // Lines of up to 52 bytes: two of them hold a question of 104 bytes whole.
    EXPECT_EQ(entries[3].Question, std::string(104, 'd') + "...");
    EXPECT_EQ(entries[4].Question, std::string(104, 'e'));
    EXPECT_EQ(entries[5].Answer, "no newline");
}

TEST_F(SystemWindowsTest, FaqSearchesQuestionsOnlyIgnoringCase)
{
    Write("FAQ_MAIN.txt", "Q: how to land\nA: slowly over the pad\n");
    Write("FAQ_SUB.txt", "Q: where is the warehouse\nA: in the city\n");
    CFaqWindow faq;
    faq.InitDeviceObjects();
    ASSERT_EQ(faq.GetRows().size(), 2u);
    EXPECT_EQ(faq.GetRows()[1].Question, "[Q1] where is the warehouse");
    faq.Search("WAREHOUSE");
    ASSERT_EQ(faq.GetRows().size(), 1u);
    EXPECT_EQ(faq.GetRows()[0].Question, "[Q0] where is the warehouse");
    faq.ChooseRow(0);
    EXPECT_EQ(faq.GetAnswerLines(), (std::vector<std::string>{"in the city"}));
    faq.Search("slowly");
    ASSERT_EQ(faq.GetRows().size(), 1u);
    EXPECT_EQ(faq.GetRows()[0].Question, "\\r无法找到搜索的单词!");
    faq.DeleteDeviceObjects();
}
// The window closes itself by Escape or its close box: the game main's flag goes down with its own,
// so the city's input pass no longer hands it the keys, and what was typed is gone.
TEST_F(SystemWindowsTest, FaqClosingItselfHidesItForTheGameMain)
{
    auto* faq = dynamic_cast<CFaqWindow*>(faces::Window<&ICityWindows::FaqWindow>());
    ASSERT_NE(faq, nullptr);
    ASSERT_NE(g_pGameMainFace, nullptr);
    for (const bool byEscape : {true, false})
    {
        SCOPED_TRACE(byEscape ? "Escape" : "close box");
        g_pGameMainFace->SetFaqShown(1);
        faq->SetShown(TRUE);
        g_ImeContext.ClearAll();
        faq->WndProc(WM_LBUTTONDOWN, 0, At(faq->GetX() + 100, faq->GetY() + 140));
        for (const char key : std::string("ab")) faq->WndProc(WM_CHAR, static_cast<WPARAM>(key), 0);
        ASSERT_EQ(faq->GetSearchText(), "ab");
        EXPECT_EQ(byEscape ? faq->WndProc(WM_KEYDOWN, VK_ESCAPE, 0)
                           : faq->WndProc(WM_LBUTTONDOWN, 0, At(faq->GetX() + 405, faq->GetY() + 12)),
                  2);
        EXPECT_EQ(g_pGameMainFace->IsFaqShown(), 0);
        EXPECT_FALSE(faq->IsShown());
        EXPECT_FALSE(faq->IsSearchActive());
        EXPECT_STREQ(GetAppTextInput()->GetBuffer(), "");
        EXPECT_TRUE(g_ImeContext.m_strTypedText.empty()) << "the next key starts a new text";
    }
}

// Brought to the front, the window takes its header from the pilot's nation: the A.N.I header for
// an A.N.I pilot only.
TEST_F(SystemWindowsTest, FaqHeaderFollowsThePilotsNation)
{
    auto* faq = dynamic_cast<CFaqWindow*>(faces::Window<&ICityWindows::FaqWindow>());
    ASSERT_NE(faq, nullptr);
    for (const auto& [influence, header] : {std::pair{1, 0}, std::pair{4, 1}, std::pair{2, 0}})
    {
        gear.Pilot().Record().InfluenceType = static_cast<uint8_t>(influence);
        ui->BringToFront(UI_LAYER_FAQ);
        EXPECT_EQ(faq->GetHeader(), header) << "influence " << influence;
    }
}

// Enter on an empty box keeps it on; the list rows are hit strictly inside their 17-pixel bands,
// and a press under the last row chooses nothing that lights.
TEST_F(SystemWindowsTest, FaqEnterAndRowPressesFollowTheirBands)
{
    Write("FAQ_MAIN.txt", "Q: one\nA: first\nQ: two\nA: second\n");
    Write("FAQ_SUB.txt", "");
    CFaqWindow faq;
    faq.InitDeviceObjects();
    faq.SetShown(TRUE);
    const int x = faq.GetX(), y = faq.GetY();
    g_ImeContext.ClearAll();
    faq.WndProc(WM_LBUTTONDOWN, 0, At(x + 100, y + 140));
    EXPECT_EQ(faq.WndProc(WM_KEYDOWN, VK_RETURN, 0), 2);
    EXPECT_TRUE(faq.IsSearchActive()) << "nothing to search: the box stays on";
    EXPECT_TRUE(IsAppTextInputActive());
    struct ROW_CASE
    {
        int y;
        int chosen;
        const char* answer;
    };
    const ROW_CASE cases[] = {
        {194 + 1, 0, "first"},
        {211, 0, "first"},      // the line between rows 0 and 1: neither
        {211 + 1, 1, "second"},
        {194 + 17 * 3 + 5, 3, "second"}, // no row 3: the answer stays, nothing lights
    };
    for (const ROW_CASE& c : cases)
    {
        SCOPED_TRACE(c.y);
        faq.WndProc(WM_LBUTTONDOWN, 0, At(x + 100, y + c.y));
        EXPECT_EQ(faq.GetChosenRow(), c.chosen);
        EXPECT_EQ(faq.GetAnswerLines(), (std::vector<std::string>{c.answer}));
    }
    // Up on the search button without a press there leaves its hover state.
    faq.WndProc(WM_MOUSEMOVE, 0, At(x + 360, y + 140));
    EXPECT_EQ(faq.WndProc(WM_LBUTTONUP, 0, At(x + 360, y + 140)), 2);
    EXPECT_EQ(faq.GetSearchButtonState(), 1);
    SetAppTextInputActive(false);
    g_ImeContext.ClearAll();
    faq.DeleteDeviceObjects();
}
// A double quote typed into the empty search box brings back the last whisper name, as the chat
// input does; later quotes and an empty name list type only the quote.
TEST_F(SystemWindowsTest, FaqQuoteBringsBackTheLastWhisperName)
{
    struct QUOTE_CASE
    {
        const char* typed;
        BYTE cursor;
        const char* search;
    };
    const QUOTE_CASE cases[] = {
        {"\"", 1, "\"Bob "},
        {"a\"", 1, "a\""},
        {"\"", RECENT_WHISPER_NONE, "\""},
    };
    std::strcpy(gear.Input().m_szRecentWhisper[0], "Ann");
    std::strcpy(gear.Input().m_szRecentWhisper[1], "Bob");
    CFaqWindow faq;
    faq.InitDeviceObjects();
    for (const QUOTE_CASE& c : cases)
    {
        SCOPED_TRACE(c.typed);
        gear.Input().m_byRecentWhisperCursor = c.cursor;
        g_ImeContext.ClearAll();
        faq.WndProc(WM_LBUTTONDOWN, 0, At(faq.GetX() + 100, faq.GetY() + 140));
        for (const char* key = c.typed; *key; ++key) faq.WndProc(WM_CHAR, static_cast<WPARAM>(*key), 0);
        EXPECT_EQ(faq.GetSearchText(), c.search);
        faq.WndProc(WM_KEYDOWN, VK_ESCAPE, 0);
    }
    g_ImeContext.ClearAll();
    faq.DeleteDeviceObjects();
}
} // namespace

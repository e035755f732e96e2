// The interface manager's routing: ticks, drawing and messages by game state, the window layers
// front to back and back to front, and the hot keys of the field.
#include "InterfaceFakesFixture.h"
#include "ui/UiFixture.h"

#include "faces/InterfaceManager.h"
#include "platform/InputTranslate.h"
#include "platform/Keys.h"
#include "platform/Messages.h"
#include "support/FakeWindows.h"
#include "support/ReviveQuestions.h"
#include "ui/ImageCache.h"
#include "interface/LoadingScreen.h"
#include "interface/MessageBox.h"
#include "interface/MessageBoxManager.h"
#include "windows/select/CharacterSelectWindow.h"
#include "world/Scene.h"
#include "world/MyGearInput.h"

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Drives a real CInterface through its window procedure, tick and draw while recording fakes stand
// behind the windows it calls. A test sets the fakes' answers, sends messages or frames, then
// takes the recorded calls and counts what reached which window. Taking the calls empties the
// record, so a look covers just what happened since the one before. The fixture must bind the
// fakes before it builds the interface. Game state, a held Ctrl, the pilot's race and the layer
// ranks steer where a message ends up, so tests that loop over cases put such state back between
// them.
constexpr LPARAM kKeyF = 0x210001;
// The lParam of WM_KEYDOWN holds the repeat count in its low word and the scan code in bits 16 to
// 23: 0x100001 is scan code 0x10, pressed once.
constexpr LPARAM kKeyQ = 0x100001;

// A layer's window (the ranking's, the player menu's): the fakes' plain windows share one record
// name, so this one counts its own messages and answers them as the test sets.
class CWindowProbe : public IWindow
{
public:
    // Counts before it answers, so a test can tell a message that was offered and refused from one
    // that never arrived.
    int WndProc(UINT, WPARAM, LPARAM) override
    {
        ++m_nMessages;
        return m_nWndProcResult;
    }
    void Render() override {}
    void Tick() override {}
    BOOL IsShown() const override { return TRUE; }
    void SetShown(BOOL) override {}

    // By default the probe lets a message go on to the layers behind it.
    int m_nWndProcResult = UI_MESSAGE_NOT_CONSUMED;
    int m_nMessages = 0;
};

class InterfaceRouting : public InterfaceTest
{
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        // The fakes are bound before the interface makes its windows, whose own bindings are then
        // refused; the interface made by the fixture goes first so that nothing of it is rebound.
        ui.reset();
        fakes.emplace();
        // Both faces point at fixture members before CreateGameWindows runs, so the interface
        // finds the probes already in place. The probes outlive the fakes, which TearDown resets.
        fakes->social.rankingWindowFace = &ranking;
        fakes->social.playerMenuWindowFace = &playerMenu;
        ui = std::make_unique<CInterface>();
        ui->InitDeviceObjects();
        ui->CreateGameWindows();
        ui->RestoreGameWindows();
        // The field is the state in which the F key is taken; the shop refuses it.
        app.ChangeGameState(GAME_STATE_FIELD);
        // The game main's and the families' message passes take nothing unless a test says so.
        for (const char* pass : {"IMissionWindows::MissionWindowProc", "IHudWindows::LayoutWindows",
                                 "IItemWindows::PassMessageToItemWindows"})
            SetFaceAnswer(pass, int{UI_MESSAGE_NOT_CONSUMED});
        // Building and restoring the windows records calls too. They are dropped here so that the
        // counts in a test start from nothing.
        TakeFaceCalls();
    }
    void TearDown() override
    {
        // Tests that hold Ctrl down may end with it still down, and the injected key state lies
        // outside the fixture, so it is let go here for the next test.
        orv::InjectKey("Left Ctrl", orv::KeyAction::Up);
        // The interface and the boxes release their device objects while the fakes are still
        // bound; the fakes go last, after the base fixture's own teardown.
        ui->DeleteDeviceObjects();
        boxes.DeleteDeviceObjects();
        InterfaceTest::TearDown();
        fakes.reset();
    }
    // The virtual key may stay 0 for F, Q and R, which are told apart by the scan code in lParam.
    // Escape is sent with its virtual key as well.
    int Key(LPARAM lParam, WPARAM vk = 0) { return ui->WndProc(WM_KEYDOWN, vk, lParam); }
    // Writes an archive into the texture folder of the content.
    void WriteTex(const char* name, const std::vector<orvpack::ArchiveEntry>& entries)
    {
        // Does no harm when the folder is already there, so a test may write several archives.
        std::filesystem::create_directories(dir.path() / "Res-Tex");
        std::string error;
        // A failed ASSERT leaves this helper but not the test that called it; the test is marked
        // failed and runs on.
        ASSERT_TRUE(orvpack::WriteArchive((dir.path() / "Res-Tex" / name).string(), entries, {}, error)) << error;
    }
    // Real message boxes in place of the fake, for the tests that look at a box.
    CMessageBox& OpenBox(const char* text, int type)
    {
        // From here on the interface sees the real box manager instead of the fake one. The
        // returned reference is good until the boxes are deleted, and the callers open a single
        // box, so the front one is theirs.
        fakes->hud.messageBoxesFace = &boxes;
        boxes.AddMessageBox(text, type);
        return *boxes.GetBoxes().front();
    }

    // Optional, so that SetUp can choose the moment of binding and TearDown the moment of release.
    std::optional<CFakeWindows> fakes;
    CWindowProbe ranking;
    CWindowProbe playerMenu;
    CMessageBoxManager boxes;
};
} // namespace

TEST_F(InterfaceRouting, BringingALayerToTheFrontMovesTheOnesAboveItDown)
{
    // Ranks run from 0 at the back to 25 at the front, and a fresh interface gives each layer its
    // own number as rank.
    ui->BringToFront(UI_LAYER_CITY);
    EXPECT_EQ(ui->GetLayerRank(UI_LAYER_CITY), 25);
    for (int layer = 0; layer < UI_LAYER_CITY; ++layer) EXPECT_EQ(ui->GetLayerRank(layer), layer);
    // The gap closes by one step: the layer just above the city moves down into the rank the city
    // had, and the former front layer goes from 25 to 24.
    for (int layer = UI_LAYER_CITY + 1; layer < UI_LAYER_COUNT; ++layer) EXPECT_EQ(ui->GetLayerRank(layer), layer - 1);
    EXPECT_EQ(ui->GetTopWindow(), UI_LAYER_CITY);

    std::vector<int> before;
    for (int layer = 0; layer < UI_LAYER_COUNT; ++layer) before.push_back(ui->GetLayerRank(layer));
    // Raising the layer that is already in front must leave the ranks as they are, or repeated
    // clicks on one window would shuffle the others.
    ui->BringToFront(UI_LAYER_CITY);
    for (int layer = 0; layer < UI_LAYER_COUNT; ++layer) EXPECT_EQ(ui->GetLayerRank(layer), before[layer]);

    CMessageBox& box = OpenBox("friend", 58);
    box.SetInputText("ab_");
    // Raising the message boxes' own layer keeps the typed text; raising another layer, as with
    // the city below, empties it.
    ui->BringToFront(UI_LAYER_MESSAGE_BOXES);
    EXPECT_STREQ(box.m_szInput, "ab_");
    ui->BringToFront(UI_LAYER_CITY);
    EXPECT_STREQ(box.m_szInput, "") << "input boxes give up the keyboard";

    // The input method follows the typing flag whether or not a box gave up the keyboard.
    boxes.DeleteDeviceObjects();
    // Turned on by hand while no typing is under way, so the FALSE below shows that BringToFront
    // itself brings the input method back in line with the flag.
    app.GetAppTextInput()->EnableIme(TRUE);
    ui->BringToFront(UI_LAYER_RADAR);
    EXPECT_FALSE(app.GetAppTextInput()->IsImeEnabled());
}

TEST_F(InterfaceRouting, TheFrontLayerTakesAMessageFirstAndTheBackOneStillGetsItsTurn)
{
    // The ranking sits in layer 25, the front at the start, so its answer ends the pass before the
    // character window is asked.
    ranking.m_nWndProcResult = UI_MESSAGE_CONSUMED;
    SetFaceAnswer("ICharacterInfoWindow::WndProc", int{UI_MESSAGE_CONSUMED});
    EXPECT_EQ(ui->WndProc(WM_LBUTTONUP, 0, Point(500, 300)), UI_MESSAGE_CONSUMED);
    EXPECT_EQ(ranking.m_nMessages, 1) << "layer 25 starts in front";
    EXPECT_EQ(FaceCallCount(TakeFaceCallNames(), "ICharacterInfoWindow::WndProc"), 0);

    // This pushes the ranking from rank 25 to 24. The character window now takes the click first,
    // and the ranking's count stays at 1.
    ui->BringToFront(UI_LAYER_CHARACTER_INFO);
    ui->WndProc(WM_LBUTTONUP, 0, Point(500, 300));
    EXPECT_EQ(FaceCallCount(TakeFaceCallNames(), "ICharacterInfoWindow::WndProc"), 1);
    EXPECT_EQ(ranking.m_nMessages, 1);

    // Every other layer raised above the radar: a click no window takes still reaches it.
    ranking.m_nWndProcResult = UI_MESSAGE_NOT_CONSUMED;
    SetFaceAnswer("ICharacterInfoWindow::WndProc", int{UI_MESSAGE_NOT_CONSUMED});
    // Each raise moves the layers above the raised one down a rank. Once every other layer has
    // been raised, nothing is left below the radar and it ends at rank 0.
    for (int layer = 0; layer < UI_LAYER_COUNT; ++layer)
        if (layer != UI_LAYER_RADAR) ui->BringToFront(layer);
    EXPECT_EQ(ui->GetLayerRank(UI_LAYER_RADAR), 0);
    SetFaceAnswer("IRadarWindow::WndProc", int{UI_MESSAGE_CONSUMED});
    // Drops the calls of the two earlier clicks, so the exact count below belongs to the third.
    TakeFaceCalls();
    EXPECT_EQ(ui->WndProc(WM_LBUTTONUP, 0, Point(500, 300)), UI_MESSAGE_CONSUMED);
    const std::vector<std::string> calls = TakeFaceCallTexts();
    // Compares the arguments as well as the name, which shows that the message reaches the last
    // layer unchanged.
    EXPECT_EQ(FaceCallCount(calls, "IRadarWindow::WndProc(" + std::to_string(WM_LBUTTONUP) + ", 0, " +
                                       std::to_string(Point(500, 300)) + ")"),
              1);
    EXPECT_EQ(ranking.m_nMessages, 2) << "and every layer in front of it before";
}

TEST_F(InterfaceRouting, LayersAreDrawnBackToFront)
{
    // The three layers' draws among the recorded calls, in order.
    auto drawn = []
    {
        // Taking the names empties the record, so the second use of this lambda sees the second
        // drawing pass alone.
        std::vector<std::string> order;
        for (const std::string& name : TakeFaceCallNames())
            if (name == "ISocialWindows::RenderRankingWindow")
                order.push_back("ranking");
            else if (name == "ITimedItemWindow::Render")
                order.push_back("timed items");
            else if (name == "ICharacterWindows::RenderCharacterInfo")
                order.push_back("character");
        return order;
    };
    ui->RenderWindowLayers();
    // Drawing goes by rising rank, so the front layer is painted last and covers the others. That
    // is the reverse of the order in which messages are offered.
    EXPECT_EQ(drawn(), (std::vector<std::string>{"timed items", "character", "ranking"}));
    ui->BringToFront(UI_LAYER_TIMED_ITEMS);
    ui->RenderWindowLayers();
    EXPECT_EQ(drawn(), (std::vector<std::string>{"character", "ranking", "timed items"}));
}

TEST_F(InterfaceRouting, WhileARequestWaitsOnlyMouseMovesAreTaken)
{
    // Stands for a request whose answer is still awaited.
    app.SetAppRequestEnable(false);
    EXPECT_EQ(ui->WndProc(WM_LBUTTONDOWN, 0, Point(1, 1)), 0);
    EXPECT_EQ(Key(kKeyF), 0);
    // The F key above came back with 0 and also had no effect: the full interface was not toggled.
    EXPECT_EQ(ui->IsFullInterface(), 1);
    EXPECT_EQ(ui->WndProc(WM_MOUSEMOVE, 0, Point(1, 1)), UI_MESSAGE_NOT_CONSUMED);
    // Put back so that the teardown does not run with requests still blocked.
    app.SetAppRequestEnable(true);
}

TEST_F(InterfaceRouting, AClickTheAnnouncerTakesNeverReachesTheLayers)
{
    const CMessageBox& box = OpenBox("要取消交易吗?", 20);
    SetFaceAnswer("IOperatorWindow::WndProc", int{UI_MESSAGE_CONSUMED});
    // A point on the OK button: 20 left of the box's middle and 27 above its bottom edge. A box at
    // x 400 with width 200 gives 400 + 100 - 20 = 480.
    const int okX = box.m_nX + box.m_nWidth / 2 - 20, okY = box.m_nY + box.m_nHeight - 27;
    // The point would press OK if the click got as far as the box, so an untouched button state
    // proves that the announcer was asked first and ended the pass.
    EXPECT_EQ(ui->WndProc(WM_LBUTTONDOWN, 0, Point(okX, okY)), UI_MESSAGE_CONSUMED);
    EXPECT_EQ(ranking.m_nMessages, 0);
    EXPECT_EQ(box.m_nOkState, MSGBOX_BUTTON_NORMAL) << "the box's OK button was not pressed";
}

TEST_F(InterfaceRouting, TheFKeyTogglesTheFullInterfaceAndEscapeRestoresIt)
{
    // F is a hot key only while the chat line is closed; with the line open it belongs to the
    // typed text.
    SetFaceAnswer("IChatWindow::IsInputOpen", BOOL{FALSE});
    // The layout answered here comes back as the second argument of the calls checked below, hence
    // the 2 in their texts.
    SetFaceAnswer("IHudWindows::GetLayout", 2);
    EXPECT_EQ(Key(kKeyF), UI_MESSAGE_CONSUMED);
    EXPECT_EQ(ui->IsFullInterface(), 0);
    std::vector<std::string> calls = TakeFaceCallTexts();
    EXPECT_EQ(FaceCallCount(calls, "IHudWindows::ChangeCursorMode(0, 2)"), 1);
    EXPECT_EQ(FaceCallCount(calls, "IHudWindows::OpenInventory(0, 2)"), 1) << "the inventory closes";
    EXPECT_EQ(FaceCallCount(calls, "IChatWindow::SetFullInterface(0)"), 1);
    EXPECT_EQ(Key(kKeyF), UI_MESSAGE_CONSUMED);
    EXPECT_EQ(ui->IsFullInterface(), 1);
    calls = TakeFaceCallTexts();
    EXPECT_EQ(FaceCallCount(calls, "IChatWindow::SetFullInterface(1)"), 1);
    EXPECT_EQ(FaceCallCount(calls, "IHudWindows::OpenInventory(0, 2)"), 0)
        << "only the compact HUD closes it";

    // Back to the compact HUD, so that Escape has something to restore.
    Key(kKeyF);
    SetFaceAnswer("IChatWindow::IsInputOpen", BOOL{TRUE});
    EXPECT_EQ(Key(kKeyF), UI_MESSAGE_NOT_CONSUMED) << "the chat line has the keyboard";
    EXPECT_EQ(Key(0x010001, VK_ESCAPE), UI_MESSAGE_CONSUMED) << "Escape works even then";
    EXPECT_EQ(ui->IsFullInterface(), 1);
    // With the full interface already back, Escape has nothing to do here and goes on to others.
    EXPECT_EQ(Key(0x010001, VK_ESCAPE), UI_MESSAGE_NOT_CONSUMED);

    // A dead craft's revive choice comes back with the full interface.
    SetFaceAnswer("IChatWindow::IsInputOpen", BOOL{FALSE});
    fakes->hud.messageBoxesFace = &boxes;
    // State 3 is one of the dead states listed in the hot key test further down.
    gear.m_nUnitState = 3;
    // The first press goes to the compact HUD, the second returns to the full interface. The
    // return is what asks the revive question, and it must ask it once.
    Key(kKeyF);
    Key(kKeyF);
    EXPECT_EQ(orv::test::OpenReviveQuestions(boxes), 1);
}

TEST_F(InterfaceRouting, CtrlFSwitchesOnlyTheCleanViewOfPrivilegedPilots)
{
    struct Case
    {
        uint16_t race;
        // What both flags should be after one Ctrl+F. The two privileged races get the clean view
        // and keep the full interface; for race 0 Ctrl changes nothing and the press acts as a
        // plain F.
        int cleanView, fullInterface;
    } cases[] = {{RACE_OPERATION, 1, 1}, {RACE_GAMEMASTER, 1, 1}, {0, 0, 0}};
    orv::InjectKey("Left Ctrl", orv::KeyAction::Down);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.race);
        gear.Pilot().Record().Race = c.race;
        // The clean view starts from 0 in each case, as a second Ctrl+F would otherwise act on the
        // value the case before left behind.
        ui->SetAdminCleanView(0);
        EXPECT_EQ(Key(kKeyF), UI_MESSAGE_CONSUMED);
        EXPECT_EQ(ui->IsAdminCleanView(), c.cleanView);
        EXPECT_EQ(ui->IsFullInterface(), c.fullInterface);
        // Undoes the toggle of the race 0 case, so that a case added after it would start with the
        // full interface again.
        if (ui->IsFullInterface() == 0) Key(kKeyF);
    }
}

// Ctrl+R is an administrator's dump key: taken whether or not any dump could be written, so it
// reaches no window behind.
TEST_F(InterfaceRouting, CtrlRIsTakenForAdministratorsOnly)
{
    // Scan code 0x13 in bits 16 to 23, repeat count 1.
    constexpr LPARAM kKeyR = 0x130001;
    const struct
    {
        uint16_t race;
        bool ctrl;
        // Needs both the race and the key: RACE_GAMEMASTER, though privileged enough for the clean
        // view, does not get this one.
        int result;
    } cases[] = {{RACE_OPERATION, true, UI_MESSAGE_CONSUMED},
                 {RACE_OPERATION, false, UI_MESSAGE_NOT_CONSUMED},
                 {RACE_GAMEMASTER, true, UI_MESSAGE_NOT_CONSUMED},
                 {0, true, UI_MESSAGE_NOT_CONSUMED}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.race << (c.ctrl ? " with Ctrl" : ""));
        gear.Pilot().Record().Race = c.race;
        orv::InjectKey("Left Ctrl", c.ctrl ? orv::KeyAction::Down : orv::KeyAction::Up);
        // The probe's count keeps growing over the cases, so each case compares with its own
        // starting value.
        const int before = ranking.m_nMessages;
        EXPECT_EQ(Key(kKeyR), c.result);
        // A key that is taken stops before the layers. One that is refused goes on to them and
        // reaches the ranking in front exactly once.
        EXPECT_EQ(ranking.m_nMessages, before + (c.result == UI_MESSAGE_CONSUMED ? 0 : 1));
    }
}

TEST_F(InterfaceRouting, HotKeysAreNotTakenInTheShopOrDuringATrade)
{
    SetFaceAnswer("IShopWindows::IsTradeInProgress", BOOL{TRUE});
    EXPECT_EQ(Key(kKeyF), UI_MESSAGE_NOT_CONSUMED);
    SetFaceAnswer("IShopWindows::IsTradeInProgress", BOOL{FALSE});
    app.ChangeGameState(GAME_STATE_SHOP);
    EXPECT_EQ(Key(kKeyF), UI_MESSAGE_NOT_CONSUMED);
    // Neither refused press toggled anything.
    EXPECT_EQ(ui->IsFullInterface(), 1);

    app.ChangeGameState(GAME_STATE_FIELD);
    CScene scene;
    const int layerMessages = ranking.m_nMessages;
    scene.m_fPickupTimer = 1.5f; // a pick-up try is due
    EXPECT_EQ(Key(kKeyQ), UI_MESSAGE_NOT_CONSUMED) << "Q picks up and goes on to the layers";
    // A timer back at 0 is the sign that a pick-up was tried; a press that does not pick up leaves
    // it at 1.5.
    EXPECT_EQ(scene.m_fPickupTimer, 0.0f);
    // Made due again, so that the observer's press below would show if it did pick up.
    scene.m_fPickupTimer = 1.5f;
    EXPECT_EQ(ranking.m_nMessages, layerMessages + 1);
    // A non-zero index makes the pilot an observer. The key still returns not consumed, yet the
    // layers do not get it: the return value alone does not tell whether a message went on.
    gear.Input().m_nObservedIndex = 7;
    EXPECT_EQ(Key(kKeyQ), UI_MESSAGE_NOT_CONSUMED);
    EXPECT_EQ(ranking.m_nMessages, layerMessages + 1) << "an observer's Q stops there";
    EXPECT_EQ(scene.m_fPickupTimer, 1.5f);
    // Must be cleared before the states are tried, or the observer rule would stop each press and
    // hide the rule under test.
    gear.Input().m_nObservedIndex = 0;

    // Every dead state leaves the items lying; the others pick them up.
    const struct
    {
        int state;
        bool picks;
    } states[] = {{0, true}, {2, false}, {3, false}, {5, true}, {7, false}, {8, false}, {14, false}, {-1, true}};
    for (const auto& c : states)
    {
        SCOPED_TRACE(c.state);
        gear.SetUnitState(c.state);
        scene.m_fPickupTimer = 1.5f;
        EXPECT_EQ(Key(kKeyQ), UI_MESSAGE_NOT_CONSUMED);
        // Comparing floats exactly is fine here, since the timer is either set to 0 or not
        // touched.
        EXPECT_EQ(scene.m_fPickupTimer, c.picks ? 0.0f : 1.5f);
    }
    gear.SetUnitState(0);
}

TEST_F(InterfaceRouting, ThePlayerMenuTakesMessagesWhileThePointerDoesNotSteer)
{
    // In front, so no other layer can take the click before the menu has its turn.
    ui->BringToFront(UI_LAYER_PLAYER_MENU);
    playerMenu.m_nWndProcResult = UI_MESSAGE_CONSUMED;
    for (const bool steering : {false, true})
    {
        SCOPED_TRACE(steering);
        SetFaceAnswer("IHudWindows::IsFlightInputAllowed", steering);
        const int before = playerMenu.m_nMessages;
        // The menu would take the click in both rounds; while flight input is allowed it is passed
        // over, and no other layer takes the click either.
        EXPECT_EQ(ui->WndProc(WM_LBUTTONDOWN, 0, Point(500, 300)),
                  steering ? UI_MESSAGE_NOT_CONSUMED : UI_MESSAGE_CONSUMED);
        EXPECT_EQ(playerMenu.m_nMessages, before + (steering ? 0 : 1));
    }
}

TEST_F(InterfaceRouting, AClickOutsideTheChatLineLeavesIt)
{
    // Points on both sides of the edges: x 26 to 244 counts as inside and 25 and 245 as outside; y
    // 761 is inside, 740 and 762 are outside.
    struct Case
    {
        int x, y;
        bool leaves;
    } cases[] = {{25, 750, true}, {245, 750, true}, {26, 750, false}, {244, 761, false}, {100, 740, true},
                 {100, 762, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        // Emptied for each point, so the count below is that of one click.
        TakeFaceCalls();
        ui->WndProc(WM_LBUTTONDOWN, 0, Point(c.x, c.y));
        EXPECT_EQ(FaceCallCount(TakeFaceCallNames(), "IChatWindow::LeaveInputLine"), c.leaves ? 1 : 0);
    }
}

TEST_F(InterfaceRouting, TheCompactHudKeepsTheGameMainStillButNotTheLayers)
{
    Key(kKeyF);
    // Stops the test here if the toggle failed, since the counts below mean something just for the
    // compact HUD.
    ASSERT_EQ(ui->IsFullInterface(), 0);
    TakeFaceCalls();
    ui->Tick();
    ui->Render();
    std::vector<std::string> calls = TakeFaceCallNames();
    EXPECT_EQ(FaceCallCount(calls, "IHudWindows::Tick"), 0);
    EXPECT_EQ(FaceCallCount(calls, "IHudWindows::Render"), 0);
    // The quick slots go on ticking in the compact HUD, and the main HUD is drawn through its
    // reduced form instead of in full.
    EXPECT_EQ(FaceCallCount(calls, "IQuickSlotBar::Tick"), 1);
    EXPECT_EQ(FaceCallCount(calls, "IMainHud::RenderReduced"), 1);
    EXPECT_EQ(FaceCallCount(calls, "ISocialWindows::RenderRankingWindow"), 1) << "the layers are still drawn";

    Key(kKeyF);
    TakeFaceCalls();
    ui->Tick();
    ui->Render();
    calls = TakeFaceCallNames();
    EXPECT_EQ(FaceCallCount(calls, "IHudWindows::Tick"), 1);
    EXPECT_EQ(FaceCallCount(calls, "IHudWindows::Render"), 1);
}

TEST_F(InterfaceRouting, NothingIsDrawnDuringALessonThatHidesTheInterface)
{
    SetFaceAnswer("ITutorial::IsRunning", true);
    SetFaceAnswer("ITutorial::IsInterfaceShown", false);
    // The calls are taken after both states have been drawn, so the zeros below hold for the field
    // and the shop together.
    for (int state : {GAME_STATE_FIELD, GAME_STATE_SHOP})
    {
        app.ChangeGameState(state);
        ui->Render();
    }
    std::vector<std::string> calls = TakeFaceCallNames();
    EXPECT_EQ(FaceCallCount(calls, "ITargetHud::RenderAimCursor"), 0);
    EXPECT_EQ(FaceCallCount(calls, "ISocialWindows::RenderRankingWindow"), 0);
    EXPECT_EQ(ui->WndProc(WM_KEYDOWN, 0, kKeyF), UI_MESSAGE_NOT_CONSUMED) << "the lesson has the keys";

    // The state is still the shop, the loop's last one. The same drawing call now shows the cursor
    // and the lesson, so the flag alone made the difference.
    SetFaceAnswer("ITutorial::IsInterfaceShown", true);
    TakeFaceCalls();
    ui->Render();
    calls = TakeFaceCallNames();
    EXPECT_EQ(FaceCallCount(calls, "ITargetHud::RenderAimCursor"), 1);
    EXPECT_EQ(FaceCallCount(calls, "ITutorial::Render"), 1);
}

TEST_F(InterfaceRouting, TheInterfaceCountsAsShownWhileToggledOnAndNotHiddenByTheCleanViewKey)
{
    // Hiding wins over showing: with both flags set, the interface does not count as shown.
    const struct
    {
        const char* name;
        BOOL shown, hidden;
        bool expected;
    } cases[] = {{"toggled on", TRUE, FALSE, true},
                 {"toggled off", FALSE, FALSE, false},
                 {"hidden", TRUE, TRUE, false}};
    ASSERT_EQ(faces::InterfaceManager(), ui.get()) << "the engine asks the bound manager";
    for (const auto& c : cases)
    {
        // Both flags are set directly, so the result depends on them and not on the keys that
        // normally change them.
        ui->m_bInterfaceShown = c.shown;
        ui->m_bInterfaceHidden = c.hidden;
        EXPECT_EQ(faces::InterfaceManager()->IsInterfaceShown(), c.expected) << c.name;
    }
}

TEST_F(InterfaceRouting, TheMapNameShowsForEightSecondsInTheFieldAndTheCity)
{
    // The entry names are what the cache looks pictures up by: 2001 matches the map index set
    // below.
    WriteTex("mapname.tex", {{"2001", orv::test::SolidPng(4, 4)}, {"9999", orv::test::SolidPng(4, 4)}});
    CUIMapNameCache& names = *ui->GetMapNameCache();
    names.LoadImages("mapname.tex");
    for (int state : {GAME_STATE_FIELD, GAME_STATE_CITY})
    {
        SCOPED_TRACE(state);
        app.ChangeGameState(state);
        CLoadingScreen& loading = *ui->GetLoadingScreen();
        // Arms the banner by hand for each state, with its time back at zero.
        loading.m_bMapNameBanner = 1;
        loading.m_fBannerTime = 0.0f;
        gear.Pilot().Record().MapIndex = 2001;
        app.SetElapsed(0.2f);
        int framesShown = 0;
        // Sixty frames of 0.2 s make 12 s, well past the end of the banner, so the count also
        // shows that it stays off once it has gone.
        for (int frame = 0; frame < 60; ++frame)
        {
            ui->Tick();
            // Looked at between tick and draw: the tick is what ends the banner. 40 frames times
            // 0.2 s gives the 8 s.
            if (loading.m_bMapNameBanner) ++framesShown;
            ui->Render();
        }
        EXPECT_EQ(framesShown, 40) << "8 s of 0.2 s frames";
    }
    EXPECT_EQ(names.GetImageCount(), 2u) << "the map's picture and the plain label; 1111 and 5555 never asked";
}

TEST_F(InterfaceRouting, SelectStatesGoToTheSelectWindowAndItsLights)
{
    ui->CreateSelectWindow();
    ui->RestoreSelectWindow();
    // The cast holds because CreateSelectWindow above made this very type.
    auto* select = static_cast<CCharacterSelectWindow*>(ui->GetSelectWindow());
    select->m_pSelectScene->ArrangeSlots(SELECT_SCENE_MODE_SELECT); // the camera far out, gliding in
    app.SetElapsed(0.05f);
    for (int state : {GAME_STATE_SELECT, GAME_STATE_CREATE, GAME_STATE_SELECT_OTHER})
    {
        app.ChangeGameState(state);
        // A different x for each state, so a position left over from the state before cannot pass
        // for a new one.
        ui->WndProc(WM_MOUSEMOVE, 0, Point(100 + state, 200));
        EXPECT_EQ(select->m_nMouseX, 100 + state) << "the select window has the mouse in state " << state;
        ui->Tick();
    }
    // Two ticks of 6 units each: nothing ticks in state 5.
    const D3DXVECTOR3 far(0.0f, -105.536f, 65.844f);
    D3DXVECTOR3 moved;
    // The distance from the starting point adds up over the loop: 6 units in 0.05 s is 120 units a
    // second, and the two states that tick give 12.
    D3DXVec3Subtract(&moved, &select->m_pSelectScene->GetEye(), &far);
    EXPECT_NEAR(D3DXVec3Length(&moved), 12.0f, 0.01f);
    EXPECT_EQ(ui->GetSelectLight(0).Range, 1000.0f);
    EXPECT_EQ(ui->GetSelectLight(1).Phi, 1.4f);
    EXPECT_EQ(ui->GetSelectLight(1).Position.y, -10.0f);
}

// The consignment shop lies under the inventory: while it is open the item windows' layer leaves
// the messages to the city window, which offers them to the shop before the item windows. In any
// other building the item windows' layer takes its turn.
TEST_F(InterfaceRouting, TheInventoryLayerLeavesTheOpenConsignmentShopToTheCityWindow)
{
    app.ChangeGameState(GAME_STATE_SHOP);
    // In front, so that the item windows' layer is asked before the city window.
    ui->BringToFront(UI_LAYER_INVENTORY);
    // Pairs of the open building's kind and how often the item windows are offered the click: kind
    // 15 is the consignment shop and gives 0, the others give 1.
    for (const auto& [kind, offered] : {std::pair{15, 0}, std::pair{0, 1}, std::pair{13, 1}})
    {
        SetFaceAnswer("ICityWindows::GetOpenBuildingKind", kind);
        // The argument is part of the name, so the fake answers true for this kind alone.
        SetFaceAnswer("ICityWindows::HasBuildingWindow(" + std::to_string(kind) + ")", true);
        TakeFaceCalls();
        ui->WndProc(WM_LBUTTONDOWN, 0, Point(460, 380));
        EXPECT_EQ(FaceCallCount(TakeFaceCallNames(), "IItemWindows::PassMessageToItemWindows"), offered)
            << "kind " << kind;
    }
}

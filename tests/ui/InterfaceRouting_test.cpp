// The interface manager's routing: ticks, drawing and messages by game state, the window layers
// front to back and back to front, and the hot keys of the field.
#include "InterfaceFixture.h"
#include "UiFixture.h"

#include "handlers/ServerHandlers.h"
#include "platform/InputTranslate.h"
#include "platform/Keys.h"
#include "platform/Messages.h"
#include "ui/ImageCache.h"
#include "ui/ImageSequence.h"
#include "ui/LoadingScreen.h"
#include "ui/MessageBox.h"
#include "windows/hud/ArenaOverlay.h"
#include "windows/hud/GameMain.h"
#include "windows/hud/OperatorWindow.h"
#include "windows/hud/TargetHud.h"
#include "windows/select/CharacterSelectWindow.h"
#include "windows/select/CityWindow.h"
#include "windows/war/Tutorial.h"
#include "world/Scene.h"

#include <cstring>
#include <filesystem>
#include <vector>

namespace
{
// Sends messages, ticks and draws through the interface manager and checks which windows they
// reach. Set-up builds the game windows and enters the field; the tests then preset what a window
// answers and read its counters, so the order of the layers shows in who was asked. A waiting
// request, the announcer, a lesson, the hot keys or the game state can each stop a message before
// the layers see it. The later tests follow the manager through the map name banner, image
// sequences and the select states.
constexpr LPARAM kKeyF = 0x210001;
// In both key values the low word is the repeat count 1 and bits 16 to 23 are the scan code: 0x21
// is F and 0x10 is Q.
constexpr LPARAM kKeyQ = 0x100001;

class InterfaceRouting : public InterfaceTest
{
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        ui->InitDeviceObjects();
        ui->CreateGameWindows();
        // The game main exists only after CreateGameWindows, so it is fetched here and not
        // earlier.
        main = ui->GetGameMain();
        main->RestoreDeviceObjects();
        app.ChangeGameState(GAME_STATE_FIELD);
    }
    void TearDown() override
    {
        // One test leaves Ctrl down; releasing it here keeps the next test's F from counting as
        // Ctrl+F.
        orv::InjectKey("Left Ctrl", orv::KeyAction::Up);
        // The manager's device objects go before the base fixture takes down what they were made
        // with.
        ui->DeleteDeviceObjects();
        InterfaceTest::TearDown();
    }
    // The hot keys are recognised by the scan code in lParam, so the virtual key may stay 0;
    // Escape is the one that passes it.
    int Key(LPARAM lParam, WPARAM vk = 0) { return ui->WndProc(WM_KEYDOWN, vk, lParam); }
    // Writes an archive into the texture folder of the content.
    void WriteTex(const char* name, const std::vector<orvpack::ArchiveEntry>& entries)
    {
        std::filesystem::create_directories(dir.path() / "Res-Tex");
        std::string error;
        ASSERT_TRUE(orvpack::WriteArchive((dir.path() / "Res-Tex" / name).string(), entries, {}, error)) << error;
    }

    CGameMain* main = nullptr;
};
} // namespace

TEST_F(InterfaceRouting, BringingALayerToTheFrontMovesTheOnesAboveItDown)
{
    ui->BringToFront(UI_LAYER_CITY);
    // Rank 25 is the front. Layers behind the raised one keep their rank and those in front of it
    // each drop by one, so no rank is doubled or left empty.
    EXPECT_EQ(ui->GetLayerRank(UI_LAYER_CITY), 25);
    for (int layer = 0; layer < UI_LAYER_CITY; ++layer) EXPECT_EQ(ui->GetLayerRank(layer), layer);
    for (int layer = UI_LAYER_CITY + 1; layer < UI_LAYER_COUNT; ++layer) EXPECT_EQ(ui->GetLayerRank(layer), layer - 1);
    EXPECT_EQ(ui->GetTopWindow(), UI_LAYER_CITY);

    std::vector<int> before;
    for (int layer = 0; layer < UI_LAYER_COUNT; ++layer) before.push_back(ui->GetLayerRank(layer));
    // Raising the layer that is already in front must change no rank.
    ui->BringToFront(UI_LAYER_CITY);
    for (int layer = 0; layer < UI_LAYER_COUNT; ++layer) EXPECT_EQ(ui->GetLayerRank(layer), before[layer]);

    main->m_MessageBoxManager.AddMessageBox("friend", 58);
    CMessageBox& box = *main->m_MessageBoxManager.GetBoxes().front();
    box.SetInputText("ab_");
    // Raising the message boxes' own layer keeps the typed text; raising another layer clears it.
    ui->BringToFront(UI_LAYER_MESSAGE_BOXES);
    EXPECT_STREQ(box.m_szInput, "ab_");
    ui->BringToFront(UI_LAYER_CITY);
    EXPECT_STREQ(box.m_szInput, "") << "input boxes give up the keyboard";
}

TEST_F(InterfaceRouting, TheFrontLayerTakesAMessageFirstAndTheBackOneStillGetsItsTurn)
{
    // Both windows would take the click, so the counters show which one was asked first and that
    // the other was not asked at all.
    main->m_pRankingWindow->m_nWndProcResult = UI_MESSAGE_CONSUMED;
    main->m_pCharacterInfoWindow->m_nWndProcResult = UI_MESSAGE_CONSUMED;
    EXPECT_EQ(ui->WndProc(WM_LBUTTONUP, 0, Point(500, 300)), UI_MESSAGE_CONSUMED);
    EXPECT_EQ(main->m_pRankingWindow->m_nMessages, 1) << "layer 25 starts in front";
    EXPECT_EQ(main->m_pCharacterInfoWindow->m_nMessages, 0);

    // The ranking window now stands behind and keeps its count of 1.
    ui->BringToFront(UI_LAYER_CHARACTER_INFO);
    ui->WndProc(WM_LBUTTONUP, 0, Point(500, 300));
    EXPECT_EQ(main->m_pCharacterInfoWindow->m_nMessages, 1);
    EXPECT_EQ(main->m_pRankingWindow->m_nMessages, 1);

    // Every other layer raised above the radar: a click no window takes still reaches it.
    main->m_pRankingWindow->m_nWndProcResult = UI_MESSAGE_NOT_CONSUMED;
    main->m_pCharacterInfoWindow->m_nWndProcResult = UI_MESSAGE_NOT_CONSUMED;
    // Each raise pushes the radar down until it has rank 0, the very back.
    for (int layer = 0; layer < UI_LAYER_COUNT; ++layer)
        if (layer != UI_LAYER_RADAR) ui->BringToFront(layer);
    EXPECT_EQ(ui->GetLayerRank(UI_LAYER_RADAR), 0);
    main->m_pRadarWindow->m_nWndProcResult = UI_MESSAGE_CONSUMED;
    EXPECT_EQ(ui->WndProc(WM_LBUTTONUP, 0, Point(500, 300)), UI_MESSAGE_CONSUMED);
    EXPECT_EQ(main->m_pRadarWindow->m_nLastMessage, WM_LBUTTONUP);
    // One message from the first click and one from this one; the second click stopped at the
    // character window.
    EXPECT_EQ(main->m_pRankingWindow->m_nMessages, 2) << "and every layer in front of it before";
}

TEST_F(InterfaceRouting, LayersAreDrawnBackToFront)
{
    std::vector<const char*> order;
    // Logs its name when drawn, so the vector holds the drawing order.
    struct CDrawProbe : CRecordedWindow
    {
        std::vector<const char*>* order = nullptr;
        const char* name = "";
        void Render() override { order->push_back(name); }
    };
    auto probe = [&](std::unique_ptr<CRecordedWindow>& slot, const char* name)
    {
        auto window = std::make_unique<CDrawProbe>();
        window->order = &order;
        window->name = name;
        // The assignment destroys the window that was in the slot, so the probes must be in place
        // before the first draw.
        slot = std::move(window);
    };
    probe(main->m_pRankingWindow, "ranking");
    probe(main->m_pTimedItemWindow, "timed items");
    probe(main->m_pCharacterInfoWindow, "character");
    ui->RenderWindowLayers();
    // The starting order by rank, with the ranking window in front and therefore drawn last.
    EXPECT_EQ(order, (std::vector<const char*>{"timed items", "character", "ranking"}));
    order.clear();
    // Raised to the front, the timed items move from first drawn to last.
    ui->BringToFront(UI_LAYER_TIMED_ITEMS);
    ui->RenderWindowLayers();
    EXPECT_EQ(order, (std::vector<const char*>{"character", "ranking", "timed items"}));
}

TEST_F(InterfaceRouting, WhileARequestWaitsOnlyMouseMovesAreTaken)
{
    // Stands for a request whose answer has not come yet.
    app.GetHandlers().Requests().SetRequestEnable(FALSE);
    EXPECT_EQ(ui->WndProc(WM_LBUTTONDOWN, 0, Point(1, 1)), 0);
    EXPECT_EQ(Key(kKeyF), 0);
    // The F key was dropped, not merely reported as 0: the interface did not toggle.
    EXPECT_EQ(ui->IsFullInterface(), 1);
    EXPECT_EQ(ui->WndProc(WM_MOUSEMOVE, 0, Point(1, 1)), UI_MESSAGE_NOT_CONSUMED);
    app.GetHandlers().Requests().SetRequestEnable(TRUE);
}

TEST_F(InterfaceRouting, AClickTheAnnouncerTakesNeverReachesTheLayers)
{
    main->m_MessageBoxManager.AddMessageBox("要取消交易吗?", 20);
    const CMessageBox& box = *main->m_MessageBoxManager.GetBoxes().front();
    // The announcer's window is asked before the message boxes and the layers, so its answer ends
    // the routing.
    ui->GetOperatorWindow()->m_nWndProcResult = UI_MESSAGE_CONSUMED;
    // A point on the OK button, 20 left of the box's middle and 27 above its bottom edge. Without
    // the announcer this click would press it.
    const int okX = box.m_nX + box.m_nWidth / 2 - 20, okY = box.m_nY + box.m_nHeight - 27;
    EXPECT_EQ(ui->WndProc(WM_LBUTTONDOWN, 0, Point(okX, okY)), UI_MESSAGE_CONSUMED);
    EXPECT_EQ(main->m_pRankingWindow->m_nMessages, 0);
    EXPECT_EQ(box.m_nOkState, MSGBOX_BUTTON_NORMAL) << "the box's OK button was not pressed";
}

TEST_F(InterfaceRouting, TheFKeyTogglesTheFullInterfaceAndEscapeRestoresIt)
{
    // F toggles only while the chat line is closed; otherwise the key belongs to the typed text.
    main->m_pChatWindow->m_bInputOpen = FALSE;
    EXPECT_EQ(Key(kKeyF), UI_MESSAGE_CONSUMED);
    EXPECT_EQ(ui->IsFullInterface(), 0);
    // Hiding the interface also resets the cursor mode and closes the inventory.
    EXPECT_EQ(main->m_nCursorMode, 0);
    EXPECT_FALSE(main->m_bInventoryOpen);
    EXPECT_EQ(main->m_pChatWindow->m_nFullInterface, 0);
    EXPECT_EQ(Key(kKeyF), UI_MESSAGE_CONSUMED);
    EXPECT_EQ(ui->IsFullInterface(), 1);

    // Hides the interface again, so that F and Escape can be tried with the chat line open.
    Key(kKeyF);
    main->m_pChatWindow->m_bInputOpen = TRUE;
    EXPECT_EQ(Key(kKeyF), UI_MESSAGE_NOT_CONSUMED) << "the chat line has the keyboard";
    EXPECT_EQ(Key(0x010001, VK_ESCAPE), UI_MESSAGE_CONSUMED) << "Escape works even then";
    EXPECT_EQ(ui->IsFullInterface(), 1);
    // With the full interface already back, Escape has nothing to restore and is left to others.
    EXPECT_EQ(Key(0x010001, VK_ESCAPE), UI_MESSAGE_NOT_CONSUMED);

    // A dead craft's revive choice comes back with the full interface.
    main->m_pChatWindow->m_bInputOpen = FALSE;
    // The first F hides the interface and the second brings it back; the dialog count of 1 shows
    // that only the return opens the choice.
    gear.m_nUnitState = 3;
    Key(kKeyF);
    Key(kKeyF);
    EXPECT_EQ(gear.m_nReviveDialogs, 1);
}

TEST_F(InterfaceRouting, CtrlFSwitchesOnlyTheCleanViewOfPrivilegedPilots)
{
    struct Case
    {
        uint16_t race;
        int cleanView, fullInterface;
    } cases[] = {{RACE_OPERATION, 1, 1}, {RACE_GAMEMASTER, 1, 1}, {0, 0, 0}};
    // Ctrl stays down for all three cases.
    orv::InjectKey("Left Ctrl", orv::KeyAction::Down);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.race);
        gear.m_Character.Race = c.race;
        ui->SetAdminCleanView(0);
        // The key is taken in each case. The two privileged races switch the clean view and keep
        // the full interface; race 0 gets the plain toggle despite Ctrl.
        EXPECT_EQ(Key(kKeyF), UI_MESSAGE_CONSUMED);
        EXPECT_EQ(ui->IsAdminCleanView(), c.cleanView);
        EXPECT_EQ(ui->IsFullInterface(), c.fullInterface);
        // Brings the interface back, so the next case starts from the full one.
        if (ui->IsFullInterface() == 0) Key(kKeyF);
    }
}

TEST_F(InterfaceRouting, HotKeysAreNotTakenInTheShopOrDuringATrade)
{
    main->m_bTradeInProgress = TRUE;
    EXPECT_EQ(Key(kKeyF), UI_MESSAGE_NOT_CONSUMED);
    main->m_bTradeInProgress = FALSE;
    // The shop state blocks the key by itself, since the trade flag was cleared just before.
    app.ChangeGameState(GAME_STATE_SHOP);
    EXPECT_EQ(Key(kKeyF), UI_MESSAGE_NOT_CONSUMED);
    EXPECT_EQ(ui->IsFullInterface(), 1);

    app.ChangeGameState(GAME_STATE_FIELD);
    CScene scene;
    // Earlier keys may have reached the window already, so the checks compare against this count.
    const int layerMessages = main->m_pRankingWindow->m_nMessages;
    // A timer falling from 1.5 to 0 shows that the pick-up was tried.
    scene.m_fPickupTimer = 1.5f; // a pick-up try is due
    EXPECT_EQ(Key(kKeyQ), UI_MESSAGE_NOT_CONSUMED) << "Q picks up and goes on to the layers";
    EXPECT_EQ(scene.m_fPickupTimer, 0.0f);
    scene.m_fPickupTimer = 1.5f;
    EXPECT_EQ(main->m_pRankingWindow->m_nMessages, layerMessages + 1);
    // While another craft is observed, Q neither picks up nor reaches the layers, although the
    // result is the same as for a key passed on. Only the counter and the timer tell the two
    // apart.
    gear.m_nObservedIndex = 7;
    EXPECT_EQ(Key(kKeyQ), UI_MESSAGE_NOT_CONSUMED);
    EXPECT_EQ(main->m_pRankingWindow->m_nMessages, layerMessages + 1) << "an observer's Q stops there";
    EXPECT_EQ(scene.m_fPickupTimer, 1.5f);
    gear.m_nObservedIndex = 0;
}

TEST_F(InterfaceRouting, AClickOutsideTheChatLineLeavesIt)
{
    struct Case
    {
        int x, y;
        // The edges themselves count as outside: x 25 and 245 leave the line while 26 and 244
        // stay, and y 762 leaves while 761 stays.
        bool leaves;
    } cases[] = {{25, 750, true}, {245, 750, true}, {26, 750, false}, {244, 761, false}, {100, 740, true},
                 {100, 762, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        // The call count adds up over the cases, so each one looks at its own difference.
        const int before = main->m_pChatWindow->Calls("LeaveInputLine");
        ui->WndProc(WM_LBUTTONDOWN, 0, Point(c.x, c.y));
        EXPECT_EQ(main->m_pChatWindow->Calls("LeaveInputLine") - before, c.leaves ? 1 : 0);
    }
}

TEST_F(InterfaceRouting, TheCompactHudKeepsTheGameMainStillButNotTheLayers)
{
    Key(kKeyF);
    ASSERT_EQ(ui->IsFullInterface(), 0);
    // With the interface hidden the game main is neither ticked nor drawn. The quick slots still
    // tick, the main HUD draws its reduced form and the window layers are drawn as before.
    ui->Tick();
    ui->Render();
    EXPECT_EQ(main->m_nTicks, 0);
    EXPECT_EQ(main->m_nRenders, 0);
    EXPECT_EQ(main->m_pQuickSlotBar->m_nTicks, 1);
    EXPECT_EQ(main->m_pMainHud->Calls("RenderReduced"), 1);
    EXPECT_EQ(main->m_pRankingWindow->m_nRenders, 1) << "the layers are still drawn";

    // After the second F one tick and one draw reach the game main, which shows the earlier ones
    // were really held back.
    Key(kKeyF);
    ui->Tick();
    ui->Render();
    EXPECT_EQ(main->m_nTicks, 1);
    EXPECT_EQ(main->m_nRenders, 1);
}

TEST_F(InterfaceRouting, NothingIsDrawnDuringALessonThatHidesTheInterface)
{
    // The manager is not handed the lesson; constructing it is enough for the checks below to see
    // it.
    CTutorial tutorial;
    tutorial.m_nMode = 1;
    tutorial.m_bInterfaceShown = 0;
    // Both states draw the interface through the manager, so the hiding is checked in each.
    for (int state : {GAME_STATE_FIELD, GAME_STATE_SHOP})
    {
        app.ChangeGameState(state);
        ui->Render();
    }
    EXPECT_EQ(ui->GetTargetHud()->m_nAimCursorRenders, 0);
    EXPECT_EQ(main->m_pRankingWindow->m_nRenders, 0);
    EXPECT_EQ(ui->WndProc(WM_KEYDOWN, 0, kKeyF), UI_MESSAGE_NOT_CONSUMED) << "the lesson has the keys";

    tutorial.m_bInterfaceShown = 1;
    ui->Render();
    EXPECT_EQ(ui->GetTargetHud()->m_nAimCursorRenders, 1);
    // Three draws were asked for and the lesson was drawn once, so the two hidden ones skipped it
    // as well.
    EXPECT_EQ(tutorial.m_nRenders, 1);
}

TEST_F(InterfaceRouting, TheMapNameShowsForEightSecondsInTheFieldAndTheCity)
{
    WriteTex("mapname.tex", {{"2001", orv::test::SolidPng(4, 4)}, {"9999", orv::test::SolidPng(4, 4)}});
    CUIMapNameCache& names = *ui->GetMapNameCache();
    names.LoadImages("mapname.tex");
    for (int state : {GAME_STATE_FIELD, GAME_STATE_CITY})
    {
        SCOPED_TRACE(state);
        app.ChangeGameState(state);
        CLoadingScreen& loading = *ui->GetLoadingScreen();
        // The first round ends with the banner off, so flag and time are set anew for the second
        // state.
        loading.m_bMapNameBanner = 1;
        loading.m_fBannerTime = 0.0f;
        gear.m_Character.MapIndex = 2001;
        app.SetElapsed(0.2f);
        int framesShown = 0;
        // 60 frames of 0.2 s are 12 s, well past the 8 s, so the banner must switch itself off
        // within the loop.
        for (int frame = 0; frame < 60; ++frame)
        {
            ui->Tick();
            // Counted after Tick, so the tick that switches the banner off does not count: 8 / 0.2
            // = 40.
            if (loading.m_bMapNameBanner) ++framesShown;
            ui->Render();
        }
        EXPECT_EQ(framesShown, 40) << "8 s of 0.2 s frames";
    }
    // Two states of 60 frames each asked for the same two pictures, and the cache made each one
    // once.
    EXPECT_EQ(names.GetImageCount(), 2u) << "the map's picture and the plain label; 1111 and 5555 never asked";
}

TEST_F(InterfaceRouting, AnImageSequenceThatCannotLoadLeavesTheStateButRunsItsAction)
{
    app.ChangeGameState(GAME_STATE_SELECT);
    ui->CreateSelectWindow();
    // Must be on beforehand, or the FALSE at the end would not prove that a request went out.
    app.GetHandlers().Requests().SetRequestEnable(TRUE);
    // The action meant for the end of the sequence runs at once when it cannot load, so a missing
    // archive does not hold the player up.
    EXPECT_EQ(ui->CreateImageSequence("intro.tex", 1, 0, 0), E_FAIL) << "no such archive";
    EXPECT_EQ(ui->GetImageSequence(), nullptr);
    EXPECT_EQ(app.GetGameState(), GAME_STATE_SELECT);
    EXPECT_FALSE(app.GetHandlers().Requests().GetRequestEnable())
        << "the tutorial skip went out and waits for its answer";
}

TEST_F(InterfaceRouting, ARunningImageSequenceReturnsToItsStateWhenItEnds)
{
    IMAGESEQUENCE_HEADER header{};
    // One entry and a total of 1 s, laid out by hand as the header followed directly by its
    // record.
    header.nCount = 1;
    header.nTotalSeconds = 1;
    IMAGESEQUENCE_ENTRY entry{};
    std::strncpy(entry.szPicture, "p1", sizeof(entry.szPicture));
    entry.fShowTime = 1.0f;
    std::vector<uint8_t> info(sizeof(header) + sizeof(entry));
    std::memcpy(info.data(), &header, sizeof(header));
    std::memcpy(info.data() + sizeof(header), &entry, sizeof(entry));
    WriteTex("intro.tex", {{"info", info}, {"p1", orv::test::SolidPng(4, 4)}});

    app.ChangeGameState(GAME_STATE_SELECT);
    ui->CreateSelectWindow();
    app.GetHandlers().Requests().SetRequestEnable(TRUE);
    ASSERT_EQ(ui->CreateImageSequence("intro.tex", 1, 0, 0), S_OK);
    // The manager switches to the sequence's own state and has to remember the select state for
    // the way back.
    EXPECT_EQ(app.GetGameState(), GAME_STATE_IMAGE_SEQUENCE);
    app.SetElapsed(0.4f);
    // Six ticks of 0.4 s are 2.4 s, more than the 1 s sequence needs. The bound keeps a sequence
    // that never ends from hanging the test.
    for (int frame = 0; frame < 6 && ui->GetImageSequence(); ++frame) ui->Tick();
    EXPECT_EQ(ui->GetImageSequence(), nullptr);
    EXPECT_EQ(app.GetGameState(), GAME_STATE_SELECT);
    EXPECT_FALSE(app.GetHandlers().Requests().GetRequestEnable())
        << "the tutorial skip went out and waits for its answer";
}

TEST_F(InterfaceRouting, SelectStatesGoToTheSelectWindowAndItsLights)
{
    ui->CreateSelectWindow();
    ui->RestoreSelectWindow();
    CCharacterSelectWindow* select = ui->GetSelectWindow();
    // Starts the camera glide, whose progress below shows how many ticks reached the scene.
    select->m_pSelectScene->ArrangeSlots(SELECT_SCENE_MODE_SELECT); // the camera far out, gliding in
    app.SetElapsed(0.05f);
    for (int state : {GAME_STATE_SELECT, GAME_STATE_CREATE, GAME_STATE_SELECT_OTHER})
    {
        app.ChangeGameState(state);
        // The x differs from state to state, so a position left over from the round before cannot
        // pass the check.
        ui->WndProc(WM_MOUSEMOVE, 0, Point(100 + state, 200));
        EXPECT_EQ(select->m_nMouseX, 100 + state) << "the select window has the mouse in state " << state;
        ui->Tick();
    }
    // Two ticks of 6 units each: nothing ticks in state 5.
    const D3DXVECTOR3 far(0.0f, -105.536f, 65.844f);
    D3DXVECTOR3 moved;
    D3DXVec3Subtract(&moved, &select->m_pSelectScene->GetEye(), &far);
    // Only the distance is checked. A third tick would give 18 units instead of 12, and a missing
    // one would give 6.
    EXPECT_NEAR(D3DXVec3Length(&moved), 12.0f, 0.01f);
    // The manager keeps the lights of the select scene, which are read here after the last of the
    // three states.
    EXPECT_EQ(ui->GetSelectLight(0).Range, 1000.0f);
    EXPECT_EQ(ui->GetSelectLight(1).Phi, 1.4f);
    EXPECT_EQ(ui->GetSelectLight(1).Position.y, -10.0f);
}

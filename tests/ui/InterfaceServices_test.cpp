// The interface manager's services: the personal-shop windows, the server's shutdown countdown,
// the placeholder picture of privileged pilots, and the follow-up of image sequences.
#include "InterfaceFixture.h"

#include "data/GameData.h"
#include "data/InfoRecords.h"
#include "effectwriter/EffectWriter.h"
#include "platform/Messages.h"
#include "support/EffectFixture.h"
#include "ui/MessageList.h"
#include "windows/hud/GameMain.h"
#include "windows/items/BazaarWindow.h"
#include "windows/select/CityWindow.h"
#include "world/CityPilot.h"
#include "world/Scene.h"
#include "world/SkillManager.h"

#include <string>
#include <vector>

namespace
{
// Fixture for the services that need the whole interface in place: game windows built, the field
// state entered and a scene set as the global one. The tests drive the ui and then read the
// results from the windows, the app and the craft.
class InterfaceServices : public InterfaceTest
{
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        app.SetMessageList(&messages);
        ui->InitDeviceObjects();
        ui->CreateGameWindows();
        // This pointer is borrowed from the ui, so it can be fetched only after CreateGameWindows
        // and must not be used once TearDown has called DeleteDeviceObjects.
        main = ui->GetGameMain();
        main->RestoreDeviceObjects();
        // The tests start in the field state, so a closed shop can be checked by the return to
        // GAME_STATE_FIELD.
        app.ChangeGameState(GAME_STATE_FIELD);
        g_pScene = &scene;
    }
    void TearDown() override
    {
        // The scene and the message list are members of this fixture. Both global references to
        // them are dropped here, before the members are destroyed, so nothing is left pointing at
        // them.
        g_pScene = nullptr;
        ui->DeleteDeviceObjects();
        app.SetMessageList(nullptr);
        InterfaceTest::TearDown();
    }
    // The system lines the chat window was given.
    std::vector<std::string> ChatTexts() const
    {
        // The texts are copied in the order the chat window holds them, so an index here is the
        // same index in m_Lines.
        std::vector<std::string> texts;
        for (const CChatWindow::LINE& line : main->m_pChatWindow->m_Lines) texts.push_back(line.text);
        return texts;
    }

    // The camera path of the craft's leaving at the game's end, in the scene's path archive.
    void WriteLeavingPath()
    {
        orv::test::EffectFixture paths;
        paths.AddPath("08000008", effectwriter::CinemaEntry(2, {{{0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 100, 1}},
                                                                 {{0, 0, 100, 0, 0, 1, 0, 1, 0, 0, 0, 100, 100, 1}}}));
        paths.WriteInto(dir.path());
        // The archive is opened after the file is written, since the scene can find the path only
        // then. Until this method has run, a countdown that reaches zero cannot start the leaving.
        scene.OpenCinemaArchive();
    }

    CGameMain* main = nullptr;
    CScene scene;
    CCityPilot pilot;
    CMessageList messages;
};

ITEM_INFO ShopSkill(uint8_t parameter)
{
    // Everything but the one parameter stays zero, so the shop's mode can come only from
    // ParamKind[5].
    ITEM_INFO skill{};
    skill.ParamKind[5] = parameter;
    return skill;
}
} // namespace

TEST_F(InterfaceServices, TheOwnShopOpensInTheShopStateAndClosesOnlyOnceItsSkillHasEnded)
{
    // Parameter 163 gives mode 1 and 164 gives mode 2. The 7 stands for a parameter that is
    // neither, which still opens the shop but with mode 0.
    struct Case
    {
        uint8_t parameter;
        int mode;
    } cases[] = {{163, 1}, {164, 2}, {7, 0}};
    for (const Case& c : cases)
    {
        ui->OpenBazaarOwnerWindow(ShopSkill(c.parameter));
        auto* shop = dynamic_cast<CBazaarOwnerWindow*>(ui->GetBazaarWindow());
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shop->m_nMode, c.mode);
        EXPECT_EQ(app.GetGameState(), GAME_STATE_SHOP);
        EXPECT_TRUE(main->m_pItemWindow->IsShown());
        EXPECT_EQ(ui->IsTakeoffBlocked(), 1);
        ui->CloseBazaarWindow();
    }
    // One for each pass of the loop above, so three cases make three.
    EXPECT_EQ(main->m_nCloseAllWindows, 3);

    // The skill is given the address of this record, so it is a named local that lives to the end
    // of the test and not a temporary.
    const ITEM_INFO shopSkill = ShopSkill(164);
    gear.m_pSkillManager = std::make_unique<CSkillManager>();
    CSkill* running = gear.m_pSkillManager->AddSkill({SKILL_KIND_DURATION, 1, 7900011, &shopSkill, {}});
    gear.m_pSkillManager->ListUsingSkill(running);
    ui->OpenBazaarOwnerWindow(ShopSkill(163));
    // With the skill still listed as in use, closing only asks for its end, once, and leaves the
    // window open. The running skill has parameter 164 and the shop was opened with 163, and the
    // close is held back all the same.
    ui->CloseBazaar(0);
    EXPECT_NE(ui->GetBazaarWindow(), nullptr) << "open until the end of the skill is confirmed";
    EXPECT_EQ(main->m_pCharacterInfoWindow->Calls("EndShopSkill"), 1);
    // Taking 7900011, the number given to AddSkill, off the list plays the confirmed end. The same
    // CloseBazaar call now goes through and undoes the shop state, the item window and the takeoff
    // block.
    gear.m_pSkillManager->RemoveUsingSkill(7900011);
    ui->CloseBazaar(0);
    EXPECT_EQ(ui->GetBazaarWindow(), nullptr);
    EXPECT_EQ(app.GetGameState(), GAME_STATE_FIELD);
    EXPECT_FALSE(main->m_pItemWindow->IsShown());
    EXPECT_EQ(ui->IsTakeoffBlocked(), 0);
}

TEST_F(InterfaceServices, AVisitorWhoAcceptsATradeLeavesTheShopOnTheNextTick)
{
    // The window takes its type and client index from the pilot when it opens, so both are set
    // first. Closing puts them back to 0.
    pilot.m_nVisitedShopType = 2;
    pilot.m_nVisitedClientIndex = 321;
    ui->OpenBazaarVisitorWindow();
    auto* shop = dynamic_cast<CBazaarVisitorWindow*>(ui->GetBazaarWindow());
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->m_nType, 2);
    EXPECT_EQ(shop->m_nClientIndex, 321);
    ui->OpenBazaarVisitorWindow();
    EXPECT_EQ(ui->GetBazaarWindow(), shop) << "a new list goes to the open window";
    EXPECT_EQ(shop->Calls("RefreshItemList"), 1);

    // The shop's layer takes the messages the shop does not, for the item windows beside it.
    shop->m_bItemWindowFlag = TRUE;
    // The shop must be the front layer to get the message first. It counts the message, does not
    // consume it, and the item window behind it then returns the consumed result, so each count is
    // 1.
    ui->BringToFront(UI_LAYER_BAZAAR);
    main->m_pItemWindow->m_nWndProcResult = UI_MESSAGE_CONSUMED;
    EXPECT_EQ(ui->WndProc(WM_LBUTTONUP, 0, 0), UI_MESSAGE_CONSUMED);
    EXPECT_EQ(shop->m_nMessages, 1);
    EXPECT_EQ(main->m_pItemWindow->m_nMessages, 1);

    // Text input is switched on first so that the check below shows the leave request switching it
    // off.
    app.SetTextInputActive(TRUE, FALSE);
    // The request alone leaves the window in place. The close happens in the next Tick, which is
    // why the window is checked both before and after it.
    ui->RequestBazaarLeave();
    EXPECT_FALSE(app.IsTextInputActive());
    ASSERT_NE(ui->GetBazaarWindow(), nullptr);
    ui->Tick();
    EXPECT_EQ(ui->GetBazaarWindow(), nullptr);
    EXPECT_EQ(pilot.m_nVisitedShopType, 0);
    EXPECT_EQ(pilot.m_nVisitedClientIndex, 0);
    EXPECT_EQ(app.GetGameState(), GAME_STATE_FIELD);
}

TEST_F(InterfaceServices, TheShutdownCountdownCountsWholeSecondsAndEndsOnce)
{
    WriteLeavingPath();
    ui->StartShutdownCountdown();
    // Half-second frames make 70 ticks last 35 seconds. Zero is reached at frame 60, and the ten
    // frames after it would show a second ending or an extra line.
    app.SetElapsed(0.5f);
    for (int frame = 0; frame < 70; ++frame) ui->Tick();
    const std::vector<std::string> lines = ChatTexts();
    ASSERT_EQ(lines.size(), 31u) << "the start, then 29 down to 0 (half a second left)";
    EXPECT_EQ(lines[0], "30秒后结束服务器连接");
    EXPECT_EQ(lines[1], "离游戏结束还有\r29秒\r");
    EXPECT_EQ(lines[30], "离游戏结束还有\r0秒\r");
    EXPECT_EQ(main->m_pChatWindow->m_Lines[1].colour, 0xFFA8u);
    // Starting the leaving path is what stops the countdown. The craft is then in the cinema state
    // and carries the end action until the path is over.
    EXPECT_FALSE(app.IsShutdownCountdownRunning());
    EXPECT_TRUE(app.IsEndAfterLanding());
    EXPECT_EQ(gear.m_nCinemaEndAction, CINEMA_END_GAME) << "the game end goes out when the path ends";
    EXPECT_EQ(gear.m_nUnitState, UNIT_STATE_CINEMA);
    EXPECT_EQ(gear.m_bLandingCinema, 1);
}

TEST_F(InterfaceServices, WhileTheLandingCannotStartTheLastStepsRunOnlyOnce)
{
    // An open trade and a city window give the last steps something to act on, so their counters
    // show how often those steps ran.
    main->m_bTradeLayout = TRUE;
    ui->CreateCityWindow();
    ui->GetCityWindow()->m_nBuildingKind = 22;
    ui->StartShutdownCountdown();
    // Whole-second frames reach exactly zero at frame 30, without a stop at half a second. That
    // gives the start line and 29 down to 1, which is 30 lines, and the ten frames left retry the
    // landing without repeating the steps.
    app.SetElapsed(1.0f);
    for (int frame = 0; frame < 40; ++frame) ui->Tick();
    EXPECT_EQ(main->m_pTradeWindow->m_nCancels, 1);
    EXPECT_EQ(ui->GetCityWindow()->m_nButtonRefreshes, 1);
    EXPECT_TRUE(app.IsShutdownCountdownRunning()) << "no leaving path yet";
    EXPECT_EQ(ChatTexts().size(), 30u) << "no line after it reached zero";

    // The path now exists, so a single tick is enough to start the landing. The cancel count stays
    // at 1 because this retry skips the steps already done.
    WriteLeavingPath();
    ui->Tick();
    EXPECT_FALSE(app.IsShutdownCountdownRunning());
    EXPECT_EQ(main->m_pTradeWindow->m_nCancels, 1);
}

TEST_F(InterfaceServices, PrivilegedPilotsSeeThePlaceholderForAMissingPicture)
{
    CGameDataEntry placeholder;
    std::strcpy(placeholder.m_Header.szName, "xxx");
    // The size is exactly the three bytes, with no terminator. The zero read at index 3 further
    // down therefore belongs to the copy the ui made.
    placeholder.m_Header.nSize = 3;
    placeholder.m_pData = std::make_unique<char[]>(3);
    std::memcpy(placeholder.m_pData.get(), "png", 3);
    ui->SetFallbackImage(placeholder);
    // The second entry is empty and has no data. It must not replace the first one, which the name
    // check below confirms.
    CGameDataEntry other;
    other.m_Header.nSize = 0;
    ui->SetFallbackImage(other);

    // The same request is made twice and only the pilot's race changes, so the race alone decides
    // between no picture and the placeholder.
    gear.m_Character.Race = 0;
    EXPECT_EQ(ui->GetFallbackImage("btn01"), nullptr);
    gear.m_Character.Race = RACE_GAMEMASTER;
    CGameDataEntry* shown = ui->GetFallbackImage("btn01");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetName(), "xxx") << "the first copy is kept";
    EXPECT_EQ(std::string(shown->GetData(), 3), "png");
    EXPECT_EQ(shown->GetData()[3], '\0');
    // The message names the picture that was asked for, btn01, and not the placeholder xxx.
    EXPECT_EQ(main->m_strLastCharacterMessage, ".Tex File Error(btn01)");
    EXPECT_EQ(main->m_dwLastCharacterColour, 0xFFF6u);
}

TEST_F(InterfaceServices, ImageSequencesEndWithTheirAction)
{
    const int32_t event[2] = {7001, 0};
    ui->RunImageSequenceAction(2, event);
    EXPECT_EQ(app.GetGameState(), GAME_STATE_CINEMA);

    // The count is taken after action 2 has run, so the checks measure only what the later actions
    // add.
    const int resets = app.GetViewObjectResetCount();
    ui->RunImageSequenceAction(4, event);
    EXPECT_EQ(app.GetViewObjectResetCount(), resets + 1);
    ui->RunImageSequenceAction(9, event);
    EXPECT_EQ(app.GetViewObjectResetCount(), resets + 1) << "other actions do nothing";
}

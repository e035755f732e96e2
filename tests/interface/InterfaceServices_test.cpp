// The interface manager's services: the personal-shop windows, the server's shutdown countdown,
// the placeholder picture of privileged pilots, and the follow-up of image sequences.
#include "InterfaceFakesFixture.h"

#include "data/GameData.h"
#include "data/InfoRecords.h"
#include "effectwriter/EffectWriter.h"
#include "faces/ShopWindows.h"
#include "interface/MessageBox.h"
#include "interface/MessageBoxManager.h"
#include "platform/Messages.h"
#include "support/EffectFixture.h"
#include "support/FakeWindows.h"
#include "ui/MessageList.h"
#include "world/CityPilot.h"
#include "world/OtherGear.h"
#include "world/Scene.h"
#include "world/SkillManager.h"
#include "world/MyGearCinema.h"

#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace
{
// Checks longer-running services of a real CInterface by opening shops, starting the countdown and
// ticking, then reading the recorded calls and the shared pilot, craft and scene state. The
// interface first builds its own windows, whose shop set is remembered, and then the fakes take
// over the bindings. The real personal-shop window can so be looked at while its effects on other
// windows are recorded. Unlike a plain take of the calls, the helpers here keep everything
// recorded, so their counts run from the start of a test. The global scene pointer is valid
// between SetUp and TearDown.
class InterfaceServices : public InterfaceTest
{
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        // The application gets a pointer to a fixture member, which TearDown takes away again
        // before the list is destroyed.
        app.SetMessageList(&messages);
        ui->InitDeviceObjects();
        ui->CreateGameWindows();
        // Must be read before the fakes are bound: afterwards the same call would give the fake
        // set, and Shop() would look at the wrong windows.
        ownShops = faces::Shops();
        // In place of the game's windows, which come back before the interface goes.
        fakes.emplace();
        app.ChangeGameState(GAME_STATE_FIELD);
        g_pScene = &scene;
    }
    void TearDown() override
    {
        g_pScene = nullptr;
        // The real windows have to be bound again before the interface deletes its device objects
        // on the next line.
        fakes.reset();
        ui->DeleteDeviceObjects();
        app.SetMessageList(nullptr);
        InterfaceTest::TearDown();
    }
    // The personal-shop window of the interface's own window set (the fakes stand in for the rest).
    IBazaarWindow* Shop() const { return ownShops ? ownShops->BazaarWindow() : nullptr; }

    // The calls recorded since the last look, kept for the checks that follow.
    const std::vector<FACE_CALL>& Calls()
    {
        // Taking the calls empties the recorder, so they are moved into the member. A later check
        // can then still find calls that an earlier one has already looked at.
        for (FACE_CALL& call : TakeFaceCalls()) calls.push_back(std::move(call));
        return calls;
    }
    // Without a bracket the text is compared with the call's name alone. With one, the arguments
    // count too, joined by a comma and a space, as in "IChatWindow::SetFullInterface(1)". The
    // result is the total since the start of the test.
    int Count(const std::string& text)
    {
        int count = 0;
        for (const FACE_CALL& call : Calls())
        {
            std::string each = call.name;
            if (text.find('(') != std::string::npos)
            {
                each += "(";
                for (size_t i = 0; i < call.args.size(); ++i) each += (i ? ", " : "") + call.args[i];
                each += ")";
            }
            count += each == text;
        }
        return count;
    }
    // The lines the chat window was given, with their colours.
    std::vector<std::pair<std::string, std::string>> ChatLines()
    {
        // Argument 1 is the text and argument 2 the colour, both kept as recorded text.
        std::vector<std::pair<std::string, std::string>> lines;
        for (const FACE_CALL& call : Calls())
            if (call.name == "IChatWindow::AddLine") lines.emplace_back(call.args.at(1), call.args.at(2));
        return lines;
    }
    // The item windows' last opening or closing: inventory and equipment points, remember flag
    // and building layout; empty when never either.
    std::vector<std::string> ItemWindowPlaces()
    {
        // Each matching call overwrites the one before, so the last remains. The check for four
        // arguments passes over calls of the same name that have another form.
        std::vector<std::string> places;
        for (const FACE_CALL& call : Calls())
            if (call.name == "IItemWindow::ShowItemWindows" && call.args.size() == 4) places = call.args;
        return places;
    }
    // Whether the item windows were last shown (1) or hidden (0); -1 when never either.
    int ItemWindowShown()
    {
        // A closing is recorded with "none" in place of the inventory's point, which is how it
        // differs from an opening.
        const std::vector<std::string> places = ItemWindowPlaces();
        return places.empty() ? -1 : places[0] != "none" ? 1 : 0;
    }

    // The camera path of the craft's leaving at the game's end, in the scene's path archive.
    void WriteLeavingPath()
    {
        // Without this path the leaving cannot start, and the countdown stays at its last step
        // until the path is there.
        orv::test::EffectFixture paths;
        paths.AddPath("08000008", effectwriter::CinemaEntry(2, {{{0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 100, 1}},
                                                                 {{0, 0, 100, 0, 0, 1, 0, 1, 0, 0, 0, 100, 100, 1}}}));
        paths.WriteInto(dir.path());
        // Opened after the files are written, so that the scene finds the path just added.
        scene.OpenCinemaArchive();
    }

    // Belongs to the interface and is not freed here.
    IShopWindows* ownShops = nullptr;
    std::optional<CFakeWindows> fakes;
    std::vector<FACE_CALL> calls;
    CScene scene;
    CCityPilot pilot;
    CMessageList messages;
};

// All fields are zero but the one parameter kind, from which the interface derives the owner mode.
ITEM_INFO ShopSkill(uint8_t parameter)
{
    ITEM_INFO skill{};
    skill.ParamKind[5] = parameter;
    return skill;
}
} // namespace

TEST_F(InterfaceServices, TheOwnShopOpensInTheShopStateAndClosesOnlyOnceItsSkillHasEnded)
{
    struct Case
    {
        uint8_t parameter;
        // Kind 163 gives mode 1 and 164 gives mode 2; another kind, such as 7, opens the window
        // with mode 0.
        int mode;
    } cases[] = {{163, 1}, {164, 2}, {7, 0}};
    for (const Case& c : cases)
    {
        ui->OpenBazaarOwnerWindow(ShopSkill(c.parameter));
        const IBazaarWindow* shop = Shop();
        ASSERT_NE(shop, nullptr);
        EXPECT_TRUE(shop->IsOwnerWindow());
        EXPECT_EQ(ui->GetBazaarOwnerMode(), c.mode);
        EXPECT_EQ(app.GetGameState(), GAME_STATE_SHOP);
        EXPECT_EQ(ItemWindowShown(), 1);
        EXPECT_EQ(ui->IsTakeoffBlocked(), 1);
        ui->CloseBazaarWindow();
        EXPECT_EQ(ItemWindowPlaces(), (std::vector<std::string>{"none", "none", "0", "0"}));
    }
    // One call for each of the three openings; the closings add none.
    EXPECT_EQ(Count("IHudWindows::CloseAllWindows"), 3);
    // Below the middle of the screen, the equipment view to the right, never where the item key
    // last left them.
    app.SetScreen(1280, 1024);
    ui->OpenBazaarOwnerWindow(ShopSkill(163));
    EXPECT_EQ(ItemWindowPlaces(), (std::vector<std::string>{"280,569", "706,294", "0", "0"}));
    ui->CloseBazaarWindow();
    // Put back to the usual size for the rest of the test.
    app.SetScreen(1024, 768);

    const ITEM_INFO shopSkill = ShopSkill(164);
    gear.m_pSkillManager = std::make_unique<CSkillManager>();
    CSkill* running = gear.m_pSkillManager->AddSkill({SKILL_KIND_DURATION, 1, 7900011, &shopSkill, {}});
    // Adding a skill does not make it a running one; listing it as used does, and that is what
    // holds the shop open below.
    gear.m_pSkillManager->ListUsingSkill(running);
    ui->OpenBazaarOwnerWindow(ShopSkill(163));
    // With the skill still running, this call just sends its end and leaves the window alone. The
    // caller has to ask again later.
    ui->CloseBazaar(0);
    EXPECT_NE(Shop(), nullptr) << "open until the end of the skill is confirmed";
    EXPECT_EQ(Count("ICharacterInfoWindow::EndShopSkill"), 1);
    // Plays the confirmation: with the skill off the list, the same call now closes the window and
    // returns to the field.
    gear.m_pSkillManager->RemoveUsingSkill(7900011);
    ui->CloseBazaar(0);
    EXPECT_EQ(Shop(), nullptr);
    EXPECT_EQ(app.GetGameState(), GAME_STATE_FIELD);
    EXPECT_EQ(ItemWindowShown(), 0);
    EXPECT_EQ(ui->IsTakeoffBlocked(), 0);
}

TEST_F(InterfaceServices, EndingTheOwnShopByItsQuestionClosesItAtOnce)
{
    const ITEM_INFO shopSkill = ShopSkill(163);
    gear.m_pSkillManager = std::make_unique<CSkillManager>();
    CSkill* running = gear.m_pSkillManager->AddSkill({SKILL_KIND_DURATION, 1, 7900011, &shopSkill, {}});
    gear.m_pSkillManager->ListUsingSkill(running);
    ui->OpenBazaarOwnerWindow(shopSkill);
    CMessageBoxManager boxes;
    // The third argument is the number of the running skill, by which the confirmed question finds
    // what to end.
    boxes.AddMessageBox("要结束出售商店吗?", 92, 7900011);
    // Guards the front() below, which must not be used on an empty list.
    ASSERT_TRUE(boxes.HasBoxes());
    boxes.GetBoxes().front()->OnConfirm(0);
    EXPECT_EQ(running->m_bEnded, 1);
    EXPECT_EQ(Count("ICharacterInfoWindow::EndShopSkill"), 1) << "the skill's end goes out";
    // The skill is still on the using list here. CloseBazaar(0) would wait in this situation, but
    // the confirmed question does not.
    EXPECT_EQ(Shop(), nullptr);
    boxes.DeleteDeviceObjects();
}

TEST_F(InterfaceServices, AQuestsRunningTimeLimitWithTimeLeftBlocksTheTakeOff)
{
    // Both parts are needed: a limit that runs but stands at 0 seconds does not block, nor does
    // one with 30 seconds that is not running.
    struct Case
    {
        BOOL running;
        float seconds;
        int blocked;
    } cases[] = {{TRUE, 30.0f, 1}, {TRUE, 0.0f, 0}, {FALSE, 30.0f, 0}};
    for (const Case& c : cases)
    {
        SetFaceAnswer("IMissionWindows::IsCountdownRunning", static_cast<int>(c.running));
        SetFaceAnswer("IMissionWindows::GetCountdownSeconds", c.seconds);
        EXPECT_EQ(ui->IsTakeoffBlocked(), c.blocked) << c.running << " " << c.seconds;
    }
}

TEST_F(InterfaceServices, AVisitorWhoAcceptsATradeLeavesTheShopOnTheNextTick)
{
    // The window takes the visited shop's type and client from the pilot, so both must be set
    // before it is opened.
    pilot.m_nVisitedShopType = 2;
    pilot.m_nVisitedClientIndex = 321;
    ui->OpenBazaarVisitorWindow();
    IBazaarWindow* shop = Shop();
    ASSERT_NE(shop, nullptr);
    EXPECT_FALSE(shop->IsOwnerWindow());
    EXPECT_EQ(ui->GetBazaarVisitedType(), 2);
    EXPECT_EQ(shop->GetVisitedClientIndex(), 321);
    EXPECT_EQ(ItemWindowShown(), 1);
    // Opening again while the window is open must not replace it; the pointer stays the same and
    // the other windows are not closed a second time.
    ui->OpenBazaarVisitorWindow();
    EXPECT_EQ(Shop(), shop) << "a new list goes to the open window";
    EXPECT_EQ(Count("IHudWindows::CloseAllWindows"), 1) << "the open window stays as it is";

    // The shop's layer takes the messages the shop does not, for the item windows beside it.
    SetFaceAnswer("IBazaarWindow::PassesToItemWindows", BOOL{TRUE});
    SetFaceAnswer("IItemWindows::PassMessageToItemWindows", UI_MESSAGE_CONSUMED);
    // In front, so the shop's layer is the first to be offered the click.
    ui->BringToFront(UI_LAYER_BAZAAR);
    // The shop is asked once and refuses; the consumed result comes from the item windows, asked
    // after it.
    EXPECT_EQ(ui->WndProc(WM_LBUTTONUP, 0, 0), UI_MESSAGE_CONSUMED);
    EXPECT_EQ(Count("IBazaarWindow::WndProc"), 1);
    EXPECT_EQ(Count("IItemWindows::PassMessageToItemWindows"), 1);

    // Turned on so that the next check can show that leaving also ends any typing.
    app.SetTextInputActive(TRUE, FALSE);
    ui->RequestBazaarLeave();
    EXPECT_FALSE(app.IsTextInputActive());
    // The request merely notes the wish. The window must survive until the tick, where it is
    // closed and the pilot's visit is cleared.
    ASSERT_NE(Shop(), nullptr);
    ui->Tick();
    EXPECT_EQ(Shop(), nullptr);
    EXPECT_EQ(pilot.m_nVisitedShopType, 0);
    EXPECT_EQ(pilot.m_nVisitedClientIndex, 0);
    EXPECT_EQ(app.GetGameState(), GAME_STATE_FIELD);
    EXPECT_EQ(ItemWindowShown(), 0);
}

TEST_F(InterfaceServices, TheShutdownCountdownCountsWholeSecondsAndEndsOnce)
{
    WriteLeavingPath();
    ui->StartShutdownCountdown();
    app.SetElapsed(0.5f);
    // The 30 s take 60 ticks of half a second. The ten ticks beyond that would add lines or repeat
    // the end if the countdown did not stop.
    for (int frame = 0; frame < 70; ++frame) ui->Tick();
    const std::vector<std::pair<std::string, std::string>> lines = ChatLines();
    // A line appears when the whole seconds change: the first tick leaves 29.5 s and reports 29,
    // and the last line, 0, comes at 0.5 s.
    ASSERT_EQ(lines.size(), 31u) << "the start, then 29 down to 0 (half a second left)";
    EXPECT_EQ(lines[0].first, "30秒后结束服务器连接");
    EXPECT_EQ(lines[1].first, "离游戏结束还有\r29秒\r");
    EXPECT_EQ(lines[30].first, "离游戏结束还有\r0秒\r");
    EXPECT_EQ(lines[1].second, std::to_string(0xFFA8u));
    EXPECT_FALSE(app.IsShutdownCountdownRunning());
    EXPECT_TRUE(app.IsEndAfterLanding());
    EXPECT_EQ(gear.Cinema().m_nCinemaEndAction, CINEMA_END_GAME)
        << "the game end goes out when the path ends";
    EXPECT_EQ(gear.m_nUnitState, UNIT_STATE_CINEMA);
    EXPECT_EQ(gear.Cinema().m_bLandingCinema, 1);
}

TEST_F(InterfaceServices, WhileTheLandingCannotStartTheLastStepsRunOnlyOnce)
{
    // Gives the final steps something to do: a trade to cancel here, and an open building below.
    SetFaceAnswer("IShopWindows::IsTradeLayout", BOOL{TRUE});
    ui->CreateCityWindow();
    SetFaceAnswer("ICityWindows::GetOpenBuildingKind", 22);
    ui->StartShutdownCountdown();
    app.SetElapsed(1.0f);
    // Zero is reached at the thirtieth tick, and each of the ten that follow tries the landing
    // again. The counts of 1 show that the steps before the landing are not repeated with it.
    for (int frame = 0; frame < 40; ++frame) ui->Tick();
    EXPECT_EQ(Count("ITradeWindow::SendCancelTrade"), 1);
    EXPECT_EQ(Count("ICityWindow::RefreshBuildingButtons"), 1);
    EXPECT_TRUE(app.IsShutdownCountdownRunning()) << "no leaving path yet";
    // The start and then 29 down to 1. With whole-second ticks nothing is left over at the end, so
    // no line reports 0.
    EXPECT_EQ(ChatLines().size(), 30u) << "no line after it reached zero";

    WriteLeavingPath();
    // A single tick is enough once the path exists, since the countdown has been waiting at zero.
    ui->Tick();
    EXPECT_FALSE(app.IsShutdownCountdownRunning());
    EXPECT_EQ(Count("ITradeWindow::SendCancelTrade"), 1);
    EXPECT_EQ(Count("ICityWindow::RefreshBuildingButtons"), 1);
}

TEST_F(InterfaceServices, TheShutdownEndsARunningPersonalShop)
{
    WriteLeavingPath();
    pilot.m_nVisitedShopType = 1;
    pilot.m_nVisitedClientIndex = 321;
    ui->OpenBazaarVisitorWindow();
    ASSERT_NE(Shop(), nullptr);
    ui->StartShutdownCountdown();
    app.SetElapsed(1.0f);
    // One tick more than the 30 the countdown needs.
    for (int frame = 0; frame < 31; ++frame) ui->Tick();
    EXPECT_EQ(Shop(), nullptr) << "the visited shop closes";

    // The own shop's skill is marked ended and ended; the window goes without waiting for the
    // end to come back.
    const ITEM_INFO shopSkill = ShopSkill(163);
    gear.m_pSkillManager = std::make_unique<CSkillManager>();
    CSkill* running = gear.m_pSkillManager->AddSkill({SKILL_KIND_DURATION, 1, 7900011, &shopSkill, {}});
    gear.m_pSkillManager->ListUsingSkill(running);
    ui->OpenBazaarOwnerWindow(shopSkill);
    // The first countdown left the craft in its landing. The flag is cleared so that the second
    // one can start a landing of its own.
    gear.Cinema().m_bLandingCinema = 0;
    ui->StartShutdownCountdown();
    for (int frame = 0; frame < 31; ++frame) ui->Tick();
    EXPECT_EQ(Count("ICharacterInfoWindow::EndShopSkill"), 1);
    EXPECT_EQ(running->m_bEnded, 1);
    EXPECT_EQ(Shop(), nullptr) << "the own shop closes too";
    EXPECT_EQ(app.GetGameState(), GAME_STATE_FIELD);
}

TEST_F(InterfaceServices, TheVisitedShopIsListedAgainOrClosedWhenItsCraftHasGone)
{
    // Zeroed but for the client index and two directions at right angles, forward along z and up
    // along y.
    OTHER_GEAR_RECORD record{};
    record.ClientIndex = 321;
    record.Forward[2] = 1;
    record.Up[1] = 1;
    uint32_t low = 0, high = 0;
    COtherGear* seller = new COtherGear(reinterpret_cast<const uint8_t*>(&record), low, high);
    // The scene finds a craft by its client index, so the key has to equal the one in the record
    // and in the pilot's visit.
    scene.m_OtherGears[321] = seller;
    seller->m_byBazaarKind = 1;
    std::strcpy(seller->m_szBazaarTitle, "Sale");
    pilot.m_nVisitedShopType = 1;
    pilot.m_nVisitedClientIndex = 321;
    ui->OpenBazaarVisitorWindow();

    ui->ReopenVisitedBazaar();
    EXPECT_NE(Shop(), nullptr);
    EXPECT_EQ(pilot.m_pVisitedGear, seller) << "its list is asked for again";

    ui->CloseBazaar(0);
    EXPECT_STREQ(seller->m_szBazaarTitle, "Sale") << "flag 0 leaves the sign";
    // Closing cleared the visited index. It is set again so that the next close can find the
    // seller whose sign it takes down.
    pilot.m_nVisitedClientIndex = 321;
    ui->OpenBazaarVisitorWindow();
    ui->CloseBazaar(1);
    EXPECT_EQ(Shop(), nullptr);
    EXPECT_STREQ(seller->m_szBazaarTitle, "") << "flag 1 takes the visited craft's sign down";

    pilot.m_nVisitedShopType = 1;
    pilot.m_nVisitedClientIndex = 322; // a craft no longer in the scene
    ui->OpenBazaarVisitorWindow();
    // No craft answers to 322, so there is no list to ask for and the window closes instead.
    ui->ReopenVisitedBazaar();
    EXPECT_EQ(Shop(), nullptr);
}

TEST_F(InterfaceServices, PrivilegedPilotsSeeThePlaceholderForAMissingPicture)
{
    CGameDataEntry placeholder;
    std::strcpy(placeholder.m_Header.szName, "xxx");
    placeholder.m_Header.nSize = 3;
    // Exactly three bytes with no terminator, so the zero checked behind the copy's data must have
    // been added by the copying.
    placeholder.m_pData = std::make_unique<char[]>(3);
    std::memcpy(placeholder.m_pData.get(), "png", 3);
    ui->SetFallbackImage(placeholder);
    CGameDataEntry other;
    other.m_Header.nSize = 0;
    // Must not replace the picture already held; the name checked below is still that of the first
    // entry.
    ui->SetFallbackImage(other);

    gear.Pilot().Record().Race = 0;
    // An ordinary pilot gets no picture and no notice, which is why a single notice is expected
    // after both requests.
    EXPECT_EQ(ui->GetFallbackImage("btn01"), nullptr);
    gear.Pilot().Record().Race = RACE_GAMEMASTER;
    CGameDataEntry* shown = ui->GetFallbackImage("btn01");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetName(), "xxx") << "the first copy is kept";
    EXPECT_EQ(std::string(shown->GetData(), 3), "png");
    EXPECT_EQ(shown->GetData()[3], '\0');
    std::vector<std::vector<std::string>> notices;
    for (const FACE_CALL& call : Calls())
        if (call.name == "IHudWindows::ShowCharacterMessage") notices.push_back(call.args);
    ASSERT_EQ(notices.size(), 1u) << "only the privileged pilot is told";
    EXPECT_EQ(notices[0].at(0), ".Tex File Error(btn01)");
    EXPECT_EQ(notices[0].at(1), std::to_string(0xFFF6u));
}

TEST_F(InterfaceServices, ImageSequencesEndWithTheirAction)
{
    const int32_t event[2] = {7001, 0};
    ui->RunImageSequenceAction(2, event);
    EXPECT_EQ(app.GetGameState(), GAME_STATE_CINEMA);

    // The counter may already have moved, so the checks compare with its value at this point.
    const int resets = app.GetViewObjectResetCount();
    // Action 4 resets the view object once, where action 2 above changed the game state.
    ui->RunImageSequenceAction(4, event);
    EXPECT_EQ(app.GetViewObjectResetCount(), resets + 1);
    ui->RunImageSequenceAction(9, event);
    EXPECT_EQ(app.GetViewObjectResetCount(), resets + 1) << "other actions do nothing";
}

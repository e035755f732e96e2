// The select screen's windows on the interface manager, with the sample select art and no device:
// the carousel's keys and clicks, the game start and the tutorial choice, the creation window's
// name and face, the deletion window, the gear-type fade.
#include "support/InterfaceFixture.h"

#include "data/GameRuleTables.h"
#include "data/GameValueNames.h"
#include "faces/Faces.h"
#include "faces/MissionWindows.h"
#include "handlers/ServerHandlers.h"
#include "platform/Keys.h"
#include "platform/Messages.h"
#include "windows/select/CharacterDeleteWindow.h"
#include "windows/select/CharacterSelectWindow.h"
#include "windows/select/GearTypeImages.h"
#include "windows/select/SelectInfoWindow.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"

#include "support/InfoCacheFixture.h"
#include "support/NullDevice.h"
#include "support/WindowPicture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Drives the select window with raw messages, button calls, ticks and renders, then checks the
// slots, the game state, the carousel and what was drawn. The fixture builds the window over a
// null device, and SetPilots fills its slots before a test acts. The request flag shows whether
// the server was asked for something: it is TRUE beforehand and FALSE once a request waits for its
// answer. A turn has to be ticked to its end before the next key counts, because input during a
// turn is ignored.
LPARAM At(int x, int y)
{
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

CHARACTER_SUMMARY Summary(uint32_t number)
{
    CHARACTER_SUMMARY summary{};
    summary.CharacterUniqueNumber = number;
    summary.UnitKind = 1;
    return summary;
}

// The defaults, level 1 without experience, make a pilot that counts as new at the game start. The
// name is built from the number, so pilot 7 is "Pilot7", which the deletion test relies on.
CHARACTER_INFO PilotRecord(uint32_t number, uint16_t map, uint8_t level = 1, double experience = 0.0)
{
    CHARACTER_INFO record{};
    record.CharacterUniqueNumber = number;
    std::snprintf(record.CharacterName, sizeof(record.CharacterName), "Pilot%u", number);
    record.MapIndex = map;
    record.Level = level;
    record.Experience = experience;
    return record;
}

class SelectWindows : public InterfaceTest
{
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        g_pD3DDevice = device.device; // the pictures get their sizes
        std::string error;
        // A failure here leaves SetUp at once and the test body does not run, but TearDown still
        // does. The archives have to be in place before the window is created and restored.
        ASSERT_TRUE(orv::test::CopyInterfaceArchives(dir.path() / "Res-Tex", error)) << error;
        app.ChangeGameState(GAME_STATE_SELECT);
        ui->CreateSelectWindow();
        ui->RestoreSelectWindow();
        select = static_cast<CCharacterSelectWindow*>(ui->GetSelectWindow());
        // Every Tick of the window now counts as a tenth of a second, the step on which the frame
        // counts below are based.
        app.SetElapsed(0.1f);
        app.GetHandlers().Requests().SetRequestEnable(TRUE);
    }
    void TearDown() override
    {
        // The window goes first, while the device its pictures were made with is still set.
        ui->DeleteSelectWindow();
        g_pD3DDevice = nullptr;
        InterfaceTest::TearDown();
    }
    // Pilots in the slots, with records for those `fetched`.
    void SetPilots(std::initializer_list<CHARACTER_INFO> records, std::initializer_list<bool> fetched)
    {
        // Slots are filled from 0 upward, and those past the list keep what they held. `fetched`
        // needs at least one entry per record, since its iterator advances without an end check.
        int slot = 0;
        auto isFetched = fetched.begin();
        for (const CHARACTER_INFO& record : records)
        {
            // The summary has to be in its slot first: StoreCharacterInfo finds the slot by the
            // pilot's number and refuses a record that no slot matches.
            select->SetSlot(slot, Summary(record.CharacterUniqueNumber));
            if (*isFetched++) select->StoreCharacterInfo(record);
            ++slot;
        }
    }
    int Send(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) { return select->WndProc(msg, wParam, lParam); }
    void Click(int x, int y)
    {
        Send(WM_MOUSEMOVE, 0, At(x, y));
        Send(WM_LBUTTONDOWN, 0, At(x, y));
        Send(WM_LBUTTONUP, 0, At(x, y));
    }
    CSelectScene& Scene() { return *select->m_pSelectScene; }
    void TickUntilTurned()
    {
        // The limit of 40 frames, four seconds, keeps a turn that never ends from hanging the
        // test; the caller's own check then fails instead.
        for (int frame = 0; frame < 40 && Scene().GetRotationState() != 0; ++frame) select->Tick();
    }

    // The 1024 by 768 size is what the pixel positions in the tests are worked out from, such as
    // 512 for the middle.
    orv::test::NullDevice device{orv::test::WindowedParams(1024, 768)};
    // Belongs to the interface manager, so it has to be fetched again whenever the select window
    // is deleted and created anew.
    CCharacterSelectWindow* select = nullptr;
    // The application's tutorial, as the game start reaches it.
    static ITutorial& Tutorial() { return *faces::Window<&IMissionWindows::Tutorial>(); }
};
} // namespace

TEST_F(SelectWindows, ArrowsTurnOnlyToPilotsAndAnEmptyRecordIsAskedForOncePerTurn)
{
    // Pilot 2 has a summary but no record, so turning to it has to ask for the record.
    SetPilots({PilotRecord(1, 2001), PilotRecord(2, 2001)}, {true, false});
    ASSERT_TRUE(app.GetHandlers().Requests().GetRequestEnable());

    Send(WM_KEYDOWN, VK_RIGHT); // to slot 2: no pilot there
    EXPECT_EQ(Scene().GetRotationState(), 0);
    EXPECT_EQ(select->GetSelectedSlot(), 0);

    Send(WM_KEYDOWN, VK_LEFT);
    EXPECT_EQ(select->GetSelectedSlot(), 1);
    EXPECT_EQ(Scene().GetRotationState(), 1);
    EXPECT_FALSE(app.GetHandlers().Requests().GetRequestEnable())
        << "the record request waits for its answer";
    EXPECT_EQ(Scene().GetEyeTarget().y, -105.536f) << "the camera backs off during the turn";

    // Opened again by hand so that a second request would show as a fall back to FALSE.
    app.GetHandlers().Requests().SetRequestEnable(TRUE);
    Send(WM_KEYDOWN, VK_LEFT); // during the turn
    Send(WM_LBUTTONDOWN, 0, At(512, 384));
    EXPECT_EQ(select->GetSelectedSlot(), 1);
    EXPECT_TRUE(app.GetHandlers().Requests().GetRequestEnable()) << "nothing more was asked";

    TickUntilTurned();
    EXPECT_EQ(Scene().GetRotationState(), 0);
    // One step is a third of the circle, 120 degrees, because the ring has three slots.
    EXPECT_FLOAT_EQ(Scene().GetCurrentAngle(), -2.0f * 3.14159265f / 3.0f);
    EXPECT_EQ(Scene().GetEyeTarget().y, -90.536f) << "and comes back in when it ends";
}

// The ring carries the crafts without turning them: each one faces the camera (its nose toward -y,
// its top up) wherever it stands, on both rings, and still after a turn.
TEST_F(SelectWindows, EveryCraftOnTheRingFacesTheCamera)
{
    const auto facesCamera = [](const D3DXMATRIX& world)
    {
        // The rows say where the model's axes end up: x on -x, y on +z and z on +y. Only this 3 by
        // 3 part is compared, so the position on the ring is free, and the tolerance absorbs
        // rounding.
        const float expected[3][3] = {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}};
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                if (std::fabs(world.m[row][column] - expected[row][column]) > 1e-4f) return false;
        return true;
    };
    Scene().ArrangeSlots(SELECT_SCENE_MODE_CREATE);
    for (int slot = 0; slot < 4; ++slot)
        EXPECT_TRUE(facesCamera(Scene().GetCreatePlacement(slot).mWorld)) << "creation slot " << slot;

    // The creation ring with its four places has to give way to the pilots' ring of three before
    // the turn is tried.
    Scene().ArrangeSlots(SELECT_SCENE_MODE_SELECT);
    SetPilots({PilotRecord(1, 2001), PilotRecord(2, 2001), PilotRecord(3, 2001)}, {true, true, true});
    Send(WM_KEYDOWN, VK_LEFT);
    TickUntilTurned();
    ASSERT_EQ(select->GetSelectedSlot(), 1);
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_TRUE(facesCamera(Scene().GetSelectPlacement(slot).mWorld)) << "pilot slot " << slot;
}

TEST_F(SelectWindows, OnePilotAloneNeverTurns)
{
    SetPilots({PilotRecord(1, 2001)}, {true});
    // From slot 0 left leads to slot 1 and right to slot 2, and both are empty here.
    for (WPARAM key : {VK_LEFT, VK_RIGHT})
    {
        Send(WM_KEYDOWN, key);
        EXPECT_EQ(Scene().GetRotationState(), 0);
        EXPECT_EQ(select->GetSelectedSlot(), 0);
    }
}

TEST_F(SelectWindows, TheGameStartOffersTheTutorialOnlyBesidePilotsElsewhere)
{
    struct START_CASE
    {
        const char* name;
        CHARACTER_INFO front;
        uint16_t otherMap; // 0: no other pilot
        bool panel;
        bool loading;
        int prologue;
    };
    // The panel depends on the maps: the front pilot stands on 8001 and the other one elsewhere.
    // The prologue depends on the front pilot alone, who must be on 8001 at level 1 with no
    // experience. So 0.5 experience still brings the panel but leaves the prologue at 0.
    const START_CASE cases[] = {
        {"new pilot beside one elsewhere", PilotRecord(1, 8001), 2001, true, false, 1},
        {"new pilot, all on the tutorial map", PilotRecord(1, 8001), 8001, false, true, 1},
        {"only pilot, new", PilotRecord(1, 8001), 0, false, true, 1},
        {"level 2 on the tutorial map", PilotRecord(1, 8001, 2), 8001, false, true, 0},
        {"experience on the tutorial map", PilotRecord(1, 8001, 1, 0.5), 2001, true, false, 0},
        {"pilot elsewhere", PilotRecord(1, 2001), 2001, false, true, 0},
        {"empty slot", PilotRecord(0, 2001), 2001, false, false, 0},
    };
    for (const START_CASE& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh window drops the panel and the pilots of the case before. The game state and the
        // prologue flag live outside the window and are reset separately, so a 1 found afterwards
        // was set by this case.
        ui->DeleteSelectWindow();
        ui->CreateSelectWindow();
        ui->RestoreSelectWindow();
        select = static_cast<CCharacterSelectWindow*>(ui->GetSelectWindow());
        app.ChangeGameState(GAME_STATE_SELECT);
        Tutorial().SetPlayPrologue(0);
        if (c.front.CharacterUniqueNumber != 0)
        {
            if (c.otherMap != 0)
                SetPilots({c.front, PilotRecord(2, c.otherMap)}, {true, true});
            else
                SetPilots({c.front}, {true});
        }
        else
        {
            // The one pilot goes into slot 0 and the carousel is moved to slot 1, so the start is
            // tried on an empty slot.
            SetPilots({PilotRecord(2, c.otherMap)}, {true});
            select->SelectCarouselSlot(1);
        }

        select->StartGame();

        EXPECT_EQ(select->IsTutorialPanelShown(), c.panel);
        EXPECT_EQ(app.GetGameState() == GAME_STATE_LOADING, c.loading);
        EXPECT_EQ(Tutorial().GetPlayPrologue(), c.prologue);
        if (c.loading)
        {
            EXPECT_EQ(gear.Pilot().CharacterUniqueNumber(), c.front.CharacterUniqueNumber);
        }
    }
}

TEST_F(SelectWindows, TheTutorialPanelTakesEveryMessageAndFiresOnlyOnAReleaseInside)
{
    SetPilots({PilotRecord(1, 8001), PilotRecord(2, 2001)}, {true, true});
    select->StartGame();
    ASSERT_TRUE(select->IsTutorialPanelShown());
    // These come to 462 and 561 across and 334 down, a point within each of the two buttons.
    const int startX = 512 - 81 + 31, skipX = 512 + 18 + 31, buttonY = 256 + 60 + 18;

    // Pressed inside, released outside: nothing.
    Send(WM_MOUSEMOVE, 0, At(startX, buttonY));
    // The press is answered as not consumed although the button has taken it, so the return value
    // does not tell whether a button was hit.
    EXPECT_EQ(Send(WM_LBUTTONDOWN, 0, At(startX, buttonY)), UI_MESSAGE_NOT_CONSUMED);
    Send(WM_MOUSEMOVE, 0, At(startX, buttonY + 100));
    Send(WM_LBUTTONUP, 0, At(startX, buttonY + 100));
    EXPECT_EQ(app.GetGameState(), GAME_STATE_SELECT);

    // Keys and clicks reach nothing else while the panel is up.
    Send(WM_KEYDOWN, VK_LEFT);
    // Slot 1 holds a pilot, so without the panel this key would have started a turn.
    EXPECT_EQ(Scene().GetRotationState(), 0);

    // A lost device takes the panel down.
    ui->InvalidateSelectWindow();
    ui->RestoreSelectWindow();
    EXPECT_FALSE(select->IsTutorialPanelShown());

    select->StartGame();
    // Cleared first, so that the 1 read below can only come from this skip.
    Tutorial().ClearJustEnded();
    Send(WM_MOUSEMOVE, 0, At(skipX, buttonY));
    Send(WM_LBUTTONDOWN, 0, At(skipX, buttonY));
    Send(WM_LBUTTONUP, 0, At(skipX, buttonY));
    // No prologue pictures here: the sequence fails at once and its follow-up sends the skip.
    EXPECT_FALSE(select->IsTutorialPanelShown());
    EXPECT_EQ(Tutorial().GetJustEnded(), 1) << "the game start's answer greets the pilot out of the tutorial";
    EXPECT_FALSE(Tutorial().IsRunning());
    EXPECT_FALSE(app.GetHandlers().Requests().GetRequestEnable()) << "the skip waits for its answer";
    EXPECT_EQ(app.GetGameState(), GAME_STATE_SELECT);
    EXPECT_EQ(gear.Pilot().CharacterUniqueNumber(), 1u) << "the pilot is handed over before the prologue";

    // The skip left the game in the select state, so the panel can be opened once more for the
    // other button.
    select->StartGame();
    Send(WM_MOUSEMOVE, 0, At(startX, buttonY));
    Send(WM_LBUTTONDOWN, 0, At(startX, buttonY));
    Send(WM_LBUTTONUP, 0, At(startX, buttonY));
    EXPECT_EQ(app.GetGameState(), GAME_STATE_LOADING);
}

// A lost device takes the pilot's information panel, its fonts and pictures children of its own;
// the reset brings every draw back.
TEST_F(SelectWindows, ThePilotsInformationDrawsAgainAfterALostDevice)
{
    SetPilots({PilotRecord(1, 2001, 12)}, {true});
    std::vector<orv::NullBackend::DrawRecord>& draws = device.backend->draws;
    draws.clear();
    select->Render();
    const size_t drawn = draws.size();
    // Without this check two empty renders would count as equal and the test would pass on
    // nothing.
    ASSERT_GT(drawn, 0u);
    ui->InvalidateSelectWindow();
    ui->RestoreSelectWindow();
    draws.clear();
    select->Render();
    EXPECT_EQ(draws.size(), drawn);
}

TEST_F(SelectWindows, TheCreationWindowChecksTheNameAndCyclesTheFaces)
{
    CCharacterCreateWindow& create = *select->m_pCreateWindow;
    // The state and the ring are set by hand here; in normal use the information window's
    // new-pilot button changes both.
    app.ChangeGameState(GAME_STATE_CREATE);
    Scene().ArrangeSlots(SELECT_SCENE_MODE_CREATE);
    EXPECT_EQ(create.GetRecord().UnitKind, 1) << "the carousel starts at the B gear";
    const GEAR_STAT_RECORD* bStats = FindGearStatRecord(1, nullptr);
    const GEAR_STAT_RECORD* mStats = FindGearStatRecord(16, nullptr);
    ASSERT_TRUE(bStats && mStats);
    // The record takes over the six base stats of the gear type shown, and turning the carousel
    // has to replace all six.
    EXPECT_TRUE(std::equal(bStats->Stats, bStats->Stats + 6, create.GetRecord().Stats));
    Send(WM_KEYDOWN, VK_LEFT);
    EXPECT_EQ(create.GetRecord().UnitKind, 16) << "the next gear type is M";
    EXPECT_TRUE(std::equal(mStats->Stats, mStats->Stats + 6, create.GetRecord().Stats));

    // The faces: 101 first, wrapping at both ends; a face button clears the typed name.
    std::strcpy(select->m_szCreateName, "Name");
    std::vector<int> faces;
    for (int press = 0; press < 5; ++press)
    {
        create.OnButton(CCharacterCreateWindow::BUTTON_NEXT_FACE);
        faces.push_back(create.GetFaceNumber());
    }
    // Starting from 101, five presses pass 102, 103 and 104, then wrap to 0 and go on to 1.
    EXPECT_EQ(faces, (std::vector<int>{102, 103, 104, 0, 1}));
    EXPECT_EQ(select->m_szCreateName[0], '\0');
    for (int press = 0; press < 2; ++press) create.OnButton(CCharacterCreateWindow::BUTTON_PREVIOUS_FACE);
    EXPECT_EQ(create.GetFaceNumber(), 104) << "back from 1 to 0, then round to 104";
    EXPECT_EQ(create.GetRecord().HighFace, 1);

    // An empty name shows its tip; a click into the name field hides it.
    create.OnButton(CCharacterCreateWindow::BUTTON_CREATE);
    EXPECT_EQ(create.m_nTipIndex, CCharacterCreateWindow::TIP_EMPTY_NAME);
    // The empty name is stopped before a request, so the window is not left waiting for an answer.
    EXPECT_EQ(create.m_bWaiting, 0);
    Send(WM_LBUTTONDOWN, 0, At(512 - 77 + 10, 768 - 120 + 5));
    EXPECT_EQ(create.m_nTipIndex, CCharacterCreateWindow::TIP_NONE);

    // A long name goes out cut to 14 bytes, and the typed name is cleared.
    std::strcpy(select->m_szCreateName, "ABCDEFGHIJKLMNOPQ");
    create.OnButton(CCharacterCreateWindow::BUTTON_CREATE);
    // Of the 17 letters typed, A to N are the first 14, and O, P and Q are dropped.
    EXPECT_STREQ(create.GetRecord().CharacterName, "ABCDEFGHIJKLMN");
    EXPECT_EQ(create.m_bWaiting, 1);
    EXPECT_FALSE(app.GetHandlers().Requests().GetRequestEnable());
    EXPECT_EQ(select->m_szCreateName[0], '\0');

    // Cancelling works even while the creation request is still unanswered, and puts back both the
    // game state and the pilots' ring.
    create.OnButton(CCharacterCreateWindow::BUTTON_CANCEL);
    EXPECT_EQ(app.GetGameState(), GAME_STATE_SELECT);
    // The mode's value is also the ring's number of places, which is why a slot count can be
    // compared with it.
    EXPECT_EQ(Scene().GetSlotCount(), SELECT_SCENE_MODE_SELECT);
}

TEST_F(SelectWindows, TheNewPilotButtonDoesNothingWithThreePilots)
{
    SetPilots({PilotRecord(1, 2001), PilotRecord(2, 2001), PilotRecord(3, 2001)}, {true, true, true});
    select->m_pInfoWindow->OnButton(CSelectInfoWindow::BUTTON_NEW);
    EXPECT_EQ(app.GetGameState(), GAME_STATE_SELECT);
    // A zeroed summary empties the slot, and one free slot is enough for the button to work.
    select->SetSlot(2, CHARACTER_SUMMARY{});
    select->m_pInfoWindow->OnButton(CSelectInfoWindow::BUTTON_NEW);
    EXPECT_EQ(app.GetGameState(), GAME_STATE_CREATE);
    EXPECT_EQ(Scene().GetSlotCount(), SELECT_SCENE_MODE_CREATE);
}

TEST_F(SelectWindows, TheDeletionWindowDragsByItsTitleAndBlocksTheStart)
{
    SetPilots({PilotRecord(1, 2001)}, {true});
    // The dialog is built by hand and owned by the select window. It gets its game data, then its
    // device objects are initialised and restored, and only then is it opened.
    select->m_pDeleteWindow = std::make_unique<CCharacterDeleteWindow>(select);
    CCharacterDeleteWindow& deletion = *select->m_pDeleteWindow;
    deletion.SetGameData(select->GetGameData());
    deletion.InitDeviceObjects();
    deletion.RestoreDeviceObjects();
    deletion.Open();
    ASSERT_TRUE(deletion.IsVisible());
    // Opening the dialog raises this flag on the select window, and closing it has to lower the
    // flag again.
    EXPECT_EQ(select->m_bDeleteRequest, 1);

    // Start and the double click wait while the dialog is up.
    select->StartGame();
    Send(WM_LBUTTONDBLCLK, 0, At(512, 384));
    EXPECT_EQ(app.GetGameState(), GAME_STATE_SELECT);

    // Only the top 20 pixels drag, and never off the screen.
    const int x = deletion.GetX(), y = deletion.GetY();
    // Forty pixels down is below the 20-pixel title strip, so this drag must leave the window
    // where it is.
    Send(WM_LBUTTONDOWN, 0, At(x + 10, y + 40));
    Send(WM_MOUSEMOVE, 0, At(x + 60, y + 80));
    Send(WM_LBUTTONUP, 0, At(x + 60, y + 80));
    EXPECT_EQ(deletion.GetX(), x);
    Send(WM_LBUTTONDOWN, 0, At(x + 10, y + 5));
    Send(WM_MOUSEMOVE, 0, At(5000, 5000));
    Send(WM_LBUTTONUP, 0, At(5000, 5000));
    // The window is 320 by 160, so the pull towards 5000, 5000 stops at 704, 608, with its far
    // edges on the screen's.
    EXPECT_EQ(deletion.GetX(), 1024 - 320);
    EXPECT_EQ(deletion.GetY(), 768 - 160);

    // OK with a name that is not the pilot's closes the dialog with its notice.
    const int okX = deletion.GetX() + 115 + 5, okY = deletion.GetY() + 135 + 5;
    Send(WM_LBUTTONDOWN, 0, At(okX, okY));
    Send(WM_LBUTTONUP, 0, At(okX, okY));
    EXPECT_FALSE(deletion.IsVisible());
    EXPECT_EQ(select->m_bDeleteRequest, 0);
    EXPECT_TRUE(select->m_MessageBoxManager.HasBox(SELECT_BOX_DELETE_WRONG_NAME));
    EXPECT_TRUE(app.GetHandlers().Requests().GetRequestEnable()) << "nothing was sent";
}

TEST_F(SelectWindows, TheNamePromptDeletesOnlyTheNamedPilot)
{
    SetPilots({PilotRecord(7, 2001)}, {true});
    select->AskDeleteCharacter();
    EXPECT_TRUE(select->m_MessageBoxManager.HasBox(SELECT_BOX_DELETE_PROMPT));
    EXPECT_EQ(select->m_bDeleteRequest, 1);
    select->ConfirmDeletePrompt("Pilot8", 0);
    // The flag falls whatever name was given. Only a matching name goes on to send the deletion
    // request.
    EXPECT_EQ(select->m_bDeleteRequest, 0);
    EXPECT_TRUE(app.GetHandlers().Requests().GetRequestEnable()) << "another name sends nothing";
    select->m_MessageBoxManager.CloseBox(SELECT_BOX_DELETE_PROMPT); // the box closes on its confirmation
    select->AskDeleteCharacter();
    select->ConfirmDeletePrompt("PILOT7", 0);
    EXPECT_FALSE(app.GetHandlers().Requests().GetRequestEnable()) << "the name matches in any case";
}

TEST_F(SelectWindows, TheGearPictureFadesInAgainOnEveryTurn)
{
    CGearTypeImages& images = *select->m_pGearTypeImages;
    // A step restarts the fade first, if asked to, and then ticks. Steps without a restart add up.
    struct FADE_STEP
    {
        bool restart;
        float tick;
        D3DCOLOR alpha;
    };
    // The last two steps follow one another without a restart: after 2.0 seconds the alpha is
    // 0xF6, and the further 0.1 brings it to the full 0xFF. The restart before them takes it from
    // 0x7F back to 0.
    const FADE_STEP steps[] = {
        {true, 0.0f, 0x00}, {false, 1.0353982f, 0x7F}, {true, 0.0f, 0x00}, {false, 2.0f, 0xF6}, {false, 0.1f, 0xFF},
    };
    for (const FADE_STEP& step : steps)
    {
        if (step.restart) images.Restart();
        images.Tick(step.tick);
        EXPECT_EQ(images.GetColour() >> 24, step.alpha);
        // The picture stays white throughout; only the top byte, the alpha, changes.
        EXPECT_EQ(images.GetColour() & 0xFFFFFF, 0xFFFFFFu);
    }
}

// Over the cap of 300 a stat shows a marked 300 moved 30 pixels left, and the excess in red 8 pixels
// left of the stat's place; a stat of 300 shows only the marked 300. A gauge fills its 126 pixels by
// its share, held to 0..1, and shows nothing for a maximum of 0.
TEST_F(SelectWindows, StatsOverTheCapAndTheGaugesShowWhatThePilotHas)
{
    CHARACTER_INFO record = PilotRecord(1, 2001);
    // One stat above the cap, one exactly on it and one just below, so each way of showing a stat
    // occurs once.
    record.TotalGearStat = {301, 300, 299, 10, 10, 10};
    record.HP = 100;
    record.CurrentHP = 50.0f;
    record.SP = 40;
    record.CurrentSP = -5;
    record.DP = 80;
    record.CurrentDP = 120.0f;
    SetPilots({record}, {true});
    CSelectInfoWindow& info = *select->m_pInfoWindow;
    info.Render();

    // This is 435, so the capped 300 of the attack stands at 405 and its red excess at 427.
    constexpr float statX = 512 - 165 + 88; // the odd stat fonts' column
    struct STAT_CASE
    {
        const char* stat;
        int font;
        const char* text;
        float x;
    };
    const STAT_CASE stats[] = {
        {"attack 301", 3, "\\e300", statX - 30.0f},
        {"defence 300", 7, "\\e300", statX},
        {"fuel 299", 5, "299", statX},
    };
    for (const STAT_CASE& c : stats)
    {
        // A font keeps the last text it drew and where, so these checks read what the Render above
        // left behind.
        const CTextureFont* font = info.GetFont(CSelectInfoWindow::FONT_STAT0 + c.font);
        ASSERT_NE(font, nullptr) << c.stat;
        EXPECT_STREQ(font->GetText(), c.text) << c.stat;
        EXPECT_EQ(font->GetLastX(), c.x) << c.stat;
    }
    const CTextureFont* bonus = info.GetFont(CSelectInfoWindow::FONT_BONUS);
    EXPECT_STREQ(bonus->GetText(), "(+1)");
    EXPECT_EQ(bonus->GetLastX(), statX - 8.0f);
    EXPECT_EQ(bonus->GetLastY(), 768.0f - 101 + 18);
    EXPECT_EQ(bonus->GetLastColor(), 0x0000FFu) << "red";

    const auto filled = [&](int gauge)
    {
        const RECT* rect = info.GetGauge(gauge)->GetRect();
        // The -1 tells a gauge that has no rectangle from one that is drawn empty with width 0.
        return rect ? static_cast<int>(rect->right - rect->left) : -1;
    };
    // Half of the 126 pixels.
    EXPECT_EQ(filled(0), 63) << "HP 50 of 100";
    EXPECT_EQ(filled(1), 0) << "SP below 0";
    EXPECT_EQ(filled(2), 126) << "DP over its maximum";
    // Only the bar is held to its range; the text shows the value as it is, below zero too.
    EXPECT_STREQ(info.GetFontText(CSelectInfoWindow::FONT_GAUGE0 + 1), "-5/40");

    // The current HP stays at 50, so the share would be a division by zero. The changed record has
    // to be stored again before the window can show it.
    record.HP = 0;
    SetPilots({record}, {true});
    info.Render();
    EXPECT_EQ(filled(0), 0) << "no maximum";
}

// On the first visit of the creation screen, before any game start has made the game main, the
// guide's portrait waits a second and then fades in over two.
TEST_F(SelectWindows, TheGuidePortraitFadesInOnTheFirstCreationVisit)
{
    // The test only means something without a game main, so it stops here if one already exists.
    ASSERT_EQ(faces::Hud(), nullptr);
    select->m_pInfoWindow->OnButton(CSelectInfoWindow::BUTTON_NEW);
    ASSERT_EQ(app.GetGameState(), GAME_STATE_CREATE);
    std::vector<D3DCOLOR> alphas;
    // At a tenth of a second each, 35 frames make 3.5 seconds, enough for the one-second wait and
    // the two-second fade.
    for (int frame = 0; frame < 35; ++frame)
    {
        select->Tick();
        alphas.push_back(select->GetGuideColour() >> 24);
    }
    // Entry 8 is read after nine ticks, at 0.9 seconds, just short of the moment the fade begins.
    // Entry 19 is read at 2.0 seconds, halfway through it.
    EXPECT_EQ(alphas[8], 0u) << "nothing shows in the first second";
    EXPECT_GT(alphas[19], 100u) << "half-way through the fade";
    EXPECT_LT(alphas[19], 160u) << "half-way through the fade";
    // The alpha may stand still but must not drop from one frame to the next.
    EXPECT_TRUE(std::is_sorted(alphas.begin(), alphas.end()));
    EXPECT_EQ(alphas.back(), 0xFFu);
}

TEST_F(SelectWindows, TheStatItemAddsItsParametersWithEachStepTruncated)
{
    CInfoCacheFixture info;
    ITEM_INFO statItem = MakeItemInfo(7001, 0, "stat item");
    // Kinds and values are paired by index. Kind 1 comes twice to show that the fraction is
    // dropped after each step: adding first would give 5.2 and so 5, where 4 is expected.
    const uint8_t kinds[8] = {1, 1, 2, 9, 6, 0, 0, 0};
    const float values[8] = {2.6f, 2.6f, -1.5f, 50.0f, 0.9f, 0, 0, 0};
    std::memcpy(statItem.ParamKind, kinds, sizeof(kinds));
    std::memcpy(statItem.ParamValue, values, sizeof(values));
    info.Load(COmiWriter().AddBlock(OMI_ITEM_INFO, std::vector{statItem}));

    CHARACTER_SUMMARY summary = Summary(5);
    const int32_t item = 7001;
    std::memcpy(reinterpret_cast<uint8_t*>(&summary) + 40, &item, sizeof(item));
    // Slot 1 is used while slot 0 stays selected, so the record has to be placed by the pilot's
    // number and not by the selection.
    select->SetSlot(1, summary);
    CHARACTER_INFO record = PilotRecord(5, 2001);
    record.TotalGearStat = {10, 10, 10, 10, 10, 10};
    reinterpret_cast<uint8_t*>(&record)[62] = 2; // the autostat type
    // Closed as if a request were under way, so that the TRUE below must come from the arrival of
    // the answer.
    app.GetHandlers().Requests().SetRequestEnable(FALSE);

    EXPECT_EQ(select->StoreCharacterInfo(PilotRecord(99, 2001)), 0) << "no slot holds pilot 99";
    EXPECT_TRUE(app.GetHandlers().Requests().GetRequestEnable()) << "the answer has ended all the same";
    ASSERT_EQ(select->StoreCharacterInfo(record), 1);

    const GEAR_STAT& stats = select->m_Records[1].TotalGearStat;
    EXPECT_EQ(stats.AttackPart, 14) << "2.6 then 2.6: 2, then 4";
    // The sum of the bonuses is truncated, not the final stat: -1.5 becomes -1 and 10 becomes 9.
    // Truncating 8.5 would have given 8.
    EXPECT_EQ(stats.DefensePart, 9);
    EXPECT_EQ(stats.FuelPart, 10) << "kind 9 is no stat";
    EXPECT_EQ(stats.DodgePart, 10);
    EXPECT_EQ(std::string(select->m_szAutoStatCaption), std::string("(") + GetAutoStatTypeName(2) + ")");
}

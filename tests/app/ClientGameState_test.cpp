// The game-state switch: the enter work of each state, the music choice beside the player's own
// music, the tutorial prologue; and what the idle tick and the movement report add.
#include "ClientStepsFixture.h"

#include "data/InfoCache.h"
#include "data/InfoRecords.h"
#include "data/Item.h"
#include "data/ItemKind.h"
#include "world/Scene.h"
#include "engine/SoundManager.h"
#include "faces/SelectWindow.h"
#include "handlers/ServerHandlers.h"
#include "net/FieldSocketManager.h"
#include "net/WinSocket.h"
#include "omiwriter/OmiWriter.h"
#include "platform/Messages.h"

#include <cstring>
#include "platform/d3d/Device.h"
#include "platform/d3d/NullBackend.h"
#include "interface/Interface.h"
#include "ui/ScreenFade.h"
#include "ui/TextInput.h"
#include "support/FakeWindows.h"
#include "windows/select/CharacterSelectWindow.h"
#include "windows/select/GraphicsOptionWindow.h"
#include "world/AttackManager.h"
#include "world/MyGear.h"
#include "world/MyGearLanding.h"
#include "world/MyGearTargeting.h"
#include "world/SkillManager.h"

namespace
{
enum class Fade
{
    Started,
    Cleared,
    Kept,
};
// The input method is set to -1 before the switch, which is neither state. Afterwards 1 means
// switched on, 0 switched off, and -1 that the enter work left it alone.
enum class Ime
{
    On,
    Off,
    Kept,
};
// The bits follow the order of the numbers returned by WorkCounts: element i belongs to the bit 1
// << i, so element 0 is ARRANGE_SLOTS and element 6 is COLLECT_NEARBY (64). A new kind of work
// needs its count and its bit at the same place, or WorkDone reports the wrong work.
enum Work : unsigned
{
    NONE = 0,
    ARRANGE_SLOTS = 1,
    RESET_TIMERS = 2,
    CLEAR_OPERATOR = 4,
    RESET_OUTPOST = 8,
    STOP_TOGGLES = 16,
    CANCEL_SKILLS = 32,
    COLLECT_NEARBY = 64,
};

struct ENTER_CASE
{
    int from;
    int to;
    // Handed to ChangeGameState as its second argument. The two rows from LOADING to FIELD differ
    // in this flag alone: with FALSE the input method goes off, with TRUE it stays as it was.
    BOOL keepInputMethod;
    Fade fade;
    Ime ime;
    unsigned work;
};

// What the enter work asked of the fake game windows so far: the announcer cleared, the outpost
// status reset.
struct WINDOW_WORK
{
    int operatorCleared = 0;
    int outpostResets = 0;
};

// What the enter work touched, as counts.
std::vector<int> WorkCounts(const StaleVisibleObject& stale, WINDOW_WORK& windows)
{
    // The tallies live in the caller's struct and only grow, so a call made between two readings
    // shows as a higher number in the second. The text is compared with its arguments, so a
    // ShowOperator call with other values does not count as clearing the announcer.
    for (const std::string& call : TakeFaceCallTexts())
    {
        windows.operatorCleared += call == "IOperatorWindow::ShowOperator(0, 0, 0)";
        windows.outpostResets += call == "IOutpostStatusWindow::Reset";
    }
    CMyGear& gear = *g_pMyGear;
    // The order is that of the Work bits. The height is multiplied by 1000 before it becomes an
    // integer, so that a small change survives the cut: without the factor, 1.2 and 1.7 would both
    // read 1. The cast to a reference throws if the select window is of another class, instead of
    // going on with a null pointer.
    return {
        // The ring is laid out again from the pilots' equipment: the front pilot's height.
        static_cast<int>(dynamic_cast<CCharacterSelectWindow&>(*faces::SelectWindow())
                             .m_pSelectScene->GetSelectPlacement(0)
                             .mWorld._43 *
                         1000.0f),
        gear.Landing().IsLandingActive(), // cleared by the craft's state-timer reset
        windows.operatorCleared,
        windows.outpostResets,
        // The switched-on shield and decoy are switched off through the field connection.
        g_pFieldSocketManager->GetSocketForMessage(WM_FIELD_SOCKET_NOTIFY)->GetSendSequence(),
        static_cast<int>(gear.GetSkillManager()->GetUsingSkills().size()),
        stale.Gone() ? 1 : 0,
    };
}

// Sets bit i where element i differs, whichever way it moved: the landing flag falls from 1 to 0,
// the call tallies rise. For example {1200, 1, 0, 0, 5, 1, 0} followed by {1200, 0, 1, 0, 5, 1, 0}
// differs at 1 and 2 and gives 2 | 4 = 6, which is RESET_TIMERS | CLEAR_OPERATOR. The second
// vector must be as long as the first, whose size bounds the loop.
unsigned WorkDone(const std::vector<int>& before, const std::vector<int>& after)
{
    unsigned work = NONE;
    for (size_t i = 0; i < before.size(); ++i)
        if (after[i] != before[i]) work |= 1u << i;
    return work;
}
} // namespace

// The whole table runs inside one step, so no frame ticks the fade between a switch and its
// checks, and a started fade still reads exactly 1.0. In return the markers have to be set up
// again for each row, because the row before may have used them up.
TEST_F(ClientSteps, EachStateDoesItsEnterWork)
{
    const ENTER_CASE cases[] = {
        {GAME_STATE_INTRO, GAME_STATE_SELECT, FALSE, Fade::Started, Ime::On, ARRANGE_SLOTS},
        {GAME_STATE_SELECT, GAME_STATE_CREATE, FALSE, Fade::Cleared, Ime::On, NONE},
        {GAME_STATE_CREATE, GAME_STATE_LOADING, FALSE, Fade::Cleared, Ime::Kept,
         RESET_TIMERS | CLEAR_OPERATOR},
        {GAME_STATE_LOADING, GAME_STATE_FIELD, FALSE, Fade::Started, Ime::Off,
         RESET_OUTPOST | COLLECT_NEARBY},
        {GAME_STATE_LOADING, GAME_STATE_FIELD, TRUE, Fade::Started, Ime::Kept,
         RESET_OUTPOST | COLLECT_NEARBY},
        {GAME_STATE_SHOP, GAME_STATE_FIELD, FALSE, Fade::Kept, Ime::Off, RESET_OUTPOST},
        {GAME_STATE_FIELD, GAME_STATE_FIELD, FALSE, Fade::Kept, Ime::Off, RESET_OUTPOST},
        {GAME_STATE_IMAGE_SEQUENCE, GAME_STATE_FIELD, FALSE, Fade::Kept, Ime::Off,
         RESET_OUTPOST | COLLECT_NEARBY},
        {GAME_STATE_CITY, GAME_STATE_FIELD, FALSE, Fade::Started, Ime::Off, RESET_OUTPOST},
        {GAME_STATE_FIELD, GAME_STATE_SHOP, FALSE, Fade::Cleared, Ime::Kept, NONE},
        {GAME_STATE_LOADING, GAME_STATE_CITY, FALSE, Fade::Started, Ime::Kept,
         STOP_TOGGLES | CANCEL_SKILLS | COLLECT_NEARBY},
        {GAME_STATE_FIELD, GAME_STATE_QUIT, FALSE, Fade::Cleared, Ime::Kept, NONE},
        {GAME_STATE_FIELD, GAME_STATE_IMAGE_SEQUENCE, FALSE, Fade::Cleared, Ime::Kept, NONE},
        {GAME_STATE_CITY, GAME_STATE_CHANNEL_SELECT, FALSE, Fade::Cleared, Ime::Kept, NONE},
    };
    RunSteps(
        {[&](CTestApplication& app)
         {
             g_pInterface->CreateGameWindows();
             CFakeWindows windows; // the announcer and the outpost status in place of the game's
             WINDOW_WORK windowWork;
             ISelectWindow* select = faces::SelectWindow(); // the interface's
             ASSERT_NE(select, nullptr);
             CHARACTER_SUMMARY front{};
             select->ArrangeSlots(SELECT_SCENE_MODE_SELECT);
             // A shield and a decoy, both switched on.
             for (const auto& [number, kind] : {std::pair{7200500u, ITEMKIND_SHIELD}, std::pair{7200600u, ITEMKIND_DECOY}})
             {
                 const ITEM_INFO info = MakeItemInfo(number, kind, "toggle");
                 g_pInfoCache->PutItemInfo({reinterpret_cast<const uint8_t*>(&info), ITEM_INFO_SENT_SIZE});
             }
             ITEM_INSTANCE record{};
             record.ItemNum = 7200500;
             CItem shield(record);
             record.ItemNum = 7200600;
             CItem decoy(record);
             // The attack managers are given the addresses of items on this step's stack, while
             // the gear lives on after it. That is why both attacks are set to null once the loop
             // is done.
             g_pMyGear->SetPrimaryAttack(std::make_unique<CAttackManager>(&shield, nullptr, 0.0f, 0));
             g_pMyGear->SetSecondaryAttack(std::make_unique<CAttackManager>(&decoy, nullptr, 0.0f, 0));
             g_pMyGear->GetPrimaryAttack()->m_bToggleOn = 1;
             g_pMyGear->GetSecondaryAttack()->m_bToggleOn = 1;
             ASSERT_EQ(g_pFieldSocketManager->IsConnected(), 1);
             // A duration skill in use, which only the skill cancel of a state change ends.
             static ITEM_INFO definition{};
             definition.ItemNum = 7812031;
             // Writes the skill kind straight into byte 204 of the struct, so this line depends on
             // the layout of ITEM_INFO and has to change with it.
             reinterpret_cast<uint8_t*>(&definition)[204] = SKILL_KIND_DURATION;
             SKILL_RECORD skillRecord;
             skillRecord.ItemNum = 7812031;
             skillRecord.pInfo = &definition;
             CSkillManager& skills = *g_pMyGear->GetSkillManager();
             CSkill* duration = skills.AddSkill(skillRecord);
             CScreenFade& fade = *g_pInterface->m_pScreenFade;
             StaleVisibleObject stale;
             for (const ENTER_CASE& c : cases)
             {
                 SCOPED_TRACE(testing::Message()
                              << c.from << " -> " << c.to << " keep " << c.keepInputMethod);
                 // Entering the starting state runs that state's own enter work, which may clear
                 // the fade, reset timers or cancel the skill. The markers are therefore set after
                 // this line and not before it.
                 app.ChangeGameState(c.from);
                 fade.SetFade(1, 1.0f, 0);
                 fade.Tick(0.25f);
                 app.GetTextInput().EnableIme(-1); // neither on nor off: not switched
                 g_pInterface->ShowOperatorMessage(0, -1, 0);
                 stale.Put();
                 // A tall armour put on after the last layout shows whether the ring is laid out again.
                 std::memset(&front.Appearance[20], 0, 4);
                 select->SetSlot(0, front);
                 // Lays the ring out without the armour, which gives the height to compare with.
                 // The tall armour then goes into the slot while the placement stays, so the
                 // height moves only if the switch itself lays the ring out.
                 select->ArrangeSlotsForState();
                 const int32_t tallArmour = 8050400;
                 std::memcpy(&front.Appearance[20], &tallArmour, 4);
                 select->SetSlot(0, front);
                 g_pMyGear->Landing().SetLandingActive(1);
                 // Listed again only after a cancel has emptied the list, so the skill is not
                 // entered twice.
                 if (skills.GetUsingSkills().empty()) skills.ListUsingSkill(duration);
                 // Read last, so that the effects of the set-up belong to the baseline. When the
                 // starting state is FIELD, for instance, its own outpost reset is already counted
                 // here and does not show as work of the switch.
                 const std::vector<int> before = WorkCounts(stale, windowWork);

                 app.ChangeGameState(c.to, c.keepInputMethod);

                 EXPECT_EQ(app.GetGameState(), c.to);
                 const float alpha = c.fade == Fade::Started ? 1.0f : c.fade == Fade::Cleared ? 0.0f : 0.75f;
                 EXPECT_EQ(app.GetScreenFadeAlpha(), alpha);
                 const int ime = c.ime == Ime::On ? 1 : c.ime == Ime::Off ? 0 : -1;
                 EXPECT_EQ(app.GetTextInput().IsImeEnabled(), ime);
                 EXPECT_EQ(WorkDone(before, WorkCounts(stale, windowWork)), c.work);
             }
             g_pMyGear->SetPrimaryAttack(nullptr);
             g_pMyGear->SetSecondaryAttack(nullptr);
             app.ChangeGameState(GAME_STATE_SELECT);
         }});
}

// The start-up overlay's end opens the select screen with a fade-in.
TEST_F(ClientSteps, IntroOverlayEndsInTheSelectScreen)
{
    // The select screen's graphics options, which count the select screen's restores.
    struct RestoreCountingOptions : CGraphicsOptionWindow
    {
        int* restores = nullptr;
        HRESULT RestoreDeviceObjects() override
        {
            ++*restores;
            return CGraphicsOptionWindow::RestoreDeviceObjects();
        }
    };
    int restores = 0;
    int restoresBefore = 0;
    int framesToSelect = 0;
    std::vector<Step> steps{[](CTestApplication& app)
                            {
                                ASSERT_EQ(app.GetGameState(), GAME_STATE_INTRO);
                                orv::FreezeClock(true);
                                orv::AdvanceClock(100);
                            },
                            [&](CTestApplication& app)
                            {
                                // Every frame from here counts 0.1 s (longer frames hold the
                                // fade): 1 s to appear (10 frames), the hold of 0.15 s (2), then
                                // 1 s to disappear, whose sums of 0.1 leave a residue for an
                                // eleventh frame.
                                app.CreateFadingOverlay(2, 0.15f, 0);
                                auto options = std::make_unique<RestoreCountingOptions>();
                                options->restores = &restores;
                                static_cast<CCharacterSelectWindow*>(g_pInterface->GetSelectWindow())->m_pGraphicsOptionWindow = std::move(options);
                                restoresBefore = restores;
                                orv::AdvanceClock(100);
                            }};
    // Thirty frames leave room beyond the expected 23. If the select state never comes,
    // framesToSelect stays 0 and the last check fails. The frame number is captured by value,
    // because the loop variable is gone by the time the steps run.
    for (int frame = 1; frame <= 30; ++frame)
        steps.push_back(
            [&, frame](CTestApplication& app)
            {
                if (framesToSelect == 0 && app.GetGameState() == GAME_STATE_SELECT)
                {
                    framesToSelect = frame;
                    EXPECT_EQ(app.GetFadingOverlay(), nullptr);
                    EXPECT_EQ(restores, restoresBefore + 1);
                    EXPECT_FLOAT_EQ(app.GetScreenFadeAlpha(), 0.9f) << "started, then ticked by the frame";
                }
                orv::AdvanceClock(100);
            });
    RunSteps(steps);
    // 10 frames to appear, 2 to hold and 11 to disappear.
    EXPECT_EQ(framesToSelect, 23);
}

// Each row marks the sound manager with the test's own values, switches the state and looks
// whether the marks are still there. The two rows without the player's music show that FIELD and
// LOADING do choose music then, so the marks they leave in the rows above are owed to the player's
// music.
TEST_F(ClientSteps, PlayersOwnMusicChangesOnlyForTheClosingAndPictureStates)
{
    struct MUSIC_CASE
    {
        BOOL playersMusic;
        int state;
        bool chosen;
    };
    // States whose music choice leaves a mark on the manager: its music name or its level.
    const MUSIC_CASE cases[] = {
        {TRUE, GAME_STATE_SELECT, false},        {TRUE, GAME_STATE_LOADING, false},
        {TRUE, GAME_STATE_FIELD, false},         {TRUE, GAME_STATE_CITY, false},
        {TRUE, GAME_STATE_CINEMA, false},        {TRUE, GAME_STATE_CHANNEL_SELECT, false},
        {TRUE, GAME_STATE_IMAGE_SEQUENCE, true}, {TRUE, GAME_STATE_QUIT, true},
        {TRUE, GAME_STATE_FINALE, true},
        {FALSE, GAME_STATE_FIELD, true},         {FALSE, GAME_STATE_LOADING, true},
    };
    RunSteps({[&](CTestApplication& app)
              {
                  CSoundManager& sound = *app.GetSoundManager();
                  const auto probe = [&]
                  {
                      std::strcpy(sound.m_szBgmName, "probe.mp3");
                      sound.m_nMusicLevel = -5;
                  };
                  const auto chosen = [&]
                  { return std::strcmp(sound.m_szBgmName, "probe.mp3") != 0 || sound.m_nMusicLevel != -5; };
                  for (const MUSIC_CASE& c : cases)
                  {
                      SCOPED_TRACE(testing::Message()
                                   << "state " << c.state << " own music " << c.playersMusic);
                      CFakeWindows windows;
                      SetFaceAnswer("IMusicPlayerWindow::IsPlaying", c.playersMusic);
                      probe();
                      app.ChangeGameState(c.state);
                      EXPECT_EQ(chosen(), c.chosen);
                  }
                  // Outside the game there is no game main and no player's music.
                  probe();
                  app.ChangeGameState(GAME_STATE_SELECT);
                  EXPECT_STREQ(sound.m_szBgmName, "BGM_SELECT.mp3");
              }});
}

// m_bBgmStarted tells a new choice of music from an unchanged one. The test sets it by hand; a
// switch that picks another track puts it back to false, while a switch to a state with the same
// track leaves it true.
TEST_F(ClientSteps, SelectAndCreateShareTheirMusicAndTheWorldPlaysItsMap)
{
    RunSteps({[&](CTestApplication& app)
              {
                  CSoundManager& sound = *app.GetSoundManager();
                  CFakeWindows windows;
                  app.ChangeGameState(GAME_STATE_INTRO);
                  app.ChangeGameState(GAME_STATE_SELECT);
                  EXPECT_STREQ(sound.m_szBgmName, "BGM_SELECT.mp3");
                  EXPECT_FALSE(sound.m_bBgmStarted);
                  sound.m_bBgmStarted = TRUE; // as the next frame does
                  app.ChangeGameState(GAME_STATE_CREATE);
                  app.ChangeGameState(GAME_STATE_SELECT);
                  EXPECT_TRUE(sound.m_bBgmStarted) << "the select music plays on";

                  app.ChangeGameState(GAME_STATE_LOADING);
                  EXPECT_STREQ(sound.m_szBgmName, "");
                  sound.m_bBgmStarted = TRUE;
                  g_pMyGear->Pilot().Record().MapIndex = 1234; // no map record: music 0
                  app.ChangeGameState(GAME_STATE_FIELD);
                  EXPECT_STREQ(sound.m_szBgmName, "BGM_0.mp3");
                  EXPECT_FALSE(sound.m_bBgmStarted);
                  sound.m_bBgmStarted = TRUE;
                  app.ChangeGameState(GAME_STATE_CITY);
                  EXPECT_TRUE(sound.m_bBgmStarted) << "the same map music plays on";
                  app.ChangeGameState(GAME_STATE_SELECT);
              }});
}

TEST_F(ClientSteps, FieldShowsThePrologueMessageOnceOutsideTheTutorialMap)
{
    RunSteps({[&](CTestApplication& app)
              {
                  // The game main is the fake, the tutorial the application's own.
                  ITutorial* tutorial = app.GetTutorial();
                  ASSERT_NE(tutorial, nullptr);
                  CFakeWindows windows;
                  windows.missions.tutorialFace = tutorial;
                  int firstMessages = 0;
                  const auto firstOperatorMessages = [&]
                  {
                      firstMessages +=
                          FaceCallCount(TakeFaceCallNames(), "IMissionWindows::ShowFirstOperatorMessage");
                      return firstMessages;
                  };
                  tutorial->SetPlayPrologue(1);
                  g_pMyGear->Pilot().Record().MapIndex = 8001;
                  // On map 8001 the message is held back and the flag stays 1, so the prologue is
                  // still due when another map is entered.
                  app.ChangeGameState(GAME_STATE_FIELD);
                  EXPECT_EQ(firstOperatorMessages(), 0);
                  EXPECT_EQ(tutorial->GetPlayPrologue(), 1);

                  g_pMyGear->Pilot().Record().MapIndex = 2001;
                  app.ChangeGameState(GAME_STATE_FIELD);
                  // The second entry finds the flag already 0, so the total stays at 1.
                  app.ChangeGameState(GAME_STATE_FIELD);
                  EXPECT_EQ(firstOperatorMessages(), 1);
                  EXPECT_EQ(tutorial->GetPlayPrologue(), 0);
                  app.ChangeGameState(GAME_STATE_SELECT);
              }});
}

TEST(ClientFrameFade, FrameDrawsTheFadeInEveryStateWhileItLasts)
{
    ClientEnvironment environment;
    auto app = std::make_unique<CTestApplication>();
    ASSERT_EQ(app->Create(), S_OK);
    auto* backend = dynamic_cast<orv::NullBackend*>(&static_cast<orv::Device*>(app->GetDevice())->Backend());
    ASSERT_NE(backend, nullptr);
    // The fade's quad: pre-transformed and coloured, two triangles; nothing else of the frame draws one.
    const auto fadeQuads = [&]
    {
        return std::count_if(backend->draws.begin(), backend->draws.end(),
                             [](const orv::NullBackend::DrawRecord& draw)
                             {
                                 return draw.call.fvf == (D3DFVF_XYZRHW | D3DFVF_DIFFUSE) &&
                                        draw.call.type == D3DPT_TRIANGLESTRIP &&
                                        draw.call.primitiveCount == 2;
                             });
    };
    struct FADE_CASE
    {
        int state;
        bool startFade; // over the state's own enter work
        int quads;
    };
    // The rows build on one another, because the state left behind helps decide what a switch does
    // to the fade. FIELD is entered from LOADING and starts one; SHOP after it clears that one, so
    // nothing is drawn. In the rows with startFade the fade is put over a state that shows none by
    // itself.
    const FADE_CASE cases[] = {
        {GAME_STATE_SELECT, false, 1},        {GAME_STATE_LOADING, false, 0}, {GAME_STATE_LOADING, true, 1},
        {GAME_STATE_FIELD, false, 1},         {GAME_STATE_SHOP, false, 0},    {GAME_STATE_QUIT, true, 1},
        {GAME_STATE_CHANNEL_SELECT, true, 1},
    };
    for (const FADE_CASE& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " fade started " << c.startFade);
        app->ChangeGameState(c.state);
        if (c.startFade) app->StartScreenFade();
        backend->ClearRecords();
        app->Render();
        EXPECT_EQ(fadeQuads(), c.quads);
    }
    SendMessage(app->GetWindow(), WM_CLOSE, 0, 0);
}

TEST(ClientIdleTick, AdvancesTheCraftsTimersOnlyInTheFieldStates)
{
    CClientApplication app;
    CMyGear gear;
    orv::FreezeClock(true);
    FrameTimer(TIMER_START);
    struct IDLE_CASE
    {
        int state;
        int64_t ms;
        int ticks;
    };
    const IDLE_CASE cases[] = {
        {GAME_STATE_FIELD, 250, 1}, {GAME_STATE_SHOP, 250, 1},   {GAME_STATE_FIELD, 0, 0},
        {GAME_STATE_CITY, 250, 0},  {GAME_STATE_SELECT, 250, 0}, {GAME_STATE_LOADING, 250, 0},
    };
    for (const IDLE_CASE& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " after " << c.ms << " ms");
        app.ChangeGameState(c.state);
        gear.GetTimerList() = CUnitTimerList();
        // Reading the elapsed time also restarts its measurement. Without this call the 250 ms of
        // a row whose state does not read the timer could carry over into the next row.
        FrameTimer(TIMER_GETELAPSEDTIME);
        orv::AdvanceClock(c.ms);
        app.OnIdleTick();
        EXPECT_FLOAT_EQ(gear.GetTimerList().m_fClock, c.ticks * 0.25f);
    }
    orv::FreezeClock(false);
}

TEST(ClientFrameStall, CountsOnlyTimeAfterTheLastFrameAndNeverAClockBelowIt)
{
    CClientApplication app;
    orv::FreezeClock(true);
    EXPECT_FALSE(app.IsFrameStalled(0)) << "no frame yet";
    app.RestartFrameClock();
    EXPECT_FALSE(app.IsFrameStalled(0));
    orv::AdvanceClock(30001);
    // The limit itself is still allowed: 30001 ms exceeds 30000 but not 30001.
    EXPECT_TRUE(app.IsFrameStalled(30000));
    EXPECT_FALSE(app.IsFrameStalled(30001));
    // The millisecond clock wraps after 49.7 days: a clock below the last frame is no stall.
    orv::AdvanceClock((int64_t{1} << 32) - 30002);
    EXPECT_FALSE(app.IsFrameStalled(0));
    // The missing millisecond completes the wrap, so the clock ends on the 32-bit value it had at
    // the restart.
    orv::AdvanceClock(1);
    orv::FreezeClock(false);
}

TEST(ClientMoveReport, ReportsTheWeaponAimWhenItsBitsAreSetAndRequestsMayGo)
{
    CClientApplication app;
    struct CountingGear : CMyGear
    {
        int m_nWeaponAimReports = 0;
        void SendWeaponVelocity() override { ++m_nWeaponAimReports; }
    } gear;
    struct AIM_CASE
    {
        uint8_t status;
        BOOL requestsAllowed;
        int reports;
    };
    // The bits 0x01 and 0x08 each bring a report, the upper four bring none. 0x0F with requests
    // off shows that the request switch wins over the aim bits.
    const AIM_CASE cases[] = {
        {0x00, TRUE, 0}, {0x01, TRUE, 1}, {0x08, TRUE, 1}, {0xF0, TRUE, 0}, {0x0F, FALSE, 0}};
    for (const AIM_CASE& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "status " << int(c.status) << " requests " << c.requestsAllowed);
        gear.Targeting().SetWeaponStatus(c.status);
        gear.m_nWeaponAimReports = 0;
        app.GetHandlers().Requests().SetRequestEnable(c.requestsAllowed);
        app.SendMove(0);
        EXPECT_EQ(gear.m_nWeaponAimReports, c.reports);
    }
    g_fBattleCooldown = 0.0f;
}

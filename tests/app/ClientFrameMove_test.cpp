// The frame update's own steps: the music and voice-over, the delayed item operations, the
// interface tick during the tutorial, and the world's work in the field and city states.
#include "ClientStepsFixture.h"
#include "support/TutorialStandIn.h"

#include "engine/Camera.h"
#include "engine/EffectManager.h"
#include "engine/Frustum.h"
#include "world/Scene.h"
#include "engine/SoundManager.h"
#include "engine/TerrainMap.h"
#include "handlers/ItemOperationQueues.h"
#include "handlers/ServerHandlers.h"
#include "interface/Interface.h"
#include "windows/select/CharacterSelectWindow.h"
#include "world/CityPilot.h"
#include "world/MyGear.h"
#include "world/MyGearCinema.h"
#include "world/MyGearInput.h"

#include "support/FakeWindows.h"
#include "support/SoundFixtures.h"

#include <filesystem>
#include <utility>

namespace
{
using Calls = std::vector<std::string>;

// Declared ahead because the recording craft asks for the number of builds, while the frustum that
// counts them is defined further down.
struct RecordingFrustum;
int FrustumBuilds();

// Each records its call with the number of frustum builds seen at that moment.
struct FrameRecordingGear : CMyGear
{
    Calls* calls = nullptr;
    std::vector<float> elapsed;
    std::vector<int> buildsSeen;
    std::vector<bool> visibleListsDerivedSeen;
    // Optional: while it is null, the craft does not sample the visible lists. Only the city test
    // sets it.
    const StaleVisibleObject* stale = nullptr;
    // Records and does not call the base, so the real craft's movement cannot disturb the camera
    // or the lists under test.
    void FrameMove(float dt) override
    {
        calls->push_back("gear");
        elapsed.push_back(dt);
        buildsSeen.push_back(FrustumBuilds());
        // Sampled at the moment of the call. False means that the stale object was still listed,
        // so the visible objects had not yet been derived in this frame.
        if (stale) visibleListsDerivedSeen.push_back(stale->Gone());
    }
};
struct FrameRecordingPilot : CCityPilot
{
    Calls* calls = nullptr;
    void FrameMove(float) override { calls->push_back("pilot"); }
};
struct FrameRecordingTutorial : CTutorialStandIn
{
    Calls* calls = nullptr;
    void Tick(float) override { calls->push_back("tutorial"); }
};
// At each build, tells what the camera did since it was put at rest: the field view grows its
// follow speed ("camera"), the observing view only completes a frame ("observe"), the city turn
// only moves the eye ("turn"). A camera that moved after the build is not seen.
const D3DXVECTOR3 kUnusedEye(-12345.0f, -12345.0f, -12345.0f);
// Both eye positions get a value far from anything the tests use, so a changed eye shows that the
// camera code ran. The desired eye and the pending yaw differ from zero to leave the camera some
// movement to make.
void PutCameraAtRest(CCamera& camera)
{
    camera.m_fFollowSpeed = 0.0f;
    camera.m_vLastEye = kUnusedEye;
    camera.m_vEye = kUnusedEye;
    camera.m_vDesiredEye = D3DXVECTOR3(0.0f, 0.0f, 30.0f);
    camera.m_fPendingYaw = 10.0f;
}
// An exact comparison is right here: an eye that nobody touched still holds the very same numbers.
bool operator!=(const D3DXVECTOR3& a, const D3DXVECTOR3& b)
{
    return a.x != b.x || a.y != b.y || a.z != b.z;
}
struct RecordingFrustum : CFrustum
{
    Calls* calls = nullptr;
    int builds = 0;
    // Adds at most one word for each build. The order of the tests matters: the follow speed is
    // asked first, then the last eye, then the eye, so a view that changes several of them gets
    // the name of the first match. A camera still at rest adds nothing, which is what the cinema
    // case expects. The real build follows, so the rest of the frame has a valid frustum.
    int Build(IDirect3DDevice9* device, float farPlane) override
    {
        ++builds;
        if (g_pCamera->m_fFollowSpeed > 0.0f)
            calls->push_back("camera");
        else if (g_pCamera->m_vLastEye != kUnusedEye)
            calls->push_back("observe");
        else if (g_pCamera->m_vEye != kUnusedEye)
            calls->push_back("turn");
        return CFrustum::Build(device, farPlane);
    }
};
// The cast holds only while WorldStandIns has its own frustum in the scene, so this must not be
// called before it is made or after it is gone.
int FrustumBuilds()
{
    return static_cast<RecordingFrustum*>(g_pScene->m_pFrustum.get())->builds;
}
struct RecordingTerrain : CTerrainMap
{
    std::vector<float> elapsed;
    void TickObjects(float dt) override { elapsed.push_back(dt); }
};

// Puts recording stand-ins in place of the application's own craft, pilot and tutorial, a camera
// at rest and a frustum that reports it, for as long as it lives.
class WorldStandIns
{
public:
    // Saves the application's pointers before the body replaces them. The scene must already
    // exist, so the tests create this object inside a step of the running client and not before.
    WorldStandIns() : m_pGear(g_pMyGear), m_pPilot(g_pCityPilot), m_pCamera(g_pCamera)
    {
        gear.calls = pilot.calls = tutorial.calls = &calls;
        auto frustum = std::make_unique<RecordingFrustum>();
        frustum->calls = &calls;
        // The scene owns its frustum, so ownership of the original moves here and goes back in the
        // destructor, where the recording frustum is deleted by the assignment.
        m_pFrustum = std::exchange(g_pScene->m_pFrustum, std::move(frustum));
        g_pMyGear = &gear;
        g_pCityPilot = &pilot;
        g_pCamera = &camera;
        PutCameraAtRest(camera);
    }
    // Writes into the scene, so this object has to go while the client is still running. The tests
    // therefore reset it in their last step.
    ~WorldStandIns()
    {
        g_pMyGear = m_pGear;
        g_pCityPilot = m_pPilot;
        g_pCamera = m_pCamera;
        g_pScene->m_pFrustum = std::move(m_pFrustum);
    }

    Calls calls;
    FrameRecordingGear gear;
    FrameRecordingPilot pilot;
    FrameRecordingTutorial tutorial;
    CCamera camera;

private:
    // Declared after the tutorial it binds, so it is made later and ends earlier. The binding
    // never refers to a tutorial that is already destroyed.
    ScopedTutorial m_Tutorial{tutorial};
    CMyGear* m_pGear;
    CCityPilot* m_pPilot;
    CCamera* m_pCamera;
    std::unique_ptr<CFrustum> m_pFrustum;
};
} // namespace

// Each step acts, and the next one checks what the frame in between has done. The list of opened
// files grows over the whole test, so each check names everything opened so far.
TEST_F(ClientSteps, VoiceOverPlaysItsFallbackWhenItsFileIsMissing)
{
    ScopedFakeMp3Decoder decoder(60.0);
    // "op_missing" is deliberately not among the written files, which forces the fallback. The
    // other names are the ones that the later steps expect to be opened.
    for (const char* file : {"op_spare.mp3", "py_ctm_llpx1.mp3", "BGM_SELECT.mp3"})
        environment.WriteFile(std::string("Res-Snd/") + file);
    // Keeps only the file names, so the checks do not depend on the directory of the test
    // environment.
    const auto opened = [&]
    {
        Calls names;
        for (const std::string& path : decoder.m_Opened)
            names.push_back(std::filesystem::path(path).filename().string());
        return names;
    };
    const auto voice = [](CTestApplication& app)
    { return std::string(app.GetSoundManager()->m_szVoiceName); };
    // The announcer is the fake's: its record counts the ends of its speech.
    CFakeWindows windows;
    int voiceEnds = 0;
    // Takes the calls recorded since the last look and adds them to a running total, so the
    // expected values are 0 and then 1 and not counts per frame.
    const auto operatorVoiceEnds = [&]
    { return voiceEnds += FaceCallCount(TakeFaceCallNames(), "IOperatorWindow::EndVoice"); };
    RunSteps({
        [&](CTestApplication& app)
        {
            g_pInterface->CreateGameWindows();
            app.RequestVoiceOver("op_missing", "op_spare");
        },
        [&](CTestApplication& app)
        {
            EXPECT_EQ(opened(), Calls{"op_spare.mp3"});
            EXPECT_EQ(voice(app), "op_spare");
            app.RequestVoiceOver("x", "y"); // too short: ignored
        },
        [&](CTestApplication& app)
        {
            EXPECT_EQ(opened(), Calls{"op_spare.mp3"}) << "a playing voice-over goes on";
            app.ChangeGameState(GAME_STATE_LOADING);
            EXPECT_EQ(voice(app), "") << "loading stops the voice-over";
            // Asked for while the map loads, this voice-over is not opened there, yet it is not
            // lost: it is the third file opened below, once the select state runs.
            app.RequestVoiceOver("py_ctm_llpx1", nullptr);
        },
        [&](CTestApplication& app)
        {
            EXPECT_EQ(opened().size(), 1u) << "no voice while a map loads";
            decoder.m_fSeconds = 0.0; // the next files end as soon as they start
            // An account with a pilot: the guide's greeting would take the voice's place.
            CHARACTER_SUMMARY pilot{};
            pilot.CharacterUniqueNumber = 1;
            g_pCharacterSelectWindow->SetSlot(0, pilot);
            app.ChangeGameState(GAME_STATE_SELECT);
        },
        [&](CTestApplication& app)
        {
            EXPECT_EQ(opened(), (Calls{"op_spare.mp3", "BGM_SELECT.mp3", "py_ctm_llpx1.mp3"}))
                << "the music starts on the frame after its choice";
            EXPECT_EQ(voice(app), "py_ctm_llpx1");
            // With a length of zero the file ends at once, but the end is noticed a frame after
            // the start. That is why the name is still set here and empty in the next step.
            EXPECT_EQ(operatorVoiceEnds(), 0);
        },
        [&](CTestApplication& app)
        {
            EXPECT_EQ(operatorVoiceEnds(), 1) << "the operator's speech has ended";
            EXPECT_EQ(voice(app), "");
            EXPECT_TRUE(app.GetSoundManager()->m_bBgmStarted);
        },
    });
}

// The clock is frozen, so the elapsed time is exact: at 200 ms nothing has been sent, at 201 ms
// one batch, and at 1201 ms still one, since the delay does not arm itself again.
TEST_F(ClientSteps, DelayedItemOperationsGoOutOnceAfter201Milliseconds)
{
    RunSteps({
        [](CTestApplication& app)
        {
            orv::FreezeClock(true);
            app.GetHandlers().GetItemOperationQueues().ArmItemOperationDelay();
            orv::AdvanceClock(200);
        },
        [](CTestApplication& app)
        {
            EXPECT_EQ(app.GetHandlers().GetItemOperationQueues().GetItemOperationSendCount(), 0)
                << "200 ms is not yet enough";
            orv::AdvanceClock(1);
        },
        [](CTestApplication& app)
        {
            EXPECT_EQ(app.GetHandlers().GetItemOperationQueues().GetItemOperationSendCount(), 1);
            orv::AdvanceClock(1000);
        },
        [](CTestApplication& app)
        {
            EXPECT_EQ(app.GetHandlers().GetItemOperationQueues().GetItemOperationSendCount(), 1)
                << "disarmed after running";
            orv::AdvanceClock(1); // a frozen clock runs no frame until it moves
        },
    });
}

// In the field, mode 0 ticks the whole interface, mode 1 only the radar and mode 2 neither. On the
// select screen the mode makes no difference.
TEST_F(ClientSteps, TutorialLeavesOnlyTheRadarTickingInTheField)
{
    struct TICK_CASE
    {
        int state;
        int tutorialMode;
        int radarTicks;
        int interfaceTicks;
    };
    const TICK_CASE cases[] = {
        {GAME_STATE_FIELD, 0, 0, 1},
        {GAME_STATE_FIELD, 1, 1, 0},
        {GAME_STATE_FIELD, 2, 0, 0},
        {GAME_STATE_SELECT, 1, 0, 1},
    };
    // The game windows are the fakes, the tutorial the test's own. The interface's ticks show in
    // the field through the announcer's state step, on the select screen through the front pilot's
    // spin.
    CFakeWindows windows;
    CTutorialStandIn tutorial;
    windows.missions.tutorialFace = &tutorial;
    float spin = 0.0f;
    const auto selectSpin = [] { return static_cast<CCharacterSelectWindow*>(g_pInterface->GetSelectWindow())->m_pSelectScene->GetIdleSpin(); };
    std::vector<Step> steps;
    for (const TICK_CASE& c : cases)
    {
        // The steps run only after this loop has ended, so each one copies its case. The other
        // locals are captured by reference and shared between steps.
        steps.push_back(
            [&, c](CTestApplication& app)
            {
                app.ChangeGameState(c.state);
                tutorial.mode = c.tutorialMode;
                spin = selectSpin();
                // Throws away the calls made up to now, including those of the state change, so
                // that the next step counts just the frame in between.
                TakeFaceCalls();
            });
        steps.push_back(
            [&, c](CTestApplication& app)
            {
                SCOPED_TRACE(testing::Message()
                             << "state " << c.state << " tutorial mode " << c.tutorialMode);
                const std::vector<std::string> calls = TakeFaceCallNames();
                EXPECT_EQ(FaceCallCount(calls, "IRadarWindow::Tick"), c.radarTicks);
                // The two signs complement each other: in the field the state step gives 1 and the
                // spin stands still, on the select screen the spin changes and no state step
                // comes. Either way one interface tick adds up to 1.
                EXPECT_EQ(FaceCallCount(calls, "IOperatorWindow::TickState") + (selectSpin() != spin ? 1 : 0),
                          c.interfaceTicks);
                // Returns to the same starting point, so that each case enters its state anew and
                // without a tutorial mode left over.
                tutorial.mode = 0;
                app.ChangeGameState(GAME_STATE_SELECT);
            });
    }
    RunSteps(steps);
}

// Without a world release, a lesson holds the effects in the field and in the shop, but not in the
// city. Mode 2 holds them in the field as well, while mode 0 does so nowhere, even with the
// release at 0.
TEST_F(ClientSteps, RunningLessonHoldsTheFieldsEffectsUnlessItReleasesTheWorld)
{
    struct WORLD_CASE
    {
        int state;
        int tutorialMode;
        int worldRelease;
        int effectWork; // world-effect ticks and effect-manager release steps in one frame
    };
    const WORLD_CASE cases[] = {
        {GAME_STATE_FIELD, 0, 0, 1}, {GAME_STATE_FIELD, 1, 1, 1}, {GAME_STATE_FIELD, 1, 0, 0},
        {GAME_STATE_FIELD, 2, 0, 0}, {GAME_STATE_SHOP, 1, 0, 0},  {GAME_STATE_CITY, 1, 0, 1},
    };
    // Counts through a pointer to a local of the test, because the node that owns the probe also
    // deletes it and the count has to be readable on its own.
    struct CTickProbe : CSceneNode
    {
        int* ticks = nullptr;
        void Tick() override { ++*ticks; }
    };
    CTutorialStandIn tutorial;
    // Held by pointer so that the binding can be made in the first step and dropped in the last,
    // both while the client is running.
    std::unique_ptr<ScopedTutorial> tutorialBinding;
    int ticks = 0, ticksBefore = 0;
    float countdownBefore = 0.0f;
    bool probeAdded = false;
    std::vector<Step> steps;
    for (const WORLD_CASE& c : cases)
    {
        steps.push_back(
            [&, c](CTestApplication& app)
            {
                // Done once for all cases. A probe added for each case would make a single frame
                // count several ticks.
                if (!probeAdded)
                {
                    auto* probe = new CTickProbe; // the node owns it
                    probe->ticks = &ticks;
                    app.GetWorldEffectNode()->AddChild(probe);
                    probeAdded = true;
                    tutorialBinding = std::make_unique<ScopedTutorial>(tutorial);
                }
                app.ChangeGameState(c.state);
                tutorial.mode = c.tutorialMode;
                tutorial.worldRelease = c.worldRelease;
                // Taken after the state change, so the differences in the next step belong to one
                // frame.
                ticksBefore = ticks;
                countdownBefore = app.GetEffectManager()->GetReleaseCountdown();
            });
        steps.push_back(
            [&, c](CTestApplication& app)
            {
                SCOPED_TRACE(testing::Message() << "state " << c.state << " tutorial mode " << c.tutorialMode
                                                << " release " << c.worldRelease);
                EXPECT_EQ(ticks - ticksBefore, c.effectWork);
                // Each release step counts the frame's time off the release period.
                EXPECT_EQ(app.GetEffectManager()->GetReleaseCountdown() < countdownBefore, c.effectWork == 1);
                tutorial.mode = 0;
                tutorial.worldRelease = 1;
                app.ChangeGameState(GAME_STATE_SELECT);
            });
    }
    steps.push_back([&](CTestApplication&) { tutorialBinding.reset(); });
    RunSteps(steps);
}

// Expects the mover first and the camera second. The camera is noticed only inside the frustum
// build, so its word also proves that it moved before the build. In mode 1 the tutorial takes the
// place of craft or pilot while the camera still follows the city setting; mode 2 leaves the craft
// moving. In the cinema the camera code under test stays idle, so only the craft shows.
TEST_F(ClientSteps, FieldMovesTheWorldThenTheCameraThenBuildsTheFrustum)
{
    struct FIELD_CASE
    {
        BOOL cityMode;
        int cinema;
        uint16_t observed;
        int tutorialMode;
        Calls calls;
    };
    const FIELD_CASE cases[] = {
        {FALSE, 0, 0, 0, {"gear", "camera"}},
        {FALSE, 0, 7, 0, {"gear", "observe"}},
        {FALSE, 1, 0, 0, {"gear"}},
        {TRUE, 0, 0, 0, {"pilot", "turn"}},
        {FALSE, 0, 0, 1, {"tutorial", "camera"}},
        {TRUE, 0, 0, 1, {"tutorial", "turn"}},
        {FALSE, 0, 0, 2, {"gear", "camera"}},
    };
    std::unique_ptr<WorldStandIns> world;
    int builds = 0;
    StaleVisibleObject stale;
    std::vector<Step> steps;
    for (const FIELD_CASE& c : cases)
    {
        steps.push_back(
            [&, c](CTestApplication& app)
            {
                if (!world) world = std::make_unique<WorldStandIns>();
                app.ChangeGameState(GAME_STATE_FIELD);
                app.SetCityMode(c.cityMode);
                world->gear.Cinema().m_bCinema = c.cinema;
                world->gear.Input().m_nObservedIndex = c.observed;
                world->tutorial.mode = c.tutorialMode;
                // Cleared after the state and the modes are set, so nothing recorded during the
                // change counts. The camera is then put at rest, and the build count is taken as
                // the base for the next frame.
                world->calls.clear();
                PutCameraAtRest(world->camera);
                builds = FrustumBuilds();
                // Puts a stale object among the visible ones; it disappears when the lists are
                // derived again, which the next step checks.
                stale.Put();
            });
        steps.push_back(
            [&, c](CTestApplication& app)
            {
                SCOPED_TRACE(testing::Message()
                             << "city " << c.cityMode << " cinema " << c.cinema << " observed " << c.observed
                             << " tutorial " << c.tutorialMode);
                EXPECT_EQ(world->calls, c.calls);
                EXPECT_EQ(FrustumBuilds(), builds + 1) << "the camera moves before the frustum is built";
                EXPECT_TRUE(stale.Gone()) << "the visible map objects are derived again";
                app.SetCityMode(FALSE);
                app.ChangeGameState(GAME_STATE_SELECT);
            });
    }
    steps.push_back([&](CTestApplication&) { world.reset(); });
    RunSteps(steps);
}

// The city state works in another order than the field: the frustum comes first, then the craft,
// then the visible objects. The craft's own samples, taken during its call, show where it stands
// between the other two.
TEST_F(ClientSteps, CityFrameBuildsTheFrustumMovesTheCraftThenFindsWhatIsVisible)
{
    std::unique_ptr<WorldStandIns> world;
    std::unique_ptr<RecordingTerrain> terrain;
    int builds = 0;
    StaleVisibleObject stale;
    RunSteps({
        [&](CTestApplication& app)
        {
            world = std::make_unique<WorldStandIns>();
            terrain = std::make_unique<RecordingTerrain>();
            app.ChangeGameState(GAME_STATE_CITY);
            builds = FrustumBuilds();
            stale.Put();
            world->gear.stale = &stale;
            // Gives the frame a time above zero, so the equal times checked below cannot agree
            // merely because both are zero.
            orv::AdvanceClock(100);
        },
        [&](CTestApplication& app)
        {
            // Neither the pilot nor a camera word appears: the camera is still at rest when the
            // frustum is built.
            EXPECT_EQ(world->calls, Calls{"gear"});
            EXPECT_EQ(world->gear.buildsSeen, std::vector<int>{builds + 1});
            EXPECT_EQ(world->gear.visibleListsDerivedSeen, std::vector<bool>{false})
                << "the craft moves before the visible map objects are derived";
            EXPECT_TRUE(stale.Gone());
            // Comparing whole lists also checks the number of calls: one terrain tick for the one
            // craft movement, with the same time.
            EXPECT_EQ(terrain->elapsed, world->gear.elapsed) << "the terrain advances by the same time";
            EXPECT_GT(terrain->elapsed.at(0), 0.0f);
            app.ChangeGameState(GAME_STATE_SELECT);
            terrain.reset();
            world.reset();
        },
    });
}

/*
 * Checks the order in which the client application builds, starts, stops and destroys its parts.
 * Steps reported through the application step hook and phase marks pushed by a derived application
 * land in one shared list, so each phase's work follows its own mark. One test compares that whole
 * list with a written-out expected order, another looks at the tail left when an application is
 * cleaned up without being created, and the last makes the device set-up fail and checks what is
 * released. The hook has to be in place before the application is constructed, because the
 * constructor already reports steps.
 */
#include "ClientTestSupport.h"

#include "data/OptionRecords.h"
#include "engine/Camera.h"
#include "world/Scene.h"
#include "faces/Faces.h"
#include "faces/MissionWindows.h"
#include "platform/MessageBox.h"
#include "interface/Interface.h"
#include "windows/tutorial/Tutorial.h"
#include "world/MyGear.h"
#include "world/Scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using Steps = std::vector<std::string>;

// Marks where each of the frame's operations begins in the recorded steps.
class CPhaseApplication : public CClientApplication
{
public:
    // The base constructor runs first, and its steps reach the list through the hook, not through
    // m_Steps. The launcher fields are set here so that they are in place before a test calls
    // Create().
    explicit CPhaseApplication(Steps& steps) : m_Steps(steps) { SetLauncherFields(LoopbackLauncherFields()); }
    HRESULT OneTimeSceneInit() override
    {
        Mark("OneTimeSceneInit");
        return CClientApplication::OneTimeSceneInit();
    }
    HRESULT InitDeviceObjects() override
    {
        Mark("InitDeviceObjects");
        return CClientApplication::InitDeviceObjects();
    }
    HRESULT RestoreDeviceObjects() override
    {
        Mark("RestoreDeviceObjects");
        return CClientApplication::RestoreDeviceObjects();
    }
    HRESULT InvalidateDeviceObjects() override
    {
        Mark("InvalidateDeviceObjects");
        return CClientApplication::InvalidateDeviceObjects();
    }
    HRESULT DeleteDeviceObjects() override
    {
        Mark("DeleteDeviceObjects");
        return CClientApplication::DeleteDeviceObjects();
    }
    HRESULT FinalCleanup() override
    {
        Mark("FinalCleanup");
        return CClientApplication::FinalCleanup();
    }

private:
    // The "== " prefix keeps a phase name apart from the reported steps around it. Each override
    // marks before it calls the base, so a phase with no steps still shows, and its steps come
    // after the mark.
    void Mark(const char* name) { m_Steps.push_back(std::string("== ") + name); }
    // Refers to the fixture's list, which therefore has to outlive the application. The hook
    // writes to the same list, and that is what interleaves marks and steps in their true order.
    Steps& m_Steps;
};

void Append(Steps& steps, std::initializer_list<const char*> more)
{
    steps.insert(steps.end(), more.begin(), more.end());
}

// Builds the full life of one application in order. The first and last groups belong to no phase:
// they come from the constructor and the destructor.
Steps ExpectedSteps()
{
    Steps steps;
    Append(steps, {"start socket library", "create CGlowEffect", "create CTutorial",
                   "create CArenaManager", "create CInfoDumper", "create CWorldRankManager"});
    Append(steps, {"== OneTimeSceneInit",
                   "create default font",
                   "create CKeyboard",
                   "create CCamera",
                   "create CUnitModelSet",
                   "create CPilotModelSet",
                   "create CMyGear",
                   "create CCityPilot",
                   "create CMessageList",
                   "create CFieldSocketManager",
                   "create CIMSocketManager",
                   "allocate option records",
                   "create CInterface",
                   "load joystick configuration",
                   "create world-effect node",
                   "start timers",
                   "create CWordFilter",
                   "create CInfoCache",
                   "create CSoundManager",
                   "create CScene",
                   "init CScene"});
    Append(steps,
           {"== InitDeviceObjects", "create fading overlay", "create CEffectManager", "init CEffectManager",
            "init default font", "init CUnitModelSet", "init CPilotModelSet", "init CMyGear", "init CCityPilot", "create select window", "init CMessageList", "create CQuestManager",
            "init CInterface", "connect servers", "init CGlowEffect", "create overlay fonts"});
    Append(steps,
           {"== RestoreDeviceObjects", "restore fading overlay", "create death tint",
            "restore CEffectManager", "restore CScene", "restore default font", "restore CUnitModelSet",
            "restore CPilotModelSet", "restore CMyGear", "restore CCityPilot", "restore CMessageList",
            "restore guild marks", "restore CInterface", "restore CGlowEffect", "restore overlay fonts"});
    Append(steps, {"== InvalidateDeviceObjects", "invalidate fading overlay", "invalidate default font",
                   "invalidate CUnitModelSet", "invalidate CPilotModelSet", "invalidate CMyGear",
                   "invalidate CCityPilot", "invalidate CMessageList", "release death tint",
                   "invalidate CEffectManager", "invalidate CScene", "invalidate CInterface", "invalidate guild marks",
                   "invalidate CGlowEffect", "invalidate overlay fonts"});
    Append(steps, {"== DeleteDeviceObjects", "save quick slots", "delete fading overlay",
                   "delete device objects of default font", "delete device objects of CUnitModelSet",
                   "delete device objects of CPilotModelSet", "delete device objects of CCityPilot",
                   "delete device objects of CMyGear", "delete device objects of CScene", "delete CScene",
                   "delete device objects of CMessageList", "send voice quit", "delete device objects of CInterface",
                   "delete CInterface", "delete device objects of CEffectManager", "delete CEffectManager",
                   "delete CSoundManager", "delete device objects of CGlowEffect"});
    // Each overlay font is released and deleted before the next one, so the pair repeats
    // IME_OVERLAY_FONT_COUNT times instead of forming two separate runs.
    for (int i = 0; i < IME_OVERLAY_FONT_COUNT; ++i)
        Append(steps, {"delete device objects of overlay font", "delete overlay font"});
    Append(steps, {"== FinalCleanup", "delete default font", "delete CKeyboard", "delete CCamera",
                   "delete CMessageList", "close CFieldSocketManager", "delete CFieldSocketManager",
                   "close CIMSocketManager", "delete CIMSocketManager",
                   "delete CCityPilot", "delete world-effect node", "kill timers", "free option records",
                   "delete CUnitModelSet", "delete CPilotModelSet", "delete CMyGear", "delete CWordFilter",
                   "delete word-list archive", "release cache records", "delete CInfoCache",
                   "delete CQuestManager"});
    // These six steps come after the last phase, from the destructor. The test without set-up
    // expects the same six at the end of its list, so a change to the destructor's order has to be
    // made in both places.
    Append(steps, {"delete CInfoDumper", "delete CArenaManager", "stop socket library", "delete CGlowEffect",
                   "delete CTutorial", "delete CWorldRankManager"});
    return steps;
}

class ApplicationLifecycle : public testing::Test
{
protected:
    void SetUp() override
    {
        // The step arrives as a view, so it is copied into a string before the reporter's text can
        // go away.
        orv::SetAppStepHook([this](std::string_view step) { m_Steps.emplace_back(step); });
    }
    // The installed hook captures this fixture, so it is removed before the fixture is destroyed.
    // A later step would otherwise write into a dead list.
    void TearDown() override { orv::SetAppStepHook({}); }

    ClientEnvironment m_Environment;
    Steps m_Steps;
};

} // namespace

TEST_F(ApplicationLifecycle, SetUpAndTearDownFollowTheOrderOfTheApplication)
{
    // Held by pointer so that the test can choose the moment of destruction and still check the
    // globals and the recorded steps afterwards.
    auto app = std::make_unique<CPhaseApplication>(m_Steps);
    EXPECT_EQ(g_pApp, app.get());
    EXPECT_EQ(app->GetGameState(), GAME_STATE_INTRO);
    EXPECT_NE(faces::Window<&IMissionWindows::Tutorial>(), nullptr) << "the tutorial lives as long as the application";

    ASSERT_EQ(app->Create(), S_OK);
    EXPECT_NE(g_pScene, nullptr);
    EXPECT_NE(g_pInterface, nullptr);
    EXPECT_NE(g_pCamera, nullptr);
    EXPECT_NE(g_pMyGear, nullptr);
    EXPECT_EQ(g_pD3DDevice, app->GetDevice());
    ASSERT_NE(g_pSystemOption, nullptr);
    EXPECT_EQ(g_pSystemOption->nBrightness, 0);
    EXPECT_EQ(app->GetFontFaceName(), "Tahoma");

    // SendMessage returns only after the window procedure has handled the message, so the checks
    // below can follow directly. They expect the device phases and the final cleanup to be
    // finished by then, while the application object itself is still alive.
    SendMessage(app->GetWindow(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(app->GetWindow()));
    EXPECT_EQ(g_pScene, nullptr);
    EXPECT_EQ(g_pInterface, nullptr);
    EXPECT_EQ(g_pMyGear, nullptr);
    EXPECT_EQ(g_pSystemOption, nullptr);
    EXPECT_EQ(g_pGameOptionTable, nullptr);
    EXPECT_EQ(g_pD3DDevice, nullptr);

    // The application pointer and the tutorial go only with the object itself, not with its
    // window. The list is compared after this point because the destructor adds the last six
    // steps.
    app.reset();
    EXPECT_EQ(g_pApp, nullptr);
    EXPECT_EQ(faces::Window<&IMissionWindows::Tutorial>(), nullptr);
    EXPECT_EQ(m_Steps, ExpectedSteps());
}

// Create() is never called here, so the cleanup meets an application that has only been
// constructed.
TEST_F(ApplicationLifecycle, TearDownWithoutSetUpReleasesWhatTheConstructorMade)
{
    auto app = std::make_unique<CPhaseApplication>(m_Steps);
    app->Cleanup3DEnvironment();
    app.reset();
    // Looks just at the six steps of the destructor. What the cleanup itself reports before them
    // is left open.
    const Steps tail(m_Steps.end() - 6, m_Steps.end());
    EXPECT_EQ(tail, (Steps{"delete CInfoDumper", "delete CArenaManager", "stop socket library",
                           "delete CGlowEffect", "delete CTutorial",
                           "delete CWorldRankManager"}));
}

namespace
{
// Fails the first restore and passes later ones on to the base. The failure therefore comes after
// the one-time and device initialization, when there is already something to release.
class CFirstRestoreFails : public CClientApplication
{
public:
    HRESULT RestoreDeviceObjects() override
    {
        if (m_nRestores++ == 0) return E_FAIL;
        return CClientApplication::RestoreDeviceObjects();
    }

private:
    int m_nRestores = 0;
};
} // namespace

TEST_F(ApplicationLifecycle, FailedDeviceSetUpEndsCreateAndReleasesEverything)
{
    std::vector<std::string> boxes;
    // Collects the text and answers IDOK in place of a real box, which would wait for a user. The
    // hook captures the local list by reference, so it is removed again before the test ends.
    orv::SetMessageBoxHook(
        [&](std::string_view text, std::string_view, UINT)
        {
            boxes.emplace_back(text);
            return IDOK;
        });
    auto app = std::make_unique<CFirstRestoreFails>();
    EXPECT_TRUE(FAILED(app->Create()));
    orv::SetMessageBoxHook({});
    // An assertion and not an expectation, because the next line reads the first element.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Generic application error. Enable\ndebug output for detailed information."
                        "\n\nHalvorkin will now exit.");
    // The application object still exists here, so these checks show that Create() itself released
    // everything on failure, without help from the destructor.
    EXPECT_EQ(app->GetDevice(), nullptr);
    EXPECT_FALSE(IsWindow(app->GetWindow()));
    EXPECT_EQ(g_pScene, nullptr);
    EXPECT_EQ(g_pInterface, nullptr);
    EXPECT_EQ(g_pSystemOption, nullptr);
}

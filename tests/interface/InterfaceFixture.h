#pragma once
// The interface manager on its own: an application object that is never created (its game state,
// frame time and screen size set by the test), the option records it allocates, the own craft,
// and a scratch content folder for the settings files.

#include "app/ClientApplication.h"
#include "core/FileReplace.h"
#include "data/OptionRecords.h"
#include "platform/ContentPath.h"
#include "support/ScratchDir.h"
#include "interface/Interface.h"
#include "ui/SettingsFile.h"
#include "world/MyGear.h"

#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class CInterfaceTestApp : public CClientApplication
{
public:
    void SetElapsed(float seconds) { m_fElapsedTime = seconds; }
    // One frame of that many milliseconds on the frozen clock (orv::FreezeClock), whose frame time
    // the windows' ticks read.
    void StepFrame(DWORD ms)
    {
        orv::AdvanceClock(ms);
        UpdateFrameTime();
    }
    void SetScreen(UINT width, UINT height)
    {
        m_d3dsdBackBuffer.Width = width;
        m_d3dsdBackBuffer.Height = height;
        m_dwCreationWidth = width;
        m_dwCreationHeight = height;
    }
    // A subsystem test gives an application that was never set up its message list (not owned:
    // the test keeps it and sets null before it goes).
    void SetMessageList(CMessageList* list) { m_pMessageList = list; }
    void SetSoundManager(CSoundManager* sound) { m_pSoundManager = sound; }
    // The handlers' field connection; the test keeps it and sets null before it goes.
    void SetFieldSocketManager(CFieldSocketManager* field) { m_pFieldSocketManager = field; }
    // What the handlers reach through the application, for tests that dispatch server messages to
    // the real windows; the test keeps both and sets null before they go.
    void SetInterface(CInterface* ui) { m_pInterface = ui; }
    void SetQuestManager(CQuestManager* quests) { m_pQuestManager = quests; }
    // The device the windows draw with, for picture tests.
    void SetDevice(IDirect3DDevice9* device) { m_pd3dDevice = g_pD3DDevice = device; }
    void SetGraphicsClass(int graphicsClass)
    {
        LAUNCHER_FIELDS fields = GetLauncherFields();
        fields.nGraphicsClass = graphicsClass;
        SetLauncherFields(fields);
    }
};

// The lParam of a mouse message at (x, y) of the client area.
inline LPARAM Point(int x, int y)
{
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

class InterfaceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        orv::SetContentDir(dir.path().string());
        app.SetScreen(1024, 768);
        g_pGameOptionTable = options.data();
        app.GetDefaultOptions(g_pGameOptionTable);
        SetDefaultJoystickOption(&joystick);
        g_pJoystickOption = &joystick;
        g_pSystemOption = &system;
        g_pCharacterEnv = &env;
    }
    void TearDown() override
    {
        ui.reset();
        g_pGameOptionTable = nullptr;
        g_pJoystickOption = nullptr;
        g_pSystemOption = nullptr;
        g_pCharacterEnv = nullptr;
        orv::SetFileReplaceHook({});
        orv::SetContentDir("");
    }
    std::string Read(const char* name) const
    {
        const std::vector<uint8_t> bytes = ScratchDir::readFile(dir.path() / name);
        return {bytes.begin(), bytes.end()};
    }
    void Write(const char* name, const std::string& text) const
    {
        dir.writeFile(name, std::vector<uint8_t>(text.begin(), text.end()));
    }

    ScratchDir dir;
    CInterfaceTestApp app;
    CMyGear gear;
    std::array<int32_t, GAME_OPTION_COUNT> options{};
    JOYSTICK_OPTION joystick{};
    SYSTEM_OPTION system{};
    CHARACTER_ENV env{};
    std::unique_ptr<CInterface> ui = std::make_unique<CInterface>();
};

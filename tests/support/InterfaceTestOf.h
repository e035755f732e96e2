#pragma once
// The interface manager on its own, over an application object of the test's choice (the fakes of
// the application's services, or a whole application for the tests above the interface): its
// screen size set by the test, the option records it allocates, the own craft, and a scratch
// content folder for the settings files.

#include "core/FileReplace.h"
#include "data/OptionRecords.h"
#include "platform/ContentPath.h"
#include "support/ScratchDir.h"
#include "interface/Interface.h"
#include "ui/SettingsFile.h"
#include "world/MyGear.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

// The lParam of a mouse message at (x, y) of the client area.
inline LPARAM Point(int x, int y)
{
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

template <class App>
class InterfaceTestOf : public testing::Test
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
    App app;
    CMyGear gear;
    std::array<int32_t, GAME_OPTION_COUNT> options{};
    JOYSTICK_OPTION joystick{};
    SYSTEM_OPTION system{};
    CHARACTER_ENV env{};
    std::unique_ptr<CInterface> ui = std::make_unique<CInterface>();
};

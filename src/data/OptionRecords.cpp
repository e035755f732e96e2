#include "data/OptionRecords.h"

#include <cstdio>
#include <cstring>

// The application owns the tables (made at its start, deleted at its end); null before and after.
int32_t* g_pGameOptionTable = nullptr;
JOYSTICK_OPTION* g_pJoystickOption = nullptr;
SYSTEM_OPTION* g_pSystemOption = nullptr;
CHARACTER_ENV* g_pCharacterEnv = nullptr;

namespace
{
constexpr int32_t kDefaultSwitches[GAME_OPTION_SWITCH_COUNT] = {
    1, // duel requests
    1, // formation battle requests
    1, // guild battle requests
    1, // whispers
    1, // formation invitations ask
    1, // guild invitations ask
    1, // trade requests ask
    0, 0, 0, 0,
    0, // confine the cursor
    1, // filter banned words
};
constexpr const char* kDefaultKeyFileName = "joystick.joy";
constexpr int kDefaultJoystickOptionWord = 2;
} // namespace

void SetDefaultGameOptions(int32_t* table, float screenWidth, float screenHeight)
{
    std::memset(table, 0, GAME_OPTION_COUNT * sizeof(int32_t));
    std::memcpy(table, kDefaultSwitches, sizeof(kDefaultSwitches));
    OPTION_LAYOUT_BLOCK layout{};
    layout.fScreenWidth = screenWidth;
    layout.fScreenHeight = screenHeight;
    std::memcpy(&table[GAME_OPTION_LAYOUT_A], &layout, sizeof(layout));
}

void SetDefaultJoystickOption(JOYSTICK_OPTION* option)
{
    *option = {};
    option->bJoystickEnabled = 1;
    option->bForceFeedbackEnabled = 1;
    option->nOptionWord = kDefaultJoystickOptionWord;
    std::snprintf(option->szKeyFileName, sizeof(option->szKeyFileName), "%s", kDefaultKeyFileName);
}

#pragma once
// The option records that the application allocates before the interface loads the settings
// into them, published through global pointers for every window that reads an option.
// Their fields are named by the settings code; here they are only their exact sizes.

#include <cstdint>

constexpr int GAME_OPTION_COUNT = 25;

struct SYSTEM_OPTION
{
    int32_t words[35]; // "option.sys"
};
static_assert(sizeof(SYSTEM_OPTION) == 140);

struct CHARACTER_ENV
{
    uint8_t bytes[368]; // the quick-slot record of the character
};
static_assert(sizeof(CHARACTER_ENV) == 368);

struct JOYSTICK_OPTION
{
    uint8_t bytes[532];
};
static_assert(sizeof(JOYSTICK_OPTION) == 532);

extern int32_t* g_pGameOptionTable; // GAME_OPTION_COUNT entries
extern JOYSTICK_OPTION* g_pJoystickOption;
extern SYSTEM_OPTION* g_pSystemOption;
extern CHARACTER_ENV* g_pCharacterEnv;

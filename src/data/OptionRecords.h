#pragma once
// The option records that the application allocates before the interface loads the settings
// into them, published through global pointers for every window that reads an option.
// The settings code names the fields of the settings and quick-slot records; here they are only
// their exact sizes.

#include <cstddef>
#include <cstdint>

constexpr int GAME_OPTION_COUNT = 25;

// "option.sys"; the words without a name here are carried as the settings code stores them.
struct SYSTEM_OPTION
{
    int32_t nBrightness;       // 0: steps of 0.05 added to the sun's ambient light
    int32_t nViewDistance;     // 4: steps of a ninth of the view range
    int32_t words8[2];         // 8
    int32_t nShadow;           // 16: shadows of monsters (> 0), other craft and map objects (!= 0)
    int32_t word20;            // 20
    int32_t nHideObjectKind10; // 24: non-zero hides map objects of kind 10
    int32_t nGlowLevel;        // 28: 0 switches the glow pass off
    int32_t nBlurLevel;        // 32: 0 switches the blur pass off
    int32_t nViewMode;         // 36: 0 outside view, 1 cockpit view
    int32_t nEffectVolume;     // 40: hundredths of a decibel, -10000 to 0
    int32_t nMusicLevel;       // 44: 0 to 100
    int32_t words48[23];       // 48
};
static_assert(sizeof(SYSTEM_OPTION) == 140);
static_assert(offsetof(SYSTEM_OPTION, nShadow) == 16 && offsetof(SYSTEM_OPTION, nHideObjectKind10) == 24);
static_assert(offsetof(SYSTEM_OPTION, nGlowLevel) == 28 && offsetof(SYSTEM_OPTION, nBlurLevel) == 32);
static_assert(offsetof(SYSTEM_OPTION, nViewMode) == 36 && offsetof(SYSTEM_OPTION, nMusicLevel) == 44);

struct CHARACTER_ENV
{
    uint8_t bytes[368]; // the quick-slot record of the character
};
static_assert(sizeof(CHARACTER_ENV) == 368);

constexpr int JOYSTICK_OPTION_NAME_SIZE = 260;

// The joystick configuration: which controller, whether it and its forces are used, and the
// file of its key bindings.
struct JOYSTICK_OPTION
{
    int32_t bJoystickEnabled;
    char szDeviceName[JOYSTICK_OPTION_NAME_SIZE]; // empty: any controller
    int32_t bForceFeedbackEnabled;
    int32_t nOptionWord;
    char szKeyFileName[JOYSTICK_OPTION_NAME_SIZE];
};
static_assert(sizeof(JOYSTICK_OPTION) == 532);
static_assert(offsetof(JOYSTICK_OPTION, szDeviceName) == 4);
static_assert(offsetof(JOYSTICK_OPTION, bForceFeedbackEnabled) == 264);
static_assert(offsetof(JOYSTICK_OPTION, nOptionWord) == 268);
static_assert(offsetof(JOYSTICK_OPTION, szKeyFileName) == 272);

// Game option entries 13..18 (block A) and 19..24 (block B): window layouts saved with the
// screen size they were saved at.
struct OPTION_LAYOUT_BLOCK
{
    float fValues[4];
    float fScreenWidth;
    float fScreenHeight;
};
static_assert(sizeof(OPTION_LAYOUT_BLOCK) == 24);
constexpr int GAME_OPTION_LAYOUT_A = 13;
constexpr int GAME_OPTION_LAYOUT_B = 19;
// Entries 0..12 are the switches that GetOption answers.
constexpr int GAME_OPTION_SWITCH_COUNT = 13;

// The defaults every run starts from before the settings are read.
void SetDefaultGameOptions(int32_t* table, float screenWidth, float screenHeight);
void SetDefaultJoystickOption(JOYSTICK_OPTION* option);

extern int32_t* g_pGameOptionTable; // GAME_OPTION_COUNT entries
extern JOYSTICK_OPTION* g_pJoystickOption;
extern SYSTEM_OPTION* g_pSystemOption;
extern CHARACTER_ENV* g_pCharacterEnv;

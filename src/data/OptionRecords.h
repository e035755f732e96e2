#pragma once
// The option records that the application allocates before the interface loads the settings
// into them, published through global pointers for every window that reads an option.
// The settings code names the fields of the settings and quick-slot records; here they are only
// their exact sizes.

#include <cstddef>
#include <cstdint>

constexpr int GAME_OPTION_COUNT = 25;

constexpr int CHAT_FILTER_COUNT = 12;

// "option.sys", read and written whole; the words without a name are kept as they were read.
struct SYSTEM_OPTION
{
    int32_t nBrightness;        // 0: -4..5, steps of 0.05 added to the sun's ambient light
    int32_t nViewDistance;      // 4: 0..9, steps of a ninth of the view range
    int32_t nDetailLevel;       // 8: 0..9
    int32_t word12;             // 12
    int32_t nShadow;            // 16: 0..9, shadows of monsters (> 0), other craft and map objects (!= 0)
    int32_t nUnitDetailRange;   // 20: 0..9, other craft nearer than a ninth of 1000 per step in full detail
    int32_t nHideObjectKind10;  // 24: 0 or 1, fewer effects; non-zero hides map objects of kind 10
    int32_t nGlowLevel;         // 28: 0..9, 0 switches the glow pass off
    int32_t nBlurLevel;         // 32: 0..9, 0 switches the blur pass off
    int32_t nViewMode;          // 36: 0 outside view, 1 cockpit view
    int32_t nEffectVolume;      // 40: hundredths of a decibel, -10000 to 0
    int32_t nMusicLevel;        // 44: 0 to 100
    int32_t nMouseFlightOff;    // 48: not 0 keeps the mouse from steering the craft
    int32_t nChatFilters[CHAT_FILTER_COUNT]; // 52: the chat window's line filters, 0 or 1
    int32_t nMirrorMouseX;      // 100: 0 after every start
    int32_t nMirrorMouseY;      // 104: 0 or 1
    int32_t nAutoLevel;         // 108: 1 levels the craft every frame, 0 only while not turning
    int32_t nFlightOptionB;     // 112: 0 or 1
    int32_t nShowMusicPlayer;   // 116: 0 or 1
    int32_t words120[5];        // 120
};
static_assert(sizeof(SYSTEM_OPTION) == 140);
static_assert(offsetof(SYSTEM_OPTION, nShadow) == 16 && offsetof(SYSTEM_OPTION, nHideObjectKind10) == 24);
static_assert(offsetof(SYSTEM_OPTION, nGlowLevel) == 28 && offsetof(SYSTEM_OPTION, nBlurLevel) == 32);
static_assert(offsetof(SYSTEM_OPTION, nViewMode) == 36 && offsetof(SYSTEM_OPTION, nMusicLevel) == 44);
static_assert(offsetof(SYSTEM_OPTION, nChatFilters) == 52 && offsetof(SYSTEM_OPTION, nMirrorMouseX) == 100);
static_assert(offsetof(SYSTEM_OPTION, nShowMusicPlayer) == 116 && offsetof(SYSTEM_OPTION, words120) == 120);

constexpr int QUICK_SLOT_ROWS = 3;
constexpr int QUICK_SLOTS_PER_ROW = 10;

// The per-character record; only its first word is kept in "%u.env".
struct CHARACTER_ENV
{
    int32_t bHelpWindow; // the game main's help window on (1) or off
    int32_t word4;
    int64_t nQuickSlotUniqueNumbers[QUICK_SLOT_ROWS * QUICK_SLOTS_PER_ROW]; // 8
    int32_t nQuickSlotItems[QUICK_SLOT_ROWS][QUICK_SLOTS_PER_ROW];          // 248: item numbers
};
static_assert(sizeof(CHARACTER_ENV) == 368);
static_assert(offsetof(CHARACTER_ENV, nQuickSlotUniqueNumbers) == 8 && offsetof(CHARACTER_ENV, nQuickSlotItems) == 248);

constexpr int JOYSTICK_OPTION_NAME_SIZE = 260;

// The joystick configuration: which controller, whether it and its forces are used, and the
// file of its key bindings.
struct JOYSTICK_OPTION
{
    int32_t bJoystickEnabled;
    char szDeviceName[JOYSTICK_OPTION_NAME_SIZE]; // empty: none chosen yet, none opened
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

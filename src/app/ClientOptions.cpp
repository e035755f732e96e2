// The option tables the whole client reads: the game options with their two saved window
// layouts, and the joystick configuration's switches.
#include "app/ClientApplication.h"

#include "data/OptionRecords.h"
#include "engine/ForceFeedback.h"

#include <cstdio>
#include <cstring>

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

void CopyLayout(OPTION_LAYOUT_BLOCK* out, int first)
{
    if (g_pGameOptionTable == nullptr)
        *out = {};
    else
        std::memcpy(out, &g_pGameOptionTable[first], sizeof(*out));
}

void StoreLayout(const OPTION_LAYOUT_BLOCK* in, int first)
{
    if (g_pGameOptionTable) std::memcpy(&g_pGameOptionTable[first], in, sizeof(*in));
}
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

void CClientApplication::GetDefaultOptions(int32_t* table) const
{
    SetDefaultGameOptions(table, static_cast<float>(m_dwCreationWidth), static_cast<float>(m_dwCreationHeight));
}

int CClientApplication::GetOption(int index) const
{
    if (g_pGameOptionTable == nullptr || index < 0 || index >= GAME_OPTION_SWITCH_COUNT) return 0;
    return g_pGameOptionTable[index];
}

void CClientApplication::GetLayoutBlockA(OPTION_LAYOUT_BLOCK* out) const
{
    CopyLayout(out, GAME_OPTION_LAYOUT_A);
}

void CClientApplication::SetLayoutBlockA(const OPTION_LAYOUT_BLOCK* in)
{
    StoreLayout(in, GAME_OPTION_LAYOUT_A);
}

void CClientApplication::GetLayoutBlockB(OPTION_LAYOUT_BLOCK* out) const
{
    CopyLayout(out, GAME_OPTION_LAYOUT_B);
}

void CClientApplication::SetLayoutBlockB(const OPTION_LAYOUT_BLOCK* in)
{
    StoreLayout(in, GAME_OPTION_LAYOUT_B);
}

int CClientApplication::IsJoystickEnabled() const
{
    return g_pJoystickOption ? g_pJoystickOption->bJoystickEnabled : 0;
}

void CClientApplication::SetJoystickEnabled(int value)
{
    if (g_pJoystickOption) g_pJoystickOption->bJoystickEnabled = value;
}

int CClientApplication::IsForceFeedbackEnabled() const
{
    return g_pJoystickOption ? g_pJoystickOption->bForceFeedbackEnabled : 0;
}

void CClientApplication::SetForceFeedbackEnabled(int value)
{
    if (g_pJoystickOption == nullptr) return;
    g_pJoystickOption->bForceFeedbackEnabled = value;
    if (value && m_pForceFeedback) m_pForceFeedback->SetRestartPending(1);
}

// The option tables the whole client reads: the game options with their two saved window
// layouts, and the joystick configuration's switches.
#include "app/ClientApplication.h"

#include "data/OptionRecords.h"
#include "engine/ForceFeedback.h"

#include <cstring>

namespace
{
// Copies as many bytes as the block holds, starting at entry first, so the table must reach that
// far beyond it. Without a table the block is zeroed, and the caller never reads uninitialised
// values.
void CopyLayout(OPTION_LAYOUT_BLOCK* out, int first)
{
    if (g_pGameOptionTable == nullptr)
        *out = {};
    else
        std::memcpy(out, &g_pGameOptionTable[first], sizeof(*out));
}

// The counterpart of CopyLayout, with the same demand on first. Without a table the layout is
// dropped silently.
void StoreLayout(const OPTION_LAYOUT_BLOCK* in, int first)
{
    if (g_pGameOptionTable) std::memcpy(&g_pGameOptionTable[first], in, sizeof(*in));
}
} // namespace

void CClientApplication::GetDefaultOptions(int32_t* table) const
{
    SetDefaultGameOptions(table, static_cast<float>(m_dwCreationWidth), static_cast<float>(m_dwCreationHeight));
}

// Valid indices run from 0 to GAME_OPTION_SWITCH_COUNT - 1. Both -1 and the count itself give 0,
// so a 0 does not tell an option that is off from a bad index or a missing table.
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

// Switching on also asks the device for a restart, as the stored flag alone would not start it.
// Switching off only changes the record.
void CClientApplication::SetForceFeedbackEnabled(int value)
{
    if (g_pJoystickOption == nullptr) return;
    g_pJoystickOption->bForceFeedbackEnabled = value;
    if (CForceFeedback* forces = GetForceFeedbackDevice(); value && forces) forces->SetRestartPending(1);
}

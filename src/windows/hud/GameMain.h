#pragma once
// The in-game main window: the HUD and the windows of the game, null outside the game.
// Least form until the in-game interface is built: its message boxes.

#include "ui/MessageBoxManager.h"

class CGameMain;
inline CGameMain* g_pGameMain = nullptr;

class CGameMain
{
public:
    CGameMain() { g_pGameMain = this; }
    virtual ~CGameMain()
    {
        if (g_pGameMain == this) g_pGameMain = nullptr;
    }

    CMessageBoxManager m_MessageBoxManager;

    // Whether the joystick setup window exists and is shown.
    BOOL IsJoystickSetupOpen() const { return m_bJoystickSetupOpen; }
    BOOL m_bJoystickSetupOpen = FALSE;
};

#pragma once
// The player's own music during the game, in place of the game's background music.
// Least form until the system windows are built: it never plays, and records what it is asked.

#include "ui/RecordedWindow.h"

class CMusicPlayerWindow : public CRecordedWindow
{
public:
    // While set, the game's music choice leaves the player's music alone.
    BOOL m_bPlaying = FALSE;
    // While set, the window's edit box takes the keys.
    BOOL m_bCapturingKeys = FALSE;
};

#pragma once
// The player's own music during the game, in place of the game's background music.
// Least form until the system windows are built: it never plays, and records what it is asked.

#include "ui/RecordedWindow.h"

#include <string>
#include <vector>

class CMusicPlayerWindow : public CRecordedWindow
{
public:
    // While set, the game's music choice leaves the player's music alone.
    BOOL m_bPlaying = FALSE;
    // While set, the window's edit box takes the keys.
    BOOL m_bCapturingKeys = FALSE;

    // The files the search pattern finds make the play list (least form: the list a test gives).
    std::string m_strSearchPattern;
    std::vector<std::string> m_PlayList;
    void LoadPlayList() { Record("LoadPlayList"); }
    void MakeRandomOrder() { Record("MakeRandomOrder"); }
    // The play list's scroll bar: one row per entry.
    int m_nScrollItemCount = 0;
};

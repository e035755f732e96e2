#pragma once
// The player's own music during the game, in place of the game's background music.
// Stand-in until the system windows are built: it never plays.

#include "faces/CityWindows.h"
#include "windows/StandInWindow.h"

class CMusicPlayerWindow : public CStandInWindow<IMusicPlayerWindow>
{
public:
    BOOL IsPlaying() const override { return FALSE; }
    BOOL IsCapturingKeys() const override { return FALSE; }
    void SearchPlayList(const std::string&) override {}
    void RemoveSelected() override {}
};

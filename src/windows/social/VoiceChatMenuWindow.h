#pragma once
// The voice chat menu of the game main.
// Stand-in until the voice chat menu is built: it shows nothing.

#include "faces/SocialWindows.h"
#include "windows/StandInWindow.h"

class CVoiceChatMenuWindow : public CStandInWindow<IVoiceChatMenuWindow>
{
public:
    void ClearSelection() override {}
};

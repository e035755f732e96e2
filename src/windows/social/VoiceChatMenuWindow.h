#pragma once
// The voice chat menu of the game main. Not built yet: it shows nothing and keeps no selection.

#include "faces/SocialWindows.h"
#include "windows/FacedWindow.h"

class CVoiceChatMenuWindow : public CFacedWindow<IVoiceChatMenuWindow>
{
public:
    void ClearSelection() override {}
};

#pragma once
// The voice chat menu and the formation-create window of the game main.
// Stand-ins until the community windows are built: they show nothing and keep no help request.

#include "faces/SocialWindows.h"
#include "windows/StandInWindow.h"

class CVoiceChatMenuWindow : public CStandInWindow<IVoiceChatMenuWindow>
{
public:
    void ClearSelection() override {}
};

class CFormationCreateWindow : public IFormationCreateWindow
{
public:
    void Show() override {}
    void SetFormationState(int) override {}
    void SetHelpRequest(uint32_t, uint32_t) override {}
    bool TakeHelpRequest(uint32_t&) override { return false; }
};

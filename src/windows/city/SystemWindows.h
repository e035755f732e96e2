#pragma once
// The system windows of the game main: the option window and the FAQ.
// Stand-ins until the system windows are built: they show nothing.

#include "faces/CityWindows.h"
#include "windows/StandInWindow.h"

class COptionWindow : public CStandInWindow<IOptionWindow>
{
public:
    void StartLogoutCountdown() override {}
    void StopQuitCountdown() override {}
};

class CFaqWindow : public CStandInWindow<IFaqWindow>
{
public:
    void RefreshPrivilege() override {}
};

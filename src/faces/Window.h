#pragma once
// What the interface manager asks of every window it routes messages to, ticks and draws; the
// window faces that the interface manager drives build on it.

#include "platform/Types.h"

class IWindow
{
public:
    virtual ~IWindow() = default;

    // 2 when the window consumed the message, 1 when not.
    virtual int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) = 0;
    virtual void Render() = 0;
    virtual void Tick() = 0;
    // Shown windows take part in the passes that ask for it.
    virtual BOOL IsShown() const = 0;
    virtual void SetShown(BOOL shown) = 0;
};

#pragma once
// What the selection screen's windows share (internal to windows/select/).

#include "faces/UiServices.h"
#include "platform/Types.h"

// The windows' label colour and the click of their buttons.
constexpr DWORD SELECT_TEXT_COLOUR = 0xDEDEDE;
constexpr int SELECT_SOUND_CLICK = 55;
// The label fonts the six stats (attack, defence, fuel, soul, shield, dodge) are drawn with.
constexpr int SELECT_STAT_FONTS[6] = {3, 7, 5, 4, 6, 2};

// The windows place themselves from the middle of the screen's bottom edge, (W/2, H).
inline int SelectScreenWidth()
{
    return static_cast<int>(GetAppBackBufferWidth());
}

inline int SelectScreenHalfWidth()
{
    return static_cast<int>(GetAppBackBufferWidth() / 2);
}

inline int SelectScreenHeight()
{
    return static_cast<int>(GetAppBackBufferHeight());
}

#pragma once
// The chat balloons over the pilots, and the balloon frame that framed labels draw behind them.
// Stand-in until the chat windows are built: it draws nothing.

#include "faces/SocialWindows.h"

class CChatBalloonWindow : public IChatBalloonWindow
{
public:
    void Render() override {}
    void DrawFrame(int, int, int, int) override {}
    void AddBalloon(const char*, const char*, int) override {}
};

#pragma once
// The chat balloons over the pilots, and the balloon frame that framed labels draw behind them.
// Least form until the chat windows are built: the frame is kept, not drawn.

#include <string>
#include <vector>

class CChatBalloonWindow
{
public:
    // The balloons of the pilots who spoke, drawn with the field's markers.
    void Render() { ++m_nRenders; }
    int m_nRenders = 0;
    // The frame of a balloon with its top-left at (x, y).
    void DrawFrame(int x, int y, int width, int height)
    {
        ++m_nFrames;
        m_LastFrame = {x, y, width, height};
    }
    struct FRAME
    {
        int x, y, width, height;
    };
    FRAME m_LastFrame{};
    int m_nFrames = 0;
    // A pilot's region line: the balloon over the pilot, and its list line "[%s]:%s".
    void AddBalloon(const char* name, const char* text, int length)
    {
        m_Balloons.push_back({name, std::string(text, static_cast<size_t>(length))});
    }
    struct BALLOON
    {
        std::string name, text;
    };
    std::vector<BALLOON> m_Balloons;
};

#pragma once
// A window's picture on the GL backend: the offscreen screen the windows draw on, one frame drawn and
// read back once, and the checks the picture tests make on the copy. Reading the back buffer costs a
// whole-screen copy, so a check never reads it pixel by pixel.

#include "support/GlScene.h"

class CSceneNode;

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace orv::test
{

class WindowPicture : public GlScene
{
public:
    explicit WindowPicture(UINT width = 1024, UINT height = 768) : GlScene(width, height) {}

    // Clears the screen to `background`, lets `render` draw one frame and keeps its picture.
    const std::vector<uint32_t>& Draw(const std::function<void()>& render, uint32_t background = 0xFF000000);
    // Keeps the picture of a frame drawn by the caller.
    const std::vector<uint32_t>& Take();

    const std::vector<uint32_t>& Frame() const { return m_Frame; }
    // A pixel of the kept picture as A8R8G8B8.
    uint32_t Pixel(int x, int y) const { return m_Frame[size_t(y) * width + size_t(x)]; }
    // The pixel shows the art's colour, given as 0xRRGGBB.
    testing::AssertionResult Shows(int x, int y, uint32_t rgb, int tolerance = 3) const;
    // Pixels of the box [left, left + w) x [top, top + h) above `floor` in every channel: text on darker art.
    int LitIn(int left, int top, int w, int h, int floor = 0xB0) const;
    // Pixels of the box about the colour (0xRRGGBB): how much of a mark or a bar was drawn there.
    int CountNear(int left, int top, int w, int h, uint32_t rgb, int tolerance = 6) const;
    // Some pixel of the box [left, right) x [top, bottom) is far from the colour (0xRRGGBB): a text or
    // a mark is drawn over that art.
    bool DrawnOver(int left, int top, int right, int bottom, uint32_t rgb, int tolerance = 40) const;

    // What a node carries through a lost device: drawn on `background` it shows something, after
    // an invalidate nothing, and after the restore the same picture as before.
    testing::AssertionResult DrawsTheSameAfterALostDevice(CSceneNode& node, uint32_t background = 0xFF000000);

private:
    std::vector<uint32_t> m_Frame;
};

// The sample interface art (the archives of the art tool) in `texDir`. The archives are written once
// a program and copied from there: encoding them took a second a test.
bool CopyInterfaceArchives(const std::filesystem::path& texDir, std::string& error);

} // namespace orv::test

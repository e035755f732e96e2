#pragma once
// What the interface tests share: a null device published as the frame's device, pictures written
// as PNG bytes, and image archives built from them and opened like the game's.

#include "faces/UiServices.h"
#include "data/GameData.h"
#include "orvpack/ArchiveWriter.h"
#include "platform/Clock.h"
#include "platform/ImageFixtureWriters.h"
#include "platform/Window.h"
#include "support/FakeAppServices.h"
#include "support/NullDevice.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace orv::test
{

// A solid RGBA picture of that size.
inline std::vector<uint8_t> SolidPng(uint32_t width, uint32_t height, uint32_t rgba = 0xFF8040FF)
{
    PngFixture png;
    png.width = width;
    png.height = height;
    for (uint32_t i = 0; i < width * height; ++i)
        for (int shift : {24, 16, 8, 0}) png.pixels.push_back(static_cast<uint8_t>(rgba >> shift));
    return WritePngFixture(png);
}

// The corners of one recorded sprite draw: x, y of the top-left and bottom-right vertices.
struct SpriteQuad
{
    float left, top, right, bottom;
    D3DCOLOR colour;
};

inline SpriteQuad ReadSpriteQuad(const NullBackend::DrawRecord& draw)
{
    struct Vertex
    {
        float x, y, z, rhw;
        D3DCOLOR colour;
        float u, v;
    };
    SpriteQuad quad{};
    if (draw.vertices.size() < 4 * sizeof(Vertex)) return quad;
    Vertex first{}, last{};
    std::memcpy(&first, draw.vertices.data(), sizeof(Vertex));
    std::memcpy(&last, draw.vertices.data() + 3 * sizeof(Vertex), sizeof(Vertex));
    // Sprites draw half a pixel up and left so that pixel centres sit on whole coordinates.
    return {first.x + 0.5f, first.y + 0.5f, last.x + 0.5f, last.y + 0.5f, first.colour};
}

// Pumps the injected input into the key state and drops the messages it posted.
inline void DrainMessages()
{
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
    {
    }
}

// The application's services measuring frames, so that blinking, carets and timed labels see the
// frame time they read from them.
class FrameClock
{
public:
    // The clock is frozen so that only the steps move it: on a loaded machine real time would add
    // to them.
    FrameClock()
    {
        FreezeClock(true);
        app.UpdateFrameTime();
    }
    ~FrameClock() { FreezeClock(false); }
    // One frame of `ms` milliseconds.
    void Step(DWORD ms)
    {
        AdvanceClock(ms);
        app.UpdateFrameTime();
    }
    CFakeAppServices app;
};

class UiTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(device.created, D3D_OK);
        g_pD3DDevice = device.device;
    }
    void TearDown() override { g_pD3DDevice = nullptr; }

    // Opens an archive of these entries as the game opens its image archives.
    CGameData* OpenArchive(const std::vector<orvpack::ArchiveEntry>& entries, const char* name = "ui.tex")
    {
        std::string error;
        const std::string path = (dir.path() / name).string();
        EXPECT_TRUE(orvpack::WriteArchive(path, entries, {}, error)) << error;
        archives.push_back(std::make_unique<CGameData>());
        archives.back()->SetFile(path.c_str(), 0, nullptr, 0, 1);
        return archives.back().get();
    }

    std::vector<NullBackend::DrawRecord>& Draws() { return device.backend->draws; }

    NullDevice device;
    ScratchDir dir;
    std::vector<std::unique_ptr<CGameData>> archives;
};

} // namespace orv::test

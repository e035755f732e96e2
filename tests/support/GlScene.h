#pragma once
// A Direct3D-shaped device on the GL backend, drawing into the offscreen window of the program, for pixel
// tests and the benchmark. Without a GL context the device stays null and `reason` says why.

#include "platform/D3D9Control.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace orv::test
{

class GlScene
{
public:
    // `wrap` may put a recording layer around the backend the device gets.
    using Wrap = std::function<std::unique_ptr<RenderBackend>(std::unique_ptr<RenderBackend>)>;
    explicit GlScene(UINT width = 64, UINT height = 64, Wrap wrap = {});
    ~GlScene();
    GlScene(const GlScene&) = delete;
    GlScene& operator=(const GlScene&) = delete;

    // The back buffer as A8R8G8B8 values, rows top to bottom.
    std::vector<uint32_t> ReadBack();
    // Reads the whole back buffer back: loops over pixels read ReadBack once instead.
    uint32_t PixelAt(int x, int y);

    HWND window = nullptr;
    IDirect3D9* d3d = nullptr;
    IDirect3DDevice9* device = nullptr;
    RenderBackend* backend = nullptr; // the GL backend, owned by the device
    const char* reason = "";
    UINT width, height;
};

// Every channel of `actual` within `tolerance` of `expected`.
testing::AssertionResult ColorNear(uint32_t actual, uint32_t expected, int tolerance = 3);
// The same, ignoring alpha (targets without an alpha channel).
testing::AssertionResult RgbNear(uint32_t actual, uint32_t expected, int tolerance = 3);

// Some pixel of the rectangle [left, right) x [top, bottom) has every channel within 24 of the
// COLORREF (0x00BBGGRR) colour: the glyphs of a text drawn in it, say.
bool AreaHasColorref(GlScene& scene, int left, int top, int right, int bottom, uint32_t colorref);

// Vertices of a screen-space quad (triangle strip) with one colour.
struct ScreenVertex
{
    float x, y, z, rhw;
    uint32_t color;
    float u, v;
};
constexpr DWORD kScreenFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
void DrawScreenQuad(IDirect3DDevice9* device, float left, float top, float right, float bottom,
                    uint32_t color, float z = 0.5f);

// Direct3D-convention matrices (row vectors) for the scenes.
D3DMATRIX IdentityMatrix();
D3DMATRIX PerspectiveFov(float fovY, float aspect, float nearZ, float farZ, bool leftHanded);

} // namespace orv::test

#define ORV_REQUIRE_GL(scene)                                                                                \
    if (!(scene).device) GTEST_SKIP() << "no OpenGL context on the offscreen window: " << (scene).reason

/*
 * Sets up a GL-backed device for a test, draws simple shapes with it and compares the pixels read
 * back. The constructor runs window, backend, Direct3D object and device in that order and stops
 * at the first that fails, so a test checks `device` before drawing or reading. The colour checks
 * then work on the values from ReadBack.
 */
#include "support/GlScene.h"

#include "platform/GlDevice.h"
#include "platform/Window.h"
#include "support/NullDevice.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace orv::test
{

namespace
{
// One window for every scene of the program, never closed: closing the last window shuts SDL's
// video down and unloads the GL driver, whose one-time allocations would then count as leaks.
HWND SceneWindow()
{
    // Runs once per program, so a failed creation is remembered as null and not tried again.
    static HWND window = []
    {
        MainWindowDesc desc;
        desc.title = "gl test";
        desc.width = 64;
        desc.height = 64;
        desc.openGl = true;
        return CreateMainWindow(desc);
    }();
    return window;
}
} // namespace

GlScene::GlScene(UINT w, UINT h, Wrap wrap) : width(w), height(h)
{
    window = SceneWindow();
    if (!window)
    {
        reason = "no window";
        return;
    }
    std::unique_ptr<RenderBackend> gl = MakeGlBackend(window, &reason);
    if (!gl) return;
    // Taken before the move, so `backend` is the GL backend itself even when `wrap` puts a layer
    // around it.
    backend = gl.get();
    std::unique_ptr<RenderBackend> made = wrap ? wrap(std::move(gl)) : std::move(gl);
    // The lambda captures a local by reference and moves out of it: it can deliver the backend
    // once, and only while this constructor runs.
    d3d = CreateDirect3D(TestAdapters(), [&made] { return std::move(made); });
    D3DPRESENT_PARAMETERS params = WindowedParams(w, h);
    // Pixel tests and the benchmark present as fast as GL allows.
    params.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    if (FAILED(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                 D3DCREATE_SOFTWARE_VERTEXPROCESSING, &params, &device)))
    {
        reason = "the device refused the present parameters";
        device = nullptr;
        // The backend does not outlive a failed setup, so the raw pointer is cleared too.
        backend = nullptr;
    }
}

GlScene::~GlScene()
{
    // The device goes first, and the backend with it.
    if (device) device->Release();
    if (d3d) d3d->Release();
}

std::vector<uint32_t> GlScene::ReadBack()
{
    // Starts zeroed, so a failed read returns a full-sized buffer of zeros and not an empty one.
    std::vector<uint32_t> pixels(size_t(width) * height);
    IDirect3DSurface9* back = nullptr;
    if (FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back))) return pixels;
    D3DLOCKED_RECT locked{};
    if (SUCCEEDED(back->LockRect(&locked, nullptr, D3DLOCK_READONLY)))
    {
        // Copied row by row because Pitch may be larger than width * 4.
        for (UINT y = 0; y < height; ++y)
            std::memcpy(&pixels[size_t(y) * width],
                        static_cast<const uint8_t*>(locked.pBits) + size_t(y) * locked.Pitch,
                        size_t(width) * 4);
        back->UnlockRect();
    }
    back->Release();
    return pixels;
}

uint32_t GlScene::PixelAt(int x, int y)
{
    // No bounds check. In a 64-wide scene, (3, 2) is index 2 * 64 + 3 = 131.
    return ReadBack()[size_t(y) * width + size_t(x)];
}

bool AreaHasColorref(GlScene& scene, int left, int top, int right, int bottom, uint32_t colorref)
{
    // COLORREF keeps red in the low byte, the pixels keep it in bits 16 to 23: 0x000000FF matches
    // 0xFFFF0000.
    const int r = colorref & 0xFF, g = (colorref >> 8) & 0xFF, b = (colorref >> 16) & 0xFF;
    const std::vector<uint32_t> pixels = scene.ReadBack();
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
        {
            // The rectangle is not clipped, so it must lie inside the scene.
            const uint32_t pixel = pixels[size_t(y) * scene.width + size_t(x)];
            const int pr = (pixel >> 16) & 0xFF, pg = (pixel >> 8) & 0xFF, pb = pixel & 0xFF;
            if (std::abs(pr - r) < 24 && std::abs(pg - g) < 24 && std::abs(pb - b) < 24) return true;
        }
    return false;
}

namespace
{
testing::AssertionResult Near(uint32_t actual, uint32_t expected, int tolerance, int channels)
{
    // Goes from the low byte up (blue, green, red, alpha), so 3 channels leave out alpha.
    for (int c = 0; c < channels; ++c)
    {
        const int a = int((actual >> (8 * c)) & 0xFF), e = int((expected >> (8 * c)) & 0xFF);
        // The tolerance is inclusive: at 3, 0x80 against 0x83 passes and 0x84 fails.
        if (std::abs(a - e) > tolerance)
        {
            char text[96];
            std::snprintf(text, sizeof(text), "0x%08X where 0x%08X was expected (tolerance %d)", actual,
                          expected, tolerance);
            return testing::AssertionFailure() << text;
        }
    }
    return testing::AssertionSuccess();
}
} // namespace

testing::AssertionResult ColorNear(uint32_t actual, uint32_t expected, int tolerance)
{
    return Near(actual, expected, tolerance, 4);
}

testing::AssertionResult RgbNear(uint32_t actual, uint32_t expected, int tolerance)
{
    return Near(actual, expected, tolerance, 3);
}

void DrawScreenQuad(IDirect3DDevice9* device, float left, float top, float right, float bottom,
                    uint32_t color, float z)
{
    // Strip order, top pair then bottom pair: the two triangles share the edge from top right to
    // bottom left.
    const ScreenVertex quad[4] = {{left, top, z, 1, color, 0, 0},
                                  {right, top, z, 1, color, 1, 0},
                                  {left, bottom, z, 1, color, 0, 1},
                                  {right, bottom, z, 1, color, 1, 1}};
    device->SetFVF(kScreenFvf);
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ScreenVertex));
}

D3DMATRIX IdentityMatrix()
{
    D3DMATRIX m{};
    m._11 = m._22 = m._33 = m._44 = 1;
    return m;
}

D3DMATRIX PerspectiveFov(float fovY, float aspect, float nearZ, float farZ, bool leftHanded)
{
    const float yScale = 1 / std::tan(fovY / 2);
    D3DMATRIX m{};
    m._11 = yScale / aspect;
    m._22 = yScale;
    // Maps depth to 0..1. Left-handed with near 1 and far 100, _33 is 100/99 and _43 is -100/99: z
    // = 1 gives 0, and z = 100 gives 100, which w = 100 divides to 1.
    const float depth = leftHanded ? farZ - nearZ : nearZ - farZ;
    m._33 = farZ / depth;
    m._34 = leftHanded ? 1 : -1;
    m._43 = (leftHanded ? -nearZ : nearZ) * farZ / depth;
    return m;
}

} // namespace orv::test

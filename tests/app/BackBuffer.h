#pragma once
// The GL back buffer of the running client on the offscreen window, read back for pictures.

#include "ClientTestSupport.h"
#include "platform/D3D9.h"

#include <cstring>
#include <vector>

#if defined(__SANITIZE_ADDRESS__) && __has_include(<sanitizer/lsan_interface.h>)
#include <sanitizer/lsan_interface.h>
// The GL driver keeps allocations past its unloading, which the leak check would report; the
// client's own code is leak-checked in the runs on the null device.
struct GL_DRIVER_LEAKS_IGNORED
{
    GL_DRIVER_LEAKS_IGNORED() { __lsan_disable(); }
    ~GL_DRIVER_LEAKS_IGNORED() { __lsan_enable(); }
};
#else
struct GL_DRIVER_LEAKS_IGNORED
{
};
#endif

// The back buffer as A8R8G8B8 values, rows top to bottom; empty when it cannot be read.
inline std::vector<uint32_t> ReadBackBuffer(CClientApplication& app, UINT& width, UINT& height)
{
    std::vector<uint32_t> pixels;
    IDirect3DDevice9* device = app.GetDevice();
    IDirect3DSurface9* back = nullptr;
    if (!device || FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back)) || !back) return pixels;
    D3DSURFACE_DESC desc{};
    back->GetDesc(&desc);
    D3DLOCKED_RECT locked{};
    if (SUCCEEDED(back->LockRect(&locked, nullptr, D3DLOCK_READONLY)))
    {
        width = desc.Width;
        height = desc.Height;
        pixels.resize(size_t(width) * height);
        for (UINT y = 0; y < height; ++y)
            std::memcpy(&pixels[size_t(y) * width], static_cast<const uint8_t*>(locked.pBits) + size_t(y) * locked.Pitch,
                        size_t(width) * 4);
        back->UnlockRect();
    }
    back->Release();
    return pixels;
}

// A client that lets the test look at each frame's picture before it is shown.
class CPictureApplication : public CTestApplication
{
public:
    std::function<void(CPictureApplication&)> afterRender;
    HRESULT Render() override
    {
        const HRESULT hr = CTestApplication::Render();
        if (afterRender) afterRender(*this);
        return hr;
    }
};

/*
 * Sets up a Direct3D object with one made-up display adapter and creates a device on a recording
 * backend. CreateDirect3D gets a factory that makes the backend and keeps a raw pointer to it for
 * the test. The result of CreateDevice stays in `created`, so a test can check it before using the
 * device.
 */
#include "support/NullDevice.h"

#include <cstring>

namespace orv::test
{

std::vector<DisplayAdapter> TestAdapters(std::vector<D3DDISPLAYMODE> modes)
{
    DisplayAdapter adapter;
    std::strcpy(adapter.identifier.Description, "Test display");
    adapter.desktopMode = {1280, 1024, 60, D3DFMT_X8R8G8B8};
    // The fixed list has three 32-bit modes and one 16-bit mode, with 800 x 600 in both depths.
    adapter.modes = modes.empty() ? std::vector<D3DDISPLAYMODE>{{800, 600, 60, D3DFMT_X8R8G8B8},
                                                                {1024, 768, 60, D3DFMT_X8R8G8B8},
                                                                {1280, 1024, 60, D3DFMT_X8R8G8B8},
                                                                {800, 600, 60, D3DFMT_R5G6B5}}
                                  : std::move(modes);
    return {adapter};
}

D3DPRESENT_PARAMETERS WindowedParams(UINT width, UINT height)
{
    // The braces zero every field that is not set below.
    D3DPRESENT_PARAMETERS params{};
    params.BackBufferWidth = width;
    params.BackBufferHeight = height;
    params.BackBufferFormat = D3DFMT_X8R8G8B8;
    params.BackBufferCount = 1;
    params.SwapEffect = D3DSWAPEFFECT_DISCARD;
    params.Windowed = TRUE;
    params.EnableAutoDepthStencil = TRUE;
    params.AutoDepthStencilFormat = D3DFMT_D24S8;
    params.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    return params;
}

HWND FakeWindow()
{
    // The address of a static is non-null and stays the same from call to call.
    static int window;
    return reinterpret_cast<HWND>(&window);
}

NullDevice::NullDevice(D3DPRESENT_PARAMETERS params)
{
    d3d = CreateDirect3D(TestAdapters(),
                         [this]
                         {
                             auto made = std::make_unique<NullBackend>();
                             // The pointer must be taken before the return, which hands ownership
                             // away and leaves `made` empty.
                             backend = made.get();
                             return made;
                         });
    created = d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, FakeWindow(),
                                D3DCREATE_SOFTWARE_VERTEXPROCESSING, &params, &device);
}

NullDevice::~NullDevice()
{
    // The device stays null when its creation failed; otherwise it is released before the object
    // that created it.
    if (device) device->Release();
    d3d->Release();
}

} // namespace orv::test

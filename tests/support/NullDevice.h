#pragma once
// A Direct3D-shaped device on the null backend, for tests that draw: the backend records what the
// device sent it.

#include "platform/D3D9Control.h"
#include "platform/d3d/NullBackend.h"

namespace orv::test
{

// One adapter whose modes are these (the fixed offscreen list when empty).
std::vector<DisplayAdapter> TestAdapters(std::vector<D3DDISPLAYMODE> modes = {});

// Windowed present parameters of the given size, with an automatic D24S8 depth-stencil.
D3DPRESENT_PARAMETERS WindowedParams(UINT width = 800, UINT height = 600);

// Any non-null window handle: the null backend never looks at it.
HWND FakeWindow();

// A screen-space (D3DFVF_XYZRHW) triangle at the top-left corner, for draws whose pixels do not matter.
inline constexpr float kScreenTriangle[3][4] = {{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}};

class NullDevice
{
public:
    explicit NullDevice(D3DPRESENT_PARAMETERS params = WindowedParams());
    ~NullDevice();
    NullDevice(const NullDevice&) = delete;
    NullDevice& operator=(const NullDevice&) = delete;

    IDirect3D9* d3d = nullptr;
    IDirect3DDevice9* device = nullptr;
    NullBackend* backend = nullptr; // owned by the device
    HRESULT created = E_FAIL;
};

} // namespace orv::test

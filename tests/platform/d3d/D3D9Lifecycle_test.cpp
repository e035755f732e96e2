// Lost device, reset, present and the device-wide settings of the Direct3D-shaped device.

#include "support/NullDevice.h"

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::test;

namespace
{
// XYZRHW vertices are already in screen space, and the UP call reads them from memory, so the
// triangle needs no transform, buffer or other setup from the test.
HRESULT DrawTriangle(IDirect3DDevice9* device)
{
    device->SetFVF(D3DFVF_XYZRHW);
    return device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, kScreenTriangle, sizeof(kScreenTriangle[0]));
}
} // namespace

TEST(D3D9Lifecycle, LostThenResetRecreatesDefaultPoolAndKeepsManagedResources)
{
    NullDevice d;
    ASSERT_EQ(d.created, D3D_OK);
    IDirect3DDevice9* device = d.device;

    IDirect3DVertexBuffer9* managed = nullptr;
    ASSERT_EQ(
        device->CreateVertexBuffer(64, D3DUSAGE_WRITEONLY, D3DFVF_XYZ, D3DPOOL_MANAGED, &managed, nullptr),
        D3D_OK);
    void* bytes = nullptr;
    ASSERT_EQ(managed->Lock(0, 0, &bytes, 0), D3D_OK);
    // One marked byte, looked for again after the reset to show that the managed contents
    // survived.
    static_cast<uint8_t*>(bytes)[5] = 0x5A;
    managed->Unlock();
    // This texture lives in the default pool, and holding on to it is what makes the first Reset
    // after the loss fail.
    IDirect3DTexture9* target = nullptr;
    ASSERT_EQ(device->CreateTexture(256, 256, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                    &target, nullptr),
              D3D_OK);
    // Set away from its default of TRUE, so that the reset can be seen to restore it.
    device->SetRenderState(D3DRS_LIGHTING, FALSE);

    LoseDevice(device);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    EXPECT_EQ(DrawTriangle(device), D3D_OK); // dropped, not failed
    D3DPRESENT_PARAMETERS params = WindowedParams();
    // While the device is lost and not yet ready to be reset, Reset gives the same answer as
    // Present.
    EXPECT_EQ(device->Reset(&params), D3DERR_DEVICELOST);
    EXPECT_EQ(d.backend->presents, 0);
    // The draw reported success, yet nothing reached the backend.
    EXPECT_TRUE(d.backend->draws.empty());

    // From here the device reports that it can be reset, the state a program waits for by polling
    // TestCooperativeLevel.
    AllowDeviceReset(device);
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    // A default-pool resource still held keeps the device from resetting.
    EXPECT_EQ(device->Reset(&params), D3DERR_INVALIDCALL);
    // The refused reset leaves the device as it was, so the caller can release what it holds and
    // try again.
    EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    // A count of 0 means nobody else holds the texture, so the next Reset has nothing in its way.
    EXPECT_EQ(target->Release(), 0u);
    ASSERT_EQ(device->Reset(&params), D3D_OK);
    EXPECT_EQ(device->TestCooperativeLevel(), D3D_OK);
    // Three resets were asked for, and only the accepted one got through to the backend.
    EXPECT_EQ(d.backend->resets, 1);

    // The managed buffer kept its bytes; state went back to its defaults; default-pool resources
    // can be made again.
    ASSERT_EQ(managed->Lock(0, 0, &bytes, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(static_cast<uint8_t*>(bytes)[5], 0x5A);
    managed->Unlock();
    DWORD lighting = 0;
    device->GetRenderState(D3DRS_LIGHTING, &lighting);
    EXPECT_EQ(lighting, DWORD(TRUE));
    ASSERT_EQ(device->CreateTexture(256, 256, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                    &target, nullptr),
              D3D_OK);
    EXPECT_EQ(DrawTriangle(device), D3D_OK);
    // Only the draw after the reset is recorded; the one made while the device was lost is not
    // replayed.
    EXPECT_EQ(d.backend->draws.size(), 1u);
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_EQ(d.backend->presents, 1);
    target->Release();
    managed->Release();
}

TEST(D3D9Lifecycle, ResetResizesTheSwapChainAndRefusesWhileTheBackBufferIsHeld)
{
    NullDevice d;
    IDirect3DSurface9* back = nullptr;
    ASSERT_EQ(d.device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    D3DPRESENT_PARAMETERS params = WindowedParams(1024, 768);
    // The same parameters are accepted two lines later, so the held back buffer is the one reason
    // for this refusal.
    EXPECT_EQ(d.device->Reset(&params), D3DERR_INVALIDCALL);
    back->Release();
    ASSERT_EQ(d.device->Reset(&params), D3D_OK);

    ASSERT_EQ(d.device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    D3DSURFACE_DESC desc{};
    back->GetDesc(&desc);
    EXPECT_EQ(desc.Width, 1024u);
    EXPECT_EQ(desc.Height, 768u);
    back->Release();
    // The viewport was never set by the test, so it has to follow the new back buffer size by
    // itself.
    D3DVIEWPORT9 viewport{};
    d.device->GetViewport(&viewport);
    EXPECT_EQ(viewport.Width, 1024u);
    EXPECT_EQ(viewport.Height, 768u);
}

TEST(D3D9Lifecycle, APresentThatLosesTheDisplayReportsALostDevice)
{
    NullDevice d;
    // The backend will now answer every present this way, and the device is expected to pass the
    // code on to its caller.
    d.backend->presentResult = D3DERR_DEVICELOST;
    EXPECT_EQ(d.device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    EXPECT_EQ(d.device->BeginScene(), D3D_OK);
    // The backend would still answer with a lost device, so this different code shows that the
    // scene check comes first.
    EXPECT_EQ(d.device->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_INVALIDCALL); // inside a scene
    // Scenes do not nest, and a refused BeginScene leaves the open one open: the EndScene after it
    // succeeds once and then fails.
    EXPECT_EQ(d.device->BeginScene(), D3DERR_INVALIDCALL);
    EXPECT_EQ(d.device->EndScene(), D3D_OK);
    EXPECT_EQ(d.device->EndScene(), D3DERR_INVALIDCALL);
}

TEST(D3D9Lifecycle, GammaDialogModeCursorAndEvictionReachTheBackend)
{
    NullDevice d;
    IDirect3DDevice9* device = d.device;
    D3DGAMMARAMP ramp{};
    device->GetGammaRamp(0, &ramp);
    EXPECT_EQ(ramp.red[255], 0xFFFF); // identity until set
    // The ramp is half as steep as the identity. Entry 100 becomes 12800 and entry 255 becomes
    // 32640, which still fits a WORD.
    for (int i = 0; i < 256; ++i) ramp.red[i] = ramp.green[i] = ramp.blue[i] = WORD(i * 128);
    device->SetGammaRamp(0, D3DSGR_NO_CALIBRATION, &ramp);
    D3DGAMMARAMP back{};
    device->GetGammaRamp(0, &back);
    EXPECT_EQ(back.green[100], 12800);
    // The getter could be answered from a stored copy, so the backend's own ramp is checked as
    // well.
    EXPECT_EQ(d.backend->gamma.blue[255], 255 * 128);

    EXPECT_EQ(device->SetDialogBoxMode(TRUE), D3D_OK);
    EXPECT_TRUE(d.backend->dialogBoxMode);
    EXPECT_EQ(device->SetDialogBoxMode(FALSE), D3D_OK);
    EXPECT_FALSE(d.backend->dialogBoxMode);

    IDirect3DSurface9* cursor = nullptr;
    ASSERT_EQ(device->CreateOffscreenPlainSurface(32, 32, D3DFMT_A8R8G8B8, D3DPOOL_SCRATCH, &cursor, nullptr),
              D3D_OK);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(cursor->LockRect(&locked, nullptr, 0), D3D_OK);
    // Pitch counts bytes, so it is divided by 4 to step in pixels: two rows down, three pixels
    // along.
    static_cast<uint32_t*>(locked.pBits)[locked.Pitch / 4 * 2 + 3] = 0xFF808080; // pixel (3, 2)
    cursor->UnlockRect();
    EXPECT_EQ(device->SetCursorProperties(4, 5, cursor), D3D_OK);
    EXPECT_EQ(d.backend->cursorHotX, 4u);
    EXPECT_EQ(d.backend->cursorHotY, 5u);
    ASSERT_EQ(d.backend->cursorImage.size(), 32u * 32u);
    // The backend receives the rows packed without any pitch, so the same pixel is at 2 * 32 + 3 =
    // 67.
    EXPECT_EQ(d.backend->cursorImage[2 * 32 + 3], 0xFF808080u);
    // Columns run from 0 to 31, so 32 is the first value that is refused.
    EXPECT_EQ(device->SetCursorProperties(32, 0, cursor), D3DERR_INVALIDCALL); // hot spot off the image
    // ShowCursor returns the previous visibility: hidden at first, then shown.
    EXPECT_EQ(device->ShowCursor(TRUE), FALSE);
    EXPECT_EQ(device->ShowCursor(FALSE), TRUE);
    cursor->Release();

    // A 16-bit surface of the right size, to show that the format alone is enough for a refusal.
    IDirect3DSurface9* narrow = nullptr;
    device->CreateOffscreenPlainSurface(32, 32, D3DFMT_R5G6B5, D3DPOOL_SCRATCH, &narrow, nullptr);
    EXPECT_EQ(device->SetCursorProperties(0, 0, narrow), D3DERR_INVALIDCALL);
    narrow->Release();

    EXPECT_EQ(device->EvictManagedResources(), D3D_OK);
    EXPECT_EQ(d.backend->evictions, 1);
}

TEST(D3D9Lifecycle, ADialogOverAFullScreenDeviceNeedsALockableBackBuffer)
{
    D3DPRESENT_PARAMETERS params = WindowedParams();
    params.Windowed = FALSE;
    // Without flags the back buffer is not lockable. The windowed device of the test above kept
    // the default flags and accepted the same call.
    params.Flags = 0;
    NullDevice d(params);
    // Creation must succeed, so that the refusal below comes from the dialog call and not from a
    // missing device.
    ASSERT_EQ(d.created, D3D_OK);
    EXPECT_EQ(d.device->SetDialogBoxMode(TRUE), D3DERR_INVALIDCALL);
}

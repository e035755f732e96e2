// Buffers, textures, surfaces and render targets of the Direct3D-shaped device: locking, formats,
// reference counts and unbinding on release.

#include "support/NullDevice.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace orv;
using namespace orv::test;

namespace
{
// Every test gets a fresh device and backend, so counts of images and buffers start from the same
// point each time.
class D3D9Resources : public ::testing::Test
{
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests can use the device
    // without checking it.
    void SetUp() override { ASSERT_EQ(d.created, D3D_OK); }

    // Draws nothing visible but makes the device flush its state to the backend.
    void Flush()
    {
        // Four floats are one XYZRHW vertex, 16 bytes, which is the stride handed to the draw. The
        // vertex format stays set to XYZRHW afterwards.
        static constexpr float kPoint[4] = {0, 0, 0, 1};
        device->SetFVF(D3DFVF_XYZRHW);
        ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_POINTLIST, 1, kPoint, sizeof(kPoint)), D3D_OK);
    }

    // The device pointer below is initialised from d, and members are initialised in order of
    // declaration, so d has to stay first.
    NullDevice d;
    IDirect3DDevice9* device = d.device;
};
} // namespace

TEST_F(D3D9Resources, BufferLocksHandTheirBytesToTheBackendOnUnlock)
{
    IDirect3DVertexBuffer9* vb = nullptr;
    // 0x142 is position, diffuse colour and one texture coordinate pair: 12 + 4 + 8 = 24 bytes.
    // The 96 bytes hold four vertices, and the lock below covers the second.
    ASSERT_EQ(device->CreateVertexBuffer(96, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, 0x142, D3DPOOL_DEFAULT,
                                         &vb, nullptr),
              D3D_OK);
    D3DVERTEXBUFFER_DESC desc{};
    vb->GetDesc(&desc);
    EXPECT_EQ(desc.Size, 96u);
    EXPECT_EQ(desc.FVF, 0x142u);
    EXPECT_EQ(desc.Pool, DWORD(D3DPOOL_DEFAULT));

    void* bytes = nullptr;
    ASSERT_EQ(vb->Lock(24, 24, &bytes, D3DLOCK_DISCARD), D3D_OK);
    // The refused lock has to leave the pointer alone, because the memset that follows still
    // writes through the address from the first lock.
    EXPECT_EQ(vb->Lock(0, 0, &bytes, 0), D3DERR_INVALIDCALL); // already locked
    std::memset(bytes, 0xAB, 24);
    ASSERT_EQ(vb->Unlock(), D3D_OK);
    EXPECT_EQ(vb->Unlock(), D3DERR_INVALIDCALL);
    ASSERT_EQ(d.backend->buffers.size(), 1u);
    // The backend's copy changes in bytes 24 to 47 only. Both neighbours, 23 and 48, are checked
    // so that a shifted or widened upload would show.
    const std::vector<uint8_t>& mirrored = d.backend->buffers.begin()->second;
    EXPECT_EQ(mirrored[23], 0);
    EXPECT_EQ(mirrored[24], 0xAB);
    EXPECT_EQ(mirrored[47], 0xAB);
    EXPECT_EQ(mirrored[48], 0);

    // 90 + 8 = 98 runs past the 96 bytes.
    EXPECT_EQ(vb->Lock(90, 8, &bytes, 0), D3DERR_INVALIDCALL);
    // A size of 0 asks for the rest of the buffer, as in the managed buffer locks of the lifecycle
    // tests, but an offset past the end is refused even so.
    EXPECT_EQ(vb->Lock(97, 0, &bytes, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(vb->Lock(0, 0, nullptr, 0), D3DERR_INVALIDCALL);
    vb->Release();
    // Releasing the last reference also removes the backend's copy.
    EXPECT_TRUE(d.backend->buffers.empty());

    IDirect3DIndexBuffer9* ib = nullptr;
    // 12 bytes are six 16-bit indices.
    ASSERT_EQ(
        device->CreateIndexBuffer(12, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib, nullptr),
        D3D_OK);
    D3DINDEXBUFFER_DESC ibDesc{};
    ib->GetDesc(&ibDesc);
    EXPECT_EQ(ibDesc.Format, D3DFMT_INDEX16);
    ib->Release();
}

TEST_F(D3D9Resources, CreationArgumentsAreChecked)
{
    IDirect3DVertexBuffer9* vb = nullptr;
    IDirect3DIndexBuffer9* ib = nullptr;
    IDirect3DTexture9* texture = nullptr;
    IDirect3DSurface9* surface = nullptr;
    // Each call breaks one rule and is otherwise ordinary. Among them: dynamic usage does not go
    // with the managed pool, render targets need the default pool and an uncompressed format,
    // depth and colour formats cannot stand in for each other, and 8192 is wider than the device
    // accepts. A 16 x 16 texture has the levels 16, 8, 4, 2 and 1, so asking for six fails.
    const HRESULT results[] = {
        device->CreateVertexBuffer(0, 0, 0, D3DPOOL_MANAGED, &vb, nullptr),
        device->CreateVertexBuffer(16, 0, 0x112, D3DPOOL_MANAGED, &vb, nullptr), // shorter than one vertex
        device->CreateVertexBuffer(64, D3DUSAGE_DYNAMIC, 0, D3DPOOL_MANAGED, &vb, nullptr),
        device->CreateVertexBuffer(64, 0, 0, D3DPOOL(7), &vb, nullptr),
        device->CreateVertexBuffer(64, 0, 0, D3DPOOL_MANAGED, nullptr, nullptr),
        device->CreateIndexBuffer(64, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &ib, nullptr),
        device->CreateTexture(0, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
        device->CreateTexture(8192, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
        device->CreateTexture(16, 16, 6, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture,
                              nullptr), // 5 levels at most
        device->CreateTexture(16, 16, 1, 0, D3DFMT_D16, D3DPOOL_MANAGED, &texture, nullptr),
        device->CreateTexture(16, 16, 1, 0, D3DFORMAT(999), D3DPOOL_MANAGED, &texture, nullptr),
        device->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture,
                              nullptr),
        device->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_DXT1, D3DPOOL_DEFAULT, &texture,
                              nullptr),
        device->CreateRenderTarget(16, 16, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, 0, FALSE, &surface, nullptr),
        device->CreateDepthStencilSurface(16, 16, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE, 0, FALSE, &surface,
                                          nullptr),
        device->CreateOffscreenPlainSurface(16, 16, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &surface, nullptr),
    };
    // All calls were made before any is checked, and the printed index tells which entry of the
    // array was wrongly accepted.
    for (size_t i = 0; i < std::size(results); ++i) EXPECT_EQ(results[i], D3DERR_INVALIDCALL) << "case " << i;
    // The failed calls must not have written to their output pointers, nor created anything in the
    // backend.
    EXPECT_EQ(vb, nullptr);
    EXPECT_EQ(texture, nullptr);
    EXPECT_TRUE(d.backend->buffers.empty());
}

TEST_F(D3D9Resources, TexturesOfEveryFormatHaveMipChainsAndLockWithTheirPitch)
{
    // The figures are for a level 64 pixels wide and 64 high. Compressed formats store rows of 4 x
    // 4 blocks, so 64 pixel rows become 16.
    struct Case
    {
        D3DFORMAT format;
        INT pitchOf64; // bytes per row (of 4x4 blocks when compressed) of a 64-wide level
        UINT rowsOf64;
    };
    // For example, R8G8B8 takes 64 * 3 = 192 bytes a row. DXT1 has 16 blocks of 8 bytes across,
    // 128 in all, and DXT3 and DXT5 have 16 blocks of 16 bytes, 256.
    const Case cases[] = {
        {D3DFMT_A8R8G8B8, 256, 64}, {D3DFMT_X8R8G8B8, 256, 64}, {D3DFMT_R8G8B8, 192, 64},
        {D3DFMT_R5G6B5, 128, 64},   {D3DFMT_A1R5G5B5, 128, 64}, {D3DFMT_A4R4G4B4, 128, 64},
        {D3DFMT_V8U8, 128, 64},     {D3DFMT_A8, 64, 64},        {D3DFMT_L8, 64, 64},
        {D3DFMT_DXT1, 128, 16},     {D3DFMT_DXT3, 256, 16},     {D3DFMT_DXT5, 256, 16},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.format);
        IDirect3DTexture9* texture = nullptr;
        // Zero levels asks for the whole chain.
        ASSERT_EQ(device->CreateTexture(64, 32, 0, 0, c.format, D3DPOOL_MANAGED, &texture, nullptr), D3D_OK);
        ASSERT_EQ(texture->GetLevelCount(), 7u); // 64x32 down to 1x1
        D3DSURFACE_DESC desc{};
        // The height reaches 1 before the width does and stays there: 4x2, 2x1, 1x1.
        texture->GetLevelDesc(6, &desc);
        EXPECT_EQ(desc.Width, 1u);
        EXPECT_EQ(desc.Height, 1u);
        texture->GetLevelDesc(1, &desc);
        EXPECT_EQ(desc.Width, 32u);
        EXPECT_EQ(desc.Height, 16u);
        EXPECT_EQ(desc.Format, c.format);

        D3DLOCKED_RECT locked{};
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        EXPECT_EQ(locked.Pitch, c.pitchOf64);
        // The last byte of the last row, written through the pitch, reaches the backend.
        const UINT rows = c.rowsOf64 / 2; // the level is 32 high
        // For DXT1 the level has 8 block rows of 128 bytes, so this is byte 7 * 128 + 127 = 1023,
        // the last of 1024.
        static_cast<uint8_t*>(locked.pBits)[size_t(rows - 1) * locked.Pitch + locked.Pitch - 1] = 0x77;
        ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
        // The images are ordered by id, and the last entry is the texture just created.
        const auto& image = d.backend->images.rbegin()->second;
        ASSERT_EQ(image.levels.size(), 7u);
        // The size is exactly pitch times rows, so the backend's level has no padding.
        EXPECT_EQ(image.levels[0].size(), size_t(c.pitchOf64) * rows);
        EXPECT_EQ(image.levels[0].back(), 0x77);
        // Levels are numbered 0 to 6, so 7 is one past the last.
        EXPECT_EQ(texture->LockRect(7, &locked, nullptr, 0), D3DERR_INVALIDCALL);
        texture->Release();
    }
}

TEST_F(D3D9Resources, ASubRectangleLockPointsIntoTheImage)
{
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device->CreateTexture(16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
              D3D_OK);
    // Left 4, top 2, right 8, bottom 6. Right and bottom are exclusive, so the lock covers 4 x 4
    // pixels.
    const RECT rect{4, 2, 8, 6};
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, &rect, 0), D3D_OK);
    // The pitch is that of the whole 16-pixel row, 16 * 4 bytes, and not of the locked part.
    // Stepping by it stays in the same column of the image.
    EXPECT_EQ(locked.Pitch, 64);
    static_cast<uint32_t*>(locked.pBits)[0] = 0xFF112233;
    texture->UnlockRect(0);
    const auto& level = d.backend->images.rbegin()->second.levels[0];
    uint32_t pixel = 0;
    // Row 2 at 64 bytes a row plus column 4 at 4 bytes a pixel is byte 144, where the first locked
    // pixel must have landed.
    std::memcpy(&pixel, level.data() + 2 * 64 + 4 * 4, 4);
    EXPECT_EQ(pixel, 0xFF112233u);

    // The right edge, 17, is one past the 16-pixel width. The rectangle after it has equal left
    // and right edges, and an empty area is refused as well.
    const RECT outside{8, 8, 17, 9};
    EXPECT_EQ(texture->LockRect(0, &locked, &outside, 0), D3DERR_INVALIDCALL);
    const RECT empty{4, 4, 4, 8};
    EXPECT_EQ(texture->LockRect(0, &locked, &empty, 0), D3DERR_INVALIDCALL);
    texture->Release();

    IDirect3DTexture9* dxt = nullptr;
    ASSERT_EQ(device->CreateTexture(16, 16, 1, 0, D3DFMT_DXT5, D3DPOOL_MANAGED, &dxt, nullptr), D3D_OK);
    // Compressed data can be addressed only in whole 4 x 4 blocks, and a left edge of 2 falls
    // inside one.
    const RECT unaligned{2, 0, 8, 4};
    EXPECT_EQ(dxt->LockRect(0, &locked, &unaligned, 0), D3DERR_INVALIDCALL);
    // The edges are multiples of 4, so this is exactly one block, the second one across and down.
    const RECT block{4, 4, 8, 8};
    ASSERT_EQ(dxt->LockRect(0, &locked, &block, 0), D3D_OK);
    EXPECT_EQ(dxt->UnlockRect(0), D3D_OK);
    dxt->Release();
}

TEST_F(D3D9Resources, VideoMemoryTexturesLockOnlyWhenDynamic)
{
    IDirect3DTexture9* target = nullptr;
    ASSERT_EQ(device->CreateTexture(512, 512, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT,
                                    &target, nullptr),
              D3D_OK);
    IDirect3DTexture9* plain = nullptr;
    ASSERT_EQ(device->CreateTexture(64, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &plain, nullptr), D3D_OK);
    IDirect3DTexture9* dynamic = nullptr;
    ASSERT_EQ(device->CreateTexture(64, 64, 1, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &dynamic,
                                    nullptr),
              D3D_OK);
    D3DLOCKED_RECT locked{};
    // Neither a render target nor a plain texture in the default pool can be locked. The dynamic
    // one differs from the plain one only in its usage, so that is what permits the lock.
    EXPECT_EQ(target->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(plain->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(dynamic->LockRect(0, &locked, nullptr, D3DLOCK_DISCARD), D3D_OK);
    dynamic->UnlockRect(0);
    target->Release();
    plain->Release();
    dynamic->Release();
}

TEST_F(D3D9Resources, RenderTargetsStretchAndReadBack)
{
    IDirect3DTexture9* glow = nullptr;
    ASSERT_EQ(device->CreateTexture(256, 256, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                    &glow, nullptr),
              D3D_OK);
    IDirect3DSurface9* glowSurface = nullptr;
    ASSERT_EQ(glow->GetSurfaceLevel(0, &glowSurface), D3D_OK);
    IDirect3DSurface9* back = nullptr;
    ASSERT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);

    // Clear the back buffer, stretch it onto the glow target, and the colour arrives there.
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF204080, 1.0f, 0), D3D_OK);
    // The back buffer is a single colour, so scaling 800 x 600 down to 256 x 256 with a filter
    // changes no value, and any pixel can be compared exactly.
    ASSERT_EQ(device->StretchRect(back, nullptr, glowSurface, nullptr, D3DTEXF_LINEAR), D3D_OK);
    const ResourceId glowId = d.backend->images.rbegin()->first; // the newest image
    ASSERT_EQ(d.backend->images.at(glowId).desc.role, ImageRole::Texture);
    // The pair names the image and its level, here level 0.
    const auto* glowBytes = d.backend->ImageBytes({glowId, 0});
    ASSERT_NE(glowBytes, nullptr);
    uint32_t pixel = 0;
    // Pixel (200, 100) of a row 256 wide: (100 * 256 + 200) * 4 = byte 103,200.
    std::memcpy(&pixel, glowBytes->data() + (100 * 256 + 200) * 4, 4);
    EXPECT_EQ(pixel, 0xFF204080u);

    // The glow target becomes the render target, with a viewport covering it.
    IDirect3DSurface9* saved = nullptr;
    ASSERT_EQ(device->GetRenderTarget(0, &saved), D3D_OK);
    // The very same interface pointer comes back, not a second object for the same surface. Each
    // getter added a reference, so saved and back are released separately.
    EXPECT_EQ(saved, back);
    ASSERT_EQ(device->SetRenderTarget(0, glowSurface), D3D_OK);
    D3DVIEWPORT9 viewport{};
    device->GetViewport(&viewport);
    // The test set no viewport, so the 256 comes from the change of render target.
    EXPECT_EQ(viewport.Width, 256u);
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0), D3D_OK);
    // It is the clear that sends the new target on to the backend, so the backend's state is
    // looked at only after it.
    EXPECT_EQ(d.backend->state.color, (ImageRef{glowId, 0}));
    EXPECT_EQ(d.backend->clears.back().target, (ImageRef{glowId, 0}));
    // The back buffer has to be the target again before the clear limited by a viewport further
    // down, which reads its result from there.
    ASSERT_EQ(device->SetRenderTarget(0, saved), D3D_OK);
    saved->Release();

    // The lockable back buffer reads back what the backend drew.
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(back->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    // The image is 800 x 600, so this is the bottom right pixel, (799, 599).
    EXPECT_EQ(static_cast<uint32_t*>(locked.pBits)[locked.Pitch / 4 * 599 + 799], 0xFF204080u);
    back->UnlockRect();

    // A clear covers only the viewport.
    const D3DVIEWPORT9 corner{0, 0, 10, 10, 0, 1};
    device->SetViewport(&corner);
    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0), D3D_OK);
    ASSERT_EQ(back->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    // The viewport covers columns and rows 0 to 9. Pixel (9, 9) is the last one inside and turns
    // black, while (10, 9) beside it keeps the earlier colour.
    EXPECT_EQ(static_cast<uint32_t*>(locked.pBits)[locked.Pitch / 4 * 9 + 9], 0xFF000000u);
    EXPECT_EQ(static_cast<uint32_t*>(locked.pBits)[locked.Pitch / 4 * 9 + 10], 0xFF204080u);
    back->UnlockRect();

    // One column wider than the 800-pixel source, so the source rectangle is refused and not
    // clipped.
    const RECT tooBig{0, 0, 801, 600};
    EXPECT_EQ(device->StretchRect(back, &tooBig, glowSurface, nullptr, D3DTEXF_LINEAR), D3DERR_INVALIDCALL);
    // A surface cannot be stretched onto itself.
    EXPECT_EQ(device->StretchRect(glowSurface, nullptr, glowSurface, nullptr, D3DTEXF_LINEAR),
              D3DERR_INVALIDCALL);
    IDirect3DSurface9* depth = nullptr;
    ASSERT_EQ(device->GetDepthStencilSurface(&depth), D3D_OK);
    // The depth surface can neither be drawn to as a colour target nor be locked.
    EXPECT_EQ(device->SetRenderTarget(0, depth), D3DERR_INVALIDCALL);
    EXPECT_EQ(depth->LockRect(&locked, nullptr, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->SetRenderTarget(0, nullptr), D3DERR_INVALIDCALL);
    // A count of one rectangle with a null list contradicts itself.
    EXPECT_EQ(device->Clear(1, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0), D3DERR_INVALIDCALL);
    depth->Release();
    back->Release();
    glowSurface->Release();
    glow->Release();

    D3DPRESENT_PARAMETERS unlockable = WindowedParams();
    unlockable.Flags = 0;
    // A second device, because lockability is fixed by the presentation flags given at creation.
    // The surface taken from it is released before it goes out of scope.
    NullDevice other(unlockable);
    other.device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    EXPECT_EQ(back->LockRect(&locked, nullptr, 0), D3DERR_INVALIDCALL);
    back->Release();
}

TEST_F(D3D9Resources, ReferencesAreCountedAndALevelSharesItsTexturesCount)
{
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device->CreateTexture(32, 32, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
              D3D_OK);
    EXPECT_EQ(texture->AddRef(), 2u);
    IDirect3DSurface9* level = nullptr;
    // The level adds to the texture's own count, which goes from 2 to 3. The two texture releases
    // then leave 2 and 1.
    ASSERT_EQ(texture->GetSurfaceLevel(2, &level), D3D_OK);
    EXPECT_EQ(texture->Release(), 2u); // the level holds one
    EXPECT_EQ(texture->Release(), 1u);
    D3DSURFACE_DESC desc{};
    EXPECT_EQ(level->GetDesc(&desc), D3D_OK); // still alive through the level
    // Level 2 halves 32 twice, which gives 8.
    EXPECT_EQ(desc.Width, 8u);
    EXPECT_EQ(d.backend->images.size(), 3u); // back buffer, depth, texture
    // The level's release is the last of the shared count, so it destroys the whole texture, and
    // the backend's image goes with it.
    EXPECT_EQ(level->Release(), 0u);
    EXPECT_EQ(d.backend->images.size(), 2u);

    IDirect3DDevice9* owner = nullptr;
    IDirect3DVertexBuffer9* vb = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(64, 0, 0, D3DPOOL_MANAGED, &vb, nullptr), D3D_OK);
    ASSERT_EQ(vb->GetDevice(&owner), D3D_OK);
    EXPECT_EQ(owner, device);
    // GetDevice added a reference of its own, the third, and this gives it back. The destroyed
    // texture no longer counts here either.
    EXPECT_EQ(owner->Release(), 2u); // the fixture's reference and the buffer's
    vb->Release();
}

TEST_F(D3D9Resources, AReleasedResourceIsUnboundFromTheDevice)
{
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device->CreateTexture(16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
              D3D_OK);
    IDirect3DTexture9* target = nullptr;
    ASSERT_EQ(device->CreateTexture(64, 64, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                    &target, nullptr),
              D3D_OK);
    IDirect3DSurface9* targetSurface = nullptr;
    target->GetSurfaceLevel(0, &targetSurface);
    IDirect3DVertexBuffer9* vb = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(64, 0, D3DFVF_XYZ, D3DPOOL_MANAGED, &vb, nullptr), D3D_OK);
    IDirect3DIndexBuffer9* ib = nullptr;
    ASSERT_EQ(device->CreateIndexBuffer(64, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib, nullptr), D3D_OK);

    device->SetTexture(1, texture);
    device->SetRenderTarget(0, targetSurface);
    // The stride of 12 is one XYZ position.
    device->SetStreamSource(0, vb, 0, 12);
    device->SetIndices(ib);
    // The setters alone are not expected to reach the backend, so a draw is needed before its
    // state can show the texture.
    Flush();
    EXPECT_NE(d.backend->state.textures[1], 0u);

    // The count falls to 0 although the texture is still bound, so a binding does not show in the
    // count the caller sees.
    EXPECT_EQ(texture->Release(), 0u);
    // The surface shares its texture's count, so it has to go first for the next release to return
    // 0.
    targetSurface->Release();
    EXPECT_EQ(target->Release(), 0u);
    EXPECT_EQ(vb->Release(), 0u);
    EXPECT_EQ(ib->Release(), 0u);

    // The getters must now give null and not a pointer to a destroyed object. The pointers start
    // as null, so the checks here rely on the getters writing nothing else.
    IDirect3DBaseTexture9* bound = nullptr;
    device->GetTexture(1, &bound);
    EXPECT_EQ(bound, nullptr);
    IDirect3DVertexBuffer9* stream = nullptr;
    UINT offset = 0, stride = 0;
    device->GetStreamSource(0, &stream, &offset, &stride);
    EXPECT_EQ(stream, nullptr);
    IDirect3DIndexBuffer9* indices = nullptr;
    device->GetIndices(&indices);
    EXPECT_EQ(indices, nullptr);
    // The render target falls back to the back buffer, which is what the backend draws into next.
    IDirect3DSurface9* rt = nullptr;
    IDirect3DSurface9* back = nullptr;
    device->GetRenderTarget(0, &rt);
    device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
    // Pointer equality again: the device returned to its own back buffer when its target was
    // destroyed.
    EXPECT_EQ(rt, back);
    rt->Release();
    back->Release();
    // The unbinding reaches the backend with the next draw, just as the binding did.
    Flush();
    EXPECT_EQ(d.backend->state.textures[1], 0u);
    // What remains is the device's own pair, the back buffer and the depth surface.
    EXPECT_EQ(d.backend->images.size(), 2u);
    // The backend's colour target is looked up by its id. The lookup throws if that id still named
    // the destroyed texture.
    const auto& backImage = d.backend->images.at(d.backend->state.color.id);
    EXPECT_EQ(backImage.desc.role, ImageRole::BackBuffer);
}

TEST(D3D9References, ABorrowedBackBufferKeepsTheDeviceAlive)
{
    NullDevice d;
    IDirect3DSurface9* back = nullptr;
    ASSERT_EQ(d.device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    // The remaining 1 is the reference the borrowed back buffer holds on its device.
    EXPECT_EQ(d.device->Release(), 1u);
    // The test has given up its own reference, so d must not keep the pointer and release it
    // again.
    d.device = nullptr;
    D3DSURFACE_DESC desc{};
    EXPECT_EQ(back->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(desc.Width, 800u);
    EXPECT_EQ(back->Release(), 0u); // the device goes with it
}

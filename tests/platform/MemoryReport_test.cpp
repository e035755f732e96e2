// The memory report's counts of the device's resources, and the memory a large resource written
// only in part really takes.

#include "platform/MemoryReport.h"

#include "support/GlScene.h"
#include "support/NullDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace orv;
using namespace orv::test;

namespace
{
MemoryOwner OwnerOf(const MemoryOwners& owners, const std::string& name)
{
    for (const MemoryOwner& owner : owners)
        if (owner.name == name) return owner;
    return {name, 0, 0};
}

uint64_t ResidentBytes()
{
    MemoryOwners owners;
    CountProcessMemory(owners);
    return OwnerOf(owners, "process resident").bytes;
}
} // namespace

TEST(MemoryReport, DeviceCountsEachKindOfResourceUntilItIsReleased)
{
    NullDevice d;
    ASSERT_EQ(d.created, D3D_OK);
    IDirect3DVertexBuffer9* vertices = nullptr;
    IDirect3DIndexBuffer9* indices = nullptr;
    IDirect3DTexture9* chain = nullptr;
    IDirect3DTexture9* blocks = nullptr;
    ASSERT_EQ(d.device->CreateVertexBuffer(1000, 0, D3DFVF_XYZ, D3DPOOL_MANAGED, &vertices, nullptr), D3D_OK);
    ASSERT_EQ(d.device->CreateIndexBuffer(200, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indices, nullptr),
              D3D_OK);
    ASSERT_EQ(d.device->CreateTexture(64, 64, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &chain, nullptr),
              D3D_OK);
    ASSERT_EQ(d.device->CreateTexture(16, 8, 1, 0, D3DFMT_DXT1, D3DPOOL_MANAGED, &blocks, nullptr), D3D_OK);

    MemoryOwners owners;
    CountDeviceMemory(d.device, owners);
    struct Row
    {
        const char* owner;
        uint64_t bytes;
        uint64_t count;
    };
    // 64 x 64 down to 1 x 1 at four bytes a pixel; DXT1 is 8 bytes a 4 x 4 block.
    const Row rows[] = {{"device vertex buffers", 1000, 1},
                        {"device index buffers", 200, 1},
                        {"device textures", 4 * (4096 + 1024 + 256 + 64 + 16 + 4 + 1) + 8 * 4 * 2, 2},
                        {"device targets and surfaces", 2 * 800 * 600 * 4, 2}};
    for (const Row& row : rows)
    {
        const MemoryOwner owner = OwnerOf(owners, row.owner);
        EXPECT_EQ(owner.bytes, row.bytes) << row.owner;
        EXPECT_EQ(owner.count, row.count) << row.owner;
    }

    vertices->Release();
    indices->Release();
    chain->Release();
    blocks->Release();
    owners.clear();
    CountDeviceMemory(d.device, owners);
    EXPECT_EQ(OwnerOf(owners, "device vertex buffers").bytes, 0u);
    EXPECT_EQ(OwnerOf(owners, "device index buffers").bytes, 0u);
    EXPECT_EQ(OwnerOf(owners, "device textures").bytes, 0u);
}

// A scratch buffer sized for a whole map and filled each frame with what is in view: neither the
// device nor the GL backend may hold memory for the pages never written.
TEST(MemoryReport, LargeBufferWrittenInPartHoldsOnlyThePagesWritten)
{
    GlScene scene;
    ORV_REQUIRE_GL(scene);
    constexpr UINT kSize = 64u << 20;
    constexpr UINT kWritten = 64u << 10;
    const uint64_t before = ResidentBytes();
    IDirect3DVertexBuffer9* scratch = nullptr;
    ASSERT_EQ(scene.device->CreateVertexBuffer(kSize, 0, D3DFVF_XYZRHW | D3DFVF_DIFFUSE, D3DPOOL_MANAGED,
                                               &scratch, nullptr),
              D3D_OK);
    void* bytes = nullptr;
    ASSERT_EQ(scratch->Lock(0, kWritten, &bytes, 0), D3D_OK);
    std::memset(bytes, 0, kWritten);
    struct Vertex
    {
        float x, y, z, rhw;
        DWORD colour;
    };
    const Vertex cover[3] = {
        {0, 0, 0.5f, 1, 0xFF3060C0}, {128, 0, 0.5f, 1, 0xFF3060C0}, {0, 128, 0.5f, 1, 0xFF3060C0}};
    std::memcpy(bytes, cover, sizeof(cover));
    ASSERT_EQ(scratch->Unlock(), D3D_OK);
    scene.device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    scene.device->SetStreamSource(0, scratch, 0, 20);
    scene.device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1, 0);
    scene.device->BeginScene();
    scene.device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1);
    scene.device->EndScene();
    const uint64_t after = ResidentBytes();
    // One copy of the whole buffer would be 64 MB; the sanitizers' shadow of it is an eighth.
    EXPECT_LT(after - std::min(after, before), uint64_t(kSize / 2));
    EXPECT_TRUE(RgbNear(scene.PixelAt(8, 8), 0xFF3060C0)) << "the buffer is drawn all the same";
    scene.device->SetStreamSource(0, nullptr, 0, 0);
    scratch->Release();
}

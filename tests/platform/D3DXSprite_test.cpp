/*
 * Draws textured quads through ID3DXSprite on a null device and checks the vertices and states
 * that reach its recording backend. The fixture creates one 8x4 texture and one sprite, then
 * clears the records, so each test counts draws from zero. Two forms of Draw are covered: one
 * takes scaling, rotation and translation directly and is called alone, the other takes a centre
 * and position and runs between Begin and End. State checks compare two views, the backend's last
 * drawn state and what the device reports afterwards.
 */
#include "platform/D3DXSprite.h"
#include "platform/D3DXTexture.h"
#include "support/NullDevice.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

// Has to match the byte layout of the FVF checked in expectQuad: 16 bytes of position and rhw, 4
// of colour and 8 of texture coordinates, 28 in all.
struct SpriteVertex
{
    float x, y, z, rhw;
    D3DCOLOR color;
    float u, v;
};

// An expected corner in whole pixels, before the half-pixel shift that expectQuad subtracts.
struct Corner
{
    float x, y, u, v;
};

class D3DXSpriteTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(d.created, D3D_OK);
        ASSERT_EQ(D3DXCreateTexture(d.device, 8, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture),
                  D3D_OK);
        ASSERT_EQ(D3DXCreateSprite(d.device, &sprite), D3D_OK);
        d.backend->ClearRecords();
    }
    // Runs even when an assertion in SetUp failed, so either pointer may still be null. The device
    // member d outlives both releases.
    void TearDown() override
    {
        if (sprite) sprite->Release();
        if (texture) texture->Release();
    }

    // The four corners (top-left, top-right, bottom-left, bottom-right) of a recorded sprite draw.
    void expectQuad(const orv::NullBackend::DrawRecord& draw, const Corner (&expected)[4], D3DCOLOR color)
    {
        // In a strip, this corner order makes two triangles that share the top-right to
        // bottom-left diagonal.
        EXPECT_EQ(draw.call.type, D3DPT_TRIANGLESTRIP);
        EXPECT_EQ(draw.call.primitiveCount, 2u);
        EXPECT_EQ(draw.call.fvf, D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
        EXPECT_NE(draw.textures[0], 0u);
        // Keeps the copies below within the recorded bytes. A failing ASSERT leaves only this
        // helper, and the calling test carries on.
        ASSERT_EQ(draw.vertices.size(), 4 * sizeof(SpriteVertex));
        for (int i = 0; i < 4; ++i)
        {
            SpriteVertex v;
            std::memcpy(&v, &draw.vertices[i * sizeof(SpriteVertex)], sizeof(v));
            // Pixel centres sit on whole coordinates: corners are drawn half a pixel up and left.
            EXPECT_NEAR(v.x, expected[i].x - 0.5f, 1e-4f) << "corner " << i;
            EXPECT_NEAR(v.y, expected[i].y - 0.5f, 1e-4f) << "corner " << i;
            EXPECT_EQ(v.rhw, 1.0f);
            EXPECT_EQ(v.color, color);
            EXPECT_NEAR(v.u, expected[i].u, 1e-6f) << "corner " << i;
            EXPECT_NEAR(v.v, expected[i].v, 1e-6f) << "corner " << i;
        }
    }

    // Asks the device, not the backend, so it shows the state an application would read back.
    DWORD renderState(D3DRENDERSTATETYPE state)
    {
        DWORD value = 0;
        d.device->GetRenderState(state, &value);
        return value;
    }

    orv::test::NullDevice d;
    IDirect3DTexture9* texture = nullptr;
    ID3DXSprite* sprite = nullptr;
};

} // namespace

TEST_F(D3DXSpriteTest, InterfaceImageDrawScalesTurnsAboutTheCentreAndMoves)
{
    // The right half of the 8x4 texture, scaled twice, a quarter turn about (4, 4), moved to (100, 50).
    RECT half{4, 0, 8, 4};
    // The 4x4 source grows to 8x8 before the turn, so (4, 4) is the middle of the scaled quad. The
    // turn maps (x, y) to (8 - y, x): the top-left corner (0, 0) goes to (8, 0) and, once moved,
    // to (108, 50). Texel columns 4 to 8 of 8 give u from 0.5 to 1.
    D3DXVECTOR2 scaling(2, 2), centre(4, 4), translation(100, 50);
    ASSERT_EQ(sprite->Draw(texture, &half, &scaling, &centre, D3DX_PI / 2, &translation, 0x80FFFFFF), D3D_OK);
    ASSERT_EQ(d.backend->draws.size(), 1u);
    expectQuad(d.backend->draws[0],
               {{108, 50, 0.5f, 0}, {108, 58, 1, 0}, {100, 50, 0.5f, 1}, {100, 58, 1, 1}}, 0x80FFFFFF);

    // No vectors and no source rectangle: the whole texture at the origin.
    ASSERT_EQ(sprite->Draw(texture, nullptr, nullptr, nullptr, 0, nullptr, 0xFFFFFFFF), D3D_OK);
    expectQuad(d.backend->draws[1], {{0, 0, 0, 0}, {8, 0, 1, 0}, {0, 4, 0, 1}, {8, 4, 1, 1}}, 0xFFFFFFFF);
}

TEST_F(D3DXSpriteTest, CentreAndPositionGoThroughTheSpriteTransform)
{
    D3DXMATRIX scale, move, transform;
    D3DXMatrixScaling(&scale, 2, 2, 1);
    D3DXMatrixTranslation(&move, 1, 1, 0);
    // Scaling comes first and the move is not scaled; the other order would shift by 2 instead of
    // 1.
    transform = scale * move;
    ASSERT_EQ(sprite->SetTransform(&transform), D3D_OK);
    D3DXMATRIX back;
    sprite->GetTransform(&back);
    EXPECT_EQ(back, transform);

    // The centre is subtracted from the position, (10 - 4, 10 - 2) = (6, 8), and the transform
    // then acts on the result. The opposite corner (14, 12) ends at (29, 25).
    D3DXVECTOR3 centre(4, 2, 0), position(10, 10, 0);
    ASSERT_EQ(sprite->Begin(D3DXSPRITE_ALPHABLEND), D3D_OK);
    ASSERT_EQ(sprite->Draw(texture, nullptr, &centre, &position, 0xFF102030), D3D_OK);
    ASSERT_EQ(sprite->End(), D3D_OK);
    ASSERT_EQ(d.backend->draws.size(), 1u);
    // Corner (0, 0) is at (6, 8) before the transform, (13, 17) after it.
    expectQuad(d.backend->draws[0], {{13, 17, 0, 0}, {29, 17, 1, 0}, {13, 25, 0, 1}, {29, 25, 1, 1}},
               0xFF102030);
}

TEST_F(D3DXSpriteTest, DrawsBlendedAndGivesTheCallersStatesBack)
{
    // Each of these differs from what the sprite draws with, so a state that was not restored
    // would show.
    d.device->SetRenderState(D3DRS_ZENABLE, TRUE);
    d.device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    d.device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    d.device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    d.device->SetFVF(D3DFVF_XYZ);

    D3DXVECTOR2 at(5, 5);
    ASSERT_EQ(sprite->Draw(texture, nullptr, nullptr, nullptr, 0, &at, 0xFFFFFFFF), D3D_OK);
    // The backend drew with the sprite's states...
    const orv::NullBackend::CurrentState& drawn = d.backend->state;
    // The device has its old states back by now, but the backend still holds those of the last
    // draw.
    EXPECT_EQ(drawn.blend.blendEnable, 1);
    EXPECT_EQ(drawn.blend.srcBlend, D3DBLEND_SRCALPHA);
    EXPECT_EQ(drawn.blend.destBlend, D3DBLEND_INVSRCALPHA);
    EXPECT_EQ(drawn.depthKey.zEnable, 0);
    EXPECT_EQ(drawn.raster.cullMode, D3DCULL_NONE);
    // ...and the caller finds its own again, with no texture left bound.
    EXPECT_EQ(renderState(D3DRS_ZENABLE), DWORD(TRUE));
    EXPECT_EQ(renderState(D3DRS_ALPHABLENDENABLE), DWORD(FALSE));
    EXPECT_EQ(renderState(D3DRS_CULLMODE), DWORD(D3DCULL_CW));
    DWORD op = 0, fvf = 0;
    d.device->GetTextureStageState(0, D3DTSS_COLOROP, &op);
    d.device->GetFVF(&fvf);
    EXPECT_EQ(op, DWORD(D3DTOP_SELECTARG1));
    EXPECT_EQ(fvf, D3DFVF_XYZ);
    // Starts as a non-null dummy that is never dereferenced, so the null expected below has to be
    // written by GetTexture.
    IDirect3DBaseTexture9* bound = reinterpret_cast<IDirect3DBaseTexture9*>(1);
    d.device->GetTexture(0, &bound);
    EXPECT_EQ(bound, nullptr);
}

TEST_F(D3DXSpriteTest, BeginEndPairsAndBadCalls)
{
    EXPECT_EQ(sprite->End(), D3DERR_INVALIDCALL);
    ASSERT_EQ(sprite->Begin(0), D3D_OK);
    // The rejected second Begin leaves the open pair usable: the draws that follow still succeed.
    EXPECT_EQ(sprite->Begin(0), D3DERR_INVALIDCALL);
    D3DXVECTOR3 at(1, 1, 0);
    EXPECT_EQ(sprite->Draw(texture, nullptr, nullptr, &at, 0xFFFFFFFF), D3D_OK);
    EXPECT_EQ(sprite->Draw(texture, nullptr, nullptr, &at, 0xFFFFFFFF), D3D_OK);
    EXPECT_EQ(sprite->Draw(nullptr, nullptr, nullptr, &at, 0xFFFFFFFF), D3DERR_INVALIDCALL);
    // Between Begin and End the sprite's states stay set on the device, even with flags of 0; End
    // puts the old ones back.
    EXPECT_EQ(renderState(D3DRS_ALPHABLENDENABLE), DWORD(TRUE));
    ASSERT_EQ(sprite->End(), D3D_OK);
    // The two valid calls give one draw each, and the one with a null texture adds none.
    EXPECT_EQ(d.backend->draws.size(), 2u);
    EXPECT_EQ(renderState(D3DRS_ALPHABLENDENABLE), DWORD(FALSE));

    // The sprite holds its device; releasing the last reference frees it.
    IDirect3DDevice9* device = nullptr;
    ASSERT_EQ(sprite->GetDevice(&device), D3D_OK);
    EXPECT_EQ(device, d.device);
    // GetDevice added a reference for the caller, which is given back here.
    device->Release();
    // A count of 2 shows that the fixture held the sole reference; the Release below restores it
    // for TearDown.
    EXPECT_EQ(sprite->AddRef(), 2u);
    EXPECT_EQ(sprite->Release(), 1u);
}

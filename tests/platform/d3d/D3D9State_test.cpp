// State of the Direct3D-shaped device: defaults, set and get, argument checks, and the keys the
// backend receives at draw time.

#include "platform/d3d/Formats.h"
#include "support/NullDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>

using namespace orv;
using namespace orv::test;

namespace
{
using Kind = NullBackend::StateKind;

// Gives each test its own device over a recording backend, because GoogleTest constructs a new
// fixture every time. Tests set state on the device, call Draw to flush it, then compare the
// returned calls and the values the backend holds.
class D3D9State : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running with a device that was not
        // created.
        ASSERT_EQ(d.created, D3D_OK);
        // Drawing needs a vertex format, and this one goes with the pre-transformed triangle that
        // Draw sends.
        device->SetFVF(D3DFVF_XYZRHW);
    }

    // Draws one triangle and returns the state calls it caused.
    std::vector<NullBackend::StateCall> Draw()
    {
        // Cleared first, so the result holds only the calls caused by this draw and not those of
        // earlier ones.
        d.backend->ClearRecords();
        EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, kScreenTriangle, sizeof(kScreenTriangle[0])),
                  D3D_OK);
        return d.backend->stateCalls;
    }

    // Must stay declared before the pointer below, which is initialised from it; members are
    // initialised in declaration order.
    NullDevice d;
    IDirect3DDevice9* device = d.device;
};

// Row-vector layout: the offsets sit in the fourth row, so z lands in _43. With three zeros it is
// the identity.
D3DMATRIX Translation(float x, float y, float z)
{
    return {{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1}}};
}
} // namespace

TEST_F(D3D9State, DefaultsAreTheDirect3DOnes)
{
    struct Expect
    {
        D3DRENDERSTATETYPE state;
        DWORD value;
    };
    // All values are DWORDs, so float states travel as bit patterns: a fog end of 1.0f is stored
    // as 0x3F800000, not as the integer 1.
    const Expect renderStates[] = {
        {D3DRS_ZENABLE, D3DZB_TRUE}, // the device has an automatic depth-stencil
        {D3DRS_ZWRITEENABLE, TRUE},
        {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
        {D3DRS_CULLMODE, D3DCULL_CCW},
        {D3DRS_FILLMODE, D3DFILL_SOLID},
        {D3DRS_LIGHTING, TRUE},
        {D3DRS_SRCBLEND, D3DBLEND_ONE},
        {D3DRS_DESTBLEND, D3DBLEND_ZERO},
        {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS},
        {D3DRS_TEXTUREFACTOR, 0xFFFFFFFF},
        {D3DRS_FOGEND, std::bit_cast<DWORD>(1.0f)},
        {D3DRS_CLIPPING, TRUE},
        {D3DRS_COLORVERTEX, TRUE},
    };
    for (const Expect& e : renderStates)
    {
        // A marker equal to none of the expected values, so a Get that writes nothing fails the
        // comparison.
        DWORD value = 0xDEAD;
        EXPECT_EQ(device->GetRenderState(e.state, &value), D3D_OK);
        EXPECT_EQ(value, e.value) << "render state " << e.state;
    }
    DWORD value = 0;
    device->GetTextureStageState(0, D3DTSS_COLOROP, &value);
    EXPECT_EQ(value, DWORD(D3DTOP_MODULATE));
    device->GetTextureStageState(0, D3DTSS_ALPHAOP, &value);
    EXPECT_EQ(value, DWORD(D3DTOP_SELECTARG1));
    // Stage 0 starts out modulating while stage 1 is disabled, so a default depends on the stage
    // number. The coordinate index does too: stage 1 reads set 1.
    device->GetTextureStageState(1, D3DTSS_COLOROP, &value);
    EXPECT_EQ(value, DWORD(D3DTOP_DISABLE));
    device->GetTextureStageState(1, D3DTSS_TEXCOORDINDEX, &value);
    EXPECT_EQ(value, 1u);
    device->GetSamplerState(0, D3DSAMP_MINFILTER, &value);
    EXPECT_EQ(value, DWORD(D3DTEXF_POINT));
    device->GetSamplerState(0, D3DSAMP_ADDRESSU, &value);
    EXPECT_EQ(value, DWORD(D3DTADDRESS_WRAP));
    D3DMATRIX world{};
    device->GetTransform(D3DTS_WORLD, &world);
    EXPECT_EQ(world._11, 1.0f);
    EXPECT_EQ(world._41, 0.0f);

    // The default for D3DRS_ZENABLE follows the presentation parameters, which takes a second
    // device without the automatic depth-stencil to show.
    D3DPRESENT_PARAMETERS noDepth = WindowedParams();
    noDepth.EnableAutoDepthStencil = FALSE;
    NullDevice plain(noDepth);
    plain.device->GetRenderState(D3DRS_ZENABLE, &value);
    EXPECT_EQ(value, DWORD(D3DZB_FALSE));
}

TEST_F(D3D9State, EverySetIsReturnedByItsGet)
{
    const std::pair<D3DRENDERSTATETYPE, DWORD> renderStates[] = {
        {D3DRS_ZENABLE, FALSE},
        {D3DRS_ALPHABLENDENABLE, TRUE},
        {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
        {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
        {D3DRS_ALPHAREF, 0x80},
        {D3DRS_FOGCOLOR, 0xFF336699},
        {D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR},
        {D3DRS_FOGSTART, std::bit_cast<DWORD>(100.0f)},
        {D3DRS_DEPTHBIAS, std::bit_cast<DWORD>(-0.0001f)},
        {D3DRS_CLIPPLANEENABLE, D3DCLIPPLANE0},
        {D3DRS_VERTEXBLEND, D3DVBF_1WEIGHTS},
        {D3DRS_AMBIENT, 0xFF202020},
        {D3DRS_WRAP0, 1},
    };
    for (const auto& [state, value] : renderStates)
    {
        ASSERT_EQ(device->SetRenderState(state, value), D3D_OK);
        DWORD got = 0;
        device->GetRenderState(state, &got);
        EXPECT_EQ(got, value) << "render state " << state;
    }
    // Set on stage 1, whose coordinate index starts at 1, so the 0 in the last row is a real
    // change.
    const std::pair<D3DTEXTURESTAGESTATETYPE, DWORD> stageStates[] = {
        {D3DTSS_COLOROP, D3DTOP_BUMPENVMAP},
        {D3DTSS_COLORARG1, D3DTA_TFACTOR},
        {D3DTSS_ALPHAARG2, D3DTA_DIFFUSE},
        {D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2},
        {D3DTSS_BUMPENVMAT01, std::bit_cast<DWORD>(0.25f)},
        {D3DTSS_TEXCOORDINDEX, 0},
    };
    for (const auto& [type, value] : stageStates)
    {
        ASSERT_EQ(device->SetTextureStageState(1, type, value), D3D_OK);
        DWORD got = 0;
        device->GetTextureStageState(1, type, &got);
        EXPECT_EQ(got, value) << "stage state " << type;
    }
    for (D3DSAMPLERSTATETYPE type : {D3DSAMP_MINFILTER, D3DSAMP_MAGFILTER, D3DSAMP_MIPFILTER})
    {
        device->SetSamplerState(1, type, D3DTEXF_LINEAR);
        DWORD got = 0;
        device->GetSamplerState(1, type, &got);
        EXPECT_EQ(got, DWORD(D3DTEXF_LINEAR));
    }
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_MIRROR);
    DWORD address = 0;
    device->GetSamplerState(0, D3DSAMP_ADDRESSV, &address);
    EXPECT_EQ(address, DWORD(D3DTADDRESS_MIRROR));

    for (D3DTRANSFORMSTATETYPE which : {D3DTS_WORLD, D3DTS_VIEW, D3DTS_PROJECTION, D3DTS_TEXTURE1})
    {
        // The transform's own number goes into _41, for instance 2 for D3DTS_VIEW, so storing one
        // matrix in another's slot would show up.
        const D3DMATRIX m = Translation(float(which), 2, 3);
        ASSERT_EQ(device->SetTransform(which, &m), D3D_OK);
        D3DMATRIX got{};
        device->GetTransform(which, &got);
        EXPECT_EQ(std::memcmp(&got, &m, sizeof(m)), 0) << "transform " << which;
    }

    // The light type doubles as the light index, so the three lights occupy slots 1 to 3 and
    // cannot overwrite each other.
    for (D3DLIGHTTYPE type : {D3DLIGHT_DIRECTIONAL, D3DLIGHT_POINT, D3DLIGHT_SPOT})
    {
        // Zeroed first because the comparison below covers every byte, including the fields this
        // test does not set.
        D3DLIGHT9 light{};
        light.Type = type;
        light.Diffuse = {0.5f, 0.25f, 1, 1};
        light.Direction = {0, -1, 0};
        light.Range = 500;
        light.Theta = 0.5f;
        light.Phi = 1.0f;
        ASSERT_EQ(device->SetLight(type, &light), D3D_OK);
        // Enabling is a separate step from SetLight and is read back through its own getter.
        ASSERT_EQ(device->LightEnable(type, TRUE), D3D_OK);
        D3DLIGHT9 got{};
        device->GetLight(type, &got);
        EXPECT_EQ(std::memcmp(&got, &light, sizeof(light)), 0);
        BOOL enabled = FALSE;
        device->GetLightEnable(type, &enabled);
        EXPECT_EQ(enabled, TRUE);
    }

    D3DMATERIAL9 material{};
    material.Diffuse = material.Ambient = {1, 0.5f, 0.25f, 1};
    material.Power = 8;
    device->SetMaterial(&material);
    D3DMATERIAL9 gotMaterial{};
    device->GetMaterial(&gotMaterial);
    EXPECT_EQ(std::memcmp(&gotMaterial, &material, sizeof(material)), 0);

    const D3DVIEWPORT9 viewport{10, 20, 300, 200, 0.0f, 0.5f};
    ASSERT_EQ(device->SetViewport(&viewport), D3D_OK);
    D3DVIEWPORT9 gotViewport{};
    device->GetViewport(&gotViewport);
    EXPECT_EQ(std::memcmp(&gotViewport, &viewport, sizeof(viewport)), 0);

    // The plane y = 5, written as the coefficients of ax + by + cz + d.
    const float plane[4] = {0, 1, 0, -5};
    ASSERT_EQ(device->SetClipPlane(0, plane), D3D_OK);
    float gotPlane[4] = {};
    device->GetClipPlane(0, gotPlane);
    EXPECT_EQ(std::memcmp(gotPlane, plane, sizeof(plane)), 0);

    EXPECT_EQ(device->SetPixelShader(nullptr), D3D_OK);
    // A non-null marker, so the null read back must have been written by GetPixelShader. Null is
    // the one shader value accepted; the next test sees another pointer refused.
    IDirect3DPixelShader9* shader = reinterpret_cast<IDirect3DPixelShader9*>(1);
    EXPECT_EQ(device->GetPixelShader(&shader), D3D_OK);
    EXPECT_EQ(shader, nullptr);
}

TEST_F(D3D9State, BadStateArgumentsAreRefused)
{
    DWORD value = 0;
    D3DMATRIX m{};
    // Shared by two cases below: GetLight on an unset index must fail without filling it in, so
    // that SetLight still sees type 0.
    D3DLIGHT9 light{};
    // Its right edge is at 700 + 200 = 900, beyond the render target.
    const D3DVIEWPORT9 offTarget{700, 0, 200, 100, 0, 1};
    // The near depth 0.8 is greater than the far depth 0.2.
    const D3DVIEWPORT9 badDepth{0, 0, 100, 100, 0.8f, 0.2f};
    // Elements of a braced list are evaluated in order, so all the calls run before any result is
    // checked. The case number in a failure counts from 0: case 1 is the gap in the numbering.
    const HRESULT results[] = {
        device->SetRenderState(D3DRENDERSTATETYPE(0), 1),
        device->SetRenderState(D3DRENDERSTATETYPE(10), 1), // a gap in the numbering
        device->SetRenderState(D3DRENDERSTATETYPE(D3DRS_COUNT), 1),
        device->GetRenderState(D3DRS_ZENABLE, nullptr),
        device->SetTextureStageState(D3DMAX_TEXTURE_STAGES, D3DTSS_COLOROP, D3DTOP_ADD),
        device->SetTextureStageState(0, D3DTEXTURESTAGESTATETYPE(12), 0),
        device->SetSamplerState(D3DMAX_SAMPLERS, D3DSAMP_MINFILTER, D3DTEXF_LINEAR),
        device->SetSamplerState(0, D3DSAMPLERSTATETYPE(0), 0),
        device->GetSamplerState(0, D3DSAMP_MINFILTER, nullptr),
        device->SetTransform(D3DTRANSFORMSTATETYPE(1), &m),
        device->SetTransform(D3DTS_WORLD, nullptr),
        device->GetLight(7, &light), // never set
        device->GetLightEnable(7, nullptr),
        device->SetLight(0, &light), // type 0
        device->SetViewport(&offTarget),
        device->SetViewport(&badDepth),
        device->SetClipPlane(6, &m._11),
        device->SetMaterial(nullptr),
        device->SetTexture(D3DMAX_TEXTURE_STAGES, nullptr),
        device->SetStreamSource(1, nullptr, 0, 0),
        device->SetFVF(D3DFVF_XYZW),
        device->SetPixelShader(reinterpret_cast<IDirect3DPixelShader9*>(1)),
        device->GetTextureStageState(0, D3DTSS_COLOROP, nullptr),
    };
    for (size_t i = 0; i < std::size(results); ++i) EXPECT_EQ(results[i], D3DERR_INVALIDCALL) << "case " << i;
    // After all the refusals an unrelated state must still have its default.
    device->GetRenderState(D3DRS_CULLMODE, &value);
    EXPECT_EQ(value, DWORD(D3DCULL_CCW));
}

TEST_F(D3D9State, TheFirstDrawSendsEverythingAndLaterDrawsOnlyWhatChanged)
{
    // Nothing has been sent yet, so every group counts as changed. The second draw changes nothing
    // and must send nothing.
    const auto first = Draw();
    EXPECT_GT(first.size(), 20u);
    EXPECT_EQ(d.backend->state.depthKey.zEnable, 1);
    EXPECT_TRUE(Draw().empty());

    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // The three render states belong to one blend key, so they cost a single call, with index 0
    // because there is only one such key.
    EXPECT_EQ(Draw(), (std::vector<NullBackend::StateCall>{{Kind::Blend, 0}}));
    EXPECT_EQ(d.backend->state.blend.blendEnable, 1);
    EXPECT_EQ(d.backend->state.blend.srcBlend, D3DBLEND_SRCALPHA);
    EXPECT_EQ(d.backend->state.blend.destBlend, D3DBLEND_INVSRCALPHA);

    // Redundant sets, and a change undone before the draw, cost the backend nothing.
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    // The comparison happens at draw time against what was last sent, so going to D3DCULL_NONE and
    // back leaves no difference.
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    // Equal by value to the default world matrix, so setting it must count as no change although
    // it comes from a new object.
    const D3DMATRIX identity = Translation(0, 0, 0);
    device->SetTransform(D3DTS_WORLD, &identity);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTexture(0, nullptr);
    EXPECT_TRUE(Draw().empty());

    // Render states that are kept but drive nothing never reach the backend.
    device->SetRenderState(D3DRS_WRAP0, 1);
    EXPECT_TRUE(Draw().empty());
}

TEST_F(D3D9State, EachStateGroupReachesTheBackendAsItsKey)
{
    // Flushes the initial send of everything, so the next draw shows only the changes made below.
    Draw();
    device->SetRenderState(D3DRS_TEXTUREFACTOR, 0x80FFFFFF);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TFACTOR);
    device->SetSamplerState(1, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    // The three fog states share one key, so a single Fog call is expected for them.
    device->SetRenderState(D3DRS_FOGENABLE, TRUE);
    device->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
    device->SetRenderState(D3DRS_FOGEND, std::bit_cast<DWORD>(2000.0f));
    // Slope bias belongs to the depth key, while the clip plane mask below goes with the raster
    // key and normal normalisation with the lighting key.
    device->SetRenderState(D3DRS_SLOPESCALEDEPTHBIAS, std::bit_cast<DWORD>(1.5f));
    device->SetRenderState(D3DRS_NORMALIZENORMALS, TRUE);
    device->SetRenderState(D3DRS_CLIPPLANEENABLE, D3DCLIPPLANE0);
    const D3DMATRIX view = Translation(0, 0, 10);
    device->SetTransform(D3DTS_VIEW, &view);
    D3DLIGHT9 sun{};
    sun.Type = D3DLIGHT_DIRECTIONAL;
    sun.Direction = {0, -1, 0};
    device->SetLight(0, &sun);
    // Setting the light and enabling it merge into one Light call, since both are sent together at
    // the draw.
    device->LightEnable(0, TRUE);

    auto calls = Draw();
    // The order in which the device sends its groups is not part of the check, so both lists are
    // sorted by kind and index before they are compared.
    std::sort(calls.begin(), calls.end(),
              [](auto& a, auto& b) { return std::pair(a.kind, a.index) < std::pair(b.kind, b.index); });
    std::vector<NullBackend::StateCall> expected = {
        {Kind::Depth, 0}, {Kind::Raster, 0},  {Kind::Lighting, 0},           {Kind::Fog, 0},
        {Kind::Stage, 0}, {Kind::Sampler, 1}, {Kind::Transform, D3DTS_VIEW}, {Kind::Light, 0},
    };
    // The texture factor is carried by every stage key, so every stage was sent again.
    for (UINT stage = 1; stage < D3DMAX_TEXTURE_STAGES; ++stage) expected.push_back({Kind::Stage, stage});
    std::sort(expected.begin(), expected.end(),
              [](auto& a, auto& b) { return std::pair(a.kind, a.index) < std::pair(b.kind, b.index); });
    EXPECT_EQ(calls, expected);

    const auto& s = d.backend->state;
    EXPECT_EQ(s.stages[0].alphaOp, D3DTOP_MODULATE);
    EXPECT_EQ(s.stages[0].alphaArg2, D3DTA_TFACTOR);
    EXPECT_EQ(s.stages[0].textureFactor, 0x80FFFFFFu);
    EXPECT_EQ(s.samplers[1].magFilter, D3DTEXF_LINEAR);
    EXPECT_EQ(s.fog.enable, 1);
    EXPECT_EQ(s.fog.vertexMode, D3DFOG_LINEAR);
    EXPECT_EQ(s.fog.end, 2000.0f);
    EXPECT_EQ(s.depthKey.slopeScaleDepthBias, 1.5f);
    EXPECT_EQ(s.lighting.normalizeNormals, 1);
    EXPECT_EQ(s.raster.clipPlaneEnable, D3DCLIPPLANE0);
    EXPECT_EQ(s.transforms.at(D3DTS_VIEW)._43, 10.0f);
    // Fatal, because at() below would throw if the light were missing. The second member of the
    // entry is the enable flag.
    ASSERT_TRUE(s.lights.count(0));
    EXPECT_TRUE(s.lights.at(0).second);

    device->LightEnable(0, FALSE);
    // Switching a light off sends it again, and its entry stays in the backend with the flag
    // cleared.
    EXPECT_EQ(Draw(), (std::vector<NullBackend::StateCall>{{Kind::Light, 0}}));
    EXPECT_FALSE(d.backend->state.lights.at(0).second);
}

TEST_F(D3D9State, DrawsAreRecordedWithWhatTheyRead)
{
    IDirect3DVertexBuffer9* vb = nullptr;
    // Position 12, normal 12 and one pair of texture coordinates 8 bytes make the stride of 32.
    const DWORD fvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1; // 0x112, 32 bytes
    ASSERT_EQ(fvf, 0x112u);
    ASSERT_EQ(device->CreateVertexBuffer(32 * 10, D3DUSAGE_WRITEONLY, fvf, D3DPOOL_MANAGED, &vb, nullptr),
              D3D_OK);
    IDirect3DIndexBuffer9* ib = nullptr;
    ASSERT_EQ(
        device->CreateIndexBuffer(2 * 12, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib, nullptr),
        D3D_OK);
    IDirect3DTexture9* texture = nullptr;
    ASSERT_EQ(device->CreateTexture(16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture, nullptr),
              D3D_OK);

    device->SetFVF(fvf);
    // The offset skips one vertex, so of the ten in the buffer only nine, numbered 0 to 8, can be
    // reached through the stream. The range checks below depend on this.
    device->SetStreamSource(0, vb, 32, 32);
    device->SetIndices(ib);
    device->SetTexture(0, texture);
    d.backend->ClearRecords();
    // Four strip triangles read 4 + 2 = 6 vertices, 2 to 7, which fits within 0 to 8.
    ASSERT_EQ(device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 2, 4), D3D_OK);
    // Three triangles from index 3 read indices 3 to 11, exactly up to the end of the twelve.
    ASSERT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 1, 0, 6, 3, 3), D3D_OK);
    ASSERT_EQ(d.backend->draws.size(), 2u);
    const DrawCall& strip = d.backend->draws[0].call;
    EXPECT_EQ(strip.type, D3DPT_TRIANGLESTRIP);
    EXPECT_EQ(strip.primitiveCount, 4u);
    EXPECT_EQ(strip.fvf, fvf);
    EXPECT_EQ(strip.stride, 32u);
    // The stream offset in bytes and the start vertex reach the backend separately and are not
    // added together.
    EXPECT_EQ(strip.vertexOffset, 32u);
    EXPECT_EQ(strip.startVertex, 2u);
    EXPECT_FALSE(strip.indexed);
    EXPECT_NE(d.backend->draws[0].textures[0], 0u);
    const DrawCall& list = d.backend->draws[1].call;
    EXPECT_TRUE(list.indexed);
    EXPECT_NE(list.indexBuffer, 0u);
    EXPECT_EQ(list.startIndex, 3u);
    EXPECT_EQ(list.baseVertex, 1);
    EXPECT_EQ(list.numVertices, 6u);

    // Reading past the end of the buffers is refused.
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 8, 1), D3DERR_INVALIDCALL); // vertices 8..10 of 10
    EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 6, 6, 3),
              D3DERR_INVALIDCALL); // 15 indices
    // Six vertices on base 4 reach vertex 9. That would fit the bare buffer of ten, but the stream
    // offset leaves only 0 to 8, so the refusal depends on the offset being counted.
    EXPECT_EQ(device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 4, 0, 6, 0, 1), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->DrawPrimitive(D3DPRIMITIVETYPE(9), 0, 1), D3DERR_INVALIDCALL);

    // Drawing from user memory copies what it reads and leaves stream 0 unset.
    struct Vertex
    {
        // The layout must match the format set below: 12 bytes of position and 4 of colour, 16 in
        // all.
        float x, y, z;
        D3DCOLOR color;
    };
    const Vertex line[2] = {{0, 0, 0, 0xFFFF0000}, {1, 1, 1, 0xFF00FF00}};
    device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_LINELIST, 1, line, sizeof(Vertex)), D3D_OK);
    ASSERT_EQ(d.backend->draws.size(), 3u);
    // Two vertices of 16 bytes give 32. The size check is fatal because memcmp would otherwise
    // read past a shorter copy.
    ASSERT_EQ(d.backend->draws[2].vertices.size(), sizeof(line));
    EXPECT_EQ(std::memcmp(d.backend->draws[2].vertices.data(), line, sizeof(line)), 0);
    // All three start with values other than those of an unset stream, so the null must come from
    // GetStreamSource. It is also why the later DrawPrimitive is refused for lack of a stream.
    IDirect3DVertexBuffer9* bound = vb;
    UINT offset = 1, stride = 1;
    device->GetStreamSource(0, &bound, &offset, &stride);
    EXPECT_EQ(bound, nullptr);

    const Vertex fan[4] = {};
    const WORD indices[6] = {0, 1, 2, 0, 2, 3};
    ASSERT_EQ(device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 2, indices, D3DFMT_INDEX16, fan,
                                             sizeof(Vertex)),
              D3D_OK);
    // The copy is held as bytes: six 16-bit indices make 12.
    EXPECT_EQ(d.backend->draws[3].indices.size(), sizeof(indices));
    // With four vertices the valid indices are 0 to 3, so the 4 is one too far. Refusing it means
    // that the index values themselves are looked at.
    const WORD outside[3] = {0, 1, 4};
    EXPECT_EQ(device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 1, outside, D3DFMT_INDEX16, fan,
                                             sizeof(Vertex)),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_LINELIST, 1, line, 8),
              D3DERR_INVALIDCALL); // stride below the format
    EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_LINELIST, 1, nullptr, sizeof(Vertex)), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL); // no stream
    // Same call as the line draw that succeeded, with only the vertex format cleared.
    device->SetFVF(0);
    EXPECT_EQ(device->DrawPrimitiveUP(D3DPT_LINELIST, 1, line, sizeof(Vertex)), D3DERR_INVALIDCALL);
    // Two draws from buffers and two from user memory; none of the refused calls was recorded.
    EXPECT_EQ(d.backend->draws.size(), 4u);

    // Gives up the test's own references only. The texture is still set on stage 0 of the device
    // at this point.
    texture->Release();
    ib->Release();
    vb->Release();
}

TEST_F(D3D9State, FlexibleVertexFormatsHaveTheirSizes)
{
    // Sizes add up by part: XYZ 12, XYZRHW 16, normal 12, diffuse 4, and 8 for each texture set
    // unless a size flag says otherwise. So 0x212 is 12 + 12 + 2 * 8 = 40, 0x144 is 16 + 4 + 8 =
    // 28, and the last row's three-float set gives 12 + 12 = 24.
    const std::pair<DWORD, UINT> formats[] = {
        {0x112, 32},
        {0x212, 40},
        {0x142, 24},
        {0x144, 28},
        {0x102, 20},
        {D3DFVF_XYZ | D3DFVF_DIFFUSE, 16},
        {D3DFVF_XYZRHW | D3DFVF_TEX1, 24},
        {D3DFVF_XYZ | D3DFVF_TEX1 | D3DFVF_TEXCOORDSIZE3(0), 24},
    };
    for (const auto& [fvf, stride] : formats) EXPECT_EQ(FvfStride(fvf), stride) << std::hex << fvf;
    // Zero marks a format that is not supported, which matches SetFVF refusing D3DFVF_XYZW.
    EXPECT_EQ(FvfStride(D3DFVF_XYZW), 0u);
    // A normal without any position is no usable vertex either.
    EXPECT_EQ(FvfStride(D3DFVF_NORMAL), 0u);
}

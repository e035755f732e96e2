// The GL backend drawing small scenes offscreen (Mesa's software rasteriser), read back pixel by
// pixel: clears and screen-space quads, lights, fog, alpha test and blending, depth.

#include "platform/DebugOut.h"
#include "platform/GlDevice.h"
#include "platform/Window.h"
#include "support/GlScene.h"
#include "support/NullDevice.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <utility>

using namespace orv;
using namespace orv::test;

namespace
{
// The drawing tests build a fresh GlScene, so no render state carries over between cases: they set
// state through the Direct3D 9 device, call BeginFrame, draw, call EndScene and compare chosen
// pixels through RgbNear, whose last argument is the tolerance. Lighting, fog, blending and depth
// run one parameterised body over a table of case structs. Expected colours follow from Direct3D's
// formulas, with some tolerance where the arithmetic rounds and none where a colour must arrive
// unchanged. Blend results start from this grey, 0x40 (64) in each colour channel. The pacing test
// counts presents against a clock, and the last test runs without a GL context.
constexpr uint32_t kBackground = 0xFF404040;

// Float-valued render states travel through SetRenderState as a DWORD holding the float's bit
// pattern, so 1.0f must arrive as 0x3F800000 and not as the integer 1. Copying the bytes keeps the
// pattern without breaking aliasing rules.
DWORD FloatBits(float value)
{
    DWORD bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

// The field order must match D3DFVF_XYZ | D3DFVF_NORMAL, position and then normal. Draws pass
// sizeof as the stride, so a field added here without a matching format flag would be skipped, and
// a reordered one misread.
struct LitVertex
{
    float x, y, z;
    float nx, ny, nz;
};

// Laid out for D3DFVF_XYZ | D3DFVF_DIFFUSE: three floats, then the colour as 0xAARRGGBB, 16 bytes
// a vertex.
struct ColorVertex
{
    float x, y, z;
    uint32_t color;
};

// Clears colour and also depth, to 1, the farthest value, so what an earlier frame drew can't hide
// or show through the next one. The scene is left open: the caller draws and then calls EndScene
// before reading pixels.
void BeginFrame(IDirect3DDevice9* device, uint32_t color = kBackground)
{
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, color, 1, 0);
    device->BeginScene();
}
} // namespace

TEST(GlBackend, ClearsAndScreenSpaceQuadsCoverExactlyTheirPixels)
{
    GlScene scene;
    ORV_REQUIRE_GL(scene);
    IDirect3DDevice9* device = scene.device;
    BeginFrame(device);
    // The right and bottom edges are exclusive: 16 to 48 fills pixels 16 to 47 in both directions.
    // The checks below therefore probe both sides of each edge, such as 47 inside and 48 outside,
    // to catch a half-pixel shift or a flipped y axis.
    DrawScreenQuad(device, 16, 16, 48, 48, 0xFFFF8000);
    const D3DRECT corner{0, 0, 8, 8};
    // A clear limited to one rectangle, issued after the quad, must leave the rest of the target
    // alone. Its far edges are exclusive too, so (7,7) turns green while (8,8) keeps the
    // background.
    device->Clear(1, &corner, D3DCLEAR_TARGET, 0xFF00FF00, 1, 0);
    device->EndScene();
    const std::vector<uint32_t> pixels = scene.ReadBack();
    // Rows are 64 pixels wide and start at the top of the image, so (47,16) is element 16 * 64 +
    // 47 = 1071.
    auto at = [&](int x, int y) { return pixels[size_t(y) * 64 + size_t(x)]; };
    for (auto [x, y] : {std::pair{16, 16}, {47, 16}, {16, 47}, {47, 47}, {32, 32}})
        EXPECT_TRUE(RgbNear(at(x, y), 0xFFFF8000, 0)) << x << "," << y;
    for (auto [x, y] : {std::pair{15, 16}, {16, 15}, {48, 47}, {47, 48}, {8, 8}, {63, 63}})
        EXPECT_TRUE(RgbNear(at(x, y), kBackground, 0)) << x << "," << y;
    EXPECT_TRUE(RgbNear(at(0, 0), 0xFF00FF00, 0));
    EXPECT_TRUE(RgbNear(at(7, 7), 0xFF00FF00, 0));
    EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
}

TEST(GlBackend, PresentsKeepToTheRefreshUnlessAskedForImmediately)
{
    using Clock = std::chrono::steady_clock;
    GlScene scene;
    ORV_REQUIRE_GL(scene);
    IDirect3DDevice9* device = scene.device;
    D3DPRESENT_PARAMETERS params = WindowedParams(64, 64);
    params.PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
    // The presentation interval is part of the present parameters, so changing it on an existing
    // device takes a Reset.
    ASSERT_EQ(device->Reset(&params), D3D_OK);
    // The offscreen driver has no refresh to wait for: the device holds presents to 60 a second,
    // so at most 61 start within one (the first at once). Unheld, these are thousands.
    int presents = 0;
    for (const Clock::time_point start = Clock::now(); Clock::now() - start < std::chrono::seconds(1);
         ++presents)
        ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    // One more than the 61 worked out above, which leaves room for a single present of timing
    // jitter.
    EXPECT_LE(presents, 62);

    params.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    ASSERT_EQ(device->Reset(&params), D3D_OK);
    const Clock::time_point start = Clock::now();
    // At 60 a second the last of these would start 59/60 of a second after the first, so the 500
    // ms limit separates paced from unpaced presents with a wide margin on both sides.
    for (int i = 0; i < 60; ++i) ASSERT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(500)) << "held, these would take a second";
}

struct LightCase
{
    // Becomes the suffix of the test's name, so it must be unique within the table and made of
    // letters and digits.
    const char* name;
    bool leftHanded;
    D3DLIGHTTYPE type;
};

class GlLitTriangle : public testing::TestWithParam<LightCase>
{
};

TEST_P(GlLitTriangle, LightsTheFaceTowardTheCamera)
{
    const LightCase& c = GetParam();
    GlScene scene;
    ORV_REQUIRE_GL(scene);
    IDirect3DDevice9* device = scene.device;
    // With an identity view the camera sits at the origin and looks along +z in a left-handed
    // projection and along -z in a right-handed one. The sign of z, the normal and the light all
    // have to flip together.
    const float z = c.leftHanded ? 5.0f : -5.0f;  // in front of the camera
    const float nz = c.leftHanded ? -1.0f : 1.0f; // facing it
    // Clockwise on screen: the front face under the default culling.
    const LitVertex triangle[3] = {{-3, -3, z, 0, 0, nz}, {0, 3, z, 0, 0, nz}, {3, -3, z, 0, 0, nz}};
    const D3DMATRIX projection = PerspectiveFov(1.5707964f, 1, 1, 100, c.leftHanded);
    const D3DMATRIX identity = IdentityMatrix();
    device->SetTransform(D3DTS_PROJECTION, &projection);
    device->SetTransform(D3DTS_VIEW, &identity);
    device->SetTransform(D3DTS_WORLD, &identity);
    // Zeroed apart from diffuse, so ambient, specular and emissive add nothing and the result is
    // the light's colour times the angle factor.
    D3DMATERIAL9 material{};
    material.Diffuse = {1, 1, 1, 1};
    device->SetMaterial(&material);
    D3DLIGHT9 light{};
    light.Type = c.type;
    light.Diffuse = {1, 0.5f, 0.25f, 1};
    light.Direction = {0, 0, c.leftHanded ? 1.0f : -1.0f};
    // Far behind the camera, so that every vertex (lit one by one) sees it head-on.
    light.Position = {0, 0, c.leftHanded ? -100.0f : 100.0f};
    // Has to exceed the distance from light to triangle, 100 + 5 = 105, or the point light would
    // contribute nothing. With Attenuation0 at 1 and the other two factors at zero, brightness
    // doesn't fall with distance.
    light.Range = 200;
    light.Attenuation0 = 1;
    // Indices 0 to 2 are not set here, so the backend can't assume that enabled lights are
    // numbered from zero without gaps.
    device->SetLight(3, &light);
    device->LightEnable(3, TRUE);
    device->SetRenderState(D3DRS_AMBIENT, 0);

    BeginFrame(device);
    device->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL);
    device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, sizeof(LitVertex));
    device->EndScene();
    // The diffuse light of 1, 0.5 and 0.25 becomes 0xFF, 0x80 and 0x40 when seen head-on. For the
    // point light, the corners lie about 4.2 off the axis at a distance of 105, a cosine above
    // 0.999, well within the tolerance of 6.
    EXPECT_TRUE(RgbNear(scene.PixelAt(32, 34), 0xFFFF8040, 6));
    EXPECT_TRUE(RgbNear(scene.PixelAt(2, 2), kBackground, 0));

    // Turned away (counter-clockwise), the same triangle is culled.
    const LitVertex back[3] = {triangle[0], triangle[2], triangle[1]};
    // The clear matters here: without it the front-facing triangle would still be on the target
    // and the culling check would fail. The vertex format set for the first draw is still in
    // force.
    BeginFrame(device);
    device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, back, sizeof(LitVertex));
    device->EndScene();
    EXPECT_TRUE(RgbNear(scene.PixelAt(32, 34), kBackground, 0));
}

INSTANTIATE_TEST_SUITE_P(Lights, GlLitTriangle,
                         testing::Values(LightCase{"DirectionalLeftHanded", true, D3DLIGHT_DIRECTIONAL},
                                         LightCase{"DirectionalRightHanded", false, D3DLIGHT_DIRECTIONAL},
                                         LightCase{"PointLeftHanded", true, D3DLIGHT_POINT},
                                         LightCase{"PointRightHanded", false, D3DLIGHT_POINT}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GlBackend, MaterialAmbientAndEmissiveLightAFaceWithoutLights)
{
    GlScene scene;
    ORV_REQUIRE_GL(scene);
    IDirect3DDevice9* device = scene.device;
    const D3DMATRIX projection = PerspectiveFov(1.5707964f, 1, 1, 100, true);
    device->SetTransform(D3DTS_PROJECTION, &projection);
    D3DMATERIAL9 material{};
    material.Ambient = {1, 1, 0, 1};
    // Ambient has no blue and emissive has only blue, so the grey expected below needs both terms:
    // 0x80 * 1 for red and green from ambient, and 0.5 * 255 for blue from emissive. Losing either
    // one changes the hue.
    material.Emissive = {0, 0, 0.5f, 0};
    device->SetMaterial(&material);
    device->SetRenderState(D3DRS_AMBIENT, 0xFF808080);
    const LitVertex triangle[3] = {{-3, -3, 5, 0, 0, -1}, {0, 3, 5, 0, 0, -1}, {3, -3, 5, 0, 0, -1}};
    BeginFrame(device);
    device->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL);
    device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, sizeof(LitVertex));
    device->EndScene();
    EXPECT_TRUE(RgbNear(scene.PixelAt(32, 34), 0xFF808080, 3));
}

struct FogCase
{
    const char* name;
    // The table sets at most one of these to a real mode. Vertex fog is worked out at the corners
    // and interpolated; table fog is worked out for each pixel.
    D3DFOGMODE vertexMode, tableMode;
    bool range;
    float z;
    uint32_t expected; // white under blue fog from 0 to 20
};

class GlFog : public testing::TestWithParam<FogCase>
{
};

TEST_P(GlFog, BlendsTheFogColourByDistance)
{
    const FogCase& c = GetParam();
    GlScene scene;
    ORV_REQUIRE_GL(scene);
    IDirect3DDevice9* device = scene.device;
    const D3DMATRIX projection = PerspectiveFov(1.5707964f, 1, 1, 100, true);
    device->SetTransform(D3DTS_PROJECTION, &projection);
    // The strip has no normals, so lighting is turned off and the white vertex colour reaches the
    // fog stage unchanged.
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_FOGENABLE, TRUE);
    device->SetRenderState(D3DRS_FOGCOLOR, 0xFF0000FF);
    device->SetRenderState(D3DRS_FOGVERTEXMODE, c.vertexMode);
    device->SetRenderState(D3DRS_FOGTABLEMODE, c.tableMode);
    device->SetRenderState(D3DRS_RANGEFOGENABLE, c.range);
    device->SetRenderState(D3DRS_FOGSTART, FloatBits(0));
    device->SetRenderState(D3DRS_FOGEND, FloatBits(20));
    // The field of view is 90 degrees, so at depth z the view reaches z to each side and corners
    // at plus and minus z land on the edges of the target.
    const float s = c.z; // a strip filling the view at depth z
    const ColorVertex strip[4] = {
        {-s, s, s, 0xFFFFFFFF}, {s, s, s, 0xFFFFFFFF}, {-s, -s, s, 0xFFFFFFFF}, {s, -s, s, 0xFFFFFFFF}};
    BeginFrame(device);
    device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, strip, sizeof(ColorVertex));
    device->EndScene();
    EXPECT_TRUE(RgbNear(scene.PixelAt(32, 32), c.expected, 6));
}

// The share of the object's colour is (20 - distance) / 20, clamped to 0..1. At 10 it is 0.5, so
// white over blue gives 0x80 in red and green; at 5 it is 0.75, giving 0xBF; at 30 it would be
// negative and clamps to pure fog. By range, the corners at 17.32 leave 0.134, or 0x22, although
// the strip's centre is just 10 away. With neither mode set, the expected colour is plain white
// even though fog is enabled.
INSTANTIATE_TEST_SUITE_P(
    Modes, GlFog,
    testing::Values(
        FogCase{"VertexLinearHalf", D3DFOG_LINEAR, D3DFOG_NONE, false, 10, 0xFF8080FF},
        FogCase{"VertexLinearQuarter", D3DFOG_LINEAR, D3DFOG_NONE, false, 5, 0xFFBFBFFF},
        FogCase{"VertexLinearBeyondEnd", D3DFOG_LINEAR, D3DFOG_NONE, false, 30, 0xFF0000FF},
        // Vertex fog: the strip's corners lie sqrt(300) from the eye, and the centre takes theirs.
        FogCase{"VertexRangeByCorners", D3DFOG_LINEAR, D3DFOG_NONE, true, 10, 0xFF2222FF},
        FogCase{"TableLinearHalf", D3DFOG_NONE, D3DFOG_LINEAR, false, 10, 0xFF8080FF},
        FogCase{"OffWithoutMode", D3DFOG_NONE, D3DFOG_NONE, false, 10, 0xFFFFFFFF}),
    [](const auto& info) { return std::string(info.param.name); });

struct BlendCase
{
    const char* name;
    // The alpha of the quad is compared with alphaRef, on a scale of 0 to 255, by alphaFunc; a
    // pixel that fails is dropped before blending.
    DWORD alphaTest, alphaFunc, alphaRef;
    DWORD blend, src, dest;
    uint32_t color;
    uint32_t expected; // over kBackground
};

class GlBlend : public testing::TestWithParam<BlendCase>
{
};

TEST_P(GlBlend, CombinesWithTheTarget)
{
    const BlendCase& c = GetParam();
    GlScene scene;
    ORV_REQUIRE_GL(scene);
    IDirect3DDevice9* device = scene.device;
    device->SetRenderState(D3DRS_ALPHATESTENABLE, c.alphaTest);
    device->SetRenderState(D3DRS_ALPHAFUNC, c.alphaFunc);
    device->SetRenderState(D3DRS_ALPHAREF, c.alphaRef);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, c.blend);
    device->SetRenderState(D3DRS_SRCBLEND, c.src);
    device->SetRenderState(D3DRS_DESTBLEND, c.dest);
    // Stage 0 passes on the vertex colour and alpha alone, so the values that reach the alpha test
    // and the blender are exactly those in the case's colour.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    BeginFrame(device);
    DrawScreenQuad(device, 0, 0, 64, 64, c.color);
    device->EndScene();
    EXPECT_TRUE(RgbNear(scene.PixelAt(32, 32), c.expected, 3));
}

// SourceAlpha: 0x80 is 0.502, so red is 255 * 0.502 + 64 * 0.498 = 160 (0xA0) and the others 64 *
// 0.498 = 32 (0x20). InverseTarget: 100 * (1 - 64/255) + 64 = 139 (0x8B). Both modulate cases
// compute source times target, once through each factor. BothSourceAlpha overrides the destination
// factor: 255 * 0.251 + 64 * 0.749 = 112 (0x70), where the ZERO it is given would leave 0x40. With
// blending off, alpha decides whether a pixel is written but doesn't dim it.
INSTANTIATE_TEST_SUITE_P(
    Cases, GlBlend,
    testing::Values(BlendCase{"AlphaTestRejects", TRUE, D3DCMP_GREATER, 0x80, FALSE, D3DBLEND_ONE,
                              D3DBLEND_ZERO, 0x60FF0000, kBackground},
                    BlendCase{"AlphaTestPasses", TRUE, D3DCMP_GREATER, 0x80, FALSE, D3DBLEND_ONE,
                              D3DBLEND_ZERO, 0xA0FF0000, 0xFFFF0000},
                    BlendCase{"AlphaTestEqual", TRUE, D3DCMP_EQUAL, 0x80, FALSE, D3DBLEND_ONE, D3DBLEND_ZERO,
                              0x80FF0000, 0xFFFF0000},
                    BlendCase{"SourceAlpha", FALSE, D3DCMP_ALWAYS, 0, TRUE, D3DBLEND_SRCALPHA,
                              D3DBLEND_INVSRCALPHA, 0x80FF0000, 0xFFA02020},
                    BlendCase{"Additive", FALSE, D3DCMP_ALWAYS, 0, TRUE, D3DBLEND_ONE, D3DBLEND_ONE,
                              0xFF643200, 0xFFA47240},
                    BlendCase{"AlphaAdditive", FALSE, D3DCMP_ALWAYS, 0, TRUE, D3DBLEND_SRCALPHA, D3DBLEND_ONE,
                              0x80C80000, 0xFFA44040},
                    BlendCase{"ModulateBySource", FALSE, D3DCMP_ALWAYS, 0, TRUE, D3DBLEND_ZERO,
                              D3DBLEND_SRCCOLOR, 0xFFFF8000, 0xFF402000},
                    BlendCase{"ModulateByTarget", FALSE, D3DCMP_ALWAYS, 0, TRUE, D3DBLEND_DESTCOLOR,
                              D3DBLEND_ZERO, 0xFFFF8000, 0xFF402000},
                    BlendCase{"InverseTarget", FALSE, D3DCMP_ALWAYS, 0, TRUE, D3DBLEND_INVDESTCOLOR,
                              D3DBLEND_ONE, 0xFF646464, 0xFF8B8B8B},
                    BlendCase{"InverseSource", FALSE, D3DCMP_ALWAYS, 0, TRUE, D3DBLEND_ZERO,
                              D3DBLEND_INVSRCCOLOR, 0xFFFF8000, 0xFF002040},
                    BlendCase{"BothSourceAlpha", FALSE, D3DCMP_ALWAYS, 0, TRUE, D3DBLEND_BOTHSRCALPHA,
                              D3DBLEND_ZERO, 0x40FFFFFF, 0xFF707070}),
    [](const auto& info) { return std::string(info.param.name); });

// Direct3D draws with the default stages and no texture in the vertex colour and its alpha.
TEST(GlBackend, AStageWithoutItsTextureTakesTheVertexColourAndAlpha)
{
    GlScene scene;
    ORV_REQUIRE_GL(scene);
    IDirect3DDevice9* device = scene.device;
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetTexture(0, nullptr);
    BeginFrame(device);
    DrawScreenQuad(device, 0, 0, 64, 64, 0x80FF0000);
    device->EndScene();
    // The same sum as the SourceAlpha case. Alpha taken as 1 for the absent texture would give
    // pure red here, and a texture read as black would lose the red altogether.
    EXPECT_TRUE(RgbNear(scene.PixelAt(32, 32), 0xFFA02020, 3));
}

struct DepthCase
{
    const char* name;
    // Screen-space depths between 0 (near) and 1 (far), the value that the depth buffer is cleared
    // to.
    float firstZ, secondZ;
    DWORD firstWrites, zFunc;
    float bias; // of the second quad
    uint32_t expected;
};

class GlDepth : public testing::TestWithParam<DepthCase>
{
};

TEST_P(GlDepth, KeepsTheNearerSurface)
{
    const DepthCase& c = GetParam();
    GlScene scene;
    ORV_REQUIRE_GL(scene);
    IDirect3DDevice9* device = scene.device;
    BeginFrame(device);
    // Applies to the green quad alone. With writes off it still colours the pixels but the depth
    // stays at the cleared 1, so the red quad at 0.6 passes LESSEQUAL as if nothing had been
    // drawn.
    device->SetRenderState(D3DRS_ZWRITEENABLE, c.firstWrites);
    DrawScreenQuad(device, 0, 0, 64, 64, 0xFF00FF00, c.firstZ);
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    // Comparison and bias change after the green quad is drawn, so they affect the red one only.
    // Set earlier, GREATER would reject the green quad against the cleared depth of 1.
    device->SetRenderState(D3DRS_ZFUNC, c.zFunc);
    device->SetRenderState(D3DRS_DEPTHBIAS, FloatBits(c.bias));
    DrawScreenQuad(device, 0, 0, 64, 64, 0xFFFF0000, c.secondZ);
    device->EndScene();
    EXPECT_TRUE(RgbNear(scene.PixelAt(32, 32), c.expected, 0));
}

// Red means that the second quad passed the test, green that it was hidden. The bias is added to
// the depth before comparing: 0.5 - 0.001 = 0.499 is less than the stored 0.5 and passes LESS,
// while 0.501 fails even LESSEQUAL.
INSTANTIATE_TEST_SUITE_P(
    Cases, GlDepth,
    testing::Values(DepthCase{"FartherHidden", 0.4f, 0.6f, TRUE, D3DCMP_LESSEQUAL, 0, 0xFF00FF00},
                    DepthCase{"NearerDrawn", 0.6f, 0.4f, TRUE, D3DCMP_LESSEQUAL, 0, 0xFFFF0000},
                    DepthCase{"GreaterPasses", 0.4f, 0.6f, TRUE, D3DCMP_GREATER, 0, 0xFFFF0000},
                    DepthCase{"NoWriteLeavesDepth", 0.4f, 0.6f, FALSE, D3DCMP_LESSEQUAL, 0, 0xFFFF0000},
                    DepthCase{"EqualDepthFailsLess", 0.5f, 0.5f, TRUE, D3DCMP_LESS, 0, 0xFF00FF00},
                    DepthCase{"BiasTowardTheEyePasses", 0.5f, 0.5f, TRUE, D3DCMP_LESS, -0.001f, 0xFFFF0000},
                    DepthCase{"BiasAwayStaysHidden", 0.5f, 0.5f, TRUE, D3DCMP_LESSEQUAL, 0.001f, 0xFF00FF00}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GlBackend, WireframeDrawsOnlyEdges)
{
    GlScene scene;
    ORV_REQUIRE_GL(scene);
    IDirect3DDevice9* device = scene.device;
    device->SetRenderState(D3DRS_FILLMODE, D3DFILL_WIREFRAME);
    BeginFrame(device);
    DrawScreenQuad(device, 8, 8, 56, 56, 0xFFFFFFFF);
    device->EndScene();
    // Away from the centre on purpose of the geometry: the quad is two triangles, and whichever
    // diagonal they share runs through (32,32). The point (40,32) lies on neither diagonal nor on
    // an outer edge, so it must stay unpainted.
    EXPECT_TRUE(RgbNear(scene.PixelAt(40, 32), kBackground, 0));
    EXPECT_TRUE(RgbNear(scene.PixelAt(8, 32), 0xFFFFFFFF, 0));
}

// Direct3D takes a flat triangle's colour from its first vertex, whereas OpenGL by default uses
// the last, so a backend that leaves GL's convention alone would draw this one blue.
TEST(GlBackend, FlatShadingTakesTheFirstVertexColour)
{
    GlScene scene;
    ORV_REQUIRE_GL(scene);
    IDirect3DDevice9* device = scene.device;
    device->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_FLAT);
    const ScreenVertex triangle[3] = {{0, 0, 0.5f, 1, 0xFFFF0000, 0, 0},
                                      {64, 0, 0.5f, 1, 0xFF00FF00, 0, 0},
                                      {0, 64, 0.5f, 1, 0xFF0000FF, 0, 0}};
    BeginFrame(device);
    device->SetFVF(kScreenFvf);
    device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, sizeof(ScreenVertex));
    device->EndScene();
    // Smooth shading would mix in roughly a third of each vertex colour at this point, so pure red
    // with no tolerance shows that nothing was interpolated.
    EXPECT_TRUE(RgbNear(scene.PixelAt(20, 20), 0xFFFF0000, 0));
}

TEST(GlBackend, SpotLightLightsOnlyWithinItsCone)
{
    GlScene scene;
    ORV_REQUIRE_GL(scene);
    IDirect3DDevice9* device = scene.device;
    const D3DMATRIX projection = PerspectiveFov(1.5707964f, 1, 1, 100, true);
    device->SetTransform(D3DTS_PROJECTION, &projection);
    D3DMATERIAL9 material{};
    material.Diffuse = {1, 1, 1, 1};
    device->SetMaterial(&material);
    device->SetRenderState(D3DRS_AMBIENT, 0);
    const LitVertex triangle[3] = {{-3, -3, 5, 0, 0, -1}, {0, 3, 5, 0, 0, -1}, {3, -3, 5, 0, 0, -1}};
    // The second pass replaces light 0 with one that faces away from the triangle.
    for (float aim : {1.0f, -1.0f})
    {
        D3DLIGHT9 light{};
        light.Type = D3DLIGHT_SPOT;
        light.Diffuse = {0, 1, 0, 1};
        light.Position = {0, 0, -100};
        light.Direction = {0, 0, aim};
        light.Range = 300;
        light.Attenuation0 = 1;
        // Theta and Phi are full cone angles, so light is at full strength up to 0.05 radians off
        // the axis. The corners lie about 0.04 off it as seen from 105 away, so the whole triangle
        // is inside the inner cone.
        light.Theta = 0.1f;
        light.Phi = 0.2f;
        light.Falloff = 1;
        device->SetLight(0, &light);
        device->LightEnable(0, TRUE);
        BeginFrame(device);
        device->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL);
        device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, triangle, sizeof(LitVertex));
        device->EndScene();
        // Out of the cone the triangle is still drawn, just unlit, so black is expected. The grey
        // background would mean that it had not been drawn at all.
        EXPECT_TRUE(RgbNear(scene.PixelAt(32, 34), aim > 0 ? 0xFF00FF00 : 0xFF000000, 8)) << aim;
    }
}

TEST(GlBackend, WithoutAContextTheDeviceDrawsOnTheNullBackendAndSaysSoOnce)
{
    std::vector<std::string> lines;
    SetDebugLineHook([&lines](std::string_view line) { lines.emplace_back(line); });
    MainWindowDesc desc;
    desc.width = desc.height = 32;
    // A window made without OpenGL support forces the failure: MakeGlBackend must return null and
    // give a reason.
    desc.openGl = false;
    HWND window = CreateMainWindow(desc);
    ASSERT_NE(window, nullptr);
    const char* reason = nullptr;
    EXPECT_EQ(MakeGlBackend(window, &reason), nullptr);
    EXPECT_NE(reason, nullptr);

    IDirect3D9* d3d = Direct3DCreate9(D3D_SDK_VERSION);
    // Two devices are made in turn so that a message repeated for each device would be noticed.
    // Creation, clearing and presenting must succeed on both.
    for (int i = 0; i < 2; ++i)
    {
        D3DPRESENT_PARAMETERS params = WindowedParams(32, 32);
        IDirect3DDevice9* device = nullptr;
        ASSERT_EQ(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                    D3DCREATE_SOFTWARE_VERTEXPROCESSING, &params, &device),
                  D3D_OK);
        EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1, 0), D3D_OK);
        EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
        device->Release();
    }
    d3d->Release();
    DestroyWindow(window);
    SetDebugLineHook({});
    // Once for the process: a repeated run of this test sees no further line.
    static bool firstRun = true;
    // std::exchange returns the flag's old value and clears it, so the first run expects one
    // matching line from both devices together and later runs in the same process expect none.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line)
                            { return line.find("null device") != std::string::npos; }),
              std::exchange(firstRun, false) ? 1 : 0);
}

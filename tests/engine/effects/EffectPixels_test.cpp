// Effect parts drawn by the effect manager on the GL backend: a sprite, a particle burst and a
// trace, each of one solid colour on black, seen from the origin along +z.
#include "engine/ConditionEffectSet.h"
#include "engine/EffectManager.h"
#include "engine/effects/EffectDetail.h"
#include "engine/effects/EffectRandom.h"
#include "support/EffectDetail.h"
#include "support/EffectFixture.h"
#include "support/GlScene.h"

#include <gtest/gtest.h>

#include <memory>

using effectwriter::CConditionSetWriter;
using orv::test::RgbNear;

namespace
{
constexpr uint32_t kBlack = 0xFF000000;
constexpr int kSize = 32;
constexpr int kMiddle = kSize / 2;

class EffectPixels : public testing::Test
{
protected:
    void SetUp() override
    {
        PinEffectDetail(&kFullEffectDetail);
        SeedEffectRandom(1);
        ORV_REQUIRE_GL(scene);
        fixture.AddTexture("red", 0xFF0000FF);
        fixture.AddTexture("green", 0x00FF00FF);
        fixture.AddTexture("blue", 0x0000FFFF);
        // Drawn at once by DrawEffectSet: none of them is depth tested.
        SPRITE_EFFECT_RECORD sprite = effectwriter::MakeSprite("red", 4, 8.0f);
        sprite.bDepthTest = 0;
        fixture.AddPart("92000001", EFFECT_KIND_SPRITE, sprite);
        // Four particles on a ring of radius 5 about the view axis, a quarter turn apart, standing still.
        PARTICLE_EFFECT_RECORD burst = effectwriter::MakeParticles("green", 4, 10.0f);
        burst.bDepthTest = 0;
        burst.nShape = 1;
        burst.fShapeRadius = 5.0f;
        burst.vShape[2] = 1.0f;
        burst.fRingAngleStep = 1.5707964f;
        burst.fFixedSize = 3.0f;
        burst.fBurstInterval = 100.0f;
        fixture.AddPart("92000002", EFFECT_KIND_PARTICLE, burst);
        TRACE_EFFECT_RECORD trace = effectwriter::MakeTrace("blue", 8, 0.05f, 1.5f);
        trace.bDepthTest = 0;
        fixture.AddPart("92000003", EFFECT_KIND_TRACE, trace);
        for (int part = 1; part <= 3; ++part)
        {
            CConditionSetWriter set;
            set.AddGroup(2);
            set.AddEntry(part == 1 ? EFFECT_KIND_SPRITE : part == 2 ? EFFECT_KIND_PARTICLE : EFFECT_KIND_TRACE,
                         "9200000" + std::to_string(part) + ".eff");
            fixture.AddSet("0000000" + std::to_string(part), set);
        }
        fixture.Write();
        manager = std::make_unique<CEffectManager>(scene.device);
        manager->InitDeviceObjects();
        ASSERT_EQ(manager->RestoreDeviceObjects(), S_OK);

        IDirect3DDevice9* device = scene.device;
        const D3DMATRIX projection = orv::test::PerspectiveFov(1.5707964f, 1, 1, 100, true);
        const D3DMATRIX identity = orv::test::IdentityMatrix();
        device->SetTransform(D3DTS_PROJECTION, &projection);
        device->SetTransform(D3DTS_VIEW, &identity);
        device->SetRenderState(D3DRS_AMBIENT, 0xFFFFFFFF); // the lit parts show their material colour
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    }
    void TearDown() override { PinEffectDetail(nullptr); }

    // The set of that name, on, at (x, y, z).
    std::unique_ptr<CConditionEffectSet> Show(const char* name, float x, float y, float z)
    {
        auto set = std::make_unique<CConditionEffectSet>();
        EXPECT_EQ(set->Load(name), 1);
        set->InitDeviceObjects();
        set->RestoreDeviceObjects();
        Move(*set, x, y, z);
        set->SetCondition(2);
        return set;
    }
    static void Move(CConditionEffectSet& set, float x, float y, float z)
    {
        D3DXMATRIX world;
        D3DXMatrixTranslation(&world, x, y, z);
        set.SetWorldMatrix(world);
    }
    void Draw(CConditionEffectSet& set)
    {
        scene.device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBlack, 1, 0);
        scene.device->BeginScene();
        manager->DrawEffectSet(&set, 0, 255);
        scene.device->EndScene();
    }
    // The screen pixel of a point at depth 10: ten units span half the view.
    static int Pixel(float units) { return kMiddle + static_cast<int>(units * kMiddle / 10.0f); }

    orv::test::GlScene scene{kSize, kSize};
    orv::test::EffectFixture fixture;
    std::unique_ptr<CEffectManager> manager;
};
} // namespace

TEST_F(EffectPixels, ASpriteFacesTheCameraInItsTextureColour)
{
    auto set = Show("00000001", 0, 0, 10);
    set->Tick(0.05f);
    Draw(*set);
    EXPECT_TRUE(RgbNear(scene.PixelAt(kMiddle, kMiddle), 0xFFFF0000, 8));
    EXPECT_TRUE(RgbNear(scene.PixelAt(1, 1), kBlack, 0));
    EXPECT_TRUE(RgbNear(scene.PixelAt(kSize - 2, kMiddle), kBlack, 0));

    // Moved aside, it leaves the middle.
    Move(*set, 8, 0, 10);
    set->Tick(0.05f);
    Draw(*set);
    EXPECT_TRUE(RgbNear(scene.PixelAt(kMiddle - 6, kMiddle), kBlack, 0));
    EXPECT_TRUE(RgbNear(scene.PixelAt(Pixel(8), kMiddle), 0xFFFF0000, 8));
}

TEST_F(EffectPixels, AParticleBurstShowsEachParticleOnItsRing)
{
    auto set = Show("00000002", 0, 0, 10);
    set->Tick(0.05f);
    Draw(*set);
    // Right, up, left and down of the middle; screen rows grow downwards.
    for (const auto& [x, y] : {std::pair{Pixel(5), kMiddle}, {kMiddle, kSize - Pixel(5)}, {kSize - Pixel(5), kMiddle},
                               {kMiddle, Pixel(5)}})
        EXPECT_TRUE(RgbNear(scene.PixelAt(x, y), 0xFF00FF00, 8)) << x << ", " << y;
    EXPECT_TRUE(RgbNear(scene.PixelAt(kMiddle, kMiddle), kBlack, 0)) << "nothing between the particles";
    EXPECT_TRUE(RgbNear(scene.PixelAt(1, 1), kBlack, 0));
}

TEST_F(EffectPixels, ATraceLaysARibbonAlongItsPath)
{
    // The group climbs from y = -6 to y = 6 at depth 10; the ribbon's width lies along x.
    auto set = Show("00000003", 0, -6, 10);
    for (int frame = 1; frame <= 6; ++frame)
    {
        Move(*set, 0, -6.0f + 2.0f * static_cast<float>(frame), 10);
        set->Tick(0.06f);
    }
    Draw(*set);
    // The segments' vertex colour dims the texture: some blue, no red or green.
    for (int y : {Pixel(-4), kMiddle, Pixel(4)})
    {
        const uint32_t pixel = scene.PixelAt(kMiddle, y);
        EXPECT_GT(pixel & 0xFF, 0x20u) << "row " << y;
        EXPECT_EQ(pixel & 0xFFFF00, 0u) << "row " << y;
    }
    EXPECT_TRUE(RgbNear(scene.PixelAt(Pixel(4), kMiddle), kBlack, 0)) << "beyond the half width";
    EXPECT_TRUE(RgbNear(scene.PixelAt(kMiddle, 1), kBlack, 0)) << "above the path's end";
}

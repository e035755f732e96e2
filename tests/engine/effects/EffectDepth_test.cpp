// Another craft's effects drawn without a depth test still hide behind the map objects between
// them and the eye: a ray from the eye decides whether the depth test is on for the draw.
#include "engine/SceneFixture.h"

#include "engine/ConditionEffectSet.h"
#include "engine/effects/ObjectEffect.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/XModel.h"
#include "mapwriter/MapFilesWriter.h"

#include <filesystem>

namespace
{
constexpr int32_t kEffectModel = 77;
const D3DXVECTOR3 kEye(1280.0f, 100.0f, 1280.0f);

class EffectDepth : public SceneFixture
{
protected:
    EffectDepth()
    {
        std::string error;
        const std::string folder = (std::filesystem::path(cache.ContentPath("")) / ".." / "Res-Eff").string();
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(WriteBoxModel(folder, kEffectModel, Cube(), error)) << error;
        OBJECT_EFFECT_RECORD untested = effectwriter::MakeObject("00000077.obj", 1.0f);
        untested.bDepthTest = 0;
        effectFiles.AddPart("90000077", EFFECT_KIND_OBJECT, untested);
        effectwriter::CConditionSetWriter set;
        set.AddGroup(0x2);
        set.AddEntry(EFFECT_KIND_OBJECT, "90000077.eff");
        effectFiles.AddSet("00000078", set);
        // Mesh particles of that model, shown as billboards that turn about the vertical only.
        PARTICLE_EFFECT_RECORD meshes = effectwriter::MakeParticles("90000077.eff", 1, 10.0f);
        meshes.nParticleKind = 0;
        effectFiles.AddPart("90000079", EFFECT_KIND_PARTICLE, meshes);
        effectwriter::CConditionSetWriter upright;
        upright.AddGroup(0x2);
        EFFECT_ENTRY_RECORD& entry = upright.AddEntry(EFFECT_KIND_PARTICLE, "90000079.eff");
        entry.bBillboard = 1;
        entry.nFacingMode = 1;
        effectFiles.AddSet("00000079", upright);
        effectFiles.WriteInto(cache.ContentPath(".."));
        effects.reset(); // the fixture's manager holds the global until it goes
        effects = std::make_unique<CEffectManager>(device.device);
        effects->InitDeviceObjects();
        effects->RestoreDeviceObjects();
        LookFrom(kEye, {0.0f, 0.0f, 1.0f});
    }
};
} // namespace

TEST_F(EffectDepth, AnUntestedEffectOfAFarCraftIsDepthTestedOnlyWhenAnObjectStandsBeforeIt)
{
    CConditionEffectSet set;
    ASSERT_EQ(set.Load("00000078"), 1);
    D3DXMATRIX at;
    D3DXMatrixTranslation(&at, kEye.x, kEye.y, kEye.z + 200.0f); // the effect 200 ahead
    set.SetWorldMatrix(at);
    set.SetCondition(0x2);
    auto* effect = static_cast<CObjectEffect*>(set.GetGroup(0x2)->GetEntries()[0]->GetObject());
    ASSERT_NE(effect, nullptr);
    effects->DrawObjectEffect(effect, 0, 255); // asks for its model
    effects->ReleaseUnused(0.0f);              // which loads it
    ASSERT_NE(effects->FindModel("00000077.obj"), nullptr);

    CMapObject* before = Make(Solid(2), kEye.x, kEye.y, kEye.z + 100.0f);
    CMapObject* beyond = Make(Solid(2), kEye.x, kEye.y, kEye.z + 300.0f);
    CMapObject* beside = Make(Solid(2), kEye.x + 100.0f, kEye.y, kEye.z + 100.0f);
    const struct
    {
        const char* name;
        int32_t farCraft;
        std::vector<CMapObject*> near;
        DWORD depthTest;
    } cases[] = {
        {"nothing between", 1, {}, FALSE},
        {"an object before it", 1, {beside, before}, TRUE},
        {"only beyond and beside it", 1, {beyond, beside}, FALSE},
        {"a near craft's effect: no ray", 0, {before}, FALSE},
    };
    for (const auto& c : cases)
    {
        scene.m_NearObjects = c.near;
        effects->m_nFarCraft = c.farCraft;
        device.device->SetRenderState(D3DRS_ZENABLE, !c.depthTest);
        effects->DrawObjectEffect(effect, 0, 255);
        DWORD depth = 0;
        device.device->GetRenderState(D3DRS_ZENABLE, &depth);
        EXPECT_EQ(depth, c.depthTest) << c.name;
    }
    effects->m_nFarCraft = 0;
    scene.m_NearObjects.clear();
}

TEST_F(EffectDepth, AnObjectEffectWithoutAlphaTestDrawsWithItOff)
{
    CConditionEffectSet set;
    ASSERT_EQ(set.Load("00000078"), 1);
    set.SetCondition(0x2);
    auto* effect = static_cast<CObjectEffect*>(set.GetGroup(0x2)->GetEntries()[0]->GetObject());
    ASSERT_NE(effect, nullptr);
    device.device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE); // left on by the units drawn before
    effects->DrawObjectEffect(effect, 0, 255);
    DWORD alphaTest = TRUE;
    device.device->GetRenderState(D3DRS_ALPHATESTENABLE, &alphaTest);
    EXPECT_EQ(alphaTest, static_cast<DWORD>(FALSE));
}

TEST_F(EffectDepth, AnUprightBillboardMeshParticleTurnsOnlyAboutTheVertical)
{
    LookFrom(kEye, {0.0f, -1.0f, 1.0f}); // looking down at 45 degrees
    CConditionEffectSet set;
    ASSERT_EQ(set.Load("00000079"), 1);
    D3DXMATRIX at;
    D3DXMatrixTranslation(&at, kEye.x, kEye.y - 100.0f, kEye.z + 100.0f);
    set.SetWorldMatrix(at);
    set.SetCondition(0x2);
    set.Tick(0.15f);
    auto* system = static_cast<CParticleSystem*>(set.GetGroup(0x2)->GetEntries()[0]->GetObject());
    ASSERT_NE(system, nullptr);
    ASSERT_FALSE(system->m_Particles.empty());
    effects->DrawParticleSystem(system); // asks for the model
    effects->ReleaseUnused(0.0f);        // which loads it
    effects->DrawParticleSystem(system);
    const CXModel* model = effects->FindModel("00000077.obj");
    ASSERT_NE(model, nullptr);
    // The model's up axis stays the world's; a camera-facing billboard would tilt it with the view.
    EXPECT_NEAR(model->m_mWorld._21, 0.0f, 1e-5f);
    EXPECT_NEAR(model->m_mWorld._22, 1.0f, 1e-5f);
    EXPECT_NEAR(model->m_mWorld._23, 0.0f, 1e-5f);
    const D3DXVECTOR3 particle = system->m_Particles.back()->m_vPos;
    EXPECT_NEAR(model->m_mWorld._43, particle.z, 1e-3f) << "drawn where the particle flew";
}

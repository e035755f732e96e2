// A map object built from its record: its condition mask, model, label, shadow footprint, world
// matrix, animation and conditions.
#include "SceneFixture.h"

#include "data/InfoRecords.h"
#include "engine/ConditionEffectSet.h"
#include "engine/MonsterModelMap.h"
#include "engine/UnitDraw.h"
#include "orvpack/ArchiveWriter.h"
#include "platform/d3d/NullBackend.h"
#include "support/FakeInterfaceManager.h"
#include "support/FakeWindows.h"
#include "ui/TextLabel.h"

#include <cstring>
#include <filesystem>

namespace
{
class MapObjects : public SceneFixture
{
protected:
    // The vector owns the object through a unique_ptr, so the returned pointer stays good when
    // later calls make the vector grow.
    CMapObject* WithBit(int32_t bit)
    {
        MAP_OBJECT_RECORD record = MakeMapObjectRecord(Solid(0), 100, 100);
        record.ConditionBit = bit;
        objects.push_back(std::make_unique<CMapObject>(record));
        return objects.back().get();
    }
};
} // namespace

TEST_F(MapObjects, TheFirstConditionIsOneBitOfTheLowByte)
{
    // The bit number is the low byte of the field, and the mask is 0 when that byte is 64 or more.
    // 300 is 0x12C, whose low byte 0x2C gives bit 44; 261 gives bit 5, or 0x20; -1 has the low
    // byte 255 and gives no bit.
    const struct
    {
        int32_t bit;
        uint64_t mask;
    } cases[] = {{3, 0x8}, {300, 1ull << 44}, {63, 1ull << 63}, {64, 0}, {255, 0}, {-1, 0}, {256 + 5, 0x20}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(MapObjectConditionMask(c.bit), c.mask) << c.bit;
        EXPECT_EQ(WithBit(c.bit)->m_pEffectSet->GetCondition(), c.mask) << c.bit;
    }
}

TEST_F(MapObjects, WarpGatesReplaceTheirConditionsOthersAddBits)
{
    CMapObject* gate = Make(MAP_OBJECT_WARP_GATES[0], 0, 0, 0);
    CMapObject* plain = WithBit(1);
    CMapObject* bare = Make(Soft(0), 0, 0, 0); // the one object without an effect set
    ASSERT_EQ(bare->m_pEffectSet, nullptr);
    // The second argument is the upper half of the 64-bit mask. The plain object starts at 0x2,
    // gains 0x10 and 0x4 to make 0x16, and the 0x2 above gives 0x200000016. The gate keeps only
    // the last call, 0x4 with 0x2 above it. Two calls are needed to tell adding from replacing.
    for (CMapObject* object : {gate, plain, bare})
    {
        object->SetBodyCondition(0x10, 0);
        object->SetBodyCondition(0x4, 0x2);
    }
    EXPECT_EQ(gate->m_nCondition, 0x200000004ull);
    EXPECT_EQ(gate->m_pEffectSet->GetCondition(), 0x200000004ull);
    EXPECT_EQ(plain->m_nCondition, 0x200000016ull);
    EXPECT_EQ(plain->m_pEffectSet->GetCondition(), 0x200000016ull);
    EXPECT_EQ(bare->m_nCondition, 1ull) << "without an effect set nothing changes";
    EXPECT_EQ(bare->ReplaceBodyCondition(8, 0), 0);
    // Replacing drops the whole old mask, upper half included, so 0x200000016 becomes 8. The
    // result is 1 when this turns something on, and 0 for a repeat or for an object without an
    // effect set.
    EXPECT_EQ(plain->ReplaceBodyCondition(8, 0), 1);
    EXPECT_EQ(plain->m_nCondition, 8ull);
    EXPECT_EQ(plain->ReplaceBodyCondition(8, 0), 0) << "already on: nothing new shows";
}

TEST_F(MapObjects, AMissingModelEndsTheProgramUnlessAPrivilegedPilotGetsTheSubstitute)
{
    // No archive is written for this number, so the first Make fails to load it and leaves the
    // fatal message on the application.
    constexpr int32_t kMissing = 3950000;
    Make(kMissing, 0, 0, 0);
    EXPECT_TRUE(app.HasFatalMessage());

    RenewApp(); // a new application without the fatal message
    // The substitute's archive must exist before the second Make, as the object falls back to
    // loading it like any other model.
    WriteModelArchive(cache.ContentPath(""), MAP_OBJECT_SUBSTITUTE_MODEL, Cube());
    CFakeWindows windows;
    // The answer of 1 from the notice is what selects the substitute instead of the fatal message.
    SetFaceAnswer("IHudWindows::ShowPrivilegedNotice", 1); // the main window's pilot is privileged
    const CMapObject* substituted = Make(kMissing, 0, 0, 0);
    EXPECT_FALSE(app.HasFatalMessage());
    // The object takes over the substitute's number, while the notice below still names the number
    // that was missing.
    EXPECT_EQ(substituted->m_nObjectNumber, MAP_OBJECT_SUBSTITUTE_MODEL);
    EXPECT_NE(substituted->m_pModel, nullptr);
    const std::vector<FACE_CALL> calls = TakeFaceCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, "IHudWindows::ShowPrivilegedNotice");
    EXPECT_EQ(calls[0].args[0], "Map Object Loading Error ~ (3950000)");
}

TEST_F(MapObjects, AnEventTwinWithoutStaticDataStopsBeingBuilt)
{
    // The record carries a name, so the null label shows that construction ended before the label
    // was made. Unlike an ordinary missing model, this case raises no fatal message.
    MAP_OBJECT_RECORD record = MakeMapObjectRecord(MAP_OBJECT_TWIN_BASE + 5, 100, 100);
    // Five bytes copy the four letters and their NUL.
    std::memcpy(record.Name, "twin", 5);
    const CMapObject twin(record);
    EXPECT_EQ(twin.m_pModel, nullptr);
    EXPECT_EQ(twin.m_pLabel, nullptr);
    EXPECT_EQ(twin.m_nState, 0);
    EXPECT_FALSE(app.HasFatalMessage());
}

TEST_F(MapObjects, TheWorldMatrixTurnsModelSpaceToTheFacing)
{
    MAP_OBJECT_RECORD record = MakeMapObjectRecord(Solid(0), 100, 200);
    record.Facing = {1, 0, 0};
    record.Up = {0, 5, 0}; // normalised on load
    const CMapObject object(record);
    D3DXVECTOR3 ahead;
    // The model's own forward axis is +z. With the facing along +x, a point 10 ahead of an object
    // at (100, 200) lands at x = 100 + 10 = 110 and leaves z at 200.
    const D3DXVECTOR3 local(0, 0, 10);
    D3DXVec3TransformCoord(&ahead, &local, &object.m_matWorld);
    EXPECT_NEAR(ahead.x, 110.0f, 1e-4f);
    EXPECT_NEAR(ahead.z, 200.0f, 1e-4f);
    EXPECT_EQ(object.m_vUp, D3DXVECTOR3(0, 1, 0));
    EXPECT_EQ(object.m_nGridX, 0);
    EXPECT_EQ(object.m_nSceneWords[2], 1);
}

TEST_F(MapObjects, TheFootprintLiesOnTheGroundOnlyWithTheShadowOption)
{
    // Flat ground at height 5, well under the object's 50, makes a corner that was dropped to the
    // terrain easy to tell from one that was not.
    LoadMap({}, [](float, float) { return 5.0f; });
    // The light is nearly level along -x, so the footprint stretches to that side of the object: x
    // runs from 500 - 17.32 to 500, and z reaches about 17.23 to either side.
    scene.m_Lights[0].Direction = {-1.0f, -0.1f, 0.0f};
    EXPECT_EQ(Make(Solid(0), 500, 50, 500)->m_vFootprint[0], D3DXVECTOR3(0, 0, 0));

    option.nShadow = 1;
    const CMapObject* object = Make(Solid(0), 500, 50, 500);
    // P = (0, -0.1, 1) / 1.005 turned from the light, G = (-1, 0, 0), r = 17.3205.
    const float p = kRadius / std::sqrt(1.01f);
    const D3DXVECTOR3 corners[4] = {{500 - kRadius, 5, 500 - p}, {500 - kRadius, 5, 500 + p}, {500, 5, 500 + p},
                                    {500, 5, 500 - p}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(object->m_vFootprint[i].x, corners[i].x, 1e-3f) << i;
        EXPECT_NEAR(object->m_vFootprint[i].y, corners[i].y, 1e-3f) << i;
        EXPECT_NEAR(object->m_vFootprint[i].z, corners[i].z, 1e-3f) << i;
    }
    // A corner off the terrain stays where the light put it.
    EXPECT_NEAR(Make(Solid(0), 5, 50, 500)->m_vFootprint[0].y, 50.0f + kRadius * 0.1f / std::sqrt(1.01f), 1e-3f);
}

TEST_F(MapObjects, TheLabelShowsBetweenTheModelsRadiusAndTheFogStart)
{
    MAP_OBJECT_RECORD record = MakeMapObjectRecord(Solid(2), 1280, 1380);
    record.Position.y = 100;
    std::memcpy(record.Name, "hangar", 7);
    objects.push_back(std::make_unique<CMapObject>(record));
    CMapObject& object = *objects.back();
    ASSERT_NE(object.m_pLabel, nullptr);
    EXPECT_STREQ(object.m_pLabel->GetText(), "hangar");
    // The label draws with device fonts, so both steps must come before the first RenderLabel; the
    // matching pair at the end of the test gives them back.
    object.InitDeviceObjects(); // the label's fonts
    object.RestoreDeviceObjects();
    CFakeInterfaceManager ui;
    // The object stands at z = 1380 and the eye looks along +z. The eyes are therefore 100 away,
    // 10 away (less than the radius), 1980 away (past the fog start) and 100 beyond the object,
    // which puts it behind the view.
    const struct
    {
        const char* name;
        D3DXVECTOR3 eye;
        bool shown;
        bool drawn;
    } cases[] = {
        {"100 ahead", {1280, 100, 1280}, true, true},
        {"interface not shown", {1280, 100, 1280}, false, false},
        {"inside the model's radius", {1280, 100, 1370}, true, false},
        {"beyond the fog start", {1280, 100, -600}, true, false},
        {"behind the eye", {1280, 100, 1480}, true, false},
    };
    for (const auto& c : cases)
    {
        LookFrom(c.eye, {0, 0, 1});
        ui.shown = c.shown;
        // Tick works out the label's screen position from the current camera and RenderLabel uses
        // it, so each new eye needs a Tick before the draw.
        object.Tick();
        // Cleared after Tick, so that the draws counted below come from the label alone.
        device.backend->ClearRecords();
        object.RenderLabel();
        EXPECT_EQ(!device.backend->draws.empty(), c.drawn) << c.name;
    }
    // The object is now straight ahead at eye height, so the label's point projects to the middle
    // of the view.
    LookFrom({1280, 100, 1280}, {0, 0, 1});
    object.Tick();
    EXPECT_EQ(object.m_nLabelX, 400);
    EXPECT_EQ(object.m_nLabelY, 300);
    object.InvalidateDeviceObjects();
    object.DeleteDeviceObjects();
}

TEST_F(MapObjects, WithoutEffectsTheAnimationRunsTwentyTicksASecondAndWraps)
{
    CMapObject* object = Make(Soft(0), 0, 0, 0); // without an effect set
    // Half a second at twenty ticks a second is 10 ticks.
    app.SetFrame(0.5f);
    object->Tick();
    EXPECT_FLOAT_EQ(object->m_fAnimTime, 10.0f);
    // Another 10 ticks would reach 10005; the time goes back to exactly 0 and carries no remainder
    // over.
    object->m_fAnimTime = 9995.0f;
    object->Tick();
    EXPECT_EQ(object->m_fAnimTime, 0.0f);
}

TEST_F(MapObjects, ObjectsDrawTheirModelsExceptKind4)
{
    CMapObject* alpha = Make(Solid(2), 0, 0, 0);
    CMapObject* hidden = Make(Solid(4), 0, 0, 0);
    // The object is pointed at a changed copy, so the info record it was built with keeps its
    // values. The copy must live until the last Render.
    MAPOBJECT_INFO blended = *alpha->m_pObjectInfo;
    blended.Values[0] = 1; // drawn with alpha test and blending
    device.backend->ClearRecords();
    hidden->Render();
    EXPECT_TRUE(device.backend->draws.empty());
    alpha->m_pObjectInfo = &blended;
    // Blending is switched off first, so the later check can tell a restored state from one the
    // draw left on.
    device.device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    alpha->Render();
    EXPECT_FALSE(device.backend->draws.empty());
    DWORD value = 0;
    device.device->GetRenderState(D3DRS_ALPHAREF, &value);
    // The alpha reference is not put back, which lets the test see that the alpha-tested path was
    // taken.
    EXPECT_EQ(value, 127u);
    device.device->GetRenderState(D3DRS_ALPHABLENDENABLE, &value);
    EXPECT_EQ(value, 0u) << "blending is given back as it was";
    EXPECT_EQ(alpha->m_pModel->m_byTextureNumber, 1);

    // A monster standing for the object hides it.
    alpha->m_bShown = 0;
    device.backend->ClearRecords();
    alpha->Render();
    EXPECT_TRUE(device.backend->draws.empty());
}

TEST_F(MapObjects, TheObjectListPreloadsTheMapsModelsAndRefusesADamagedEntry)
{
    // One good entry is the base for the cut one. The negative entry starts from an empty list, so
    // only its count is wrong.
    const std::vector<uint8_t> good = BuildObjectModelList({Solid(0), Solid(2)}, {});
    std::vector<uint8_t> negative = BuildObjectModelList({}, {});
    // The count is stored low byte first in bytes 20 to 23. Setting the outer two bytes raises the
    // sign bit, and a loader that took the count as unsigned would try to read billions of
    // entries.
    negative[20] = 0xFF; // the object count becomes 0xFF0000FF, a negative number
    negative[23] = 0xFF;
    std::vector<uint8_t> cut = good;
    // Only the last five bytes are lost, yet the case expects no models at all: a damaged list
    // leaves nothing half loaded.
    cut.resize(cut.size() - 5);
    const struct
    {
        const char* name;
        std::vector<uint8_t> entry;
        HRESULT result;
        size_t models;
        bool fatal;
    } cases[] = {
        {"two objects", good, S_OK, 2, false},
        {"a negative count", negative, E_FAIL, 0, true},
        {"cut short", cut, E_FAIL, 0, true},
    };
    std::filesystem::create_directories(cache.ContentPath("../Res-Map"));
    for (const auto& c : cases)
    {
        // The fatal message stays on an application once raised, so every case gets a new one.
        RenewApp();
        std::string error;
        ASSERT_TRUE(orvpack::WriteArchive(cache.ContentPath("../Res-Map/omd.tex"), {{"0001", c.entry}}, {}, error));
        CObjectModelMap models;
        cache.debugLines.clear();
        EXPECT_EQ(models.InitDeviceObjects(), c.result) << c.name;
        EXPECT_EQ(models.m_mapModels.size(), c.models) << c.name;
        EXPECT_EQ(app.HasFatalMessage(), c.fatal) << c.name;
        EXPECT_EQ(cache.debugLines.size(), c.fatal ? 1u : 0u) << c.name;
    }
    // The archive still holds only "0001". InitDeviceObjects reports E_FAIL here too, so that
    // result alone does not tell a map without an entry from a damaged one.
    view.record.nMapIndex = 2; // no entry for the map: models load on first use
    CObjectModelMap models;
    EXPECT_EQ(models.InitDeviceObjects(), E_FAIL);
}

TEST_F(MapObjects, MonstersBlendByTheirFormStateAndTranslucency)
{
    MONSTER_DRAW monster;
    MONSTER_INFO info{};
    monster.pInfo = &info;
    // RenderMonster draws the model it is handed, so it is loaded here through the scene's model
    // map, and a null would make the cases below meaningless.
    monster.pModel = scene.m_pObjectModelMap->GetModel(Solid(2));
    ASSERT_NE(monster.pModel, nullptr);
    // For form 0, states 2 and 8 win over the translucency flag and give additive blending without
    // the alpha test. Forms 9 and 10 ignore the state, so only the flag decides: off draws opaque,
    // on draws with source alpha and the alpha test.
    const struct
    {
        int16_t form;
        int32_t state;
        int32_t translucent;
        DWORD blend, test, source, destination;
    } cases[] = {
        {0, 0, 0, FALSE, FALSE, 0, 0},
        {0, 0, 1, TRUE, TRUE, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
        {0, 2, 1, TRUE, FALSE, D3DBLEND_ONE, D3DBLEND_ONE}, // dying: additive whatever the flag
        {0, 8, 0, TRUE, FALSE, D3DBLEND_ONE, D3DBLEND_ONE},
        {9, 2, 0, FALSE, FALSE, 0, 0}, // forms 8 to 10 keep to their flag
        {10, 7, 1, TRUE, TRUE, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
    };
    for (const auto& c : cases)
    {
        monster.nForm = c.form;
        monster.nUnitState = c.state;
        monster.bTranslucent = c.translucent;
        // Zero marks the factors as untouched. Without this reset an opaque case would read the
        // factors left by the case before it, and its expected 0, 0 would fail.
        device.device->SetRenderState(D3DRS_SRCBLEND, 0);
        device.device->SetRenderState(D3DRS_DESTBLEND, 0);
        device.backend->ClearRecords();
        scene.m_pMonsterModelMap->RenderMonster(monster);
        EXPECT_FALSE(device.backend->draws.empty());
        // The states are read after the draw, so the test relies on RenderMonster leaving them as
        // it set them.
        DWORD blend = 0, test = 0, source = 0, destination = 0;
        device.device->GetRenderState(D3DRS_ALPHABLENDENABLE, &blend);
        device.device->GetRenderState(D3DRS_ALPHATESTENABLE, &test);
        device.device->GetRenderState(D3DRS_SRCBLEND, &source);
        device.device->GetRenderState(D3DRS_DESTBLEND, &destination);
        EXPECT_EQ((std::vector<DWORD>{blend, test, source, destination}),
                  (std::vector<DWORD>{c.blend, c.test, c.source, c.destination}))
            << "form " << c.form << " state " << c.state << " translucent " << c.translucent;
    }
}

// The model sets: loading on first use from the object folder, sharing, releasing, the queue of
// drawing calls, and what each drawing call draws.
#include "engine/ModelSet.h"

#include "faces/UiServices.h"
#include "engine/UnitDraw.h"
#include "engine/XModel.h"
#include "platform/D3D9.h"

#include "support/ModelFixtures.h"
#include "support/NullDevice.h"
#include "support/ScopedEnv.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

namespace
{
using namespace orv::test;
using modelwriter::XFormat;

// The model sets draw through the global g_pD3DDevice, so the fixture lends it the null device for
// the length of a test. The folder is declared before the environment setting because its path is
// needed to build it, and reverse destruction restores the variable while the folder still exists.
class ModelSetTest : public testing::Test
{
protected:
    ModelSetTest() : content("ORV_CONTENT_DIR", scratch.path().c_str())
    {
        g_pD3DDevice = device.device;
        device.device->BeginScene();
    }
    ~ModelSetTest() override { g_pD3DDevice = nullptr; }

    // Writes one model's archive where the sets look for it, with the texture packed beside the
    // mesh. Calling it in the middle of a test makes a missing model appear.
    void WriteModel(int32_t number, const std::vector<uint8_t>& xfile)
    {
        scratch.writeFile("Res-Obj/" + modelwriter::ModelArchiveName(number),
                          modelwriter::BuildModelArchive(number, xfile, {{"shadow.png", TinyPicture(0)}}));
    }
    std::vector<uint8_t> Plate() { return WriteXFile(FlatPlate(1, 0), XFormat::Binary); }
    size_t Draws() const { return device.backend->draws.size(); }

    ScratchDir scratch;
    ScopedEnv content;
    NullDevice device;
};

TEST_F(ModelSetTest, LoadsAModelOnFirstUseAndSharesIt)
{
    WriteModel(12000100, Plate());
    // The archive itself is sound and only the model data in it cannot be parsed, which is what
    // separates model 3 from the missing model 2.
    WriteModel(3, {'b', 'a', 'd'});
    CUnitModelSet set;
    CXModel* model = set.GetModel(12000100);
    ASSERT_NE(model, nullptr);
    EXPECT_NE(model->m_pCurrentElement, nullptr);
    EXPECT_EQ(set.GetModel(12000100), model);
    EXPECT_EQ(set.m_mapModels.size(), 1u);

    // A missing archive leaves nothing behind and is tried again; a damaged file is kept empty.
    EXPECT_EQ(set.GetModel(2), nullptr);
    EXPECT_EQ(set.m_mapModels.count(2), 0u);
    WriteModel(2, Plate());
    EXPECT_NE(set.GetModel(2), nullptr);
    CXModel* damaged = set.GetModel(3);
    ASSERT_NE(damaged, nullptr);
    EXPECT_EQ(damaged->m_pCurrentElement, nullptr);

    set.ReleaseModel(2);
    // Releasing a number that was never loaded does nothing. Of the three entries 12000100, 2 and
    // 3, only 2 goes, which leaves two.
    set.ReleaseModel(99);
    EXPECT_EQ(set.m_mapModels.count(2), 0u);
    EXPECT_EQ(set.m_mapModels.size(), 2u);
}

TEST_F(ModelSetTest, InvalidateKeepsTheModelsAndDeleteEmptiesTheSet)
{
    WriteModel(1, WriteXFile(SkinnedStrip(), XFormat::Text));
    // Both kinds of set run the same steps through the base class, so each must honour the same
    // device calls.
    for (int kind = 0; kind < 2; ++kind)
    {
        std::unique_ptr<CModelSet> set;
        if (kind == 0)
            set = std::make_unique<CUnitModelSet>();
        else
            set = std::make_unique<CPilotModelSet>();
        CXModel* model = set->GetModel(1);
        ASSERT_NE(model, nullptr);
        D3DXMatrixIdentity(&model->m_mWorld);
        model->RenderModel(0, 0);
        set->InvalidateDeviceObjects();
        EXPECT_EQ(set->m_mapModels.size(), 1u);
        // The pointer may still be followed here because invalidating keeps the model in the set;
        // after DeleteDeviceObjects the set is empty and the pointer must not be used.
        EXPECT_EQ(model->m_pRootFrame->Children[0]->Meshes[0]->pMesh, nullptr) << "the skinned copy is released";
        set->RestoreDeviceObjects();
        set->DeleteDeviceObjects();
        EXPECT_TRUE(set->m_mapModels.empty());
        // The application's reset of the unit set: it loads again on the next request.
        set->InitDeviceObjects();
        EXPECT_NE(set->GetModel(1), nullptr);
    }
}

TEST_F(ModelSetTest, DrawingQueuesMissingModelsAndLoadsEachOnce)
{
    WriteModel(12000100, Plate());
    CUnitModelSet set;
    UNIT_DRAW craft;
    craft.nType = UNIT_TYPE_OTHER_GEAR;
    craft.nModelNumber = 12000100;
    // The same number is queued on each draw without a check for duplicates. LoadPendingModels
    // then finds the second one already loaded, so two entries end as one model.
    set.RenderUnit(craft, 0);
    set.RenderUnit(craft, 0);
    set.RenderShadow(craft);
    EXPECT_EQ(Draws(), 0u);
    EXPECT_EQ(set.m_PendingModels, (std::vector<int32_t>{12000100, 12000100})) << "shadows never queue";
    EXPECT_TRUE(set.m_mapModels.empty()) << "drawing never loads";

    set.LoadPendingModels(0.016f);
    EXPECT_TRUE(set.m_PendingModels.empty());
    EXPECT_EQ(set.m_mapModels.size(), 1u);
    set.RenderUnit(craft, 0);
    EXPECT_EQ(Draws(), 1u);

    // Monsters and other units are not the unit set's to draw, nor to queue.
    craft.nType = UNIT_TYPE_MONSTER;
    craft.nModelNumber = 5;
    set.RenderUnit(craft, 0);
    EXPECT_TRUE(set.m_PendingModels.empty());
    EXPECT_EQ(Draws(), 1u);
}

TEST_F(ModelSetTest, TheOwnCraftIsDrawnInItsOwnStates)
{
    WriteModel(12000100, Plate());
    CUnitModelSet set;
    UNIT_DRAW own;
    own.nType = UNIT_TYPE_MY_GEAR;
    own.nModelNumber = 12000100;
    // The distinct offsets show that the draw hands the unit's matrix to the model; x = 7 ends up
    // in _41, the first entry of the translation row.
    D3DXMatrixTranslation(&own.mWorld, 7, 8, 9);
    set.RenderUnit(own, 2);
    EXPECT_EQ(set.m_PendingModels, (std::vector<int32_t>{12000100}));
    set.LoadPendingModels(0);
    set.RenderUnit(own, 2);
    ASSERT_EQ(Draws(), 1u);
    CXModel* model = set.FindModel(12000100);
    EXPECT_EQ(model->m_mWorld._41, 7.0f);
    EXPECT_EQ(model->m_nTexturedSubsets, 0) << "the per-draw count is cleared after the draw";
    // Starts as TRUE so that the check passes only if the device really reports FALSE.
    DWORD specular = TRUE;
    device.device->GetRenderState(D3DRS_SPECULARENABLE, &specular);
    EXPECT_EQ(specular, FALSE);
}

TEST_F(ModelSetTest, ShadowsUseTheModelsLastTexture)
{
    WriteModel(20000000, Plate());
    CPilotModelSet set;
    UNIT_DRAW pilot;
    pilot.nType = UNIT_TYPE_OTHER_GEAR;
    // The pilot set takes its number from nPilotModel, where the unit set uses nModelNumber.
    pilot.nPilotModel = 20000000;
    // Four corners of 24 bytes each: 12 for the position, 4 for the colour and 8 for one pair of
    // texture coordinates.
    ASSERT_EQ(device.device->CreateVertexBuffer(4 * 24, 0, D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1, D3DPOOL_MANAGED,
                                                &pilot.pShadowVB, nullptr),
              S_OK);
    set.RenderShadow(pilot);
    EXPECT_EQ(Draws(), 0u);
    EXPECT_TRUE(set.m_PendingModels.empty());
    // Only RenderUnit queues the model, so the shadow cannot appear until the unit itself was
    // drawn once and the queue loaded.
    set.RenderUnit(pilot);
    set.LoadPendingModels(0);
    set.RenderShadow(pilot);
    ASSERT_EQ(Draws(), 1u);
    IDirect3DBaseTexture9* bound = nullptr;
    device.device->GetTexture(0, &bound);
    EXPECT_EQ(bound, set.m_mapModels.at(20000000)->GetLastTexture());
    // GetTexture adds a reference for the caller, which has to be given back; the vertex buffer
    // made above belongs to the test as well.
    if (bound) bound->Release();
    pilot.pShadowVB->Release();
}

} // namespace

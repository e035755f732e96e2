// The ground of a map with the special-map flag: its archives (ground pieces, detail texture, map
// images, water), the quadtree that draws the blocks in view and the water surface, as the null
// device records them.
#include "SceneFixture.h"

#include "engine/TerrainQuadTree.h"
#include "support/FakeWindows.h"
#include "orvpack/ArchiveWriter.h"
#include "platform/d3d/NullBackend.h"
#include "ui/UIImage.h"

namespace
{
using orv::NullBackend;

class TerrainGround : public SceneFixture
{
protected:
    // Triangles each piece wrote in its last walk, by piece (x, z).
    std::map<std::pair<int, int>, int> PieceTriangles(CQuadTreeNode* node)
    {
        std::map<std::pair<int, int>, int> out;
        Collect(node, out);
        return out;
    }
    int TotalTriangles(CQuadTreeNode* node)
    {
        int total = 0;
        for (const auto& [piece, count] : PieceTriangles(node)) total += count;
        return total;
    }

private:
    void Collect(CQuadTreeNode* node, std::map<std::pair<int, int>, int>& out)
    {
        auto* tree = static_cast<CTerrainQuadTree*>(node);
        if (tree->IsPiece())
        {
            out[{tree->m_nX0 / 64, tree->m_nZ0 / 64}] = tree->m_nTriangles;
            return;
        }
        for (CQuadTreeNode* child : node->m_pChildren)
            if (child) Collect(child, out);
    }
};

float Flat(float, float)
{
    return 0.0f;
}
} // namespace

TEST(TerrainQuadTreeNames, PiecesAreNamedFromTheFarRowAndTheTreeCoversTheMap)
{
    const struct
    {
        int x, z, perSide;
        const char* name;
    } names[] = {{0, 3, 4, "map00"}, {3, 3, 4, "map03"}, {0, 0, 4, "map12"}, {3, 0, 4, "map15"},
                 {1, 0, 2, "map03"}, {7, 0, 8, "map63"}};
    for (const auto& c : names)
    {
        char name[16];
        CTerrainQuadTree::PieceTextureName(c.x, c.z, c.perSide, name);
        EXPECT_STREQ(name, c.name) << c.x << "," << c.z;
    }
    const struct
    {
        int width, depth, side;
    } sides[] = {{2, 2, 256}, {128, 128, 256}, {256, 192, 256}, {257, 10, 512}, {100, 600, 1024}};
    for (const auto& c : sides) EXPECT_EQ(CTerrainQuadTree::SideForMap(c.width, c.depth), c.side);
}

TEST_F(TerrainGround, ASpecialMapLoadsItsPicturesWaterAndGroundPieces)
{
    WriteMap(kTiles, Flat, [](int x, int) { return x < 10; });
    CFakeWindows windows;
    CTerrainMap& terrain = LoadWritten(kTiles, 5.0f);
    EXPECT_NE(terrain.m_pDetailTexture, nullptr);
    EXPECT_EQ(terrain.m_bHasMapImages, 1);
    ASSERT_NE(terrain.m_pMapImage, nullptr);
    EXPECT_TRUE(terrain.m_pMapImageC->HasImageData());
    // The radar cuts its minimap from these and lays the world map over them at 512 x 512.
    for (CUIImage* image : {terrain.m_pMapImage.get(), terrain.m_pMapImageC.get()})
    {
        image->RestoreDeviceObjects();
        EXPECT_EQ(image->GetImgWidth(), 512);
        EXPECT_EQ(image->GetImgHeight(), 512);
    }
    EXPECT_NE(terrain.m_pWaterTexture, nullptr);
    const std::vector<std::string> calls = TakeFaceCallTexts();
    EXPECT_EQ(FaceCallCount(calls, "IWarWindows::NotifyMapLoaded(" + std::to_string(kMap) + ")"), 1);
    EXPECT_EQ(FaceCallCount(calls, "IMissionWindows::ResetMissionSelection"), 1);
    EXPECT_EQ(app.GetSpecialMap(), 0);
    // A 64-tile map has one piece of the 256-tile tree: map12 at the origin, 64 blocks below it.
    ASSERT_NE(terrain.m_pQuadTree, nullptr);
    const auto pieces = PieceTriangles(terrain.m_pQuadTree.get());
    ASSERT_EQ(pieces.size(), 1u);
    auto* piece = static_cast<CTerrainQuadTree*>(terrain.m_pQuadTree->m_pChildren[2]->m_pChildren[2]);
    ASSERT_TRUE(piece->IsPiece());
    EXPECT_NE(piece->m_pTexture, nullptr);
    EXPECT_NE(piece->m_pVB, nullptr);
    EXPECT_NE(piece->m_pIB, nullptr);
    EXPECT_NEAR(piece->m_fRadius, 2560.0f * std::sqrt(2.0f) / 2.0f, 0.5f);

    terrain.InvalidateDeviceObjects();
    EXPECT_EQ(piece->m_pVB, nullptr);
    terrain.DeleteDeviceObjects();
    EXPECT_EQ(terrain.m_pQuadTree, nullptr);
    EXPECT_EQ(terrain.m_pWaterTexture, nullptr);
    EXPECT_EQ(terrain.m_pDetailTexture, nullptr);
}

TEST_F(TerrainGround, ADetailTextureThatIsNoPictureFailsTheLoad)
{
    WriteMap(kTiles, Flat, {});
    std::string error;
    ASSERT_TRUE(orvpack::WriteArchive(cache.ContentPath("../Res-Map/0001.tex"), {{"0001d", {1, 2, 3}}}, {}, error));
    CTerrainMap terrain(MakeMapListRecord(kMap, kTiles, kTiles, 0.0f));
    EXPECT_EQ(terrain.InitDeviceObjects(), E_FAIL);
}

TEST_F(TerrainGround, TheQuadtreeDrawsOnlyBlocksInViewAndWithinTheViewRange)
{
    WriteMap(256, Flat, {});
    CTerrainMap& terrain = LoadWritten(256, -10.0f);
    CTerrainQuadTree& tree = *terrain.m_pQuadTree;
    scene.m_fViewRange = 20000.0f;
    LookFrom({5120, 6000, 5120}, {0, -1, 0}, D3DX_PI / 2.0f, 20000.0f);
    tree.Tick();
    const auto above = PieceTriangles(&tree);
    ASSERT_EQ(above.size(), 16u);
    for (const auto& [piece, count] : above) EXPECT_EQ(count, 8192) << piece.first << "," << piece.second;

    // Looking along +x from the middle: the pieces more than their radius behind the eye write nothing.
    LookFrom({5120, 100, 5120}, {1, 0, 0});
    tree.Tick();
    const auto ahead = PieceTriangles(&tree);
    for (int z = 0; z < 4; ++z) EXPECT_EQ(ahead.at({0, z}), 0) << z;
    EXPECT_GT(ahead.at({3, 2}), 0);

    // A view wide enough for every block ahead; of the one piece, only the blocks whose middle
    // lies within 1000 + 226.27 of the eye at (0, 100, 1280): 4 + 4 + 3 + 2 per side of the eye's
    // row, 26 blocks of 128 triangles.
    WriteMap(kTiles, Flat, {});
    CTerrainMap& small = LoadWritten(kTiles, -10.0f);
    scene.m_fViewRange = 1000.0f;
    LookFrom({0, 100, 1280}, {1, 0, 0}, D3DX_PI * 170.0f / 180.0f, 20000.0f);
    small.m_pQuadTree->Tick();
    EXPECT_EQ(TotalTriangles(small.m_pQuadTree.get()), 26 * 128);
}

TEST_F(TerrainGround, AMapLargerThanTheTreeOf256GetsALargerTreeAndDrawsOnlyItsOwnTiles)
{
    // 300 tiles: a tree of 512, pieces starting at 0, 64, ..., 256 along each axis, the last ones
    // partly off the map; seen whole from above, every tile of the map is drawn once.
    WriteMap(300, Flat, {});
    CTerrainMap& terrain = LoadWritten(300, -10.0f);
    scene.m_fViewRange = 50000.0f;
    LookFrom({6000, 20000, 6000}, {0, -1, 0}, D3DX_PI / 2.0f, 50000.0f);
    terrain.m_pQuadTree->Tick();
    const auto pieces = PieceTriangles(terrain.m_pQuadTree.get());
    EXPECT_EQ(pieces.size(), 25u);
    EXPECT_EQ(pieces.at({4, 4}), 44 * 44 * 2);
    EXPECT_EQ(TotalTriangles(terrain.m_pQuadTree.get()), 300 * 300 * 2);
}

TEST_F(TerrainGround, TheGroundIsDrawnWithItsStatesAndTheDetailTextureOnlyNearIt)
{
    WriteMap(kTiles, Flat, {});
    CTerrainMap& terrain = LoadWritten(kTiles, -10.0f);
    LookFrom({1280, 3000, 1280}, {0, -1, 0}, D3DX_PI / 2.0f, 20000.0f);
    scene.m_fViewRange = 20000.0f;
    scene.m_dwFogColor = 0x00336699;
    const struct
    {
        float altitude;
        bool detail;
    } cases[] = {{599.0f, true}, {600.0f, false}};
    for (const auto& c : cases)
    {
        view.record.vPos.y = c.altitude;
        terrain.m_pQuadTree->Tick();
        device.backend->ClearRecords();
        terrain.Render();
        ASSERT_EQ(device.backend->draws.size(), 1u);
        const NullBackend::DrawRecord& draw = device.backend->draws[0];
        EXPECT_TRUE(draw.call.indexed);
        EXPECT_EQ(draw.call.type, D3DPT_TRIANGLELIST);
        EXPECT_EQ(draw.call.primitiveCount, 8192u);
        EXPECT_EQ(draw.call.numVertices, 4225u);
        EXPECT_EQ(draw.call.fvf, 0x112u);
        EXPECT_EQ(draw.call.stride, 32u);
        EXPECT_EQ(draw.textures[1] != 0, c.detail) << c.altitude;
        const NullBackend::CurrentState& state = device.backend->state;
        EXPECT_EQ(state.stages[1].colorOp, c.detail ? D3DTOP_ADDSIGNED : D3DTOP_DISABLE);
        EXPECT_EQ(state.stages[0].colorOp, D3DTOP_MODULATE);
        EXPECT_EQ(state.stages[0].colorArg2, D3DTA_DIFFUSE);
        EXPECT_EQ(state.stages[1].transformFlags, D3DTTFF_COUNT2);
        EXPECT_EQ(state.transforms.at(D3DTS_TEXTURE1)._11, 5.0f);
        EXPECT_EQ(state.samplers[1].mipFilter, D3DTEXF_LINEAR);
        EXPECT_EQ(state.blend.alphaTestEnable, 0);
        EXPECT_EQ(state.blend.blendEnable, 0);
        EXPECT_EQ(state.depthKey.zEnable, 1);
        EXPECT_EQ(state.fog.color, 0x00336699u);
        EXPECT_TRUE(state.lights.at(0).second) << "the sun is on";
        EXPECT_EQ(terrain.m_pQuadTree->m_pChildren[2]->m_pChildren[2] != nullptr, true);
    }
    // The count lives from one walk to the next draw.
    device.backend->ClearRecords();
    terrain.Render();
    EXPECT_TRUE(device.backend->draws.empty());
}

TEST_F(TerrainGround, TheWaterPassVisitsADiamondOfCellsAheadOfTheCamera)
{
    // 200 tiles: 100 x 100 cells, all wet. With the view range 2500, n = 31 and h = 15: 63 rows of
    // 2w + 33 cells, w rising 0..14, holding 15, falling 14..0: 2 x 705 + 63 x 33 = 3489 quads.
    WriteMap(200, Flat, [](int, int) { return true; });
    CTerrainMap& terrain = LoadWritten(200, 5.0f);
    ASSERT_EQ(scene.RestoreDeviceObjects(), S_OK);
    const struct
    {
        const char* name;
        float x, z;
        size_t quads;
    } cases[] = {
        {"over the middle", 4040, 4040, 3489},
        // At the corner only rows 0..31 and cells from 0 remain: 17 x 32 + (0..14 + 15 x 17) = 904.
        {"over the corner", 40, 40, 904},
    };
    for (const auto& c : cases)
    {
        LookFrom({c.x, 20000, c.z}, {0, -1, 0}, D3DX_PI / 2.0f, 100000.0f);
        device.backend->ClearRecords();
        scene.RenderWater();
        EXPECT_EQ(device.backend->draws.size(), c.quads) << c.name;
    }
    // Without water texture the surface is skipped, not failed.
    terrain.m_pWaterTexture->Release();
    terrain.m_pWaterTexture = nullptr;
    device.backend->ClearRecords();
    scene.RenderWater();
    EXPECT_TRUE(device.backend->draws.empty());
}

TEST(SceneWaterBump, TheBumpColumnsAreASineAndCosineWave)
{
    int8_t texels[256][2];
    CMapScene::ComputeBumpTexels(texels);
    const struct
    {
        int column, du, dv;
    } cases[] = {{0, 0, 32}, {64, 15, 0}, {128, 0, -31}, {192, -15, 0}, {32, 11, 22}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(texels[c.column][0], c.du) << c.column;
        EXPECT_EQ(texels[c.column][1], c.dv) << c.column;
    }
}

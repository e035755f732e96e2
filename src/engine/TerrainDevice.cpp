// The terrain's textures, water buffers and ground renderer across the device's life, and its
// drawing.
#include "engine/TerrainMap.h"

#include "data/ResourcePaths.h"
#include "faces/EngineServices.h"
#include "data/GameData.h"
#include "data/MapInfoHelpers.h"
#include "data/ResourceStrings.h"
#include "engine/MapObject.h"
#include "engine/MapScene.h"
#include "engine/TerrainQuadTree.h"
#include "engine/ViewRecord.h"
#include "platform/D3D9.h"
#include "platform/D3DXTexture.h"
#include "ui/UIImage.h"
#include "faces/Faces.h"
#include "faces/MissionWindows.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
// A texture coordinate of 0.2 becomes 1.0 after this scale, so one full detail tile covers a fifth
// of the ground texture.
constexpr float kDetailRepeat = 5.0f; // the detail texture repeats five times per ground texture

// An image node showing the entry's bytes, which the terrain keeps alive.
std::unique_ptr<CUIImage> MakeMapImage(const CGameDataEntry& entry)
{
    auto image = std::make_unique<CUIImage>();
    image->SetImageData(entry.GetData(), entry.GetSize());
    return image;
}
} // namespace

// Opens one texture archive and looks up three entries by name. With textureArchive 12, mapNumber
// 7 and currentMap 7 it opens 0012.tex and asks for "0007d", "0012" and "7_c"; the last number is
// not padded. A missing entry is skipped and still gives S_OK. E_FAIL comes only from a detail
// entry that is present but cannot be made into a texture.
HRESULT CTerrainMap::LoadMapTextures(uint16_t textureArchive, uint16_t mapNumber, uint16_t currentMap)
{
    char path[64];
    std::snprintf(path, sizeof(path), ".\\Res-Map\\%04d.tex", textureArchive);
    CGameData archive;
    archive.SetFile(path, 0, nullptr, 0, 0);
    char name[16];
    std::snprintf(name, sizeof(name), "%04dd", mapNumber);
    if (const std::unique_ptr<CGameDataEntry> detail = archive.ReadEntry(name))
    {
        // The managed pool keeps its contents through a device reset, so RestoreDeviceObjects does
        // not load this texture again. It is released in DeleteDeviceObjects or the destructor.
        if (FAILED(D3DXCreateTextureFromFileInMemoryEx(GetAppDevice(), detail->GetData(), detail->GetSize(),
                                                       D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN,
                                                       D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_DEFAULT, 0, nullptr,
                                                       nullptr, &m_pDetailTexture)))
            return E_FAIL;
    }
    std::snprintf(name, sizeof(name), "%04d", textureArchive);
    // The entry goes into a member, not a local like the detail entry, because the image works
    // from its bytes after this method and its local archive are gone.
    if ((m_pMapImageEntry = archive.ReadEntry(name)))
    {
        m_pMapImage = MakeMapImage(*m_pMapImageEntry);
        m_bHasMapImages = 1;
    }
    std::snprintf(name, sizeof(name), "%d_c", currentMap);
    if ((m_pMapImageCEntry = archive.ReadEntry(name)))
    {
        m_pMapImageC = MakeMapImage(*m_pMapImageCEntry);
        m_bHasMapImages = 1;
    }
    return S_OK;
}

// Returns no result: a map with no water texture name, a path that is not found or an archive
// without entries leaves m_pWaterTexture as it was, and loading goes on.
void CTerrainMap::LoadWaterTexture(uint16_t currentMap)
{
    const char* name = GetMapWaterTexture(currentMap);
    if (!name) return;
    std::string path;
    GetResourcePath(path, IDS_FOLDER_MAP, name);
    CGameData archive;
    if (path.empty() || !archive.SetFile(path.c_str(), 0, nullptr, 0, 1)) return;
    const CGameDataEntry* first = archive.GetFirst();
    if (first)
        D3DXCreateTextureFromFileInMemory(GetAppDevice(), first->GetData(), first->GetSize(), &m_pWaterTexture);
}

// InitDeviceObjects has to open the ground archive before this call. Without that archive, or on a
// map without the special flag, m_pQuadTree stays null and Render draws no ground.
void CTerrainMap::BuildQuadTree()
{
    if (!IsMapSpecialFlagSet(GetViewMapIndex()) || !m_pTerrainArchive) return;
    m_pQuadTree = std::make_unique<CTerrainQuadTree>(
        CTerrainQuadTree::SideForMap(std::max(GetWidth(), 0), std::max(GetDepth(), 0)));
    m_pQuadTree->Build();
    m_pQuadTree->InitDeviceObjects();
}

// Builds the water quads for one strip of cells along z. A cell is 80 units wide, so cx = 2 spans
// x from 160 to 240. Dry cells get a quad too, which keeps the position fixed: cell cz starts at
// vertex 4 * cz. An odd depth loses its last tile, so a depth of 5 gives two quads.
std::vector<TERRAIN_WATER_VERTEX> CTerrainMap::BuildWaterRow(int cx) const
{
    const float level = GetWaterLevel();
    const float x0 = 80.0f * cx, x1 = 80.0f * (cx + 1);
    std::vector<TERRAIN_WATER_VERTEX> quads;
    for (int cz = 0; cz < std::max(GetDepth(), 0) / 2; ++cz)
    {
        const float z0 = 80.0f * cz, z1 = 80.0f * (cz + 1);
        // The corners run x0z0, x0z1, x1z0, x1z1, the order a four-vertex triangle strip needs;
        // swapping two of them would fold the quad.
        quads.push_back({{x0, level, z0}, {0, 1, 0}, 0, 0});
        quads.push_back({{x0, level, z1}, {0, 1, 0}, 0, 1});
        quads.push_back({{x1, level, z0}, {0, 1, 0}, 1, 0});
        quads.push_back({{x1, level, z1}, {0, 1, 0}, 1, 1});
    }
    return quads;
}

HRESULT CTerrainMap::RestoreDeviceObjects()
{
    // The four lists need no null test: the constructor creates them and DeleteDeviceObjects puts
    // a fresh node in place of each one it drops.
    for (CSceneNode* list :
         {m_pEventObjects.get(), m_pWideObjects.get(), m_pWaterPassObjects.get(), m_pEventTwins.get()})
        list->RestoreDeviceObjects();
    if (m_ppBlocks)
        for (int32_t i = 0; i < m_nBlocksX * m_nBlocksZ; ++i) m_ppBlocks[i].RestoreDeviceObjects();
    for (CUIImage* image : {m_pMapImage.get(), m_pMapImageC.get()})
        if (image) image->RestoreDeviceObjects();
    if (FAILED(RestoreWaterBuffers())) return E_FAIL;
    if (m_pQuadTree)
    {
        m_pQuadTree->RestoreDeviceObjects();
        m_pQuadTree->ComputeBounds(0.0f, 0.0f);
    }
    return CSceneNode::RestoreDeviceObjects();
}

// Rebuilds one buffer for each strip of cells, pushed in order so that the index in m_ppWaterRowVB
// equals cx. The old row buffers go first, so a repeated call does not add a second set. Having no
// device counts as success and leaves everything as it is.
HRESULT CTerrainMap::RestoreWaterBuffers()
{
    IDirect3DDevice9* device = GetAppDevice();
    if (!device) return S_OK;
    ReleaseWaterBuffers();
    for (int cx = 0; cx < std::max(GetWidth(), 0) / 2; ++cx)
    {
        const std::vector<TERRAIN_WATER_VERTEX> quads = BuildWaterRow(cx);
        const UINT size = static_cast<UINT>(quads.size() * sizeof(TERRAIN_WATER_VERTEX));
        // Strips all have the same length, so an empty one means the map is less than two tiles
        // deep and the rest would be empty too. Direct3D does not create a buffer of zero bytes.
        if (size == 0) break;
        IDirect3DVertexBuffer9* buffer = nullptr;
        if (FAILED(device->CreateVertexBuffer(size, 0, TERRAIN_WATER_FVF, D3DPOOL_MANAGED, &buffer, nullptr)))
            return E_FAIL;
        // Stored before the lock, so that if Lock fails the list already owns the buffer and
        // ReleaseWaterBuffers frees it.
        m_ppWaterRowVB.push_back(buffer);
        void* data = nullptr;
        if (FAILED(buffer->Lock(0, 0, &data, 0))) return E_FAIL;
        std::memcpy(data, quads.data(), size);
        buffer->Unlock();
    }
    // Room for four vertices per tile: a 100 x 100 map gets 40,000. Unlike the row buffers this
    // one is kept if it already exists, hence the null test below.
    const UINT scratch = static_cast<UINT>(std::max(GetWidth(), 0) * std::max(GetDepth(), 0)) * 4 *
                         TERRAIN_WATER_PASS_VERTEX_SIZE;
    if (!m_pWaterVB && scratch > 0 &&
        FAILED(device->CreateVertexBuffer(scratch, 0, TERRAIN_WATER_PASS_FVF, D3DPOOL_MANAGED, &m_pWaterVB,
                                          nullptr)))
        return E_FAIL;
    return S_OK;
}

// Covers the row buffers only; m_pWaterVB is released separately by the callers that want it gone.
// Clearing the list keeps a second call from releasing the same buffers twice.
void CTerrainMap::ReleaseWaterBuffers()
{
    for (IDirect3DVertexBuffer9* buffer : m_ppWaterRowVB) buffer->Release();
    m_ppWaterRowVB.clear();
}

HRESULT CTerrainMap::InvalidateDeviceObjects()
{
    m_nSpare = 0;
    for (CSceneNode* list :
         {m_pEventObjects.get(), m_pWideObjects.get(), m_pWaterPassObjects.get(), m_pEventTwins.get()})
        list->InvalidateDeviceObjects();
    if (m_ppBlocks)
        for (int32_t i = 0; i < m_nBlocksX * m_nBlocksZ; ++i) m_ppBlocks[i].InvalidateDeviceObjects();
    ReleaseWaterBuffers();
    if (m_pWaterVB) m_pWaterVB->Release();
    // RestoreWaterBuffers creates this buffer only when the pointer is null, so it has to be
    // cleared here.
    m_pWaterVB = nullptr;
    for (CUIImage* image : {m_pMapImage.get(), m_pMapImageC.get()})
        if (image) image->InvalidateDeviceObjects();
    if (m_pQuadTree) m_pQuadTree->InvalidateDeviceObjects();
    return CSceneNode::InvalidateDeviceObjects();
}

// Drops what InitDeviceObjects loaded, not just what a device reset affects. The pointers are
// nulled as they are released, because the destructor releases the same resources and must not do
// it twice.
HRESULT CTerrainMap::DeleteDeviceObjects()
{
    for (std::unique_ptr<CSceneNode>* list :
         {&m_pEventObjects, &m_pWideObjects, &m_pWaterPassObjects, &m_pEventTwins})
    {
        (*list)->DeleteDeviceObjects();
        *list = std::make_unique<CSceneNode>();
    }
    if (m_ppBlocks)
        for (int32_t i = 0; i < m_nBlocksX * m_nBlocksZ; ++i) m_ppBlocks[i].DeleteDeviceObjects();
    // The block loops in the other device methods test this pointer, so they skip the grid once it
    // is gone.
    m_ppBlocks.reset();
    if (m_pWaterTexture) m_pWaterTexture->Release();
    m_pWaterTexture = nullptr;
    m_pDataArchive.reset();
    m_pTerrainArchive.reset();
    ReleaseMapImages();
    if (m_pWaterVB) m_pWaterVB->Release();
    m_pWaterVB = nullptr;
    if (m_pQuadTree) m_pQuadTree->DeleteDeviceObjects();
    m_pQuadTree.reset();
    if (m_pDetailTexture) m_pDetailTexture->Release();
    m_pDetailTexture = nullptr;
    return CSceneNode::DeleteDeviceObjects();
}

// Needs a device; Render checks for one before calling. Stage 0 multiplies the ground texture by
// the lit vertex colour, and stage 1 takes the detail texture with the result so far. The world
// matrix is the identity, so vertices are drawn at the coordinates they hold.
void CTerrainMap::SetGroundStates()
{
    IDirect3DDevice9* device = GetAppDevice();
    device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    device->SetRenderState(D3DRS_FOGENABLE, IsMapFogEnabled(GetViewMapIndex()) ? TRUE : FALSE);
    device->SetRenderState(D3DRS_FOGCOLOR, g_pMapScene ? g_pMapScene->m_dwFogColor : 0);
    device->SetFVF(TERRAIN_WATER_FVF);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    device->SetTransform(D3DTS_WORLD, &identity);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
    device->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
    device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 0);
    // Both stages read coordinate set 0, and only this flag makes stage 1 apply its texture matrix
    // to u and v. Without it the detail texture would not repeat more often than the ground
    // texture.
    device->SetTextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    D3DXMATRIX detailScale;
    D3DXMatrixScaling(&detailScale, kDetailRepeat, kDetailRepeat, 1.0f);
    device->SetTransform(D3DTS_TEXTURE1, &detailScale);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    device->SetSamplerState(1, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    device->SetSamplerState(1, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    device->SetSamplerState(1, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
}

void CTerrainMap::Render()
{
    IDirect3DDevice9* device = GetAppDevice();
    if (!device) return;
    if (g_pMapScene)
    {
        // Set before the quadtree test, so light 0 is also up to date on maps that draw no ground
        // here.
        device->SetLight(0, &g_pMapScene->m_Lights[0]);
        device->LightEnable(0, TRUE);
    }
    if (!m_pQuadTree) return;
    SetGroundStates();
    m_pQuadTree->Render();
}

void CTerrainMap::TickObjects(float)
{
    const ITutorial* tutorial = faces::Window<&IMissionWindows::Tutorial>();
    // The world is held only while a tutorial exists, is running and has not released it; with no
    // tutorial window the candidates tick as usual.
    const bool worldHeld = tutorial && tutorial->IsRunning() && !tutorial->IsWorldReleased();
    if (!worldHeld && g_pMapScene)
        for (CSceneNode* object : g_pMapScene->m_Candidates) object->Tick();
    // The event objects tick even while the tutorial holds the world.
    if (m_pEventObjects) m_pEventObjects->Tick();
}

void CTerrainMap::ReleaseMapImages()
{
    // An image gives back its texture and own sprite only when invalidated: a terrain deleted
    // without a device loss must not keep them.
    for (std::unique_ptr<CUIImage>* image : {&m_pMapImage, &m_pMapImageC})
    {
        if (*image)
        {
            (*image)->InvalidateDeviceObjects();
            (*image)->DeleteDeviceObjects();
        }
        image->reset();
    }
}

// The water surface: 80 x 80-unit quads, one per water cell, picked in a diamond ahead of the
// camera, kept when inside the view and drawn with a fixed bump texture of signed offsets that
// perturbs the lookup of the water texture.
#include "engine/MapScene.h"

#include "faces/EngineServices.h"
#include "data/MapInfoHelpers.h"
#include "engine/Camera.h"
#include "engine/Frustum.h"
#include "engine/MapObject.h"
#include "engine/ViewRecord.h"
#include "platform/Clock.h"
#include "platform/D3D9.h"
#include "platform/D3DXTexture.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
// Both the width and height of the bump texture and the number of texels computed for a row;
// ComputeBumpTexels takes an array of exactly 256, so the two must change together.
constexpr UINT kBumpSize = 256;
constexpr float kBumpAngleStep = 0.024543693f; // 2 pi / 256
constexpr float kCellSize = 80.0f;
// Radius of the sphere tested around a cell's centre. The half diagonal of an 80-unit quad is
// about 57, so cells slightly outside the view are kept as well.
constexpr float kCellRadius = 160.0f;
constexpr DWORD kWaterDriftPeriod = 20000; // one repeat of the water texture along u, in ms
constexpr float kBumpScale = 0.0625f;

// The members must follow the order TERRAIN_WATER_PASS_FVF implies: position, normal, then two
// coordinate pairs. The assertion below checks the size alone, not the order.
struct WATER_PASS_VERTEX
{
    D3DVECTOR Position;
    D3DVECTOR Normal;
    float U, V;
    float BumpU, BumpV;
};
static_assert(sizeof(WATER_PASS_VERTEX) == TERRAIN_WATER_PASS_VERTEX_SIZE);

// Texture stage states take a DWORD, but the bump matrix entries are floats whose bits must arrive
// unchanged; an ordinary cast would turn 0.0625 into 0.
DWORD AsDword(float value)
{
    DWORD bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

void SetWaterStates(IDirect3DDevice9* device)
{
    D3DMATERIAL9 material{};
    material.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    material.Ambient = {1.0f, 1.0f, 1.0f, 1.0f};
    device->SetMaterial(&material);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    device->SetRenderState(D3DRS_FOGENABLE, IsMapFogEnabled(GetViewMapIndex()) ? TRUE : FALSE);
    device->SetFVF(TERRAIN_WATER_PASS_FVF);
    // The copied vertices are drawn with their positions taken as world coordinates, so a world
    // matrix left by an object drawn before must be replaced.
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    device->SetTransform(D3DTS_WORLD, &identity);
}

void SetWaterStages(IDirect3DDevice9* device, IDirect3DTexture9* bump, IDirect3DTexture9* water)
{
    device->LightEnable(2, FALSE);
    device->LightEnable(3, FALSE);
    device->SetTexture(0, bump);
    // The coordinate sets are crossed: stage 0 reads the bump texture with set 1, and stage 1
    // reads the water texture with set 0. D3DTOP_BUMPENVMAP shifts the lookup of the following
    // stage, so the bump texture has to be in stage 0.
    device->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 1);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_BUMPENVMAP);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    // Only the diagonal is set, so the first texel component moves u and the second moves v, each
    // scaled by 1/16.
    device->SetTextureStageState(0, D3DTSS_BUMPENVMAT00, AsDword(kBumpScale));
    device->SetTextureStageState(0, D3DTSS_BUMPENVMAT01, AsDword(0.0f));
    device->SetTextureStageState(0, D3DTSS_BUMPENVMAT10, AsDword(0.0f));
    device->SetTextureStageState(0, D3DTSS_BUMPENVMAT11, AsDword(kBumpScale));
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
    device->SetTexture(1, water);
    device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 0);
    // Colour and alpha both come from the water texture alone; the lit vertex colour does not
    // reach the result.
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetSamplerState(1, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    device->SetSamplerState(1, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
    device->SetTextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    D3DXMATRIX drift;
    D3DXMatrixIdentity(&drift);
    // Two-component coordinates enter the transform as (u, v, 1), so the third row is the
    // translation. After 5000 ms the shift is 0.25; at 20000 ms it would reach 1 and starts again
    // at 0, which wrap addressing makes seamless.
    drift._31 = static_cast<float>(timeGetTime() % kWaterDriftPeriod) * 0.00005f;
    device->SetTransform(D3DTS_TEXTURE1, &drift);
}

// Undoes the stage setup, so that later draws get neither the bump operation, the drifting
// transform nor the crossed coordinate sets. The blend states and lights 2 and 3 stay as the water
// pass left them.
void ResetWaterStages(IDirect3DDevice9* device)
{
    device->SetTexture(0, nullptr);
    device->SetTexture(1, nullptr);
    device->SetTextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    device->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
    device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
}
} // namespace

void CMapScene::ComputeBumpTexels(int8_t (&texels)[256][2])
{
    // The single-precision step, worked in double: column 64 lands just past a quarter turn and
    // truncates to 15, not 16.
    for (int c = 0; c < static_cast<int>(kBumpSize); ++c)
    {
        const double angle = c * static_cast<double>(kBumpAngleStep);
        // The cast drops the fraction towards zero, and amplitudes of 16 and 32 fit a signed byte.
        // Column 0 gives (0, 32); column 32, an eighth of a turn, gives 11.3 and 22.6, stored as
        // (11, 22).
        texels[c][0] = static_cast<int8_t>(std::sin(angle) * 16.0);
        texels[c][1] = static_cast<int8_t>(std::cos(angle) * 32.0);
    }
}

HRESULT CMapScene::CreateBumpTexture()
{
    // Releasing first lets this be called again without leaking the previous texture.
    ReleaseBumpTexture();
    IDirect3DDevice9* device = GetAppDevice();
    // No device counts as success: the texture stays null, and RenderWater then skips the surface.
    if (!device) return S_OK;
    if (FAILED(D3DXCreateTexture(device, kBumpSize, kBumpSize, 1, 0, D3DFMT_V8U8, D3DPOOL_MANAGED, &m_pBumpTexture)))
    {
        m_pBumpTexture = nullptr;
        return E_FAIL;
    }
    int8_t texels[kBumpSize][2];
    ComputeBumpTexels(texels);
    D3DLOCKED_RECT locked{};
    if (FAILED(m_pBumpTexture->LockRect(0, &locked, nullptr, 0))) return E_FAIL;
    // All rows are the same, so the offsets vary along u only. Each row starts at a multiple of
    // Pitch, which may be larger than the 512 bytes copied.
    for (UINT row = 0; row < kBumpSize; ++row)
        std::memcpy(static_cast<uint8_t*>(locked.pBits) + row * locked.Pitch, texels, sizeof(texels));
    m_pBumpTexture->UnlockRect(0);
    return S_OK;
}

void CMapScene::ReleaseBumpTexture()
{
    if (m_pBumpTexture) m_pBumpTexture->Release();
    m_pBumpTexture = nullptr;
}

void CMapScene::RenderWater()
{
    IDirect3DDevice9* device = GetAppDevice();
    if (!device || !m_pTerrain) return;
    CTerrainMap& terrain = *m_pTerrain;
    for (CSceneNode* node = terrain.m_pWaterPassObjects->m_pChild; node; node = node->m_pNext)
    {
        auto* object = static_cast<CMapObject*>(node);
        // This test uses the frustum as it stands on entry; it is rebuilt further down, before the
        // cells are tested. Without a frustum none of these objects is drawn.
        if (m_pFrustum &&
            m_pFrustum->IsInside(object->m_vPos.x, object->m_vPos.y, object->m_vPos.z, object->GetModelRadius()))
            object->Render();
    }
    // A map without a water texture or water buffers has no surface to draw.
    if (!terrain.m_pWaterTexture || terrain.m_ppWaterRowVB.empty() || !terrain.m_pWaterVB || !m_pBumpTexture ||
        !m_pFrustum || !g_pCamera)
        return;

    SetWaterStates(device);
    // 0.0125 is 1/80, so n is the view range in whole cells: 1600 units give 20.
    const int n = static_cast<int>(m_fViewRange * 0.0125f);
    const D3DXVECTOR3 p = g_pCamera->m_D3DCamera.GetEyePt();
    D3DXVECTOR3 d = g_pCamera->m_D3DCamera.GetViewDir();
    D3DXVec3Normalize(&d, &d);
    // The centre of the diamond lies n cells ahead of the eye, as 0.025 * 0.5 is again 1/80. With
    // n 20, an eye at x 800 and a direction x of 0.5, the point is 1600 and cx is 20. Looking
    // steeply down shortens the horizontal part and brings the centre closer.
    const int cx = static_cast<int>((p.x + kCellSize * n * d.x) * 0.025f * 0.5f);
    const int cz = static_cast<int>((p.z + kCellSize * n * d.z) * 0.025f * 0.5f);
    const int h = n / 2;
    m_pFrustum->Build(device, 0);
    const float waterHeight = std::trunc(terrain.GetWaterLevel());
    SetWaterStages(device, m_pBumpTexture, terrain.m_pWaterTexture);
    // Runs from 0 to just under 1 each second and slides the bump texture by one whole repeat, so
    // the restart does not show.
    const float s = static_cast<float>(timeGetTime() % 1000) * 0.001f;
    const int cellsX = static_cast<int>(terrain.m_ppWaterRowVB.size());
    const int cellsZ = std::max(terrain.GetDepth(), 0) / 2;

    // The quads in view are gathered first and only they go into the pass buffer: locking the
    // whole buffer, which holds every water cell of the map, would upload all of it each frame.
    std::vector<WATER_PASS_VERTEX> scratch;
    UINT quads = 0;
    for (int k = 0; k <= 2 * n; ++k)
    {
        const int i = cx - n + k;
        if (i < 0 || i >= cellsX) continue;
        // w grows over the first h rows, stays at h, then shrinks again. With n 20 and h 10, rows
        // 5 and 35 have w 5 and rows 10 to 30 have w 10. The columns reach w + h + 1 to either
        // side of cz, so 11 in the first row and 21 in the middle.
        const int w = k < h ? k : k < 2 * n - h + 1 ? h : 2 * n - k;
        void* rowBytes = nullptr;
        // A row that cannot be locked is left out of this frame and the others are still drawn.
        // Once locked, the row must reach the Unlock below; the inner continue statements skip
        // only single cells.
        if (FAILED(terrain.m_ppWaterRowVB[i]->Lock(0, 0, &rowBytes, D3DLOCK_READONLY))) continue;
        const auto* row = static_cast<const TERRAIN_WATER_VERTEX*>(rowBytes);
        for (int j = std::max(cz - w - h - 1, 0); j <= cz + w + h + 1 && j < cellsZ; ++j)
        {
            // The cell flags are stored row after row along x with cellsZ entries each, the same
            // cell order as the row buffers.
            if (!terrain.m_pWaterCells[static_cast<size_t>(i) * cellsZ + j]) continue;
            if (!m_pFrustum->IsInside(kCellSize * i + 40.0f, waterHeight, kCellSize * j + 40.0f, kCellRadius))
                continue;
            // Each quad spans one repeat of the bump texture. The pairs are matched to the row
            // buffer's four vertices by index, so they depend on the corner order stored there.
            const float bump[4][2] = {{s, 0.0f}, {s, 1.0f}, {s + 1.0f, 0.0f}, {s + 1.0f, 1.0f}};
            for (int v = 0; v < 4; ++v)
            {
                const TERRAIN_WATER_VERTEX& source = row[j * 4 + v];
                scratch.push_back({source.Position, source.Normal, source.U, source.V, bump[v][0], bump[v][1]});
            }
            ++quads;
        }
        terrain.m_ppWaterRowVB[i]->Unlock();
    }
    void* passBytes = nullptr;
    const UINT bytes = static_cast<UINT>(scratch.size() * sizeof(WATER_PASS_VERTEX));
    // Nothing is locked when no quad was gathered: a size of 0 would ask Direct3D for the whole
    // buffer.
    if (quads > 0 && SUCCEEDED(terrain.m_pWaterVB->Lock(0, bytes, &passBytes, 0)))
    {
        std::memcpy(passBytes, scratch.data(), bytes);
        terrain.m_pWaterVB->Unlock();
        device->SetStreamSource(0, terrain.m_pWaterVB, 0, TERRAIN_WATER_PASS_VERTEX_SIZE);
        // Every quad is a strip of its own, quad 3 starting at vertex 12; a single strip would
        // join neighbouring or distant cells with extra triangles.
        for (UINT q = 0; q < quads; ++q) device->DrawPrimitive(D3DPT_TRIANGLESTRIP, q * 4, 2);
    }
    ResetWaterStages(device);
}

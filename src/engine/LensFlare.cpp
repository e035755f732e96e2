/*
 * Loads the lens pictures into numbered texture slots, keeps one unit quad in a vertex buffer, and
 * draws the sun's flare with the two. InitDeviceObjects fills the slots and RestoreDeviceObjects
 * builds the quad; DeleteDeviceObjects and InvalidateDeviceObjects release them again, and the
 * destructor runs both. RenderElements takes positions and brightness from the sun object and
 * builds the quad itself when it is absent.
 */
#include "engine/LensFlare.h"

#include "faces/UiServices.h"
#include "data/GameData.h"
#include "engine/Camera.h"
#include "engine/SunObject.h"
#include "platform/D3D9.h"
#include "platform/D3DXTexture.h"

#include <cstring>

namespace
{
constexpr const char* kLensArchive = ".\\Res-Tex\\lens";

// The field order has to match kFlareFvf: position, diffuse colour, then one texture coordinate
// pair.
struct FLARE_VERTEX
{
    float x, y, z;
    D3DCOLOR colour;
    float u, v;
};
static_assert(sizeof(FLARE_VERTEX) == 24);

// Corners in triangle-strip order. The square runs from -1 to 1, so a scale of 10 draws an element
// 20 units wide.
constexpr FLARE_VERTEX kQuad[4] = {
    {-1.0f, -1.0f, 0.0f, 0x33333333, 0.0f, 1.0f},
    {-1.0f, 1.0f, 0.0f, 0x33333333, 0.0f, 0.0f},
    {1.0f, -1.0f, 0.0f, 0x33333333, 1.0f, 1.0f},
    {1.0f, 1.0f, 0.0f, 0x33333333, 1.0f, 0.0f},
};
constexpr DWORD kFlareFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
} // namespace

CLensFlare::~CLensFlare()
{
    InvalidateDeviceObjects();
    DeleteDeviceObjects();
}

// Old textures are released first, so a repeated call does not leak them.
HRESULT CLensFlare::InitDeviceObjects()
{
    DeleteDeviceObjects();
    CGameData archive;
    if (!archive.SetFile(kLensArchive, 0, nullptr, 0, 1)) return E_FAIL;
    int slot = 0;
    for (CGameDataEntry* entry = archive.GetFirst(); entry && slot < LENS_TEXTURE_COUNT; entry = archive.GetNext())
    {
        IDirect3DTexture9* texture = nullptr;
        if (g_pD3DDevice &&
            SUCCEEDED(D3DXCreateTextureFromFileInMemory(g_pD3DDevice, entry->GetData(), entry->GetSize(), &texture)))
            m_pTextures[slot] = texture;
        // The slot advances even when a picture fails to load, so the later pictures keep the
        // numbers that SUN_FLARE_TEXTURES refers to.
        ++slot;
    }
    return S_OK;
}

HRESULT CLensFlare::RestoreDeviceObjects()
{
    IDirect3DDevice9* device = g_pD3DDevice;
    if (m_pQuad) return S_OK;
    if (!device || FAILED(device->CreateVertexBuffer(sizeof kQuad, 0, kFlareFvf, D3DPOOL_MANAGED, &m_pQuad, nullptr)))
    {
        m_pQuad = nullptr;
        return E_FAIL;
    }
    void* bytes = nullptr;
    if (SUCCEEDED(m_pQuad->Lock(0, 0, &bytes, 0)))
    {
        std::memcpy(bytes, kQuad, sizeof kQuad);
        m_pQuad->Unlock();
    }
    return S_OK;
}

HRESULT CLensFlare::InvalidateDeviceObjects()
{
    if (m_pQuad) m_pQuad->Release();
    m_pQuad = nullptr;
    return S_OK;
}

HRESULT CLensFlare::DeleteDeviceObjects()
{
    for (IDirect3DTexture9*& texture : m_pTextures)
    {
        if (texture) texture->Release();
        texture = nullptr;
    }
    return S_OK;
}

// Only the material is put back at the end. The blend, depth, lighting and fog states stay as set
// here, so whatever is drawn next must set its own.
void CLensFlare::RenderElements(const CSunObject& sun)
{
    IDirect3DDevice9* device = g_pD3DDevice;
    if (!device) return;
    if (!m_pQuad && FAILED(RestoreDeviceObjects())) return;
    D3DMATERIAL9 saved{};
    device->GetMaterial(&saved);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetFVF(kFlareFvf);
    device->SetRenderState(D3DRS_FOGENABLE, FALSE);

    D3DMATERIAL9 material{};
    const float b = sun.m_fBrightness;
    // The brightness enters through the material, which takes effect only because lighting is
    // switched on above.
    material.Diffuse = material.Ambient = D3DCOLORVALUE{b, b, b, 1.0f};
    device->SetMaterial(&material);
    const D3DXMATRIX billboard = g_pCamera ? g_pCamera->m_D3DCamera.GetBillboardMatrix() : D3DXMATRIX{};
    device->SetStreamSource(0, m_pQuad, 0, sizeof(FLARE_VERTEX));
    for (int i = 0; i < SUN_FLARE_ELEMENTS; ++i)
    {
        const BYTE slot = SUN_FLARE_TEXTURES[i];
        device->SetTexture(0, slot < LENS_TEXTURE_COUNT ? m_pTextures[slot] : nullptr);
        D3DXMATRIX scaling, world;
        D3DXMatrixScaling(&scaling, SUN_FLARE_SIZES[i], SUN_FLARE_SIZES[i], SUN_FLARE_SIZES[i]);
        D3DXMatrixMultiply(&world, &scaling, &billboard);
        // The position overwrites the translation row after the multiplication, so the scaling
        // does not move the element.
        world._41 = sun.m_vElements[i].x;
        world._42 = sun.m_vElements[i].y;
        world._43 = sun.m_vElements[i].z;
        device->SetTransform(D3DTS_WORLD, &world);
        device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
    }
    device->SetMaterial(&saved);
}

/*
 * Draws one alpha-blended line for each object in the scene's weather list. RestoreDeviceObjects
 * builds a two-vertex buffer that all the lines share; Render sets the device states once, then
 * draws that buffer again under each object's world matrix. Without the buffer, Render does
 * nothing.
 */
#include "engine/WeatherStreaks.h"

#include "faces/UiServices.h"
#include "engine/MapScene.h"
#include "engine/SceneEffect.h"
#include "platform/D3D9.h"

#include <cstring>

namespace
{
struct STREAK_VERTEX
{
    float x, y, z;
    D3DCOLOR colour;
};
// Must match D3DFVF_XYZ | D3DFVF_DIFFUSE: 12 bytes of position and 4 of colour, which is also the
// stream stride.
static_assert(sizeof(STREAK_VERTEX) == 16);

// Clear at the top, bluish where it falls.
constexpr STREAK_VERTEX kStreak[2] = {{0.0f, 35.0f, 0.0f, 0x00999999}, {0.0f, 0.0f, 0.0f, 0x99BBBBFF}};
} // namespace

CWeatherStreaks::~CWeatherStreaks()
{
    InvalidateDeviceObjects();
}

HRESULT CWeatherStreaks::RestoreDeviceObjects()
{
    IDirect3DDevice9* device = g_pD3DDevice;
    // A buffer that already exists counts as success, so a repeated call does not make a second
    // one.
    if (!device || m_pVB) return device ? S_OK : E_FAIL;
    void* bytes = nullptr;
    if (FAILED(device->CreateVertexBuffer(sizeof kStreak, 0, D3DFVF_XYZ | D3DFVF_DIFFUSE, D3DPOOL_MANAGED, &m_pVB,
                                          nullptr)))
    {
        m_pVB = nullptr;
        return E_FAIL;
    }
    if (SUCCEEDED(m_pVB->Lock(0, 0, &bytes, 0)))
    {
        std::memcpy(bytes, kStreak, sizeof kStreak);
        m_pVB->Unlock();
    }
    return S_OK;
}

HRESULT CWeatherStreaks::InvalidateDeviceObjects()
{
    if (m_pVB) m_pVB->Release();
    m_pVB = nullptr;
    return S_OK;
}

void CWeatherStreaks::Render()
{
    IDirect3DDevice9* device = g_pD3DDevice;
    if (!device || !m_pVB || !g_pMapScene || !g_pMapScene->m_pWeatherObjects) return;
    device->SetTexture(0, nullptr);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    // The vertex alpha runs from 0x99 (153 / 255 = 0.6) at the lower end to 0 at the top, which
    // fades the line out.
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    device->SetStreamSource(0, m_pVB, 0, sizeof(STREAK_VERTEX));
    for (CSceneNode* node = g_pMapScene->m_pWeatherObjects->m_pChild; node; node = node->m_pNext)
    {
        // The cast is unchecked, so the list may hold only CSceneEffect nodes.
        device->SetTransform(D3DTS_WORLD, &static_cast<CSceneEffect*>(node)->m_matWorld);
        device->DrawPrimitive(D3DPT_LINELIST, 0, 1);
    }
}

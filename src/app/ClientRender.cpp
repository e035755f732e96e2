// The frame render: the background and base states, then what each game state draws, in order.
#include "app/ClientApplication.h"

#include "engine/Camera.h"
#include "engine/EffectManager.h"
#include "engine/Scene.h"
#include "platform/D3DXMath.h"
#include "ui/Interface.h"
#include "ui/MessageList.h"
#include "windows/hud/FadingImageOverlay.h"
#include "world/MyGear.h"

#include <mutex>

namespace
{
constexpr D3DCOLOR kChannelSelectBackground = 0x00161616;
// The death tint hangs this far in front of the eye.
constexpr float kDeathTintDistance = 1.5f;

bool HasBlackBackground(int state)
{
    switch (state)
    {
    case GAME_STATE_INTRO:
    case GAME_STATE_LOADING:
    case GAME_STATE_IMAGE_SEQUENCE:
    case GAME_STATE_QUIT:
    case GAME_STATE_CINEMA:
        return true;
    default:
        return false;
    }
}

// The own craft is dying, dead or falling.
bool ShowsDeathTint(int unitState)
{
    return unitState == 2 || unitState == 3 || unitState == 7 || unitState == 8;
}
} // namespace

HRESULT CClientApplication::Render()
{
    if (!m_bDeviceObjectsRestored) return S_OK;
    std::lock_guard<std::recursive_mutex> lock(m_Lock);

    D3DCOLOR background = 0;
    if (g_pScene)
    {
        if (HasBlackBackground(m_nGameState)) g_pScene->m_dwFogColor = 0;
        if (m_nGameState == GAME_STATE_CHANNEL_SELECT) g_pScene->m_dwFogColor = kChannelSelectBackground;
        background = g_pScene->m_dwFogColor;
    }
    m_pd3dDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, background, 1.0f, 0);
    SetBaseRenderStates();
    if (FAILED(m_pd3dDevice->BeginScene())) return S_OK;

    switch (m_nGameState)
    {
    case GAME_STATE_INTRO:
        if (m_pFadingOverlay) m_pFadingOverlay->Render();
        break;
    case GAME_STATE_SELECT:
    case GAME_STATE_CREATE:
        if (m_pEffectManager) m_pEffectManager->Render();
        if (m_pInterface) m_pInterface->Render();
        break;
    case GAME_STATE_LOADING:
    case GAME_STATE_IMAGE_SEQUENCE:
        m_pd3dDevice->SetRenderState(D3DRS_FOGENABLE, FALSE);
        if (m_pInterface) m_pInterface->Render();
        break;
    case GAME_STATE_FIELD:
    case GAME_STATE_SHOP:
        RenderFieldPass();
        if (m_pEffectManager) m_pEffectManager->Render();
        if (m_nGameState == GAME_STATE_FIELD)
        {
            // The scene's units and effects are drawn with the scene until their lists exist.
            ResetAlphaBlendStates();
            m_pd3dDevice->SetRenderState(D3DRS_FOGENABLE, FALSE);
        }
        RenderOverlays();
        break;
    case GAME_STATE_CITY:
        RenderCityPass();
        if (m_pEffectManager) m_pEffectManager->Render();
        RenderOverlays();
        break;
    case GAME_STATE_QUIT:
        if (m_pFadingOverlay) m_pFadingOverlay->Render();
        if (m_pInterface) m_pInterface->Render();
        break;
    default:
        if (m_pInterface) m_pInterface->Render();
        break;
    }
    m_pd3dDevice->EndScene();
    return S_OK;
}

void CClientApplication::SetCameraTransforms()
{
    if (!m_pCamera) return;
    m_pd3dDevice->SetTransform(D3DTS_VIEW, &m_pCamera->m_D3DCamera.GetViewMatrix());
    m_pd3dDevice->SetTransform(D3DTS_PROJECTION, &m_pCamera->m_D3DCamera.GetProjMatrix());
}

void CClientApplication::SetBaseRenderStates()
{
    IDirect3DDevice9* device = m_pd3dDevice;
    device->SetRenderState(D3DRS_SPECULARENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    device->SetRenderState(D3DRS_NORMALIZENORMALS, TRUE);
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    device->SetRenderState(D3DRS_DITHERENABLE, TRUE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    SetCameraTransforms();
}

// What the interface draws over the world: blended, unlit, without depth and fog.
void CClientApplication::SetWorldOverlayStates()
{
    IDirect3DDevice9* device = m_pd3dDevice;
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    device->SetRenderState(D3DRS_FOGENABLE, FALSE);
}

void CClientApplication::RenderFieldPass()
{
    SetCameraTransforms();
    if (g_pScene) g_pScene->Render();
    if (g_pMyGear && ShowsDeathTint(g_pMyGear->m_nUnitState)) RenderDeathTint();
    SetWorldOverlayStates();
}

void CClientApplication::RenderCityPass()
{
    SetCameraTransforms();
    if (g_pScene) g_pScene->Render();
    if (m_pMyGear)
    {
        m_pd3dDevice->SetRenderState(D3DRS_SPECULARENABLE, TRUE);
        m_pMyGear->Render();
    }
    SetWorldOverlayStates();
}

void CClientApplication::RenderDeathTint()
{
    if (!m_pDeathTintVB || !m_pCamera) return;
    const CD3DCamera& camera = m_pCamera->m_D3DCamera;
    const D3DXVECTOR3 at = camera.GetEyePt() + camera.GetViewDir() * kDeathTintDistance;
    D3DXMATRIX world = camera.GetBillboardMatrix();
    world._41 = at.x;
    world._42 = at.y;
    world._43 = at.z;
    IDirect3DDevice9* device = m_pd3dDevice;
    device->SetTransform(D3DTS_WORLD, &world);
    device->SetTexture(0, nullptr);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_DESTALPHA);
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    device->SetStreamSource(0, m_pDeathTintVB, 0, 16);
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
}

void CClientApplication::RenderOverlays()
{
    if (m_pMessageList) m_pMessageList->Render();
    if (m_pInterface) m_pInterface->Render();
}

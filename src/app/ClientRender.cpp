// The frame render: the background and base states, then what each game state draws, in order.
#include "app/ClientFrame.h"

#include "core/GbkText.h"
#include "data/GameValueNames.h"
#include "data/ItemStore.h"
#include "data/MapInfoHelpers.h"
#include "data/OptionRecords.h"
#include "engine/Camera.h"
#include "engine/EffectManager.h"
#include "engine/GlowEffect.h"
#include "engine/SkyObject.h"
#include "engine/ViewRecord.h"
#include "faces/SelectWindow.h"
#include "handlers/ServerHandlers.h"
#include "platform/D3DXMath.h"
#include "interface/Interface.h"
#include "ui/MessageList.h"
#include "ui/TextureFont.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/MessageBoxes.h"
#include "world/CityPilot.h"
#include "world/MyGear.h"
#include "world/Scene.h"

#include <cstring>
#include <mutex>

namespace
{
constexpr D3DCOLOR kChannelSelectBackground = 0x00161616;
// The death tint hangs this far in front of the eye.
constexpr float kDeathTintDistance = 1.5f;
constexpr float kCraftLightRange = 1000.0f;
constexpr int kPrivilegedOverlayX = 256;
constexpr int kPrivilegedOverlayLineHeight = 14;
constexpr D3DCOLOR kPrivilegedOverlayColour = 0xDEDEDE;

// The fields must keep this order and stay unpadded to match the vertex format below: three floats
// and a packed colour, 3 * 4 + 4 = 16 bytes. RenderDeathTint passes the same 16 as its stride.
struct DEATH_TINT_VERTEX
{
    float x, y, z;
    D3DCOLOR color;
};
static_assert(sizeof(DEATH_TINT_VERTEX) == 16);
constexpr DWORD D3DFVF_DEATH_TINT = D3DFVF_XYZ | D3DFVF_DIFFUSE;
// Red with alpha 0x77, that is 119 of 255 or about 47 percent.
constexpr D3DCOLOR kDeathTintColor = 0x77FF0000;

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

// Draws one frame: clear, base states, the picture of the current game state, then the marks
// shared by all states. It returns success even when the frame is skipped, so a device that is not
// ready is no error to the caller.
HRESULT CClientFrame::Render()
{
    if (!m_App.m_bDeviceObjectsRestored) return S_OK;
    // The map-load worker swaps the scene's lists under the same lock.
    std::lock_guard<std::recursive_mutex> lock(m_App.GetLock());

    D3DCOLOR background = 0;
    if (g_pScene)
    {
        // This writes the scene's own fog colour and not a local copy, so the value outlasts the
        // state until something sets it again.
        if (HasBlackBackground(m_App.GetGameState())) g_pScene->m_dwFogColor = 0;
        if (m_App.GetGameState() == GAME_STATE_CHANNEL_SELECT)
            g_pScene->m_dwFogColor = kChannelSelectBackground;
        // Clearing to the fog colour lets distant, fully fogged objects melt into the background.
        background = g_pScene->m_dwFogColor;
    }
    Device()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, background, 1.0f, 0);
    SetBaseRenderStates();
    // Once BeginScene has succeeded, every path has to reach EndScene below. The cases therefore
    // leave by break and must not return.
    if (FAILED(Device()->BeginScene())) return S_OK;

    switch (m_App.GetGameState())
    {
    case GAME_STATE_INTRO:
        if (IFadingOverlay* overlay = m_App.GetFadingOverlay()) overlay->Render();
        RenderMessageBoxes(false);
        break;
    case GAME_STATE_SELECT:
    case GAME_STATE_CREATE:
        if (CEffectManager* effects = m_App.GetEffectManager()) effects->Render();
        if (m_App.m_pInterface) m_App.m_pInterface->Render();
        break;
    case GAME_STATE_LOADING:
        Device()->SetRenderState(D3DRS_FOGENABLE, FALSE);
        if (m_App.m_pInterface) m_App.m_pInterface->Render();
        RenderMessageBoxes(true);
        break;
    case GAME_STATE_FIELD:
        // The order matters: the solid world first, then the effects, then the units and fading
        // effects the scene has put off, and the interface on top of all.
        RenderFieldPass();
        if (CEffectManager* effects = m_App.GetEffectManager()) effects->Render();
        RenderSceneLists();
        RenderOverlays();
        break;
    case GAME_STATE_SHOP:
        // Unlike the field, the shop does not draw the scene's deferred lists.
        RenderFieldPass();
        if (CEffectManager* effects = m_App.GetEffectManager()) effects->Render();
        RenderOverlays();
        break;
    case GAME_STATE_CITY:
        RenderCityPass();
        if (CEffectManager* effects = m_App.GetEffectManager()) effects->Render();
        RenderOverlays();
        break;
    case GAME_STATE_IMAGE_SEQUENCE:
        Device()->SetRenderState(D3DRS_FOGENABLE, FALSE);
        if (m_App.m_pInterface) m_App.m_pInterface->Render();
        break;
    case GAME_STATE_QUIT:
        if (IFadingOverlay* overlay = m_App.GetFadingOverlay()) overlay->Render();
        if (m_App.m_pInterface) m_App.m_pInterface->Render();
        RenderMessageBoxes(true);
        break;
    default:
        if (m_App.m_pInterface) m_App.m_pInterface->Render();
        break;
    }

    // Drawn in every state and after its picture. The fade can cover the wait mark, while the
    // privileged text comes later and stays on top.
    RenderRequestWaitMark();
    m_App.RenderScreenFade();
    RenderPrivilegedOverlay();
    Device()->EndScene();
    return S_OK;
}

// The mark shows while a request cannot be sent. The select screen draws it in its own window; any
// other state needs the HUD and shows nothing without one.
void CClientFrame::RenderRequestWaitMark()
{
    if (m_App.GetHandlers().CanSendRequest() == 1) return;
    const float phase = m_App.GetHandlers().Requests().GetWaitMarkPhase();
    if (m_App.GetGameState() == GAME_STATE_SELECT)
    {
        if (ISelectWindow* select = faces::SelectWindow()) select->RenderWaitMark(phase);
    }
    else if (IHudWindows* main = faces::Hud())
    {
        main->RenderWaitMark(phase);
    }
}

// Without a camera the device keeps the transforms it had.
void CClientFrame::SetCameraTransforms()
{
    if (!m_App.m_pCamera) return;
    Device()->SetTransform(D3DTS_VIEW, &m_App.m_pCamera->m_D3DCamera.GetViewMatrix());
    Device()->SetTransform(D3DTS_PROJECTION, &m_App.m_pCamera->m_D3DCamera.GetProjMatrix());
}

// Device states last from one frame to the next, and the overlay passes end with blending on and
// depth and lighting off. Without this reset the next world would be drawn with those. Fog is not
// among the states set here, so passes that must not have it switch it off themselves.
void CClientFrame::SetBaseRenderStates()
{
    IDirect3DDevice9* device = Device();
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
void CClientFrame::SetWorldOverlayStates()
{
    IDirect3DDevice9* device = Device();
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    device->SetRenderState(D3DRS_FOGENABLE, FALSE);
}

// Draws the sky, the terrain and the scene, then leaves the device in the overlay states that the
// effects and interface start from.
void CClientFrame::RenderFieldPass()
{
    SetCameraTransforms();
    if (g_pScene)
    {
        Device()->SetLight(0, &g_pScene->m_Lights[0]);
        // The sky goes first so that the terrain and units are painted over it.
        if (g_pScene->m_pSky && GetMapOtherFlag(GetViewMapIndex())) g_pScene->m_pSky->RenderSky();
        // Set before the terrain, so that the ground and the units are both lit by it.
        SetCraftLight();
        if (g_pScene->m_pTerrain) g_pScene->m_pTerrain->Render();
        g_pScene->Render();
    }
    // The tint follows the world it colours and comes before the overlay states, because it
    // changes the blend factors and vertex format that those then put back.
    if (g_pMyGear && ShowsDeathTint(g_pMyGear->GetUnitState())) RenderDeathTint();
    SetWorldOverlayStates();
}

// Light 1 is the craft's own light, shining where the craft flies. It needs the item of
// position 0, and on special maps the scene's light mode.
void CClientFrame::SetCraftLight()
{
    // A reference into the scene's own light, so the new place is kept there. The caller must have
    // checked g_pScene.
    D3DLIGHT9& light = g_pScene->m_Lights[1];
    if (g_pMyGear)
    {
        light.Position = g_pMyGear->GetPosition();
        light.Direction = g_pMyGear->GetForward();
        light.Range = kCraftLightRange;
    }
    Device()->SetLight(1, &light);
    const bool on = !m_App.IsCityMode() && g_pItemStore && g_pItemStore->GetItemAtPosition(POS_RADAR) &&
                    (g_pScene->m_bLightMode == 1 || GetMapSpecialFlag(GetViewMapIndex()) == 0);
    // Called with false as well, since the device remembers the switch and the light would
    // otherwise stay on after the item is gone.
    Device()->LightEnable(1, on);
}

// The city pass draws map objects and the own craft only, with no sky, terrain or craft light.
// Specular light is switched on for the craft after the objects are drawn, and SetBaseRenderStates
// clears it in the next frame.
void CClientFrame::RenderCityPass()
{
    SetCameraTransforms();
    if (g_pScene)
    {
        Device()->SetLight(0, &g_pScene->m_Lights[0]);
        g_pScene->RenderMapObjects();
    }
    if (g_pMyGear)
    {
        Device()->SetRenderState(D3DRS_SPECULARENABLE, TRUE);
        g_pMyGear->Render();
    }
    SetWorldOverlayStates();
}

// The managed pool keeps the buffer through a device reset, so it need not be filled again then.
// m_pDeathTintVB must be empty on entry, because its pointer is overwritten. If the lock fails the
// buffer stays in the member, for ReleaseDeathTint to free.
HRESULT CClientFrame::CreateDeathTint()
{
    IDirect3DDevice9* device = Device();
    const UINT size = 4 * sizeof(DEATH_TINT_VERTEX);
    if (FAILED(device->CreateVertexBuffer(size, 0, D3DFVF_DEATH_TINT, D3DPOOL_MANAGED, &m_pDeathTintVB,
                                          nullptr)))
        return E_FAIL;
    void* data = nullptr;
    if (FAILED(m_pDeathTintVB->Lock(0, 0, &data, 0))) return E_FAIL;
    // The half width has to cover the view at distance 1.5. With the 60 degree field of view half
    // the height there is 1.5 * 0.577 = 0.866, so a 1920 by 1080 picture reaches 1.54 to each
    // side: more than 1.5, but within 1.7.
    const float w = m_App.m_dwCreationWidth > 1440 ? 1.7f : 1.5f;
    // The corners run bottom left, top left, bottom right, top right, which a strip joins into two
    // triangles. The first is clockwise to the viewer, as the culling mode requires; another order
    // could make the tint vanish.
    const DEATH_TINT_VERTEX vertices[4] = {
        {-w, -1.5f, 0.0f, kDeathTintColor},
        {-w, 1.5f, 0.0f, kDeathTintColor},
        {w, -1.5f, 0.0f, kDeathTintColor},
        {w, 1.5f, 0.0f, kDeathTintColor},
    };
    memcpy(data, vertices, sizeof(vertices));
    m_pDeathTintVB->Unlock();
    return S_OK;
}

// Clearing the pointer makes a second call harmless and tells RenderDeathTint to draw nothing.
void CClientFrame::ReleaseDeathTint()
{
    if (m_pDeathTintVB == nullptr) return;
    m_pDeathTintVB->Release();
    m_pDeathTintVB = nullptr;
}

void CClientFrame::RenderDeathTint()
{
    if (!m_pDeathTintVB || !m_App.m_pCamera) return;
    const CD3DCamera& camera = m_App.m_pCamera->m_D3DCamera;
    // The distance of 1.5 lies beyond the near plane at 1.0; a quad closer than that would be
    // clipped away.
    const D3DXVECTOR3 at = camera.GetEyePt() + camera.GetViewDir() * kDeathTintDistance;
    D3DXMATRIX world = camera.GetBillboardMatrix();
    // The billboard matrix supplies the rotation that turns the quad to the camera; its fourth row
    // is replaced with the place to stand.
    world._41 = at.x;
    world._42 = at.y;
    world._43 = at.z;
    IDirect3DDevice9* device = Device();
    device->SetTransform(D3DTS_WORLD, &world);
    device->SetTexture(0, nullptr);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    // The scene is weighted by the target's own alpha, not by the inverse of the source's. On a
    // back buffer without an alpha channel that alpha reads as 1, so the scene keeps its
    // brightness and about 0.47 of full red is added.
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_DESTALPHA);
    // Without this the depth test would let anything nearer than the quad show through untinted.
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    device->SetStreamSource(0, m_pDeathTintVB, 0, 16);
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
}

// Draws what the scene put off: first the deferred units, then the fading effect sets. The resets
// at the end run even without a scene, so the interface starts with known blending and no fog.
void CClientFrame::RenderSceneLists()
{
    if (g_pScene)
    {
        CSceneNode* selected = g_pCityPilot ? g_pCityPilot->m_pCurrentUnit : nullptr;
        for (CSceneNode* unit : g_pScene->m_DeferredUnits)
        {
            if (unit != selected)
            {
                unit->Render();
                continue;
            }
            // Only the selected unit is lit by the craft's light, whatever the field pass chose.
            BOOL craftLight = FALSE;
            IDirect3DDevice9* device = Device();
            // The present switch is read first and put back after the unit, so the units that
            // follow keep the light the field pass chose for them.
            device->GetLightEnable(1, &craftLight);
            device->LightEnable(1, TRUE);
            unit->Render();
            device->LightEnable(1, craftLight);
        }
        if (CEffectManager* effects = m_App.GetEffectManager())
        {
            // The pairs are gathered first, each with its own alpha, and drawn together; with
            // nothing gathered the draw is left out.
            for (const auto& [set, alpha] : g_pScene->m_FadePairs)
                effects->CollectEffectSet(set, 1, alpha);
            if (!effects->IsRenderListEmpty()) effects->DrawDeferredParts();
        }
    }
    m_App.ResetAlphaBlendStates();
    Device()->SetRenderState(D3DRS_FOGENABLE, FALSE);
}

// Glow and blur each need a level above 0 as well as the effect's own switch, and missing system
// options count as level 0. Both work on the finished world, before the messages and interface are
// drawn, so text stays sharp.
void CClientFrame::RenderOverlays()
{
    const int glow = g_pSystemOption ? g_pSystemOption->nGlowLevel : 0;
    const int blur = g_pSystemOption ? g_pSystemOption->nBlurLevel : 0;
    CGlowEffect* effect = m_App.GetGlowEffect();
    if (effect && effect->m_bGlowEnabled && glow > 0)
    {
        // The copy has to be taken before the overlay is drawn, or the overlay would become part
        // of its own source.
        effect->CaptureBackBuffer();
        effect->DrawOverlay();
    }
    // The glow overlay turns depth off itself; the blur needs it off too.
    if (glow == 0 && blur > 0) Device()->SetRenderState(D3DRS_ZENABLE, FALSE);
    if (effect && effect->m_bBlurEnabled && blur > 0)
    {
        effect->ApplyBlur();
        effect->DrawResult();
    }
    if (CMessageList* messages = m_App.GetMessageList()) messages->Render();
    if (m_App.m_pInterface) m_App.m_pInterface->Render();
}

// Only one owner's boxes are drawn. Those of the select window win if it has any; otherwise the
// HUD's are drawn, and only when the caller allows them.
void CClientFrame::RenderMessageBoxes(bool withGameMain)
{
    if (ISelectWindow* select = faces::SelectWindow(); select && select->MessageBoxes().HasBoxes())
        select->MessageBoxes().RenderBoxes();
    else if (IMessageBoxes* boxes = withGameMain ? faces::Window<&IHudWindows::MessageBoxes>() : nullptr)
        boxes->RenderBoxes();
}

// Operators and game masters see the server's texts and their influence at the top of the
// screen; an empty text takes no line.
void CClientFrame::RenderPrivilegedOverlay()
{
    // This compares the values of the states, so it depends on their order in the enumeration: a
    // state placed between the field and the city would show the overlay too.
    if (m_App.GetGameState() < GAME_STATE_FIELD || m_App.GetGameState() > GAME_STATE_CITY) return;
    if (!g_pInterface || !g_pInterface->m_bShowInformation || !g_pMyGear || !m_App.GetDefaultFont()) return;
    if ((g_pMyGear->Pilot().Race() & RACE_PRIVILEGED) == 0) return;
    // Moves down only after a line is drawn. With both texts set the lines stand at 0, 14 and 28;
    // with the first empty, the statistics stand at 0 and the influence at 14.
    int y = 0;
    // The overlay's second line, the one its list of lines calls the game-start text, shows the
    // servers' statistics, which both statistics answers are to put on the overlay: kept apart
    // from the text the server strings replace, so that neither replaces the other; each answer
    // replaces the count before.
    for (const char* text : {m_szServerText, m_szServerStatText})
    {
        if (text[0] == '\0') continue;
        m_App.GetDefaultFont()->DrawText(kPrivilegedOverlayX, y, kPrivilegedOverlayColour, text);
        y += kPrivilegedOverlayLineHeight;
    }
    m_App.GetDefaultFont()->DrawText(kPrivilegedOverlayX, y, kPrivilegedOverlayColour,
                             GetInfluenceName(g_pMyGear->Pilot().InfluenceType()));
}

// A null text is stored as an empty one, which takes no line on the overlay. The text is copied,
// so the caller may free its own.
void CClientFrame::SetServerText(const char* text)
{
    CopyGbkText(m_szServerText, sizeof(m_szServerText), text ? text : "");
}

void CClientFrame::SetServerStatText(const char* text)
{
    CopyGbkText(m_szServerStatText, sizeof(m_szServerStatText), text ? text : "");
}

// The application's own names for the overlay's texts.

void CClientApplication::SetServerText(const char* text)
{
    // The frame owns both texts, so it must exist before this or the three methods below are
    // called.
    m_pFrame->SetServerText(text);
}

void CClientApplication::SetServerStatText(const char* text)
{
    m_pFrame->SetServerStatText(text);
}

const char* CClientApplication::GetServerText() const
{
    return m_pFrame->GetServerText();
}

const char* CClientApplication::GetServerStatText() const
{
    return m_pFrame->GetServerStatText();
}

/*
 * Draws the sky as up to four models around the camera: a day and a night dome, then day and night
 * clouds, mixed by the scene's daylight from 0 (night) to 1 (day). InitDeviceObjects loads the
 * layers by the numbers in the current map's record, so the map must be set before it runs.
 * RenderSky rebuilds the shared matrix m_mSky each frame and DrawLayer hands it to each model. A
 * layer whose file could not be opened stays null and is skipped throughout.
 */
#include "engine/SkyObject.h"

#include "faces/EngineServices.h"
#include "faces/UiServices.h"
#include "data/GameData.h"
#include "data/InfoRecords.h"
#include "data/MapInfoHelpers.h"
#include "engine/Camera.h"
#include "engine/MapScene.h"
#include "platform/D3D9.h"

#include <cstdio>

namespace
{
// Used only until the first RenderSky, which computes the scale from the view range.
constexpr float kInitialScale = 22.0f;
// The dome's radius is 133 model units: scaled to reach the fog's end.
constexpr float kScalePerFogUnit = 0.007518797f;
constexpr DWORD kSkyFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;

// The dome is modelled facing +x; this turns it to face the world.
D3DXMATRIX SkyMatrix(float scale)
{
    const D3DXVECTOR3 eye(0.0f, 0.0f, 0.0f), at(1.0f, 0.0f, 0.0f), up(0.0f, 1.0f, 0.0f);
    D3DXMATRIX look, inverse, scaling, out;
    // A right-handed view looks along -z, so the inverse of this view turns the model's -z to the
    // world's +x. The eye is at the origin, so the result holds no translation until RenderSky
    // adds one.
    D3DXMatrixLookAtRH(&look, &eye, &at, &up);
    D3DXMatrixInverse(&inverse, nullptr, &look);
    D3DXMatrixScaling(&scaling, scale, scale, scale);
    D3DXMatrixMultiply(&out, &scaling, &inverse);
    return out;
}

std::unique_ptr<CXModel> LoadLayer(const char* format, unsigned number)
{
    char path[64];
    std::snprintf(path, sizeof path, format, number);
    auto model = std::make_unique<CXModel>(0);
    model->InitDeviceObjects();
    CGameData archive;
    // On failure the model made above is freed on return, and the caller stores a null layer.
    if (!archive.SetFile(path, 0, nullptr, 0, 1)) return nullptr;
    // A file that holds no usable model still gives its layer, which draws nothing.
    model->Load(&archive, 0);
    return model;
}

DWORD FactorAlpha(float weight)
{
    // The weight must lie between 0 and 1 to fit the top byte: 0.5 gives 127.5, cut to 127, so
    // 0x7F000000. Colour bits stay 0, as only alpha is used.
    return static_cast<DWORD>(static_cast<int>(weight * 255.0f)) << 24;
}

const MAP_INFO* CurrentMapInfo()
{
    return g_pMapScene && g_pMapScene->m_pTerrain ? g_pMapScene->m_pTerrain->m_pMapInfo : nullptr;
}
} // namespace

CSkyObject::CSkyObject() : m_mSky(SkyMatrix(kInitialScale)) {}

CSkyObject::~CSkyObject() = default;

HRESULT CSkyObject::InitDeviceObjects()
{
    const MAP_INFO* info = CurrentMapInfo();
    const MAP_INFO none{};
    // Without a map an empty record is used, so the file names can still be built.
    if (!info) info = &none;
    m_pDaySky = LoadLayer(".\\Res-Map\\%u.sky", info->DaySkyNum);
    m_pNightSky = LoadLayer(".\\Res-Map\\%un.sky", info->NightSkyNum);
    m_pDayClouds = LoadLayer(".\\Res-Map\\%u.cld", info->CloudNum);
    m_pNightClouds = LoadLayer(".\\Res-Map\\%un.cld", info->CloudNum);
    return S_OK;
}

HRESULT CSkyObject::RestoreDeviceObjects()
{
    for (CXModel* model : {m_pDaySky.get(), m_pNightSky.get(), m_pDayClouds.get(), m_pNightClouds.get()})
        if (model) model->RestoreDeviceObjects();
    return S_OK;
}

HRESULT CSkyObject::InvalidateDeviceObjects()
{
    for (CXModel* model : {m_pDaySky.get(), m_pNightSky.get(), m_pDayClouds.get(), m_pNightClouds.get()})
        if (model) model->InvalidateDeviceObjects();
    return S_OK;
}

HRESULT CSkyObject::DeleteDeviceObjects()
{
    for (std::unique_ptr<CXModel>* model : {&m_pDaySky, &m_pNightSky, &m_pDayClouds, &m_pNightClouds})
    {
        // Device objects are deleted while the model still exists; the null pointers left behind
        // make later calls skip the layer.
        if (*model) (*model)->DeleteDeviceObjects();
        model->reset();
    }
    return S_OK;
}

void CSkyObject::DrawLayer(CXModel& model, float time)
{
    model.SetAnimationTime(time);
    model.m_mWorld = m_mSky;
    model.RenderModel(0, 0);
}

void CSkyObject::RenderSky()
{
    IDirect3DDevice9* device = g_pD3DDevice;
    if (!device || !g_pMapScene) return;
    const CMapScene& scene = *g_pMapScene;
    // With the depth test off nothing is written to the depth buffer either, so anything drawn
    // later covers the sky, however near the dome is.
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);

    // A view range of 1000 gives a scale of about 7.52, and 133 times that is 1000 again.
    m_mSky = SkyMatrix(scene.m_fViewRange * kScalePerFogUnit);
    if (g_pCamera)
    {
        const D3DXVECTOR3& eye = g_pCamera->m_D3DCamera.GetEyePt();
        // The dome follows the eye, so the camera never comes nearer to its edge. This must come
        // after SkyMatrix, which resets the translation.
        m_mSky._41 = eye.x;
        m_mSky._42 = eye.y;
        m_mSky._43 = eye.z;
    }
    // The sky is lit from straight below by the sun's colours.
    D3DLIGHT9 light = scene.m_Lights[0];
    light.Direction = {0.0f, 1.0f, 0.0f};
    // The light is a copy, so the scene's own record keeps its direction; only light 0 of the
    // device changes.
    device->SetLight(0, &light);

    const MAP_INFO* info = CurrentMapInfo();
    device->SetRenderState(D3DRS_FOGENABLE, info && info->FogOn ? TRUE : FALSE);
    device->SetFVF(kSkyFvf);
    device->SetRenderState(D3DRS_FOGCOLOR, scene.m_dwFogColor);

    const float daylight = scene.m_fDaylight;
    // At daylight 0 the night dome covers everything, so the day dome is left out.
    if (m_pDaySky && daylight != 0.0f) DrawLayer(*m_pDaySky, 0.0f);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    // The night dome covers the day's with weight 1 - daylight.
    if (m_pNightSky && daylight != 1.0f)
    {
        // The blend factors are swapped: the night dome is weighted by one minus alpha, the
        // picture behind it by alpha. Daylight 0.25 gives alpha 63 / 255, so about 75 percent
        // night over 25 percent day.
        device->SetRenderState(D3DRS_TEXTUREFACTOR, FactorAlpha(daylight));
        device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TFACTOR);
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_INVSRCALPHA);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_SRCALPHA);
        DrawLayer(*m_pNightSky, 0.0f);
    }
    // The domes are drawn with lighting off; the clouds below are drawn with it on.
    device->SetRenderState(D3DRS_LIGHTING, TRUE);

    const float elapsed = GetAppFrameElapsedTime();
    auto drawClouds = [&](CXModel& clouds, float fade)
    {
        // The factor fades the clouds' own alpha out.
        device->SetRenderState(D3DRS_TEXTUREFACTOR, FactorAlpha(fade));
        // Subtracting lets thin cloud vanish before thick cloud. At daylight 0.75 a texel of alpha
        // 0.6 keeps about 0.35 in the day clouds, where the factor is 0.25, and drops to 0 in the
        // night clouds, where it is 0.75.
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SUBTRACT);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TFACTOR);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        m_fCloudTime += elapsed;
        DrawLayer(clouds, m_fCloudTime);
    };
    if (m_pDayClouds && daylight != 0.0f) drawClouds(*m_pDayClouds, 1.0f - daylight);
    if (m_pNightClouds && daylight != 1.0f) drawClouds(*m_pNightClouds, daylight);

    // Stage 0 goes back to the texture's own alpha; otherwise later draws would still subtract the
    // fade factor.
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
}

// The model sets: loading on first use, releasing, and the drawing of units, pilots and shadows.
#include "engine/ModelSet.h"

#include "app/AppServices.h"
#include "app/ResourceStrings.h"
#include "data/GameData.h"
#include "data/MapInfoHelpers.h"
#include "engine/Scene.h"
#include "engine/XModel.h"
#include "net/ConnectionServices.h"
#include "platform/D3D9.h"
#include "world/CityPilot.h"
#include "world/MyGear.h"
#include "world/Unit.h"

#include <cstdio>

namespace
{
// Administrators (0x80) and game masters (0x100) are told of model archives without their .X entry.
constexpr uint16_t kPrivilegedAccount = 0x180;
// The carousel's craft turn at this fixed point of their animation.
constexpr float kCarouselAnimationTime = 40.0f;

void SetAlphaTestStates(IDirect3DDevice9* device)
{
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHAREF, 1);
    device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
}

void SetTranslucency(const CUnit& unit)
{
    if (unit.m_nAlphaMode) AppSetAlphaBlendStates(static_cast<DWORD>(unit.m_nAlpha));
}
} // namespace

CModelSet::CModelSet() = default;

CModelSet::~CModelSet() = default;

HRESULT CModelSet::InitDeviceObjects()
{
    return S_OK;
}

HRESULT CModelSet::RestoreDeviceObjects()
{
    return S_OK;
}

HRESULT CModelSet::InvalidateDeviceObjects()
{
    return S_OK;
}

HRESULT CModelSet::DeleteDeviceObjects()
{
    return S_OK;
}

void CModelSet::Render() {}

CXModel* CModelSet::GetModel(int32_t number)
{
    if (auto it = m_mapModels.find(number); it != m_mapModels.end()) return it->second.get();
    const int reported = AppReportObjectDigest(number);
    char name[32];
    std::snprintf(name, sizeof(name), "%08d.obj", number);
    std::string path;
    GetResourcePath(path, IDS_FOLDER_OBJ, name);
    CGameData archive;
    // A missing archive leaves no trace, so the number is tried again at the next request.
    if (archive.SetFile(path.c_str(), 0, nullptr, 0, 1) != 1) return nullptr;
    if (GetOwnAccountType() & kPrivilegedAccount)
    {
        char entry[32];
        std::snprintf(entry, sizeof(entry), "%08d", number);
        if (!archive.Find(entry))
        {
            char text[64];
            std::snprintf(text, sizeof(text), "Resource File Error(%d)", number);
            AppShowPrivilegedNotice(text, 0xfff6, 10);
        }
    }
    auto model = std::make_unique<CXModel>(0);
    model->InitDeviceObjects();
    // A model that fails to load is kept empty: its archive is there, so asking again would fail again.
    model->Load(&archive, reported ? 0 : number);
    return m_mapModels.emplace(number, std::move(model)).first->second.get();
}

void CModelSet::ReleaseModel(int32_t number)
{
    auto it = m_mapModels.find(number);
    if (it == m_mapModels.end()) return;
    it->second->InvalidateDeviceObjects();
    it->second->DeleteDeviceObjects();
    m_mapModels.erase(it);
}

void CModelSet::RenderShadow(CUnit*) {}

void CModelSet::LoadPendingModels(float) {}

void CModelSet::LoadPending()
{
    // GetModel never queues, so the list stays as it is while it is walked.
    for (int32_t number : m_PendingModels) GetModel(number);
    m_PendingModels.clear();
}

CXModel* CModelSet::FindLoaded(int32_t number) const
{
    auto it = m_mapModels.find(number);
    return it == m_mapModels.end() ? nullptr : it->second.get();
}

CXModel* CModelSet::FindOrQueue(int32_t number)
{
    CXModel* model = FindLoaded(number);
    if (!model) m_PendingModels.push_back(number);
    return model;
}

void CModelSet::DrawModel(CXModel* pModel, float animTime, const D3DXMATRIX& world, DWORD mode)
{
    pModel->SetAnimationTime(animTime);
    pModel->m_mWorld = world;
    pModel->m_byTextureNumber = 1;
    pModel->RenderModel(0, mode);
}

void CModelSet::DrawShadowQuad(CXModel* pModel, IDirect3DVertexBuffer9* pShadowVB)
{
    IDirect3DDevice9* device = pModel->m_pd3dDevice;
    if (!device) return;
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    device->SetTransform(D3DTS_WORLD, &identity);
    device->SetFVF(kShadowQuadFvf);
    device->SetTexture(0, pModel->GetLastTexture());
    device->SetStreamSource(0, pShadowVB, 0, kShadowQuadStride);
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
}

void CModelSet::RestoreAll()
{
    for (auto& [number, model] : m_mapModels) model->RestoreDeviceObjects();
}

void CModelSet::InvalidateAll()
{
    for (auto& [number, model] : m_mapModels) model->InvalidateDeviceObjects();
}

void CModelSet::DeleteAll(bool invalidateFirst)
{
    for (auto& [number, model] : m_mapModels)
    {
        if (invalidateFirst) model->InvalidateDeviceObjects();
        model->DeleteDeviceObjects();
    }
    m_mapModels.clear();
}

// --- pilots on foot ---------------------------------------------------------------------------

HRESULT CPilotModelSet::RestoreDeviceObjects()
{
    RestoreAll();
    return S_OK;
}

HRESULT CPilotModelSet::InvalidateDeviceObjects()
{
    InvalidateAll();
    return S_OK;
}

HRESULT CPilotModelSet::DeleteDeviceObjects()
{
    DeleteAll(false);
    return S_OK;
}

void CPilotModelSet::LoadPendingModels(float)
{
    LoadPending();
}

void CPilotModelSet::Render()
{
    if (!g_pMyGear || !g_pCityPilot) return;
    CXModel* own = FindOrQueue(g_pMyGear->m_nModelNumber);
    if (!own) return;
    SetAppOwnCraftColourCount(own->m_byTextureCount - 1);
    if (CXModel* pilot = FindOrQueue(g_pCityPilot->m_nPilotModel))
        DrawModel(pilot, g_pCityPilot->m_fAnimTime, g_pCityPilot->m_matWorld, 0);
}

void CPilotModelSet::RenderShadow(CUnit* pUnit)
{
    if (!pUnit || !pUnit->m_pShadowVB) return;
    if (CXModel* model = FindLoaded(pUnit->m_nPilotModel)) DrawShadowQuad(model, pUnit->m_pShadowVB);
}

void CPilotModelSet::RenderCityPilotShadow()
{
    if (!g_pCityPilot || !g_pCityPilot->m_pShadowVB) return;
    if (CXModel* model = FindLoaded(g_pCityPilot->m_nPilotModel)) DrawShadowQuad(model, g_pCityPilot->m_pShadowVB);
}

void CPilotModelSet::RenderAtMatrix(const MODEL_PLACEMENT& placement)
{
    if (CXModel* model = FindOrQueue(placement.nModelNumber)) DrawModel(model, 0.0f, placement.mWorld, 0);
}

void CPilotModelSet::RenderUnit(CUnit* pUnit)
{
    if (!pUnit || (pUnit->m_nType != UNIT_TYPE_GAME_MASTER && pUnit->m_nType != UNIT_TYPE_OTHER_GEAR)) return;
    if (CXModel* model = FindOrQueue(pUnit->m_nPilotModel)) DrawModel(model, pUnit->m_fAnimTime, pUnit->m_matWorld, 0);
}

// --- craft bodies ------------------------------------------------------------------------------

HRESULT CUnitModelSet::RestoreDeviceObjects()
{
    RestoreAll();
    return S_OK;
}

HRESULT CUnitModelSet::InvalidateDeviceObjects()
{
    InvalidateAll();
    return S_OK;
}

HRESULT CUnitModelSet::DeleteDeviceObjects()
{
    DeleteAll(true);
    return S_OK;
}

void CUnitModelSet::LoadPendingModels(float)
{
    LoadPending();
}

CXModel* CUnitModelSet::FindModel(int32_t number)
{
    return FindOrQueue(number);
}

void CUnitModelSet::RenderShadow(CUnit* pUnit)
{
    if (!pUnit || !pUnit->m_bInSight || pUnit->m_nUnitState == 7 || pUnit->m_nUnitState == 8 || !pUnit->m_pShadowVB)
        return;
    if (CXModel* model = FindLoaded(pUnit->m_nModelNumber)) DrawShadowQuad(model, pUnit->m_pShadowVB);
}

void CUnitModelSet::RenderAtMatrix(const MODEL_PLACEMENT& placement, int modeFlag)
{
    CXModel* model = FindOrQueue(placement.nModelNumber);
    if (!model || !model->m_pd3dDevice) return;
    SetAlphaTestStates(model->m_pd3dDevice);
    model->m_dwTextureFrame = static_cast<DWORD>(m_nPreviewColourIndex);
    DrawModel(model, kCarouselAnimationTime, placement.mWorld, modeFlag ? 3 : 1);
    model->m_nTexturedSubsets = 0;
}

void CUnitModelSet::RenderUnit(CUnit* pUnit, int colourIndex)
{
    if (!pUnit) return;
    const int32_t type = pUnit->m_nType;
    if (type != UNIT_TYPE_MY_GEAR && type != UNIT_TYPE_OTHER_GEAR && type != UNIT_TYPE_GAME_MASTER) return;
    // The own craft is always drawn from the craft itself, whatever unit stands for it.
    CUnit* unit = pUnit;
    if (type == UNIT_TYPE_MY_GEAR)
    {
        if (!g_pMyGear) return;
        unit = g_pMyGear;
    }
    CXModel* model = FindOrQueue(unit->m_nModelNumber);
    if (!model || !model->m_pd3dDevice) return;
    IDirect3DDevice9* device = model->m_pd3dDevice;
    DWORD mode = 0;
    if (type == UNIT_TYPE_MY_GEAR)
    {
        if (g_pScene)
        {
            device->SetLight(0, &g_pScene->m_Lights[0]);
            device->LightEnable(0, TRUE);
        }
        device->LightEnable(2, FALSE);
        device->LightEnable(3, FALSE);
        device->SetRenderState(D3DRS_LIGHTING, TRUE);
        device->SetRenderState(D3DRS_SPECULARENABLE, TRUE);
        device->SetRenderState(D3DRS_FOGENABLE, IsMapFogEnabled(g_pMyGear->m_Character.MapIndex) ? TRUE : FALSE);
        device->SetRenderState(D3DRS_ZENABLE, TRUE);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        SetTranslucency(*unit);
        device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
        device->SetRenderState(D3DRS_ALPHAREF, 1);
        device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
        mode = unit->HasPos5ItemAttribute() ? 3 : 1;
        SetAppOwnCraftColourCount(model->m_byTextureCount - 1);
    }
    else if (type == UNIT_TYPE_OTHER_GEAR)
    {
        SetAlphaTestStates(device);
        SetTranslucency(*unit);
        mode = unit->HasPos5ItemAttribute() ? 3 : 2;
    }
    else
    {
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        SetTranslucency(*unit);
    }
    const bool paintable = type != UNIT_TYPE_GAME_MASTER;
    if (paintable) model->m_dwTextureFrame = static_cast<DWORD>(colourIndex);
    DrawModel(model, unit->m_fAnimTime, unit->m_matWorld, mode);
    if (paintable) model->m_nTexturedSubsets = 0;
    if (type == UNIT_TYPE_MY_GEAR) device->SetRenderState(D3DRS_SPECULARENABLE, FALSE);
}

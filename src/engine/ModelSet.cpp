// The model sets: loading on first use, releasing, and the drawing of units, pilots and shadows.
#include "engine/ModelSet.h"

#include "data/ResourcePaths.h"
#include "faces/EngineServices.h"
#include "data/GameData.h"
#include "data/MapInfoHelpers.h"
#include "engine/MapScene.h"
#include "engine/UnitDraw.h"
#include "engine/ViewRecord.h"
#include "engine/XModel.h"
#include "net/ConnectionServices.h"
#include "platform/D3D9.h"

#include <cstdio>

namespace
{
// Administrators (0x80) and game masters (0x100) are told of model archives without their .X entry.
constexpr uint16_t kPrivilegedAccount = 0x180;
// The carousel's craft turn at this fixed point of their animation.
constexpr float kCarouselAnimationTime = 40.0f;

// Turns blending off and drops pixels with alpha 0: the reference is 1, so alpha 1 already passes.
// Call it before SetTranslucency, whose blend states it would otherwise cancel.
void SetAlphaTestStates(IDirect3DDevice9* device)
{
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHAREF, 1);
    device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
}

// With nAlphaMode zero the states are left alone, so an opaque unit keeps whatever the caller has
// just set.
void SetTranslucency(const UNIT_DRAW& unit)
{
    if (unit.nAlphaMode) AppSetAlphaBlendStates(static_cast<DWORD>(unit.nAlpha));
}
} // namespace

CModelSet::CModelSet() = default;

// Defined here, where CXModel is complete: destroying the map's unique_ptr entries needs the full
// type, and the header only declares it.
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

// The set owns the model and the caller borrows the pointer, which holds until ReleaseModel or
// DeleteAll. Loading happens within the call, so drawing code goes through FindOrQueue instead.
CXModel* CModelSet::GetModel(int32_t number)
{
    if (auto it = m_mapModels.find(number); it != m_mapModels.end()) return it->second.get();
    // The result is used only at the end: when it is non-zero, Load receives 0 in place of the
    // model number.
    const int reported = AppReportObjectDigest(number);
    const std::string path = ObjectArchivePath(number);
    CGameData archive;
    // A missing archive leaves no trace, so the number is tried again at the next request.
    if (archive.SetFile(path.c_str(), 0, nullptr, 0, 1) != 1) return nullptr;
    if (GetOwnAccountType() & kPrivilegedAccount)
    {
        char entry[32];
        // The entry is looked up by the number padded to eight digits: 1234 becomes 00001234. The
        // lookup decides only about the notice; loading goes on either way.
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

// Pointers obtained earlier for this number become invalid. The pending list is not touched, so a
// number still queued is loaded again by the next LoadPending.
void CModelSet::ReleaseModel(int32_t number)
{
    auto it = m_mapModels.find(number);
    if (it == m_mapModels.end()) return;
    it->second->InvalidateDeviceObjects();
    it->second->DeleteDeviceObjects();
    m_mapModels.erase(it);
}

void CModelSet::RenderShadow(const UNIT_DRAW&) {}

void CModelSet::LoadPendingModels(float) {}

// GetModel is virtual: an override that added to m_PendingModels would invalidate the iterators of
// this loop.
void CModelSet::LoadPending()
{
    // GetModel never queues, so the list stays as it is while it is walked; a number queued again
    // finds its model loaded by the first entry, and one whose archive is missing is tried again.
    for (int32_t number : m_PendingModels) GetModel(number);
    m_PendingModels.clear();
}

// Neither loads nor queues. The shadow methods use it, so a shadow is simply left out until
// drawing the body has brought its model in.
CXModel* CModelSet::FindLoaded(int32_t number) const
{
    auto it = m_mapModels.find(number);
    return it == m_mapModels.end() ? nullptr : it->second.get();
}

// A missing number is added at each request, so several units of one model queue it several times
// before the next LoadPending.
CXModel* CModelSet::FindOrQueue(int32_t number)
{
    CXModel* model = FindLoaded(number);
    if (!model) m_PendingModels.push_back(number);
    return model;
}

// One model object serves every unit that shares its number, so time, matrix and texture number
// are written before each draw. The model must not be null, and callers that choose a colour set
// m_dwTextureFrame beforehand.
void CModelSet::DrawModel(CXModel* pModel, float animTime, const D3DXMATRIX& world, DWORD mode)
{
    pModel->SetAnimationTime(animTime);
    pModel->m_mWorld = world;
    pModel->m_byTextureNumber = 1;
    pModel->RenderModel(0, mode);
}

// The vertices are already in world coordinates, hence the identity matrix. Blending and depth
// states are not set here, so those in force at the call apply. Two triangles of the strip use the
// four vertices.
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

// The models stay in the map, so RestoreAll can bring the same objects back and borrowed pointers
// remain valid.
void CModelSet::InvalidateAll()
{
    for (auto& [number, model] : m_mapModels) model->InvalidateDeviceObjects();
}

// Each model gives up its device objects before the map destroys it. The unit set asks for the
// invalidate step as well, while the pilot set goes straight to deletion.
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

void CPilotModelSet::Render(const UNIT_DRAW& pilot, int32_t craftModel)
{
    CXModel* own = FindOrQueue(craftModel);
    // The pilot waits for the craft model and is not even queued before it is loaded. With neither
    // loaded, the craft comes in with the first LoadPending, the pilot with the second, and only
    // then is the pilot drawn.
    if (!own) return;
    // One less than the texture count, because the last texture is the one DrawShadowQuad uses:
    // five textures give four colours.
    SetAppOwnCraftColourCount(own->m_byTextureCount - 1);
    if (CXModel* model = FindOrQueue(pilot.nPilotModel)) DrawModel(model, pilot.fAnimTime, pilot.mWorld, 0);
}

void CPilotModelSet::RenderShadow(const UNIT_DRAW& unit)
{
    if (!unit.pShadowVB) return;
    if (CXModel* model = FindLoaded(unit.nPilotModel)) DrawShadowQuad(model, unit.pShadowVB);
}

void CPilotModelSet::RenderCityPilotShadow(const UNIT_DRAW& pilot)
{
    if (!pilot.pShadowVB) return;
    if (CXModel* model = FindLoaded(pilot.nPilotModel)) DrawShadowQuad(model, pilot.pShadowVB);
}

void CPilotModelSet::RenderAtMatrix(const MODEL_PLACEMENT& placement)
{
    if (CXModel* model = FindOrQueue(placement.nModelNumber)) DrawModel(model, 0.0f, placement.mWorld, 0);
}

void CPilotModelSet::RenderUnit(const UNIT_DRAW& unit)
{
    // The own craft's type is refused here, as is any other type; these two draw their pilot model
    // with mode 0.
    if (unit.nType != UNIT_TYPE_GAME_MASTER && unit.nType != UNIT_TYPE_OTHER_GEAR) return;
    if (CXModel* model = FindOrQueue(unit.nPilotModel)) DrawModel(model, unit.fAnimTime, unit.mWorld, 0);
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

void CUnitModelSet::RenderShadow(const UNIT_DRAW& unit)
{
    // A craft out of sight, in unit state 7 or 8, or without a shadow buffer casts none; these
    // tests come before the map lookup.
    if (!unit.bInSight || unit.nUnitState == 7 || unit.nUnitState == 8 || !unit.pShadowVB)
        return;
    if (CXModel* model = FindLoaded(unit.nModelNumber)) DrawShadowQuad(model, unit.pShadowVB);
}

// Draws nothing on the first request for a model, which only queues it. The alpha test states and
// colour index must be in place before DrawModel, which renders at once.
void CUnitModelSet::RenderAtMatrix(const MODEL_PLACEMENT& placement, int modeFlag)
{
    CXModel* model = FindOrQueue(placement.nModelNumber);
    if (!model || !model->m_pd3dDevice) return;
    SetAlphaTestStates(model->m_pd3dDevice);
    model->m_dwTextureFrame = static_cast<DWORD>(m_nPreviewColourIndex);
    DrawModel(model, kCarouselAnimationTime, placement.mWorld, modeFlag ? 3 : 1);
    // Cleared after the draw, so the next user of this shared model starts from zero.
    model->m_nTexturedSubsets = 0;
}

// Replaces the light and render states left by the scene with its own, then draws in mode 1.
void CUnitModelSet::RenderPreview(const MODEL_PLACEMENT& placement, int colourIndex)
{
    CXModel* model = FindOrQueue(placement.nModelNumber);
    if (!model || !model->m_pd3dDevice) return;
    IDirect3DDevice9* device = model->m_pd3dDevice;
    // A window has no sun: the preview carries its own light, shining from the viewer.
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    light.Ambient = {0.4f, 0.4f, 0.4f, 1.0f};
    light.Direction = {0.0f, 0.0f, 1.0f};
    device->SetLight(0, &light);
    device->LightEnable(0, TRUE);
    // Lights 1 to 3 go off so that scene lights do not add to the preview's own.
    for (DWORD other = 1; other < 4; ++other) device->LightEnable(other, FALSE);
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    device->SetRenderState(D3DRS_FOGENABLE, FALSE);
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    // Both sides of each face are drawn in the preview.
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    SetAlphaTestStates(device);
    // A model without textures of its own must not take the last window picture's.
    device->SetTexture(0, nullptr);
    model->m_dwTextureFrame = static_cast<DWORD>(colourIndex);
    DrawModel(model, kCarouselAnimationTime, placement.mWorld, 1);
    model->m_nTexturedSubsets = 0;
    // Culling is the state put back here. Light 0 stays white, fog stays off and lights 1 to 3
    // stay off, so what is drawn next has to set its own.
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
}

// The unit type selects the render states and the mode for RenderModel, and the common draw
// follows. A model not yet loaded is queued and the unit is skipped for this frame.
void CUnitModelSet::RenderUnit(const UNIT_DRAW& unit, int colourIndex)
{
    const int32_t type = unit.nType;
    if (type != UNIT_TYPE_MY_GEAR && type != UNIT_TYPE_OTHER_GEAR && type != UNIT_TYPE_GAME_MASTER) return;
    CXModel* model = FindOrQueue(unit.nModelNumber);
    if (!model || !model->m_pd3dDevice) return;
    IDirect3DDevice9* device = model->m_pd3dDevice;
    DWORD mode = 0;
    if (type == UNIT_TYPE_MY_GEAR)
    {
        if (g_pMapScene)
        {
            // Light 0 is set again for every draw of the own craft, since RenderPreview puts its
            // own light into the same slot.
            device->SetLight(0, &g_pMapScene->m_Lights[0]);
            device->LightEnable(0, TRUE);
        }
        device->LightEnable(2, FALSE);
        device->LightEnable(3, FALSE);
        device->SetRenderState(D3DRS_LIGHTING, TRUE);
        device->SetRenderState(D3DRS_SPECULARENABLE, TRUE);
        device->SetRenderState(D3DRS_FOGENABLE, IsMapFogEnabled(GetViewMapIndex()) ? TRUE : FALSE);
        device->SetRenderState(D3DRS_ZENABLE, TRUE);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        // Blending goes off before SetTranslucency; the other way round this line would cancel any
        // blending it had switched on.
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        SetTranslucency(unit);
        device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
        device->SetRenderState(D3DRS_ALPHAREF, 1);
        device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
        // Mode 3 when bPos5Attribute is set, for the own craft and other craft alike; otherwise 1
        // for the own craft and 2 for others. A game master's craft keeps mode 0.
        mode = unit.bPos5Attribute ? 3 : 1;
        SetAppOwnCraftColourCount(model->m_byTextureCount - 1);
    }
    else if (type == UNIT_TYPE_OTHER_GEAR)
    {
        SetAlphaTestStates(device);
        SetTranslucency(unit);
        mode = unit.bPos5Attribute ? 3 : 2;
    }
    else
    {
        // The alpha test is left as the previous draw had it; only blending is settled for a game
        // master's craft.
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        SetTranslucency(unit);
    }
    // A game master's craft ignores colourIndex, and the model's texture frame and subset count
    // are not touched for it.
    const bool paintable = type != UNIT_TYPE_GAME_MASTER;
    if (paintable) model->m_dwTextureFrame = static_cast<DWORD>(colourIndex);
    DrawModel(model, unit.fAnimTime, unit.mWorld, mode);
    if (paintable) model->m_nTexturedSubsets = 0;
    // Specular was switched on for the own craft alone, so it is switched off here before other
    // units are drawn.
    if (type == UNIT_TYPE_MY_GEAR) device->SetRenderState(D3DRS_SPECULARENABLE, FALSE);
}

// The monster model map: the preload of the map's monster models and the drawing of monsters.
#include "engine/MonsterModelMap.h"

#include "app/AppServices.h"
#include "data/InfoCache.h"
#include "data/InfoRecords.h"
#include "platform/D3D9.h"
#include "world/MonsterUnit.h"

#include <algorithm>

namespace
{
constexpr DWORD kMonsterAlphaReference = 8;
constexpr DWORD kRedLight = 2;
constexpr int16_t kTranslucentForms[] = {8, 9, 10};
constexpr int32_t kAdditiveStates[] = {2, 3, 7, 8};

template <typename Values, typename Value>
bool Contains(const Values& values, Value value)
{
    return std::find(std::begin(values), std::end(values), value) != std::end(values);
}

// The monster's colour (its fade) as the material block the model draws with.
D3DMATERIAL9 MaterialOf(const CMonsterUnit& monster)
{
    D3DMATERIAL9 material{};
    const float* c = monster.m_Material;
    material.Diffuse = {c[0], c[1], c[2], c[3]};
    material.Ambient = {c[0], c[1], c[2], c[3]};
    return material;
}
} // namespace

HRESULT CMonsterModelMap::InitDeviceObjects()
{
    OBJECT_MODEL_LIST list;
    if (FAILED(LoadObjectModelList(list))) return E_FAIL;
    for (const int32_t number : list.Monsters)
    {
        const MONSTER_INFO* info = g_pInfoCache ? g_pInfoCache->GetMonsterInfo(number) : nullptr;
        if (info && info->ModelNum != 0) GetModel(static_cast<int32_t>(info->ModelNum));
    }
    return S_OK;
}

void CMonsterModelMap::RenderShadow(CUnit* unit)
{
    auto* monster = static_cast<CMonsterUnit*>(unit);
    IDirect3DDevice9* device = GetAppDevice();
    if (!device || !monster->m_pMonsterInfo || !monster->m_pModel || !monster->m_bVisible || !monster->m_pShadowVB)
        return;
    if (monster->m_nUnitState == 7 || monster->m_nUnitState == 8) return;
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    device->SetTransform(D3DTS_WORLD, &identity);
    device->SetFVF(kShadowQuadFvf);
    device->SetTexture(0, monster->m_pModel->GetLastTexture());
    device->SetStreamSource(0, monster->m_pShadowVB, 0, kShadowQuadStride);
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
}

void CMonsterModelMap::RenderMonster(CMonsterUnit* monster)
{
    CXModel* model = monster->m_pModel;
    IDirect3DDevice9* device = GetAppDevice();
    if (!device || !monster->m_pMonsterInfo || !model) return;
    const bool translucentForm = Contains(kTranslucentForms, monster->m_Record.MonsterForm);
    if (translucentForm || !Contains(kAdditiveStates, monster->m_nUnitState))
    {
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, monster->m_bTranslucent ? TRUE : FALSE);
        device->SetRenderState(D3DRS_ALPHATESTENABLE, monster->m_bTranslucent ? TRUE : FALSE);
        if (monster->m_bTranslucent)
        {
            device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
            device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
            device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
            device->SetRenderState(D3DRS_ALPHAREF, kMonsterAlphaReference);
        }
    }
    else
    {
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
        device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    }
    model->SetAnimationTime(monster->m_fAnimTime);
    model->m_mWorld = monster->m_matWorld;
    model->m_byOwnMaterial = 0;
    model->m_Material = MaterialOf(*monster);
    // The variant byte of the monster's static record picks its texture.
    model->m_byTextureNumber = monster->m_pMonsterInfo->Carried64[0];
    if (monster->m_bRedLight)
    {
        D3DLIGHT9 light{};
        light.Type = D3DLIGHT_POINT;
        light.Diffuse = {1.0f, 0.2f, 0.2f, 1.0f};
        light.Ambient = {0.2f, 0.2f, 0.2f, 1.0f};
        const D3DXVECTOR3 position = monster->m_vPos - monster->m_vLightDir * (monster->m_fRadius * 1.2f);
        light.Position = position;
        light.Range = monster->m_fRadius * 2.5f;
        light.Attenuation1 = 0.1f;
        device->SetLight(kRedLight, &light);
        device->LightEnable(kRedLight, TRUE);
        model->RenderModel(0, 0);
        device->LightEnable(kRedLight, FALSE);
        return;
    }
    model->RenderModel(0, 0);
}

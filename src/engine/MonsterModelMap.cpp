// The monster model map: the preload of the map's monster models and the drawing of monsters.
#include "engine/MonsterModelMap.h"

#include "faces/EngineServices.h"
#include "data/InfoCache.h"
#include "data/InfoRecords.h"
#include "engine/UnitDraw.h"
#include "platform/D3D9.h"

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

// The monster's colour (its fade) as a material block.
D3DMATERIAL9 MaterialOf(const MONSTER_DRAW& monster)
{
    D3DMATERIAL9 material{};
    const float* c = monster.fMaterial;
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

void CMonsterModelMap::RenderShadow(const MONSTER_DRAW& monster)
{
    IDirect3DDevice9* device = GetAppDevice();
    if (!device || !monster.pInfo || !monster.pModel || !monster.bVisible || !monster.pShadowVB) return;
    if (monster.nUnitState == 7 || monster.nUnitState == 8) return;
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    device->SetTransform(D3DTS_WORLD, &identity);
    device->SetFVF(kShadowQuadFvf);
    device->SetTexture(0, monster.pModel->GetLastTexture());
    device->SetStreamSource(0, monster.pShadowVB, 0, kShadowQuadStride);
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
}

void CMonsterModelMap::RenderMonster(const MONSTER_DRAW& monster)
{
    CXModel* model = monster.pModel;
    IDirect3DDevice9* device = GetAppDevice();
    if (!device || !monster.pInfo || !model) return;
    const bool translucentForm = Contains(kTranslucentForms, monster.nForm);
    if (translucentForm || !Contains(kAdditiveStates, monster.nUnitState))
    {
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, monster.bTranslucent ? TRUE : FALSE);
        device->SetRenderState(D3DRS_ALPHATESTENABLE, monster.bTranslucent ? TRUE : FALSE);
        if (monster.bTranslucent)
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
    model->SetAnimationTime(monster.fAnimTime);
    model->m_mWorld = monster.mWorld;
    // The model map's draw copies the monster's colour in and clears the kind byte, which the model
    // reads as its own-material flag: meshes with materials of their own keep them, so a wreck's
    // fade shows only on meshes that bring none. Drawing every mesh with the copy would paint each
    // monster in one flat colour all its life for the sake of a fade in a wreck's last seconds.
    model->m_byOwnMaterial = 0;
    model->m_Material = MaterialOf(monster);
    // The variant byte of the monster's static record picks its texture.
    model->m_byTextureNumber = monster.pInfo->Carried64[0];
    if (monster.bRedLight)
    {
        D3DLIGHT9 light{};
        light.Type = D3DLIGHT_POINT;
        light.Diffuse = {1.0f, 0.2f, 0.2f, 1.0f};
        light.Ambient = {0.2f, 0.2f, 0.2f, 1.0f};
        const D3DXVECTOR3 position = monster.vPos - monster.vLightDir * (monster.fRadius * 1.2f);
        light.Position = position;
        light.Range = monster.fRadius * 2.5f;
        light.Attenuation1 = 0.1f;
        device->SetLight(kRedLight, &light);
        device->LightEnable(kRedLight, TRUE);
        model->RenderModel(0, 0);
        device->LightEnable(kRedLight, FALSE);
        return;
    }
    model->RenderModel(0, 0);
}

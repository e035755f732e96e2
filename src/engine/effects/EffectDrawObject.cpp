// Drawing of object effects and mesh particles: a model of the effect manager placed by its
// entry, the camera or the particle, with the states its record asks for.
#include "engine/EffectManager.h"

#include "faces/EngineServices.h"
#include "engine/Camera.h"
#include "engine/ConditionEffectSet.h"
#include "engine/EffectWorld.h"
#include "engine/ObjectModelMap.h"
#include "engine/MapScene.h"
#include "engine/XModel.h"
#include "engine/effects/EffectDrawing.h"
#include "engine/effects/EffectModelCache.h"
#include "engine/effects/ObjectEffect.h"
#include "engine/effects/ParticleSystem.h"

#include <cmath>
#include <cstring>
#include <string>

namespace
{
// Held as uint32_t so it compares with the record's blend fields, which are cast to the same type.
constexpr uint32_t kBlendOne = D3DBLEND_ONE;

D3DXMATRIX Scaling(float size)
{
    D3DXMATRIX scale;
    D3DXMatrixScaling(&scale, size, size, size);
    return scale;
}

// The look-at matrix maps world to view, so its inverse is a world matrix that stands a model at
// the eye. Being right-handed, it turns the model's local +z from the target back to the eye, so
// local -z faces the target.
D3DXMATRIX InverseLookAt(const D3DXVECTOR3& eye, const D3DXVECTOR3& at, const D3DXVECTOR3& up)
{
    D3DXMATRIX look, out;
    D3DXMatrixLookAtRH(&look, &eye, &at, &up);
    D3DXMatrixInverse(&out, nullptr, &look);
    return out;
}

// Takes the matrix by value, so the caller's own matrix keeps its translation.
D3DXMATRIX WithoutTranslation(D3DXMATRIX m)
{
    m._41 = m._42 = m._43 = 0.0f;
    return m;
}

void SetTranslation(D3DXMATRIX& m, const D3DXVECTOR3& t)
{
    m._41 = t.x;
    m._42 = t.y;
    m._43 = t.z;
}

D3DXVECTOR3 TranslationOf(const D3DXMATRIX& m)
{
    return D3DXVECTOR3(m._41, m._42, m._43);
}

// Facing the camera: the billboard turned about the view direction by the entry's angle, the
// effect's own spin when the entry asks for it, and its first start angle.
D3DXMATRIX FacingCamera(const EFFECT_CAMERA& camera, const CEffectEntry& entry, const CObjectEffect* effect,
                        float size)
{
    // The angles simply add up, in radians. The effect may be null, as for a particle without a
    // mesh, and then the entry's angle stands alone.
    float angle = entry.m_Record.fBillboardAngle;
    if (effect && entry.m_Record.fSpinInterval > 0.0f) angle += effect->m_fSpinAngle;
    if (effect && effect->m_fStartAngle[0] != 0.0f) angle += effect->m_fStartAngle[0];
    D3DXMATRIX turn;
    D3DXMatrixRotationAxis(&turn, &camera.vView, angle);
    // Row vectors apply left to right: scale, face the camera, then turn about the view direction.
    // The translation that comes out is not meant to be used, as the callers overwrite it with
    // SetTranslation.
    return Scaling(size) * camera.mBillboard * turn;
}

// Turning about the vertical only, towards the camera.
D3DXMATRIX FacingCameraUpright(const EFFECT_CAMERA& camera, const D3DXVECTOR3& position, float size)
{
    D3DXVECTOR3 direction(position.x - camera.vEye.x, 0.0f, position.z - camera.vEye.z);
    // With the camera exactly above or below, the flattened direction has no length and the
    // look-at would have no axis, so +x stands in.
    if (D3DXVec3LengthSq(&direction) == 0.0f) direction = D3DXVECTOR3(1, 0, 0);
    // The target lies beyond the position as seen from the camera, so the model's local +z, which
    // points away from the target, turns back to the camera.
    const D3DXVECTOR3 at = position + direction, up(0, 1, 0);
    D3DXMATRIX world = Scaling(size) * WithoutTranslation(InverseLookAt(position, at, up));
    return world;
}
} // namespace

// Chooses one of three placements: fully camera-facing, upright camera-facing, or oriented by the
// entry and its group. The matrix gets its translation last, because the helpers give only
// orientation and size that can be relied on.
void CEffectManager::DrawObjectEffect(CObjectEffect* effect, int mode, int alpha)
{
    const OBJECT_EFFECT_RECORD& record = effect->m_Record;
    if (record.szEffectName[0] == '\0' || !effect->m_pEntry) return;
    const CEffectEntry& entry = *effect->m_pEntry;
    const CConditionEffectGroup* group = entry.GetGroup();
    D3DXMATRIX g;
    D3DXMatrixIdentity(&g);
    // An entry without a group is drawn as if its group stood unturned at the origin.
    if (group) g = group->m_mWorld;
    const EFFECT_CAMERA camera = GetEffectCamera();
    const D3DXVECTOR3 offset(entry.m_Record.vPosition);

    D3DXMATRIX world;
    // Billboards stand at the group's own position. The entry's offset is added in the oriented
    // case alone.
    D3DXVECTOR3 position = TranslationOf(g);
    if (entry.m_Record.bBillboard && entry.m_Record.nFacingMode != 1)
        world = FacingCamera(camera, entry, effect, record.fSize);
    else if (entry.m_Record.bBillboard)
        world = FacingCameraUpright(camera, position, record.fSize);
    else
    {
        // Here the target is a point, and the facing is the line from the offset to it. The
        // particle drawing reads the same field as a direction from the origin.
        D3DXVECTOR3 at(entry.m_Record.vTarget), up(entry.m_Record.vUp);
        // A start angle in either slot replaces the entry's target and up altogether; it is not
        // added to them.
        if (effect->m_fStartAngle[0] != 0.0f || effect->m_fStartAngle[1] != 0.0f)
        {
            D3DXMATRIX aboutX, aboutZ;
            D3DXMatrixRotationX(&aboutX, effect->m_fStartAngle[0]);
            D3DXMatrixRotationZ(&aboutZ, effect->m_fStartAngle[1]);
            // X turns first, then Z. With angles of a quarter turn and 0, the direction (0, 0, 1)
            // becomes (0, -1, 0) and up (0, 1, 0) becomes (0, 0, 1), so the two stay
            // perpendicular.
            const D3DXMATRIX turn = aboutX * aboutZ;
            D3DXVECTOR3 direction(0, 0, 1);
            up = D3DXVECTOR3(0, 1, 0);
            D3DXVec3TransformCoord(&direction, &direction, &turn);
            D3DXVec3TransformCoord(&up, &up, &turn);
            // InverseLookAt takes points, so the direction is added to the offset that serves as
            // its eye.
            at = offset + direction;
        }
        // Translation is stripped from both the look-at and the group matrix; otherwise the offset
        // would be scaled and turned along with the model. The position is set separately
        // afterwards.
        world = WithoutTranslation(InverseLookAt(offset, at, up)) * Scaling(record.fSize) * WithoutTranslation(g);
        // The offset is added along the world axes: the group's rotation turns the model but not
        // the offset.
        position = offset + TranslationOf(g);
    }
    SetTranslation(world, position);
    DrawModel(effect, record, &entry, world, position, mode, alpha, ModelDraw::Field);
}

void CEffectManager::DrawPreviewObject(const CEffectEntry& entry, const D3DXMATRIX& world)
{
    // The kind has to be checked before the cast, since GetObject gives no hint of which part
    // class it holds.
    if (entry.GetObjectKind() != EFFECT_KIND_OBJECT || !entry.GetObject()) return;
    auto* effect = static_cast<CObjectEffect*>(entry.GetObject());
    // Mode and alpha have no effect here, because DrawModel reads them for Field drawing alone.
    DrawModel(effect, effect->m_Record, &entry, world, TranslationOf(world), 0, 255, ModelDraw::Preview);
}

// Draws with whatever render states the caller has set, unlike the record-driven path through
// DrawModel. The model keeps this world matrix afterwards.
void CEffectManager::DrawPreviewModel(const std::string& name, const D3DXMATRIX& world)
{
    CXModel* model = GetModel(name);
    if (!model) return;
    model->m_mWorld = world;
    model->RenderModel(0, 0);
    CEffectModelCache::MarkDrawn(*model);
}

void CEffectManager::DrawMeshParticle(const OBJECT_EFFECT_RECORD& record, CParticle* particle)
{
    if (record.szEffectName[0] == '\0') return;
    const CParticleSystem* system = particle->m_pSystem;
    // The system may have no entry, so each branch below tests it before use and falls back to
    // defaults.
    const CEffectEntry* entry = system->m_pEntry;
    const EFFECT_CAMERA camera = GetEffectCamera();
    D3DXMATRIX world;
    if (entry && entry->m_Record.bBillboard && entry->m_Record.nFacingMode == 1)
    {
        const CConditionEffectGroup* group = entry->GetGroup();
        // The upright facing is worked out from the group's position rather than the particle's,
        // so the particles of one system share one orientation.
        const D3DXVECTOR3 groupPosition = group ? TranslationOf(group->m_mWorld) : D3DXVECTOR3(0, 0, 0);
        world = FacingCameraUpright(camera, groupPosition, record.fSize);
    }
    else if (entry && entry->m_Record.bBillboard)
        world = FacingCamera(camera, *entry, particle->m_pMesh.get(), record.fSize);
    else
    {
        // The particle's own facing and up apply unless the system's facing word is 1 or 3.
        D3DXVECTOR3 look = particle->m_vFacing, up = particle->m_vUp;
        // The drawing reads the system's fixed-facing word as its facing mode.
        switch (system->m_Record.bFixedFacing)
        {
        case 1:
            look = entry ? D3DXVECTOR3(entry->m_Record.vTarget) : D3DXVECTOR3(0, 0, 1);
            up = entry ? D3DXVECTOR3(entry->m_Record.vUp) : D3DXVECTOR3(0, 1, 0);
            break;
        case 3:
            look = particle->m_vPos - camera.vView;
            up = camera.vUp;
            break;
        default: break;
        }
        D3DXMATRIX g;
        D3DXMatrixIdentity(&g);
        if (entry && entry->GetGroup()) g = entry->GetGroup()->m_mWorld;
        // With the eye at the origin, look counts as a direction, and its length does not matter.
        const D3DXVECTOR3 origin(0, 0, 0);
        world = WithoutTranslation(InverseLookAt(origin, look, up)) * Scaling(record.fSize) * WithoutTranslation(g);
    }
    // A billboard particle too stands where it flew, not at its group: otherwise every particle of
    // the system would be drawn on one spot.
    SetTranslation(world, particle->m_vPos);
    // Without a mesh object there is no frame or animation value to draw from, so the particle is
    // skipped.
    if (particle->m_pMesh)
        DrawModel(particle->m_pMesh.get(), record, entry, world, particle->m_vPos, 0, 255, ModelDraw::MeshParticle);
}

// Sets the device up from the record, lends the model a material, texture and matrix, draws it,
// then puts back what it saved. DrawObjectEffect, DrawPreviewObject and DrawMeshParticle all end
// here, and purpose tells them apart where fading and the equipment preview are concerned.
void CEffectManager::DrawModel(CObjectEffect* effect, const OBJECT_EFFECT_RECORD& record, const CEffectEntry* entry,
                               const D3DXMATRIX& world, const D3DXVECTOR3& position, int mode, int alpha,
                               ModelDraw purpose)
{
    IDirect3DDevice9* device = GetDevice();
    if (!device) return;
    // Its destructor restores the blend factors and the stage-0 colour operation when the function
    // ends, so these have no restoring lines at the bottom.
    CRememberedBlend remembered(device);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, record.bAlphaTest ? TRUE : FALSE);
    if (record.bAlphaTest)
    {
        device->SetRenderState(D3DRS_ALPHAREF, static_cast<DWORD>(record.nAlphaRef));
        device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    }
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    device->SetRenderState(D3DRS_ZENABLE, record.bDepthTest ? TRUE : FALSE);
    // Depth writing is touched only to turn it off, and the last line turns it on again. The pair
    // relies on writing being enabled when the draw begins.
    if (!record.bDepthWrite) device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, record.bAlphaBlend ? TRUE : FALSE);
    bool fogTurnedOff = false;
    if (record.bAlphaBlend)
    {
        DWORD fog = FALSE;
        // Fog is read back so that it is turned on again at the end only if it was on before.
        device->GetRenderState(D3DRS_FOGENABLE, &fog);
        // Additive parts glow through the fog.
        if (static_cast<uint32_t>(record.nSrcBlend) == kBlendOne &&
            static_cast<uint32_t>(record.nDestBlend) == kBlendOne && fog)
        {
            device->SetRenderState(D3DRS_FOGENABLE, FALSE);
            fogTurnedOff = true;
        }
        device->SetRenderState(D3DRS_SRCBLEND, static_cast<DWORD>(record.nSrcBlend));
        device->SetRenderState(D3DRS_DESTBLEND, static_cast<DWORD>(record.nDestBlend));
    }
    device->SetTextureStageState(0, D3DTSS_COLOROP, static_cast<DWORD>(record.nColorOp));
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    // Runs after the record's blend states, so whatever it sets overrides them for a fading field
    // effect.
    if (purpose == ModelDraw::Field && mode == 1) AppSetAlphaBlendStates(static_cast<uint32_t>(alpha));
    // Paired with the LightEnable call near the end, which switches light 2 off under the same
    // condition.
    if (!record.bUnlit) EnableEffectLight();

    // The name field may be filled to its last byte without a terminator, so its length is bounded
    // by the field size.
    const std::string modelName(record.szModelName, strnlen(record.szModelName, EFFECT_NAME_SIZE));
    CXModel* model = GetModel(modelName);
    DWORD stage1ColorOp = 0;
    if (model)
    {
        const int32_t animation = record.nAnimationMode;
        if (animation == 0 || animation == 2) model->SetAnimationTime(effect->m_fValue);
        // Mode 0 always asks for texture frame 1. The other modes count from one: effect frame 3
        // becomes texture frame 4.
        model->m_dwTextureFrame = animation == 0 ? 1 : static_cast<DWORD>(effect->m_nFrame + 1);
        // The changes to the model would outlast this draw, so its material and material flag are
        // kept here and put back after drawing.
        const BYTE ownMaterial = model->m_byOwnMaterial;
        const D3DMATERIAL9 material = model->m_Material;
        model->m_byOwnMaterial = 1;
        model->m_Material.Diffuse = {record.fColor[0], record.fColor[1], record.fColor[2], record.fColor[3]};
        model->m_Material.Ambient = model->m_Material.Diffuse;
        model->m_mWorld = world;

        if (!record.bDepthTest && m_nFarCraft && g_pMapScene && g_pMapScene->m_pObjectModelMap)
        {
            // Another craft's untested effect hides behind the map objects between it and the eye.
            const EFFECT_CAMERA camera = GetEffectCamera();
            const D3DXVECTOR3 up(0, 1, 0);
            D3DXMATRIX ray;
            D3DXMatrixLookAtLH(&ray, &camera.vEye, &position, &up);
            // Its length is the distance from eye to effect, against which the hit distance is
            // measured below.
            const D3DXVECTOR3 toEffect = position - camera.vEye;
            const PICK_RESULT hit = g_pMapScene->m_pObjectModelMap->IntersectRayAll(ray, camera.vEye);
            // For an effect 100 units away, a hit at 60 turns the depth test on so the object can
            // cover it, while a hit at 140 leaves the test off.
            device->SetRenderState(D3DRS_ZENABLE, hit.fDistance >= D3DXVec3Length(&toEffect) ? FALSE : TRUE);
        }

        // Only the entry's override replaces the model's texture. The drawing's rule would try a
        // texture name kept beside the object effect next, but nothing ever writes such a name (the
        // mesh object keeps none), so it is always empty and the model keeps its own texture.
        IDirect3DTexture9* const ownTexture = model->m_pOverrideTexture;
        // The override is lent for this draw; ownTexture goes back once all drawing of the model
        // is done.
        if (entry && entry->GetTextureOverride()) model->m_pOverrideTexture = entry->GetTextureOverride();
        if (record.bSecondStage)
        {
            // The old operation is saved because it is what keeps stage 1 on or off for later
            // draws. It is restored at the end under the same two conditions, model and
            // bSecondStage.
            device->GetTextureStageState(1, D3DTSS_COLOROP, &stage1ColorOp);
            device->SetTextureStageState(1, D3DTSS_COLOROP, static_cast<DWORD>(record.nColorOp1));
            device->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 0);
            device->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
            device->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
        }
        const int32_t slot = entry ? entry->m_nDrawTag : 0;
        const DWORD secondStage = record.bSecondStage ? 1 : 0;
        const DWORD textureMode = record.nAnimationMode == 0 ? 0 : 1;
        // Previews and untagged entries are always drawn. A tagged entry is left out in city mode
        // and in camera view mode 1.
        if (purpose == ModelDraw::Preview || slot == 0 ||
            (!IsAppCityMode() && !(g_pCamera && g_pCamera->m_nViewMode == 1)))
            model->RenderModel(secondStage, textureMode);
        // This is a second drawing for the equipment preview and can follow the ordinary one in
        // the same call. View, projection and lighting are saved first, since the preview replaces
        // all three.
        if (purpose == ModelDraw::Field && slot >= 1 && IsEquipmentPreviewShown())
        {
            D3DMATRIX view, projection;
            DWORD lighting = TRUE;
            device->GetTransform(D3DTS_VIEW, &view);
            device->GetTransform(D3DTS_PROJECTION, &projection);
            device->GetRenderState(D3DRS_LIGHTING, &lighting);
            D3DXMATRIX identity;
            D3DXMatrixIdentity(&identity);
            device->SetTransform(D3DTS_VIEW, &identity);
            device->SetTransform(D3DTS_PROJECTION, &identity);
            device->SetRenderState(D3DRS_LIGHTING, FALSE);
            const EFFECT_PREVIEW_SERVICES& services = GetEffectPreviewServices();
            if (slot <= 4)
            {
                // Tags 1 to 4 become indexes 0 to 3. The service pointer may be unset, and then
                // nothing is added.
                if (services.AddAttachedEffectModel) services.AddAttachedEffectModel(model, slot - 1);
            }
            else
            {
                // Tags from 5 up are drawn here directly, with the identity matrix when no preview
                // placement is available.
                const D3DXMATRIX* placement = services.GetPreviewMatrix ? services.GetPreviewMatrix() : nullptr;
                model->m_mWorld = placement ? *placement : identity;
                model->RenderModel(secondStage, textureMode);
                model->m_mWorld = world;
            }
            device->SetTransform(D3DTS_VIEW, &view);
            device->SetTransform(D3DTS_PROJECTION, &projection);
            device->SetRenderState(D3DRS_LIGHTING, lighting);
        }
        model->m_pOverrideTexture = ownTexture;
        CEffectModelCache::MarkDrawn(*model);
        model->m_byOwnMaterial = ownMaterial;
        model->m_Material = material;
    }
    if (!record.bUnlit) device->LightEnable(2, FALSE);
    if (model && record.bSecondStage) device->SetTextureStageState(1, D3DTSS_COLOROP, stage1ColorOp);
    if (fogTurnedOff) device->SetRenderState(D3DRS_FOGENABLE, TRUE);
    if (record.bAlphaTest) device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    if (!record.bDepthWrite) device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
}

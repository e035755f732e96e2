// Drawing of sprites, billboard particles and trace segments.
#include "engine/EffectManager.h"

#include "engine/Camera.h"
#include "engine/ConditionEffectSet.h"
#include "engine/MapScene.h"
#include "engine/effects/EffectDrawing.h"
#include "engine/effects/ObjectEffect.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/effects/SpriteEffect.h"
#include "engine/effects/TraceEffect.h"

#include <cstring>
#include <string>

namespace
{
// One vertex takes 12 bytes of position, 4 of colour and 8 of texture coordinates, which is the
// stride of 24 passed to SetStreamSource. The two have to change together.
constexpr DWORD kQuadFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// The first quad of each sprite grid code; the quads of a grid follow cell by cell.
constexpr int kGridFirstQuad[] = {24, 16, 0, 28, 30};
constexpr int kFullQuad = 30;

// The length is capped because a name may fill its whole field and leave no room for a terminator.
std::string FieldName(const char* field)
{
    return std::string(field, strnlen(field, EFFECT_NAME_SIZE));
}

// Specular, emissive and power stay zero. Ambient repeats the diffuse colour, so ambient light is
// tinted and faded by the same values.
D3DMATERIAL9 MaterialOf(const float color[4])
{
    D3DMATERIAL9 material{};
    material.Diffuse = {color[0], color[1], color[2], color[3]};
    material.Ambient = material.Diffuse;
    return material;
}
} // namespace

// Saves both blend factors and the colour operation of stage 0, and the destructor puts them back
// on each way out of the scope. Other states are not covered, so depth writing and lighting must
// be restored by hand. The device must not be null.
CRememberedBlend::CRememberedBlend(IDirect3DDevice9* device) : m_pDevice(device)
{
    device->GetRenderState(D3DRS_SRCBLEND, &m_dwSrc);
    device->GetRenderState(D3DRS_DESTBLEND, &m_dwDest);
    device->GetTextureStageState(0, D3DTSS_COLOROP, &m_dwColorOp);
}

CRememberedBlend::~CRememberedBlend()
{
    m_pDevice->SetRenderState(D3DRS_SRCBLEND, m_dwSrc);
    m_pDevice->SetRenderState(D3DRS_DESTBLEND, m_dwDest);
    m_pDevice->SetTextureStageState(0, D3DTSS_COLOROP, m_dwColorOp);
}

EFFECT_CAMERA GetEffectCamera()
{
    EFFECT_CAMERA camera;
    if (!g_pCamera) return camera;
    const CD3DCamera& view = g_pCamera->m_D3DCamera;
    camera.vEye = view.GetEyePt();
    camera.vUp = view.GetUpVec();
    camera.vView = view.GetViewDir();
    camera.mBillboard = view.GetBillboardMatrix();
    return camera;
}

// The record's offset is relative to the group; an entry without a group has its offset taken as a
// world position.
D3DXVECTOR3 EntryWorldPosition(const CEffectEntry& entry)
{
    const D3DXVECTOR3 offset(entry.m_Record.vPosition);
    if (!entry.GetGroup()) return offset;
    D3DXVECTOR3 out;
    D3DXVec3TransformCoord(&out, &offset, &entry.GetGroup()->m_mWorld);
    return out;
}

D3DXMATRIX BillboardMatrix(const EFFECT_CAMERA& camera, float size, float angle, bool turn,
                           const D3DXVECTOR3& position)
{
    D3DXMATRIX scale, world;
    D3DXMatrixScaling(&scale, size, size, size);
    world = scale * camera.mBillboard;
    if (turn)
    {
        D3DXMATRIX rotation;
        // Turning about the view direction spins the quad like a wheel while it keeps facing the
        // camera.
        D3DXMatrixRotationAxis(&rotation, &camera.vView, angle);
        world = world * rotation;
    }
    // The position is written in last instead of multiplied in, so neither the scale nor the turn
    // can shift it.
    world._41 = position.x;
    world._42 = position.y;
    world._43 = position.z;
    return world;
}

void CEffectManager::BindSlot(int slot)
{
    IDirect3DDevice9* device = GetDevice();
    // A slot that is out of range or empty binds nothing, and the texture bound before stays in
    // use.
    if (!device || slot < 0 || slot >= EFFECT_TEXTURE_SLOTS || !m_pTextures[slot]) return;
    device->SetTexture(0, m_pTextures[slot]);
    if (m_nSlotStates[slot] == EFFECT_SLOT_LOADED) m_nSlotStates[slot] = EFFECT_SLOT_DRAWN;
}

// A texture override on the entry wins over the name. False means the name has no slot and the
// bound texture was left unchanged. The device must exist when an override is set.
bool CEffectManager::BindEntryTexture(const CEffectEntry* entry, const char* name)
{
    if (entry && entry->GetTextureOverride())
    {
        GetDevice()->SetTexture(0, entry->GetTextureOverride());
        return true;
    }
    const int slot = GetSpriteTexture(FieldName(name));
    BindSlot(slot);
    return slot >= 0;
}

// Borrows the colours of the scene's first light but shines along the view direction, so quads
// facing the camera are lit head-on. Without a scene the light is zeroed and adds nothing. It
// stays enabled, so each caller has to switch light 2 off after drawing.
void CEffectManager::EnableEffectLight()
{
    IDirect3DDevice9* device = GetDevice();
    m_EffectLight = g_pMapScene ? g_pMapScene->m_Lights[0] : D3DLIGHT9{};
    m_EffectLight.Type = D3DLIGHT_DIRECTIONAL;
    m_EffectLight.Direction = GetEffectCamera().vView;
    device->SetLight(2, &m_EffectLight);
    device->LightEnable(2, TRUE);
}

void CEffectManager::DrawSprite(CSpriteEffect* sprite)
{
    IDirect3DDevice9* device = GetDevice();
    const SPRITE_EFFECT_RECORD& record = sprite->m_Record;
    // A code of no grid has no quad of its own: drawing would show whatever quad was bound last.
    const int32_t frames = SpriteLayoutFrameCount(record.nGridCode);
    if (!device || frames == 0) return;
    // This has to follow the null test, as the constructor calls the device at once.
    CRememberedBlend remembered(device);
    // Lighting is on because the sprite's colour and opacity reach the device through the
    // material.
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    device->SetRenderState(D3DRS_ZENABLE, record.bDepthTest ? TRUE : FALSE);
    if (!record.bDepthWrite) device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, record.bAlphaBlend ? TRUE : FALSE);
    if (record.bAlphaBlend)
    {
        device->SetRenderState(D3DRS_SRCBLEND, static_cast<DWORD>(record.nSrcBlend));
        device->SetRenderState(D3DRS_DESTBLEND, static_cast<DWORD>(record.nDestBlend));
    }
    device->SetTextureStageState(0, D3DTSS_COLOROP, static_cast<DWORD>(record.nColorOp));
    device->SetFVF(kQuadFvf);
    EnableEffectLight();

    const CEffectEntry* entry = sprite->m_pEntry;
    const EFFECT_CAMERA camera = GetEffectCamera();
    const D3DXVECTOR3 position = entry ? EntryWorldPosition(*entry) : D3DXVECTOR3(0, 0, 0);
    const bool turn = (entry && entry->m_Record.fSpinStep > 0.0f) || sprite->m_fSpinAngle != 0.0f;
    const D3DXMATRIX world = BillboardMatrix(camera, record.fSize, sprite->m_fSpinAngle, turn, position);
    device->SetTransform(D3DTS_WORLD, &world);
    // A frame past its grid would take a quad of the next grid, or one past the last.
    const int cell = std::min(std::max(sprite->m_nFrame, 0), frames - 1);
    // The cell is added to the grid's first quad: code 1 starts at quad 16, so cell 3 draws quad
    // 19.
    device->SetStreamSource(0, m_pQuads[kGridFirstQuad[record.nGridCode] + cell], 0, 24);
    const D3DMATERIAL9 material = MaterialOf(record.fColor);
    device->SetMaterial(&material);
    BindEntryTexture(entry, record.szTexture);
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);

    // The second texture is a further pass over the same quad with its own blending; world matrix,
    // stream and material carry over. An entry override replaces the texture in both passes.
    if (record.szTexture2[0] != '\0')
    {
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, record.bAlphaBlend2 ? TRUE : FALSE);
        device->SetRenderState(D3DRS_SRCBLEND, static_cast<DWORD>(record.nSrcBlend2));
        device->SetRenderState(D3DRS_DESTBLEND, static_cast<DWORD>(record.nDestBlend2));
        device->SetTextureStageState(0, D3DTSS_COLOROP, static_cast<DWORD>(record.nColorOp2));
        BindEntryTexture(entry, record.szTexture2);
        device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
    }
    device->LightEnable(2, FALSE);
    if (!record.bDepthWrite) device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
}

// Sets what all plain particles of a system share, so it runs once before a batch. The caller
// turns light 2 off afterwards.
void CEffectManager::SetBillboardParticleStates(const CParticleSystem* system)
{
    IDirect3DDevice9* device = GetDevice();
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetFVF(kQuadFvf);
    device->SetRenderState(D3DRS_ZENABLE, system->m_Record.bDepthTest ? TRUE : FALSE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, static_cast<DWORD>(system->m_Record.nSrcBlend));
    device->SetRenderState(D3DRS_DESTBLEND, static_cast<DWORD>(system->m_Record.nDestBlend));
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    // Particles always use this one quad: their animation frames are separate textures, not cells
    // of a grid.
    device->SetStreamSource(0, m_pQuads[kFullQuad], 0, 24);
    EnableEffectLight();
}

void CEffectManager::DrawParticleSystem(CParticleSystem* system)
{
    IDirect3DDevice9* device = GetDevice();
    if (!device) return;
    switch (system->m_Record.nParticleKind)
    {
    case PARTICLE_KIND_MESH:
        for (auto& particle : system->m_Particles)
            if (particle->m_pMesh) DrawMeshParticle(particle->m_pMesh->m_Record, particle.get());
        break;
    case PARTICLE_KIND_PLAIN:
    {
        SetBillboardParticleStates(system);
        // The slot bound last is handed from particle to particle to save repeated lookups and
        // binds; -1 means none is known yet.
        int slot = -1;
        for (auto& particle : system->m_Particles) slot = DrawBillboardParticle(system, particle.get(), slot);
        device->LightEnable(2, FALSE);
        break;
    }
    default: break;
    }
}

// Returns the slot to pass in for the next particle. In a system with one frame, only the first
// successful lookup is needed. With several frames each particle looks its name up, but binds only
// when the slot differs.
int CEffectManager::DrawBillboardParticle(CParticleSystem* system, CParticle* particle, int lastSlot)
{
    IDirect3DDevice9* device = GetDevice();
    const D3DMATERIAL9 material = MaterialOf(particle->m_fColor);
    device->SetMaterial(&material);
    const bool turn = system->m_pEntry && particle->m_fSpinAngle != 0.0f;
    const D3DXMATRIX world =
        BillboardMatrix(GetEffectCamera(), particle->m_fSize, particle->m_fSpinAngle, turn, particle->m_vPos);
    device->SetTransform(D3DTS_WORLD, &world);
    int slot = lastSlot;
    if (system->m_pEntry && system->m_pEntry->GetTextureOverride())
        device->SetTexture(0, system->m_pEntry->GetTextureOverride());
    else if (lastSlot == -1 || system->m_Record.nFrameCount != 1)
    {
        const int index = particle->m_nFrame;
        // A frame outside the name table counts as not found: nothing is bound, and the quad is
        // drawn with the current texture.
        const int found = index >= 0 && index < EFFECT_NAME_TABLE_SIZE
                              ? GetSpriteTexture(FieldName(system->m_Record.szNames[index]))
                              : -1;
        if (found >= 0 && found != lastSlot)
        {
            BindSlot(found);
            slot = found;
        }
    }
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
    return slot;
}

int CEffectManager::DrawPreviewParticle(CParticleSystem* system, CParticle* particle, int lastSlot, float scale,
                                        const D3DXMATRIX* model, const D3DXMATRIX* frame)
{
    // Without a model, or at scale 0, the particle is drawn at its own world position.
    if (!model || scale == 0.0f)
    {
        const int slot = DrawBillboardParticle(system, particle, lastSlot);
        return slot;
    }
    // Turn the particle's offset from its group's facing into the preview model's facing.
    const CConditionEffectGroup* group = system->m_pEntry ? system->m_pEntry->GetGroup() : nullptr;
    const D3DXVECTOR3 groupPos = group ? D3DXVECTOR3(group->m_mWorld._41, group->m_mWorld._42, group->m_mWorld._43)
                                       : D3DXVECTOR3(0, 0, 0);
    // The facing is the negated third row of the matrix. Without a group it is (0,0,-1), the value
    // an identity matrix would give.
    D3DXVECTOR3 from = group ? D3DXVECTOR3(-group->m_mWorld._31, -group->m_mWorld._32, -group->m_mWorld._33)
                             : D3DXVECTOR3(0, 0, -1);
    D3DXVECTOR3 to(-model->_31, -model->_32, -model->_33);
    D3DXVec3Normalize(&from, &from);
    D3DXVec3Normalize(&to, &to);
    D3DXVECTOR3 axis;
    D3DXVec3Cross(&axis, &from, &to);
    // Rounding can push the dot product of two unit vectors just past 1, where acos would return
    // NaN, hence the clamp.
    const float angle = std::acos(std::min(std::max(D3DXVec3Dot(&from, &to), -1.0f), 1.0f));
    D3DXMATRIX turn;
    // When the facings already agree, the cross product is close to zero and gives no axis to turn
    // about, so no turn is applied.
    if (D3DXVec3LengthSq(&axis) > 1e-12f)
        D3DXMatrixRotationAxis(&turn, &axis, angle);
    else
        D3DXMatrixIdentity(&turn);
    D3DXVECTOR3 offset = particle->m_vPos - groupPos, turned;
    D3DXVec3TransformCoord(&turned, &offset, &turn);
    // With a group at the origin, matching facings, a model at (10,0,0) and a scale of 2, a
    // particle at (1,0,0) lands at (12,0,0).
    D3DXVECTOR3 placed = D3DXVECTOR3(model->_41, model->_42, model->_43) + turned * scale;
    if (frame) D3DXVec3TransformCoord(&placed, &placed, frame);

    // DrawBillboardParticle reads position and size from the particle itself, so both are swapped
    // for this draw. They must be put back before returning, or the simulation would go on from
    // the preview's values.
    const D3DXVECTOR3 savedPos = particle->m_vPos;
    const float savedSize = particle->m_fSize;
    particle->m_vPos = placed;
    particle->m_fSize *= scale * 0.5f;
    const int slot = DrawBillboardParticle(system, particle, lastSlot);
    particle->m_vPos = savedPos;
    particle->m_fSize = savedSize;
    return slot;
}

void CEffectManager::DrawTrace(CTraceEffect* trace)
{
    for (auto& segment : trace->m_Segments)
        if (segment) DrawTraceSegment(segment.get());
}

void CEffectManager::DrawTraceSegment(CTraceSegment* segment)
{
    IDirect3DDevice9* device = GetDevice();
    const CTraceEffect* trace = segment->GetTrace();
    if (!device || trace->m_nInUse < 1) return;
    const TRACE_EFFECT_RECORD& record = trace->m_Record;
    const int index = trace->m_nTextureFrame;
    const int slot = index >= 0 && index < EFFECT_NAME_TABLE_SIZE ? GetSpriteTexture(FieldName(record.szTextures[index]))
                                                                   : -1;
    CRememberedBlend remembered(device);
    device->SetRenderState(D3DRS_ZENABLE, record.bDepthTest ? TRUE : FALSE);
    if (!record.bDepthWrite) device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    // With lighting off, the colour stored in each vertex is used directly, so it can vary along
    // the segment.
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, record.bAlphaBlend ? TRUE : FALSE);
    device->SetRenderState(D3DRS_SRCBLEND, static_cast<DWORD>(record.nSrcBlend));
    device->SetRenderState(D3DRS_DESTBLEND, static_cast<DWORD>(record.nDestBlend));
    device->SetTextureStageState(0, D3DTSS_COLOROP, static_cast<DWORD>(record.nColorOp));
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    // The identity matrix means the segment's vertices are taken as world coordinates.
    device->SetTransform(D3DTS_WORLD, &identity);
    device->SetFVF(kQuadFvf);
    if (slot >= 0)
    {
        if (trace->m_pEntry && trace->m_pEntry->GetTextureOverride())
            device->SetTexture(0, trace->m_pEntry->GetTextureOverride());
        else
            BindSlot(slot);
    }
    const float white[4] = {1, 1, 1, 1};
    const D3DMATERIAL9 material = MaterialOf(white);
    device->SetMaterial(&material);
    segment->Render(device);
    // Lighting and depth writing are outside what CRememberedBlend restores, so they are set back
    // here.
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    if (!record.bDepthWrite) device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
}

// Draws one part on its own, where the kind alone picks the cast; m_nPartKind must match the real
// type, since static_cast does not check it. For particles and traces the part is a single
// particle or segment, not the whole system or trace.
void CEffectManager::DrawDeferredPart(CEffectPart* part)
{
    IDirect3DDevice9* device = GetDevice();
    if (!device) return;
    switch (part->m_nPartKind)
    {
    case EFFECT_KIND_OBJECT: DrawObjectEffect(static_cast<CObjectEffect*>(part), 0, 255); break;
    case EFFECT_KIND_SPRITE: DrawSprite(static_cast<CSpriteEffect*>(part)); break;
    case EFFECT_KIND_PARTICLE:
    {
        auto* particle = static_cast<CParticle*>(part);
        CParticleSystem* system = particle->m_pSystem;
        if (system->m_Record.nParticleKind == PARTICLE_KIND_MESH)
        {
            if (particle->m_pMesh) DrawMeshParticle(particle->m_pMesh->m_Record, particle);
        }
        else if (system->m_Record.nParticleKind == PARTICLE_KIND_PLAIN)
        {
            CRememberedBlend remembered(device);
            SetBillboardParticleStates(system);
            if (!system->m_Record.bDepthWrite) device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
            // Passing -1 forces a texture lookup, because the part drawn before this one may have
            // bound something else.
            DrawBillboardParticle(system, particle, -1);
            if (!system->m_Record.bDepthWrite) device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
            device->LightEnable(2, FALSE);
        }
        break;
    }
    case EFFECT_KIND_TRACE: DrawTraceSegment(static_cast<CTraceSegment*>(part)); break;
    default: break;
    }
}

/*
 * Gives units their model, weapon mounts, device resources, state bits, dummies and links to other
 * units. A model change loads an effect set by number, and the set's mount matrices then supply
 * the offsets of the two weapon fire states. The shadow buffer and item effects follow the device
 * through the init, restore, invalidate and delete calls. Links store a client index and look the
 * unit up in g_pScene at each use.
 */
#include "world/Unit.h"

#include "data/InfoCache.h"
#include "data/RuleHelpers.h"
#include "engine/ConditionEffectSet.h"
#include "engine/EffectInstance.h"
#include "engine/ItemEffectList.h"
#include "faces/EngineServices.h"
#include "platform/ByteReader.h"
#include "platform/D3D9.h"
#include "platform/DebugOut.h"
#include "world/DropItem.h"
#include "world/EffectNode.h"
#include "world/Scene.h"

#include <cstdio>
#include <cstring>

namespace
{
// Copies the bytes because the offset need not suit the alignment of T. There is no bounds check:
// the caller must know that offset plus sizeof(T) lies inside the buffer.
template <typename T>
T ReadAt(const uint8_t* bytes, size_t offset)
{
    T value;
    std::memcpy(&value, bytes + offset, sizeof(T));
    return value;
}

// The view matrix maps world to eye space, so its inverse places an object at eye, with its z axis
// pointing away from at. The two points must differ and up must not be parallel to the line
// between them.
D3DXMATRIX InverseLookAtRH(const D3DXVECTOR3& eye, const D3DXVECTOR3& at, const D3DXVECTOR3& up)
{
    D3DXMATRIX view, world;
    D3DXMatrixLookAtRH(&view, &eye, &at, &up);
    D3DXMatrixInverse(&world, nullptr, &view);
    return world;
}

// The entries of the mount group that place the model's four mounts.
constexpr const char* kUnitMountEntries[4] = {"00000000.eff", "00000001.eff", "00000002.eff", "00000003.eff"};

// Member order and size must match SHADOW_FVF: 12 bytes of position, 4 of colour and 8 of texture
// coordinates make the 24 asserted below.
struct SHADOW_VERTEX
{
    D3DVECTOR Position;
    D3DCOLOR Colour;
    float U, V;
};
static_assert(sizeof(SHADOW_VERTEX) == 24);
constexpr DWORD SHADOW_FVF = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
} // namespace

// Releases the old buffer before creating a new one, so the reference is null after a failure. The
// four positions start at zero and stay so until WriteShadowQuad sets them.
HRESULT CreateShadowQuad(IDirect3DVertexBuffer9*& buffer)
{
    if (buffer) buffer->Release();
    buffer = nullptr;
    IDirect3DDevice9* device = GetAppDevice();
    if (!device || FAILED(device->CreateVertexBuffer(4 * sizeof(SHADOW_VERTEX), 0, SHADOW_FVF, D3DPOOL_MANAGED, &buffer,
                                                     nullptr)))
    {
        buffer = nullptr;
        AppReportResourceError(5);
        return E_FAIL;
    }
    void* data = nullptr;
    if (SUCCEEDED(buffer->Lock(0, 0, &data, 0)))
    {
        const SHADOW_VERTEX vertices[4] = {{{0, 0, 0}, 0xFFFFFFFF, 0.0f, 1.0f},
                                           {{0, 0, 0}, 0xFFFFFFFF, 0.0f, 0.0f},
                                           {{0, 0, 0}, 0xFFFFFFFF, 1.0f, 1.0f},
                                           {{0, 0, 0}, 0xFFFFFFFF, 1.0f, 0.0f}};
        std::memcpy(data, vertices, sizeof(vertices));
        buffer->Unlock();
    }
    return 0;
}

// Needs four corners in the order of the texture coordinates from CreateShadowQuad: (0,1), (0,0),
// (1,1), (1,0). Only positions are written; colour and coordinates keep their first values.
void WriteShadowQuad(IDirect3DVertexBuffer9* buffer, const D3DXVECTOR3* corners)
{
    void* data = nullptr;
    if (!buffer || FAILED(buffer->Lock(0, 0, &data, 0))) return;
    auto* vertices = static_cast<SHADOW_VERTEX*>(data);
    for (int i = 0; i < 4; ++i) vertices[i].Position = corners[i];
    buffer->Unlock();
}

// This and the accessors below use fixed byte offsets of Request. The last field starts at 36 and
// takes 4 bytes, so Request must hold at least 40.
uint16_t WEAPON_FIRE_STATE::GetAttackerIndex() const
{
    return ReadAt<uint16_t>(Request, 0);
}
uint16_t WEAPON_FIRE_STATE::GetTargetIndex() const
{
    return ReadAt<uint16_t>(Request, 10);
}
int16_t WEAPON_FIRE_STATE::GetSideRequest() const
{
    return ReadAt<int16_t>(Request, 16);
}
uint8_t WEAPON_FIRE_STATE::GetFireSlot() const
{
    return Request[22];
}
uint32_t WEAPON_FIRE_STATE::GetItemNumber() const
{
    return ReadAt<uint32_t>(Request, 28);
}
uint32_t WEAPON_FIRE_STATE::GetSkillNumber() const
{
    return ReadAt<uint32_t>(Request, 36);
}
void WEAPON_FIRE_STATE::SetSkillNumber(uint32_t number)
{
    std::memcpy(Request + 36, &number, sizeof(number));
}

// The order of the tests decides when several hex digits are set: 0x1010 gives 30, being above
// 4095, but 0x1001 gives 0 because the lowest digit is tested first. 0x0010 gives 10 and 0x0100
// gives 20.
int GetGearTypeOffsetOfKind(uint16_t unitKind)
{
    if (unitKind & 0x000F) return 0;
    if (unitKind > 4095) return 30;
    if (unitKind & 0x00F0) return 10;
    if (unitKind & 0x0F00) return 20;
    return 0;
}

// Unit base.

CUnitBase::CUnitBase()
{
    m_vWeaponAim = m_vForward;
    m_vWeaponUp = m_vUp;
    const D3DXVECTOR3 at = m_vWeaponEye + m_vWeaponAim;
    m_matWeapon = InverseLookAtRH(m_vWeaponEye, at, m_vWeaponUp);
    D3DXMatrixIdentity(&m_matWorld);
    for (D3DXMATRIX& mount : m_matMount) D3DXMatrixIdentity(&mount);
}

CUnitBase::~CUnitBase()
{
    delete m_pEffectSet;
    // The effects live in the application's effect list: they lose their owner and end there.
    auto release = [](CEffectInstance*& holder) {
        if (!holder) return;
        holder->m_pParent = nullptr;
        holder->m_bAlive = 0;
        holder->m_ppHolder = nullptr;
        holder = nullptr;
    };
    for (CEffectInstance*& holder : m_pEquipEffect) release(holder);
    release(m_pItemEffect);
    // Nor may any other effect that followed the unit keep its address.
    CSceneNode* list = GetAppWorldEffectNode();
    for (CSceneNode* node = list ? list->m_pChild : nullptr; node; node = node->m_pNext)
        if (node->m_pParent == this)
        {
            node->m_pParent = nullptr;
            node->m_bAlive = 0;
        }
}

// Returns 0 also when the named set cannot be loaded, and the old set is gone by then. Callers
// must therefore test m_pEffectSet, as UpdateModel does.
HRESULT CUnitBase::LoadEffectSet(const char* name)
{
    if (m_pEffectSet)
    {
        m_pEffectSet->InvalidateDeviceObjects();
        m_pEffectSet->DeleteDeviceObjects();
        delete m_pEffectSet;
        m_pEffectSet = nullptr;
    }
    auto* set = new CConditionEffectSet;
    if (!set->Load(name))
    {
        delete set;
        return 0;
    }
    m_pEffectSet = set;
    set->InitDeviceObjects();
    return set->RestoreDeviceObjects();
}

D3DXVECTOR3 CUnitBase::ModelPointToWorld(D3DXVECTOR3 local, bool mirrored) const
{
    if (mirrored) local.x = -local.x;
    D3DXVECTOR3 out;
    D3DXVec3TransformCoord(&out, &local, &m_matWorld);
    return out;
}

// The fourth row of a matrix holds its translation. Mount 0 gives the primary weapon's offset and
// mount 2 the secondary's; without an effect set the previous values stay.
void CUnitBase::UpdateMountMatrices()
{
    if (!m_pEffectSet) return;
    for (int i = 0; i < 4; ++i) m_matMount[i] = m_pEffectSet->GetEffectMatrix(BODYCON_SET_BODY, kUnitMountEntries[i]);
    m_PrimaryFire.vWeaponOffset = D3DXVECTOR3(m_matMount[0]._41, m_matMount[0]._42, m_matMount[0]._43);
    m_SecondaryFire.vWeaponOffset = D3DXVECTOR3(m_matMount[2]._41, m_matMount[2]._42, m_matMount[2]._43);
}

// Armed unit.

CUnit::CUnit()
{
    ClearParamFactor(m_ParamFactor);
    CUnit::InitDeviceObjects();
}

CUnit::~CUnit()
{
    CUnit::DeleteDeviceObjects();
    if (m_pShadowVB) m_pShadowVB->Release();
    m_pShadowVB = nullptr;
}

HRESULT CUnit::InitDeviceObjects()
{
    delete m_pItemEffects;
    m_pItemEffects = new CItemEffectList(this);
    m_pItemEffects->InitDeviceObjects();
    RemoveAllDummies();
    return 0;
}

HRESULT CUnit::RestoreDeviceObjects()
{
    if (FAILED(CreateShadowBuffer())) return E_FAIL;
    if (m_pItemEffects) m_pItemEffects->RestoreDeviceObjects();
    return 0;
}

// Dummies removed here do not come back with RestoreDeviceObjects; they need a new AddDummies.
HRESULT CUnit::InvalidateDeviceObjects()
{
    if (m_pShadowVB) m_pShadowVB->Release();
    m_pShadowVB = nullptr;
    if (m_pItemEffects) m_pItemEffects->InvalidateDeviceObjects();
    RemoveAllDummies();
    return 0;
}

HRESULT CUnit::DeleteDeviceObjects()
{
    if (m_pItemEffects)
    {
        m_pItemEffects->DeleteDeviceObjects();
        delete m_pItemEffects;
        m_pItemEffects = nullptr;
    }
    RemoveAllDummies();
    return 0;
}

void CUnit::CreatePointEffect(float, float, float) {}

int CUnit::IsInSight()
{
    return 1;
}

int CUnit::IsOccluded()
{
    return m_bOccluded;
}

int CUnit::GetGearTypeOffset()
{
    return 0;
}

UNIT_DRAW CUnit::GetDrawRecord() const
{
    UNIT_DRAW draw;
    draw.nType = m_nType;
    draw.nModelNumber = m_nModelNumber;
    draw.nPilotModel = m_nPilotModel;
    draw.fAnimTime = m_fAnimTime;
    draw.mWorld = m_matWorld;
    draw.nAlphaMode = m_nAlphaMode;
    draw.nAlpha = m_nAlpha;
    draw.bPos5Attribute = HasPos5ItemAttribute() != 0;
    draw.bInSight = m_bInSight;
    draw.nUnitState = m_nUnitState;
    draw.pShadowVB = m_pShadowVB;
    return draw;
}

// Gives 1 for dead, 0 for not dead and -1 for a state not listed, such as 9. As -1 is also true in
// a condition, callers must compare with 1.
int CUnit::IsDeadState() const
{
    switch (m_nUnitState)
    {
    case 2:
    case 3:
    case 7:
    case 8:
    case 14:
        return 1;
    case 0:
    case 1:
    case 4:
    case 5:
    case 6:
        return 0;
    default:
        return -1;
    }
}

float CUnit::GetAnimationTime() const
{
    return m_pEffectSet ? m_pEffectSet->GetPrimaryTime() : 0.0f;
}

float CUnit::GetAnimationLength() const
{
    return m_pEffectSet ? m_pEffectSet->GetPrimaryLength() : 0.0f;
}

int32_t CUnit::CalcModelNumber(int degree, int32_t effectNumber, uint16_t unitKind, int pilot)
{
    return GetUnitObjectNumber(degree, effectNumber, unitKind, pilot != 0);
}

// An unchanged number returns early, so new condition bits alone have no effect. The number is
// stored before loading, so a failed load is not repeated for the same number. A non-zero
// keepMounts also goes to CalcModelNumber as its pilot argument and leaves the old weapon offsets.
void CUnit::UpdateModel(int32_t effectNumber, uint16_t unitKind, uint32_t low, uint32_t high, int keepMounts)
{
    const int32_t number = CalcModelNumber(m_nDetail, effectNumber, unitKind, keepMounts);
    if (number == m_nModelNumber) return;
    m_nModelNumber = number;
    char name[16];
    std::snprintf(name, sizeof(name), "%08d", number);
    LoadEffectSet(name);
    if (!m_pEffectSet) return;
    m_pEffectSet->SetWorldMatrix(m_matWorld);
    m_pEffectSet->m_nPrimaryMask = MakeCondition(0x000007DC, 0x00103400);
    m_pEffectSet->ResetCondition(MakeCondition(low, high));
    if (!keepMounts) UpdateMountMatrices();
}

HRESULT CUnit::CreateShadowBuffer()
{
    return CreateShadowQuad(m_pShadowVB);
}

void CUnit::WriteShadowVertices(const D3DXVECTOR3* corners)
{
    WriteShadowQuad(m_pShadowVB, corners);
}

int32_t CUnit::SetStateFlag(int32_t bits, int on)
{
    if (on)
        m_nStateFlags |= bits;
    else
        m_nStateFlags &= ~bits;
    return m_nStateFlags;
}

int CUnit::GetToggleBit(int i) const
{
    return i >= 0 && i < 3 ? (m_nToggleBits >> i) & 1 : 0;
}

void CUnit::SetToggleBit(int i, int on)
{
    if (i < 0 || i >= 3) return;
    if (on)
        m_nToggleBits = static_cast<uint8_t>(m_nToggleBits | (1 << i));
    else
        m_nToggleBits = static_cast<uint8_t>(m_nToggleBits & ~(1 << i));
}

float CUnit::GetToggleTimer(int i) const
{
    return i >= 0 && i < 3 ? m_fToggleTimer[i] : 0.0f;
}

void CUnit::AddToggleTimer(int i, float seconds)
{
    if (i < 0 || i >= 3) return;
    // A negative value resets the timer instead of lowering it: from 2.0, adding 0.5 gives 2.5,
    // while -1 gives 0.
    m_fToggleTimer[i] = seconds < 0.0f ? 0.0f : m_fToggleTimer[i] + seconds;
}

void CUnit::ReleaseGuidedShots()
{
    if (!IsOtherGear() && m_nType != UNIT_TYPE_MONSTER) return;
    ForgetAsTarget(this, true);
}

// Dummies.

void CUnit::AddDummies(CUnit* owner, const uint8_t* body, size_t length)
{
    // u16 index, 2 bytes, u32 item number, i32 count, count x u32 unique numbers.
    orv::ByteReader reader(body, length);
    uint32_t itemNumber = 0;
    int32_t count = 0;
    if (!reader.skip(4) || !reader.read(itemNumber) || !reader.read(count)) return;
    if (count <= 0) return;
    // Checked before the loop because the reads inside it are not tested. Three dummies need 12
    // bytes after the 12 bytes of header.
    if (!reader.needRecords(static_cast<size_t>(count), sizeof(uint32_t)))
    {
        DbgOut("T_FC_BATTLE_DROP_DUMMY_OK: %d dummies do not fit in %zu bytes\n", count, length);
        return;
    }
    for (int32_t i = 0; i < count; ++i)
    {
        const uint32_t unique = reader.read<uint32_t>();
        if (FindDummy(unique)) continue;
        // This unit holds the new object, whatever owner is passed, and deletes it in RemoveDummy
        // or RemoveAllDummies.
        m_Dummies.push_back(new CDropItem(owner, static_cast<int32_t>(itemNumber), static_cast<int32_t>(unique)));
    }
}

void CUnit::RemoveDummy(uint32_t uniqueNumber)
{
    for (auto it = m_Dummies.begin(); it != m_Dummies.end(); ++it)
    {
        if (static_cast<uint32_t>((*it)->m_nItemKey) != uniqueNumber) continue;
        delete *it;
        m_Dummies.erase(it);
        // The erase invalidates the iterator, so the loop must end here; AddDummies admits a
        // number only once.
        return;
    }
}

void CUnit::RemoveAllDummies()
{
    for (CDropItem* dummy : m_Dummies) delete dummy;
    m_Dummies.clear();
}

CDropItem* CUnit::FindDummy(uint32_t uniqueNumber) const
{
    for (CDropItem* dummy : m_Dummies)
        if (static_cast<uint32_t>(dummy->m_nItemKey) == uniqueNumber) return dummy;
    return nullptr;
}

void CUnit::TickDummies()
{
    for (CDropItem* dummy : m_Dummies) dummy->Tick();
}

// Links.

CUnit* UNIT_LINK::Get() const
{
    // Looking up by index means that a unit the scene no longer finds gives null, not a stale
    // pointer.
    if (Index < 0 || !g_pScene) return nullptr;
    return g_pScene->FindUnit(Index);
}

void UNIT_LINK::Set(const CUnit* unit)
{
    Index = unit ? unit->GetClientIndex() : -1;
}

bool UNIT_LINK::Is(const CUnit* unit) const
{
    // Compares the unit found in the scene, not the index alone, so another object that shares the
    // index does not match.
    return unit && Index >= 0 && Get() == unit;
}

/*
 * Creates, ticks and ends a single placed effect. The constructors work out where the effect
 * stands and then call Init, which loads the effect set named after the number and hands it the
 * world matrix, so placing has to come first. Tick places the instance again, passes the matrix
 * on, advances the set and, once no group is running, lets IsHeldByOwner decide whether the
 * instance stays alive. A set that cannot be loaded leaves the pointer empty and the instance
 * marked as not alive.
 */
#include "engine/EffectInstance.h"

#include "faces/EngineServices.h"
#include "core/VectorMath.h"
#include "data/InfoCache.h"
#include "data/InfoRecords.h"
#include "data/ItemStore.h"
#include "engine/ConditionEffectSet.h"
#include "engine/D3DCamera.h"
#include "engine/EffectWorld.h"

#include <cstdio>

namespace
{
// The item's effect number is the word at bytes 224-227 of its record.
int32_t GetItemEffectNumber(const ITEM_INFO& info)
{
    return static_cast<int32_t>(info.ImageNum);
}
} // namespace

CEffectInstance::CEffectInstance(CSceneNode* owner, int32_t effectNumber, float x, float y, float z, int32_t tag)
    : CSceneNode(owner), m_vOffset(x, y, z)
{
    EFFECT_OWNER facts;
    const bool known = owner && QueryEffectOwner(owner, facts);
    if (!owner)
        m_vPos = D3DXVECTOR3(x, y, z);
    else if (effectNumber == EFFECT_AIM_BEAM || effectNumber == EFFECT_MOUNT_BEAM)
    {
        // For the two beams x, y and z are a world position, not an offset. The direction runs
        // from the aim point to that position, so the matrix turns local +z towards the aim point.
        m_vPos = D3DXVECTOR3(x, y, z);
        m_vDir = m_vPos - facts.vAimPoint;
        m_vUp = facts.vUp;
        m_vOffset = m_vDir;
    }
    else
    {
        // x counts along the owner's side and z along its forward axis. y is left out here and
        // serves only as the absolute height below.
        m_vPos = facts.vPos + facts.vSide * x + facts.vForward * z;
        m_vDir = facts.vForward;
        if (effectNumber == EFFECT_ABSOLUTE_HEIGHT) m_vPos.y = y;
    }
    m_nEffectNumber = effectNumber;
    // Has to precede RebuildMatrix, or the matrix would keep the height from before the drop.
    if (owner && effectNumber == EFFECT_ON_GROUND) DropOntoGround();
    RebuildMatrix();
    Init(effectNumber, true);
    if (m_pEffectSet && known && facts.nUnitType == EFFECT_OWNER_OWN_CRAFT) m_pEffectSet->SetListener(tag);
}

CEffectInstance::CEffectInstance(const CD3DCamera* attached, int32_t effectNumber, float forward, float side,
                                 float up)
    : m_pAttached(attached), m_fForwardOffset(forward), m_fSideOffset(side), m_fUpOffset(up)
{
    // Set before placing, because PlaceFromCamera tests the number for the tilted effects.
    m_nEffectNumber = effectNumber;
    PlaceFromCamera();
    Init(effectNumber, true);
}

CEffectInstance::CEffectInstance(int32_t effectNumber, float x, float y, float z, float fallSpeed, float dirX,
                                 float dirY, float dirZ)
    : m_vPos(x, y, z), m_vDir(dirX, dirY, dirZ), m_fFallSpeed(fallSpeed)
{
    const D3DXVECTOR3 side(1, 0, 0);
    // Up is made perpendicular to the direction: falling along (0, -1, 0) gives (0, 0, -1). The
    // direction must not run along x, where the cross product has no length.
    D3DXVec3Cross(&m_vUp, &side, &m_vDir);
    D3DXVec3Normalize(&m_vUp, &m_vUp);
    m_nEffectNumber = effectNumber;
    RebuildMatrix();
    Init(effectNumber, true);
}

CEffectInstance::CEffectInstance(int32_t effectNumber, float x, float y, float z)
    : CEffectInstance(effectNumber, x, y, z, 0.0f, 0.0f, 0.0f, 1.0f)
{
}

CEffectInstance::CEffectInstance(const D3DXMATRIX* followed, int32_t effectNumber) : m_pFollowed(followed)
{
    m_nEffectNumber = effectNumber;
    // Numbers from 7200000 to 7299999 start with condition 4, the others with 0.
    m_nCondition = effectNumber / 100000 == 72 ? 4 : 0;
    if (followed) PlaceFromMatrix();
    // The condition is remembered but not applied to the set here, unlike in the other
    // constructors.
    Init(effectNumber, false);
}

CEffectInstance::~CEffectInstance()
{
    // The holder's pointer is cleared only if it still points here; by now it may refer to another
    // instance, which must keep its place.
    if (m_ppHolder && *m_ppHolder == this) *m_ppHolder = nullptr;
    if (m_pEffectSet)
    {
        m_pEffectSet->InvalidateDeviceObjects();
        m_pEffectSet->DeleteDeviceObjects();
    }
}

void CEffectInstance::Init(int32_t effectNumber, bool applyCondition)
{
    m_nType = UNIT_TYPE_EFFECT_INSTANCE;
    char name[16];
    // Pads to eight digits: 7100123 becomes 07100123. Even the longest 32-bit number fits the
    // buffer.
    std::snprintf(name, sizeof(name), "%08d", effectNumber);
    SetEffect(name);
    if (!m_pEffectSet)
    {
        m_bAlive = 0;
        return;
    }
    m_pEffectSet->SetWorldMatrix(m_mWorld);
    if (applyCondition) m_pEffectSet->SetCondition(m_nCondition);
}

void CEffectInstance::SetEffect(const char* name)
{
    // The old set is released before the new one is loaded, so a failed load leaves no set at all
    // rather than the previous one.
    if (m_pEffectSet)
    {
        m_pEffectSet->InvalidateDeviceObjects();
        m_pEffectSet->DeleteDeviceObjects();
        m_pEffectSet.reset();
    }
    auto set = std::make_unique<CConditionEffectSet>();
    if (!set->Load(name)) return;
    // The set is taken over only after its device objects are initialised and restored, in that
    // order.
    set->InitDeviceObjects();
    set->RestoreDeviceObjects();
    m_pEffectSet = std::move(set);
}

// Needs a direction with some length that is not parallel to up. The matrix's third row ends up
// opposite to m_vDir, which is why code reading a direction back from a matrix negates that row.
void CEffectInstance::RebuildMatrix()
{
    const D3DXVECTOR3 at = m_vPos + m_vDir;
    D3DXMATRIX look;
    D3DXMatrixLookAtRH(&look, &m_vPos, &at, &m_vUp);
    D3DXMatrixInverse(&m_mWorld, nullptr, &look);
}

void CEffectInstance::SetPlacement(const D3DXVECTOR3& position, const D3DXVECTOR3& direction, const D3DXVECTOR3& up)
{
    m_vPos = position;
    m_vDir = Normalized(direction);
    m_vUp = Normalized(up);
    RebuildMatrix();
}

void CEffectInstance::SetBodyCondition(uint64_t mask)
{
    // The mask is remembered even without a set.
    m_nCondition = mask;
    if (m_pEffectSet) m_pEffectSet->SetCondition(mask);
}

void CEffectInstance::SetBodyConditionRestart(uint64_t mask)
{
    m_nCondition = mask;
    if (m_pEffectSet) m_pEffectSet->SetConditionRestart(mask);
}

void CEffectInstance::Tick()
{
    const float elapsed = GetAppFrameElapsedTime();
    // A frozen instance keeps its last matrix, but its set is still ticked below.
    if (m_nFrozen == 0) Place(elapsed);
    if (!m_pEffectSet)
    {
        m_bAlive = 0;
        return;
    }
    m_pEffectSet->SetWorldMatrix(m_mWorld);
    // This effect follows the camera, but its set is not advanced, so it cannot run out here.
    if (m_nEffectNumber == EFFECT_CAMERA_TILTED_STILL) return;
    m_pEffectSet->Tick(elapsed);
    // Asked again on each tick after the groups have stopped, so a held instance ends as soon as
    // its owner lets go.
    if (!m_pEffectSet->IsAnyGroupRunning()) m_bAlive = IsHeldByOwner() ? 1 : 0;
}

bool CEffectInstance::IsOwnedBy(const EFFECT_OWNER& owner, int holder) const
{
    return owner.GetHolder(static_cast<EFFECT_HOLDER>(holder)) == this;
}

// The number's leading digits choose the rule, and the narrower ranges 71 and 72 are tested before
// the general one for 7. Without a parent, or with one that cannot be queried, the answer is no.
bool CEffectInstance::IsHeldByOwner()
{
    EFFECT_OWNER owner;
    if (!m_pParent || !QueryEffectOwner(m_pParent, owner)) return false;
    const int32_t n = m_nEffectNumber;
    if (n / 1000000 == 7 && n / 100000 == 71)
    {
        // Maps the effect back to its item: 7100123 looks up item 7000123.
        const ITEM_INFO* info = FindItemInfo(n - 100000);
        return info && info->Kind <= 7 && IsOwnedBy(owner, EFFECT_HOLDER_PRIMARY_WEAPON);
    }
    if (n / 100000 == 72)
    {
        // Here the item lies higher: 7200123 looks up item 7900123. The item's kind then decides
        // which weapon holder must contain this instance.
        const ITEM_INFO* info = FindItemInfo(n + 700000);
        if (!info) return false;
        EFFECT_HOLDER holder;
        if (info->Kind >= 8 && info->Kind <= 11)
            holder = EFFECT_HOLDER_SECONDARY_WEAPON;
        else if (info->Kind >= 12 && info->Kind <= 15)
            holder = EFFECT_HOLDER_SPECIAL_WEAPON;
        else
            return false;
        if (!IsOwnedBy(owner, holder)) return false;
        *owner.ppHolders[holder] = nullptr; // the instance ends on the next tick
        return true;
    }
    if (n / 1000000 == 7)
    {
        // The own craft is checked through the item store and its holders. For other craft the
        // equipped item numbers are compared with the effect number instead.
        if (owner.nUnitType == EFFECT_OWNER_OWN_CRAFT)
        {
            auto held = [&](int position, EFFECT_HOLDER holder)
            { return g_pItemStore && g_pItemStore->GetItemAtPosition(position) && IsOwnedBy(owner, holder); };
            return held(6, EFFECT_HOLDER_POSITION6) || held(0, EFFECT_HOLDER_POSITION0) ||
                   held(7, EFFECT_HOLDER_POSITION7);
        }
        auto effectOf = [&](int position) -> int32_t
        {
            const ITEM_INFO* info = FindItemInfo(owner.nEquipItems[position]);
            // An empty position or an unknown item gives -1, which no effect number in this range
            // can equal.
            return owner.nEquipItems[position] && info ? GetItemEffectNumber(*info) : -1;
        };
        // Position 10 takes precedence over position 0 whenever it is filled, even if its item is
        // unknown.
        const int32_t badge = owner.nEquipItems[10] ? effectOf(10) : effectOf(0);
        return n == effectOf(6) || (badge >= 0 && n == 500000 + badge) || n == effectOf(7);
    }
    if (n / 10000000 == 1)
    {
        // The sixth digit from the right picks the holder: 10200123 leaves 200123, which gives 2,
        // the auxiliary weapon.
        switch ((n % 1000000) / 100000)
        {
        case 1: return IsOwnedBy(owner, EFFECT_HOLDER_PRIMARY_WEAPON);
        case 2: return IsOwnedBy(owner, EFFECT_HOLDER_AUXILIARY_WEAPON);
        case 3: return IsOwnedBy(owner, EFFECT_HOLDER_SECONDARY_WEAPON);
        case 4: return IsOwnedBy(owner, EFFECT_HOLDER_SPECIAL_WEAPON);
        default: return false;
        }
    }
    return false;
}

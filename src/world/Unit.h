#pragma once
// Every moving thing of the field with a body: CUnitBase holds the place, the orientation, the
// world matrix and the condition effect set (the model and its animations); CUnit is the armed
// unit on top of it (the own craft, other players' craft, monsters) with its unit state, body
// condition, equipment effects, weapon fire states, parameter block, shadow and dummies.

#include "data/ParamFactor.h"
#include "core/SceneNode.h"
#include "engine/UnitDraw.h"
#include "platform/D3DXMath.h"

#include <cstdint>
#include <cstring>
#include <vector>

class CConditionEffectSet;
class CDropItem;
class CEffectInstance;
class CItemEffectList;
class IDirect3DVertexBuffer9;
struct ITEM_INFO;

// Unit states (m_nUnitState).
enum UNIT_STATE : int32_t
{
    UNIT_STATE_NORMAL = 0,
    UNIT_STATE_CINEMA = 1,
    UNIT_STATE_DYING = 2,
    UNIT_STATE_DEAD = 3,
    UNIT_STATE_LANDING = 4,
    UNIT_STATE_LANDED = 5,
    UNIT_STATE_TAKING_OFF = 6,
    UNIT_STATE_EXPLODING = 7,
    UNIT_STATE_REMOVE = 8,
    UNIT_STATE_FUEL_OUT_GROUND = 9,
    UNIT_STATE_FUEL_FALLEN = 14,
    UNIT_STATE_DISSOLVING = 15,
};

// The states in which a unit may be aimed at and hit.
constexpr bool IsLiveUnitState(int32_t state)
{
    return state == UNIT_STATE_NORMAL || state == UNIT_STATE_LANDING || state == UNIT_STATE_LANDED ||
           state == UNIT_STATE_TAKING_OFF;
}

// Body-condition bits (low word unless said).
constexpr uint32_t BODYCON_DERIVED = 0x2;      // reported while any of the two masks below is set
constexpr uint32_t BODYCON_DERIVED_LOW = 0x780;
constexpr uint32_t BODYCON_DERIVED_HIGH = 0x3400;
constexpr uint32_t BODYCON_LANDED = 0x4;
constexpr uint32_t BODYCON_DEAD = 0x8;
constexpr uint32_t BODYCON_SET_BODY = 0x20; // the group whose entries are the model's mounts
constexpr uint32_t BODYCON_LANDING = 0x40;
constexpr uint32_t BODYCON_EXPLOSION = 0x1000;
constexpr uint32_t BODYCON_EXCLUSIVE_LOW = 0x17DE;
constexpr uint32_t BODYCON_EXCLUSIVE_HIGH = 0x73C00;
constexpr uint32_t BODYCON_KEPT_LOW = 0x1000; // kept when other exclusive bits replace them
constexpr uint32_t BODYCON_KEPT_HIGH = 0x800;
constexpr uint32_t BODYCON_DAMAGE_LOW = 0xE800;
// The thrust the craft shows (the derived low bits).
constexpr uint32_t BODYCON_BRAKE = 0x80;
constexpr uint32_t BODYCON_CRUISE = 0x100;
constexpr uint32_t BODYCON_BOOSTER = 0x200;
constexpr uint32_t BODYCON_BOOSTER_ENDING = 0x400;
// The smoke of the three damage levels, lightest first.
inline constexpr uint32_t BODYCON_DAMAGE_LEVELS[3] = {0x2000, 0x4000, 0x8000};
constexpr uint32_t BODYCON_TAKING_OFF_HIGH = 0x800; // high word

// Condition of a weapon's mount effect: out of shots.
constexpr uint32_t WEAPON_CONDITION_EMPTY = 0x10;

// A position times this is its scene grid cell (cells of 120 units).
constexpr float UNIT_GRID_SCALE = 0.008333334f;
// The effect a unit shows at the point it marks.
constexpr int32_t UNIT_POINT_EFFECT = 1100050;
// An A-gear (gear type index 2) carrying a position-5 item shows this item's effect beside it.
constexpr int GEAR_TYPE_INDEX_A = 2;
constexpr int32_t POS5_COMPANION_ITEM = 7023980;

// A position or direction as the unit messages carry it: three whole numbers.
inline D3DXVECTOR3 UnitVectorOf(const int16_t (&v)[3])
{
    return D3DXVECTOR3(v[0], v[1], v[2]);
}
// The same, read from the message bytes at that place.
inline D3DXVECTOR3 ReadUnitVector(const uint8_t* at)
{
    int16_t v[3];
    std::memcpy(v, at, sizeof(v));
    return UnitVectorOf(v);
}

// Unit state-flag bits (CUnit::m_nStateFlags).
constexpr int32_t UNIT_FLAG_DUEL = 0x1;
constexpr int32_t UNIT_FLAG_FORMATION = 0x2;
constexpr int32_t UNIT_FLAG_GUILD_WAR = 0x4;
constexpr int32_t UNIT_FLAG_OTHER_NATION = 0x8;
constexpr int32_t UNIT_FLAG_MONSTER = 0x10;

constexpr uint64_t MakeCondition(uint32_t low, uint32_t high)
{
    return (uint64_t(high) << 32) | low;
}
constexpr uint32_t ConditionLow(uint64_t c)
{
    return static_cast<uint32_t>(c);
}
constexpr uint32_t ConditionHigh(uint64_t c)
{
    return static_cast<uint32_t>(c >> 32);
}

// The fire of one weapon: the last attack report for it and the burst in progress. Zeroed when
// the weapon of its position changes.
struct WEAPON_FIRE_STATE
{
    uint8_t Request[40]; // the first 40 bytes of the last T_FC_BATTLE_ATTACK_OK body
    int32_t bFiring;
    float fReload;   // seconds until the next burst may start
    int32_t nSide;   // side 0 or 1 of alternating weapons
    float fInterval; // seconds until the next shot of the burst
    uint8_t nBurstLeft;
    uint8_t nShotsLeft;
    D3DXVECTOR3 vWeaponOffset;
    D3DXVECTOR3 vMuzzleOffset; // primary only
    float fRange;              // guided shots of the first kind
    float fSpeed;              // guided shots

    uint16_t GetAttackerIndex() const;
    uint16_t GetTargetIndex() const;
    int16_t GetSideRequest() const;
    uint8_t GetFireSlot() const; // 1..100 primary, 101..200 secondary
    uint32_t GetItemNumber() const;
    uint32_t GetSkillNumber() const;
    void SetSkillNumber(uint32_t number);
};

constexpr size_t ATTACK_REPORT_SIZE = 40;

// Kinds of equipment effects.
enum EQUIP_EFFECT_KIND : int
{
    EQUIP_PRIMARY = 0,       // primary A (mount 1) and B (mount 2)
    EQUIP_PRIMARY_EXTRA = 1, // given number, mount 0
    EQUIP_SECONDARY = 2,     // secondary A (mount 3) and B (mount 4), kinds 8-11
    EQUIP_SECONDARY_SINGLE = 3,
    EQUIP_BODY = 4,
    EQUIP_ACCESSORY_A = 6,
    EQUIP_ENGINE = 7,
    EQUIP_ACCESSORY_B = 8,
    EQUIP_MARK = 9,
};

// The holders of the equipment effects; the effects live in the application's effect list.
enum EQUIP_HOLDER : int
{
    HOLDER_PRIMARY_A,
    HOLDER_PRIMARY_B,
    HOLDER_PRIMARY_EXTRA,
    HOLDER_SECONDARY_A,
    HOLDER_SECONDARY_B,
    HOLDER_SECONDARY_SINGLE,
    HOLDER_BODY,
    HOLDER_ACCESSORY_A,
    HOLDER_ENGINE,
    HOLDER_ACCESSORY_B,
    HOLDER_MARK,
    HOLDER_COUNT,
};

class CUnitBase : public CSceneNode
{
public:
    CUnitBase();
    ~CUnitBase() override;

    // Replaces the effect set by the one stored under the 8-digit name: the restore result, or
    // 0 (and no set) when it does not load.
    HRESULT LoadEffectSet(const char* name);
    // The four mount matrices and the two weapon offsets from the set's mount group.
    void UpdateMountMatrices();
    // A point of the model in the world, or its mirror across the model's centre plane.
    D3DXVECTOR3 ModelPointToWorld(D3DXVECTOR3 local, bool mirrored = false) const;

    D3DXVECTOR3 m_vPos{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 m_vServerPos{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 m_vUp{0.0f, 1.0f, 0.0f};
    D3DXVECTOR3 m_vForward{1.0f, 0.0f, 1.0f};
    D3DXVECTOR3 m_vSide{1.0f, 0.0f, 0.0f};
    // Primary point, primary muzzle (A gear), mirrored primary, secondary (monsters: attack
    // effect point), mirrored secondary.
    D3DXVECTOR3 m_vWeaponPoint[5]{};
    int32_t m_bShadow = 0;
    D3DXVECTOR3 m_vShadowCorner[4]{};
    D3DXVECTOR3 m_vTurn{0.0f, 0.0f, 0.0f};
    int32_t m_nScreenX = 0;
    int32_t m_nScreenY = 0;
    int32_t m_nScreenZ = 0;
    float m_fCameraDistance = 0.0f;
    float m_fRadius = 0.0f;
    CSceneNode* m_pChildNode = nullptr; // made and owned by the derived class
    CSceneNode* m_pLabelNode = nullptr; // holds the name label; made and owned by the derived class
    int32_t m_nUnitState = UNIT_STATE_NORMAL;
    float m_fAnimTime = 0.0f;
    D3DXMATRIX m_matWorld{};
    int32_t m_bUnderWater = 0;
    int32_t m_nDetail = 0; // 2 near, 0 far
    int32_t m_bDetail = 0;
    CConditionEffectSet* m_pEffectSet = nullptr; // owned
    CEffectInstance* m_pEquipEffect[HOLDER_COUNT] = {};
    CEffectInstance* m_pItemEffect = nullptr;
    WEAPON_FIRE_STATE m_PrimaryFire{};
    WEAPON_FIRE_STATE m_SecondaryFire{};
    D3DXMATRIX m_matWeapon{};
    D3DXVECTOR3 m_vWeaponEye{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 m_vWeaponAim{};
    D3DXVECTOR3 m_vWeaponUp{};
    D3DXMATRIX m_matMount[4]{};
};

class CUnit : public CUnitBase
{
public:
    CUnit();
    ~CUnit() override;

    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;

    virtual void CreatePointEffect(float x, float y, float z);
    virtual void FireWeapon(WEAPON_FIRE_STATE& state, int newRequest, const ITEM_INFO* weapon,
                            const ITEM_INFO* appearance);
    virtual int IsInSight();
    virtual int IsOccluded();
    virtual int GetGearTypeOffset();

    // The client index of the unit (the own craft's, another craft's, a monster's), its unit
    // kind (craft only) and its equipment record entry (other craft only); 0 where it has none.
    virtual uint16_t GetClientIndex() const { return 0; }
    virtual uint16_t GetUnitKind() const { return 0; }
    virtual uint32_t GetEquipmentEntry(int) const { return 0; }
    int IsDeadState() const;
    // What the model sets draw of the unit now.
    UNIT_DRAW GetDrawRecord() const;
    int32_t SetUnitState(int32_t state) { return m_nUnitState = state; }

    // Body condition.
    uint64_t GetBodyCondition() const;
    int SetConditionEffect(uint32_t low, uint32_t high, int on);
    void ApplyBodyCondition(uint32_t low, uint32_t high);
    void ApplyDamageBits(uint32_t low, uint32_t high);
    void ChangeBodyCondition(uint32_t low, uint32_t high);
    void SetBodyCondition(uint32_t low, uint32_t high);
    void RestartBodyCondition(uint32_t low, uint32_t high);
    // Replaces the movement bits by those given; the wreck bit and high 0x800 stay when set.
    void SetMovementCondition(uint32_t low, uint32_t high);
    float GetAnimationTime() const;
    float GetAnimationLength() const;

    // Models: loads the set of the model number the rule gives, unless it is the one loaded.
    void UpdateModel(int32_t effectNumber, uint16_t unitKind, uint32_t low, uint32_t high, int keepMounts);
    static int32_t CalcModelNumber(int degree, int32_t effectNumber, uint16_t unitKind, int pilot);
    HRESULT CreateShadowBuffer();
    // The four vertex positions of the shadow quad, in drawing order.
    void WriteShadowVertices(const D3DXVECTOR3* corners);

    // Equipment effects.
    void CreateEquipEffect(int kind, int32_t effectNumber, int onFoot);
    void RemoveEquipEffect(int kind);
    void RemoveAllEquipEffects();
    // Marks the unit's attached effects (the equipment holders and the item effect) dead.
    void KillAttachedEffects();
    void SetEffectCondition(int kind, CEffectInstance* effect, uint32_t low, uint32_t high);
    void SetAccessoryCondition(int kind, uint32_t low, uint32_t high);
    void SetEquipEffectsFlag(int32_t value);
    void SetItemEffect(const ITEM_INFO* item, int index);
    void RemoveItemEffect();
    void UpdatePrimaryWeaponEffects(const ITEM_INFO* weapon, const ITEM_INFO* appearance);
    void UpdateSecondaryWeaponEffects(const ITEM_INFO* weapon, const ITEM_INFO* appearance);
    int HasPos5ItemAttribute() const;

    int32_t SetStateFlag(int32_t bits, int on);
    int TestStateFlag(int32_t bits) const { return (m_nStateFlags & bits) != 0; }
    void SetAlpha(uint8_t mode, int32_t alpha)
    {
        m_nAlphaMode = mode;
        m_nAlpha = alpha;
    }
    int GetToggleBit(int i) const;
    void SetToggleBit(int i, int on);
    float GetToggleTimer(int i) const;
    void AddToggleTimer(int i, float seconds);
    void SetWeaponAim(float x, float y, float z) { m_vWeaponAim = D3DXVECTOR3(x, y, z); }
    void ReleaseGuidedShots();

    // Dummies.
    void AddDummies(CUnit* owner, const uint8_t* body, size_t length);
    void RemoveDummy(uint32_t uniqueNumber);
    void RemoveAllDummies();
    CDropItem* FindDummy(uint32_t uniqueNumber) const;
    void TickDummies();
    int GetDummyCount() const { return static_cast<int>(m_Dummies.size()); }

    // Weapon fire (WeaponFire.cpp).
    void OnAttack(const uint8_t* report, size_t length);
    void CreateWeaponFire(WEAPON_FIRE_STATE& state, const ITEM_INFO* weapon, const ITEM_INFO* appearance);
    static float GetBurstShotInterval(int shotType);
    static int CalcBurstCount(const ITEM_INFO& weapon, const PARAM_FACTOR& block);
    static int CalcShotCount(const ITEM_INFO& weapon, const PARAM_FACTOR& block);
    void SetPrimaryMountCondition(uint32_t low, uint32_t high);
    void SetAlternateMountCondition(uint32_t low, uint32_t high, int side);
    void ChangeWeaponBodyCondition(uint32_t low, uint32_t high, int firstHolder);

    // Skill effects shown on any unit (other craft: invisibility).
    void ShowSkillEffect(int32_t skillNumber);
    void EndSkillEffect(int32_t skillNumber);

    PARAM_FACTOR m_ParamFactor{};
    IDirect3DVertexBuffer9* m_pShadowVB = nullptr;
    std::vector<CDropItem*> m_Dummies; // owned
    CItemEffectList* m_pItemEffects = nullptr;
    int32_t m_nAlpha = 255;
    uint8_t m_nAlphaMode = 0;
    uint16_t m_nLockOnIndex = 0;
    int32_t m_nModelNumber = 0;
    int32_t m_nPilotModel = 0;
    int32_t m_nStateFlags = 0;
    uint8_t m_nToggleBits = 0;
    float m_fToggleTimer[3] = {};
    int32_t m_bInSight = 1;
    int32_t m_bOccluded = 0;
    float m_fSightTimer = 0.0f;
    uint8_t m_byDetailLevel = 0; // monsters: 0..5 by camera distance
    int32_t m_bShieldOn = 0;     // the shield weapon is switched on; shots stop 15 units short
    int32_t m_bHitReaction = 0;  // set with its timer by the battle handlers when the unit is hit
    float m_fHitReactionTimer = 1.0f;

protected:
    CEffectInstance* CreateAttachedEffect(int holder, int32_t effectNumber, int mountIndex);
    void ApplyEngineCondition(uint32_t low, uint32_t high, bool restart);
    void HoldEffect(int holder, CEffectInstance* effect);
    void DropEffect(int holder);
    CEffectInstance*& HolderOf(int holder) { return m_pEquipEffect[holder]; }
    bool IsMyGear() const { return m_nType == UNIT_TYPE_MY_GEAR; }
    bool IsOtherGear() const { return m_nType == UNIT_TYPE_OTHER_GEAR || m_nType == UNIT_TYPE_GAME_MASTER; }
};

// The gear-type offset of a unit kind: 0, 10, 20 or 30 for B, M, A and I.
int GetGearTypeOffsetOfKind(uint16_t unitKind);

// The 4-vertex shadow quad (white, texture corners in drawing order) made anew on the device; a
// failure reports the resource error and leaves none. The corners go in drawing order.
HRESULT CreateShadowQuad(IDirect3DVertexBuffer9*& buffer);
void WriteShadowQuad(IDirect3DVertexBuffer9* buffer, const D3DXVECTOR3* corners);

// A free effect that follows a transform holder, with its body condition; added to the
// application's effect list. Null when the list refuses it.
CEffectInstance* AttachEffectToUnit(const D3DXMATRIX* transform, int32_t effectNumber, uint32_t low,
                                    uint32_t high);

// A unit named by its client index, looked up again each time it is needed: the scene may delete
// the unit while the holder still names it.
struct UNIT_LINK
{
    int32_t Index = -1; // -1: none

    CUnit* Get() const;
    void Set(const CUnit* unit);
    void Clear() { Index = -1; }
    bool IsSet() const { return Index >= 0; }
    bool Is(const CUnit* unit) const;
};

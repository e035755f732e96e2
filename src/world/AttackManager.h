#pragma once
// The weapon-use object of one equipped weapon of the own craft: it turns trigger time into
// shots through the overheat, warm-up, re-attack and burst timers, keeps the weapon's target list,
// its ammunition, its shield or decoy toggle and the mines it laid, and sends the attack requests.

#include "platform/D3DXMath.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

class CItem;
class CMine;
class CMonsterUnit;
class CUnit;
struct ITEM_INFO;
struct PARAM_FACTOR;

// The fire slots sent with the attacks: the primary weapon's and the secondary weapon's.
constexpr uint8_t FIRE_SLOT_PRIMARY = 1;
constexpr uint8_t FIRE_SLOT_SECONDARY = 101;

class CAttackManager
{
public:
    CAttackManager(CItem* item, const PARAM_FACTOR* factors, float heatReserve, int overheated);
    virtual ~CAttackManager();

    void Tick(float elapsed, int trigger);
    bool HasAmmo() const;
    void SetBulletCount(int count);
    // The body of a bullet-reload message: u16 count, 2 bytes, byte reload kind.
    void OnBulletReloaded(const uint8_t* body, size_t length);
    void StopToggle();
    void AddMine(CMine* mine);
    void RemoveMine(const CMine* mine);
    void SendAttack(const D3DXVECTOR3& aim, uint16_t targetIndex, uint32_t dummyKey, int16_t offsetX,
                    uint32_t skillNumber);
    CItem* GetItem() const { return m_pItem; }
    float GetPierceRate(int primary) const;
    float GetBasePierceRate() const;
    float GetRareParamRate(int paramKind) const;
    float GetEnchantPierceRatePrimary() const;
    float GetEnchantPierceRateSecondary() const;
    void SetWeaponCondition(uint32_t low, uint32_t high);

    // Target selection.
    void UpdateTargets();
    bool IsSecondaryTarget(const CUnit& unit);
    bool IsOutsideSafeZone(float x, float y, float z) const;
    void KeepCurrentTarget(int freePlaces, uint16_t clientIndex);
    void MoveCurrentTargetFirst();
    void SortCandidates();
    void RemoveTarget(uint16_t clientIndex);
    static void ReleaseGuidedShots();
    // Before the weapon leaves its slot: the own shots it fired fly on with the plain definition of
    // its item, as the record they read each frame is the item's own and goes with the item.
    void HandOverShotsInFlight() const;

    // Weapon values from the item template and the craft's factors.
    const ITEM_INFO* Record() const;
    bool IsPrimary() const;
    float OverheatTime() const;
    float ReattackTime() const;
    float ShotGap() const;
    float WarmUpTime() const;
    int ShotCount() const;
    int MaxTargets() const;
    int MaxMines() const;
    uint16_t MineSpread() const;

    std::vector<uint32_t> m_Targets;
    struct MINE_LIST
    {
        std::vector<CMine*> Mines; // not owned: the scene's weapon objects own them
        int Maximum = 0;
    };
    std::unique_ptr<MINE_LIST> m_pMines;
    CItem* m_pItem = nullptr; // the weapon in the item store; not owned
    const PARAM_FACTOR* m_pFactors = nullptr;
    int32_t m_bOverheated = 0;
    float m_fHeatReserve = 0.0f;
    float m_fReattackTimer = 0.0f;
    float m_fWarmUp = 0.0f;
    float m_fShotInterval = 0.0f;
    int32_t m_nBurstLeft = 0;
    uint8_t m_byFireMode = FIRE_SLOT_SECONDARY; // the fire slot sent with the attacks
    uint32_t m_dwLastFireTime = 0;
    std::vector<uint32_t> m_PreviousTargets;
    int32_t m_bToggleOn = 0; // the shield or decoy is switched on
    std::vector<std::pair<uint16_t, float>> m_Candidates;
    std::deque<std::pair<uint16_t, float>> m_Scratch;

private:
    void Fire();
    void FirePrimary();
    void FirePrimaryShot(uint16_t targetIndex, uint32_t dummyKey, D3DXVECTOR3 aim);
    void FireSecondary();
    void SendSecondaryShot(uint16_t targetIndex, uint32_t dummyKey, D3DXVECTOR3 aim, int16_t offsetX);
    void DropMines();
};

// The own craft's radar template, null without one, and its shooting distance of the primary
// (false) or secondary (true) kind with the craft's range factor.
const ITEM_INFO* GetOwnRadar();
float GetOwnRadarRange(bool secondary);
// Monsters of a nation hostile only to one of them are left to that nation's pilots.
bool PassesNationRule(const CMonsterUnit& monster);
// The own craft may aim at the unit (the rule for other craft that are not at war with it).
bool MayAimAt(const CUnit& unit, bool presenceTest);
// 3D distance from the own craft when the unit lies in the aim circle, else -1.
float GetAimDistance(const CUnit& unit, int isCurrent);

#pragma once
// The equipment: the worn items' parameters, engine values, speed limits, reloads and attached
// effect models.

#include "world/MyGear.h"

#include <vector>

// The eight parameter pairs of the item worn at one equipment position.
struct EQUIP_PARAM_SLOT
{
    uint8_t Kind[8] = {};
    float Value[8] = {};
};

// The reload of a weapon taken off, kept until it would have finished.
struct WEAPON_RELOAD
{
    uint32_t UniqueNumberLow;
    uint32_t UniqueNumberHigh;
    float fRate;
    float fProgress;
    uint32_t nKeptValue;
};

// An effect model bound to one of the craft's four attachment matrices.
struct ATTACHED_EFFECT_MODEL
{
    const void* pModel;
    int32_t nSlot;
};

class CMyGearEquipment
{
public:
    explicit CMyGearEquipment(CMyGear& gear) : m_Gear(gear) {}
    CMyGearEquipment(const CMyGearEquipment&) = delete;
    CMyGearEquipment& operator=(const CMyGearEquipment&) = delete;

    void RefillGauges(float elapsed);
    // Equipment (MyGearEquipment.cpp).
    void RenumberInventory();
    void SetEngine(CItem* engine, int boosterRefill);
    void UpdateCraftModel();
    void RefreshEquipmentEffects();
    void RecalcParam(int kind);
    void EquipWeapon(int which, int refresh);
    // Speed limits, parameter factors and equipment values (MyGearParams.cpp).
    void RecalcSpeed();
    void UpdateEngineValues();
    void ApplyParamFactor(PARAM_FACTOR& block, int kind, float value);
    void ReleaseParamFactor(PARAM_FACTOR& block, int kind, float value);
    void SetEquipSlot(int position, const ITEM_INFO* record);
    void ApplyEquipSlot(int position, const ITEM_INFO* record);
    void ReleaseEquipSlot(int position);
    void ReplaceEquipSlot(int position, const ITEM_INFO* record);
    void SendParamFactorInRange(BYTE weapon);
    void ApplyEquipParamFactors(CItem* radar);
    float GetItemParam(CItem* item, int kind) const;
    void SetEquipEffectSize(int32_t effectNumber);
    void SaveWeaponReload(const CAttackManager& attack);
    WEAPON_RELOAD* FindWeaponReload(uint32_t uniqueNumberLow, uint32_t uniqueNumberHigh);
    void UpdateWeaponReloads(float elapsed);
    void SetTotalGearStat(const uint32_t words[3]);
    void GetTotalGearStat(uint32_t words[3]) const;
    int AddAttachedEffectModel(int slot, const void* model);
    void ClearItemVector();
    int GetAttachedEffectModelCount() const { return static_cast<int>(m_AttachedEffectModels.size()); }
    const ATTACHED_EFFECT_MODEL* GetAttachedEffectModel(int index) const;
    // The running effect that draws the model of that record; null when none runs with one.
    CEffectEntry* FindAttachedEffect(int index) const;
    void GetAttachmentMatrix(D3DXMATRIX& out, int slot) const;
    float GetMinSpeed() const { return m_fMinSpeed; }
    float GetBoostSpeed() const { return m_fBoostSpeed; }
    float GetCruiseSpeed() const { return m_fCruiseSpeed; }
    float GetRegenCap(int gauge) const { return m_fRegenCap[gauge]; }
    void SetRegenCap(int gauge, float value) { m_fRegenCap[gauge] = value; }
    float GetRegenRate(int gauge) const { return m_fRegenRate[gauge]; }
    void SetRegenRate(int gauge, float value) { m_fRegenRate[gauge] = value; }
    // Takes a kept reload out once its weapon is worn again.
    void ForgetWeaponReload(const WEAPON_RELOAD* kept);

    float m_fEngineCruiseBase = 0.0f;
    float m_fEngineMinSpeed = 0.0f;
    float m_fEngineBoostBase = 0.0f;
    float m_fEngineGroundBase = 0.0f;
    BYTE m_byEngineByte = 0;
    float m_fRegenCap[4] = {};  // energy, shield, skill points, fuel
    float m_fRegenRate[4] = {}; // per second
    float m_fDefenceTotal = 0.0f;
    float m_fArmourValue = 0.0f;
    float m_fDefenceExtra = 0.0f;
    float m_fStatDefence = 0.0f;
    float m_fCargoCapacity = 0.0f;
    float m_fArmourWeight = 0.0f;
    float m_fWeaponReach = 0.0f;
    // Speed limits and engine values derived from the equipment.
    float m_fCruiseSpeed = 40.0f;
    float m_fMinSpeed = 40.0f;
    float m_fBoostSpeed = 0.0f;
    float m_fGroundSpeed = 0.0f;
    EQUIP_PARAM_SLOT m_EquipSlots[EQUIP_POSITION_COUNT];
    std::vector<WEAPON_RELOAD> m_WeaponReloads;
    uint32_t m_TotalGearStat[3] = {};
    std::vector<ATTACHED_EFFECT_MODEL> m_AttachedEffectModels;

private:
    CMyGear& m_Gear;
};

#pragma once
// The craft of another player as this client shows it: built from the other-character record,
// refreshed by later records and equipment messages, gliding between the server's move messages.

#include "world/Unit.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class CAttackCountdown;
class CPilotModelSet;
class CUnitModelSet;
class CConditionEffectSet;
class CSceneNode;

#pragma pack(push, 1)
// The craft's kept record: bytes 0..179 of the 184-byte MSG_FC_CHARACTER_GET_OTHER_INFO_OK, then
// the member part that the formation fills.
struct OTHER_GEAR_RECORD
{
    uint32_t BodyCondition[2]; // 0: low word first
    uint8_t Reserved8[4];
    uint32_t CharacterUniqueNumber; // 12
    uint32_t GuildUniqueNumber;     // 16
    uint8_t Reserved20[4];
    int16_t Position[3]; // 24
    int16_t Forward[3];  // 30
    int16_t Up[3];       // 36
    uint16_t ClientIndex; // 42
    uint16_t Race;        // 44
    uint16_t UnitKind;    // 46
    uint8_t Reserved48[4];
    char CharacterName[20]; // 52
    char Comment[32];       // 72: shown after the name on its tag; need not end in a terminator
    uint8_t Reserved104;
    uint8_t PilotFace;     // 105
    uint8_t OnFoot;        // 106
    uint8_t InfluenceType; // 107
    uint8_t Reserved108[4];
    uint32_t Equipment[17]; // 112
    // Member part (formation).
    uint32_t MemberWord; // 180
    uint16_t HP;         // 184
    uint8_t Pad186[2];
    float CurrentHP; // 188
    uint16_t DP;     // 192
    uint8_t Pad194[2];
    float CurrentDP;    // 196
    uint16_t SP;        // 200
    uint16_t CurrentSP; // 202
    uint16_t EP;        // 204
    int16_t CurrentEP;  // 206
    uint8_t Level;      // 208
    uint8_t Pad209[7];
};
#pragma pack(pop)
static_assert(sizeof(OTHER_GEAR_RECORD) == 216);
static_assert(offsetof(OTHER_GEAR_RECORD, ClientIndex) == 42 && offsetof(OTHER_GEAR_RECORD, CharacterName) == 52);
static_assert(offsetof(OTHER_GEAR_RECORD, Comment) == 72);
static_assert(offsetof(OTHER_GEAR_RECORD, PilotFace) == 105 && offsetof(OTHER_GEAR_RECORD, Equipment) == 112);
static_assert(offsetof(OTHER_GEAR_RECORD, MemberWord) == 180 && offsetof(OTHER_GEAR_RECORD, CurrentHP) == 188);
static_assert(offsetof(OTHER_GEAR_RECORD, CurrentEP) == 206 && offsetof(OTHER_GEAR_RECORD, Level) == 208);

constexpr size_t OTHER_INFO_RECORD_SIZE = 184; // as T_FC_CHARACTER_GET_OTHER_INFO_OK carries it
constexpr size_t OTHER_INFO_KEPT_SIZE = 180;   // the part the craft keeps of it
constexpr size_t MOVE_OK_SIZE = 24;

// Entries of the equipment record.
enum OTHER_EQUIPMENT : int
{
    EQ_BODY_EFFECT = 0,
    EQ_PRIMARY = 2,
    EQ_MARK = 3,
    EQ_SECONDARY = 4,
    EQ_BODY_ITEM = 5,
    EQ_ENGINE = 6,
    EQ_ACCESSORY_A = 7,
    EQ_ACCESSORY_B = 8,
    EQ_INVISIBLE = 9,
    EQ_BODY_EFFECT_LOOK = 10,
    EQ_MARK_LOOK = 11,
    EQ_BODY_ITEM_LOOK = 12,
    EQ_PRIMARY_LOOK = 13,
    EQ_SECONDARY_LOOK = 14,
    EQ_PRIMARY_SHOT_LOOK = 15,
    EQ_SECONDARY_SHOT_LOOK = 16,
    EQ_COUNT = 17,
};

class COtherGear : public CUnit
{
public:
    // From the 184-byte record; the caller files the craft and calls Init. A dead record puts the
    // craft in state 3 and rewrites the caller's body condition to the wreck's.
    COtherGear(const uint8_t* record, uint32_t& conditionLow, uint32_t& conditionHigh);
    ~COtherGear() override;

    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void Render() override;
    void Tick() override;
    void CreatePointEffect(float x, float y, float z) override;
    void FireWeapon(WEAPON_FIRE_STATE& state, int newRequest, const ITEM_INFO*, const ITEM_INFO*) override;
    int IsInSight() override { return m_bInSight; }
    int IsOccluded() override;
    int GetGearTypeOffset() override { return GetGearTypeOffsetOfKind(m_Record.UnitKind); }
    uint16_t GetClientIndex() const override { return m_Record.ClientIndex; }
    uint16_t GetUnitKind() const override { return m_Record.UnitKind; }
    uint32_t GetEquipmentEntry(int entry) const override
    {
        return entry >= 0 && entry < EQ_COUNT ? m_Record.Equipment[entry] : 0;
    }

    void Init();
    void RefreshEquipment();
    void UpdateItemPos(uint8_t positionKind, uint32_t itemNumber, uint32_t appearanceNumber, uint32_t shotLook);
    // Keeps one position's numbers in the equipment record, after UpdateItemPos showed them.
    void RecordItemPos(uint8_t positionKind, uint32_t itemNumber, uint32_t appearanceNumber, uint32_t shotLook);
    void RestoreMarkItem();
    // The T_FC_CHARACTER_GET_OTHER_PARAMFACTOR_OK body; false when it does not fit.
    bool SetParamFactors(const uint8_t* body, size_t length);
    void SetPilotFace(uint8_t face);
    void LoadPilotSet(const char* name);
    void OnBodyConditionChange(uint32_t low, uint32_t high);
    void StartRolling(const uint8_t* body, size_t length);
    void BeginInvisibility();
    void EndInvisibility();
    void RemoveBazaarSign();
    void CopyRecord(OTHER_GEAR_RECORD& out) const { out = m_Record; }
    static int SharesInfluence(uint8_t a, uint8_t b) { return (a & b & 0x0F) != 0; }

    // Movement (OtherGearMove.cpp).
    void OnMove(const uint8_t* body, size_t length);
    void FrameMove(float dt);
    void FrameMoveOnFoot(float dt);
    void UpdateSight(int onRequest);
    void UpdateSightTimer();
    float GetRollAngle(float dt);
    float GetGroundHeight();
    void UpdateShadowQuad(int objectGround);
    void UpdatePilotShadowQuad();
    void PlacePilotOnGround();

    OTHER_GEAR_RECORD m_Record{};
    CUnitModelSet* m_pUnitModelSet = nullptr;   // the application's, draws the craft
    CPilotModelSet* m_pPilotModelMap = nullptr; // the application's, draws the pilot on foot
    CConditionEffectSet* m_pPilotSet = nullptr; // owned
    uint32_t m_nPilotCondLow = 0;
    uint32_t m_nPilotCondHigh = 0;
    int32_t m_bOnFoot = 0; // character mode: the pilot is shown instead of the craft
    int32_t m_bShown = 1;  // 0 keeps the craft's equipment effects out of the effect pass
    D3DXVECTOR3 m_vUpGoal, m_vUpTarget, m_vForwardGoal, m_vForwardTarget;
    D3DXVECTOR3 m_vLeadPoint{0, 0, 0};
    D3DXVECTOR3 m_vVelocity{0, 0, 0};
    D3DXVECTOR3 m_vUpRate{0, 0, 0};
    float m_fSmoothTimer = 2.0f;
    int32_t m_bNear = 0;
    int32_t m_bMoveRequested = 0;
    int32_t m_nGridX = 0, m_nGridZ = 0, m_nPrevGridX = 0, m_nPrevGridZ = 0;
    uint8_t m_byDisplayFlag = 0; // set on every craft by the scene (city war: 2 during, 0 after)
    uint64_t m_nFormationNumber = 0;
    int32_t m_bHasDP = 0; // the formation's last current-DP update was above 0
    int32_t m_bFar = 0;
    int32_t m_bEffectsBuilt = 0;
    CSceneNode* m_pSecondaryMarker = nullptr; // the own lock marker on this craft, not owned
    float m_fRenderInfoTimer = 0.0f;
    float m_fRollTime = 0.0f;
    float m_fRollAngle = 0.0f; // degrees
    int32_t m_bRolling = 0, m_bRollRight = 0, m_bRollLeft = 0;
    D3DXVECTOR3 m_vLastPos{0, 0, 0};
    std::unique_ptr<CAttackCountdown> m_pAttackCountdown;
    int32_t m_bMoveReceived = 0;
    CSceneNode* m_pBazaarSign = nullptr; // owned
    char m_szBazaarTitle[33] = {};
    uint8_t m_byBazaarKind = 0; // 1 sells, 2 buys
    int32_t m_bRefreshed = 0;   // a later record refreshed the craft
    int32_t m_bPvpFlag = 0; // flagged for PvP (the handlers keep it not yet)

private:
    const ITEM_INFO* ItemOf(int entry) const;
    const ITEM_INFO* BodyItem() const;
    void ReloadBodyModel(const ITEM_INFO* item);
    void ReleaseSecondaryMarker();
    void ForgetAsOwnTarget();
    bool LeadsOwnFormationFlight() const;
    void FollowLeaderCondition(uint32_t low, uint32_t high);
    void UpdateDetail();
    void ApplyOrientation(float dt, D3DXVECTOR3 v);
    void UpdateWeaponPoints();
    void UpdateShadow();
};

// The personal-shop title, copied bounded.
void SetBazaarTitle(COtherGear& gear, const char* title, size_t length);

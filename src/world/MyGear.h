#pragma once
// The player's own craft: the one armed unit the local player steers. Besides the unit state of
// every unit it keeps the pilot's own record, the gauges and the flags many windows read, and it
// owns the item store, the skills, the formation state, the two weapon-use objects, the server
// timers and the attack countdown. The rest is cut by subject into parts (flight, landing,
// targeting, cinema, revive, collision, input, equipment, units, roll, preview), each behind a
// header of its own, MyGear<part>.h; a caller includes the parts it uses.

#include "data/OwnPilot.h"
#include "platform/D3DXMath.h"
#include "world/Unit.h"
#include "world/UnitTimerList.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class CAttackCountdown;
class CAttackManager;
class CCinemaPath;
class CEffectEntry;
class CFormation;
class CItem;
class CItemStore;
class CMapObject;
class CMonsterUnit;
class COtherGear;
class CSkillManager;
struct CAMERA_TARGET;
struct FORMATION_FLIGHT_POSITION;
class CUnitModelSet;
struct ITEM_INFO;
struct MAP_EFFECT;

class CMyGear;
inline CMyGear* g_pMyGear = nullptr;

class CMyGearFlight;
class CMyGearLanding;
class CMyGearTargeting;
class CMyGearCinema;
class CMyGearRevive;
class CMyGearCollision;
class CMyGearInput;
class CMyGearEquipment;
class CMyGearUnits;
class CMyGearRoll;
class CMyGearPreview;

constexpr int RECENT_WHISPER_COUNT = 10;
constexpr int RECENT_WHISPER_NAME_SIZE = 20;
constexpr BYTE RECENT_WHISPER_NONE = 200;

// The thrust state (m_nThrottle).
enum THROTTLE : int32_t
{
    THROTTLE_LANDED = -2,
    THROTTLE_STOPPED = -1,
    THROTTLE_BRAKE = 0,
    THROTTLE_CRUISE = 1,
    THROTTLE_BOOSTER = 2,
};

// The unit state in which the frame update runs only its first steps.
constexpr int32_t UNIT_STATE_FROZEN = -1;

// Equipment positions of the item store the craft reads.
constexpr int EQUIP_POSITION_COUNT = 9;
constexpr int32_t CINEMA_END_GAME = 5;

// T_FC_CHARACTER_CHANGE_BODYCONDITION with exactly these values (bit 0x1 of the low word set:
// switch on).
void SendChangeBodyCondition(uint16_t clientIndex, uint32_t low, uint32_t high);
// Cuts each of the six gear stats above 300 to 300; returns the stats.
GEAR_STAT* ClampGearStats(GEAR_STAT* stats);

class CMyGear : public CUnit
{
    // The parts come first: made before and gone after all else the craft owns, which may reach them.
    std::unique_ptr<CMyGearFlight> m_pFlight;
    std::unique_ptr<CMyGearLanding> m_pLanding;
    std::unique_ptr<CMyGearTargeting> m_pTargeting;
    std::unique_ptr<CMyGearCinema> m_pCinema;
    std::unique_ptr<CMyGearRevive> m_pRevive;
    std::unique_ptr<CMyGearCollision> m_pCollision;
    std::unique_ptr<CMyGearInput> m_pInput;
    std::unique_ptr<CMyGearEquipment> m_pEquipment;
    std::unique_ptr<CMyGearUnits> m_pUnits;
    std::unique_ptr<CMyGearRoll> m_pRoll;
    std::unique_ptr<CMyGearPreview> m_pPreview;

public:
    // The object, its device objects and drawing (MyGear.cpp).
    CMyGear();
    ~CMyGear() override;
    CMyGear(const CMyGear&) = delete;
    CMyGear& operator=(const CMyGear&) = delete;

    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void Render() override;
    void CreatePointEffect(float x, float y, float z) override;
    // One firing step of the weapon the fire slot of the state's request names (1..100 primary,
    // 101..200 secondary), with the records of the weapon-use object's item; the records passed
    // are not used.
    void FireWeapon(WEAPON_FIRE_STATE& state, int newRequest, const ITEM_INFO* weapon,
                    const ITEM_INFO* appearance) override;
    int GetGearTypeOffset() override;
    uint16_t GetClientIndex() const override { return m_Pilot.ClientIndex(); }
    uint16_t GetUnitKind() const override { return m_Pilot.UnitKind(); }
    // The per-frame update (MyGearFrame.cpp).
    virtual void FrameMove(float elapsed);

    void SetPosition(const D3DXVECTOR3& position);
    // 1 with the SHA-256 digest and the size of a whole file; 0 when the name is empty or the
    // file cannot be read.
    int ComputeFileDigest(uint8_t digest[32], uint32_t& size, const char* fileName);
    bool IsAGear() const { return (m_Pilot.UnitKind() & UNITKIND_AGEAR_MASK) != 0; }

    // Frame update (MyGearFrame.cpp).
    void ClampPosition();
    void UpdateHeldMovement(float elapsed);
    void TurnBackAtMapEdge(float elapsed);
    void UpdateTimers(float elapsed);
    void UpdateStatusIcons();
    void CheckTileChange();
    void SendOnFootMode(BYTE onFoot);

    // Ground tests (MyGearGround.cpp); virtual: the camera's and terrain's tests supply their own.
    virtual float GetGroundHeight(float x, float y, float z);
    // 1 when a map object lies under the craft or (x, z) is on a water tile.
    virtual int TestGroundAt(float x, float y, float z);

    // Input handler (MyGearInput.cpp): never consumes the message.
    virtual void OnCommandKey(UINT msg, WPARAM wParam, LPARAM lParam);

    // New-map reset and event objects (MyGearMapEvents.cpp).
    void ResetForNewMap();

    // State messages (MyGearMessages.cpp): the types T_FC_MOVE_LANDING, T_FC_MOVE_LANDING_DONE,
    // T_FC_MOVE_TAKEOFF, T_FC_CHARACTER_APPLY_COLLISION_DAMAGE (value1: the collision kind) and
    // T_IC_PARTY_CANCEL_FLIGHT_POSITION.
    void SendGearMessage(int type, int value1, int value2);

    // The pose the camera's field view follows this frame (MyGearView.cpp).
    CAMERA_TARGET GetCameraTarget() const;

    using CUnit::ApplyDamageBits;
    void ApplyDamageBits(uint32_t mask);

    // Virtual: the application's tests count the reports its movement report asks for.
    virtual void SendWeaponVelocity();

    // Accessors, formation flight and map effects (MyGearAccessors.cpp).
    CHARACTER_INFO& GetCharacter(CHARACTER_INFO& out) const;
    CHARACTER_INFO* GetCharacterPtr() { return &m_Pilot.Record(); }
    uint32_t GetCharacterUniqueNumber() const;
    // The attack countdown runs in free-attack mode (the map-name banner says so).
    int IsFreeAttackMode() const;
    // A skill of the own personal shop runs.
    int IsShopSkillRunning() const;
    void StartMapEffect(int on, float remainingMs, float radius);
    void ShowMapEffect(const MAP_EFFECT& effect);
    void StoreSelectSlot();
    // Stores the pilot's looks in its select slot, sends the game end and quits, once.
    void EndGame();
    void SetCharacterOptionFlags(uint32_t flags);
    void ResetStateTimers();

    // The parts: the calls and the state of one subject each.
    CMyGearFlight& Flight() { return *m_pFlight; }
    const CMyGearFlight& Flight() const { return *m_pFlight; }
    CMyGearLanding& Landing() { return *m_pLanding; }
    const CMyGearLanding& Landing() const { return *m_pLanding; }
    CMyGearTargeting& Targeting() { return *m_pTargeting; }
    const CMyGearTargeting& Targeting() const { return *m_pTargeting; }
    CMyGearCinema& Cinema() { return *m_pCinema; }
    const CMyGearCinema& Cinema() const { return *m_pCinema; }
    CMyGearRevive& Revive() { return *m_pRevive; }
    const CMyGearRevive& Revive() const { return *m_pRevive; }
    CMyGearCollision& Collision() { return *m_pCollision; }
    const CMyGearCollision& Collision() const { return *m_pCollision; }
    CMyGearInput& Input() { return *m_pInput; }
    const CMyGearInput& Input() const { return *m_pInput; }
    CMyGearEquipment& Equipment() { return *m_pEquipment; }
    const CMyGearEquipment& Equipment() const { return *m_pEquipment; }
    CMyGearUnits& Units() { return *m_pUnits; }
    const CMyGearUnits& Units() const { return *m_pUnits; }
    CMyGearRoll& Roll() { return *m_pRoll; }
    const CMyGearRoll& Roll() const { return *m_pRoll; }
    CMyGearPreview& Preview() { return *m_pPreview; }
    const CMyGearPreview& Preview() const { return *m_pPreview; }

    // The player's pilot, its record as the servers send it.
    COwnPilot& Pilot() { return m_Pilot; }
    const COwnPilot& Pilot() const { return m_Pilot; }
    // The parts the craft owns, and its place and state, as the windows, handlers and the
    // application reach them.
    CFormation* GetFormation() const { return m_pFormation.get(); }
    CSkillManager* GetSkillManager() const { return m_pSkillManager.get(); }
    CAttackManager* GetPrimaryAttack() const { return m_pPrimaryAttack.get(); }
    CAttackManager* GetSecondaryAttack() const { return m_pSecondaryAttack.get(); }
    CAttackCountdown* GetAttackCountdown() const { return m_pAttackCountdown.get(); }
    CItemStore* GetItemStore() const { return m_pItemStore.get(); }
    CUnitTimerList& GetTimerList() { return m_TimerList; }
    const D3DXVECTOR3& GetPosition() const { return m_vPos; }
    int32_t GetUnitState() const { return m_nUnitState; }
    // The flight and state values the windows and handlers read and set.
    const D3DXVECTOR3& GetForward() const { return m_vForward; }
    const D3DXVECTOR3& GetUp() const { return m_vUp; }
    const D3DXVECTOR3& GetSide() const { return m_vSide; }
    PARAM_FACTOR& GetParamFactor() { return m_ParamFactor; }
    const PARAM_FACTOR& GetParamFactor() const { return m_ParamFactor; }
    CItemEffectList* GetItemEffects() const { return m_pItemEffects; }
    int32_t GetPvpFlag() const { return m_bPvpFlag; }
    int32_t IsViewLocked() const { return m_bViewLock; }
    int32_t GetPaintColour() const { return m_nPaintColour; }
    void SetPaintColour(int32_t value) { m_nPaintColour = value; }
    int32_t IsGuildBattle() const { return m_bGuildBattle; }
    int32_t IsFirstPersonPending() const { return m_bPendingFirstPerson; }
    void SetFirstPersonPending(int32_t value) { m_bPendingFirstPerson = value; }
    void SetCityWarState(BYTE value) { m_byCityWarState = value; }
    void SetForward(const D3DXVECTOR3& value) { m_vForward = value; }
    void SetUp(const D3DXVECTOR3& value) { m_vUp = value; }
    void SetServerPosition(const D3DXVECTOR3& value) { m_vServerPos = value; }
    const D3DXVECTOR3& GetServerPosition() const { return m_vServerPos; }
    // The gauge the HUD shows, by the regen order: energy, shield, skill points, fuel.
    void SetShownGauge(int gauge, float value);
    void ScaleHitReactionTimer(float factor) { m_fHitReactionTimer *= factor; }
    int32_t GetAlphaValue() const { return m_nAlpha; }
    void SetAlphaValue(int32_t value) { m_nAlpha = value; }
    uint8_t GetAlphaMode() const { return m_nAlphaMode; }
    void SetLockOnIndex(uint16_t index) { m_nLockOnIndex = index; }
    int32_t IsShieldOn() const { return m_bShieldOn; }
    void SetShieldOn(int32_t value) { m_bShieldOn = value; }
    const D3DXVECTOR3& GetWeaponAim() const { return m_vWeaponAim; }
    WEAPON_FIRE_STATE& GetPrimaryFire() { return m_PrimaryFire; }
    WEAPON_FIRE_STATE& GetSecondaryFire() { return m_SecondaryFire; }
    // Out of line: the owned parts are complete only in the craft's sources.
    void SetPrimaryAttack(std::unique_ptr<CAttackManager> attack);
    void SetSecondaryAttack(std::unique_ptr<CAttackManager> attack);
    void SetSkillManager(std::unique_ptr<CSkillManager> skills);
    void SetFormation(std::unique_ptr<CFormation> formation);
    void SetItemStore(std::unique_ptr<CItemStore> store);
    BYTE GetNameColourCode() const { return m_byNameColourCode; }
    char (&NameLabel())[20] { return m_szNameLabel; }
    void SetViewLock(int32_t value) { m_bViewLock = value; }
    BYTE GetCityWarState() const { return m_byCityWarState; }
    void SetGuildBattle(int32_t value) { m_bGuildBattle = value; }
    void SetPvpFlag(int32_t value) { m_bPvpFlag = value; }
    // The gauges follow the record again after the servers changed it.
    void TakeGaugesFromRecord();
    // The current gauge values the energy handlers keep equal to the record's.
    float m_fCurrentHP = 0.0f;
    float m_fCurrentDP = 0.0f;
    float m_fCurrentEP = 0.0f;
    float m_fCurrentSP = 0.0f;

    // Owned objects and links.
    std::unique_ptr<CItemStore> m_pItemStore; // made by InitDeviceObjects when absent
    CUnitModelSet* m_pUnitModelSet = nullptr; // the application's; draws the craft
    std::unique_ptr<CSkillManager> m_pSkillManager;
    std::unique_ptr<CFormation> m_pFormation;
    std::unique_ptr<CAttackManager> m_pPrimaryAttack;
    std::unique_ptr<CAttackManager> m_pSecondaryAttack;
    CUnitTimerList m_TimerList;
    std::unique_ptr<CAttackCountdown> m_pAttackCountdown;
    char m_szNameLabel[20] = {}; // the name shown over the craft, as the arena handlers cut it
    int32_t m_nPaintColour = 0;
    // The cockpit view was chosen while landed: the option window leaves the camera outside.
    int32_t m_bPendingFirstPerson = 0;
    BYTE m_byNameColourCode = 0;   // the own name tag's colour: 1 and 2 recolour it, others leave it grey
    int32_t m_bDisplaySkillOn = 0; // skill 7833040 runs; its effects and the radar read it
    // The own shots and mines of item kinds 8 to 15 are left out of the effect pass while it is set;
    // no item or skill parameter kind sets it.
    int32_t m_bHideOwnWeaponObjects = 0;
    // Set by the parameter kinds 166 and 169 of the items and skills the craft carries.
    OWN_SPECIAL_STATE m_SpecialState;
    int32_t m_nTileX = 0;
    int32_t m_nTileZ = 0;
    // The PvP flag of the game-start reply; a duel needs the same flag on both sides (the handlers
    // keep it not yet).
    int32_t m_bPvpFlag = 0;
    float m_fSkillEffectTimer = 0.0f;
    int32_t m_bViewLock = 0; // the camera keeps its view mode
    BYTE m_byCityWarState = 0;
    int32_t m_bEdgeTurn = 0;
    uint32_t m_dwLastWeaponVelTime = 0;
    int32_t m_bGuildBattle = 0; // the pilot's guild is at war with another

private:
    COwnPilot m_Pilot;

    void CreateNameLabel();
    void LeaveCraftAtEventObject();
};

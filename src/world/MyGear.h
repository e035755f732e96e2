#pragma once
// The player's own craft: the one armed unit the local player steers. Besides the unit state of
// every unit it keeps the pilot's own record, the flight and engine values, the gauges, the input
// latches and the flags many windows read, and it owns the item store, the skills, the formation
// state, the two weapon-use objects, the server timers and the attack countdown.
//
// The work is spread by subject over the MyGear*.cpp sources named at each group below.

#include "data/OwnPilot.h"
#include "platform/D3DXMath.h"
#include "world/Unit.h"
#include "world/UnitTimerList.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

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

// The parts of the craft's state that only world/ reads, each in a header of its own there.
struct MYGEAR_ROLL;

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

#pragma pack(push, 1)
// The gauges of an observed character (T_FC_CHARACTER_OBSERVER_INFO).
struct OBSERVED_GAUGES
{
    uint16_t ClientIndex;
    int16_t HP;
    int16_t DP;
    int16_t SP;
    int16_t EP;
    uint8_t Unused10[2];
    float CurrentHP;
    float CurrentDP;
    int16_t CurrentSP;
    uint8_t Unused22[2];
    float CurrentEP;
};
#pragma pack(pop)
static_assert(sizeof(OBSERVED_GAUGES) == 28 && offsetof(OBSERVED_GAUGES, CurrentHP) == 12);
static_assert(offsetof(OBSERVED_GAUGES, CurrentSP) == 20 && offsetof(OBSERVED_GAUGES, CurrentEP) == 24);

// The pose copied from the observed unit each frame.
struct OBSERVED_POSE
{
    D3DXVECTOR3 vUp{0.0f, 1.0f, 0.0f};
    D3DXVECTOR3 vRight{1.0f, 0.0f, 0.0f};
    D3DXVECTOR3 vForward{0.0f, 0.0f, 1.0f};
    D3DXVECTOR3 vPos{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 vTarget{0.0f, 0.0f, 0.0f};
};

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

// T_FC_CHARACTER_CHANGE_BODYCONDITION with exactly these values (bit 0x1 of the low word set:
// switch on).
void SendChangeBodyCondition(uint16_t clientIndex, uint32_t low, uint32_t high);
// Cuts each of the six gear stats above 300 to 300; returns the stats.
GEAR_STAT* ClampGearStats(GEAR_STAT* stats);

class CMyGear : public CUnit
{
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
    void ApplyObservedGauges(const OBSERVED_GAUGES& gauges);
    void ShowItemWindowPreviewAt(int x, int y);
    // 1 with the SHA-256 digest and the size of a whole file; 0 when the name is empty or the
    // file cannot be read.
    int ComputeFileDigest(uint8_t digest[32], uint32_t& size, const char* fileName);
    bool IsAGear() const { return (m_Pilot.UnitKind() & UNITKIND_AGEAR_MASK) != 0; }

    // Frame update (MyGearFrame.cpp).
    void ClampPosition();
    void UpdateHeldMovement(float elapsed);
    void CaptureObservedPose();
    void ApplyObservedPose();
    void RefillGauges(float elapsed);
    void TurnBackAtMapEdge(float elapsed);
    void UpdateTaxi(float elapsed);
    void UpdateBooster(float elapsed);
    void UpdateWeapons(float elapsed);
    void UpdateTimers(float elapsed);
    void ReadMouseButtons();
    void UpdateStatusIcons();
    void CheckTileChange();
    // Whether the frame's firing is blocked (the interface, the craft's state, a roll, a
    // suspended control; the event flight only with withEventFlight).
    bool IsFiringBlocked(bool withEventFlight) const;
    // The reference speed of the speed checks: the speed as the collisions report it.
    float GetReferenceSpeed() const { return m_fPitchDrag; }

    // Shadow and ground tests (MyGearGround.cpp).
    // Virtual: the camera's and the terrain's tests supply ground of their own.
    virtual float GetGroundHeight(float x, float y, float z);
    void ClassifySlope(const D3DXVECTOR3& normal, float groundY);
    float RayHitTerrain(const D3DXVECTOR3& origin, const D3DXVECTOR3& direction, int steps);
    // 1 when a map object lies under the craft or (x, z) is on a water tile.
    virtual int TestGroundAt(float x, float y, float z);
    void UpdateShadow();
    void UpdateLowAltitudeEffect();

    // Units entering the view (MyGearUnits.cpp); each takes the message body as it arrived.
    void OnOtherGearEnter(const uint8_t* body, size_t length);
    void OnMonsterEnter(const uint8_t* body, size_t length);
    void OnMoveOk(const uint8_t* body, size_t length);
    void UpdateOtherSkillEffects(CUnit* unit, const uint8_t* body, size_t length);
    void ShowUnitItemEffect(CUnit* unit, int32_t itemNumber);
    void HideUnitItemEffect(CUnit* unit, int32_t itemNumber);
    void OnBazaarInfo(const uint8_t* body, size_t length);

    // Input handler (MyGearInput.cpp): never consumes the message.
    virtual void OnCommandKey(UINT msg, WPARAM wParam, LPARAM lParam);

    // Equipment (MyGearEquipment.cpp).
    void RenumberInventory();
    void SetEngine(CItem* engine, int boosterRefill);
    void UpdateCraftModel();
    void RefreshEquipmentEffects();
    void RecalcParam(int kind);
    void EquipWeapon(int which, int refresh);

    // New-map reset and event objects (MyGearMapEvents.cpp).
    void ResetForNewMap();
    void CheckEventObjects();
    void SendObjectEventRequest(const CMapObject* object);
    // The event an image sequence ends with: that of the map's event object of this index.
    void SendObjectEventRequest(int32_t eventNumber);

    // Bit sweep missions (MyGearBitSweep.cpp).
    void UpdateBitSweep();

    // Flight model (MyGearFlight.cpp).
    void UpdateFlight(float elapsed);
    void UpdateSpeed(float elapsed, int slideDirection);
    // Takes a thrust state (THROTTLE_*) and eases the speed towards that state's speed.
    void UpdateThrottle(float elapsed, int direction);
    void LevelAttitude(float elapsed, BYTE levelPitch);
    void UpdateBankAndMatrix(float elapsed);
    // The turret and weapon mounts from the world matrix and the aim direction.
    void PlaceWeaponMounts();

    // Ground movement of the A-gear (MyGearGroundMove.cpp).
    void UpdateGroundMove(float elapsed);
    void RebuildFrame(float elapsed);

    // State messages (MyGearMessages.cpp): the types T_FC_MOVE_LANDING, T_FC_MOVE_LANDING_DONE,
    // T_FC_MOVE_TAKEOFF, T_FC_CHARACTER_APPLY_COLLISION_DAMAGE (value1: the collision kind) and
    // T_IC_PARTY_CANCEL_FLIGHT_POSITION.
    void SendGearMessage(int type, int value1, int value2);

    // Collisions (MyGearCollision.cpp).
    void CollideTerrain();
    void CollideObjects(float elapsed);
    int CollideSweep(float elapsed, D3DXVECTOR3 current, D3DXVECTOR3 previous);

    // Aim direction (MyGearAim.cpp).
    void UpdateGroundAim();
    void UpdateHeldAim();
    void LimitAimGround(D3DXVECTOR3& aim, D3DXVECTOR3& up);
    void LimitAimFlight(D3DXVECTOR3& aim, D3DXVECTOR3& up);

    // Going down and body-condition changes (MyGearDeath.cpp).
    void OnDead();
    void OfferRevive();
    void OnBodyConditionChange(uint32_t low, uint32_t high);

    // Landing and take-off (MyGearLanding.cpp).
    void RequestLanding();
    int BeginLanding(int requireObject);
    int UpdateLandingMove(BYTE mode);
    void UpdateObjectBelow();
    int IsFlatSurface(const D3DXVECTOR3& normal);
    int TakeOff();
    float GetTakeoffSpeedFactor() const;
    void SetSteeringMode(int mode);

    // Cinema flights (MyGearCinema.cpp).
    int StartWarpCinema(int number, int useOwnUp);
    int StartLandingCinema(int number);
    // The camera path that watches the craft leave at the game's end.
    int StartLandingCinema();
    int StartSkillCinema(int number);
    void UpdateCinemaMove(float elapsed);
    void StopCinema();
    int SkipEventCinema();
    int SendQuestMapMove();

    // Cursor targeting and lock-on (MyGearTargeting.cpp).
    void UpdateCursorRay();
    void UpdateTargeting();
    void Unlock();
    uint16_t GetLockedTargetIndex() const;
    uint16_t GetTargetIndex(const CUnit* unit) const;
    int IsTargetOccluded(CUnit* unit) const;
    int CanAttackOtherGear(uint16_t clientIndex) const;

    // Death, revive and warnings (MyGearRevive.cpp).
    void ShowReviveDialog();
    int CanUseReviveItem() const;
    int TestFallCollision(float elapsed);
    void ClearOtherLockMarks();
    void UpdateLowGaugeWarning();
    void CheckEquipment(float elapsed);

    // Warp gates and warps (MyGearWarp.cpp).
    void ActivateNearbyWarpObject(int switchBoost);
    void DepartThroughEventObject();
    void OnWarpKind(uint16_t destinationMap);
    void OnWarpSameMap();
    int ClearSoundFlags();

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

    // Free cursor, observer mode and joystick input (MyGearFreeCursor.cpp).
    void EnterFreeCursorMode();
    void LeaveFreeCursorMode();
    // The command mode that B's stop question enters: the craft at rest, the cursor free.
    int IsCommandMode() const { return m_bControlSuspended; }
    void SetCommandMode(int on);
    // Not 0 while the skill that stops the craft in place holds it; that skill is refused then.
    int GetSkillLockState() const;
    int IsSteeringSuspended() const;
    void CenterCursor();
    void SetRearView(int on);
    int IsObserving() const { return m_nObservedIndex != 0; }
    // The pose the camera's field view follows this frame (MyGearView.cpp).
    CAMERA_TARGET GetCameraTarget() const;
    int IsHidden() const { return m_bObserverMode || m_bArenaWatch; }
    int StartObserve(int slot);
    void EndObserve();
    void RestoreSavedStats();
    void UpdateObserverKeys();
    void UpdateArenaWatchKeys();
    void UpdateJoystickCursor();
    void UpdateJoystickButtons();
    int IsFireButtonDown() const;
    int IsFireAllowed() const;
    void UpdateFireInputs();
    void ToggleFreeCursorByJoystick();
    void SetOtherCraftFlag16(int on);
    int IsJoystickCursorAllowed() const;
    void MoveCursorByJoystick();
    // The cursor move of one key-map action row over the half extent b.
    int GetJoystickAxisOffset(int action, int halfExtent) const;

    // Rolling manoeuvre (MyGearRoll.cpp).
    void RollTap(int action);
    int CanRoll() const;
    void UpdateRollInput(float elapsed);
    void StartRoll(BYTE left);
    float UpdateRoll(float elapsed);
    void ResetRollState();

    // Thrust state and body-condition messages (MyGearThrust.cpp).
    void UpdateThrustCondition();
    using CUnit::ApplyDamageBits;
    void ApplyDamageBits(uint32_t mask);
    void ResetThrustState();
    void UpdateConditionTime();

    // Formation steering, taxi steps and aim points (MyGearSteering.cpp).
    void UpdateFormationSteering();
    void UpdateTaxiStep(float elapsed);
    void SnapToTileCentre();
    int IsTaxiTargetTaken() const;
    void TestTaxiCollision(float elapsed);
    void UpdateForwardAimPoint();
    void UpdateRadarAimPoint();
    // Virtual: the application's tests count the reports its movement report asks for.
    virtual void SendWeaponVelocity();
    void OnPrimaryBulletsReloaded(const uint8_t* body, size_t length);
    void OnSecondaryBulletsReloaded(const uint8_t* body, size_t length);
    void UpdatePlacement(float elapsed);
    void MoveBitLocally(CMonsterUnit& bit);

    // Accessors, formation flight and map effects (MyGearAccessors.cpp).
    CHARACTER_INFO& GetCharacter(CHARACTER_INFO& out) const;
    CHARACTER_INFO* GetCharacterPtr() { return &m_Pilot.Record(); }
    uint32_t GetCharacterUniqueNumber() const;
    int IsRollActive() const;
    // The attack countdown runs in free-attack mode (the map-name banner says so).
    int IsFreeAttackMode() const;
    // A skill of the own personal shop runs.
    int IsShopSkillRunning() const;
    int IsTurretOnTarget() const { return m_bAimSnapped; }
    int IsControlSuspended() const { return m_bControlSuspended; }
    int GetSteeringMode() const { return m_nSteeringMode; }
    float GetPreviewPitch() const { return m_fPreviewPitch; }
    float GetPreviewYaw() const { return m_fPreviewYaw; }
    void SetTotalGearStat(const uint32_t words[3]);
    void GetTotalGearStat(uint32_t words[3]) const;
    int AddAttachedEffectModel(int slot, const void* model);
    void ClearItemVector();
    int GetAttachedEffectModelCount() const { return static_cast<int>(m_AttachedEffectModels.size()); }
    const ATTACHED_EFFECT_MODEL* GetAttachedEffectModel(int index) const;
    // The running effect that draws the model of that record; null when none runs with one.
    CEffectEntry* FindAttachedEffect(int index) const;
    void GetAttachmentMatrix(D3DXMATRIX& out, int slot) const;
    void JoinFormationFlight();
    // Copies the formation's flight record out (zeros without a formation) and returns `out`.
    FORMATION_FLIGHT_POSITION& GetFormationPosition(FORMATION_FLIGHT_POSITION& out) const;
    void LeaveFormationFlight();
    void StartMapEffect(int on, float remainingMs, float radius);
    void ShowMapEffect(const MAP_EFFECT& effect);
    void StoreSelectSlot();
    // Stores the pilot's looks in its select slot, sends the game end and quits, once.
    void EndGame();
    void SetCharacterOptionFlags(uint32_t flags);
    void ResetStateTimers();
    void PrepareShopPreview();
    // Draws the own craft as a window's preview with that world matrix; `look` is the effect number
    // of the armour the preview wears (0: the craft's own model), `tryOn` whether a shop's try-on
    // colour paints it. View and projection are the caller's.
    void RenderPreviewModel(const D3DXMATRIX& world, int32_t look, bool tryOn);
    // The preview's four weapon mounts in model space, and whether its model carries the unit
    // kind's engine effect, which shows the kind's attachment model with it: in city mode those of
    // the model the preview draws for `look`, else those of the live model.
    bool GetPreviewFittings(int32_t look, D3DXMATRIX (&mounts)[4]);

    // The rolling manoeuvre's state (world/MyGearRollState.h).
    MYGEAR_ROLL& Roll() { return *m_pRoll; }
    const MYGEAR_ROLL& Roll() const { return *m_pRoll; }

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
    UNIT_LINK& GetPrimaryTarget() { return m_PrimaryTarget; }
    UNIT_LINK& GetSecondaryTarget() { return m_SecondaryTarget; }
    // The flight and state values the windows and handlers read and set.
    const D3DXVECTOR3& GetForward() const { return m_vForward; }
    const D3DXVECTOR3& GetUp() const { return m_vUp; }
    const D3DXVECTOR3& GetSide() const { return m_vSide; }
    PARAM_FACTOR& GetParamFactor() { return m_ParamFactor; }
    const PARAM_FACTOR& GetParamFactor() const { return m_ParamFactor; }
    CItemEffectList* GetItemEffects() const { return m_pItemEffects; }
    float GetSpeed() const { return m_fSpeed; }
    void SetSpeed(float value) { m_fSpeed = value; }
    float GetMinSpeed() const { return m_fMinSpeed; }
    float GetBoostSpeed() const { return m_fBoostSpeed; }
    float GetCruiseSpeed() const { return m_fCruiseSpeed; }
    float GetRegenCap(int gauge) const { return m_fRegenCap[gauge]; }
    uint16_t GetObservedIndex() const { return m_nObservedIndex; }
    CUnit* GetObservedUnit() const { return m_pObservedUnit; }
    int32_t IsArenaWatching() const { return m_bArenaWatch; }
    void SetArenaWatching(int32_t value) { m_bArenaWatch = value; }
    void SetObserverMode(int32_t value) { m_bObserverMode = value; }
    int32_t IsInCinema() const { return m_bCinema; }
    int32_t IsFreeCursor() const { return m_bFreeCursor; }
    void SetFreeCursor(int32_t value) { m_bFreeCursor = value; }
    int32_t GetPvpFlag() const { return m_bPvpFlag; }
    int32_t IsViewLocked() const { return m_bViewLock; }
    BYTE GetSkillMode() const { return m_bySkillMode; }
    void SetSkillMode(BYTE value) { m_bySkillMode = value; }
    int32_t GetEventCinema() const { return m_nEventCinema; }
    void SetEventCinema(int32_t value) { m_nEventCinema = value; }
    void SetCinemaEndAction(int32_t value) { m_nCinemaEndAction = value; }
    int32_t GetPreviewColour() const { return m_nPreviewColour; }
    void SetPreviewColour(int32_t value) { m_nPreviewColour = value; }
    void SetPreviewYaw(float value) { m_fPreviewYaw = value; }
    void SetPreviewPitch(float value) { m_fPreviewPitch = value; }
    int32_t GetPaintColour() const { return m_nPaintColour; }
    void SetPaintColour(int32_t value) { m_nPaintColour = value; }
    int32_t IsNearSpecialObject() const { return m_bNearSpecialObject; }
    BYTE GetWeaponStatus() const { return m_byWeaponStatus; }
    int32_t GetPendingLaunchAction() const { return m_nPendingLaunchAction; }
    void SetPendingLaunchAction(int32_t value) { m_nPendingLaunchAction = value; }
    int32_t IsGuildBattle() const { return m_bGuildBattle; }
    int32_t IsFirstPersonPending() const { return m_bPendingFirstPerson; }
    void SetFirstPersonPending(int32_t value) { m_bPendingFirstPerson = value; }
    void SetCityWarState(BYTE value) { m_byCityWarState = value; }
    void SetThrottle(int32_t value) { m_nThrottle = value; }
    int32_t GetThrottle() const { return m_nThrottle; }
    // The plain write of the steering mode: unlike SetSteeringMode it leaves the take-off skills be.
    void SetSteeringModeKeepingSkills(int32_t mode) { m_nSteeringMode = mode; }
    void SetForward(const D3DXVECTOR3& value) { m_vForward = value; }
    void SetMoveDir(const D3DXVECTOR3& value) { m_vMoveDir = value; }
    void SetUp(const D3DXVECTOR3& value) { m_vUp = value; }
    void ClearTurnRates() { m_fPitchRate = m_fYawRate = m_fSlide = 0.0f; }
    void SetServerPosition(const D3DXVECTOR3& value) { m_vServerPos = value; }
    const D3DXVECTOR3& GetServerPosition() const { return m_vServerPos; }
    float GetBooster() const { return m_fBooster; }
    float GetBoosterMax() const { return m_fBoosterMax; }
    void SetRegenCap(int gauge, float value) { m_fRegenCap[gauge] = value; }
    float GetRegenRate(int gauge) const { return m_fRegenRate[gauge]; }
    void SetRegenRate(int gauge, float value) { m_fRegenRate[gauge] = value; }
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
    const CCinemaPath* GetWarpCinema() const { return m_pWarpCinema.get(); }
    void DropWarpCinema();
    // Takes a kept reload out once its weapon is worn again.
    void ForgetWeaponReload(const WEAPON_RELOAD* kept);
    UNIT_LINK& GetHoveredUnit() { return m_HoveredUnit; }
    const UNIT_LINK& GetHoveredUnit() const { return m_HoveredUnit; }
    const UNIT_LINK& GetPrimaryTarget() const { return m_PrimaryTarget; }
    int32_t IsShotIncoming() const { return m_bIncomingShot; }
    void SetShotIncoming(int32_t value) { m_bIncomingShot = value; }
    int32_t IsMissileImmune() const { return m_bMissileImmune; }
    void SetMissileImmune(int32_t value) { m_bMissileImmune = value; }
    BYTE GetNameColourCode() const { return m_byNameColourCode; }
    int32_t IsObserverMode() const { return m_bObserverMode; }
    void SetObserved(uint16_t index, CUnit* unit)
    {
        m_nObservedIndex = index;
        m_pObservedUnit = unit;
    }
    uint16_t GetObserverTarget(int slot) const { return m_anObserverTargets[slot]; }
    void SetObserverTarget(int slot, uint16_t index) { m_anObserverTargets[slot] = index; }
    void SetSavedGauges(const CHARACTER_INFO& record) { m_SavedGauges = record; }
    char (&NameLabel())[20] { return m_szNameLabel; }
    // The ring of recent whisper partners, as the chat window and the reply key walk it.
    auto RecentWhisperNames() -> char (&)[RECENT_WHISPER_COUNT][RECENT_WHISPER_NAME_SIZE] { return m_szRecentWhisper; }
    BYTE& RecentWhisperNext() { return m_byRecentWhisperNext; }
    BYTE& RecentWhisperCursor() { return m_byRecentWhisperCursor; }
    int32_t IsLandingCinema() const { return m_bLandingCinema; }
    void SetLandingCinema(int32_t value) { m_bLandingCinema = value; }
    void SetCinema(int32_t value) { m_bCinema = value; }
    int32_t GetEventStep() const { return m_nEventStep; }
    void SetEventStep(int32_t value) { m_nEventStep = value; }
    void SetWreckValue(float value) { m_fWreckValue = value; }
    void MarkTargetLost(uint16_t index, float seconds)
    {
        m_bTargetLost = 1;
        m_fTargetLostTimer = seconds;
        m_nTargetLostIndex = index;
    }
    uint16_t GetTargetLostIndex() const { return m_nTargetLostIndex; }
    float GetTargetLostTimer() const { return m_fTargetLostTimer; }
    void SetPreviousMap(uint16_t map) { m_nPreviousMap = map; }
    void SetCursorCentred(int32_t value) { m_bCursorCentred = value; }
    void SetWalkRequest(int32_t value) { m_nWalkRequest = value; }
    int32_t IsWeaponsEnabled() const { return m_bWeaponsEnabled; }
    void SetWeaponsEnabled(int32_t value) { m_bWeaponsEnabled = value; }
    void SetControlSuspended(int32_t value) { m_bControlSuspended = value; }
    // The third suspension stops the steering by the cursor alone.
    void SetCursorSteeringSuspended(int32_t value) { m_bControlSuspended3 = value; }
    int32_t IsHeld() const { return m_bHold; }
    void SetHold(int32_t value) { m_bHold = value; }
    int32_t IsFirePrimaryLatched() const { return m_bFirePrimary; }
    void SetFireLatches(int32_t primary, int32_t secondary)
    {
        m_bFirePrimary = primary;
        m_bFireSecondary = secondary;
    }
    void SetViewLock(int32_t value) { m_bViewLock = value; }
    BYTE GetCityWarState() const { return m_byCityWarState; }
    void SetGuildBattle(int32_t value) { m_bGuildBattle = value; }
    void SetPvpFlag(int32_t value) { m_bPvpFlag = value; }
    void SetWeaponStatus(BYTE value) { m_byWeaponStatus = value; }
    int32_t IsRollingLeft() const;
    void SetRolling(int32_t value);
    void SetRollingLeft(int32_t value);
    int32_t IsLandingActive() const { return m_bLandingActive; }
    void SetLandingActive(int32_t value) { m_bLandingActive = value; }
    void SetLandingTimer(float value) { m_fLandingTimer = value; }
    float GetLandingHeight() const { return m_fLandingHeight; }
    void SetLandingHeight(float value) { m_fLandingHeight = value; }
    void SetLandingMode(BYTE value) { m_byLandingMode = value; }
    const D3DXVECTOR3& GetLandingPoint() const { return m_vLandingPoint; }
    // The factor the running take-off uses; GetTakeoffSpeedFactor says what a take-off would use.
    float GetCurrentTakeoffSpeedFactor() const { return m_fTakeoffSpeedFactor; }
    void SetTakeoffSpeedFactor(float value) { m_fTakeoffSpeedFactor = value; }
    // The gauges follow the record again after the servers changed it.
    void TakeGaugesFromRecord();
    // The gauges.
    // The current gauge values the energy handlers keep equal to the record's.
    float m_fCurrentHP = 0.0f;
    float m_fCurrentDP = 0.0f;
    float m_fCurrentEP = 0.0f;
    float m_fCurrentSP = 0.0f;

    // Owned objects and links.
    std::unique_ptr<CItemStore> m_pItemStore; // made by InitDeviceObjects when absent
    // The effect records of the city preview's model, read again when the model number changes.
    std::unique_ptr<CConditionEffectSet> m_pPreviewEffectSet;
    int32_t m_nPreviewEffectSetNumber = -1;
    CUnitModelSet* m_pUnitModelSet = nullptr; // the application's; draws the craft
    std::unique_ptr<CSkillManager> m_pSkillManager;
    std::unique_ptr<CFormation> m_pFormation;
    std::unique_ptr<CAttackManager> m_pPrimaryAttack;
    std::unique_ptr<CAttackManager> m_pSecondaryAttack;
    CUnitTimerList m_TimerList;
    std::unique_ptr<CAttackCountdown> m_pAttackCountdown;
    std::unique_ptr<CCinemaPath> m_pWarpCinema;    // the path the craft follows
    std::unique_ptr<CCinemaPath> m_pLandingCinema; // the path the camera follows
    uint16_t m_nObservedIndex = 0;                 // client index of the observed character
    CUnit* m_pObservedUnit = nullptr;              // not owned
    OBSERVED_POSE m_ObservedPose;
    uint16_t m_anObserverTargets[10] = {};
    CHARACTER_INFO m_SavedGauges{}; // the own gauges while watching others
    char m_szNameLabel[20] = {};    // the name shown over the craft, as the arena handlers cut it

    // Engine, speed and gauges.
    float m_fSpeed = 0.0f;
    float m_fEngineCruiseBase = 0.0f;
    float m_fEngineMinSpeed = 0.0f;
    float m_fEngineBoostBase = 0.0f;
    float m_fEngineGroundBase = 0.0f;
    float m_fTurnRate = 0.5f;
    BYTE m_byEngineByte = 0;
    float m_fBoosterMax = 1.0f;
    float m_fBooster = 0.0f;
    int32_t m_bBoosterUsable = 1;
    int32_t m_bBoosterReady = 1;
    float m_fRegenCap[4] = {};  // energy, shield, skill points, fuel
    float m_fRegenRate[4] = {}; // per second
    float m_fDefenceTotal = 0.0f;
    float m_fArmourValue = 0.0f;
    float m_fDefenceExtra = 0.0f;
    float m_fStatDefence = 0.0f;
    float m_fCargoCapacity = 0.0f;
    float m_fArmourWeight = 0.0f;
    float m_fWeaponReach = 0.0f;
    int32_t m_nPaintColour = 0;
    // 3 while a shop warp waits for the warp-state check: the warp shop then sends its destination.
    int32_t m_nPendingLaunchAction = 0;
    // The cockpit view was chosen while landed: the option window leaves the camera outside.
    int32_t m_bPendingFirstPerson = 0;
    // Speed limits and engine values derived from the equipment.
    float m_fCruiseSpeed = 40.0f;
    float m_fMinSpeed = 40.0f;
    float m_fBoostSpeed = 0.0f;
    float m_fGroundSpeed = 0.0f;
    float m_fHeightOffset = 7.087f; // the craft's origin above the surface it rests on
    EQUIP_PARAM_SLOT m_EquipSlots[EQUIP_POSITION_COUNT];
    std::vector<WEAPON_RELOAD> m_WeaponReloads;
    uint32_t m_TotalGearStat[3] = {};

    // State words and flags that windows read.
    int32_t m_nSteeringMode = 0; // 1 flying, 0 on the ground or landed
    BYTE m_byNameColourCode = 0; // the own name tag's colour: 1 and 2 recolour it, others leave it grey
    int32_t m_nThrottle = THROTTLE_BRAKE;
    int32_t m_nBoosterHold = -1; // the booster gauge drains only while this is -1
    BYTE m_bySkillMode = 0;      // flight mode: 1 and 3 while a multi-target skill runs, 2 in siege
    int32_t m_bDisplaySkillOn = 0; // skill 7833040 runs; its effects and the radar read it
    int32_t m_bCinema = 0;
    int32_t m_bLandingCinema = 0;
    int32_t m_bObserverMode = 0;
    int32_t m_bArenaWatch = 0;
    int32_t m_bFreeCursor = 0;
    // Set through an item or skill parameter: the own shots and mines of item kinds 8 to 15 are
    // left out of the effect pass.
    int32_t m_bHideOwnWeaponObjects = 0;
    int32_t m_bRearView = 0;
    int32_t m_bControlSuspended = 0;
    int32_t m_bControlSuspended2 = 0;
    int32_t m_bControlSuspended3 = 0;
    int32_t m_bEventFlight = 0;
    int32_t m_bTaxiMode = 0;
    int32_t m_bWeaponsEnabled = 1;
    int32_t m_bObjectBelow = 1;
    BYTE m_byTileType = 0;
    BYTE m_byGroundEffect = 0; // 1 spray over water, 2 dust over ground
    D3DXVECTOR3 m_vGroundNormal{0.0f, 1.0f, 0.0f};
    int32_t m_bOverObject = 0;
    BYTE m_bySlopeClass = 3; // 3 flat to 0 steep
    int32_t m_bOnGround = 0;
    D3DXVECTOR3 m_vPrevPos{-1.0f, -1.0f, -1.0f};
    int32_t m_nTileX = 0;
    int32_t m_nTileZ = 0;
    int32_t m_bTargetLost = 0;
    float m_fTargetLostTimer = 0.0f;
    uint16_t m_nTargetLostIndex = 0;
    int32_t m_bNearSpecialObject = 0;
    float m_fDeathDelay = 0.0f;
    int32_t m_nWalkRequest = 0; // link index of the event object where the pilot walks
    int32_t m_bWalkForced = 0;
    int32_t m_bWalkLanding = 0;
    CMapObject* m_pEventObjectBelow = nullptr; // the terrain's; not owned
    CMapObject* m_pEventObject = nullptr;
    CMapObject* m_pNextEventObject = nullptr;
    const CMapObject* m_pEventRequested = nullptr; // whose event was sent while the craft is over it
    int32_t m_nEventStep = 0;
    uint16_t m_nPreviousMap = 0; // the map the last warp left
    // The PvP flag of the game-start reply; a duel needs the same flag on both sides (the handlers
    // keep it not yet).
    int32_t m_bPvpFlag = 0;
    int32_t m_nEventTarget = 0;
    int32_t m_bEventCinema = 0;
    int32_t m_nEventCinema = 0; // the running event or skill path, 0 none
    int32_t m_bSkillCinema = 0;
    int32_t m_nCinemaEndAction = 0; // CINEMA_END_GAME: the player quits when the path ends
    BYTE m_byBitWave = 0;
    int32_t m_bCursorCentred = 0;
    float m_fSkillEffectTimer = 0.0f;
    int32_t m_bViewLock = 0; // the camera keeps its view mode
    BYTE m_byCityWarState = 0;
    BYTE m_byWeaponStatus = 0; // low four bits: the weapon aim is to be reported

    // Input latches.
    int32_t m_bFirePrimary = 0;
    int32_t m_bFireSecondary = 0;
    int32_t m_bMiddleButton = 0;
    int32_t m_bKeyLeft = 0;
    int32_t m_bKeyUp = 0;
    int32_t m_bKeyRight = 0;
    int32_t m_bKeyDown = 0;
    int32_t m_bCtrlDown = 0;
    int32_t m_bStopped = 0;
    int32_t m_bFireReleased = 0;
    POINT m_ptLastMouse{};
    int32_t m_nCursorInClient = 0;
    int32_t m_nCursorInClientPrev = 0;
    char m_szRecentWhisper[RECENT_WHISPER_COUNT][RECENT_WHISPER_NAME_SIZE] = {};
    BYTE m_byRecentWhisperNext = 0;
    BYTE m_byRecentWhisperCursor = RECENT_WHISPER_NONE;
    // The partner the ring's cursor is at; empty before any whisper.
    std::string_view LastWhisperPartner() const
    {
        if (m_byRecentWhisperCursor >= RECENT_WHISPER_COUNT) return {};
        const char* name = m_szRecentWhisper[m_byRecentWhisperCursor];
        return {name, strnlen(name, RECENT_WHISPER_NAME_SIZE)};
    }

    // Flight model.
    D3DXVECTOR3 m_vTargetPos{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 m_vMoveDir{0.0f, 0.0f, 1.0f};
    D3DXVECTOR3 m_vGroundUp{0.0f, 1.0f, 0.0f}; // the vertical reference
    float m_fPitchDrag = 0.0f;
    float m_fPitchRate = 0.0f;
    float m_fYawRate = 0.0f;
    float m_fYawInput = 0.0f;
    float m_fSlide = 0.0f;
    float m_fBankFactor = 2.0f;
    float m_fBankAngle = 0.0f;
    float m_fBoosterTimer = 0.0f;
    int32_t m_bCanMove = 1;
    int32_t m_bGameWindowActive = 0;
    int32_t m_bEdgeTurn = 0;
    int32_t m_bHold = 0; // a skill holds the craft without steering

    // Landing and take-off.
    int32_t m_bLandingActive = 0;
    BYTE m_byLandingMode = 0; // 0 scripted, 1 low, 2 high
    D3DXVECTOR3 m_vLandingPoint{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 m_vLandingHeading{1.0f, 0.0f, 0.0f};
    float m_fLandingTimer = 0.0f;
    float m_fLandingHeight = 0.0f;
    float m_fFallTime = 0.0f;
    float m_fLandingRequestCooldown = 2.0f; // counted down by the frame update
    float m_fTakeoffSpeedFactor = 0.0f;
    int32_t m_bViewRestore = 0;
    // Follows the own formation's leader in formation flight: 1 boosting with it, 2 braking, -1 its
    // high-word boost.
    int32_t m_nFormationFlightMode = 0;
    int32_t m_bLandedThisFrame = 0;
    float m_fLandingZoneTimer = 0.0f;
    int32_t m_bLanded = 0; // the server confirmed the landing; cleared at take-off

    // Cinema flights.
    D3DXVECTOR3 m_vLookAtTarget{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 m_vGateCentre{0.0f, 0.0f, 0.0f};
    float m_fGateRadius = 0.0f;
    BYTE m_byCinemaTileKind = 0; // the terrain tile's kind under the craft in a cinema

    // Free cursor and joystick.
    int32_t m_bJoystickFreeCursorExit = 0; // a skill lets the joystick leave free-cursor mode

    // Targeting and aim.
    POINT m_ptCursor{};       // client pixels after the interface layout
    POINT m_ptCursorOffset{}; // from the screen centre
    D3DXVECTOR3 m_vCursorRay{0.0f, 0.0f, 1.0f};
    // Named by client index: the scene may delete the units.
    UNIT_LINK m_PrimaryTarget;   // the lock-on target
    UNIT_LINK m_SecondaryTarget; // the second lock-on: the secondary weapon's target
    UNIT_LINK m_HoveredUnit;     // the unit the cursor settled on this frame
    D3DXVECTOR3 m_vAimDir{0.0f, 0.0f, 1.0f};
    D3DXVECTOR3 m_vAimUp{0.0f, 1.0f, 0.0f};
    D3DXMATRIX m_mWeaponMount{};  // of the skill stance, relative to the world matrix
    int32_t m_bAimSnapped = 0;
    D3DXVECTOR3 m_vAimPoint{0.0f, 0.0f, 0.0f};
    uint32_t m_dwLastWeaponVelTime = 0;

    // Death and warnings.
    int32_t m_nWarningLevel = 0;
    float m_fEquipCheckTimer = 0.0f;
    int32_t m_bWarningSound[2] = {};
    float m_fWreckValue = 0.0f;

    // Collisions.
    float m_fCollisionCooldown = 0.0f;
    D3DXVECTOR3 m_vCollisionPoint{0.0f, 0.0f, 0.0f}; // where the craft last touched a monster
    BYTE m_nTouchingMonsters = 0; // the near-monster count of this frame
    BYTE m_byProximity[3] = {};   // the other per-frame proximity bytes


    // Thrust state.
    float m_fBoosterDelay = 0.2f;
    float m_fBoostTimer = 0.2f;
    float m_fConditionTime = 0.0f;

    // Formation steering, taxi steps and aim points.
    POINT m_ptSmoothedCursor{};
    float m_fTurnKind = 0.0f;
    int32_t m_bTaxiRunning = 0;
    float m_fTaxiProgress = 0.0f;
    float m_fTaxiStepTimer = 0.01f;
    D3DXVECTOR3 m_vTaxiStart{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 m_vTaxiTarget{0.0f, 0.0f, 0.0f};
    float m_fTaxiKeyTimer = 0.0f;
    D3DXVECTOR3 m_vTurretPoint{0.0f, 0.0f, 0.0f};
    float m_fScreenPos[3] = {};

    // Accessors and previews.
    float m_fPreviewPitch = -0.65f;
    float m_fPreviewYaw = -0.55f;
    // The colour a shop tries on the preview; 0 shows the craft's own paint.
    int32_t m_nPreviewColour = 0;
    std::vector<ATTACHED_EFFECT_MODEL> m_AttachedEffectModels;

    // Drawing and shadow.
    float m_fShadowHalfSize = 15.0f;

    // Weapon state that the shots and the weapon-use objects read and write.
    int32_t m_bIncomingShot = 0;  // a guided shot chases the craft
    int32_t m_bMissileImmune = 0; // guided shots cannot hurt the craft: the radar gives no warning
    int32_t m_nIncomingShots = 0;
    int32_t m_bTargetingSuspended = 0;
    int32_t m_bInSafeZone = 0;    // near a warp gate where attacks are refused
    int32_t m_bTargetKey = 0;     // the target key was pressed; the safe-zone notice clears it
    int32_t m_bTargetTracking = 0;

    int32_t m_bGuildBattle = 0; // the pilot's guild is at war with another

private:
    COwnPilot m_Pilot;
    std::unique_ptr<MYGEAR_ROLL> m_pRoll;

    void CreateNameLabel();
    void AskToStop();
    void SendOnFootMode(BYTE onFoot);
    void LeaveCraftAtEventObject();
    void StartEventSequence(const CMapObject& object, const CMapObject& linked, bool boost);
    void SpawnBitWave();
    void TargetBits();
    void FinishBitSweep(uint32_t questKind, int grade);
    void BounceOffSurface(const D3DXVECTOR3& normal, float s, float elapsed, const D3DXVECTOR3& from);
    void Spark(const D3DXVECTOR3& point) const;
    void ReportCollision(int kind, float cooldown);
    void LeaveFormationAfterCollision();
    float SpeedAfterHit() const;
    void ReplaceOtherGear(uint16_t clientIndex);

    // Flight model (MyGearFlight.cpp).
    void SteerByCursor(float elapsed);
    void FlyNormal(float elapsed);
    void FlyScripted(float elapsed);
    void FlyFalling(float elapsed);
    void LieDead();
    void FlyLanding(float elapsed);
    void FlyLanded(float elapsed);
    void FlyTakingOff(float elapsed);
    void BounceOffTile(float elapsed);
    void DropLandingTarget();
    bool MayUseTakeoffKeys() const;
    bool CanStartBooster() const;
    void EaseToTarget(float elapsed);
    // The distance straight down to a map object: 100 while none lies below, 10000 when the ray misses.
    float ObjectSurfaceDistance() const;
    void CopyCinemaPoint(const CCinemaPath& path);
    // Control has come back after a stop: the stop and the stopping skill's flag go.
    void ClearStop();
    // Advances the landing camera path and points the camera from it at the craft; 1 at its end.
    int FollowLandingCinema(float elapsed);

    // Landing and take-off (MyGearLanding.cpp).
    void SitDown();
    void LevelWings(float elapsed);
};

#pragma once
// The player's own craft.
// Least form until the game world is built: a node with no craft behind it.

#include "core/Sha256.h"
#include "net/CharacterInfo.h"
#include "platform/D3DTypes.h"
#include "platform/D3DXMath.h"
#include "world/AttackManager.h"
#include "world/AttackCountdown.h"
#include "world/SkillManager.h"
#include "world/Unit.h"
#include "world/UnitTimerList.h"

#include <cstdint>
#include <memory>

class CMyGear;
inline CMyGear* g_pMyGear = nullptr;

constexpr int RECENT_WHISPER_COUNT = 10;
constexpr int RECENT_WHISPER_NAME_SIZE = 20;
constexpr BYTE RECENT_WHISPER_NONE = 200;

class CMyGear : public CUnit
{
public:
    CMyGear()
    {
        g_pMyGear = this;
        m_nType = UNIT_TYPE_MY_GEAR;
        m_vForward = D3DXVECTOR3(0.0f, 0.0f, 1.0f);
    }
    ~CMyGear() override
    {
        if (g_pMyGear == this) g_pMyGear = nullptr;
    }

    // 1 with the SHA-256 digest and the size of a whole file; 0 when the name is empty or the
    // file cannot be read.
    int ComputeFileDigest(uint8_t digest[32], uint32_t& size, const char* fileName)
    {
        return GetFileSha256(digest, &size, fileName);
    }

    // The own pilot record as the server sent it; zeros until then.
    CHARACTER_INFO m_Character{};
    // The command keys and the pointer of the flight: 2 when consumed, 1 when not.
    virtual int WndProc(UINT, WPARAM, LPARAM) { return 1; }

    uint16_t GetClientIndex() const override { return m_Character.ClientIndex; }
    uint16_t GetUnitKind() const override { return m_Character.UnitKind; }

    // What the other units ask of the own craft.
    // The unit the craft aims at (its current target) and its secondary-weapon lock, named by
    // client index: the scene may delete the units.
    UNIT_LINK m_PrimaryTarget;
    UNIT_LINK m_SecondaryTarget;
    uint16_t GetTargetIndex() const { return m_PrimaryTarget.IsSet() ? static_cast<uint16_t>(m_PrimaryTarget.Index) : 0; }
    // Drops the lock-on of the current target (least form: forgets it and counts).
    void Unlock()
    {
        m_PrimaryTarget.Clear();
        ++m_nUnlocks;
    }
    int m_nUnlocks = 0;
    uint8_t m_nTouchingMonsters = 0; // units closer than their radius + 20 this frame
    float m_fTurnRate = 0.5f;        // the engine value
    std::unique_ptr<CAttackCountdown> m_pAttackCountdown = std::make_unique<CAttackCountdown>();
    // Height of the ground under a point; the real one asks the terrain and the map objects.
    virtual float GetGroundHeight(float, float, float) { return 0.0f; }

    // The last ten whisper partners (20-byte names, not always terminated) and the slot the last
    // recall step showed.
    char m_szRecentWhisper[RECENT_WHISPER_COUNT][RECENT_WHISPER_NAME_SIZE] = {};
    BYTE m_byRecentWhisperCursor = RECENT_WHISPER_NONE;

    // Frame update and game states.
    // The craft's own frame: flight, weapons, gauges and timers.
    virtual void FrameMove(float) {}
    // Non-zero while the craft observes another player.
    int IsObserving() const { return m_nObservedIndex != 0; }
    // The attack countdown runs in free-attack mode (the map-name banner says so).
    int IsFreeAttackMode() const { return m_bFreeAttackMode; }
    int m_bFreeAttackMode = 0;
    // Shows the revive choice of a dead craft again (least form: counts).
    void ShowReviveDialog() { ++m_nReviveDialogs; }
    int m_nReviveDialogs = 0;
    // A skill of the own personal shop runs (least form: as a test sets it).
    int IsShopSkillRunning() const { return m_bShopSkillRunning; }
    int m_bShopSkillRunning = 0;
    // Starts the cinema that lands the craft for the game's end; 1 when it started (least form:
    // as a test sets it).
    int StartLandingCinema()
    {
        ++m_nLandingCinemaTries;
        return m_bLandingCinemaStarts;
    }
    int m_bLandingCinemaStarts = 1;
    int m_nLandingCinemaTries = 0;
    int m_nLandingStep = 0;
    // Sends the event of a map object that an image sequence ends with (least form: keeps it).
    void SendObjectEventRequest(int32_t value) { m_nObjectEventSent = value; }
    int32_t m_nObjectEventSent = 0;
    // Clears the per-state timers of the craft at a change of game state (least form: counts).
    void ResetStateTimers() { ++m_nStateTimerResets; }
    // Sends T_FC_MOVE_WEAPON_VEL at most once per 1000 ms (least form: counts the asks).
    void SendWeaponAim() { ++m_nWeaponAimReports; }

    CUnitTimerList m_TimerList;
    int m_bCinema = 0;             // a cinema path moves the craft
    uint16_t m_nObservedIndex = 0; // client index of the observed player; 0 = none
    uint8_t m_byWeaponStatus = 0;  // low four bits: the weapon aim is to be reported
    std::unique_ptr<CAttackManager> m_pPrimaryAttack;
    std::unique_ptr<CAttackManager> m_pSecondaryAttack;
    std::unique_ptr<CSkillManager> m_pSkillManager = std::make_unique<CSkillManager>();
    int m_nStateTimerResets = 0;
    int m_nWeaponAimReports = 0;

    // What the camera reads of the flight.
    static constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // True when a map object lies under the point or its terrain tile holds water; the real one
    // asks the map objects and the tile's water flag.
    virtual bool TestGroundAt(float, float, float) { return false; }
    D3DVECTOR m_vObservedForward{0.0f, 0.0f, 1.0f}; // the observed player's, kept while observing
    D3DVECTOR m_vObservedUp{0.0f, 1.0f, 0.0f};
    // World matrix: up row 2, translation row 4; the camera follows it and positioned sounds are
    // heard relative to it.
    D3DXMATRIX m_mMatrix{kIdentity};
    int m_nSteeringMode = 1; // 0: ground steering
    int m_nCursorY = 0;      // mouse cursor y in client pixels
    int m_nThrottleMode = 0; // 2 while the booster burns
    float m_fSpeed = 0.0f;
    BYTE m_bySkillStance = 0; // 2: the stance view of an aimed skill
    D3DVECTOR m_vAimDir{0.0f, 0.0f, 1.0f};
    D3DVECTOR m_vAimUp{0.0f, 1.0f, 0.0f};
    D3DXMATRIX m_mWeaponMount{kIdentity}; // relative to the craft's world matrix
    BOOL m_bRearView = FALSE;             // held while the middle button is down
    BOOL m_bLanded = FALSE;
    BOOL m_bViewLock = FALSE; // blocks view modes other than 0

    // Services for the login, game-start and arena handlers (least forms: they keep what they were
    // told and count their calls).
    // The working copies of the four current gauge values.
    float m_fCurrentHP = 0.0f;
    float m_fCurrentDP = 0.0f;
    float m_fCurrentEP = 0.0f;
    float m_fCurrentSP = 0.0f;
    // Recomputes the craft's values from its record and items (kind 0: everything).
    void RecalcValues(int kind)
    {
        ++m_nRecalcs;
        m_nLastRecalcKind = kind;
    }
    void ClearSoundFlags() { ++m_nSoundFlagClears; }
    // Starts the landing cinema of that number placed at the craft; 1 when it started.
    int StartLandingCinema(int cinemaNumber)
    {
        m_nLandingCinema = cinemaNumber;
        return 1;
    }
    int m_nCinemaState = 0;
    // The body-condition bits the craft shows (low and high word).
    void ChangeBodyCondition(uint32_t low, uint32_t high)
    {
        m_nBodyConditionLow = low;
        m_nBodyConditionHigh = high;
    }
    uint32_t m_nBodyConditionLow = 0;
    uint32_t m_nBodyConditionHigh = 0;
    void ClearTarget()
    {
        ++m_nTargetClears;
        m_PrimaryTarget.Clear();
    }
    // Observing ends: the own gauge values saved at its start come back.
    void RestoreSavedStats() { ++m_nSavedStatRestores; }
    void EndObserve() { m_nObservedIndex = 0; }
    int m_nSavedStatRestores = 0;
    // The craft's death: trade cancelled, windows and boxes closed, the revive dialog.
    void OnDead() { ++m_nDeaths; }
    float m_fDeadStateValue = 0.0f;
    // A roll to the right-hand side (non-zero) or the left.
    void StartRolling(uint8_t direction)
    {
        ++m_nRolls;
        m_byLastRollDirection = direction;
    }
    // The equipment totals of TotalGearStat as three words; each stat of the record is then kept at
    // most 300.
    void SetTotalGearStat(const uint32_t words[3]) { ++m_nGearStatSets; (void)words; }
    void ClampGearStats()
    {
        GEAR_STAT& stats = m_Character.TotalGearStat;
        for (int16_t GEAR_STAT::*stat : {&GEAR_STAT::AttackPart, &GEAR_STAT::DefensePart, &GEAR_STAT::FuelPart,
                                         &GEAR_STAT::SoulPart, &GEAR_STAT::ShieldPart, &GEAR_STAT::DodgePart})
            if (stats.*stat > 300) stats.*stat = 300;
    }
    // The name shown over the craft (19 characters at most).
    char m_szNameLabel[20] = {};
    // Set while the pilot watches an arena match.
    int m_bArenaWatching = 0;
    // Set while the craft's control is suspended (skills, cinemas).
    int m_bControlSuspended = 0;
    int m_nRecalcs = 0;
    int m_nLastRecalcKind = -1;
    int m_nSoundFlagClears = 0;
    int m_nLandingCinema = 0;
    int m_nTargetClears = 0;
    int m_nDeaths = 0;
    int m_nRolls = 0;
    uint8_t m_byLastRollDirection = 0;
    int m_nGearStatSets = 0;

    // Application services.
    // Where the craft last touched a monster (written by the monster collision test).
    D3DXVECTOR3 m_vCollisionPoint{0.0f, 0.0f, 0.0f};
    // Whether the craft flies in a formation; the real one asks its formation.
    bool IsInFormation() const { return m_bInFormation != FALSE; }
    BOOL m_bInFormation = FALSE;
};

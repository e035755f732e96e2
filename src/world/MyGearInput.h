#pragma once
// The input latches, free cursor and command mode, observer mode, the joystick and the recent
// whisper ring.

#include "world/MyGear.h"

#include <cstring>
#include <string_view>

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

class CMyGearInput
{
public:
    explicit CMyGearInput(CMyGear& gear) : m_Gear(gear) {}
    CMyGearInput(const CMyGearInput&) = delete;
    CMyGearInput& operator=(const CMyGearInput&) = delete;

    void ApplyObservedGauges(const OBSERVED_GAUGES& gauges);
    void CaptureObservedPose();
    void ApplyObservedPose();
    void ReadMouseButtons();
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
    int IsControlSuspended() const { return m_bControlSuspended; }
    uint16_t GetObservedIndex() const { return m_nObservedIndex; }
    CUnit* GetObservedUnit() const { return m_pObservedUnit; }
    int32_t IsArenaWatching() const { return m_bArenaWatch; }
    void SetArenaWatching(int32_t value) { m_bArenaWatch = value; }
    void SetObserverMode(int32_t value) { m_bObserverMode = value; }
    int32_t IsFreeCursor() const { return m_bFreeCursor; }
    void SetFreeCursor(int32_t value) { m_bFreeCursor = value; }
    int32_t IsObserverMode() const { return m_bObserverMode; }
    void SetObserved(uint16_t index, CUnit* unit)
    {
        m_nObservedIndex = index;
        m_pObservedUnit = unit;
    }
    uint16_t GetObserverTarget(int slot) const { return m_anObserverTargets[slot]; }
    void SetObserverTarget(int slot, uint16_t index) { m_anObserverTargets[slot] = index; }
    void SetSavedGauges(const CHARACTER_INFO& record) { m_SavedGauges = record; }
    // The ring of recent whisper partners, as the chat window and the reply key walk it.
    auto RecentWhisperNames() -> char (&)[RECENT_WHISPER_COUNT][RECENT_WHISPER_NAME_SIZE]
    {
        return m_szRecentWhisper;
    }
    BYTE& RecentWhisperNext() { return m_byRecentWhisperNext; }
    BYTE& RecentWhisperCursor() { return m_byRecentWhisperCursor; }
    void SetCursorCentred(int32_t value) { m_bCursorCentred = value; }
    void SetControlSuspended(int32_t value) { m_bControlSuspended = value; }
    // The third suspension stops the steering by the cursor alone.
    void SetCursorSteeringSuspended(int32_t value) { m_bControlSuspended3 = value; }
    int32_t IsFirePrimaryLatched() const { return m_bFirePrimary; }
    void SetFireLatches(int32_t primary, int32_t secondary)
    {
        m_bFirePrimary = primary;
        m_bFireSecondary = secondary;
    }

    uint16_t m_nObservedIndex = 0;    // client index of the observed character
    CUnit* m_pObservedUnit = nullptr; // not owned
    OBSERVED_POSE m_ObservedPose;
    uint16_t m_anObserverTargets[10] = {};
    CHARACTER_INFO m_SavedGauges{}; // the own gauges while watching others
    int32_t m_bObserverMode = 0;
    int32_t m_bArenaWatch = 0;
    int32_t m_bFreeCursor = 0;
    int32_t m_bRearView = 0;
    int32_t m_bControlSuspended = 0;
    int32_t m_bControlSuspended2 = 0;
    int32_t m_bControlSuspended3 = 0;
    int32_t m_bCursorCentred = 0;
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
    // Free cursor and joystick.
    // A skill lets the joystick leave free-cursor mode; no skill sets it, so the joystick only
    // enters that mode.
    int32_t m_bJoystickFreeCursorExit = 0;

    void AskToStop();

private:
    CMyGear& m_Gear;
};

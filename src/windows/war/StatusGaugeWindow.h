#pragma once
// One marker of the war-information display: for one war object, a background telling whether it
// is the own nation's, a teleport mark, a health bar, a ten-second blinking warning after it lost
// health, an activity animation and a timer ring that fills between a start and an end.

#include "core/DateTime.h"
#include "ui/UIWindow.h"

#include <array>

class CUIImage;

// What the marker shows for its state and flags.
struct STATUS_GAUGE_DISPLAY
{
    int nBackground = 0;   // 0, 1 or 2
    int nTeleportMark = 0; // 0 none, 1 "RTel", 2 "STel"
    int nHealthBar = 0;    // 0 none, 1 with fill, 2 empty
    int bActivityShown = 0;
    int bTimerShown = 0;
};

class CStatusGaugeWindow : public CUIWindow
{
public:
    CStatusGaugeWindow();
    ~CStatusGaugeWindow() override;

    void SetKind(int objectNumber) { m_nObjectNumber = objectNumber; }
    // 1 (failure) when a background picture is missing.
    // Makes the pictures once, as children that the scene node's forwarding restores, invalidates
    // and deletes; 1 when a background picture is missing.
    HRESULT InitDeviceObjects() override;
    // Places the pictures at the gauge.
    HRESULT RestoreDeviceObjects() override;
    void Render() override;
    void Tick() override;

    void Layout(int x, int y);
    // Returns the previous state.
    int Update(int state, float health);
    void SetFlags(uint16_t flags);
    void SetCooldown(const CDateTime& start, const CDateTime& end);
    // The owner number (3000, 1000 .. 1999, 2000 .. 2999 for the three nations).
    void SetOwner(int owner) { m_nOwner = owner; }
    // The object is the own nation's for the own character's influence mask.
    bool IsOwnObject(uint8_t influence) const;

    void Advance(float dt, const CDateTime& serverTime);
    const STATUS_GAUGE_DISPLAY& Display() const { return m_Display; }
    uint16_t GetFlags() const { return m_nFlags; }
    float GetHealth() const { return m_fHealth; }
    bool IsWarningBlinkOn() const { return m_bBlinkOn != 0; }
    float GetWarningTime() const { return m_fWarningTime; }
    int GetTimerFrame() const { return m_nTimerFrame; }
    int GetActivityFrame() const { return m_nActivityFrame; }
    // The length of the teleport cooldown last set, in seconds.
    float GetCooldownSeconds() const { return m_fTimerDuration; }

private:
    // The display for the state and flags; own: the object is the own nation's.
    void ChooseDisplay(bool own, int state, uint16_t flags, bool fromUpdate);
    void StartWarning() { m_fWarningTime = 10.0f; }

    uint16_t m_nFlags = 0;
    int m_nState = 0;
    STATUS_GAUGE_DISPLAY m_Display;
    float m_fHealth = 10.0f;
    int m_nX = 0, m_nY = 0;
    int m_nOwner = 0;
    float m_fWarningTime = -1.0f;
    float m_fBlinkTime = 0.0f;
    int m_bBlinkOn = 0;
    int m_nObjectNumber = 0;
    std::array<CUIImage*, 3> m_pBackgrounds{};
    CUIImage* m_pHealthFill = nullptr;
    CUIImage* m_pHealthBack = nullptr;
    std::array<CUIImage*, 2> m_pTeleportMarks{};
    CUIImage* m_pWarning = nullptr;
    std::array<CUIImage*, 11> m_pActivity{};
    int m_nActivityFrame = 0;
    float m_fActivityTime = 0.0f;
    std::array<CUIImage*, 18> m_pTimer{};
    int m_nTimerFrame = 0;
    CDateTime m_TimerStart;
    float m_fTimerElapsed = 0.0f;
    float m_fTimerDuration = 0.0f;
};

#pragma once
// The gauges and event lines of the in-game screen.
// Least form until the in-game interface is built: it keeps what it was told, and what the
// interface asks of it recorded.

#include "ui/RecordedWindow.h"

#include <cstdint>
#include <vector>

class CMainHud : public CRecordedWindow
{
public:
    void LayoutGauges() { ++m_nLayouts; }
    void UpdateGauges() { ++m_nGaugeUpdates; }
    void SetExp(float percent) { m_fExpPercent = percent; }
    // Empties the event-bonus lines and their areas.
    void ClearEventLines() { ++m_nEventClears; }

    // The gauges the own craft shows: a current value and its maximum each; the booster gauge
    // goes to the experience bar, the speed bar takes the speed between a minimum and a maximum.
    void SetEnergy(float value, float maximum) { m_Energy = {value, maximum}; }
    void SetShield(float value, float maximum) { m_Shield = {value, maximum}; }
    void SetSp(float value, float maximum) { m_Sp = {value, maximum}; }
    void SetFuel(float value, float maximum) { m_Fuel = {value, maximum}; }
    void SetExpRatio(float value, float maximum) { m_Booster = {value, maximum}; }
    void SetSpeedRatio(float speed, float minimum, float maximum)
    {
        m_fSpeed = speed;
        m_Speed = {minimum, maximum};
    }
    struct GAUGE
    {
        float fValue = 0.0f;
        float fMaximum = 0.0f;
    };
    GAUGE m_Energy, m_Shield, m_Sp, m_Fuel, m_Booster, m_Speed;
    float m_fSpeed = 0.0f;
    int m_bInternetCafeBonus = 0;
    int m_nLayouts = 0;
    int m_nGaugeUpdates = 0;
    int m_nEventClears = 0;
    float m_fExpPercent = 0.0f;
    // The event areas (happy hour, internet café, victorious nation, growth time): on with the
    // notice's body, which the HUD reads, or off.
    struct EVENT_AREA
    {
        int bOn = 0;
        std::vector<uint8_t> Notice;
    };
    EVENT_AREA m_EventAreas[4];
};

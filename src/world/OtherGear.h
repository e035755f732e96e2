#pragma once
// Another player's craft, as this client shows it.
// Least form until the units are built: what the scene's lists, grid and searches read and write.

#include "world/Unit.h"

#include <cstdint>

class COtherGear : public CUnit
{
public:
    explicit COtherGear(uint16_t clientIndex) : m_nClientIndex(clientIndex) { m_nType = UNIT_TYPE_OTHER_GEAR; }
    uint16_t GetClientIndex() const override { return m_nClientIndex; }
    float GetHitPoints() const { return m_fHitPoints; }
    const char* GetCharacterName() const { return m_szCharacterName; }
    // Recomputes the orientation after the scene moved the craft (pilot mode change).
    void RefreshOrientation() { ++m_nOrientationRefreshes; }

    uint16_t m_nClientIndex = 0; // 0 to 9999
    float m_fHitPoints = 1.0f;
    char m_szCharacterName[20] = {};
    int32_t m_nKey = 0;          // compared by the scene's key notice
    uint8_t m_byDisplayFlag = 0; // set on every craft at once
    int32_t m_bOnFoot = 0;       // the pilot walks
    // Grid cell (position / 120) of this and the previous frame, kept by the craft itself.
    int32_t m_nGridX = 0, m_nGridZ = 0, m_nPrevGridX = 0, m_nPrevGridZ = 0;
    int m_nOrientationRefreshes = 0;
};

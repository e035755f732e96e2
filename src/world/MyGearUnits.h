#pragma once
// Other units entering the view, as the field messages report them.

#include "world/MyGear.h"

class CMyGearUnits
{
public:
    explicit CMyGearUnits(CMyGear& gear) : m_Gear(gear) {}
    CMyGearUnits(const CMyGearUnits&) = delete;
    CMyGearUnits& operator=(const CMyGearUnits&) = delete;

    // Units entering the view (MyGearUnits.cpp); each takes the message body as it arrived.
    void OnOtherGearEnter(const uint8_t* body, size_t length);
    void OnMonsterEnter(const uint8_t* body, size_t length);
    void OnMoveOk(const uint8_t* body, size_t length);
    void UpdateOtherSkillEffects(CUnit* unit, const uint8_t* body, size_t length);
    void ShowUnitItemEffect(CUnit* unit, int32_t itemNumber);
    void HideUnitItemEffect(CUnit* unit, int32_t itemNumber);
    void OnBazaarInfo(const uint8_t* body, size_t length);

private:
    CMyGear& m_Gear;

    void ReplaceOtherGear(uint16_t clientIndex);
};

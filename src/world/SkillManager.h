#pragma once
// The pilot's skills.
// Least form until the skills are built: the skills in use and the one waiting for its target,
// and counts of what it was asked.

#include "platform/D3DXMath.h"

#include <algorithm>
#include <cstdint>
#include <vector>

class CSkillManager
{
public:
    // Whether a point lies inside an active guard sphere of the pilot's skills.
    bool IsInGuardSphere(const D3DXVECTOR3&) const { return m_bGuardSphere; }
    bool m_bGuardSphere = false;
    virtual ~CSkillManager() = default;
    void CancelAllSkills() { ++m_nCancels; }
    // Clears the flag of the skill in use.
    void ClearUsingFlag() { ++m_nUsingFlagClears; }
    // The zones of the pilot's skills: on or off, radius and centre (least form: kept).
    void SetZoneActive(int zone, int on) { m_bZoneActive[zone & 1] = on; }
    void SetZoneRadius(int zone, float radius) { m_fZoneRadius[zone & 1] = radius; }
    void SetZoneCentre(int zone, const D3DXVECTOR3& centre) { m_vZoneCentre[zone & 1] = centre; }
    int m_bZoneActive[2] = {};
    float m_fZoneRadius[2] = {};
    D3DXVECTOR3 m_vZoneCentre[2]{};
    // Ends the skills in use that end when the own craft goes down.
    void CancelSkillsOnDeath() { ++m_nDeathCancels; }
    int m_nDeathCancels = 0;

    void Tick(float) { ++m_nTicks; }
    // True when a skill in use has that number rounded down to a multiple of 10.
    bool IsSkillInUse(int32_t skillNumber) const
    {
        return std::any_of(m_SkillsInUse.begin(), m_SkillsInUse.end(),
                           [&](int32_t used) { return used / 10 * 10 == skillNumber / 10 * 10; });
    }
    // The skill waiting for its target, 0 none.
    int32_t GetPendingSkill() const { return m_nPendingSkill; }
    // Uses the waiting skill on the own craft, or on the unit under the cursor.
    void UsePendingSkillOnSelf() { ++m_nSelfUses; }
    void CheckTarget() { ++m_nTargetChecks; }

    std::vector<int32_t> m_SkillsInUse;
    int32_t m_nPendingSkill = 0;
    int32_t m_bReverse = 0; // a skill lets the craft fly backwards
    int m_nCancels = 0;
    int m_nUsingFlagClears = 0;
    int m_nTicks = 0;
    int m_nSelfUses = 0;
    int m_nTargetChecks = 0;
    // Ends the skills that cannot outlast a take-off, and the party skills once the skill points
    // run out (least forms: counted).
    void CancelTakeoffSkills() { ++m_nTakeoffCancels; }
    void CancelPartySkills() { ++m_nPartyCancels; }
    int m_nTakeoffCancels = 0;
    int m_nPartyCancels = 0;
    // Skills other pilots used on the own craft, and the stored request of a member's skill
    // that waits for the player's consent (T_FC_SKILL_CONFIRM_USE; zeros: none).
    std::vector<int32_t> m_ReceivedSkills;
    uint8_t m_ConfirmRequest[40] = {};
};

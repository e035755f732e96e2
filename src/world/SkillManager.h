#pragma once
// The pilot's skills.
// Least form until the skills are built: it counts what it was asked.

#include "platform/D3DXMath.h"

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

    int m_nCancels = 0;
    int m_nUsingFlagClears = 0;
};

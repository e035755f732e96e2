#pragma once
// The pilot's skills.
// Least form until the skills are built: it counts what it was asked.

class CSkillManager
{
public:
    virtual ~CSkillManager() = default;
    void CancelAllSkills() { ++m_nCancels; }
    // Clears the flag of the skill in use.
    void ClearUsingFlag() { ++m_nUsingFlagClears; }

    int m_nCancels = 0;
    int m_nUsingFlagClears = 0;
};

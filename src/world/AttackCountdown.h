#pragma once
// Whether a craft may be attacked yet: others may attack it once its countdown has run out, or at
// any time while free attack is on (city war, maps that allow it).

#include <cstdint>

class CAttackCountdown
{
public:
    virtual ~CAttackCountdown() = default;

    // Counts the seconds down while running, announcing each whole second, and ends at 0.
    void Tick(float elapsed);
    // Ten seconds, announced from 10 down. Nothing in the protocol starts it yet: a countdown
    // never started keeps its ten seconds and forbids attacks until it is finished.
    void Start();
    void Finish();
    void SetFreeAttack() { m_bFreeAttack = 1; }
    void ClearFreeAttack() { m_bFreeAttack = 0; }
    bool CanAttack() const { return m_fSecondsLeft == 0.0f || m_bFreeAttack; }

    float m_fSecondsLeft = 10.0f;
    int32_t m_bRunning = 0;
    int32_t m_bFreeAttack = 0;
    uint32_t m_nNextSecond = 10;
};

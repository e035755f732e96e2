#pragma once
// The strip of status icons of the in-game screen: each bit a state shown steadily or blinking.
// Least form until the in-game interface is built: the two masks, and what the interface asks of
// it recorded.

#include "ui/RecordedWindow.h"

#include <cstdint>

class CStatusIconBar : public CRecordedWindow
{
public:
    void SetBlink(uint32_t bits) { m_nBlink |= bits; }
    void SetState(uint32_t bits) { m_nSteady |= bits; }
    // Clears the bits in both masks.
    void ClearStates(uint32_t bits)
    {
        m_nBlink &= ~bits;
        m_nSteady &= ~bits;
    }
    bool IsBlinking(uint32_t bit) const { return (m_nBlink & bit) != 0; }
    bool IsShown(uint32_t bit) const { return (m_nSteady & bit) != 0; }

    uint32_t m_nBlink = 0;
    uint32_t m_nSteady = 0;
};

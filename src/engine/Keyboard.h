#pragma once
// The keyboard: a snapshot of the 256 key states in DIK numbering, polled once per frame.
// Least form until keyboard input is built: every key is up.

#include "platform/Types.h"

class CKeyboard
{
public:
    HRESULT Init(HWND) { return S_OK; }
    HRESULT Poll(HWND) { return S_OK; }
    void Enable() { m_bEnabled = TRUE; }
    void Disable() { m_bEnabled = FALSE; }
    // A lost device blocks the keyboard until the device is usable again.
    void SetBlocked(BOOL blocked) { m_bBlocked = blocked; }
    BOOL IsBlocked() const { return m_bBlocked; }

private:
    BOOL m_bEnabled = FALSE;
    BOOL m_bBlocked = FALSE;
};

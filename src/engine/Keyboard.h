#pragma once
// The keyboard as a snapshot of all 256 keys in DIK numbering, taken once per frame and
// independent of window messages; flight controls, hot keys and the screenshot key read it.
// Text entry goes through window messages instead.

#include "platform/Types.h"

#include <cstdint>

// DIK numbers of the keys the application itself reads.
inline constexpr int DIK_C = 0x2E;
inline constexpr int DIK_LCONTROL = 0x1D;
inline constexpr int DIK_LMENU = 0x38;
inline constexpr int DIK_F12 = 0x58;

class CKeyboard
{
public:
    CKeyboard();
    virtual ~CKeyboard();
    CKeyboard(const CKeyboard&) = delete;
    CKeyboard& operator=(const CKeyboard&) = delete;

    // 0, or a negative result when no keyboard can be had for the window.
    HRESULT Create(HWND window);
    // Takes this frame's snapshot; always 0. Without a keyboard the last snapshot stays.
    HRESULT Poll();
    void Release();

    // The key's state byte (high bit: down), or 0 while blocked or disabled.
    BYTE IsKeyDown(int key) const;
    // Only the value 1 blocks: the frame blocks the keyboard while the device is lost.
    void SetBlocked(int value) { m_bBlocked = value; }
    int IsBlocked() const { return m_bBlocked; }
    // Any non-zero value enables; the window procedure follows the focus with it.
    void SetEnabled(int value) { m_bEnabled = value; }
    int IsEnabled() const { return m_bEnabled; }

private:
    uint8_t m_KeyState[256];
    bool m_bCreated = false;
    int32_t m_bBlocked = 0;
    int32_t m_bEnabled = 1;
};

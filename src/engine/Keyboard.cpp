#include "engine/Keyboard.h"

#include "platform/Keys.h"
#include "platform/Window.h"

#include <cstring>

CKeyboard::CKeyboard()
{
    std::memset(m_KeyState, 0, sizeof(m_KeyState));
}

CKeyboard::~CKeyboard()
{
    Release();
}

HRESULT CKeyboard::Create(HWND window)
{
    Release();
    if (!IsWindow(window)) return E_FAIL;
    m_bCreated = true;
    return S_OK;
}

HRESULT CKeyboard::Poll()
{
    if (!m_bCreated) return S_OK;
    // The platform releases every key when the window loses the focus, so a snapshot taken
    // without focus shows every key up, as a lost device would.
    orv::GetKeyboardSnapshot(m_KeyState);
    return S_OK;
}

void CKeyboard::Release()
{
    m_bCreated = false;
}

BYTE CKeyboard::IsKeyDown(int key) const
{
    if (m_bBlocked == 1 || m_bEnabled == 0) return 0;
    if (key < 0 || key > 255) return 0;
    return m_KeyState[key];
}

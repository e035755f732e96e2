#include "net/IMSocketManager.h"

CIMSocketManager* g_pIMSocketManager = nullptr;

CIMSocketManager::CIMSocketManager(HWND window) : m_hWnd(window)
{
    g_pIMSocketManager = this;
}

CIMSocketManager::~CIMSocketManager()
{
    if (g_pIMSocketManager == this) g_pIMSocketManager = nullptr;
}

int CIMSocketManager::SendMsg(uint16_t, const void*, int)
{
    return 0;
}

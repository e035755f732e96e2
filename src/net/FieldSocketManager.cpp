#include "net/FieldSocketManager.h"

CFieldSocketManager* g_pFieldSocketManager = nullptr;

CFieldSocketManager::CFieldSocketManager(HWND window) : m_hWnd(window)
{
    g_pFieldSocketManager = this;
}

CFieldSocketManager::~CFieldSocketManager()
{
    if (g_pFieldSocketManager == this) g_pFieldSocketManager = nullptr;
}

int CFieldSocketManager::SendMsg(uint16_t, const void*, int)
{
    return 0;
}

int CFieldSocketManager::Write(const void*, int)
{
    return 0;
}

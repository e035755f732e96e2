#pragma once
// Owner of the client's IM-server connections; every IM message the client sends passes through
// SendMsg. Least form until the sockets exist: nothing is connected, so every send reports 0.

#include "platform/Types.h"

#include <cstdint>

class CIMSocketManager
{
public:
    explicit CIMSocketManager(HWND window);
    virtual ~CIMSocketManager();

    int IsConnected() const { return 0; }
    // Sends one message (16-bit type and body); 0 when it could not be sent.
    int SendMsg(uint16_t type, const void* body, int length);

private:
    [[maybe_unused]] HWND m_hWnd; // the window the sockets will report to
};

extern CIMSocketManager* g_pIMSocketManager;

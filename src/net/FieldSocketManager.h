#pragma once
// Owner of the client's field-server connections; every field message the client sends passes
// through SendMsg, which picks the main or the arena connection.
// Least form until the sockets exist: nothing is connected, so every send reports 0.

#include "platform/Types.h"

#include <cstdint>

class CFieldSocketManager
{
public:
    explicit CFieldSocketManager(HWND window);
    virtual ~CFieldSocketManager();

    int IsConnected() const { return 0; }
    // Sends one message (16-bit type and body); 0 when it could not be sent.
    int SendMsg(uint16_t type, const void* body, int length);
    int SendType(uint16_t type) { return SendMsg(type, nullptr, 0); }
    // Writes messages the caller has already built (types included); 0 when not sent.
    int Write(const void* bytes, int length);

private:
    HWND m_hWnd;
};

extern CFieldSocketManager* g_pFieldSocketManager;

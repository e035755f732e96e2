#pragma once
// The connection to a field server: splits packets by the field message table and posts one
// notification of waiting messages until the dispatcher has read its queue empty.

#include "net/WinSocket.h"

class CFieldWinSocket : public CWinSocket
{
public:
    CFieldWinSocket(HWND window, UINT eventMessage, UINT notifyMessage);
    int OnRecvdPacket(const uint8_t* body, int length, uint8_t sequence) override;
};

/*
 * Drops a packet whose sequence number fails the check; otherwise splits its body by the field
 * length table and queues the messages.
 */
#include "net/FieldWinSocket.h"

CFieldWinSocket::CFieldWinSocket(HWND window, UINT eventMessage, UINT notifyMessage)
    : CWinSocket(window, eventMessage, notifyMessage, 1)
{
}

int CFieldWinSocket::OnRecvdPacket(const uint8_t* body, int length, uint8_t sequence)
{
    if (!CheckReceiveSequence(sequence)) return 0;
    return SplitAndQueue(body, length, FieldMessageLengths(), false);
}

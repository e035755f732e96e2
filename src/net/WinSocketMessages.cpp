// The message lists of CWinSocket: splitting received packets and the receive queue.
#include "net/WinSocket.h"

#include "platform/ByteReader.h"

int CWinSocket::SplitAndQueue(const uint8_t* body, int length, std::span<const MESSAGE_LENGTH> table,
                              bool notifyEach)
{
    orv::ByteReader reader(body, static_cast<size_t>(length));
    while (reader.remaining() > 0)
    {
        const uint8_t* start = reader.current();
        const size_t left = reader.remaining();
        orv::ByteReader peek(start, left);
        const uint16_t type = peek.read<uint16_t>();
        if (!peek.ok()) return 0; // one stray byte cannot hold a type
        // Type 0 ends the packet's messages.
        if (type == 0) return 1;

        const MESSAGE_LENGTH* entry = FindMessageLength(table, type);
        if (!entry)
        {
            // The rest of the packet goes as one message; the dispatcher reports the type.
            QueueMessage(start, static_cast<uint32_t>(left));
            PostNotify(SOCKET_NOTIFY_MESSAGES, 0, 0);
            return 1;
        }
        size_t messageLength = 0;
        if (!MeasureMessage(*entry, {start, left}, messageLength)) return 0;
        QueueMessage(start, static_cast<uint32_t>(messageLength));
        if (notifyEach) PostNotify(SOCKET_NOTIFY_MESSAGES, 0, 0);
        reader.skip(messageLength);
    }
    if (!notifyEach)
    {
        std::lock_guard lock(m_ReceiveLock);
        if (!m_bNotifyPosted && !m_ReceiveQueue.empty())
        {
            PostNotify(SOCKET_NOTIFY_MESSAGES, 0, 0);
            m_bNotifyPosted = 1;
        }
    }
    return 1;
}

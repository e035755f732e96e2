// The message lists of CWinSocket: splitting received packets and the receive queue.
#include "net/WinSocket.h"

#include "net/ProtocolNames.h"
#include "platform/ByteReader.h"
#include "platform/DebugOut.h"

#include <cstring>

// Walks the body one message at a time; the queued bytes keep the type at their front. Lengths
// come from the table, so an unlisted type ends the walk, as the start of the next message cannot
// be found.
int CWinSocket::SplitAndQueue(const uint8_t* body, int length, std::span<const MESSAGE_LENGTH> table,
                              bool notifyEach)
{
    orv::ByteReader reader(body, static_cast<size_t>(length));
    while (reader.remaining() > 0)
    {
        const uint8_t* start = reader.current();
        const size_t left = reader.remaining();
        // A second reader looks at the type, so the main one stays at the message start and the
        // measured length is skipped from there.
        orv::ByteReader peek(start, left);
        const uint16_t type = peek.read<uint16_t>();
        if (!peek.ok())
        {
            DbgOut("CWinSocket: a lone byte after the last message of a packet\n");
            return 0;
        }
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
        if (!MeasureMessage(*entry, {start, left}, messageLength))
        {
            DbgOut("CWinSocket: %s (0x%04X) does not fit its packet\n", GetProtocolTypeString(type), type);
            return 0;
        }
        QueueMessage(start, static_cast<uint32_t>(messageLength));
        if (notifyEach) PostNotify(SOCKET_NOTIFY_MESSAGES, 0, 0);
        reader.skip(messageLength);
    }
    if (!notifyEach)
    {
        // ReadMessage takes the same lock, so the queue cannot be emptied between the test, the
        // post and the flag. Three packets split before any read thus cause one notification.
        std::lock_guard lock(m_ReceiveLock);
        if (!m_bNotifyPosted && !m_ReceiveQueue.empty())
        {
            PostNotify(SOCKET_NOTIFY_MESSAGES, 0, 0);
            m_bNotifyPosted = 1;
        }
    }
    return 1;
}

bool CWinSocket::CheckReceiveSequence(uint8_t sequence)
{
    // The first packet is accepted with whatever number it has; after that each must carry the
    // successor of the one before.
    if (m_bReceiveSequenceStarted && sequence != m_byReceiveSequence)
    {
        Close();
        return false;
    }
    m_bReceiveSequenceStarted = 1;
    m_byReceiveSequence = NextSequenceByte(sequence);
    return true;
}

void CWinSocket::QueueMessage(const uint8_t* bytes, uint32_t length)
{
    CMessage::Ptr message = CMessage::Create(bytes, length);
    std::lock_guard lock(m_ReceiveLock);
    m_ReceiveQueue.push_back(std::move(message));
}

int CWinSocket::ReadMessage(CMessage::Ptr& message)
{
    std::lock_guard lock(m_ReceiveLock);
    // Cleared before the test, so an empty queue hands back null and not the caller's old message.
    message.reset();
    if (m_ReceiveQueue.empty()) return 0;
    message = std::move(m_ReceiveQueue.front());
    m_ReceiveQueue.pop_front();
    // Taking the last message re-arms the single notification of SplitAndQueue; a reader that
    // stops earlier must call ClearNotifyPosted to get another.
    if (m_ReceiveQueue.empty()) m_bNotifyPosted = 0;
    return 1;
}

void CWinSocket::ClearNotifyPosted()
{
    std::lock_guard lock(m_ReceiveLock);
    m_bNotifyPosted = 0;
}

int CWinSocket::WriteType(uint16_t type)
{
    // Low byte first on any host: type 0x1234 goes out as 34 12.
    uint8_t bytes[SIZE_MESSAGE_TYPE] = {static_cast<uint8_t>(type), static_cast<uint8_t>(type >> 8)};
    return Write(bytes, SIZE_MESSAGE_TYPE);
}

int CWinSocket::WriteMessage(uint16_t type, const void* body, int length)
{
    if (!body) length = 0;
    // The bound leaves room in the buffer for the type.
    if (length < 0 || length > SIZE_MAX_PACKET_BODY - SIZE_MESSAGE_TYPE) return 0;
    uint8_t buffer[SIZE_MAX_PACKET_BODY];
    buffer[0] = static_cast<uint8_t>(type);
    buffer[1] = static_cast<uint8_t>(type >> 8);
    if (length) std::memcpy(buffer + SIZE_MESSAGE_TYPE, body, static_cast<size_t>(length));
    return Write(buffer, length + SIZE_MESSAGE_TYPE);
}

size_t CWinSocket::GetReceiveQueueSize()
{
    std::lock_guard lock(m_ReceiveLock);
    return m_ReceiveQueue.size();
}

/*
 * Hands finished requests to the field connection manager and packs lists of single values into as
 * few packet bodies as their order allows. The send functions differ in the manager call they end
 * in, and each returns 0 when the manager is null. The public batch overloads fix the value type,
 * and with it the message size, then share two templates: one builds the bodies, the other writes
 * them and empties the caller's list.
 */
#include "net/FieldRequests.h"

#include "net/FieldSocketManager.h"
#include "net/RequestLock.h"
#include "net/WinSocket.h"
#include "net/Packet.h"
#include "platform/ByteReader.h"

namespace
{
template <typename Value>
std::vector<std::vector<uint8_t>> BuildMessageBatches(uint16_t messageType, const std::vector<Value>& values)
{
    // The value type sets the size on the wire: 2 + 2 = 4 bytes for a uint16_t, 2 + 4 = 6 for an
    // int32_t.
    constexpr size_t kMessageSize = sizeof(messageType) + sizeof(Value);
    std::vector<std::vector<uint8_t>> batches;
    orv::ByteWriter buffer;
    for (Value value : values)
    {
        // Tested before writing, so a message is never split over two bodies, and a body may fill
        // the limit exactly.
        if (buffer.size() + kMessageSize > static_cast<size_t>(SIZE_MAX_PACKET_BODY))
        {
            batches.push_back(buffer.release());
            buffer = orv::ByteWriter();
        }
        buffer.write(messageType).write(value);
    }
    // The last, partly filled body; an empty list yields no batch at all.
    if (buffer.size() > 0) batches.push_back(buffer.release());
    return batches;
}

template <typename Value>
void WriteBatches(CFieldSocketManager* sockets, uint16_t messageType, std::vector<Value>& pendingList)
{
    for (const std::vector<uint8_t>& batch : BuildMessageBatches(messageType, pendingList))
        if (sockets) sockets->Write(batch.data(), static_cast<int>(batch.size()));
    // Emptied even without a manager, so unsent requests do not pile up for a later call.
    pendingList.clear();
}
} // namespace

namespace FieldRequests
{
int Send(CFieldSocketManager* sockets, const CRequest& request)
{
    return sockets ? sockets->SendMsg(request.Type, request.Data(), request.Length()) : 0;
}

int Write(CFieldSocketManager* sockets, const CRequest& request)
{
    if (!sockets) return 0;
    const std::vector<uint8_t> message = request.Message();
    return sockets->Write(message.data(), static_cast<int>(message.size()));
}

int WriteChecked(CFieldSocketManager* sockets, const CRequest& request)
{
    if (!sockets) return 0;
    const std::vector<uint8_t> message = request.Message();
    return sockets->WriteChecked(message.data(), static_cast<int>(message.size()));
}

int SendTypeOnly(CFieldSocketManager* sockets, const CRequest& request)
{
    // Only the type is passed on; a body in the request would be ignored.
    return sockets ? sockets->SendType(request.Type) : 0;
}

int SendOnArenaSocket(CFieldSocketManager* sockets, const CRequest& request)
{
    CWinSocket* arena = sockets ? sockets->GetArenaSocket() : nullptr;
    // A null manager also leaves arena null, so the lock is read only through a valid pointer.
    if (!arena || !RequestMayGo(sockets->GetRequestLock(), request.Type)) return 0;
    return arena->WriteMessage(request.Type, request.Data(), request.Length());
}

std::vector<std::vector<uint8_t>> BuildBatches(uint16_t messageType, const std::vector<uint16_t>& values)
{
    return BuildMessageBatches(messageType, values);
}

std::vector<std::vector<uint8_t>> BuildBatches(uint16_t messageType, const std::vector<int32_t>& values)
{
    return BuildMessageBatches(messageType, values);
}

void SendBatches(CFieldSocketManager* sockets, uint16_t messageType, std::vector<uint16_t>& pendingList)
{
    WriteBatches(sockets, messageType, pendingList);
}

void SendBatches(CFieldSocketManager* sockets, uint16_t messageType, std::vector<int32_t>& pendingList)
{
    WriteBatches(sockets, messageType, pendingList);
}
} // namespace FieldRequests

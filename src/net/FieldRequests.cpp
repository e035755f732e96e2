#include "net/FieldRequests.h"

#include "net/FieldSocketManager.h"
#include "net/WinSocket.h"
#include "net/Packet.h"
#include "platform/ByteReader.h"

namespace
{
template <typename Value>
std::vector<std::vector<uint8_t>> BuildMessageBatches(uint16_t messageType, const std::vector<Value>& values)
{
    constexpr size_t kMessageSize = sizeof(messageType) + sizeof(Value);
    std::vector<std::vector<uint8_t>> batches;
    orv::ByteWriter buffer;
    for (Value value : values)
    {
        if (buffer.size() + kMessageSize > static_cast<size_t>(SIZE_MAX_PACKET_BODY))
        {
            batches.push_back(buffer.release());
            buffer = orv::ByteWriter();
        }
        buffer.write(messageType).write(value);
    }
    if (buffer.size() > 0) batches.push_back(buffer.release());
    return batches;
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
    const std::vector<uint8_t> message = request.Message();
    return WriteMessage(sockets, message.data(), static_cast<int>(message.size()));
}

int WriteChecked(CFieldSocketManager* sockets, const CRequest& request)
{
    const std::vector<uint8_t> message = request.Message();
    return WriteMessageChecked(sockets, message.data(), static_cast<int>(message.size()));
}

int SendTypeOnly(CFieldSocketManager* sockets, const CRequest& request)
{
    return sockets ? sockets->SendType(request.Type) : 0;
}

int SendOnArenaSocket(CFieldSocketManager* sockets, const CRequest& request)
{
    CWinSocket* arena = sockets ? sockets->GetArenaSocket() : nullptr;
    return arena ? arena->WriteMessage(request.Type, request.Data(), request.Length()) : 0;
}

int WriteMessage(CFieldSocketManager* sockets, const void* message, int length)
{
    return sockets ? sockets->Write(message, length) : 0;
}

int WriteMessageChecked(CFieldSocketManager* sockets, const void* message, int length)
{
    return sockets ? sockets->WriteChecked(message, length) : 0;
}

std::vector<std::vector<uint8_t>> BuildBatches(uint16_t messageType, const std::vector<uint16_t>& values)
{
    return BuildMessageBatches(messageType, values);
}

std::vector<std::vector<uint8_t>> BuildBatches(uint16_t messageType, const std::vector<int32_t>& values)
{
    return BuildMessageBatches(messageType, values);
}
} // namespace FieldRequests

// Splitting packet bodies into messages by the field and IM length tables.
#include "net/FieldWinSocket.h"
#include "net/IMWinSocket.h"

#include <cstdlib>

namespace
{
// No window: no socket and no notifications, only the split and the queue.
template <typename Socket>
struct Splitter : Socket
{
    Splitter() : Socket(nullptr, 0, 0) {}
    using Socket::SplitAndQueue;
};

template <typename Socket>
void Split(const uint8_t* data, size_t size, std::span<const MESSAGE_LENGTH> table, bool notifyEach)
{
    static Splitter<Socket> socket;
    socket.SplitAndQueue(data, static_cast<int>(size), table, notifyEach);
    size_t total = 0;
    uint32_t sum = 0;
    CMessage::Ptr message;
    while (socket.ReadMessage(message))
    {
        total += message->Length();
        for (uint32_t i = 0; i < message->Length(); ++i) sum += message->Bytes()[i];
        if (message->Length() < 2) std::abort();
    }
    if (total > size) std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > SIZE_MAX_PACKET_SIZE + 1) return 0;
    if (data[0] & 1)
        Split<CIMWinSocket>(data + 1, size - 1, IMMessageLengths(), true);
    else
        Split<CFieldWinSocket>(data + 1, size - 1, FieldMessageLengths(), false);
    return 0;
}

#include "handlers/MessageCheck.h"

#include "net/ProtocolNames.h"
#include "platform/DebugOut.h"

#include <cstdio>
#include <cstring>

bool IsMessageComplete(std::span<const MESSAGE_LENGTH> lengths, const RECEIVED_MESSAGE& message,
                       const char* server)
{
    const MESSAGE_LENGTH* entry = FindMessageLength(lengths, message.type);
    // The socket frames a type it has no length for as the rest of its packet; its handler reads
    // what is there through the bounded reader.
    if (!entry) return true;
    size_t measured = 0;
    if (MeasureMessage(*entry, message.whole, measured)) return true;
    DbgOut("%s message %s (0x%04X) dropped: %zu body bytes do not hold its records\n", server,
           GetProtocolTypeString(message.type), message.type, message.body.size());
    return false;
}

void FormatUnknownTypeReport(char (&text)[256], uint16_t type, const char* word, uint32_t previousType)
{
    std::snprintf(text, sizeof(text), "不存在的信息类型,客户端终止 TYPE[%#04x] : %s", type, word);
    char previous[128];
    std::snprintf(previous, sizeof(previous), "PreType[%04x]:%s", previousType,
                  GetProtocolTypeString(previousType));
    if (std::strlen(text) + std::strlen(previous) < sizeof(text))
        std::strncat(text, previous, sizeof(text) - std::strlen(text) - 1);
}

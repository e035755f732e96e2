#include "net/IMWinSocket.h"

#include "net/MessageTypes.h"
#include "platform/ByteReader.h"

#include <algorithm>
#include <cstring>

static_assert(sizeof(CHARACTER_INFO::CharacterName) == SIZE_MAX_CHARACTER_NAME);

namespace
{
constexpr uint16_t kChatTypes[] = {
    T_IC_CHAT_ALL,   T_IC_CHAT_MAP,      T_IC_CHAT_REGION,   T_IC_CHAT_PARTY,
    T_IC_CHAT_GUILD, T_IC_CHAT_SELL_ALL, T_IC_CHAT_CASH_ALL, T_IC_CHAT_INFLUENCE_ALL,
    T_IC_CHAT_ARENA, T_IC_CHAT_WAR,      T_IC_CHAT_CHATROOM,
};

// A name field: at most `width` bytes of the name, zero-filled.
void WriteName(orv::ByteWriter& body, const char* name, size_t width)
{
    const size_t n = name ? strnlen(name, width) : 0;
    body.writeBytes(name, n).pad(width - n);
}
} // namespace

CIMWinSocket::CIMWinSocket(HWND window, UINT eventMessage, UINT notifyMessage)
    : CWinSocket(window, eventMessage, notifyMessage, 1)
{
}

int CIMWinSocket::OnRecvdPacket(const uint8_t* body, int length, uint8_t sequence)
{
    if (!CheckReceiveSequence(sequence)) return 0;
    return SplitAndQueue(body, length, IMMessageLengths(), true);
}

int CIMWinSocket::SendChat(uint16_t type, const char* targetName, const char* text)
{
    if (!text) return 0;
    const size_t n = strnlen(text, SIZE_MAX_CHAT_MESSAGE) + 1;
    if (n > SIZE_MAX_CHAT_MESSAGE) return 0;

    const bool whisper = type == T_IC_CHAT_PTOP;
    if (!whisper && std::find(std::begin(kChatTypes), std::end(kChatTypes), type) == std::end(kChatTypes)) return 0;

    orv::ByteWriter body;
    body.write(type);
    WriteName(body, m_Character.CharacterName, SIZE_MAX_CHARACTER_NAME);
    // A whisper names its target, then a zero byte before the text length.
    if (whisper)
    {
        WriteName(body, targetName, SIZE_MAX_CHARACTER_NAME);
        body.write(uint8_t{0});
    }
    body.write(static_cast<uint8_t>(n)).writeBytes(text, n - 1).write(uint8_t{0});
    // The send sound belongs to the sound manager, which plays it once it exists.
    return Write(body.bytes().data(), static_cast<int>(body.size()));
}

#include "net/IMWinSocket.h"

#include "net/MessageTypes.h"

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
void CopyName(uint8_t* out, const char* name, size_t width)
{
    if (name) std::memcpy(out, name, strnlen(name, width));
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

    uint8_t buffer[SIZE_MAX_PACKET_BODY] = {};
    buffer[0] = static_cast<uint8_t>(type);
    buffer[1] = static_cast<uint8_t>(type >> 8);
    CopyName(buffer + 2, m_Character.CharacterName, SIZE_MAX_CHARACTER_NAME);
    int length = 0;
    if (type == T_IC_CHAT_PTOP)
    {
        CopyName(buffer + 22, targetName, SIZE_MAX_CHARACTER_NAME);
        buffer[42] = 0;
        buffer[43] = static_cast<uint8_t>(n);
        std::memcpy(buffer + 44, text, n - 1);
        length = 44 + static_cast<int>(n);
    }
    else if (std::find(std::begin(kChatTypes), std::end(kChatTypes), type) != std::end(kChatTypes))
    {
        buffer[22] = static_cast<uint8_t>(n);
        std::memcpy(buffer + 23, text, n - 1);
        length = 23 + static_cast<int>(n);
    }
    else
    {
        return 0;
    }
    // The send sound belongs to the sound manager, which plays it once it exists.
    return Write(buffer, length);
}

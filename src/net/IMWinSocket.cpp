/*
 * Checks and splits what arrives from an IM server, and turns a chat line into a message signed
 * with the stored pilot name, so SetCharacter has to come before the first SendChat.
 */
#include "net/IMWinSocket.h"

#include "net/ConnectionServices.h"
#include "net/IMRequests.h"
#include "net/MessageTypes.h"

#include <algorithm>
#include <cstring>

static_assert(sizeof(CHARACTER_INFO::CharacterName) == SIZE_MAX_CHARACTER_NAME);

namespace
{
constexpr int32_t kChatSentSound = 45;
// The types SendChat accepts besides the whisper, which it tests separately; a new chat type must
// be added here or its lines are refused.
constexpr uint16_t kChatTypes[] = {
    T_IC_CHAT_ALL,   T_IC_CHAT_MAP,      T_IC_CHAT_REGION,   T_IC_CHAT_PARTY,
    T_IC_CHAT_GUILD, T_IC_CHAT_SELL_ALL, T_IC_CHAT_CASH_ALL, T_IC_CHAT_INFLUENCE_ALL,
    T_IC_CHAT_ARENA, T_IC_CHAT_WAR,      T_IC_CHAT_CHATROOM,
};
} // namespace

CIMWinSocket::CIMWinSocket(HWND window, UINT eventMessage, UINT notifyMessage)
    : CWinSocket(window, eventMessage, notifyMessage, 1)
{
}

int CIMWinSocket::OnRecvdPacket(const uint8_t* body, int length, uint8_t sequence)
{
    // A packet with a wrong sequence is refused before any of its messages is queued.
    if (!CheckReceiveSequence(sequence)) return 0;
    return SplitAndQueue(body, length, IMMessageLengths(), true);
}

int CIMWinSocket::SendChat(uint16_t type, const char* targetName, const char* text)
{
    if (!text) return 0;
    // Counts the terminating zero: 99 bytes of text give 100 and pass, 100 give 101 and are
    // refused.
    const size_t n = strnlen(text, SIZE_MAX_CHAT_MESSAGE) + 1;
    if (n > SIZE_MAX_CHAT_MESSAGE) return 0;

    const bool whisper = type == T_IC_CHAT_PTOP;
    if (!whisper && std::find(std::begin(kChatTypes), std::end(kChatTypes), type) == std::end(kChatTypes)) return 0;

    const std::vector<uint8_t> message = IMRequests::Chat(type, m_Character.CharacterName, targetName, text).Message();
    const int written = Write(message.data(), static_cast<int>(message.size()));
    // The line is heard as sent, whether it went out at once or waits in the send list.
    PlaySoundAtOwnCraft(kChatSentSound);
    return written;
}

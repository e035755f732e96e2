#pragma once
// The connection to an IM server: splits packets by the IM message table, posts one
// notification per message, and builds the chat messages with the own pilot's name.

#include "net/CharacterInfo.h"
#include "net/WinSocket.h"

inline constexpr int SIZE_MAX_CHARACTER_NAME = 20;
inline constexpr int SIZE_MAX_CHAT_MESSAGE = 100; // text with its terminating zero

class CIMWinSocket : public CWinSocket
{
public:
    CIMWinSocket(HWND window, UINT eventMessage, UINT notifyMessage);
    int OnRecvdPacket(const uint8_t* body, int length, uint8_t sequence) override;

    // Builds and writes one chat line (whisper for T_IC_CHAT_PTOP); other types and texts of
    // 100 bytes or more send nothing. The result is Write's, 0 when nothing was sent.
    int SendChat(uint16_t type, const char* targetName, const char* text);
    // Keeps a copy of the own pilot record; its name is the sender of every chat line.
    void SetCharacter(const CHARACTER_INFO& character) { m_Character = character; }

private:
    CHARACTER_INFO m_Character{};
};

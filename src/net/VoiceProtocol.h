#pragma once
// The voice program's messages in both directions and the IM server's voice call messages.
// Every message to or from the voice program is a number packing a code, a sub-code and a signed
// 16-bit value, with an optional payload.

#include <cstddef>
#include <cstdint>

namespace voice
{
constexpr uint8_t kOneToOne = 1; // sub-code of the one-to-one service
constexpr uint8_t kGroup = 2;    // sub-code of the group service

// Commands to the voice program.
constexpr uint8_t kCommandQuit = 0x80;
constexpr uint8_t kCommandHangUp = 0x81;
constexpr uint8_t kCommandSetUp = 0x90;
constexpr uint8_t kCommandConnect = 0x91;
constexpr uint8_t kCommandOpenFormation = 0xA0;
constexpr uint8_t kCommandOpenGuild = 0xA1;

// Notifications from it.
constexpr uint8_t kNotifyError = 0x00;
constexpr uint8_t kNotifyStatus = 0x01;
constexpr uint8_t kNotifyWindow = 0x02;
constexpr uint8_t kNotifyTalkRight = 0x05;
constexpr uint8_t kNotifyReady = 0x10;
constexpr uint8_t kNotifyGroupOpened = 0x20;
constexpr uint8_t kNotifyGroupJoined = 0x21;
constexpr uint8_t kNotifyMemberJoined = 0x22;
constexpr uint8_t kNotifyMemberLeft = 0x23;
constexpr uint8_t kNotifyMemberPresent = 0x24;
constexpr uint8_t kNotifyVolume = 0x25;
constexpr uint8_t kNotifySending = 0x26;

// IM messages of the voice family.
constexpr uint16_t kIMCallRequest = 0xD000;
constexpr uint16_t kIMReady = 0xD010;
constexpr uint16_t kIMAccept = 0xD011;
constexpr uint16_t kIMHangUp = 0xD012;
constexpr uint16_t kIMGroupOpen = 0xD080;
constexpr uint16_t kIMGroupOpened = 0xD082;
constexpr uint16_t kIMGroupEnd = 0xD085;
constexpr uint16_t kIMRefuse = 0xD0FF;
constexpr uint32_t kRefusedBusy = 0x1003;
constexpr uint32_t kRefusedByCallee = 0x1004;
constexpr uint8_t kKindFormation = 1; // kind byte of the group messages; 0 the guild

constexpr uint32_t kVoiceLineColour = 0x0000FF;

constexpr uintptr_t PackVoiceData(uint8_t code, uint8_t subCode, int16_t value)
{
    return code | static_cast<uintptr_t>(subCode) << 8 | static_cast<uintptr_t>(static_cast<uint16_t>(value)) << 16;
}
constexpr uint8_t VoiceCode(uintptr_t data) { return static_cast<uint8_t>(data); }
constexpr uint8_t VoiceSubCode(uintptr_t data) { return static_cast<uint8_t>(data >> 8); }
constexpr int16_t VoiceValue(uintptr_t data) { return static_cast<int16_t>(static_cast<uint16_t>(data >> 16)); }

#pragma pack(push, 1)
struct VOICE_ACCOUNT_PAYLOAD // command 0x90
{
    uint32_t AccountUniqueNumber;
    char Name[20];
};
static_assert(sizeof(VOICE_ACCOUNT_PAYLOAD) == 24);

struct VOICE_FORMATION_OPEN_PAYLOAD // command 0xA0
{
    uint32_t AccountUniqueNumber;
    uint32_t Constant;
    char Name[24];
    uint32_t FormationNumber[2];
};
static_assert(sizeof(VOICE_FORMATION_OPEN_PAYLOAD) == 40 && offsetof(VOICE_FORMATION_OPEN_PAYLOAD, FormationNumber) == 32);

struct VOICE_GUILD_OPEN_PAYLOAD // command 0xA1
{
    uint32_t AccountUniqueNumber;
    uint32_t Constant;
    char Name[20];
    uint32_t GuildUniqueNumber;
};
static_assert(sizeof(VOICE_GUILD_OPEN_PAYLOAD) == 32 && offsetof(VOICE_GUILD_OPEN_PAYLOAD, GuildUniqueNumber) == 28);

struct VOICE_MEMBER_PAYLOAD // notifications 0x22, 0x23, 0x24, 0x26
{
    char Name[20];
    uint32_t Flag;
};
static_assert(sizeof(VOICE_MEMBER_PAYLOAD) == 24);
#pragma pack(pop)
} // namespace voice


// The field requests of the chat commands, the player menu, the community window and the mail.

#include "net/FieldRequests.h"
#include "net/MessageTypes.h"
#include "net/RequestFields.h"

using namespace request_fields;

namespace
{
// Builds the requests for duels, player invitations, character info and letters, and returns them
// to the caller. Fixed-size text fields are filled through PutText in bodies that start zeroed;
// single numbers go to Build directly, and requests without arguments use Empty. The letter
// functions take a broadcast flag that changes only the message type, so personal and broadcast
// letters share one layout per action.
constexpr size_t kSocialNameSize = 20;

#pragma pack(push, 1)
struct MSG_FC_REQUEST_REQUEST
{
    uint16_t ClientIndex;
    char Name[kSocialNameSize];
    uint8_t Kind;
    // Rounds the body up to 2 + 20 + 1 + 1 = 24 bytes; it stays zero because RequestRequest never
    // sets it.
    uint8_t Pad;
};
static_assert(sizeof(MSG_FC_REQUEST_REQUEST) == 24);

struct MSG_FC_PARTY_REQUEST_INVITE
{
    char Name[kSocialNameSize];
};
static_assert(sizeof(MSG_FC_PARTY_REQUEST_INVITE) == 20);

struct MSG_FC_CHAT_LETTER_READ
{
    uint32_t KeyFirst;
    uint32_t KeySecond;
    uint32_t ReadFlag;
    // ChatLetterRead always writes 0 here; the field keeps the body at 16 bytes.
    uint32_t Zero;
};
static_assert(sizeof(MSG_FC_CHAT_LETTER_READ) == 16);

struct MSG_FC_CHAT_LETTER_DELETE
{
    uint32_t KeyFirst;
    uint32_t KeySecond;
};
static_assert(sizeof(MSG_FC_CHAT_LETTER_DELETE) == 8);

// The assert below checks the offset of Text as well as the total: 4 + 20 + 40 = 64, then 1000
// more makes 1064. A resize of Title balanced by one of Text would keep the total but still fail
// on the offset.
struct MSG_FC_CHAT_LETTER_SEND
{
    uint32_t SenderNumber;
    char Receiver[kSocialNameSize];
    char Title[40];
    char Text[1000];
};
static_assert(sizeof(MSG_FC_CHAT_LETTER_SEND) == 1064 && offsetof(MSG_FC_CHAT_LETTER_SEND, Text) == 64);
#pragma pack(pop)
} // namespace

namespace FieldRequests
{
CRequest BattleRequestP2PPK(uint16_t target)
{
    return Build(T_FC_BATTLE_REQUEST_P2P_PK, target);
}

CRequest BattleSurrenderP2PPK(uint16_t target)
{
    return Build(T_FC_BATTLE_SURRENDER_P2P_PK, target);
}

CRequest RequestRequest(uint16_t clientIndex, std::string_view name, uint8_t kind)
{
    MSG_FC_REQUEST_REQUEST body{};
    body.ClientIndex = clientIndex;
    PutText(body.Name, name);
    body.Kind = kind;
    return Build(T_FC_REQUEST_REQUEST, body);
}

CRequest PartyRequestInvite(std::string_view name)
{
    MSG_FC_PARTY_REQUEST_INVITE body{};
    PutText(body.Name, name);
    return Build(T_FC_PARTY_REQUEST_INVITE, body);
}

CRequest CharacterGetUserInfo(uint32_t characterNumber)
{
    return Build(T_FC_CHARACTER_GET_USER_INFO, characterNumber);
}

CRequest CharacterChangeInfoOptionSecret(uint32_t option)
{
    return Build(T_FC_CHARACTER_CHANGE_INFO_OPTION_SECRET, option);
}

// Carries no body, so the message type alone tells the two lists apart.
CRequest ChatLetterRequestTitle(bool broadcast)
{
    return Empty(broadcast ? T_FC_CHAT_ALLLETTER_REQUEST_TITLE : T_FC_CHAT_LETTER_REQUEST_TITLE);
}

CRequest ChatLetterRead(bool broadcast, uint32_t keyFirst, uint32_t keySecond, uint32_t readFlag)
{
    return Build(broadcast ? T_FC_CHAT_ALLLETTER_READ : T_FC_CHAT_LETTER_READ,
                 MSG_FC_CHAT_LETTER_READ{keyFirst, keySecond, readFlag, 0});
}

// The two keys go out in the same order as in ChatLetterRead. Both are uint32_t, so swapping them
// would compile unnoticed.
CRequest ChatLetterDelete(bool broadcast, uint32_t keyFirst, uint32_t keySecond)
{
    return Build(broadcast ? T_FC_CHAT_ALLLETTER_DELETE : T_FC_CHAT_LETTER_DELETE,
                 MSG_FC_CHAT_LETTER_DELETE{keyFirst, keySecond});
}

CRequest ChatLetterSend(bool broadcast, uint32_t senderNumber, std::string_view receiver,
                        std::string_view title, std::string_view text)
{
    // Zeroed as a whole, so the body has the same size however short the texts are, and no stale
    // memory lands in the unused tails.
    MSG_FC_CHAT_LETTER_SEND body{};
    body.SenderNumber = senderNumber;
    PutText(body.Receiver, receiver);
    PutText(body.Title, title);
    PutText(body.Text, text);
    return Build(broadcast ? T_FC_CHAT_ALLLETTER_SEND : T_FC_CHAT_LETTER_SEND, body);
}
} // namespace FieldRequests

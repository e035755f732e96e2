// The field requests the message boxes send: answers to other pilots' requests and invitations,
// and the values typed into boxes.

#include "net/FieldRequests.h"
#include "core/DateTime.h"
#include "net/MessageTypes.h"
#include "net/RequestFields.h"

using namespace request_fields;

namespace
{
// Field sizes, each one byte more than the longest text the header promises for it: 19, 99, 255
// and 23 bytes.
constexpr size_t kAnswerNameSize = 20;
constexpr size_t kBriefingSize = 100;
constexpr size_t kItemUseTextSize = 256;
constexpr size_t kCardNameSize = 24;

#pragma pack(push, 1)
// These structs are the message bodies byte for byte. Packing keeps the compiler from adding gaps,
// so each gap the layout needs is a named member; the number in a name such as Pad4 is its offset.
// The size assertions stop the build when a changed member shifts the total.
struct MSG_FC_REQUEST_ACCEPT_REQUEST
{
    uint16_t ClientIndex;
    // A name's room that stays zero: this answer identifies the other pilot by client index alone.
    // It must remain, since it puts Kind at offset 22.
    uint8_t Zero[kAnswerNameSize];
    uint8_t Kind;
    uint8_t Pad;
};
static_assert(sizeof(MSG_FC_REQUEST_ACCEPT_REQUEST) == 24);

struct MSG_FC_CHARACTER_DEAD_GAMESTART
{
    uint16_t ClientIndex;
    // Moves the character number from offset 2 to offset 4, giving 2 + 2 + 4 + 4 = 12 bytes.
    uint8_t Pad2[2];
    uint32_t CharacterUniqueNumber;
    uint32_t ReturnToCity;
};
static_assert(sizeof(MSG_FC_CHARACTER_DEAD_GAMESTART) == 12);

struct MSG_FC_CITYWAR_SET_BRIEFING
{
    char Briefing[kBriefingSize];
};
static_assert(sizeof(MSG_FC_CITYWAR_SET_BRIEFING) == 100);

struct MSG_FC_CHARACTER_UPDATE_SUBLEADER
{
    uint8_t InfluenceType;
    uint8_t Post;
    char Name[kAnswerNameSize];
};
static_assert(sizeof(MSG_FC_CHARACTER_UPDATE_SUBLEADER) == 22);

struct MSG_FC_AUCTION_REGISTER_ITEM
{
    uint32_t Item;
    uint32_t Price;
};
static_assert(sizeof(MSG_FC_AUCTION_REGISTER_ITEM) == 8);

struct MSG_FC_CITY_POLL_VOTE
{
    uint32_t Candidate;
    uint32_t VoteKey;
    uint32_t CharacterUniqueNumber;
};
static_assert(sizeof(MSG_FC_CITY_POLL_VOTE) == 12);

struct MSG_FC_INFO_DECLARATION_MSWAR_SET
{
    uint8_t Side;
    uint8_t Pad1;
    // Takes 8 bytes, from offset 2 to 9, as the total of 16 requires: 1 + 1 + 8 + 2 + 4. Pad10
    // then brings GiveUp to offset 12. A CDateTime of another size fails the assertion below.
    CDateTime Date;
    uint8_t Pad10[2];
    uint32_t GiveUp;
};
static_assert(sizeof(MSG_FC_INFO_DECLARATION_MSWAR_SET) == 16);

struct MSG_FC_QUEST_REQUEST_PARTY_WARP_ACK
{
    uint32_t Event;
    uint16_t First;
    uint16_t Second;
};
static_assert(sizeof(MSG_FC_QUEST_REQUEST_PARTY_WARP_ACK) == 8);

struct MSG_FC_SHOP_CHECK_GIVE_TARGET
{
    char Name[kAnswerNameSize];
    uint32_t Item;
};
static_assert(sizeof(MSG_FC_SHOP_CHECK_GIVE_TARGET) == 24);

struct MSG_FC_ITEM_USE_ITEM_TEXT
{
    uint32_t OwnHead;
    // Brings the item's 8-byte number to offset 8; the text then runs from offset 16 to 271.
    uint8_t Pad4[4];
    uint64_t ItemUniqueNumber;
    char Text[kItemUseTextSize];
};
static_assert(sizeof(MSG_FC_ITEM_USE_ITEM_TEXT) == 272);

struct MSG_FC_ITEM_USE_NAMED_CARD
{
    uint64_t ItemUniqueNumber;
    char Name[kCardNameSize];
};
static_assert(sizeof(MSG_FC_ITEM_USE_NAMED_CARD) == 32);
#pragma pack(pop)

CRequest RequestAnswer(uint16_t type, uint16_t clientIndex, uint8_t kind)
{
    // The braces zero the whole body, so the unused name and the pad byte go out as zeros and not
    // as leftover stack contents.
    MSG_FC_REQUEST_ACCEPT_REQUEST body{};
    body.ClientIndex = clientIndex;
    body.Kind = kind;
    return Build(type, body);
}
} // namespace

namespace FieldRequests
{
CRequest RequestAcceptRequest(uint16_t clientIndex, uint8_t kind)
{
    return RequestAnswer(T_FC_REQUEST_ACCEPT_REQUEST, clientIndex, kind);
}

CRequest BattleAcceptRequestP2PPK(uint16_t requester)
{
    // The bare value is the whole body here, as in the other builders without a struct, so the
    // parameter's type is part of the message layout: widening it would change what is sent.
    return Build(T_FC_BATTLE_ACCEPT_REQUEST_P2P_PK, requester);
}

CRequest BattleAcceptSurrenderP2PPK(uint16_t requester)
{
    return Build(T_FC_BATTLE_ACCEPT_SURRENDER_P2P_PK, requester);
}

CRequest GuildDismember(uint32_t guild)
{
    return Build(T_FC_GUILD_DISMEMBER, guild);
}

CRequest QuestMissionMasterHelpInvite(uint32_t requester)
{
    return Build(T_FC_QUEST_MISSIONMASTER_HELP_INVITE, requester);
}

CRequest QuestMissionMasterHelpReject(uint32_t requester)
{
    return Build(T_FC_QUEST_MISSIONMASTER_HELP_REJECT, requester);
}

CRequest QuestRequestPartyWarpAck(uint32_t event, uint16_t first, uint16_t second)
{
    return Build(T_FC_QUEST_REQUEST_PARTY_WARP_ACK,
                 MSG_FC_QUEST_REQUEST_PARTY_WARP_ACK{event, first, second});
}

CRequest EventCallWarpEventRequestAck(uint32_t event)
{
    return Build(T_FC_EVENT_CALL_WARP_EVENT_REQUEST_ACK, event);
}

CRequest CharacterDeadGameStart(uint16_t clientIndex, uint32_t characterNumber, bool toCity)
{
    // The empty braces zero the padding, and the bool is widened to a 4-byte 1 or 0 because the
    // field is a uint32_t.
    return Build(T_FC_CHARACTER_DEAD_GAMESTART,
                 MSG_FC_CHARACTER_DEAD_GAMESTART{clientIndex, {}, characterNumber, toCity ? 1u : 0u});
}

CRequest AuctionCancelRegister(uint32_t item)
{
    return Build(T_FC_AUCTION_CANCEL_REGISTER, item);
}

CRequest AuctionRegisterItem(uint32_t item, uint32_t price)
{
    // Item and price are both uint32_t, so only their order here keeps them apart.
    return Build(T_FC_AUCTION_REGISTER_ITEM, MSG_FC_AUCTION_REGISTER_ITEM{item, price});
}

CRequest ShopCheckGiveTarget(std::string_view name, uint32_t item)
{
    MSG_FC_SHOP_CHECK_GIVE_TARGET body{};
    // The body is zeroed before the text goes in, so the bytes behind a short name are zeros: a
    // 5-byte name leaves 15 of them before Item.
    PutText(body.Name, name);
    body.Item = item;
    return Build(T_FC_SHOP_CHECK_GIVE_TARGET, body);
}

CRequest ItemUseItemText(uint32_t ownHead, uint64_t item, std::string_view text)
{
    MSG_FC_ITEM_USE_ITEM_TEXT body{};
    body.OwnHead = ownHead;
    body.ItemUniqueNumber = item;
    PutText(body.Text, text);
    // The body has its full 272 bytes however short the text is; an empty text leaves the field
    // zero.
    return Build(T_FC_ITEM_USE_ITEM, body);
}

CRequest ItemUseNamedCard(uint16_t type, uint64_t item, std::string_view name)
{
    MSG_FC_ITEM_USE_NAMED_CARD body{};
    body.ItemUniqueNumber = item;
    PutText(body.Name, name);
    // The caller chooses the type because several card uses share this 32-byte body; nothing here
    // checks that the type matches the layout.
    return Build(type, body);
}

CRequest CityWarBringSumOfTex()
{
    return Empty(T_FC_CITYWAR_BRING_SUMOFTEX);
}

CRequest CityWarSetTex(float rate)
{
    // The rate goes out as the float it came as, with no scaling or rounding on the way.
    return Build(T_FC_CITYWAR_SET_TEX, rate);
}

CRequest CityWarSetBriefing(std::string_view briefing)
{
    MSG_FC_CITYWAR_SET_BRIEFING body{};
    PutText(body.Briefing, briefing);
    return Build(T_FC_CITYWAR_SET_BRIEFING, body);
}

CRequest CityWarSetSettingTime(const CDateTime& date)
{
    orv::ByteWriter writer;
    // Copies the object's memory as it stands, so the member order and size of CDateTime are also
    // the message layout; a change to that class changes this request too.
    writer.writeBytes(&date, sizeof(date));
    return Build(T_FC_CITYWAR_SET_SETTINGTIME, writer);
}

CRequest CityPollDeleteLeaderCandidate(uint32_t characterNumber)
{
    return Build(T_FC_CITY_POLL_DELETE_LEADER_CANDIDATE, characterNumber);
}

CRequest CityPollVote(uint32_t candidate, uint32_t voteKey, uint32_t characterNumber)
{
    // Three values of the same type, placed by position: candidate, vote key, then the voter's own
    // character number.
    return Build(T_FC_CITY_POLL_VOTE, MSG_FC_CITY_POLL_VOTE{candidate, voteKey, characterNumber});
}

CRequest InfoExpediencyFundPayback(uint32_t amount)
{
    return Build(T_FC_INFO_EXPEDIENCYFUND_PAYBACK, amount);
}

CRequest InfoDeclarationMsWarSet(uint8_t side, const CDateTime& date, uint32_t giveUp)
{
    MSG_FC_INFO_DECLARATION_MSWAR_SET body{};
    body.Side = side;
    // The date is copied into the packed body whole, so it travels in the same byte form as in
    // CityWarSetSettingTime.
    body.Date = date;
    body.GiveUp = giveUp;
    return Build(T_FC_INFO_DECLARATION_MSWAR_SET, body);
}

CRequest CharacterUpdateSubleader(uint8_t influence, uint8_t post, std::string_view name)
{
    MSG_FC_CHARACTER_UPDATE_SUBLEADER body{};
    body.InfluenceType = influence;
    body.Post = post;
    // The name starts at offset 2, directly behind the two single-byte fields, and fills the rest
    // of the 22 bytes.
    PutText(body.Name, name);
    return Build(T_FC_CHARACTER_UPDATE_SUBLEADER, body);
}
} // namespace FieldRequests

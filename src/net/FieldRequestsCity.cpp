// The field requests of cities, quests and guild wars.

#include "net/FieldRequests.h"
#include "net/MessageTypes.h"
#include "net/QuestRequests.h"
#include "net/RequestFields.h"

using namespace request_fields;

namespace
{
// Turns plain arguments into CRequest values for city, quest, coupon, guild war, building, warp
// and store requests. A builder with several values lays them out in a packed struct from the
// unnamed namespace and hands that to Build with a message type; one with a single value hands
// over the bare integer, and one with nothing to carry uses Empty. No state is kept between calls,
// so the builders can be called in any order, and passing the request on is left to the caller.
constexpr uint16_t kGuildWarSummonAnswer = 0x370A;
constexpr size_t kSummonQuestionSize = 14;

#pragma pack(push, 1)
// With packing set to 1 the order and width of the fields are the byte layout of the body, so
// swapping or widening a field changes the message. The static_assert below catches a changed
// size, but not two fields of equal width changing places.
struct MSG_FC_CITY_GET_BUILDING_LIST
{
    uint16_t MapIndex;
    uint16_t ChannelIndex;
};
static_assert(sizeof(MSG_FC_CITY_GET_BUILDING_LIST) == 4);

struct MSG_FC_GUILD_WAR_SUMMON_ANSWER
{
    uint8_t Question[kSummonQuestionSize];
    uint8_t Pad[2];
};
static_assert(sizeof(MSG_FC_GUILD_WAR_SUMMON_ANSWER) == 16);
constexpr size_t kCouponCodeSize = 32;

struct MSG_FC_EVENT_COUPON_EVENT_USE_COUPON
{
    uint32_t Event;
    char Code[kCouponCodeSize];
};
static_assert(sizeof(MSG_FC_EVENT_COUPON_EVENT_USE_COUPON) == 36);

struct MSG_FC_EVENT_ENTER_BUILDING_OK
{
    int32_t BuildingIndex;
    int32_t ListFlag;
};
static_assert(sizeof(MSG_FC_EVENT_ENTER_BUILDING_OK) == 8);

struct MSG_FC_EVENT_GET_SHOP_WARP_TARGET_MAP_LIST
{
    uint16_t MapIndex;
    uint16_t ChannelIndex;
};
static_assert(sizeof(MSG_FC_EVENT_GET_SHOP_WARP_TARGET_MAP_LIST) == 4);

struct MSG_FC_STORE_GET_ITEM
{
    uint32_t AccountUniqueNumber;
    uint32_t Possessor;
    int32_t Storage;
    int32_t One;
};
static_assert(sizeof(MSG_FC_STORE_GET_ITEM) == 16);

struct MSG_FC_STORE_LOG_GUILD_ITEM
{
    uint32_t AccountUniqueNumber;
    uint32_t CharacterUniqueNumber;
};
static_assert(sizeof(MSG_FC_STORE_LOG_GUILD_ITEM) == 8);
#pragma pack(pop)
} // namespace

namespace FieldRequests
{
CRequest CityGetBuildingList(uint16_t mapIndex, uint16_t channelIndex)
{
    return Build(T_FC_CITY_GET_BUILDING_LIST, MSG_FC_CITY_GET_BUILDING_LIST{mapIndex, channelIndex});
}

CRequest CityCheckWarpState()
{
    return Empty(T_FC_CITY_CHECK_WARP_STATE);
}

CRequest QuestRequestMissionMasterHelp(int32_t master)
{
    return Build(T_FC_QUEST_REQUEST_MISSIONMASTER_HELP, master);
}

CRequest QuestRequestStart(const MSG_FC_QUEST_REQUEST_START& body)
{
    return Build(T_FC_QUEST_REQUEST_START, body);
}

// The type comes from the caller because several success messages can share this one body layout;
// nothing here checks that the type fits it.
CRequest QuestRequestSuccess(uint16_t type, const MSG_FC_QUEST_REQUEST_SUCCESS& body)
{
    return Build(type, body);
}

CRequest QuestDiscardQuest(int32_t questIndex)
{
    return Build(T_FC_QUEST_DISCARD_QUEST, questIndex);
}

CRequest EventCouponEventUseCoupon(uint32_t event, std::string_view code)
{
    MSG_FC_EVENT_COUPON_EVENT_USE_COUPON body{};
    body.Event = event;
    // At most 30 of the 32 bytes are filled, so the zeroed body keeps at least two zero bytes
    // behind the code: a code of 35 characters is cut to 30, one of 12 leaves 20 zeros.
    std::memcpy(body.Code, code.data(), code.size() < 30 ? code.size() : 30);
    return Build(T_FC_EVENT_COUPON_EVENT_USE_COUPON, body);
}

CRequest GuildGetWarInfo(uint32_t guild)
{
    return Build(T_FC_GUILD_GET_WAR_INFO, guild);
}

CRequest GuildWarSummonAnswer(const uint8_t* question, size_t size)
{
    MSG_FC_GUILD_WAR_SUMMON_ANSWER body{};
    // A null question leaves the 14 bytes zero, a shorter one is zero-filled at its end and a
    // longer one is cut. The two Pad bytes stay zero in each case.
    if (question) std::memcpy(body.Question, question, size < kSummonQuestionSize ? size : kSummonQuestionSize);
    return Build(kGuildWarSummonAnswer, body);
}

CRequest EventEnterBuildingOk(int32_t buildingIndex, int32_t listFlag)
{
    return Build(T_FC_EVENT_ENTER_BUILDING_OK, MSG_FC_EVENT_ENTER_BUILDING_OK{buildingIndex, listFlag});
}

CRequest EventLeaveBuilding(int32_t buildingIndex)
{
    return Build(T_FC_EVENT_LEAVE_BUILDING, buildingIndex);
}

CRequest CityRequestEnterBuilding(int32_t buildingIndex)
{
    return Build(T_FC_CITY_REQUEST_ENTER_BUILDING, buildingIndex);
}

CRequest EventGetShopWarpTargetMapList(uint16_t mapIndex, uint16_t channelIndex)
{
    return Build(T_FC_EVENT_GET_SHOP_WARP_TARGET_MAP_LIST,
                 MSG_FC_EVENT_GET_SHOP_WARP_TARGET_MAP_LIST{mapIndex, channelIndex});
}

CRequest CityWarGetOccupyInfo()
{
    return Empty(T_FC_CITYWAR_GET_OCCUPYINFO);
}

CRequest EventRequestWarp(uint16_t clientIndex)
{
    return Build(T_FC_EVENT_REQUEST_WARP, clientIndex);
}

CRequest StoreGetItem(uint32_t account, uint32_t possessor, int32_t storage)
{
    // The last field is fixed at 1 and is not open to the caller.
    return Build(T_FC_STORE_GET_ITEM, MSG_FC_STORE_GET_ITEM{account, possessor, storage, 1});
}

CRequest StoreLogGuildItem(uint32_t account, uint32_t characterNumber)
{
    return Build(T_FC_STORE_LOG_GUILD_ITEM, MSG_FC_STORE_LOG_GUILD_ITEM{account, characterNumber});
}
} // namespace FieldRequests

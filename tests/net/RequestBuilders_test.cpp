// The request builders whose bodies no flow test reads back from the test server: each row is the
// type and the bytes the server expects.
#include "net/FieldRequests.h"
#include "net/IMRequests.h"
#include "net/MessageTypes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
using BuilderBytes = std::vector<uint8_t>;

// Copies the value's own bytes, so the result is in the host's byte order. It matches the
// low-byte-first bodies on a little-endian host: 0x01020304u becomes 04 03 02 01.
template <typename Value>
BuilderBytes BuilderLe(Value value)
{
    BuilderBytes bytes(sizeof(value));
    std::memcpy(bytes.data(), &value, sizeof(value));
    return bytes;
}

// Joins the parts in list order with nothing between them, so two 32-bit values give exactly eight
// bytes.
BuilderBytes BuilderCat(std::initializer_list<BuilderBytes> parts)
{
    BuilderBytes all;
    for (const BuilderBytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A text field: the text, then zeros to the field's width.
BuilderBytes BuilderText(const std::string& text, size_t width)
{
    BuilderBytes field(text.begin(), text.end());
    // resize both pads and cuts. Thirteen characters in a width of 100 get 87 zeros, and the
    // 99-character row keeps one zero as its terminator.
    field.resize(width, 0);
    return field;
}

// One expectation. The request is built while the table is being initialised, so the builders have
// run before the first comparison.
struct BUILDER_ROW
{
    const char* what;
    CRequest request;
    uint16_t type;
    BuilderBytes body;
};
} // namespace

TEST(RequestBuilders, BuildTheBodiesTheServersRead)
{
    // The type of each literal sets the width of the expected field: 11u gives four bytes,
    // uint64_t gives eight and 2.5f gives the four bytes of a float. Dropping a suffix or a cast
    // can change the expected length. The surrender row spells its two bytes out by hand, which
    // pins the byte order without the help of BuilderLe.
    const BUILDER_ROW rows[] = {
        {"ready cancelled",
         FieldRequests::ArenaTeamReadyFinish(true),
         T_FC_ARENA_TEAM_READY_FINISH_CANCEL,
         {}},
        {"surrender",
         FieldRequests::BattleSurrenderP2PPK(0x0102),
         T_FC_BATTLE_SURRENDER_P2P_PK,
         {0x02, 0x01}},
        {"shop item withdrawn", FieldRequests::BazaarSellCancelItem(0x0102030405060708ull),
         T_FC_BAZAAR_SELL_CANCEL_ITEM, BuilderLe(uint64_t{0x0102030405060708ull})},
        {"broadcast letter deleted", FieldRequests::ChatLetterDelete(true, 11, 12),
         T_FC_CHAT_ALLLETTER_DELETE, BuilderCat({BuilderLe(11u), BuilderLe(12u)})},
        {"tax collected", FieldRequests::CityWarBringSumOfTex(), T_FC_CITYWAR_BRING_SUMOFTEX, {}},
        {"occupation asked", FieldRequests::CityWarGetOccupyInfo(), T_FC_CITYWAR_GET_OCCUPYINFO, {}},
        {"briefing", FieldRequests::CityWarSetBriefing("Hold the gate"), T_FC_CITYWAR_SET_BRIEFING,
         BuilderText("Hold the gate", 100)},
        {"briefing cut to keep its terminator", FieldRequests::CityWarSetBriefing(std::string(120, 'b')),
         T_FC_CITYWAR_SET_BRIEFING, BuilderText(std::string(99, 'b'), 100)},
        {"tax rate", FieldRequests::CityWarSetTex(2.5f), T_FC_CITYWAR_SET_TEX, BuilderLe(2.5f)},
        {"warp call answered", FieldRequests::EventCallWarpEventRequestAck(0x01020304),
         T_FC_EVENT_CALL_WARP_EVENT_REQUEST_ACK, BuilderLe(0x01020304u)},
        {"guild mark", FieldRequests::InfoGetGuildMark(77), T_FC_INFO_GET_GUILDMARK, BuilderLe(77u)},
        {"paint bought", FieldRequests::ShopBuyColorItem(12, 7001), T_FC_SHOP_BUY_COLOR_ITEM,
         BuilderCat({BuilderLe(12), BuilderLe(7001u)})},
        {"guild member banned", IMRequests::GuildBanMember(5), T_IC_GUILD_BAN_MEMBER, BuilderLe(5u)},
        {"guild dissolution cancelled", IMRequests::GuildCancelDismember(6), T_IC_GUILD_CANCEL_DISMEMBER,
         BuilderLe(6u)},
        {"guild left", IMRequests::GuildLeave(7), T_IC_GUILD_LEAVE, BuilderLe(7u)},
        {"new commander", IMRequests::GuildNewCommander(8), T_IC_GUILD_NEW_COMMANDER, BuilderLe(8u)},
    };
    for (const BUILDER_ROW& row : rows)
    {
        // EXPECT lets the remaining rows run after a mismatch, and the label says which row
        // failed.
        EXPECT_EQ(row.request.Type, row.type) << row.what;
        // Vector equality compares length as well as content, so a row with {} demands an empty
        // body.
        EXPECT_EQ(row.request.Body, row.body) << row.what;
    }
}

// A pilot standing in a trade joins a formation as a player does it in the running client: the
// wingman's invitation answered yes, and the IM server's word that the pilot joined closes the
// trade's panel of the game screen.
#include "SocialWholeClient.h"

#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "testserver/ServerOffers.h"
#include "world/Formation.h"

#include <cstring>

namespace
{
// Plays one long script in the running client, with the test server speaking for the wingman and
// for both servers. The steps alternate between an action, such as a packet sent or a box clicked,
// and a wait until the client has visibly reacted, so a packet does not overtake the state it
// depends on. The trade is opened first, then the invitation is answered, and last the IM channel
// reports the pilot as joined. Flags set along the way are checked after the script has ended.
constexpr uint32_t kJoinWingman = 9001;
// Both 32-bit halves are nonzero, so a number cut to its low half would be 3 and no longer match.
// The invitation and the join answer must carry the same value.
constexpr uint64_t kJoinedFormation = 0x0000000700000003;
constexpr int kJoinTradeOfferBox = 18, kJoinInvitationBox = 1;

const PANEL_SLIDE& LeftPanel()
{
    return g_pGameMain->GetLeftPanel();
}
} // namespace

using FormationJoinWholeClient = SocialWholeClient;

TEST_F(FormationJoinWholeClient, JoiningWhileStandingInATradeClosesTheTradesPanel)
{
    size_t done = 0;
    bool tradingWhenJoined = false, closed = false;
    // The steps capture the flags above by reference, which holds because Play runs them before
    // this function returns.
    std::vector<Step> steps = FreePointerInTheField();
    steps = Then(steps,
                 {Do([this](CPictureApplication&)
                     { server->SendPacket(ServerChannel::Field, TradeOfferPacket("Wingman", kJoinWingman)); }),
                  Until([](CPictureApplication&) { return BoxButton(kJoinTradeOfferBox).x >= 0; }),
                  Do([this](CPictureApplication&) { hands.Click(BoxButton(kJoinTradeOfferBox)); }),
                  Until([this](CPictureApplication&) { return !Bodies(T_FC_TRADE_ACCEPT_TRADE).empty(); }),
                  Do([this](CPictureApplication&)
                     { server->SendPacket(ServerChannel::Field, TradeStartPacket("Wingman", kJoinWingman)); }),
                  Until([](CPictureApplication&) { return LeftPanel().nMode == LEFT_PANEL_TRADE && !LeftPanel().bSliding; }),
                  // The wingman asks the pilot into his formation, and the pilot says yes.
                  Do([this](CPictureApplication&)
                     {
                         orv::ByteWriter message;
                         message.write(T_FC_PARTY_REQUEST_INVITE_QUESTION).write(kJoinedFormation).writeFixedString("Wingman", 24);
                         server->SendPacket(ServerChannel::Field, message.bytes());
                     }),
                  Until([](CPictureApplication&) { return BoxButton(kJoinInvitationBox).x >= 0; }),
                  Do([this](CPictureApplication&) { hands.Click(BoxButton(kJoinInvitationBox)); }),
                  Until([this](CPictureApplication&) { return !Bodies(T_FC_PARTY_ACCEPT_INVITE).empty(); }),
                  Do([&, this](CPictureApplication&)
                     {
                         // Read just before the join is sent. Without it, a panel that had already
                         // closed for another reason would let the last wait pass.
                         tradingWhenJoined = LeftPanel().nMode == LEFT_PANEL_TRADE;
                         PARTY_MEMBER_RECORD own{};
                         own.CharacterUniqueNumber = g_pMyGear->Pilot().CharacterUniqueNumber();
                         // The record starts zeroed and the copy stops one byte short of the
                         // field, so even a name that fills it stays terminated.
                         std::strncpy(own.CharacterName, g_pMyGear->Pilot().Record().CharacterName,
                                      sizeof(own.CharacterName) - 1);
                         own.MapIndex = g_pMyGear->Pilot().MapIndex();
                         orv::ByteWriter message;
                         message.write(T_IC_PARTY_ACCEPT_INVITE_OK).write(kJoinedFormation).write(own);
                         server->SendPacket(ServerChannel::IM, message.bytes());
                     }),
                  Within(60, [](CPictureApplication&) { return LeftPanel().nMode == LEFT_PANEL_NONE && !LeftPanel().bSliding; },
                         closed)});
    const int result = Play(steps, done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(tradingWhenJoined) << "the trade's panel was open until the pilot joined";
    EXPECT_TRUE(closed) << "and closed once he had";
    // A closed panel alone does not show that the join was processed; the client's request for the
    // member list does.
    EXPECT_FALSE(ImBodies(T_IC_PARTY_GET_ALL_MEMBER).empty()) << "the join itself was taken";
}

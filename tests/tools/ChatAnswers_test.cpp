// The test server relays the chat lines a local run types: the body unchanged, on the channel and
// with the type the servers use for that chat kind; anything else is not a chat line.
#include "net/MessageTypes.h"
#include "testserver/ChatAnswers.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
std::vector<uint8_t> ChatMessage(uint16_t type, const std::vector<uint8_t>& body)
{
    std::vector<uint8_t> message{static_cast<uint8_t>(type), static_cast<uint8_t>(type >> 8)};
    message.insert(message.end(), body.begin(), body.end());
    return message;
}
} // namespace

TEST(ChatRelay, EachChatKindComesBackAsTheServersSendIt)
{
    const std::vector<uint8_t> body = ChatLineBody("Aster", "hello");
    ASSERT_EQ(body.size(), 20u + 1 + 6);
    EXPECT_EQ(body[20], 6) << "the length counts the closing zero";
    struct RELAY_CASE
    {
        uint16_t sent;
        ServerChannel channel;
        uint16_t relayed;
    };
    const RELAY_CASE cases[] = {
        {T_IC_CHAT_REGION, ServerChannel::Field, T_FC_CHAT_REGION},
        {T_IC_CHAT_MAP, ServerChannel::Field, T_FC_CHAT_MAP},
        {T_IC_CHAT_PARTY, ServerChannel::IM, T_IC_CHAT_PARTY},
        {T_IC_CHAT_GUILD, ServerChannel::IM, T_IC_CHAT_GUILD},
        {T_IC_CHAT_SELL_ALL, ServerChannel::IM, T_IC_CHAT_SELL_ALL},
    };
    for (const RELAY_CASE& row : cases)
    {
        const std::optional<FLOW_REPLY> reply = RelayChatLine(ChatMessage(row.sent, body));
        ASSERT_TRUE(reply.has_value()) << row.sent;
        EXPECT_EQ(reply->channel, row.channel) << row.sent;
        // One message in the packet: its type, then the body as the client wrote it.
        EXPECT_EQ(reply->packet, ChatMessage(row.relayed, body)) << row.sent;
    }
}

TEST(ChatRelay, OtherMessagesAreNotChatLines)
{
    EXPECT_FALSE(RelayChatLine(ChatMessage(T_IC_PARTY_CREATE, {})).has_value());
    EXPECT_FALSE(RelayChatLine({0x02}).has_value()) << "a message cut inside its type";
    EXPECT_FALSE(RelayChatLine(ChatMessage(T_IC_CHAT_PTOP, ChatLineBody("Aster", "hi"))).has_value())
        << "whispers go to their target, not back";
}

/*
 * Tests how received packet bodies are split into messages, queued and announced to the window,
 * and checks the tables of names and lengths behind that. Msg and Join build a body, Receiver puts
 * a plain header with a sequence byte before it and passes it to the socket, and the tests then
 * compare the return value, the posted notifications and the queue. The field socket announces a
 * filled queue once, the IM socket announces single messages. A refused packet closes the socket,
 * which empties the queue and restarts the sequence check.
 */
#include "net/FieldWinSocket.h"
#include "net/IMWinSocket.h"
#include "net/MessageTypes.h"
#include "net/ProtocolNames.h"
#include "support/SocketWindow.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// The bytes of one message: type, then the body.
std::vector<uint8_t> Msg(uint16_t type, std::vector<uint8_t> body = {})
{
    // The type goes in front with its low byte first, so 0x3103 becomes 03 31.
    body.insert(body.begin(), {static_cast<uint8_t>(type), static_cast<uint8_t>(type >> 8)});
    return body;
}

std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> all;
    for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Feeds packet bodies as plain packets whose sequence bytes follow the recurrence.
template <typename Socket>
struct Receiver
{
    // Declared before the socket because members are initialised in order and the socket needs the
    // window's handle.
    CSocketWindow window;
    Socket socket{window.Handle(), kSocketEvent, kSocketNotify};
    uint8_t sequence = 40;

    int Deliver(const std::vector<uint8_t>& body)
    {
        DeliverWithSequence(body, sequence);
        // Moves on even when the packet was refused, so a test that goes on after a refusal has to
        // choose its own sequence byte.
        sequence = NextSequenceByte(sequence);
        return last;
    }
    int DeliverWithSequence(const std::vector<uint8_t>& body, uint8_t s)
    {
        // Four header bytes: the body size with its low byte first, a zero that marks the packet
        // as not enciphered, and the sequence byte in clear.
        std::vector<uint8_t> packet = {static_cast<uint8_t>(body.size()),
                                       static_cast<uint8_t>(body.size() >> 8), 0, s};
        packet.insert(packet.end(), body.begin(), body.end());
        last = socket.ProcessReceivedBytes(packet.data(), static_cast<int>(packet.size()));
        return last;
    }
    int Posted()
    {
        // Notifications are counted only after the window's queue has been pumped. The count
        // covers the whole life of the receiver, so tests compare running totals.
        window.Pump();
        return CountNotifications(window.notifications, SOCKET_NOTIFY_MESSAGES);
    }
    std::vector<uint16_t> ReadTypes()
    {
        std::vector<uint16_t> types;
        CMessage::Ptr message;
        while (socket.ReadMessage(message)) types.push_back(message->Type());
        return types;
    }
    int last = 0;
};

const std::vector<uint8_t> kAlive = Msg(T_FC_CONNECT_CLOSE, {1, 2, 3, 4});
const std::vector<uint8_t> kHide = Msg(T_FC_MONSTER_HIDE, {9, 9});
const std::vector<uint8_t> kDelete = Msg(T_FC_CHARACTER_DELETE_OK);
} // namespace

TEST(FieldSocketMessages, OneNotificationUntilTheQueueHasBeenReadEmpty)
{
    Receiver<CFieldWinSocket> r;
    ASSERT_EQ(r.Deliver(Join({kAlive, kHide, kDelete})), 1);
    EXPECT_EQ(r.Posted(), 1);
    EXPECT_EQ(r.socket.IsNotifyPosted(), 1);
    // This packet arrives while the first three messages are still unread, so the total stays at
    // 1.
    ASSERT_EQ(r.Deliver(kHide), 1);
    EXPECT_EQ(r.Posted(), 1);
    EXPECT_EQ(r.ReadTypes(), (std::vector<uint16_t>{T_FC_CONNECT_CLOSE, T_FC_MONSTER_HIDE,
                                                    T_FC_CHARACTER_DELETE_OK, T_FC_MONSTER_HIDE}));
    // Reading the queue empty clears the flag, and only then does the next packet post again,
    // which brings the total to 2.
    EXPECT_EQ(r.socket.IsNotifyPosted(), 0);
    ASSERT_EQ(r.Deliver(kDelete), 1);
    EXPECT_EQ(r.Posted(), 2);

    // Reading an empty queue changes nothing.
    r.ReadTypes();
    CMessage::Ptr message;
    EXPECT_EQ(r.socket.ReadMessage(message), 0);
    EXPECT_EQ(message, nullptr);
}

TEST(IMSocketMessages, OneNotificationPerMessage)
{
    Receiver<CIMWinSocket> r;
    // The last body has 129 bytes, so the packet size is 6 + 2 + 131 = 139. Its three messages
    // bring three notifications, where the field socket would post one.
    ASSERT_EQ(r.Deliver(Join({Msg(T_IC_CONNECT_CLOSE, {0, 0, 0, 0}), Msg(T_IC_CONNECT_LOGIN_OK),
                              Msg(T_IC_STRING_128, std::vector<uint8_t>(129, 'a'))})),
              1);
    EXPECT_EQ(r.Posted(), 3);
    EXPECT_EQ(r.ReadTypes(),
              (std::vector<uint16_t>{T_IC_CONNECT_CLOSE, T_IC_CONNECT_LOGIN_OK, T_IC_STRING_128}));
}

TEST(FieldSocketMessages, TypeZeroEndsThePacketAndAnUnknownTypeTakesTheRest)
{
    Receiver<CFieldWinSocket> r;
    // Type zero stops the splitting without refusing the packet: the two messages before it are
    // queued, the delete message after it is not, and no notification is posted.
    ASSERT_EQ(r.Deliver(Join({kAlive, kHide, Msg(0, {5, 5, 5}), kDelete})), 1);
    EXPECT_EQ(r.Posted(), 0);
    EXPECT_EQ(r.ReadTypes(), (std::vector<uint16_t>{T_FC_CONNECT_CLOSE, T_FC_MONSTER_HIDE}));

    Receiver<CFieldWinSocket> u;
    const std::vector<uint8_t> unknown =
        Msg(T_IC_CHAT_ALL, {1, 2, 3}); // an IM type the field socket does not know
    // With no known length for the type, the socket cannot tell where the next message starts. The
    // 5 bytes of the unknown message and the 4 of the hide message therefore become one message of
    // 9 bytes.
    ASSERT_EQ(u.Deliver(Join({kAlive, unknown, kHide})), 1);
    EXPECT_EQ(u.Posted(), 1);
    CMessage::Ptr message;
    ASSERT_TRUE(u.socket.ReadMessage(message));
    ASSERT_TRUE(u.socket.ReadMessage(message));
    EXPECT_EQ(message->Type(), T_IC_CHAT_ALL);
    EXPECT_EQ(std::vector<uint8_t>(message->Bytes(), message->Bytes() + message->Length()),
              Join({unknown, kHide}));
    EXPECT_FALSE(u.socket.ReadMessage(message));
}

TEST(FieldSocketMessages, CountedLengthsAreMeasuredAndImpossibleOnesRefuseThePacket)
{
    struct CASE
    {
        const char* what;
        std::vector<uint8_t> body;
        int accepted;
    };
    std::vector<uint8_t> chat(21, 0);
    // The last of the 21 fixed bytes counts the text that follows, here 5 with its terminator.
    // Dropping one text byte makes the count reach past the packet.
    chat[20] = 5;
    chat.insert(chat.end(), {'h', 'e', 'l', 'o', 0});
    std::vector<uint8_t> error(20, 0);
    // Here the count stands at body offset 16, with the rest of the fixed part between it and the
    // 3 text bytes.
    error[16] = 3;
    error.insert(error.end(), {'x', 'y', 0});
    const CASE cases[] = {
        {"chat with its text", Msg(T_FC_CHAT_MAP, chat), 1},
        {"chat text past the packet", Msg(T_FC_CHAT_MAP, std::vector<uint8_t>(chat.begin(), chat.end() - 1)),
         0},
        {"T_ERROR with its text", Msg(T_ERROR, error), 1},
        {"count field not yet arrived", Msg(T_FC_CITY_GET_BUILDING_LIST_OK, {1, 0}), 0},
        {"32-bit count of huge entries", Msg(T_FC_CITY_GET_BUILDING_LIST_OK, {0xFF, 0xFF, 0xFF, 0xFF}), 0},
        {"count of zero entries", Msg(T_FC_CITY_GET_BUILDING_LIST_OK, {0, 0, 0, 0}), 1},
        {"negative 16-bit count",
         Msg(T_FC_PARTY_BATTLE_START,
             std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0}),
         0},
        {"fixed body cut short", Msg(T_FC_MONSTER_HIDE, {1}), 0},
        {"a lone byte after a message", Join({kHide, {0x12}}), 0},
    };
    for (const CASE& c : cases)
    {
        // A new receiver for each case, as a refusal closes the socket and would disturb the next
        // one.
        Receiver<CFieldWinSocket> r;
        EXPECT_EQ(r.Deliver(c.body), c.accepted) << c.what;
        // An accepted body holds exactly one message, so the result doubles as the queue size. In
        // the lone byte case even the complete message before the bad byte must be gone.
        EXPECT_EQ(r.socket.GetReceiveQueueSize(), static_cast<size_t>(c.accepted)) << c.what;
    }
}

TEST(FieldSocketMessages, SequenceByteMayStartAnywhereAndMustThenFollowTheRecurrence)
{
    Receiver<CFieldWinSocket> r;
    ASSERT_EQ(r.DeliverWithSequence(kHide, 77), 1);
    // 77 must be followed by 2 * 77 + 3 - 119 = 38, so repeating it is refused.
    EXPECT_EQ(r.DeliverWithSequence(kHide, 77), 0);
    EXPECT_EQ(r.socket.GetReceiveQueueSize(), 0u); // the refusal closed the socket

    // After the close the next packet starts the sequence again; 116 follows itself.
    ASSERT_EQ(r.DeliverWithSequence(kHide, 116), 1);
    EXPECT_EQ(r.DeliverWithSequence(kHide, 116), 1);
    EXPECT_EQ(r.DeliverWithSequence(kHide, 117), 0);
}

TEST(ProtocolNames, NamesByLow16BitsAndDefaults)
{
    EXPECT_STREQ(GetProtocolTypeString(0x3103), "T_FC_CONNECT_ALIVE");
    // Only the low 16 bits choose the name, so the upper half 0xABCD makes no difference.
    EXPECT_STREQ(GetProtocolTypeString(0xABCD3103), "T_FC_CONNECT_ALIVE");
    EXPECT_STREQ(GetProtocolTypeString(0), "NO SUCH MESSAGE TYPE");
    EXPECT_STREQ(GetProtocolTypeString(0x3918), "NO SUCH MESSAGE TYPE");
    EXPECT_STREQ(GetProtocolTypeString(0xFF00), "T_NA");
    EXPECT_STREQ(GetErrorString(0x2001), "ERR_COMMON_LOGIN_FAILED");
    EXPECT_STREQ(GetErrorString(0), "ERR_NO_ERROR");
    EXPECT_STREQ(GetErrorString(0x77772002), "ERR_COMMON_NO_SUCH_CHARACTER");
    EXPECT_STREQ(GetErrorString(0x2012), "UNKNOWN_ERROR");
}

TEST(MessageLengthTables, HoldEveryTypeOnceWithTheSocketsCounts)
{
    EXPECT_EQ(FieldMessageLengths().size(), 411u);
    EXPECT_EQ(IMMessageLengths().size(), 122u);
    // Strictly rising types prove two things at once: the table is sorted and no type occurs
    // twice.
    for (auto table : {FieldMessageLengths(), IMMessageLengths()})
        for (size_t i = 1; i < table.size(); ++i) EXPECT_LT(table[i - 1].type, table[i].type);
    const MESSAGE_LENGTH* ptop = FindMessageLength(IMMessageLengths(), T_IC_CHAT_PTOP);
    ASSERT_NE(ptop, nullptr);
    EXPECT_EQ(ptop->fixedLength, 42);
    EXPECT_EQ(ptop->countOffset, 41);
    // This type has a length although GetProtocolTypeString has no name for it; the two tables
    // need not agree.
    EXPECT_EQ(FindMessageLength(FieldMessageLengths(), 0x3918)->fixedLength, 8);
    EXPECT_EQ(FindMessageLength(IMMessageLengths(), T_FC_MONSTER_HIDE), nullptr);
}

// The bytes each confirming or cancelling box action sends, as the scripted test server receives
// them on the field and IM connections.
#include "interface/MessageBox.h"
#include "interface/MessageBoxManager.h"

#include "BoxBodyBytes.h"
#include "net/FieldSocketManager.h"
#include "net/IMSocketManager.h"
#include "platform/Messages.h"
#include "support/ConnectionManagerFixture.h"
#include "world/MyGear.h"

#include <cstring>

namespace
{
using namespace box_bytes;

// One row of the table: how the box is opened, how it is answered, and the connection, message
// type and body that must arrive.
struct BOX_BODY_CASE
{
    int type;
    int cancel;
    int32_t param1;
    uint32_t extra1, extra2;
    const char* input; // null: as the box opened
    int selected;      // choice boxes
    ServerChannel channel;
    uint16_t message;
    Bytes body;
};

// Sends over real connections to the scripted server, so the bytes compared are those that arrived
// and not those handed to a send call.
class MessageBoxBodies : public ManagerAgainstServers
{
protected:
    // Both connections are needed because the rows are split between them. The numbers have a
    // different value in each byte, so a wrong byte order shows: 0x0A0B must arrive as 0B 0A.
    void SetUp() override
    {
        ManagerAgainstServers::SetUp();
        ASSERT_TRUE(orv::test::ConnectToServer(window, field, *main));
        ASSERT_TRUE(orv::test::ConnectToServer(window, im, *main));
        gear.Pilot().Record().ClientIndex = 0x0A0B;
        gear.Pilot().Record().CharacterUniqueNumber = 0x11223344;
        gear.Pilot().Record().InfluenceType = 2;
    }

    CFieldSocketManager field{window.Handle()};
    CIMSocketManager im{window.Handle()};
    CMyGear gear;
    CMessageBoxManager boxes;
};
} // namespace

TEST_F(MessageBoxBodies, EachActionSendsItsExactBody)
{
    const ServerChannel F = ServerChannel::Field, I = ServerChannel::IM;
    // The zero bytes that stand between the number and the closing answer in the two request rows.
    const Bytes requestTail(20, 0);
    // Some rows show a conversion. A trailing underscore in the input is dropped, so "250_" sends
    // 250. Type 125 keeps five characters, so "secret9_" becomes "secre" in a field of 8. For type
    // 80 the choices 4 and 5 are sent as 5 and 4, while no choice, -1, goes out as 0xFFFFFFFF.
    const BOX_BODY_CASE cases[] = {
        {12, 0, 0x01020304, 0, 0, nullptr, -1, I, T_IC_GUILD_ACCEPT_INVITE, U32(0x01020304)},
        {12, 1, 0x01020304, 0, 0, nullptr, -1, I, T_IC_GUILD_REJECT_INVITE, U32(0x01020304)},
        {15, 0, 77, 0, 0, nullptr, -1, F, T_FC_GUILD_DISMEMBER, U32(77)},
        {123, 1, 0, 7, 0, nullptr, -1, I, T_IC_CHATROOM_REJECT_INVITE, U32(7)},
        {33, 1, 0x0102, 0, 0, nullptr, -1, F, T_FC_BATTLE_REJECT_REQUEST_P2P_PK, U16(0x0102)},
        {35, 0, 0x0102, 0, 0, nullptr, -1, F, T_FC_BATTLE_ACCEPT_SURRENDER_P2P_PK, U16(0x0102)},
        {37, 1, 5, 0, 0, nullptr, -1, F, T_FC_REQUEST_REJECT_REQUEST, Cat({U16(5), requestTail, {5, 0}})},
        {45, 0, 9, 0, 0, nullptr, -1, F, T_FC_REQUEST_ACCEPT_REQUEST, Cat({U16(9), requestTail, {6, 0}})},
        {111, 0, 0, 0, 0, nullptr, -1, F, T_FC_CITY_POLL_DELETE_LEADER_CANDIDATE, U32(0x11223344)},
        {114, 0, 0, 1, 2, nullptr, -1, F, T_FC_EVENT_NOTIFY_MSG_DELETE, Cat({U32(1), U32(2)})},
        {105, 1, 0, 0, 0, nullptr, -1, F, T_FC_CHARACTER_DEAD_GAMESTART,
         Cat({U16(0x0A0B), U16(0), U32(0x11223344), U32(0)})},
        {108, 0, 0, 0, 0, "250_", -1, F, T_FC_INFO_EXPEDIENCYFUND_PAYBACK, U32(250)},
        {80, 0, 0, 3, 4, nullptr, 4, F, T_FC_ITEM_USE_ENERGY,
         Cat({U16(0x0A0B), Bytes(6, 0), U32(3), U32(4), U32(5), Bytes(4, 0)})},
        {80, 0, 0, 3, 4, nullptr, 5, F, T_FC_ITEM_USE_ENERGY,
         Cat({U16(0x0A0B), Bytes(6, 0), U32(3), U32(4), U32(4), Bytes(4, 0)})},
        {80, 0, 0, 3, 4, nullptr, -1, F, T_FC_ITEM_USE_ENERGY,
         Cat({U16(0x0A0B), Bytes(6, 0), U32(3), U32(4), U32(0xFFFFFFFF), Bytes(4, 0)})},
        {101, 0, 0, 0, 0, "Deputy", -1, F, T_FC_CHARACTER_UPDATE_SUBLEADER, Cat({{2, 1}, Name("Deputy")})},
        {58, 0, 0, 0, 0, "Friend_", -1, I, T_IC_CHAT_FRIENDLIST_INSERT, Name("Friend")},
        {125, 0, 3, 0, 0, "secret9_", -1, I, T_IC_CHATROOM_JOIN, Cat({U32(3), U32(1), Name("secre", 8)})},
        {135, 0, 0, 0, 0, "Guild", -1, I, T_IC_GUILD_CREATE, Name("Guild", 30)},
        {130, 1, 0, 42, 0, nullptr, -1, F, T_FC_QUEST_MISSIONMASTER_HELP_REJECT, U32(42)},
    };
    // The server keeps what it received from earlier rows, so each connection has its own running
    // count and a row expects exactly one more.
    size_t sent[2] = {0, 0};
    for (const BOX_BODY_CASE& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.type << (c.cancel ? " cancelled" : " confirmed"));
        // The choices are added before the box is opened, and cleared after each row so that they
        // do not pile up.
        boxes.AddChoice("x", 2);
        boxes.AddMessageBox("question", c.type, c.param1, 0, 0, c.extra1, c.extra2);
        ASSERT_TRUE(boxes.HasBoxes());
        CMessageBox& box = *boxes.GetBoxes().back();
        // A null input leaves the text as the box opened with it, which differs from setting an
        // empty one.
        if (c.input) box.SetInputText(c.input);
        box.m_nSelectedChoice = c.selected;
        box.OnConfirm(c.cancel);
        boxes.DeleteDeviceObjects();
        boxes.ClearChoices();

        const size_t slot = c.channel == ServerChannel::Field ? 0 : 1;
        // Delivery takes time, so wait for the message. Going on without it would compare the
        // previous row's message, or call back() on an empty list.
        ASSERT_TRUE(WaitReceived(*main, c.channel, sent[slot] + 1));
        const std::vector<Bytes> received = main->Received(c.channel);
        // Waiting is satisfied by one message or more, so the count is checked as well to catch a
        // second one.
        ASSERT_EQ(received.size(), sent[slot] + 1) << "one message";
        sent[slot] = received.size();
        // A message begins with its 16-bit type, followed by the body.
        EXPECT_EQ(received.back(), Cat({U16(c.message), c.body}));
    }
}

TEST_F(MessageBoxBodies, RefusalsAndChecksSendNothing)
{
    // Four bytes, so that the terminating zero is copied with the name.
    std::memcpy(gear.Pilot().Record().CharacterName, "Own", 4);
    boxes.AddMessageBox("friend", 58);
    // Without its underscore the input is the player's own name in another case, which is refused.
    // Another name, such as "Friend" in the table above, is sent.
    boxes.GetBoxes().back()->SetInputText("oWN_");
    boxes.GetBoxes().back()->OnConfirm(0);
    boxes.DeleteDeviceObjects();
    boxes.AddMessageBox("price", 47, 5);
    // A number of 0 is turned away on confirming, so this box sends nothing either.
    boxes.GetBoxes().back()->m_nNumber = 0;
    boxes.GetBoxes().back()->OnConfirm(0);
    boxes.DeleteDeviceObjects();
    // A keep-alive behind them is the first message the servers see.
    field.SendMsg(T_FC_CONNECT_ALIVE, nullptr, 0);
    im.SendMsg(T_IC_CONNECT_ALIVE, nullptr, 0);
    ASSERT_TRUE(WaitReceived(*main, ServerChannel::Field, 1));
    ASSERT_TRUE(WaitReceived(*main, ServerChannel::IM, 1));
    // Messages on one connection arrive in the order sent, so a list holding just the keep-alive
    // proves that neither box sent anything before it. No waiting for silence is needed.
    EXPECT_EQ(Types(*main, ServerChannel::Field), (std::vector<uint16_t>{T_FC_CONNECT_ALIVE}));
    EXPECT_EQ(Types(*main, ServerChannel::IM), (std::vector<uint16_t>{T_IC_CONNECT_ALIVE}));
}

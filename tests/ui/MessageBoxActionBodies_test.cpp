// The item, trade, shop, warehouse, social, city-war and quest box actions: the exact bytes the
// scripted test server receives, the window calls they make, and the rulings on vanished items,
// passwords, choice boxes and file names.
#include "ui/MessageBox.h"
#include "ui/MessageBoxManager.h"
#include "ui/MessageBoxWindows.h"

#include "app/AppServices.h"
#include "data/Item.h"
#include "data/ItemStore.h"
#include "data/ItemStoreHost.h"
#include "engine/Scene.h"
#include "net/FieldSocketManager.h"
#include "net/IMSocketManager.h"
#include "platform/Keys.h"
#include "platform/Messages.h"
#include "support/ConnectionManagerFixture.h"
#include "windows/hud/GameMain.h"
#include "windows/items/ItemWindows.h"
#include "world/MyGear.h"

#include <cstring>

namespace
{
using Bytes = std::vector<uint8_t>;

// Copies the value's own bytes, so the result is little-endian on a little-endian machine and its
// length is the size of T. The argument's type therefore matters: Le(uint16_t{0x0102}) gives the
// two bytes 02 01, while Le(4u) gives four bytes.
template <class T>
Bytes Le(T value)
{
    Bytes bytes(sizeof(T));
    std::memcpy(bytes.data(), &value, sizeof(T));
    return bytes;
}

// The rest of the field is zero, so "Ace" gives three letters and 17 zero bytes. The name must not
// be longer than size, as the copy is not cut, and a name that fills the field has no terminator.
Bytes Name(const char* name, size_t size = 20)
{
    Bytes bytes(size, 0);
    std::memcpy(bytes.data(), name, std::strlen(name));
    return bytes;
}

// The parts are joined with nothing between them, so padding inside a message has to be written
// out as a part of its own, such as Bytes(2, 0).
Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Boxes get a 64-bit number as two halves in extra1 and extra2. This one splits into low 7 and
// high 5, the stored one into low 9 and high 6.
constexpr uint64_t kItemUid = 0x0000000500000007ull;
constexpr uint64_t kStoredUid = 0x0000000600000009ull;

// The record starts zeroed and only these four fields are set. The caller owns the item and moves
// it into the store or the warehouse list.
std::unique_ptr<CItem> MakeItem(uint64_t uid, uint32_t number, int32_t count, uint8_t wear = 0)
{
    ITEM_INSTANCE record{};
    record.UniqueNumber = uid;
    record.ItemNum = number;
    record.CurrentCount = count;
    record.Wear = wear;
    return std::make_unique<CItem>(record);
}

// One box and the one message it must send. The extras are the halves of an item number for some
// types and plain values for others, such as 901 for type 112. The input ends in an underscore
// that must not appear in the body, and the body leaves out the message type, which ExpectBodies
// puts in front.
struct BODY_CASE
{
    int type;
    int cancel;
    int32_t param1, param2;
    uint32_t extra1, extra2;
    const char* input; // null: as the box opened
    ServerChannel channel;
    uint16_t message;
    Bytes body;
};

// One box and the window calls it must record, in order. An empty list means that the action was
// refused before it reached a window.
struct CALL_CASE
{
    int type;
    int cancel;
    const char* input;
    std::vector<std::string> calls;
};

// Connects a field and an IM socket to the scripted server and fills the globals the box actions
// read. Tests run a box through its confirm step, then compare either the bytes the server got or
// the recorded window calls.
class MessageBoxActionBodies : public ManagerAgainstServers
{
protected:
    void SetUp() override
    {
        ManagerAgainstServers::SetUp();
        // Each socket is routed to the window before it connects, so its connection events have a
        // receiver. The waits are needed because a box run before the connection stands could not
        // send its message.
        window.Route(WM_FIELD_SOCKET_EVENT, field.GetSocketForMessage(WM_FIELD_SOCKET_NOTIFY));
        ASSERT_EQ(field.Connect("127.0.0.1", main->FieldPort()), 1);
        ASSERT_TRUE(WaitConnected(*main, ServerChannel::Field, [&] { return field.IsConnected() != 0; }));
        window.Route(WM_IM_SOCKET_EVENT, im.GetSocketForMessage(WM_IM_SOCKET_NOTIFY));
        ASSERT_EQ(im.Connect("127.0.0.1", main->IMPort()), 1);
        ASSERT_TRUE(WaitConnected(*main, ServerChannel::IM, [&] { return im.IsConnected() != 0; }));
        CHARACTER_INFO& own = gear.m_Character;
        own.ClientIndex = 0x0A0B;
        own.CharacterUniqueNumber = 0x11223344;
        own.InfluenceType = 2;
        own.GuildUniqueNumber = 77;
        // Four bytes, so the terminator after the three letters is copied too.
        std::memcpy(own.CharacterName, "Ace", 4);
        store.PutItem(MakeItem(kItemUid, 7001, 5));
        // These windows and the call record are global and outlive a test, so they are reset here.
        // Otherwise the items and calls of an earlier test would show up in this one.
        g_ItemWindows = CItemWindows{};
        g_ItemWindows.m_WarehouseItems.push_back(MakeItem(kStoredUid, 7002, 4));
        g_ItemWindows.m_BuildingWindows = {13, 16, 22};
        MessageBoxWindowCalls().clear();
    }

    // Opens the box, types into it, runs its action and closes it.
    void Run(int type, int cancel, const char* input, int32_t p1 = 0, int32_t p2 = 0, uint32_t e1 = 0,
             uint32_t e2 = 0)
    {
        boxes.AddMessageBox("question", type, p1, p2, 0, e1, e2);
        ASSERT_TRUE(boxes.HasBoxes());
        // The newest box is the last in the list. The reference is good only until
        // DeleteDeviceObjects below, which empties the list for the next run.
        CMessageBox& box = *boxes.GetBoxes().back();
        // A null input keeps the text the box opened with, which differs from "_", an input typed
        // as empty.
        if (input) box.SetInputText(input);
        box.OnConfirm(cancel);
        boxes.DeleteDeviceObjects();
    }

    // The cases in order, each the one message of its channel behind the ones before.
    void ExpectBodies(std::initializer_list<BODY_CASE> cases)
    {
        // Counts what each channel has received so far, so the method can be called more than once
        // in a test. The channels are counted apart because a case adds to only one of them.
        size_t sent[2] = {main->Received(ServerChannel::Field).size(), main->Received(ServerChannel::IM).size()};
        for (const BODY_CASE& c : cases)
        {
            SCOPED_TRACE(testing::Message() << "type " << c.type << (c.cancel ? " cancelled" : " confirmed"));
            Run(c.type, c.cancel, c.input, c.param1, c.param2, c.extra1, c.extra2);
            const size_t slot = c.channel == ServerChannel::Field ? 0 : 1;
            // Sending ends before the server has read the bytes, so the test waits for one more
            // message than before and then checks that there is exactly one more. Both are
            // ASSERTs, since a wrong count would shift the cases that follow.
            ASSERT_TRUE(WaitReceived(*main, c.channel, sent[slot] + 1));
            const std::vector<Bytes> received = main->Received(c.channel);
            ASSERT_EQ(received.size(), sent[slot] + 1) << "one message";
            sent[slot] = received.size();
            // A received message starts with its two-byte type, so the type is joined in front of
            // the expected body.
            EXPECT_EQ(received.back(), Cat({Le(c.message), c.body}));
        }
    }

    // Nothing reached either server: a keep-alive behind the actions is the first message each sees.
    void ExpectNothingSent()
    {
        // A connection keeps its order, so anything a box had sent would arrive before the
        // keep-alive and appear in the list of types. The lists must hold the keep-alive alone, so
        // this works once per test and not after ExpectBodies.
        field.SendMsg(T_FC_CONNECT_ALIVE, nullptr, 0);
        im.SendMsg(T_IC_CONNECT_ALIVE, nullptr, 0);
        ASSERT_TRUE(WaitReceived(*main, ServerChannel::Field, 1));
        ASSERT_TRUE(WaitReceived(*main, ServerChannel::IM, 1));
        EXPECT_EQ(Types(*main, ServerChannel::Field), (std::vector<uint16_t>{T_FC_CONNECT_ALIVE}));
        EXPECT_EQ(Types(*main, ServerChannel::IM), (std::vector<uint16_t>{T_IC_CONNECT_ALIVE}));
    }

    void ExpectCalls(std::initializer_list<CALL_CASE> cases)
    {
        for (const CALL_CASE& c : cases)
        {
            SCOPED_TRACE(testing::Message() << "type " << c.type << (c.cancel ? " cancelled" : " confirmed"));
            MessageBoxWindowCalls().clear();
            // Each case gets the halves of kItemUid as its extras, including the types that take
            // their item from a global instead.
            Run(c.type, c.cancel, c.input, 0, 0, static_cast<uint32_t>(kItemUid), static_cast<uint32_t>(kItemUid >> 32));
            EXPECT_EQ(MessageBoxWindowCalls(), c.calls);
        }
    }

    CFieldSocketManager field{window.Handle()};
    CIMSocketManager im{window.Handle()};
    CMyGear gear;
    // Declared before the store that is built on it, so it is constructed first and destroyed
    // last.
    ItemStoreHost storeHost;
    CItemStore store{storeHost};
    CMessageBoxManager boxes;
};

const ServerChannel F = ServerChannel::Field, I = ServerChannel::IM;
const uint32_t kLow = static_cast<uint32_t>(kItemUid), kHigh = static_cast<uint32_t>(kItemUid >> 32);
} // namespace

TEST_F(MessageBoxActionBodies, ItemAndShopBoxesSendTheirExactBodies)
{
    // The item-use bodies start with the own client index in two bytes and two zero bytes. The
    // four zero bytes after it are written out in each case.
    const Bytes ownHead = Cat({Le(uint16_t{0x0A0B}), Bytes(2, 0)});
    const Bytes useText = Cat({Name("Hello all", 256)});
    // Type 49 carries this page as the four-byte value 2, between the item number and the count.
    // Its input of 4 is the whole stored stack.
    g_ItemWindows.m_nWarehousePage = 3; // the guild's store
    // Field widths differ by message: 256 bytes for the text of types 107 and 131, 24 for the
    // names of the card items and 20 for the gift target. Type 77 sends the same message as 74
    // with the name left zero. The 14 letters of type 82 are the longest accepted here, as a name
    // of 15 is refused in a later test.
    ExpectBodies({
        {49, 0, 0, 0, static_cast<uint32_t>(kStoredUid), static_cast<uint32_t>(kStoredUid >> 32), "4_", F,
         T_FC_STORE_MOVE_ITEM, Cat({Le(kStoredUid), {2, 0, 0, 0}, Le(uint32_t{4})})},
        {96, 0, 0, 0, kLow, kHigh, nullptr, F, T_FC_ITEM_USE_ITEM,
         Cat({ownHead, Bytes(4, 0), Le(kLow), Le(kHigh), Bytes(256, 0)})},
        {107, 0, 0, 0, kLow, kHigh, "Hello all_", F, T_FC_ITEM_USE_ITEM,
         Cat({ownHead, Bytes(4, 0), Le(kLow), Le(kHigh), useText})},
        {131, 0, 0, 0, kLow, kHigh, "Hello all_", F, T_FC_ITEM_USE_ITEM,
         Cat({ownHead, Bytes(4, 0), Le(kLow), Le(kHigh), useText})},
        {74, 0, 0, 0, 3, 4, "Wingman_", F, T_FC_ITEM_USE_CARDITEM_RESTORE, Cat({Le(3u), Le(4u), Name("Wingman", 24)})},
        {75, 0, 0, 0, 3, 4, "Wingman_", F, T_FC_ITEM_USE_CARDITEM_GUILDSUMMON,
         Cat({Le(3u), Le(4u), Name("Wingman", 24)})},
        {82, 0, 0, 0, 3, 4, "NewName14bytes_", F, T_FC_ITEM_USE_CARDITEM_CHANGECHARACTERNAME,
         Cat({Le(3u), Le(4u), Name("NewName14bytes", 24)})},
        {112, 0, 0, 0, 901, 0, "Friend_", F, T_FC_SHOP_CHECK_GIVE_TARGET, Cat({Name("Friend"), Le(901u)})},
        {77, 0, 0, 0, 3, 4, nullptr, F, T_FC_ITEM_USE_CARDITEM_RESTORE, Cat({Le(3u), Le(4u), Bytes(24, 0)})},
        {97, 0, 0x0102, 0x0304, 9, 0, nullptr, F, T_FC_QUEST_REQUEST_PARTY_WARP_ACK,
         Cat({Le(9u), Le(uint16_t{0x0102}), Le(uint16_t{0x0304})})},
    });
    // Besides sending the check, type 112 keeps the typed name, without the underscore.
    EXPECT_EQ(g_ItemWindows.m_strGiftTarget, "Friend");

    // Type 62 takes its item from this global and not from the extras, which are 0 in the case
    // below. Its body has two bytes of client index and six zero bytes, so the item number starts
    // at byte 8.
    g_uCharacterInfoSelectedItem = kItemUid;
    ExpectBodies({{62, 0, 0, 0, 0, 0, nullptr, F, T_FC_ITEM_THROW_AWAY_ITEM,
                   Cat({Le(uint16_t{0x0A0B}), Bytes(6, 0), Le(kItemUid), Le(1u), Bytes(4, 0)})}});
    EXPECT_EQ(g_uCharacterInfoSelectedItem, 0u) << "the selection is cleared";
}

TEST_F(MessageBoxActionBodies, ItemWindowCallsCarryTheLookedUpItem)
{
    g_ItemWindows.m_nBuildingKind = 2;
    g_ItemWindows.m_BuildingWindows.insert(2);
    g_ItemWindows.m_nMoney = 100;
    g_ItemWindows.m_uMoneyUniqueNumber = 55;
    // Type 57 takes its item from this selection, and 2 of the 4 stored pieces are asked for. Type
    // 56 uses the money's own number, 55, in the same way.
    g_uWarehouseSelectedItem = kStoredUid;
    g_nLabHeldItemCount = 3;
    // The recorded calls print the number in decimal, so 0x0000000500000007 appears as
    // 21474836487.
    const std::string uid = std::to_string(kItemUid);
    // The item holds 5, so selling 5 passes while 6 and 0 record nothing. Types 23 and 48 ask for
    // no count and use 1. For type 27 a count of 0 only clears the popup state, as cancelling type
    // 26 does.
    ExpectCalls({
        {22, 0, "5_", {"ShopWindow.SellItem(" + uid + ", 5, 7001)"}},
        {22, 0, "6_", {}}, // more than the item holds
        {22, 0, "0_", {}},
        {23, 0, nullptr, {"ShopWindow.SellItem(" + uid + ", 1, 7001)"}},
        {46, 0, "5_", {"WarehouseWindow.SendPutItem(" + uid + ", 5)"}},
        {48, 0, nullptr, {"WarehouseWindow.SendPutItem(" + uid + ", 1)"}},
        {56, 0, "70_", {"WarehouseWindow.SendPutItem(55, 70)"}},
        {57, 0, "2_", {"WarehouseWindow.SendStoreRequest(" + std::to_string(kStoredUid) + ", 2)"}},
        {44, 0, "3_", {"LabWindow.PutItem(3)", "LabWindow.ClearHeldItem"}},
        {27, 0, "0_", {"ItemWindow.ClearPopupState"}},
        {27, 0, "2_", {"ItemWindow.ThrowAwayItem(2)"}},
        {26, 1, nullptr, {"ItemWindow.ClearPopupState"}},
        {28, 0, "3_", {"TradeWindow.PutItem(3)"}},
        {18, 0, nullptr, {"TradeWindow.AcceptTrade"}},
        {18, 1, nullptr, {"TradeWindow.SendRejectTrade"}},
        {138, 0, nullptr, {"ClientApplication.ConfirmRareItemMove(" + std::to_string(kLow) + ", " + std::to_string(kHigh) + ")"}},
    });
    // Type 56: 100 held, 71 would leave less than 30.
    MessageBoxWindowCalls().clear();
    Run(56, 0, "71_");
    EXPECT_TRUE(MessageBoxWindowCalls().empty());
}

TEST_F(MessageBoxActionBodies, VanishedItemClosesTheBoxWithNothingSent)
{
    g_ItemWindows.m_nBuildingKind = 2;
    g_ItemWindows.m_BuildingWindows.insert(2);
    // No item in the store or the warehouse has this number, so the look-up fails for the types
    // that read either place.
    const uint32_t goneLow = 0xDEAD;
    for (int type : {22, 23, 46, 48, 49})
    {
        SCOPED_TRACE(type);
        Run(type, 0, "1_", 0, 0, goneLow, 0);
        EXPECT_FALSE(boxes.HasBoxes());
    }
    // The item sold meanwhile: its box was opened, then the store lost it.
    boxes.AddMessageBox("sell", 23, 0, 0, 0, kLow, kHigh);
    // The box was opened with the two halves of the number and not with the item itself. The
    // look-up on confirm therefore finds nothing, and no sale is recorded.
    store.DeleteItem(kItemUid);
    boxes.GetBoxes().back()->OnConfirm(0);
    // The record was last cleared in SetUp, so this one check covers the five types of the loop as
    // well as the sold item.
    EXPECT_TRUE(MessageBoxWindowCalls().empty());
    ExpectNothingSent();
}

TEST_F(MessageBoxActionBodies, SocialAndWarBoxesSendTheirExactBodies)
{
    // The boxes below get almost nothing through their parameters: the room, the friend's name,
    // the declaration and the vote are read from these globals.
    g_nCurrentChatRoom = 12;
    g_strFriendInserterName = "Adder";
    g_byDeclarationInfluence = 4;
    CDateTime declared;
    declared.Set(2025, 3, 4, 20, 30, 0);
    std::memcpy(g_DeclarationDate, &declared, 8);
    // The earliest date is the very minute typed for type 67 further down, 202502151720 for 15
    // February 2025, 17:20. The case shows that the limit itself is still accepted.
    CDateTime earliest;
    earliest.Set(2025, 2, 15, 17, 20, 0);
    std::memcpy(g_CityWarEarliestDate, &earliest, 8);
    g_nNationCandidate = 31;
    g_nNationVoteValue = 32;
    CDateTime accepted;
    accepted.Set(2025, 2, 15, 17, 20, 0);
    // Dates travel as the first eight bytes of the object in memory, the same bytes that are
    // copied into the two globals above.
    const auto date = [](const CDateTime& d) {
        Bytes b(8);
        std::memcpy(b.data(), &d, 8);
        return b;
    };
    // Types 133 and 134 share one message. The first sends eight zero bytes for the date and a
    // closing 1, the second the declared date and a closing 0. Type 110 adds the own character
    // number to the two vote values.
    ExpectBodies({
        {124, 0, 0, 0, 0, 0, nullptr, I, T_IC_CHATROOM_LEAVE, Cat({Le(12u), Name("Ace")})},
        {132, 0, 0, 0, 0, 0, nullptr, I, T_IC_CHAT_FRIENDLIST_INSERT, Name("Adder")},
        {50, 0, 66, 0, 0, 0, nullptr, F, T_FC_QUEST_DISCARD_QUEST, Le(66u)},
        {110, 0, 0, 0, 0, 0, nullptr, F, T_FC_CITY_POLL_VOTE, Cat({Le(31u), Le(32u), Le(0x11223344u)})},
        {133, 0, 0, 0, 0, 0, nullptr, F, T_FC_INFO_DECLARATION_MSWAR_SET, Cat({{4, 0}, Bytes(8, 0), {0, 0}, Le(1u)})},
        {134, 0, 0, 0, 0, 0, nullptr, F, T_FC_INFO_DECLARATION_MSWAR_SET,
         Cat({{4, 0}, date(declared), {0, 0}, Le(0u)})},
        {67, 0, 0, 0, 0, 0, "202502151720_", F, T_FC_CITYWAR_SET_SETTINGTIME, date(accepted)},
    });
    // Type 132 empties the name after sending it.
    EXPECT_TRUE(g_strFriendInserterName.empty());
}

TEST_F(MessageBoxActionBodies, ChecksRefuseWithNothingSent)
{
    // Holds the reject list with Pest on it, which the name checks of types 11, 58 and 122 need,
    // so it stays alive for the whole test.
    CGameMain gameMain;
    gameMain.m_pCommunityWindow->m_pRejectListWindow->AddEntry("Pest", CDateTime{});
    // The allowed time runs from 17:20 to 21:20, four hours later. The rows try 17:19 and 21:21,
    // one minute outside each end.
    CDateTime earliest;
    earliest.Set(2025, 2, 15, 17, 20, 0);
    std::memcpy(g_CityWarEarliestDate, &earliest, 8);
    const char* refused[][2] = {
        {"67", "202502151719_"}, // a minute before the earliest date
        {"67", "202502152121_"}, // four hours and a minute after
        {"67", "2025021517_"},   // too few digits
        {"127", "Rival_"},       // guild battles switched off
        {"126", "Nobody_"},
        {"11", "pest_"},         // rejected names, letter case ignored
        {"58", "PEST_"},
        {"122", "Pest_"},
        {"82", "Fifteen_bytes_x_"},
        {"73", "_"},
        {"112", "_"},
    };
    for (const auto& [type, input] : refused)
    {
        SCOPED_TRACE(type);
        Run(std::atoi(type), 0, input);
    }
    // One check after the loop covers all the rows, because a message from any of them would come
    // before the keep-alive.
    ExpectNothingSent();
}

TEST_F(MessageBoxActionBodies, ChoiceBoxWithoutChoiceRefusesOk)
{
    // The choice is added before the box, and the box opened next takes it over.
    boxes.AddChoice("攻击", 2);
    boxes.AddMessageBox("attribute", 80, 0, 0, 0, 3, 4);
    CMessageBox& box = *boxes.GetBoxes().back();
    // A point on the OK button, 20 left of the middle and 27 above the lower edge. A box at x 100
    // with width 200 is clicked at x 180. Real mouse messages are used because the return value of
    // the release tells a refusal from a finished box.
    const LPARAM onOk = MAKELPARAM(box.m_nX + box.m_nWidth / 2 - 20, box.m_nY + box.m_nHeight - 27);
    box.OnMessage(WM_LBUTTONDOWN, 0, onOk);
    EXPECT_EQ(box.OnMessage(WM_LBUTTONUP, 0, onOk), UI_MESSAGE_CONSUMED) << "OK is refused";
    // The selection is an index counted from 0, so this picks the only choice. The 2 given to
    // AddChoice is not the index.
    box.m_nSelectedChoice = 0;
    box.OnMessage(WM_LBUTTONDOWN, 0, onOk);
    EXPECT_EQ(box.OnMessage(WM_LBUTTONUP, 0, onOk), MSGBOX_FINISHED);
}

TEST_F(MessageBoxActionBodies, TypedFileNamesArePlainNamesOnly)
{
    // A parent folder, a drive path, a subfolder, the bare two dots and an empty name. The last
    // underscore is not part of a name, so "_" stands for nothing typed.
    const char* unsafe[] = {"../secret_", "C:\\mark_", "sub/mark_", ".._", "_"};
    for (int type : {10, 128})
        for (const char* name : unsafe)
        {
            SCOPED_TRACE(testing::Message() << type << " " << name);
            MessageBoxWindowCalls().clear();
            Run(type, 0, name);
            EXPECT_TRUE(MessageBoxWindowCalls().empty());
        }
    // Type 10 passes a plain name on as typed, while type 128 adds the .joy ending itself, so
    // "pad" becomes pad.joy.
    Run(10, 0, "mark.bmp_");
    EXPECT_EQ(MessageBoxWindowCalls(), std::vector<std::string>{"GuildWindow.LoadGuildMark(mark.bmp)"});
    MessageBoxWindowCalls().clear();
    Run(128, 0, "pad_");
    EXPECT_EQ(MessageBoxWindowCalls(), std::vector<std::string>{"GameMain.SaveJoystickSettings(pad.joy)"});
}

TEST_F(MessageBoxActionBodies, PasswordBoxesWipeTheTypedText)
{
    for (int type : {103, 121, 125})
    {
        SCOPED_TRACE(type);
        MessageBoxWindowCalls().clear();
        boxes.AddMessageBox("password", type);
        CMessageBox& box = *boxes.GetBoxes().back();
        box.SetInputText("hunter2_");
        box.OnConfirm(0);
        // The box is destroyed before the record is read, so calls made while it goes away are
        // searched for the typed text too.
        boxes.DeleteDeviceObjects();
        for (const std::string& call : MessageBoxWindowCalls())
            EXPECT_EQ(call.find("hunter2"), std::string::npos) << call;
    }
}

// The item, trade, shop, warehouse, social, city-war and quest box actions: the exact bytes the
// scripted test server receives, the window calls they make, and the rulings on vanished items,
// passwords, choice boxes and file names.
#include "interface/MessageBox.h"
#include "handlers/ServerHandlers.h"
#include "handlers/VoiceHandlers.h"
#include "interface/MessageBoxManager.h"

#include "interface/BoxBodyBytes.h"
#include "faces/WorldServices.h"
#include "app/ClientApplication.h"
#include "data/Item.h"
#include "data/ItemStore.h"
#include "support/NullItemStoreHost.h"
#include "data/QuestManager.h"
#include "data/WorldRankManager.h"
#include "handlers/ItemOperationQueues.h"
#include "world/Scene.h"
#include "net/FieldSocketManager.h"
#include "net/IMSocketManager.h"
#include "net/VoiceProtocol.h"
#include "platform/Keys.h"
#include "platform/Messages.h"
#include "platform/VoiceChild.h"
#include "support/ConnectionManagerFixture.h"
#include "support/FakeAppServices.h"
#include "support/FakeWindows.h"
#include "windows/social/FriendListWindow.h"
#include "world/Formation.h"
#include "world/SkillManager.h"
#include "world/MyGear.h"
#include "world/MyGearCinema.h"
#include "world/MyGearFlight.h"
#include "world/OtherGear.h"
#include "interface/Interface.h"
#include "data/OptionRecords.h"
#include "engine/Camera.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
using namespace box_bytes;

// The two halves differ, 5 above and 7 below, so a body or call that swaps them or drops one no
// longer matches the expected bytes.
constexpr uint64_t kItemUid = 0x0000000500000007ull;
constexpr uint64_t kStoredUid = 0x0000000600000009ull;

// The record is zeroed before the four fields are filled, so whatever a test does not name is zero
// in the item. The caller owns the result and either hands it to the store or keeps it alive
// itself.
std::unique_ptr<CItem> MakeItem(uint64_t uid, uint32_t number, int32_t count, uint8_t wear = 0)
{
    ITEM_INSTANCE record{};
    record.UniqueNumber = uid;
    record.ItemNum = number;
    record.CurrentCount = count;
    record.Wear = wear;
    return std::make_unique<CItem>(record);
}

// One row of ExpectBodies: how a box is opened and answered, and the single message that must
// follow. The body leaves out the two-byte message type, which ExpectBodies puts in front before
// comparing.
struct ACTION_BODY_CASE
{
    int type;
    // Goes unchanged to OnConfirm: 0 confirms the box, 1 cancels it.
    int cancel;
    int32_t param1, param2;
    uint32_t extra1, extra2;
    // Typed text ends in an underscore that is not part of the value: "4_" is sent as the count 4,
    // and "_" alone is an empty entry.
    const char* input; // null: as the box opened
    ServerChannel channel;
    uint16_t message;
    Bytes body;
};

// One row of ExpectCalls. The list is compared whole and in order, so an empty one demands that
// the action makes no recorded window call.
struct CALL_CASE
{
    int type;
    int cancel;
    const char* input;
    std::vector<std::string> calls;
};

// Puts the boxes between two real connections and recording fake windows, so a test can check both
// what a server gets and what a window is told. The pilot, item and warehouse values set up here
// reappear as numbers in the expected bodies, so changing one means changing the rows that rely on
// it.
class MessageBoxActionBodies : public ManagerAgainstServers
{
protected:
    // The base fixture goes first because window and main, used by the connections, come from it.
    // A failed assertion in here keeps the test body from running.
    void SetUp() override
    {
        ManagerAgainstServers::SetUp();
        ASSERT_TRUE(orv::test::ConnectToServer(window, field, *main));
        ASSERT_TRUE(orv::test::ConnectToServer(window, im, *main));
        CHARACTER_INFO& own = gear.Pilot().Record();
        // Numbers with unequal bytes reveal a wrong byte order in the bodies, which a value such
        // as 1 in a single byte could hide.
        own.ClientIndex = 0x0A0B;
        own.CharacterUniqueNumber = 0x11223344;
        own.InfluenceType = 2;
        own.GuildUniqueNumber = 77;
        // Four bytes take the terminator along with the three letters.
        std::memcpy(own.CharacterName, "Ace", 4);
        // A stack of 5 in the player's own store. The count checks are built around it: "5_" is
        // the whole stack and goes through, "6_" is one too many.
        store.PutItem(MakeItem(kItemUid, 7001, 5));
        // The answer is a bare pointer, and the fixture's stored member stays the owner. It is
        // found only under its own number, so a box asking for another one gets no item.
        SetFaceAnswer("IWarehouseWindow::FindItem(" + std::to_string(kStoredUid) + ")", stored.get());
        for (int kind : {13, 16, 22}) OpenBuildingWindow(kind);
        // Drops the calls recorded during setup, so a test that compares the whole list sees only
        // its own.
        TakeFaceCalls();
    }

    static void OpenBuildingWindow(int kind)
    {
        SetFaceAnswer("ICityWindows::HasBuildingWindow(" + std::to_string(kind) + ")", true);
    }
    // The shop building of that kind open, its window with it.
    static void OpenBuilding(int kind)
    {
        SetFaceAnswer("ICityWindows::GetOpenBuildingKind", kind);
        OpenBuildingWindow(kind);
    }

    // Opens the box, types into it, runs its action and closes it.
    void Run(int type, int cancel, const char* input, int32_t p1 = 0, int32_t p2 = 0, uint32_t e1 = 0,
             uint32_t e2 = 0)
    {
        boxes.AddMessageBox("question", type, p1, p2, 0, e1, e2);
        // A failure here leaves only Run, not the test that called it, which carries on with its
        // next step.
        ASSERT_TRUE(boxes.HasBoxes());
        // New boxes are added at the back, so this is the one just opened even when others are
        // still there.
        CMessageBox& box = *boxes.GetBoxes().back();
        if (input) box.SetInputText(input);
        box.OnConfirm(cancel);
        // Clears the box away after its action, so the next Run starts without leftovers from this
        // one.
        boxes.DeleteDeviceObjects();
    }

    // The cases in order, each the one message of its channel behind the ones before.
    void ExpectBodies(std::initializer_list<ACTION_BODY_CASE> cases)
    {
        // Counting starts from what has already arrived, so a test may send messages before this
        // call or use it more than once. Slot 0 counts the field server, slot 1 the IM server.
        size_t sent[2] = {main->Received(ServerChannel::Field).size(), main->Received(ServerChannel::IM).size()};
        for (const ACTION_BODY_CASE& c : cases)
        {
            SCOPED_TRACE(testing::Message() << "type " << c.type << (c.cancel ? " cancelled" : " confirmed"));
            Run(c.type, c.cancel, c.input, c.param1, c.param2, c.extra1, c.extra2);
            const size_t slot = c.channel == ServerChannel::Field ? 0 : 1;
            // The message travels over a socket and may arrive after Run has returned, so the
            // count is awaited before the list is read.
            ASSERT_TRUE(WaitReceived(*main, c.channel, sent[slot] + 1));
            const std::vector<Bytes> received = main->Received(c.channel);
            // Catches an action that sends twice. If the second message is late and misses this
            // check, it upsets the count of the next row on the same channel instead.
            ASSERT_EQ(received.size(), sent[slot] + 1) << "one message";
            sent[slot] = received.size();
            EXPECT_EQ(received.back(), Cat({Le(c.message), c.body}));
        }
    }

    // Nothing reached either server: a keep-alive behind the actions is the first message each sees.
    void ExpectNothingSent()
    {
        // Compares everything received since the connection was made, so it suits only tests that
        // have sent nothing yet, and only one call per test. Each connection keeps its order, so
        // an earlier message would stand ahead of the keep-alive in the list.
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
            // Removes calls left by earlier rows or by the test's own preparation, which would
            // otherwise be counted as this row's.
            TakeFaceCalls();
            // Each row's box carries kItemUid, low half 7 in the first extra and high half 5 in
            // the second. Rows that expect another number, such as 55 for type 56, show that the
            // action takes its item from somewhere else.
            Run(c.type, c.cancel, c.input, 0, 0, static_cast<uint32_t>(kItemUid), static_cast<uint32_t>(kItemUid >> 32));
            EXPECT_EQ(TakeFaceCallTexts(), c.calls);
        }
    }

    // Declared before the item, sockets, gear, store and boxes, and so destroyed after them.
    CFakeWindows fakes;
    // The warehouse's own stack, which its window finds by unique number.
    std::unique_ptr<CItem> stored = MakeItem(kStoredUid, 7002, 4);
    CFieldSocketManager field{window.Handle()};
    CIMSocketManager im{window.Handle()};
    CMyGear gear;
    // Has to stay above store, which is constructed from it and is destroyed first.
    CNullItemStoreHost storeHost;
    CItemStore store{storeHost};
    CMessageBoxManager boxes;
};

const ServerChannel F = ServerChannel::Field, I = ServerChannel::IM;
// The item number in the form a box takes it: low half as the first extra value, high half as the
// second.
const uint32_t kLow = static_cast<uint32_t>(kItemUid), kHigh = static_cast<uint32_t>(kItemUid >> 32);
} // namespace

TEST_F(MessageBoxActionBodies, ItemAndShopBoxesSendTheirExactBodies)
{
    // The two-byte client index with two zero bytes behind it, which fill it up to four.
    const Bytes ownHead = Cat({Le(uint16_t{0x0A0B}), Bytes(2, 0)});
    // The text field is 256 bytes wide whatever is typed. Type 96 is opened without text and
    // expects it filled with zeros.
    const Bytes useText = Cat({Name("Hello all", 256)});
    // Page 3 appears in the type 49 row as the four-byte value 2, between the item number and the
    // count of 4.
    SetFaceAnswer("IWarehouseWindow::GetPage", 3); // the guild's store
    // The item number is sent whole for type 49 but as two four-byte halves for types 96, 107 and
    // 131. The 14-character name of type 82 is accepted here, while ChecksRefuseWithNothingSent
    // has one of 15 refused, so the limit lies between them.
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
        // No name is no banned word: the server answers it with its own refusal.
        {82, 0, 0, 0, 3, 4, "_", F, T_FC_ITEM_USE_CARDITEM_CHANGECHARACTERNAME, Cat({Le(3u), Le(4u), Bytes(24, 0)})},
        {112, 0, 0, 0, 901, 0, "Friend_", F, T_FC_SHOP_CHECK_GIVE_TARGET, Cat({Name("Friend"), Le(901u)})},
        {77, 0, 0, 0, 3, 4, nullptr, F, T_FC_ITEM_USE_CARDITEM_RESTORE, Cat({Le(3u), Le(4u), Bytes(24, 0)})},
        {97, 0, 0x0102, 0x0304, 9, 0, nullptr, F, T_FC_QUEST_REQUEST_PARTY_WARP_ACK,
         Cat({Le(9u), Le(uint16_t{0x0102}), Le(uint16_t{0x0304})})},
    });
    // The typed receiver goes to the shop window as well as to the server, and only once.
    EXPECT_EQ(FaceCallCount(TakeFaceCallTexts(), "IShopWindows::SetGiftTarget(Friend)"), 1);

    // Type 62 takes its item from the character window's selection, not from the box: the row
    // below passes zeros as extras and still expects kItemUid, with a count of 1.
    SetFaceAnswer("ICharacterInfoWindow::GetSelectedItem", kItemUid);
    ExpectBodies({{62, 0, 0, 0, 0, 0, nullptr, F, T_FC_ITEM_THROW_AWAY_ITEM,
                   Cat({Le(uint16_t{0x0A0B}), Bytes(6, 0), Le(kItemUid), Le(1u), Bytes(4, 0)})}});
    EXPECT_EQ(FaceCallCount(TakeFaceCallTexts(), "ICharacterInfoWindow::ClearSelectedItem"), 1)
        << "the selection is cleared";
}

TEST_F(MessageBoxActionBodies, ItemWindowCallsCarryTheLookedUpItem)
{
    OpenBuilding(2);
    // Together with the number 55 below, this lets type 56 move money as if it were an item:
    // typing 70 becomes SendPutItem(55, 70).
    fakes.items.SetMoney(100);
    fakes.items.SetMoneyUniqueNumber(55);
    // Type 57 works on the warehouse's own selection, so its row expects kStoredUid although the
    // box carries kItemUid.
    SetFaceAnswer("ICityWindows::GetWarehouseSelectedItem", kStoredUid);
    // The lab's held stack is 3: "3_" is put in and then cleared, while "4_" puts nothing in but
    // still clears the held item in both windows.
    SetFaceAnswer("IShopWindows::GetLabHeldItemCount", int32_t{3});
    const std::string uid = std::to_string(kItemUid);
    // Types 22 and 46 take the typed count, while 23 and 48 have no text and move a single piece.
    // A typed 0 sells nothing for type 22, and for type 27 it only clears the popup state instead
    // of throwing anything away.
    ExpectCalls({
        {22, 0, "5_", {"IShopWindow::SellItem(" + uid + ", 5, 7001)"}},
        {22, 0, "6_", {}}, // more than the item holds
        {22, 0, "0_", {}},
        {23, 0, nullptr, {"IShopWindow::SellItem(" + uid + ", 1, 7001)"}},
        {46, 0, "5_", {"IWarehouseWindow::SendPutItem(" + uid + ", 5)"}},
        {48, 0, nullptr, {"IWarehouseWindow::SendPutItem(" + uid + ", 1)"}},
        {56, 0, "70_", {"IWarehouseWindow::SendPutItem(55, 70)"}},
        {57, 0, "2_", {"IWarehouseWindow::SendStoreRequest(" + std::to_string(kStoredUid) + ", 2)"}},
        {44, 0, "3_", {"ILabWindow::PutItem(3)", "ILabWindow::ClearHeldItem", "IShopWindows::ClearLabHeldItem"}},
        {44, 0, "4_", {"ILabWindow::ClearHeldItem", "IShopWindows::ClearLabHeldItem"}}, // more than it holds
        {27, 0, "0_", {"IItemWindow::ClearPopupState"}},
        {27, 0, "2_", {"IItemWindow::ThrowAwayItem(2)"}},
        {26, 1, nullptr, {"IItemWindow::ClearPopupState"}},
        {28, 0, "3_", {"ITradeWindow::PutItem(3)"}},
        {18, 0, nullptr, {"ITradeWindow::AcceptTrade"}},
        {18, 1, nullptr, {"ITradeWindow::SendRejectTrade"}},
    });
    // Type 56: 100 held, 71 would leave less than 30.
    TakeFaceCalls();
    // One more than the 70 accepted in the table, which left exactly 30; this would leave 29.
    Run(56, 0, "71_");
    EXPECT_TRUE(TakeFaceCalls().empty());

    // Type 138 confirms the move of the rare item it asked about: the item joins the shop's queue.
    CClientApplication app;
    // The application is created only now because the queue that the confirmed move joins belongs
    // to its handlers.
    CItemOperationQueues& queues = app.GetHandlers().GetItemOperationQueues();
    CItem& item = *store.FindItemByUID(kItemUid);
    item.AddEnchant(0); // an enchanted item is asked about first
    // The request is accepted with 1 but does not reach the queue yet, as the next check shows. It
    // waits for the type 138 box that names the same item.
    ASSERT_EQ(queues.RequestItemMove(&item, 0, 0, 0, 0, nullptr), 1);
    ASSERT_FALSE(queues.IsItemInOpenWindowQueue(kItemUid)) << "waits for the confirmation";
    // Only the low half differs, 8 instead of 7. The waiting move must neither go ahead nor be
    // forgotten, since the matching box below still has to release it.
    Run(138, 0, nullptr, 0, 0, kLow + 1, kHigh); // another item's box
    EXPECT_FALSE(queues.IsItemInOpenWindowQueue(kItemUid));
    Run(138, 0, nullptr, 0, 0, kLow, kHigh);
    EXPECT_TRUE(queues.IsItemInOpenWindowQueue(kItemUid));
}

TEST_F(MessageBoxActionBodies, VanishedItemClosesTheBoxWithNothingSent)
{
    OpenBuilding(2);
    // With a high half of 0 this number belongs neither to the player's item nor to the stored
    // one.
    const uint32_t goneLow = 0xDEAD;
    for (int type : {22, 23, 46, 48, 49})
    {
        SCOPED_TRACE(type);
        Run(type, 0, "1_", 0, 0, goneLow, 0);
        EXPECT_FALSE(boxes.HasBoxes());
    }
    // The item sold meanwhile: its box was opened, then the store lost it.
    boxes.AddMessageBox("sell", 23, 0, 0, 0, kLow, kHigh);
    // Deleting after the box is open shows that the action looks the item up by number when it is
    // confirmed. A pointer kept from the opening would be stale by now.
    store.DeleteItem(kItemUid);
    boxes.GetBoxes().back()->OnConfirm(0);
    // The warehouse was asked for the stored item of type 49's box, and found none; nothing else.
    EXPECT_EQ(TakeFaceCallTexts(), std::vector<std::string>{"IWarehouseWindow::FindItem(" + std::to_string(goneLow) + ")"});
    ExpectNothingSent();
}

TEST_F(MessageBoxActionBodies, SocialAndWarBoxesSendTheirExactBodies)
{
    SetFaceAnswer("ISocialWindows::GetCurrentChatRoom", 12u);
    CFriendListWindow friends;
    // Type 132 has no typed text: the name comes from this window, and the last check of the test
    // wants it emptied once it is sent.
    friends.SetInserterName("Adder");
    fakes.social.friendListWindowFace = &friends;
    // The answers hold plain pointers to these local windows, so they have to live until the last
    // box has run.
    CFakeCityWarManageWindow cityWar;
    SetFaceAnswer("ICityWindow::GetCityWarWindow", static_cast<ICityWarManageWindow*>(&cityWar));
    SetFaceAnswer("IWarDeclarationWindow::GetSide", uint8_t{4});
    CDateTime declared;
    declared.Set(2025, 3, 4, 20, 30, 0);
    SetFaceAnswer("IWarDeclarationWindow::GetChosenTime", declared);
    CDateTime earliest;
    // The same minute as the text typed for type 67, 202502151720, so the earliest time itself is
    // accepted. One minute less is refused in ChecksRefuseWithNothingSent.
    earliest.Set(2025, 2, 15, 17, 20, 0);
    SetFaceAnswer("ICityWarManageWindow::GetEarliestDefence", earliest);
    CFakeNationWindow nation;
    SetFaceAnswer("ICityWindow::GetNationWindow(22)", static_cast<INationWindow*>(&nation));
    SetFaceAnswer("INationWindow::GetInfoCandidate", 31u);
    SetFaceAnswer("INationWindow::GetVoteKey", 32u);
    CDateTime accepted;
    accepted.Set(2025, 2, 15, 17, 20, 0);
    // Copies the eight bytes as they lie in memory, so the expected date follows the layout of
    // CDateTime instead of repeating it by hand.
    const auto date = [](const CDateTime& d) {
        Bytes b(8);
        std::memcpy(b.data(), &d, 8);
        return b;
    };
    // Types 133 and 134 share one message: the first sends eight zero bytes for the time and ends
    // in 1, the second sends the chosen time and ends in 0. Both answers to type 130 are sent with
    // the same body, under different message types.
    ExpectBodies({
        {124, 0, 0, 0, 0, 0, nullptr, I, T_IC_CHATROOM_LEAVE, Cat({Le(12u), Name("Ace")})},
        {132, 0, 0, 0, 0, 0, nullptr, I, T_IC_CHAT_FRIENDLIST_INSERT, Name("Adder")},
        {50, 0, 66, 0, 0, 0, nullptr, F, T_FC_QUEST_DISCARD_QUEST, Le(66u)},
        {110, 0, 0, 0, 0, 0, nullptr, F, T_FC_CITY_POLL_VOTE, Cat({Le(31u), Le(32u), Le(0x11223344u)})},
        {133, 0, 0, 0, 0, 0, nullptr, F, T_FC_INFO_DECLARATION_MSWAR_SET, Cat({{4, 0}, Bytes(8, 0), {0, 0}, Le(1u)})},
        {134, 0, 0, 0, 0, 0, nullptr, F, T_FC_INFO_DECLARATION_MSWAR_SET,
         Cat({{4, 0}, date(declared), {0, 0}, Le(0u)})},
        {67, 0, 0, 0, 0, 0, "202502151720_", F, T_FC_CITYWAR_SET_SETTINGTIME, date(accepted)},
        {130, 0, 0, 0, 9, 0, nullptr, F, T_FC_QUEST_MISSIONMASTER_HELP_INVITE, Le(9u)},
        {130, 1, 0, 0, 9, 0, nullptr, F, T_FC_QUEST_MISSIONMASTER_HELP_REJECT, Le(9u)},
    });
    EXPECT_TRUE(friends.GetInserterName().empty());
}

TEST_F(MessageBoxActionBodies, ChecksRefuseWithNothingSent)
{
    CRejectListWindow rejects;
    rejects.AddEntry("Pest", CDateTime{});
    fakes.social.rejectListWindowFace = &rejects;
    CFakeCityWarManageWindow cityWar;
    SetFaceAnswer("ICityWindow::GetCityWarWindow", static_cast<ICityWarManageWindow*>(&cityWar));
    CDateTime earliest;
    // Sets the window for type 67: 17:19 is too early, and with four hours allowed the end is
    // 21:20, so 21:21 is too late.
    earliest.Set(2025, 2, 15, 17, 20, 0);
    SetFaceAnswer("ICityWarManageWindow::GetEarliestDefence", earliest);
    // The box type is written as text so that each row can be a plain pair of strings; the loop
    // turns it back into a number.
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
    // One check for all the rows: a message that slipped through shows up here by its type, not
    // under the row that sent it.
    ExpectNothingSent();
}

TEST_F(MessageBoxActionBodies, ChoiceBoxWithoutChoiceTakesOkAndSendsNoAttribute)
{
    // The choice is offered but never clicked, so its value 2 must not turn up in the message.
    boxes.AddChoice("攻击", 2);
    boxes.AddMessageBox("attribute", 80, 0, 0, 0, 3, 4);
    CMessageBox& box = *boxes.GetBoxes().back();
    // A point 20 pixels left of the box's middle and 27 above its lower edge, where the OK button
    // takes the click. MAKELPARAM packs x into the low word and y into the high word.
    const LPARAM onOk = MAKELPARAM(box.m_nX + box.m_nWidth / 2 - 20, box.m_nY + box.m_nHeight - 27);
    box.OnMessage(WM_LBUTTONDOWN, 0, onOk);
    // Pressing and releasing on the same point takes the real mouse path to the action, unlike
    // Run, which calls OnConfirm itself.
    EXPECT_EQ(box.OnMessage(WM_LBUTTONUP, 0, onOk), MSGBOX_FINISHED);
    boxes.DeleteDeviceObjects();
    ASSERT_TRUE(WaitReceived(*main, ServerChannel::Field, 1));
    EXPECT_EQ(main->Received(ServerChannel::Field).back(),
              Cat({Le(T_FC_ITEM_USE_ENERGY), U16(0x0A0B), Bytes(6, 0), U32(3), U32(4), U32(0xFFFFFFFF), Bytes(4, 0)}))
        << "the attribute -1";
}

TEST_F(MessageBoxActionBodies, TypedFileNamesArePlainNamesOnly)
{
    // A parent folder, a drive, a subfolder, the bare ".." and an empty entry. Each must be
    // refused before the window is called, as the name would otherwise choose where a file is read
    // or written.
    const char* unsafe[] = {"../secret_", "C:\\mark_", "sub/mark_", ".._", "_"};
    for (int type : {10, 128})
        for (const char* name : unsafe)
        {
            SCOPED_TRACE(testing::Message() << type << " " << name);
            TakeFaceCalls();
            Run(type, 0, name);
            EXPECT_TRUE(TakeFaceCalls().empty());
        }
    Run(10, 0, "mark.bmp_");
    EXPECT_EQ(TakeFaceCallTexts(), std::vector<std::string>{"IGuildWindow::LoadGuildMark(mark.bmp)"});
    Run(128, 0, "pad_"); // the window adds its ".joy"
    EXPECT_EQ(TakeFaceCallTexts(), std::vector<std::string>{"ICityWindows::SaveJoystickSettings(pad)"});
}

TEST_F(MessageBoxActionBodies, PasswordBoxesWipeTheTypedText)
{
    const std::string kTyped = "hunter2";
    for (int type : {103, 121, 125})
    {
        SCOPED_TRACE(type);
        TakeFaceCalls();
        boxes.AddMessageBox("password", type);
        CMessageBox& box = *boxes.GetBoxes().back();
        box.SetInputText("hunter2_");
        box.OnConfirm(0);
        // Closing comes before the calls are read, so anything a box passes on while it goes away
        // is searched too.
        boxes.DeleteDeviceObjects();
        for (const FACE_CALL& call : TakeFaceCalls())
        {
            for (const std::string& arg : call.args) EXPECT_EQ(arg.find("hunter2"), std::string::npos) << call.name;
            // std::search returns the end when it finds nothing, so equality means the typed text
            // is absent from the raw bytes. The loop above covers the printable arguments.
            EXPECT_EQ(std::search(call.body.begin(), call.body.end(), kTyped.begin(), kTyped.end()), call.body.end())
                << call.name;
        }
    }
}

TEST_F(MessageBoxActionBodies, TheCouponAndTheJoinPasswordsGoOnWithTheTypedText)
{
    CQuestManager quests;
    // The first parameter, 512, leads the body. The coupon gets a 30-byte field with two zero
    // bytes behind it, so the whole is 4 + 8 + 30 + 2 = 44 bytes.
    ExpectBodies({
        {73, 0, 512, 0, 0, 0, "AB12CD34_", F, T_FC_QUEST_REQUEST_START,
         Cat({Le(int32_t{512}), Bytes(8, 0), Name("AB12CD34", 30), Bytes(2, 0)})},
    });

    // Each window turns the password into its request's bytes (their own tests show that).
    CFakeArenaTeamListWindow teams;
    SetFaceAnswer("ICityWindow::GetArenaTeamListWindow", static_cast<IArenaTeamListWindow*>(&teams));
    // For type 121 the recorded call tells only whether a password was given, not its text, so an
    // empty entry appears as an empty argument.
    ExpectCalls({
        {103, 0, "4321_", {"IArenaTeamListWindow::EnterTeam(4321)"}},
        {121, 0, "secret_", {"IFormationWindow::JoinSelectedFree(password)"}},
        {121, 0, "_", {"IFormationWindow::JoinSelectedFree()"}},
    });
}

namespace
{
// Another pilot's craft in the scene, by name, nation and client index.
void AddCraft(CScene& scene, uint16_t index, const char* name, uint8_t influence)
{
    OTHER_GEAR_RECORD record{};
    record.ClientIndex = index;
    record.InfluenceType = influence;
    // Forward along +z and up along +y give the craft a valid upright direction; the zeroed record
    // alone would leave both vectors without length.
    record.Forward[2] = 1;
    record.Up[1] = 1;
    // Copies no terminator and relies on the zeroed record for it, so a name has to be shorter
    // than the field, at most 19 characters.
    std::memcpy(record.CharacterName, name, std::strlen(name));
    uint32_t low = 0, high = 0;
    scene.m_OtherGears[index] = new COtherGear(reinterpret_cast<const uint8_t*>(&record), low, high);
}
} // namespace

TEST_F(MessageBoxActionBodies, RevivalCardsAndConsentReachTheOwnCraft)
{
    // Landing and skill mode start away from 0, so the zeros checked further down are a real
    // change.
    gear.Cinema().SetLandingCinema(1);
    gear.Flight().SetSkillMode(2);
    gear.Pilot().Record().BodyCondition = 0;
    // Without typed text, type 76 sends the pilot's own name; type 77 uses the same message with
    // 24 zero bytes instead.
    ExpectBodies({
        {76, 0, 0, 0, 3, 4, nullptr, F, T_FC_ITEM_USE_CARDITEM_RESTORE, Cat({Le(3u), Le(4u), Name("Ace", 24)})},
    });
    Run(76, 1, nullptr); // revives where it went down, but the craft is not down: nothing is sent
    EXPECT_EQ(gear.Cinema().IsLandingCinema(), 0);
    EXPECT_EQ(gear.Flight().GetSkillMode(), 0);
    Run(43, 0, nullptr);
    EXPECT_EQ(gear.Cinema().GetEventStep(), 2);
    // A member's skill waiting for consent: either answer goes out and forgets the request.
    if (!gear.GetSkillManager()) gear.SetSkillManager(std::make_unique<CSkillManager>());
    // Each round stores a fresh request, because the answer of the round before has removed it.
    for (int cancel : {0, 1})
    {
        uint8_t request[40] = {};
        request[20] = 11;
        gear.GetSkillManager()->StoreConfirmRequest(request);
        Run(88, cancel, nullptr);
        EXPECT_FALSE(gear.GetSkillManager()->HasConfirmRequest()) << cancel;
    }
}

TEST_F(MessageBoxActionBodies, ArenaRefusalLeavesTheTeamAndTheMusicFolderFillsThePlayList)
{
    // Number and mode differ, so the expected call shows that the mode, 2, is what is passed on
    // and not the team number.
    fakes.war.arenaOverlay.teamNumber = 12;
    fakes.war.arenaOverlay.teamMode = 2;
    Run(104, 1, nullptr);
    EXPECT_EQ(FaceCallCount(TakeFaceCallTexts(), "IArenaOverlay::RequestLeaveTeam(2)"), 1) << "with the team's mode";

    // The player searches the folder once for each confirmation.
    Run(78, 0, "D:/Music/Rock_");
    // Forward slashes become backslashes and the search pattern is added at the end. An empty
    // entry searches the current folder, as the next check shows.
    EXPECT_EQ(TakeFaceCallTexts(), std::vector<std::string>{"IMusicPlayerWindow::SearchPlayList(D:\\Music\\Rock\\*.mp3)"});
    Run(78, 0, "_");
    EXPECT_EQ(TakeFaceCallTexts(), std::vector<std::string>{"IMusicPlayerWindow::SearchPlayList(.\\*.mp3)"});
}

namespace
{
// The voice boxes with an application whose voice program is the test's end of the channel.
class VoiceBoxBodies : public MessageBoxActionBodies
{
protected:
    void SetUp() override
    {
        MessageBoxActionBodies::SetUp();
        app = std::make_unique<CClientApplication>();
        // One end goes to the application as its voice program; the test keeps the other and reads
        // there what the program would be told.
        int ends[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
        program = ends[1];
        const HWND child = app->GetHandlers().Voice().AttachVoiceProgram(ends[0]);
        const COPYDATASTRUCT announce{voice::PackVoiceData(voice::kNotifyWindow, 0, 0), 0, nullptr};
        // Announces the program under the handle it was attached with. The state of 0 checked next
        // means that no call is running.
        app->GetHandlers().Voice().OnVoIPMessage(reinterpret_cast<WPARAM>(child), announce);
        ASSERT_EQ(app->GetHandlers().Voice().GetVoiceCallState(), 0);
        gear.Pilot().Record().AccountUniqueNumber = 42;
    }
    void TearDown() override
    {
        // The application goes first, while the other end of the channel is still open, so
        // whatever it writes on its way down still has a reader's end.
        app.reset();
        close(program);
        MessageBoxActionBodies::TearDown();
    }
    // The next command the voice program got, or none within a second.
    std::optional<std::pair<uintptr_t, Bytes>> NextCommand()
    {
        pollfd ready{program, POLLIN, 0};
        // Gives up after 1000 milliseconds, and an error counts the same as silence. Without the
        // limit, a missing command would hang the test instead of failing it.
        if (poll(&ready, 1, 1000) != 1) return std::nullopt;
        uint32_t data = 0;
        Bytes payload;
        if (!orv::ReadVoiceFrame(program, data, payload)) return std::nullopt;
        return std::pair<uintptr_t, Bytes>{data, payload};
    }
    std::unique_ptr<CClientApplication> app;
    // Stays -1 if setup stops before the channel exists; closing that merely fails.
    int program = -1;
};
} // namespace

TEST_F(VoiceBoxBodies, CallsSendTheirMessagesAndSteerTheVoiceProgram)
{
    SetFaceAnswer("IGuildWindow::IsVoiceCall", 1);
    SetFaceAnswer("IGuildWindow::GetOwnRank", 1);
    if (!gear.GetFormation()) gear.SetFormation(std::make_unique<CFormation>());
    CFormation& formation = *gear.GetFormation();
    // Unequal halves again: the join command further down carries them as 5 and then 6.
    const uint64_t number = 0x0000000600000005ull; // led by the own pilot
    formation.OnCreateOk(std::span(reinterpret_cast<const uint8_t*>(&number), sizeof(number)));
    // Set so that the 0 expected after the rows shows that ending the call cleared it.
    formation.m_bVoiceCall = 1;
    ExpectBodies({
        {30, 0, 0, 0, 0, 0, nullptr, I, voice::kIMAccept, Cat({Le(0u), Le(42u)})},
        {30, 1, 0, 0, 0, 0, nullptr, I, voice::kIMRefuse, Cat({Le(0x1004u), Le(0u)})},
        {31, 0, 0, 0, 0, 0, "Peer_", I, voice::kIMCallRequest, Name("Peer")},
        {51, 0, 0, 0, 0, 0, nullptr, I, voice::kIMGroupOpen, {1}},
        {54, 0, 0, 0, 0, 0, nullptr, I, voice::kIMGroupOpen, {0}},
        {63, 0, 0, 0, 0, 0, nullptr, I, 0xD085, {0}},
        {64, 0, 0, 0, 0, 0, nullptr, I, 0xD085, {1}},
    });
    EXPECT_STREQ(app->GetHandlers().Voice().GetVoicePeerName(), "Peer");
    const std::vector<std::string> calls = TakeFaceCallTexts();
    EXPECT_EQ(FaceCallCount(calls, "IChatWindow::SetVoiceMode(1)"), 1);
    EXPECT_EQ(FaceCallCount(calls, "IGuildWindow::SetVoiceCall(0)"), 1) << "the guild's call ended";
    EXPECT_EQ(formation.m_bVoiceCall, 0);
    const uintptr_t hangUp = voice::PackVoiceData(voice::kCommandHangUp, 0, 0);
    // Commands are read in the order they were written, so these three have to be taken out before
    // the join commands can be checked. A command from one of the other rows would break the
    // sequence here.
    for (int i = 0; i < 3; ++i) // the refused call and the two group calls ended
    {
        const auto command = NextCommand();
        ASSERT_TRUE(command);
        EXPECT_EQ(command->first, hangUp);
        EXPECT_TRUE(command->second.empty());
    }

    // Joining: only while no call runs; the program hears whom to join.
    app->GetHandlers().Voice().SetVoiceCall(1, 0);
    Run(52, 0, nullptr);
    app->GetHandlers().Voice().SetVoiceCall(0, 0);
    Run(52, 0, nullptr);
    EXPECT_EQ(app->GetHandlers().Voice().GetVoiceCallState(), 1);
    EXPECT_EQ(app->GetHandlers().Voice().GetVoiceGroupKind(), 1);
    // The join before has set the state to 1, which would make type 55 refuse as well.
    app->GetHandlers().Voice().SetVoiceCall(0, 0);
    Run(55, 0, nullptr);
    const auto formationJoin = NextCommand();
    const auto guildJoin = NextCommand();
    ASSERT_TRUE(formationJoin && guildJoin);
    EXPECT_EQ(formationJoin->first, voice::PackVoiceData(0xA2, voice::kGroup, 0));
    // Account 42, the pilot's name, then the formation number in halves. The guild's command has
    // the same start but ends in the guild number, 77.
    EXPECT_EQ(formationJoin->second, Cat({Le(42u), Name("Ace"), Le(5u), Le(6u)}));
    EXPECT_EQ(guildJoin->first, voice::PackVoiceData(0xA3, voice::kGroup, 0));
    EXPECT_EQ(guildJoin->second, Cat({Le(42u), Name("Ace"), Le(77u)}));
    EXPECT_EQ(app->GetHandlers().Voice().GetVoiceGroupKind(), 2);
}

TEST_F(VoiceBoxBodies, OnlyTheGuildMasterOpensTheGuildCall)
{
    SetFaceAnswer("IGuildWindow::GetOwnRank", 2);
    Run(54, 0, nullptr);
    EXPECT_EQ(app->GetHandlers().Voice().GetVoiceGroupKind(), 0);
    SetFaceAnswer("IGuildWindow::GetOwnRank", 1); // no guild call flagged yet: the master opens one
    ExpectBodies({{54, 0, 0, 0, 0, 0, nullptr, I, voice::kIMGroupOpen, {0}}});
    EXPECT_EQ(app->GetHandlers().Voice().GetVoiceGroupKind(), 2);
    // ExpectBodies counts only from its own start and would overlook an earlier message. The total
    // of 1 also covers the refused attempt above.
    EXPECT_EQ(main->Received(ServerChannel::IM).size(), 1u) << "the officer's confirmation sent nothing";
}

TEST_F(VoiceBoxBodies, NamedRequestsFindTheCraftInTheScene)
{
    CScene scene;
    // Rival shares the pilot's nation, 2, and so can be asked; Stranger has 4, and Veteran gets
    // the PvP flag below.
    AddCraft(scene, 0x0321, "Rival", 2);
    AddCraft(scene, 0x0322, "Stranger", 4);
    AddCraft(scene, 0x0323, "Veteran", 2);
    scene.m_OtherGears[0x0323]->m_bPvpFlag = 1;
    gear.SetPvpFlag(0);
    int32_t options[GAME_OPTION_SWITCH_COUNT] = {0, 1};
    // The global points at a local array from here on, so the old pointer has to be put back at
    // the end, before the array is gone.
    int32_t* const previousOptions = std::exchange(g_pGameOptionTable, options);
    g_fBattleCooldown = 3.0f;
    // Unknown, of the other nation, flagged for PvP while the own flag is not: nothing is asked.
    for (const char* name : {"Nobody_", "Stranger_", "Veteran_"}) Run(42, 0, name);
    // Has to come before ExpectBodies, as it wants the keep-alives to be the first messages. The
    // rows afterwards count from there.
    ExpectNothingSent();
    // The typed names differ from "Rival" in letter case and still find it. The messages carry the
    // craft's index, 0x0321, not its name.
    ExpectBodies({
        {126, 0, 0, 0, 0, 0, "rival_", F, T_FC_REQUEST_REQUEST, Cat({Le(uint16_t{0x0321}), Bytes(20, 0), {5, 0}})},
        {42, 0, 0, 0, 0, 0, "RIVAL_", F, T_FC_BATTLE_REQUEST_P2P_PK, Le(uint16_t{0x0321})},
    });
    EXPECT_EQ(FaceCallCount(TakeFaceCallTexts(), "ISocialWindows::SetFormationRequestState(0)"), 1);
    // Started at 3 and set to 20 by the battle request, so the change is the action's doing.
    EXPECT_EQ(g_fBattleCooldown, 20.0f);
    g_pGameOptionTable = previousOptions;
}


TEST_F(MessageBoxActionBodies, ClickIntoTheWorldPutsTheNearestPilotsNameIntoNameBoxes)
{
    // The camera at the origin looks along +z: where each craft is drawn is where its click lands.
    CFakeAppServices services;
    services.SetScreen(1024, 768);
    CCamera camera;
    services.LendCamera(&camera);
    CScene scene;
    AddCraft(scene, 0x0321, "Rival", 2);
    AddCraft(scene, 0x0322, "Behind", 2);
    AddCraft(scene, 0x0323, "Wingman", 2);
    AddCraft(scene, 0x0324, "Ghost", 2);
    AddCraft(scene, 0x0325, "ANameThatFillsAll20", 2);
    AddCraft(scene, 0x0326, "Offside", 2);
    // Places a craft and returns the screen point the projection gives for it, so the clicks need
    // no pixel positions worked out by hand.
    const auto drawnAt = [&](uint16_t index, float x, float y, float z)
    {
        scene.m_OtherGears[index]->m_vPos = D3DXVECTOR3(x, y, z);
        int sx = 0, sy = 0, depth = 0;
        AppWorldToScreen(x, y, z, sx, sy, depth);
        return POINT{sx, sy};
    };
    const POINT rival = drawnAt(0x0321, 0.0f, 0.0f, 100.0f);
    // Almost the mirror image of Rival's place through the camera. If crafts behind were not left
    // out, it could compete for the click at the centre of the screen.
    drawnAt(0x0322, 0.5f, 0.5f, -100.0f); // behind the camera
    const POINT wingman = drawnAt(0x0323, 40.0f, 30.0f, 100.0f);
    const POINT ghost = drawnAt(0x0324, -40.0f, 30.0f, 100.0f);
    scene.m_OtherGears[0x0324]->m_bShown = 0; // hidden: never picked
    const POINT full = drawnAt(0x0325, 40.0f, -30.0f, 100.0f);
    // Fills the 20 bytes without a terminator, after the craft was built with a 19-character name.
    // Reading the name must therefore stop at the end of the field by itself.
    std::memcpy(scene.m_OtherGears[0x0325]->m_Record.CharacterName, "ANameThatFillsAll20!", 20);
    // With more than 100 pixels between the crafts and a reach of 50, a click near one cannot also
    // reach the other.
    ASSERT_GT(std::abs(wingman.x - rival.x), 100) << "the crafts stand apart on the screen";
    // Drawn 10 pixels past the right edge, in front of the camera.
    const float pixelsPerUnit = static_cast<float>(wingman.x - rival.x) / 40.0f;
    // Aims at x = 1034 on a screen 1024 wide; the assertions below leave room for rounding. The
    // click at 1015 is then about 19 pixels away, well within reach, so only the craft being off
    // the screen can rule it out.
    const POINT offside = drawnAt(0x0326, (1034.0f - static_cast<float>(rival.x)) / pixelsPerUnit, 0.0f, 100.0f);
    ASSERT_GE(offside.x, 1024);
    ASSERT_LT(offside.x, 1044);
    // The own craft's screen place is set by hand. The click at 905, 695 lies 5 pixels off in each
    // direction and gives "Ace" for type 74.
    gear.m_nScreenX = 900, gear.m_nScreenY = 700, gear.m_nScreenZ = 1;
    struct CASE
    {
        int type;
        POINT at;
        const char* input;
    } cases[] = {
        {42, {rival.x + 10, rival.y + 5}, "Rival_"},
        {31, {wingman.x - 5, wingman.y - 5}, "Wingman_"},
        {42, {ghost.x, ghost.y}, "_"}, // nobody shown within 50 pixels
        {31, {full.x, full.y}, "ANameThatFillsAll20_"}, // cut to the name field's 19 bytes
        {31, {1015, offside.y}, "_"},                   // nearest, but drawn off the screen
        {74, {905, 695}, "Ace_"},
        {74, {rival.x + 1, rival.y - 1}, "Rival_"},
        {17, {rival.x, rival.y}, "_"},       // 17 picks through its window
        {7, {rival.x, rival.y}, "Picked_"}, // the formation window picks the invitation's name
    };
    // Type 7 asks this window for the name and does not search the scene, so its row expects
    // "Picked" although the click lies on Rival.
    SetFaceAnswer("IFormationWindow::PickNearestPilotName", true);
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.type << " at " << c.at.x << ", " << c.at.y);
        boxes.AddMessageBox("name", c.type);
        CMessageBox& box = *boxes.GetBoxes().back();
        // The release alone picks the name; no press is sent before it.
        box.OnMessage(WM_LBUTTONUP, 0, MAKELPARAM(c.at.x, c.at.y));
        EXPECT_STREQ(box.m_szInput, c.input);
        boxes.DeleteDeviceObjects();
    }
    // The camera is a local that is destroyed before services, so the loan ends here.
    services.LendCamera(nullptr);
}

TEST_F(MessageBoxActionBodies, CreatingAFormationDropsTheOpenInvitationUnanswered)
{
    boxes.AddMessageBox("invited", 1, 0, 0, 0, 5, 6, "Leader");
    boxes.AddMessageBox("准备编队飞行吗?", 0);
    // Makes sure the invitation is really open, so that its absence after the confirmation means
    // something.
    ASSERT_TRUE(boxes.HasBox(1));
    TakeFaceCalls();
    // The box at the back is the formation question, opened last; the invitation beneath it is not
    // answered itself.
    boxes.GetBoxes().back()->OnConfirm(0);
    EXPECT_FALSE(boxes.HasBox(1));
    EXPECT_EQ(TakeFaceCallTexts(), std::vector<std::string>{"IFormationWindow::CreateFormation"});
    ExpectNothingSent(); // the invitation gets no answer
}

namespace
{
// The boxes with an application, whose world rank manager takes the nickname.
class RankBoxBodies : public MessageBoxActionBodies
{
protected:
    void SetUp() override
    {
        MessageBoxActionBodies::SetUp();
        app = std::make_unique<CClientApplication>();
        // The manager belongs to the application, so it can be switched on only after that exists.
        app->GetWorldRankManager()->SetAvailable(1);
    }
    void TearDown() override
    {
        // Removes the application while the fixture's windows and sockets still exist.
        app.reset();
        MessageBoxActionBodies::TearDown();
    }
    std::unique_ptr<CClientApplication> app;
};
} // namespace

TEST_F(RankBoxBodies, AValidNicknameIsRequestedAndOthersOnlyExplained)
{
    ExpectBodies({
        {137, 0, 0, 0, 0, 0, "Ace10_", F, T_FC_CHARACTER_CHANGE_NICKNAME, Cat({Le(0x11223344u), Name("Ace10")})},
    });
    // Refused in turn for characters outside the Latin letters and digits, for a length of 11, and
    // for the hyphen. "Ace10" above shows that letters with digits pass.
    for (const char* refused : {"昵称_", "Elevenchars_", "a-b_"})
    {
        SCOPED_TRACE(refused);
        Run(137, 0, refused);
    }
    // ExpectNothingSent does not fit here, because the accepted nickname is already in the list.
    // The keep-alive is sent as a closing mark instead, and the list must hold just those two
    // messages.
    field.SendMsg(T_FC_CONNECT_ALIVE, nullptr, 0);
    ASSERT_TRUE(WaitReceived(*main, F, 2));
    EXPECT_EQ(Types(*main, F), (std::vector<uint16_t>{T_FC_CHARACTER_CHANGE_NICKNAME, T_FC_CONNECT_ALIVE}));
}

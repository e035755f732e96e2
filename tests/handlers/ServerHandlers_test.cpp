// The handlers of the login, the request lock and the small queries, called with bodies built
// here: the lock's release rules, the login answer's bounds, display names, the network check and
// the roll and game-end notices.
#include "app/ClientTestSupport.h"

#include "app/PlayerRequests.h"
#include "engine/Camera.h"
#include "handlers/ArenaManager.h"
#include "handlers/ArenaSwitchHandlers.h"
#include "handlers/DispatchTable.h"
#include "handlers/ErrorHandlers.h"
#include "handlers/GameStartHandlers.h"
#include "handlers/LoginHandlers.h"
#include "handlers/MessageCheck.h"
#include "handlers/NetworkCheckHandlers.h"
#include "handlers/ServerHandlers.h"
#include "handlers/UnitHandlers.h"
#include "net/FieldSocketManager.h"
#include "net/IMSocketManager.h"
#include "net/MessageTypes.h"
#include "net/RequestLock.h"
#include "platform/ByteReader.h"
#include "platform/ChildProgram.h"
#include "platform/DebugOut.h"
#include "ui/MessageList.h"
#include "windows/select/CharacterSelectWindow.h"
#include "world/MyGear.h"
#include "world/MyGearEquipment.h"
#include "world/MyGearFlight.h"
#include "world/MyGearRoll.h"
#include "world/MyGearTargeting.h"
#include "world/Scene.h"
#include "world/UnitFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Calls the client's message handlers directly with bodies built in memory and checks what they
// leave behind: the request lock, the select slots, the units in the scene, the game state. The
// fixture builds a test application for each test, and the tests reach the handlers through it and
// read results from it and from the client's globals. A request takes the lock, a reply or error
// report from the right server frees it, and tests that get no reply clear it by hand. The last
// two tests need no application and check the length and dispatch tables as plain data.
constexpr uint16_t kStartReplies[] = {T_FC_SKILL_SETUP_SKILL_OK_DONE, T_FC_QUEST_PUT_ALL_QUEST_DONE,
                                      T_FC_QUEST_PUT_ALL_QUEST_MONSTER_COUNT_DONE, T_FC_ITEM_PUT_ENCHANT_DONE};

// With LOCK_RELEASE_ALL the lock holds until each of the four types has come once, so other tests
// also use it as a lock that stays in place while they look at something else.
MULTI_LOCK_INFO GameStartLock()
{
    return {LOCK_SOCKET_FIELD, T_FC_CHARACTER_GAMESTART, {std::begin(kStartReplies), std::end(kStartReplies)},
            LOCK_RELEASE_ALL};
}

class Handlers : public testing::Test
{
protected:
    void SetUp() override { NewApp(); }
    void TearDown() override
    {
        // Tests install hooks that capture their own local vectors by reference. Those locals are
        // gone when TearDown runs, so the hook must go before the application, whose shutdown
        // could still write a line.
        orv::SetDebugLineHook({});
        EndApp();
    }
    // Ends the running application first, so that two never exist at once; a test may therefore
    // call it again in the middle to get a fresh state.
    void NewApp()
    {
        EndApp();
        app = std::make_unique<CTestApplication>();
        // A failed ASSERT leaves just this method, but gtest skips the test body when it happens
        // under SetUp.
        ASSERT_EQ(app->Create(), S_OK);
    }
    // Does nothing without an application, which is the case at the first NewApp. The 3D
    // environment is cleaned up while the object still exists.
    void EndApp()
    {
        if (app) app->Cleanup3DEnvironment();
        app.reset();
    }

    // Declared before the application, so it is built first and destroyed last; the reverse order
    // would leave the application running without it.
    ClientEnvironment environment;
    std::unique_ptr<CTestApplication> app;
};

// Builds a login answer: account number 77, the count, three pilot records, two voice addresses
// with their ports, and the two password flags. Three records are written whatever the count says,
// so a count of 9 claims more than the body holds and a count of 0 leaves records that must be
// ignored.
std::vector<uint8_t> LoginAnswer(uint8_t count, uint8_t passwordEnabled, uint8_t passwordSet)
{
    orv::ByteWriter body;
    body.write(uint32_t{77}).write(count).pad(3);
    for (uint32_t i = 0; i < 3; ++i)
    {
        CHARACTER_SUMMARY summary{};
        summary.CharacterUniqueNumber = 500 + i;
        body.write(summary);
    }
    // Sixteen letters fill the first address to its last byte, leaving no room for a terminator; a
    // reader that looks for one would run on into the port.
    body.pad(16, 'A').write(uint16_t{9000}).writeFixedString("10.0.0.2", 16).write(uint16_t{9001});
    body.write(passwordEnabled).write(passwordSet).pad(2);
    return body.release();
}
} // namespace

// The second order repeats one type. A lock that merely counted replies would fall at the fourth
// one, yet the check before the fifth still expects it held, so a repeat must not stand in for the
// missing type.
TEST_F(Handlers, GameStartLockReleasesAtTheLastOfItsRepliesInAnyOrder)
{
    const std::vector<std::vector<uint16_t>> orders = {
        {kStartReplies[0], kStartReplies[1], kStartReplies[2], kStartReplies[3]},
        {kStartReplies[3], kStartReplies[1], kStartReplies[1], kStartReplies[0], kStartReplies[2]},
    };
    for (const auto& order : orders)
    {
        ASSERT_TRUE(app->GetHandlers().Requests().LockRequest(GameStartLock()));
        for (size_t i = 0; i < order.size(); ++i)
        {
            // Checked before each reply, so the last pass sees the lock still held with a single
            // type outstanding.
            EXPECT_EQ(app->GetHandlers().Requests().GetRequestLock().lockedType, T_FC_CHARACTER_GAMESTART)
                << "before reply " << i;
            app->GetHandlers().OnLockedReply(LOCK_SOCKET_IM, order[i]); // the other server never touches it
            app->GetHandlers().OnLockedReply(LOCK_SOCKET_FIELD, order[i]);
        }
        EXPECT_EQ(app->GetHandlers().Requests().GetRequestLock().lockedType, 0);
    }
}

TEST_F(Handlers, LockReleaseModesAndTheRefusedSecondLock)
{
    std::vector<std::string> lines;
    orv::SetDebugLineHook([&](std::string_view line) { lines.emplace_back(line); });

    // Mode 1: the first awaited type, here the failed request's own type from an error report.
    ASSERT_TRUE(app->GetHandlers().Requests().LockRequest({LOCK_SOCKET_IM,
                                                           T_IC_CONNECT_LOGIN,
                                                           {T_IC_CONNECT_LOGIN, T_IC_CONNECT_LOGIN_OK},
                                                           LOCK_RELEASE_FIRST}));
    // This type is not in the awaited list, so it releases nothing even though it comes from the
    // right server.
    app->GetHandlers().OnLockedReply(LOCK_SOCKET_IM, T_IC_CHAT_ALL);
    app->GetHandlers().Errors().FieldSocketError(
        std::vector<uint8_t>{0x04, 0x16, 0x01, 0x20}); // the other server's error
    EXPECT_EQ(app->GetHandlers().Requests().GetRequestLock().lockedType, T_IC_CONNECT_LOGIN);
    // A double click: the second request is refused with a line, the first lock stays.
    EXPECT_FALSE(app->GetHandlers().Requests().LockRequest(GameStartLock()));
    EXPECT_EQ(app->GetHandlers().Requests().GetRequestLock().lockedType, T_IC_CONNECT_LOGIN);
    // The single line counts for the whole test up to here: the unrelated reply and the other
    // server's error wrote none.
    ASSERT_EQ(lines.size(), 1u);
    // "Pre" names the lock that is held and "Lock" the one that was refused.
    EXPECT_NE(lines[0].find("Pre[T_IC_CONNECT_LOGIN] Lock[T_FC_CHARACTER_GAMESTART]"), std::string::npos);
    EXPECT_FALSE(app->HasFatalMessage());
    // The same bytes released nothing when they came as a field error; here they come from the
    // server the lock was taken for, and that alone makes the difference.
    app->GetHandlers().Errors().IMSocketError(std::vector<uint8_t>{0x04, 0x16, 0x01, 0x20});
    EXPECT_EQ(app->GetHandlers().Requests().GetRequestLock().lockedType, 0);

    // An empty list goes with the next message of any type on its server.
    ASSERT_TRUE(app->GetHandlers().Requests().LockRequest(
        {LOCK_SOCKET_FIELD, T_FC_CHARACTER_GET_USER_INFO, {}, LOCK_RELEASE_FIRST}));
    app->GetHandlers().OnLockedReply(LOCK_SOCKET_FIELD, T_FC_MOVE_OK);
    EXPECT_EQ(app->GetHandlers().Requests().GetRequestLock().lockedType, 0);
}

TEST_F(Handlers, EveryRequestOfTheLockTableTakesTheLockOnItsWayOut)
{
    // One lock serves both sockets, which is why a request sent on the field connection holds back
    // a request on the IM connection below.
    CRequestLock& lock = app->GetHandlers().Requests();
    const uint32_t character = 1001;
    // A request of the table takes its lock as it is sent, with its own type and its answer awaited.
    g_pFieldSocketManager->SendMsg(T_FC_CHARACTER_GET_USER_INFO, &character, sizeof(character));
    EXPECT_EQ(lock.GetRequestLock().lockedType, T_FC_CHARACTER_GET_USER_INFO);
    EXPECT_EQ(lock.GetRequestLock().socketId, LOCK_SOCKET_FIELD);
    // The request's own type is awaited beside its answer because an error report names the
    // request that failed; without it a refused request would keep the lock.
    EXPECT_EQ(lock.GetRequestLock().awaitedTypes,
              (std::vector<uint16_t>{T_FC_CHARACTER_GET_USER_INFO, T_FC_CHARACTER_GET_USER_INFO_OK}));
    // Another request of the table waits for it and is not sent; requests outside the table go.
    uint8_t built[6] = {};
    // A built request carries its type in the first two bytes, here followed by four zero bytes of
    // body.
    std::memcpy(built, &T_IC_GUILD_GET_INTRODUCTION, 2);
    // Zero means nothing was sent. The lock check after these two calls shows that a held-back
    // request does not replace the lock that stopped it.
    EXPECT_EQ(g_pIMSocketManager->Write(built, sizeof(built), 0), 0);
    EXPECT_EQ(g_pIMSocketManager->SendType(T_IC_PARTY_LIST_INFO), 0);
    EXPECT_EQ(lock.GetRequestLock().lockedType, T_FC_CHARACTER_GET_USER_INFO);
    EXPECT_TRUE(RequestMayGo(&lock, T_FC_MOVE));
    // The IM login of a game start goes under any lock an earlier game left, and takes none.
    EXPECT_TRUE(RequestMayGo(&lock, T_IC_CONNECT_LOGIN));
    EXPECT_EQ(lock.GetRequestLock().lockedType, T_FC_CHARACTER_GET_USER_INFO);
    app->GetHandlers().OnLockedReply(LOCK_SOCKET_FIELD, T_FC_CHARACTER_GET_USER_INFO_OK);
    EXPECT_EQ(lock.GetRequestLock().lockedType, 0);

    // A built request takes its lock by the type in its first bytes.
    std::memcpy(built, &T_IC_GUILD_GET_INTRODUCTION, 2);
    g_pIMSocketManager->Write(built, sizeof(built), 0);
    EXPECT_EQ(lock.GetRequestLock().lockedType, T_IC_GUILD_GET_INTRODUCTION);
    // The socket comes from the table's entry for this type, so an answer on the field connection
    // would not free it.
    EXPECT_EQ(lock.GetRequestLock().socketId, LOCK_SOCKET_IM);
    // No answer arrives in this test, so the lock is dropped by hand.
    lock.ClearRequestLock();
}

TEST_F(Handlers, ASecondRequestOfTheLockedTypeIsRefusedWithALine)
{
    std::vector<std::string> lines;
    orv::SetDebugLineHook([&](std::string_view line) { lines.emplace_back(line); });
    CRequestLock& lock = app->GetHandlers().Requests();
    const uint32_t character = 1001;
    // The lock taken on the way out, or by the sender before it sent: either way the one request
    // goes, and a second one of the same type (a double refresh) is refused while its answer waits.
    const std::function<bool()> firsts[] = {
        [&] { return RequestMayGo(&lock, T_FC_CHARACTER_GET_USER_INFO); },
        [&] { return lock.TakeForRequest(T_FC_CHARACTER_GET_USER_INFO) && RequestMayGo(&lock, T_FC_CHARACTER_GET_USER_INFO); },
    };
    for (const auto& first : firsts)
    {
        // Emptied in each round so that the count of four below belongs to this round alone.
        lines.clear();
        ASSERT_TRUE(first());
        EXPECT_FALSE(RequestMayGo(&lock, T_FC_CHARACTER_GET_USER_INFO));
        EXPECT_EQ(g_pFieldSocketManager->SendMsg(T_FC_CHARACTER_GET_USER_INFO, &character, sizeof(character)), 0);
        EXPECT_FALSE(lock.TakeForRequest(T_FC_CHARACTER_GET_USER_INFO));
        // The type is in the table, as the earlier calls rely on, so the entry is dereferenced
        // without a check.
        EXPECT_FALSE(lock.LockRequest(*FindRequestLock(T_FC_CHARACTER_GET_USER_INFO)));
        // Four refusals, one line each: the check, the send, the taking of the lock and the direct
        // lock request. A path that reported twice or kept silent would change the count.
        ASSERT_EQ(lines.size(), 4u);
        for (const std::string& line : lines)
            EXPECT_EQ(line, "Pre[T_FC_CHARACTER_GET_USER_INFO] Lock[T_FC_CHARACTER_GET_USER_INFO]\n");
        EXPECT_FALSE(app->HasFatalMessage());
        // The answer frees it for the next request.
        app->GetHandlers().OnLockedReply(LOCK_SOCKET_FIELD, T_FC_CHARACTER_GET_USER_INFO_OK);
        EXPECT_EQ(lock.GetRequestLock().lockedType, 0);
    }
}

// With the lock held throughout, the field and the shop refuse requests even when the permission
// is given, while the select and loading screens go by the permission alone: loading gives 1 with
// it and 0 without.
TEST_F(Handlers, PermissionAndWaitMarkFollowTheLockOnlyInTheField)
{
    ASSERT_TRUE(app->GetHandlers().Requests().LockRequest(GameStartLock()));
    const struct
    {
        int state;
        BOOL enable;
        int expected;
    } cases[] = {
        {GAME_STATE_FIELD, TRUE, 0}, {GAME_STATE_SHOP, TRUE, 0},   {GAME_STATE_SELECT, TRUE, 1},
        {GAME_STATE_LOADING, TRUE, 1}, {GAME_STATE_LOADING, FALSE, 0},
    };
    for (const auto& c : cases)
    {
        // The state changes first and the permission is set after it, so the case's own value is
        // the one that counts when the answer is read.
        app->ChangeGameState(c.state);
        app->GetHandlers().Requests().SetRequestEnable(c.enable);
        EXPECT_EQ(app->GetHandlers().CanSendRequest(), c.expected) << c.state << " " << c.enable;
    }
    // Blocked: the phase runs up from -4 and shows only after four seconds, then pulses by the second.
    app->ChangeGameState(GAME_STATE_FIELD);
    app->GetHandlers().Requests().SetRequestEnable(TRUE);
    app->GetHandlers().TickRequestWaitMark(0.1f);
    // One tick of 0.1 from the start value: -4 + 0.1 = -3.9.
    EXPECT_FLOAT_EQ(app->GetHandlers().Requests().GetWaitMarkPhase(), -3.9f);
    for (int i = 0; i < 45; ++i) app->GetHandlers().TickRequestWaitMark(0.1f);
    // Forty-five more ticks add 4.5, and -3.9 + 4.5 = 0.6, past zero. The wider tolerance allows
    // for the rounding of many small float additions.
    EXPECT_NEAR(app->GetHandlers().Requests().GetWaitMarkPhase(), 0.6f, 1e-4f);
    app->GetHandlers().Requests().ClearRequestLock();
    app->GetHandlers().TickRequestWaitMark(0.1f);
    // The first tick without a lock puts the phase back to -4 at once, so a later block waits its
    // full four seconds again.
    EXPECT_FLOAT_EQ(app->GetHandlers().Requests().GetWaitMarkPhase(), -4.0f);
}

TEST_F(Handlers, LoginAnswerFillsAtMostThreeSlotsAndKeepsItsTextsBounded)
{
    // Stops the test here if there is no window; the loop below would go through a null pointer.
    ASSERT_NE(g_pCharacterSelectWindow, nullptr);
    const struct
    {
        uint8_t count, enabled, set;
        int slots;
        BOOL requestEnable;
        // The lock needs both flags: set without enabled gives 0, enabled without set gives 0, and
        // both together give 1.
        uint8_t locked;
    } cases[] = {
        {0, 0, 1, 0, TRUE, 0},  // no request, the permission unchanged
        {2, 1, 0, 2, FALSE, 0}, // enabled but not set: not locked
        {9, 1, 1, 3, FALSE, 1}, // a count beyond the three slots fills the three
    };
    for (const auto& c : cases)
    {
        // Emptied in each round, or the two pilots of the second case would still be there to be
        // counted in the third.
        for (int i = 0; i < SELECT_SLOT_COUNT; ++i) g_pCharacterSelectWindow->SetSlot(i, CHARACTER_SUMMARY{});
        // Given anew in each round, so a FALSE afterwards can come from nothing but the handler.
        app->GetHandlers().Requests().SetRequestEnable(TRUE);
        app->GetHandlers().Login().FieldSocketConnectLoginOK(LoginAnswer(c.count, c.enabled, c.set));
        EXPECT_EQ(g_pCharacterSelectWindow->CountOccupiedSlots(), c.slots) << int(c.count);
        EXPECT_EQ(app->GetHandlers().Requests().GetRequestEnable(), c.requestEnable) << int(c.count);
        EXPECT_EQ(app->GetHandlers().Login().IsSecondaryPasswordLocked(), c.locked) << int(c.count);
        EXPECT_EQ(app->GetHandlers().Login().GetAccountUniqueNumber(), 77u);
    }
    // The first address fills its whole field without a terminator; the copy has one.
    EXPECT_EQ(std::string(app->GetHandlers().Login().GetVoIPServer(0).szAddress), std::string(15, 'A'));
    // The second port is right only if the reader stepped over the first address by its fixed size
    // of 16 bytes and not by its text length.
    EXPECT_EQ(app->GetHandlers().Login().GetVoIPServer(1).nPort, 9001);
}

TEST_F(Handlers, EveryFieldEntryStartsTheVoiceProgramWithTheAddressesAsTheyCame)
{
    std::vector<std::string> paths;
    std::vector<std::vector<std::string>> starts;
    // Records each start and answers with success.
    orv::SetChildProgramHook(
        [&](const std::string& path, const std::vector<std::string>& arguments)
        {
            paths.push_back(path);
            starts.push_back(arguments);
            return true;
        });
    // The first address is no dotted address: it goes over all the same.
    app->GetHandlers().Login().FieldSocketConnectLoginOK(LoginAnswer(0, 0, 0));
    const int16_t place[3] = {100, 50, 100};
    app->GetHandlers().GameStart().PrepareFieldEntry(place, 0, 0); // the game start
    app->GetHandlers().GameStart().PrepareFieldEntry(place, 0, 1); // a change of server
    orv::ByteWriter reconnect;
    // Ten bytes: an index, three coordinates of two bytes each, and a closing two-byte zero.
    reconnect.write(uint16_t{7}).write(place).write(uint16_t{0});
    app->GetHandlers().GameStart().FieldSocketCharacterConnectGamestartOK(reconnect.release());
    // The hook writes to this test's local vectors and TearDown resets just the debug line hook,
    // so this one must be taken away here.
    orv::SetChildProgramHook({});

    const std::vector<std::string> arguments{"OrvVoIPClinet_R", "Orvonline_R", std::string(15, 'A'), "9000",
                                             "10.0.0.2",        "9001"};
    // Three entries, by game start, change of server and reconnect, give three starts with the
    // same arguments; the address of letters is cut to 15 and otherwise passed on unchanged.
    EXPECT_EQ(starts, std::vector<std::vector<std::string>>(3, arguments));
    for (const std::string& path : paths) EXPECT_TRUE(path.ends_with("Res-VoIP/ZOVaRI.exe")) << path;
    // None of the entries gets its answer here, so a lock they left is dropped by hand.
    app->GetHandlers().Requests().ClearRequestLock();
}

TEST_F(Handlers, APilotCreatedAfterTheMiddleOneWasDeletedTakesTheFreedSlot)
{
    ASSERT_NE(g_pCharacterSelectWindow, nullptr);
    for (int i = 0; i < SELECT_SLOT_COUNT; ++i)
    {
        CHARACTER_SUMMARY summary{};
        summary.CharacterUniqueNumber = 500 + i;
        g_pCharacterSelectWindow->SetSlot(i, summary);
    }
    g_pCharacterSelectWindow->ArrangeSlots(3);
    // The delete answer has no body and so cannot say which pilot went; the selected slot decides,
    // and it must be chosen before the answer comes.
    g_pCharacterSelectWindow->SelectCarouselSlot(1);
    app->GetHandlers().Login().FieldSocketCharacterDeleteOK();

    CHARACTER_INFO created{};
    created.CharacterUniqueNumber = 900;
    orv::ByteWriter answer;
    answer.write(created).pad(68);
    app->GetHandlers().Login().FieldSocketCharacterCreateOK(answer.release());
    std::vector<uint32_t> numbers;
    for (int i = 0; i < SELECT_SLOT_COUNT; ++i)
        numbers.push_back(g_pCharacterSelectWindow->GetSlotSummary(i).CharacterUniqueNumber);
    // Slot order is what counts: closing the gap after the deletion would give 500, 502, 900 and
    // move a pilot to another slot.
    EXPECT_EQ(numbers, (std::vector<uint32_t>{500, 900, 502})) << "the last pilot keeps its slot";
}

TEST_F(Handlers, ArenaNamesLoseTheirServerOnlyInTheArena)
{
    // In GBK the byte 0x81 opens a two-byte character, and its second byte here has the value of a
    // backslash. The cut belongs at the next backslash, which leaves three bytes; a plain byte
    // search would cut after the first and leave half a character.
    const char gbkWithBackslashTrail[] = {'\x81', '\\', 'x', '\\', 'y', 0};
    const struct
    {
        int state;
        const char* name;
        std::string shown;
    } cases[] = {
        {ARENA_STATE_PLAYING, "Aster\\Arena", "Aster"},
        {ARENA_STATE_ENTERING, "Aster\\Arena", "Aster"},
        {ARENA_STATE_NONE, "Aster\\Arena", "Aster\\Arena"},
        {ARENA_STATE_PLAYING, "Birch", "Birch"},
        {ARENA_STATE_PLAYING, gbkWithBackslashTrail, std::string("\x81\\x", 3)},
        {ARENA_STATE_PLAYING, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOPQRS"},
    };
    for (const auto& c : cases)
    {
        app->GetHandlers().ArenaSwitch().SetArenaState(c.state);
        // Twenty bytes with the terminator, so the name of 26 letters ends after 19, at the S.
        char shown[20];
        app->GetHandlers().ArenaSwitch().GetDisplayName(shown, c.name);
        EXPECT_EQ(std::string(shown), c.shown) << c.name;
    }
}

TEST_F(Handlers, NetworkCheckRunsOnlyForOneToOneHundredRepetitions)
{
    const std::vector<uint8_t> answer(12, 0);
    const struct
    {
        const char* argument;
        // For "1" the first answer also completes the run: its own line plus the summary makes 2.
        // For "100" it is the first of many and gives 1. The arguments out of range or not a
        // number start no run, so an answer brings its line and no summary.
        int lines; // after one answer: one per answer, and the summary once all came
    } cases[] = {{"1", 2}, {"100", 1}, {"101", 1}, {"0", 1}, {"12345", 1}, {"1a", 1}, {"", 1}};
    for (const auto& c : cases)
    {
        NewApp(); // a check's record outlives its run
        app->GetHandlers().NetworkCheck().StartNetworkCheck(c.argument);
        const auto lines = [&] { return static_cast<int>(app->GetMessageList()->GetPendingLines().size()); };
        // Counted after the start, so that lines the start itself wrote do not enter the
        // differences.
        const int before = lines();
        app->GetHandlers().NetworkCheck().FieldSocketConnectNetworkCheckOK(answer);
        EXPECT_EQ(lines() - before, c.lines) << c.argument;
        // A second answer: the next of a hundred, or one past the run's end, whose summary came once.
        app->GetHandlers().NetworkCheck().FieldSocketConnectNetworkCheckOK(answer);
        // One line more in each case. For "1" the total is 3: two lines from the first answer and
        // one from the second, with no second summary.
        EXPECT_EQ(lines() - before, c.lines + 1) << c.argument;
    }
}

TEST_F(Handlers, RollAndGameEndNoticesFindTheirUnitByIndex)
{
    // The own pilot has one index on the main server and another, 0x0033, on the arena server.
    // Which one means "own" depends on the socket a notice came by.
    g_pMyGear->Pilot().Record().ClientIndex = 0x0102;
    app->GetHandlers().ArenaSwitch().GetMainServerCharacter()->ClientIndex = 0x0102;
    app->GetHandlers().ArenaSwitch().GetArenaCharacter()->ClientIndex = 0x0033;
    // The units are released from their smart pointers into the scene's maps; `craft` is a plain
    // second pointer and must not be followed once that pilot has left.
    COtherGear* craft = g_pScene->m_OtherGears[0x0105] = MakeUnit<COtherGear>(0x0105).release();
    // Another craft with the own pilot's index, to show that a notice for the own craft stops
    // there and does not go on to the map.
    g_pScene->m_OtherGears[0x0102] = MakeUnit<COtherGear>(0x0102).release();
    g_pScene->m_Monsters[10000] = MakeUnit<CMonsterUnit>(10000).release();
    std::vector<uint8_t> roll(24, 0);
    // The index lies in the first two bytes, low byte first: 02 01 is 0x0102. The direction is at
    // offset 20.
    roll[0] = 0x02, roll[1] = 0x01, roll[20] = 1;
    app->GetHandlers().Units().FieldSocketMoveRollingOK(roll);
    EXPECT_EQ(g_pMyGear->Roll().IsRollingLeft(), 1) << "direction 1 rolls to the left";
    EXPECT_EQ(g_pMyGear->Roll().IsRollActive(), 1);
    EXPECT_EQ(g_pScene->m_OtherGears[0x0102]->m_bRolling, 0) << "the own notice never touches the other craft";
    roll[0] = 0x05;
    app->GetHandlers().Units().FieldSocketMoveRollingOK(roll);
    EXPECT_EQ(craft->m_bRolling, 1);
    // The direction is still 1, as for the own craft, which reads it as a roll to the left; on
    // another craft the same value sets m_bRollRight.
    EXPECT_EQ(craft->m_bRollRight, 1);
    roll[0] = 0x06;
    app->GetHandlers().Units().FieldSocketMoveRollingOK(roll); // a craft the scene does not know: dropped
    // Looking up an unknown index with the map's [] would have put an empty entry there; the count
    // shows that none appeared.
    EXPECT_EQ(g_pScene->m_OtherGears.count(0x0106), 0u);
    // Ends the roll started above, so that an active roll afterwards could come from the short
    // message alone.
    g_pMyGear->Roll().SetRolling(0);
    // Twenty bytes cover offsets 0 to 19 and end just before the direction.
    app->GetHandlers().Units().FieldSocketMoveRollingOK(std::vector<uint8_t>(20, 0)); // no direction: dropped
    EXPECT_EQ(g_pMyGear->Roll().IsRollActive(), 0);

    // A monster's game end never touches the other craft; on the arena socket the arena index is own.
    PLAYER_REQUEST_LISTS& requests = app->GetPendingPlayerRequests();
    requests.OtherInfo = {0x0105, 7};
    requests.MoveTargets = {0x0105};
    // The target refers to the craft itself, so it has to be cleared when the craft leaves the
    // scene, or it would point to a unit that is gone.
    g_pMyGear->Targeting().GetPrimaryTarget().Set(craft);
    // The bytes 10 27 read as 0x2710, which is 10000, the monster's index.
    app->GetHandlers().GameStart().FieldSocketCharacterGameendOK(WM_FIELD_SOCKET_NOTIFY,
                                                                 std::vector<uint8_t>{0x10, 0x27});
    EXPECT_TRUE(g_pScene->m_Monsters.empty());
    EXPECT_EQ(g_pScene->m_OtherGears.size(), 2u);
    app->GetHandlers().GameStart().FieldSocketCharacterGameendOK(WM_ARENA_FIELD_SOCKET_NOTIFY,
                                                                 std::vector<uint8_t>{0x05, 0x01});
    EXPECT_EQ(g_pScene->m_OtherGears.count(0x0105), 0u);
    EXPECT_FALSE(g_pMyGear->Targeting().GetPrimaryTarget().IsSet());
    EXPECT_EQ(requests.OtherInfo, std::vector<uint16_t>{7}) << "only the requests about the pilot who left go";
    EXPECT_TRUE(requests.MoveTargets.empty());
    // On the field socket this index is the own pilot's and would end the game; on the arena
    // socket it removes the other craft that has it.
    app->GetHandlers().GameStart().FieldSocketCharacterGameendOK(WM_ARENA_FIELD_SOCKET_NOTIFY,
                                                                 std::vector<uint8_t>{0x02, 0x01});
    EXPECT_EQ(g_pScene->m_OtherGears.count(0x0102), 0u) << "on the arena socket 0x0102 is another pilot";
    EXPECT_EQ(app->GetGameState(), GAME_STATE_INTRO) << "another pilot left, not the own";
}

// Boost 123 and speed 7 are set apart on purpose: the speed becomes 123 only if the gate's step
// ran, and the two sides of the comparison must agree for both states.
TEST_F(Handlers, TheArenaMapTakesTheCraftThroughItsGateOnlyWhenThePilotEntersTheArena)
{
    const int16_t place[3] = {100, 50, 100};
    for (const int arenaState : {ARENA_STATE_ENTERING, ARENA_STATE_NONE})
    {
        SCOPED_TRACE(arenaState);
        app->GetHandlers().GameStart().PrepareFieldEntry(place, 0, 1);
        // Set after the entry is prepared, so that loading the map meets exactly the state of this
        // round.
        app->GetHandlers().ArenaSwitch().SetArenaState(arenaState);
        g_pMyGear->Equipment().m_fEngineBoostBase = 123.0f;
        g_pMyGear->Flight().m_fSpeed = 7.0f;
        app->GetHandlers().GameStart().OnFieldMapLoaded();
        // Without a gate near, the gate's step leaves the craft at its boost speed.
        EXPECT_EQ(g_pMyGear->Flight().m_fSpeed == 123.0f, arenaState == ARENA_STATE_ENTERING);
        // Going through the gate completes the entry: ENTERING turns into PLAYING, while NONE
        // stays as it is.
        EXPECT_EQ(app->GetHandlers().ArenaSwitch().GetArenaState(),
                  arenaState == ARENA_STATE_ENTERING ? ARENA_STATE_PLAYING : ARENA_STATE_NONE);
    }
    app->GetHandlers().Requests().ClearRequestLock();
}

TEST_F(Handlers, AMapEnteredInTheCityPlacesTheCameraThirtyBehindThePilot)
{
    const int16_t place[3] = {100, 50, 100};
    app->GetHandlers().GameStart().PrepareFieldEntry(place, 0, 1);
    // The city mode has to be on before the map counts as loaded, since the camera is placed in
    // that step.
    app->SetCityMode(TRUE);
    g_pCamera->m_fBack = 70.0f; // zoomed out on the map before
    app->GetHandlers().GameStart().OnFieldMapLoaded();
    EXPECT_EQ(g_pCamera->m_fBack, 30.0f);
    // Both the present and the resting distance must be 30; had the resting one kept another
    // value, the two would disagree right after the placing.
    EXPECT_EQ(g_pCamera->m_fRestBack, 30.0f) << "the view was placed at that distance";
    app->SetCityMode(FALSE);
    app->GetHandlers().Requests().ClearRequestLock();
}

TEST_F(Handlers, TheOwnGameEndQuitsAfterTheShutdownsLandingElseReturnsToTheSelectScreen)
{
    // The shutdown round comes last because it leaves no own craft and a game that is quitting,
    // from which the other round could not start.
    for (const bool shutdown : {false, true})
    {
        // A notice on the field socket is compared with the main server's index. It is set again
        // in each round because the first one ends with a new own craft.
        app->GetHandlers().ArenaSwitch().GetMainServerCharacter()->ClientIndex = 0x0102;
        app->ChangeGameState(GAME_STATE_FIELD);
        if (shutdown) app->SetEndAfterLanding();
        app->GetHandlers().GameStart().FieldSocketCharacterGameendOK(WM_FIELD_SOCKET_NOTIFY,
                                                                     std::vector<uint8_t>{0x02, 0x01});
        EXPECT_EQ(app->GetGameState(), shutdown ? GAME_STATE_QUIT : GAME_STATE_SELECT);
        EXPECT_EQ(g_pMyGear != nullptr, !shutdown) << "a new own craft only for the select screen";
    }
}

TEST(MessageCheck, DropsBodiesShorterThanTheirRecordsWithOneLine)
{
    std::vector<std::string> lines;
    orv::SetDebugLineHook([&](std::string_view line) { lines.emplace_back(line); });
    // Builds a whole message: two bytes of type, low byte first, and then a body in which each
    // byte has the fill value.
    auto message = [](uint16_t type, size_t bodySize, uint8_t fill)
    {
        std::vector<uint8_t> whole(2 + bodySize, fill);
        whole[0] = static_cast<uint8_t>(type), whole[1] = static_cast<uint8_t>(type >> 8);
        return whole;
    };
    const struct
    {
        uint16_t type;
        size_t bodySize;
        uint8_t fill;
        bool complete;
    } cases[] = {
        {T_FC_CHARACTER_GAMESTART_OK, 128, 0, true},
        {T_FC_CHARACTER_GAMESTART_OK, 127, 0, false}, // short of its fixed part
        {T_FC_CHARACTER_GAMESTART_OK, 200, 0, true},
        {T_FC_BATTLE_DROP_DUMMY_OK, 12 + 4, 0, true},   // a count of 0 at offset 8, one spare record
        {T_FC_BATTLE_DROP_DUMMY_OK, 12 + 4, 2, false},  // a count whose records do not fit
        {0x3918, 3, 0, false},
        {0x7777, 0, 0, true}, // a type the socket frames as the rest of its packet
    };
    for (const auto& c : cases)
    {
        lines.clear();
        const std::vector<uint8_t> whole = message(c.type, c.bodySize, c.fill);
        // The record's body is a view into `whole` past the two type bytes, so `whole` must live
        // until the check is done.
        const RECEIVED_MESSAGE received{c.type, whole, std::span(whole).subspan(2), WM_FIELD_SOCKET_NOTIFY};
        EXPECT_EQ(IsMessageComplete(FieldMessageLengths(), received, "field"), c.complete) << std::hex << c.type;
        EXPECT_EQ(lines.size(), c.complete ? 0u : 1u) << std::hex << c.type;
    }
    // A plain TEST has no TearDown of the fixture to reset the hook, which writes to a local
    // vector of this test.
    orv::SetDebugLineHook({});
}

TEST(DispatchTables, EveryHandledTypeHasItsLengthAndEveryKnownTypeItsEntry)
{
    const struct
    {
        std::span<const DISPATCH_ENTRY> table;
        std::span<const MESSAGE_LENGTH> lengths;
        // Exact numbers of entries with and without a handler; adding, removing or emptying an
        // entry means changing them here too.
        size_t handled, ignored;
        uint16_t requestOnly; // framed by the socket, but only the client sends it: unknown when it arrives
    } servers[] = {{FieldDispatchTable(), FieldMessageLengths(), 382, 28, T_FC_TIMER_TIMEOUT},
                   {IMDispatchTable(), IMMessageLengths(), 113, 8, T_IC_CHAT_ARENA}};
    for (const auto& server : servers)
    {
        size_t handled = 0, ignored = 0;
        for (const DISPATCH_ENTRY& entry : server.table)
        {
            (entry.call ? handled : ignored) += 1;
            EXPECT_NE(FindMessageLength(server.lengths, entry.type), nullptr) << std::hex << entry.type;
        }
        EXPECT_EQ(handled, server.handled);
        EXPECT_EQ(ignored, server.ignored);
        // A type the socket frames must not end the client as unknown, but for the client's own request.
        for (const MESSAGE_LENGTH& length : server.lengths)
            EXPECT_EQ(FindDispatchEntry(server.table, length.type) != nullptr, length.type != server.requestOnly)
                << std::hex << length.type;
    }
}

// Field flows against the scripted test server, from the select screen into the field: a warp to
// another map of the same server and one to another field server, a quest started and completed,
// a formation-battle request with its refusal, cancel and countdown, and a duel from its question
// to its end.
#include "app/ClientServerFixture.h"

#include "data/OptionRecords.h"
#include "data/QuestInfo.h"
#include "data/QuestManager.h"
#include "engine/TerrainMap.h"
#include "handlers/LoginHandlers.h"
#include "handlers/ServerHandlers.h"
#include "handlers/VoiceHandlers.h"
#include "handlers/WarpHandlers.h"
#include "interface/Interface.h"
#include "interface/MessageBoxManager.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "support/FakeWindows.h"
#include "support/FlatMaps.h"
#include "support/OtherCraftEntry.h"
#include "windows/select/CharacterSelectWindow.h"
#include "world/MyGear.h"
#include "world/MyGearTargeting.h"
#include "world/OtherGear.h"
#include "world/Scene.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace
{
// Both maps are written by SetUp. The first is also the target of the warp to the other server, so
// that test ends on a different map from the one its first warp loaded.
constexpr uint16_t kFirstMap = 3002;
constexpr uint16_t kSecondMap = 3004;
// The pilot must take this index over from the new server's welcome; the two unequal bytes would
// reveal a swapped byte order.
constexpr uint16_t kIndexOnNewServer = 0x0203;
constexpr uint16_t kChallenger = 0x0150;
constexpr int32_t kQuest = 31;

// Puts the two-byte message type in front of a body, as the client expects it on the wire. HasType
// reads it back with the low byte first.
std::vector<uint8_t> Message(uint16_t type, const std::vector<uint8_t>& body)
{
    orv::ByteWriter message;
    message.write(type).writeBytes(body.data(), body.size());
    return message.release();
}

// Channel 1, position (300, 40, 500), and the on-foot byte 0, so the pilot arrives in his craft
// and the game returns to the field state, not the city.
std::vector<uint8_t> SameServerWarp(uint16_t map, uint8_t weather)
{
    orv::ByteWriter body;
    body.write(map).write(uint16_t{1}).write(weather).pad(1);
    body.write(int16_t{300}).write(int16_t{40}).write(int16_t{500}).write(uint8_t{0}).pad(1);
    return Message(T_FC_EVENT_WARP_SAME_FIELD_SERVER, body.release());
}

// The address is always the local machine; the port alone tells the client that this is another
// server.
std::vector<uint8_t> OtherServerWarp(uint16_t map, uint32_t port)
{
    orv::ByteWriter body;
    body.write(map).write(uint16_t{2}).writeFixedString("127.0.0.1", 16).write(port).pad(4);
    return Message(T_FC_EVENT_WARP, body.release());
}

// The index and position fill 8 bytes and 6 unused ones follow, which puts the weather at offset
// 14.
std::vector<uint8_t> WarpConnectOK(uint16_t index, uint8_t weather)
{
    orv::ByteWriter body;
    body.write(index).write(int16_t{10}).write(int16_t{20}).write(int16_t{30}).pad(6).write(weather).pad(1);
    return Message(T_FC_EVENT_WARP_CONNECT_OK, body.release());
}

// A request and its cancellation share this 24-byte layout: the index at 0, a 20-byte name left
// empty, the kind at 22 and one byte of padding.
std::vector<uint8_t> BattleRequest(uint16_t type, uint16_t index, uint8_t kind)
{
    orv::ByteWriter body;
    body.write(index).writeFixedString("", 20).write(kind).pad(1);
    return Message(type, body.release());
}

// The length is checked first, because a message of fewer than two bytes has no type to read.
bool HasType(const std::vector<std::vector<uint8_t>>& messages, uint16_t type)
{
    return std::any_of(messages.begin(), messages.end(),
                       [type](const std::vector<uint8_t>& m) { return m.size() >= 2 && (m[0] | (m[1] << 8)) == type; });
}
} // namespace

// Each test is a small state machine. Its function runs once per frame, and a phase either sends
// something and moves on or returns at once to wait for the next frame. Nothing may block there,
// because the client can only answer while its frames keep running.
class FieldFlows : public ClientAgainstServer
{
protected:
    void SetUp() override
    {
        ClientAgainstServer::SetUp();
        TEST_SERVER_OPTIONS options;
        // Makes the test server play the login as well, so that the client reaches the select
        // screen by its normal path.
        options.loginFlow = true;
        StartServer(options);
        std::string error;
        ASSERT_TRUE(WriteFlatMaps(environment.Dir(), {kFirstMap, kSecondMap}, 64, error)) << error;
    }

    // Runs `inField` on every frame once the first pilot is in the field.
    void RunInField(const std::function<void(CTestApplication&)>& inField)
    {
        bool started = false, entered = false;
        Run(
            [&](CTestApplication& app)
            {
                if (!started)
                {
                    // The select state alone is not enough: until the server's list has arrived
                    // the window may be missing or its first record still has the unique number 0.
                    CCharacterSelectWindow* select = g_pCharacterSelectWindow;
                    if (app.GetGameState() != GAME_STATE_SELECT || !select ||
                        select->m_Records[0].CharacterUniqueNumber == 0)
                        return;
                    // The chosen record becomes the own pilot before the loading state begins,
                    // since loading and login both need to know who plays.
                    g_pMyGear->Pilot().Replace(select->m_Records[0]);
                    g_pInterface->InitLoadingScreen();
                    app.ChangeGameState(GAME_STATE_LOADING);
                    app.GetHandlers().Login().SendOwnIMLogin();
                    started = true;
                    return;
                }
                // The field counts as entered only when no request is still locked, otherwise the
                // test's first request could be held back. Once set, `entered` stays true, so
                // `inField` keeps running while a warp takes the client out of the field again.
                if (!entered && (app.GetGameState() != GAME_STATE_FIELD ||
                                 app.GetHandlers().Requests().GetRequestLock().lockedType != 0))
                    return;
                entered = true;
                inField(app);
            });
        // A phase that waits in vain ends here as a timeout. The assertion leaves only this
        // helper, so the caller's checks after RunInField still run and show how far the test
        // came.
        ASSERT_FALSE(timedOut);
        EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.front());
    }
};

// The two warps differ in who reports the arrival. On the same server the client sends a done
// message once the map is loaded; on another server it logs in there and waits for the welcome.
// The test server's arena port plays the second field server.
TEST_F(FieldFlows, WarpsToAnotherMapAndToAnotherFieldServer)
{
    int phase = 0, framesWaited = 0;
    std::vector<int> states;
    int doneAfterSameServer = -1, doneAfterOtherServer = -1;
    bool pendingWhileConnecting = false, loginOnNewServer = false, placed = false;
    float placedX = 0.0f;
    RunInField(
        [&](CTestApplication& app)
        {
            // Keeps one entry per change of state instead of one per frame.
            if (states.empty() || states.back() != app.GetGameState()) states.push_back(app.GetGameState());
            switch (phase)
            {
            case 0:
                server->SendPacket(ServerChannel::Field, SameServerWarp(kSecondMap, 3));
                // Drops the field state noted just above, so that the list describes only what
                // follows the warp.
                states.clear();
                phase = 1;
                return;
            case 1: // the new map loads; the loading screen reports it and returns to the field
                // Read where the warp put the craft before it flies on: the wait for the report
                // below lasts as long as the machine takes.
                if (!placed && g_pMyGear->Pilot().MapIndex() == kSecondMap)
                {
                    placed = true;
                    placedX = g_pMyGear->GetPosition().x;
                }
                // The wait of 0 only looks whether the line is there already; a longer one would
                // hold up the frames the client needs to send it.
                if (app.GetGameState() != GAME_STATE_FIELD || g_pMyGear->Pilot().MapIndex() != kSecondMap ||
                    !server->WaitForLog("field: T_FC_EVENT_WARP_SAME_FIELD_SERVER_DONE", 0))
                    return;
                EXPECT_EQ(g_pScene->m_nWeather, 3);
                EXPECT_NEAR(placedX, 300.0f, 5.0f) << "placed where the warp put it";
                // Should be 1. The same count is taken again after the second warp and must not
                // have grown.
                doneAfterSameServer = Count("field: T_FC_EVENT_WARP_SAME_FIELD_SERVER_DONE");
                server->SendPacket(ServerChannel::Field, OtherServerWarp(kFirstMap, server->ArenaPort()));
                phase = 2;
                return;
            case 2: // the map loads while the client logs in on the new server; it reports nothing
                // Waits for both halves of the second warp, the login on the new server and the
                // finished load. The map number in the terrain record tells the new terrain from
                // that of map 3004, which may still be in place.
                if (!HasType(server->Received(ServerChannel::Arena), T_FC_CONNECT_LOGIN) || app.IsMapLoadRunning() ||
                    !g_pScene->m_pTerrain || std::strcmp(g_pScene->m_pTerrain->m_MapRecord.MapNumberText, "3002") != 0)
                    return;
                loginOnNewServer = true;
                // With the map loaded and no welcome yet, the client must still be in the loading
                // state with its connect pending.
                pendingWhileConnecting = app.GetHandlers().Warp().IsWarpConnectPending() &&
                                         app.GetGameState() == GAME_STATE_LOADING;
                phase = 3;
                return;
            case 3: // a few frames later still nothing is reported; the new server welcomes the pilot
                // Gives a wrong report a few frames to show itself: the first four passes return
                // and the fifth goes on.
                if (++framesWaited < 5) return;
                doneAfterOtherServer = Count("field: T_FC_EVENT_WARP_SAME_FIELD_SERVER_DONE");
                server->SendPacket(ServerChannel::Arena, WarpConnectOK(kIndexOnNewServer, 5));
                // Any number without a case of its own leads to the default branch; 10 also lets
                // the check after the run tell that the welcome was sent.
                phase = 10;
                return;
            default:
                if (app.GetGameState() != GAME_STATE_FIELD) return;
                EXPECT_EQ(g_pMyGear->Pilot().ClientIndex(), kIndexOnNewServer);
                EXPECT_EQ(g_pMyGear->Pilot().MapIndex(), kFirstMap);
                EXPECT_FALSE(app.GetHandlers().Warp().IsWarpConnectPending());
                EXPECT_EQ(g_pScene->m_nWeather, 5);
                // The server that welcomed the pilot is now the current one, so a later warp
                // naming this port would need no new connection.
                EXPECT_EQ(app.GetHandlers().Warp().GetFieldServerPort(), server->ArenaPort());
                Close(app);
            }
        });
    EXPECT_GE(phase, 10);
    // The warp may reach the client some frames after it was sent; the field frames before it do not count.
    const auto firstChange = std::find_if(states.begin(), states.end(), [](int state) { return state != GAME_STATE_FIELD; });
    ASSERT_NE(firstChange, states.end());
    EXPECT_EQ(*firstChange, GAME_STATE_LOADING);
    EXPECT_EQ(doneAfterSameServer, 1);
    EXPECT_TRUE(loginOnNewServer);
    EXPECT_TRUE(pendingWhileConnecting);
    EXPECT_EQ(doneAfterOtherServer, 1) << "the loading screen waits for the new server's welcome";
}

// Plays both sides of a quest: the client asks, the test waits for the request to reach the
// server, and only then sends the result. The quest's state must follow the results, not the
// requests.
TEST_F(FieldFlows, AQuestIsStartedAndCompleted)
{
    int phase = 0;
    const CHARACTER_QUEST* held = nullptr;
    uint8_t stateAfterStart = 0;
    RunInField(
        [&](CTestApplication& app)
        {
            CQuestManager& quests = *g_pQuestManager;
            switch (phase)
            {
            case 0:
                // Quest 31 has no start requirement, while 32 asks for level 99 or more, so one
                // can be started and the other not. The texts are compiled here, and the test
                // needs no quest files.
                quests.CompileQuestTexts({"\n", "quest(31) { BASIC_INFO { QUEST_INDEX = 31; QUEST_NAME = 'Patrol'; "
                                                 "QUEST_END_TYPE = 1; }; };\n"
                                                 "quest(32) { START_REQ { QUEST_INDEX = 32; S_REQ_LEVEL = (99 ~); }; };\n"});
                ASSERT_NE(quests.FindQuestInfo(kQuest), nullptr);
                // Offered by what the own pilot is: the second one asks a level beyond it.
                EXPECT_TRUE(quests.CanStartQuest(*quests.FindQuestInfo(kQuest)));
                EXPECT_FALSE(quests.CanStartQuest(*quests.FindQuestInfo(32)));
                EXPECT_NE(quests.RequestQuestStart(kQuest, 0, 0, ""), 0);
                phase = 1;
                return;
            case 1:
            {
                const auto asked = Bodies(T_FC_QUEST_REQUEST_START);
                if (asked.empty()) return;
                orv::ByteWriter result;
                // A 48-byte result: the quest index, the result 1, padding up to offset 16, an
                // empty 24-byte text and two zero values.
                result.write(kQuest).write(uint8_t{1}).pad(11).writeFixedString("", 24).write(0u).write(0u);
                server->SendPacket(ServerChannel::Field, Message(T_FC_QUEST_REQUEST_START_RESULT, result.release()));
                phase = 2;
                return;
            }
            case 2:
                // Null until the result has been handled, so the frames before that simply wait.
                held = quests.FindCharacterQuest(kQuest);
                if (!held) return;
                // Copied out now, because the state will have moved on to completed by the time it
                // is checked after the run.
                stateAfterStart = held->QuestState;
                EXPECT_NE(quests.RequestQuestSuccess(kQuest, 0), 0);
                phase = 3;
                return;
            case 3:
            {
                if (Bodies(T_FC_QUEST_REQUEST_SUCCESS).empty()) return;
                orv::ByteWriter result;
                // The index, the result 1, 4 bytes of padding, the value 500 and a zero tail make
                // 24 bytes.
                result.write(kQuest).write(1u).pad(4).write(int32_t{500}).write(uint8_t{0}).pad(3).write(0u);
                server->SendPacket(ServerChannel::Field, Message(T_FC_QUEST_REQUEST_SUCCESS_RESULT, result.release()));
                phase = 4;
                return;
            }
            default:
                // Looked up again each frame, so that no pointer has to outlive the changes a
                // result makes to the quests held.
                held = quests.FindCharacterQuest(kQuest);
                if (!held || held->QuestState != QUEST_STATE_COMPLETED) return;
                Close(app);
            }
        });
    EXPECT_EQ(stateAfterStart, QUEST_STATE_IN_PROGRESS);
    EXPECT_EQ(phase, 4);
}

TEST_F(FieldFlows, AFormationBattleIsAskedRefusedWhileAskedCancelledAndCountedDown)
{
    int phase = 0;
    bool boxOpened = false, boxClosed = false;
    std::vector<std::vector<uint8_t>> refusals;
    std::vector<std::string> calls;
    CFakeWindows windows; // the countdown's start is read from what the windows were asked
    CMessageBoxManager gameBoxes;
    // A real box manager stands behind the fake windows, so the handlers open and close true boxes
    // that the test can query by number. Both objects are declared before the run because they
    // must outlive it.
    windows.hud.messageBoxesFace = &gameBoxes;
    SetFaceAnswer("IChatWindow::GetTradeAcceptance", 1);
    RunInField(
        [&](CTestApplication& app)
        {
            switch (phase)
            {
            case 0:
            {
                ASSERT_NE(g_pGameOptionTable, nullptr);
                g_pGameOptionTable[1] = 1; // formation battles may be asked
                OTHER_GEAR_RECORD record{};
                record.ClientIndex = kChallenger;
                std::strcpy(record.CharacterName, "Rowan");
                ASSERT_NE(EnterOtherCraft(reinterpret_cast<const uint8_t*>(&record), sizeof(record)), nullptr);
                // The second request arrives while the first one's question is open.
                server->SendPacket(ServerChannel::Field, BattleRequest(T_FC_REQUEST_REQUEST_OK, kChallenger, 5));
                // This second request must be turned down by the client without asking the player,
                // because only one question can be open.
                server->SendPacket(ServerChannel::Field, BattleRequest(T_FC_REQUEST_REQUEST_OK, kChallenger, 5));
                phase = 1;
                return;
            }
            case 1:
                refusals = Bodies(T_FC_REQUEST_REJECT_REQUEST);
                if (refusals.empty()) return;
                // Checked when the refusal arrives: if box 37 is still open, the refusal answered
                // the second request and left the first one's question alone.
                boxOpened = gameBoxes.HasBox(37) != 0;
                server->SendPacket(ServerChannel::Field, BattleRequest(T_FC_REQUEST_CANCEL_REQUEST, kChallenger, 5));
                // Sent after the cancellation on the same channel, so once the countdown is seen
                // to start, the cancellation has been handled as well and the box can be checked.
                server->SendPacket(ServerChannel::Field, Message(T_FC_COUNTDOWN_START, {10, 0, 0, 0, 0, 0, 0, 0}));
                phase = 2;
                return;
            default:
                // Taking the calls empties the record, so they are gathered over all frames until
                // the countdown's start turns up.
                for (const FACE_CALL& call : TakeFaceCalls()) calls.push_back(call.name);
                if (std::find(calls.begin(), calls.end(), "IBattleCountdown::Start") == calls.end()) return;
                boxClosed = gameBoxes.HasBox(37) == 0;
                Close(app);
            }
        });
    EXPECT_TRUE(boxOpened);
    ASSERT_EQ(refusals.size(), 1u);
    // The refusal has the layout of BattleRequest: index 0x0150 with the low byte first, an empty
    // name, and kind 5 returned as it was asked.
    const std::vector<uint8_t> expected = {0x50, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0};
    EXPECT_EQ(refusals[0], expected);
    EXPECT_TRUE(boxClosed);
}

TEST_F(FieldFlows, ADuelIsAskedAcceptedFoughtAndEnded)
{
    int phase = 0;
    bool bothFlagged = false;
    // The challenger's index 0x0150 with the low byte first. It is the whole body of the question,
    // the acceptance and the acceptance's confirmation.
    const std::vector<uint8_t> index = {0x50, 0x01};
    // By index, as the client holds it: the server's answer to the client's own question about the
    // challenger may replace the craft that entered first.
    auto challenger = [] { return g_pScene ? g_pScene->FindUnit(kChallenger) : nullptr; };
    RunInField(
        [&](CTestApplication& app)
        {
            switch (phase)
            {
            case 0:
            {
                ASSERT_NE(g_pGameOptionTable, nullptr);
                g_pGameOptionTable[0] = 1; // duels may be asked
                OTHER_GEAR_RECORD record{};
                record.ClientIndex = kChallenger;
                std::strcpy(record.CharacterName, "Rowan");
                ASSERT_NE(EnterOtherCraft(reinterpret_cast<const uint8_t*>(&record), sizeof(record)), nullptr);
                server->SendPacket(ServerChannel::Field, Message(T_FC_BATTLE_REQUEST_P2P_PK_OK, index));
                phase = 1;
                return;
            }
            case 1: // the player says yes
            {
                // The question appears some frames after the message was sent, so box 33 is looked
                // for in each frame and confirmed once it is there.
                IMessageBoxes* gameBoxes = faces::Window<&IHudWindows::MessageBoxes>();
                if (!gameBoxes || !gameBoxes->HasBox(33)) return;
                gameBoxes->ConfirmTopBox(0);
                phase = 2;
                return;
            }
            case 2:
                if (Bodies(T_FC_BATTLE_ACCEPT_REQUEST_P2P_PK).empty()) return;
                EXPECT_EQ(Bodies(T_FC_BATTLE_ACCEPT_REQUEST_P2P_PK).front(), index);
                server->SendPacket(ServerChannel::Field, Message(T_FC_BATTLE_ACCEPT_REQUEST_P2P_PK_OK, index));
                phase = 3;
                return;
            case 3:
                // Accepting alone does not start the duel; the flag is waited for only after the
                // server has confirmed.
                if (!g_pMyGear->TestStateFlag(UNIT_FLAG_DUEL)) return;
                // The start must do three things together: flag the own craft, flag the challenger
                // and make him the primary target. The null check comes first because the craft is
                // looked up anew each time.
                bothFlagged = challenger() && challenger()->TestStateFlag(UNIT_FLAG_DUEL) &&
                              g_pMyGear->Targeting().GetPrimaryTarget().Get() == challenger();
                server->SendPacket(ServerChannel::Field, Message(T_FC_BATTLE_END_P2P_PK, {0x50, 0x01, 0, 0}));
                phase = 4;
                return;
            default:
                // The own flag going out marks the end as handled; only then are the challenger's
                // flag and the dropped target worth checking.
                if (g_pMyGear->TestStateFlag(UNIT_FLAG_DUEL)) return;
                if (const CUnit* unit = challenger()) EXPECT_FALSE(unit->TestStateFlag(UNIT_FLAG_DUEL));
                else ADD_FAILURE() << "the challenger left the scene";
                EXPECT_EQ(g_pMyGear->Targeting().GetPrimaryTarget().Get(), nullptr);
                Close(app);
            }
        });
    EXPECT_EQ(phase, 4);
    EXPECT_TRUE(bothFlagged);
}

// The restore message for the own pilot closes every open box, but each kind of question has its
// own way of being refused: the duel by a field message, the voice chat by a message to the IM
// server, the trade through the trade window.
TEST_F(FieldFlows, ARestoredPilotsOpenBoxesCloseAndTheWaitingQuestionsAreRefused)
{
    int phase = 0;
    CFakeWindows windows;
    CMessageBoxManager gameBoxes;
    windows.hud.messageBoxesFace = &gameBoxes;
    SetFaceAnswer("IChatWindow::GetTradeAcceptance", 1);
    std::vector<std::string> calls;
    std::vector<uint8_t> voiceRefusal;
    // The body is only the restored pilot's index, split into its low and high byte.
    const auto restored = [](uint16_t index) { return Message(T_FC_ITEM_USE_CARDITEM_RESTORE_NOTIFY, {uint8_t(index), uint8_t(index >> 8)}); };
    RunInField(
        [&](CTestApplication& app)
        {
            switch (phase)
            {
            case 0:
                // Four boxes of different kinds: a trade question (18), a voice invitation (30), a
                // duel question (33) that carries the challenger's index, and the question about
                // leaving the formation (3).
                gameBoxes.AddTimedMessageBox("要Rowan交易吗?", 18, 30, "%d");
                gameBoxes.AddMessageBox("[Rowan]邀请语音聊天", 30, 0, 0, 30);
                gameBoxes.AddMessageBox("要和Rowan决斗吗?", 33, kChallenger);
                gameBoxes.AddMessageBox("要退出编队吗？", 3);
                // Puts a voice call under way, so that the zeros checked later show it was reset.
                app.GetHandlers().Voice().SetVoiceCall(2, 1);
                phase = 1;
                ASSERT_EQ(gameBoxes.CountBoxes(), 4u);
                TakeFaceCalls();
                server->SendPacket(ServerChannel::Field, restored(g_pMyGear->Pilot().ClientIndex()));
                return;
            default:
                // The refusals travel on two connections and may arrive in either order, so the
                // checks wait until both are there.
                if (Bodies(T_FC_BATTLE_REJECT_REQUEST_P2P_PK).empty()) return;
                for (const auto& packet : server->Received(ServerChannel::IM))
                    if (packet.size() >= 2 && (packet[0] | (packet[1] << 8)) == 0xD0FF)
                        voiceRefusal.assign(packet.begin() + 2, packet.end());
                if (voiceRefusal.empty()) return;
                // Nothing was taken since phase 0, so these are all the window calls the restore
                // caused.
                for (const FACE_CALL& call : TakeFaceCalls()) calls.push_back(call.name);
                EXPECT_EQ(gameBoxes.CountBoxes(), 0u);
                EXPECT_EQ(app.GetHandlers().Voice().GetVoiceCallState(), 0);
                EXPECT_EQ(app.GetHandlers().Voice().IsVoiceCaller(), 0);
                Close(app);
            }
        });
    EXPECT_EQ(Bodies(T_FC_BATTLE_REJECT_REQUEST_P2P_PK), (std::vector<std::vector<uint8_t>>{{0x50, 0x01}}));
    const uint32_t callId = 0;
    std::vector<uint8_t> expected = {0x04, 0x10, 0, 0};
    // The refusal ends with the 4-byte call id, here 0, which makes 8 bytes in all.
    expected.insert(expected.end(), reinterpret_cast<const uint8_t*>(&callId), reinterpret_cast<const uint8_t*>(&callId) + 4);
    EXPECT_EQ(voiceRefusal, expected);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "ITradeWindow::SendRejectTrade"), 1);
}

// Creating the formation is the first of two steps. Only when the server confirms it does the
// client ask the master chosen in the mission window for help, so the test sends the confirmation
// and waits for that request.
TEST_F(FieldFlows, AMissionHelpFormationAsksForTheChosenMasterOnceCreated)
{
    CFakeWindows windows;
    CMessageBoxManager gameBoxes;
    windows.hud.messageBoxesFace = &gameBoxes;
    SetFaceAnswer("IChatWindow::GetTradeAcceptance", 1);
    SetFaceAnswer("IFormationCreateWindow::IsMissionHelp", true);
    // The selected master 0x0708 must come back in the request as the bytes 08 07 00 00, low byte
    // first.
    SetFaceAnswer("IMissionWindow::GetMasterSelection", int32_t{0x0708});
    bool created = false;
    std::vector<std::string> calls;
    RunInField(
        [&](CTestApplication& app)
        {
            if (!created)
            {
                // Drops the calls made on the way into the field, so that the count below covers
                // only what the confirmation caused.
                TakeFaceCalls();
                server->SendPacket(ServerChannel::Field, Message(T_FC_PARTY_CREATE_OK, {1, 0, 0, 0, 0, 0, 0, 0}));
                created = true;
                return;
            }
            if (Bodies(T_FC_QUEST_REQUEST_MISSIONMASTER_HELP).empty()) return;
            // Takes the calls with their arguments, because the check needs SetFormationState with
            // 0 and not just any call of that name.
            calls = TakeFaceCallTexts();
            Close(app);
        });
    EXPECT_EQ(Bodies(T_FC_QUEST_REQUEST_MISSIONMASTER_HELP), (std::vector<std::vector<uint8_t>>{{0x08, 0x07, 0, 0}}));
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "IFormationCreateWindow::SetFormationState(0)"), 1);
}

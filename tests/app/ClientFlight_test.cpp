// The running client in flight: the movement report every 200 ms and its timer fallback, the
// batched requests, the operators' statistics and the closing sequence.
#include "ClientServerFixture.h"

#include "app/PlayerRequests.h"
#include "data/InfoRequests.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "windows/hud/FadingImageOverlay.h"
#include "world/Scene.h"

// The callback runs 21 times, as the close comes when the count passes 20, and moves the clock 200
// ms each time. The accepted 17 to 21 reports leave room for a few frames at the start and end
// that send none.
TEST_F(ClientAgainstServer, FlyingReportsTheMoveEveryTwoHundredMilliseconds)
{
    int frames = 0;
    Run(
        [&](CTestApplication& app)
        {
            if (frames == 0)
            {
                StartFlying(app);
                g_pScene->m_bMapReady = TRUE;
            }
            if (++frames > 20) Close(app);
            orv::AdvanceClock(200);
        });
    // Waiting until the server has seen the close makes sure that the reports sent before it have
    // arrived and can be counted.
    ASSERT_TRUE(server->WaitForLog("field: closed by client", 3000));
    const auto moves = Bodies(T_FC_MOVE);
    EXPECT_GE(moves.size(), 17u);
    EXPECT_LE(moves.size(), 21u);
    for (const auto& body : moves)
    {
        // The size is asserted before the fields are read in sequence. The reads below use 18 of
        // the 24 bytes; the last six are not checked.
        ASSERT_EQ(body.size(), 24u);
        orv::ByteReader reader(body.data(), body.size());
        EXPECT_EQ(reader.read<uint16_t>(), 0x0102);
        const uint16_t covered = reader.read<uint16_t>();
        // The time covered is above 200 ms here, while the timer's fallback in the next test gives
        // exactly 200. The two paths can be told apart by this field.
        EXPECT_GT(covered, 200);
        EXPECT_LE(covered, 400);
        reader.skip(2);
        EXPECT_EQ(reader.read<int16_t>(), 100);
        EXPECT_EQ(reader.read<int16_t>(), 20);
        EXPECT_EQ(reader.read<int16_t>(), -30);
        EXPECT_EQ(reader.read<int16_t>(), 0);
        EXPECT_EQ(reader.read<int16_t>(), 0);
        EXPECT_EQ(reader.read<int16_t>(), 1000);
    }
}

TEST_F(ClientAgainstServer, StalledFramesStillReportTheMoveThroughTimer1252)
{
    int frames = 0;
    Run(
        [&](CTestApplication& app)
        {
            if (frames == 0) StartFlying(app); // no map: only the fallback reports
            // Seven callbacks of 1.5 s each, far beyond the reporting interval, so the reports
            // have to come from the timer.
            if (++frames > 6) Close(app);
            orv::AdvanceClock(1500);
        });
    ASSERT_TRUE(server->WaitForLog("field: closed by client", 3000));
    const auto moves = Bodies(T_FC_MOVE);
    EXPECT_GE(moves.size(), 5u);
    // The covered time sits in bytes 2 and 3, low byte first: 200 arrives as 200 and 0.
    for (const auto& body : moves) EXPECT_EQ(body[2] | (body[3] << 8), 200) << "the fallback covers 200 ms";
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ClientAgainstServer, PendingRequestsLeaveInFullBuffers)
{
    int frames = 0;
    Run(
        [&](CTestApplication& app)
        {
            if (frames == 0)
            {
                StartFlying(app);
                // 400 requests of 4 bytes make 1600 bytes, too many for one buffer: 373 go in the
                // first (1492 bytes) and 27 in the second. The 300 item requests split likewise
                // into 248 and 52, since a 249th would bring 1488 bytes to 1494.
                for (uint16_t i = 0; i < 400; ++i) app.GetPendingPlayerRequests().OtherInfo.push_back(i);
                app.GetPendingPlayerRequests().MoveTargets.push_back(9);
                for (int32_t i = 0; i < 300; ++i) app.GetPendingInfoRequests().Items.push_back(7000000 + i);
            }
            if (++frames > 4) Close(app);
            orv::AdvanceClock(200);
        });
    ASSERT_TRUE(server->WaitForLog("field: closed by client", 3000));
    std::vector<std::pair<uint16_t, size_t>> packets;
    // The type is in the first two bytes, low byte first. The login is left out because it
    // precedes the requests under test; any other unexpected packet makes the comparison fail, as
    // does a changed order.
    for (const auto& packet : server->Received(ServerChannel::Field))
        if (const uint16_t type = static_cast<uint16_t>(packet[0] | (packet[1] << 8)); type != T_FC_CONNECT_LOGIN)
            packets.emplace_back(type, packet.size());
    const std::vector<std::pair<uint16_t, size_t>> expected = {
        {T_FC_CHARACTER_GET_OTHER_INFO, 1492}, // 373 requests of 4 bytes
        {T_FC_CHARACTER_GET_OTHER_INFO, 27 * 4}, {T_FC_MOVE_TARGET, 4},
        {T_FC_INFO_GET_ITEM_INFO, 1488}, // 248 requests of 6 bytes
        {T_FC_INFO_GET_ITEM_INFO, 52 * 6},
    };
    EXPECT_EQ(packets, expected);
}

TEST_F(ClientAgainstServer, OperatorsAskBothServersForStatisticsInFlight)
{
    for (uint16_t accountType : {0x0100, 0x0070})
    {
        // Each account type gets a fresh server and login, so the second count does not include
        // the requests of the first.
        StartServer();
        connected = false;
        int frames = 0;
        Run(
            [&](CTestApplication& app)
            {
                if (frames == 0)
                {
                    StartFlying(app);
                    g_pMyGear->Pilot().Record().Race = static_cast<uint16_t>(accountType);
                }
                if (++frames > 130) Close(app); // 26 s of flight
                orv::AdvanceClock(200);
            });
        ASSERT_TRUE(server->WaitForLog("field: closed by client", 3000));
        ASSERT_TRUE(server->WaitForLog("im: closed by client", 3000));
        // In 26 s the requests fall at 10 s and 25 s; the third would be due at 40 s. The second
        // account type must send none.
        const int expected = accountType == 0x0100 ? 2 : 0; // after 10 s, then every 15 s
        EXPECT_EQ(Count("field: T_FC_ADMIN_GET_SERVER_STAT"), expected) << accountType;
        EXPECT_EQ(Count("im: T_IC_ADMIN_GET_SERVER_STAT"), expected) << accountType;
    }
}

TEST_F(ClientAgainstServer, FinaleRunsTheClosingSequenceAndThenCloses)
{
    std::vector<int> states;
    int overlayKind = 0;
    Run(
        [&](CTestApplication& app)
        {
            // The list is empty only in the first callback. Freezing the clock there leaves
            // AdvanceClock as the sole source of time, so the fade does not depend on the
            // machine's speed.
            if (states.empty())
            {
                orv::FreezeClock(true);
                app.ChangeGameState(GAME_STATE_FINALE);
            }
            // Stores a state only when it differs from the last, which reduces thousands of frames
            // to the three transitions.
            if (states.empty() || states.back() != app.GetGameState()) states.push_back(app.GetGameState());
            if (app.GetGameState() == GAME_STATE_QUIT && app.GetFadingOverlay())
                overlayKind = app.GetFadingOverlay()->GetKind();
            // Frames of 0.1 s, the longest the closing picture's fade counts: 1 s to appear, the
            // 247 s hold and 1 s to disappear take about 2490 of them.
            orv::AdvanceClock(100);
        });
    EXPECT_FALSE(timedOut);
    EXPECT_EQ(states, (std::vector<int>{GAME_STATE_FINALE, GAME_STATE_QUIT, GAME_STATE_CLOSE}));
    EXPECT_EQ(overlayKind, 3);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ClientAgainstServer, BusyCraftReportsOnlyWhileTheBattleCooldownLasts)
{
    int frames = 0;
    Run(
        [&](CTestApplication& app)
        {
            if (frames == 0)
            {
                StartFlying(app);
                g_pScene->m_bMapReady = TRUE;
                g_pMyGear->SetUnitState(1); // not a state that reports by itself
                g_fBattleCooldown = 0.5f;    // three reports: 0.5, 0.3 and 0.1 are above 0
            }
            if (++frames > 20) Close(app);
            orv::AdvanceClock(200);
        });
    ASSERT_TRUE(server->WaitForLog("field: closed by client", 3000));
    EXPECT_EQ(Bodies(T_FC_MOVE).size(), 3u);
    // The last report takes the cooldown from 0.1 to about -0.1, and it is not clamped at zero.
    // The global is then reset so that later tests do not inherit it.
    EXPECT_LT(g_fBattleCooldown, 0.0f);
    g_fBattleCooldown = 0.0f;
}

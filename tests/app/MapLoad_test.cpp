// The map-loading job: the map list lookup with its fatal message, the worker's map change on a
// thread of its own, the field messages held back while it runs, and the device release that
// waits for it.
#include "ClientServerFixture.h"
#include "ClientStepsFixture.h"

#include "app/ResourceStrings.h"
#include "engine/MapList.h"
#include "engine/MapLoadThread.h"
#include "engine/Scene.h"
#include "mapwriter/MapListWriter.h"
#include "net/MessageTypes.h"
#include "net/WinSocket.h"
#include "handlers/HandlerCalls.h"
#include "platform/DebugOut.h"

#include <atomic>
#include <fstream>
#include <mutex>
#include <thread>

namespace
{
constexpr uint16_t kMap = 2001;

std::string MapListPath(const ClientEnvironment& environment)
{
    return environment.Dir() + "/Res-Map/ms.wok";
}

// Debug lines, which the worker may write too.
class DebugLines
{
public:
    DebugLines()
    {
        orv::SetDebugLineHook(
            [this](std::string_view line)
            {
                std::lock_guard lock(m_Mutex);
                m_Lines.emplace_back(line);
            });
    }
    ~DebugLines() { orv::SetDebugLineHook({}); }
    // The lines that contain `part`, in order.
    std::vector<std::string> With(std::string_view part)
    {
        std::lock_guard lock(m_Mutex);
        std::vector<std::string> found;
        for (const std::string& line : m_Lines)
            if (line.find(part) != std::string::npos) found.push_back(line);
        return found;
    }

private:
    std::mutex m_Mutex;
    std::vector<std::string> m_Lines;
};

std::vector<uint8_t> Message(uint16_t type, std::vector<uint8_t> body)
{
    body.insert(body.begin(), {static_cast<uint8_t>(type), static_cast<uint8_t>(type >> 8)});
    return body;
}

// The handlers the dispatcher called so far, in order, gathered across frames.
class HandledMessages
{
public:
    HandledMessages() { TakeHandlerCalls(); }
    const std::vector<std::string>& Names()
    {
        for (const HANDLER_CALL& call : TakeHandlerCalls()) m_Names.push_back(call.handler);
        return m_Names;
    }

private:
    std::vector<std::string> m_Names;
};

void WaitUntilStopped(CClientApplication& app)
{
    while (app.GetMapLoadThread()->IsRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}
} // namespace

TEST(MapListLookup, EveryFailureButAnEmptyPathStoresTheMapLoadFatalMessage)
{
    ClientEnvironment environment;
    DebugLines lines;
    const struct
    {
        const char* name;
        std::vector<uint8_t> file; // empty: no file
        MAP_LIST_LOOKUP result;
        const char* line;
    } cases[] = {
        {"found", BuildMapList({MakeMapListRecord(kMap, 90, 60, 5.0f)}), MAP_LIST_LOOKUP::FOUND, nullptr},
        {"missing", {}, MAP_LIST_LOOKUP::UNREADABLE, "ms.wok cannot be read"},
        {"not listed", BuildMapList({MakeMapListRecord(2002, 9, 9, 0.0f)}), MAP_LIST_LOOKUP::NOT_FOUND,
         nullptr},
        {"short", BuildMapList({MakeMapListRecord(kMap, 9, 9, 0.0f)}, 2), MAP_LIST_LOOKUP::MALFORMED,
         "ms.wok is shorter than its record count"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(MapListPath(environment));
        if (!c.file.empty())
        {
            std::filesystem::create_directories(environment.Dir() + "/Res-Map");
            std::ofstream(MapListPath(environment), std::ios::binary)
                .write(reinterpret_cast<const char*>(c.file.data()),
                       static_cast<std::streamsize>(c.file.size()));
        }
        CClientApplication app;
        MAP_LIST_RECORD record{};
        EXPECT_EQ(LoadMapListRecord(kMap, record), c.result);
        if (c.result == MAP_LIST_LOOKUP::FOUND)
        {
            EXPECT_FALSE(app.HasFatalMessage());
            EXPECT_EQ(record.Width, 90);
        }
        else
        {
            EXPECT_STREQ(app.GetFatalMessage(), MAP_LOAD_FAILED_TEXT);
        }
        if (c.line)
        {
            EXPECT_EQ(lines.With(c.line).size(), 1u);
        }
    }
}

// A second map change that arrives while a map loads is one of these held messages.
TEST_F(ClientAgainstServer, FieldMessagesWaitForTheMapLoadAndAreReadInArrivalOrderAtItsEnd)
{
    ASSERT_TRUE(WriteMapList(MapListPath(environment), {MakeMapListRecord(kMap, 100, 50, 3.0f)}));
    HandledMessages handled;
    int phase = 0;
    bool locked = false;
    Clock::time_point heldSince;
    uint32_t serverTime = 0;
    Run(
        [&](CTestApplication& app)
        {
            CWinSocket* socket = g_pFieldSocketManager->GetSocketForMessage(WM_FIELD_SOCKET_NOTIFY);
            if (phase == 0)
            {
                g_pMyGear->m_Character.MapIndex = kMap;
                // The worker stops at the terrain swap while the frame holds the application lock.
                app.GetLock().lock();
                locked = true;
                app.StartMapLoad();
                heldSince = Clock::now();
                server->SendPacket(ServerChannel::Field, Message(T_FC_MONSTER_HIDE, {1, 0}));
                std::vector<uint8_t> second = Message(T_FC_MONSTER_SHOW, {2, 0});
                const std::vector<uint8_t> third = Message(T_FC_CONNECT_SYNC_TIME, {1, 2, 3, 4});
                second.insert(second.end(), third.begin(), third.end());
                server->SendPacket(ServerChannel::Field, second);
                phase = 1;
            }
            else if (phase == 1)
            {
                // Both packets notified, and the dispatcher cleared the flag each time unread.
                const bool held = socket->GetReceiveQueueSize() == 3 && !socket->IsNotifyPosted();
                if (!held && Clock::now() - heldSince < std::chrono::seconds(3)) return;
                EXPECT_TRUE(held);
                EXPECT_EQ(app.GetMapLoadThread()->IsRunning(), 1);
                EXPECT_TRUE(handled.Names().empty());
                EXPECT_EQ(app.GetGameState(), GAME_STATE_LOADING);
                app.GetLock().unlock();
                locked = false;
                phase = 2;
            }
            else if ((handled.Names().size() == 2 && (serverTime = g_pScene->m_dwClockSeconds) != 0) ||
                     Clock::now() - heldSince > std::chrono::seconds(6))
            {
                Close(app);
            }
        });
    if (locked) ADD_FAILURE() << "the lock was left held";
    ASSERT_FALSE(timedOut);
    EXPECT_EQ(handled.Names(), (std::vector<std::string>{"FieldSocketMonsterHide", "FieldSocketMonsterShow"}));
    // The time report behind them was read too: the scene keeps the server's time.
    EXPECT_EQ(serverTime, 0x04030201u);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ClientAgainstServer, AMapMissingFromTheListEndsTheClientWithTheMapError)
{
    DebugLines lines;
    bool started = false;
    Run(
        [&](CTestApplication& app)
        {
            if (started) return;
            started = true;
            g_pMyGear->m_Character.MapIndex = kMap;
            app.StartMapLoad();
        });
    ASSERT_FALSE(timedOut);
    // The map list's own message is replaced by the worker's map error; the last one is shown.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], GetResourceErrorText(0));
    EXPECT_EQ(lines.With("ms.wok cannot be read").size(), 1u);
}

TEST_F(ClientSteps, TheWorkerChangesTheMapOnItsOwnThreadAndTheDeviceReleaseWaitsForIt)
{
    ASSERT_TRUE(WriteMapList(MapListPath(environment),
                             {MakeMapListRecord(100, 64, 64, 0.0f), MakeMapListRecord(kMap, 100, 50, 3.0f)}));
    RunSteps({
        [](CTestApplication& app)
        {
            g_pMyGear->m_Character.MapIndex = kMap;
            // Another thread holds the application lock as the frame render would.
            std::atomic<bool> held{false}, released{false};
            std::thread holder(
                [&]
                {
                    std::lock_guard lock(app.GetLock());
                    held = true;
                    std::this_thread::sleep_for(std::chrono::milliseconds(200));
                    released = true;
                });
            while (!held) std::this_thread::yield();
            app.StartMapLoad();
            ASSERT_NE(app.GetMapLoadThread(), nullptr);
            app.InvalidateDeviceObjects();
            EXPECT_TRUE(released);
            EXPECT_EQ(app.GetMapLoadThread()->IsRunning(), 0);
            holder.join();
            EXPECT_EQ(app.RestoreDeviceObjects(), S_OK);

            EXPECT_EQ(g_pScene->m_nMapChanges, 1);
            EXPECT_NE(g_pScene->m_MapChangeThread, std::this_thread::get_id());
            ASSERT_NE(g_pScene->m_pTerrain, nullptr);
            EXPECT_EQ(g_pTerrainMap, g_pScene->m_pTerrain.get());
            EXPECT_EQ(g_pScene->m_pTerrain->m_MapRecord.Width, 100);
            EXPECT_EQ(g_pScene->m_nMapKind, 3);
            // With the map in and no field server, the loading screen would end the client.
            app.ChangeGameState(GAME_STATE_SELECT);
        },
        [](CTestApplication& app)
        {
            // The next map change replaces the finished job and the terrain.
            g_pMyGear->m_Character.MapIndex = 100;
            app.StartMapLoad();
            WaitUntilStopped(app);
            EXPECT_EQ(g_pScene->m_nMapChanges, 2);
            EXPECT_EQ(g_pScene->m_pTerrain->m_MapRecord.Width, 64);
            EXPECT_EQ(g_pScene->m_nMapKind, 0);
        },
    });
}

TEST_F(ClientAgainstServer, ArenaMessagesHeldDuringTheMapLoadAreReadAtItsEndToo)
{
    ASSERT_TRUE(WriteMapList(MapListPath(environment), {MakeMapListRecord(kMap, 100, 50, 3.0f)}));
    HandledMessages handled;
    int phase = 0;
    Clock::time_point since;
    Run(
        [&](CTestApplication& app)
        {
            CWinSocket* arena = g_pFieldSocketManager->GetArenaSocket();
            if (phase == 0)
            {
                int already = 0;
                ASSERT_EQ(g_pFieldSocketManager->ConnectArena("127.0.0.1", server->FieldPort(), already), 1);
                since = Clock::now();
                phase = 1;
            }
            else if (phase == 1)
            {
                if (!g_pFieldSocketManager->IsArenaConnected() ||
                    server->ConnectionCount(ServerChannel::Field) < 2)
                    return;
                g_pMyGear->m_Character.MapIndex = kMap;
                app.GetLock().lock();
                app.StartMapLoad();
                server->SendPacket(ServerChannel::Field, Message(T_FC_MONSTER_HIDE, {5, 0}));
                phase = 2;
            }
            else if (phase == 2)
            {
                const bool held = arena->GetReceiveQueueSize() == 1 && !arena->IsNotifyPosted();
                if (!held && Clock::now() - since < std::chrono::seconds(3)) return;
                EXPECT_TRUE(held);
                app.GetLock().unlock();
                phase = 3;
            }
            else if (!handled.Names().empty() || Clock::now() - since > std::chrono::seconds(6))
            {
                Close(app);
            }
        });
    ASSERT_FALSE(timedOut);
    EXPECT_EQ(handled.Names(), std::vector<std::string>{"FieldSocketMonsterHide"});
}

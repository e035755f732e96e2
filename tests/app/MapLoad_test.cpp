// The map-loading job: the map list lookup with its fatal message, the worker's map change on a
// thread of its own, the field messages held back while it runs, the device release that waits
// for it, and a map whose ground fails entered without it.
#include "ClientServerFixture.h"
#include "ClientStepsFixture.h"
#include "DispatchProbe.h"

#include "data/ResourceStrings.h"
#include "engine/MapList.h"
#include "faces/EngineServices.h"
#include "engine/MapLoadThread.h"
#include "engine/MapObject.h"
#include "engine/ObjectModelMap.h"
#include "handlers/GameStartHandlers.h"
#include "handlers/ServerHandlers.h"
#include "mapwriter/MapFilesWriter.h"
#include "mapwriter/MapListWriter.h"
#include "mapwriter/TerrainDataWriter.h"
#include "net/MessageTypes.h"
#include "net/WinSocket.h"
#include "orvpack/ArchiveWriter.h"
#include "platform/DebugOut.h"
#include "support/SceneNodes.h"
#include "world/Scene.h"

#include <atomic>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

namespace
{
constexpr uint16_t kMap = 2001;

std::string MapListPath(const ClientEnvironment& environment)
{
    return environment.Dir() + "/Res-Map/ms.wok";
}

// The map list with these maps, and a flat terrain for each holding its objects, so that the map
// change builds it; every object's model is a box, and omd.tex lists them per map.
void WriteMaps(const ClientEnvironment& environment, const std::vector<MAP_LIST_RECORD>& maps,
               const std::map<int, std::vector<MAP_OBJECT_RECORD>>& objects = {})
{
    ASSERT_TRUE(WriteMapList(MapListPath(environment), maps));
    std::map<int, OBJECT_MODEL_ENTRY> lists;
    std::string error;
    for (const MAP_LIST_RECORD& map : maps)
    {
        MAP_FILES files;
        files.MapNumber = std::atoi(map.MapNumberText);
        files.Width = map.Width;
        files.Depth = map.Depth;
        files.Terrain = MakeTerrainData(map.Width, map.Depth, [](float, float) { return 0.0f; });
        if (objects.count(files.MapNumber)) files.Terrain.Objects = objects.at(files.MapNumber);
        for (const MAP_OBJECT_RECORD& object : files.Terrain.Objects)
        {
            lists[files.MapNumber].Objects.push_back(object.ObjectNum);
            ASSERT_TRUE(WriteBoxModel(environment.Dir() + "/Res-Obj", object.ObjectNum,
                                      BuildBoxModelText(-10, 0, -10, 10, 20, 10), error))
                << error;
        }
        ASSERT_TRUE(WriteMapFiles(environment.Dir() + "/Res-Map", files, error)) << error;
    }
    ASSERT_TRUE(WriteObjectModelLists(environment.Dir() + "/Res-Map/omd.tex", lists, error)) << error;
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
    WriteMaps(environment, {MakeMapListRecord(kMap, 100, 50, 3.0f)});
    HandledProbes handled;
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
                g_pMyGear->Pilot().Record().MapIndex = kMap;
                // The worker stops at the terrain swap while the frame holds the application lock.
                app.GetLock().lock();
                locked = true;
                app.StartMapLoad();
                heldSince = Clock::now();
                server->SendPacket(ServerChannel::Field, ProbeMessage(1));
                std::vector<uint8_t> second = ProbeMessage(2);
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
                EXPECT_TRUE(handled.Marks().empty());
                EXPECT_EQ(app.GetGameState(), GAME_STATE_LOADING);
                app.GetLock().unlock();
                locked = false;
                phase = 2;
            }
            else if ((handled.Marks().size() == 2 && (serverTime = g_pScene->m_dwClockSeconds) != 0) ||
                     Clock::now() - heldSince > std::chrono::seconds(6))
            {
                Close(app);
            }
        });
    if (locked) ADD_FAILURE() << "the lock was left held";
    ASSERT_FALSE(timedOut);
    EXPECT_EQ(handled.Marks(), (std::vector<int>{1, 2}));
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
            g_pMyGear->Pilot().Record().MapIndex = kMap;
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
    WriteMaps(environment, {MakeMapListRecord(100, 64, 64, 0.0f), MakeMapListRecord(kMap, 100, 50, 3.0f)});
    RunSteps({
        [](CTestApplication& app)
        {
            g_pMyGear->Pilot().Record().MapIndex = kMap;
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

            ASSERT_NE(g_pScene->m_pTerrain, nullptr);
            EXPECT_TRUE(g_pScene->IsMapReady());
            EXPECT_EQ(g_pScene->m_nGridX, 34); // 100 tiles in cells of 3, rounded up
            EXPECT_EQ(g_pScene->m_nGridZ, 17);
            EXPECT_EQ(g_pTerrainMap, g_pScene->m_pTerrain.get());
            EXPECT_EQ(g_pScene->m_pTerrain->m_MapRecord.Width, 100);
            EXPECT_EQ(g_pScene->m_nMapKind, 3);
            // With the map in and no field server, the loading screen would end the client.
            app.ChangeGameState(GAME_STATE_SELECT);
        },
        [](CTestApplication& app)
        {
            // The next map change replaces the finished job and the terrain.
            g_pMyGear->Pilot().Record().MapIndex = 100;
            app.StartMapLoad();
            WaitUntilStopped(app);
            ASSERT_NE(g_pScene->m_pTerrain, nullptr);
            EXPECT_EQ(g_pScene->m_pTerrain->m_MapRecord.Width, 64);
            EXPECT_EQ(g_pScene->m_nMapKind, 0);
        },
    });
}

TEST_F(ClientSteps, TheMapChangeFilesTheMapsObjectsAndTheNextChangeReleasesThem)
{
    // The sample's static data knows the buildings 3000100 (kind 2), 3000200 (kind 1) and the
    // plain object 1000 (kind 0).
    WriteMaps(environment, {MakeMapListRecord(kMap, 64, 64, 0.0f), MakeMapListRecord(100, 64, 64, 0.0f)},
              {{kMap,
                {MakeMapObjectRecord(3000100, 100, 100), MakeMapObjectRecord(3000200, 900, 900),
                 MakeMapObjectRecord(1000, 700, 100)}},
               {100, {MakeMapObjectRecord(1000, 100, 100)}}});
    RunSteps({
        [](CTestApplication& app)
        {
            g_pMyGear->Pilot().Record().MapIndex = kMap;
            app.StartMapLoad();
            WaitUntilStopped(app);
            ASSERT_NE(g_pScene->m_pTerrain, nullptr);
            const CTerrainMap& terrain = *g_pScene->m_pTerrain;
            EXPECT_EQ(CountChildren(terrain.m_pWideObjects.get()), 2);
            EXPECT_EQ(CountChildren(terrain.GetBlock(1, 0)), 1);
            // The first map's preparation loaded the listed models before the objects asked.
            EXPECT_EQ(g_pScene->m_pObjectModelMap->m_mapModels.size(), 3u);
            EXPECT_EQ(g_pScene->m_nGridX, 22);
            g_pMyGear->SetPosition(D3DXVECTOR3(120, 0, 120));
            g_pScene->CollectNearbyObjects();
            EXPECT_FALSE(g_pScene->m_Candidates.empty());
        },
        [](CTestApplication& app)
        {
            g_pMyGear->Pilot().Record().MapIndex = 100;
            app.StartMapLoad();
            WaitUntilStopped(app);
            ASSERT_NE(g_pScene->m_pTerrain, nullptr);
            // The first map's objects are gone with its terrain, and no list names them.
            EXPECT_TRUE(g_pScene->m_Candidates.empty());
            EXPECT_TRUE(g_pScene->m_NearObjects.empty());
            EXPECT_EQ(CountChildren(g_pScene->m_pTerrain->m_pWideObjects.get()), 0);
            EXPECT_EQ(CountChildren(g_pScene->m_pTerrain->GetBlock(0, 0)), 1);
        },
    });
}

TEST_F(ClientAgainstServer, AMapWhoseGroundCannotBeBuiltIsEnteredWithoutIt)
{
    constexpr uint16_t kField = 3001;
    WriteMaps(environment, {MakeMapListRecord(kField, 64, 64, 0.0f)});
    // A detail texture no reader decodes fails the ground without ending the client.
    std::string error;
    ASSERT_TRUE(orvpack::WriteArchive(environment.Dir() + "/Res-Map/3001.tex", {{"3001d", {1, 2, 3}}}, {}, error))
        << error;
    bool started = false;
    Clock::time_point since;
    int state = 0;
    bool terrain = true;
    Run(
        [&](CTestApplication& app)
        {
            if (!started)
            {
                started = true;
                const int16_t place[3] = {100, 50, 100};
                app.GetHandlers().GameStart().PrepareFieldEntry(place, 0, 1);
                g_pMyGear->Pilot().Record().MapIndex = kField;
                app.StartMapLoad();
                since = Clock::now();
                return;
            }
            state = app.GetGameState();
            if (state == GAME_STATE_LOADING && Clock::now() - since < std::chrono::seconds(6)) return;
            terrain = g_pScene->m_pTerrain != nullptr;
            Close(app);
        });
    ASSERT_FALSE(timedOut);
    EXPECT_EQ(state, GAME_STATE_FIELD) << "the pilot is not left on the loading screen";
    EXPECT_FALSE(terrain);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ClientAgainstServer, ArenaMessagesHeldDuringTheMapLoadAreReadAtItsEndToo)
{
    WriteMaps(environment, {MakeMapListRecord(kMap, 100, 50, 3.0f)});
    HandledProbes handled;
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
                g_pMyGear->Pilot().Record().MapIndex = kMap;
                app.GetLock().lock();
                app.StartMapLoad();
                server->SendPacket(ServerChannel::Field, ProbeMessage(5));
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
            else if (!handled.Marks().empty() || Clock::now() - since > std::chrono::seconds(6))
            {
                Close(app);
            }
        });
    ASSERT_FALSE(timedOut);
    EXPECT_EQ(handled.Marks(), std::vector<int>{5});
}

// The map just loaded decides between the city and the field, not the way the pilot came: a game
// start on foot or in the craft on a city map lands it there, asks for the city's buildings and
// reports the landing; on another map the craft flies in.
TEST_F(ClientAgainstServer, AGameStartOnACityMapEntersTheCityOnFootOrInTheCraft)
{
    constexpr uint16_t kCity = 2003, kField = 3001;
    WriteMaps(environment, {MakeMapListRecord(kCity, 64, 64, 0.0f), MakeMapListRecord(kField, 64, 64, 0.0f)});
    const struct
    {
        uint16_t map;
        uint8_t onFoot;
        int state;
        size_t cityRequests; // the building list and the landing report, each
    } cases[] = {{kCity, 1, GAME_STATE_CITY, 1}, {kCity, 0, GAME_STATE_CITY, 1}, {kField, 0, GAME_STATE_FIELD, 0}};
    struct SEEN
    {
        int state = 0;
        BOOL cityMode = FALSE;
        size_t buildingLists = 0, landings = 0;
    };
    std::vector<SEEN> seen;
    size_t next = 0;
    bool waiting = false;
    Clock::time_point since;
    Run(
        [&](CTestApplication& app)
        {
            const auto count = [&](uint16_t type) { return Bodies(type).size(); };
            if (waiting)
            {
                const bool entered = !app.GetHandlers().GameStart().IsEntryPending() && g_pScene->IsMapReady() &&
                                     (app.GetGameState() == GAME_STATE_CITY || app.GetGameState() == GAME_STATE_FIELD);
                if (!entered && Clock::now() - since < std::chrono::seconds(20)) return;
                // The requests sent by the map-loaded step reach the server a moment later.
                if (count(T_FC_MOVE_LANDING_DONE) < seen.back().landings + cases[next - 1].cityRequests &&
                    Clock::now() - since < std::chrono::seconds(20))
                    return;
                seen.back().state = app.GetGameState();
                seen.back().cityMode = app.IsCityMode();
                seen.back().buildingLists = count(T_FC_CITY_GET_BUILDING_LIST) - seen.back().buildingLists;
                seen.back().landings = count(T_FC_MOVE_LANDING_DONE) - seen.back().landings;
                waiting = false;
                app.GetHandlers().Requests().ClearRequestLock();
                return;
            }
            if (next == std::size(cases))
            {
                Close(app);
                return;
            }
            std::vector<uint8_t> body(128, 0);
            body[24] = cases[next].onFoot;
            const int16_t place[3] = {2400, 19, 2400};
            std::memcpy(&body[26], place, sizeof(place));
            std::memcpy(&body[100], &cases[next].map, sizeof(uint16_t));
            seen.push_back({0, FALSE, count(T_FC_CITY_GET_BUILDING_LIST), count(T_FC_MOVE_LANDING_DONE)});
            server->SendPacket(ServerChannel::Field, Message(T_FC_CHARACTER_GAMESTART_OK, body));
            ++next;
            waiting = true;
            since = Clock::now();
        });
    ASSERT_FALSE(timedOut);
    ASSERT_EQ(seen.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(testing::Message() << "map " << cases[i].map << ", on foot " << int(cases[i].onFoot));
        EXPECT_EQ(seen[i].state, cases[i].state);
        EXPECT_EQ(seen[i].cityMode, cases[i].onFoot ? TRUE : FALSE);
        EXPECT_EQ(seen[i].buildingLists, cases[i].cityRequests);
        EXPECT_EQ(seen[i].landings, cases[i].cityRequests);
    }
    EXPECT_TRUE(boxes.empty());
}

// The application keeps its own copy of the terrain's special-map flag, which the windows read to
// refuse what maps 1001 and 1002 forbid: each map load sets it.
TEST_F(ClientSteps, EachMapLoadSetsTheApplicationsSpecialMapFlagTheWindowsRead)
{
    WriteMaps(environment, {MakeMapListRecord(1001, 64, 64, 0.0f), MakeMapListRecord(3001, 64, 64, 0.0f)});
    RunSteps({
        [](CTestApplication& app)
        {
            for (const auto& [map, special] : {std::pair{1001, 1}, std::pair{3001, 0}, std::pair{1001, 1}})
            {
                g_pMyGear->Pilot().Record().MapIndex = static_cast<uint16_t>(map);
                app.StartMapLoad();
                WaitUntilStopped(app);
                ASSERT_NE(g_pScene->m_pTerrain, nullptr) << map;
                EXPECT_EQ(GetAppSpecialMap(), special) << map;
            }
            app.ChangeGameState(GAME_STATE_SELECT);
        },
    });
}

#pragma once
// The own craft inside a created client, with maps of its own in the static-data cache, a
// generated terrain when a test asks for one, the in-game main window, and the field and IM
// messages the craft sends going to the scripted test server.

#include "app/ClientTestSupport.h"

#include "data/Item.h"
#include "engine/MapObject.h"
#include "engine/ObjectModelMap.h"
#include "world/Scene.h"
#include "engine/TerrainMap.h"
#include "mapwriter/MapListWriter.h"
#include "mapwriter/TerrainDataWriter.h"
#include "net/FieldSocketManager.h"
#include "net/IMSocketManager.h"
#include "omiwriter/OmiWriter.h"
#include "platform/Messages.h"
#include "support/MapObjectFixtures.h"
#include "support/SocketWindow.h"
#include "support/TestServerConnect.h"
#include "ui/MessageList.h"
#include "testserver/TestServer.h"
#include "support/WorldEffects.h"
#include "support/FakeWindows.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/SocialWindows.h"
#include "windows/social/ChatWindow.h"
#include "windows/social/FriendListWindow.h"
#include "interface/MessageBoxManager.h"
#include "world/MyGear.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

// Maps of the tests: the special flag set (terrain ground, shadows), both flags clear, and the
// information flag set too.
constexpr uint16_t kGroundMap = 3001;
constexpr uint16_t kWaterMap = 3002;
constexpr uint16_t kInfoMap = 3003;
constexpr uint16_t kEventMap = 3004; // its kind word at offset 46 marks an event map
constexpr uint8_t kOrdinaryMapKind = 3;
// Solid map objects of the tests: cubes of these half sizes about their position.
struct TEST_CUBE
{
    int32_t Number;
    float Half;
};
constexpr TEST_CUBE kTestCubes[] = {{3100100, 10.0f}, {3100200, 30.0f}, {3100300, 180.0f}};

class CCraftTestApp : public CTestApplication
{
public:
    void SetElapsed(float seconds) { m_fElapsedTime = seconds; }
    void SetDepthBiasWord(int word) { m_nDepthBias = word; }
};

inline COmiWriter BuildCraftOmi()
{
    MAP_INFO ground = MakeMapInfo(kGroundMap);
    ground.SpecialMapFlag = 1;
    ground.HeightLimit = 2000;
    MAP_INFO water = MakeMapInfo(kWaterMap);
    MAP_INFO event = MakeMapInfo(kEventMap);
    event.ReviveMapNum = 8001;
    MAP_INFO info = MakeMapInfo(kInfoMap);
    info.SpecialMapFlag = 1;
    info.MapFlag = 1;
    COmiWriter writer = BuildSampleOmi();
    writer.AddBlock(OMI_MAP_INFO, std::vector{ground, water, info, event});
    std::vector<MAPOBJECT_INFO> cubes;
    for (const TEST_CUBE& cube : kTestCubes)
    {
        MAPOBJECT_INFO object = MakeMapObjectInfo(static_cast<uint32_t>(cube.Number));
        object.Values[1] = 1; // solid
        object.Values[3] = 2;
        cubes.push_back(object);
    }
    writer.AddBlock(OMI_MAPOBJECT_INFO, cubes);
    return writer;
}

class OwnCraftTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const std::string textures = std::string(std::getenv("ORV_CONTENT_DIR")) + "/Res-Tex";
        BuildCraftOmi().WriteFile(textures + "/omi.tex");
        for (const TEST_CUBE& cube : kTestCubes)
            WriteModelArchive(textures, cube.Number,
                              BoxModelText({-cube.Half, -cube.Half, -cube.Half}, {cube.Half, cube.Half, cube.Half}));
        orv::test::EffectFixture effects;
        world_effects::Write(effects);
        effects.WriteInto(std::getenv("ORV_CONTENT_DIR"));
        app = std::make_unique<CCraftTestApp>();
        ASSERT_EQ(app->Create(), S_OK);
        ASSERT_NE(g_pMyGear, nullptr);
        gear = g_pMyGear;
        gear->Pilot().Record().ClientIndex = kOwnIndex;
        gear->Pilot().Record().InfluenceType = 2;
        gear->Pilot().Record().Level = 20;
        gear->Pilot().Record().MapIndex = kGroundMap;
        g_pScene->m_nMapKind = kOrdinaryMapKind;
        app->SetElapsed(0.0f);
        // The windows the own craft reaches are fakes; its questions go to real message boxes.
        windows = std::make_unique<CFakeWindows>();
        windows->hud.messageBoxesFace = &boxes;
        windows->social.chatWindowFace = &chat;
        windows->social.rejectListWindowFace = &rejects;
        SetFaceAnswer("IHudWindows::GetCenterNoticeImage", -1); // no centre notice shows
        main = faces::Hud();
    }
    void TearDown() override
    {
        main = nullptr;
        windows.reset();
        if (g_pScene)
        {
            g_pScene->m_NearObjects.clear();
            g_pScene->m_pTerrain.reset();
        }
        cubes.clear();
        // Closing the window runs the application's own cleanup.
        if (app && IsWindow(app->GetWindow())) SendMessage(app->GetWindow(), WM_CLOSE, 0, 0);
    }

    // A terrain of width x depth tiles whose vertex heights the function gives, at that water level.
    CTerrainMap& UseTerrain(int width, int depth, const std::function<float(float, float)>& height,
                            float waterLevel = -100.0f)
    {
        g_pScene->m_pTerrain.reset(); // the old terrain holds the terrain's global until it goes
        auto terrain = std::make_unique<CTerrainMap>(MakeMapListRecord(
            gear->Pilot().MapIndex(), static_cast<int16_t>(width), static_cast<int16_t>(depth), waterLevel));
        const std::vector<uint8_t> bytes = BuildTerrainData(MakeTerrainData(width, depth, height));
        const std::span<const uint8_t> entry(bytes);
        EXPECT_EQ(terrain->LoadData(&entry, nullptr), S_OK);
        g_pScene->m_pTerrain = std::move(terrain);
        return *g_pScene->m_pTerrain;
    }
    // A solid cube map object of the test cubes' size centred there, among the objects near the
    // craft that the ray tests look at.
    CMapObject* PlaceCube(const D3DXVECTOR3& centre, const TEST_CUBE& cube = kTestCubes[0])
    {
        MAP_OBJECT_RECORD record = MakeMapObjectRecord(cube.Number, centre.x, centre.z);
        record.Position.y = centre.y;
        cubes.push_back(std::make_unique<CMapObject>(record));
        g_pScene->m_NearObjects.push_back(cubes.back().get());
        return cubes.back().get();
    }
    TERRAIN_TILE& Tile(int ix, int iz) { return g_pTerrainMap->m_pTiles[ix * g_pTerrainMap->GetDepth() + iz]; }

    // The system lines so far: those the chat window took, then those waiting for it.
    std::vector<std::string> SystemLines() const
    {
        std::vector<std::string> lines;
        if (const IChatWindow* chat = faces::Window<&ISocialWindows::ChatWindow>())
            for (size_t i = 0; i < chat->GetLineCount(); ++i) lines.push_back(chat->GetLine(i).text);
        for (const auto& line : app->GetMessageList()->GetPendingLines()) lines.emplace_back(line.szText);
        return lines;
    }
    std::string LastSystemLine() const
    {
        const std::vector<std::string> lines = SystemLines();
        return lines.empty() ? std::string() : lines.back();
    }

    // Frames of dt seconds over the given time.
    void Fly(float seconds, float dt = 0.05f)
    {
        app->SetElapsed(dt);
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt) gear->FrameMove(dt);
    }

    static constexpr uint16_t kOwnIndex = 0x0102;
    ClientEnvironment environment;
    std::unique_ptr<CCraftTestApp> app;
    CMyGear* gear = nullptr;
    CMessageBoxManager boxes;
    CChatWindow chat;
    CRejectListWindow rejects;
    std::unique_ptr<CFakeWindows> windows;
    IHudWindows* main = nullptr;
    std::vector<std::unique_ptr<CMapObject>> cubes;
};

// The craft's messages go to a test server through connections of the test's own.
class OwnCraftAgainstServer : public OwnCraftTest
{
protected:
    void SetUp() override
    {
        OwnCraftTest::SetUp();
        // The client's own connections stay unconnected; the test's take the socket managers'
        // globals that the craft sends through.
        g_pFieldSocketManager = nullptr;
        g_pIMSocketManager = nullptr;
        server = std::make_unique<CTestServer>(TEST_SERVER_OPTIONS{});
        ASSERT_TRUE(server->Start()) << server->Error();
        field = std::make_unique<CFieldSocketManager>(window.Handle());
        ASSERT_TRUE(orv::test::ConnectToServer(window, *field, *server, orv::test::ConnectedWhen::Client));
        im = std::make_unique<CIMSocketManager>(window.Handle());
        ASSERT_TRUE(orv::test::ConnectToServer(window, *im, *server, orv::test::ConnectedWhen::Client));
    }

    // The messages of that type (type and body) the server has received once `count` have come;
    // every packet the craft sends carries one message.
    std::vector<std::vector<uint8_t>> Messages(ServerChannel channel, uint16_t type, size_t count)
    {
        std::vector<std::vector<uint8_t>> found;
        window.PumpUntil(
            [&]
            {
                found.clear();
                for (const auto& packet : server->Received(channel))
                    if (packet.size() >= 2 && (packet[0] | packet[1] << 8) == type) found.push_back(packet);
                return found.size() >= count;
            },
            count ? 3000 : 200);
        return found;
    }
    std::vector<std::vector<uint8_t>> Field(uint16_t type, size_t count) { return Messages(ServerChannel::Field, type, count); }

    CSocketWindow window;
    std::unique_ptr<CTestServer> server;
    std::unique_ptr<CFieldSocketManager> field;
    std::unique_ptr<CIMSocketManager> im;
};

// A message as the server reads it: the type, then the body.
inline std::vector<uint8_t> TypedMessage(uint16_t type, const std::vector<uint8_t>& body)
{
    std::vector<uint8_t> message{static_cast<uint8_t>(type), static_cast<uint8_t>(type >> 8)};
    message.insert(message.end(), body.begin(), body.end());
    return message;
}

// The record of one item the own craft holds at that position.
inline ITEM_INSTANCE HeldItem(uint64_t uniqueNumber, uint32_t itemNumber, int32_t position, uint8_t kind = 0)
{
    ITEM_INSTANCE record{};
    record.UniqueNumber = uniqueNumber;
    record.ItemNum = itemNumber;
    record.ItemWindowIndex = position;
    record.Kind = kind;
    record.CurrentCount = 1;
    return record;
}

template <typename T>
std::vector<uint8_t> BytesOf(const T& value)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
    return std::vector<uint8_t>(bytes, bytes + sizeof(T));
}

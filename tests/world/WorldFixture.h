#pragma once
// The world's units inside a created client (its scene, own craft, effect list and data cache),
// with the frame time set by the test; and the same against the scripted test server, which
// records what the units send.

#include "app/ClientTestSupport.h"

#include "data/InfoCache.h"
#include "engine/ConditionEffectSet.h"
#include "data/InfoRecords.h"
#include "world/Scene.h"
#include "net/FieldSocketManager.h"
#include "omiwriter/OmiWriter.h"
#include "platform/Messages.h"
#include "support/SceneNodes.h"
#include "support/SocketWindow.h"
#include "support/TestServerConnect.h"
#include "support/WorldEffects.h"
#include "testserver/TestServer.h"
#include "world/MyGear.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <span>
#include <vector>

class CWorldTestApp : public CTestApplication
{
public:
    void SetElapsed(float seconds) { m_fElapsedTime = seconds; }
};

class WorldTest : public testing::Test
{
protected:
    void SetUp() override
    {
        orv::test::EffectFixture effects;
        world_effects::Write(effects);
        effects.WriteInto(environment.Dir());
        app = std::make_unique<CWorldTestApp>();
        ASSERT_EQ(app->Create(), S_OK);
        ASSERT_NE(g_pScene, nullptr);
        ASSERT_NE(g_pMyGear, nullptr);
        ASSERT_NE(g_pInfoCache, nullptr);
        g_pMyGear->Pilot().Record().ClientIndex = kOwnIndex;
        g_pMyGear->Pilot().Record().InfluenceType = 2;
        g_pMyGear->Pilot().Record().Level = 20;
        g_pMyGear->SetPosition(D3DXVECTOR3(0.0f, 0.0f, 0.0f)); // the units below are placed around the origin
        app->SetElapsed(0.0f);
    }
    void TearDown() override
    {
        if (app) SendMessage(app->GetWindow(), WM_CLOSE, 0, 0);
    }

    // An item record in the cache, built by the caller from MakeItemInfo.
    static const ITEM_INFO* PutItem(const ITEM_INFO& item)
    {
        return g_pInfoCache->PutItemInfo({reinterpret_cast<const uint8_t*>(&item), ITEM_INFO_SENT_SIZE});
    }
    static ITEM_INFO Weapon(uint32_t number, uint8_t kind, uint8_t shotType, uint8_t burst, uint8_t shots,
                            uint32_t reattackMs, int32_t effect = 7000000)
    {
        ITEM_INFO item = MakeItemInfo(number, kind, "weapon");
        item.ShotType = shotType;
        item.ShotNum = burst;   // byte 186: shots of one burst
        item.MultiNum = shots;  // byte 187: shots before the interval applies
        item.ReattackTime = reattackMs;
        item.ImageNum = static_cast<uint32_t>(effect);
        return item;
    }
    static const MONSTER_INFO* PutMonster(const MONSTER_INFO& info)
    {
        return g_pInfoCache->PutMonsterInfo({reinterpret_cast<const uint8_t*>(&info), sizeof(info)});
    }
    // Frames of dt seconds each over the given time, ticking the unit.
    template <typename UNIT>
    void Run(UNIT& unit, float seconds, float dt = 0.05f)
    {
        app->SetElapsed(dt);
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt) unit.Tick();
    }

    static constexpr uint16_t kOwnIndex = 0x0102;
    ClientEnvironment environment;
    std::unique_ptr<CWorldTestApp> app;
};

// The units' messages go to a test server through a field connection of the test's own.
class WorldAgainstServer : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        // The client's own connection stays unconnected; the test's takes the global the units
        // send through.
        g_pFieldSocketManager = nullptr;
        server = std::make_unique<CTestServer>(TEST_SERVER_OPTIONS{});
        ASSERT_TRUE(server->Start()) << server->Error();
        manager = std::make_unique<CFieldSocketManager>(window.Handle());
        ASSERT_TRUE(orv::test::ConnectToServer(window, *manager, *server, orv::test::ConnectedWhen::Client));
    }

    // The bodies of the messages of that type the server has received once `count` have come.
    std::vector<std::vector<uint8_t>> Bodies(uint16_t type, size_t count)
    {
        std::vector<std::vector<uint8_t>> bodies;
        window.PumpUntil(
            [&]
            {
                bodies.clear();
                for (const auto& packet : server->Received(ServerChannel::Field))
                    for (size_t at = 0; at + 2 <= packet.size();)
                    {
                        const uint16_t t = static_cast<uint16_t>(packet[at] | (packet[at + 1] << 8));
                        const size_t length = BodyLength(t, packet.size() - at - 2);
                        if (t == type) bodies.emplace_back(packet.begin() + at + 2, packet.begin() + at + 2 + length);
                        at += 2 + length;
                    }
                return bodies.size() >= count;
            },
            count ? 3000 : 200);
        return bodies;
    }
    // Each packet here carries one message: its body runs to the packet's end.
    static size_t BodyLength(uint16_t, size_t rest) { return rest; }

    CSocketWindow window;
    std::unique_ptr<CTestServer> server;
    std::unique_ptr<CFieldSocketManager> manager;
};

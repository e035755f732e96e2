#pragma once
// The city family on the interface manager with the sample interface art and no device, and a
// field connection to the scripted test server, whose log the tests read the requests from.

#include "support/InterfaceFixture.h"

#include "faces/GameState.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "interface/BoxBodyBytes.h"
#include "net/FieldSocketManager.h"
#include "net/MessageTypes.h"
#include "platform/Messages.h"
#include "support/SocketWindow.h"
#include "support/TestServerConnect.h"
#include "support/WindowPicture.h"
#include "testserver/TestServer.h"
#include "windows/city/CityWindow.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

class CityTest : public InterfaceTest
{
protected:
    using Bytes = std::vector<uint8_t>;
    static constexpr int kWait = 5000;
    static constexpr uint32_t kAccount = 0x0A0B0C0D;
    static constexpr uint32_t kCharacter = 0x11223344;

    void SetUp() override
    {
        InterfaceTest::SetUp();
        std::string error;
        ASSERT_TRUE(orv::test::CopyInterfaceArchives(dir.path() / "Res-Tex", error)) << error;
        server = std::make_unique<CTestServer>(TEST_SERVER_OPTIONS{});
        ASSERT_TRUE(server->Start()) << server->Error();
        ASSERT_TRUE(orv::test::ConnectToServer(window, field, *server));
        app.ChangeGameState(GAME_STATE_FIELD);
        CHARACTER_INFO& own = gear.Pilot().Record();
        own.AccountUniqueNumber = kAccount;
        own.CharacterUniqueNumber = kCharacter;
        own.ClientIndex = 0x0102;
        own.Level = 20;
        std::memcpy(own.CharacterName, "Ace", 4);
        ui->CreateGameWindows();
        ui->CreateCityWindow();
        ui->RestoreCityWindow();
        city = dynamic_cast<CCityWindow*>(faces::Window<&ICityWindows::CityWindow>());
        ASSERT_NE(city, nullptr);
    }
    void TearDown() override
    {
        ui->DeleteCityWindow();
        ui->DeleteGameWindows(0);
        InterfaceTest::TearDown();
    }

    // A building's static record as the server sends it, with the tax rate behind it.
    static Bytes BuildingBody(int32_t number, uint8_t kind, const char* name = "仓库", int32_t npc = 1,
                              const std::string& talk = "欢迎光临")
    {
        Bytes body(BUILDING_RECORD_SIZE + 4, 0);
        std::memcpy(body.data(), &number, 4);
        std::memcpy(body.data() + 4, name, std::strlen(name));
        body[44] = kind;
        std::memcpy(body.data() + 48, &npc, 4);
        body[52] = 'x'; // a complete record
        std::memcpy(body.data() + 92, talk.data(), talk.size());
        const float tax = 2.5f;
        std::memcpy(body.data() + BUILDING_RECORD_SIZE, &tax, 4);
        return body;
    }

    // The requests the server received since the last call, each its type followed by its body.
    std::vector<Bytes> TakeSent(size_t atLeast)
    {
        window.PumpUntil([&] { return server->Received(ServerChannel::Field).size() >= seen + atLeast; }, kWait);
        const std::vector<Bytes> all = server->Received(ServerChannel::Field);
        std::vector<Bytes> fresh(all.begin() + static_cast<std::ptrdiff_t>(std::min(seen, all.size())), all.end());
        seen = all.size();
        return fresh;
    }
    // Nothing more reached the server: a keep-alive is the next message it sees.
    std::vector<Bytes> SentBeforeKeepAlive()
    {
        field.SendMsg(T_FC_CONNECT_ALIVE, nullptr, 0);
        std::vector<Bytes> fresh;
        for (int tries = 0; tries < 50; ++tries)
        {
            for (Bytes& message : TakeSent(1)) fresh.push_back(std::move(message));
            if (!fresh.empty() && fresh.back() == box_bytes::Le(T_FC_CONNECT_ALIVE))
            {
                fresh.pop_back();
                return fresh;
            }
        }
        ADD_FAILURE() << "no keep-alive";
        return fresh;
    }
    static Bytes Message(uint16_t type, const Bytes& body = {}) { return box_bytes::Cat({box_bytes::Le(type), body}); }

    LPARAM At(int x, int y) const { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }
    void Click(int x, int y)
    {
        city->WndProc(WM_LBUTTONDOWN, 0, At(x, y));
        city->WndProc(WM_LBUTTONUP, 0, At(x, y));
    }

    std::unique_ptr<CTestServer> server;
    CSocketWindow window;
    CFieldSocketManager field{window.Handle()};
    size_t seen = 0;
    CCityWindow* city = nullptr;
};

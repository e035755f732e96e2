#pragma once
// The running client against the scripted test server on the loopback, with time injected: the
// launcher line names the server's ports, and the test acts from inside the frame once both
// connections are up.

#include "ClientTestSupport.h"

#include "app/WinMain.h"
#include "handlers/ServerHandlers.h"
#include "net/FieldSocketManager.h"
#include "net/IMSocketManager.h"
#include "net/MessageTypes.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "support/SharedSampleContent.h"
#include "testserver/TestServer.h"
#include "windows/select/CharacterSelectWindow.h"
#include "world/MyGear.h"
#include "world/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

class ClientAgainstServer : public testing::Test
{
protected:
    using Clock = std::chrono::steady_clock;

    void SetUp() override
    {
        orv::SetMessageBoxHook(
            [this](std::string_view text, std::string_view, UINT)
            {
                boxes.emplace_back(text);
                return IDOK;
            });
        StartServer();
    }
    void StartServer(TEST_SERVER_OPTIONS options = {})
    {
        server.reset();
        server = std::make_unique<CTestServer>(std::move(options));
        ASSERT_TRUE(server->Start()) << server->Error();
    }
    // The login flow's server and the sample content in the run's folder, as a local run has them;
    // `options` may set where the pilots wait and the sample building a landing pilot enters.
    void StartSampleRun(TEST_SERVER_OPTIONS options = {})
    {
        options.loginFlow = true;
        StartServer(options);
        std::string error;
        ASSERT_TRUE(CopySampleContent(environment.Dir(), error)) << error;
    }
    void TearDown() override
    {
        orv::FreezeClock(false); // tests that froze the clock from a frame on
        // A client that closed itself (a fatal box) ends its run early without a timeout: show
        // why next to the failure it caused.
        if (HasFailure())
            for (const std::string& box : boxes) std::cerr << "the client showed the box: " << box << '\n';

        orv::SetMessageBoxHook({});
    }

    // Runs the client against the server; `onFrame` runs after every frame update once both
    // connections are up. A run that has not ended after a minute of real time is closed (the
    // margin is for slow machines and sanitizer builds).
    int Run(std::function<void(CTestApplication&)> onFrame)
    {
        ArgumentMemory args({"orvclient", "127.0.0.1", std::to_string(server->FieldPort()), "127.0.0.1",
                             std::to_string(server->IMPort()), "pilot", "s3cretKey", "0", "1024", "768",
                             "2"});
        const auto deadline = Clock::now() + std::chrono::seconds(180);
        return RunClient(args.argc(), args.argv(),
                         [&]
                         {
                             auto app = std::make_unique<CTestApplication>();
                             app->onFrame = [&, onFrame](CTestApplication& self)
                             {
                                 if (Clock::now() > deadline)
                                 {
                                     timedOut = true;
                                     PostMessage(self.GetWindow(), WM_CLOSE, 0, 0);
                                 }
                                 else if (connected || (g_pFieldSocketManager->IsConnected() &&
                                                        g_pIMSocketManager->IsConnected() &&
                                                        server->ConnectionCount(ServerChannel::Field) == 1 &&
                                                        server->ConnectionCount(ServerChannel::IM) == 1))
                                 {
                                     connected = true;
                                     onFrame(self);
                                 }
                             };
                             return app;
                         });
    }

    // Runs a table of `count` cases two frames each: `inject` sets case i up and sends its input,
    // and on the next frame `record` reads what the input did. After the last case `finish` puts
    // shared state back (it may run more than once) and the client closes.
    using CaseStep = std::function<void(CTestApplication&, size_t)>;
    int RunCases(size_t count, const CaseStep& inject, const CaseStep& record,
                 const std::function<void(CTestApplication&)>& finish = {})
    {
        size_t frame = 0;
        return Run(
            [&](CTestApplication& app)
            {
                const size_t index = frame / 2;
                const bool injecting = frame++ % 2 == 0;
                if (index >= count)
                {
                    if (finish) finish(app);
                    Close(app);
                }
                else if (injecting)
                    inject(app, index);
                else
                    record(app, index);
            });
    }

    int Count(const std::string& line)
    {
        auto log = server->Log();
        return static_cast<int>(std::count(log.begin(), log.end(), line));
    }

    // The messages of a type the server received on a channel, bodies only.
    std::vector<std::vector<uint8_t>> Bodies(uint16_t type, ServerChannel channel = ServerChannel::Field)
    {
        std::vector<std::vector<uint8_t>> bodies;
        for (const auto& packet : server->Received(channel))
            if (packet.size() >= 2 && (packet[0] | (packet[1] << 8)) == type)
                bodies.emplace_back(packet.begin() + 2, packet.end());
        return bodies;
    }
    std::vector<std::vector<uint8_t>> ImBodies(uint16_t type) { return Bodies(type, ServerChannel::IM); }

    // The select screen shows a picked pilot and its fade is over.
    static bool SelectScreenShowsPilot(CClientApplication& app)
    {
        const CCharacterSelectWindow* select = g_pCharacterSelectWindow;
        return app.GetGameState() == GAME_STATE_SELECT && select &&
               select->GetSelectedRecord().CharacterUniqueNumber != 0 && app.GetScreenFadeAlpha() <= 0.0f;
    }
    // Once the select screen shows a picked pilot, a double click on the craft in the middle starts
    // the game. True once the click is posted.
    static bool StartSelectedPilot(CClientApplication& app)
    {
        if (!SelectScreenShowsPilot(app)) return false;
        PostMessage(app.GetWindow(), WM_LBUTTONDBLCLK, 0, MAKELPARAM(512, 384));
        return true;
    }
    // In the field with its map loaded, and no request waits for its answer.
    static bool FieldSettled(CClientApplication& app)
    {
        return app.GetGameState() == GAME_STATE_FIELD &&
               app.GetHandlers().Requests().GetRequestLock().lockedType == 0 && g_pScene && g_pScene->IsMapReady();
    }

    // The own craft sets down and says so: the test server puts it in its sample building.
    static void LandInTheSampleBuilding()
    {
        g_pMyGear->SetUnitState(5);
        g_pFieldSocketManager->SendMsg(T_FC_MOVE_LANDING_DONE, nullptr, 0);
    }

    // Puts the client in flight: field state, a map, an own craft with client index 0x0102.
    static void StartFlying(CTestApplication& app)
    {
        app.ChangeGameState(GAME_STATE_FIELD);
        g_pMyGear->Pilot().Record().ClientIndex = 0x0102;
        g_pMyGear->SetPosition({100.7f, 20.0f, -30.2f});
        // A frozen craft keeps its place and heading; the battle cooldown keeps it reporting.
        g_pMyGear->SetForward({0.0f, 0.0f, 1.0f});
        g_pMyGear->SetUnitState(UNIT_STATE_FROZEN);
        g_fBattleCooldown = 60.0f;
    }

    static void Close(CTestApplication& app) { PostMessage(app.GetWindow(), WM_CLOSE, 0, 0); }

    ClientEnvironment environment;
    std::unique_ptr<CTestServer> server;
    std::vector<std::string> boxes;
    bool connected = false;
    bool timedOut = false;
};

// The local run as a player starts it: the login flow's server and the sample content, drawn on
// the GL backend of the offscreen window.
class SampleRunOnGl : public ClientAgainstServer
{
protected:
    void SetUp() override
    {
        ClientAgainstServer::SetUp();
        StartSampleRun();
        unsetenv("ORV_DEVICE");
    }
    void TearDown() override
    {
        setenv("ORV_DEVICE", "null", 1);
        ClientAgainstServer::TearDown();
    }
};

// An own craft that records the command keys handed to it.
struct KeyRecordingGear : CMyGear
{
    std::vector<UINT> messages;
    void OnCommandKey(UINT msg, WPARAM, LPARAM) override { messages.push_back(msg); }
};

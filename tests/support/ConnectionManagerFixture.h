#pragma once
// The connection managers against two scripted test servers on the loopback, one standing for
// the main server and one for the arena server, with the application's services played by a
// fake whose arena state and account type the test sets.

#include "net/CharacterInfo.h"
#include "net/ConnectionServices.h"
#include "net/MessageTypes.h"
#include "platform/DebugOut.h"
#include "support/SocketWindow.h"
#include "support/TestServerConnect.h"
#include "testserver/TestServer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class CFakeConnectionServices : public CConnectionServices
{
public:
    CFakeConnectionServices() { SetConnectionServices(this); }
    ~CFakeConnectionServices() override { SetConnectionServices(nullptr); }

    int GetArenaState() const override { return arenaState; }
    const CHARACTER_INFO* GetCharacter() const override { return &character; }
    void AddMessage(const char* text, uint32_t colour, int32_t kind) override
    {
        messages.push_back(text);
        EXPECT_EQ(colour, 0xFFF6u);
        EXPECT_EQ(kind, 10);
    }
    void PlaySoundAtOwnCraft(int32_t number) override { sounds.push_back(number); }
    void SetAccountType(uint16_t type) { character.Race = type; }

    int arenaState = 0;
    CHARACTER_INFO character{};
    std::vector<std::string> messages;
    std::vector<int32_t> sounds;
};

class ManagerAgainstServers : public testing::Test
{
protected:
    static constexpr int kWait = 5000;

    void SetUp() override
    {
        for (auto* server : {&main, &arena})
        {
            *server = std::make_unique<CTestServer>(TEST_SERVER_OPTIONS{});
            ASSERT_TRUE((*server)->Start()) << (*server)->Error();
        }
        orv::SetDebugLineHook([this](std::string_view line) { debugLines.emplace_back(line); });
    }
    void TearDown() override { orv::SetDebugLineHook({}); }

    uint16_t Port(CTestServer& server, ServerChannel channel)
    {
        return channel == ServerChannel::Field ? server.FieldPort() : server.IMPort();
    }

    bool WaitConnected(CTestServer& server, ServerChannel channel, const std::function<bool()>& connected)
    {
        return window.PumpUntil(connected, kWait) &&
               server.WaitForLog(std::string(ChannelName(channel)) + ": connected", kWait);
    }

    // The message types each server received on the channel, in order.
    static std::vector<uint16_t> Types(CTestServer& server, ServerChannel channel)
    {
        std::vector<uint16_t> types;
        for (const auto& body : server.Received(channel))
            types.push_back(body.size() >= 2 ? static_cast<uint16_t>(body[0] | (body[1] << 8)) : 0);
        return types;
    }

    // Waits until `count` messages have reached the server on the channel.
    bool WaitReceived(CTestServer& server, ServerChannel channel, size_t count)
    {
        return window.PumpUntil([&] { return server.Received(channel).size() >= count; }, kWait);
    }

    bool SawDebugLine(const std::string& part) const
    {
        for (const auto& line : debugLines)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    CFakeConnectionServices services;
    CSocketWindow window;
    std::unique_ptr<CTestServer> main;
    std::unique_ptr<CTestServer> arena;
    std::vector<std::string> debugLines;
};

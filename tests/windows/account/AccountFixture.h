#pragma once
// The account family in the game main on the null device, with the sample interface art, a field
// connection to the scripted test server (whose log the requests are read from) and the account's
// secondary password switched on by the login answer.

#include "windows/city/CityFixture.h"

#include "faces/SocialWindows.h"
#include "handlers/ServerHandlers.h"
#include "handlers/ConnectionHandlers.h"
#include "handlers/DispatchTable.h"
#include "handlers/ErrorHandlers.h"
#include "handlers/LoginHandlers.h"
#include "support/NullDevice.h"
#include "ui/MessageList.h"
#include "windows/hud/GameMain.h"
#include "world/MyGearLanding.h"

#include <string>
#include <vector>

class AccountTest : public CityTest
{
protected:
    void SetUp() override
    {
        app.SetDevice(device.device);
        app.SetMessageList(&messages);
        CityTest::SetUp();
        // The pointer is free for the windows, as when a player works them.
        gear.Landing().m_nSteeringMode = 0;
    }
    void TearDown() override
    {
        CityTest::TearDown();
        app.SetMessageList(nullptr);
        app.SetDevice(nullptr);
    }
    // The login answer with the secondary-password bytes (feature on, password set).
    void LogIn(uint8_t enabled, uint8_t passwordSet)
    {
        Bytes body(358, 0);
        body[356] = enabled;
        body[357] = passwordSet;
        app.GetHandlers().Login().FieldSocketConnectLoginOK(body);
        TakeSent(1); // the server-time request of every login
    }
    // Every system line so far, whether the chat window took it or it waits.
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        if (const IChatWindow* chat = faces::Window<&ISocialWindows::ChatWindow>())
            for (size_t i = 0; i < chat->GetLineCount(); ++i) lines.push_back(chat->GetLine(i).text);
        for (const MESSAGE_LINE& line : messages.GetPendingLines()) lines.emplace_back(line.szText);
        return lines;
    }
    bool HasLine(const std::string& text) const
    {
        for (const std::string& line : Lines())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    // The key-down data of a letter or digit as the keyboard sends it (scan code, repeat 1).
    static LPARAM KeyData(char c)
    {
        static const char kRow[] = "1234567890";
        static const struct
        {
            char c;
            int scan;
        } kLetters[] = {{'a', 0x1E}, {'b', 0x30}, {'c', 0x2E}, {'x', 0x2D}, {'y', 0x15}, {'z', 0x2C}, {'q', 0x10}};
        int scan = 0;
        if (const char* at = std::strchr(kRow, c); at && c)
            scan = 0x02 + static_cast<int>(at - kRow);
        for (const auto& letter : kLetters)
            if (letter.c == c) scan = letter.scan;
        return (static_cast<LPARAM>(scan) << 16) | 1;
    }

    orv::test::NullDevice device;
    CMessageList messages;
};

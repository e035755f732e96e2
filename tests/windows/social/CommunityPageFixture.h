#pragma once
// The community window with the project's interface art and a recording host, for the tests of
// its pages and floating windows: clicks go through its window messages.

#include "FakeChatHost.h"

#include "data/GameData.h"
#include "platform/ByteReader.h"
#include "platform/InputTranslate.h"
#include "platform/Messages.h"
#include "support/ScratchDir.h"
#include "support/WindowPicture.h"
#include "ui/UiFixture.h"
#include "windows/social/CommunityWindow.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

class CommunityPageTest : public orv::test::UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        std::string error;
        ASSERT_TRUE(orv::test::CopyInterfaceArchives(dir.path(), error)) << error;
        archive.SetFile((dir.path() / "interface.tex").string().c_str(), 0, nullptr, 0, 1);
        community.SetGameData(&archive);
        community.InitDeviceObjects();
        community.RestoreDeviceObjects();
        community.Show(1, CCommunityWindow::PAGE_FORMATION);
        // Opening on the formation page asked for the open formations; the tests look at what follows.
        host.sent.clear();
        x = community.GetPosition().x;
        y = community.GetPosition().y;
    }
    static LPARAM At(int px, int py) { return static_cast<LPARAM>((py << 16) | (px & 0xFFFF)); }
    int Click(int px, int py)
    {
        const int down = community.WndProc(WM_LBUTTONDOWN, 0, At(px, py));
        const int up = community.WndProc(WM_LBUTTONUP, 0, At(px, py));
        return down == UI_MESSAGE_CONSUMED || up == UI_MESSAGE_CONSUMED ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
    }
    // The messages of that type the host sent, bodies only.
    std::vector<std::vector<uint8_t>> Sent(uint16_t type) const
    {
        std::vector<std::vector<uint8_t>> bodies;
        for (const SENT_MESSAGE& message : host.sent)
            if (message.type == type) bodies.push_back(message.bytes);
        return bodies;
    }
    static std::vector<uint8_t> Bytes(const orv::ByteWriter& writer) { return writer.bytes(); }

    ScratchDir dir;
    CGameData archive;
    CFakeChatHost host;
    CCommunityWindow community{&host};
    int x = 0, y = 0;
};

// The same with the application's text input behind the edit boxes, and the keys and text a player
// types: key-downs translated as the main loop translates them, so that Backspace also arrives as
// its character.
class CommunityTypingTest : public CommunityPageTest
{
protected:
    void SetUp() override
    {
        CommunityPageTest::SetUp();
        Deliver(); // nothing left over from earlier tests
    }
    void Deliver()
    {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&msg);
            community.WndProc(msg.message, msg.wParam, msg.lParam);
        }
    }
    void PressKey(const std::string& name)
    {
        orv::InjectKey(name, orv::KeyAction::Down);
        orv::InjectKey(name, orv::KeyAction::Up);
        Deliver();
    }
    // Letters and digits pressed on the keyboard, then the text input's characters for them.
    void Type(const std::string& text)
    {
        for (char c : text)
        {
            PressKey(std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(c)))));
            orv::InjectText(std::string(1, c));
            Deliver();
        }
    }
    void Erase(int count)
    {
        for (int i = 0; i < count; ++i) PressKey("Backspace");
    }

    orv::test::FrameClock clock;
};

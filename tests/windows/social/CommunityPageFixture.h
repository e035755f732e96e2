#pragma once
// The community window with the project's interface art and a recording host, for the tests of
// its pages and floating windows: clicks go through its window messages.

#include "FakeChatHost.h"

#include "data/GameData.h"
#include "platform/ByteReader.h"
#include "platform/Messages.h"
#include "support/ScratchDir.h"
#include "support/WindowPicture.h"
#include "ui/UiFixture.h"
#include "windows/social/CommunityWindow.h"

#include <gtest/gtest.h>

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

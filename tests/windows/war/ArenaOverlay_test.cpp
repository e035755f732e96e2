// The arena overlay's observer lists: filled from the watch start's body within its bounds, kept
// up to date, picked by a click that sends the observe request the test server receives, and drawn
// at the screen edges through the GL backend; and the leave-team request.
#include "windows/war/ArenaOverlay.h"

#include "support/WindowScreenApp.h"

#include "data/GameData.h"
#include "net/FieldSocketManager.h"
#include "platform/ByteReader.h"
#include "platform/Messages.h"
#include "support/ConnectionManagerFixture.h"
#include "support/WindowPictureTest.h"
#include "uiartwriter/UiArt.h"
#include "world/MyGear.h"
#include "world/MyGearInput.h"

#include <cstring>

namespace
{
struct WATCH_FIXTURE_MEMBER
{
    int16_t maxHP;
    float hp;
    int16_t maxDP;
    float dp;
    uint8_t influence;
    uint16_t clientIndex;
    const char* name; // up to 20 bytes, without a terminator at 20
};

std::vector<uint8_t> WatchStartBody(std::initializer_list<WATCH_FIXTURE_MEMBER> members, int32_t count = -1)
{
    orv::ByteWriter body;
    body.write(uint8_t{2}).write(uint8_t{1}).pad(2).write(int32_t{300});
    body.write(count >= 0 ? count : static_cast<int32_t>(members.size()));
    for (const WATCH_FIXTURE_MEMBER& m : members)
    {
        body.write(m.maxHP).pad(2).write(m.hp).write(m.maxDP).pad(2).write(m.dp);
        body.write(m.influence).pad(1).write(m.clientIndex);
        char name[20] = {};
        std::memcpy(name, m.name, std::min<size_t>(std::strlen(m.name), sizeof(name)));
        for (char c : name) body.write(static_cast<uint8_t>(c));
    }
    return body.release();
}

LPARAM ArenaPoint(int x, int y)
{
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

const std::initializer_list<WATCH_FIXTURE_MEMBER> kArenaMembers = {
    {100, 50.0f, 80, 80.0f, 2, 11, "Aster"},
    {100, 0.0f, 80, 0.0f, 4, 21, "Birch"},
    {100, 100.0f, 80, 40.0f, 2, 12, "Cedar"},
};

TEST(ArenaWatchLists, FollowTheServersBodiesWithinTheirBounds)
{
    CArenaOverlay overlay;
    overlay.OnWatchStart(WatchStartBody(kArenaMembers));
    ASSERT_EQ(overlay.GetBcuMembers().size(), 2u);
    ASSERT_EQ(overlay.GetAniMembers().size(), 1u);
    EXPECT_EQ(overlay.IsShowingWatchLists(), 1);
    EXPECT_FLOAT_EQ(overlay.GetRemainingTime(), 300.0f);
    EXPECT_STREQ(overlay.GetBcuMembers()[1].szName, "Cedar");

    orv::ByteWriter info;
    info.write(uint16_t{12}).write(int16_t{200}).write(int16_t{90}).pad(2).write(150.0f).write(30.0f);
    EXPECT_EQ(overlay.UpdateWatchMember(info.release()), 1);
    EXPECT_EQ(overlay.GetBcuMembers()[1].nMaxHP, 200);
    EXPECT_FLOAT_EQ(overlay.GetBcuMembers()[1].fDP, 30.0f);

    overlay.RemoveWatchMember(11);
    ASSERT_EQ(overlay.GetBcuMembers().size(), 1u);
    EXPECT_EQ(overlay.GetBcuMembers()[0].nClientIndex, 12) << "the rest keep their order";

    // A count beyond the body empties the lists and reads nothing; a full-width name ends in its field.
    overlay.OnWatchStart(WatchStartBody({{1, 1, 1, 1, 2, 5, "N"}}, 2));
    EXPECT_TRUE(overlay.GetBcuMembers().empty());
    overlay.OnWatchStart(WatchStartBody({{1, 1, 1, 1, 4, 5, "ABCDEFGHIJKLMNOPQRST"}}));
    ASSERT_EQ(overlay.GetAniMembers().size(), 1u);
    EXPECT_EQ(std::strlen(overlay.GetAniMembers()[0].szName), 19u);
    // A participant's server suffix is cut off even where names elsewhere are shown whole.
    overlay.OnWatchStart(WatchStartBody({{1, 1, 1, 1, 4, 5, "Dune\\s2"}}));
    ASSERT_EQ(overlay.GetAniMembers().size(), 1u);
    EXPECT_STREQ(overlay.GetAniMembers()[0].szName, "Dune");
}

class ArenaOverlayRequests : public ManagerAgainstServers
{
protected:
    void SetUp() override
    {
        ManagerAgainstServers::SetUp();
        ASSERT_TRUE(orv::test::ConnectToServer(window, field, *main));
        gear.Input().SetArenaWatching(1);
        overlay.OnWatchStart(WatchStartBody(kArenaMembers));
    }
    CFieldSocketManager field{window.Handle()};
    CMyGear gear;
    CArenaOverlay overlay;
};

TEST_F(ArenaOverlayRequests, AReleaseOnARowAsksToWatchThatParticipant)
{
    gear.Input().SetObserved(12, gear.Input().GetObservedUnit());
    // Without a screen the right list lies left of the screen's edge and picks nothing.
    struct CASE
    {
        const char* what;
        int x, y;
    };
    const CASE ignored[] = {
        {"below the left list's last row", 50, 224 + 2 * 33 + 5},
        {"the participant already watched", 50, 224 + 33 + 5},
        {"above the lists", 50, 220},
        {"beside the left list", 130, 230},
    };
    for (const CASE& c : ignored)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(overlay.WndProc(WM_LBUTTONUP, 0, ArenaPoint(c.x, c.y)), UI_MESSAGE_NOT_CONSUMED);
    }
    // The first row: the current observation ends before the new one is asked for.
    EXPECT_EQ(overlay.WndProc(WM_LBUTTONUP, 0, ArenaPoint(50, 230)), UI_MESSAGE_NOT_CONSUMED);
    ASSERT_TRUE(WaitReceived(*main, ServerChannel::Field, 2));
    const std::vector<std::vector<uint8_t>> received = main->Received(ServerChannel::Field);
    ASSERT_EQ(received.size(), 2u) << "only the pick of a row was sent";
    EXPECT_EQ(received[0], (std::vector<uint8_t>{0x71, 0x32, 12, 0})) << "T_FC_CHARACTER_OBSERVER_END";
    EXPECT_EQ(received[1], (std::vector<uint8_t>{0x69, 0x32, 11, 0})) << "T_FC_CHARACTER_OBSERVER_START";

    // Leaving the team goes to the arena server, with the mode of the team's answer.
    int already = 0;
    ASSERT_TRUE(orv::test::ConnectArenaToServer(window, field, *arena, already));
    overlay.ShowReadyTime(std::vector<uint8_t>{1, 7, 0, 0, 44, 0, 0, 0});
    overlay.RequestLeaveTeam(overlay.GetTeamMode());
    ASSERT_TRUE(WaitReceived(*arena, ServerChannel::Field, 1));
    EXPECT_EQ(arena->Received(ServerChannel::Field).back(), (std::vector<uint8_t>{0x07, 0x4C, 1, 0, 0, 0, 44, 0, 0, 0}))
        << "T_FC_ARENA_REAVE_TEAM";
}

class ArenaOverlayGl : public orv::test::InterfaceArtPictureTest
{
};

// The lists through the GL backend: a living participant's frame with its HP bar cut to its share,
// a fallen one's frame on the right edge, and nothing while the pilot does not watch.
TEST_F(ArenaOverlayGl, ObserverListsShowTheParticipantsAtTheEdges)
{
    CWindowScreenApp app(scene.device, 1024, 768);
    CMyGear gear;
    CArenaOverlay overlay;
    overlay.SetGameData(&archive);
    overlay.InitDeviceObjects();
    overlay.RestoreDeviceObjects();
    overlay.OnWatchStart(WatchStartBody(kArenaMembers));
    const uint32_t background = 0x000000;
    scene.Draw([&] { overlay.Render(); });
    EXPECT_TRUE(scene.Shows(60, 240, background)) << "not watching";

    gear.Input().SetArenaWatching(1);
    scene.Draw([&] { overlay.Render(); });
    EXPECT_TRUE(scene.Shows(20, 228, uiart::ARENA_ART_HP)) << "HP bar";
    EXPECT_TRUE(scene.Shows(100, 228, uiart::ARENA_ART_FRAME)) << "half the HP";
    EXPECT_TRUE(scene.Shows(100, 244, uiart::ARENA_ART_DP)) << "full DP";
    EXPECT_TRUE(scene.Shows(100, 224 + 33 + 28, uiart::ARENA_ART_FRAME)) << "second row";
    EXPECT_TRUE(scene.Shows(1024 - 126 + 100, 250, uiart::ARENA_ART_FALLEN)) << "fallen";
    EXPECT_TRUE(scene.Shows(60, 224 + 2 * 33 + 10, background)) << "no third row";
    EXPECT_GT(scene.LitIn(1024 - 123, 225, 43, 13), 10) << "the fallen participant's white name";
    overlay.DeleteDeviceObjects();
}
} // namespace

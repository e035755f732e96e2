// The chat window's voice-call control: the toggles that follow the call kind, the formation and
// guild call buttons, the ends of each call, the invitation, and the volume slider with its
// throttle, against a recording host; the panel driven through its window messages.
#include "FakeChatHost.h"

#include "data/GameData.h"
#include "net/VoiceProtocol.h"
#include "orvpack/ArchiveWriter.h"
#include "platform/Messages.h"
#include "support/ScratchDir.h"
#include "ui/UiFixture.h"
#include "uiartwriter/UiArt.h"
#include "windows/social/ChatWindow.h"
#include "windows/social/VoiceOptionsPanel.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace
{
using VOICE_BOXES = std::vector<std::pair<int, std::string>>;
using VOICE_LINES = std::vector<std::string>;

// Drives a real CChatWindow against a fake host that records what the window asks for. The tests
// set the fake's fields, call the window or send it mouse messages, then compare the boxes,
// commands, sent bodies and volumes the fake has kept.
class VoiceCallControl : public orv::test::UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        std::string error;
        const std::string path = (dir.path() / "interface.tex").string();
        // A fatal assertion in SetUp keeps the test body from running, so no test goes on without
        // its interface art.
        ASSERT_TRUE(orvpack::WriteArchive(path, uiart::BuildInterfaceArt(), {}, error)) << error;
        // The archive is handed over before the device objects are initialised and restored; the
        // picture tests keep the same order.
        archive.SetFile(path.c_str(), 0, nullptr, 0, 1);
        chat.SetGameData(&archive);
        chat.InitDeviceObjects();
        chat.RestoreDeviceObjects();
    }
    CVoiceOptionsPanel& Panel() { return chat.VoiceOptions(); }
    // Panel offsets become screen coordinates from the panel's position at the time of the call,
    // so the same offsets still hit after the panel has been dragged.
    LPARAM At(int dx, int dy) { return MAKELPARAM(Panel().GetX() + dx, Panel().GetY() + dy); }
    // Only the release's result is returned; what the press gave is dropped.
    int Click(int dx, int dy)
    {
        const LPARAM at = At(dx, dy);
        chat.VoiceOptionsProc(WM_LBUTTONDOWN, 0, at);
        return chat.VoiceOptionsProc(WM_LBUTTONUP, 0, at);
    }

    CGameData archive;
    CFakeChatHost host;
    // A reference into the host: assigning a fresh CFakeVoiceCallHost through it resets the host's
    // own member in place, so the window's host pointer stays good between table rows.
    CFakeVoiceCallHost& voice = host.voiceCalls;
    // Declared last because members are built in order and destroyed in reverse: the archive and
    // the host exist before the window gets its pointers and outlive it.
    CChatWindow chat{&host};
};

TEST_F(VoiceCallControl, TheCallKindLeavesItsToggleUnpushedSetsItsGroupFlagAndReachesTheGameMain)
{
    struct CASE
    {
        int kind;
        std::array<int, 4> toggles; // formation, guild, spare, one-to-one
        bool formationCall;
        bool guildCall;
    };
    // A running call's toggle reads 0 and the others 1. Kind 1 clears index 3 (one-to-one), kind 2
    // index 0, kind 3 index 1; kind 0 has no call and leaves all four at 1.
    const CASE cases[] = {
        {1, {1, 1, 1, 0}, false, false},
        {2, {0, 1, 1, 1}, true, false},
        {3, {1, 0, 1, 1}, false, true},
        {0, {1, 1, 1, 1}, false, false},
    };
    for (const CASE& c : cases)
    {
        // The group flags start false, so a true one was set by this row's SetVoiceMode.
        // voiceActive starts at 1, so the 0 expected for kind 0 shows that the call cleared it.
        voice.formationCall = voice.guildCall = false;
        voice.voiceActive = 1;
        chat.SetVoiceMode(c.kind);
        for (int toggle = 0; toggle < CVoiceOptionsPanel::TOGGLE_COUNT; ++toggle)
            EXPECT_EQ(Panel().GetToggle(toggle), c.toggles[toggle]) << "kind " << c.kind << " toggle " << toggle;
        EXPECT_EQ(voice.formationCall, c.formationCall) << c.kind;
        EXPECT_EQ(voice.guildCall, c.guildCall) << c.kind;
        EXPECT_EQ(voice.voiceActive, c.kind == 0 ? 0 : 1) << c.kind;
        EXPECT_EQ(voice.interfaceMode, c.kind);
        EXPECT_EQ(chat.GetVoiceMode(), c.kind);
    }
}

TEST_F(VoiceCallControl, TheFormationButtonAsksToStartJoinOrEndByRoleAndState)
{
    struct CASE
    {
        const char* what;
        int arena, mode, role;
        bool flagged;
        int leaderMode, callState;
        VOICE_BOXES boxes;
        VOICE_LINES lines;
        int newState;
    };
    // Each box is its number and text. A leader (role 1) with no call gets box 51 and the state
    // goes from 0 to 1. A member (role 2) gets box 52 only when the leader's mode is 203, and the
    // state stays 0; with 201 nothing happens. During a call the button leaves the state at 5.
    const CASE cases[] = {
        {"leader starts", 0, 0, 1, false, 201, 0, {{51, "要进行编队间的通话吗?"}}, {}, 1},
        {"member joins the leader's call", 0, 0, 2, false, 203, 0, {{52, "参加编队间的通话吗?"}}, {}, 0},
        {"member without the leader in a call", 0, 0, 2, false, 201, 0, {}, {}, 0},
        {"leader ends the running call", 0, 2, 1, true, 203, 5, {{64, "要结束编队间的通话吗?"}}, {}, 5},
        {"member during the formation call", 0, 2, 2, true, 203, 5, {{65, "正在进行编队语音通话"}}, {}, 5},
        {"during a guild call", 0, 3, 1, false, 201, 5, {{65, "正在进行军团语音通话"}}, {}, 5},
        {"in the arena", 5, 0, 1, false, 201, 0, {}, {"无法在阿雷纳使用。"}, 0},
    };
    for (const CASE& c : cases)
    {
        // A fresh fake per row, so boxes and states from the row before cannot satisfy this one.
        // The window itself is kept, which is why each row also sets its mode.
        voice = CFakeVoiceCallHost{};
        host.lines.clear();
        host.arenaState = c.arena;
        host.formationRole = c.role;
        voice.leaderVoiceMode = c.leaderMode;
        voice.callState = c.callState;
        chat.SetVoiceMode(c.mode);
        // Written after SetVoiceMode, which sets this flag itself for kind 2, so the row's value
        // is the one the button sees.
        voice.formationCall = c.flagged;
        chat.OnFormationCallButton();
        EXPECT_EQ(voice.boxes, c.boxes) << c.what;
        EXPECT_EQ(host.lines, c.lines) << c.what;
        EXPECT_EQ(voice.callState, c.newState) << c.what;
    }
}

TEST_F(VoiceCallControl, TheGuildButtonAsksTheCommanderToStartAndMembersToJoin)
{
    struct CASE
    {
        const char* what;
        int mode, rank;
        bool flagged, commanderInCall;
        int hasGuild, callState;
        VOICE_BOXES boxes;
        std::vector<int> seconds;
        VOICE_LINES lines;
    };
    // Rank 1 starts the call and rank 3 joins it. Only the start box carries 30 seconds; the join
    // box and the notice carry 0. A member already calling or without a guild gets a chat line in
    // place of a box, and one whose commander is not in a call gets neither.
    const CASE cases[] = {
        {"commander starts", 0, 1, false, false, 1, 0, {{54, "要进行军团通话吗?"}}, {30}, {}},
        {"member joins", 0, 3, false, true, 1, 0, {{55, "参加军团通话吗?"}}, {0}, {}},
        {"member without the commander in a call", 0, 3, false, false, 1, 0, {}, {}, {}},
        {"member while calling", 3, 3, true, true, 1, 5, {}, {}, {"正在通话中"}},
        {"member without a guild", 0, 3, false, true, 0, 0, {}, {}, {"无法通信状态"}},
        {"during a one-to-one call", 1, 1, false, false, 1, 5, {{65, "正在进行1:1语音通话 "}}, {0}, {}},
    };
    for (const CASE& c : cases)
    {
        voice = CFakeVoiceCallHost{};
        host.lines.clear();
        host.guildRank = c.rank;
        voice.commanderInCall = c.commanderInCall;
        voice.hasGuild = c.hasGuild;
        voice.callState = c.callState;
        chat.SetVoiceMode(c.mode);
        // Set after SetVoiceMode for the same reason as the formation flag: kind 3 raises it on
        // its own.
        voice.guildCall = c.flagged;
        chat.OnGuildCallButton();
        EXPECT_EQ(voice.boxes, c.boxes) << c.what;
        EXPECT_EQ(voice.boxSeconds, c.seconds) << c.what;
        EXPECT_EQ(host.lines, c.lines) << c.what;
    }
}

TEST_F(VoiceCallControl, EachEndStopsOnlyItsOwnCallAndLeavesNoFlagBehind)
{
    // The one-to-one end: only during a one-to-one call.
    voice.callNumber = 0x01020304;
    chat.SetVoiceMode(2);
    chat.EndOneToOneCall();
    EXPECT_TRUE(host.sent.empty());
    chat.SetVoiceMode(1);
    // The call state and group kind are made nonzero first, so the zeros expected below come from
    // the end and not from the fake's defaults.
    voice.SetVoiceCall(5, 1);
    voice.groupKind = 1;
    chat.EndOneToOneCall();
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.sent[0].type, voice::kIMHangUp);
    // The body is the call number with its low byte first: 0x01020304 goes out as 04 03 02 01.
    EXPECT_EQ(host.sent[0].bytes, (std::vector<uint8_t>{0x04, 0x03, 0x02, 0x01}));
    EXPECT_EQ(voice.commands, std::vector<uint32_t>{0x81});
    EXPECT_EQ(voice.callState, 0);
    EXPECT_EQ(voice.pending, 0);
    EXPECT_EQ(voice.groupKind, 0);
    EXPECT_EQ(chat.GetVoiceMode(), 0);

    // The group ends: nothing without their flag; with it the voice program leaves the group call.
    struct CASE
    {
        int kind;
        // A member function pointer lets one loop body check both group ends.
        int (CChatWindow::*end)();
        const char* marks;
        const char* line;
    };
    for (const CASE c : {CASE{2, &CChatWindow::EndFormationCall, "formation", "结束编队通话"},
                         CASE{3, &CChatWindow::EndGuildCall, "guild", "结束军团通话"}})
    {
        voice = CFakeVoiceCallHost{};
        host.lines.clear();
        // Relies on the window being in mode 0, which the one-to-one end above and then the
        // previous iteration leave behind. Without its flag the end returns 0 and issues no
        // command.
        EXPECT_EQ((chat.*c.end)(), 0) << c.marks;
        EXPECT_TRUE(voice.commands.empty()) << c.marks;
        chat.SetVoiceMode(c.kind);
        voice.SetVoiceCall(5, 1);
        EXPECT_EQ((chat.*c.end)(), 1) << c.marks;
        EXPECT_EQ(voice.marksCleared, std::vector<std::string>{c.marks});
        EXPECT_EQ(voice.commands, std::vector<uint32_t>{0x281}) << c.marks;
        EXPECT_EQ(host.lines, VOICE_LINES{c.line});
        EXPECT_EQ(voice.callState, 0) << c.marks;
        EXPECT_FALSE(voice.formationCall) << c.marks;
        EXPECT_FALSE(voice.guildCall) << c.marks;
        EXPECT_EQ(chat.GetVoiceMode(), 0) << c.marks;
    }
}

TEST_F(VoiceCallControl, TheInvitationAsksForANameOnlyWithoutACallAndWithAnEmptyInputLine)
{
    chat.InviteOneToOneCall();
    EXPECT_EQ(voice.boxes, (VOICE_BOXES{{31, "请输入要进行语音通信的对方ID"}}));
    EXPECT_EQ(voice.callState, 1);

    voice = CFakeVoiceCallHost{};
    // With a guild call running the invitation turns into the notice box 65, and the state stays 0
    // where the first half moved it to 1.
    chat.SetVoiceMode(3);
    chat.InviteOneToOneCall();
    EXPECT_EQ(voice.boxes, (VOICE_BOXES{{65, "正在进行军团语音通话"}}));
    EXPECT_EQ(voice.callState, 0);
}

TEST_F(VoiceCallControl, TheSliderSendsAtMostFourTimesASecondAndAlwaysTheFinalVolume)
{
    // The thumb's offset runs from 0 to 65 pixels: volume 100 gives 65, 50 gives 33, and 1 still
    // gives 0.
    for (const auto& [volume, thumb] : std::vector<std::pair<int, int>>{{100, 65}, {50, 33}, {1, 0}})
    {
        voice.volume = volume;
        chat.UpdateVolumeThumb();
        EXPECT_EQ(Panel().GetThumb(), thumb) << volume;
    }
    voice.volume = 50;
    // The drag needs a running call; the last part of this test shows the thumb staying put in
    // mode 0.
    chat.SetVoiceMode(1);
    chat.ShowVoiceOptions(1);
    EXPECT_TRUE(Panel().IsOpen());
    EXPECT_GT(voice.raised, 0);
    ASSERT_EQ(Panel().GetThumb(), 33);
    // At this frame time the 60 ticks below make up one second for the throttle.
    host.frameSeconds = 1.0f / 60.0f;
    // The track starts 62 pixels into the panel and the thumb stands at 33, so the press lands 3
    // pixels inside the thumb. That grab offset is kept for the whole drag.
    chat.VoiceOptionsProc(WM_LBUTTONDOWN, 0, At(62 + 33 + 3, 188 + 3));
    // A second of frames, the pointer moving one pixel left every other frame.
    for (int frame = 0; frame < 60; ++frame)
    {
        chat.Tick();
        // Frame 0 moves the pointer 1 pixel left and frame 58 the thirtieth, so the thumb goes
        // from 33 to 3. Thirty moves may yield only three or four sent volumes.
        if (frame % 2 == 0) chat.VoiceOptionsProc(WM_MOUSEMOVE, 0, At(62 + 33 + 3 - frame / 2 - 1, 191));
    }
    EXPECT_LE(voice.sentVolumes.size(), 4u);
    EXPECT_GE(voice.sentVolumes.size(), 3u);
    chat.VoiceOptionsProc(WM_LBUTTONUP, 0, At(62 + 3 + 3, 191));
    EXPECT_EQ(Panel().GetThumb(), 3);
    // Integer division makes this 4. It has to be the last volume sent, whatever the throttle held
    // back during the drag.
    EXPECT_EQ(voice.sentVolumes.back(), 3 * 100 / 65);

    // Without a call the thumb does not move.
    chat.SetVoiceMode(0);
    chat.VoiceOptionsProc(WM_LBUTTONDOWN, 0, At(62 + 3 + 3, 191));
    chat.VoiceOptionsProc(WM_MOUSEMOVE, 0, At(62 + 40, 191));
    EXPECT_EQ(Panel().GetThumb(), 3);
    chat.VoiceOptionsProc(WM_LBUTTONUP, 0, At(62 + 40, 191));
}

TEST_F(VoiceCallControl, PanelTogglesCallButtonsAndClosesWithOkOrCancel)
{
    // The leader's role makes the second click below ask to start a call, as in the formation
    // table's first row.
    host.formationRole = 1;
    chat.ShowVoiceOptions(1);
    // Opening shows no call: every toggle pushed. A click unpushes the formation toggle, which ends
    // a formation call (none runs); the next pushes it again and asks to start one.
    ASSERT_EQ(Panel().GetToggle(CVoiceOptionsPanel::TOGGLE_FORMATION), 1);
    EXPECT_EQ(Click(198 + 5, 46 + 5), UI_MESSAGE_CONSUMED);
    EXPECT_EQ(Panel().GetToggle(CVoiceOptionsPanel::TOGGLE_FORMATION), 0);
    EXPECT_TRUE(voice.boxes.empty());
    EXPECT_TRUE(voice.commands.empty());
    Click(198 + 5, 46 + 5);
    EXPECT_EQ(voice.boxes, (VOICE_BOXES{{51, "要进行编队间的通话吗?"}}));
    EXPECT_EQ(voice.callState, 1);
    // The one-to-one toggle ends nothing without a one-to-one call.
    Click(198 + 5, 112 + 5);
    EXPECT_TRUE(host.sent.empty());
    EXPECT_TRUE(voice.commands.empty());

    // The title drags, held inside the screen.
    chat.VoiceOptionsProc(WM_LBUTTONDOWN, 0, At(150, 10));
    chat.VoiceOptionsProc(WM_MOUSEMOVE, 0, MAKELPARAM(2000, 10));
    chat.VoiceOptionsProc(WM_LBUTTONUP, 0, MAKELPARAM(2000, 10));
    // The pointer goes far past the right edge, but the 305 pixel wide panel stops at 1024 - 305 =
    // 719.
    EXPECT_EQ(Panel().GetX(), 1024 - 305);

    EXPECT_EQ(Click(209 + 5, 216 + 5), UI_MESSAGE_CONSUMED);
    EXPECT_FALSE(Panel().IsOpen());
    // The point lies within the panel's area, so it is the closed state alone that leaves the
    // message to others.
    EXPECT_EQ(chat.VoiceOptionsProc(WM_LBUTTONDOWN, 0, At(100, 100)), UI_MESSAGE_NOT_CONSUMED) << "closed";
    chat.ShowVoiceOptions(1);
    Click(250 + 5, 216 + 5);
    EXPECT_FALSE(Panel().IsOpen());
}
} // namespace

// The voice program's group-call notifications and its status and error reports, as tables: the
// lines they write with their kinds, the call state and the chat window's call kind they leave,
// and the formation's and the guild page's voice marks of the member they name.
#include "HandlerFixture.h"

#include "handlers/ServerHandlers.h"
#include "handlers/VoiceHandlers.h"
#include "net/VoiceProtocol.h"
#include "platform/Messages.h"
#include "world/Formation.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr uint8_t kGroupService = 2;

class CVoiceModeChat : public CFakeChatWindow
{
public:
    void SetVoiceMode(int mode) override { voiceMode = mode; }
    int voiceMode = -1;
};

class VoiceGroupNotifications : public HandlerTest
{
protected:
    void SetUp() override
    {
        HandlerTest::SetUp();
        windows->social.chatWindowFace = &chat;
        std::memcpy(g_pMyGear->Pilot().Record().CharacterName, "Me", 3);
        g_pMyGear->SetFormation(std::make_unique<CFormation>());
        PARTY_MEMBER_RECORD wing{};
        wing.CharacterUniqueNumber = 502;
        std::memcpy(wing.CharacterName, "Wing", 5);
        g_pMyGear->GetFormation()->AddMember(wing);
        int ends[2];
        ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
        program = ends[1];
        child = voice().AttachVoiceProgram(ends[0]);
        voice().OnVoIPMessage(reinterpret_cast<WPARAM>(child),
                              COPYDATASTRUCT{voice::PackVoiceData(voice::kNotifyWindow, 0, 0), 0, nullptr});
        ASSERT_EQ(voice().GetVoiceCallState(), 0);
    }
    void TearDown() override
    {
        close(program);
        HandlerTest::TearDown();
    }
    CVoiceHandlers& voice() { return app->GetHandlers().Voice(); }
    FORMATION_MEMBER& Wing() { return *g_pMyGear->GetFormation()->FindMemberByName("Wing"); }

    // The call as a case starts it: state 1, the group kind given, no marks, nothing recorded.
    void Begin(int groupKind, bool privileged)
    {
        voice().SetVoiceCallState(1);
        voice().SetVoiceGroupKind(groupKind);
        g_pMyGear->Pilot().Record().Race = privileged ? 0x100 : 0;
        g_pMyGear->GetFormation()->m_bVoiceCall = 0;
        Wing().bTalkRight = Wing().bSending = 0;
        chat.voiceMode = -1;
        TakeAllCalls();
        TakeChatLines();
    }
    void Notify(uint8_t code, uint8_t subCode, int16_t value, const char* member = nullptr, uint32_t flag = 0)
    {
        voice::VOICE_MEMBER_PAYLOAD payload{};
        if (member) std::strncpy(payload.Name, member, sizeof(payload.Name) - 1);
        payload.Flag = flag;
        const COPYDATASTRUCT data{voice::PackVoiceData(code, subCode, value), member ? DWORD{sizeof(payload)} : DWORD{0},
                                  member ? &payload : nullptr};
        voice().OnVoIPMessage(reinterpret_cast<WPARAM>(child), data);
    }
    // The chat lines written since the last take, each as "kind:text".
    std::vector<std::string> TakeChatLines()
    {
        std::vector<std::string> lines;
        for (FACE_CALL& call : TakeCalls("IChatWindow::AddLine")) lines.push_back(call.args[0] + ":" + call.args[1]);
        return lines;
    }

    CVoiceModeChat chat;
    int program = -1;
    HWND child = nullptr;
};

// The notifications 0x20 to 0x26: what each writes and marks, by the group kind in hand.
TEST_F(VoiceGroupNotifications, GroupNotificationsWriteAndMarkByTheGroupKind)
{
    struct CASE
    {
        const char* name;
        uint8_t code;
        uint8_t subCode;
        int groupKind;
        const char* member;
        uint32_t flag;
        bool privileged;
        std::vector<std::string> lines;
        int state;    // the call state after it (1: as it was)
        int chatMode; // the chat window's call kind (-1: not set)
        std::vector<std::string> calls; // what the guild page and the game main were asked
        int talkRight; // the formation member's marks after it
        int sending;
    };
    const CASE cases[] = {
        {"opened, formation", 0x20, 0, 1, nullptr, 0, false, {"10:编队通话开始.通话的快捷键是'Z'"}, 1, 2, {}, 0, 0},
        {"opened, guild", 0x20, 0, 2, nullptr, 0, false, {"10:军团通话开始.通话的快捷键是'Z'"}, 1, 3, {}, 0, 0},
        {"joined, formation", 0x21, 0, 1, nullptr, 0, false, {"10:编队通话开始.通话的快捷键是'Z'"}, 5, 2, {}, 0, 0},
        {"joined, guild", 0x21, 0, 2, nullptr, 0, false, {"10:军团通话开始.通话的快捷键是'Z'"}, 5, 3, {}, 0, 0},
        {"member joins with the talk right", 0x22, 0, 1, "Wing", 1, false, {"10:Wing参加了编队之间的通话"}, 1, -1, {}, 1, 0},
        {"member joins, guild", 0x22, 0, 2, "Wing", 1, false, {"10:Wing参加了军团之间的通话"}, 1, -1,
         {"IGuildWindow::SetMemberVoiceByName(Wing, 1)"}, 0, 0},
        {"member joins, no group: the guild's", 0x22, 0, 0, "Wing", 2, false, {"10:Wing参加了军团之间的通话"}, 1, -1,
         {"IGuildWindow::SetMemberVoiceByName(Wing, 0)"}, 0, 0},
        {"the own pilot joins", 0x22, 0, 1, "ME", 1, false, {"10:ME参加了编队之间的通话"}, 1, -1,
         {"ISocialWindows::SetVoiceChatActive(1)"}, 0, 0},
        {"member present, told only to staff", 0x24, 0, 1, "Wing", 1, false, {}, 1, -1, {}, 1, 0},
        {"member present, staff", 0x24, 0, 1, "Wing", 0, true, {"10:Wing参加了编队之间的通话"}, 1, -1, {}, 0, 0},
        {"member present, no group", 0x24, 0, 0, "Wing", 1, true, {}, 1, -1,
         {"IGuildWindow::SetMemberVoiceByName(Wing, 1)"}, 0, 0},
        {"one-to-one ended", 0x23, 1, 0, "Me", 0, false, {"10:1:1通话结束"}, 0, 0, {}, 0, 0},
        {"member left, formation", 0x23, kGroupService, 1, "Wing", 0, false, {"10:Wing已离开编队间通话"}, 1, -1, {}, 0, 0},
        {"member left, guild", 0x23, kGroupService, 2, "Wing", 0, false, {"10:Wing已离开军团通话"}, 1, -1,
         {"IGuildWindow::ClearMemberVoiceByName(Wing)"}, 0, 0},
        {"the own pilot left", 0x23, kGroupService, 2, "me", 0, false, {"10:me已离开军团通话"}, 1, 0,
         {"IGuildWindow::ClearMemberVoiceByName(me)"}, 0, 0},
        {"sending, staff", 0x26, kGroupService, 1, "Wing", 1, true, {"10:Wing开始发送语音"}, 1, -1, {}, 0, 1},
        {"sending stopped", 0x26, kGroupService, 1, "Wing", 2, false, {}, 1, -1, {}, 0, 0},
        {"sending stopped, staff", 0x26, kGroupService, 2, "Wing", 2, true, {"10:Wing结束发送语音"}, 1, -1, {}, 0, 0},
        {"sending, other flag", 0x26, kGroupService, 1, "Wing", 3, true, {}, 1, -1, {}, 0, 0},
        {"sending on the one-to-one service", 0x26, 1, 1, "Wing", 1, true, {}, 1, -1, {}, 0, 0},
    };
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(c.name);
        Begin(c.groupKind, c.privileged);
        Notify(c.code, c.subCode, 0, c.member, c.flag);
        EXPECT_EQ(TakeChatLines(), c.lines);
        EXPECT_EQ(voice().GetVoiceCallState(), c.state);
        EXPECT_EQ(chat.voiceMode, c.chatMode);
        std::vector<std::string> calls = TakeCallTexts();
        std::erase_if(calls, [](const std::string& call) { return call.rfind("IChatWindow::", 0) == 0; });
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(Wing().bTalkRight, c.talkRight);
        EXPECT_EQ(Wing().bSending, c.sending);
        EXPECT_EQ(g_pMyGear->GetFormation()->m_bVoiceCall, c.code == 0x21 ? 1 : 0) << "the formation's call flag";
    }
    // The volume the program set reaches the game main's setting.
    Begin(1, false);
    Notify(0x25, 0, 55);
    EXPECT_EQ(TakeCallTexts(), std::vector<std::string>{"ISocialWindows::SetVoiceVolume(55)"});
}

// The group service's status values: a line for most, and the call state each leaves.
TEST_F(VoiceGroupNotifications, GroupStatusWritesItsLineAndSetsTheState)
{
    struct CASE
    {
        int16_t value;
        const char* line; // null: none
        int state;
    };
    const CASE cases[] = {
        {0, "[编队/军团通话] 服务器维护中", 0},
        {1, "[编队/军团通话] 正在接收...", 0},
        {2, nullptr, 1},
        {3, nullptr, 1},
        {4, "[编队/军团通话] 正在连接...", 1},
        {5, "[编队/军团通话] 正在连接...", 1},
        {6, "[编队/军团通话] 开始通话.通话的快捷键是'Z' ", 5},
        {7, "[编队/军团通话] 开始通话.通话的快捷键是'Z' ", 5},
        {8, nullptr, 4}, // above 7: ignored
    };
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(c.value);
        Begin(1, false);
        voice().SetVoiceCallState(4);
        Notify(voice::kNotifyStatus, kGroupService, c.value);
        EXPECT_EQ(TakeChatLines(), c.line ? std::vector<std::string>{std::string("10:") + c.line} : std::vector<std::string>{});
        EXPECT_EQ(voice().GetVoiceCallState(), c.state);
    }
}

// Errors end the call and write the line of their code, in the voice error kind: the one-to-one
// service by its table, the group service by its own, which also lets the group go.
TEST_F(VoiceGroupNotifications, ErrorsEndTheCallWithTheLineOfTheirCode)
{
    struct CASE
    {
        uint8_t subCode;
        int16_t value;
        const char* line; // null: none
    };
    const CASE cases[] = {
        {1, 1, "[语音错误] Invalid product"},
        {1, 36, "[语音错误] [  ]"},
        {1, 51, "[语音错误] Invalid Serial Port"},
        {1, 8, nullptr},
        {kGroupService, 0, nullptr},
        {kGroupService, 1, "[编队/军团通话 错误] 未知错误"},
        {kGroupService, 4, "[编队/军团通话 错误] 编队通话生成错误"},
        {kGroupService, 6, "[编队/军团通话 错误] 服务器连接错误"},
        {kGroupService, 7, "[编队/军团通话 错误] 协议错误"},
        {kGroupService, 8, "[编队/军团通话] 未知错误"},
        {kGroupService, -1, "[编队/军团通话] 未知错误"},
    };
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(testing::Message() << int(c.subCode) << "/" << c.value);
        Begin(1, false);
        g_pMyGear->GetFormation()->m_bVoiceCall = 1;
        Notify(voice::kNotifyError, c.subCode, c.value);
        EXPECT_EQ(TakeChatLines(), c.line ? std::vector<std::string>{std::string("13:") + c.line} : std::vector<std::string>{});
        EXPECT_EQ(voice().GetVoiceCallState(), 0);
        EXPECT_EQ(chat.voiceMode, 0);
        const bool group = c.subCode != 1;
        EXPECT_EQ(voice().GetVoiceGroupKind(), group ? 0 : 1);
        EXPECT_EQ(g_pMyGear->GetFormation()->m_bVoiceCall, group ? 0 : 1);
        EXPECT_EQ(TakeCallTexts(), group ? std::vector<std::string>{"IGuildWindow::SetVoiceCall(0)"} : std::vector<std::string>{});
    }
}
} // namespace

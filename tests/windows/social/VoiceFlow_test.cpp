// The voice chat menu, the information-open dialog and the voice options in a running client
// against the test server's pilot: the one-to-one call asked for the sample's wingman through the
// menu's tab, typed name and OK; the info option word chosen in the dialog and confirmed; the call
// ended with its toggle. The requests' bodies are read back from the server's log; mouse and keys
// go through the window's messages.
#include "app/ClientServerFixture.h"

#include "handlers/ServerHandlers.h"
#include "handlers/VoiceHandlers.h"
#include "interface/Interface.h"
#include "net/MessageTypes.h"
#include "net/VoiceProtocol.h"
#include "platform/ByteReader.h"
#include "windows/hud/GameMain.h"
#include "windows/select/CharacterSelectWindow.h"
#include "windows/social/ChatWindow.h"
#include "windows/social/CommunityWindow.h"
#include "windows/social/VoiceChatMenuWindow.h"
#include "windows/social/VoiceOptionsPanel.h"
#include "world/MyGear.h"
#include "world/OtherGear.h"
#include "world/Scene.h"
#include "windows/social/SocialWindows.h"

#include <cstring>

namespace
{
class VoiceWindowsFlow : public ClientAgainstServer
{
protected:
    void SetUp() override
    {
        ClientAgainstServer::SetUp();
        StartSampleRun();
    }
    static void PostClick(CTestApplication& app, int x, int y)
    {
        PostMessage(app.GetWindow(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        PostMessage(app.GetWindow(), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }
    static bool WingmanInSight()
    {
        if (!g_pScene) return false;
        for (const auto& [index, gear] : g_pScene->m_OtherGears)
            if (gear && std::strcmp(gear->m_Record.CharacterName, "Wingman") == 0) return true;
        return false;
    }
};
} // namespace

TEST_F(VoiceWindowsFlow, TheMenuCallsTheWingmanTheDialogSendsTheInfoOptionAndTheToggleEndsTheCall)
{
    int phase = 0;
    std::string typedName;
    bool menuClosed = false;
    uint32_t confirmedOption = 0;
    int endedCallState = -1;
    int endedMode = -1;
    const int result = Run(
        [&](CTestApplication& app)
        {
            const bool idle = app.GetHandlers().Requests().GetRequestLock().lockedType == 0;
            CCommunityWindow* community = CSocialWindows::Bound() ? CSocialWindows::Bound()->GetCommunityWindow() : nullptr;
            CVoiceChatMenuWindow* menu = CSocialWindows::Bound() ? CSocialWindows::Bound()->GetVoiceChatMenuWindow() : nullptr;
            switch (phase)
            {
            case 0:
                if (!StartSelectedPilot(app)) return;
                phase = 1;
                return;
            case 1:
                if (!FieldSettled(app) ||
                    !community || !menu || !g_pInterface || !WingmanInSight())
                    return;
                // No voice program runs beside the test client: the call state it would report.
                app.GetHandlers().Voice().SetVoiceCall(0, 0);
                menu->SetShown(TRUE);
                g_pInterface->BringToFront(UI_LAYER_VOICE_MENU);
                PostClick(app, menu->GetX() + 14 + 40, menu->GetY() + 34);
                for (char c : std::string("Wingman")) PostMessage(app.GetWindow(), WM_CHAR, static_cast<BYTE>(c), 1);
                phase = 2;
                return;
            case 2:
                typedName = menu->GetTargetName();
                PostClick(app, menu->GetX() + 220, menu->GetY() + 155);
                phase = 3;
                return;
            case 3:
                if (ImBodies(voice::kIMCallRequest).empty()) return;
                menuClosed = !g_pGameMain->IsVoiceMenuShown();
                community->ToggleInfoOpenWindow(1);
                // Left item 2 closed, then OK.
                PostClick(app, community->m_InfoOpenWindow.GetX() + 158 + 4, community->m_InfoOpenWindow.GetY() + 118 + 4);
                PostClick(app, community->m_InfoOpenWindow.GetX() + 180, community->m_InfoOpenWindow.GetY() + 216);
                phase = 4;
                return;
            case 4:
            {
                if (Bodies(T_FC_CHARACTER_CHANGE_INFO_OPTION_SECRET).empty() || !idle) return;
                confirmedOption = g_pMyGear->Pilot().Record().InfoOption;
                // The call connected, as the voice handlers would have it; its toggle in the voice
                // options ends it.
                app.GetHandlers().Voice().SetVoiceCall(5, 0);
                CChatWindow* chat = CSocialWindows::Bound()->GetChatWindow();
                chat->SetVoiceMode(1);
                chat->ShowVoiceOptions(1);
                PostClick(app, chat->VoiceOptions().GetX() + 198 + 5, chat->VoiceOptions().GetY() + 112 + 5);
                phase = 5;
                return;
            }
            case 5:
                if (ImBodies(voice::kIMHangUp).empty()) return;
                endedCallState = app.GetHandlers().Voice().GetVoiceCallState();
                endedMode = g_pGameMain->GetVoiceMode();
                phase = 6;
                return;
            default:
                Close(app);
            }
        });
    std::string log;
    for (const auto& line : server->Log()) log += line + "\n";
    ASSERT_FALSE(timedOut) << "phase " << phase << "\n" << log;
    EXPECT_EQ(result, 0);

    EXPECT_EQ(typedName, "Wingman");
    EXPECT_TRUE(menuClosed);
    std::vector<uint8_t> call(20, 0);
    std::memcpy(call.data(), "Wingman", 7);
    EXPECT_EQ(ImBodies(voice::kIMCallRequest), std::vector<std::vector<uint8_t>>{call});

    const std::vector<uint8_t> word{0x00, 0x04, 0x00, 0x00};
    EXPECT_EQ(Bodies(T_FC_CHARACTER_CHANGE_INFO_OPTION_SECRET), std::vector<std::vector<uint8_t>>{word});
    EXPECT_EQ(confirmedOption, 0x400u);

    // The voice options' end: the call's number (none came) to the IM server, the game main's call
    // kind told to it on the way in and out.
    EXPECT_EQ(ImBodies(voice::kIMHangUp), std::vector<std::vector<uint8_t>>{std::vector<uint8_t>(4, 0)});
    EXPECT_EQ(ImBodies(T_IC_VOIP_SET),
              (std::vector<std::vector<uint8_t>>{{0xCA, 0x00, 0x00, 0x00}, {0xC9, 0x00, 0x00, 0x00}}));
    EXPECT_EQ(endedCallState, 0);
    EXPECT_EQ(endedMode, 0);
}

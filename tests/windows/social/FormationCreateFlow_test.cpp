// The formation creation window in a running client against the test server's pilot: opened from
// the list page, its create button asks, the confirmation sends the record to the IM server byte
// for byte, and the creation answer makes the formation adopt it and closes the window. Leaving
// a formation ends the mission master's help word.
#include "app/ClientServerFixture.h"

#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "interface/MessageBox.h"
#include "interface/MessageBoxManager.h"
#include "net/CharacterInfo.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "windows/hud/GameMain.h"
#include "windows/social/ChatWindowHost.h"
#include "windows/social/CommunityWindow.h"
#include "world/Formation.h"
#include "windows/social/SocialWindows.h"

#include <cstring>
#include <iterator>
#include <utility>

namespace
{
class FormationCreateFlow : public ClientAgainstServer
{
protected:
    void SetUp() override
    {
        // The base fixture has to be set up before the sample run is started on it.
        ClientAgainstServer::SetUp();
        StartSampleRun();
    }
};

TEST_F(FormationCreateFlow, TheConfirmedRecordReachesTheServerAndTheFormationAdoptsIt)
{
    // Run calls the lambda again and again. Each call does the work of one phase or returns to
    // wait, so no step blocks the client while it waits for the server.
    int phase = 0;
    // Filled inside the lambda and compared after Run, when the window it was copied from may be
    // gone.
    std::vector<uint8_t> expected;
    bool closedOnAnswer = false;
    const int result = Run(
        [&](CTestApplication& app)
        {
            // Fetched anew on each call, since it is null until the social windows are bound.
            // Phase 1 checks it before the first click, and the later phases rely on that.
            CCommunityWindow* community = CSocialWindows::Bound() ? CSocialWindows::Bound()->GetCommunityWindow() : nullptr;
            const auto click = [&](int px, int py)
            {
                community->WndProc(WM_LBUTTONDOWN, 0, MAKELPARAM(px, py));
                community->WndProc(WM_LBUTTONUP, 0, MAKELPARAM(px, py));
            };
            switch (phase)
            {
            case 0:
                if (StartSelectedPilot(app)) phase = 1;
                return;
            case 1:
            {
                if (!FieldSettled(app) || !community) return;
                community->Show(1, CCommunityWindow::PAGE_FORMATION);
                const POINT at = community->GetPosition();
                click(at.x + 283 + 5, at.y + 361 + 5);
                CFormationCreateWindow& create = community->m_FormationCreateWindow;
                // If the click has not opened the window, phase 1 simply runs again from the top
                // on the next call.
                if (!create.IsShownWindow()) return;
                // The clicks that follow are relative to the create window, so its position is
                // read once it is shown.
                const int cx = create.GetX(), cy = create.GetY();
                click(cx + 39 + 60 + 3, cy + 77 + 3);
                // The clicks have to come before the typing. Letter keys are sent as virtual-key
                // codes, which equal the capital letters, yet without Shift the record must hold
                // "pw12". For P the key's lParam is 0x19 << 16 | 1 = 0x190001.
                click(cx + 124 + 5, cy + 117 + 5);
                // The password's keys as the keyboard sends them: scan code and a repeat count of 1.
                for (const auto& [key, scanCode] : {std::pair{'P', 0x19}, {'W', 0x11}, {'1', 0x02}, {'2', 0x03}})
                    community->WndProc(WM_KEYDOWN, static_cast<WPARAM>(key), static_cast<LPARAM>(scanCode) << 16 | 1);
                click(cx + 82 + 5, cy + 426 + 5);
                CMessageBoxManager& boxes = *static_cast<CMessageBoxManager*>(faces::Hud()->MessageBoxes());
                for (const auto& box : boxes.GetBoxes())
                    if (box->m_nType == 0)
                    {
                        // Confirms the first box of type 0 and stops, so one confirmation is made
                        // even if several such boxes are open.
                        box->OnConfirm(0);
                        break;
                    }
                // Done after the loop, so the list of boxes is not changed by this call while it
                // is being walked.
                boxes.CloseBox(0);
                const CHARACTER_INFO* own = GetClientChatWindowHost().OwnCharacter();
                orv::ByteWriter body;
                // The expected body is the own unique number in 4 bytes followed by the window's
                // 60-byte record, 64 in all. It comes from the window itself, so comparing it
                // proves the transfer; the content is checked separately by the join mode and
                // password below.
                body.write(uint32_t{own ? own->CharacterUniqueNumber : 0u});
                body.writeBytes(&create.GetFormationInfo(), sizeof(PARTY_INFO));
                expected = body.bytes();
                phase = 2;
                return;
            }
            case 2:
            {
                // The answer is held back until the server has logged the request, so the
                // formation cannot appear before the client asked for it.
                if (ImBodies(T_IC_PARTY_CREATE).empty()) return;
                orv::ByteWriter created;
                created.write(T_FC_PARTY_CREATE_OK).write(uint32_t{7}).write(uint32_t{0});
                // The request went to the IM server, but the creation answer comes over the field
                // connection.
                server->SendPacket(ServerChannel::Field, created.release());
                phase = 3;
                return;
            }
            case 3:
                // Gear and formation may not exist yet, so both are checked before the role. Role
                // 1 shows that the creation answer has been handled.
                if (!g_pMyGear || !g_pMyGear->GetFormation() || g_pMyGear->GetFormation()->GetOwnRole() != 1) return;
                // Sampled before Close(app), because after that a hidden window would prove
                // nothing about the answer.
                closedOnAnswer = !community->m_FormationCreateWindow.IsShownWindow();
                Close(app);
                return;
            default:
                return;
            }
        });
    std::string log;
    for (const auto& line : server->Log()) log += line + "\n";
    ASSERT_FALSE(timedOut) << "phase " << phase << "\n" << log;
    EXPECT_EQ(result, 0);
    // Fatal on purpose: the next two checks index into the body and must not run on a shorter one.
    ASSERT_EQ(expected.size(), 64u);
    // The 4 skips the unique number, so this is byte 33 of the record and byte 37 of the body.
    EXPECT_EQ(expected[4 + 33], 1) << "join mode";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&expected[4 + 40])), "pw12");
    // Compares the whole list, so a request sent twice fails as well as one with a wrong byte.
    EXPECT_EQ(ImBodies(T_IC_PARTY_CREATE), std::vector<std::vector<uint8_t>>{expected});
    EXPECT_TRUE(closedOnAnswer);
}

// The formation word of a mission master's help goes with every leave and dismemberment: the next
// formation created asks for no helper. Only an invitation the window kept is answered.
TEST_F(FormationCreateFlow, LeavingEndsTheMissionHelpWordAndAnswersOnlyAKeptInvitation)
{
    struct CASE
    {
        uint16_t end;    // the IM server's end of the formation
        bool invitation; // a help invitation accepted in the formation was kept
    };
    const CASE cases[] = {{T_IC_PARTY_LEAVE_OK, false}, {T_IC_PARTY_DISMEMBER_OK, false}, {T_IC_PARTY_LEAVE_OK, true}};
    static constexpr uint32_t kFormation = 7, kInvitation = 9;
    size_t index = 0;
    int phase = 0;
    // One entry per case. invites and requests hold running totals, since the server's log is not
    // emptied between cases; missionHelp holds the flag of that case alone.
    std::vector<size_t> invites, requests, missionHelp;
    // Gives -1 while there is no gear or formation object, which keeps "not there yet" apart from
    // role 0, the value awaited after the formation ended.
    const auto role = [] { return g_pMyGear && g_pMyGear->GetFormation() ? g_pMyGear->GetFormation()->GetOwnRole() : -1; };
    // Sends the creation answer without a request from the window, which is enough to put the
    // pilot into formation 7.
    const auto created = [this]
    {
        orv::ByteWriter answer;
        answer.write(T_FC_PARTY_CREATE_OK).write(kFormation).write(uint32_t{0});
        server->SendPacket(ServerChannel::Field, answer.release());
    };
    const int result = Run(
        [&](CTestApplication& app)
        {
            CCommunityWindow* community = CSocialWindows::Bound() ? CSocialWindows::Bound()->GetCommunityWindow() : nullptr;
            // The phases run 0, 1 and then 2, 3, 4, 6 for each case, with 6 leading back to 2.
            // After the last case phase 2 closes the client and moves to 5, which falls to the
            // default and does nothing while the run ends.
            switch (phase)
            {
            case 0:
                if (StartSelectedPilot(app)) phase = 1;
                return;
            case 1:
                if (!FieldSettled(app) || !community) return;
                created();
                phase = 2;
                return;
            case 2: // in a formation: the mission master prepared its help, or an invitation was kept
            {
                if (role() != 1) return;
                // Tested after the role check, so the formation created in the last round has been
                // taken up before the client closes.
                if (index == std::size(cases))
                {
                    Close(app);
                    phase = 5;
                    return;
                }
                const CASE& c = cases[index];
                CFormationCreateWindow& create = community->m_FormationCreateWindow;
                if (c.invitation)
                {
                    create.SetFormationState(1);
                    create.SetHelpRequest(kInvitation, 0);
                }
                else
                    create.PrepareMissionFormation("Convoy");
                orv::ByteWriter end;
                end.write(c.end).write(kFormation).write(uint32_t{0});
                // A leave answer also names who left. The own pilot's number is given, so the
                // client ends its own formation and not just a member's place; the dismemberment
                // needs no such number.
                if (c.end == T_IC_PARTY_LEAVE_OK) end.write(g_pMyGear->Pilot().Record().CharacterUniqueNumber).pad(4);
                server->SendPacket(ServerChannel::IM, end.release());
                phase = 3;
                return;
            }
            case 3: // the formation ended; the next one is created
                if (role() != 0) return;
                // Read before the next creation is sent, so the value shows what the end of the
                // formation did by itself.
                missionHelp.push_back(community->m_FormationCreateWindow.IsMissionHelp() ? 1 : 0);
                created();
                phase = 4;
                return;
            case 4: // a request the server ignores, behind whatever the creation sent
                if (role() != 1) return;
                // Serves as a marker: messages on one connection arrive in order, so once the
                // server has this one, field requests sent before it have arrived too. Without it
                // a count of 0 could just mean "not yet".
                g_pFieldSocketManager->SendMsg(T_FC_PARTY_REJECT_INVITE, nullptr, 0);
                phase = 6;
                return;
            case 6:
                // One marker is sent per case and the log keeps them, so the second case, index 1,
                // waits for two.
                if (Bodies(T_FC_PARTY_REJECT_INVITE).size() != index + 1) return;
                invites.push_back(Bodies(T_FC_QUEST_MISSIONMASTER_HELP_INVITE).size());
                requests.push_back(Bodies(T_FC_QUEST_REQUEST_MISSIONMASTER_HELP).size());
                ++index;
                phase = 2;
                return;
            default:
                return;
            }
        });
    ASSERT_FALSE(timedOut) << "phase " << phase << " case " << index;
    EXPECT_EQ(result, 0);
    EXPECT_EQ(missionHelp, (std::vector<size_t>{0, 0, 0})) << "the word goes with the formation";
    EXPECT_EQ(requests, (std::vector<size_t>{0, 0, 0})) << "no helper asked for by the next formation";
    // Being running totals, 0, 0, 1 means that the first two cases sent no answer and the third
    // sent one.
    EXPECT_EQ(invites, (std::vector<size_t>{0, 0, 1})) << "only the kept invitation is answered";
    // The body is the kept invitation's number 9 as four bytes, lowest first, which ties the
    // answer to the invitation and not to formation 7.
    EXPECT_EQ(Bodies(T_FC_QUEST_MISSIONMASTER_HELP_INVITE), (std::vector<std::vector<uint8_t>>{{kInvitation, 0, 0, 0}}));
}
} // namespace

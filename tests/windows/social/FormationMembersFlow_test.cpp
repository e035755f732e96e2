// A formation's master in a running client against the test server's pilot: a name typed into the
// invitation box reaches the field server, the leave button's question sends the leave to the IM
// server, and the server's answer takes the pilot out, the page back to the open formations.
#include "app/ClientServerFixture.h"

#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "interface/MessageBox.h"
#include "interface/MessageBoxManager.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "windows/hud/GameMain.h"
#include "windows/social/CommunityWindow.h"
#include "world/Formation.h"
#include "windows/social/SocialWindows.h"

namespace
{
// Drives a running client through a small state machine that is called again and again until the
// test closes the application. A phase returns early until its condition holds, then acts once and
// moves on: start the pilot, make him a formation's master, invite and leave, answer the leave,
// read the page. The test server supplies the answers and keeps the messages the client sent,
// which are compared after the run. Message boxes are confirmed through their manager, not by
// mouse.
class FormationMembersFlow : public ClientAgainstServer
{
protected:
    void SetUp() override
    {
        ClientAgainstServer::SetUp();
        StartSampleRun();
    }
};

// The box of that type confirmed as the player's OK does it.
void ConfirmBox(int type, const char* typed = nullptr)
{
    CMessageBoxManager& boxes = *static_cast<CMessageBoxManager*>(faces::Hud()->MessageBoxes());
    if (CMessageBox* box = boxes.FindBox(type))
    {
        // The text has to be in the box before OnConfirm, since the confirmation is what sends the
        // name.
        if (typed) box->SetInputText(typed);
        box->OnConfirm(0);
    }
    // Runs even when no box was found; a question that never opened shows up later as a missing
    // message or a false leaveAsked.
    boxes.CloseBox(type);
}

TEST_F(FormationMembersFlow, AnInvitationAndALeaveReachTheServersAndTheAnswerEndsTheFormation)
{
    constexpr int kInviteNameBox = 7;
    constexpr int kLeaveBox = 3;
    int phase = 0;
    bool leaveAsked = false;
    int subPageAfter = -1;
    const int result = Run(
        [&](CTestApplication& app)
        {
            CCommunityWindow* community = CSocialWindows::Bound() ? CSocialWindows::Bound()->GetCommunityWindow() : nullptr;
            CFormation* formation = g_pMyGear ? g_pMyGear->GetFormation() : nullptr;
            switch (phase)
            {
            case 0:
                if (StartSelectedPilot(app)) phase = 1;
                return;
            case 1:
            {
                if (!FieldSettled(app) || !community) return;
                orv::ByteWriter created;
                // The words 7 and 0 are, in little-endian order, the same eight bytes as the
                // 64-bit 7 that the leave message is expected to carry.
                created.write(T_FC_PARTY_CREATE_OK).write(uint32_t{7}).write(uint32_t{0});
                server->SendPacket(ServerChannel::Field, created.release());
                phase = 2;
                return;
            }
            case 2:
            {
                // Role 1 is the sign that the client has taken the creation answer; inviting
                // before that would test a pilot without a formation.
                if (!formation || formation->GetOwnRole() != 1) return;
                CMessageBoxManager& boxes = *static_cast<CMessageBoxManager*>(faces::Hud()->MessageBoxes());
                boxes.AddMessageBox("", kInviteNameBox);
                ConfirmBox(kInviteNameBox, "Wingman");
                // The master's leave button on the own formation's page.
                community->Show(1, CCommunityWindow::PAGE_FORMATION);
                const POINT at = community->GetPosition();
                // 256 + 59 + 10 lies 10 pixels into the second of the buttons, which stand 59
                // apart.
                const LPARAM leave = MAKELPARAM(at.x + 256 + 59 + 10, at.y + 355 + 8);
                community->WndProc(WM_LBUTTONDOWN, 0, leave);
                community->WndProc(WM_LBUTTONUP, 0, leave);
                // Must be read before ConfirmBox, which closes the box and would leave nothing to
                // find.
                leaveAsked = boxes.FindBox(kLeaveBox) != nullptr;
                ConfirmBox(kLeaveBox);
                phase = 3;
                return;
            }
            case 3:
            {
                // Waits for both messages, as they travel to different servers and may arrive in
                // either order.
                if (Bodies(T_FC_PARTY_REQUEST_INVITE).empty() || ImBodies(T_IC_PARTY_LEAVE).empty()) return;
                orv::ByteWriter left;
                left.write(T_IC_PARTY_LEAVE_OK).write(uint64_t{7}).write(g_pMyGear->Pilot().CharacterUniqueNumber()).write(uint32_t{0});
                server->SendPacket(ServerChannel::IM, left.release());
                phase = 4;
                return;
            }
            case 4:
                if (!formation || formation->GetOwnRole() != 0) return;
                // The page follows the leave on its next tick.
                phase = 5;
                return;
            case 5:
                subPageAfter = community->m_FormationWindow.GetSubPage();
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
    EXPECT_TRUE(leaveAsked) << "the leave button asks first";
    // Comparing the whole list also fails on a second invitation, and the 20 bytes include the
    // zeros after the name.
    EXPECT_EQ(Bodies(T_FC_PARTY_REQUEST_INVITE),
              std::vector<std::vector<uint8_t>>{orv::ByteWriter{}.writeFixedString("Wingman", 20).bytes()});
    EXPECT_EQ(ImBodies(T_IC_PARTY_LEAVE), std::vector<std::vector<uint8_t>>{orv::ByteWriter{}.write(uint64_t{7}).bytes()});
    EXPECT_EQ(subPageAfter, CFormationWindow::SUB_PAGE_LIST);
}
} // namespace

// The formation page's settings in a running client against the test server's pilot: a formation
// created for the pilot, its title retyped on the page and applied; the settings record reaches the
// IM server byte for byte.
#include "app/ClientServerFixture.h"

#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "platform/Keys.h"
#include "windows/hud/GameMain.h"
#include "windows/social/CommunityWindow.h"
#include "world/Formation.h"
#include "windows/social/SocialWindows.h"

#include <cstring>

namespace
{
// Drives a whole client as a small state machine: Run calls the test's lambda again and again, and
// each call does at most one phase's work and returns, so the client and server can move on
// between phases. The phases start the pilot, inject a creation answer, retype and apply the
// title, then wait for the settings to arrive. The copy taken after the apply click is compared
// with the received body once the run is over.
class FormationSettingsFlow : public ClientAgainstServer
{
protected:
    void SetUp() override
    {
        ClientAgainstServer::SetUp();
        StartSampleRun();
    }
};

TEST_F(FormationSettingsFlow, TheMastersRetypedTitleReachesTheServerWithTheWholeRecord)
{
    // Both variables live outside the lambda because they must survive between its calls and be
    // read after Run returns.
    int phase = 0;
    std::vector<uint8_t> applied;
    const int result = Run(
        [&](CTestApplication& app)
        {
            // Looked up afresh in each call, since the windows may not be bound yet; phase 1 waits
            // until the pointer is set.
            CCommunityWindow* community = CSocialWindows::Bound() ? CSocialWindows::Bound()->GetCommunityWindow() : nullptr;
            switch (phase)
            {
            case 0:
                if (StartSelectedPilot(app)) phase = 1;
                return;
            case 1:
            {
                if (!FieldSettled(app) || !community) return;
                orv::ByteWriter created;
                created.write(T_FC_PARTY_CREATE_OK).write(uint32_t{7}).write(uint32_t{0});
                server->SendPacket(ServerChannel::Field, created.release());
                phase = 2;
                return;
            }
            case 2:
            {
                // The packet sent in phase 1 is handled at some later moment, so this phase waits
                // until the formation exists and the own role is 1.
                if (!g_pMyGear || !g_pMyGear->GetFormation() || g_pMyGear->GetFormation()->GetOwnRole() != 1) return;
                community->Show(1, CCommunityWindow::PAGE_FORMATION);
                const POINT at = community->GetPosition();
                // Takes window-relative coordinates and adds the window's position.
                const auto click = [&](int x, int y)
                {
                    community->WndProc(WM_LBUTTONDOWN, 0, MAKELPARAM(at.x + x, at.y + y));
                    community->WndProc(WM_LBUTTONUP, 0, MAKELPARAM(at.x + x, at.y + y));
                };
                click(100, 92);
                // Empties the box first, so that the final check finds "Flow" alone and not a tail
                // of the default title.
                for (int i = 0; i < 32; ++i) community->WndProc(WM_KEYDOWN, VK_BACK, 0);
                for (unsigned char c : std::string("Flow")) community->WndProc(WM_CHAR, c, 0);
                click(187 + 10, 359 + 8);
                const CFormationWindow& page = community->m_FormationWindow;
                const PARTY_INFO& record = page.GetPageRecord();
                // Copied at once, because the reference points into the page and the comparison
                // happens after the client has closed.
                applied.assign(reinterpret_cast<const uint8_t*>(&record), reinterpret_cast<const uint8_t*>(&record) + 60);
                phase = 3;
                return;
            }
            case 3:
                if (ImBodies(T_IC_PARTY_CHANGE_INFO).empty()) return;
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
    ASSERT_EQ(applied.size(), 60u);
    // The title starts at byte 1 of the record. The string stops at the first zero, so leftovers
    // of the old title directly behind "Flow" would fail here.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&applied[1])), "Flow");
    EXPECT_EQ(ImBodies(T_IC_PARTY_CHANGE_INFO), std::vector<std::vector<uint8_t>>{applied});
}
} // namespace

// The formation creation window in a running client against the test server's pilot: opened from
// the list page, its create button asks, the confirmation sends the record to the IM server byte
// for byte, and the creation answer makes the formation adopt it and closes the window.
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
#include <utility>

namespace
{
class FormationCreateFlow : public ClientAgainstServer
{
protected:
    void SetUp() override
    {
        ClientAgainstServer::SetUp();
        StartSampleRun();
    }
};

TEST_F(FormationCreateFlow, TheConfirmedRecordReachesTheServerAndTheFormationAdoptsIt)
{
    int phase = 0;
    std::vector<uint8_t> expected;
    bool closedOnAnswer = false;
    const int result = Run(
        [&](CTestApplication& app)
        {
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
                if (!create.IsShownWindow()) return;
                const int cx = create.GetX(), cy = create.GetY();
                click(cx + 39 + 60 + 3, cy + 77 + 3);
                click(cx + 124 + 5, cy + 117 + 5);
                // The password's keys as the keyboard sends them: scan code and a repeat count of 1.
                for (const auto& [key, scanCode] : {std::pair{'P', 0x19}, {'W', 0x11}, {'1', 0x02}, {'2', 0x03}})
                    community->WndProc(WM_KEYDOWN, static_cast<WPARAM>(key), static_cast<LPARAM>(scanCode) << 16 | 1);
                click(cx + 82 + 5, cy + 426 + 5);
                CMessageBoxManager& boxes = *static_cast<CMessageBoxManager*>(faces::Hud()->MessageBoxes());
                for (const auto& box : boxes.GetBoxes())
                    if (box->m_nType == 0)
                    {
                        box->OnConfirm(0);
                        break;
                    }
                boxes.CloseBox(0);
                const CHARACTER_INFO* own = GetClientChatWindowHost().OwnCharacter();
                orv::ByteWriter body;
                body.write(uint32_t{own ? own->CharacterUniqueNumber : 0u});
                body.writeBytes(&create.GetFormationInfo(), sizeof(PARTY_INFO));
                expected = body.bytes();
                phase = 2;
                return;
            }
            case 2:
            {
                if (ImBodies(T_IC_PARTY_CREATE).empty()) return;
                orv::ByteWriter created;
                created.write(T_FC_PARTY_CREATE_OK).write(uint32_t{7}).write(uint32_t{0});
                server->SendPacket(ServerChannel::Field, created.release());
                phase = 3;
                return;
            }
            case 3:
                if (!g_pMyGear || !g_pMyGear->GetFormation() || g_pMyGear->GetFormation()->GetOwnRole() != 1) return;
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
    ASSERT_EQ(expected.size(), 64u);
    EXPECT_EQ(expected[4 + 33], 1) << "join mode";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&expected[4 + 40])), "pw12");
    EXPECT_EQ(ImBodies(T_IC_PARTY_CREATE), std::vector<std::vector<uint8_t>>{expected});
    EXPECT_TRUE(closedOnAnswer);
}
} // namespace

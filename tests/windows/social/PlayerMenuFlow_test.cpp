// A running client against the test server's login flow: with Alt held, a click on the wingman
// that the server places beside the pilot opens the player menu at the pointer; its friend row
// asks the IM server to add the wingman and its duel row challenges him on the field server, until
// the map's special flag forbids it. The requests are read back from the server.
#include "app/ClientServerFixture.h"

#include "faces/EngineServices.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "platform/InputTranslate.h"
#include "windows/hud/GameMain.h"
#include "windows/social/ChatWindow.h"
#include "windows/social/PlayerMenu.h"
#include "windows/social/SystemMessageWindow.h"
#include "world/OtherGear.h"
#include "world/Scene.h"
#include "windows/social/SocialWindows.h"

namespace
{
constexpr uint16_t kPlayerMenuWingman = 0x0150;

class PlayerMenuFlow : public ClientAgainstServer
{
protected:
    void SetUp() override
    {
        ClientAgainstServer::SetUp();
        StartSampleRun();
    }
    void TearDown() override
    {
        orv::InjectKey("Left Alt", orv::KeyAction::Up);
        ClientAgainstServer::TearDown();
    }
    static void Click(CTestApplication& app, int x, int y)
    {
        PostMessage(app.GetWindow(), WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
        PostMessage(app.GetWindow(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        PostMessage(app.GetWindow(), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    }
    // The wingman, once drawn in front of the camera inside the screen.
    static const COtherGear* WingmanOnScreen()
    {
        if (!g_pScene) return nullptr;
        const auto found = g_pScene->m_OtherGears.find(kPlayerMenuWingman);
        if (found == g_pScene->m_OtherGears.end() || !found->second) return nullptr;
        const COtherGear* gear = found->second;
        const bool inside = gear->m_nScreenX > 0 && gear->m_nScreenX < 1024 - 100 && gear->m_nScreenY > 0 &&
                            gear->m_nScreenY < 768 - 160;
        return gear->m_bShown && gear->m_nScreenZ > 0 && inside ? gear : nullptr;
    }
    // The newest line of the system message list.
    static std::string LastSystemLine()
    {
        const CChatWindow* chat = CSocialWindows::Bound() ? CSocialWindows::Bound()->GetChatWindow() : nullptr;
        const CSystemMessageWindow* system = chat ? chat->GetSystemMessageWindow() : nullptr;
        const char* text = system ? system->History().GetLineText(system->History().GetShown()) : nullptr;
        return text ? text : "";
    }
};

TEST_F(PlayerMenuFlow, AltClickOnACraftOpensTheMenuAndItsRowsSendTheirRequests)
{
    int phase = 0;
    int waited = 0;
    // The sample maps are cities, where only a landed pilot picks other craft. The craft is held
    // landed only from the click until the menu opens: held longer it sinks below the wingman's
    // height and out of the wingman's sight.
    int flying = 0;
    const auto PickAsLanded = [&]
    {
        flying = g_pMyGear->GetUnitState();
        g_pMyGear->SetUnitState(UNIT_STATE_LANDED);
    };
    const auto FlyAgain = [&] { g_pMyGear->SetUnitState(flying); };
    int menuX = 0, menuY = 0;
    std::vector<int> rows;
    bool closedAfterAction = false;
    Run(
        [&](CTestApplication& app)
        {
            CGameMain* main = g_pGameMain;
            switch (phase)
            {
            case 0:
                if (StartSelectedPilot(app)) phase = 1;
                break;
            case 1: // in the field with the wingman in sight: Alt held, a click on him
            {
                if (!FieldSettled(app) || !main) break;
                const COtherGear* wingman = WingmanOnScreen();
                if (!wingman || ++waited < 3) break;
                waited = 0;
                PickAsLanded();
                orv::InjectKey("Left Alt", orv::KeyAction::Down);
                menuX = wingman->m_nScreenX;
                menuY = wingman->m_nScreenY;
                Click(app, menuX, menuY);
                phase = 2;
                break;
            }
            case 2: // the menu stands at the pointer; Alt let go, the friend row (second) chosen
                if (!main->IsPlayerMenuOpen()) break;
                FlyAgain();
                orv::InjectKey("Left Alt", orv::KeyAction::Up);
                rows = CSocialWindows::Bound()->GetPlayerMenuWindow()->Rows();
                menuX = CSocialWindows::Bound()->GetPlayerMenuWindow()->GetX();
                menuY = CSocialWindows::Bound()->GetPlayerMenuWindow()->GetY();
                Click(app, menuX + 40, menuY + 18 + 9);
                phase = 3;
                break;
            case 3:
                if (ImBodies(T_IC_CHAT_FRIENDLIST_INSERT).empty()) break;
                closedAfterAction = !main->IsPlayerMenuOpen();
                phase = 4;
                break;
            case 4: // again on the wingman, now the duel row (third)
            {
                const COtherGear* wingman = WingmanOnScreen();
                if (!wingman) break;
                PickAsLanded();
                orv::InjectKey("Left Alt", orv::KeyAction::Down);
                Click(app, wingman->m_nScreenX, wingman->m_nScreenY);
                phase = 5;
                break;
            }
            case 5:
                if (!main->IsPlayerMenuOpen()) break;
                FlyAgain();
                orv::InjectKey("Left Alt", orv::KeyAction::Up);
                Click(app, CSocialWindows::Bound()->GetPlayerMenuWindow()->GetX() + 40, CSocialWindows::Bound()->GetPlayerMenuWindow()->GetY() + 36 + 9);
                phase = 6;
                break;
            case 6:
                if (Bodies(T_FC_BATTLE_REQUEST_P2P_PK).empty()) break;
                // A special map's terrain sets the application's flag at its load, as map 1001's does.
                SetAppSpecialMap(1);
                phase = 7;
                break;
            case 7: // the duel row once more, now refused on this map
            {
                const COtherGear* wingman = WingmanOnScreen();
                if (!wingman) break;
                PickAsLanded();
                orv::InjectKey("Left Alt", orv::KeyAction::Down);
                Click(app, wingman->m_nScreenX, wingman->m_nScreenY);
                phase = 8;
                break;
            }
            case 8:
                if (!main->IsPlayerMenuOpen()) break;
                FlyAgain();
                orv::InjectKey("Left Alt", orv::KeyAction::Up);
                Click(app, CSocialWindows::Bound()->GetPlayerMenuWindow()->GetX() + 40, CSocialWindows::Bound()->GetPlayerMenuWindow()->GetY() + 36 + 9);
                phase = 9;
                break;
            case 9:
                if (LastSystemLine() != "目前地图无法使用") break;
                phase = 10;
                Close(app);
                break;
            default:
                break;
            }
            orv::AdvanceClock(33);
        });
    ASSERT_FALSE(timedOut) << "stopped in phase " << phase;
    // Neither guild master nor formation leader: information, friend, duel, trade, call, whisper.
    EXPECT_EQ(rows, (std::vector<int>{5, 0, 3, 4, 6, 7}));
    EXPECT_TRUE(closedAfterAction);
    // The friend request: the wingman's name in 20 bytes.
    orv::ByteWriter name;
    name.writeFixedString("Wingman", 20);
    EXPECT_EQ(ImBodies(T_IC_CHAT_FRIENDLIST_INSERT), std::vector<std::vector<uint8_t>>{name.bytes()});
    // The duel request: the wingman's client index.
    EXPECT_EQ(Bodies(T_FC_BATTLE_REQUEST_P2P_PK), (std::vector<std::vector<uint8_t>>{{0x50, 0x01}}))
        << "one duel request: none on the special map";
}
} // namespace

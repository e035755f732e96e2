// The game end as a player reaches it: the sample pilot in flight opens the option window with
// F9, presses the game-end button, the countdown runs out, the craft flies its leave path, and the
// client sends the game end and exits once the server confirms it.
#include "app/ClientServerFixture.h"

#include "faces/Faces.h"
#include "platform/Keys.h"
#include "windows/city/OptionWindow.h"
#include "windows/select/CharacterSelectWindow.h"
#include "world/Scene.h"
#include "world/MyGearLanding.h"

class GameEndFlow : public ClientAgainstServer
{
protected:
    void SetUp() override
    {
        ClientAgainstServer::SetUp();
        StartSampleRun();
    }
};

TEST_F(GameEndFlow, OptionWindowGameEndLeavesTheClientCleanly)
{
    int phase = 0;
    bool shown = false;
    uint16_t ownIndex = 0;
    const int result = Run(
        [&](CTestApplication& app)
        {
            auto* options = dynamic_cast<COptionWindow*>(faces::Window<&ICityWindows::OptionWindow>());
            switch (phase)
            {
            case 0:
                if (!StartSelectedPilot(app)) return;
                phase = 1;
                return;
            case 1:
                if (!FieldSettled(app) || !options)
                    return;
                ownIndex = g_pMyGear->Pilot().ClientIndex();
                // The pointer no longer steers the craft: the panel keys answer.
                g_pMyGear->Landing().SetSteeringModeKeepingSkills(0);
                PostMessage(app.GetWindow(), WM_KEYDOWN, VK_F9, 0);
                phase = 2;
                return;
            case 2:
            {
                if (!options || !options->IsShown()) return;
                shown = true;
                orv::FreezeClock(true);
                const int x = options->GetX() + 318 + 20, y = options->GetY() + 648 + 8;
                PostMessage(app.GetWindow(), WM_LBUTTONDOWN, 0, MAKELPARAM(x, y));
                PostMessage(app.GetWindow(), WM_LBUTTONUP, 0, MAKELPARAM(x, y));
                phase = 3;
                return;
            }
            default:
                orv::AdvanceClock(100);
                return;
            }
        });
    EXPECT_FALSE(timedOut) << "phase " << phase;
    EXPECT_TRUE(shown) << "F9 opens the option window";
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Bodies(T_FC_CHARACTER_GAMEEND),
              (std::vector<std::vector<uint8_t>>{{static_cast<uint8_t>(ownIndex), static_cast<uint8_t>(ownIndex >> 8)}}));
}

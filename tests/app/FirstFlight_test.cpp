// The first flight: the sample content against the test server's pilots, the first pilot started
// from the select screen with a double click, the map loaded and the field entered, and the own
// craft flying over the sample map under the default throttle, with time injected.
#include "ClientServerFixture.h"

#include "engine/Scene.h"
#include "engine/TerrainMap.h"
#include "samplecontent/SampleContent.h"
#include "windows/select/CharacterSelectWindow.h"

#include <cstdio>

class FirstFlight : public ClientAgainstServer
{
protected:
    void SetUp() override
    {
        ClientAgainstServer::SetUp();
        TEST_SERVER_OPTIONS options;
        options.loginFlow = true;
        StartServer(options);
        std::string error;
        ASSERT_TRUE(BuildSampleContent(environment.Dir(), error)) << error;
    }
};

TEST_F(FirstFlight, TheFirstPilotStartsAndFliesOverTheSampleMap)
{
    int phase = 0;
    int flownFrames = 0;
    int lastState = -1;
    D3DXVECTOR3 start{}, end{};
    float lowestClearance = 1e9f;
    Run(
        [&](CTestApplication& app)
        {
            if (app.GetGameState() != lastState)
            {
                lastState = app.GetGameState();
                std::fprintf(stderr, "state %d phase %d\n", lastState, phase);
            }
            CCharacterSelectWindow* select = g_pCharacterSelectWindow;
            switch (phase)
            {
            case 0: // the pilots on the select screen: a double click at the centre starts the front one
                if (app.GetGameState() != GAME_STATE_SELECT || !select ||
                    select->GetSelectedRecord().CharacterUniqueNumber == 0 || app.GetScreenFadeAlpha() > 0.0f)
                    return;
                PostMessage(app.GetWindow(), WM_LBUTTONDBLCLK, 0, MAKELPARAM(512, 384));
                phase = 1;
                return;
            case 1: // game start, map load, field entry, the start replies
                    std::fprintf(stderr, "field %d y %f terrain %p ready %d lock %d h %f\n", app.GetGameState(), g_pMyGear->m_vPos.y,
                                 (void*)(g_pScene ? g_pScene->m_pTerrain.get() : nullptr),
                                 g_pScene ? g_pScene->IsMapReady() : -1, app.GetRequestLock().lockedType,
                                 g_pScene && g_pScene->m_pTerrain ? g_pScene->m_pTerrain->GetHeight(g_pMyGear->m_vPos.x, 500, g_pMyGear->m_vPos.z) : -1.f);
                if (app.GetGameState() != GAME_STATE_FIELD || app.GetRequestLock().lockedType != 0 || !g_pScene ||
                    !g_pScene->IsMapReady())
                    return;
                orv::FreezeClock(true);
                start = g_pMyGear->m_vPos;
                std::fprintf(stderr, "start %f %f %f unit state %d\n", start.x, start.y, start.z,
                             g_pMyGear->m_nUnitState);
                phase = 2;
                return;
            default:
                orv::AdvanceClock(33);
                if (g_pScene->m_pTerrain)
                {
                    const D3DXVECTOR3& pos = g_pMyGear->m_vPos;
                    lowestClearance =
                        std::min(lowestClearance, pos.y - g_pScene->m_pTerrain->GetHeight(pos.x, pos.y, pos.z));
                }
                if (flownFrames % 20 == 0)
                    std::fprintf(stderr, "frame %d pos %f %f %f state %d\n", flownFrames, g_pMyGear->m_vPos.x,
                                 g_pMyGear->m_vPos.y, g_pMyGear->m_vPos.z, g_pMyGear->m_nUnitState);
                if (++flownFrames < 150) return;
                end = g_pMyGear->m_vPos;
                Close(app);
            }
        });
    ASSERT_FALSE(timedOut) << "stopped in phase " << phase;
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.front());
    const float dx = end.x - start.x, dz = end.z - start.z;
    EXPECT_GT(dx * dx + dz * dz, 100.0f) << "the craft moved over the map";
    EXPECT_GT(lowestClearance, 0.0f) << "the craft stays above the ground";
}

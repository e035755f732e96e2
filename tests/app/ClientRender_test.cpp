// The frame render by game state: the background colour and the states each state leaves.
#include "ClientServerFixture.h"

#include "engine/Scene.h"

namespace
{
struct RENDER_CASE
{
    int state;
    D3DCOLOR sceneColour; // before the frame
    D3DCOLOR background;  // after it
    DWORD depth, lighting, blending;
};
} // namespace

TEST_F(ClientAgainstServer, EachStateClearsToItsBackgroundAndLeavesItsStates)
{
    const RENDER_CASE cases[] = {
        {GAME_STATE_SELECT, 0x00123456, 0x00123456, TRUE, TRUE, FALSE},
        {GAME_STATE_LOADING, 0x00123456, 0, TRUE, TRUE, FALSE},
        {GAME_STATE_CHANNEL_SELECT, 0x00123456, 0x00161616, TRUE, TRUE, FALSE},
        {GAME_STATE_SHOP, 0x00405060, 0x00405060, FALSE, FALSE, TRUE},   // the world's overlay states
        {GAME_STATE_FIELD, 0x00405060, 0x00405060, FALSE, FALSE, FALSE}, // then the scene lists' reset
        {GAME_STATE_CITY, 0x00405060, 0x00405060, FALSE, FALSE, TRUE},
    };
    for (const RENDER_CASE& c : cases)
    {
        SCOPED_TRACE(c.state);
        StartServer();
        connected = false;
        int frames = 0;
        DWORD depth = 99, lighting = 99, blending = 99;
        Run(
            [&](CTestApplication& app)
            {
                if (++frames == 1)
                {
                    app.ChangeGameState(c.state);
                    g_pScene->m_dwFogColor = c.sceneColour;
                    return;
                }
                // The previous frame has been drawn.
                IDirect3DDevice9* device = app.GetDevice();
                device->GetRenderState(D3DRS_ZENABLE, &depth);
                device->GetRenderState(D3DRS_LIGHTING, &lighting);
                device->GetRenderState(D3DRS_ALPHABLENDENABLE, &blending);
                EXPECT_EQ(g_pScene->m_dwFogColor, c.background);
                Close(app);
            });
        EXPECT_FALSE(timedOut);
        EXPECT_EQ(depth, c.depth);
        EXPECT_EQ(lighting, c.lighting);
        EXPECT_EQ(blending, c.blending);
    }
}

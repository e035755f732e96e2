// The radar as a player sees it in flight over the sample map: at the map's far corner the minimap
// under the disc still shows the map's picture, black only beyond the map's edges, and the disc
// sits on its panel, clear of the screen's right edge.
#include "app/WholeClientFixture.h"

#include "engine/TerrainMap.h"
#include "world/MyGear.h"

namespace
{
// The art writer's panel under the radar.
constexpr uint32_t kRadarPanel = 0x18283A;

bool NearRgb(uint32_t pixel, uint32_t rgb, int tolerance)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((pixel >> shift) & 0xFF) - int((rgb >> shift) & 0xFF)) > tolerance) return false;
    return true;
}
} // namespace

using RadarPicture = WholeClient;

TEST_F(RadarPicture, AtTheMapsFarCornerTheMinimapShowsTheMapOnADiscInsideItsPanel)
{
    FRAME_PICTURE corner;
    std::vector<Step> steps = EnterFieldWithFreePointer();
    Append(steps, {Until([](CPictureApplication& app) { return app.GetScreenFadeAlpha() <= 0.0f; }),
                   Do(
                       [](CPictureApplication&)
                       {
                           // 400 units inside the far corner: the minimap's window reaches 20 map
                           // pixels past both edges there.
                           const float x = static_cast<float>(g_pTerrainMap->GetWidth()) * 40.0f - 400.0f;
                           const float z = static_cast<float>(g_pTerrainMap->GetDepth()) * 40.0f - 400.0f;
                           g_pMyGear->m_vPos = D3DXVECTOR3(x, g_pMyGear->m_vPos.y, z);
                       }),
                   Frames(3)});
    Append(steps, SnapInto(corner));
    size_t done = 0;
    const int result = Play(std::move(steps), done);
    ASSERT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    ASSERT_EQ(corner.width, 1024u);

    // Inside the disc (centre (W - 71, 103)), off its sight and axis marks: mostly the map's own
    // colours, with black where the window looks past the map's edges.
    const int cx = 1024 - 71, cy = 103;
    int black = 0, map = 0, all = 0;
    for (int y = cy - 45; y <= cy + 45; ++y)
        for (int x = cx - 45; x <= cx + 45; ++x)
        {
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > 45 * 45) continue;
            const uint32_t pixel = corner.At(x, y);
            ++all;
            if (NearRgb(pixel, 0x000000, 16))
                ++black;
            else if (!NearRgb(pixel, kRadarPanel, 12))
                ++map;
        }
    EXPECT_GT(map * 10, all * 4) << "the map's picture under the disc";
    EXPECT_GT(black * 20, all) << "black beyond the map's edges";

    // The panel holds the disc: below it, and inside the panel's border along the screen's right
    // edge beside it (under the map button, at y 50 to 60, from the disc's top to its bottom).
    for (int y = 64; y < 172; y += 4)
        EXPECT_TRUE(NearRgb(corner.At(1021, y), kRadarPanel, 12)) << "right edge at y " << y;
    EXPECT_TRUE(NearRgb(corner.At(cx, 172), kRadarPanel, 12)) << "below the disc";
}

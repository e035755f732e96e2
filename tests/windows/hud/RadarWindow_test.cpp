// The radar: where contacts land on the disc, the map keys, the world-to-map conversions, the
// minimap's mask and its texels cut from the terrain's map image.
#include "TargetFixture.h"

#include "engine/TerrainMap.h"
#include "faces/Faces.h"
#include "support/FakeWindows.h"
#include "platform/D3D9.h"
#include "platform/Keys.h"
#include "ui/UIImage.h"
#include "ui/UiFixture.h"
#include "windows/hud/RadarWindow.h"
#include "windows/missions/MissionTestHost.h"
#include "world/MyGearInput.h"
#include "world/MyGearTargeting.h"

#include <algorithm>
#include <cmath>

namespace
{
// The lParam that WM_KEYDOWN carries for the M key: repeat count 1 in the low word, scan code 0x32
// in bits 16 to 23.
constexpr LPARAM kRadarKeyM = 0x320001;

// Packs a point the way mouse messages carry it, x in the low word and y in the high word of
// lParam.
LPARAM RadarPoint(int x, int y)
{
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

// Drives a real CRadarWindow against the recorded draws of the fake backend. GoogleTest builds a
// new fixture for each test, so a map state or button press left by one test doesn't reach the
// next; globals do survive and are reset in TearDown.
class RadarWindowTest : public TargetTest
{
protected:
    // The base fixture comes first because the window needs its archive and device. The closing
    // Tick lets the radar take up the own craft's state, so a test can call PlaceContact straight
    // away.
    void SetUp() override
    {
        TargetTest::SetUp();
        radar.SetGameData(&archive);
        radar.InitDeviceObjects();
        radar.RestoreDeviceObjects();
        radar.Tick();
    }
    // Undoes SetUp in reverse, with the window's device objects released before the base fixture
    // goes. Text input and the terrain pointer are globals: several tests point g_pTerrainMap at a
    // CTerrainMap on their own stack, which has ended by now, so the pointer must not reach the
    // next test.
    void TearDown() override
    {
        SetAppTextInputActive(false);
        radar.InvalidateDeviceObjects();
        radar.DeleteDeviceObjects();
        g_pTerrainMap = nullptr;
        TargetTest::TearDown();
    }
    // Left edges of the 5 x 5 contact icons drawn.
    std::vector<int> ContactLefts()
    {
        std::vector<int> lefts;
        for (const auto& draw : Backend().draws)
        {
            const orv::test::SpriteQuad quad = orv::test::ReadSpriteQuad(draw);
            // Contacts are recognised by size alone, so another 5 x 5 sprite would count too.
            // Callers clear the draws before the Render they want to inspect, or older frames
            // would add to the list.
            if (std::abs(quad.right - quad.left - 5) < 0.1f && std::abs(quad.bottom - quad.top - 5) < 0.1f)
                lefts.push_back(static_cast<int>(std::lround(quad.left)));
        }
        return lefts;
    }

    CRadarWindow radar;
};
} // namespace

TEST_F(RadarWindowTest, ContactsLieOnTheDiscByDistanceAndHeadingWithALevelBandOf40)
{
    const int w = Width();
    // The expected pixels follow from a centre at (w - 79, 94) and 55 pixels for the range of 800.
    // A unit 400 to the right lies 400 * 55 / 800 = 27.5 pixels out, so x is w - 51.5, cut to w -
    // 52. Height counts in the distance: 40 up and 40 ahead is 56.6 away, 3.89 pixels, so y is
    // 90.11, cut to 90, where the level unit gets 91.
    const struct
    {
        D3DXVECTOR3 unit;
        bool contact;
        int x, y, heightClass;
    } cases[] = {
        {{0, 0, 40}, true, w - 79, 91, 1},     // 2.75 pixels ahead, rounded toward zero
        {{0, 40, 40}, true, w - 79, 90, 1},    // exactly 40 above is level; 56.6 away
        {{0, 40.5f, 40}, true, w - 79, 90, 2}, // above
        {{0, -41, 40}, true, w - 79, 90, 3},   // below
        {{400, 0, 0}, true, w - 52, 94, 1}, // to the right: 27.5 pixels, truncated
        {{0, 0, -400}, true, w - 79, 121, 1},
        {{0, 0, 800}, false, 0, 0, 0}, // the range is exclusive
    };
    for (const auto& c : cases)
    {
        CRadarWindow::CONTACT contact;
        ASSERT_EQ(radar.PlaceContact({0, 0, 0}, c.unit, 800.0f, contact), c.contact) << c.unit.x << " " << c.unit.z;
        // A rejected unit has no position to compare; the zeros in its row are fillers.
        if (!c.contact) continue;
        EXPECT_EQ(contact.x, c.x) << c.unit.x << " " << c.unit.y << " " << c.unit.z;
        EXPECT_EQ(contact.y, c.y) << c.unit.x << " " << c.unit.y << " " << c.unit.z;
        EXPECT_EQ(contact.heightClass, c.heightClass) << c.unit.y;
    }
    // Turned to fly toward +x, a unit ahead still lies straight up the disc.
    own().m_vForward = D3DXVECTOR3(1, 0, 0);
    // The new heading reaches PlaceContact through Tick; without it the unit would still be placed
    // to the right.
    radar.Tick();
    CRadarWindow::CONTACT contact;
    ASSERT_TRUE(radar.PlaceContact({0, 0, 0}, {400, 0, 0}, 800.0f, contact));
    EXPECT_EQ(contact.x, w - 79);
    // The same 27.5 pixels, now upward: 94 - 27.5 = 66.5, cut to 66.
    EXPECT_EQ(contact.y, 66);
}

TEST_F(RadarWindowTest, CraftNearTheRimAreHeldInsideTheDiscAndMonstersAreNot)
{
    EquipRadar(800);
    // The monster is 790 away, 54.3 pixels, and lands at w - 25. The craft are 100 higher, so
    // 796.3 away, just inside the range; unheld they would land near w - 134 and w - 25.
    AddMonster(10001, 2000100, {790, 0, 0});
    AddCraft(80, "Left", 2, {-790, 100, 0});
    AddCraft(81, "Right", 2, {790, 100, 0});
    Backend().draws.clear();
    radar.Render();
    EXPECT_FLOAT_EQ(radar.GetRadarRange(), 800.0f);
    std::vector<int> lefts = ContactLefts();
    // Sorted so that the order in which the radar draws its contacts doesn't matter.
    std::sort(lefts.begin(), lefts.end());
    const int w = Width();
    EXPECT_EQ(lefts, (std::vector<int>{w - 115, w - 27, w - 25})) << "the craft held at both edges, the monster not";

    // Without a radar there are no contacts at all.
    own().GetItemStore()->DeleteItem(90);
    Backend().draws.clear();
    // No Tick runs between the loss of the radar item and this Render, so the contacts must vanish
    // without one.
    radar.Render();
    EXPECT_TRUE(ContactLefts().empty());
}

TEST_F(RadarWindowTest, F4AndMCycleTheMapEscapeClosesOnlyTheLargeOneAndTypingStopsBoth)
{
    // The rows run in order on one window, each starting from the state the row before it left.
    // State 0 is closed, 1 the large map and 2 the small one, and a cycling key goes 0, 1, 2, 0.
    // Result 2 belongs to the Escape that closes the large map; the other rows return 1, also when
    // typing makes the key do nothing.
    const struct
    {
        WPARAM key;
        LPARAM lParam;
        bool typing;
        int result, state;
    } steps[] = {
        {VK_F4, 0, false, 1, 1}, {VK_F4, 0, false, 1, 2}, {'M', kRadarKeyM, false, 1, 0}, {'M', kRadarKeyM, false, 1, 1},
        {VK_ESCAPE, 0, false, 2, 0}, {VK_F4, 0, true, 1, 0}, {'M', kRadarKeyM, true, 1, 0}, {VK_F4, 0, false, 1, 1},
        {VK_F4, 0, false, 1, 2}, {VK_ESCAPE, 0, false, 1, 2},
    };
    for (size_t i = 0; i < std::size(steps); ++i)
    {
        // Set again for each row, so the typing rows don't affect the ones after them.
        SetAppTextInputActive(steps[i].typing);
        EXPECT_EQ(radar.WndProc(WM_KEYDOWN, steps[i].key, steps[i].lParam), steps[i].result) << "step " << i;
        EXPECT_EQ(radar.GetMapState(), steps[i].state) << "step " << i;
    }
}

TEST_F(RadarWindowTest, TheMapButtonCyclesOnAPressAndReleaseInsideIt)
{
    // A point inside the map button, which is placed from the right edge of the screen.
    const int x = Width() - 20, y = 55;
    EXPECT_EQ(radar.WndProc(WM_MOUSEMOVE, 0, RadarPoint(x, y)), 1);
    EXPECT_EQ(radar.GetButtonLook(), 0);
    // The press returns 2, unlike the moves and releases here, and changes just the look; the map
    // state moves on the release.
    EXPECT_EQ(radar.WndProc(WM_LBUTTONDOWN, 0, RadarPoint(x, y)), 2);
    EXPECT_EQ(radar.GetButtonLook(), 1);
    EXPECT_EQ(radar.WndProc(WM_LBUTTONUP, 0, RadarPoint(x, y)), 1);
    EXPECT_EQ(radar.GetMapState(), 1);
    EXPECT_EQ(radar.GetButtonLook(), 0);
    // A release without the press does not cycle.
    EXPECT_EQ(radar.WndProc(WM_LBUTTONUP, 0, RadarPoint(x, y)), 1);
    // Still 1: the first release used up the press, so a second one in the same place finds
    // nothing to complete.
    EXPECT_EQ(radar.GetMapState(), 1);
    EXPECT_EQ(radar.WndProc(WM_MOUSEMOVE, 0, RadarPoint(10, 10)), 1);
    // The looks seen here are 0 with the pointer over the button, 1 while it is held down and 3
    // with the pointer elsewhere.
    EXPECT_EQ(radar.GetButtonLook(), 3);
}

TEST(RadarMaps, WorldPositionsBecomeMapPixelsByTheFieldAndTheCityRule)
{
    using Convert = void (*)(int, float, float, float&, float&);
    // The default rule takes 20 world units to a pixel, mirrors x and takes off a margin of 20: x
    // 5120 gives 512 - 256 - 20 = 236 and z 5120 gives 256 - 20 = 236. Rows that expect -20 use
    // the origin of their map, where just the margin is left; the quarter versions divide it by 4,
    // to -5, apart from the rows with margins of their own.
    const struct
    {
        Convert convert;
        int map;
        float x, z, mapX, mapY;
    } cases[] = {
        {CRadarWindow::WorldToMapPixel, 3001, 5120, 5120, 236, 236}, // the field default
        {CRadarWindow::WorldToMapPixel, 1001, 2791, 1756, -20, -20},
        {CRadarWindow::WorldToMapPixelQuarter, 1001, 2791, 1756, -5, -5},
        {CRadarWindow::WorldToMapPixel, 2005, 5120, 5120, 236, 236}, // cities follow the default in the field
        {CRadarWindow::CityMapToPixel, 2005, 2890, 2376, -20, -20},
        {CRadarWindow::CityMapToPixelQuarter, 2005, 2890, 2376, -2.5f, -2.5f}, // half the margin
        {CRadarWindow::CityMapToPixelQuarter, 2001, 1726, 4267, -5, -5},
        {CRadarWindow::CityMapToPixel, 2003, 10236, 4456, -10, -20},
        {CRadarWindow::CityMapToPixel, 3001, 100, 100, 7, 7}, // unknown to the city rule: left alone
    };
    for (const auto& c : cases)
    {
        // Seeded with 7 so that the last row can tell outputs left untouched from outputs set to
        // zero.
        float x = 7, y = 7;
        c.convert(c.map, c.x, c.z, x, y);
        EXPECT_NEAR(x, c.mapX, 1e-3f) << c.map << " " << c.x;
        EXPECT_NEAR(y, c.mapY, 1e-3f) << c.map << " " << c.z;
    }
}

TEST_F(RadarWindowTest, TheMaskComesFromTheMinimapArchiveAndAShortEntryLeavesItClear)
{
    EXPECT_EQ(radar.GetMaskByte(59, 59), 255) << "the sample art's disc";
    EXPECT_EQ(radar.GetMaskByte(0, 0), 0);
    std::string error;
    // Far fewer bytes than the mask needs, and all 0xFF, so that even a partial copy would show up
    // as 255 at (0, 0).
    const std::vector<uint8_t> shortMask(100, 0xFF);
    ASSERT_TRUE(orvpack::WriteArchive(environment.Dir() + "/Res-Tex/mini.tex", {{"alpha", shortMask}}, {}, error))
        << error;
    // The rewritten archive takes effect through this pair, without another InitDeviceObjects.
    radar.InvalidateDeviceObjects();
    radar.RestoreDeviceObjects();
    for (int r = 0; r < RADAR_MINIMAP_SIZE; r += 13)
        for (int c = 0; c < RADAR_MINIMAP_SIZE; c += 13) ASSERT_EQ(radar.GetMaskByte(r, c), 0) << r << ", " << c;
}

TEST_F(RadarWindowTest, TheMinimapCutsTheMapImageAroundTheCraftOrShowsThePlainFill)
{
    CTerrainMap terrain;
    g_pTerrainMap = &terrain;
    terrain.m_pMapImage = std::make_unique<CUIImage>();
    ASSERT_EQ(terrain.m_pMapImage->CreateTexture(512, 512), S_OK);
    // The image is put in by hand, so the flag that says the terrain has one must be set by hand
    // too.
    terrain.m_bHasMapImages = 1;
    // Each map pixel names its own row and column: blue the column, green the row, red their sum.
    IDirect3DTexture9* map = terrain.m_pMapImage->GetTexture();
    D3DLOCKED_RECT in{};
    ASSERT_EQ(map->LockRect(0, &in, nullptr, 0), S_OK);
    for (int r = 0; r < 512; ++r)
        for (int c = 0; c < 512; ++c)
        {
            // Rows are stepped by Pitch, since a locked texture may pad them beyond 512 * 4 bytes.
            uint8_t* p = static_cast<uint8_t*>(in.pBits) + r * in.Pitch + 4 * c;
            // Column and row keep just their low byte, so 295 is stored as 39. The halved sum in
            // red tells such repeats apart when one of the two is 256 off, because it then shifts
            // by 128.
            p[0] = static_cast<uint8_t>(c);
            p[1] = static_cast<uint8_t>(r);
            p[2] = static_cast<uint8_t>((r + c) >> 1);
            p[3] = 0xFF;
        }
    map->UnlockRect(0);
    // Reads one minimap texel, v being the row and i the column, as 0xAARRGGBB. The texture is
    // unlocked before returning so that the next Tick can fill it again. The lambda returns a
    // value, which rules out ASSERT_EQ here.
    auto texel = [&](int v, int i) {
        IDirect3DTexture9* mini = radar.GetMinimapImage()->GetTexture();
        D3DLOCKED_RECT out{};
        EXPECT_EQ(mini->LockRect(0, &out, nullptr, 0), S_OK);
        uint32_t value = 0;
        std::memcpy(&value, static_cast<uint8_t*>(out.pBits) + v * out.Pitch + 4 * i, 4);
        mini->UnlockRect(0);
        return value;
    };

    // No radar: the plain fill under the mask.
    radar.Tick();
    EXPECT_EQ(texel(59, 59), 0xFF647575u);
    // Same fill colour as the middle; the mask supplies the alpha, 255 on the disc and 0 in the
    // corner.
    EXPECT_EQ(texel(0, 0), 0x00647575u);

    EquipRadar(800);
    // The new range has to be in place before the Tick that cuts the texels, because it sets how
    // much of the map the window covers: 800 units at 20 to a pixel is 40 pixels each way. The
    // craft's true point is 256, the converted 236 plus its margin of 20, so the window starts at
    // 256 - 40 = 216.
    radar.UpdateRadarRange();
    own().m_vPos = D3DXVECTOR3(5120, 0, 5120); // map pixel (236, 236); c = 40, the window from (216, 216)
    radar.Tick();
    // Rebuilds the colour written for map pixel (r, c), with the minimap's alpha in place of the
    // map's 0xFF.
    const auto expected = [](int r, int c, uint8_t alpha) {
        return (static_cast<uint32_t>(alpha) << 24) | (static_cast<uint32_t>((r + c) >> 1 & 0xFF) << 16) |
               (static_cast<uint32_t>(r & 0xFF) << 8) | static_cast<uint32_t>(c & 0xFF);
    };
    // The window's 80 map pixels are spread over 118 texels. Texel 117 reads 117 * 0.678 = 79.3,
    // cut to 79, which gives 216 + 79 = 295.
    const float step = 80.0f * (1.0f / 118.0f);
    // In exact arithmetic 59 * 80 / 118 is 40, right on the edge of truncation, so the value is
    // computed in float instead of being written as 40.
    const int middle = static_cast<int>(59 * step);
    EXPECT_EQ(texel(117, 117), expected(295, 295, radar.GetMaskByte(117, 117)));
    EXPECT_EQ(texel(59, 59), expected(216 + middle, 216 + middle, 255));
    // Near the map's edge the pixels beyond it are black.
    own().m_vPos = D3DXVECTOR3(9800, 0, 5120); // map x 2; the window starts at -18
    radar.Tick();
    // Column 0 reads map column -18, outside the image. Alpha is masked off in these two checks,
    // since just the colour is in question.
    EXPECT_EQ(texel(59, 0) & 0xFFFFFF, 0u);
    EXPECT_EQ(texel(59, 117) & 0xFFFFFF, expected(216 + middle, -18 + 79, 0) & 0xFFFFFF);
}

TEST_F(RadarWindowTest, TheWorldMapOpensLargeThenSmallWithTheOwnCraftAtItsMapPoint)
{
    CTerrainMap terrain;
    g_pTerrainMap = &terrain;
    terrain.m_pMapImage = std::make_unique<CUIImage>();
    ASSERT_EQ(terrain.m_pMapImage->CreateTexture(512, 512), S_OK);
    terrain.m_bHasMapImages = 1;
    own().m_vPos = D3DXVECTOR3(5120, 0, 5120); // map pixel (236, 236) by the field default
    // Looks for a quad with this corner and size among the recorded draws. The tolerance of just
    // over half a pixel accepts edges that lie on a half pixel.
    const auto drawnAt = [&](float x, float y, float width, float height) {
        return std::any_of(Backend().draws.begin(), Backend().draws.end(), [&](const auto& draw) {
            const orv::test::SpriteQuad quad = orv::test::ReadSpriteQuad(draw);
            return std::abs(quad.left - x) < 0.51f && std::abs(quad.top - y) < 0.51f &&
                   std::abs(quad.right - quad.left - width) < 0.51f && std::abs(quad.bottom - quad.top - height) < 0.51f;
        });
    };
    const float x1 = static_cast<float>(Width() / 2 - 256), y1 = static_cast<float>(Height() / 2 - 256);
    radar.WndProc(WM_KEYDOWN, VK_F4, 0);
    radar.Tick();
    Backend().draws.clear();
    radar.Render();
    EXPECT_TRUE(drawnAt(x1, y1, 512, 512)) << "the large map in the middle";
    EXPECT_TRUE(drawnAt(x1 + 236, y1 + 236, 30, 40)) << "the own craft at its map point";
    EXPECT_TRUE(drawnAt(x1 - 10, y1 - 16.5f, 532, 540)) << "the frame";

    radar.WndProc(WM_KEYDOWN, VK_F4, 0);
    radar.Tick();
    // Without this the quads of the large map would still be in the list when the small one is
    // checked.
    Backend().draws.clear();
    radar.Render();
    const float x0 = static_cast<float>(Width() - 170);
    EXPECT_TRUE(drawnAt(x0, 183, 128, 128)) << "the small map beside the radar";
    // The small map is a quarter of the large one throughout: 512 becomes 128, the point 236
    // becomes 59, and the 30 x 40 icon becomes 7.5 x 10.
    EXPECT_TRUE(drawnAt(x0 + 59, 183 + 59, 7.5f, 10)) << "the own craft at the quarter point";
}

TEST_F(RadarWindowTest, OnAnArenaMapTheTeamPanelsMatesShowOnTheWorldMap)
{
    CTerrainMap terrain;
    g_pTerrainMap = &terrain;
    terrain.m_pMapImage = std::make_unique<CUIImage>();
    ASSERT_EQ(terrain.m_pMapImage->CreateTexture(512, 512), S_OK);
    terrain.m_bHasMapImages = 1;
    own().m_vPos = D3DXVECTOR3(5120, 0, 5120);
    // 2120 / 20 = 106, so x is 512 - 106 - 20 = 386 and y is 106 - 20 = 86.
    AddCraft(70, "Mate", 2, {2120, 0, 2120}); // map pixel (386, 86) by the field default
    CFakeWarWindows war;
    war.arenaOverlay.teamClientIndexes = {70, kOwnIndex, 4321}; // the own entry and an absent pilot get nothing
    // The binding is shared beyond this test, so the one in place is remembered and put back at
    // the end.
    IWarWindows* clientWar = faces::War();
    if (clientWar) faces::Unbind(*clientWar);
    ASSERT_TRUE(faces::Bind(war));
    // Counts the icons instead of just finding one, so that an own craft drawn a second time from
    // the team list would fail the check.
    const auto mateIcons = [&](float x, float y) {
        return std::count_if(Backend().draws.begin(), Backend().draws.end(), [&](const auto& draw) {
            const orv::test::SpriteQuad quad = orv::test::ReadSpriteQuad(draw);
            return std::abs(quad.left - x) < 0.51f && std::abs(quad.top - y) < 0.51f &&
                   std::abs(quad.right - quad.left - 30) < 0.51f && std::abs(quad.bottom - quad.top - 40) < 0.51f;
        });
    };
    const float x1 = static_cast<float>(Width() / 2 - 256), y1 = static_cast<float>(Height() / 2 - 256);
    radar.WndProc(WM_KEYDOWN, VK_F4, 0);
    radar.Tick();
    struct CASE
    {
        uint16_t map;
        long icons;
    };
    // The same team list is used for both maps: 7000 counts as an arena and shows the mate, 100
    // doesn't.
    for (const CASE c : {CASE{7000, 1}, CASE{100, 0}})
    {
        // Changed without another Tick, so Render has to go by the current map index.
        own().Pilot().Record().MapIndex = c.map;
        Backend().draws.clear();
        radar.Render();
        EXPECT_EQ(mateIcons(x1 + 386, y1 + 86), c.icons) << "the mate, map " << c.map;
        EXPECT_EQ(mateIcons(x1 + 236, y1 + 236), 1) << "only the own craft at its point, map " << c.map;
    }
    // The fake lives on this test's stack and must be unbound before it goes out of scope.
    faces::Unbind(war);
    if (clientWar) faces::Bind(*clientWar);
    own().Pilot().Record().MapIndex = 0;
}

// Watching an arena match the large map shows every craft by its side and no own icon; the
// general observer flag alone leaves the pilot's own map.
TEST_F(RadarWindowTest, AnArenaWatcherSeesTheMatchOnTheLargeMap)
{
    CTerrainMap terrain;
    g_pTerrainMap = &terrain;
    terrain.m_pMapImage = std::make_unique<CUIImage>();
    ASSERT_EQ(terrain.m_pMapImage->CreateTexture(512, 512), S_OK);
    terrain.m_bHasMapImages = 1;
    own().m_vPos = D3DXVECTOR3(5120, 0, 5120);
    AddCraft(70, "Fighter", 2, {2120, 0, 2120}); // map pixel (386, 86) by the field default
    const float x1 = static_cast<float>(Width() / 2 - 256), y1 = static_cast<float>(Height() / 2 - 256);
    // Matches by corner and by the 30 x 40 size of a craft icon on the large map; the count lets a
    // row expect none.
    const auto iconsAt = [&](float x, float y) {
        return std::count_if(Backend().draws.begin(), Backend().draws.end(), [&](const auto& draw) {
            const orv::test::SpriteQuad quad = orv::test::ReadSpriteQuad(draw);
            return std::abs(quad.left - x) < 0.51f && std::abs(quad.top - y) < 0.51f &&
                   std::abs(quad.right - quad.left - 30) < 0.51f && std::abs(quad.bottom - quad.top - 40) < 0.51f;
        });
    };
    radar.WndProc(WM_KEYDOWN, VK_F4, 0);
    radar.Tick();
    struct CASE
    {
        int32_t arenaWatch, observer;
        long fighter, ownIcon;
    };
    // The first row sets just arena watching, the second just the observer flag, so each shows its
    // own effect on the two icons.
    for (const CASE c : {CASE{1, 0, 1, 0}, CASE{0, 1, 0, 1}})
    {
        SCOPED_TRACE(c.arenaWatch);
        own().Input().SetArenaWatching(c.arenaWatch);
        own().Input().SetObserverMode(c.observer);
        Backend().draws.clear();
        radar.Render();
        EXPECT_EQ(iconsAt(x1 + 386, y1 + 86), c.fighter);
        EXPECT_EQ(iconsAt(x1 + 236, y1 + 236), c.ownIcon);
    }
    // The last row leaves the observer flag on, so both are cleared before the fixture is torn
    // down.
    own().Input().SetArenaWatching(0);
    own().Input().SetObserverMode(0);
}

// Every target area of a running quest on the own map is marked, from the monsters to hunt and then
// from the items to gather, those gathered from pilots too; an unknown monster leaves the label empty.
TEST_F(RadarWindowTest, QuestTargetsOfBothListsOnTheOwnMapBecomeMarkers)
{
    // Just this monster gets a name. 2001009, named as a source further down, is left unknown on
    // purpose to produce an empty label.
    PutMonster(MakeMonsterInfo(2001002, "Drone", 20));
    mission_test::CScopedQuests quests{
        "quest(501) { BASIC_INFO { QUEST_INDEX = 501; QUEST_NAME = 'Hunt'; QUEST_KIND = 2; QUEST_END_TYPE = 1;"
        " QUEST_EPISODE_TYPE = 1; }; COMPLETION_REQ {"
        " C_REQ_MONSTER = 2001002 (10) AREA 3001 (X 100, Y 50, R 10);"
        " C_REQ_MONSTER = 2001002 (1) AREA 3001 (X 0, Y 50, R 10);"
        " C_REQ_MONSTER = 2001002 (1) AREA 3002 (X 10, Y 10, R 10);"
        " C_REQ_ITEM = 7000004 (2) FROM CHARACTER (258, 65538, 1 ~ 3, 50) AREA 3001 (X 30, Y 40, R 5);"
        " C_REQ_ITEM = 7000005 (1) FROM MONSTER (2001009, 1 ~ 2, 500) AREA 3001 (X 20, Y 20, R 5); }; };\n"};
    quests.SetState(501, 1);
    // Must be set before the markers are built, since areas on other maps are dropped by comparing
    // with it.
    own().Pilot().Record().MapIndex = 3001;
    radar.BuildQuestMarkers();
    struct MARKER
    {
        int32_t x, y;
        std::string label;
    };
    // Marker x is 510 - 2 * X and y is 2 * Y: the area at (100, 50) gives (310, 100) and the one
    // at (30, 40) gives (450, 80). The order is part of the check, the monster entry before the
    // two items.
    const MARKER expected[] = {{310, 100, "Drone"}, {450, 80, ""}, {470, 40, ""}};
    const auto& markers = radar.GetQuestMarkers();
    // A hard stop on a wrong count, because the loop below indexes expected by the number of
    // markers.
    ASSERT_EQ(markers.size(), std::size(expected)) << "x 0 and another map give none";
    for (size_t i = 0; i < markers.size(); ++i)
    {
        EXPECT_EQ(markers[i]->QuestIndex, 501) << i;
        EXPECT_EQ(markers[i]->X, expected[i].x) << i;
        EXPECT_EQ(markers[i]->Y, expected[i].y) << i;
        EXPECT_EQ(markers[i]->Label, expected[i].label) << i;
    }
    own().Pilot().Record().MapIndex = 0;
}

TEST_F(RadarWindowTest, TheMissileWarningBlinksWhileAShotHomesUnlessTheCraftIsImmune)
{
    EquipRadar(800);
    // Finds the warning by its left edge, top and width; the height isn't compared.
    const auto warnings = [&] {
        return std::count_if(Backend().draws.begin(), Backend().draws.end(), [&](const auto& draw) {
            const orv::test::SpriteQuad quad = orv::test::ReadSpriteQuad(draw);
            return std::abs(quad.left - static_cast<float>(Width() - 126)) < 0.51f && std::abs(quad.top - 48) < 0.51f &&
                   std::abs(quad.right - quad.left - 60) < 0.51f;
        });
    };
    // The last two rows each switch off one condition: a homing shot against an immune craft, and
    // no shot at all.
    struct CASE
    {
        int32_t incoming, immune;
        bool warned;
    };
    for (const CASE c : {CASE{1, 0, true}, CASE{1, 1, false}, CASE{0, 0, false}})
    {
        own().Targeting().SetShotIncoming(c.incoming);
        own().Targeting().SetMissileImmune(c.immune);
        long shown = 0;
        // The warning blinks, so one frame could fall in its dark phase. Ten frames are added up,
        // and a single sighting is enough; the rows that expect no warning need all ten to be
        // without it.
        for (int frame = 0; frame < 10; ++frame)
        {
            Step(100);
            Backend().draws.clear();
            radar.Render();
            shown += warnings();
        }
        EXPECT_EQ(shown > 0, c.warned) << "incoming " << c.incoming << " immune " << c.immune;
    }
    own().Targeting().SetShotIncoming(0);
    own().Targeting().SetMissileImmune(0);
}

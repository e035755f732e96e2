// The local run's landing, as a player sees it: the pilot holds the landing key over the field's
// pad, the craft sets down and the pilot steps out into the sample city; the city's screen shows
// its sky, its paved square, the buildings round it and the landed craft in front of the camera,
// with the bar of building buttons over the HUD's experience strip; the options opened in a
// building show over it and close before it. GL on the offscreen window, game time frozen, the
// pilot's facing drawn from a fixed seed.
#include "windows/city/SampleCityRun.h"

#include "faces/WindowServices.h"
#include "modelwriter/CityModels.h"
#include "net/MessageTypes.h"
#include "windows/city/OptionWindow.h"
#include "world/CityPilot.h"
#include "world/MyGearInput.h"

#include <cstdlib>

namespace
{
constexpr uint32_t kLandedCityExpStrip = 0x101820; // the sample art's experience strip
constexpr uint32_t kLandedCityOptionPanel = 0x2A3440; // the sample art's window background

bool NearColour(uint32_t pixel, uint32_t rgb, int tolerance)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((pixel >> shift) & 0xFF) - int((rgb >> shift) & 0xFF)) > tolerance) return false;
    return true;
}

// The share (0 to 1) of the rectangle's pixels that `match` picks.
double ShareWhere(const FRAME_PICTURE& picture, RECT rect, const std::function<bool(uint32_t)>& match)
{
    int matched = 0;
    for (LONG y = rect.top; y < rect.bottom; ++y)
        for (LONG x = rect.left; x < rect.right; ++x) matched += match(picture.At(x, y)) ? 1 : 0;
    return double(matched) / double((rect.right - rect.left) * (rect.bottom - rect.top));
}

bool IsCitySky(uint32_t pixel)
{
    return NearColour(pixel, modelwriter::SAMPLE_CITY_SKY_COLOUR, 10);
}
// The clouds are white, faded a little into the sky.
bool IsCloud(uint32_t pixel)
{
    return ((pixel >> 16) & 0xFF) > 0xC8 && ((pixel >> 8) & 0xFF) > 0xD0 && (pixel & 0xFF) > 0xD8;
}
} // namespace

class LandedCityPicture : public SampleCityRun
{
};

TEST_F(LandedCityPicture, TheLandedPilotSeesTheCityItsCraftAndTheBarOverTheExperienceStrip)
{
    TEST_SERVER_OPTIONS options;
    options.landInCity = true;
    StartSampleRun(options);
    FRAME_PICTURE arrival, city, withoutCraft;
    std::vector<Step> flow = LandInCity();
    Append(flow, SnapInto(arrival));
    // The pilot faces a random way on arrival, with the square all round it: for the rest it is
    // placed again from a fixed seed, and the camera with it, as the city's entry places it.
    Append(flow, {Do(
                      [this](CPictureApplication&)
                      {
                          hands.MoveTo({40, screenHeight / 2});
                          std::srand(kRandomSeed);
                          g_pCityPilot->ResetForNewMap();
                          g_pCityPilot->PlaceCamera();
                      }),
                  Frames(3)});
    Append(flow, SnapInto(city));
    Append(flow, {Do([](CPictureApplication&) { g_pMyGear->Input().SetArenaWatching(1); }), Frames(2)});
    Append(flow, SnapInto(withoutCraft));
    Append(flow, {Do([](CPictureApplication&) { g_pMyGear->Input().SetArenaWatching(0); })});
    size_t done = 0;
    const int result = Play(std::move(flow), done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    ASSERT_FALSE(arrival.Empty());
    ASSERT_FALSE(city.Empty());
    ASSERT_EQ(city.width, 1600u);
    const RECT squareBelow{60, 600, 560, 780}, skyAbove{300, 60, 1300, 200};
    EXPECT_LT(ShareWhere(arrival, squareBelow, IsCitySky), 0.02)
        << "on arrival the camera looks over the square";
    EXPECT_GT(ShareWhere(arrival, skyAbove, IsCitySky), 0.4) << "and up into the city's sky";

    EXPECT_GT(ShareWhere(city, skyAbove, IsCitySky), 0.4) << "the city's sky above its buildings";
    EXPECT_GT(ShareWhere(city, {100, 40, 1500, 240}, IsCloud), 0.01) << "clouds in the sky";
    EXPECT_LT(ShareWhere(city, squareBelow, IsCitySky), 0.02) << "the square, not the sky, below the horizon";
    EXPECT_GT(
        ShareWhere(city, {200, 280, 1400, 380}, [](uint32_t c) { return !IsCitySky(c) && !IsCloud(c); }), 0.3)
        << "buildings on the horizon";
    EXPECT_GT(ChangedShare(city, withoutCraft, {700, 540, 900, 700}), 0.3)
        << "the landed craft in front of the camera";
    // The bar's buttons cover the experience strip, but for the gaps between them.
    EXPECT_LT(ShareWhere(city, {690, 851, 910, 861},
                         [](uint32_t c) { return NearColour(c, kLandedCityExpStrip, 6); }),
              0.1);
}

// F9 in a building entered from the city's bar opens the options where the player sees them, over
// the warehouse; the first Escape closes them, the window on top, and the pilot stays in the
// building, which the next Escape leaves.
TEST_F(LandedCityPicture, F9InABuildingOpensTheOptionsInSightAndEscapeClosesThemFirst)
{
    FRAME_PICTURE inWarehouse;
    bool closedFirst = false, stayedIn = false;
    size_t leavesAfterFirst = 1;
    POINT at{-1, -1};
    const auto options = [] { return dynamic_cast<COptionWindow*>(faces::Window<&ICityWindows::OptionWindow>()); };
    std::vector<Step> flow = StartInCity();
    Append(flow, EnterBuilding(13));
    Append(flow, {Until([](CPictureApplication&) { return GetAppRequestEnable(); }),
                  Do([this](CPictureApplication&) { hands.Press("F9"); }),
                  Until([&](CPictureApplication&) { return options() && options()->IsShown(); }), Frames(2),
                  Do([&](CPictureApplication&) { at = {options()->GetX(), options()->GetY()}; })});
    Append(flow, SnapInto(inWarehouse));
    Append(flow, {Do([this](CPictureApplication&) { hands.Press("Escape"); }),
                  Within(40, [&](CPictureApplication&) { return !options()->IsShown(); }, closedFirst), Frames(10),
                  Do(
                      [&](CPictureApplication&)
                      {
                          stayedIn = City()->GetCurrentBuilding() != nullptr;
                          leavesAfterFirst = Bodies(T_FC_EVENT_LEAVE_BUILDING).size();
                      })});
    Append(flow, LeaveBuilding());
    size_t done = 0;
    const int result = Play(std::move(flow), done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    ASSERT_FALSE(inWarehouse.Empty());
    ASSERT_GE(at.x, 0);
    EXPECT_TRUE(NearColour(inWarehouse.At(at.x + 200, at.y + 20), kLandedCityOptionPanel, 6))
        << "the option window's background over the warehouse";
    EXPECT_TRUE(closedFirst) << "the first Escape left the options open";
    EXPECT_TRUE(stayedIn);
    EXPECT_EQ(leavesAfterFirst, 0u) << "the first Escape left the building under the options";
    EXPECT_EQ(Bodies(T_FC_EVENT_LEAVE_BUILDING).size(), 1u) << "the next Escape leaves it";
}

// A pilot whose game start puts him on foot in the practice city (the first field map, where a
// town stands round the spot a server starts him on) sees the town as the sample city is seen:
// the paved square under him and buildings round it, not the bare haze. One started on foot in the
// sample city, as a server starts a pilot who logged out there, walks there as a landed pilot
// does. The whole client on the local run's server and content, GL on the offscreen window.
#include "windows/city/SampleCityRun.h"

#include "net/MessageTypes.h"
#include "samplecontent/SampleCity.h"
#include "world/CityPilot.h"

#include <cstdlib>

namespace
{
class FieldTownRun : public SampleCityRun
{
protected:
    TEST_SERVER_OPTIONS ServerOptions() const override
    {
        TEST_SERVER_OPTIONS options;
        options.pilotsOnFoot = true;
        options.pilotsMap = SAMPLE_FIELD_TOWN_MAP;
        return options;
    }
};

// The local run's server with ORV_START_IN_CITY: its pilots start on foot in the sample city and
// walk there.
class CityStartRun : public SampleCityRun
{
protected:
    TEST_SERVER_OPTIONS ServerOptions() const override
    {
        TEST_SERVER_OPTIONS options;
        options.pilotsOnFoot = true;
        options.landInCity = true;
        options.walkInCity = true;
        return options;
    }
};

// The share (0 to 1) of the rectangle's pixels of the haze's colour, the screen's ground where
// nothing is drawn.
double HazeShare(const FRAME_PICTURE& picture, RECT rect, uint32_t haze)
{
    int matched = 0;
    for (LONG y = rect.top; y < rect.bottom; ++y)
        for (LONG x = rect.left; x < rect.right; ++x)
        {
            bool near = true;
            for (int shift = 0; shift < 24; shift += 8)
                near = near && std::abs(int((picture.At(x, y) >> shift) & 0xFF) - int((haze >> shift) & 0xFF)) <= 6;
            matched += near ? 1 : 0;
        }
    return double(matched) / double((rect.right - rect.left) * (rect.bottom - rect.top));
}
} // namespace

TEST_F(FieldTownRun, ThePilotStartedOnFootInThePracticeCitySeesItsTown)
{
    FRAME_PICTURE town;
    uint32_t haze = 0;
    std::vector<Step> flow{
        Until([](CPictureApplication& app) { return SelectScreenShowsPilot(app); }),
        Do([this](CPictureApplication&) { hands.DoubleClick({screenWidth / 2, screenHeight / 2}); }),
        Until([](CPictureApplication& app)
              { return app.GetGameState() == GAME_STATE_CITY && g_pScene && g_pScene->IsMapReady(); }),
        Do([this](CPictureApplication&) { FreezeGameTime(); }),
        Until([](CPictureApplication& app) { return app.GetScreenFadeAlpha() <= 0.0f; }), Frames(2)};
    Append(flow, SnapInto(town));
    Append(flow, {Do([&](CPictureApplication&) { haze = g_pScene->m_dwFogColor & 0xFFFFFF; })});
    size_t done = 0;
    const int result = Play(std::move(flow), done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    ASSERT_EQ(town.width, 1600u);
    EXPECT_LT(HazeShare(town, {60, 600, 560, 740}, haze), 0.02) << "the square below the horizon, left of the craft";
    EXPECT_LT(HazeShare(town, {1040, 600, 1540, 740}, haze), 0.02) << "and right of it";
    EXPECT_LT(HazeShare(town, {0, 40, 1600, 380}, haze), 0.9) << "buildings over the square";
}

// The game start puts the pilot on the city's landing spot; the server then puts it on foot there,
// and it stands on the square among the buildings, as after a landing: the view of a pilot on foot,
// with no city bar and no craft in its place.
TEST_F(CityStartRun, APilotStartedInTheSampleCityStandsOnFootOnItsSquare)
{
    FRAME_PICTURE city;
    uint32_t haze = 0;
    uint16_t map = 0;
    std::vector<Step> flow{
        Until([](CPictureApplication& app) { return SelectScreenShowsPilot(app); }),
        Do([this](CPictureApplication&) { hands.DoubleClick({screenWidth / 2, screenHeight / 2}); }),
        Until(
            [](CPictureApplication& app)
            {
                return app.GetGameState() == GAME_STATE_FIELD && app.IsCityMode() && g_pScene && g_pScene->IsMapReady() &&
                       g_pCityPilot && g_pCityPilot->m_nWalkState == CITY_PILOT_STANDING;
            }),
        Do([this](CPictureApplication&) { FreezeGameTime(); }),
        Until([](CPictureApplication& app) { return app.GetScreenFadeAlpha() <= 0.0f; }), Frames(2)};
    Append(flow, SnapInto(city));
    Append(flow, {Do(
                     [&](CPictureApplication&)
                     {
                         haze = g_pScene->m_dwFogColor & 0xFFFFFF;
                         map = g_pMyGear->Pilot().MapIndex();
                     })});
    size_t done = 0;
    const int result = Play(std::move(flow), done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_EQ(map, SAMPLE_CITY_MAP);
    const std::vector<std::vector<uint8_t>> modes = Bodies(T_FC_CHARACTER_CHANGE_CHARACTER_MODE);
    ASSERT_EQ(modes.size(), 1u);
    EXPECT_EQ(modes[0].at(0), 1) << "the pilot steps out on foot";
    ASSERT_EQ(city.width, 1600u);
    EXPECT_LT(HazeShare(city, {60, 600, 560, 740}, haze), 0.02) << "the square left of the pilot";
    EXPECT_LT(HazeShare(city, {1040, 600, 1540, 740}, haze), 0.02) << "and right of it";
}

// One map under one weather looks the same whichever way the pilot arrives: started on foot in the
// sample city, and again by the warp a landing on the field's pad brings, the pilot on its landing
// spot sees the city through the same haze, once the fog has followed the weather.
TEST_F(CityStartRun, TheCityLooksTheSameStartedInItAndLandedIn)
{
    struct ARRIVAL
    {
        FRAME_PICTURE picture;
        float fogStart = 0.0f, fogEnd = 0.0f;
        uint32_t haze = 0;
        uint8_t weather = 0xFF;
    } started, landed;
    // The fog follows a change of weather over five seconds of game time; then the pilot is placed
    // again from a fixed seed, the camera with it, as the city's entry places it.
    const auto settleAndSnap = [this](ARRIVAL& arrival)
    {
        std::vector<Step> steps{Do([this](CPictureApplication&) { SetFrameTime(200); }), Frames(30),
                                Do(
                                    [this](CPictureApplication&)
                                    {
                                        SetFrameTime(kFrameMs);
                                        hands.MoveTo({40, screenHeight / 2});
                                        std::srand(kRandomSeed);
                                        g_pCityPilot->ResetForNewMap();
                                        g_pCityPilot->PlaceCamera();
                                    }),
                                Frames(3)};
        Append(steps, SnapInto(arrival.picture));
        Append(steps, {Do(
                          [&arrival](CPictureApplication&)
                          {
                              arrival.fogStart = g_pScene->m_fFogStart;
                              arrival.fogEnd = g_pScene->m_fViewRange;
                              arrival.haze = g_pScene->m_dwFogColor & 0xFFFFFF;
                              arrival.weather = g_pScene->m_nWeather;
                          })});
        return steps;
    };
    const auto onFoot = [](CPictureApplication& app)
    {
        return app.GetGameState() == GAME_STATE_FIELD && app.IsCityMode() && g_pScene && g_pScene->IsMapReady() &&
               g_pCityPilot && g_pCityPilot->m_nWalkState == CITY_PILOT_STANDING;
    };
    std::vector<Step> flow{
        Until([](CPictureApplication& app) { return SelectScreenShowsPilot(app); }),
        Do([this](CPictureApplication&) { hands.DoubleClick({screenWidth / 2, screenHeight / 2}); }), Until(onFoot),
        Do([this](CPictureApplication&) { FreezeGameTime(); }),
        Until([](CPictureApplication& app) { return app.GetScreenFadeAlpha() <= 0.0f; })};
    Append(flow, settleAndSnap(started));
    // Then the server's own landing warp into the city, as a pilot who sets down on the field's pad
    // arrives, and its walk from the landing spot.
    Append(flow, {Do(
                      [this](CPictureApplication&)
                      {
                          std::vector<uint8_t> packet;
                          CCityAnswers::AppendWarpIntoCity(packet);
                          server->SendPacket(ServerChannel::Field, packet);
                      }),
                  Until([](CPictureApplication& app) { return app.GetGameState() == GAME_STATE_LOADING; }),
                  Until(onFoot), Until([](CPictureApplication& app) { return app.GetScreenFadeAlpha() <= 0.0f; })});
    Append(flow, settleAndSnap(landed));
    SetDeadline(std::chrono::seconds(240));
    size_t done = 0;
    const int result = Play(std::move(flow), done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    ASSERT_EQ(started.picture.width, 1600u);
    ASSERT_EQ(landed.picture.width, 1600u);
    EXPECT_EQ(started.weather, landed.weather);
    // The fog keeps being driven towards the weather's range, a blend of equal ends off by a bit.
    EXPECT_NEAR(started.fogStart, landed.fogStart, 0.5f);
    EXPECT_NEAR(started.fogEnd, landed.fogEnd, 0.5f);
    EXPECT_EQ(started.haze, landed.haze);
    // The world round the pilot, clear of the HUD's corners, the chat and the message lines.
    const RECT world{200, 130, 1400, 800};
    EXPECT_LT(ChangedShare(started.picture, landed.picture, world), 0.03);
    EXPECT_LT(HazeShare(started.picture, {0, 40, 1600, 380}, started.haze), 0.9) << "buildings through the haze";
}

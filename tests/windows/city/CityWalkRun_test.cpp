// The sample city walked as the local run plays it: the first pilot lands on the field's pad, steps
// out into the city and is put on foot on its landing spot by the server's jump within the map.
// There it sees the city round it, walks up to the item shop by clicks on the square, sees the shop
// light up under the pointer once it is near, enters it with a click and leaves it with Escape;
// and the camera turns with the right button only while the button is down.
#include "windows/city/SampleCityRun.h"

#include "engine/Camera.h"
#include "engine/MapObject.h"
#include "interface/BoxBodyBytes.h"
#include "modelwriter/CityModels.h"
#include "net/MessageTypes.h"
#include "samplecontent/SampleCity.h"
#include "windows/GameMainFace.h"
#include "windows/account/SecondaryPasswordManager.h"
#include "windows/character/CharacterInfoWindow.h"
#include "windows/city/CityWindows.h"
#include "windows/hud/GameMain.h"
#include "windows/items/ItemWindow.h"
#include "windows/items/ItemWindows.h"
#include "windows/social/ChatBalloonWindow.h"
#include "windows/social/CommunityWindow.h"
#include "windows/social/SocialWindows.h"
#include "world/CityPilot.h"
#include "world/MyGear.h"
#include "world/MyGearLanding.h"

#include <cmath>
#include <cstdlib>
#include <deque>
#include <functional>

namespace
{
using Bytes = std::vector<uint8_t>;
using namespace box_bytes;

constexpr int16_t kItemShop = 101;
constexpr float kSquareMiddle = 2400.0f, kSquareTop = 18.0f;
// The item shop is a hall: its wall stands 90 before its middle, behind a portico of columns. The
// pilot walks to the square's middle part, then on under the portico to just before the wall.
constexpr float kShopWall = SAMPLE_CITY_SQUARE_RING_RADIUS - 90.0f;
constexpr float kMidSquare = 330.0f, kUnderPortico = kShopWall - 15.0f;

// The point at that distance from the square's middle towards the item shop's ring place.
D3DXVECTOR3 TowardsItemShop(float radius, float height)
{
    size_t place = 0;
    while (SAMPLE_CITY_SQUARE_BUILDINGS[place] != kItemShop) ++place;
    const float angle =
        (SAMPLE_CITY_SQUARE_RING_FIRST_ANGLE + 30.0f * static_cast<float>(place)) * 3.14159265f / 180.0f;
    return {kSquareMiddle + radius * std::cos(angle), height, kSquareMiddle + radius * std::sin(angle)};
}

POINT OnScreen(const D3DXVECTOR3& at)
{
    int x = 0, y = 0, depth = 0;
    AppWorldToScreen(at.x, at.y, at.z, x, y, depth);
    return {x, y};
}

float Across(const D3DXVECTOR3& a, const D3DXVECTOR3& b)
{
    return std::hypot(a.x - b.x, a.z - b.z);
}

bool OptionsShown()
{
    const COptionWindow* options = CCityWindows::Bound() ? CCityWindows::Bound()->GetOptionWindow() : nullptr;
    return options && options->IsShown();
}
bool InventoryShown()
{
    const CItemWindow* items = CItemWindows::Bound() ? CItemWindows::Bound()->GetItemWindow() : nullptr;
    return items && items->IsShown();
}
bool CharacterShown()
{
    const auto* character = dynamic_cast<CCharacterInfoWindow*>(faces::Window<&ICharacterWindows::CharacterInfoWindow>());
    return character && character->IsShown();
}
bool CommunityShown()
{
    const CCommunityWindow* community = CSocialWindows::Bound() ? CSocialWindows::Bound()->GetCommunityWindow() : nullptr;
    return community && community->IsShown();
}
bool MissionMasterShown()
{
    return g_pGameMain && g_pGameMain->IsMissionMasterShown();
}
bool FaqShown()
{
    return g_pGameMainFace && g_pGameMainFace->IsFaqShown();
}
bool LockPanelShown()
{
    const CSecondaryPasswordManager* passwords = g_pGameMain ? g_pGameMain->GetSecondaryPasswordManager() : nullptr;
    return passwords && passwords->IsAnyWindowVisible();
}
bool PanelsSettled()
{
    return g_pGameMain && !g_pGameMain->GetLeftPanel().bSliding && !g_pGameMain->GetRightPanel().bSliding;
}

bool OnFootInCity(CPictureApplication& app)
{
    return app.GetGameState() == GAME_STATE_FIELD && app.IsCityMode() && g_pScene && g_pScene->IsMapReady() &&
           g_pCityPilot && g_pCityPilot->m_nWalkState == CITY_PILOT_STANDING;
}

// The building the pilot lights up under the pointer; 0 for none.
int32_t LitBuilding()
{
    const CMapObject* lit = g_pCityPilot ? g_pCityPilot->m_pCurrentMapObject : nullptr;
    return lit ? lit->m_nRecord70 : 0;
}

bool WalkColourNear(uint32_t pixel, uint32_t rgb, int tolerance)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((pixel >> shift) & 0xFF) - int((rgb >> shift) & 0xFF)) > tolerance) return false;
    return true;
}

// The share (0 to 1) of the rectangle's pixels that `match` picks.
double ShareOf(const FRAME_PICTURE& picture, RECT rect, const std::function<bool(uint32_t)>& match)
{
    int matched = 0;
    for (LONG y = rect.top; y < rect.bottom; ++y)
        for (LONG x = rect.left; x < rect.right; ++x) matched += match(picture.At(x, y)) ? 1 : 0;
    return double(matched) / double((rect.right - rect.left) * (rect.bottom - rect.top));
}

bool IsWalkingCitySky(uint32_t pixel)
{
    return WalkColourNear(pixel, modelwriter::SAMPLE_CITY_SKY_COLOUR, 10);
}
bool IsWhiteCloud(uint32_t pixel)
{
    return ((pixel >> 16) & 0xFF) > 0xC8 && ((pixel >> 8) & 0xFF) > 0xD0 && (pixel & 0xFF) > 0xD8;
}
// The sample pilot's green suit, lit or in shade; nothing else on the square is green.
bool IsPilotSuit(uint32_t pixel)
{
    const int r = int((pixel >> 16) & 0xFF), g = int((pixel >> 8) & 0xFF), b = int(pixel & 0xFF);
    return g > r + 8 && g > b + 8 && g < 0xA0;
}
} // namespace

class CityWalkRun : public SampleCityRun
{
protected:
    TEST_SERVER_OPTIONS ServerOptions() const override
    {
        TEST_SERVER_OPTIONS options;
        options.landInCity = true;
        options.walkInCity = true;
        return options;
    }

    // From the select screen onto the field's landing pad with the landing key, until the server's
    // jump within the city has put the pilot on foot.
    std::vector<Step> LandAndStepOut()
    {
        return {Until([](CPictureApplication& app) { return SelectScreenShowsPilot(app); }),
                Do([this](CPictureApplication&) { hands.DoubleClick({screenWidth / 2, screenHeight / 2}); }),
                Until([](CPictureApplication& app) { return app.GetGameState() == GAME_STATE_FIELD; }),
                Do([this](CPictureApplication&) { FreezeGameTime(); }),
                Until([](CPictureApplication& app) { return FieldSettled(app); }),
                Do([this](CPictureApplication&) { hands.Hold("C"); }),
                Until([](CPictureApplication& app) { return app.IsCityMode() != 0; }),
                Do([this](CPictureApplication&) { hands.Release("C"); }),
                Until(OnFootInCity),
                Until([](CPictureApplication& app) { return app.GetScreenFadeAlpha() <= 0.0f; })};
    }
    // A click on the square's floor there, and the walk it starts until the pilot stands again.
    std::vector<Step> WalkBy(std::function<D3DXVECTOR3()> to)
    {
        return {Do([this, to](CPictureApplication&) { hands.Click(OnScreen(to())); }),
                Until([](CPictureApplication&) { return g_pCityPilot->m_nWalkState == CITY_PILOT_WALKING; }),
                Until(OnFootInCity)};
    }
};

// On foot on the landing spot, the pilot sees the city as the city's bar shows it: its pale sky with
// clouds, the buildings round the square and the towers beyond; the camera stands at its first
// distance, and the pilot in the lower middle of the picture, its head in the middle.
TEST_F(CityWalkRun, TheLandedPilotStandsInTheLowerMiddleOfTheCityRoundIt)
{
    FRAME_PICTURE city;
    float cameraDistance = 0.0f;
    POINT head{}, feet{};
    std::vector<Step> flow = LandAndStepOut();
    // The pilot faces a random way on arrival: it is placed again from a fixed seed, and the
    // camera with it on its first frame there.
    Append(flow, {Do(
                      [this](CPictureApplication&)
                      {
                          hands.MoveTo({40, screenHeight / 2});
                          std::srand(kRandomSeed);
                          g_pCityPilot->ResetForNewMap();
                      }),
                  Until(OnFootInCity), Frames(3),
                  Do(
                      [&](CPictureApplication&)
                      {
                          cameraDistance = g_pCamera->m_fBack;
                          const D3DXVECTOR3 at = g_pCityPilot->m_vPos;
                          head = OnScreen(at + D3DXVECTOR3(0.0f, 16.0f, 0.0f));
                          feet = OnScreen(at);
                      })});
    Append(flow, SnapInto(city));
    size_t done = 0;
    const int result = Play(std::move(flow), done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    ASSERT_FALSE(city.Empty());
    ASSERT_EQ(city.width, 1600u);

    EXPECT_FLOAT_EQ(cameraDistance, 30.0f);
    EXPECT_GT(ShareOf(city, {300, 60, 1300, 200}, IsWalkingCitySky), 0.4) << "the city's sky";
    EXPECT_GT(ShareOf(city, {100, 40, 1500, 240}, IsWhiteCloud), 0.01) << "clouds in it";
    for (const RECT& part : {RECT{100, 300, 500, 360}, RECT{600, 300, 1000, 360}, RECT{1100, 300, 1500, 360}})
        EXPECT_GT(ShareOf(city, part, [](uint32_t c) { return !IsWalkingCitySky(c) && !IsWhiteCloud(c); }), 0.5)
            << "buildings on the horizon left, ahead and right, from x " << part.left;
    EXPECT_LT(ShareOf(city, {60, 620, 560, 780}, IsWalkingCitySky), 0.02) << "the square below the horizon";

    EXPECT_NEAR(head.x, 800, 20);
    EXPECT_NEAR(head.y, 450, 40) << "the head in the middle";
    EXPECT_GT(feet.y, 780) << "the feet low in the picture";
    EXPECT_LT(feet.y, 900);
    EXPECT_GT(ShareOf(city, {785, 520, 815, 760}, IsPilotSuit), 0.6) << "the pilot below the middle";
    EXPECT_LT(ShareOf(city, {785, 250, 815, 400}, IsPilotSuit), 0.05) << "the city above its head";
}

// From the landing spot the item shop is too far to light up under the pointer; two clicks on the
// square walk the pilot up to it, under its portico, where the wall lights up under the pointer and
// a click on it sends the entry with its number; the server's record opens it, Escape leaves it, and
// the pilot stands where it walked to.
TEST_F(CityWalkRun, APilotOnFootWalksUpToABuildingAndEntersItWithAClick)
{
    D3DXVECTOR3 landedAt{}, walkedTo{};
    int32_t litFromAfar = -1, litNear = 0;
    FRAME_PICTURE lit, unlit;
    POINT onWall{};
    int shopState = 0, leftState = 0, leftCityMode = 0;
    int32_t enteredNumber = 0;
    const auto wall = [] { return TowardsItemShop(kShopWall + 2.0f, kSquareTop + 25.0f); };
    std::vector<Step> flow = LandAndStepOut();
    Append(flow, {Do(
                      [&](CPictureApplication&)
                      {
                          landedAt = g_pCityPilot->m_vPos;
                          // A tenth of a second a frame: a walk of 100 takes 24 frames.
                          SetFrameTime(100);
                          hands.MoveTo(OnScreen(wall()));
                      }),
                  Frames(2), Do([&](CPictureApplication&) { litFromAfar = LitBuilding(); })});
    Append(flow, WalkBy([] { return TowardsItemShop(kMidSquare, kSquareTop); }));
    Append(flow, WalkBy([] { return TowardsItemShop(kUnderPortico, kSquareTop); }));
    Append(flow, {Do(
                      [&](CPictureApplication&)
                      {
                          walkedTo = g_pCityPilot->m_vPos;
                          SetFrameTime(kFrameMs);
                          onWall = OnScreen(wall());
                          hands.MoveTo(onWall);
                      }),
                  Frames(2), Do([&](CPictureApplication&) { litNear = LitBuilding(); })});
    Append(flow, SnapInto(lit));
    Append(flow, {Do([&](CPictureApplication&) { hands.MoveTo({onWall.x, screenHeight - 120}); }), Frames(2)});
    Append(flow, SnapInto(unlit));
    Append(flow, {Do([&](CPictureApplication&) { hands.Click(onWall); }),
                  Until(
                      [](CPictureApplication&)
                      {
                          const CITY_BUILDING_ENTRY* current = City()->GetCurrentBuilding();
                          return current && !current->Name().empty() && GetAppRequestEnable();
                      }),
                  Do(
                      [&](CPictureApplication& app)
                      {
                          shopState = app.GetGameState();
                          enteredNumber = City()->GetCurrentBuilding()->Number();
                      }),
                  Frames(2)});
    Append(flow, LeaveBuilding());
    Append(flow, {Do(
                      [&](CPictureApplication& app)
                      {
                          leftState = app.GetGameState();
                          leftCityMode = app.IsCityMode();
                      })});
    SetDeadline(std::chrono::seconds(150));
    size_t done = 0;
    const int result = Play(std::move(flow), done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);

    // The jump put the pilot on foot on the landing spot, and it said so with its position.
    const auto& spot = CCityAnswers::kLandingSpot;
    EXPECT_NEAR(landedAt.x, spot[0], 0.5f);
    EXPECT_NEAR(landedAt.z, spot[2], 0.5f);
    const std::vector<Bytes> modes = Bodies(T_FC_CHARACTER_CHANGE_CHARACTER_MODE);
    ASSERT_FALSE(modes.empty());
    EXPECT_EQ(Bytes(modes[0].begin(), modes[0].begin() + 8),
              Cat({Bytes{1, 0}, Le(spot[0]), Le(spot[1]), Le(spot[2])}))
        << "on foot, at the landing spot";
    EXPECT_EQ(Bodies(T_FC_EVENT_WARP_SAME_MAP_DONE).size(), 1u);

    EXPECT_EQ(litFromAfar, 0) << "nothing lights up out of reach";
    // It walked the square up to the shop, on the square's floor.
    EXPECT_NEAR(Across(walkedTo, TowardsItemShop(kUnderPortico, 0.0f)), 0.0f, 5.0f);
    EXPECT_NEAR(walkedTo.y, kSquareTop + 1.0f, 0.5f);
    EXPECT_EQ(litNear, kItemShop) << "the shop lights up under the pointer";
    EXPECT_GT(ChangedShare(unlit, lit, {onWall.x - 40, onWall.y - 40, onWall.x + 40, onWall.y + 40}), 0.5)
        << "brighter while lit";
    EXPECT_EQ(Bodies(T_FC_EVENT_CHARACTERMODE_ENTER_BUILDING), (std::vector<Bytes>{Le(int32_t{kItemShop})}));
    EXPECT_EQ(enteredNumber, kItemShop);
    EXPECT_EQ(shopState, GAME_STATE_SHOP);
    EXPECT_EQ(leftState, GAME_STATE_FIELD) << "back on the square";
    EXPECT_EQ(leftCityMode, 1);
}

// A right drag turns the camera round the pilot while the button is down; let go, the view stays,
// also after a walk that swung it back behind the pilot.
TEST_F(CityWalkRun, TheCameraTurnsWithTheRightButtonAndStaysWhenItIsUp)
{
    D3DXVECTOR3 beforeDrag{}, afterDrag{}, later{}, afterWalk{}, laterStill{};
    const POINT pressAt{screenWidth / 2, screenHeight / 3};
    const POINT leftAt{pressAt.x + 200, pressAt.y};
    const auto eye = [] { return g_pCamera->m_vEye; };
    std::vector<Step> flow = LandAndStepOut();
    Append(flow, {Do(
                      [&](CPictureApplication&)
                      {
                          SetFrameTime(100);
                          beforeDrag = eye();
                          hands.HoldButton(pressAt, true);
                      }),
                  Frames(2), Do([&](CPictureApplication&) { hands.MoveTo({pressAt.x + 100, pressAt.y}); }), Frames(2),
                  Do([&](CPictureApplication&) { hands.MoveTo(leftAt); }), Frames(2),
                  Do([&](CPictureApplication&) { hands.ReleaseButton(leftAt, true); }), Frames(2),
                  Do([&](CPictureApplication&) { afterDrag = eye(); }), Frames(20),
                  Do([&](CPictureApplication&) { later = eye(); })});
    // A walk 30 degrees to the side of where the camera looks: the pilot turns, and the camera
    // swings after it while it walks.
    Append(flow, WalkBy(
                        []
                        {
                            const D3DXVECTOR3 at = g_pCityPilot->m_vPos, from = g_pCamera->m_vEye;
                            const float look = std::atan2(at.z - from.z, at.x - from.x) + 0.5236f;
                            return D3DXVECTOR3(at.x + 100.0f * std::cos(look), kSquareTop, at.z + 100.0f * std::sin(look));
                        }));
    Append(flow, {Frames(2), Do([&](CPictureApplication&) { afterWalk = eye(); }), Frames(20),
                  Do([&](CPictureApplication&) { laterStill = eye(); })});
    size_t done = 0;
    const int result = Play(std::move(flow), done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);

    EXPECT_GT(Across(beforeDrag, afterDrag), 10.0f) << "the drag turned the camera";
    EXPECT_LT(Across(afterDrag, later), 0.01f) << "let go, it stays";
    EXPECT_GT(Across(later, afterWalk), 1.0f) << "the walk swung it";
    EXPECT_LT(Across(afterWalk, laterStill), 0.01f) << "the pilot stopped, the camera stays";
}

// On foot the landed pilot's craft is back at mouse steering, yet a pilot on foot steers nothing:
// the game's keys (F10's lock panel too), the menu's buttons and the FAQ button open their windows
// as they do while the pointer is free, and Escape (or the FAQ button again) closes them.
TEST_F(CityWalkRun, OnFootTheKeysAndTheMenuOpenTheGamesWindows)
{
    struct OPENER
    {
        const char* name;
        std::function<void(PlayerHands&, int, int)> open;
        bool (*shown)();
        bool faq = false;
    };
    const auto key = [](const char* name) { return [name](PlayerHands& hands, int, int) { hands.Press(name); }; };
    // Menu button k of the bar at the bottom right, and the FAQ button beside it.
    const auto menu = [](int k) { return [k](PlayerHands& hands, int w, int h) { hands.Click({w - 251 + 50 * k + 20, h - 13}); }; };
    const auto faqButton = [](PlayerHands& hands, int w, int h) { hands.Click({w - 272, h - 26}); };
    const std::vector<OPENER> openers = {
        {"F9", key("F9"), OptionsShown},
        {"Escape", key("Escape"), OptionsShown},
        {"I", key("I"), InventoryShown},
        {"V", key("V"), CharacterShown},
        {"P", key("P"), MissionMasterShown},
        {"menu button 0", menu(0), InventoryShown},
        {"menu button 1", menu(1), CharacterShown},
        {"menu button 2", menu(2), CommunityShown},
        {"menu button 3", menu(3), MissionMasterShown},
        {"menu button 4", menu(4), OptionsShown},
        {"F10", key("F10"), LockPanelShown},
        {"FAQ button", faqButton, FaqShown, true},
    };
    int steeringMode = 0;
    std::deque<bool> opened(openers.size()), closed(openers.size());
    bool settled = false;
    std::vector<Step> flow = LandAndStepOut();
    Append(flow, {Do([&](CPictureApplication&) { steeringMode = g_pMyGear->Landing().m_nSteeringMode; })});
    for (size_t i = 0; i < openers.size(); ++i)
    {
        const OPENER& opener = openers[i];
        Append(flow, {Do([this, &opener](CPictureApplication&) { opener.open(hands, screenWidth, screenHeight); }),
                      Within(40, [&opener](CPictureApplication&) { return opener.shown(); }, opened[i]),
                      Within(40, [](CPictureApplication&) { return PanelsSettled(); }, settled),
                      Do(
                          [this, &opener, faqButton](CPictureApplication&)
                          {
                              if (opener.faq)
                                  faqButton(hands, screenWidth, screenHeight);
                              else
                                  hands.Press("Escape");
                          }),
                      Within(40, [&opener](CPictureApplication&) { return !opener.shown(); }, closed[i]),
                      Within(40, [](CPictureApplication&) { return PanelsSettled(); }, settled)});
    }
    SetDeadline(std::chrono::seconds(200));
    size_t done = 0;
    const int result = Play(std::move(flow), done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_EQ(steeringMode, 1) << "the landing left the craft at mouse steering";
    for (size_t i = 0; i < openers.size(); ++i)
    {
        SCOPED_TRACE(openers[i].name);
        EXPECT_TRUE(opened[i]);
        EXPECT_TRUE(closed[i]);
    }
}

// A line said on foot floats over the pilot as a balloon for five seconds of game time and goes,
// as in flight; it does not stay over the pilot into the sortie.
TEST_F(CityWalkRun, ABalloonSaidOnFootGoesAfterFiveSeconds)
{
    bool shown = false, keptFourSeconds = false, gone = false;
    std::vector<Step> flow = LandAndStepOut();
    Append(flow, {Do([this](CPictureApplication&) { hands.Press("Return"); }), Frames(2),
                  Do(
                      [this](CPictureApplication&)
                      {
                          hands.Type("hello");
                          hands.Press("Return");
                      }),
                  Within(60, [](CPictureApplication&) { return CChatBalloonWindow::FindBalloon(*g_pMyGear) != nullptr; },
                         shown),
                  // A fifth of a second of game time a frame, the most a frame counts.
                  Do([this](CPictureApplication&) { SetFrameTime(200); }), Frames(20),
                  Do([&](CPictureApplication&) { keptFourSeconds = CChatBalloonWindow::FindBalloon(*g_pMyGear) != nullptr; }),
                  Within(10, [](CPictureApplication&) { return CChatBalloonWindow::FindBalloon(*g_pMyGear) == nullptr; },
                         gone)});
    size_t done = 0;
    const int result = Play(std::move(flow), done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    ASSERT_EQ(ImBodies(T_IC_CHAT_REGION).size(), 1u) << "the line went out as nearby chat";
    EXPECT_TRUE(shown) << "the balloon over the pilot";
    EXPECT_TRUE(keptFourSeconds);
    EXPECT_TRUE(gone) << "the balloon outlived its five seconds";
}

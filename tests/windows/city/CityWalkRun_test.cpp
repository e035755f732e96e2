// The sample city walked as the local run plays it: the first pilot lands on the field's pad, steps
// out into the city and is put on foot on its landing spot by the server's jump within the map; a
// click on the square walks it to the item shop, a click on the shop from there enters it, and
// Escape leaves it for the square again.
#include "windows/city/SampleCityRun.h"

#include "interface/BoxBodyBytes.h"
#include "net/MessageTypes.h"
#include "samplecontent/SampleCity.h"
#include "windows/GameMainFace.h"
#include "windows/account/SecondaryPasswordManager.h"
#include "windows/character/CharacterInfoWindow.h"
#include "windows/city/CityWindows.h"
#include "windows/hud/GameMain.h"
#include "windows/items/ItemWindow.h"
#include "windows/items/ItemWindows.h"
#include "windows/social/CommunityWindow.h"
#include "windows/social/SocialWindows.h"
#include "world/CityPilot.h"
#include "world/MyGear.h"
#include "world/MyGearLanding.h"

#include <cmath>
#include <deque>
#include <functional>

namespace
{
using Bytes = std::vector<uint8_t>;
using namespace box_bytes;

constexpr int16_t kItemShop = 101;
constexpr float kSquareMiddle = 2400.0f, kSquareTop = 18.0f;
// The item shop stands 760 from the square's middle, its front 117 nearer; the pilot walks to 600.
constexpr float kShopRadius = 760.0f, kWalkRadius = 600.0f;

// The place round the square's middle, at that distance, of the item shop's ring place.
D3DXVECTOR3 TowardsItemShop(float radius, float height)
{
    size_t place = 0;
    while (SAMPLE_CITY_SQUARE_BUILDINGS[place] != kItemShop) ++place;
    const float angle = (15.0f + 30.0f * static_cast<float>(place)) * 3.14159265f / 180.0f;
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
};

// On foot on the landing spot, a click on the square in front of the item shop walks the pilot
// there, where a click on the shop sends the entry with its number and the server's record opens
// it; Escape leaves it, and the pilot stands where it walked to.
TEST_F(CityWalkRun, APilotOnFootWalksToABuildingAndEntersItWithAClick)
{
    D3DXVECTOR3 landedAt{}, walkedTo{};
    int shopState = 0, leftState = 0, leftCityMode = 0;
    int32_t enteredNumber = 0;
    std::vector<Step> flow = LandAndStepOut();
    Append(flow,
           {Do(
                [&](CPictureApplication&)
                {
                    landedAt = g_pCityPilot->m_vPos;
                    // A tenth of a second a frame: the walk of 600 takes 150 frames.
                    SetFrameTime(100);
                    hands.Click(OnScreen(TowardsItemShop(kWalkRadius, kSquareTop)));
                }),
            Until([](CPictureApplication&) { return g_pCityPilot->m_nWalkState == CITY_PILOT_WALKING; }),
            Until(OnFootInCity),
            Do(
                [&](CPictureApplication&)
                {
                    walkedTo = g_pCityPilot->m_vPos;
                    SetFrameTime(kFrameMs);
                    hands.Click(OnScreen(TowardsItemShop(kShopRadius, kSquareTop + 50.0f)));
                }),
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

    // It walked the square to the shop, on the square's floor.
    EXPECT_NEAR(Across(walkedTo, TowardsItemShop(kWalkRadius, 0.0f)), 0.0f, 10.0f);
    EXPECT_NEAR(walkedTo.y, kSquareTop + 1.0f, 0.5f);
    EXPECT_EQ(Bodies(T_FC_EVENT_CHARACTERMODE_ENTER_BUILDING), (std::vector<Bytes>{Le(int32_t{kItemShop})}));
    EXPECT_EQ(enteredNumber, kItemShop);
    EXPECT_EQ(shopState, GAME_STATE_SHOP);
    EXPECT_EQ(leftState, GAME_STATE_FIELD) << "back on the square";
    EXPECT_EQ(leftCityMode, 1);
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

// The sample city as a pilot who landed there meets it: the whole client on the local run's server
// and content, the first pilot flown onto the landing pad with the landing key and out on foot into
// the city. There the message boxes answer keys and clicks (the warehouse's deposit questions, the
// game end's countdown), the option window's countdown runs out into the game end, and the sortie
// button stands at the bottom of the screen and takes the pilot out; the map-name banner names the
// city and then the field.
#include "windows/city/SampleCityRun.h"

#include "data/Item.h"
#include "data/ItemStore.h"
#include "faces/SocialWindows.h"
#include "interface/BoxBodyBytes.h"
#include "interface/Interface.h"
#include "interface/LoadingScreen.h"
#include "net/MessageTypes.h"
#include "samplecontent/SampleCity.h"
#include "uiartwriter/UiArt.h"
#include "windows/FlowInput.h"
#include "windows/city/OptionWindow.h"
#include "windows/city/WarehouseWindow.h"
#include "windows/items/ItemWholeClient.h"
#include "windows/missions/MissionWindow.h"
#include "windows/missions/MissionWindows.h"
#include "world/CityPilot.h"

#include <cstring>
#include <utility>

namespace
{
using Bytes = std::vector<uint8_t>;
using namespace box_bytes;

constexpr uint32_t kLandedPilot = 1001;
// The test server numbers the inventory's items up from the character's number shifted by 16, in
// the order it lists them, and the warehouse's from 0x1000 above that.
constexpr uint64_t kLandedItems = uint64_t{kLandedPilot} << 16;
constexpr uint64_t kLandedCards = kLandedItems + 6;   // three enchant cards
constexpr uint64_t kLandedLauncher = kLandedItems + 7; // a spare missile launcher
constexpr uint64_t kLandedCoins = kLandedItems + 8;    // five lucky coins
constexpr uint32_t kDepositedCoin = 7007000;
constexpr uint64_t kStoredCards = kLandedItems + 0x1000 + 2; // the warehouse's two cards
constexpr int kLandedWidth = 1600, kLandedHeight = 900, kLandedX0 = (kLandedWidth - 720) / 2;
constexpr int kCountBox = 46, kDepositBox = 48, kQuitCountdownBox = 81;
// The sortie button's normal picture: the sample art's mission button colour, 105 x 21.
constexpr uint32_t kSortieColour = 0x3C6A58;
constexpr int kSortieWidth = 105, kSortieHeight = 21;
// A bar button's normal picture, beside its words (tools/uiartwriter/CityArt.cpp).
constexpr uint32_t kBarButtonColour = 0x506A88;

Bytes StoreMove(uint64_t unique, uint8_t from, uint8_t to, int32_t count)
{
    return Cat({Le(unique), Bytes{from, to, 0, 0}, Le(count)});
}

CWarehouseWindow* LandedWarehouse()
{
    CCityWindow* city = dynamic_cast<CCityWindow*>(faces::Window<&ICityWindows::CityWindow>());
    return city ? city->GetWarehouseWindow() : nullptr;
}

int32_t StoredCount(uint64_t unique)
{
    const CWarehouseWindow* warehouse = LandedWarehouse();
    const CItem* item = warehouse ? const_cast<CWarehouseWindow*>(warehouse)->FindItem(unique) : nullptr;
    return item ? item->CurrentCount : -1;
}

// The count of the warehouse's stack of that item; -1 while it holds none.
int32_t StoredCountOf(uint32_t itemNumber)
{
    const CWarehouseWindow* warehouse = LandedWarehouse();
    for (size_t i = 0; warehouse && i < warehouse->GetItemCount(); ++i)
        if (warehouse->GetItem(i)->ItemNum == itemNumber) return warehouse->GetItem(i)->CurrentCount;
    return -1;
}


COptionWindow* LandedOptions()
{
    return dynamic_cast<COptionWindow*>(faces::Window<&ICityWindows::OptionWindow>());
}

// The middle of the open box's one button (a cancel-only box's); {-1, -1} while none is open.
POINT SingleBoxButton(int type)
{
    POINT at{-1, -1};
    if (IMessageBoxes* boxes = flow_input::Boxes(); boxes && boxes->HasBox(type))
        boxes->ForEachBox(type, [&](CMessageBox& box) { at = {box.m_nX + box.m_nWidth / 2, box.m_nY + box.m_nHeight - 27}; });
    return at;
}
} // namespace

class LandedCityRun : public SampleCityRun
{
protected:
    TEST_SERVER_OPTIONS ServerOptions() const override
    {
        TEST_SERVER_OPTIONS options;
        options.landInCity = true;
        return options;
    }

    // F9 opens the option window; a click on its game-end button starts the countdown, whose box
    // the steps wait for.
    std::vector<Step> StartGameEndCountdown()
    {
        return {Do([this](CPictureApplication&) { hands.Press("F9"); }),
                Until([](CPictureApplication&) { return LandedOptions() && LandedOptions()->IsShown(); }),
                Frames(2),
                Do(
                    [this](CPictureApplication&)
                    {
                        const COptionWindow& options = *LandedOptions();
                        hands.Click({options.GetX() + 318 + 20, options.GetY() + 648 + 8});
                    }),
                Until([](CPictureApplication&) { return SingleBoxButton(kQuitCountdownBox).x >= 0; }), Frames(2)};
    }
};

// In the warehouse, reached from the city's bar: three enchant cards dropped on it ask how many,
// Backspace, 2 and Enter deposit two, which join the warehouse's two; the spare launcher dropped on
// it asks whether to deposit it, and the question's OK moves it over whole. Of the five lucky
// coins, 9 typed and OK move nothing and say nothing; 3 typed and OK put three in the warehouse and
// leave two in the inventory.
TEST_F(LandedCityRun, TheWarehouseQuestionsAnswerTypedCountsAndTheirOkButton)
{
    bool countAsked = false, depositAsked = false;
    int32_t storedCards = -1, cardsLeft = -1;
    bool launcherStored = false, tooManyTold = false;
    int32_t storedCoins = -1, coinsLeft = -1;
    size_t movesBeforeTooMany = 0, movesAfterTooMany = 0;
    const auto items = [] { return flow_input::Items(); };
    const POINT onWarehouse{kLandedX0 + 600, kLandedHeight - 300};
    std::vector<Step> flow = LandInCity();
    Append(flow, EnterBuilding(13));
    Append(flow,
           {Until(
                [&](CPictureApplication&)
                {
                    return LandedWarehouse() && LandedWarehouse()->IsListComplete() && items() &&
                           flow_input::InventoryCellOf(*items(), kLandedCards).x >= 0 && GetAppRequestEnable();
                }),
            Frames(2),
            Do([&](CPictureApplication&) { hands.Drag(flow_input::InventoryCellOf(*items(), kLandedCards), onWarehouse); }),
            Within(90, [](CPictureApplication&) { return flow_input::Boxes()->HasBox(kCountBox) != 0; }, countAsked),
            Frames(2),
            Do(
                [this](CPictureApplication&)
                {
                    hands.Press("Backspace");
                    hands.Type("2");
                    hands.Press("Return");
                }),
            Until([](CPictureApplication&) { return StoredCount(kStoredCards) == 4 && GetAppRequestEnable(); }),
            Do(
                [&](CPictureApplication&)
                {
                    storedCards = StoredCount(kStoredCards);
                    cardsLeft = flow_input::CountOf(kLandedCards);
                    hands.Drag(flow_input::InventoryCellOf(*items(), kLandedLauncher), onWarehouse);
                }),
            Within(90, [](CPictureApplication&) { return BoxButton(kDepositBox).x >= 0; }, depositAsked), Frames(2),
            Do([this](CPictureApplication&) { hands.Click(BoxButton(kDepositBox)); }),
            Until([](CPictureApplication&) { return LandedWarehouse()->FindItem(kLandedLauncher) && GetAppRequestEnable(); }),
            Do(
                [&](CPictureApplication&)
                {
                    launcherStored = g_pItemStore->FindItemByUID(kLandedLauncher) == nullptr;
                    movesBeforeTooMany = Bodies(T_FC_STORE_MOVE_ITEM).size();
                    hands.Drag(flow_input::InventoryCellOf(*items(), kLandedCoins), onWarehouse);
                }),
            Until([](CPictureApplication&) { return BoxButton(kCountBox).x >= 0; }), Frames(2),
            Do(
                [this](CPictureApplication&)
                {
                    hands.Press("Backspace");
                    hands.Type("9");
                    hands.Click(BoxButton(kCountBox));
                }),
            Until([](CPictureApplication&) { return !flow_input::Boxes()->HasBox(kCountBox); }), Frames(3),
            Do(
                [&](CPictureApplication&)
                {
                    tooManyTold = item_client::ChatShows("道具数量错误");
                    movesAfterTooMany = Bodies(T_FC_STORE_MOVE_ITEM).size();
                    hands.Drag(flow_input::InventoryCellOf(*items(), kLandedCoins), onWarehouse);
                }),
            Until([](CPictureApplication&) { return BoxButton(kCountBox).x >= 0; }), Frames(2),
            Do(
                [this](CPictureApplication&)
                {
                    hands.Press("Backspace");
                    hands.Type("3");
                    hands.Click(BoxButton(kCountBox));
                }),
            Until([](CPictureApplication&) { return StoredCountOf(kDepositedCoin) > 0 && GetAppRequestEnable(); }), Frames(2),
            Do(
                [&](CPictureApplication&)
                {
                    storedCoins = StoredCountOf(kDepositedCoin);
                    coinsLeft = flow_input::CountOf(kLandedCoins);
                })});
    SetDeadline(std::chrono::seconds(150));
    size_t done = 0;
    const int result = Play(std::move(flow), done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(countAsked) << "cards ask how many";
    EXPECT_TRUE(depositAsked) << "a single item asks whether to deposit it";
    EXPECT_EQ(storedCards, 4) << "the two typed cards on the warehouse's two";
    EXPECT_EQ(cardsLeft, 1);
    EXPECT_TRUE(launcherStored) << "the launcher left the inventory";
    EXPECT_EQ(movesAfterTooMany, movesBeforeTooMany) << "more than the stack moves nothing";
    EXPECT_FALSE(tooManyTold) << "more than the stack is refused without a line";
    EXPECT_EQ(storedCoins, 3) << "the deposited three show in the warehouse";
    EXPECT_EQ(coinsLeft, 2) << "the rest stays in the inventory";
    EXPECT_EQ(Bodies(T_FC_STORE_MOVE_ITEM),
              (std::vector<Bytes>{StoreMove(kLandedCards, 0, 1, 2), StoreMove(kLandedLauncher, 0, 1, 1),
                                  StoreMove(kLandedCoins, 0, 1, 3)}));
}

// F9 and the option window's game-end button start the five-second countdown; its box's cancel
// button stops it, and no game end follows however long the pilot waits. Started again, the
// countdown runs out: the item store's window positions and the game end go to the server, and the
// client ends with 0 once the server has answered.
TEST_F(LandedCityRun, TheGameEndCountdownIsCancelledByItsButtonAndEndsTheGameWhenItRunsOut)
{
    bool cancelled = false, stillInCity = false;
    uint16_t ownIndex = 0;
    std::vector<Step> flow = LandInCity();
    Append(flow, StartGameEndCountdown());
    Append(flow, {Do([this](CPictureApplication&) { hands.Click(SingleBoxButton(kQuitCountdownBox)); }),
                  Until([](CPictureApplication&) { return !flow_input::Boxes()->HasBox(kQuitCountdownBox); }),
                  Do([this](CPictureApplication&) { SetFrameTime(1000); }), Frames(8),
                  Do(
                      [&](CPictureApplication& app)
                      {
                          cancelled = !LandedOptions()->IsCountdownActive() && Bodies(T_FC_CHARACTER_GAMEEND).empty();
                          stillInCity = app.GetGameState() == GAME_STATE_CITY;
                          ownIndex = g_pMyGear->Pilot().ClientIndex();
                          SetFrameTime(kFrameMs);
                      })});
    Append(flow, StartGameEndCountdown());
    // Half a second a frame for ten seconds; the client ends by itself after the server's answer.
    Append(flow, {Do([this](CPictureApplication&) { SetFrameTime(500); }), Frames(20),
                  Do([this](CPictureApplication&) { SetFrameTime(kFrameMs); }),
                  Until([](CPictureApplication&) { return false; })});
    SetDeadline(std::chrono::seconds(150));
    size_t done = 0;
    const int result = Play(std::move(flow), done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(cancelled) << "the cancelled countdown sends nothing";
    EXPECT_TRUE(stillInCity);
    // The window positions of the pilot's items, sorted by position: the worn radar, gun, armour
    // and engine, then the inventory's cards, launcher, coins and potions in its first cells (the
    // money is no item of the grid).
    struct WINDOW_ITEM
    {
        uint64_t offset;
        uint8_t kind, wear;
        int32_t position;
    };
    const WINDOW_ITEM kWindowItems[] = {{4, 25, 1, 0},   {3, 0, 1, 2},    {1, 16, 1, 5},   {2, 17, 1, 6},
                                        {6, 21, 0, 100}, {7, 9, 0, 101},  {8, 20, 0, 102}, {9, 18, 0, 103}};
    Bytes list = U32(static_cast<uint32_t>(std::size(kWindowItems)));
    for (const WINDOW_ITEM& item : kWindowItems)
        list = Cat({list, Le(kLandedItems + item.offset), Bytes{item.kind, item.wear, 0, 0}, Le(item.position)});
    EXPECT_EQ(Bodies(T_FC_ITEM_UPDATE_WINDOW_ITEM_LIST), std::vector<Bytes>{list});
    EXPECT_EQ(Bodies(T_FC_CHARACTER_GAMEEND), std::vector<Bytes>{U16(ownIndex)});
    // The positions go first.
    const std::vector<Bytes> sent = server->Received(ServerChannel::Field);
    const auto typeAt = [&](uint16_t type) {
        return std::find_if(sent.begin(), sent.end(), [type](const Bytes& m) { return m.size() >= 2 && (m[0] | m[1] << 8) == type; });
    };
    EXPECT_LT(typeAt(T_FC_ITEM_UPDATE_WINDOW_ITEM_LIST), typeAt(T_FC_CHARACTER_GAMEEND));
}

// The sortie button's own suite reads the screen back: it runs among the picture tests.
using LandedSortieRun = LandedCityRun;

// Walking in the city the sortie button stands centred above the bar, drawn in its normal look; a
// click on it gives the pilot his craft at the city's warp point: city mode ends, the view is set
// back once and no mission is flown. The warp point asks the server for the way out, which flies
// the craft onto the field, where the city's bar is gone.
TEST_F(LandedSortieRun, TheSortieButtonStandsAboveTheBarAndTakesThePilotOut)
{
    FRAME_PICTURE picture, flying;
    int viewResetsBefore = -1, viewResetsAfter = -1;
    D3DXVECTOR3 pilotAt{};
    int32_t missionQuest = -1;
    std::vector<int> barLefts;
    const int left = (kLandedWidth - kSortieWidth) / 2, top = kLandedHeight - 75;
    std::vector<Step> flow = LandInCity();
    Append(flow, {Do([this](CPictureApplication&) { hands.MoveTo({kLandedWidth / 2, kLandedHeight / 3}); }), Frames(3)});
    Append(flow, SnapInto(picture));
    Append(flow, {Do(
                      [&](CPictureApplication& app)
                      {
                          viewResetsBefore = app.GetViewObjectResetCount();
                          for (size_t i = 0; i < City()->GetBuildings().size(); ++i)
                              barLefts.push_back(City()->BarButtonX(i));
                          hands.Click({left + kSortieWidth / 2, top + 10});
                      }),
                  Until(
                      [&](CPictureApplication& app)
                      {
                          if (app.IsCityMode()) return false;
                          viewResetsAfter = app.GetViewObjectResetCount();
                          pilotAt = g_pCityPilot->m_vPos;
                          missionQuest = CMissionWindows::Bound()->GetMissionWindow()->GetMissionQuest();
                          return true;
                      }),
                  Until([](CPictureApplication& app)
                        { return app.GetGameState() == GAME_STATE_FIELD && g_pScene && g_pScene->IsMapReady(); }),
                  Frames(3)});
    Append(flow, SnapInto(flying));
    size_t done = 0;
    const int result = Play(std::move(flow), done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    // Inside its bevel the button shows its colour round its words.
    int matching = 0, pixels = 0;
    if (picture.width == kLandedWidth && picture.height == kLandedHeight)
        for (int y = top + 3; y < top + kSortieHeight - 3; ++y)
            for (int x = left + 3; x < left + kSortieWidth - 3; ++x, ++pixels)
            {
                const uint32_t p = picture.At(x, y);
                bool close = true;
                for (int shift = 0; shift < 24; shift += 8)
                    close = close && std::abs(int((p >> shift) & 0xFF) - int((kSortieColour >> shift) & 0xFF)) <= 8;
                matching += close;
            }
    EXPECT_GT(pixels, 0);
    EXPECT_GT(matching, pixels * 3 / 4) << "the sortie button at ((W - 105) / 2, H - 75)";
    const SAMPLE_CITY_EVENT_OBJECT& warp = SAMPLE_CITY_WARP_POINT;
    EXPECT_EQ(pilotAt, D3DXVECTOR3(warp.x, warp.y, warp.z));
    EXPECT_EQ(viewResetsAfter, viewResetsBefore + 1);
    EXPECT_EQ(missionQuest, 0) << "a plain sortie";
    EXPECT_TRUE(Bodies(T_FC_MOVE_TAKEOFF).empty());
    EXPECT_EQ(Bodies(T_FC_EVENT_REQUEST_OBJECT_EVENT),
              std::vector<Bytes>{Cat({U32(52), Le(int16_t(warp.x)), Le(int16_t(warp.y)), Le(int16_t(warp.z)), Bytes(2, 0)})})
        << "the warp point asks once for the way out";
    ASSERT_FALSE(flying.Empty());
    ASSERT_FALSE(barLefts.empty());
    for (int barLeft : barLefts)
    {
        const uint32_t p = flying.At(barLeft + 3, kLandedHeight - 52);
        bool bar = true;
        for (int shift = 0; shift < 24; shift += 8)
            bar = bar && std::abs(int((p >> shift) & 0xFF) - int((kBarButtonColour >> shift) & 0xFF)) <= 6;
        EXPECT_FALSE(bar) << "no bar button at " << barLeft << " while the craft flies";
    }
}

namespace
{
// The map-name banner fully drawn: between its fade in and its fade out.
bool MapNameBannerOpaque()
{
    const CLoadingScreen* loading = g_pInterface ? g_pInterface->GetLoadingScreen() : nullptr;
    return loading && loading->m_bMapNameBanner && loading->m_fBannerTime > 3.2f && loading->m_fBannerTime < 4.8f;
}
bool MapNameBannerOver()
{
    const CLoadingScreen* loading = g_pInterface ? g_pInterface->GetLoadingScreen() : nullptr;
    return loading && !loading->m_bMapNameBanner;
}

// The banner's plate at (W / 2 - 152, 113): the share of its pixels in the plate's colour, and the
// count of light glyph pixels, its words.
std::pair<double, int> PlateFaceAndWords(const FRAME_PICTURE& picture, uint16_t map)
{
    const uiart::MAP_NAME_PLATE* plate = nullptr;
    for (const uiart::MAP_NAME_PLATE& each : uiart::MAP_NAME_PLATES)
        if (each.map == map) plate = &each;
    if (!plate || picture.Empty()) return {0.0, 0};
    const int left = static_cast<int>(picture.width) / 2 - 152, top = 113;
    int face = 0, words = 0;
    for (int y = top + 2; y < top + uiart::MAP_NAME_PLATE_HEIGHT - 2; ++y)
        for (int x = left + 2; x < left + uiart::MAP_NAME_PLATE_WIDTH - 2; ++x)
        {
            const uint32_t p = picture.At(x, y);
            bool near = true, light = true;
            for (int shift = 0; shift < 24; shift += 8)
            {
                near = near && std::abs(int((p >> shift) & 0xFF) - int((plate->rgb >> shift) & 0xFF)) <= 8;
                light = light && ((p >> shift) & 0xFF) > 0xC0;
            }
            face += near;
            words += light;
        }
    const int area = (uiart::MAP_NAME_PLATE_WIDTH - 4) * (uiart::MAP_NAME_PLATE_HEIGHT - 4);
    return {double(face) / area, words};
}
} // namespace

// A map that has loaded names itself at the top of the screen for a few seconds: landed on foot in
// the city, the plate says 中央广场; taken out by the sortie button, the field's plate says 训练空域.
// Each is a plate of its own colour with its words on it, never an empty box or a bare line.
TEST_F(LandedSortieRun, TheMapNameBannerNamesTheCityAndThenTheFieldOfTheSortie)
{
    constexpr uint16_t kTrainingField = 3002; // where the sortie takes the pilot
    FRAME_PICTURE city, field;
    const int left = (kLandedWidth - kSortieWidth) / 2, top = kLandedHeight - 75;
    std::vector<Step> flow = LandInCity();
    Append(flow, {Do([this](CPictureApplication&) { hands.MoveTo({kLandedWidth / 2, kLandedHeight / 2}); }),
                  Until([](CPictureApplication&) { return MapNameBannerOpaque(); })});
    Append(flow, SnapInto(city));
    Append(flow, {Until([](CPictureApplication&) { return MapNameBannerOver(); }),
                  Do([&](CPictureApplication&) { hands.Click({left + kSortieWidth / 2, top + 10}); }),
                  Until([](CPictureApplication& app)
                        { return app.GetGameState() == GAME_STATE_FIELD && g_pScene && g_pScene->IsMapReady(); }),
                  Until([](CPictureApplication&) { return MapNameBannerOpaque(); })});
    Append(flow, SnapInto(field));
    size_t done = 0;
    const int result = Play(std::move(flow), done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    ASSERT_EQ(city.width, unsigned(kLandedWidth));
    ASSERT_EQ(field.width, unsigned(kLandedWidth));

    const auto [cityFace, cityWords] = PlateFaceAndWords(city, SAMPLE_CITY_MAP);
    EXPECT_GT(cityFace, 0.6) << "the city's plate";
    EXPECT_GT(cityWords, 40) << "the city's name on it";
    const auto [fieldFace, fieldWords] = PlateFaceAndWords(field, kTrainingField);
    EXPECT_GT(fieldFace, 0.6) << "the field's plate";
    EXPECT_GT(fieldWords, 40) << "the field's name on it";
}

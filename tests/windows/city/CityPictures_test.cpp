// The city window, the option window and the select screen's graphics options through the GL
// backend with the sample interface art: each picture where the windows place it.
#include "support/InterfaceFixture.h"

#include "faces/GameState.h"
#include "faces/Faces.h"
#include "faces/WindowServices.h"
#include "platform/Cursor.h"
#include "platform/Messages.h"
#include "core/DateTime.h"
#include "handlers/ItemStoreHandlers.h"
#include "handlers/ServerHandlers.h"
#include "support/WindowPictureTest.h"
#include "windows/city/CityWindow.h"
#include "windows/city/WarehouseWindow.h"
#include "windows/select/GraphicsOptionWindow.h"
#include "windows/city/OptionWindow.h"
#include "windows/select/CharacterSelectWindow.h"

#include <cstring>

namespace
{
// Colours of the sample art (tools/uiartwriter/CityArt.cpp): a panel's or a normal button's
// inside is its base colour.
constexpr uint32_t kCityArtPanel = 0x2A3440;
constexpr uint32_t kCityArtBarButton = 0x506A88;
constexpr uint32_t kCityArtLeaveButton = 0x805040;
constexpr uint32_t kCityArtFrame = 0x7890A8;
constexpr uint32_t kCityArtStrip = 0x1C242C;
constexpr uint32_t kCityArtGreenButton = 0x4A6A50;
constexpr uint32_t kCityArtRadioOn = 0xE0C040;
constexpr uint32_t kCityArtRadioOff = 0x303840;
constexpr uint32_t kCityArtBackground = 0xFF000000;
// The resupply shop's title bar (tools/uiartwriter/ShopArt.cpp).
constexpr uint32_t kShopArtTitle = 0x3C5C7C;
// The message boxes' frame (tools/uiartwriter/AccountArt.cpp): a one-pixel line round the pieces.
constexpr uint32_t kBoxArtLine = 0x8098B0;

class CityPictures : public orv::test::WindowPictureTest<InterfaceTest>
{
protected:
    void SetUp() override
    {
        WindowPictureTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_NO_FATAL_FAILURE(CopyInterfaceArt(dir.path() / "Res-Tex"));
        app.SetDevice(scene.device);
        app.ChangeGameState(GAME_STATE_CITY);
        gear.Pilot().Record().Level = 20;
    }
    void TearDown() override
    {
        app.SetDevice(nullptr);
        WindowPictureTest::TearDown();
    }
};

TEST_F(CityPictures, CityBarAndBuildingPanel)
{
    ui->CreateGameWindows();
    ui->RestoreGameWindows();
    ui->CreateCityWindow();
    ui->RestoreCityWindow();
    auto* city = dynamic_cast<CCityWindow*>(faces::Window<&ICityWindows::CityWindow>());
    ASSERT_NE(city, nullptr);
    for (uint32_t number = 1; number <= 3; ++number) city->AddBuilding(number, static_cast<uint8_t>(number + 12));
    city->UpdateNpcList(20);
    std::vector<uint8_t> body(BUILDING_RECORD_SIZE + 4, 0);
    const int32_t number = 99, npc = 2;
    std::memcpy(body.data(), &number, 4);
    std::memcpy(body.data() + 4, "shop", 4);
    body[44] = 30; // a kind without a window: the panel alone
    std::memcpy(body.data() + 48, &npc, 4);
    body[52] = 'x';
    std::memcpy(body.data() + 92, "WELCOME", 7);
    city->EnterBuilding(body);
    // The bar is the city screen's: a building entered over the field shows only its panel.
    app.ChangeGameState(GAME_STATE_CITY);

    scene.Draw(
        [&]
        {
            city->RenderCityStrips();
            city->Render();
        });
    const int x0 = (1024 - 720) / 2;
    EXPECT_TRUE(scene.Shows(5, 10, kCityArtStrip)) << "top strip";
    EXPECT_TRUE(scene.Shows(5, 768 - 20, kCityArtStrip)) << "bottom strip";
    for (size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(scene.Shows(city->BarButtonX(i) + 3, 768 - 52, kCityArtBarButton)) << "button " << i << ", beside its words";
    EXPECT_TRUE(scene.Shows(city->BarButtonX(2) + 66, 768 - 45, kCityArtStrip)) << "the gap after the last";
    EXPECT_TRUE(scene.Shows(x0 + 2, 768 - 178, kCityArtFrame)) << "panel frame corner";
    EXPECT_TRUE(scene.Shows(x0 + 700, 768 - 100 + 20, kCityArtFrame)) << "panel frame bottom";
    EXPECT_TRUE(scene.Shows(x0 + 643, 768 - 100, kCityArtLeaveButton)) << "leave button, beside its words";
    int lit = 0;
    for (int x = x0 + 22; x < x0 + 120; ++x)
        for (int y = 768 - 165; y < 768 - 152; ++y)
            if ((scene.Pixel(x, y) & 0xFF) > 0xA0) ++lit;
    EXPECT_GT(lit, 10) << "the talk text";
    ui->DeleteCityWindow();
    ui->DeleteGameWindows(0);
}

// Each kind's window in its own layout: the warp, resupply and skill shops, the quest list, the city
// war, arena and nation windows in the message boxes' frame without the shops' backdrop, the skill
// shop with the pilot's SPI beside it; a level gate holds in the city but not in a building over
// the field.
TEST_F(CityPictures, BuildingWindowsAreDrawnByKindAndLevel)
{
    ui->CreateGameWindows();
    ui->RestoreGameWindows();
    ui->CreateCityWindow();
    ui->RestoreCityWindow();
    auto* city = dynamic_cast<CCityWindow*>(faces::Window<&ICityWindows::CityWindow>());
    ASSERT_NE(city, nullptr);
    const int x0 = (1024 - 720) / 2;
    struct FRAMED_CASE
    {
        int kind;
        int top, width, height; // the frame: top above the bottom edge, size
    };
    const FRAMED_CASE cases[] = {{5, 381, 233, 201},  {9, 516, 423, 336},  {14, 455, 720, 275}, {6, 488, 468, 308},
                                 {16, 455, 445, 275}, {18, 458, 567, 278}, {22, 455, 184, 275}};
    for (const FRAMED_CASE& c : cases)
    {
        std::vector<uint8_t> body(BUILDING_RECORD_SIZE + 4, 0);
        const int32_t number = 300 + c.kind;
        std::memcpy(body.data(), &number, 4);
        std::memcpy(body.data() + 4, "shop", 4);
        body[44] = static_cast<uint8_t>(c.kind);
        body[52] = 'x';
        app.ChangeGameState(GAME_STATE_FIELD);
        city->EnterBuilding(body);
        app.ChangeGameState(GAME_STATE_CITY);
        scene.Draw([&] { city->Render(); });
        const int top = 768 - c.top;
        // The message boxes' frame, not the building panel's.
        EXPECT_TRUE(scene.Shows(x0, top, kBoxArtLine)) << "kind " << c.kind << ": frame's top left";
        EXPECT_TRUE(scene.Shows(x0 + c.width - 1, top + c.height - 1, kBoxArtLine)) << "kind " << c.kind;
        EXPECT_FALSE(scene.Shows(x0 + 426 + 290, 768 - 455 + 220, kCityArtPanel)) << "kind " << c.kind << ": no backdrop";
        if (c.kind == 14)
        {
            EXPECT_GT(scene.LitIn(x0 + 301 + 68, 768 - 220 + 3, 80, 14), 5) << "the pilot's SPI";
        }
        if (c.kind == 9)
        {
            // The title bar ends before the tax text written on its line.
            EXPECT_TRUE(scene.Shows(x0 + 60, 768 - 494, kShopArtTitle)) << "the resupply title";
            EXPECT_FALSE(scene.Shows(x0 + 352, 768 - 494, kShopArtTitle)) << "the title runs under the tax";
            EXPECT_GT(scene.LitIn(x0 + 353, 768 - 513, 60, 12), 5) << "the tax text";
        }
        city->ExitBuilding();
        city->LeaveBuilding();
    }

    // A level-9 pilot sees no warp shop in the city, but sees it in the building over the field.
    gear.Pilot().Record().Level = 9;
    std::vector<uint8_t> warp(BUILDING_RECORD_SIZE + 4, 0);
    const int32_t warpNumber = 305;
    std::memcpy(warp.data(), &warpNumber, 4);
    std::memcpy(warp.data() + 4, "warp", 4);
    warp[44] = 5;
    warp[52] = 'x';
    city->EnterBuilding(warp);
    app.ChangeGameState(GAME_STATE_CITY);
    scene.Draw([&] { city->Render(); });
    EXPECT_FALSE(scene.Shows(x0, 768 - 381, kBoxArtLine)) << "the city's level gate";
    app.ChangeGameState(GAME_STATE_SHOP);
    scene.Draw([&] { city->Render(); });
    EXPECT_TRUE(scene.Shows(x0, 768 - 381, kBoxArtLine)) << "over the field";
    ui->DeleteCityWindow();
    ui->DeleteGameWindows(0);
}

// Without a premium account the warehouse's one tab shows the own name whole and bright on every
// page; the guild log, scrolled by a line, starts at the next whole entry and draws no more rows
// than there are lines from there.
TEST_F(CityPictures, WarehouseTabAndGuildLog)
{
    ui->CreateGameWindows();
    ui->RestoreGameWindows();
    ui->CreateCityWindow();
    ui->RestoreCityWindow();
    auto* city = dynamic_cast<CCityWindow*>(faces::Window<&ICityWindows::CityWindow>());
    ASSERT_NE(city, nullptr);
    CHARACTER_INFO& own = gear.Pilot().Record();
    std::memcpy(own.CharacterName, "LongPilotName12", 16);
    own.GuildUniqueNumber = 77;
    std::vector<uint8_t> body(BUILDING_RECORD_SIZE + 4, 0);
    const int32_t number = 313;
    std::memcpy(body.data(), &number, 4);
    std::memcpy(body.data() + 4, "store", 5);
    body[44] = CITY_BUILDING_WAREHOUSE;
    body[52] = 'x';
    app.ChangeGameState(GAME_STATE_FIELD);
    city->EnterBuilding(body);
    CWarehouseWindow* warehouse = city->GetWarehouseWindow();
    ASSERT_NE(warehouse, nullptr);
    warehouse->SelectPage(WAREHOUSE_PAGE_GUILD_LOG);
    ASSERT_EQ(warehouse->GetPage(), WAREHOUSE_PAGE_GUILD_LOG);
    // Six item deposits by a long name take two lines each, a small SPI deposit without a name takes one.
    const auto entry = [](const char* name, uint32_t item, int32_t count)
    {
        std::vector<uint8_t> record(52, 0);
        record[0] = 53;
        CDateTime when;
        when.Set(2026, 12, 17, 10, 20, 30);
        std::memcpy(record.data() + 2, &when, sizeof(when));
        std::memcpy(record.data() + 16, name, std::strlen(name));
        std::memcpy(record.data() + 36, &item, 4);
        std::memcpy(record.data() + 48, &count, 4);
        return record;
    };
    for (int i = 0; i < 6; ++i) warehouse->AddLogLine(entry("LongPilotName123456", 7003000, 3));
    warehouse->AddLogLine(entry("", WAREHOUSE_SPI_ITEM, 5));
    const std::vector<GUILD_STORE_LOG>& log = warehouse->GetGuildLog();
    ASSERT_EQ(log.size(), 7u);
    ASSERT_EQ(log[0].Lines.size(), 2u) << log[0].Line;
    ASSERT_EQ(log[6].Lines.size(), 1u) << log[6].Line;
    // The log's end lets input in again and sizes the bar; the wheel moves the log by a line.
    app.GetHandlers().ItemStore().FieldSocketStoreLogGuildItemOKDone();
    const int x0 = (1024 - 720) / 2, h = 768;
    SetCursorPos(x0 + 550, h - 300);
    warehouse->WndProc(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);

    scene.Draw([&] { warehouse->Render(); });
    EXPECT_GT(scene.LitIn(x0 + 445, h - 427, 40, 12, 0xC0), 5) << "the own name, bright on the guild log's page";
    EXPECT_GT(scene.LitIn(x0 + 445 + 64, h - 427, 30, 12, 0xC0), 5) << "and whole, past the 60 pixels a tab cuts to";
    // A row's middle: the glyphs of the row above reach into its top.
    const auto row = [&](int r) { return scene.LitIn(x0 + 459, h - 397 + 13 * r + 3, 200, 8); };
    EXPECT_GT(row(10), 5) << "the SPI entry on the eleventh row";
    EXPECT_EQ(row(11), 0) << "no twelfth row: the first entry is skipped whole";
    ui->DeleteCityWindow();
    ui->DeleteGameWindows(0);
}

TEST_F(CityPictures, OptionWindowShowsItsSwitchesAndButtons)
{
    ui->CreateGameWindows();
    ui->RestoreGameWindows();
    auto* options = dynamic_cast<COptionWindow*>(faces::Window<&ICityWindows::OptionWindow>());
    ASSERT_NE(options, nullptr);
    options->ShowWindow(1);
    scene.Draw([&] { options->Render(); });
    const int x = options->GetX(), y = options->GetY();
    EXPECT_EQ(x, (1024 - 450) / 2);
    EXPECT_EQ(y, (768 - 680) / 2);
    EXPECT_TRUE(scene.Shows(x + 200, y + 20, kCityArtPanel)) << "background";
    EXPECT_TRUE(scene.Shows(x + 81 + 3, y + 648 + 3, kCityArtGreenButton)) << "apply, beside its words";
    EXPECT_TRUE(scene.Shows(x + 306 + 5, y + 51 + 5, kCityArtRadioOn)) << "pair 0 on";
    EXPECT_TRUE(scene.Shows(x + 376 + 5, y + 51 + 5, kCityArtRadioOff)) << "pair 0's off box";
    EXPECT_TRUE(scene.Shows(x + 376 + 5, y + 51 + 16 * 7 + 5, kCityArtRadioOn)) << "entry 7 is off";
    EXPECT_TRUE(scene.Shows(x - 5, y + 20, kCityArtBackground)) << "left of the window";
    // The low-detail box shows whole under the last list of its stack, and the joystick button keeps
    // to its row, above the next box's.
    EXPECT_TRUE(scene.Shows(x + 304 + 5, y + 414, kCityArtRadioOff)) << "the low-detail box's top";
    EXPECT_TRUE(scene.Shows(x + 306 + 40, y + 606, kCityArtPanel)) << "the joystick button reaches the next row";
    ui->DeleteGameWindows(0);
}

TEST_F(CityPictures, GraphicsOptionsOnTheSelectScreen)
{
    ui->CreateSelectWindow();
    ui->RestoreSelectWindow();
    auto* select = static_cast<CCharacterSelectWindow*>(ui->GetSelectWindow());
    ASSERT_NE(select, nullptr);
    select->OpenGraphicsOptions();
    CGraphicsOptionWindow* options = select->m_pGraphicsOptionWindow.get();
    ASSERT_NE(options, nullptr);
    scene.Draw([&] { options->Render(); });
    const int x = options->GetX(), y = options->GetY();
    EXPECT_EQ(x, (1024 - 397) / 2);
    EXPECT_TRUE(scene.Shows(x + 30, y + 30, kCityArtPanel)) << "background";
    EXPECT_TRUE(scene.Shows(x + 168 + 30, y + 216 + 12, kCityArtGreenButton)) << "OK";
    EXPECT_TRUE(scene.Shows(x + 336 + 5, y + 185 + 5, kCityArtRadioOff)) << "low-detail box off";
    EXPECT_TRUE(scene.Shows(x + 279 + 35, y + 46 + 8, 0x405468)) << "the first list's button";
    ui->DeleteSelectWindow();
}
} // namespace

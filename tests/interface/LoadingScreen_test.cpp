// The loading screen: the pictures it takes from "load.tex", where it draws them, the login and
// map-entry steps its tick drives, and the map file report.
#include "interface/LoadingScreen.h"

#include "ui/UiFixture.h"
#include "faces/GameState.h"
#include "world/Scene.h"
#include "core/Sha256.h"
#include "net/MessageTypes.h"
#include "support/ScopedContentDir.h"
#include "interface/LoadingScreenHost.h"
#include "ui/UIImage.h"
#include "world/MyGear.h"

#include <filesystem>
#include <fstream>
#include <set>

namespace
{

using orv::test::ReadSpriteQuad;
using orv::test::SolidPng;

using CScreenApp = CFakeAppServices;

// Records every call in order and answers the state a test gives it.
class RecordingHost : public CLoadingScreenHost
{
public:
    // Takes the place of the current host and remembers it, so that the destructor can put it
    // back. Hosts must therefore end in the reverse order of their creation.
    RecordingHost() { previous = SetLoadingScreenHost(this); }
    ~RecordingHost() override { SetLoadingScreenHost(previous); }

    bool HasTerrain() const override { return terrain; }
    bool HasMapLoadJob() const override { return loadJob; }
    bool IsMapLoadRunning() const override { return loadRunning; }
    bool IsFieldConnected() const override { return connected; }
    void SendIMLogin() override { calls.emplace_back("IMLogin"); }
    void SendGameStart() override { calls.emplace_back("GameStart"); }
    bool IsWarpPending() const override { return warpPending; }
    int GetArenaState() const override { return arenaState; }
    // The plain and the checked write are logged under different names, so a test can tell which
    // way a message went. Both keep the message bytes in the same list and report success.
    int WriteField(const CRequest& request) override
    {
        calls.emplace_back("Write");
        written.push_back(request.Message());
        return 1;
    }
    int WriteFieldChecked(const CRequest& request) override
    {
        calls.emplace_back("WriteChecked");
        written.push_back(request.Message());
        return 1;
    }
    void FatalExit(const char* text) override { calls.emplace_back(std::string("Fatal:") + text); }
    void ReportResourceError(int kind) override { calls.emplace_back("ResourceError:" + std::to_string(kind)); }
    void ClearMoveReportTimer() override { calls.emplace_back("ClearMoveTimer"); }
    void ChangeGameState(int state) override { calls.emplace_back("State:" + std::to_string(state)); }
    bool IsCityMode() const override { return false; }
    void RadarPassThrough() override { calls.emplace_back("Radar"); }
    void RecreateCityWindow() override { calls.emplace_back("CityWindow"); }
    void ClearStatusIcons() override { calls.emplace_back("StatusIcons"); }
    void SendCityGetBuildingList(uint16_t map) override { calls.emplace_back("Buildings:" + std::to_string(map)); }
    void ResetForNewMap() override { calls.emplace_back("Reset"); }
    void PlaceAtCityEntry() override { calls.emplace_back("CityEntry"); }
    void ReleaseFromCinema() override { calls.emplace_back("ReleaseCinema"); }
    bool IsTutorialRunning() const override { return tutorial; }

    // The starting state lets everything pass: the map is loaded, the field is connected and no
    // warp is pending. A test changes only the condition it is about.
    bool terrain = true, loadJob = true, loadRunning = false, connected = true, warpPending = false, tutorial = false;
    int arenaState = 0;
    // One list for all calls, with an argument after the colon, so that comparing it checks order,
    // number and arguments together.
    std::vector<std::string> calls;
    std::vector<std::vector<uint8_t>> written;
    CLoadingScreenHost* previous = nullptr;
};

// Gives each test its own content directory, a screen of 1024 x 768, the world globals and a
// recording host. At that size the layout scale is 1.
class LoadingScreenTest : public orv::test::UiTest
{
protected:
    // The directories must exist before a test writes into them, since opening an output file does
    // not create its directory.
    void SetUp() override
    {
        UiTest::SetUp();
        std::filesystem::create_directories(dir.path() / "Res-Tex");
        std::filesystem::create_directories(dir.path() / "Res-Map");
        app.SetScreen(1024, 768);
        g_pMyGear = &gear;
        g_pScene = &scene;
    }
    // The globals point at members of this fixture, so they are cleared before those members are
    // destroyed.
    void TearDown() override
    {
        g_pScene = nullptr;
        g_pMyGear = nullptr;
        UiTest::TearDown();
    }
    // Writes "load.tex" with these entries; backgrounds are told apart by their width.
    void WriteLoadArchive(std::vector<orvpack::ArchiveEntry> entries)
    {
        std::string error;
        ASSERT_TRUE(orvpack::WriteArchive((dir.path() / "Res-Tex" / "load.tex").string(), entries, {}, error)) << error;
    }
    // The terminating zero is left out, so the entry holds just the characters, as a text file
    // would.
    static orvpack::ArchiveEntry Text(const char* name, const char* text)
    {
        return {name, std::vector<uint8_t>(text, text + std::strlen(text))};
    }

    ScopedContentDir content{dir.path()};
    CScreenApp app;
    CMyGear gear;
    CScene scene;
    RecordingHost host;
};

TEST_F(LoadingScreenTest, CountThatIsNoPositiveNumberShowsTheFirstPicture)
{
    // Zero, a word, a negative number and an empty text: none gives a usable count, so "load00"
    // with width 5 must be shown. "load01" with width 7 is there to expose a wrong choice.
    for (const char* count : {"0", "many", "-4", ""})
    {
        WriteLoadArchive({Text("loadcount", count), {"load00", SolidPng(5, 2)}, {"load01", SolidPng(7, 2)}});
        CLoadingScreen screen;
        screen.InitDeviceObjects();
        screen.RestoreDeviceObjects();
        // Stops the test here if the picture is absent, because the next line dereferences it.
        ASSERT_NE(screen.GetImage(LOADING_IMAGE_BACKGROUND), nullptr) << count;
        EXPECT_EQ(screen.GetImage(LOADING_IMAGE_BACKGROUND)->GetImgWidth(), 5) << count;
    }
    // No count at all likewise; missing fixed pictures stay absent.
    WriteLoadArchive({{"load00", SolidPng(5, 2)}});
    CLoadingScreen screen;
    screen.InitDeviceObjects();
    EXPECT_NE(screen.GetImage(LOADING_IMAGE_BACKGROUND), nullptr);
    EXPECT_EQ(screen.GetImage(LOADING_IMAGE_LOGO), nullptr);
}

TEST_F(LoadingScreenTest, BackgroundIsOneOfTheCountedPictures)
{
    // With a count of 3 the choice runs from "load00" to "load02". "load03" is in the archive but
    // beyond the count, so its width 9 must not turn up.
    WriteLoadArchive({Text("loadcount", "3"), {"load00", SolidPng(4, 2)}, {"load01", SolidPng(5, 2)},
                      {"load02", SolidPng(6, 2)}, {"load03", SolidPng(9, 2)}});
    std::set<int> seen;
    // The choice comes from std::rand, so each seed gives a repeatable one. The 39 seeds together
    // have to reach all three pictures.
    for (unsigned seed = 1; seed < 40; ++seed)
    {
        std::srand(seed);
        CLoadingScreen screen;
        screen.InitDeviceObjects();
        screen.RestoreDeviceObjects();
        ASSERT_NE(screen.GetImage(LOADING_IMAGE_BACKGROUND), nullptr);
        seen.insert(screen.GetImage(LOADING_IMAGE_BACKGROUND)->GetImgWidth());
    }
    // Equality checks both directions: each counted picture was chosen at least once, and no other
    // was.
    EXPECT_EQ(seen, (std::set<int>{4, 5, 6}));
}

TEST_F(LoadingScreenTest, DrawsItsPicturesInOrderWithTheBarFilledByProgress)
{
    // The source widths help to tell the draws apart. The two bar pictures are one pixel wide and
    // are stretched to the bar's length.
    WriteLoadArchive({Text("loadcount", "1"), {"load00", SolidPng(8, 6)}, {"loading", SolidPng(2, 2)},
                      {"loadbar00", SolidPng(1, 4)}, {"loadbar01", SolidPng(1, 4)}, {"copyrigh", SolidPng(3, 2)},
                      {"halvorki", SolidPng(3, 3)}, {"LOADingback", SolidPng(4, 4)}});
    // The scales are width / 1024 and height / 768. In the last case they differ, 1.25 against
    // about 1.04, which would reveal a mix-up of the axes.
    struct CASE
    {
        UINT width, height;
        float sx, sy;
    } cases[] = {{1024, 768, 1.0f, 1.0f}, {2048, 1536, 2.0f, 2.0f}, {1280, 800, 1.25f, 800.0f / 768.0f}};
    for (const CASE& c : cases)
    {
        app.SetScreen(c.width, c.height);
        CLoadingScreen screen;
        screen.InitDeviceObjects();
        screen.RestoreDeviceObjects();
        screen.m_fProgress = 0.5f;
        // Cleared after the restore, so that only the draws of Render are counted.
        Draws().clear();
        screen.Render();
        ASSERT_EQ(Draws().size(), 7u);
        // Places are given for 1024 x 768 and then scaled. At 1280 x 800 the caption's left edge
        // is 30 x 1.25 = 37.5 and its top 683 x 800 / 768 = 711.46. The last two entries are the
        // bar: its full length of 962, then the filled part over it, 962 x 0.5 = 481.
        struct EXPECTED
        {
            float left, top, width;
        } expected[] = {{0, 0, 8 * c.sx},          {0, 674 * c.sy, 4 * c.sx},     {30 * c.sx, 683 * c.sy, 2 * c.sx},
                        {30 * c.sx, 744 * c.sy, 3 * c.sx}, {853 * c.sx, 745 * c.sy, 3 * c.sx},
                        {28 * c.sx, 718 * c.sy, 962 * c.sx}, {28 * c.sx, 718 * c.sy, 481 * c.sx}};
        for (size_t i = 0; i < 7; ++i)
        {
            const orv::test::SpriteQuad quad = ReadSpriteQuad(Draws()[i]);
            EXPECT_NEAR(quad.left, expected[i].left, 0.01f) << c.width << " draw " << i;
            EXPECT_NEAR(quad.top, expected[i].top, 0.01f) << c.width << " draw " << i;
            EXPECT_NEAR(quad.right - quad.left, expected[i].width, 0.01f) << c.width << " draw " << i;
        }
    }
}

TEST_F(LoadingScreenTest, ALostDeviceDrawsNothingUntilTheResetRestoresThePictures)
{
    WriteLoadArchive({Text("loadcount", "1"), {"load00", SolidPng(8, 6)}, {"loading", SolidPng(2, 2)}});
    CLoadingScreen screen;
    screen.InitDeviceObjects();
    screen.RestoreDeviceObjects();
    // This drops the textures but not what InitDeviceObjects set up, so RestoreDeviceObjects alone
    // is enough to draw again.
    screen.InvalidateDeviceObjects();
    Draws().clear();
    screen.Render();
    EXPECT_TRUE(Draws().empty()) << "the textures went with the device";
    screen.RestoreDeviceObjects();
    // The record is still empty from the check above, so both draws come from this call. The
    // archive has no bar pictures, and so no bar is drawn.
    screen.Render();
    EXPECT_EQ(Draws().size(), 2u) << "the background and the caption again";
}

TEST(LoadingScale, WideScreensScaleByHeight)
{
    EXPECT_FLOAT_EQ(GetLoadingScaleY(1024, 768), 1.0f);
    // 5:4 is narrower than 4:3, so here the width decides: 1280 / 1024 = 1.25 and not 1024 / 768 =
    // 1.33. The wider screens below use their height.
    EXPECT_FLOAT_EQ(GetLoadingScaleY(1280, 1024), 1.25f);
    EXPECT_FLOAT_EQ(GetLoadingScaleY(1920, 1080), 1080.0f / 768.0f);
    EXPECT_FLOAT_EQ(GetLoadingScaleY(1440, 900), 900.0f / 768.0f);
}

TEST_F(LoadingScreenTest, TickLogsInThenStartsTheGameOnlyOnceTheMapIsLoadedAndConnected)
{
    CLoadingScreen screen;
    // Two separate reasons to wait: first the load is still running, then it has ended but there
    // is no terrain yet.
    host.loadRunning = true;
    screen.Tick();
    host.loadRunning = false;
    host.terrain = false;
    screen.Tick();
    EXPECT_TRUE(host.calls.empty()) << "waits for the map";

    host.terrain = true;
    screen.Tick();
    // The second tick must not log in again, because the first moved the flag from 0 to 1, where
    // the screen waits.
    screen.Tick();
    EXPECT_EQ(host.calls, (std::vector<std::string>{"IMLogin"})) << "the IM reply moves the flag on";
    EXPECT_EQ(screen.GetProgressFlag(), 1);

    // Takes the part of the IM reply. From 2 the next tick starts the game and moves the flag to
    // 3, so the tick after it sends nothing more.
    screen.SetProgressFlag(2);
    screen.Tick();
    screen.Tick();
    EXPECT_EQ(host.calls, (std::vector<std::string>{"IMLogin", "GameStart"}));
    EXPECT_EQ(screen.GetProgressFlag(), 3);
    // Each tick adds 0.1, including the two that only waited for the map.
    EXPECT_FLOAT_EQ(screen.m_fProgress, 0.6f) << "six frames";
}

TEST_F(LoadingScreenTest, LostFieldConnectionAfterTheMapLoadEndsTheClient)
{
    CLoadingScreen screen;
    host.connected = false;
    // A running load is looked at before the connection, so the loss is reported only once the
    // load has ended.
    host.loadRunning = true;
    screen.Tick();
    EXPECT_TRUE(host.calls.empty()) << "the map still loads";
    host.loadRunning = false;
    screen.Tick();
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"Fatal:与服务器连接终止.客户端即将终止 (FieldWinSocket WS_CLOSED)"}));
}

TEST_F(LoadingScreenTest, MapEntryReportsTheMapFileAndHandsOverToFieldOrCity)
{
    const std::string mapBytes = "terrain bytes of map 21";
    // The map number is padded to four digits, 21 giving "0021.dat". The temporary stream closes
    // at the end of this statement, so the file is complete before it is read.
    std::ofstream(dir.path() / "Res-Map" / "0021.dat", std::ios::binary) << mapBytes;
    gear.Pilot().Record().MapIndex = 21;
    // Two different bytes, so that the report below shows their order: 05 first, then 03.
    gear.Pilot().Record().ChannelIndex = 0x0305;
    uint8_t digest[32];
    Sha256(mapBytes.data(), mapBytes.size(), digest);

    // Map kind 3 ends in state 7 and kind 1 in state 9. The order matters as well: the city window
    // is recreated before the first state change but after the second.
    struct CASE
    {
        uint8_t mapKind;
        bool tutorial;
        std::vector<std::string> calls;
    } cases[] = {
        {3, false, {"Write", "WriteChecked", "ClearMoveTimer", "Radar", "CityWindow", "State:7", "Reset", "ReleaseCinema"}},
        {1, true,
         {"Write", "WriteChecked", "ClearMoveTimer", "Radar", "State:9", "CityWindow", "StatusIcons", "Buildings:21",
          "Reset", "CityEntry"}},
    };
    for (const CASE& c : cases)
    {
        scene.m_nMapKind = c.mapKind;
        host.tutorial = c.tutorial;
        host.calls.clear();
        host.written.clear();
        CLoadingScreen screen;
        // The value the flag has after the game start was sent, which makes map entry the next
        // step.
        screen.SetProgressFlag(3);
        // The two holds are tried one at a time, so each must stop the entry by itself.
        host.warpPending = true;
        screen.Tick();
        host.warpPending = false;
        host.arenaState = 4;
        screen.Tick();
        EXPECT_TRUE(host.calls.empty()) << "a warp or the arena holds the entry back";
        host.arenaState = 0;
        screen.Tick();
        // A further tick must add nothing: the entry happens once.
        screen.Tick();
        EXPECT_EQ(host.calls, c.calls);
        EXPECT_EQ(screen.m_bMapNameBanner, c.tutorial ? 0 : 1);
        ASSERT_EQ(host.written.size(), 2u);
        EXPECT_EQ(host.written[0], (std::vector<uint8_t>{0x04, 0x36}));
        // The report holds the type 0x3810, the map, the channel and the file size, low bytes
        // first, then the 32 bytes of the digest. The text is 23 bytes long, so its size fits in
        // the first of the four size bytes. In all 10 + 32 = 42 bytes.
        std::vector<uint8_t> report = {0x10, 0x38, 21, 0, 0x05, 0x03, static_cast<uint8_t>(mapBytes.size()), 0, 0, 0};
        report.insert(report.end(), digest, digest + 32);
        EXPECT_EQ(host.written[1], report);
    }
}

TEST_F(LoadingScreenTest, MissingMapFileEndsTheClientWithTheMapFileError)
{
    // No "0099.dat" was written. The digest step is called directly, so the error is the only call
    // expected, and no report goes out without a digest.
    gear.Pilot().Record().MapIndex = 99;
    CLoadingScreen screen;
    screen.SendMapDigest();
    EXPECT_EQ(host.calls, (std::vector<std::string>{"ResourceError:0"}));
    EXPECT_TRUE(host.written.empty());
}

} // namespace

// The whisper window and the ranking window as a player sees them: drawn through the GL backend
// from the project's own interface art, their frames, names, lines and numbers read back where
// the windows place them.
#include "FakeChatHost.h"

#include "app/ClientApplication.h"
#include "data/GameData.h"
#include "data/WorldRankManager.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "support/WindowPictureTest.h"
#include "windows/social/ChatWindow.h"
#include "windows/social/RankingWindow.h"
#include "windows/social/WhisperWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace
{
class CMessagesScreenApp : public CClientApplication
{
public:
    void SetScreen(UINT width, UINT height, IDirect3DDevice9* device)
    {
        m_d3dsdBackBuffer.Width = width;
        m_d3dsdBackBuffer.Height = height;
        m_pd3dDevice = device;
    }
    ~CMessagesScreenApp() override { m_pd3dDevice = nullptr; }
};

constexpr uint32_t kMessagesBlack = 0xFF000000;
constexpr uint32_t kMessagesTitleRow = 0xFF3A5878;

class WhisperRankingGl : public orv::test::InterfaceArtPictureTest
{
protected:
    void SetUp() override
    {
        InterfaceArtPictureTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        g_pD3DDevice = scene.device;
        app.SetScreen(1024, 768, scene.device);
    }
    void TearDown() override { g_pD3DDevice = nullptr; }
    template <typename Draw>
    void Frame(Draw draw)
    {
        scene.device->Clear(0, nullptr, D3DCLEAR_TARGET, kMessagesBlack, 1, 0);
        scene.device->BeginScene();
        draw();
        scene.device->EndScene();
    }

    CMessagesScreenApp app;
    CFakeChatHost host;
};

TEST_F(WhisperRankingGl, AWhisperShowsAsABarThenAsAnOpenFrameWithItsLines)
{
    CChatWindow chat(&host);
    chat.SetGameData(&archive);
    chat.InitDeviceObjects();
    chat.RestoreDeviceObjects();
    chat.AddChatLine(14, "HELLO THERE", 0xDC92DC, "Pilot", "Wing");
    ASSERT_EQ(chat.GetWhisperCount(), 1u);
    CWhisperWindow& whisper = chat.GetWhisper(0);
    whisper.m_bNewMessage = 0; // steady name, no blink
    Frame([&] { chat.RenderWhisperBars(); });
    // The bar at the top of the column: its title row, the peer's name on it, nothing below.
    const int bx = 1024 - 304;
    EXPECT_TRUE(orv::test::RgbNear(scene.PixelAt(bx + 60, 21 + 2), kMessagesTitleRow, 4)) << "bar";
    EXPECT_TRUE(orv::test::AreaHasColorref(scene, bx + 5, 21 + 3, bx + 100, 21 + 19, 0xDC92DC)) << "peer name on the bar";
    EXPECT_TRUE(orv::test::RgbNear(scene.PixelAt(bx + 60, 21 + 40), kMessagesBlack, 2)) << "below the bar";

    // A press on the bar opens the frame at its place (200, 200, 300 x 200).
    chat.DispatchWhisperInput(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(bx + 20, 21 + 8));
    ASSERT_TRUE(whisper.m_bOpen);
    Frame([&] { chat.RenderWhisperBars(); });
    EXPECT_TRUE(orv::test::RgbNear(scene.PixelAt(200 + 150, 200 + 10), kMessagesTitleRow, 4)) << "title row";
    EXPECT_TRUE(orv::test::RgbNear(scene.PixelAt(200 + 150, 200 + 100), 0xFF182430, 4)) << "body";
    EXPECT_TRUE(orv::test::RgbNear(scene.PixelAt(195, 300), kMessagesBlack, 2)) << "left of the frame";
    EXPECT_TRUE(orv::test::RgbNear(scene.PixelAt(200 + 300 + 5, 300), kMessagesBlack, 2)) << "right of the frame";
    EXPECT_TRUE(orv::test::AreaHasColorref(scene, 205, 200 + 2, 300, 200 + 17, 0xDC92DC)) << "title";
    // The newest history line on the lowest row above the input strip.
    EXPECT_TRUE(orv::test::AreaHasColorref(scene, 205, 200 + 200 - 36, 400, 200 + 200 - 22, 0xDC92DC)) << "history line";
    EXPECT_FALSE(orv::test::AreaHasColorref(scene, 205, 200 + 40, 400, 200 + 120, 0xDC92DC)) << "rows above the line";
    // The close button at the top right of the frame.
    EXPECT_FALSE(orv::test::RgbNear(scene.PixelAt(200 + 300 - 14 + 5, 200 + 5 + 5), kMessagesTitleRow, 4)) << "close";
    chat.InvalidateDeviceObjects();
    chat.DeleteDeviceObjects();
}

TEST_F(WhisperRankingGl, ALongInputLineShowsItsEndWithinTheStrip)
{
    CChatWindow chat(&host);
    chat.SetGameData(&archive);
    chat.InitDeviceObjects();
    chat.RestoreDeviceObjects();
    chat.AddChatLine(14, "hi", 0xDC92DC, "Pilot", "Wing");
    CWhisperWindow& whisper = chat.GetWhisper(0);
    chat.DispatchWhisperInput(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1024 - 304 + 20, 21 + 8));
    ASSERT_TRUE(whisper.m_bOpen && whisper.m_bInputActive);
    // Wide letters, then blanks: the caret mark "_" follows them.
    for (int i = 0; i < 25; ++i) chat.DispatchWhisperInput(WM_CHAR, 'W', 0);
    for (int i = 0; i < 56; ++i) chat.DispatchWhisperInput(WM_CHAR, ' ', 0);
    Frame([&] { chat.RenderWhisperBars(); });
    // The frame at (200, 200, 300 x 200): the line starts at x + 10 and shows at most 279 pixels,
    // its end with the caret in view.
    const int line = 200 + 200 - 21;
    EXPECT_TRUE(orv::test::AreaHasColorref(scene, 210, line, 300, line + 16, 0x00FFFF)) << "letters";
    EXPECT_TRUE(orv::test::AreaHasColorref(scene, 470, line, 490, line + 16, 0x00FFFF)) << "caret";
    EXPECT_FALSE(orv::test::AreaHasColorref(scene, 210 + 279 + 2, line, 1000, line + 16, 0x00FFFF))
        << "nothing past the strip";
    chat.InvalidateDeviceObjects();
    chat.DeleteDeviceObjects();
}

TEST_F(WhisperRankingGl, RankingShowsTheLevelTableWithTheOwnRankAndPageNumbers)
{
    orv::FreezeClock(true);
    CWorldRankManager ranks;
    ranks.SetAvailable(1);
    WRK_SERVICE_INFO service{};
    service.ServiceUID = 7;
    std::strcpy(service.ServiceName, "Sky");
    ranks.AddServiceInfo(std::span(reinterpret_cast<const uint8_t*>(&service), sizeof(service)));
    const int32_t own[4] = {0, 1234, 5, 6};
    ranks.SetSelfRanking(std::span(reinterpret_cast<const uint8_t*>(own), sizeof(own)));
    for (int i = 0; i < 4; ++i)
    {
        WRK_RANKER_ENTRY entry{};
        entry.ServiceUID = 7;
        entry.UnitKind = 16;
        std::snprintf(entry.CharacterName, sizeof(entry.CharacterName), "ACE%d", i + 1);
        entry.Level = static_cast<uint8_t>(90 - i);
        ranks.PutLevelRankerList(1, entry);
    }
    CRankingWindow ranking(&ranks);
    ranking.SetGameData(&archive);
    ranking.InitDeviceObjects();
    ranking.RestoreDeviceObjects();
    ASSERT_EQ(ranking.Open(), 1);
    int x = 0, y = 0;
    ranking.GetPosition(x, y);
    EXPECT_EQ(x, (1024 - 820) / 2);
    EXPECT_EQ(y, (768 - 630) / 2);
    Frame([&] { ranking.Render(); });
    // Scope 0 lit, the level tab pressed (brighter than the fame tab), the table below.
    EXPECT_TRUE(orv::test::RgbNear(scene.PixelAt(x + 100, y + 40), 0xFF5A88B4, 4)) << "scope 0";
    EXPECT_TRUE(orv::test::RgbNear(scene.PixelAt(x + 250, y + 40), 0xFF2C4058, 4)) << "scope 1";
    const uint32_t level = scene.PixelAt(x + 39 + 46, y + 70 + 12), fame = scene.PixelAt(x + 137 + 46, y + 70 + 12);
    EXPECT_GT((level >> 16) & 0xFF, 0x50u) << std::hex << level;
    EXPECT_LT((fame >> 16) & 0xFF, 0x40u) << std::hex << fame;
    EXPECT_TRUE(orv::test::RgbNear(scene.PixelAt(x + 44 + 300, y + 157 + 200), 0xFF202C3A, 4)) << "table";
    EXPECT_TRUE(orv::test::RgbNear(scene.PixelAt(x - 5, y + 100), kMessagesBlack, 2)) << "left of the window";
    // The own rank "1,234", the four rows' ranks and names, the current page in orange.
    EXPECT_TRUE(orv::test::AreaHasColorref(scene, x + 250, y + 110, x + 300, y + 127, 0xFFFFFF)) << "own rank";
    for (int row = 0; row < 4; ++row)
    {
        const int top = y + 189 + 41 * row;
        EXPECT_TRUE(orv::test::AreaHasColorref(scene, x + 60, top, x + 76, top + 14, 0xFFFFFF)) << "rank of row " << row;
        EXPECT_TRUE(orv::test::AreaHasColorref(scene, x + 150, top, x + 186, top + 14, 0xFFFFFF)) << "name of row " << row;
    }
    EXPECT_FALSE(orv::test::AreaHasColorref(scene, x + 60, y + 189 + 41 * 4, x + 76, y + 189 + 41 * 4 + 14, 0xFFFFFF))
        << "no fifth row";
    EXPECT_TRUE(orv::test::AreaHasColorref(scene, x + 313, y + 600, x + 330, y + 616, 0x00A8FF)) << "page 1";
    EXPECT_FALSE(orv::test::AreaHasColorref(scene, x + 343, y + 600, x + 360, y + 616, 0x00A8FF)) << "page 2 not current";
    ranking.InvalidateDeviceObjects();
    ranking.DeleteDeviceObjects();
    orv::FreezeClock(false);
}
} // namespace

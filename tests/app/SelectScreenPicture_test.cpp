// What a player sees first: the client on the GL backend of the offscreen window, with the sample
// content, against the test server's pilots. The select screen's picture shows the stage and the
// front pilot's name, and turning the carousel shows the next pilot's.
#include "ClientServerFixture.h"

#include "BackBuffer.h"
#include "platform/Keys.h"
#include "windows/select/CharacterSelectWindow.h"
#include "windows/select/SelectInfoWindow.h"

#include <cstdlib>
#include <cstring>
#include <set>

namespace
{
struct PICTURE
{
    std::vector<uint32_t> pixels;
    UINT width = 0, height = 0;
    std::string shownName; // the info panel's name text when the picture was taken

    uint32_t At(UINT x, UINT y) const { return pixels[size_t(y) * width + x]; }
    // Pixels much lighter than the dark panel: the text drawn on it.
    int CountLight(UINT left, UINT top, UINT right, UINT bottom) const
    {
        int count = 0;
        for (UINT y = top; y < bottom && y < height; ++y)
            for (UINT x = left; x < right && x < width; ++x)
            {
                const uint32_t c = At(x, y);
                if (((c >> 16) & 0xFF) > 0x70 && ((c >> 8) & 0xFF) > 0x70 && (c & 0xFF) > 0x70) ++count;
            }
        return count;
    }
};

} // namespace

class SelectScreenPicture : public ClientAgainstServer
{
protected:
    void SetUp() override
    {
        ClientAgainstServer::SetUp();
        StartSampleRun();
        unsetenv("ORV_DEVICE"); // the GL backend on the offscreen window
    }
    void TearDown() override
    {
        setenv("ORV_DEVICE", "null", 1);
        ClientAgainstServer::TearDown();
    }
};

TEST_F(SelectScreenPicture, ShowsTheStageAndEachPilotsName)
{
    std::vector<PICTURE> pictures;
    int phase = 0;
    int settledRenders = 0;
    bool unreadable = false;
    ArgumentMemory args({"orvclient", "127.0.0.1", std::to_string(server->FieldPort()), "127.0.0.1",
                         std::to_string(server->IMPort()), "pilot", "s3cretKey", "0", "1024", "768", "2"});
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    [[maybe_unused]] const GL_DRIVER_LEAKS_IGNORED driverLeaks;
    RunClient(args.argc(), args.argv(),
              [&]
              {
                  auto app = std::make_unique<CPictureApplication>();
                  app->afterRender = [&](CPictureApplication& self)
                  {
                      CCharacterSelectWindow* select = g_pCharacterSelectWindow;
                      if (Clock::now() > deadline)
                      {
                          timedOut = true;
                          PostMessage(self.GetWindow(), WM_CLOSE, 0, 0);
                          return;
                      }
                      if (self.GetGameState() != GAME_STATE_SELECT || !select) return;
                      const uint32_t wanted = phase == 0 ? 1001u : 1002u;
                      // The front pilot's record shown, the fade-in over, and the carousel at rest for a
                      // few frames.
                      if (select->GetSelectedRecord().CharacterUniqueNumber != wanted || self.GetScreenFadeAlpha() > 0.0f ||
                          select->m_pSelectScene->GetRotationState() != 0 || ++settledRenders < 4)
                          return;
                      PICTURE picture;
                      picture.pixels = ReadBackBuffer(self, picture.width, picture.height);
                      if (picture.pixels.empty())
                      {
                          unreadable = true;
                          PostMessage(self.GetWindow(), WM_CLOSE, 0, 0);
                          return;
                      }
                      picture.shownName = select->m_pInfoWindow->GetFontText(CSelectInfoWindow::FONT_NAME);
                      pictures.push_back(std::move(picture));
                      settledRenders = 0;
                      if (++phase == 1)
                          PostMessage(self.GetWindow(), WM_KEYDOWN, VK_LEFT, 0); // on to Birch
                      else
                          PostMessage(self.GetWindow(), WM_CLOSE, 0, 0);
                  };
                  return app;
              });
    if (unreadable) GTEST_SKIP() << "no readable GL back buffer on the offscreen window";
    ASSERT_FALSE(timedOut) << "stopped in phase " << phase;
    ASSERT_EQ(pictures.size(), 2u);

    const PICTURE& aster = pictures[0];
    const PICTURE& birch = pictures[1];
    EXPECT_EQ(aster.shownName, "Aster");
    EXPECT_EQ(birch.shownName, "Birch");
    ASSERT_EQ(aster.width, 1024u);
    ASSERT_EQ(aster.height, 768u);

    // The stage: above the panel the picture holds many colours, not one cleared background.
    std::set<uint32_t> colours;
    for (UINT y = 40; y < aster.height - 160; y += 4)
        for (UINT x = 0; x < aster.width; x += 4) colours.insert(aster.At(x, y) & 0xFFFFFF);
    EXPECT_GT(colours.size(), 20u) << "the scene is blank";

    // Each name drawn in the panel's name field, and the two differ.
    const UINT nameLeft = 512 - 157, nameTop = 768 - 122;
    const int asterLight = aster.CountLight(nameLeft, nameTop, nameLeft + 120, nameTop + 16);
    const int birchLight = birch.CountLight(nameLeft, nameTop, nameLeft + 120, nameTop + 16);
    EXPECT_GT(asterLight, 20) << "name field pixel " << std::hex << aster.At(nameLeft + 20, nameTop + 8);
    EXPECT_GT(birchLight, 20);
    int differing = 0;
    for (UINT y = nameTop; y < nameTop + 16; ++y)
        for (UINT x = nameLeft; x < nameLeft + 120; ++x) differing += aster.At(x, y) != birch.At(x, y);
    EXPECT_GT(differing, 20) << "the second picture shows another name";
}

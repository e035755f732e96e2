// The game screen as a player sees it after the field entry: the client on the GL backend of the
// offscreen window, with the sample content and the clocks frozen, draws the main interface's menu
// bar at the bottom right and the altitude gauge on the right edge over the field.
#include "ClientServerFixture.h"

#include "BackBuffer.h"
#include "handlers/ServerHandlers.h"
#include "platform/Clock.h"
#include "platform/D3DXTexture.h"
#include "world/MyGear.h"
#include "world/Scene.h"

#include <cstdlib>
#include <filesystem>

class GameScreenPicture : public SampleRunOnGl
{
};

namespace
{
// The art writer's colours: a menu button's face in its normal look and the altitude scale.
constexpr uint32_t kMenuButtonFace = 0x3C5A78;
constexpr uint32_t kAltitudeScale = 0x3060C0;

bool CloseTo(uint32_t pixel, uint32_t rgb)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((pixel >> shift) & 0xFF) - int((rgb >> shift) & 0xFF)) > 12) return false;
    return true;
}

// The share of the rectangle's pixels in the colour, in percent.
int ShareOf(const std::vector<uint32_t>& picture, UINT width, int left, int top, int w, int h, uint32_t rgb)
{
    int inColour = 0;
    for (int y = top; y < top + h; ++y)
        for (int x = left; x < left + w; ++x) inColour += CloseTo(picture[size_t(y) * width + x], rgb);
    return inColour * 100 / (w * h);
}
} // namespace

TEST_F(GameScreenPicture, TheFieldShowsTheMenuBarAndTheAltitudeGauge)
{
    int phase = 0, frames = 0;
    std::vector<uint32_t> picture;
    UINT width = 0, height = 0;
    ArgumentMemory args({"orvclient", "127.0.0.1", std::to_string(server->FieldPort()), "127.0.0.1",
                         std::to_string(server->IMPort()), "pilot", "s3cretKey", "0", "1024", "768", "2"});
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    const std::string picturePath = (std::filesystem::current_path() / "game-screen.bmp").string();
    [[maybe_unused]] const GL_DRIVER_LEAKS_IGNORED driverLeaks;
    RunClient(args.argc(), args.argv(),
              [&]
              {
                  auto app = std::make_unique<CPictureApplication>();
                  app->afterRender = [&](CPictureApplication& self)
                  {
                      if (Clock::now() > deadline)
                      {
                          timedOut = true;
                          Close(self);
                          return;
                      }
                      if (phase == 0)
                      {
                          if (!StartSelectedPilot(self)) return;
                          phase = 1;
                          return;
                      }
                      if (phase == 1)
                      {
                          if (!FieldSettled(self))
                              return;
                          orv::FreezeClock(true);
                          phase = 2;
                      }
                      // A few frames for the fades of the field entry to settle.
                      if (++frames < 30)
                      {
                          orv::AdvanceClock(33);
                          return;
                      }
                      picture = ReadBackBuffer(self, width, height);
                      IDirect3DSurface9* back = nullptr;
                      if (SUCCEEDED(self.GetDevice()->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back)))
                      {
                          D3DXSaveSurfaceToFile(picturePath.c_str(), D3DXIFF_BMP, back, nullptr, nullptr);
                          back->Release();
                      }
                      Close(self);
                  };
                  return app;
              });
    ASSERT_FALSE(timedOut) << "stopped in phase " << phase;
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.front());
    if (picture.empty()) GTEST_SKIP() << "no readable GL back buffer on the offscreen window";
    ASSERT_EQ(width, 1024u);
    ASSERT_EQ(height, 768u);

    // Five menu buttons of 47 x 18, 50 apart from 251 left of the right edge, 22 above the bottom;
    // their inner faces (inside the bevel) are the button colour.
    for (int k = 0; k < 5; ++k)
        EXPECT_GT(ShareOf(picture, width, 1024 - 251 + 50 * k + 2, 768 - 22 + 2, 43, 14, kMenuButtonFace), 90)
            << "menu button " << k;
    EXPECT_LT(ShareOf(picture, width, 1024 - 251, 768 - 22 - 20, 250, 14, kMenuButtonFace), 10)
        << "nothing of the menu bar above its buttons";

    // The altitude scale, 12 wide, stands 32 from the right edge from y 183; its pointer covers a
    // few rows of it.
    EXPECT_GT(ShareOf(picture, width, 1024 - 32 + 1, 183 + 2, 10, 150, kAltitudeScale), 70) << "the altitude scale";
}

// The first flight: the client on the GL backend of the offscreen window, with the sample content,
// against the test server's pilots. The first pilot is started from the select screen with a double
// click, the map loads, the field is entered, and the own craft flies over the sample map under the
// default throttle and the cursor's steering, with time injected; the camera behind it shows it.
#include "ClientServerFixture.h"

#include "BackBuffer.h"
#include "engine/Camera.h"
#include "engine/TerrainMap.h"
#include "handlers/ServerHandlers.h"
#include "platform/Cursor.h"
#include "platform/D3DXTexture.h"
#include "platform/InputTranslate.h"
#include "world/MyGear.h"
#include "world/Scene.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>

class FirstFlight : public SampleRunOnGl
{
};

namespace
{
void PlaceCursor(CPictureApplication& app, int x, int y)
{
    POINT point{x, y};
    ClientToScreen(app.GetWindow(), &point);
    SetCursorPos(point.x, point.y);
}

// Positive when the heading turned right (clockwise seen from above) from `from` to `to`.
float RightTurn(const D3DXVECTOR3& from, const D3DXVECTOR3& to)
{
    return from.z * to.x - from.x * to.z;
}

// Clearly another colour, not the shading that a frame's step of flight changes.
bool Differs(uint32_t a, uint32_t b)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 24) return true;
    return false;
}

// Where the point lands on the screen, -1 to 1 across and up; z above 1 when it is behind the eye.
D3DXVECTOR3 ScreenPoint(const CCamera& camera, const D3DXVECTOR3& point)
{
    D3DXMATRIX viewProjection;
    D3DXMatrixMultiply(&viewProjection, &camera.m_D3DCamera.GetViewMatrix(), &camera.m_D3DCamera.GetProjMatrix());
    D3DXVECTOR3 screen;
    D3DXVec3TransformCoord(&screen, &point, &viewProjection);
    const D3DXVECTOR3 toPoint = point - camera.m_D3DCamera.GetEyePt();
    if (D3DXVec3Dot(&toPoint, &camera.m_D3DCamera.GetViewDir()) <= 0.0f) screen.z = 2.0f;
    return screen;
}
} // namespace

TEST_F(FirstFlight, TheFirstPilotStartsFromTheSelectScreenAndFliesOverTheSampleMap)
{
    // Frames of 33 ms: straight on, then D held for a second, then the cursor to the right.
    constexpr int kStraightFrames = 45, kSlideFrames = 30, kFlightFrames = 120;
    int phase = 0, flownFrames = 0;
    D3DXVECTOR3 start{}, startHeading{}, straightHeading{}, slideStart{}, slideEnd{}, end{}, endHeading{};
    std::vector<uint32_t> beforeSlide, afterSlide;
    float lowestClearance = 1e9f;
    std::vector<uint32_t> picture, pictureWithoutCraft;
    D3DXVECTOR3 craftOnScreen{};
    UINT width = 0, height = 0;
    ArgumentMemory args({"orvclient", "127.0.0.1", std::to_string(server->FieldPort()), "127.0.0.1",
                         std::to_string(server->IMPort()), "pilot", "s3cretKey", "0", "1024", "768", "2"});
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    // The picture stays in the build folder for a look.
    const std::string picturePath = (std::filesystem::current_path() / "first-flight.bmp").string();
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
                      switch (phase)
                      {
                      case 0: // the pilots shown: a double click at the centre starts the front one
                          if (!StartSelectedPilot(self)) return;
                          phase = 1;
                          return;
                      case 1: // game start, map load, field entry and the start replies
                          if (!FieldSettled(self))
                              return;
                          orv::FreezeClock(true);
                          PlaceCursor(self, 512, 384); // at the centre the craft flies straight on
                          start = g_pMyGear->m_vPos;
                          startHeading = g_pMyGear->m_vForward;
                          phase = 2;
                          return;
                      default:
                      {
                          const D3DXVECTOR3& pos = g_pMyGear->m_vPos;
                          lowestClearance = std::min(lowestClearance,
                                                     pos.y - g_pScene->m_pTerrain->GetHeight(pos.x, pos.y, pos.z));
                          ++flownFrames;
                          if (flownFrames == kStraightFrames)
                          {
                              straightHeading = g_pMyGear->m_vForward;
                              slideStart = pos;
                              beforeSlide = ReadBackBuffer(self, width, height);
                              orv::InjectKey("D", orv::KeyAction::Down); // the craft slides to its right
                          }
                          if (flownFrames == kStraightFrames + kSlideFrames)
                          {
                              orv::InjectKey("D", orv::KeyAction::Up);
                              slideEnd = pos;
                              afterSlide = ReadBackBuffer(self, width, height);
                              PlaceCursor(self, 812, 384); // to the right of the centre: a right turn
                          }
                          if (flownFrames < kFlightFrames)
                          {
                              orv::AdvanceClock(33);
                              return;
                          }
                          if (flownFrames == kFlightFrames)
                          {
                              end = pos;
                              endHeading = g_pMyGear->m_vForward;
                              craftOnScreen = ScreenPoint(*g_pCamera, pos);
                              picture = ReadBackBuffer(self, width, height);
                              IDirect3DSurface9* back = nullptr;
                              if (SUCCEEDED(self.GetDevice()->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back)))
                              {
                                  D3DXSaveSurfaceToFile(picturePath.c_str(), D3DXIFF_BMP, back, nullptr, nullptr);
                                  back->Release();
                              }
                              // Nearly the same frame once more, with the craft hidden.
                              g_pMyGear->m_bArenaWatch = 1;
                              orv::AdvanceClock(1);
                              return;
                          }
                          pictureWithoutCraft = ReadBackBuffer(self, width, height);
                          g_pMyGear->m_bArenaWatch = 0;
                          Close(self);
                      }
                      }
                  };
                  return app;
              });
    ASSERT_FALSE(timedOut) << "stopped in phase " << phase;
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? "" : boxes.front());
    const float dx = end.x - start.x, dz = end.z - start.z;
    EXPECT_GT(dx * dx + dz * dz, 150.0f * 150.0f) << "the craft crossed the map";
    EXPECT_GT(lowestClearance, 10.0f) << "the craft stayed above the ground";
    EXPECT_NEAR(RightTurn(startHeading, straightHeading), 0.0f, 0.01f) << "a centred cursor keeps the heading";
    EXPECT_GT(RightTurn(straightHeading, endHeading), 0.2f) << "a cursor right of the centre turns right";
    const D3DXVECTOR3 slide = slideEnd - slideStart;
    EXPECT_GT(RightTurn(straightHeading, slide), 5.0f) << "holding D for a second slides the craft to its right";
    EXPECT_LT(std::abs(craftOnScreen.x), 0.5f) << "the camera follows the craft: it stays near the middle";
    EXPECT_LT(std::abs(craftOnScreen.y), 0.5f) << "the camera follows the craft: it stays near the middle";
    EXPECT_LT(craftOnScreen.z, 1.0f) << "the craft is in front of the camera";

    if (picture.empty()) GTEST_SKIP() << "no readable GL back buffer on the offscreen window";
    std::set<uint32_t> colours;
    for (UINT y = 0; y < height; y += 4)
        for (UINT x = 0; x < width; x += 4) colours.insert(picture[size_t(y) * width + x] & 0xFFFFFF);
    EXPECT_GT(colours.size(), 20u) << "the field's picture is blank";
    ASSERT_EQ(beforeSlide.size(), afterSlide.size());
    size_t changed = 0;
    for (size_t i = 0; i < beforeSlide.size(); ++i) changed += (beforeSlide[i] & 0xFFFFFF) != (afterSlide[i] & 0xFFFFFF);
    EXPECT_GT(changed, beforeSlide.size() / 20) << "the terrain moved under the craft between the two pictures";

    // The craft is what differs from the frame drawn without it, around its place on the screen;
    // elsewhere only edges moved by the step of flight differ.
    ASSERT_EQ(pictureWithoutCraft.size(), picture.size());
    const int craftX = static_cast<int>((craftOnScreen.x + 1.0f) * 0.5f * static_cast<float>(width));
    const int craftY = static_cast<int>((1.0f - craftOnScreen.y) * 0.5f * static_cast<float>(height));
    const int boxX = int(width / 8), boxY = int(height / 6);
    size_t craftPixels = 0, elsewhere = 0, boxArea = 0;
    for (UINT y = 0; y < height; ++y)
        for (UINT x = 0; x < width; ++x)
        {
            const size_t i = size_t(y) * width + x;
            const bool nearCraft = std::abs(int(x) - craftX) < boxX && std::abs(int(y) - craftY) < boxY;
            boxArea += nearCraft;
            if (Differs(picture[i], pictureWithoutCraft[i])) ++(nearCraft ? craftPixels : elsewhere);
        }
    EXPECT_GT(craftPixels, picture.size() / 200) << "the own craft is drawn";
    EXPECT_GT(craftPixels * (picture.size() - boxArea), 5 * elsewhere * boxArea) << "the two frames differ by the craft";
}

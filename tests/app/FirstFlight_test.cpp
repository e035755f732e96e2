// The first flight: the client on the GL backend of the offscreen window, with the sample content,
// against the test server's pilots, in one run for all its pictures. The select screen shows the stage
// and the front pilot's name, and turning the carousel shows the next pilot's; turned back, the first
// pilot is started with a double click, the map loads, the field is entered, the game screen shows the
// menu bar and the altitude gauge, and the own craft flies over the sample map under the default
// throttle and the cursor's steering, with time injected; the camera behind it shows it.
#include "ClientServerFixture.h"

#include "BackBuffer.h"
#include "engine/Camera.h"
#include "engine/TerrainMap.h"
#include "handlers/ServerHandlers.h"
#include "platform/Cursor.h"
#include "platform/D3DXTexture.h"
#include "platform/InputTranslate.h"
#include "platform/Keys.h"
#include "windows/select/CharacterSelectWindow.h"
#include "windows/select/SelectInfoWindow.h"
#include "world/MyGear.h"
#include "world/MyGearInput.h"
#include "world/Scene.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

class FirstFlight : public SampleRunOnGl
{
protected:
    static bool ShowsPilot(CClientApplication& app, uint32_t characterNumber);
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

// A select screen's picture and the name its info panel showed when it was taken.
struct SELECT_PICTURE
{
    std::vector<uint32_t> pixels;
    UINT width = 0, height = 0;
    std::string shownName;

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

// The select screen shows that pilot in front, its fade over and the carousel at rest.
bool FirstFlight::ShowsPilot(CClientApplication& app, uint32_t characterNumber)
{
    return SelectScreenShowsPilot(app) &&
           g_pCharacterSelectWindow->GetSelectedRecord().CharacterUniqueNumber == characterNumber &&
           g_pCharacterSelectWindow->m_pSelectScene->GetRotationState() == 0;
}

TEST_F(FirstFlight, TheFirstPilotStartsFromTheSelectScreenAndFliesOverTheSampleMap)
{
    // Frames of 33 ms: straight on, then D held for a second, then the cursor to the right; the game
    // screen's picture once the fades of the field entry have settled.
    constexpr int kGameScreenFrames = 30, kStraightFrames = 45, kSlideFrames = 30, kFlightFrames = 120;
    // The select screen's pictures: Aster in front, then Birch after a turn.
    constexpr uint32_t kSelectPilots[] = {1001, 1002};
    std::vector<SELECT_PICTURE> selectPictures;
    int settledRenders = 0;
    bool selectUnreadable = false;
    std::vector<uint32_t> gameScreen;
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
    const std::string gameScreenPath = (std::filesystem::current_path() / "game-screen.bmp").string();
    const auto save = [](CPictureApplication& app, const std::string& path)
    {
        IDirect3DSurface9* back = nullptr;
        if (SUCCEEDED(app.GetDevice()->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back)))
        {
            D3DXSaveSurfaceToFile(path.c_str(), D3DXIFF_BMP, back, nullptr, nullptr);
            back->Release();
        }
    };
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
                      case 0: // each pilot's picture after a few frames at rest, then back to the first
                      {
                          const uint32_t wanted = kSelectPilots[selectPictures.size()];
                          if (!ShowsPilot(self, wanted) || ++settledRenders < 4) return;
                          settledRenders = 0;
                          SELECT_PICTURE shown;
                          shown.pixels = ReadBackBuffer(self, shown.width, shown.height);
                          selectUnreadable = selectUnreadable || shown.pixels.empty();
                          shown.shownName = g_pCharacterSelectWindow->m_pInfoWindow->GetFontText(CSelectInfoWindow::FONT_NAME);
                          selectPictures.push_back(std::move(shown));
                          const bool lastPicture = selectPictures.size() == std::size(kSelectPilots);
                          PostMessage(self.GetWindow(), WM_KEYDOWN, lastPicture ? VK_RIGHT : VK_LEFT, 0);
                          if (lastPicture) phase = 1;
                          return;
                      }
                      case 1: // the first pilot in front again: a double click at the centre starts it
                          if (!ShowsPilot(self, kSelectPilots[0]) || !StartSelectedPilot(self)) return;
                          phase = 2;
                          return;
                      case 2: // game start, map load, field entry and the start replies
                          if (!FieldSettled(self))
                              return;
                          orv::FreezeClock(true);
                          PlaceCursor(self, 512, 384); // at the centre the craft flies straight on
                          start = g_pMyGear->GetPosition();
                          startHeading = g_pMyGear->GetForward();
                          phase = 3;
                          return;
                      default:
                      {
                          const D3DXVECTOR3& pos = g_pMyGear->GetPosition();
                          lowestClearance = std::min(lowestClearance,
                                                     pos.y - g_pScene->m_pTerrain->GetHeight(pos.x, pos.y, pos.z));
                          ++flownFrames;
                          if (flownFrames == kGameScreenFrames)
                          {
                              gameScreen = ReadBackBuffer(self, width, height);
                              save(self, gameScreenPath);
                          }
                          if (flownFrames == kStraightFrames)
                          {
                              straightHeading = g_pMyGear->GetForward();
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
                              endHeading = g_pMyGear->GetForward();
                              craftOnScreen = ScreenPoint(*g_pCamera, pos);
                              picture = ReadBackBuffer(self, width, height);
                              save(self, picturePath);
                              // Nearly the same frame once more, with the craft hidden.
                              g_pMyGear->Input().SetArenaWatching(1);
                              orv::AdvanceClock(1);
                              return;
                          }
                          pictureWithoutCraft = ReadBackBuffer(self, width, height);
                          g_pMyGear->Input().SetArenaWatching(0);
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

    if (picture.empty() || selectUnreadable) GTEST_SKIP() << "no readable GL back buffer on the offscreen window";

    // The select screen: above the panel the stage holds many colours, not one cleared background.
    ASSERT_EQ(selectPictures.size(), 2u);
    const SELECT_PICTURE& aster = selectPictures[0];
    const SELECT_PICTURE& birch = selectPictures[1];
    EXPECT_EQ(aster.shownName, "Aster");
    EXPECT_EQ(birch.shownName, "Birch");
    ASSERT_EQ(aster.width, 1024u);
    ASSERT_EQ(aster.height, 768u);
    std::set<uint32_t> stageColours;
    for (UINT y = 40; y < aster.height - 160; y += 4)
        for (UINT x = 0; x < aster.width; x += 4) stageColours.insert(aster.At(x, y) & 0xFFFFFF);
    EXPECT_GT(stageColours.size(), 20u) << "the scene is blank";
    // Each name drawn in the panel's name field, and the two differ.
    const UINT nameLeft = 512 - 157, nameTop = 768 - 122;
    EXPECT_GT(aster.CountLight(nameLeft, nameTop, nameLeft + 120, nameTop + 16), 20)
        << "name field pixel " << std::hex << aster.At(nameLeft + 20, nameTop + 8);
    EXPECT_GT(birch.CountLight(nameLeft, nameTop, nameLeft + 120, nameTop + 16), 20);
    int differing = 0;
    for (UINT y = nameTop; y < nameTop + 16; ++y)
        for (UINT x = nameLeft; x < nameLeft + 120; ++x) differing += aster.At(x, y) != birch.At(x, y);
    EXPECT_GT(differing, 20) << "the second picture shows another name";

    // The game screen: five menu buttons of 47 x 18, 50 apart from 251 left of the right edge, 22
    // above the bottom, their inner faces (inside the bevel) mostly in the button colour around
    // their words; the altitude
    // scale, 12 wide, 32 from the right edge from y 183, its pointer covering a few rows of it.
    ASSERT_EQ(width, 1024u);
    ASSERT_EQ(height, 768u);
    ASSERT_EQ(gameScreen.size(), picture.size());
    for (int k = 0; k < 5; ++k)
        EXPECT_GT(ShareOf(gameScreen, width, 1024 - 251 + 50 * k + 2, 768 - 22 + 2, 43, 14, kMenuButtonFace), 50)
            << "menu button " << k;
    EXPECT_LT(ShareOf(gameScreen, width, 1024 - 251, 768 - 22 - 20, 250, 14, kMenuButtonFace), 10)
        << "nothing of the menu bar above its buttons";
    EXPECT_GT(ShareOf(gameScreen, width, 1024 - 32 + 1, 183 + 2, 10, 150, kAltitudeScale), 70) << "the altitude scale";
    // The sky over the top of the view, between the gauges and the radar, is one colour: no pale
    // wedge of clouds where the camera looks into a corner of the sky's dome.
    std::map<uint32_t, int> skyColours;
    for (UINT y = 45; y < 160; ++y)
        for (UINT x = 200; x < 820; ++x) ++skyColours[gameScreen[size_t(y) * width + x] & 0xF8F8F8];
    const auto sky = std::max_element(skyColours.begin(), skyColours.end(),
                                      [](const auto& a, const auto& b) { return a.second < b.second; });
    EXPECT_GT(ShareOf(gameScreen, width, 200, 45, 620, 115, sky->first), 95) << "the sky at the top of the view";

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

// The tutorial's lesson menu and the operator's guide through the GL backend, drawn from the
// project's own art: the panels where their layout puts them, the marks of done and chosen
// lessons, and the operator's portrait with its balloon and start button.
#include "windows/hud/OperatorWindow.h"
#include "windows/tutorial/Tutorial.h"
#include "windows/tutorial/TutorialGuide.h"
#include "windows/tutorial/TutorialGuideMenu.h"

#include "data/GameData.h"
#include "orvpack/ArchiveWriter.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "support/FakeWindows.h"
#include "support/GlScene.h"
#include "support/ScopedContentDir.h"
#include "support/ScratchDir.h"
#include "uiartwriter/UiArt.h"
#include "windows/character/WindowScreenApp.h"

#include <filesystem>

namespace
{
uint32_t TutorialOpaque(uint32_t rgb)
{
    return 0xFF000000u | rgb;
}
} // namespace

TEST(TutorialPictures, TheLessonMenuShowsItsChartAndMarks)
{
    orv::test::GlScene scene(1024, 768);
    ORV_REQUIRE_GL(scene);
    orv::FreezeClock(true);
    ScratchDir dir;
    std::filesystem::create_directories(dir.path() / "Res-Tex");
    std::string error;
    ASSERT_TRUE(orvpack::WriteArchive((dir.path() / "Res-Tex" / "tutorial.tex").string(), uiart::BuildTutorialArt(), {},
                                      error))
        << error;
    ScopedContentDir content(dir.path());
    CWindowScreenApp app(scene.device, 1024, 768);
    CFakeWindows windows;
    CTutorial tutorial;
    windows.missions.tutorialFace = &tutorial;
    tutorial.Begin();
    tutorial.SetLessonResult(100, 1);
    const POINT menu = tutorial.GetMenuPosition();
    ASSERT_EQ(menu.x, 1024 / 4 - 370 / 2);
    ASSERT_EQ(menu.y, 768 / 2 - 524 / 2);
    tutorial.WndProc(WM_LBUTTONDOWN, 0, MAKELPARAM(menu.x + 40, menu.y + 97 + 5)); // lesson 2

    scene.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1, 0);
    scene.device->BeginScene();
    tutorial.Render();
    scene.device->EndScene();

    struct CASE
    {
        const char* what;
        int x, y;
        uint32_t rgb;
    };
    const CASE cases[] = {
        {"the background over the screen", 1000, 20, uiart::TUTORIAL_ART_BACKGROUND},
        {"the chart", menu.x + 300, menu.y + 20, uiart::TUTORIAL_ART_CHART},
        {"lesson 1 done", menu.x + 241 + 40, menu.y + 65 + 14, uiart::TUTORIAL_ART_COMPLETE},
        {"lesson 2 chosen", menu.x + 19 + 100, menu.y + 97 + 14, uiart::TUTORIAL_ART_SELECTED},
        {"lesson 3 neither", menu.x + 19 + 100, menu.y + 129 + 14, uiart::TUTORIAL_ART_CHART},
        {"START", menu.x + 198 + 35, menu.y + 489 + 13, uiart::TUTORIAL_ART_START},
        {"the menu covers the keyboard diagram", 10, 768 - 240 + 10, uiart::TUTORIAL_ART_BACKGROUND},
    };
    for (const CASE& c : cases)
        EXPECT_TRUE(orv::test::RgbNear(scene.PixelAt(c.x, c.y), TutorialOpaque(c.rgb))) << c.what;
    tutorial.End();
    orv::FreezeClock(false);
}

TEST(TutorialPictures, TheOperatorGreetsWithPortraitBalloonAndStart)
{
    orv::test::GlScene scene(1024, 768);
    ORV_REQUIRE_GL(scene);
    ScratchDir dir;
    std::filesystem::create_directories(dir.path() / "Res-Tex");
    std::string error;
    ASSERT_TRUE(orvpack::WriteArchive((dir.path() / "Res-Tex" / "operator.tex").string(), uiart::BuildOperatorArt(), {},
                                      error))
        << error;
    ScopedContentDir content(dir.path());
    CWindowScreenApp app(scene.device, 1024, 768);
    CFakeWindows windows;
    COperatorWindow announcer;
    CGameData operatorArchive;
    operatorArchive.SetFile((dir.path() / "Res-Tex" / "operator.tex").string().c_str(), 0, nullptr, 0, 1);
    windows.hud.operatorArchive = &operatorArchive;
    announcer.InitDeviceObjects();
    announcer.RestoreDeviceObjects();
    announcer.ShowOperator(1, 1, 0);

    scene.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1, 0);
    scene.device->BeginScene();
    announcer.GetGuideWindow()->Render();
    scene.device->EndScene();

    const CTutorialGuideMenu& balloon = *announcer.GetGuideWindow()->GetBalloon();
    const POINT text = balloon.GetTextPosition();
    const SIZE size = balloon.GetBalloonSize();
    const POINT start = balloon.GetButtonPosition(CTutorialGuideMenu::BUTTON_START);
    // Outside the tutorial the portrait stands at (W - 224, H - 441); the balloon's corner button
    // sits 8 and 16 pixels inside its lower right edge.
    EXPECT_TRUE(orv::test::RgbNear(scene.PixelAt(1024 - 224 + 100, 768 - 441 + 200), TutorialOpaque(uiart::OPERATOR_ART_PORTRAIT)))
        << "portrait";
    EXPECT_TRUE(orv::test::RgbNear(scene.PixelAt(text.x - 5, text.y + 2), TutorialOpaque(uiart::OPERATOR_ART_BALLOON)))
        << "balloon left of its text";
    EXPECT_EQ(start.x, text.x + size.cx - 60 - 8);
    EXPECT_EQ(start.y, text.y + size.cy - 22 - 16);
    EXPECT_TRUE(orv::test::RgbNear(scene.PixelAt(start.x + 30, start.y + 11), TutorialOpaque(uiart::OPERATOR_ART_BUTTON)))
        << "start button";
    int light = 0;
    for (int y = text.y; y < text.y + 16; ++y)
        for (int x = text.x; x < text.x + 300; ++x)
        {
            const uint32_t c = scene.PixelAt(x, y);
            light += ((c >> 16) & 0xFF) > 0xC0 && ((c >> 8) & 0xFF) > 0xC0 && (c & 0xFF) > 0xC0;
        }
    EXPECT_GT(light, 30) << "the welcome text in white";
    announcer.DeleteDeviceObjects();
}

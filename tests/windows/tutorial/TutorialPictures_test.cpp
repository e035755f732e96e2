// The tutorial's lesson menu and the operator's guide through the GL backend, drawn from the
// project's own art: the panels where their layout puts them, the marks of done and chosen
// lessons, and the operator's portrait with its balloon and start button.
#include "windows/tutorial/OperatorWindow.h"
#include "windows/tutorial/Tutorial.h"
#include "windows/tutorial/TutorialGuide.h"
#include "windows/tutorial/TutorialGuideMenu.h"

#include "data/GameData.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "support/FakeWindows.h"
#include "support/WindowPictureTest.h"
#include "support/ScopedContentDir.h"
#include "support/ScratchDir.h"
#include "uiartwriter/UiArt.h"
#include "support/WindowScreenApp.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace
{
// The interface art in a content folder of the test's own.
class TutorialPictures : public orv::test::WindowPictureTest<>
{
protected:
    void SetUp() override
    {
        WindowPictureTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_NO_FATAL_FAILURE(CopyInterfaceArt(dir.path() / "Res-Tex"));
        content.emplace(dir.path());
    }
    ScratchDir dir;
    std::optional<ScopedContentDir> content;
};

// The operator greeting on a 1024 x 768 screen, its pictures from the content folder's archive.
struct GreetingOperator
{
    GreetingOperator(IDirect3DDevice9* device, const std::filesystem::path& content) : app(device, 1024, 768)
    {
        archive.SetFile((content / "Res-Tex" / "operator.tex").string().c_str(), 0, nullptr, 0, 1);
        windows.missions.operatorArchive = &archive;
        announcer.InitDeviceObjects();
        announcer.RestoreDeviceObjects();
        announcer.ShowOperator(1, 1, 0);
    }
    ~GreetingOperator() { announcer.DeleteDeviceObjects(); }

    CWindowScreenApp app;
    CFakeWindows windows;
    CGameData archive;
    COperatorWindow announcer;
};
} // namespace

TEST_F(TutorialPictures, TheLessonMenuShowsItsChartAndMarks)
{
    orv::FreezeClock(true);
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

    scene.Draw([&] { tutorial.Render(); });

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
        EXPECT_TRUE(scene.Shows(c.x, c.y, c.rgb)) << c.what;
    tutorial.End();
    orv::FreezeClock(false);
}

TEST_F(TutorialPictures, TheOperatorGreetsWithPortraitBalloonAndStart)
{
    GreetingOperator greeting(scene.device, dir.path());
    COperatorWindow& announcer = greeting.announcer;

    scene.Draw([&] { announcer.GetGuideWindow()->Render(); });

    const CTutorialGuideMenu& balloon = *announcer.GetGuideWindow()->GetBalloon();
    const POINT text = balloon.GetTextPosition();
    const SIZE size = balloon.GetBalloonSize();
    const POINT start = balloon.GetButtonPosition(CTutorialGuideMenu::BUTTON_START);
    // Outside the tutorial the portrait stands at (W - 224, H - 441); the balloon's corner button
    // sits 8 and 16 pixels inside its lower right edge.
    EXPECT_TRUE(scene.Shows(1024 - 224 + 100, 768 - 441 + 200, uiart::OPERATOR_ART_PORTRAIT))
        << "portrait";
    EXPECT_TRUE(scene.Shows(text.x - 5, text.y + 2, uiart::OPERATOR_ART_BALLOON))
        << "balloon left of its text";
    EXPECT_EQ(start.x, text.x + size.cx - 60 - 8);
    EXPECT_EQ(start.y, text.y + size.cy - 22 - 16);
    EXPECT_TRUE(scene.Shows(start.x + 30, start.y + 11, uiart::OPERATOR_ART_BUTTON))
        << "start button";
    EXPECT_GT(scene.LitIn(text.x, text.y, 300, 16, 0xC0), 30) << "the welcome text in white";
}

// A lost device and its reset reach the guide through the announcer: the portrait goes with the
// invalidate and comes back with the restore, and the balloon's pieces, font and buttons with it.
TEST_F(TutorialPictures, TheOperatorsPortraitComesBackAfterADeviceReset)
{
    GreetingOperator greeting(scene.device, dir.path());
    COperatorWindow& announcer = greeting.announcer;
    const int x = 1024 - 224 + 100, y = 768 - 441 + 200;
    const std::vector<uint32_t> before = scene.Draw([&] { announcer.GetGuideWindow()->Render(); });

    announcer.InvalidateDeviceObjects();
    scene.Draw([&] { announcer.GetGuideWindow()->Render(); });
    EXPECT_FALSE(scene.Shows(x, y, uiart::OPERATOR_ART_PORTRAIT)) << "released with the lost device";
    announcer.RestoreDeviceObjects();
    const std::vector<uint32_t> after = scene.Draw([&] { announcer.GetGuideWindow()->Render(); });
    EXPECT_TRUE(scene.Shows(x, y, uiart::OPERATOR_ART_PORTRAIT)) << "made again by the reset";
    EXPECT_EQ(after, before) << "the whole guide as before";
}

TEST_F(TutorialPictures, TheEquippingLessonHintsTheWeaponSlotsAboveTheEquipmentView)
{
    CWindowScreenApp app(scene.device, 1024, 768);
    CFakeWindows windows;
    SetFaceAnswer("IHudWindows::GetBlinkColor", DWORD{0xFFFFFFFF});
    CTutorial tutorial;
    windows.missions.tutorialFace = &tutorial;
    tutorial.Begin();
    tutorial.StartLesson(6, 1);
    tutorial.Tick(0.05f); // the step's instruction phase, in which the hints blink
    // The hints follow the view wherever the player moved it.
    for (const POINT panel : {POINT{560, 420}, POINT{500, 700}})
    {
        windows.items.itemWindow.equipPosition = panel;
        scene.Draw([&] { tutorial.Render(); });
        EXPECT_TRUE(scene.Shows(panel.x + 2 + 100, panel.y - 103 + 15, uiart::TUTORIAL_ART_GAUGE_HINT))
            << "the light weapon's hint at " << panel.x << ", " << panel.y;
        EXPECT_TRUE(scene.Shows(panel.x + 245 + 100, panel.y - 103 + 15, uiart::TUTORIAL_ART_GAUGE_HINT))
            << "the heavy weapon's hint at " << panel.x << ", " << panel.y;
    }
    tutorial.End();
    ResetFaceRecord();
}

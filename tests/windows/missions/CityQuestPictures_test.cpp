// The city quest counter through the GL backend on a 1024 x 768 screen: its title, background,
// pointed row's bar and buttons where the window places them, the rows and details written, and
// the finish picture in place of the accept picture once the selected quest can be finished.
#include "windows/missions/CityQuestWindow.h"

#include "data/GameData.h"
#include "data/QuestInfo.h"
#include "orvpack/ArchiveWriter.h"
#include "platform/Messages.h"
#include "support/InterfaceFixture.h"
#include "support/WindowPictureTest.h"
#include "ui/UiFixture.h"
#include "windows/missions/MissionTestHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace
{
// Each colour is written as 0xRRGGBBAA and belongs to one picture, so a single probed pixel is
// enough to tell which picture was drawn there.
constexpr uint32_t kCityQuestTitleArt = 0x305080FF, kCityQuestBackArt = 0x181818FF, kCityQuestBarArt = 0xA0B0C0FF,
                   kCityQuestAcceptArt = 0x30A050FF, kCityQuestFinishArt = 0xA08030FF,
                   kCityQuestAbandonArt = 0x903030FF;

uint32_t CityQuestArtRgb(uint32_t rgba)
{
    // Turns the picture's colour into the frame's order with alpha on top: 0x305080FF shifted
    // right by 8 is 0x305080, and the OR makes it 0xFF305080. The shift drops the picture's own
    // alpha.
    return 0xFF000000u | (rgba >> 8);
}

std::vector<orvpack::ArchiveEntry> CityQuestPictures()
{
    using orv::test::SolidPng;
    // The probes in the test depend on these sizes. The title is 20 high from kH - 482 and ends at
    // kH - 462, the background starts at kH - 459, and the probe at kH - 461 falls in between.
    return {{"shmtitle", SolidPng(448, 20, kCityQuestTitleArt)}, {"shmback", SolidPng(444, 236, kCityQuestBackArt)},
            {"shmline", SolidPng(170, 16, kCityQuestBarArt)},    {"shmjoi03", SolidPng(64, 17, kCityQuestAcceptArt)},
            {"shmend03", SolidPng(64, 17, kCityQuestFinishArt)}, {"shmcan03", SolidPng(38, 17, kCityQuestAbandonArt)}};
}

class CPictureQuestOwner : public ICityQuestOwner
{
public:
    bool FindCurrentNpc(int32_t& npc) const override
    {
        npc = 103;
        return true;
    }
    void ShowMissionGoal(const char*, int) override {}
};

class CityQuestPicturesGl : public orv::test::WindowPictureTest<InterfaceTest>
{
protected:
    void SetUp() override
    {
        WindowPictureTest::SetUp();
        // A skip inside the base SetUp returns from that function alone, so without this check the
        // rest would run with no scene to draw on.
        if (IsSkipped()) return;
        std::string error;
        const std::string path = (dir.path() / "interface.tex").string();
        ASSERT_TRUE(orvpack::WriteArchive(path, CityQuestPictures(), {}, error)) << error;
        data.SetFile(path.c_str(), 0, nullptr, 0, 1);
        app.SetDevice(scene.device);
        // Both quests start and finish at NPC 103, the one the owner reports. Quest 11, put in
        // progress below, can therefore be finished at this counter, while quest 10 stays untaken
        // and shows the accept picture.
        for (CQuestInfo* quest : {&open, &running})
        {
            quest->QUEST_NPC_INFO.NPC_INDEX = 103;
            quest->C_REQ_MEET_NPC_INFO.NPC_INDEX = 103;
        }
        open.QUEST_INDEX = 10;
        std::strcpy(open.QUEST_NAME, "Alpha Patrol");
        running.QUEST_INDEX = 11;
        std::strcpy(running.QUEST_NAME, "Beta Escort");
        quests.SetState(11, QUEST_STATE_IN_PROGRESS);
        window.SetGameData(&data);
        window.InitDeviceObjects();
        window.RestoreDeviceObjects();
        window.AddQuest(open);
        window.AddQuest(running);
    }
    // GoogleTest runs this after a skipped or failed SetUp too, so the window can get here without
    // its device objects made. They are deleted while the application still holds the device.
    void TearDown() override
    {
        window.DeleteDeviceObjects();
        app.SetDevice(nullptr);
        WindowPictureTest::TearDown();
    }
    void Draw()
    {
        scene.Draw([&] { window.Render(); });
    }
    void ClickRow(int row)
    {
        // Rows are 17 high from y 348, and the 8 aims at a row's middle: row 1 is clicked at 348 +
        // 17 + 8 = 373.
        const LPARAM at = Point(kX + 60, 768 - 420 + 17 * row + 8);
        window.WndProc(WM_LBUTTONDOWN, 0, at);
        window.WndProc(WM_LBUTTONUP, 0, at);
    }
    bool Is(int x, int y, uint32_t art) { return orv::test::RgbNear(scene.Pixel(x, y), CityQuestArtRgb(art)); }
    // A pixel of the rectangle far brighter than the dark background: a text was written there.
    bool HasText(int left, int top, int right, int bottom)
    {
        const std::vector<uint32_t>& pixels = scene.Frame();
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
            {
                const uint32_t pixel = pixels[static_cast<size_t>(y) * scene.width + x];
                // The brightest channel decides. The background's 0x18 stays far below the limit,
                // but the bar's 0xC0 exceeds it, so a rectangle over the selected row would count
                // as text even when empty.
                if (std::max({(pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF}) > 0xA0) return true;
            }
        return false;
    }
    static constexpr int kX = (1024 - 720) / 2, kH = 768;

    CGameData data;
    mission_test::CRecordingMissionHost host;
    mission_test::CScopedQuests quests{"\n"};
    // Declared before the window because members are destroyed in reverse order: the window goes
    // first, while the quests it lists and its owner still exist.
    CQuestInfo open, running;
    CPictureQuestOwner owner;
    CCityQuestWindow window{owner};
};
} // namespace

TEST_F(CityQuestPicturesGl, TheCounterShowsItsRowsDetailsAndButtons)
{
    ClickRow(0);
    Draw();
    EXPECT_TRUE(Is(kX + 10 + 3, kH - 482 + 3, kCityQuestTitleArt)) << "title";
    EXPECT_TRUE(Is(kX + 12 + 2, kH - 459 + 2, kCityQuestBackArt)) << "background";
    EXPECT_TRUE(Is(kX + 33 + 150, kH - 419 + 8, kCityQuestBarArt)) << "the selected row's bar, right of its name";
    EXPECT_TRUE(Is(kX + 340 + 5, kH - 220 + 8, kCityQuestAcceptArt)) << "accept: a quest not taken";
    EXPECT_TRUE(Is(kX + 406 + 5, kH - 220 + 8, kCityQuestAbandonArt)) << "abandon";
    EXPECT_TRUE(Is(kX + 12 + 2, kH - 461, 0x000000FF)) << "the gap between title and background";
    // Row 0 is selected here, so row 1 has no bar behind it and a bright pixel can come from its
    // name.
    EXPECT_TRUE(HasText(kX + 32, kH - 419 + 17, kX + 200, kH - 419 + 34)) << "the running quest's row";
    EXPECT_TRUE(HasText(kX + 234, kH - 412, kX + 430, kH - 412 + 16)) << "the title line of the details";
    EXPECT_FALSE(HasText(kX + 32, kH - 419 + 34, kX + 200, kH - 419 + 51)) << "no third row";

    ClickRow(1);
    Draw();
    EXPECT_TRUE(Is(kX + 340 + 5, kH - 220 + 8, kCityQuestFinishArt)) << "finish: running and finished at this NPC";
    EXPECT_TRUE(Is(kX + 33 + 150, kH - 419 + 17 + 8, kCityQuestBarArt)) << "the bar moved to the second row";
}

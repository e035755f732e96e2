// The mission master window and the mission popup through the GL backend: their pictures where
// the windows place them on a 1024 x 768 screen, with the quest's title written.
#include "windows/missions/MissionMasterWindow.h"
#include "windows/missions/MissionPopupWindow.h"
#include "windows/missions/MissionScenarioList.h"
#include "windows/missions/MissionWindow.h"

#include "platform/Cursor.h"
#include "platform/Messages.h"
#include "support/FakeWindows.h"
#include "support/WindowPictureTest.h"
#include "support/WindowScreenApp.h"
#include "ui/UiFixture.h"
#include "windows/missions/MissionTestHost.h"

#include <gtest/gtest.h>

namespace
{
constexpr uint32_t kMasterBack = 0x203040FF, kStart = 0x40A060FF, kPopupBack = 0x402030FF, kNpc = 0x3060C0FF,
                   kClose = 0xA04040FF, kHeader = 0x506070FF, kMarker = 0x8090A0FF, kRowMark = 0xC08020FF;

uint32_t MissionArtRgb(uint32_t rgba)
{
    return 0xFF000000u | (rgba >> 8);
}

std::vector<orvpack::ArchiveEntry> MissionPictures()
{
    using orv::test::SolidPng;
    return {{"m_bak", SolidPng(830, 660, kMasterBack)}, {"mmistarn", SolidPng(80, 24, kStart)},
            {"m_pop", SolidPng(680, 180, kPopupBack)},  {"ani_bcu_0", SolidPng(192, 192, kNpc)},
            {"ani_bcu_1", SolidPng(240, 240, kNpc)},    {"m_clo_c", SolidPng(44, 20, kClose)},
            {"MMregB0", SolidPng(60, 20, kStart)},      {"MMregB1", SolidPng(60, 20, kStart)},
            {"MMregB2", SolidPng(60, 20, kStart)},      {"MMregB3", SolidPng(60, 20, kStart)},
            // The scenario list: episode and kind headers, their open and closed markers, the
            // bullet and the mark of the selected quest.
            {"m_ep2bk", SolidPng(150, 14, kHeader)},    {"m_ep3bk", SolidPng(150, 14, kHeader)},
            {"m_scen", SolidPng(120, 14, kHeader)},     {"m_nomal", SolidPng(120, 14, kHeader)},
            {"m_out", SolidPng(120, 14, kHeader)},      {"m_plus", SolidPng(12, 12, kMarker)},
            {"m_minus", SolidPng(12, 12, kMarker)},     {"misradn", SolidPng(8, 8, kMarker)},
            {"m_selbox", SolidPng(150, 14, kRowMark)}};
}

// Any pixel of the rectangle brighter than the panel behind it: a text was drawn there.
bool HasBrightPixel(const orv::test::WindowPicture& scene, int left, int top, int right, int bottom)
{
    const std::vector<uint32_t>& pixels = scene.Frame();
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (((pixels[static_cast<size_t>(y) * scene.width + x] >> 8) & 0xFF) > 0x90) return true;
    return false;
}

class MissionPicturesGl : public orv::test::WindowPictureTest<>
{
protected:
    void SetUp() override
    {
        WindowPictureTest::SetUp();
        if (IsSkipped()) return;
        std::string error;
        const std::string path = (dir.path() / "interface.tex").string();
        ASSERT_TRUE(orvpack::WriteArchive(path, MissionPictures(), {}, error)) << error;
        data.SetFile(path.c_str(), 0, nullptr, 0, 1);
        host.archive = &data;
        // The buttons take their pictures from the game main's archive.
        for (const orvpack::ArchiveEntry& entry : MissionPictures())
            SetFaceAnswer("IHudWindows::FindImage(" + entry.name + ")", data.Find(entry.name));
    }
    void Draw(CUIWindow& window)
    {
        scene.Draw([&] { window.Render(); });
    }
    ScratchDir dir;
    CGameData data;
    CWindowScreenApp app{scene.device, 1024, 768};
    CFakeWindows windows;
    mission_test::CRecordingMissionHost host;
    mission_test::CScopedQuests quests{
        "quest(10) { BASIC_INFO { QUEST_INDEX = 10; QUEST_NAME = 'First Flight'; QUEST_KIND = 2;\n"
        "  QUEST_NPC_INFO { PRE_TALK = 'The drones are back over the bay.'; }; }; };\n"};
};
} // namespace

TEST_F(MissionPicturesGl, MasterWindowShowsTheQuestWithItsStartButton)
{
    CMissionWindow window;
    window.InitDeviceObjects();
    window.RestoreDeviceObjects();
    window.ShowMissionMaster(1, 0);
    window.GetMaster()->ShowQuest(10);
    Draw(window);
    const int left = (1024 - 830) / 2, top = (768 - 660) / 2;
    EXPECT_EQ(window.GetMaster()->GetLeft(), left);
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(left + 3, top + 3), MissionArtRgb(kMasterBack))) << "background";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(left + 705 + 10, top + 400 + 10), MissionArtRgb(kStart)))
        << "start button";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(left + 44 + 10, top + 41 + 10), MissionArtRgb(kNpc))) << "NPC";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(left - 5, top + 20), 0xFF000000)) << "left of the window";
    EXPECT_TRUE(HasBrightPixel(scene, left + 300, top + 52, left + 560, top + 75)) << "title";
    EXPECT_TRUE(HasBrightPixel(scene, left + 310, top + 110, left + 700, top + 190)) << "talk and goals";
}

// The player opens the episode and the scenario kind, then presses the quest's row: the list
// selects it, marks the row and the master shows the quest.
TEST_F(MissionPicturesGl, APressOnAQuestRowSelectsAndMarksIt)
{
    CMissionWindow window;
    window.InitDeviceObjects();
    window.RestoreDeviceObjects();
    window.ShowMissionMaster(1, 0);
    CMissionMasterWindow& master = *window.GetMaster();
    const CMissionScenarioList& list = *master.GetScenarioList();
    using ROW = CMissionScenarioList::ROW;
    // The first shown row of the kind; a press where it is drawn.
    const auto find = [&](auto&& wanted) -> const ROW*
    {
        for (const auto& row : list.GetRows())
            if (row->bVisible && wanted(*row)) return row.get();
        return nullptr;
    };
    const auto press = [&](const ROW* row)
    {
        ASSERT_NE(row, nullptr) << "no such row shown";
        const LPARAM at = MAKELPARAM(static_cast<int>(row->fX) + 5, static_cast<int>(row->fY) + 4);
        EXPECT_EQ(window.WndProc(WM_LBUTTONDOWN, 0, at), 2);
        window.WndProc(WM_LBUTTONUP, 0, at);
    };
    press(find([](const ROW& row) { return row.bTopLevel && row.nGroup == 0; }));
    press(find([](const ROW& row) { return !row.bTopLevel && row.nId == 0 && row.nGroup == 0; }));
    const ROW* quest = find([](const ROW& row) { return row.nId != 0 && row.strText.find("First Flight") != std::string::npos; });
    ASSERT_NE(quest, nullptr) << "the quest's row is shown once its kind is open";
    const int markX = static_cast<int>(master.GetLeft()) + 35 + 21 + 20, markY = static_cast<int>(quest->fY) + 7;
    Draw(window);
    EXPECT_FALSE(orv::test::RgbNear(scene.Pixel(markX, markY), MissionArtRgb(kRowMark))) << "not yet marked";

    press(quest);
    EXPECT_EQ(list.GetSelectedGroup(), quest->nGroup);
    EXPECT_EQ(list.GetSelectedId(), quest->nId);
    EXPECT_EQ(master.GetSelectedQuest(), 10);
    Draw(window);
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(markX, markY), MissionArtRgb(kRowMark))) << "the row's mark";
}

// The register button's tooltip shows over the button's place also while a mentor sees the
// unregister button there instead.
TEST_F(MissionPicturesGl, TheRegisterTooltipShowsOverItsPlaceAlsoForAMentor)
{
    CMissionWindow window;
    window.InitDeviceObjects();
    window.RestoreDeviceObjects();
    window.ShowMissionMaster(1, 0);
    CMissionMasterWindow& master = *window.GetMaster();
    host.own.InfoOption = 0x2000;
    master.RefreshButtons();
    ASSERT_FALSE(master.GetButton(CMissionMasterWindow::BUTTON_REGISTER)->IsShow());
    const int left = static_cast<int>(master.GetLeft()), top = static_cast<int>(master.GetTop());
    SetCursorPos(left + 38 + 5, top + 630 + 5);
    EXPECT_EQ(master.WndProc(WM_MOUSEMOVE, 0, 0), 2);
    EXPECT_EQ(host.tooltip, "完成编队任务后可以登记任务导师，登记后可以帮助其他玩家完成任务。");
    SetCursorPos(left + 38 + 70, top + 630 + 5);
    master.WndProc(WM_MOUSEMOVE, 0, 0);
    EXPECT_EQ(host.tooltip, "") << "off the button the tooltip clears";
}

TEST_F(MissionPicturesGl, PopupComesInLowerEdgeFirstAndTypesTheQuest)
{
    CMissionWindow window;
    window.InitDeviceObjects();
    window.RestoreDeviceObjects();
    window.ShowMissionPopup(1, 10);
    const int left = (1024 - 680) / 2, top = 22;
    host.frame = 0.09f;
    for (int tick = 0; tick < 5; ++tick)
        window.Tick();
    Draw(window);
    // Half slid in: the panel's lower rows are drawn from its top.
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(left + 300, top + 10), MissionArtRgb(kPopupBack))) << "lower rows";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(left + 300, top + 170), 0xFF000000)) << "not yet in";
    // The NPC's 48-pixel frame is uncovered with the panel: five tenths of it still hidden, its lower
    // 24 rows are drawn from its place down.
    const int npcX = left + 21 + 10, npcY = top + 8;
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(npcX, npcY + 20), MissionArtRgb(kNpc))) << "NPC's lower half";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(npcX, npcY + 29), MissionArtRgb(kPopupBack))) << "NPC's hidden half";
    host.frame = 0.11f;
    for (int tick = 0; tick < 40; ++tick)
        window.Tick();
    Draw(window);
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(left + 300, top + 170), MissionArtRgb(kPopupBack))) << "all in";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(npcX, npcY + 44), MissionArtRgb(kNpc))) << "the whole NPC";
    EXPECT_TRUE(orv::test::RgbNear(scene.Pixel(left + 620 + 5, top + 150 + 5), MissionArtRgb(kClose))) << "close";
    EXPECT_TRUE(HasBrightPixel(scene, left + 271, top + 11, left + 600, top + 60)) << "title and talk";
}

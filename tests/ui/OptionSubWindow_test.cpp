// The drop-down selector: opening, choosing by row, hidden entries, the ten-row window over a
// longer list, the wheel and what it draws.
#include "ui/OptionSubWindow.h"

#include "UiFixture.h"
#include "support/FakeWindows.h"

#include <string>

using orv::test::SolidPng;

namespace
{

// Drives a drop-down selector with presses, moves and wheel turns at computed screen points, and
// checks the code each call returns, the entry chosen or pointed at, and the number and place of
// the sprites drawn. The fixture creates the selector with its pictures; each test then fills it,
// which also moves it to (100, 50). A press on the value line does not open the list, so the tests
// open it with ShowWindow before using its rows, and again after a choice, which closes it.
constexpr int kSelX = 100, kSelY = 50, kSelWidth = 132, kSelRow = 15;

class OptionSubWindowTest : public orv::test::UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // The button and the scroll thumb are put in the interface archive, the list's background
        // and bar in the selector's own; both archives are set before Create names the pictures.
        windows.hud.interfaceArchive = OpenArchive({
            {"jcar0", SolidPng(16, 15)},
            {"jcar1", SolidPng(16, 15)},
            {"jcar2", SolidPng(16, 15)},
            {"jcar3", SolidPng(16, 15)},
            {"c_scrlb", SolidPng(11, 20)},
        });
        selector.SetGameData(OpenArchive({{"jcbk", SolidPng(132, 150)}, {"jcsel", SolidPng(132, 15)}}, "joy.tex"));
        EXPECT_EQ(selector.Create(0, 0, kSelWidth, kSelRow, "jcar", "jcbk", "jcsel", "c_scrlb"), 0);
    }
    void Fill(int count)
    {
        for (int i = 0; i < count; ++i) selector.AddEntry(i, ("entry" + std::to_string(i)).c_str(), nullptr, 1);
        selector.RestoreDeviceObjects();
        // Create left the selector at (0, 0); the points used by the tests are reckoned from this
        // position.
        selector.SetPosition(kSelX, kSelY);
    }
    // The middle of list row k (1 is the first below the value line).
    static int RowY(int k) { return kSelY + k * kSelRow + kSelRow / 2; }

    // Declared before the selector, so the fake windows are destroyed after it.
    CFakeWindows windows;
    COptionSubWindow selector;
};

TEST_F(OptionSubWindowTest, ValueLineLeavesOpeningToTheOwnerAndARowChoosesItsEntry)
{
    Fill(5);
    EXPECT_EQ(selector.OnLButtonDown(kSelX + 10, kSelY + 5), OPTION_VALUE_LINE_CLOSED);
    EXPECT_FALSE(selector.IsOpen()) << "the owner opens the list";
    EXPECT_EQ(selector.OnLButtonDown(kSelX + 10, RowY(2)), -1) << "closed: rows do not answer";

    selector.ShowWindow(1);
    EXPECT_EQ(selector.OnLButtonDown(kSelX + 10, kSelY + 5), OPTION_VALUE_LINE_OPEN);
    // x is 233, one past the inclusive right edge at 232.
    EXPECT_EQ(selector.OnLButtonDown(kSelX + kSelWidth + 1, RowY(2)), -1);
    EXPECT_TRUE(selector.IsOpen()) << "a press beside the selector leaves the list open";
    // Rows count from 1 and entries from 0, so row 3 shows entry 2.
    EXPECT_EQ(selector.OnMouseMove(kSelX + 10, RowY(3)), 1);
    EXPECT_EQ(selector.GetPointed(), 2);
    EXPECT_EQ(selector.OnLButtonDown(kSelX + 10, RowY(3)), OPTION_ENTRY_CHOSEN);
    EXPECT_EQ(selector.GetSelection(), 2);
    EXPECT_FALSE(selector.IsOpen());

    selector.ShowWindow(1);
    // y is 80, the border between row 1 (65 to 80) and row 2, so entry 0 is chosen; x is 232, the
    // right edge itself.
    EXPECT_EQ(selector.OnLButtonDown(kSelX + kSelWidth, kSelY + 2 * kSelRow), OPTION_ENTRY_CHOSEN)
        << "bounds are inclusive; a border belongs to the row above";
    EXPECT_EQ(selector.GetSelection(), 0);
    selector.ShowWindow(1);
    // Unlike a press beside the selector, one below the last entry closes the list; the earlier
    // choice stays.
    EXPECT_EQ(selector.OnLButtonDown(kSelX + 10, RowY(6)), -1) << "below the last entry";
    EXPECT_FALSE(selector.IsOpen());
    EXPECT_EQ(selector.GetSelection(), 0);
}

TEST_F(OptionSubWindowTest, HiddenEntriesTakeNoRowAndCannotBeChosen)
{
    Fill(4);
    selector.SetEntryVisible(1, 0);
    selector.ShowWindow(1);
    EXPECT_EQ(selector.OnLButtonDown(kSelX + 10, RowY(2)), OPTION_ENTRY_CHOSEN);
    EXPECT_EQ(selector.GetSelection(), 2) << "row 2 holds entry 2: entry 1 is left out";
    selector.ShowWindow(1);
    // Entries 0, 2 and 3 fill rows 1 to 3, so row 4 is empty.
    EXPECT_EQ(selector.OnLButtonDown(kSelX + 10, RowY(4)), -1) << "three rows only";
    EXPECT_NE(selector.GetSelection(), 1);
}

TEST_F(OptionSubWindowTest, ALongListShowsTenRowsAndScrollsByWheel)
{
    Fill(25);
    selector.ShowWindow(1);
    EXPECT_EQ(selector.GetScrollPosition(), 0);
    // A delta of -120 is one wheel notch towards the user and moves the list on by one entry.
    EXPECT_EQ(selector.OnWheel(kSelX + 10, kSelY + 40, MAKEWPARAM(0, static_cast<WORD>(-120)), 0), 1);
    EXPECT_EQ(selector.GetScrollPosition(), 1);
    EXPECT_EQ(selector.OnWheel(kSelX + 500, kSelY + 40, MAKEWPARAM(0, static_cast<WORD>(-120)), 0), 0)
        << "outside the wheel area";
    EXPECT_EQ(selector.OnLButtonDown(kSelX + 10, RowY(1)), OPTION_ENTRY_CHOSEN);
    EXPECT_EQ(selector.GetSelection(), 1) << "the first row starts at the scroll position";

    selector.ShowWindow(1);
    EXPECT_EQ(selector.GetScrollPosition(), 0) << "opening returns to the top";
    // The row is still counted from the scroll position: 0 + 14 - 1 = 13.
    EXPECT_EQ(selector.OnLButtonDown(kSelX + 10, RowY(14)), OPTION_ENTRY_CHOSEN)
        << "a press below the tenth row still finds a later entry";
    EXPECT_EQ(selector.GetSelection(), 13);
    // The thumb sits at the track's top, (x + 118, y + 19); dragged to the track's end (ten rows
    // of 15 less 38) it shows the last ten entries.
    selector.ShowWindow(1);
    EXPECT_EQ(selector.OnLButtonDown(kSelX + 120, kSelY + 25), OPTION_THUMB_TAKEN);
    // The pointer is at 69 + 112 = 181, the full travel, which stands for the last scroll
    // position: 25 entries less the ten shown is 15.
    EXPECT_EQ(selector.OnMouseMove(kSelX + 120, kSelY + 19 + 112), 1);
    EXPECT_EQ(selector.GetScrollPosition(), 15);
    EXPECT_EQ(selector.OnMouseMove(kSelX + 300, kSelY + 19), 0) << "outside the grab area the drag ends";
    // Back in the thumb's column, but the drag is over: row 1 now shows entry 15.
    EXPECT_EQ(selector.OnMouseMove(kSelX + 120, RowY(1)), 1);
    EXPECT_EQ(selector.GetScrollPosition(), 15) << "the move now points a row and drags nothing";
    EXPECT_EQ(selector.GetPointed(), 15);
    // No drag is left to end, so the release is not taken.
    EXPECT_EQ(selector.OnLButtonUp(kSelX + 120, kSelY + 25), 0);
    selector.ShowWindow(0);
    EXPECT_EQ(selector.OnWheel(kSelX + 10, kSelY + 40, MAKEWPARAM(0, 120), 0), 0) << "closed";

    // Closed: the button and the chosen entry's text. Open with the pointer on a row: background,
    // the bar, ten texts and the scroll bar's thumb.
    Draws().clear();
    selector.Render();
    EXPECT_EQ(Draws().size(), 2u);
    selector.ShowWindow(1);
    selector.OnMouseMove(kSelX + 10, RowY(2));
    Draws().clear();
    selector.Render();
    EXPECT_EQ(Draws().size(), 2u + 1u + 1u + 10u + 1u);
}

TEST_F(OptionSubWindowTest, WithNothingChosenTheListStartsOnTheValueLine)
{
    Fill(3);
    selector.SetSelection(-1);
    selector.ShowWindow(1);
    Draws().clear();
    selector.Render();
    // The button, the background, then three row texts; the first text sits on the value line.
    ASSERT_GE(Draws().size(), 3u);
    // Draw 0 is the button. With nothing chosen the value line has no text, so the background
    // follows directly.
    const orv::test::SpriteQuad background = orv::test::ReadSpriteQuad(Draws()[1]);
    EXPECT_FLOAT_EQ(background.top, static_cast<float>(kSelY));
    EXPECT_EQ(selector.OnLButtonDown(kSelX + 10, kSelY + 5), OPTION_VALUE_LINE_OPEN)
        << "a press there still counts as the value line";

    // The press above left the list open. The chosen entry's text now comes second and moves the
    // background to index 2, at 50 + 15 = 65.
    selector.SetSelection(0);
    Draws().clear();
    selector.Render();
    ASSERT_GE(Draws().size(), 3u);
    EXPECT_FLOAT_EQ(orv::test::ReadSpriteQuad(Draws()[2]).top, static_cast<float>(kSelY + kSelRow))
        << "with a choice the list hangs below the value line";
}

} // namespace

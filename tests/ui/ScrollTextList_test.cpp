// The scrolling text list's rows, thumb, wheel and clicked entry.
#include "ui/ScrollTextList.h"

#include "platform/Messages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
// Packs the point as mouse messages carry it in lParam: x in the low 16 bits and y in the high 16.
// The WORD casts keep each value inside its own half.
LPARAM ListPoint(int x, int y)
{
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

class ScrollTextListTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The list's corner (100, 50) is the origin of everything below. The thumb is centred on
        // the track's x, so its left edge is 100 + 190 - 10 / 2 = 285, and a thumb 20 high in a
        // track of 100 can travel 80.
        list.Move(100, 50);
        list.SetBackgroundSize(200, 100);
        list.SetThumbTrack(190, 0, 100, 10, 20); // thumb x 285, top 50, travel 80
    }
    void Fill(int count)
    {
        list.ClearEntries();
        // The number given to each entry equals its row, so tests can compare rows directly.
        for (int i = 0; i < count; ++i) list.AddEntry(i, "entry");
        // Rows are set after the entries: 5 visible rows, each 180 wide and 20 high. The highest
        // first row is then count - 5, or 0 for a shorter list.
        list.SetRows(count, 5, 180, 20);
    }
    CScrollTextList list{nullptr, nullptr};
};

TEST_F(ScrollTextListTest, WheelScrollsByRowsWithinTheList)
{
    Fill(3);
    list.OnWheel(-120, {150, 80});
    EXPECT_EQ(list.GetFirstRow(), 0) << "fewer entries than rows stay at the top";
    EXPECT_EQ(list.GetThumbOffset(), 80) << "the thumb goes to the end of its track";
    list.OnWheel(120, {150, 80});
    EXPECT_EQ(list.GetThumbOffset(), 0);

    Fill(13); // highest first row 8
    for (int i = 0; i < 3; ++i) list.OnWheel(-120, {150, 80});
    EXPECT_EQ(list.GetFirstRow(), 3);
    EXPECT_EQ(list.GetThumbOffset(), 3 * 80 / 8);
    // Three rows are already scrolled, so ten more notches would reach 13; the list stops at 13 -
    // 5 = 8.
    for (int i = 0; i < 10; ++i) list.OnWheel(-120, {150, 80});
    EXPECT_EQ(list.GetFirstRow(), 8);
    EXPECT_EQ(list.OnWheel(-120, {400, 80}), UI_MESSAGE_NOT_CONSUMED) << "outside the background";
}

TEST_F(ScrollTextListTest, DraggingTheThumbAndClickingAnEntry)
{
    Fill(13);
    // The press is 5 below the thumb's top edge, and the drag keeps that distance. At y 95 the
    // thumb's offset is therefore 95 - 5 - 50 = 40, half of its travel, which gives row 4.
    EXPECT_EQ(list.WndProc(WM_LBUTTONDOWN, 0, ListPoint(290, 55)), UI_MESSAGE_CONSUMED) << "on the thumb";
    list.WndProc(WM_MOUSEMOVE, 0, ListPoint(290, 20));
    EXPECT_EQ(list.GetFirstRow(), 0) << "above the track: the first entry";
    list.WndProc(WM_MOUSEMOVE, 0, ListPoint(290, 95));
    EXPECT_EQ(list.GetFirstRow(), 8 * 40 / 80);
    list.WndProc(WM_MOUSEMOVE, 0, ListPoint(290, 400));
    EXPECT_EQ(list.GetFirstRow(), 8) << "below the track: the last page";
    list.WndProc(WM_LBUTTONUP, 0, ListPoint(290, 400));

    // Rows from y = 50, 20 high: y 75 is the second visible row.
    list.WndProc(WM_LBUTTONDOWN, 0, ListPoint(120, 75));
    // With first row 8, y 75 is row 8 + (75 - 50) / 20 = 9, while y 95 is row 10.
    list.WndProc(WM_LBUTTONUP, 0, ListPoint(120, 95));
    EXPECT_EQ(list.GetClickedRow(), -1) << "pressed on one entry, released on another";
    list.WndProc(WM_LBUTTONDOWN, 0, ListPoint(120, 75));
    list.WndProc(WM_LBUTTONUP, 0, ListPoint(120, 76));
    EXPECT_EQ(list.GetClickedRow(), 9);
    // Pressed and released off the entries: no entry is the one clicked last.
    list.WndProc(WM_MOUSEMOVE, 0, ListPoint(120, 200));
    list.WndProc(WM_LBUTTONDOWN, 0, ListPoint(120, 200));
    list.WndProc(WM_LBUTTONUP, 0, ListPoint(120, 200));
    EXPECT_EQ(list.GetClickedRow(), -1);
    EXPECT_EQ(list.RowAt(75), 9);
    EXPECT_EQ(list.RowAt(200), -1);
}

TEST_F(ScrollTextListTest, TextsAndNamesAreBounded)
{
    std::string text(300, 'x');
    // The 126 bytes before it are kept and the lead byte is dropped, since half a character must
    // not end the text.
    text[126] = static_cast<char>(0xC4); // a lead byte whose character would pass the end
    list.AddEntry(1, text.c_str());
    EXPECT_EQ(std::strlen(list.Entries()[0].szText), 126u);
    list.SetImageNames("a_name_far_longer_than_sixteen", "hl", "th");
    list.InitDeviceObjects(); // no archive: no pictures, nothing read past the names
    EXPECT_EQ(list.RenderList(), 1);
    list.DeleteList();
    EXPECT_TRUE(list.Entries().empty());
}
} // namespace

// Sign boards: areas cut at the board's edges, character cells aligned to the last cell, tickers
// that scroll their texts one after another and drop dead ones, and layers drawn nearer each time.
#include "engine/SignBoard.h"

#include "faces/UiServices.h"
#include "support/NullDevice.h"
#include "ui/TextureFont.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Gives each test a fresh null device and an empty board. The global device pointer is set before
// the test body and cleared after it, so it does not outlive the device it points at.
class SignBoardTest : public testing::Test
{
protected:
    void SetUp() override { g_pD3DDevice = device.device; }
    void TearDown() override { g_pD3DDevice = nullptr; }

    // Cells without a text give an empty string, which keeps them apart from cells that show a
    // blank.
    static std::string CellText(const SIGNBOARD_AREA& cell)
    {
        return cell.Texts.empty() ? std::string() : std::string(cell.Texts[0]->pFont->GetText());
    }

    orv::test::NullDevice device;
    // The board is centred on the origin, so its 71.6 by 20 reach from -35.8 to 35.8 across and
    // from 10 down to -10.
    CSignBoard board{0, 71.6f, 20.0f, 0x00FFFFFF, 0, 0, 0, 0, 0, 0, 0};
};
} // namespace

TEST_F(SignBoardTest, AreasAreCutAtTheBoardsEdges)
{
    // Sticks out on three sides: 60 + 20 = 80 passes the width of 71.6, the top lies 5 above the
    // board, and a height of 30 is more than its 20.
    board.AddScrollArea(1, 60.0f, -5.0f, 20.0f, 30.0f, 200, 16, 0.1f, 1);
    ASSERT_EQ(board.GetScrollAreas().size(), 1u);
    const SIGNBOARD_VERTEX* v = board.GetScrollAreas()[0]->Vertices;
    EXPECT_NEAR(v[0].x, -35.8f + 60.0f, 1e-4f);
    EXPECT_NEAR(v[1].x, 35.8f, 1e-4f) << "ends at the right edge, not beyond";
    EXPECT_FLOAT_EQ(v[0].y, 10.0f) << "a negative top counts as 0";
    EXPECT_FLOAT_EQ(v[2].y, -10.0f) << "the bottom stops at the board's";
}

TEST_F(SignBoardTest, CellsShowTheTextAlignedToTheLastCell)
{
    board.AddCellRow(9, 0.0f, 0.0f, 36.0f, 10.0f, 90, 16);
    ASSERT_EQ(board.GetCells().size(), 9u);
    // The row's 90 texels are shared out evenly among its nine cells.
    EXPECT_EQ(board.GetCells()[1]->nTextWidth, 10);
    // Five characters in nine cells leave the first 9 - 5 = 4 empty, so cell i shows character i -
    // 4.
    board.ShowText("", 12, "12345");
    for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(board.GetCells()[i]->Texts.empty()) << i;
    for (size_t i = 4; i < 9; ++i) EXPECT_EQ(CellText(*board.GetCells()[i]), std::string(1, "12345"[i - 4])) << i;

    // One character more than there are cells: the end of the text is kept and the leading A is
    // lost.
    board.ShowText("", 12, "ABCDEFGHIJ");
    for (size_t i = 0; i < 9; ++i) EXPECT_EQ(CellText(*board.GetCells()[i]), std::string(1, "BCDEFGHIJ"[i])) << i;
}

TEST_F(SignBoardTest, TickerScrollsEachTextThroughThenDropsTheDeadOneWhenItsPassIsDone)
{
    board.AddScrollArea(7, 0.0f, 0.0f, 40.0f, 10.0f, 200, 16, 0.1f, 1);
    board.AddScrollText(7, "", 12, 1, "first");
    board.AddScrollText(7, "", 12, 2, "second");
    SIGNBOARD_AREA& area = *board.GetScrollAreas()[0];
    ASSERT_EQ(area.nTextCount, 2);
    const int32_t width = area.Texts[0]->nWidth;
    EXPECT_GT(width, 200) << "the window of the area plus the measured text";

    board.Tick(5.0f);
    // Five seconds at 0.1 put the right edge at 0.5. The left edge trails it by the window's share
    // of the texture, 200 / width.
    EXPECT_NEAR(area.Vertices[1].u, 0.5f, 1e-5f);
    EXPECT_NEAR(area.Vertices[0].u, 0.5f - 200.0f / static_cast<float>(width), 1e-5f);
    board.SetItemValue(7, 1, 0);
    board.Tick(1.0f);
    EXPECT_EQ(area.nTextCount, 2) << "the current text stays while it scrolls";
    // 5 + 1 + 4.5 = 10.5 seconds, just past the full pass. The second text moves down into index
    // 0, and its scroll starts at 0 without the 0.05 left over.
    board.Tick(4.5f); // a full pass at 0.1 a second takes 10 seconds
    EXPECT_EQ(area.nTextCount, 1);
    EXPECT_EQ(area.nCurrent, 0);
    EXPECT_EQ(area.Texts[0]->nKey, 2);
    EXPECT_FLOAT_EQ(area.fScrollOffset, 0.0f);

    EXPECT_TRUE(board.RemoveScrollText(7, 2));
    EXPECT_FALSE(board.RemoveScrollText(7, 2));
    board.Tick(1.0f); // no text: nothing scrolls and nothing divides
    EXPECT_EQ(area.nTextCount, 0);
}

TEST_F(SignBoardTest, EachLayerIsDrawnNearerThanTheOneBefore)
{
    ASSERT_EQ(board.RestoreDeviceObjects(), S_OK);
    board.AddScrollArea(1, 0.0f, 0.0f, 20.0f, 10.0f, 100, 16, 0.1f, 0);
    board.AddScrollArea(2, 0.0f, 10.0f, 20.0f, 10.0f, 100, 16, 0.1f, 0);
    board.AddScrollText(1, "", 12, 1, "news");
    board.AddCellRow(3, 30.0f, 0.0f, 9.0f, 5.0f, 30, 16);
    board.AddTextItem(1, 0, "", 12, "", 0x000000FF);
    float bias = 0.0f;
    // Three layers at -0.00005 each give -0.00015; the area without a text takes no step of its
    // own.
    board.Render(&bias);
    // The board, the one area with a text, and the cells together.
    EXPECT_NEAR(bias, -0.00015f, 1e-9f);
    EXPECT_EQ(CellText(*board.GetCells()[1]), " ") << "an empty item shows as a blank";
}

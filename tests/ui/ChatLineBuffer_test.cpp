// The chat history ring: 199 lines at most, a view that follows the newest line or keeps its
// distance, and the thumb mapping of the chat windows.
#include "ui/ChatLineBuffer.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

void Fill(CChatLineBuffer& buffer, int lines)
{
    // The number in the text lets a test see which lines survived and where the view stands.
    for (int i = 0; i < lines; ++i) buffer.AddLine(("line " + std::to_string(i)).c_str(), i, i % 17);
}

TEST(ChatLineBuffer, RingDropsTheOldestLineOnceFull)
{
    CChatLineBuffer buffer;
    EXPECT_EQ(buffer.GetLineText(0), nullptr);
    Fill(buffer, 199);
    EXPECT_EQ(buffer.GetCount(), 199);
    EXPECT_STREQ(buffer.GetLineText(buffer.GetTail()), "line 0");
    buffer.AddLine("line 199", 199, 0);
    EXPECT_EQ(buffer.GetCount(), 199);
    EXPECT_STREQ(buffer.GetLineText(buffer.GetTail()), "line 1");
    EXPECT_STREQ(buffer.GetLineText(buffer.GetShown()), "line 199") << "the view follows the newest";
    Fill(buffer, 450); // many turns of the ring
    EXPECT_EQ(buffer.GetCount(), 199);
    EXPECT_STREQ(buffer.GetLineText(buffer.GetShown()), "line 449");

    buffer.AddLine("", 5, 3);
    // An empty line has length 0 but a non-null text, while an unused slot or one out of range
    // gives null.
    EXPECT_EQ(buffer.GetLineLength(buffer.GetShown()), 0) << "an empty text is a line";
    EXPECT_NE(buffer.GetLineText(buffer.GetShown()), nullptr);
    for (int slot : {-1, 200}) EXPECT_EQ(buffer.GetLineText(slot), nullptr);
    EXPECT_EQ(buffer.GetLineColor(200), 0);
}

TEST(ChatLineBuffer, ScrolledViewKeepsItsDistanceAndScrollingStopsAtTheEnds)
{
    CChatLineBuffer buffer;
    Fill(buffer, 20);
    for (int i = 0; i < 5; ++i) buffer.ScrollUp();
    EXPECT_STREQ(buffer.GetLineText(buffer.GetShown()), "line 14");
    buffer.AddLine("new", 0, 0);
    EXPECT_STREQ(buffer.GetLineText(buffer.GetShown()), "line 15") << "still five lines back";

    // More steps than the 21 lines, so the view must stop at the oldest; the way back stops at the
    // newest.
    for (int i = 0; i < 50; ++i) buffer.ScrollUp();
    EXPECT_EQ(buffer.GetShown(), buffer.GetTail());
    for (int i = 0; i < 50; ++i) buffer.ScrollDown();
    EXPECT_STREQ(buffer.GetLineText(buffer.GetShown()), "new");

    CChatLineBuffer empty;
    EXPECT_EQ(empty.ScrollDown(), 0);
    EXPECT_EQ(empty.ScrollUp(), 0);
}

TEST(ChatLineBuffer, ThumbMapsToLinesWithinTheTrack)
{
    CChatLineBuffer buffer;
    Fill(buffer, 10);
    struct CASE
    {
        int track, thumb;
        const char* shown;
    } cases[] = {
        {100, 0, "line 0"},   {100, 35, "line 3"}, {100, 100, "line 9"}, // the full track is the newest
        {100, 500, "line 9"}, {100, -40, "line 0"}, {0, 50, "line 0"},   // no track: unchanged
    };
    for (const CASE& c : cases)
    {
        buffer.ThumbToLine(c.track, c.thumb);
        EXPECT_STREQ(buffer.GetLineText(buffer.GetShown()), c.shown) << c.track << " " << c.thumb;
    }
    buffer.ThumbToLine(100, 45); // line 4: the fifth line
    // Counts the shown line as passed: (4 + 1) * 100 / 10 = 50, so the way back is not the exact
    // reverse of 45.
    EXPECT_EQ(buffer.LineToThumb(100, 4), 50);
    EXPECT_EQ(buffer.LineToThumb(100, 20), 100) << "ten lines fit half of 20 rows";

    CChatLineBuffer few;
    Fill(few, 3);
    EXPECT_EQ(few.LineToThumb(80, 10), 80);
}

TEST(ChatLineBuffer, CopyGivesTheTargetItsOwnTexts)
{
    CChatLineBuffer source, target;
    Fill(source, 3);
    source.CopyLinesTo(target);
    EXPECT_STREQ(target.GetLineText(2), "line 2");
    // Different pointers: the target holds copies of the texts.
    EXPECT_NE(target.GetLineText(2), source.GetLineText(2));
    EXPECT_EQ(target.GetLineColor(1), 1);
    // The texts above were read although the count is 0, so GetLineText goes by slot and not by
    // the count.
    EXPECT_EQ(target.GetCount(), 0) << "counters are not copied";
}

} // namespace

// The tooltip box (lines, width, dragging) and the text label (wrapping, framing, expiry).
#include "ui/TextLabel.h"
#include "ui/TooltipBox.h"

#include "UiFixture.h"
#include "platform/Messages.h"
#include "ui/TextureFont.h"
#include "support/FakeWindows.h"

#include <functional>

using orv::test::SolidPng;

namespace
{

class TextHolders : public orv::test::UiTest
{
protected:
    // Expected widths are measured with a font rather than written as numbers, because they depend
    // on the font installed. No device is needed for measuring.
    int Measure(const char* text)
    {
        CTextureFont font("Tahoma", 9, 4, 1, 512, 32, 0, 0);
        SIZE size{};
        return font.GetTextExtent(&size, text)->cx;
    }
};

TEST_F(TextHolders, TooltipWidensToItsLongestLineAndNeverNarrows)
{
    CUITooltipBox box;
    // The box takes its first width from the background picture, here 150 x 40.
    box.SetGameData(OpenArchive({{"stbk", SolidPng(150, 40)}}));
    box.InitDeviceObjects();
    box.RestoreDeviceObjects();
    EXPECT_EQ(box.GetWidth(), 150);
    const char* wide = "A tooltip line that is clearly wider than 150 pixels";
    // Guards the test's premise: if this line were no wider than the picture, the widening below
    // would prove nothing.
    ASSERT_GT(Measure(wide), 150);
    box.AddLine("short");
    box.AddLine(wide);
    const POINT at{30, 40};
    box.Show(1, &at);
    // The text's width plus 20 for the margins.
    EXPECT_EQ(box.GetWidth(), Measure(wide) + 20);
    box.Clear();
    box.AddLine("x");
    box.Show(1, &at);
    EXPECT_EQ(box.GetWidth(), Measure(wide) + 20) << "a narrower text keeps the width";

    // Forgets earlier draws, so the count covers this one Render call.
    Draws().clear();
    box.Render();
    EXPECT_EQ(Draws().size(), 2u) << "background and one line";
    box.InvalidateDeviceObjects();
}

TEST_F(TextHolders, TooltipLinesAreBoundedAndCutOnWholeCharacters)
{
    CUITooltipBox box;
    for (int i = 0; i < 12; ++i) box.AddLine("line");
    EXPECT_EQ(box.GetLineCount(), 10);
    // Each pair of 0xB0 bytes is one GBK character. The letter and 129 pairs make 1 + 258 = 259
    // bytes; one more pair would need 261, and half a pair must not be kept.
    const std::string server = "A" + std::string(400, '\xB0');
    box.SetLine(3, server.c_str());
    EXPECT_EQ(std::strlen(box.GetLine(3)), 259u) << "the letter and 129 whole characters";
    // Valid lines are 0 to 9, so both calls fall just outside the range and must return without
    // writing.
    box.SetLine(10, "ignored");
    box.SetLine(-1, "ignored");
}

TEST_F(TextHolders, TooltipFollowsADragFromInsideIt)
{
    CUITooltipBox box;
    box.SetGameData(OpenArchive({{"stbk", SolidPng(100, 50)}}));
    box.InitDeviceObjects();
    box.RestoreDeviceObjects();
    // The return value tells whether the box took the message: 2 for taken, 1 for left to others.
    EXPECT_EQ(box.WndProc(WM_LBUTTONDOWN, 0, MAKELPARAM(20, 20)), 1) << "hidden: takes nothing";
    const POINT at{10, 10};
    box.Show(1, &at);
    EXPECT_EQ(box.WndProc(WM_MOUSEMOVE, 0, MAKELPARAM(20, 20)), 1);
    // The box covers (10, 10) to (110, 60), so this is its far corner. The next move goes 10 right
    // and 5 up, and the box follows by the same amount from (10, 10) to (20, 5).
    EXPECT_EQ(box.WndProc(WM_LBUTTONDOWN, 0, MAKELPARAM(110, 60)), 2) << "borders included";
    EXPECT_EQ(box.WndProc(WM_MOUSEMOVE, 0, MAKELPARAM(120, 55)), 2);
    EXPECT_EQ(box.GetPosition().x, 20);
    EXPECT_EQ(box.GetPosition().y, 5);
    // The release is taken although it lies far outside the box, because a drag is running.
    // Without that the box would stay attached to the mouse.
    EXPECT_EQ(box.WndProc(WM_LBUTTONUP, 0, MAKELPARAM(300, 300)), 2);
    EXPECT_EQ(box.WndProc(WM_MOUSEMOVE, 0, MAKELPARAM(200, 200)), 1) << "the drag ended";
    EXPECT_EQ(box.WndProc(WM_LBUTTONDOWN, 0, MAKELPARAM(300, 300)), 1);
    box.InvalidateDeviceObjects();
}

TEST_F(TextHolders, TimedLabelEndsAfterFiveSecondsOthersStay)
{
    // Time moves only by clock.Step, so the test does not wait for real seconds.
    orv::test::FrameClock clock;
    CSceneNode owner;
    // The two labels differ only in colour, and that colour alone makes the first one expire. Both
    // are created with new because the owner deletes its children.
    auto* timed = new CUITextLabel(owner, "name", TEXT_LABEL_TIMED_COLOUR, 9, 128, 32, 0, 0, 0);
    auto* plain = new CUITextLabel(owner, "name", 0xFFFFFF, 9, 128, 32, 0, 0, 0);
    owner.AddChild(timed);
    owner.AddChild(plain);
    // 24 steps of 200 ms are 4.8 s, just short of the five seconds. The two steps after the check
    // bring it to 5.2 s.
    for (int i = 0; i < 24; ++i)
    {
        clock.Step(200);
        owner.Tick();
    }
    // The owner deletes a label in the tick that ends it: only the list is left to look at.
    ASSERT_EQ(plain->m_pNext, timed) << "4.8 s";
    for (int i = 0; i < 2; ++i)
    {
        clock.Step(200);
        owner.Tick();
    }
    EXPECT_EQ(plain->m_pNext, nullptr) << "5.2 s";
    EXPECT_EQ(owner.m_pChild, plain);
    // The plain label's life has not been counted down at all.
    EXPECT_EQ(plain->GetRemainingLife(), 5.0f);
}

TEST_F(TextHolders, WrappedFramedLabelDrawsItsLinesInsideTheBalloon)
{
    CFakeWindows windows;
    CSceneNode owner;
    // The 60 is the width at which the text wraps, and the 1 after it asks for the frame.
    CUITextLabel label(owner, "one two three four five six seven", 0xFFFFFF, 9, 256, 32, 60, 1, 0);
    ASSERT_GT(label.GetLines().size(), 1u);
    EXPECT_LE(label.GetWidestWidth(), 60);
    label.RestoreDeviceObjects();
    Draws().clear();
    label.Render(300, 200);
    EXPECT_EQ(Draws().size(), label.GetLines().size());
    struct FRAME
    {
        int x, y, width, height;
    } frame{};
    // The fake windows record other calls too, so only the frame calls are picked out.
    std::vector<FACE_CALL> frames;
    for (FACE_CALL& call : TakeFaceCalls())
        if (call.name == "IChatBalloonWindow::DrawFrame") frames.push_back(std::move(call));
    ASSERT_EQ(frames.size(), 1u);
    frame = {std::stoi(frames[0].args[0]), std::stoi(frames[0].args[1]), std::stoi(frames[0].args[2]),
             std::stoi(frames[0].args[3])};
    const int lines = static_cast<int>(label.GetLines().size());
    // The label is centred on x 300 and its lines stand above y 200, with 4 pixels of border. The
    // height counts 2 more pixels for each line than the top edge does: three lines of 14 would
    // put the top at 200 - 42 - 4 = 154 with a height of 3 * 16 + 4 = 52.
    EXPECT_EQ(frame.x, 300 - label.GetWidestWidth() / 2 - 4);
    EXPECT_EQ(frame.y, 200 - lines * label.GetLineHeight() - 4);
    EXPECT_EQ(frame.width, label.GetWidestWidth() + 4);
    EXPECT_EQ(frame.height, lines * (label.GetLineHeight() + 2) + 4);
    label.InvalidateDeviceObjects();
}

// A lost device takes the box's and the label's pictures and texts; the reset brings them back.
TEST_F(TextHolders, TooltipAndLabelDrawAgainAfterALostDevice)
{
    CUITooltipBox box;
    box.SetGameData(OpenArchive({{"stbk", SolidPng(150, 40)}}));
    box.InitDeviceObjects();
    box.AddLine("line");
    const POINT at{30, 40};
    box.Show(1, &at);
    CSceneNode owner;
    CUITextLabel label(owner, "name", 0xFFFFFF, 9, 128, 32, 0, 0, 0);
    // Both nodes go through the same cycle of restore, render, invalidate and restore. The
    // expected draws are two for the box, its background and one line, and one for the label.
    struct CASE
    {
        CSceneNode* node;
        std::function<void()> render;
        size_t draws;
    } cases[] = {{&box, [&] { box.Render(); }, 2}, {&label, [&] { label.Render(300, 200); }, 1}};
    for (const CASE& c : cases)
    {
        c.node->RestoreDeviceObjects();
        Draws().clear();
        c.render();
        EXPECT_EQ(Draws().size(), c.draws);
        c.node->InvalidateDeviceObjects();
        // Cleared so that the draws from before the loss do not hide a draw made without a device.
        // The list must then be empty, so the last count needs no further clearing.
        Draws().clear();
        c.render();
        EXPECT_TRUE(Draws().empty()) << "nothing drawn while the device is lost";
        c.node->RestoreDeviceObjects();
        c.render();
        EXPECT_EQ(Draws().size(), c.draws);
        c.node->InvalidateDeviceObjects();
    }
}

} // namespace

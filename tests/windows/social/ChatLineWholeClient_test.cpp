// The chat line as a player edits it in the running client: copy and paste through the platform
// clipboard with Ctrl+C and Ctrl+V, cutting, Delete after typed text, and the selection a staff
// account stretches with Shift, read back from the lines the IM server receives. The texts leave
// out the letters the own craft takes as its keys (A, B, D, E, R).
#include "SocialWholeClient.h"

#include "net/CharacterInfo.h"
#include "net/MessageTypes.h"
#include "windows/social/ChatWindow.h"
#include "windows/social/SocialWindows.h"

#include <cstdlib>
#include <string>

namespace
{
class ChatLineWholeClient : public SocialWholeClient
{
protected:
    static CChatWindow* Chat() { return CSocialWindows::Bound() ? CSocialWindows::Bound()->GetChatWindow() : nullptr; }
    static bool LineIs(const char* text) { return std::string(Chat()->GetInputCopy()) == text; }
    // The texts of the nearby-chat lines the IM server received, in order.
    std::vector<std::string> RegionLines()
    {
        std::vector<std::string> texts;
        for (const std::vector<uint8_t>& body : ImBodies(T_IC_CHAT_REGION))
            if (body.size() > 21) texts.emplace_back(reinterpret_cast<const char*>(body.data()) + 21);
        return texts;
    }
    // The share of the rectangle's pixels that are a middle grey, as the selection's ground.
    static double GreyShare(const FRAME_PICTURE& picture, RECT rect)
    {
        int grey = 0;
        for (LONG y = rect.top; y < rect.bottom; ++y)
            for (LONG x = rect.left; x < rect.right; ++x)
            {
                const uint32_t pixel = picture.At(x, y);
                const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
                grey += std::abs(r - g) <= 6 && std::abs(g - b) <= 6 && r >= 0x60 && r <= 0xC0 ? 1 : 0;
            }
        return double(grey) / double((rect.right - rect.left) * (rect.bottom - rect.top));
    }
    // Enter opens the line; its steps wait until it is open.
    std::vector<Step> OpenLine()
    {
        return {Do([this](CPictureApplication&) { hands.Press("Return"); }),
                Until([](CPictureApplication&) { return Chat()->IsInputOpen() != 0; })};
    }
    Step SendLine(size_t linesBefore)
    {
        return Until(
            [this, linesBefore, pressed = false](CPictureApplication&) mutable
            {
                if (!pressed) hands.Press("Return");
                pressed = true;
                return RegionLines().size() > linesBefore;
            });
    }
};
} // namespace

TEST_F(ChatLineWholeClient, ALineCopiedWithCtrlCIsPastedWithCtrlVIntoTheChatLine)
{
    size_t done = 0;
    std::vector<Step> steps = Then(FreePointerInTheField(), OpenLine());
    steps = Then(steps, {Do([this](CPictureApplication&) { hands.Type("holly"); }),
                         Until([](CPictureApplication&) { return LineIs("holly"); }),
                         Do([this](CPictureApplication&)
                            {
                                hands.Chord("Left Ctrl", "A");
                                hands.Chord("Left Ctrl", "C");
                                hands.Press("Escape");
                            }),
                         Until([](CPictureApplication&) { return !Chat()->IsInputOpen(); })});
    steps = Then(steps, OpenLine());
    steps = Then(steps, {Do([this](CPictureApplication&) { hands.Chord("Left Ctrl", "V"); }),
                         Until([](CPictureApplication&) { return LineIs("holly"); }), SendLine(0)});
    const int result = Play(steps, done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_EQ(RegionLines(), std::vector<std::string>{"holly"});
}

TEST_F(ChatLineWholeClient, DeleteTakesTypedTextInFirstAndCtrlXCutsTheSelectionForAPaste)
{
    size_t done = 0;
    std::vector<Step> steps = Then(FreePointerInTheField(), OpenLine());
    steps = Then(steps, {Do([this](CPictureApplication&)
                            {
                                hands.Type("fghj");
                                hands.Press("Left");
                                hands.Press("Left");
                                hands.Type("x");
                                hands.Press("Delete");
                            }),
                         Until([](CPictureApplication&) { return LineIs("fgxj"); }),
                         Do([this](CPictureApplication&)
                            {
                                hands.Chord("Left Ctrl", "A");
                                hands.Chord("Left Ctrl", "X");
                            }),
                         Until([](CPictureApplication&) { return LineIs(""); }),
                         Do([this](CPictureApplication&)
                            {
                                hands.Type("w");
                                hands.Chord("Left Ctrl", "V");
                            }),
                         Until([](CPictureApplication&) { return LineIs("wfgxj"); }), SendLine(0)});
    const int result = Play(steps, done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_EQ(RegionLines(), std::vector<std::string>{"wfgxj"});
}

TEST_F(ChatLineWholeClient, AStaffAccountSelectsWithShiftAndTypingReplacesTheHighlightedSelection)
{
    size_t done = 0;
    FRAME_PICTURE plain, selected;
    // The input line: from x 55 on the bar's last row.
    const RECT line{55, 768 - 17, 55 + 120, 768 - 3};
    std::vector<Step> steps = Then(FreePointerInTheField(), OpenLine());
    steps = Then(steps, {Do([this](CPictureApplication&)
                            {
                                hands.Type("wxyz");
                                hands.Press("Home");
                                hands.Hold("Left Shift");
                                hands.Press("Right");
                                hands.Release("Left Shift");
                                hands.Type("q");
                            }),
                         // Without the staff bits Shift selects nothing: q goes in after w.
                         Until([](CPictureApplication&) { return LineIs("wqxyz"); })});
    steps = Then(steps, SnapInto(plain));
    steps = Then(steps, {Do([this](CPictureApplication&)
                            {
                                g_pMyGear->Pilot().Record().Race |= RACE_GAMEMASTER;
                                hands.Press("Home");
                                hands.Hold("Left Shift");
                                hands.Press("Right");
                                hands.Press("Right");
                                hands.Release("Left Shift");
                            }),
                         Frames(2)});
    steps = Then(steps, SnapInto(selected));
    steps = Then(steps, {Do([this](CPictureApplication&) { hands.Type("k"); }),
                         Until([](CPictureApplication&) { return LineIs("kxyz"); }), SendLine(0)});
    const int result = Play(steps, done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    // The selection is drawn on a grey ground behind its text (the line's brightness varies).
    EXPECT_LT(GreyShare(plain, line), 0.01);
    EXPECT_GT(GreyShare(selected, line), 0.05);
    EXPECT_EQ(RegionLines(), std::vector<std::string>{"kxyz"});
}

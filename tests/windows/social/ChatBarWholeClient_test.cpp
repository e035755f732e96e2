// The chat window's bar and history as a player handles them in the running client: the history's
// grip resizes it within its limits and the size stored comes back at the start, the input-method
// area switches the language indicator, tabs show their tooltips, the show/hide button and the
// whisper list's header follow the pointer, and a collapsed whisper list hides its whisper bars.
#include "SocialWholeClient.h"

#include "data/OptionRecords.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "platform/KeyboardLayout.h"
#include "windows/social/ChatWindow.h"
#include "windows/social/SocialWindows.h"

#include <cstring>
#include <fstream>
#include <string>

namespace
{
constexpr int kChatBarScreenWidth = 1024;
constexpr int kChatBarScreenHeight = 768;

class ChatBarWholeClient : public SocialWholeClient
{
protected:
    static CChatWindow* Chat() { return CSocialWindows::Bound() ? CSocialWindows::Bound()->GetChatWindow() : nullptr; }
    // The history's top edge in the field.
    static int HistoryTop() { return kChatBarScreenHeight - Chat()->GetHeight() - 44; }
    static POINT Grip() { return {Chat()->GetWidth() + 9, HistoryTop() + 9}; }
    static SIZE StoredSize()
    {
        OPTION_LAYOUT_BLOCK block{};
        std::memcpy(&block, &g_pGameOptionTable[GAME_OPTION_LAYOUT_B], sizeof(block));
        return {static_cast<LONG>(block.fValues[2]), static_cast<LONG>(block.fValues[3])};
    }
    static DWORD Conversion()
    {
        DWORD conversion = 0, sentence = 0;
        HIMC context = ImmGetContext(nullptr);
        ImmGetConversionStatus(context, &conversion, &sentence);
        return conversion << 8 | sentence;
    }
};
} // namespace

TEST_F(ChatBarWholeClient, TheGripResizesTheHistoryWithinItsLimitsAndTheStoredSizeComesBackAtTheStart)
{
    // The settings of the last run on this screen size: window places kept (interpos), the
    // history 400 x 200.
    std::ofstream(environment.Dir() + "/setupinfo.ver") << "interpos=1\ngamew=1024\ngameh=768\nchatw=400\nchath=200\n";
    size_t done = 0;
    SIZE started{}, widest{}, widestStored{}, narrowest{};
    std::vector<Step> steps = FreePointerInTheField();
    steps = Then(steps, {Do([&, this](CPictureApplication&)
                            {
                                started = {Chat()->GetWidth(), Chat()->GetHeight()};
                                hands.Drag(Grip(), {Grip().x + 900, Grip().y - 700});
                            }),
                         Until([](CPictureApplication&) { return Chat()->GetWidth() > 400; }), Frames(2),
                         Do([&, this](CPictureApplication&)
                            {
                                widest = {Chat()->GetWidth(), Chat()->GetHeight()};
                                widestStored = StoredSize();
                                hands.Drag(Grip(), {Grip().x - 900, Grip().y + 700});
                            }),
                         Until([](CPictureApplication&) { return Chat()->GetHeight() < 384; }), Frames(2),
                         Do([&](CPictureApplication&) { narrowest = {Chat()->GetWidth(), Chat()->GetHeight()}; })});
    const int result = Play(steps, done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_EQ(started.cx, 400);
    EXPECT_EQ(started.cy, 200);
    // Two thirds of the screen's width, half its height; then the least size.
    EXPECT_EQ(widest.cx, kChatBarScreenWidth * 2 / 3);
    EXPECT_EQ(widest.cy, kChatBarScreenHeight / 2);
    EXPECT_EQ(widestStored.cx, widest.cx);
    EXPECT_EQ(widestStored.cy, widest.cy);
    EXPECT_EQ(narrowest.cx, 253);
    EXPECT_EQ(narrowest.cy, 120);
}

TEST_F(ChatBarWholeClient, TheBarsButtonsAndTheWhisperHeaderAnswerThePointer)
{
    constexpr int H = kChatBarScreenHeight;
    const RECT indicator{24, H - 18, 24 + 18, H - 18 + 16};
    const RECT hideButton{328, H - 20, 328 + 14, H - 20 + 19};
    const RECT header{kChatBarScreenWidth - 304, 2, kChatBarScreenWidth - 304 + 160, 2 + 21};
    const RECT whisperBar{kChatBarScreenWidth - 304, 21, kChatBarScreenWidth - 304 + 160, 21 + 19};
    size_t done = 0;
    FRAME_PICTURE plain, toggled, pointed, expanded, collapsed;
    DWORD conversionOpen = 0, conversionClosed = 1;
    std::string warTip, tipElsewhere = "?";
    std::vector<Step> steps = FreePointerInTheField();
    steps = Then(steps, SnapInto(plain));
    // With the chat line open the window's input context is attached, and the click on the
    // input-method area switches its conversion too.
    steps = Then(steps, {Do([this](CPictureApplication&) { hands.Press("Return"); }),
                         Until([](CPictureApplication&) { return Chat()->IsInputOpen() != 0; }),
                         Do([this](CPictureApplication&) { hands.Click({30, H - 10}); }), Frames(3)});
    steps = Then(steps, SnapInto(toggled));
    steps = Then(steps, {Do([&, this](CPictureApplication&)
                            {
                                conversionOpen = Conversion();
                                hands.Click({30, H - 10});
                            }),
                         Frames(3),
                         Do([&, this](CPictureApplication&)
                            {
                                conversionClosed = Conversion();
                                hands.Press("Escape");
                                // Over the war tab, then over the show/hide button.
                                hands.MoveTo({3 + 37 * 2 + 10, H - 30});
                            }),
                         Frames(2),
                         Do([&, this](CPictureApplication&)
                            {
                                warTip = g_pGameMain->GetToolTipText();
                                hands.MoveTo({335, H - 10});
                            }),
                         Frames(2),
                         Do([&](CPictureApplication&) { tipElsewhere = g_pGameMain->GetToolTipText(); })});
    steps = Then(steps, SnapInto(pointed));
    steps = Then(steps,
                 {Do([this](CPictureApplication&)
                     {
                         // Birch whispers: sender, receiver, a zero byte, the text's length and the text.
                         orv::ByteWriter whisper;
                         whisper.write(T_IC_CHAT_PTOP).writeFixedString("Birch", 20).writeFixedString("pilot", 20);
                         whisper.write(uint8_t{0}).write(uint8_t{3}).writeFixedString("hi", 3);
                         server->SendPacket(ServerChannel::IM, whisper.bytes());
                         hands.MoveTo({600, 300});
                     }),
                  Until([](CPictureApplication&) { return Chat()->GetWhisperCount() == 1; }), Frames(2)});
    steps = Then(steps, SnapInto(expanded));
    steps = Then(steps, {Do([this](CPictureApplication&) { hands.Click({kChatBarScreenWidth - 250, 10}); }),
                         Until([](CPictureApplication&) { return !Chat()->IsWhisperListExpanded(); }), Frames(2)});
    steps = Then(steps, SnapInto(collapsed));
    const int result = Play(steps, done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    // The indicator: "lang_2" (letters) at the start, "lang_5" (native input) after the click,
    // which also asks the window's input context for native conversion; the second click undoes it.
    EXPECT_GT(ColourShare(plain, indicator, 0x604050), 0.5);
    EXPECT_GT(ColourShare(toggled, indicator, 0x30A050), 0.5);
    EXPECT_EQ(conversionOpen, (IME_CMODE_NATIVE << 8) | IME_SMODE_PHRASEPREDICT);
    EXPECT_EQ(conversionClosed, 0u);
    EXPECT_EQ(warTip, "战争信息");
    EXPECT_EQ(tipElsewhere, "") << "the tab's tooltip goes with the pointer";
    // The show/hide button of a shown history: "c_hsbtn10", pointed at "c_hsbtn11".
    EXPECT_GT(ColourShare(plain, hideButton, 0x506040), 0.5);
    EXPECT_GT(ColourShare(pointed, hideButton, 0x607050), 0.5);
    // The header of an expanded list ("wispbar10") with the new whisper's bar below it; collapsed
    // and pointed at ("wispbar01") without the bar.
    EXPECT_GT(ColourShare(expanded, header, 0x2A5440), 0.5);
    EXPECT_GT(ColourShare(expanded, whisperBar, 0x3A5878), 0.2);
    EXPECT_GT(ColourShare(collapsed, header, 0x3A5474), 0.5);
    EXPECT_LT(ColourShare(collapsed, whisperBar, 0x3A5878), 0.05);
}

// The sample art's captions as a player reads them: the select screen's buttons and fields, a
// message box's buttons and the character window's title, tabs and fields carry words, light
// glyphs on their darker faces, and a button's words change with its state under the pointer.
#include "app/WholeClientFixture.h"

#include "faces/CharacterWindows.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/MessageBoxes.h"
#include "interface/MessageBox.h"
#include "world/MyGear.h"
#include "world/MyGearInput.h"

#include "support/GlScene.h"
#include "uiartwriter/UiArt.h"

namespace
{
constexpr int kCaptionsStopQuestionBox = 83;

// Glyph pixels: light in every channel, where every face and panel of the art is darker.
int GlyphPixels(const FRAME_PICTURE& picture, RECT rect)
{
    int light = 0;
    for (LONG y = rect.top; y < rect.bottom; ++y)
        for (LONG x = rect.left; x < rect.right; ++x)
        {
            const uint32_t c = picture.At(x, y);
            light += ((c >> 16) & 0xFF) > 0xA0 && ((c >> 8) & 0xFF) > 0xA0 && (c & 0xFF) > 0xA0;
        }
    return light;
}

// The columns of the rectangle that hold glyph pixels: the width of the words in it.
int GlyphColumns(const FRAME_PICTURE& picture, RECT rect)
{
    int columns = 0;
    for (LONG x = rect.left; x < rect.right; ++x)
        columns += GlyphPixels(picture, {x, rect.top, x + 1, rect.bottom}) > 0;
    return columns;
}

// Words on a face: glyph pixels, yet most of the area is the face.
void ExpectCaption(const FRAME_PICTURE& picture, RECT rect, const char* what)
{
    const int light = GlyphPixels(picture, rect), area = (rect.right - rect.left) * (rect.bottom - rect.top);
    EXPECT_GT(light, 12) << what << ": words";
    EXPECT_LT(light, area / 2) << what << ": on a face";
}

// The OK and cancel buttons of the open box of that type; empty rectangles while none is open.
std::pair<RECT, RECT> BoxButtons(int type)
{
    IMessageBoxes* boxes = faces::Hud() ? faces::Hud()->MessageBoxes() : nullptr;
    RECT ok{}, cancel{};
    if (boxes && boxes->HasBox(type))
        boxes->ForEachBox(type,
                          [&](CMessageBox& box)
                          {
                              const LONG cx = box.m_nX + box.m_nWidth / 2, top = box.m_nY + box.m_nHeight - 35;
                              ok = {cx - 41, top, cx - 41 + 36, top + 16};
                              cancel = {cx + 5, top, cx + 5 + 36, top + 16};
                          });
    return {ok, cancel};
}

bool CharacterWindowShown()
{
    ICharacterInfoWindow* window = faces::Window<&ICharacterWindows::CharacterInfoWindow>();
    return window && window->IsShown();
}

POINT Middle(RECT rect)
{
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}
} // namespace

TEST_F(WholeClient, CaptionsOfTheSelectScreenAMessageBoxAndTheCharacterWindowReadOnScreen)
{
    // The pilot panel at (W/2 - 375, H - 148) on a 1024 x 768 screen: its five buttons, the stat
    // caption left of the attack value, the energy gauge's caption.
    const RECT newPilot{749, 678, 803, 701}, quit{803, 701, 857, 724}, start{685, 682, 737, 718},
        options{749, 701, 803, 724}, remove{803, 678, 857, 701}, attack{374, 685, 402, 700}, energy{490, 676, 520, 691};
    // The character window, centred: its title bar, the lit status tab, the attack field's caption.
    const POINT window{(1024 - 512) / 2, (768 - 590) / 2};
    const RECT title{window.x + 200, window.y + 2, window.x + 312, window.y + 19},
        statusTab{window.x + 24, window.y + 155, window.x + 104, window.y + 178},
        attackField{window.x + 176, window.y + 196, window.x + 206, window.y + 211},
        lastRow{window.x + 36, window.y + 558, window.x + 100, window.y + 574};
    // The select screen's attack value, right of its caption.
    const RECT attackValue{402, 683, 470, 702};

    size_t done = 0;
    FRAME_PICTURE selectScreen, pointed, pressed, box, boxPointed, character;
    RECT ok{}, cancel{};
    const auto snap = [&](FRAME_PICTURE& into) {
        return std::vector<Step>{Do([&](CPictureApplication&) { SnapNextFrame(); }),
                                 Until([&](CPictureApplication&) { return Snapped(); }),
                                 Do([&](CPictureApplication&) { into = Snap(); })};
    };
    std::vector<Step> steps = {Until([&](CPictureApplication& app) { return SelectScreenShowsPilot(app); }),
                               Do([&](CPictureApplication&) { FreezeGameTime(); }), Frames(2)};
    const auto add = [&](std::vector<Step> more) { steps.insert(steps.end(), more.begin(), more.end()); };
    add(snap(selectScreen));
    add({Do([&](CPictureApplication&) { hands.MoveTo(Middle(start)); }), Frames(2)});
    add(snap(pointed));
    add({Do([&](CPictureApplication&) { hands.HoldButton(Middle(start)); }), Frames(2)});
    add(snap(pressed));
    // Let go on the button: the pilot starts.
    add({Do([&](CPictureApplication&) { hands.ReleaseButton(Middle(start)); }),
         // The field's fade-in over, so that the box is drawn at full light.
         Until([&](CPictureApplication& app) { return FieldSettled(app) && app.GetScreenFadeAlpha() <= 0.0f; }),
         Do([&](CPictureApplication&) { hands.Press("B"); }),
         Until([&](CPictureApplication&) { return BoxButtons(kCaptionsStopQuestionBox).first.right > 0; }),
         Do([&](CPictureApplication&) { std::tie(ok, cancel) = BoxButtons(kCaptionsStopQuestionBox); }), Frames(2)});
    add(snap(box));
    add({Do([&](CPictureApplication&) { hands.MoveTo(Middle(ok)); }), Frames(2)});
    add(snap(boxPointed));
    add({Do([&](CPictureApplication&) { hands.Click(Middle(ok)); }),
         Until([&](CPictureApplication&) { return g_pMyGear->Input().IsSteeringSuspended() != 0; }),
         // Away from the window, so that no hover lights anything in it.
         Do(
             [&](CPictureApplication&)
             {
                 hands.MoveTo({1010, 600});
                 hands.Press("V");
             }),
         // Shown once the right panel has slid open: a few frames at 100 pixels a frame.
         Until([&](CPictureApplication&) { return CharacterWindowShown(); }), Frames(12)});
    add(snap(character));
    const int result = Play(std::move(steps), done);
    ASSERT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);

    // The select screen: every button's words in its normal look (painted on the panel), the
    // fields' captions; the start button's words lit under the pointer, then pressed.
    for (const auto& [rect, what] : {std::pair{newPilot, "new pilot"}, {quit, "quit"}, {start, "start"},
                                     {options, "options"}, {remove, "delete"}, {attack, "attack caption"},
                                     {energy, "energy caption"}})
        ExpectCaption(selectScreen, rect, what);
    ExpectCaption(pointed, start, "start pointed at");
    ExpectCaption(pressed, start, "start pressed");
    EXPECT_GT(ChangedShare(selectScreen, pointed, start), 0.3) << "pointing at start lights it";
    EXPECT_GT(ChangedShare(pointed, pressed, start), 0.3) << "pressing start sinks it";
    EXPECT_LT(ChangedShare(selectScreen, pointed, options), 0.05) << "the other buttons stay as they were";

    // The stop question's buttons, the confirm one lit under the pointer.
    ASSERT_GT(ok.right, 0);
    ExpectCaption(box, ok, "OK");
    ExpectCaption(box, cancel, "cancel");
    ExpectCaption(boxPointed, ok, "OK pointed at");
    EXPECT_GT(ChangedShare(box, boxPointed, ok), 0.3) << "pointing at OK lights it";

    // The gauge panel's numbers read on their bars: the fuel's "400/400" on its bar, the SP value
    // and maximum in the well beside the SP strip.
    ExpectCaption(character, {22, 4, 80, 16}, "fuel on its bar");
    ExpectCaption(character, {128, 49, 176, 76}, "SP read-out");

    // The character window, down to its last row, whose words lie on the page: the page goes on
    // below them.
    ExpectCaption(character, title, "title");
    ExpectCaption(character, statusTab, "status tab");
    ExpectCaption(character, attackField, "attack field");
    ExpectCaption(character, lastRow, "cumulative war points, the last row");
    for (const LONG x : {window.x + 40L, window.x + 200L, window.x + 480L})
        EXPECT_TRUE(orv::test::RgbNear(character.At(x, window.y + 578), uiart::CHARACTER_ART_STATUS_PAGE, 8))
            << "the page below the last row at x " << x;

    // The pilot's stats read on the select screen: the level-12 pilot's attack has two digits.
    EXPECT_GE(GlyphColumns(selectScreen, attackValue), 10) << "the attack value";
}

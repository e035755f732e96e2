// The guide who greets players without a pilot, the gear-type captions of the creation screen and
// the wait mark of a pending request.
#include "windows/select/CharacterSelectWindow.h"

#include "faces/WindowServices.h"
#include "faces/EngineServices.h"
#include "faces/GameState.h"
#include "core/ColorText.h"
#include "ui/BlinkColor.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"
#include "windows/select/SelectWindowCommon.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr const char* kGreeting =
    "你好? 欢迎来到\\yOrvonline\\y. 我将帮助你完成佣兵任务,我叫\\yzu \\y. 完成任务过程中,如果有什么困难之处尽管来找我."
    "那现在开始选择战机吧? 选画面右下的\\y新建\\y按钮选择合适的战机";
// The balloon starts at screen width - 387 and the text at - 379, so 8 + 334 + 8 fills its 350
// pixels. A change to the balloon width or the text offset has to be matched here.
constexpr int kGuideGreetingWidth = 334;
constexpr int kGreetingLineStep = 20;
constexpr DWORD kGreetingColour = 0xFFFFFF;
constexpr const char* kGreetingCue = "op_sel_start";
// The voice clips of the gear types in this window's numbering: B, I, M, A.
constexpr const char* kGearTypeCues[4] = {"op_sel_b", "op_sel_i", "op_sel_m", "op_sel_a"};
// The creation carousel shows B, M, A, I.
constexpr int kCarouselGearType[4] = {0, 2, 3, 1};
// One wipe takes 30 steps of at least 0.023 s, about 0.69 s; changing a caption needs two, one out
// and one in.
constexpr int kWipeSteps = 30;
constexpr float kWipeStepSeconds = 0.023f;
constexpr float kGuideFadeSeconds = 2.0f;

// The scale is set on every draw because one image can be drawn twice with different scales, as
// balloon piece 7 is. A null image is skipped.
void DrawGuideImage(CUIImage* image, float x, float y, float scaleX = 1.0f, float scaleY = 1.0f)
{
    if (!image) return;
    image->Move(x, y);
    image->SetScale(scaleX, scaleY);
    image->Render();
}
} // namespace

// Wraps the greeting once into m_GreetingLines, so RenderGreetingText only has to draw finished
// lines. Without a font the list stays empty.
void CCharacterSelectWindow::BuildGreetingLines()
{
    m_GreetingLines.clear();
    if (!m_pFont) return;
    CTextureFont& font = *m_pFont;
    WrapColoredText(
        kGreeting, kGuideGreetingWidth, m_GreetingLines,
        [&font](std::string_view text)
        {
            SIZE size{};
            // The extent call takes a C string, while a string_view need not end in a null, hence
            // the copy.
            const std::string line(text);
            font.GetTextExtent(&size, line.c_str());
            return static_cast<int>(size.cx);
        },
        0);
}

// The balloon and greeting belong to the select state alone; the portrait is drawn in whatever
// state is passed, tinted with the colour UpdateGuideFade last computed.
void CCharacterSelectWindow::RenderGuide(int state)
{
    if (state == GAME_STATE_SELECT)
    {
        RenderBalloon(SelectScreenWidth() - 387, SelectScreenHeight() - 647, 350, 150, 112);
        RenderGreetingText();
    }
    if (m_pGuidePortrait)
    {
        m_pGuidePortrait->SetColor(m_dwGuideColour);
        DrawGuideImage(m_pGuidePortrait.get(), static_cast<float>(SelectScreenWidth() - 255),
                       static_cast<float>(SelectScreenHeight() - 481));
    }
}

// Builds the balloon from a 3 by 3 set of pieces plus a tail piece (9) let into the bottom edge.
// The scale passed equals the wanted length, so stretched pieces must be one pixel long in that
// direction for the seams to meet. With width 350, height 150 and tail 112, the sides run from y +
// 6 to y + 144, and the tail sits at x + 120.
void CCharacterSelectWindow::RenderBalloon(int x, int y, int width, int height, int tail)
{
    const auto fx = [](int v) { return static_cast<float>(v); };
    DrawGuideImage(m_pBalloon[0].get(), fx(x), fx(y));
    DrawGuideImage(m_pBalloon[1].get(), fx(x + 8), fx(y), fx(width - 8), 1.0f);
    DrawGuideImage(m_pBalloon[2].get(), fx(x + width), fx(y));
    DrawGuideImage(m_pBalloon[3].get(), fx(x), fx(y + 6), 1.0f, fx(height - 12));
    DrawGuideImage(m_pBalloon[4].get(), fx(x + 8), fx(y + 6), fx(width - 8), fx(height - 12));
    DrawGuideImage(m_pBalloon[5].get(), fx(x + width), fx(y + 6), 1.0f, fx(height - 12));
    const int bottom = y + height - 6;
    DrawGuideImage(m_pBalloon[6].get(), fx(x), fx(bottom));
    DrawGuideImage(m_pBalloon[7].get(), fx(x + 8), fx(bottom), fx(tail), 1.0f);
    DrawGuideImage(m_pBalloon[9].get(), fx(x + tail + 8), fx(bottom));
    // The second bottom strip starts where the tail ends and stops at x + width: for tail 112 and
    // width 350 it is 230 - tailWidth long. A missing tail image counts as width 0, so the strip
    // closes the gap.
    const int tailWidth = m_pBalloon[9] ? m_pBalloon[9]->GetImgWidth() : 0;
    DrawGuideImage(m_pBalloon[7].get(), fx(x + tailWidth + tail + 8), fx(bottom),
                   fx(width - tailWidth - tail - 8), 1.0f);
    DrawGuideImage(m_pBalloon[8].get(), fx(x + width), fx(bottom));
}

void CCharacterSelectWindow::RenderGreetingText()
{
    if (m_pFont)
    {
        const float x = static_cast<float>(SelectScreenWidth() - 379);
        float y = static_cast<float>(SelectScreenHeight() - 639);
        for (const std::string& line : m_GreetingLines)
        {
            m_pFont->DrawText(x, y, kGreetingColour, line.c_str());
            y += kGreetingLineStep;
        }
    }
    // The flag is set before queueing, so the voice is queued once although this runs on every
    // frame. It does not depend on the font.
    if (!m_bGreetingCued)
    {
        m_bGreetingCued = 1;
        AppQueueVoice(kGreetingCue, nullptr);
    }
}

// Steps the portrait's colour through an optional delay, then the fade. In the select state the
// guide is opaque and the timers stand still, so an active fade goes on only after that state is
// left.
void CCharacterSelectWindow::UpdateGuideFade(int state)
{
    if (state == GAME_STATE_SELECT)
    {
        m_dwGuideColour = 0xFFFFFFFF;
        return;
    }
    if (!m_bGuideFadeActive) return;
    const float elapsed = GetAppFrameElapsedTime();
    if (m_fGuideDelay > 0.0f)
    {
        m_fGuideDelay -= elapsed;
        if (m_fGuideDelay > 0.0f) return;
    }
    m_fGuideRemaining -= elapsed;
    if (m_fGuideRemaining >= 0.0f)
    {
        // The fade needs no game main: before the first game start there is none.
        m_dwGuideColour = BlinkColor(m_fGuideRemaining, 3, m_fGuideDuration, 0.0f);
        return;
    }
    // The fade ends fully opaque, and both durations are set up for the next run that
    // ResetGuideFade starts.
    m_dwGuideColour = 0xFFFFFFFF;
    m_fGuideDuration = m_fGuideRemaining = kGuideFadeSeconds;
    m_bGuideFadeActive = 0;
}

void CCharacterSelectWindow::ResetGuideFade()
{
    // The delay stays spent: only the first visit of the creation screen waits for the guide.
    m_fGuideRemaining = kGuideFadeSeconds;
    // Alpha zero keeps the portrait invisible until UpdateGuideFade computes the first fade
    // colour.
    m_dwGuideColour = 0;
    m_bGuideFadeActive = 1;
}

// Phase 0 wipes the settled caption out (counter 30 to 0), phase 1 wipes the new one in (0 to 30),
// and phase 2 is rest. Carousel index 1, for example, means type 2 through kCarouselGearType.
void CCharacterSelectWindow::UpdateGearTypeCaption(int carouselIndex)
{
    if (carouselIndex < 0 || carouselIndex > 3) return;
    const int type = kCarouselGearType[carouselIndex];
    // The cue follows the carousel and not the wipe: it is queued at once on a change, and once
    // per change.
    if (type != m_nCuedGearType)
    {
        m_nCuedGearType = type;
        AppQueueVoice(kGearTypeCues[type], nullptr);
    }
    if (type == m_nSettledGearType)
    {
        m_nWipeCounter = kWipeSteps;
        return;
    }
    // Updated on each call, so turning the carousel further during a wipe changes the target
    // without restarting the wipe.
    m_nShownGearType = type;
    if (m_nWipePhase == 2)
    {
        m_nWipePhase = 0;
        m_fWipeTimer = kWipeStepSeconds;
    }
    m_fWipeTimer -= GetAppFrameElapsedTime();
    if (m_fWipeTimer >= 0.0f) return;
    // One step a frame at most: the wipe runs no faster on a slow frame.
    m_fWipeTimer = kWipeStepSeconds;
    if (m_nWipePhase == 0)
    {
        if (--m_nWipeCounter <= 0)
        {
            m_nWipeCounter = 0;
            m_nWipePhase = 1;
        }
    }
    else if (++m_nWipeCounter >= kWipeSteps)
    {
        m_nWipeCounter = kWipeSteps;
        m_nSettledGearType = type;
        m_nWipePhase = 2;
    }
}

void CCharacterSelectWindow::RenderGearTypeCaption()
{
    const int type = m_nWipePhase == 1 ? m_nShownGearType : m_nSettledGearType;
    if (type < 0 || type > 3) return;
    CUIImage* caption = m_pGearCaptions[type].get();
    if (!caption) return;
    caption->Move(0.0f, static_cast<float>(SelectScreenHeight() / 2 - 40));
    const int width = caption->GetImgWidth();
    const int height = caption->GetImgHeight();
    // The counter says how much of the right-hand part is visible. For a width of 300 each step is
    // 10 pixels: counter 30 gives left 0 and the whole image, 15 gives 150, and 0 gives 300, an
    // empty rectangle.
    const int left = std::max(0, width - (width / kWipeSteps) * m_nWipeCounter);
    caption->SetRect(left, 0, width, height);
    caption->Render();
}

void CCharacterSelectWindow::RenderWaitMark(float phase)
{
    if (phase < 0.0f) return;
    const float x = static_cast<float>((SelectScreenWidth() - 255) / 2);
    const float y = static_cast<float>((SelectScreenHeight() - 35) / 2);
    // Alpha rises and falls as a triangle: phase 0.25 gives 127, 0.5 gives 255, 0.75 gives 127
    // again. Beyond phase 1 the value turns negative, and the clamp below keeps it from spilling
    // into a wrong alpha byte.
    const int alpha = phase <= 0.5f ? static_cast<int>(phase * 510.0f) : static_cast<int>((2.0f - 2.0f * phase) * 255.0f);
    if (m_pWaitMarkBack)
    {
        m_pWaitMarkBack->Move(x, y);
        m_pWaitMarkBack->Render();
    }
    if (m_pWaitMarkPulse)
    {
        m_pWaitMarkPulse->Move(x, y);
        m_pWaitMarkPulse->SetColor((static_cast<D3DCOLOR>(std::clamp(alpha, 0, 255)) << 24) | 0xFFFFFF);
        m_pWaitMarkPulse->Render();
    }
}

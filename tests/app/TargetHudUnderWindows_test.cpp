// The windows a pilot opens in flight lie over the target HUD: with the pointer freed from the
// steering, the reticle at the screen's middle is drawn, V, F7 and F9 each open their window over
// it, and once Escape has closed the window the reticle shows again. The whole client on GL, driven
// through SDL's event queue, game time frozen.
#include "app/WholeClientFixture.h"

#include "faces/CharacterWindows.h"
#include "faces/CityWindows.h"
#include "faces/SocialWindows.h"
#include "faces/Window.h"
#include "windows/hud/GameMain.h"

#include <array>
#include <cstdlib>

namespace
{
// The sample art's reticles (tools/uiartwriter/TargetHudArt.cpp): 90 pixels square at 1024 wide,
// a corner of 22-pixel arms 3 thick, green while nothing is in range in it, red when it is.
constexpr uint32_t kReticleColours[] = {0x40E040, 0xF04040};
constexpr int kReticleLeft = 512 - 45, kReticleTop = 384 - 45, kReticleSize = 90;

// A point on each arm of the four corners.
std::array<POINT, 8> ReticleArms()
{
    const int far = kReticleSize - 2, along = 12;
    return {POINT{kReticleLeft + 1, kReticleTop + along},
            {kReticleLeft + along, kReticleTop + 1},
            {kReticleLeft + far, kReticleTop + along},
            {kReticleLeft + kReticleSize - along, kReticleTop + 1},
            {kReticleLeft + 1, kReticleTop + far - along},
            {kReticleLeft + along, kReticleTop + far},
            {kReticleLeft + far, kReticleTop + far - along},
            {kReticleLeft + kReticleSize - along, kReticleTop + far}};
}

bool ReticleColoured(uint32_t pixel)
{
    for (uint32_t rgb : kReticleColours)
    {
        bool near = true;
        for (int shift = 0; shift < 24; shift += 8)
            near = near && std::abs(int((pixel >> shift) & 0xFF) - int((rgb >> shift) & 0xFF)) <= 12;
        if (near) return true;
    }
    return false;
}

// How many of the reticle's arm points show its colour.
int ReticlePointsShown(const FRAME_PICTURE& picture)
{
    int shown = 0;
    if (picture.Empty()) return shown;
    for (const POINT& at : ReticleArms()) shown += ReticleColoured(picture.At(at.x, at.y)) ? 1 : 0;
    return shown;
}

bool SidePanelsSettled()
{
    return g_pGameMain && !g_pGameMain->GetLeftPanel().bSliding && !g_pGameMain->GetRightPanel().bSliding;
}

struct OVER_RETICLE_WINDOW
{
    const char* key;
    std::function<IWindow*()> window;
};

bool WindowShown(const OVER_RETICLE_WINDOW& row)
{
    const IWindow* window = row.window();
    return window && window->IsShown();
}
} // namespace

class WindowsOverTargetHud : public WholeClient
{
};

TEST_F(WindowsOverTargetHud, VF7AndF9OpenTheirWindowsOverTheReticle)
{
    const OVER_RETICLE_WINDOW rows[] = {
        {"V", [] { return static_cast<IWindow*>(faces::Window<&ICharacterWindows::CharacterInfoWindow>()); }},
        {"F7", [] { return static_cast<IWindow*>(faces::Window<&ISocialWindows::CommunityWindow>()); }},
        {"F9", [] { return static_cast<IWindow*>(faces::Window<&ICityWindows::OptionWindow>()); }},
    };
    FRAME_PICTURE before;
    std::array<FRAME_PICTURE, std::size(rows)> open, closed;
    std::vector<Step> steps = EnterFieldWithFreePointer();
    // The pointer goes aside, off the reticle; the field's fade-in ends.
    Append(steps,
           {Do(
                [this](CPictureApplication&) {
                    hands.MoveTo({60, 200});
                }),
            Until([](CPictureApplication& app) { return app.GetScreenFadeAlpha() <= 0.0f; }), Frames(2)});
    Append(steps, SnapInto(before));
    for (size_t i = 0; i < std::size(rows); ++i)
    {
        const OVER_RETICLE_WINDOW& row = rows[i];
        Append(steps,
               {Do([this, &row](CPictureApplication&) { hands.Press(row.key); }),
                Until([&row](CPictureApplication&) { return WindowShown(row) && SidePanelsSettled(); }),
                Frames(2)});
        Append(steps, SnapInto(open[i]));
        Append(steps,
               {Do([this](CPictureApplication&) { hands.Press("Escape"); }),
                Until([&row](CPictureApplication&) { return !WindowShown(row) && SidePanelsSettled(); }),
                Frames(2)});
        Append(steps, SnapInto(closed[i]));
    }
    size_t done = 0;
    const int result = Play(std::move(steps), done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    ASSERT_EQ(ReticlePointsShown(before), 8) << "the reticle before any window opens";
    for (size_t i = 0; i < std::size(rows); ++i)
    {
        EXPECT_EQ(ReticlePointsShown(open[i]), 0) << rows[i].key << " opens its window over the reticle";
        EXPECT_EQ(ReticlePointsShown(closed[i]), 8)
            << "the reticle once " << rows[i].key << " closed its window";
    }
}

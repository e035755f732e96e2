#pragma once
// What the tutorial's sources share: the services they call and the images of the screens.

#include "platform/D3DTypes.h"
#include "windows/WindowHost.h"
#include "windows/tutorial/Tutorial.h"

#include <cstdint>
#include <memory>

class CUIImage;

namespace tutorial
{
// The operator guide's page (0 hides it); page 4 shows the text.
void ShowGuidePage(int on, int page, const char* text);
void PlayEffectSound(int number, const D3DVECTOR& at);
using windowhost::ScreenHeight;
using windowhost::ScreenWidth;
// The own craft's position, or the origin without one.
D3DVECTOR CraftPosition();
} // namespace tutorial

// The screens' pictures, each present only when "tutorial.tex" has its entry.
struct CTutorial::TUTORIAL_IMAGES
{
    static constexpr int kStepImages = 23; // the steps of lessons 1 to 10
    std::unique_ptr<CUIImage> main, chart, character, complete, selected;
    std::unique_ptr<CUIImage> start[4], end[4];
    std::unique_ptr<CUIImage> pausePanel;
    std::unique_ptr<CUIImage> pauseRows[4][4];
    std::unique_ptr<CUIImage> diagram, leftButton, rightButton, mouseMove, space, shift, letter;
    std::unique_ptr<CUIImage> instruction[kStepImages], success[kStepImages];
    std::unique_ptr<CUIImage> sp, booster, standardWeapon, specialWeapon, bullets1, heat1, bullets2, heat2;
    std::unique_ptr<CUIImage> helpTicker;
    std::unique_ptr<CUIImage> digits[10], point;
    std::unique_ptr<CUIImage> ok, fail;
};

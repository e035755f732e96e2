// The FAQ in the running client: its menu-bar button opens it in the city, a click on its search
// box takes the keyboard and the input method's lines are drawn above the box; Escape closes it
// for the game main as well, so the city's input walk no longer offers it anything.
#include "windows/city/SampleCityRun.h"

#include "ui/ImeContext.h"
#include "ui/TextureFont.h"
#include "windows/GameMainFace.h"
#include "windows/city/FaqWindow.h"

#include <string>

namespace
{
CFaqWindow* Faq()
{
    return dynamic_cast<CFaqWindow*>(faces::Window<&ICityWindows::FaqWindow>());
}
} // namespace

TEST_F(SampleCityRun, TheFaqDrawsTheInputMethodOverItsBoxAndEscapeClosesItForTheGameMain)
{
    POINT drawnAt{-1, -1}, origin{-2, -2};
    std::string first, search;
    bool shownAfter = true, mainShownAfter = true;
    std::vector<Step> flow = StartInCity();
    // The FAQ button, 30 x 18 at (W - 287, H - 35) beside the menu bar.
    Append(flow, {Do([this](CPictureApplication&) { hands.Click({screenWidth - 272, screenHeight - 26}); }),
                  Until([](CPictureApplication&) { return Faq() && Faq()->IsShown(); }), Frames(2),
                  Do([this](CPictureApplication&) { hands.Click({Faq()->GetX() + 100, Faq()->GetY() + 140}); }),
                  Frames(2),
                  Do(
                      [this](CPictureApplication&)
                      {
                          g_ImeContext.m_Candidates = {"甲", "乙"};
                          hands.Type("a");
                      }),
                  Frames(3),
                  Do(
                      [&](CPictureApplication& app)
                      {
                          origin = {Faq()->GetX() + 28, Faq()->GetY() + 117 - 3};
                          search = Faq()->GetSearchText();
                          if (CTextureFont* font = app.GetImeFont(0))
                          {
                              first = font->GetText();
                              drawnAt = {static_cast<LONG>(font->GetLastX()), static_cast<LONG>(font->GetLastY())};
                          }
                          g_ImeContext.m_Candidates.clear();
                          hands.Press("Escape");
                      }),
                  Frames(2),
                  Do(
                      [&](CPictureApplication&)
                      {
                          shownAfter = Faq()->IsShown() != FALSE;
                          mainShownAfter = g_pGameMainFace && g_pGameMainFace->IsFaqShown();
                      })});
    size_t done = 0;
    const int result = Play(std::move(flow), done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_EQ(search, "a");
    EXPECT_EQ(first, "1. 甲");
    EXPECT_EQ(drawnAt.x, origin.x);
    EXPECT_EQ(drawnAt.y, origin.y);
    EXPECT_FALSE(shownAfter);
    EXPECT_FALSE(mainShownAfter) << "the game main's flag goes down with the window's";
}

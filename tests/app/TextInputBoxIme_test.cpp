// A text-input box in the running client: once the player types into it, the input method's
// numbered candidate lines and the chosen language's name are drawn at the box's text origin.
#include "app/WholeClientFixture.h"

#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/MessageBoxes.h"
#include "interface/MessageBox.h"
#include "ui/ImeContext.h"
#include "ui/TextureFont.h"

#include <string>

namespace
{
constexpr int kDuelNameBox = 42;

CMessageBox* OpenBox(int type)
{
    IMessageBoxes* boxes = faces::Hud() ? faces::Hud()->MessageBoxes() : nullptr;
    CMessageBox* found = nullptr;
    if (boxes && boxes->HasBox(type)) boxes->ForEachBox(type, [&](CMessageBox& box) { found = &box; });
    return found;
}
constexpr int kLanguageNameFont = 11;
} // namespace

// The desktop input method draws its own candidate window here; the list is filled as the
// client's input method context would have it, to see where the box draws it.
TEST_F(WholeClient, ATextInputBoxDrawsTheInputMethodsLinesOnceTheKeyboardIsItsOwn)
{
    size_t done = 0;
    std::string before, first, language;
    POINT drawnAt{-1, -1}, origin{-1, -1};
    const std::string languageName = "拼音";
    const int result = Play(
        {Until([&](CPictureApplication& app) { return SelectScreenShowsPilot(app); }),
         Do([&](CPictureApplication&) { hands.DoubleClick({512, 384}); }),
         Until([&](CPictureApplication& app) { return FieldSettled(app); }),
         Do([&](CPictureApplication&)
            {
                FreezeGameTime();
                hands.Press("F3");
            }),
         Until([&](CPictureApplication&) { return OpenBox(kDuelNameBox) != nullptr; }),
         Frames(2),
         Do([&](CPictureApplication& app)
            {
                g_ImeContext.m_Candidates = {"甲", "乙"};
                before = app.GetImeFont(0) ? app.GetImeFont(0)->GetText() : "";
                hands.Type("a");
            }),
         Frames(3),
         Do([&](CPictureApplication& app)
            {
                const CMessageBox* box = OpenBox(kDuelNameBox);
                if (box) origin = {box->m_nX + 20, box->m_nY + 24 - 3};
                if (CTextureFont* font = app.GetImeFont(0))
                {
                    first = font->GetText();
                    drawnAt = {static_cast<LONG>(font->GetLastX()), static_cast<LONG>(font->GetLastY())};
                }
                app.SetImeLanguageName(languageName.c_str(), static_cast<int>(languageName.size()));
            }),
         Frames(2),
         Do([&](CPictureApplication& app)
            {
                if (CTextureFont* font = app.GetImeFont(kLanguageNameFont)) language = font->GetText();
                g_ImeContext.m_Candidates.clear();
                hands.Press("Escape");
            }),
         Frames(2)},
        done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_EQ(before, "") << "nothing before the box has the keyboard";
    EXPECT_EQ(first, "1. 甲");
    EXPECT_EQ(drawnAt.x, origin.x);
    EXPECT_EQ(drawnAt.y, origin.y);
    EXPECT_EQ(language, languageName);
}

// A text-input box in the running client: once the player types into it, the input method's
// numbered candidate lines and the chosen language's name are drawn at the box's text origin.
#include "app/WholeClientFixture.h"

#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/MessageBoxes.h"
#include "interface/MessageBox.h"
#include "ui/ImeContext.h"
#include "ui/TextureFont.h"
#include "windows/select/CharacterSelectWindow.h"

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

// The OK button of the select screen's delete prompt; {-1, -1} while it is not open.
POINT PromptButton()
{
    const CMessageBox* box =
        g_pCharacterSelectWindow ? g_pCharacterSelectWindow->m_MessageBoxManager.FindBox(SELECT_BOX_DELETE_PROMPT) : nullptr;
    return box ? POINT{box->m_nX + box->m_nWidth / 2 - 23, box->m_nY + box->m_nHeight - 27} : POINT{-1, -1};
}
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

// A newly chosen input language is named on the select screen and on the creation screen, each at
// its own place beside the panel's buttons.
TEST_F(WholeClient, TheSelectAndCreationScreensNameANewInputLanguage)
{
    struct SHOWN
    {
        std::string name;
        POINT at{-1, -1};
    };
    const auto shownName = [](CPictureApplication& app)
    {
        SHOWN shown;
        if (CTextureFont* font = app.GetImeFont(kLanguageNameFont))
        {
            shown.name = font->GetText();
            shown.at = {static_cast<LONG>(font->GetLastX()), static_cast<LONG>(font->GetLastY())};
        }
        return shown;
    };
    const std::string onSelect = "拼音", onCreate = "五笔";
    constexpr POINT kNewPilotButton{512 + 237 + 27, 768 - 90 + 11};
    constexpr POINT kDeleteButton{512 + 291 + 27, 768 - 90 + 11};
    size_t done = 0;
    SHOWN select, create;
    const int result = Play(
        {Until([&](CPictureApplication& app) { return SelectScreenShowsPilot(app); }),
         Do([&](CPictureApplication& app) { app.SetImeLanguageName(onSelect.c_str(), int(onSelect.size())); }),
         Frames(2),
         Do([&](CPictureApplication& app)
            {
                select = shownName(app);
                // Three pilots fill the slots: one is deleted through the name prompt to make room.
                hands.Click(kDeleteButton);
            }),
         Until([](CPictureApplication&) { return PromptButton().x >= 0; }),
         Do([&](CPictureApplication&) { hands.Type(g_pCharacterSelectWindow->GetSelectedRecord().CharacterName); }),
         Frames(2),
         Do([&](CPictureApplication&) { hands.Click(PromptButton()); }),
         Until([](CPictureApplication&) { return g_pCharacterSelectWindow->CountOccupiedSlots() == 2; }),
         Do([&](CPictureApplication&) { hands.Click(kNewPilotButton); }),
         Until([&](CPictureApplication& app) { return app.GetGameState() == GAME_STATE_CREATE; }),
         Do([&](CPictureApplication& app) { app.SetImeLanguageName(onCreate.c_str(), int(onCreate.size())); }),
         Frames(2),
         Do([&](CPictureApplication& app) { create = shownName(app); })},
        done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_EQ(select.name, onSelect);
    EXPECT_EQ(select.at.x, 512 + 165);
    EXPECT_EQ(select.at.y, 768 - 127);
    EXPECT_EQ(create.name, onCreate);
    EXPECT_EQ(create.at.x, 512 + 112);
    EXPECT_EQ(create.at.y, 768 - 127);
}

// The mail page's and the reject list's text boxes as a player types into them in the running
// client: a press on the box, then letters that are also hot keys; the inventory's I must stay a
// letter of the text. On the mail's writing page a box always has the keyboard: the page opened
// without a press, a press beside the boxes, Enter and Tab leave the letters in a box.
#include "SocialWholeClient.h"

#include "faces/ItemWindows.h"
#include "ui/EditBox.h"
#include "ui/MultiLineEditBox.h"
#include "windows/hud/QuickSlotBar.h"
#include "windows/social/CommunityWindow.h"
#include "windows/social/SocialWindows.h"

#include <string>

namespace
{
// A text box: the page's tab, a press that shows the box's view, a press on the box, a press
// beside it and a key before the typing ({-1, -1} and null: none), all from the community window's
// corner, and the mail page's number of the box that takes the letters (-1: the reject list's
// name box).
struct SOCIAL_TEXT_BOX_ROW
{
    const char* name;
    int tab;
    POINT view;
    POINT box;
    POINT beside;
    const char* key;
    int focusedBox;
};

void PrintTo(const SOCIAL_TEXT_BOX_ROW& row, std::ostream* out)
{
    *out << row.name;
}

constexpr POINT kNone{-1, -1};

const SOCIAL_TEXT_BOX_ROW kSocialTextBoxRows[] = {
    {"mail_receiver", CCommunityWindow::PAGE_MAIL, {200, 65}, {190, 123}, kNone, nullptr, 0},
    {"mail_title", CCommunityWindow::PAGE_MAIL, {200, 65}, {190, 143}, kNone, nullptr, 1},
    {"mail_text", CCommunityWindow::PAGE_MAIL, {200, 65}, {120, 168}, kNone, nullptr, 2},
    // The body's last line, far below the text typed so far.
    {"mail_text_bottom", CCommunityWindow::PAGE_MAIL, {200, 65}, {300, 320}, kNone, nullptr, 2},
    {"mail_writing_page_alone", CCommunityWindow::PAGE_MAIL, {200, 65}, kNone, kNone, nullptr, 0},
    {"mail_press_beside_the_title", CCommunityWindow::PAGE_MAIL, {200, 65}, {190, 143}, {60, 250}, nullptr, 1},
    {"mail_press_beside_the_body", CCommunityWindow::PAGE_MAIL, {200, 65}, {300, 200}, {60, 250}, nullptr, 2},
    {"mail_enter_in_the_receiver", CCommunityWindow::PAGE_MAIL, {200, 65}, {190, 123}, kNone, "Return", 0},
    {"mail_tab_in_the_title", CCommunityWindow::PAGE_MAIL, {200, 65}, {190, 143}, kNone, "Tab", 1},
    {"reject_name", CCommunityWindow::PAGE_REJECTS, kNone, {365, 107}, kNone, nullptr, -1},
};

CCommunityWindow* TextBoxCommunity()
{
    return CSocialWindows::Bound() ? CSocialWindows::Bound()->GetCommunityWindow() : nullptr;
}

// The text the row's box holds.
std::string TypedBoxText(int focusedBox)
{
    CMailWindow& mail = TextBoxCommunity()->m_MailWindow;
    if (focusedBox < 0) return TextBoxCommunity()->m_RejectListWindow.GetNameText();
    const CEditBox* boxes[3] = {mail.ReceiverBox(), mail.TitleBox(), mail.TextBox()};
    return boxes[focusedBox]->GetTextBuffer();
}

int QuickSlotPage()
{
    const auto* bar = dynamic_cast<const CQuickSlotBar*>(g_pGameMain->QuickSlotBar());
    return bar ? bar->GetPage() : -1;
}
} // namespace

class SocialTextBoxesWholeClient : public SocialWholeClient,
                                   public ::testing::WithParamInterface<SOCIAL_TEXT_BOX_ROW>
{
};

TEST_P(SocialTextBoxesWholeClient, TypedLettersStayOutOfTheHotKeys)
{
    const SOCIAL_TEXT_BOX_ROW row = GetParam();
    bool inventoryAfterTyping = true;
    int pageBefore = -2, pageAfter = -3;
    std::string typed;
    const auto onWindow = [](POINT at)
    {
        const POINT corner = TextBoxCommunity()->GetPosition();
        return POINT{corner.x + at.x, corner.y + at.y};
    };
    const auto focused = [&](CPictureApplication&)
    {
        return row.focusedBox < 0 ? TextBoxCommunity()->m_RejectListWindow.IsNameFocused()
                                  : TextBoxCommunity()->m_MailWindow.GetFocusedBox() == row.focusedBox;
    };
    std::vector<Step> steps = FreePointerInTheField();
    steps = Then(steps, {Do([this](CPictureApplication&) { hands.Press("F7"); }),
                         Until([](CPictureApplication&) { return TextBoxCommunity() && TextBoxCommunity()->IsShown(); }), Frames(2),
                         Do([&](CPictureApplication&) { hands.Click(onWindow({20 + 59 * row.tab + 29, 35})); }),
                         Until([&](CPictureApplication&) { return TextBoxCommunity()->GetTab() == row.tab; }), Frames(2)});
    if (row.view.x >= 0)
        steps = Then(steps, {Do([&, this](CPictureApplication&) { hands.Click(onWindow(row.view)); }),
                             Until([](CPictureApplication&)
                                   { return TextBoxCommunity()->m_MailWindow.GetTab() == CMailWindow::TAB_WRITING; }),
                             Frames(2)});
    // Typed only once the press focused the box: a letter typed before would be a hot key.
    if (row.box.x >= 0) steps = Then(steps, {Do([&, this](CPictureApplication&) { hands.Click(onWindow(row.box)); })});
    steps = Then(steps, {Until(focused), Frames(2)});
    // A press beside the boxes comes in the middle of the typing: what was typed before stays.
    if (row.beside.x >= 0)
        steps = Then(steps, {Do([this](CPictureApplication&) { hands.Type("wing"); }), Frames(2),
                             Do([&, this](CPictureApplication&) { hands.Click(onWindow(row.beside)); }), Frames(2)});
    steps = Then(steps, {Do(
                             [&, this](CPictureApplication&)
                             {
                                 pageBefore = QuickSlotPage();
                                 if (row.key) hands.Press(row.key);
                                 hands.Type(row.beside.x >= 0 ? "man" : "wingman");
                             }),
                         Frames(3),
                         Do(
                             [&](CPictureApplication&)
                             {
                                 IItemWindow* items = faces::Window<&IItemWindows::ItemWindow>();
                                 inventoryAfterTyping = items && items->IsShown();
                                 pageAfter = QuickSlotPage();
                                 typed = TypedBoxText(row.focusedBox);
                             })});
    size_t done = 0;
    const int result = Play(steps, done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(inventoryAfterTyping);
    EXPECT_EQ(pageAfter, pageBefore) << "the quick-slot page";
    EXPECT_EQ(typed, "wingman");
}

INSTANTIATE_TEST_SUITE_P(EveryBox, SocialTextBoxesWholeClient, ::testing::ValuesIn(kSocialTextBoxRows),
                         [](const ::testing::TestParamInfo<SOCIAL_TEXT_BOX_ROW>& info) { return std::string(info.param.name); });

// The mail page's and the reject list's text boxes as a player types into them in the running
// client: a press on the box, then letters that are also hot keys; the inventory's I must stay a
// letter of the text.
#include "SocialWholeClient.h"

#include "faces/ItemWindows.h"
#include "windows/social/CommunityWindow.h"
#include "windows/social/SocialWindows.h"

#include <string>

namespace
{
// A text box: the page's tab, a press that shows the box's view ({-1, -1}: none), and the box, all
// from the community window's corner, and the mail page's number of the box the press focuses
// (-1: the reject list's name box).
struct SOCIAL_TEXT_BOX_ROW
{
    const char* name;
    int tab;
    POINT view;
    POINT box;
    int focusedBox;
};

const SOCIAL_TEXT_BOX_ROW kSocialTextBoxRows[] = {
    {"mail_receiver", CCommunityWindow::PAGE_MAIL, {200, 65}, {190, 123}, 0},
    {"mail_title", CCommunityWindow::PAGE_MAIL, {200, 65}, {190, 143}, 1},
    {"mail_text", CCommunityWindow::PAGE_MAIL, {200, 65}, {120, 168}, 2},
    {"reject_name", CCommunityWindow::PAGE_REJECTS, {-1, -1}, {365, 107}, -1},
};
} // namespace

class SocialTextBoxesWholeClient : public SocialWholeClient,
                                   public ::testing::WithParamInterface<SOCIAL_TEXT_BOX_ROW>
{
protected:
    static CCommunityWindow* Community() { return CSocialWindows::Bound() ? CSocialWindows::Bound()->GetCommunityWindow() : nullptr; }
};

TEST_P(SocialTextBoxesWholeClient, TypedLettersStayOutOfTheHotKeys)
{
    const SOCIAL_TEXT_BOX_ROW row = GetParam();
    bool inventoryAfterTyping = true;
    std::string rejectName;
    const auto onWindow = [](POINT at)
    {
        const POINT corner = Community()->GetPosition();
        return POINT{corner.x + at.x, corner.y + at.y};
    };
    std::vector<Step> steps = FreePointerInTheField();
    steps = Then(steps, {Do([this](CPictureApplication&) { hands.Press("F7"); }),
                         Until([](CPictureApplication&) { return Community() && Community()->IsShown(); }), Frames(2),
                         Do([&](CPictureApplication&) { hands.Click(onWindow({20 + 59 * row.tab + 29, 35})); }),
                         Until([&](CPictureApplication&) { return Community()->GetTab() == row.tab; }), Frames(2)});
    if (row.view.x >= 0)
        steps = Then(steps, {Do([&, this](CPictureApplication&) { hands.Click(onWindow(row.view)); }),
                             Until([](CPictureApplication&)
                                   { return Community()->m_MailWindow.GetTab() == CMailWindow::TAB_WRITING; }),
                             Frames(2)});
    // Typed only once the press focused the box: a letter typed before would be a hot key.
    steps = Then(steps, {Do([&, this](CPictureApplication&) { hands.Click(onWindow(row.box)); }),
                         Until(
                             [&](CPictureApplication&)
                             {
                                 return row.focusedBox < 0 ? Community()->m_RejectListWindow.IsNameFocused()
                                                           : Community()->m_MailWindow.GetFocusedBox() == row.focusedBox;
                             }),
                         Do([this](CPictureApplication&) { hands.Type("wingman"); }), Frames(3),
                         Do(
                             [&inventoryAfterTyping, &rejectName](CPictureApplication&)
                             {
                                 IItemWindow* items = faces::Window<&IItemWindows::ItemWindow>();
                                 inventoryAfterTyping = items && items->IsShown();
                                 rejectName = Community()->m_RejectListWindow.GetNameText();
                             })});
    size_t done = 0;
    const int result = Play(steps, done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(inventoryAfterTyping);
    if (row.focusedBox < 0)
    {
        EXPECT_EQ(rejectName, "wingman");
    }
}

INSTANTIATE_TEST_SUITE_P(EveryBox, SocialTextBoxesWholeClient, ::testing::ValuesIn(kSocialTextBoxRows),
                         [](const ::testing::TestParamInfo<SOCIAL_TEXT_BOX_ROW>& info) { return std::string(info.param.name); });

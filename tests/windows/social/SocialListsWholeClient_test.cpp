// The friend and reject pages of the community window as a player uses them in the running client:
// F7 opens the window, a click picks the page's tab, the page's add button asks for a name, the name
// typed and the question's OK send the insert to the IM server, byte for byte. The reject page takes
// the name in a box of its own before the add button.
#include "SocialWholeClient.h"

#include "interface/BoxBodyBytes.h"
#include "net/MessageTypes.h"
#include "faces/ItemWindows.h"
#include "windows/social/CommunityWindow.h"
#include "windows/social/SocialWindows.h"

namespace
{
using namespace box_bytes;

// A list page: its tab, its name box and add button from the window's corner (no box: {-1, -1}), the
// question that asks for the name (0: none) and the insert.
struct SOCIAL_LIST_ROW
{
    const char* name;
    int tab;
    POINT nameBox;
    POINT addButton;
    int question;
    uint16_t insert;
};

const SOCIAL_LIST_ROW kSocialListRows[] = {
    {"friends", CCommunityWindow::PAGE_FRIENDS, {-1, -1}, {317, 357}, 58, T_IC_CHAT_FRIENDLIST_INSERT},
    {"rejects", CCommunityWindow::PAGE_REJECTS, {360, 105}, {403, 129}, 0, T_IC_CHAT_REJECTLIST_INSERT},
};
} // namespace

class SocialListsWholeClient : public SocialWholeClient, public ::testing::WithParamInterface<SOCIAL_LIST_ROW>
{
protected:
    static CCommunityWindow* Community() { return CSocialWindows::Bound() ? CSocialWindows::Bound()->GetCommunityWindow() : nullptr; }
};

TEST_P(SocialListsWholeClient, ANameTypedAfterTheAddButtonIsInserted)
{
    const SOCIAL_LIST_ROW row = GetParam();
    bool pageShown = false, inventoryAfterTyping = true;
    // "wingman" holds I, the inventory's hot key: typed into a name it must not open the inventory.
    const auto typeName = [this, &inventoryAfterTyping]
    {
        return std::vector<Step>{Do([this](CPictureApplication&) { hands.Type("wingman"); }), Frames(2),
                                 Do([&inventoryAfterTyping](CPictureApplication&)
                                    {
                                        IItemWindow* items = faces::Window<&IItemWindows::ItemWindow>();
                                        inventoryAfterTyping = items && items->IsShown();
                                    })};
    };
    std::vector<Step> steps = FreePointerInTheField();
    const auto onWindow = [](POINT at)
    {
        const POINT corner = Community()->GetPosition();
        return POINT{corner.x + at.x, corner.y + at.y};
    };
    steps = Then(steps, {Do([this](CPictureApplication&) { hands.Press("F7"); }),
                         Until([](CPictureApplication&) { return Community() && Community()->IsShown(); }), Frames(2),
                         Do([&](CPictureApplication&) { hands.Click(onWindow({20 + 59 * row.tab + 29, 35})); }),
                         Frames(2), Do([&](CPictureApplication&) { pageShown = Community()->GetTab() == row.tab; })});
    if (row.nameBox.x >= 0)
        steps = Then(Then(steps, {Do([&, this](CPictureApplication&) { hands.Click(onWindow(row.nameBox)); }), Frames(2)}),
                     typeName());
    steps = Then(steps, {Do([&, this](CPictureApplication&)
                            { hands.Click(onWindow({row.addButton.x + 8, row.addButton.y + 6})); })});
    if (row.question)
        steps = Then(Then(Then(steps, {Until([&row](CPictureApplication&) { return BoxButton(row.question).x >= 0; }),
                                       Frames(2)}),
                          typeName()),
                     {Do([this, &row](CPictureApplication&) { hands.Click(BoxButton(row.question)); })});
    steps = Then(steps, {Until([this, &row](CPictureApplication&) { return !ImBodies(row.insert).empty(); })});
    size_t done = 0;
    const int result = Play(steps, done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(pageShown) << "the tab's click shows the page";
    EXPECT_FALSE(inventoryAfterTyping) << "the typed letters stay out of the hot keys";
    EXPECT_EQ(ImBodies(row.insert), std::vector<Bytes>{Name("wingman")});
}

INSTANTIATE_TEST_SUITE_P(BothPages, SocialListsWholeClient, ::testing::ValuesIn(kSocialListRows),
                         [](const ::testing::TestParamInfo<SOCIAL_LIST_ROW>& info) { return std::string(info.param.name); });

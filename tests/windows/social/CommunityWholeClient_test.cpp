// The community window's floating windows as a player meets them in the running client: the
// player menu's information card shows and is drawn while the community window is closed, Escape
// hides a floating window before it closes the window, and the window counts once among the game
// main's blocking windows.
#include "SocialWholeClient.h"

#include "faces/CityWindows.h"
#include "ui/TextureFont.h"
#include "windows/social/CommunityWindow.h"
#include "windows/social/PlayerMenu.h"
#include "world/OtherGear.h"
#include "world/Scene.h"
#include "windows/social/SocialWindows.h"

#include <string>

namespace
{
// The key under which the scene's map of other craft holds the wingman; WingmanOnScreen looks it
// up there.
constexpr uint16_t kCommunityWingman = 0x0150;
constexpr uint32_t kCardBackground = 0x283848; // the sample art's card picture

class CommunityWholeClient : public SocialWholeClient
{
protected:
    void TearDown() override
    {
        // A run that stops between the hold and the release would leave the key down. Letting go
        // here, before the base class takes the client down, keeps it from reaching the next test.
        hands.Release("Left Alt");
        SocialWholeClient::TearDown();
    }
    static CCommunityWindow* Community() { return CSocialWindows::Bound() ? CSocialWindows::Bound()->GetCommunityWindow() : nullptr; }
    // The wingman the server places beside the pilot, once drawn inside the screen; {-1, -1} before.
    static POINT WingmanOnScreen()
    {
        // Steps poll this every time they wait, from before the scene or the craft exists, so each
        // missing piece gives {-1, -1} instead of a failure. Callers need to test only x >= 0, as
        // a point that is found has both coordinates above 0.
        if (!g_pScene) return {-1, -1};
        const auto found = g_pScene->m_OtherGears.find(kCommunityWingman);
        if (found == g_pScene->m_OtherGears.end() || !found->second) return {-1, -1};
        const COtherGear& gear = *found->second;
        // On the 1024 x 768 screen this admits x from 1 to 923 and y from 1 to 607. The point is
        // where the hands will click, so a craft near the right or bottom edge is waited for
        // rather than used.
        const bool inside = gear.m_nScreenX > 0 && gear.m_nScreenX < 1024 - 100 && gear.m_nScreenY > 0 && gear.m_nScreenY < 768 - 160;
        return gear.m_bShown && gear.m_nScreenZ > 0 && inside ? POINT{gear.m_nScreenX, gear.m_nScreenY} : POINT{-1, -1};
    }
    // This and the two helpers below answer false while their windows don't exist yet, which lets
    // a waiting step call them at any time.
    static bool CardShown() { return Community() && Community()->m_UserInfoWindow.IsShown(); }
    static bool Blocked() { return faces::Hud() && faces::Hud()->IsBlockingWindow() != 0; }
    static bool OptionShown() { return faces::City() && faces::City()->IsOptionWindowShown() != 0; }
};
} // namespace

TEST_F(CommunityWholeClient, ThePlayerMenusInformationCardIsDrawnWhileTheCommunityWindowIsClosed)
{
    // The steps only run inside Play, long after they are built, and they write to these locals by
    // reference. The locals must therefore live in the test body, and their values mean nothing
    // until Play has returned.
    size_t done = 0;
    FRAME_PICTURE before, after;
    // Each flag starts as the opposite of what is expected at the end, so a step that never ran
    // fails its check instead of passing by default.
    bool closedWhileCardShown = false, cardAfterFirstEscape = true, communityAfterFirstEscape = false;
    bool communityAfterSecondEscape = true;
    std::vector<Step> steps = FreePointerInTheField();
    steps = Then(steps, {// The sample maps are cities, where only a landed pilot picks other craft.
                         Do([](CPictureApplication&) { g_pMyGear->SetUnitState(UNIT_STATE_LANDED); }),
                         Until([](CPictureApplication&) { return WingmanOnScreen().x >= 0; }), Frames(2)});
    // Taken with the craft already in view but no card open, as the picture the later one is
    // measured against.
    steps = Then(steps, SnapInto(before));
    steps = Then(steps,
                 {Do([&, this](CPictureApplication&)
                     {
                         // The key stays down over the following frames until the menu is seen
                         // open; only the next step lets it go.
                         hands.Hold("Left Alt");
                         hands.Click(WingmanOnScreen());
                     }),
                  Until([](CPictureApplication&) { return g_pGameMain->IsPlayerMenuOpen() != 0; }),
                  Do([&, this](CPictureApplication&)
                     {
                         hands.Release("Left Alt");
                         // Information is the menu's first row.
                         const CPlayerMenuWindow* menu = CSocialWindows::Bound()->GetPlayerMenuWindow();
                         // The menu's corner is read when the step runs, since the menu has no
                         // known place while the steps are being put together.
                         hands.Click({menu->GetX() + 40, menu->GetY() + 9});
                     }),
                  Until([](CPictureApplication&) { return CardShown(); }), Frames(2)});
    steps = Then(steps, SnapInto(after));
    steps = Then(steps,
                 {Do([&, this](CPictureApplication&)
                     {
                         // Sampled before F7 is pressed, as that key opens the very window whose
                         // absence is being recorded. From then on card and window are both open,
                         // which is what the two Escapes need: the first may take only the card,
                         // the second the window.
                         closedWhileCardShown = !Community()->IsShown();
                         hands.Press("F7");
                     }),
                  Until([](CPictureApplication&) { return Community()->IsShown() != 0; }),
                  Do([this](CPictureApplication&) { hands.Press("Escape"); }), Frames(3),
                  Do([&, this](CPictureApplication&)
                     {
                         cardAfterFirstEscape = CardShown();
                         communityAfterFirstEscape = Community()->IsShown() != 0;
                         hands.Press("Escape");
                     }),
                  Frames(3),
                  Do([&](CPictureApplication&) { communityAfterSecondEscape = Community()->IsShown() != 0; })});
    // Play leaves the number of the step it reached in done, so a timeout can be traced to the
    // step that waited in vain.
    const int result = Play(steps, done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(closedWhileCardShown);
    // The card stands at the right edge, half way down (W - 274, H / 2 - 89, 274 x 179), over its
    // background picture.
    const RECT card{1024 - 274, 768 / 2 - 89, 1024, 768 / 2 - 89 + 179};
    // The rectangle runs from (750, 295) to (1024, 474). The background colour must be nearly
    // absent there before and fill over half afterwards; the upper bound isn't tighter because the
    // card draws its text over the picture.
    EXPECT_LT(ColourShare(before, card, kCardBackground), 0.1);
    EXPECT_GT(ColourShare(after, card, kCardBackground), 0.5);
    EXPECT_FALSE(cardAfterFirstEscape) << "Escape hides the open card first";
    EXPECT_TRUE(communityAfterFirstEscape);
    EXPECT_FALSE(communityAfterSecondEscape);
}

TEST_F(CommunityWholeClient, ClosingTheWindowKeepsTheGameMainBlockedWhileTheOptionWindowIsOpen)
{
    size_t done = 0;
    // As in the test above, the start values are the reverse of the expected ones, so a sample
    // that was never taken shows up as a failure.
    bool blockedWithBoth = false, blockedAfterCommunityClosed = false, blockedAfterAllClosed = true;
    std::vector<Step> steps = FreePointerInTheField();
    // F9 and F7 each toggle their window, so every press is followed by a wait for its effect.
    // Without the waits a sample could be taken before the window had opened or closed.
    steps = Then(steps, {Do([this](CPictureApplication&) { hands.Press("F9"); }),
                         Until([](CPictureApplication&) { return OptionShown(); }),
                         Do([this](CPictureApplication&) { hands.Press("F7"); }),
                         Until([](CPictureApplication&) { return Community()->IsShown() != 0; }),
                         Do([&, this](CPictureApplication&)
                            {
                                // Read before F7 goes out, while both windows are still open.
                                blockedWithBoth = Blocked();
                                hands.Press("F7");
                            }),
                         Until([](CPictureApplication&) { return !Community()->IsShown(); }),
                         Do([&, this](CPictureApplication&)
                            {
                                // The sample that matters: only the option window is left. If
                                // closing the community window took away more than opening it had
                                // added, this would already be false.
                                blockedAfterCommunityClosed = Blocked();
                                hands.Press("F9");
                            }),
                         Until([](CPictureApplication&) { return !OptionShown(); }),
                         Do([&](CPictureApplication&) { blockedAfterAllClosed = Blocked(); })});
    const int result = Play(steps, done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(blockedWithBoth);
    EXPECT_TRUE(blockedAfterCommunityClosed) << "the option window still blocks";
    EXPECT_FALSE(blockedAfterAllClosed);
}

// The friend page shows the bonus the IM server's count of online mutual friends gives, half a
// percent a friend, also when the count came before the page was ever shown.
TEST_F(CommunityWholeClient, TheFriendPageShowsTheBonusOfTheMutualFriendsTheServerCounted)
{
    size_t done = 0;
    bool shown = false;
    std::string bonus;
    std::vector<Step> steps = FreePointerInTheField();
    steps = Then(steps, {Do([this](CPictureApplication&)
                            {
                                // The count goes out in the same step that opens the window,
                                // before the friend tab is clicked, so the page has to show a
                                // number that arrived while it was hidden. Three friends at half a
                                // percent each make 1.50%.
                                orv::ByteWriter message;
                                message.write(T_IC_CHAT_ONLINE_EACHOTHER_FRIEND_COUNT).write(uint32_t{3});
                                server->SendPacket(ServerChannel::IM, message.bytes());
                                hands.Press("F7");
                            }),
                         Until([](CPictureApplication&) { return Community()->IsShown() != 0; }),
                         Do([this](CPictureApplication&) { hands.Click(At(20 + 59 + 20, 35)); }),
                         Until([](CPictureApplication&) { return Community()->GetTab() == CCommunityWindow::PAGE_FRIENDS; }),
                         Within(
                             90,
                             [&](CPictureApplication&)
                             {
                                 // There may be no font object yet, which counts as empty text and
                                 // keeps the wait going. The last text read stays in bonus, so a
                                 // failed check prints what the page showed instead.
                                 const CTextureFont* font = Community()->m_FriendListWindow.GetBonusFont();
                                 bonus = font ? font->GetText() : "";
                                 return bonus == "1.50%";
                             },
                             shown)});
    const int result = Play(steps, done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(shown);
    EXPECT_EQ(bonus, "1.50%");
}

struct NAME_BOX_CASE
{
    // Only describes the case in the test output; the steps are chosen by the type.
    const char* opened;
    // The message box type that the test waits for, reads and finally sees closed.
    int type;
};

// GoogleTest finds this by argument lookup, so it must stay in the same namespace as the struct.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const NAME_BOX_CASE& box, std::ostream* out)
{
    *out << box.type << ", " << box.opened;
}

class CommunityNameBox : public CommunityWholeClient, public testing::WithParamInterface<NAME_BOX_CASE>
{
protected:
    // Cases of this type go through the guild page; any other type is opened with F8.
    static constexpr int kGuildInviteBox = 11;

    // F8 asks for the trade's name; the guild commander's invite button on the guild page for the
    // invitation's.
    std::vector<Step> OpenNameBox()
    {
        if (GetParam().type != kGuildInviteBox) return {Do([this](CPictureApplication&) { hands.Press("F8"); })};
        // Reads the window's position at each call, so the clicks follow the window. The steps
        // capture it by value because they run after OpenNameBox has returned, when a reference to
        // it would dangle.
        const auto at = [](int dx, int dy) { return POINT{Community()->GetPosition().x + dx, Community()->GetPosition().y + dy}; };
        // The guild record is awaited along with the window, before the page is used. The tab
        // click at 20 + 59 * 2 + 20 = 158 lands 20 pixels inside the third tab, which starts at
        // 138, and the last click is on the invite button.
        return {Do(
                    [this](CPictureApplication&)
                    {
                        SendGuild();
                        hands.Press("F7");
                    }),
                Until([](CPictureApplication&)
                      { return Community()->IsShown() && Community()->m_GuildWindow.GetGuildInfo() != nullptr; }),
                Do([this, at](CPictureApplication&) { hands.Click(at(20 + 59 * 2 + 20, 35)); }),
                Until([](CPictureApplication&) { return Community()->GetTab() == CCommunityWindow::PAGE_GUILD; }),
                Frames(2), Do([this, at](CPictureApplication&) { hands.Click(at(186 + 30, 361 + 11)); })};
    }
};

// A click on a craft in the world while a box asks for a pilot's name puts that pilot's name in.
TEST_P(CommunityNameBox, AClickOnACraftFillsInItsPilotsName)
{
    const int type = GetParam().type;
    size_t done = 0;
    std::string typed;
    std::vector<Step> steps = FreePointerInTheField();
    steps = Then(steps, {Do([](CPictureApplication&) { g_pMyGear->SetUnitState(UNIT_STATE_LANDED); }),
                         Until([](CPictureApplication&) { return WingmanOnScreen().x >= 0; })});
    // The box is opened only once the wingman is on screen, so the click that follows has a target
    // as soon as the box is up.
    steps = Then(steps, OpenNameBox());
    // The click must wait for the box, since it is the open box that turns a click on a craft into
    // a name.
    steps = Then(steps, {Until([type](CPictureApplication&) { return faces::Hud()->MessageBoxes()->HasBox(type) != 0; }),
                         Do([this](CPictureApplication&) { hands.Click(WingmanOnScreen()); }), Frames(3),
                         Do([&, this](CPictureApplication&)
                            {
                                // The input is copied into the test's own string before Escape,
                                // because the box and its buffer are gone afterwards.
                                faces::Hud()->MessageBoxes()->ForEachBox(type, [&](CMessageBox& box) { typed = box.m_szInput; });
                                // An open box would take the window's closing.
                                hands.Press("Escape");
                            }),
                         Until([type](CPictureApplication&) { return faces::Hud()->MessageBoxes()->HasBox(type) == 0; })});
    const int result = Play(steps, done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_EQ(typed, "Wingman_");
}

INSTANTIATE_TEST_SUITE_P(Boxes, CommunityNameBox,
                         testing::Values(NAME_BOX_CASE{"the trade's, by F8", 17},
                                         NAME_BOX_CASE{"the guild's invitation, by its button", 11}));

// The guild page as its commander meets it in the running client: the info-open button beside
// the guild's name, the notice edited at its caret and saved, the member menu and the rank box
// following the pointer, and a rank given through the box.
#include "SocialWholeClient.h"

#include "net/MessageTypes.h"
#include "testserver/TestServer.h"
#include "ui/ComboBox.h"

#include <cstring>
#include <string>

namespace
{
class GuildWholeClient : public SocialWholeClient
{
};
} // namespace

TEST_F(GuildWholeClient, TheCommanderOpensInfoOpenEditsTheNoticeAtItsCaretAndGivesARank)
{
    size_t done = 0;
    bool infoOpenShown = false;
    std::string edited;
    int hoveredRank = -1;
    FRAME_PICTURE menuPlain, menuPointed;
    POINT corner{};
    std::vector<Step> steps = FreePointerInTheField();
    steps = Then(steps,
                 {Do([this](CPictureApplication&)
                     {
                         SendGuild();
                         hands.Press("F7");
                     }),
                  Until([](CPictureApplication&) { return Community()->IsShown() && Guild().GetGuildInfo() != nullptr; }),
                  // The guild tab, then the info-open button beside the guild's search place.
                  Do([this](CPictureApplication&) { hands.Click(At(20 + 59 * 2 + 20, 35)); }),
                  Until([](CPictureApplication&) { return Community()->GetTab() == CCommunityWindow::PAGE_GUILD; }),
                  Do([this](CPictureApplication&) { hands.Click(At(415 + 30, 57 + 11)); }),
                  Until([](CPictureApplication&) { return Community()->m_InfoOpenWindow.IsVisible(); }),
                  Do([&, this](CPictureApplication&)
                     {
                         infoOpenShown = true;
                         hands.Press("Escape"); // the window opens over the button; Escape closes it
                     }),
                  Until([](CPictureApplication&) { return !Community()->m_InfoOpenWindow.IsVisible(); }),
                  // The notice: typed at the caret, which starts at the beginning and moves right.
                  Do([this](CPictureApplication&) { hands.Click(At(60, 240)); }),
                  // The press starts text input; the keys come after the client took it.
                  Frames(2),
                  Do([this](CPictureApplication&)
                     {
                         hands.Type("ok");
                         hands.Press("Right");
                         hands.Press("Right");
                         hands.Type("x");
                     }),
                  Until([](CPictureApplication&) { return Guild().GetNoticeEdit() == "okOlxd"; }),
                  Do([this](CPictureApplication&) { hands.Press("Backspace"); }),
                  Until([](CPictureApplication&) { return Guild().GetNoticeEdit() == "okOld"; }),
                  Do([&, this](CPictureApplication&)
                     {
                         edited = Guild().GetNoticeEdit();
                         hands.Click(At(110 + 30, 361 + 11)); // save
                     }),
                  Until([this](CPictureApplication&) { return !ImBodies(T_IC_GUILD_NOTICE_WRITE).empty(); }),
                  // Birch's row (the second): the member menu at the pointer.
                  Do([&, this](CPictureApplication&)
                     {
                         corner = Corner();
                         hands.RightClick(At(200, 114 + 18 + 5));
                     }),
                  Until([](CPictureApplication&) { return Guild().IsMenuShown(); }), Frames(2)});
    steps = Then(steps, SnapInto(menuPlain));
    steps = Then(steps, {Do([this](CPictureApplication&) { hands.MoveTo(At(200 + 40, 114 + 18 + 5 + 36 + 9)); }), Frames(2)});
    steps = Then(steps, SnapInto(menuPointed));
    steps = Then(steps,
                 {// Its third item opens Birch's rank box; the pointer over an entry marks it.
                  Do([this](CPictureApplication&) { hands.Click(At(200 + 40, 114 + 18 + 5 + 36 + 9)); }),
                  Until([](CPictureApplication&) { return Guild().GetOpenRankRow() == 1; }),
                  // The box lists rank 0, then 2 to 12 below its head: rank 3 is the third row.
                  Do([this](CPictureApplication&) { hands.MoveTo(At(400, 117 + 18 + 15 * 3 + 7)); }), Frames(2),
                  Do([&, this](CPictureApplication&)
                     {
                         const CComboBox* box = Guild().GetRankBox(1);
                         hoveredRank = box->GetHovered() >= 0 ? box->GetEntries()[static_cast<size_t>(box->GetHovered())]->nId : -1;
                         hands.Click(At(400, 117 + 18 + 15 * 3 + 7));
                     }),
                  Until([this](CPictureApplication&) { return !ImBodies(T_IC_GUILD_SET_RANK).empty(); }),
                  Do([this](CPictureApplication&) { hands.Press("Escape"); }),
                  Until([](CPictureApplication&) { return !Community()->IsShown(); })});
    const int result = Play(steps, done);
    EXPECT_FALSE(timedOut) << "stopped at step " << done;
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(infoOpenShown);
    EXPECT_EQ(edited, "okOld");
    std::vector<uint8_t> notice(CGuildWindow::NOTICE_SIZE, 0);
    std::memcpy(notice.data(), "okOld", 5);
    EXPECT_EQ(ImBodies(T_IC_GUILD_NOTICE_WRITE), std::vector<std::vector<uint8_t>>{notice});
    // The pointed menu item shows its lighter picture.
    const RECT item{corner.x + 200, corner.y + 114 + 18 + 5 + 36, corner.x + 280, corner.y + 114 + 18 + 5 + 54};
    EXPECT_GT(ChangedShare(menuPlain, menuPointed, item), 0.5);
    EXPECT_EQ(hoveredRank, 3);
    // Birch (1002) becomes captain of team 1 (rank 3).
    EXPECT_EQ(ImBodies(T_IC_GUILD_SET_RANK), (std::vector<std::vector<uint8_t>>{{0xEA, 0x03, 0, 0, 3, 0, 0, 0}}));
}

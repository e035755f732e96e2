// The window list: a pass walks its entries by place whoever added them (a family adds its
// windows at their places among the game main's), ties in the order they were added; an offer
// ends at the first entry that takes the message; an owner's entries leave with it, the others
// stay.
#include "interface/WindowList.h"

#include "ui/UIWindow.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
struct WindowListWalk
{
    CWindowList list;
    std::string walked;
    const int gameMain = 0;
    const int family = 0;

    void AddWindow(const void* owner, int place, char name, bool takes)
    {
        list.Add({owner, WINDOW_PASS_GAME_MAIN_INPUT, place,
                  [this, name, takes](UINT, WPARAM, LPARAM)
                  {
                      walked += name;
                      return takes ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
                  }});
        list.Add({owner, WINDOW_PASS_GAME_MAIN_DRAW, place, nullptr, [this, name](bool) { walked += name; }});
    }
    std::string Drawn(WINDOW_PASS pass)
    {
        walked.clear();
        list.Draw(pass);
        return walked;
    }
    std::string Offered(int& taken)
    {
        walked.clear();
        taken = list.Offer(WINDOW_PASS_GAME_MAIN_INPUT, 0, 0, 0);
        return walked;
    }
};
} // namespace

TEST(WindowList, WalksEveryOwnersEntriesByPlaceAndStopsAtTheTaker)
{
    WindowListWalk walk;
    walk.AddWindow(&walk.gameMain, 0, 'a', false);
    walk.AddWindow(&walk.gameMain, 2, 'c', true);
    walk.AddWindow(&walk.gameMain, 3, 'd', false);
    walk.AddWindow(&walk.family, 1, 'b', false);
    walk.AddWindow(&walk.family, 2, 'C', false);

    EXPECT_EQ(walk.Drawn(WINDOW_PASS_GAME_MAIN_DRAW), "abcCd");
    EXPECT_EQ(walk.Drawn(WINDOW_PASS_OVERLAY), "");
    int taken = 0;
    EXPECT_EQ(walk.Offered(taken), "abc");
    EXPECT_EQ(taken, UI_MESSAGE_CONSUMED);

    walk.list.RemoveOwner(&walk.gameMain);
    EXPECT_EQ(walk.Drawn(WINDOW_PASS_GAME_MAIN_DRAW), "bC");
    EXPECT_EQ(walk.Offered(taken), "bC");
    EXPECT_EQ(taken, UI_MESSAGE_NOT_CONSUMED);
}

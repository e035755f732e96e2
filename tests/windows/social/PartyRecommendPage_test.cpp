// The party recommendation page: the list asked for on showing and refresh, the first five pilots
// checked and invited through the formation page, and the typed name refused when rejected.
#include "CommunityPageFixture.h"

#include "net/MessageTypes.h"
#include "ui/EditBox.h"

namespace
{
class PartyRecommendPageTest : public CommunityPageTest
{
protected:
    void AddPilots(std::initializer_list<const char*> names)
    {
        for (const char* name : names) recommend.AddMember(orv::ByteWriter().writeFixedString(name, 24).bytes());
    }
    // The names the formation page's invitations carried.
    std::vector<std::string> Invited() const
    {
        std::vector<std::string> names;
        for (const SENT_MESSAGE& message : host.sent)
            if (message.how == "field-raw" && message.bytes.size() == 22)
                names.emplace_back(reinterpret_cast<const char*>(message.bytes.data() + 2));
        return names;
    }
    CPartyRecommendWindow& recommend = community.m_PartyRecommendWindow;
};
} // namespace

TEST_F(PartyRecommendPageTest, OnlyTheFirstFiveRowsAreCheckedAndInvited)
{
    community.TogglePartyRecommend();
    ASSERT_EQ(Sent(T_IC_PARTY_RECOMMENDATION_MEMBER).size(), 1u);
    AddPilots({"A1", "B2", "C3", "D4", "E5", "F6"});
    const int px = recommend.GetX(), py = recommend.GetY();
    // A box's press area is 60 pixels wide and as high as its 12-pixel picture, borders included.
    Click(px + 41, py + 127);
    Click(px + 41 + 60, py + 127 + 18 * 2 + 3);
    Click(px + 41 + 3, py + 127 + 18 * 4 + 12);
    EXPECT_TRUE(recommend.IsChecked(0) && recommend.IsChecked(2) && recommend.IsChecked(4));
    EXPECT_FALSE(recommend.IsChecked(1) || recommend.IsChecked(3));
    Click(px + 146 + 5, py + 227 + 5);
    EXPECT_EQ(Invited(), (std::vector<std::string>{"A1", "C3", "E5"}));
    // A refresh empties the list and the checks and asks again with no click sound; the page does
    // not ask whether requests may go (a held lock refuses it at the connection). A press on an
    // empty row's box changes nothing.
    host.sounds.clear();
    host.requestsAllowed = 0;
    Click(px + 78 + 5, py + 227 + 5);
    EXPECT_EQ(Sent(T_IC_PARTY_RECOMMENDATION_MEMBER).size(), 2u);
    EXPECT_TRUE(host.sounds.empty());
    EXPECT_TRUE(recommend.GetMembers().empty());
    EXPECT_FALSE(recommend.IsChecked(0));
    AddPilots({"Solo"});
    EXPECT_EQ(Click(px + 41 + 3, py + 127 + 18 * 3 + 3), UI_MESSAGE_CONSUMED);
    EXPECT_FALSE(recommend.IsChecked(3));
    // The invitations and the close button click.
    Click(px + 146 + 5, py + 227 + 5);
    Click(px + 213 + 5, py + 253 + 5);
    EXPECT_EQ(host.sounds, (std::vector<int>{55, 55}));
}

TEST_F(PartyRecommendPageTest, TheTypedNameIsInvitedUnlessRejectedAndAnEmptyNameSendsNothing)
{
    community.TogglePartyRecommend();
    struct CASE
    {
        const char* typed;
        std::vector<std::string> invited;
        std::vector<std::string> lines;
    };
    host.rejected.push_back("Pest");
    const CASE cases[] = {{"Stranger", {"Stranger"}, {}}, {"pest", {}, {"\\y已添加到黑名单的角色。"}}, {"", {}, {}}};
    for (const CASE& c : cases)
    {
        host.sent.clear();
        host.lines.clear();
        recommend.NameBox()->SetText(c.typed, static_cast<int>(std::strlen(c.typed)));
        Click(recommend.GetX() + 189 + 5, recommend.GetY() + 67 + 5);
        EXPECT_EQ(Invited(), c.invited) << c.typed;
        EXPECT_EQ(host.lines, c.lines) << c.typed;
    }
}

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
    for (int row : {0, 2, 4}) Click(px + 41 + 3, py + 127 + 18 * row + 3);
    EXPECT_TRUE(recommend.IsChecked(0) && recommend.IsChecked(2) && recommend.IsChecked(4));
    Click(px + 146 + 5, py + 227 + 5);
    EXPECT_EQ(Invited(), (std::vector<std::string>{"A1", "C3", "E5"}));
    // A refresh empties the list and the checks; a press on an empty row's box changes nothing.
    Click(px + 78 + 5, py + 227 + 5);
    EXPECT_EQ(Sent(T_IC_PARTY_RECOMMENDATION_MEMBER).size(), 2u);
    EXPECT_TRUE(recommend.GetMembers().empty());
    EXPECT_FALSE(recommend.IsChecked(0));
    AddPilots({"Solo"});
    EXPECT_EQ(Click(px + 41 + 3, py + 127 + 18 * 3 + 3), UI_MESSAGE_CONSUMED);
    EXPECT_FALSE(recommend.IsChecked(3));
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

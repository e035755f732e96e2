// The thumbs of the community pages' lists: held by a press on their picture, they choose the
// first row shown while the pointer stays in their grab area, and let go outside it.
#include "CommunityPageFixture.h"

#include "platform/Cursor.h"

#include <cstring>
#include <functional>

namespace
{
class CommunityListThumbsTest : public CommunityPageTest
{
protected:
    int Move(int px, int py)
    {
        SetCursorPos(px, py);
        return community.WndProc(WM_MOUSEMOVE, 0, At(px, py));
    }
    void FillFriends(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            char name[20] = {};
            std::snprintf(name, sizeof(name), "Friend%02d", i);
            community.m_FriendListWindow.AddFriend(name, 1);
        }
    }
    void FillRejects(int count)
    {
        for (int i = 0; i < count; ++i) community.m_RejectListWindow.AddEntry("Pest" + std::to_string(i), CDateTime{});
    }
    void FillFormations(int count)
    {
        orv::ByteWriter body;
        body.write(static_cast<uint32_t>(count)).write(static_cast<uint32_t>(count));
        for (int i = 0; i < count; ++i)
        {
            std::vector<uint8_t> record(CFormationWindow::LIST_RECORD_SIZE);
            const uint64_t number = 1 + static_cast<uint64_t>(i);
            std::memcpy(&record[0], &number, sizeof(number));
            body.writeBytes(record.data(), record.size());
        }
        community.m_FormationWindow.AddPartyInfo(body.bytes());
    }
    void FillGuild(int count)
    {
        GUILD_INFO_RECORD info{};
        info.GuildUniqueNumber = 9;
        info.MaxMemberCount = 40;
        community.m_GuildWindow.SetGuildInfo(&info, 1);
        for (int i = 0; i < count; ++i)
        {
            GUILD_MEMBER_RECORD member{};
            std::snprintf(member.CharacterName, sizeof(member.CharacterName), "Pilot%02d", i);
            member.CharacterUniqueNumber = 100 + static_cast<uint32_t>(i);
            member.VoiceCode = GUILD_VOICE_NONE;
            community.m_GuildWindow.AddMember(member, 1);
        }
    }
};

TEST_F(CommunityListThumbsTest, DraggingAThumbChoosesTheFirstRowShown)
{
    struct CASE
    {
        const char* list;
        int page;
        std::function<void()> fill;
        int thumbX, top, travel;
        int steps;
        std::function<int()> scroll;
        // Pointer moved from the thumb's top by dy: the first row shown.
        std::vector<std::pair<int, int>> drags;
    };
    CFriendListWindow& friends = community.m_FriendListWindow;
    CRejectListWindow& rejects = community.m_RejectListWindow;
    CGuildWindow& guild = community.m_GuildWindow;
    CFormationWindow& formations = community.m_FormationWindow;
    // The thumb's top runs the whole track: at the last step it stands at the track's end.
    const CASE cases[] = {
        // 33 friends in 13 rows: 20 steps over 180 pixels.
        {"friends", CCommunityWindow::PAGE_FRIENDS, [&] { FillFriends(33); }, x + 462, y + 123, 180, 20,
         [&] { return friends.GetScroll(); }, {{90, 10}, {9, 1}, {180, 20}, {200, 20}, {-4, 0}}},
        // 19 rejects in 9 rows: 10 steps over 110 pixels.
        {"rejects", CCommunityWindow::PAGE_REJECTS, [&] { FillRejects(19); }, x + 471, y + 202, 110, 10,
         [&] { return rejects.GetScroll(); }, {{55, 5}, {110, 10}, {130, 10}, {11, 1}}},
        // 30 members in 13 rows: 17 steps over 192 pixels.
        {"guild members", CCommunityWindow::PAGE_GUILD, [&] { FillGuild(30); }, x + 489, y + 116, 192,
         17, [&] { return guild.GetMemberScroll(); }, {{113, 10}, {192, 17}, {200, 17}, {-3, 0}}},
        // 30 open formations in 12 rows: 18 steps over 217 pixels.
        {"formations", CCommunityWindow::PAGE_FORMATION, [&] { FillFormations(30); }, x + 485, y + 98, 217, 18,
         [&] { return formations.GetScroll(); }, {{121, 10}, {217, 18}, {-3, 0}}},
    };
    for (const CASE& c : cases)
    {
        c.fill();
        community.SelectTab(c.page);
        const int steps = c.steps;
        const int thumbX = c.thumbX + 3;
        EXPECT_EQ(Move(thumbX, c.top + 40), UI_MESSAGE_NOT_CONSUMED) << c.list << ": a thumb not held ignores the mouse";
        ASSERT_EQ(community.WndProc(WM_LBUTTONDOWN, 0, At(thumbX, c.top + 5)), UI_MESSAGE_CONSUMED) << c.list;
        for (const auto& [dy, first] : c.drags)
        {
            EXPECT_EQ(Move(thumbX, c.top + 5 + dy), UI_MESSAGE_CONSUMED) << c.list << " dy " << dy;
            EXPECT_EQ(c.scroll(), first) << c.list << " dy " << dy;
        }
        // Released, the thumb rests where it was left.
        const int rested = c.scroll();
        EXPECT_EQ(community.WndProc(WM_LBUTTONUP, 0, At(thumbX, c.top + 5)), UI_MESSAGE_CONSUMED) << c.list;
        Move(thumbX, c.top + c.travel / 2);
        EXPECT_EQ(c.scroll(), rested) << c.list;
        // Held again and taken out of the grab area, it lets go.
        const int thumbTop = c.top + c.travel * rested / steps;
        ASSERT_EQ(community.WndProc(WM_LBUTTONDOWN, 0, At(thumbX, thumbTop + 2)), UI_MESSAGE_CONSUMED) << c.list;
        EXPECT_EQ(Move(thumbX + 40, thumbTop + 2), UI_MESSAGE_NOT_CONSUMED) << c.list;
        EXPECT_EQ(Move(thumbX, c.top), UI_MESSAGE_NOT_CONSUMED) << c.list;
        EXPECT_EQ(c.scroll(), rested) << c.list;
        community.WndProc(WM_LBUTTONUP, 0, At(thumbX, c.top));
    }
}
} // namespace

// The community user information card: the answer's fields as the card shows them, the lines
// placed by the card's table, and the card that comes back home on every answer.
#include "CommunityPageFixture.h"

#include "platform/Cursor.h"
#include "support/InfoCacheFixture.h"
#include "ui/GuildMarkImages.h"

#include <cmath>

namespace
{
// Lays out one answer body field by field. The pads put the wider fields on even offsets: the 0x10
// at 22, the guild at 24, the map at 60, the number at 64, the date at 68. A field added or
// resized here moves all those behind it.
std::vector<uint8_t> UserInfoTestBody(const char* name, uint32_t guild, uint16_t map, uint16_t year)
{
    CDateTime date{};
    date.Year = year;
    date.Month = 3;
    date.Day = 4;
    date.Hour = 5;
    date.Minute = 6;
    orv::ByteWriter body;
    body.write(uint8_t{2}).writeFixedString(name, 20).pad(1).write(uint16_t{0x10}).write(guild);
    body.writeFixedString("Hawks", 30).write(uint8_t{20}).pad(1).write(map).pad(2).write(int32_t{-42}).write(date);
    body.writeFixedString("Top 10", 20);
    return body.release();
}

class CommunityUserInfoWindowTest : public CommunityPageTest
{
protected:
    CCommunityUserInfoWindow& card = community.m_UserInfoWindow;
};
} // namespace

TEST_F(CommunityUserInfoWindowTest, TheAnswerFillsTheCardAndShowsItAtHome)
{
    struct CASE
    {
        const char* name;
        int arena;
        uint16_t year;
        const char* shownName;
        const char* date;
    };
    // Arena state 5 cuts the name at its backslash, state 0 keeps it whole, and year 0 leaves the
    // date empty. In the last case the literal is split before the b, because a hex escape would
    // otherwise take that letter as another digit.
    const CASE cases[] = {{"Ace\\Arena", 5, 2026, "Ace", "2026-03-04 05:06"},
                          {"Ace\\Arena", 0, 0, "Ace\\Arena", ""},
                          {"Ace", 4, 2026, "Ace", "2026-03-04 05:06"},
                          // A double-byte character whose second byte is a backslash stays whole.
                          {"A\x95\x5C" "b\\Arena", 5, 2026, "A\x95\x5C" "b", "2026-03-04 05:06"}};
    // One card serves all cases, so each answer must also overwrite what the one before left: the
    // second has to empty the date the first filled in.
    for (const CASE& c : cases)
    {
        host.arenaState = c.arena;
        community.OnUserInfo(UserInfoTestBody(c.name, 0, 0, c.year));
        EXPECT_TRUE(card.IsShown());
        EXPECT_EQ(card.GetName(), c.shownName);
        EXPECT_EQ(card.GetDateText(), c.date);
        EXPECT_EQ(card.GetNumberText(), "-42");
        EXPECT_EQ(card.GetGuildName(), "Hawks");
        EXPECT_EQ(card.GetRankingText(), "Top 10");
        EXPECT_EQ(card.GetMapName(), "") << "map 0";
    }
    // Dragged away by its title strip, the next answer brings it home again.
    const int homeX = card.GetX(), homeY = card.GetY();
    community.WndProc(WM_LBUTTONDOWN, 0, At(homeX + 50, homeY + 5));
    // The real cursor goes to the same point as the move message, so the drag ends at one place
    // whichever of the two is read.
    SetCursorPos(homeX - 100, homeY + 50);
    community.WndProc(WM_MOUSEMOVE, 0, At(homeX - 100, homeY + 50));
    community.WndProc(WM_LBUTTONUP, 0, At(homeX - 100, homeY + 50));
    // The press was 50 right of the corner and the release 100 left of it, so the card moved by
    // -100 - 50 = -150.
    EXPECT_EQ(card.GetX(), homeX - 150);
    community.OnUserInfo(UserInfoTestBody("Ace", 0, 0, 0));
    EXPECT_EQ(card.GetX(), homeX);
    EXPECT_EQ(card.GetY(), homeY);
    // A body cut short changes nothing.
    std::vector<uint8_t> cut = UserInfoTestBody("Other", 0, 0, 0);
    // Dropping a single byte is enough to have the body refused; the name must stay that of the
    // previous answer.
    cut.pop_back();
    community.OnUserInfo(cut);
    EXPECT_EQ(card.GetName(), "Ace");
}

TEST_F(CommunityUserInfoWindowTest, LinesFollowTheTableWithAndWithoutRankingAndMark)
{
    community.OnUserInfo(UserInfoTestBody("Ace", 0, 0, 0));
    const int x = card.GetX(), y = card.GetY();
    struct CASE
    {
        bool ranking, mark;
        POINT guild, rank, number, map, date;
    };
    // Offsets from the card's corner. Rows are 21 apart, and a ranking takes the first, pushing
    // the rest down: the guild goes from 65 to 86. The left edge belongs to the row, so the number
    // moves from 166 to 96 as it drops from 107 to 128. A mark shifts only the guild name, by 30.
    const CASE cases[] = {
        {false, false, {166, 65}, {166, 86}, {166, 107}, {96, 128}, {96, 149}},
        {false, true, {196, 65}, {166, 86}, {166, 107}, {96, 128}, {96, 149}},
        {true, false, {166, 86}, {166, 107}, {96, 128}, {96, 149}, {96, 170}},
        {true, true, {196, 86}, {166, 107}, {96, 128}, {96, 149}, {96, 170}},
    };
    for (const CASE& c : cases)
    {
        const CCommunityUserInfoWindow::PLACES places = card.Places(c.ranking, c.mark);
        const auto at = [&](POINT p, POINT offset) { return p.x == x + offset.x && p.y == y + offset.y; };
        EXPECT_TRUE(at(places.guildName, c.guild) && at(places.rank, c.rank) && at(places.number, c.number) &&
                    at(places.map, c.map) && at(places.date, c.date))
            << c.ranking << c.mark;
    }
}

TEST_F(CommunityUserInfoWindowTest, AStoredMarkIsFramedEvenWhenItCameWithoutBytes)
{
    CInfoCacheFixture info;
    CGuildMarkImages marks(info.Load(COmiWriter()));
    const std::vector<uint8_t> picture = orv::test::SolidPng(24, 12);
    info.cache->PutGuildMark(101, 1, picture.data(), static_cast<uint32_t>(picture.size()));
    info.cache->PutGuildMark(102, 1, nullptr, 0);
    struct CASE
    {
        uint32_t guild;
        bool framed;
    };
    // Guild 103's mark is not known yet (the cache asks for it); guild 102's came with no bytes, and
    // its frame stands (the guild name beside it, Places) all the same.
    for (const CASE& c : {CASE{0, false}, CASE{101, true}, CASE{102, true}, CASE{103, false}})
    {
        community.OnUserInfo(UserInfoTestBody("Ace", c.guild, 0, 0));
        const float x = static_cast<float>(card.GetX()), y = static_cast<float>(card.GetY());
        // Clearing first leaves only this render's quads to search, so a frame from the previous
        // guild can't count.
        Draws().clear();
        card.Render();
        bool frame = false;
        for (const auto& draw : Draws())
        {
            const orv::test::SpriteQuad quad = orv::test::ReadSpriteQuad(draw);
            const auto near = [](float a, float b) { return std::abs(a - b) < 0.51f; };
            // The frame is known by its corner at (165, 66) and its width of 26, two more than the
            // 24-wide picture. The tolerance of 0.51 lets a quad lie half a pixel off.
            frame = frame || (near(quad.left, x + 165) && near(quad.top, y + 66) && near(quad.right - quad.left, 26));
        }
        EXPECT_EQ(frame, c.framed) << c.guild;
    }
}

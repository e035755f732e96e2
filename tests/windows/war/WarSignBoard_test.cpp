// The war maps' sign boards: built by map and nation, their strings kept, expired and printed,
// and the contribution points written one character a cell.
#include "windows/war/WarSignBoard.h"

#include "data/WorldRankManager.h"
#include "engine/SignBoard.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "support/FakeAppServices.h"
#include "support/NullDevice.h"
#include "ui/TextureFont.h"
#include "windows/war/WarTestHost.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

using war_test::SENT;

namespace
{
// Builds the body of a sign string message. The order of the writes is the layout: a leading
// number, the key, the end and the text padded to 64 bytes.
std::vector<uint8_t> SignString(int32_t key, const char* text, CDateTime end)
{
    orv::ByteWriter record;
    record.write(int32_t{99}).write(key).write(end).writeFixedString(text, 64);
    return record.release();
}

// A negative number gives an end already past. The clock runs on in these tests, so the ends lie a
// minute or an hour away and not on the edge.
CDateTime InMinutes(int minutes)
{
    CDateTime time = CDateTime::Now();
    time.AddSpan(0, 0, 0, 0, minutes, 0);
    return time;
}

// The key as four bytes, lowest first: 5 gives 05 00 00 00, and -1 gives four times FF.
std::vector<uint8_t> KeyBody(int32_t key)
{
    return {static_cast<uint8_t>(key), static_cast<uint8_t>(key >> 8), static_cast<uint8_t>(key >> 16),
            static_cast<uint8_t>(key >> 24)};
}

// Runs the boards on a device that draws nothing and reads their cells, strings and requests
// directly.
class WarSignBoardTest : public testing::Test
{
protected:
    void SetUp() override { g_pD3DDevice = device.device; }
    void TearDown() override
    {
        // The device objects go while the global device is still set; the pointer is cleared after
        // that.
        boards.DeleteDeviceObjects();
        g_pD3DDevice = nullptr;
    }
    // Joins the cells' texts in order, with a space for an empty cell. As a cell holds one
    // character, the position in the result is the cell's number. The nation board must exist.
    std::string Cells()
    {
        std::string shown;
        for (const auto& cell : boards.GetNationBoard()->GetCells())
            shown += cell->Texts.empty() ? std::string(" ") : std::string(cell->Texts[0]->pFont->GetText());
        return shown;
    }
    orv::test::NullDevice device;
    war_test::CRecordingWarHost host;
    CWarSignBoard boards;
};
} // namespace

TEST_F(WarSignBoardTest, OnlyTheWarMapsHaveBoardsAndOnlyTheOwnNationsShowsPointsAndNotices)
{
    // Inserted before any map is loaded, so there is no board to take it.
    boards.InsertString(SignString(1, "集合", InMinutes(60)));
    EXPECT_TRUE(boards.GetStrings().empty()) << "without a nation board nothing is kept";
    EXPECT_EQ(boards.OnMapLoaded(1001), E_FAIL);
    EXPECT_TRUE(host.sent.empty());

    host.own.InfluenceType = 2; // B.C.U in the A.N.I map: a board without cells or strip
    EXPECT_EQ(boards.OnMapLoaded(2002), S_OK);
    ASSERT_NE(boards.GetNationBoard(), nullptr);
    EXPECT_TRUE(boards.GetNationBoard()->GetCells().empty());
    EXPECT_TRUE(boards.GetNationBoard()->GetScrollAreas().empty());
    // The key of -1 asks for the list with no string held, which also shows that the first insert
    // left nothing behind.
    EXPECT_EQ(host.sent, (std::vector<SENT>{{T_FC_WAR_REQ_SIGN_BOARD_STRING_LIST, KeyBody(-1)}}));
    boards.InsertString(SignString(5, "集合", InMinutes(60)));
    EXPECT_EQ(boards.GetStrings().size(), 1u) << "kept though not shown";

    // The own map: nine cells and the strip; the list request carries the newest key held.
    EXPECT_EQ(boards.OnMapLoaded(2001), S_OK);
    EXPECT_EQ(boards.GetNationBoard()->GetCells().size(), 9u);
    EXPECT_EQ(boards.GetNationBoard()->GetScrollAreas().size(), 1u);
    EXPECT_EQ(host.sent.back(), (SENT{T_FC_WAR_REQ_SIGN_BOARD_STRING_LIST, KeyBody(5)}));

    // A map without boards drops the nation board but not the strings, so their newest key is
    // still there for a later request.
    EXPECT_EQ(boards.OnMapLoaded(3001), E_FAIL);
    EXPECT_EQ(boards.GetNationBoard(), nullptr);
    EXPECT_EQ(boards.GetStrings().size(), 1u) << "the strings outlive the map";
}

TEST_F(WarSignBoardTest, ContributionPointsAreGroupedByThousands)
{
    boards.OnMapLoaded(2001);
    // There are nine cells. 12345678 would need ten characters with its commas, so its leading 1
    // falls off and 2,345,678 is left.
    const std::pair<int32_t, const char*> cases[] = {
        {999, "      999"}, {1000, "    1,000"}, {12345678, "2,345,678"}};
    for (auto [points, shown] : cases)
    {
        orv::ByteWriter body;
        body.write(int32_t{0}).write(points);
        boards.UpdateContributionPoint(body.release());
        const std::string expected(shown);
        // The comparison starts at the first digit, cell 4 for 1,000, so what the cells before it
        // hold is not checked.
        const size_t first = expected.find_first_not_of(' ');
        EXPECT_EQ(Cells().substr(first), expected.substr(first)) << points;
    }
}

TEST_F(WarSignBoardTest, StringsExpireAreDeletedByKeyAndPrinted)
{
    boards.OnMapLoaded(2001);
    boards.InsertString(SignString(1, "集合", InMinutes(-1)));
    boards.InsertString(SignString(2, "进攻", InMinutes(60)));
    boards.InsertString(SignString(3, "防守", InMinutes(60)));
    // Printed before the first tick, so the string already past its end is still listed: strings
    // expire in Tick, not when they are inserted or printed.
    boards.PrintStrings();
    EXPECT_EQ(host.lines, (std::vector<std::string>{"1. 集合", "2. 进攻", "3. 防守"}));
    EXPECT_EQ(host.colours[0], 0xFFB4FFu);
    boards.Tick(0.1f);
    ASSERT_EQ(boards.GetStrings().size(), 2u) << "the string whose end is past goes on the next tick";
    boards.DeleteString(2);
    ASSERT_EQ(boards.GetStrings().size(), 1u);
    // Key 1 has expired and key 2 was deleted by its key, not its position, so 3 is left.
    EXPECT_EQ(boards.GetStrings()[0].Key, 3);
    boards.ClearStrings();
    EXPECT_TRUE(boards.GetStrings().empty());
}

namespace
{
// The application's services with a world ranking of its own.
class CRankedApp : public CFakeAppServices
{
public:
    // Hands out the test's own ranking, so the board shows just the rankers put in below.
    CWorldRankManager* GetAppWorldRankManager() override { return &ranks; }
    CWorldRankManager ranks;
};
} // namespace

TEST_F(WarSignBoardTest, TheRankingBoardListsFiveRankersFromItsTopRow)
{
    CRankedApp app;
    app.ranks.SetAvailable(1);
    // The levels fall from 99 for rank 1 to 95 for rank 5, so a row out of order shows in its
    // level as well as in its names.
    for (int rank = 1; rank <= 5; ++rank)
    {
        WRK_RANKER_ENTRY entry{};
        entry.Scope = 1;
        entry.Level = static_cast<uint8_t>(100 - rank);
        entry.InfluenceType = 4;
        std::snprintf(entry.CharacterName, sizeof(entry.CharacterName), "ACE%d", rank);
        std::snprintf(entry.GuildName, sizeof(entry.GuildName), "WING%d", rank);
        app.ranks.PutLevelRankerList(1, entry);
    }
    boards.OnMapLoaded(2001);
    ASSERT_NE(boards.GetRankingBoard(), nullptr);
    boards.Tick(0.1f);
    // Text and colour by cell key. Cells without text are left out, and asking for a missing key
    // gives an empty text, so a missing cell fails its check and does not crash.
    std::map<int32_t, std::pair<std::string, COLORREF>> shown;
    for (const auto& cell : boards.GetRankingBoard()->GetCells())
        if (!cell->Texts.empty()) shown[cell->nKey] = {cell->Texts[0]->pFont->GetText(), cell->Texts[0]->pFont->GetLastColor()};
    EXPECT_EQ(shown[0].first, "LEVEL");
    // Ranker k takes the keys 5k + 1 .. 5k + 5: the first in the top row and in the title's colour.
    for (int k = 0; k < 5; ++k)
    {
        const std::string n = std::to_string(k + 1);
        // A COLORREF keeps red in its lowest byte, so 0x00A8FF is red FF, green A8 and no blue:
        // orange.
        const COLORREF colour = k == 0 ? 0x00A8FF : 0xFFFFFF;
        EXPECT_EQ(shown[5 * k + 1], std::make_pair(n, colour)) << k;
        EXPECT_EQ(shown[5 * k + 2].first, "WING" + n);
        // Row k shows rank k + 1, whose level was set to 100 - (k + 1).
        EXPECT_EQ(shown[5 * k + 3].first, std::to_string(99 - k));
        EXPECT_EQ(shown[5 * k + 4].first, "ACE" + n);
        EXPECT_EQ(shown[5 * k + 5].first, "ANI");
    }
}

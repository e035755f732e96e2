// The nation window: the request each page sends, the election from the list to the vote box, and
// the war pages' rows.
#include "windows/war/nation/NationWindow.h"

#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "support/FakeWindows.h"
#include "ui/MultiLineEditBox.h"
#include "ui/UiFixture.h"
#include "windows/war/WarTestHost.h"

#include <gtest/gtest.h>

using war_test::SENT;

namespace
{
// Lays out one list record: the number at 0, eight unused bytes, the inactive flag at 12, the
// pilot's name in 20 bytes from 16 and the guild's in 32 bytes from 36, 68 bytes together. The
// window reads the record by position, so order and padding matter.
std::vector<uint8_t> Candidate(uint32_t number, const char* pilot, uint32_t inactive = 0)
{
    orv::ByteWriter record;
    record.write(number).pad(8).write(inactive).writeFixedString(pilot, 20).writeFixedString("军团", 32);
    return record.release();
}

// The body of requests that carry a single 32-bit number, such as the map for the fund or a
// candidate for its information.
std::vector<uint8_t> Le32(uint32_t value)
{
    orv::ByteWriter body;
    body.write(value);
    return body.release();
}

// The parts are cast down without a check, so callers must pass values that fit. Seconds are zero
// because the window's texts stop at minutes.
CDateTime When(int year, int month, int day, int hour, int minute)
{
    CDateTime date;
    date.Year = static_cast<uint16_t>(year);
    date.Month = static_cast<uint8_t>(month);
    date.Day = static_cast<uint8_t>(day);
    date.Hour = static_cast<uint8_t>(hour);
    date.Minute = static_cast<uint8_t>(minute);
    date.Second = date.Spare = 0;
    return date;
}

// Drives the window without a server: what it would send is recorded in host.sent, and the tests
// play the answers by calling the window's setters. Opening is left to each test, since the
// outpost tests build windows of their own.
class NationWindowTest : public orv::test::UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // Set before a window opens, because opening already sends the map number. InfluenceType 2
        // belongs to a nation, and 77 comes back as the first byte of the registration.
        host.own.MapIndex = 1001;
        host.own.InfluenceType = 2;
        host.own.CharacterUniqueNumber = 77;
    }
    void Open()
    {
        nation.InitDeviceObjects();
        nation.RestoreDeviceObjects();
    }
    void TearDown() override
    {
        // Also runs after tests that never called Open, so this call has to cope with a window
        // that was not initialised.
        nation.DeleteDeviceObjects();
        UiTest::TearDown();
    }
    war_test::CScreenApp app;
    war_test::CRecordingWarHost host;
    CFakeWindows windows;
    // Declared last, so it is built after the host and destroyed before it.
    CNationWindow nation{nullptr};
};
} // namespace

TEST_F(NationWindowTest, EachPageAsksForItsContent)
{
    Open();
    orv::ByteWriter notice;
    // Eight bytes: kind 1 for the nation's notice, three of padding, then the map. The outpost
    // sends kind 2 in the same layout.
    notice.write(uint8_t{1}).pad(3).write(uint32_t{1001});
    EXPECT_EQ(host.sent, (std::vector<SENT>{{T_FC_INFO_NOTICE_REQUEST, notice.release()}}));
    EXPECT_EQ(nation.GetFundTabState(), 2) << "only the leader opens the fund";
    EXPECT_EQ(nation.GetNotice(), "编辑国家公告");
    // Cleared so that the next comparison covers just the three page changes, in their order.
    host.sent.clear();
    nation.SelectPage(CNationWindow::PAGE_FUND);
    nation.SelectPage(CNationWindow::PAGE_POLL_DATES);
    nation.SelectPage(CNationWindow::PAGE_WAR);
    EXPECT_EQ(host.sent, (std::vector<SENT>{{T_FC_INFO_EXPEDIENCYFUND_REQUEST, Le32(1001)},
                                            {T_FC_CITY_POLL_REQUEST_POLL_DATE, {}},
                                            {T_FC_CITY_WARINFO_INFLUENCE, {}}}));

    // Result tabs ask once until page 4 is selected again.
    host.sent.clear();
    nation.SelectWarInfoTab(2);
    nation.SelectWarInfoTab(2);
    nation.SelectPage(CNationWindow::PAGE_WAR);
    nation.SelectWarInfoTab(2);
    int asked = 0;
    // Counted by type because selecting the war page sends a request of its own. Three selections
    // of the tab give two requests: the repeat is silent, and the page change in between lets it
    // ask again.
    for (const SENT& sent : host.sent) asked += sent.type == T_FC_INFO_MSWARINFO_RESULT;
    EXPECT_EQ(asked, 2);

    // An empty notice from the server brings the placeholder back instead of a blank box.
    nation.SetNotice("");
    EXPECT_EQ(nation.GetNotice(), "编辑国家公告");
    // The rate comes in tenths of a percent, so 125 reads as 12.5%. The texts are looked up after
    // Render, which draws the fund page.
    nation.SetExpediencyFund(125.0f, 1234567, 0);
    nation.SelectPage(CNationWindow::PAGE_FUND);
    nation.Render();
    const auto& shown = nation.ShownTexts();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "12.5%"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "1,234,567"), shown.end());
}

TEST_F(NationWindowTest, ElectionFromTheListToTheVoteBox)
{
    Open();
    host.sent.clear();
    nation.OpenCandidateList();
    EXPECT_EQ(host.sent, (std::vector<SENT>{{T_FC_CITY_POLL_REQUEST_LEADER_CANDIDATE_LIST, {}}})) << "an empty list asks";
    // The answer is played in the order a list arrives: clear, registration state, one call per
    // candidate, end. After the end the window stands on the election page with the list open.
    nation.ClearCandidateList();
    nation.SetCandidateRegistered(0);
    nation.AddCandidate(Candidate(5, "甲"));
    nation.AddCandidate(Candidate(6, "乙", 1));
    nation.EndCandidateList();
    EXPECT_EQ(nation.GetPage(), CNationWindow::PAGE_ELECTION);
    EXPECT_EQ(nation.GetElectionView(), 2);
    host.sent.clear();
    nation.OpenCandidateList();
    EXPECT_TRUE(host.sent.empty()) << "held rows show without a request";

    // Double click on the inactive second row opens nothing; the first row asks its information.
    const int left = (1024 - 720) / 2, h = 768;
    // Rows are 17 pixels high and the first starts at y = 768 - 347 = 421, so this hits the second
    // at 421 + 17 + 5 = 443. Its candidate was added with the inactive flag set.
    nation.WndProc(WM_LBUTTONDBLCLK, 0, war_test::WarAt(left + 300, h - 347 + 17 + 5));
    EXPECT_TRUE(host.sent.empty());
    nation.WndProc(WM_LBUTTONDBLCLK, 0, war_test::WarAt(left + 300, h - 347 + 5));
    EXPECT_EQ(host.sent, (std::vector<SENT>{{T_FC_CITY_POLL_REQUEST_LEADER_CANDIDATE_INFO, Le32(5)}}));
    // The register button opens the pledge entry, where the information button does nothing.
    const auto click = [&](int dx, int n)
    {
        // A button needs both messages at the same place, the press and then the release.
        nation.WndProc(WM_LBUTTONDOWN, 0, war_test::WarAt(left + dx, h - n));
        nation.WndProc(WM_LBUTTONUP, 0, war_test::WarAt(left + dx, h - n));
    };
    click(308, 396);
    EXPECT_EQ(nation.GetElectionView(), 1);
    host.sent.clear();
    click(210, 396);
    EXPECT_TRUE(host.sent.empty()) << "the information button is off while the pledge is written";
    nation.OpenCandidateList();
    ASSERT_EQ(nation.GetElectionView(), 2);
    // A click below the last candidate selects an empty row; the request then does nothing.
    nation.WndProc(WM_LBUTTONUP, 0, war_test::WarAt(left + 300, h - 347 + 3 * 17 + 5));
    // The release before this fell on row index 3 while the list holds two, so the selection
    // points past the end and must be checked before it is used.
    host.sent.clear();
    nation.RequestSelectedCandidateInfo();
    EXPECT_TRUE(host.sent.empty());

    std::vector<uint8_t> info(580, 0);
    info[12] = 0x99; // the vote key
    // Two bytes are one GBK character; the zeros around it end the name.
    std::memcpy(info.data() + 16, "甲", 2);
    nation.SetCandidateInfo(info);
    EXPECT_EQ(nation.GetElectionView(), 3);
    nation.ConfirmVote();
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "要给甲投票吗?");
    EXPECT_EQ(host.boxes[0].type, 110);
    // The answer's bytes are zero apart from the key and the name, so the 5 must come from the
    // earlier request, not from the record.
    EXPECT_EQ(nation.GetInfoCandidate(), 5u);
    EXPECT_EQ(nation.GetVoteKey(), 0x99u);

    // Registering sends the pledge cut to its field; the answer asks the new candidacy's information.
    const std::string pledge(600, 'a');
    // The length passed includes the terminating zero. Of the 600 letters, the field of 520 - 8 =
    // 512 bytes takes 511 plus a zero: the last letter is at 518 and the zero at 519.
    nation.PledgeBox()->SetText(pledge.c_str(), static_cast<int>(pledge.size()) + 1, 0, 1);
    host.sent.clear();
    nation.SendCandidateRegistration();
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.sent[0].type, T_FC_CITY_POLL_REG_LEADER_CANDIDATE);
    ASSERT_EQ(host.sent[0].body.size(), 520u);
    EXPECT_EQ(host.sent[0].body[0], 77);
    EXPECT_EQ(host.sent[0].body[518], 'a');
    EXPECT_EQ(host.sent[0].body[519], 0) << "terminated within the field";
    nation.OnCandidateRegistered(42);
    // The held list is dropped because it lacks the new candidacy, so opening it again would ask
    // the server.
    EXPECT_TRUE(nation.GetCandidates().empty());
    EXPECT_EQ(host.sent.back(), (SENT{T_FC_CITY_POLL_REQUEST_LEADER_CANDIDATE_INFO, Le32(42)}));
}

TEST_F(NationWindowTest, ResultRowsAreSortedOldestFirstAndARunningWarHasNoEnd)
{
    Open();
    // The later war is added first, so the order of the rows below comes from sorting and not from
    // insertion. The second war has result 0 and an empty end time.
    nation.AddMSWarResult(4, 2, "母舰", 1234, When(2024, 5, 7, 20, 0), When(2024, 5, 7, 22, 0));
    nation.AddMSWarResult(2, 0, "母舰", 5, When(2024, 5, 6, 21, 5), CDateTime());
    const auto& rows = nation.GetMSResults();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Winner, "正在进行");
    // Minutes are padded to two digits, month and day are not, and the part after the dash stays
    // empty while the war runs.
    EXPECT_EQ(rows[0].Period, "5月6日 21:05 ~ ");
    EXPECT_EQ(rows[1].Period, "5月7日 20:00 ~ 5月7日 22:00 ");
    EXPECT_EQ(rows[1].Attacker, "A.N.I");
    EXPECT_EQ(rows[1].Points, "1,234");
    EXPECT_EQ(CNationWindow::FormatWarTime(CDateTime()), "放弃国战");
    EXPECT_EQ(CNationWindow::FormatWarTime(When(2024, 5, 6, 21, 0)), "2024年5月6日 21:00");

    // While another request holds the lock, the schedule tab keeps its texts and asks nothing.
    nation.SetSortieText(0, "2024年5月6日 21:00");
    // Stands for a notice request still waiting for its answer. The text set just before shows
    // whether the refused tab change touched anything.
    host.locked.lockedType = T_FC_INFO_NOTICE_REQUEST;
    host.sent.clear();
    nation.SelectWarInfoTab(1);
    EXPECT_TRUE(host.sent.empty());
    EXPECT_EQ(nation.GetSortieTimes()[0], "2024年5月6日 21:00");
    host.Reply();
    // With the lock released, the same selection resets the texts, sends its request and takes the
    // lock for itself.
    nation.SelectWarInfoTab(1);
    EXPECT_EQ(nation.GetSortieTimes()[0], "放弃国战");
    EXPECT_EQ(host.sent, (std::vector<SENT>{{T_FC_INFO_DECLARATION_MSWAR_INFO, {}}}));
    EXPECT_EQ(host.locked.lockedType, T_FC_INFO_DECLARATION_MSWAR_INFO);

    // A pilot of no nation is refused the declaration.
    host.Reply();
    // The lock was released just before, so silence now is due to the influence type and not to a
    // waiting request.
    host.own.InfluenceType = 1;
    host.sent.clear();
    nation.SelectWarInfoTab(1);
    EXPECT_TRUE(host.sent.empty());
}

TEST_F(NationWindowTest, OutpostHasTheGuildsNoticeAWarTimePageAndTheCommandersRights)
{
    // Changed before the outpost window is initialised, since the notice request sent then carries
    // this map.
    host.own.MapIndex = 2004;
    COutpostWindow outpost(nullptr);
    outpost.InitDeviceObjects();
    orv::ByteWriter notice;
    notice.write(uint8_t{2}).pad(3).write(uint32_t{2004});
    EXPECT_EQ(host.sent, (std::vector<SENT>{{T_FC_INFO_NOTICE_REQUEST, notice.release()}})) << "the guild's notice";
    EXPECT_EQ(outpost.GetNotice(), "可以编辑军团公告");
    EXPECT_EQ(outpost.GetFundTabState(), 2) << "only the commander opens the fund";

    host.sent.clear();
    // Page 2 is selected twice in a row to show that it asks again, unlike the result tabs of the
    // nation window.
    for (int page : {2, 2, 3})
    {
        outpost.SelectPage(page);
        EXPECT_EQ(outpost.GetPage(), page);
    }
    EXPECT_EQ(host.sent, (std::vector<SENT>{{T_FC_OUTPOST_NEXTWAR_INFO_REQUEST, {}},
                                            {T_FC_OUTPOST_NEXTWAR_INFO_REQUEST, {}},
                                            {T_FC_CITY_WARINFO_INFLUENCE, {}}}))
        << "the war time page asks each time; page 3 is the war information";
    EXPECT_EQ(outpost.GetNextWar().Year, 0) << "no next war is known";

    outpost.SelectPage(2);
    host.sent.clear();
    // Starts from page 2, so a return to page 0 with a single new notice request can be told from
    // doing nothing.
    outpost.Reopen();
    EXPECT_EQ(outpost.GetPage(), 0);
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.sent[0].type, T_FC_INFO_NOTICE_REQUEST);

    // A second window is built because the state checked here is the one it has right after
    // initialisation.
    host.guildCommander = 1;
    COutpostWindow commanded(nullptr);
    commanded.InitDeviceObjects();
    EXPECT_EQ(commanded.GetFundTabState(), 3);
    commanded.DeleteDeviceObjects();
    outpost.DeleteDeviceObjects();
}

TEST_F(NationWindowTest, OutpostFundTabFallsBackToDisabledOnAnyMouseOnceTheCommanderRankIsGone)
{
    host.own.MapIndex = 2004;
    const int left = (1024 - 720) / 2, h = 768;
    const LPARAM onFund = war_test::WarAt(left + 90, h - 350), elsewhere = war_test::WarAt(left + 600, h - 100);
    // Every message gets a new window, lit again first, so that one message's fallback cannot hide
    // a failure of the next.
    for (UINT msg : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP})
    {
        host.guildCommander = 1;
        COutpostWindow outpost(nullptr);
        outpost.InitDeviceObjects();
        outpost.RestoreDeviceObjects();
        outpost.WndProc(WM_MOUSEMOVE, 0, onFund);
        ASSERT_EQ(outpost.GetFundTabState(), 0) << "the commander's tab lights under the pointer";
        // The rank is lost while the tab is lit. The next mouse message, though it falls away from
        // the tab, has to look at the rank again and set 2.
        host.guildCommander = 0;
        outpost.WndProc(msg, 0, elsewhere);
        EXPECT_EQ(outpost.GetFundTabState(), 2) << "message " << msg << " away from the tab";
        outpost.DeleteDeviceObjects();
    }
}

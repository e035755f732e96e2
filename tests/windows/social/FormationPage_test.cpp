// The formation page of the community window as a pilot uses it: the own formation's members and
// the master's questions, and the list of open formations with its selection, paging and joining.
#include "CommunityPageFixture.h"

#include "net/MessageTypes.h"
#include "platform/Cursor.h"
#include "platform/Keys.h"
#include "platform/InputTranslate.h"
#include "platform/Messages.h"
#include "ui/TextInput.h"

#include <cstring>

namespace
{
// Feeds mouse, wheel and key messages to the community window and checks what the formation page
// shows and what reaches the fixture's host, which records message boxes, sent messages and
// formation calls. Positions are offsets from the window's corner, so the tests depend on the
// page's layout. Tests of the own formation fill the host first and then open the page; tests of
// the list hand it answer bodies built here. What opening the page sends is cleared before a test
// counts its own messages.
class FormationPageTest : public CommunityTypingTest
{
protected:
    CFormationWindow& page() { return community.m_FormationWindow; }
    // A formation of the own pilot and two members, the own role as given.
    void JoinFormation(int role)
    {
        // Role, number and members must be in the host before the tab is selected, because the
        // page shows them from then on. Clearing the sent messages last leaves a test with just
        // what it causes itself.
        host.formationRole = role;
        host.formationNumber = 0x1122334455667788ull;
        CHAT_FORMATION_MEMBER first, second;
        first.CharacterNumber = 501;
        // Wing takes state 1 when the pilot is not the master himself, so the formation has one
        // master either way.
        first.State = role == 1 ? 2 : 1;
        first.Name = "Wing";
        second.CharacterNumber = 502;
        second.State = 4;
        second.Name = "Tail";
        second.Online = false;
        host.members = {first, second};
        community.SelectTab(CCommunityWindow::PAGE_FORMATION);
        host.sent.clear();
    }
    void WheelDown()
    {
        // The wheel message below has an lParam of 0, so the cursor is the one place the pointer's
        // position can come from; it is put over the list first.
        SetCursorPos(x + 200, y + 200);
        // One notch is 120, negative for down, and travels in the high word of wParam.
        community.WndProc(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    }
    // Rows are 16 pixels high and start at 254. Row 0 is the pilot himself, 1 is Wing and 2 is
    // Tail; row 3, at 254 + 48 + 4 = 306, is already past the last member.
    void ClickMemberRow(int row) { community.WndProc(WM_LBUTTONDOWN, 0, At(x + 300, y + 254 + 16 * row + 4)); }
    // The buttons stand 59 pixels apart: 0 recommend, 1 leave, 2 ban, 3 appoint. Index 2 is
    // pressed at 256 + 118 + 10 = 384.
    int ClickRoleButton(int index) { return Click(x + 256 + 59 * index + 10, y + 355 + 8); }
    // A list answer of `count` formations numbered from `first`, of a server total.
    std::vector<uint8_t> ListBody(uint32_t total, uint32_t first, uint32_t count, uint32_t passwordFlag = 0)
    {
        // The answer is the server's total, the count in this part, then that many records of
        // fixed size. A total above the count tells the page that more can be asked for.
        orv::ByteWriter body;
        body.write(total).write(count);
        for (uint32_t i = 0; i < count; ++i)
        {
            // The vector starts zeroed, so the short names copied in below are terminated and
            // unset fields read as 0.
            std::vector<uint8_t> record(CFormationWindow::LIST_RECORD_SIZE);
            const uint64_t number = first + i;
            std::memcpy(&record[0], &number, sizeof(number));
            std::memcpy(&record[8], "Hunt", 4);
            std::memcpy(&record[44], &passwordFlag, 4);
            std::memcpy(&record[64], "Lead", 4);
            record[84] = 3;
            body.writeBytes(record.data(), record.size());
        }
        return body.bytes();
    }
    // Gives, for each list request sent, the formation number after which the list should go on,
    // as decimal text. It is the first eight bytes of the body; "0" asks from the start. The copy
    // is limited to the body's size, so a short body is not read past its end.
    std::vector<std::string> ListRequests() const
    {
        std::vector<std::string> afters;
        for (const SENT_MESSAGE& message : host.sent)
            if (message.type == T_IC_PARTY_LIST_INFO)
            {
                uint64_t after = 0;
                std::memcpy(&after, message.bytes.data(), std::min<size_t>(8, message.bytes.size()));
                afters.push_back(std::to_string(after));
            }
        return afters;
    }
};

TEST_F(FormationPageTest, AMemberMayOnlyLeaveAndPressesOnTheSettingsPassOn)
{
    JoinFormation(2);
    ASSERT_EQ(page().GetSubPage(), CFormationWindow::SUB_PAGE_OWN);
    // The master's buttons take the press but do nothing; the settings do not take it at all.
    for (int button : {0, 2, 3})
    {
        const LPARAM at = At(x + 256 + 59 * button + 10, y + 355 + 8);
        EXPECT_EQ(page().PageProc(WM_LBUTTONDOWN, 0, at), UI_MESSAGE_CONSUMED) << button;
        EXPECT_EQ(page().PageProc(WM_LBUTTONUP, 0, at), UI_MESSAGE_NOT_CONSUMED) << button;
    }
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_EQ(page().PageProc(WM_LBUTTONDOWN, 0, At(x + 100, y + 200)), UI_MESSAGE_NOT_CONSUMED);
    page().PageProc(WM_LBUTTONDOWN, 0, At(x + 300, y + 258));
    // -1 stands for no selection, here and for the entries of the list.
    EXPECT_EQ(page().GetSelectedMember(), -1) << "a member selects no row";
    // Not while the invitation's name box is open.
    host.boxes.push_back({7, ""});
    EXPECT_EQ(ClickRoleButton(1), UI_MESSAGE_CONSUMED);
    EXPECT_EQ(host.boxes.size(), 1u);
    host.boxes.clear();
    EXPECT_EQ(ClickRoleButton(1), UI_MESSAGE_CONSUMED);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0], (std::pair<int, std::string>{3, "要退出编队吗？"}));
}

TEST_F(FormationPageTest, TheBattleButtonAsksForTheOtherMasterUnlessRefusedAndThenLetsTheReleaseGo)
{
    JoinFormation(1);
    struct CASE
    {
        int arena, option;
        int result;
        std::vector<int> boxes;
    };
    // Either condition alone refuses the question: an arena state of 5 with the option on, or the
    // option off with an arena state of 0. In both the release is left unconsumed as well as no
    // box opened.
    const CASE cases[] = {
        {0, 1, UI_MESSAGE_CONSUMED, {126}},
        {5, 1, UI_MESSAGE_NOT_CONSUMED, {}},
        {0, 0, UI_MESSAGE_NOT_CONSUMED, {}},
    };
    for (const CASE& c : cases)
    {
        host.boxes.clear();
        host.arenaState = c.arena;
        host.options[1] = c.option;
        const LPARAM at = At(x + 103 + 10, y + 359 + 8);
        page().PageProc(WM_LBUTTONDOWN, 0, at);
        EXPECT_EQ(page().PageProc(WM_LBUTTONUP, 0, at), c.result) << c.arena << c.option;
        std::vector<int> types;
        for (const auto& box : host.boxes) types.push_back(box.first);
        EXPECT_EQ(types, c.boxes) << c.arena << c.option;
    }
}

TEST_F(FormationPageTest, TheMastersBanAndTransferAskAboutTheSelectedMemberAndSendOnConfirmation)
{
    JoinFormation(1);
    struct CASE
    {
        int row;    // -1 no press
        int button; // 2 ban, 3 appoint
        int box;
        std::string text;
    };
    // The order matters, because the selection carries over from case to case. The first runs with
    // nothing selected, the third has to clear the pilot's own row chosen by the second, and the
    // last two leave a ban and a transfer waiting for the confirmations below.
    const CASE cases[] = {
        {-1, 2, 39, "从编队栏选择要逐出的队员"},
        {0, 2, 39, "自己不能逐出自己"},
        {3, 2, 39, "从编队栏选择要逐出的队员"}, // a row past the last member clears the selection
        {0, 3, 39, "从编队栏选择要委任为编队长的队员"},
        {2, 2, 2, "要逐出Tail吗?"},
        {1, 3, 6, "Wing委任为队长吗?"},
    };
    for (const CASE& c : cases)
    {
        host.boxes.clear();
        if (c.row >= 0) ClickMemberRow(c.row);
        if (c.row == 3)
        {
            EXPECT_EQ(page().GetSelectedMember(), -1);
        }
        ClickRoleButton(c.button);
        ASSERT_EQ(host.boxes.size(), 1u) << c.text;
        EXPECT_EQ(host.boxes[0], (std::pair<int, std::string>{c.box, c.text}));
    }
    // The two questions keep separate targets: selecting Wing for the transfer has not changed the
    // ban on Tail, 502.
    EXPECT_EQ(page().GetBanTarget(), 502u);
    EXPECT_EQ(page().GetNewMaster(), 501u);
    community.KickSelectedMember();
    community.TransferLeaderToSelected();
    EXPECT_EQ(host.formationCalls, (std::vector<std::string>{"ban 502", "transfer 501"}));
    // Confirmed once, the pending members are gone; without a formation nothing goes.
    community.KickSelectedMember();
    // Asks anew so that a ban is pending again; otherwise the missing formation would not be what
    // stops the call.
    ClickMemberRow(2);
    ClickRoleButton(2);
    host.formationNumber = 0;
    community.KickSelectedMember();
    EXPECT_EQ(host.formationCalls.size(), 2u);
}

TEST_F(FormationPageTest, MemberColoursFollowStateSelectionAndOnlineFlag)
{
    struct CASE
    {
        int state;
        DWORD list, selected, online;
    };
    // State 9 stands for a value without colours of its own and gets those of 3 and 4. For an
    // online member the frame follows the list colour in states 1 and 2, but the selected colour
    // in the others.
    const CASE cases[] = {
        {1, 0xDEDEDE, 0x010101, 0xDEDEDE}, {2, 0xDEDEDE, 0x010101, 0xDEDEDE}, {3, 0xC0C0C0, 0x808080, 0x808080},
        {4, 0xC0C0C0, 0x808080, 0x808080}, {5, 0x808080, 0x404040, 0x404040}, {9, 0xC0C0C0, 0x808080, 0x808080},
    };
    for (const CASE& c : cases)
    {
        EXPECT_EQ(CFormationWindow::GetMemberColour(c.state, false), c.list) << c.state;
        EXPECT_EQ(CFormationWindow::GetMemberColour(c.state, true), c.selected) << c.state;
        EXPECT_EQ(CFormationWindow::GetFrameColour(c.state, true), c.online) << c.state;
        EXPECT_EQ(CFormationWindow::GetFrameColour(c.state, false), 0x010101u) << c.state;
    }
}

TEST_F(FormationPageTest, AListPressSelectsTheEntryUnderItWhateverTheScroll)
{
    // Opening outside a formation showed the list and asked for its start.
    community.Show(0, 0);
    host.sent.clear();
    community.Show(1, CCommunityWindow::PAGE_FORMATION);
    EXPECT_EQ(page().GetSubPage(), CFormationWindow::SUB_PAGE_LIST);
    EXPECT_TRUE(ListRequests().empty()) << "the list of the fixture's opening is fresh";

    // Five entries still give a range of 12, so the range does not shrink below that and there is
    // nothing to scroll.
    page().AddPartyInfo(ListBody(5, 1, 5));
    EXPECT_EQ(page().GetScrollRange(), 12);
    EXPECT_EQ(page().GetScroll(), 0);
    // Numbers 6 to 30 are appended to the first five, which makes 30 loaded of 40 and leaves room
    // to scroll.
    page().AddPartyInfo(ListBody(40, 6, 25));
    // Scrolled down three by the wheel over the list.
    for (int i = 0; i < 3; ++i) WheelDown();
    // List rows are 21 pixels high from 102, so this is the fourth visible row. With three entries
    // scrolled away, it shows entry 3 + 3 = 6, counted from 0.
    const int row = y + 102 + 21 * 3 + 5;
    struct CASE
    {
        int px, py, selected;
    };
    // The row's right end lies in the thumb's grab area, but only the thumb's picture is grabbed.
    const CASE cases[] = {{x + 100, row, 6}, {x + 100, y + 90, -1}, {x + 10, row, -1}, {x + 480, row, 6}};
    // Presses above the first row and left of the list clear the selection. The last case follows
    // a cleared one, so its 6 cannot be left over from the first.
    for (const CASE& c : cases)
    {
        community.WndProc(WM_LBUTTONDOWN, 0, At(c.px, c.py));
        EXPECT_EQ(page().GetSelectedEntry(), c.selected) << c.px << "," << c.py;
    }
}

TEST_F(FormationPageTest, TheListPagesOnAtItsEndAndAsksAgainOnlyAfterAQuarterOfAnHour)
{
    community.Show(0, 0);
    page().AddPartyInfo(ListBody(30, 1, 12));
    EXPECT_EQ(page().GetScrollRange(), 12);
    host.sent.clear();
    // Within 900 seconds of the last request the loaded list shows as it is.
    host.serverSeconds += 900;
    community.Show(1, CCommunityWindow::PAGE_FORMATION);
    EXPECT_TRUE(ListRequests().empty());
    // At exactly 900 seconds the list still counts as fresh; 901 is the first second that asks
    // again.
    host.serverSeconds += 1;
    community.Show(1, CCommunityWindow::PAGE_FORMATION);
    EXPECT_EQ(ListRequests(), std::vector<std::string>{"12"}) << "continues after the last loaded";

    // A wheel step that brings the end into view asks for the next part, while a request may go.
    host.sent.clear();
    // Adds 13 to 18, so 18 entries are loaded and the furthest scroll is 18 - 12 = 6, which the
    // six wheel steps reach.
    page().AddPartyInfo(ListBody(30, 13, 6));
    host.requestsAllowed = 0;
    for (int i = 0; i < 6; ++i) WheelDown();
    EXPECT_EQ(page().GetScroll(), 6);
    EXPECT_TRUE(ListRequests().empty()) << "no request may go";
    host.requestsAllowed = 1;
    // The list already stands at its end, yet another step asks for more: the request held back
    // earlier is not lost, it waits for the next wheel.
    WheelDown();
    ASSERT_EQ(ListRequests().size(), 1u);
    EXPECT_EQ(ListRequests().back(), "18");

    // Refresh empties the list and starts again.
    host.sent.clear();
    // The clock has not moved since the last request, so refresh is not bound by the 900 seconds.
    Click(x + 417 + 10, y + 361 + 8);
    EXPECT_EQ(page().GetEntryCount(), 0u);
    EXPECT_EQ(ListRequests(), std::vector<std::string>{"0"});
}

TEST_F(FormationPageTest, JoiningAskForAPasswordOnlyWhereTheFormationNeedsOne)
{
    // Two answers of one record each: entry 0 is formation 7 without the password flag, entry 1 is
    // formation 8 with it.
    page().AddPartyInfo(ListBody(2, 7, 1, 0));
    page().AddPartyInfo(ListBody(2, 8, 1, 1));
    Click(x + 350 + 10, y + 361 + 8); // join with nothing selected
    EXPECT_TRUE(host.formationCalls.empty());
    EXPECT_TRUE(host.boxes.empty());
    community.WndProc(WM_LBUTTONDOWN, 0, At(x + 100, y + 102 + 5));
    Click(x + 350 + 10, y + 361 + 8);
    // The recorded call ends in a space because the password after it is empty.
    EXPECT_EQ(host.formationCalls, std::vector<std::string>{"join 7 "});
    EXPECT_TRUE(host.boxes.empty());
    community.WndProc(WM_LBUTTONDOWN, 0, At(x + 100, y + 102 + 21 + 5));
    Click(x + 350 + 10, y + 361 + 8);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0], (std::pair<int, std::string>{121, "请输入密码"}));
    // Stands for the password box being confirmed; the formation joined is the entry still
    // selected, number 8.
    page().JoinSelectedFree("1234");
    EXPECT_EQ(host.formationCalls.back(), "join 8 1234");
}
} // namespace

namespace
{
// Adds to the page's fixture a formation whose settings are known, the press on the apply button,
// and the reading of the one record it sends. A test can so edit through the controls and compare
// the outcome with the record it started from.
class FormationSettingsTest : public FormationPageTest
{
protected:
    // The master of a formation whose settings are these.
    void JoinWithSettings(const PARTY_INFO& info)
    {
        // The record has to be in the host before JoinFormation opens the page, or the controls
        // would start without these settings.
        host.partyInfo.assign(reinterpret_cast<const uint8_t*>(&info), reinterpret_cast<const uint8_t*>(&info) + 60);
        JoinFormation(1);
    }
    static PARTY_INFO Settings()
    {
        // Zeroed first, because the sent record is later compared byte by byte, including the
        // bytes after the title and the password.
        PARTY_INFO info{};
        info.Influence = 2;
        std::memcpy(info.Title, "Hunters", 7);
        info.JoinMode = 1;
        info.ExperienceDistribution = 1;
        info.ItemDistribution = 2;
        info.PasswordPresent = 1;
        std::memcpy(info.Password, "ab", 2);
        info.MinLevel = 10;
        info.MaxLevel = 50;
        info.Shape = 3;
        return info;
    }
    void Apply() { Click(x + 187 + 10, y + 359 + 8); }
    PARTY_INFO SentRecord()
    {
        const std::vector<std::vector<uint8_t>> bodies = Sent(T_IC_PARTY_CHANGE_INFO);
        PARTY_INFO sent{};
        // EXPECT is used because an ASSERT needs a function returning void. If the count or the
        // size is wrong, a zeroed record is returned and the caller's comparisons fail too.
        EXPECT_EQ(bodies.size(), 1u);
        if (bodies.size() == 1 && bodies[0].size() == sizeof(sent)) std::memcpy(&sent, bodies[0].data(), sizeof(sent));
        return sent;
    }
};

TEST_F(FormationSettingsTest, TheMasterEditsTheSettingsAndApplySendsTheRecordAndTheShape)
{
    JoinWithSettings(Settings());
    EXPECT_EQ(page().GetTitleText(), "Hunters");
    EXPECT_EQ(page().GetPasswordText(), "ab");
    // Title: a press focuses the box, the keys edit it, at most 19 bytes.
    Click(x + 100, y + 92);
    ASSERT_EQ(page().GetFocusBox(), CFormationWindow::BOX_TITLE);
    Erase(7);
    // 21 letters are typed and the last two are refused. The underscore in the shown title is the
    // caret and not part of the text.
    Type("AcesOfTheNorthernWing");
    EXPECT_EQ(page().GetTitleShown(), "AcesOfTheNorthernWi_");
    // The minimum level takes three digits and nothing else.
    Click(x + 130, y + 186);
    ASSERT_EQ(page().GetFocusBox(), CFormationWindow::BOX_MIN_LEVEL);
    Erase(2);
    // The x is dropped and the digits join to 205, the minimum level expected below.
    Type("2x05");
    // The password: four characters.
    Click(x + 130, y + 168);
    Erase(2);
    Type("zyxwv");
    EXPECT_EQ(page().GetPasswordText(), "zyxw");
    // The shape list opens and takes a choice; then the item list, whose press closes the shape list.
    Click(x + 260, y + 110);
    EXPECT_EQ(page().GetOpenList(), CFormationWindow::LIST_SHAPE);
    // Entries are 13 pixels high from 124, so this presses entry 5 counted from 0, which is the
    // shape number that is sent.
    Click(x + 260, y + 124 + 13 * 5 + 4);
    EXPECT_EQ(page().GetOpenList(), CFormationWindow::LIST_NONE);
    Click(x + 140, y + 227);
    EXPECT_EQ(page().GetOpenList(), CFormationWindow::LIST_EXPERIENCE);
    // The open list lies over the item list's head: the press chooses from it.
    Click(x + 140, y + 241 + 13 * 1 + 4);
    EXPECT_EQ(page().GetOpenList(), CFormationWindow::LIST_NONE);
    Click(x + 140, y + 245);
    EXPECT_EQ(page().GetOpenList(), CFormationWindow::LIST_ITEMS);
    Click(x + 140, y + 259 + 13 * 1 + 4);

    Apply();
    PARTY_INFO expected = Settings();
    // The old title and password are wiped before the new ones go in, so no old bytes remain
    // behind them in the comparison.
    std::memset(expected.Title, 0, sizeof(expected.Title));
    std::memcpy(expected.Title, "AcesOfTheNorthernWi", 19);
    std::memset(expected.Password, 0, sizeof(expected.Password));
    std::memcpy(expected.Password, "zyxw", 4);
    expected.MinLevel = 205;
    expected.Shape = 5;
    expected.ItemDistribution = 1;
    const PARTY_INFO sent = SentRecord();
    // Comparing whole records also proves that fields nobody edited, such as the influence and the
    // maximum level, come back unchanged.
    EXPECT_EQ(0, std::memcmp(&sent, &expected, sizeof(sent))) << "the 60 bytes as the controls hold them";
    EXPECT_EQ(host.flightShapes, std::vector<int>{5});
    EXPECT_EQ(page().GetFocusBox(), CFormationWindow::BOX_NONE) << "apply ends the typing";
    // So does the recommend button.
    Click(x + 100, y + 92);
    ASSERT_EQ(page().GetFocusBox(), CFormationWindow::BOX_TITLE);
    Click(x + 256 + 10, y + 355 + 8);
    EXPECT_EQ(page().GetFocusBox(), CFormationWindow::BOX_NONE) << "recommend ends the typing";
}

TEST_F(FormationSettingsTest, OpeningTheFormationSendsEightZeroPasswordBytesAndNoPassword)
{
    JoinWithSettings(Settings());
    Click(x + 50, y + 130); // the open radio
    EXPECT_EQ(page().GetPasswordText(), "") << "the password goes with the mode";
    Click(x + 130, y + 168);
    EXPECT_EQ(page().GetFocusBox(), CFormationWindow::BOX_NONE) << "no password box while open";
    Apply();
    const PARTY_INFO sent = SentRecord();
    EXPECT_EQ(sent.JoinMode, 0);
    EXPECT_EQ(sent.PasswordPresent, 0);
    // The explicit length of 8 makes the comparison cover every byte; as a C string it would stop
    // at the first zero and miss leftovers.
    EXPECT_EQ(std::string(sent.Password, 8), std::string(8, '\0'));
    EXPECT_EQ(std::string(sent.Title), "Hunters");
}

TEST_F(FormationSettingsTest, AMemberCannotEditOrApplyAndThePasswordGoesWithThePage)
{
    PARTY_INFO info = Settings();
    host.partyInfo.assign(reinterpret_cast<const uint8_t*>(&info), reinterpret_cast<const uint8_t*>(&info) + 60);
    JoinFormation(2);
    Click(x + 100, y + 92);
    EXPECT_EQ(page().GetFocusBox(), CFormationWindow::BOX_NONE);
    // With no box focused the letter has nowhere to go, and the apply press after it must send
    // nothing for a member.
    Type("x");
    Apply();
    EXPECT_TRUE(Sent(T_IC_PARTY_CHANGE_INFO).empty());
    // A member's page does hold the password, which is why it has to be gone after the teardown
    // below.
    EXPECT_EQ(page().GetPasswordText(), "ab");
    community.InvalidateDeviceObjects();
    community.DeleteDeviceObjects();
    EXPECT_EQ(page().GetPasswordText(), "");
}

TEST_F(FormationSettingsTest, QuestionsThatABattleOrAnAnswerMakesMootClose)
{
    JoinFormation(1);
    // Setting the state to 1 closes nothing; it is the return to 0 that closes the four questions,
    // in the order listed.
    page().SetRequestState(1);
    EXPECT_TRUE(host.closedBoxes.empty());
    page().SetRequestState(0);
    EXPECT_EQ(host.closedBoxes, (std::vector<int>{7, 6, 2, 3})) << "invite name, transfer, ban, leave";
    EXPECT_EQ(page().GetRequestState(), 0);
    host.closedBoxes.clear();
    // This is the page's own method, not the fixture's helper of the same name. It closes the
    // invitation box, type 1.
    page().JoinFormation(0, 5, 0);
    EXPECT_EQ(host.closedBoxes, std::vector<int>{1});
    host.closedBoxes.clear();
    ClickMemberRow(2);
    ClickRoleButton(2);
    ClickMemberRow(1);
    ClickRoleButton(3);
    // Asking to ban closes box 2 and asking to appoint closes box 6, even though neither was open
    // before.
    EXPECT_EQ(host.closedBoxes, (std::vector<int>{2, 6})) << "a new question replaces its open twin";
}
} // namespace

namespace
{
TEST_F(FormationSettingsTest, TheTitleBoxShowsTheInputMethodsCompositionAndKeepsWhatItCommits)
{
    JoinWithSettings(Settings());
    const CTextInput& input = clock.app.GetTextInput();
    Click(x + 100, y + 92);
    ASSERT_EQ(page().GetFocusBox(), CFormationWindow::BOX_TITLE);
    EXPECT_TRUE(input.IsImeEnabled()) << "the title box takes the input method";
    orv::InjectTextEditing("ni");
    Deliver();
    // The unfinished composition appears between the text and the caret; it enters the title once
    // the input method commits it.
    EXPECT_EQ(page().GetTitleShown(), "Huntersni_");
    orv::InjectTextEditing("");
    orv::InjectText(reinterpret_cast<const char*>(u8"你"));
    Deliver();
    EXPECT_EQ(page().GetTitleText(), "Hunters你");
    EXPECT_EQ(page().GetTitleShown(), "Hunters你_");
    // With one byte left of the 19 a double-byte character is refused whole; a letter still fits.
    Type("abcdefghi");
    orv::InjectText(reinterpret_cast<const char*>(u8"好"));
    Deliver();
    EXPECT_EQ(page().GetTitleText(), "Hunters你abcdefghi");
    Type("j");
    EXPECT_EQ(page().GetTitleText(), "Hunters你abcdefghij");
    Erase(10);
    // A press elsewhere ends the entry: the input method is off and no caret shows.
    Click(x + 130, y + 186);
    EXPECT_FALSE(input.IsImeEnabled());
    EXPECT_EQ(page().GetTitleShown(), "Hunters你");
}
} // namespace

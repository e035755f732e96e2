// The formation creation window as a pilot uses it: opened by the list page's create button
// beside the community window, its clicks and keys turned into the settings, and the confirmation
// of its question sending the record byte for byte.
#include "CommunityPageFixture.h"

#include "net/MessageTypes.h"
#include "platform/Cursor.h"
#include "platform/Keys.h"
#include "ui/TextInput.h"

#include <cstring>

namespace
{
class FormationCreateWindowTest : public CommunityTypingTest
{
protected:
    void SetUp() override
    {
        CommunityTypingTest::SetUp();
        host.own.Level = 30;
        host.own.InfluenceType = 2;
        host.own.CharacterUniqueNumber = 0x0A0B0C0D;
        // The list page's create button.
        Click(x + 283 + 5, y + 361 + 5);
        cx = create.GetX();
        cy = create.GetY();
    }
    std::string Password() const { return create.GetBoxText(CFormationCreateWindow::BOX_PASSWORD); }
    std::string MinLevel() const { return create.GetBoxText(CFormationCreateWindow::BOX_MIN_LEVEL); }

    CFormationCreateWindow& create = community.m_FormationCreateWindow;
    int cx = 0, cy = 0;
};
} // namespace

TEST_F(FormationCreateWindowTest, OpensBesideTheCommunityWindowWithTheDefaultsAndClosesByEscape)
{
    ASSERT_TRUE(create.IsShownWindow());
    EXPECT_EQ(cx, x + 230);
    EXPECT_EQ(cy, 768 / 2 - 226);
    EXPECT_EQ(MinLevel(), "16");
    EXPECT_EQ(create.GetBoxText(CFormationCreateWindow::BOX_MAX_LEVEL), "44");
    EXPECT_EQ(create.GetKnobOffset(), 65) << "the voice volume 100";
    // A press below the tab row waits for the floating window: the page does not see it.
    EXPECT_EQ(community.WndProc(WM_LBUTTONDOWN, 0, At(x + 100, y + 102 + 5)), UI_MESSAGE_NOT_CONSUMED);
    // The title strip drags the window and its controls.
    community.WndProc(WM_LBUTTONDOWN, 0, At(cx + 150, cy + 10));
    SetCursorPos(cx + 150 - 40, cy + 10 + 30);
    community.WndProc(WM_MOUSEMOVE, 0, 0);
    community.WndProc(WM_LBUTTONUP, 0, At(cx + 110, cy + 40));
    EXPECT_EQ(create.GetX(), cx - 40);
    EXPECT_EQ(create.GetY(), cy + 30);
    Click(create.GetX() + 39 + 60 + 3, create.GetY() + 77 + 3);
    EXPECT_EQ(create.m_nJoinMode, 1) << "the radios moved with the window";
    community.WndProc(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(create.IsShownWindow());
    EXPECT_TRUE(community.IsShown()) << "Escape closes the floating window first";
}

TEST_F(FormationCreateWindowTest, ClicksAndKeysBecomeTheSettings)
{
    struct STEP
    {
        const char* what;
        int dx, dy;     // the click from the window's corner; 0, 0 types only
        int erase;      // Backspaces after the click
        std::string typed;
        int joinMode;
        std::string password, minLevel;
        int experience, items, shape;
    };
    const STEP steps[] = {
        {"password radio", 39 + 60 + 3, 77 + 3, 0, "", 1, "", "16", 0, 0, 0},
        {"password box, cut to four", 124 + 5, 117 + 5, 0, "abcdef", 1, "abcd", "16", 0, 0, 0},
        {"open radio empties it", 39 + 3, 77 + 3, 0, "", 0, "", "16", 0, 0, 0},
        {"password box closed while open", 124 + 5, 117 + 5, 0, "zz", 0, "", "16", 0, 0, 0},
        {"minimum level: digits only, three", 124 + 5, 135 + 5, 2, "7x1234", 0, "", "712", 0, 0, 0},
        {"the last digit erased leaves 0", 124 + 5, 135 + 5, 3, "", 0, "", "0", 0, 0, 0},
        {"experience list opens", 138 + 5, 176 + 5, 0, "", 0, "", "0", 0, 0, 0},
        {"its second entry", 138 + 5, 193 + 13 + 5, 0, "", 0, "", "0", 1, 0, 0},
        {"item list opens", 138 + 5, 194 + 5, 0, "", 0, "", "0", 1, 0, 0},
        {"its third entry", 138 + 5, 211 + 26 + 5, 0, "", 0, "", "0", 1, 2, 0},
        {"shape list opens", 22 + 5, 335 + 5, 0, "", 0, "", "0", 1, 2, 0},
        {"its fifth entry", 22 + 5, 352 + 52 + 5, 0, "", 0, "", "0", 1, 2, 4},
        {"second pair changes nothing", 39 + 60 + 3, 249 + 3, 0, "", 0, "", "0", 1, 2, 4},
    };
    for (const STEP& step : steps)
    {
        EXPECT_EQ(Click(cx + step.dx, cy + step.dy), UI_MESSAGE_CONSUMED) << step.what;
        Erase(step.erase);
        Type(step.typed);
        EXPECT_EQ(create.m_nJoinMode, step.joinMode) << step.what;
        EXPECT_EQ(Password(), step.password) << step.what;
        EXPECT_EQ(MinLevel(), step.minLevel) << step.what;
        EXPECT_EQ(create.m_nExperience, step.experience) << step.what;
        EXPECT_EQ(create.m_nItems, step.items) << step.what;
        EXPECT_EQ(create.m_nShape, step.shape) << step.what;
    }
    PARTY_INFO record{};
    create.FillPartyInfo(record);
    EXPECT_EQ(record.MinLevel, 0) << "a minimum level of 0";
    EXPECT_EQ(record.Shape, 4);
    EXPECT_EQ(Click(cx + 300, cy + 10), UI_MESSAGE_NOT_CONSUMED) << "outside the window";
}

TEST_F(FormationCreateWindowTest, TheConfirmationSendsTheRecordTheCreateButtonBuilt)
{
    // The title box takes typed text after its default title is erased.
    Click(cx + 97 + 5, cy + 37 + 5);
    EXPECT_EQ(create.GetFocusBox(), CFormationCreateWindow::BOX_TITLE);
    Erase(40);
    Type("Wings");
    Click(cx + 39 + 60 + 3, cy + 77 + 3);
    Click(cx + 124 + 5, cy + 117 + 5);
    Type("ab");

    // The create button does not take a press while the shape list is open: the list does. A
    // distribution list opened beside it leaves it open.
    Click(cx + 22 + 5, cy + 335 + 5);
    Click(cx + 138 + 5, cy + 176 + 5);
    Click(cx + 82 + 5, cy + 426 + 5);
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_EQ(create.m_nShape, (426 + 5 - 352) / 13);
    Click(cx + 82 + 5, cy + 426 + 5);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0], (std::pair<int, std::string>{0, "准备编队飞行吗?"}));
    EXPECT_EQ(create.GetFocusBox(), CFormationCreateWindow::BOX_NONE) << "the entry ended";
    // While the question is open, or in a formation, no second question.
    Click(cx + 82 + 5, cy + 426 + 5);
    host.boxes.clear();
    host.formationRole = 1;
    Click(cx + 82 + 5, cy + 426 + 5);
    EXPECT_TRUE(host.boxes.empty());
    host.formationRole = 0;
    Click(cx + 82 + 5, cy + 426 + 5);

    // The confirmation: the settings typed after the press are not in the record.
    Click(cx + 124 + 5, cy + 117 + 5);
    Type("cd");
    community.m_FormationWindow.CreateFormation();
    ASSERT_FALSE(host.sent.empty());
    orv::ByteWriter expected;
    expected.write(T_IC_PARTY_CREATE).write(uint32_t{0x0A0B0C0D}).write(uint8_t{2}).writeFixedString("Wings", 32);
    expected.write(uint8_t{1}).write(uint8_t{0}).write(uint8_t{0}).write(uint8_t{1});
    expected.write(uint8_t{0}).write(uint8_t{0}).write(uint8_t{0}).writeFixedString("ab", 8);
    expected.write(int32_t{16}).write(int32_t{44}).write(int32_t{6});
    EXPECT_EQ(host.sent.back().how, "im-raw");
    EXPECT_EQ(host.sent.back().bytes, expected.bytes());
}

TEST_F(FormationCreateWindowTest, ClosingEndsTheTypingAndKeepsThePasswordForTheNextOpening)
{
    Click(cx + 39 + 60 + 3, cy + 77 + 3);
    Click(cx + 124 + 5, cy + 117 + 5);
    Type("pw");
    ASSERT_EQ(create.GetFocusBox(), CFormationCreateWindow::BOX_PASSWORD);
    Click(cx + 149 + 5, cy + 426 + 5);
    ASSERT_FALSE(create.IsShownWindow());
    EXPECT_EQ(create.GetFocusBox(), CFormationCreateWindow::BOX_NONE);
    // The list page's create button opens it again, still joined by the password.
    Click(x + 283 + 5, y + 361 + 5);
    ASSERT_TRUE(create.IsShownWindow());
    EXPECT_EQ(create.m_nJoinMode, 1);
    EXPECT_EQ(Password(), "pw");
}

TEST_F(FormationCreateWindowTest, TheTitleBoxShowsTheInputMethodsCompositionAndKeepsWhatItCommits)
{
    const CTextInput& input = clock.app.GetTextInput();
    Click(cx + 97 + 5, cy + 37 + 5);
    Erase(40);
    Type("Aces");
    EXPECT_TRUE(input.IsImeEnabled()) << "the title box takes the input method";
    orv::InjectTextEditing("ni");
    Deliver();
    EXPECT_EQ(create.GetTitleShown(), "Acesni_");
    orv::InjectTextEditing("");
    orv::InjectText(reinterpret_cast<const char*>(u8"你"));
    Deliver();
    EXPECT_EQ(create.GetTitleShown(), "Aces你_");
    PressKey("Return");
    EXPECT_EQ(create.GetTitleShown(), "Aces你_") << "Enter keeps what was typed";
    // The cursor moves inside the title, and typing goes in where it stands.
    PressKey("Home");
    Type("Top");
    EXPECT_EQ(create.GetTitleShown(), "Top_Aces你");
    PressKey("End");
    // With one byte left of the 19 a double-byte character is refused whole; a letter still fits.
    Type("abcdefghi");
    orv::InjectText(reinterpret_cast<const char*>(u8"好"));
    Deliver();
    EXPECT_EQ(create.GetBoxText(CFormationCreateWindow::BOX_TITLE), "TopAces你abcdefghi");
    Type("jk");
    EXPECT_EQ(create.GetBoxText(CFormationCreateWindow::BOX_TITLE), "TopAces你abcdefghij");
    Erase(10);
    // Closing ends the entry: the input method is off, and a composition still open is not kept.
    orv::InjectTextEditing("hao");
    Deliver();
    EXPECT_EQ(create.GetTitleShown(), "TopAces你hao_");
    Click(cx + 149 + 5, cy + 426 + 5);
    EXPECT_FALSE(create.IsShownWindow());
    EXPECT_FALSE(input.IsImeEnabled());
    EXPECT_EQ(create.GetTitleShown(), "TopAces你");
    EXPECT_EQ(create.GetBoxText(CFormationCreateWindow::BOX_TITLE), "TopAces你");
}

TEST_F(FormationCreateWindowTest, TheMissionMastersHelpFormationIsSentAsPreparedWithoutATypedPassword)
{
    Click(cx + 39 + 60 + 3, cy + 77 + 3);
    Click(cx + 124 + 5, cy + 117 + 5);
    Type("pw");
    create.PrepareMissionFormation("Help wanted");
    community.m_FormationWindow.CreateFormation();
    ASSERT_FALSE(host.sent.empty());
    const std::vector<uint8_t>& sent = host.sent.back().bytes;
    ASSERT_EQ(sent.size(), 66u);
    PARTY_INFO record{};
    std::memcpy(&record, &sent[6], sizeof(record));
    EXPECT_STREQ(record.Title, "Help wanted");
    EXPECT_EQ(record.JoinMode, 1);
    EXPECT_EQ(record.PasswordPresent, 0);
    EXPECT_EQ(std::string(record.Password, sizeof(record.Password)), std::string(8, '\0'));
    EXPECT_EQ(record.MinLevel, 16);
    EXPECT_EQ(record.MaxLevel, 100);
    EXPECT_EQ(record.Influence, 2);
    EXPECT_TRUE(create.IsMissionHelp());
}

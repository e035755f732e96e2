// The mail page: the two-step title refresh and its unread notices, letters newest first, the
// read, delete and send requests with their exact bodies, and the checks before a letter goes.
#include "CommunityPageFixture.h"

#include "net/MessageTypes.h"
#include "platform/Cursor.h"
#include "platform/Keys.h"
#include "support/WindowScreenApp.h"
#include "ui/EditBox.h"
#include "ui/MultiLineEditBox.h"

namespace
{
MAIL_LETTER MailTestLetter(int kind, uint32_t key, const char* sender, int day, uint32_t read)
{
    MAIL_LETTER letter;
    letter.nKind = kind;
    letter.KeyFirst = key;
    letter.KeySecond = key + 100;
    letter.Sender = sender;
    letter.Title = "T";
    letter.Date.Set(2026, 3, day, 8, 0, 0);
    letter.ReadFlag = read;
    return letter;
}

class MailPageTest : public CommunityPageTest
{
protected:
    CMailWindow& mail = community.m_MailWindow;
};

// With the application's text input, which the writing boxes take their typed text from.
class MailTypingTest : public MailPageTest
{
protected:
    void Type(const std::string& text)
    {
        for (unsigned char c : text) community.WndProc(WM_CHAR, c, 0);
    }
    CWindowScreenApp app{device.device, 1024, 768};
};
} // namespace

// What was typed stays in each box: Enter in the body breaks nothing, and a box whose focus went
// to another box goes on from its text when it has the focus again.
TEST_F(MailTypingTest, EveryBoxKeepsWhatWasTypedAcrossEnterAndTheFocusMovingAway)
{
    community.SelectTab(CCommunityWindow::PAGE_MAIL);
    mail.SetTab(CMailWindow::TAB_WRITING, CMailWindow::VIEW_LIST);
    const LPARAM receiver = At(x + 186, y + 123), title = At(x + 186, y + 143), text = At(x + 120, y + 170);
    community.WndProc(WM_LBUTTONDOWN, 0, receiver);
    Type("Bo");
    community.WndProc(WM_LBUTTONDOWN, 0, title);
    Type("Hi");
    community.WndProc(WM_LBUTTONDOWN, 0, receiver);
    Type("b");
    community.WndProc(WM_LBUTTONDOWN, 0, text);
    Type("ab");
    EXPECT_EQ(community.WndProc(WM_KEYDOWN, VK_RETURN, 0), UI_MESSAGE_CONSUMED);
    EXPECT_EQ(community.WndProc(WM_CHAR, '\r', 0), UI_MESSAGE_CONSUMED);
    Type("c");
    community.WndProc(WM_LBUTTONDOWN, 0, title);
    community.WndProc(WM_LBUTTONDOWN, 0, text);
    Type("d");
    EXPECT_STREQ(mail.ReceiverBox()->GetTextBuffer(), "Bob");
    EXPECT_STREQ(mail.TitleBox()->GetTextBuffer(), "Hi");
    EXPECT_STREQ(mail.TextBox()->GetTextBuffer(), "abcd");
    host.sent.clear();
    mail.SendLetter(0);
    ASSERT_EQ(host.sent.size(), 1u);
    orv::ByteWriter body;
    body.write(77u).writeFixedString("Bob", 20).writeFixedString("Hi", 40).writeFixedString("abcd", 1000);
    EXPECT_EQ(host.sent[0].bytes, body.bytes());
}

// A letter sent with the button leaves every box empty for the next one: the body keeps the
// keyboard, and what is typed next starts a new text instead of bringing the sent one back.
TEST_F(MailTypingTest, ASentLetterLeavesTheBoxesEmptyForWhatIsTypedNext)
{
    community.SelectTab(CCommunityWindow::PAGE_MAIL);
    mail.SetTab(CMailWindow::TAB_WRITING, CMailWindow::VIEW_LIST);
    const LPARAM receiver = At(x + 186, y + 123), title = At(x + 186, y + 143), text = At(x + 120, y + 170);
    community.WndProc(WM_LBUTTONDOWN, 0, receiver);
    Type("Bob");
    community.WndProc(WM_LBUTTONDOWN, 0, title);
    Type("Hi");
    community.WndProc(WM_LBUTTONDOWN, 0, text);
    Type("old");
    host.sent.clear();
    Click(x + 381 + 5, y + 346 + 5);
    ASSERT_EQ(Sent(T_FC_CHAT_LETTER_SEND).size(), 1u);
    EXPECT_EQ(mail.GetFocusedBox(), 2) << "the body keeps the keyboard";
    Type("new");
    EXPECT_STREQ(mail.TextBox()->GetTextBuffer(), "new");
    community.WndProc(WM_LBUTTONDOWN, 0, receiver);
    Type("Ann");
    community.WndProc(WM_LBUTTONDOWN, 0, title);
    Type("Yo");
    EXPECT_STREQ(mail.ReceiverBox()->GetTextBuffer(), "Ann");
    EXPECT_STREQ(mail.TitleBox()->GetTextBuffer(), "Yo");
    EXPECT_STREQ(mail.TextBox()->GetTextBuffer(), "new");
}

TEST_F(MailPageTest, TheRefreshAsksPrivateThenBroadcastTitlesAndAnnouncesUnreadLettersOnlyAfterTheGameStart)
{
    for (int notice : {1, 0})
    {
        host.sent.clear();
        host.lines.clear();
        mail.SendLetterRequestTitle(notice);
        mail.AddLetter(MailTestLetter(0, 1, "Ann", 1, 0));
        mail.AddLetter(MailTestLetter(0, 2, "Bob", 2, 1));
        mail.OnLetterTitlesDone();
        mail.AddLetter(MailTestLetter(1, 3, "GM", 3, 0));
        mail.OnAllLettersDone();
        ASSERT_EQ(host.sent.size(), 2u);
        EXPECT_EQ(host.sent[0].type, T_FC_CHAT_LETTER_REQUEST_TITLE);
        EXPECT_EQ(host.sent[1].type, T_FC_CHAT_ALLLETTER_REQUEST_TITLE);
        EXPECT_TRUE(host.sent[0].bytes.empty() && host.sent[1].bytes.empty());
        const std::vector<std::string> expected =
            notice ? std::vector<std::string>{"\\y收到GM发送的邮件。", "\\y收到Ann发送的邮件。"} : std::vector<std::string>{};
        EXPECT_EQ(host.lines, expected) << "notice " << notice;
        EXPECT_EQ(mail.GetLetters().size(), 3u) << "each refresh starts from an empty list";
    }
    // Opening the tab refreshes without notices.
    host.lines.clear();
    community.SelectTab(CCommunityWindow::PAGE_MAIL);
    mail.AddLetter(MailTestLetter(0, 1, "Ann", 1, 0));
    mail.OnAllLettersDone();
    EXPECT_TRUE(host.lines.empty());
}

TEST_F(MailPageTest, LettersListNewestFirstAndAreFoundByKindAndBothKeys)
{
    mail.SendLetterRequestTitle(0);
    mail.AddLetter(MailTestLetter(0, 7, "Mid", 5, 1));
    mail.AddLetter(MailTestLetter(1, 7, "Broadcast", 1, 1));
    mail.AddLetter(MailTestLetter(0, 8, "New", 9, 1));
    MAIL_LETTER lateSameDay = MailTestLetter(0, 9, "Late", 5, 1);
    lateSameDay.Date.Set(2026, 3, 5, 23, 0, 0);
    mail.AddLetter(lateSameDay);
    std::vector<std::string> order;
    for (const LETTER_HEADER& letter : mail.GetLetters()) order.push_back(letter.Sender);
    EXPECT_EQ(order, (std::vector<std::string>{"New", "Late", "Mid", "Broadcast"}));
    ASSERT_NE(mail.FindLetter(1, 7, 107), nullptr);
    EXPECT_STREQ(mail.FindLetter(1, 7, 107)->Sender, "Broadcast");
    EXPECT_STREQ(mail.FindLetter(0, 7, 107)->Sender, "Mid");
    EXPECT_EQ(mail.FindLetter(0, 7, 7), nullptr);

    // A reading answer for a letter not listed changes nothing; a listed one fills the reading boxes.
    mail.ShowLetter(0, 70, 170, "nobody's");
    EXPECT_EQ(std::string(mail.ReadingTextBox()->GetTextBuffer()), "");
    mail.ShowLetter(1, 7, 107, "maintenance");
    EXPECT_EQ(std::string(mail.ReadingTextBox()->GetTextBuffer()), "maintenance");
    EXPECT_EQ(std::string(mail.ReadingSenderBox()->GetTextBuffer()), "Broadcast");
}

TEST_F(MailPageTest, ReadAndDeleteSendTheLettersKeysByItsKind)
{
    community.SelectTab(CCommunityWindow::PAGE_MAIL);
    mail.AddLetter(MailTestLetter(1, 7, "GM", 1, 1));
    mail.AddLetter(MailTestLetter(0, 3, "Ann", 2, 0));
    host.sent.clear();
    // A press on the first row (the private letter) selects it; the read button opens it.
    community.WndProc(WM_LBUTTONDOWN, 0, At(x + 100, y + 150));
    community.WndProc(WM_LBUTTONUP, 0, At(x + 100, y + 150));
    EXPECT_EQ(mail.GetSelected(), 0);
    Click(x + 308 + 5, y + 97 + 5);
    EXPECT_EQ(mail.GetView(), CMailWindow::VIEW_READING);
    ASSERT_EQ(Sent(T_FC_CHAT_LETTER_READ).size(), 1u);
    EXPECT_EQ(Sent(T_FC_CHAT_LETTER_READ)[0], Bytes(orv::ByteWriter().write(3u).write(103u).write(0u).write(0u)));
    // Delete in the reading view: the private delete with both keys; the list waits for the answer.
    Click(x + 310 + 5, y + 88 + 5);
    ASSERT_EQ(Sent(T_FC_CHAT_LETTER_DELETE).size(), 1u);
    EXPECT_EQ(Sent(T_FC_CHAT_LETTER_DELETE)[0], Bytes(orv::ByteWriter().write(3u).write(103u)));
    EXPECT_EQ(mail.GetLetters().size(), 2u);
    mail.ClearLetter();
    EXPECT_EQ(mail.GetView(), CMailWindow::VIEW_LIST);
    EXPECT_TRUE(mail.GetLetters().empty()) << "the list is asked for again";
    // The broadcast letter is read with the broadcast request and its read flag.
    mail.AddLetter(MailTestLetter(1, 7, "GM", 1, 1));
    mail.SetTab(CMailWindow::TAB_LETTERS, CMailWindow::VIEW_READING, nullptr, 1, 7, 107);
    ASSERT_EQ(Sent(T_FC_CHAT_ALLLETTER_READ).size(), 1u);
    EXPECT_EQ(Sent(T_FC_CHAT_ALLLETTER_READ)[0], Bytes(orv::ByteWriter().write(7u).write(107u).write(1u).write(0u)));
    // Without a selection the list's buttons send nothing.
    host.sent.clear();
    mail.SetTab(CMailWindow::TAB_LETTERS, CMailWindow::VIEW_LIST);
    host.sent.clear();
    Click(x + 308 + 5, y + 97 + 5);
    Click(x + 378 + 5, y + 97 + 5);
    EXPECT_TRUE(host.sent.empty());
}

TEST_F(MailPageTest, ALetterGoesOnlyWithItsPartsAndIsCutOnWholeCharacters)
{
    struct CASE
    {
        int broadcast;
        const char* receiver;
        const char* title;
        const char* text;
        const char* refusal; // null: sent
    };
    const CASE cases[] = {
        {0, "Ann", "", "x", "\\y请输入邮件题目。"},
        {0, "", "Hi", "x", "\\y请输入收件人。"},
        {0, "Ann", "Hi", "", "\\y请输入邮件内容。"},
        {1, "", "Hi", "", "\\y请输入邮件内容。"},
        {1, "", "Hi", "x", nullptr},
        {0, "Ann", "Hi", "x", nullptr},
    };
    host.own.CharacterUniqueNumber = 77;
    for (const CASE& c : cases)
    {
        host.sent.clear();
        host.lines.clear();
        mail.ReceiverBox()->SetText(c.receiver, static_cast<int>(std::strlen(c.receiver)));
        mail.TitleBox()->SetText(c.title, static_cast<int>(std::strlen(c.title)));
        mail.TextBox()->SetText(c.text, static_cast<int>(std::strlen(c.text)), 0, 1);
        mail.SendLetter(c.broadcast);
        if (c.refusal)
        {
            EXPECT_EQ(host.lines, std::vector<std::string>{c.refusal}) << c.title << "/" << c.receiver;
            EXPECT_TRUE(host.sent.empty());
            EXPECT_STREQ(mail.TitleBox()->GetTextBuffer(), c.title) << "the boxes keep their text";
            continue;
        }
        ASSERT_EQ(host.sent.size(), 1u);
        EXPECT_EQ(host.sent[0].type, c.broadcast ? T_FC_CHAT_ALLLETTER_SEND : T_FC_CHAT_LETTER_SEND);
        orv::ByteWriter body;
        body.write(77u).writeFixedString(c.receiver, 20).writeFixedString(c.title, 40).writeFixedString(c.text, 1000);
        EXPECT_EQ(host.sent[0].bytes, body.bytes());
        EXPECT_STREQ(mail.TitleBox()->GetTextBuffer(), "") << "emptied at once";
    }
    // A receiver of 19 bytes ending in a double-byte character loses the whole character.
    host.sent.clear();
    const std::string receiver = std::string(17, 'a') + "飞";
    mail.ReceiverBox()->SetText(receiver.c_str(), static_cast<int>(receiver.size()));
    mail.TitleBox()->SetText("Hi", 2);
    mail.TextBox()->SetText("x", 1, 0, 1);
    mail.SendLetter(0);
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(host.sent[0].bytes.data() + 4)), std::string(17, 'a'));
}

TEST_F(MailPageTest, TheBroadcastButtonFollowsTheAccountTypeAndReplyAddressesTheSender)
{
    struct CASE
    {
        uint16_t accountType;
        bool shown;
    };
    for (const CASE& c : {CASE{0, false}, CASE{0x10, true}, CASE{0x100, true}, CASE{0x200, false}, CASE{0x40, true}})
    {
        host.own.Race = c.accountType;
        mail.OnTabSelected();
        EXPECT_EQ(mail.IsBroadcastSendShown(), c.shown) << std::hex << c.accountType;
    }
    community.SelectTab(CCommunityWindow::PAGE_MAIL);
    mail.TitleBox()->SetText("kept", 4);
    mail.AddLetter(MailTestLetter(0, 3, "Ann", 2, 0));
    mail.SetTab(CMailWindow::TAB_LETTERS, CMailWindow::VIEW_READING, nullptr, 0, 3, 103);
    mail.ShowLetter(0, 3, 103, "hello");
    Click(x + 243 + 5, y + 88 + 5);
    EXPECT_EQ(mail.GetTab(), CMailWindow::TAB_WRITING);
    EXPECT_STREQ(mail.ReceiverBox()->GetTextBuffer(), "Ann");
    EXPECT_EQ(mail.GetFocusedBox(), 0);
    EXPECT_STREQ(mail.TitleBox()->GetTextBuffer(), "kept");
}

TEST_F(MailPageTest, TheListThumbFollowsTheMouseWhileHeldInsideItsGrabArea)
{
    community.SelectTab(CCommunityWindow::PAGE_MAIL);
    for (uint32_t key = 1; key <= 20; ++key) mail.AddLetter(MailTestLetter(0, key, "Ann", 1, 1));
    // Twenty letters in eight rows: twelve steps over the track's 170 pixels.
    const int thumbX = x + 454 + 3, top = y + 152;
    const auto move = [&](int px, int py)
    {
        SetCursorPos(px, py);
        return community.WndProc(WM_MOUSEMOVE, 0, At(px, py));
    };
    EXPECT_EQ(move(thumbX, top + 80), UI_MESSAGE_NOT_CONSUMED) << "a thumb not held ignores the mouse";
    EXPECT_EQ(mail.GetListScroll(), 0);
    EXPECT_EQ(community.WndProc(WM_LBUTTONDOWN, 0, At(thumbX, top + 5)), UI_MESSAGE_CONSUMED);
    EXPECT_EQ(mail.GetSelected(), -1);
    struct CASE
    {
        int dy;
        int scroll;
    };
    // Half the travel is step 6; beyond the last step the thumb stays at it; back up to the top.
    const CASE cases[] = {{85, 6}, {86, 6}, {170, 12}, {190, 12}, {-5, 0}, {14, 1}};
    for (const CASE& c : cases)
    {
        EXPECT_EQ(move(thumbX, top + 5 + c.dy), UI_MESSAGE_CONSUMED) << c.dy;
        EXPECT_EQ(mail.GetListScroll(), c.scroll) << c.dy;
    }
    // Leaving the grab area lets the thumb go: it no longer follows.
    EXPECT_EQ(move(x + 480, top + 100), UI_MESSAGE_NOT_CONSUMED);
    EXPECT_EQ(move(thumbX, top + 100), UI_MESSAGE_NOT_CONSUMED);
    EXPECT_EQ(mail.GetListScroll(), 1);
    // Taken again and released: the release is the thumb's, and the thumb rests.
    const int heldAt = top + 150 / 12 + 5;
    EXPECT_EQ(community.WndProc(WM_LBUTTONDOWN, 0, At(thumbX, heldAt)), UI_MESSAGE_CONSUMED);
    move(thumbX, heldAt + 25);
    EXPECT_EQ(mail.GetListScroll(), 3);
    EXPECT_EQ(community.WndProc(WM_LBUTTONUP, 0, At(thumbX, heldAt + 25)), UI_MESSAGE_CONSUMED);
    move(thumbX, heldAt + 100);
    EXPECT_EQ(mail.GetListScroll(), 3);
}

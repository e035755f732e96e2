// Message boxes: kinds by type, the opening rules, sizes and button places, keys and the mouse,
// countdowns, refused invitations, and the bytes each confirming action sends.
#include "interface/MessageBox.h"
#include "interface/MessageBoxManager.h"
#include "interface/MessageBoxTypes.h"

#include "InterfaceFakesFixture.h"
#include "faces/HandlerServices.h"
#include "support/FakeWindows.h"
#include "windows/select/CharacterCreateWindow.h"
#include "windows/select/CharacterSelectWindow.h"
#include "platform/Keys.h"
#include "platform/Messages.h"
#include "ui/ImeContext.h"
#include "ui/MessageList.h"
#include "ui/TextInput.h"

#include <cstring>
#include <optional>
#include <string_view>

namespace
{
// The key-down lParam of a digit of the top row (scan codes 2..11).
LPARAM DigitKey(int digit)
{
    // The scan code goes into bits 16 to 23 and the repeat count of 1 into the low word. On the
    // top row 0 comes after 9, so it needs its own case: digit 8 gives scan code 9 and 0x00090001,
    // digit 0 gives 11 and 0x000B0001.
    return static_cast<LPARAM>((digit == 0 ? 0x0B : digit + 1) << 16) | 1;
}

// Drives a box manager of its own against a freshly built interface and a set of fakes. Tests open
// boxes with Open, send keys and mouse messages through OfferMessage, and read the outcome from
// the box list, the recorded face calls or the creation window.
class MessageBoxTest : public InterfaceTest
{
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        app.SetMessageList(&messages);
        // The fixture's interface goes first: the interface manager's face takes one at a time.
        ui.reset();
        ui = std::make_unique<CInterface>();
        ui->InitWindowLayers();
        // The fakes stand in for the windows of this interface, which is bound again after them.
        fakes.emplace();
        // With this answer Esc can close a box of type 32. The key test switches it to 0 to see
        // the box stay.
        SetFaceAnswer("ISocialWindows::GetFormationRequestState", 1);
    }
    void TearDown() override
    {
        // The boxes go first, while the fakes, the message list and the interface are still in
        // place. The list pointer is cleared next, because the list is a member of this fixture
        // and ends with it.
        boxes.DeleteDeviceObjects();
        fakes.reset();
        app.SetMessageList(nullptr);
        InterfaceTest::TearDown();
    }
    // Returns the last box of the list, which is the new one only if the manager accepted it.
    // After a refusal it is an older box, and the list must not be empty. The reference ends with
    // the box, so it must not be used once a key, click or tick has closed it.
    CMessageBox& Open(int type, const char* text = "text", int32_t param1 = 0, int32_t param2 = 0)
    {
        boxes.AddMessageBox(text, type, param1, param2);
        return *boxes.GetBoxes().back();
    }
    // The types stand in list order, oldest box first, so a comparison checks the order as well as
    // the contents.
    std::vector<int> OpenTypes() const
    {
        std::vector<int> types;
        for (const auto& box : boxes.GetBoxes()) types.push_back(box->m_nType);
        return types;
    }
    // The offsets count from the box's top left corner, but the message goes to the manager and
    // not straight to this box. An older box under the same point can take it first.
    int Click(const CMessageBox& box, UINT msg, int dx, int dy)
    {
        return boxes.OfferMessage(msg, 0, Point(box.m_nX + dx, box.m_nY + dy));
    }
    // The select screen with a character creation waiting for the server's answer.
    CCharacterCreateWindow& WaitingCreation()
    {
        if (!ui->GetSelectWindow()) ui->CreateSelectWindow();
        CCharacterCreateWindow& create = *static_cast<CCharacterSelectWindow*>(ui->GetSelectWindow())->m_pCreateWindow;
        // Both values are set by hand so that a cancelled box shows its effect: the reset puts
        // m_bWaiting to 0 and m_nTipIndex to TIP_NONE.
        create.m_bWaiting = 1;
        create.m_nTipIndex = 0;
        return create;
    }

    // Optional, because the fakes can be built only after SetUp has replaced the interface, and
    // must be gone before the base class tears it down.
    std::optional<CFakeWindows> fakes;
    CMessageList messages;
    CMessageBoxManager boxes;
};
} // namespace

TEST(MessageBoxTypes, KindsAndPropertiesFollowTheType)
{
    struct CASE
    {
        int type;
        MESSAGE_BOX_KIND kind;
        bool exclusive, enter, twoButtons, number, typing;
    };
    // One sample or more for each kind listed here, with mixed properties, since the kind alone
    // does not settle them: types 20-odd apart such as 0 and 23 are both questions, yet only 23
    // takes Enter. The number -1 must get an answer too, the bare kind with every property false.
    const CASE cases[] = {
        {0, MSGBOX_QUESTION, false, false, true, false, false},
        {9, MSGBOX_TEXT_INPUT, true, true, true, false, true},
        {19, MSGBOX_QUESTION, false, false, true, false, false},
        {23, MSGBOX_QUESTION, false, true, true, false, false},
        {22, MSGBOX_NUMBER_INPUT, false, true, true, true, true},
        {36, MSGBOX_CANCEL_ONLY, true, false, false, false, false},
        {39, MSGBOX_NOTICE, true, false, false, false, false},
        {47, MSGBOX_TEXT_INPUT, false, true, true, true, true},
        {80, MSGBOX_CHOICE, false, false, true, false, false},
        {81, MSGBOX_CANCEL_ONLY, true, true, false, false, false},
        {4, MSGBOX_BARE, false, false, false, false, false},
        {140, MSGBOX_BARE, false, false, false, false, false},
        {-1, MSGBOX_BARE, false, false, false, false, false},
    };
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(GetMessageBoxKind(c.type), c.kind);
        EXPECT_EQ(IsExclusiveMessageBox(c.type), c.exclusive);
        EXPECT_EQ(IsEnterConfirmType(c.type), c.enter);
        EXPECT_EQ(HasTwoButtonsType(c.type), c.twoButtons);
        EXPECT_EQ(IsNumberType(c.type), c.number);
        EXPECT_EQ(IsTypingType(c.type), c.typing);
    }
    int exclusive = 0;
    // The table above samples only a few types. Summing over the whole range notices when a type
    // gains or loses exclusiveness, though not when two types swap it.
    for (int type = 0; type < MESSAGE_BOX_TYPE_COUNT; ++type) exclusive += IsExclusiveMessageBox(type);
    EXPECT_EQ(exclusive, 72);
}

// An exclusive box clears notices from the oldest box on and is refused at the first box of
// another kind. With {39, 20} open, type 9 removes the 39, meets the 20 and does not open, which
// leaves {20}. With {20, 39} it stops at the 20, so the notice behind it survives.
TEST_F(MessageBoxTest, ExclusiveBoxesOpenOnlyOverNotices)
{
    struct CASE
    {
        const char* name;
        std::vector<int> before;
        int opened;
        std::vector<int> after;
    };
    const CASE cases[] = {
        {"a notice replaces the notice", {39}, 39, {39}},
        {"an older notice goes, then the question stops it", {39, 20}, 9, {20}},
        {"a question older than the notice stops it at once", {20, 39}, 9, {20, 39}},
        {"only notices open: all go", {39, 39}, 9, {9}},
        {"a notice passes other boxes", {20, 39}, 39, {20, 39}},
        {"others open behind", {9}, 20, {9, 20}},
    };
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(c.name);
        boxes.DeleteDeviceObjects();
        // The starting boxes are opened under the same rules, so they may already replace one
        // another, as two notices do.
        for (int type : c.before) Open(type);
        Open(c.opened);
        EXPECT_EQ(OpenTypes(), c.after);
    }
}

TEST_F(MessageBoxTest, BoxesAreSizedAndCentredByKind)
{
    struct CASE
    {
        int type;
        size_t choices;
        int width, height;
    };
    // The heights differ by kind while the width stays at 188 for short text. The place follows
    // from the centre (512, 384) with whole-number halves: 188 x 95 gives 512 - 94 = 418 and 384 -
    // 47 = 337.
    const CASE cases[] = {
        {20, 0, 188, 76},  // one short line
        {58, 0, 188, 95},  // a typed line below one text line
        {22, 0, 188, 103}, // number field
        {80, 6, 188, 153}, // three rows of two choices
    };
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(c.type);
        // Choices are handed to the manager before the box opens, so those of an earlier case are
        // dropped first.
        boxes.ClearChoices();
        for (size_t i = 0; i < c.choices; ++i) boxes.AddChoice("攻击", 2);
        const CMessageBox& box = Open(c.type, "要取消交易吗?");
        EXPECT_EQ(box.m_nWidth, c.width);
        EXPECT_EQ(box.m_nHeight, c.height);
        EXPECT_EQ(box.m_nX, 512 - c.width / 2);
        EXPECT_EQ(box.m_nY, 384 - c.height / 2);
        boxes.DeleteDeviceObjects();
    }
    // The text has no blank to break at, so the wrapping has to cut inside the run of letters.
    // Only bounds are checked: wider than the 188 of a short text, and no wider than 400 pixels of
    // text plus 38 around it.
    const std::string longText(300, 'W');
    const CMessageBox& wide = Open(20, longText.c_str());
    EXPECT_GT(wide.m_nWidth, 188);
    EXPECT_LE(wide.m_nWidth, 400 + 38) << "wrapped at 400 pixels";
    EXPECT_GT(wide.m_nHeight, 76) << "several lines";
}

TEST_F(MessageBoxTest, EnterConfirmsOnlyItsTypesAndEscCancels)
{
    // Type 20 has buttons but is no Enter type. The key is reported as not consumed and the box
    // stays open, so the Esc after it still finds something to cancel.
    Open(20);
    EXPECT_EQ(boxes.OfferMessage(WM_KEYDOWN, VK_RETURN, 0), UI_MESSAGE_NOT_CONSUMED);
    EXPECT_EQ(boxes.OfferMessage(WM_KEYDOWN, VK_ESCAPE, 0), UI_MESSAGE_CONSUMED);
    EXPECT_FALSE(boxes.HasBoxes());

    CCharacterCreateWindow& create = WaitingCreation();
    Open(40); // creation error: confirming and cancelling reset the creation window
    EXPECT_EQ(boxes.OfferMessage(WM_KEYDOWN, VK_RETURN, 0), UI_MESSAGE_NOT_CONSUMED);
    EXPECT_EQ(create.m_bWaiting, 1) << "Enter is not this box's";
    EXPECT_EQ(boxes.OfferMessage(WM_KEYDOWN, VK_ESCAPE, 0), UI_MESSAGE_CONSUMED);
    EXPECT_EQ(create.m_bWaiting, 0);
    EXPECT_EQ(create.m_nTipIndex, CCharacterCreateWindow::TIP_NONE);

    // The state is asked when Esc arrives and not when the box opens: the same box refuses the key
    // under 0 and closes under 1. The refused key is also left unconsumed.
    SetFaceAnswer("ISocialWindows::GetFormationRequestState", 0);
    Open(32);
    EXPECT_EQ(boxes.OfferMessage(WM_KEYDOWN, VK_ESCAPE, 0), UI_MESSAGE_NOT_CONSUMED) << "own request waits";
    SetFaceAnswer("ISocialWindows::GetFormationRequestState", 1);
    EXPECT_EQ(boxes.OfferMessage(WM_KEYDOWN, VK_ESCAPE, 0), UI_MESSAGE_CONSUMED);
    EXPECT_FALSE(boxes.HasBoxes());
}

TEST_F(MessageBoxTest, ButtonsActOnPressAndReleaseOverThemAndTheOldestBoxHearsFirst)
{
    CMessageBox& first = Open(20, "要取消交易吗?");
    // This box is centred too and lies under the same point, yet the older one receives the mouse
    // messages below.
    Open(19);
    // 188 x 76 at (418, 346): OK spans 471..507 and cancel 517..553 on the band 387..403.
    ASSERT_EQ(first.m_nX, 418);
    // Offset (70, 49) is the point (488, 395), inside OK. Offset (110, 49) further down is (528,
    // 395), inside cancel.
    EXPECT_EQ(Click(first, WM_MOUSEMOVE, 70, 49), UI_MESSAGE_CONSUMED);
    EXPECT_EQ(first.m_nOkState, MSGBOX_BUTTON_HOVER);
    // The button is only in hover state, so the release is swallowed by the box without confirming
    // it. A button acts on a release only after a press has set its pressed state.
    EXPECT_EQ(Click(first, WM_LBUTTONUP, 70, 49), UI_MESSAGE_CONSUMED) << "a release without press";
    EXPECT_EQ(boxes.GetBoxes().size(), 2u);
    EXPECT_EQ(Click(first, WM_LBUTTONDOWN, 110, 49), UI_MESSAGE_CONSUMED);
    EXPECT_EQ(first.m_nCancelState, MSGBOX_BUTTON_PRESSED);
    EXPECT_EQ(Click(first, WM_LBUTTONUP, 110, 49), UI_MESSAGE_CONSUMED);
    EXPECT_EQ(OpenTypes(), (std::vector<int>{19})) << "the first box was cancelled";

    // The choice box takes its OK without a choice too (the server hears -1).
    boxes.DeleteDeviceObjects();
    for (int i = 0; i < 6; ++i) boxes.AddChoice("攻击", 2);
    const CMessageBox& choice = Open(80);
    // The button band keeps its distance from the bottom edge, so it moves down as choices make
    // the box taller. For the 76 high box above the same sum gives 76 - 27 = 49.
    const int band = choice.m_nHeight - 27;
    EXPECT_EQ(Click(choice, WM_LBUTTONDOWN, 70, band), UI_MESSAGE_CONSUMED);
    EXPECT_EQ(Click(choice, WM_LBUTTONUP, 70, band), UI_MESSAGE_CONSUMED);
    EXPECT_FALSE(boxes.HasBoxes());
}

TEST_F(MessageBoxTest, NumberBoxesTypeAndStepWithinTheirLargest)
{
    // The last argument, 5, is the largest number. The box starts at 1, and its input text carries
    // the caret as a trailing underscore.
    CMessageBox& box = Open(22, "要放几个?", 0, 5);
    EXPECT_EQ(box.m_nNumber, 1);
    EXPECT_STREQ(box.m_szInput, "1_");
    const int cx = box.m_nWidth / 2;
    struct STEP
    {
        const char* name;
        UINT msg;
        int dx, dy;
        int number;
    };
    box.m_nNumber = 5;
    // The steps build on each other, so their order matters: up leaves 5 at the largest, down
    // makes it 4, and all brings back 5. The arrows act on the press, while the all button acts on
    // the release, even without a press before it.
    const STEP steps[] = {
        {"up at the largest", WM_LBUTTONDOWN, cx + 20, 47, 5},
        {"down", WM_LBUTTONDOWN, cx + 20, 57, 4},
        {"all", WM_LBUTTONUP, cx + 40, 50, 5},
    };
    for (const STEP& step : steps)
    {
        SCOPED_TRACE(step.name);
        Click(box, step.msg, step.dx, step.dy);
        EXPECT_EQ(box.m_nNumber, step.number);
    }
    box.m_nNumber = 0;
    Click(box, WM_LBUTTONDOWN, cx + 20, 57);
    EXPECT_EQ(box.m_nNumber, 0) << "never below 0";
    // The digits are read from the scan code in lParam, as wParam is 0 here. Each one shifts the
    // number by a decimal place: 0 becomes 1, then 1 * 10 + 2 = 12, beyond the largest of 5.
    for (int digit : {1, 2}) boxes.OfferMessage(WM_KEYDOWN, 0, DigitKey(digit));
    EXPECT_EQ(box.m_nNumber, 12) << "typed digits may pass the largest";
    EXPECT_STREQ(box.m_szInput, "12_");
    // Backspace drops the last decimal digit: 12 becomes 1, and the next one leaves 0. Its lParam
    // holds scan code 0x0E, which is not one of the digit codes.
    boxes.OfferMessage(WM_KEYDOWN, VK_BACK, 0x000E0001);
    EXPECT_EQ(box.m_nNumber, 1);
    boxes.OfferMessage(WM_KEYDOWN, VK_BACK, 0x000E0001);
    EXPECT_STREQ(box.m_szInput, "0_") << "a key shows the number, 0 too";
    // 214748364 * 10 + 8 is 2147483648, one more than a signed 32-bit number holds. A 7 would just
    // fit, so this is the smallest digit that must be refused.
    box.m_nNumber = 214748364;
    boxes.OfferMessage(WM_KEYDOWN, 0, DigitKey(8));
    EXPECT_EQ(box.m_nNumber, 214748364) << "a digit past the 32-bit range is ignored";
}

TEST_F(MessageBoxTest, CountdownsShowTheirSecondsAndCancelAtTheEnd)
{
    CCharacterCreateWindow& create = WaitingCreation();
    // Both boxes run for 30 seconds, but only the first has a format for the remaining time. They
    // share the creation type, so their cancelling shows in the creation window.
    boxes.AddTimedMessageBox("角色创建失败", 40, 30, "\\r%d秒后消失\\w");
    boxes.AddMessageBox("角色创建失败", 40, 0, 0, 30);
    const CMessageBox& timed = *boxes.GetBoxes()[0];
    const CMessageBox& silent = *boxes.GetBoxes()[1];
    EXPECT_EQ(silent.GetDisplayText(), "角色创建失败 ") << "the blank, but no number without a format";
    // After half a second 29.5 seconds are left and shown as 30. After 29 more, 0.5 is left and
    // shown as 1. The last half second brings it to exactly 0, since all these values are exact in
    // binary floating point.
    app.SetElapsed(0.5f);
    boxes.Tick();
    EXPECT_EQ(timed.GetDisplayText(), "角色创建失败 \\r30秒后消失\\w");
    app.SetElapsed(29.0f);
    boxes.Tick();
    EXPECT_EQ(timed.GetDisplayText(), "角色创建失败 \\r1秒后消失\\w");
    EXPECT_EQ(app.IsMessageBoxOpen(), 1);
    EXPECT_EQ(create.m_bWaiting, 1) << "nothing cancelled before the end";
    app.SetElapsed(0.5f);
    boxes.Tick();
    EXPECT_FALSE(boxes.HasBoxes());
    EXPECT_EQ(create.m_bWaiting, 0) << "cancelled at the end";
    // The flag is raised again after both boxes have gone. A further tick that cancelled either of
    // them once more would clear it.
    create.m_bWaiting = 1;
    boxes.Tick();
    EXPECT_EQ(create.m_bWaiting, 1) << "each cancelled once";
    EXPECT_EQ(app.IsMessageBoxOpen(), 0);
}

TEST_F(MessageBoxTest, RefusedInvitationsAreAnsweredWithoutABox)
{
    boxes.m_bRefusingInvitations = 1;
    // The last argument is the inviter's name. The refusal sends the rejection and writes two chat
    // lines, the first of which names the inviter.
    boxes.AddMessageBox("要交易吗?", 18, 0, 0, 30, 0, 0, "Pilot");
    EXPECT_FALSE(boxes.HasBoxes());
    const std::vector<std::string> calls = TakeFaceCallTexts();
    EXPECT_EQ(FaceCallCount(calls, "ITradeWindow::SendRejectTrade"), 1);
    std::vector<std::string> chatLines;
    for (const std::string& call : calls)
        if (call.starts_with("IChatWindow::AddLine")) chatLines.push_back(call);
    ASSERT_EQ(chatLines.size(), 2u);
    EXPECT_EQ(chatLines[0], "IChatWindow::AddLine(10, [Pilot]邀请交易, 6619135)");
    // Type 81 is no invitation, so it opens although invitations are being refused.
    boxes.AddMessageBox("离退出还有5秒", 81);
    EXPECT_EQ(OpenTypes(), (std::vector<int>{81}));

    // The inviter's name is kept to 40 bytes of whole characters.
    const struct
    {
        // The first name fits whole. In the second the letters fill 39 bytes and the last
        // character needs more than one, so it would pass the limit of 40 and is left out entirely
        // instead of being cut in the middle.
        std::string name, shown;
    } names[] = {{std::string(19, 'a') + "中", std::string(19, 'a') + "中"},
                 {std::string(39, 'a') + "中", std::string(39, 'a')}};
    for (const auto& c : names)
    {
        // Drops the calls recorded so far, so that the count of 1 below belongs to this invitation
        // alone.
        TakeFaceCallTexts();
        boxes.AddMessageBox("要交易吗?", 18, 0, 0, 30, 0, 0, c.name.c_str());
        EXPECT_EQ(FaceCallCount(TakeFaceCallTexts(), "IChatWindow::AddLine(10, [" + c.shown + "]邀请交易, 6619135)"), 1);
    }
}

TEST_F(MessageBoxTest, PasswordsAreDrawnMaskedAndWipedOnClose)
{
    CTextInput& input = app.GetTextInput();
    CMessageBox& box = Open(121, "请输入密码");
    // The buffer, its length and the box's text are set by hand to the state that typing two
    // letters leaves behind. Both bytes are checked after Esc, because merely ending the string at
    // its first byte would leave the second letter in memory.
    std::strcpy(input.m_szBuffer, "se");
    input.m_nLength = 2;
    box.SetInputText("se_");
    boxes.OfferMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(input.m_szBuffer[0], '\0');
    EXPECT_EQ(input.m_szBuffer[1], '\0');
}

TEST_F(MessageBoxTest, APasswordTypedIntoItsBoxLeavesNoCopyInTheInputMethodOnceClosed)
{
    CTextInput& input = app.GetTextInput();
    // The word is repeated three times, so a buffer that was only partly overwritten would still
    // contain it.
    const std::string password = "hunter2hunter2hunter2"; // longer than a string keeps inline
    for (int type : {103, 121, 125})
    {
        SCOPED_TRACE(type);
        CMessageBox& box = Open(type, "请输入密码");
        // The address is kept to show that typing did not reallocate the string. A move to a
        // larger buffer would leave a copy of the password in the old one, where the wipe at
        // closing could not reach it.
        const char* typedBuffer = g_ImeContext.m_strTypedText.data();
        for (char c : password) boxes.OfferMessage(WM_CHAR, static_cast<WPARAM>(c), 0);
        ASSERT_EQ(std::string(box.m_szInput), password + "_") << "typed through the input method";
        EXPECT_EQ(g_ImeContext.m_strTypedText.data(), typedBuffer) << "typing never moved the text to a new buffer";
        boxes.OfferMessage(WM_KEYDOWN, VK_ESCAPE, 0);
        ASSERT_FALSE(boxes.HasBoxes());
        const std::string& typed = g_ImeContext.m_strTypedText;
        EXPECT_TRUE(typed.empty());
        // The view runs to the capacity and not to the length, which is 0 by now. Clearing a
        // string only resets its length and may leave the old bytes in its buffer.
        EXPECT_EQ(std::string_view(typed.data(), typed.capacity()).find("hunter"), std::string_view::npos)
            << "the bytes past the end are wiped too";
        EXPECT_EQ(std::string_view(input.m_szBuffer, sizeof(input.m_szBuffer)).find("hunter"),
                  std::string_view::npos);
    }
}

TEST_F(MessageBoxTest, TypedTextIsKeptTo58BytesOfWholeCharacters)
{
    CMessageBox& box = Open(58, "请输入要添加的好友ID");
    for (int i = 0; i < 57; ++i) boxes.OfferMessage(WM_CHAR, 'a', 0);
    // The character arrives one byte per message, as an input method delivers it. The bytes are
    // read as unsigned because a negative char would be sign-extended into WPARAM. With 57 bytes
    // typed, a character of two or more would pass 58, so none of its bytes is kept.
    for (unsigned char byte : std::string("中")) boxes.OfferMessage(WM_CHAR, byte, 0);
    EXPECT_EQ(std::string(box.m_szInput), std::string(57, 'a') + "_") << "no half of the 58th and 59th bytes";
    EXPECT_EQ(app.GetTextInput().m_nLength, 57);
    boxes.OfferMessage(WM_KEYDOWN, VK_ESCAPE, 0);
}

TEST_F(MessageBoxTest, MarkedItemsGoOnlyFromTheBuildingTheirQueueBelongsTo)
{
    // Records the box type in place of starting a queue, so the list can be compared directly with
    // the types that were confirmed.
    struct QUEUES : IItemQueues
    {
        void StartSellQueue() override { started.push_back(98); }
        void StartDepositQueue() override { started.push_back(99); }
        void StartDrawQueue() override { started.push_back(100); }
        void ConfirmItemMove(uint32_t, uint32_t) override {}
        std::vector<int> started;
    } queues;
    ASSERT_TRUE(faces::BindHandlers<IItemQueues>(queues, "item queues"));
    struct CASE
    {
        int building; // the open building's kind; -1 none
        std::vector<int> started;
    } cases[] = {{-1, {}}, {2, {98}}, {13, {99, 100}}};
    // Each building kind is tried with all three boxes. Kind 2 lets only the sale start, kind 13
    // the deposit and the draw, and without a building nothing starts. Enter closes the box in
    // every case.
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(c.building);
        SetFaceAnswer("ICityWindows::GetOpenBuildingKind", c.building);
        if (c.building >= 0) SetFaceAnswer("ICityWindows::HasBuildingWindow(" + std::to_string(c.building) + ")", true);
        queues.started.clear();
        for (int type : {98, 99, 100})
        {
            Open(type);
            boxes.OfferMessage(WM_KEYDOWN, VK_RETURN, 0);
            ASSERT_FALSE(boxes.HasBoxes());
        }
        EXPECT_EQ(queues.started, c.started);
    }
    // The handler is a local object, so it has to be unbound before the test ends.
    faces::UnbindHandlers<IItemQueues>(queues);
}

// The box's own rule: the blanks round the name go, then a single character is dropped; a name
// too long is refused before a banned word is named; the question carries the name.
TEST_F(MessageBoxTest, GuildNamesAreTrimmedAndCheckedBeforeTheQuestion)
{
    app.bannedWords = {"Foe"};
    // An opened value of -1 means that no box is left. Otherwise the text and input are those of
    // the box that takes the place of type 9.
    struct CASE
    {
        std::string typed;
        int opened;
        std::string text;
        std::string input;
    };
    // The trailing underscore is the caret and not part of the name. The single-character rule
    // counts characters and not bytes, so 军 is dropped although it takes several bytes. A banned
    // word counts inside a longer one, as in Foes. Foe with 27 letters is both banned and too
    // long, and only the length is reported.
    const CASE cases[] = {
        {"  abc  _", 135, "要创建名为[abc]军团吗", "abc"},
        {std::string(30, 'a') + "_", 39, "飞行军团的名字太长", "_"},
        {" a _", -1, "", ""},
        {" 军 _", -1, "", ""},
        {"军团_", 135, "要创建名为[军团]军团吗", "军团"},
        {" Foes _", 39, "军团名称错误", "_"},
        {"Foe" + std::string(27, 'a') + "_", 39, "飞行军团的名字太长", "_"},
    };
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(c.typed);
        boxes.DeleteDeviceObjects();
        CMessageBox& box = Open(9);
        box.SetInputText(c.typed.c_str());
        boxes.OfferMessage(WM_KEYDOWN, VK_RETURN, 0);
        if (c.opened < 0)
        {
            EXPECT_FALSE(boxes.HasBoxes());
            continue;
        }
        ASSERT_EQ(OpenTypes(), (std::vector<int>{c.opened}));
        EXPECT_EQ(std::string(boxes.GetBoxes()[0]->m_szText), c.text);
        // The question box holds the trimmed name without a caret, while a notice has only the
        // caret of an empty input.
        EXPECT_EQ(std::string(boxes.GetBoxes()[0]->m_szInput), c.input);
    }
}

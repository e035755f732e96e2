// The secondary password as a player works it against the scripted test server: F10 opens the
// lock panel, the windows take clicks and typed keys through the game main, and every request
// reaches the server with the digests and bodies the protocol gives.
#include "windows/account/AccountFixture.h"

#include "faces/CityWindows.h"
#include "faces/Faces.h"
#include "faces/WindowServices.h"
#include "net/ErrorCodes.h"
#include "platform/Keys.h"
#include "ui/EditBox.h"
#include "windows/account/SecondaryPasswordManager.h"
#include "windows/account/SecondaryPasswordWindows.h"
#include "windows/account/AccountWindows.h"
#include "windows/select/CharacterDeleteWindow.h"
#include "windows/select/CharacterSelectWindow.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
// RFC 1321 digests of the typed passwords, as the requests carry them (upper case, NUL ended).
constexpr const char* kSecPassFirstDigest = "E99A18C428CB38D5F260853678922E03";  // "abc123"
constexpr const char* kSecPassSecondDigest = "B930990C455D18D84F44757A4EB9756A"; // "xyz789"
constexpr const char* kSecPassFirstPassword = "abc123";
constexpr const char* kSecPassSecondPassword = "xyz789";

std::vector<uint8_t> SecPassDigestField(const char* digest)
{
    std::vector<uint8_t> field(digest, digest + 32);
    field.push_back(0);
    return field;
}
} // namespace

class SecondaryPasswordFlow : public AccountTest
{
protected:
    void SetUp() override
    {
        AccountTest::SetUp();
        LogIn(1, 0);
        main = dynamic_cast<CGameMain*>(faces::Hud());
        ASSERT_NE(main, nullptr);
        main->CreateSecondaryPasswordManager();
        manager = CAccountWindows::Bound()->GetSecondaryPasswordManager();
        ASSERT_NE(manager, nullptr);
        manager->RestoreDeviceObjects();
    }

    int Send(UINT msg, WPARAM wParam, LPARAM lParam) { return main->WndProc(msg, wParam, lParam); }
    void ClickAt(int x, int y)
    {
        Send(WM_LBUTTONDOWN, 0, At(x, y));
        Send(WM_LBUTTONUP, 0, At(x, y));
    }
    // A point inside the panel at that offset from its corner.
    void ClickIn(const CSecondaryPasswordPanel& panel, int dx, int dy) { ClickAt(panel.GetX() + dx, panel.GetY() + dy); }
    void Type(const char* text)
    {
        for (const char* c = text; *c; ++c) Send(WM_KEYDOWN, 'A', KeyData(*c));
    }
    void PressF10() { Send(WM_SYSKEYDOWN, VK_F10, 0); }
    void Dispatch(uint16_t type, const Bytes& body = {})
    {
        const Bytes whole = Message(type, body);
        app.GetHandlers().Connection().DispatchFieldMessage(
            RECEIVED_MESSAGE{type, whole, std::span<const uint8_t>(whole).subspan(2), WM_FIELD_SOCKET_NOTIFY});
    }
    static Bytes LockBody(uint8_t unlock, const char* digest) { return box_bytes::Cat({{unlock}, SecPassDigestField(digest)}); }
    static Bytes UpdateBody(const char* current, const char* fresh)
    {
        return box_bytes::Cat({current ? SecPassDigestField(current) : Bytes(33, 0), fresh ? SecPassDigestField(fresh) : Bytes(33, 0)});
    }
    bool Locked() const { return app.GetHandlers().Login().IsSecondaryPasswordLocked() != 0; }
    bool HasPassword() const { return app.GetHandlers().Login().HasSecondaryPassword() != 0; }

    CGameMain* main = nullptr;
    CSecondaryPasswordManager* manager = nullptr;
};

namespace
{
// The typed text as the server's log would show its bytes ("61 62 63 ...").
std::string SecPassLoggedBytes(const char* text)
{
    std::string out;
    for (const char* c = text; *c; ++c)
    {
        char hex[4];
        std::snprintf(hex, sizeof(hex), "%s%02X", out.empty() ? "" : " ", static_cast<unsigned char>(*c));
        out += hex;
    }
    return out;
}

bool SecPassContains(std::string haystack, std::string needle)
{
    for (std::string* text : {&haystack, &needle})
        std::transform(text->begin(), text->end(), text->begin(), [](unsigned char c) { return std::toupper(c); });
    return haystack.find(needle) != std::string::npos;
}
} // namespace

// Also: no typed password, as text or as logged bytes, in the server's log or the client's output.
TEST_F(SecondaryPasswordFlow, SetUnlockChangeAndRemoveSendTheExactDigests)
{
    using LOCK = CSecondaryPasswordLockWindow;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    PressF10();
    ASSERT_TRUE(manager->IsWindowVisible(SECPASS_WINDOW_LOCK)) << "F10 opens the lock panel";
    EXPECT_EQ(main->IsBlockingWindow(), 1);
    LOCK& panel = *manager->GetLockWindow();
    EXPECT_TRUE(panel.IsButtonShown(LOCK::BUTTON_LOCK) && panel.IsButtonShown(LOCK::BUTTON_SET));
    EXPECT_FALSE(panel.IsButtonShown(LOCK::BUTTON_UNLOCK) || panel.IsButtonShown(LOCK::BUTTON_CHANGE));

    // Set: the password typed twice, the second box focused by a press on it.
    ClickIn(panel, 125, 40);
    ASSERT_TRUE(manager->IsWindowVisible(SECPASS_WINDOW_CONFIRM));
    CSecondaryPasswordConfirmWindow& set = *manager->GetConfirmWindow();
    Type(kSecPassFirstPassword);
    ClickIn(set, 25, 118 + 5);
    EXPECT_EQ(set.GetFocusBox(), 1);
    Type(kSecPassFirstPassword);
    ClickIn(set, 140, 160);
    EXPECT_EQ(TakeSent(1), (std::vector<Bytes>{Message(T_FC_INFO_SECONDARYPASSWORD_UPDATE_PASSWORD,
                                                        UpdateBody(nullptr, kSecPassFirstDigest))}));
    Dispatch(T_FC_INFO_SECONDARYPASSWORD_UPDATE_PASSWORD_OK);
    EXPECT_TRUE(HasPassword() && Locked()) << "a first password locks the account";
    EXPECT_FALSE(manager->IsWindowVisible(SECPASS_WINDOW_CONFIRM));
    EXPECT_TRUE(HasLine("安全密码已变更。"));
    ASSERT_TRUE(manager->IsWindowVisible(SECPASS_WINDOW_LOCK)) << "the panel stays, now offering unlock and change";
    EXPECT_TRUE(panel.IsButtonShown(LOCK::BUTTON_UNLOCK) && panel.IsButtonShown(LOCK::BUTTON_CHANGE));

    // Unlock: the input window in unlock mode.
    ClickIn(panel, 25, 40);
    ASSERT_TRUE(manager->IsWindowVisible(SECPASS_WINDOW_INPUT));
    CSecondaryPasswordWindow& input = *manager->GetInputWindow();
    EXPECT_EQ(input.GetMode(), SECPASS_MODE_UNLOCK);
    Type(kSecPassFirstPassword);
    ClickIn(input, 88, 73);
    EXPECT_EQ(TakeSent(1),
              (std::vector<Bytes>{Message(T_FC_INFO_SECONDARYPASSWORD_LOCK, LockBody(1, kSecPassFirstDigest))}));
    Dispatch(T_FC_INFO_SECONDARYPASSWORD_LOCK_OK, {1});
    EXPECT_FALSE(Locked());
    EXPECT_FALSE(manager->IsWindowVisible(SECPASS_WINDOW_INPUT));
    EXPECT_TRUE(panel.IsButtonShown(LOCK::BUTTON_LOCK) && !panel.IsButtonShown(LOCK::BUTTON_UNLOCK));
    EXPECT_TRUE(HasLine("安全系统已解除。"));

    // Change: the current password, then the new one twice.
    ClickIn(panel, 125, 40);
    ASSERT_TRUE(manager->IsWindowVisible(SECPASS_WINDOW_CHANGE));
    CSecondaryPasswordChangeWindow& change = *manager->GetChangeWindow();
    Type(kSecPassFirstPassword);
    ClickIn(change, 25, 94 + 5);
    Type(kSecPassSecondPassword);
    ClickIn(change, 25, 139 + 5);
    Type(kSecPassSecondPassword);
    ClickIn(change, 140, 177);
    EXPECT_EQ(TakeSent(1), (std::vector<Bytes>{Message(T_FC_INFO_SECONDARYPASSWORD_UPDATE_PASSWORD,
                                                        UpdateBody(kSecPassFirstDigest, kSecPassSecondDigest))}));
    Dispatch(T_FC_INFO_SECONDARYPASSWORD_UPDATE_PASSWORD_OK);
    EXPECT_FALSE(manager->IsWindowVisible(SECPASS_WINDOW_CHANGE));
    EXPECT_TRUE(HasPassword());

    // F10 again closes the panel and gives the block back.
    PressF10();
    EXPECT_FALSE(manager->IsAnyWindowVisible());
    EXPECT_EQ(main->IsBlockingWindow(), 0);

    // Removal: the confirmed Ctrl+F10 question opens the input window in removal mode.
    faces::City()->AskUnlockSecondaryPassword();
    ASSERT_TRUE(manager->IsWindowVisible(SECPASS_WINDOW_INPUT));
    EXPECT_EQ(input.GetMode(), SECPASS_MODE_REMOVE);
    Type(kSecPassSecondPassword);
    ClickIn(input, 88, 73);
    EXPECT_EQ(TakeSent(1), (std::vector<Bytes>{Message(T_FC_INFO_SECONDARYPASSWORD_UPDATE_PASSWORD,
                                                        UpdateBody(kSecPassSecondDigest, nullptr))}));
    EXPECT_EQ(manager->GetState(), SECPASS_REQUEST_REMOVE);
    Dispatch(T_FC_INFO_SECONDARYPASSWORD_UPDATE_PASSWORD_OK);
    EXPECT_FALSE(HasPassword() || Locked());
    EXPECT_TRUE(HasLine("安全系统已解除。重新激活请按F10。"));
    EXPECT_FALSE(manager->IsWindowVisible(SECPASS_WINDOW_INPUT));

    std::string output = testing::internal::GetCapturedStdout();
    output += testing::internal::GetCapturedStderr();
    for (const std::string& line : server->Log()) output += line + "\n";
    for (const std::string& line : Lines()) output += line + "\n";
    for (const char* password : {kSecPassFirstPassword, kSecPassSecondPassword})
    {
        EXPECT_FALSE(SecPassContains(output, password)) << password;
        EXPECT_FALSE(SecPassContains(output, SecPassLoggedBytes(password))) << password;
    }
    EXPECT_TRUE(SecPassContains(output, SecPassLoggedBytes(kSecPassFirstDigest))) << "the log shows the requests";
}

// On an account with a secondary password the select screen deletes a pilot through its deletion
// window: the name typed in any case and the password's digest reach the server, and the window
// waits for the answer.
TEST_F(SecondaryPasswordFlow, TheDeletionWindowSendsThePilotWithThePasswordsDigest)
{
    constexpr uint32_t kPilot = 0x5150;
    app.GetHandlers().Login().SetHasSecondaryPassword(1);
    app.ChangeGameState(GAME_STATE_SELECT);
    ui->CreateSelectWindow();
    ui->RestoreSelectWindow();
    auto* select = static_cast<CCharacterSelectWindow*>(ui->GetSelectWindow());
    ASSERT_NE(select, nullptr);
    CHARACTER_SUMMARY summary{};
    summary.CharacterUniqueNumber = kPilot;
    summary.UnitKind = 1;
    select->SetSlot(0, summary);
    CHARACTER_INFO record{};
    record.CharacterUniqueNumber = kPilot;
    std::strcpy(record.CharacterName, "Zed");
    select->StoreCharacterInfo(record);
    const auto click = [this](int x, int y)
    {
        for (UINT msg : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}) ui->WndProc(msg, 0, At(x, y));
    };

    click(512 + 291 + 27, 768 - 90 + 11); // the info panel's delete button
    ASSERT_TRUE(select->IsDeleteWindowOpen());
    const CCharacterDeleteWindow& deletion = *select->m_pDeleteWindow;
    for (const char c : std::string("zED")) ui->WndProc(WM_CHAR, static_cast<WPARAM>(c), 0);
    click(deletion.GetX() + 60 + 5, deletion.GetY() + 105 + 5); // the password box
    for (const char* c = kSecPassFirstPassword; *c; ++c) ui->WndProc(WM_KEYDOWN, 'A', KeyData(*c));
    click(deletion.GetX() + 115 + 5, deletion.GetY() + 135 + 5); // OK

    const Bytes body = box_bytes::Cat({box_bytes::U32(app.GetHandlers().Login().GetAccountUniqueNumber()),
                                       box_bytes::U32(kPilot), SecPassDigestField(kSecPassFirstDigest), Bytes(3, 0)});
    EXPECT_EQ(TakeSent(1), (std::vector<Bytes>{Message(T_FC_CHARACTER_DELETE, body)}));
    EXPECT_TRUE(deletion.IsVisible()) << "until the answer closes it";
    ui->DeleteSelectWindow();
}

// What the server refuses and what the windows refuse themselves.
TEST_F(SecondaryPasswordFlow, RefusalsSendNothingAndKeepTheWindowsUsable)
{
    PressF10();
    CSecondaryPasswordLockWindow& panel = *manager->GetLockWindow();
    // Lock without a password: a line and no request.
    ClickIn(panel, 25, 40);

    EXPECT_TRUE(HasLine("请先设置安全密码。"));
    EXPECT_FALSE(manager->IsWindowVisible(SECPASS_WINDOW_INPUT));

    // Set: empty boxes, then two different passwords.
    ClickIn(panel, 125, 40);
    CSecondaryPasswordConfirmWindow& set = *manager->GetConfirmWindow();
    ClickIn(set, 140, 160);
    EXPECT_TRUE(HasLine("安全密码输入错误"));
    Type(kSecPassFirstPassword);
    ClickIn(set, 25, 123);
    Type(kSecPassSecondPassword);
    ClickIn(set, 140, 160);
    EXPECT_TRUE(HasLine("密码错误"));
    EXPECT_TRUE(SentBeforeKeepAlive().empty());

    // A wrong password on an unlock: the box is emptied, the window stays, the account stays locked.
    app.GetHandlers().Login().SetHasSecondaryPassword(1);
    app.GetHandlers().Login().SetSecondaryPasswordLocked(1);
    manager->ShowInputWindow(SECPASS_MODE_UNLOCK);
    CSecondaryPasswordWindow& input = *manager->GetInputWindow();
    Type(kSecPassFirstPassword);
    ClickIn(input, 88, 73);
    ASSERT_EQ(TakeSent(1).size(), 1u);
    char typed[32] = {};
    input.GetBox(0)->GetText(typed, sizeof(typed));
    EXPECT_STREQ(typed, kSecPassFirstPassword) << "the box keeps the text until the answer";
    // A second OK before the answer: dropped without a word.
    const size_t linesBefore = Lines().size();
    ClickIn(input, 88, 73);
    EXPECT_EQ(Lines().size(), linesBefore);
    EXPECT_TRUE(SentBeforeKeepAlive().empty());
    Bytes error;
    {
        const uint16_t request = T_FC_INFO_SECONDARYPASSWORD_LOCK, code = ERR_SECPASS_PASSWORD_NOT_MATCHED;
        error = box_bytes::Cat({box_bytes::Le(request), box_bytes::Le(code), Bytes(16, 0)});
    }
    app.GetHandlers().Errors().FieldSocketError(error);
    EXPECT_TRUE(Locked());
    EXPECT_TRUE(manager->IsWindowVisible(SECPASS_WINDOW_INPUT));
    input.GetBox(0)->GetText(typed, sizeof(typed));
    EXPECT_STREQ(typed, "");
    EXPECT_EQ(GetAppRequestEnable(), true) << "the refusal frees the next request";
}

// A password box takes eight characters; the ninth is refused.
TEST_F(SecondaryPasswordFlow, PasswordBoxesTakeEightCharacters)
{
    manager->ShowInputWindow(SECPASS_MODE_LOCK);
    Type("123456789");
    char typed[32] = {};
    manager->GetInputWindow()->GetBox(0)->GetText(typed, sizeof(typed));
    EXPECT_STREQ(typed, "12345678");
}

// Dragging by the title band keeps the window on the screen.
TEST_F(SecondaryPasswordFlow, DraggingStopsAtTheScreenEdges)
{
    manager->ShowInputWindow(SECPASS_MODE_LOCK);
    CSecondaryPasswordWindow& input = *manager->GetInputWindow();
    const int x = input.GetX(), y = input.GetY();
    Send(WM_LBUTTONDOWN, 0, At(x + 5, y + 40)); // below the band: consumed, no drag
    Send(WM_MOUSEMOVE, 0, At(x - 500, y - 500));
    EXPECT_EQ(input.GetX(), x);
    Send(WM_LBUTTONUP, 0, At(x - 500, y - 500));
    struct CASE
    {
        int toX, toY, wantX, wantY;
    };
    for (const CASE& c : {CASE{-400, -400, 0, 0}, CASE{5000, 5000, 1024 - 252, 768 - 100}})
    {
        const int fromX = input.GetX() + 5, fromY = input.GetY() + 5;
        Send(WM_LBUTTONDOWN, 0, At(fromX, fromY));
        Send(WM_MOUSEMOVE, 0, At(fromX + c.toX, fromY + c.toY));
        Send(WM_LBUTTONUP, 0, At(fromX + c.toX, fromY + c.toY));
        EXPECT_EQ(input.GetX(), c.wantX);
        EXPECT_EQ(input.GetY(), c.wantY);
    }
}

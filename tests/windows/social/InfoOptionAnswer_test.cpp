// The information-open choices in the running windows: OK sends the word, and the server's
// confirmation makes it the own craft's option word through the craft, which tells the pilot.
#include "windows/city/CityFixture.h"

#include "faces/SocialWindows.h"
#include "handlers/ConnectionHandlers.h"
#include "handlers/DispatchTable.h"
#include "handlers/ServerHandlers.h"
#include "support/NullDevice.h"
#include "ui/MessageList.h"
#include "windows/social/CommunityWindow.h"

namespace
{
class InfoOptionAnswer : public CityTest
{
protected:
    void SetUp() override
    {
        CityTest::SetUp();
        // The pictures give the dialog's buttons their sizes, which the clicks hit.
        app.SetDevice(device.device);
        ui->RestoreGameWindows();
        app.SetMessageList(&messages);
        community = dynamic_cast<CCommunityWindow*>(faces::Window<&ISocialWindows::CommunityWindow>());
        // A missing window, or one of another class, gives null here, and the fatal check keeps
        // the test body from running.
        ASSERT_NE(community, nullptr);
    }
    void TearDown() override
    {
        // The list is detached before the base teardown and the device only after it, so the
        // device stays set while the base cleans up.
        app.SetMessageList(nullptr);
        CityTest::TearDown();
        app.SetDevice(nullptr);
    }
    // Compares whole lines, so the leading \y must match too; with no chat window the loop never
    // runs and the result is false.
    bool LineShown(const char* text) const
    {
        const IChatWindow* chat = faces::Window<&ISocialWindows::ChatWindow>();
        for (size_t i = 0; chat && i < chat->GetLineCount(); ++i)
            if (chat->GetLine(i).text == text) return true;
        return false;
    }

    orv::test::NullDevice device;
    CMessageList messages;
    CCommunityWindow* community = nullptr;
};
} // namespace

TEST_F(InfoOptionAnswer, TheConfirmedWordBecomesTheOwnOptionWithTheCraftsLine)
{
    gear.Pilot().Record().InfoOption = 0x0001;
    community->ToggleInfoOpenWindow(0);
    CInfoOpenWindow& dialog = community->m_InfoOpenWindow;
    ASSERT_TRUE(dialog.IsVisible());
    const LPARAM ok = At(dialog.GetX() + 180, dialog.GetY() + 216);
    community->WndProc(WM_LBUTTONDOWN, 0, ok);
    community->WndProc(WM_LBUTTONUP, 0, ok);
    EXPECT_EQ(TakeSent(1), (std::vector<Bytes>{Message(T_FC_CHARACTER_CHANGE_INFO_OPTION_SECRET, box_bytes::U32(0x0001))}));
    EXPECT_FALSE(LineShown("\\y选项已更改"));

    // The type goes low byte first, so 0x1234 would be 34 12. Skipping these two bytes leaves an
    // empty body: the confirmation itself carries no option word.
    const Bytes whole{static_cast<uint8_t>(T_FC_CHARACTER_CHANGE_INFO_OPTION_SECRET_OK),
                      static_cast<uint8_t>(T_FC_CHARACTER_CHANGE_INFO_OPTION_SECRET_OK >> 8)};
    app.GetHandlers().Connection().DispatchFieldMessage(RECEIVED_MESSAGE{
        T_FC_CHARACTER_CHANGE_INFO_OPTION_SECRET_OK, whole, std::span<const uint8_t>(whole).subspan(2),
        WM_FIELD_SOCKET_NOTIFY});
    EXPECT_EQ(gear.Pilot().Record().InfoOption, 0x0001u);
    EXPECT_TRUE(LineShown("\\y选项已更改"));
}

// The voice chat menu, the voice options and the information-open dialog as a player sees them: drawn through the GL
// backend from the project's own interface art, their tabs, name line, options and buttons read
// back where the windows place them.
#include "FakeChatHost.h"
#include "FakeVoiceChatMenuHost.h"

#include "app/ClientApplication.h"
#include "data/GameData.h"
#include "platform/Messages.h"
#include "support/WindowPictureTest.h"
#include "uiartwriter/UiArt.h"
#include "windows/social/ChatWindow.h"
#include "windows/social/CommunityWindow.h"
#include "windows/social/VoiceChatMenuWindow.h"
#include "windows/social/VoiceOptionsPanel.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
// Gives the windows a screen size and a device without starting a real client: the base's fields
// are filled in directly.
class CVoiceScreenApp : public CClientApplication
{
public:
    void SetScreen(UINT width, UINT height, IDirect3DDevice9* device)
    {
        // The windows are placed by this size: the positions expected in the tests are worked out
        // from 1024 by 768.
        m_d3dsdBackBuffer.Width = width;
        m_d3dsdBackBuffer.Height = height;
        m_pd3dDevice = device;
    }
    // The device is the test scene's. This body runs before the base destructor, which then finds
    // no device pointer to act on.
    ~CVoiceScreenApp() override { m_pd3dDevice = nullptr; }
};

constexpr uint32_t kVoiceBlack = 0xFF000000;

// The art's colours are plain RGB while the pixels read back carry alpha, so full alpha is added:
// 0x1E2A38 becomes 0xFF1E2A38.
uint32_t VoiceArgb(uint32_t rgb)
{
    return 0xFF000000 | rgb;
}

class VoiceWindowsGl : public orv::test::InterfaceArtPictureTest
{
protected:
    void SetUp() override
    {
        InterfaceArtPictureTest::SetUp();
        // A skip or fatal failure in the base's SetUp only returns from that function. Without
        // this check the lines below would go on to use a scene that may not be set up.
        if (IsSkipped() || HasFatalFailure()) return;
        g_pD3DDevice = scene.device;
        app.SetScreen(1024, 768, scene.device);
    }
    // The global is cleared after each test so that it does not keep pointing at a device whose
    // scene is gone.
    void TearDown() override { g_pD3DDevice = nullptr; }
    // The target is cleared to black first, so a pixel that is not black was painted by the
    // window, and a black one beside it shows that the window stays within its bounds.
    template <class Window>
    void Draw(Window& window)
    {
        scene.device->Clear(0, nullptr, D3DCLEAR_TARGET, kVoiceBlack, 1, 0);
        scene.device->BeginScene();
        window.Render();
        scene.device->EndScene();
    }

    CVoiceScreenApp app;
};

TEST_F(VoiceWindowsGl, VoiceChatMenuShowsItsTabTheTypedNameAndTheChosenOption)
{
    CFakeVoiceChatMenuHost host;
    CVoiceChatMenuWindow menu(&host);
    menu.SetGameData(&archive);
    menu.InitDeviceObjects();
    menu.RestoreDeviceObjects();
    const int x = 1024 / 2 - 152, y = 768 / 2 - 90;
    // Fatal, because every pixel below is read relative to this corner: x = 512 - 152 = 360, y =
    // 384 - 90 = 294.
    ASSERT_EQ(menu.GetX(), x);
    ASSERT_EQ(menu.GetY(), y);

    menu.SetCallKind(CVoiceChatMenuWindow::CALL_ONE_TO_ONE);
    menu.SetTargetName("Wing");
    Draw(menu);
    EXPECT_TRUE(orv::test::RgbNear(scene.PixelAt(x + 14 + 40, y + 34), VoiceArgb(uiart::VOICE_ART_TAB_LIT), 4))
        << "one-to-one tab";
    EXPECT_TRUE(orv::test::RgbNear(scene.PixelAt(x + 14 + 120, y + 34), VoiceArgb(uiart::VOICE_ART_TAB), 4))
        << "formation tab";
    // A COLORREF keeps red in its low byte, so 0x00FFFF is yellow. An area is searched because the
    // pixels the letters cover depend on the font.
    EXPECT_TRUE(orv::test::AreaHasColorref(scene, x + 42, y + 90, x + 120, y + 106, 0x00FFFF)) << "typed name";
    EXPECT_TRUE(host.focus) << "the name line takes the keyboard";
    EXPECT_FALSE(orv::test::RgbNear(scene.PixelAt(x + 225, y + 156), kVoiceBlack, 8)) << "OK";
    EXPECT_FALSE(orv::test::RgbNear(scene.PixelAt(x + 270, y + 156), kVoiceBlack, 8)) << "cancel";
    EXPECT_TRUE(orv::test::RgbNear(scene.PixelAt(x - 4, y + 50), kVoiceBlack, 2)) << "left of the menu";
    EXPECT_FALSE(orv::test::RgbNear(scene.PixelAt(x + 45 + 6, y + 66 + 6), 0xFF303840, 8))
        << "no options under the one-to-one tab";

    // The guild tab with its second option: no name line, the second radio lit.
    menu.SetCallKind(CVoiceChatMenuWindow::CALL_GUILD);
    // The options' radios are 24 pixels apart, the first at 66, so option 2 is read at 90.
    menu.SetGroupOption(2);
    Draw(menu);
    EXPECT_FALSE(host.focus);
    EXPECT_TRUE(orv::test::RgbNear(scene.PixelAt(x + 14 + 200, y + 34), VoiceArgb(uiart::VOICE_ART_TAB_LIT), 4))
        << "guild tab";
    // The name set above was not cleared by the test; the guild tab just does not draw it.
    EXPECT_FALSE(orv::test::AreaHasColorref(scene, x + 42, y + 90, x + 120, y + 106, 0x00FFFF)) << "name line";
    EXPECT_TRUE(orv::test::RgbNear(scene.PixelAt(x + 45 + 6, y + 90 + 6), 0xFF40C0E0, 8)) << "second option on";
    EXPECT_FALSE(orv::test::RgbNear(scene.PixelAt(x + 45 + 6, y + 66 + 6), 0xFF40C0E0, 8)) << "first option off";
    // The window gives up its device objects while the fixture's device is still there.
    menu.InvalidateDeviceObjects();
    menu.DeleteDeviceObjects();
}

TEST_F(VoiceWindowsGl, InfoOpenDialogShowsEachItemsChoiceInBothGroups)
{
    CFakeChatHost host;
    // A set bit closes an item: the low byte holds the right group, the high byte the left, with
    // the item's number as the bit within its byte. 0x0201 is bit 0 (right item 0) and bit 9 (left
    // item 1).
    host.own.InfoOption = 0x0201; // right item 0 and left item 1 closed
    CCommunityWindow community(&host);
    community.SetGameData(&archive);
    community.InitDeviceObjects();
    community.RestoreDeviceObjects();
    community.ToggleInfoOpenWindow(1);
    const int x = 1024 - 695, y = 768 / 2 - 119;
    Draw(community);
    // The rows are 25 pixels apart and each radio is read 6 pixels inside its corner, so item 1 is
    // read at y + 68 + 25 + 6 = y + 99.
    const auto radioOn = [&](int column, int item)
    { return orv::test::RgbNear(scene.PixelAt(x + column + 6, y + 68 + 25 * item + 6), 0xFF40C0E0, 8); };
    for (int item = 0; item < 5; ++item)
    {
        // Both radios of each pair are read, so a pair with both lit or both dark fails as well as
        // a wrong choice.
        const bool leftOpen = item != 1, rightOpen = item != 0;
        EXPECT_EQ(radioOn(92, item), leftOpen) << "left open, item " << item;
        EXPECT_EQ(radioOn(158, item), !leftOpen) << "left closed, item " << item;
        EXPECT_EQ(radioOn(309, item), rightOpen) << "right open, item " << item;
        EXPECT_EQ(radioOn(375, item), !rightOpen) << "right closed, item " << item;
    }
    // The frame's title strip, the OK, cancel and close buttons, nothing left of the dialog.
    EXPECT_FALSE(orv::test::RgbNear(scene.PixelAt(x + 100, y + 10), kVoiceBlack, 8)) << "title";
    EXPECT_FALSE(orv::test::RgbNear(scene.PixelAt(x + 169 + 30, y + 211 + 11), kVoiceBlack, 8)) << "OK";
    EXPECT_FALSE(orv::test::RgbNear(scene.PixelAt(x + 236 + 30, y + 211 + 11), kVoiceBlack, 8)) << "cancel";
    EXPECT_FALSE(orv::test::RgbNear(scene.PixelAt(x + 458 + 8, y + 5 + 8), kVoiceBlack, 8)) << "close";
    EXPECT_TRUE(orv::test::RgbNear(scene.PixelAt(x - 4, y + 100), kVoiceBlack, 2)) << "left of the dialog";

    // A click on left item 1's open radio lights it at once.
    community.WndProc(WM_LBUTTONDOWN, 0, MAKELPARAM(x + 92 + 4, y + 68 + 25 + 4));
    Draw(community);
    EXPECT_TRUE(radioOn(92, 1));
    EXPECT_FALSE(radioOn(158, 1));
    community.InvalidateDeviceObjects();
    community.DeleteDeviceObjects();
}

TEST_F(VoiceWindowsGl, VoiceOptionsShowTheRunningCallsToggleAndTheVolume)
{
    CFakeChatHost host;
    host.voiceCalls.volume = 100;
    CChatWindow chat(&host);
    chat.SetGameData(&archive);
    chat.InitDeviceObjects();
    chat.RestoreDeviceObjects();
    chat.SetVoiceMode(3);
    chat.ShowVoiceOptions(1);
    // The panel is centred across the screen: 719 / 2 drops the half and gives 359.
    const int x = (1024 - 305) / 2, y = 320;
    // The steps of Draw are written out here because the options are drawn by RenderVoiceOptions,
    // not by the window's Render.
    scene.device->Clear(0, nullptr, D3DCLEAR_TARGET, kVoiceBlack, 1, 0);
    scene.device->BeginScene();
    chat.RenderVoiceOptions();
    scene.device->EndScene();
    const auto toggleIs = [&](int top, uint32_t rgb)
    { return orv::test::RgbNear(scene.PixelAt(x + 198 + 20, y + top + 8), VoiceArgb(rgb), 6); };
    // The running call's toggle is drawn with the lit art although its GetToggle value is 0, the
    // unpushed state.
    EXPECT_TRUE(toggleIs(68, uiart::VOICE_ART_TOGGLE_ON)) << "guild call";
    EXPECT_TRUE(toggleIs(46, uiart::VOICE_ART_TOGGLE_OFF)) << "formation";
    EXPECT_TRUE(toggleIs(112, uiart::VOICE_ART_TOGGLE_OFF)) << "one-to-one";
    // The full volume puts the thumb at the track's end.
    EXPECT_FALSE(orv::test::RgbNear(scene.PixelAt(x + 62 + 65 + 5, y + 188 + 5), VoiceArgb(0x1E2A38), 8)) << "thumb";
    EXPECT_TRUE(orv::test::RgbNear(scene.PixelAt(x + 62 + 5, y + 188 + 1), VoiceArgb(0x1E2A38), 8)) << "no thumb at 0";
    EXPECT_FALSE(orv::test::RgbNear(scene.PixelAt(x + 101 + 50, y + 216 + 11), VoiceArgb(0x1E2A38), 8)) << "invite";
    EXPECT_TRUE(orv::test::RgbNear(scene.PixelAt(x - 4, y + 100), kVoiceBlack, 2)) << "left of the panel";
    chat.InvalidateDeviceObjects();
    chat.DeleteDeviceObjects();
}
} // namespace

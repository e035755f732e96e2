// A lost device (invalidate, then restore) leaves the social windows drawing what they drew before:
// their pictures and fonts are children that the scene node's forwarding carries through it.
#include "FakePlayerMenuHost.h"
#include "FakeVoiceChatMenuHost.h"

#include "support/WindowScreenApp.h"
#include "windows/social/PlayerMenu.h"
#include "windows/social/UserInfoWindow.h"
#include "windows/social/VoiceChatMenuWindow.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
class SocialDeviceCycleGl : public orv::test::ScreenAppPictureTest
{
protected:
    CFakePlayerMenuHost menuHost;
    CFakeVoiceChatMenuHost voiceHost;
};

TEST_F(SocialDeviceCycleGl, WindowsDrawTheSameAfterALostDevice)
{
    CPlayerMenuWindow menu(menuHost);
    CVoiceChatMenuWindow voice(&voiceHost);
    CUserInfoWindow info;
    for (CUIWindow* window :
         {static_cast<CUIWindow*>(&menu), static_cast<CUIWindow*>(&voice), static_cast<CUIWindow*>(&info)})
    {
        window->SetGameData(&archive);
        window->InitDeviceObjects();
        window->RestoreDeviceObjects();
    }
    ASSERT_TRUE(menu.SetTarget(7, "Other"));
    menu.Place(300, 200);
    menu.BuildRows();
    voice.SetCallKind(CVoiceChatMenuWindow::CALL_ONE_TO_ONE);
    voice.SetTargetName("Wing");
    std::copy_n("Pilot", 6, info.m_szLine1);

    const struct
    {
        const char* name;
        CUIWindow* window;
    } windows[] = {{"player menu", &menu}, {"voice chat menu", &voice}, {"user information", &info}};
    for (const auto& [name, window] : windows)
    {
        EXPECT_TRUE(scene.DrawsTheSameAfterALostDevice(*window)) << name;
    }
}

} // namespace

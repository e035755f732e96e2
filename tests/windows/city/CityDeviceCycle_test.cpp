// A lost device (invalidate, then restore) leaves the FAQ and coupon windows drawing what they drew
// before: their pictures, fonts, buttons and scroll bars are children that the scene node's
// forwarding carries through it.
#include "support/WindowScreenApp.h"
#include "windows/city/CouponWindow.h"
#include "windows/city/FaqWindow.h"

#include <gtest/gtest.h>

namespace
{
using CityDeviceCycleGl = orv::test::ScreenAppPictureTest;

TEST_F(CityDeviceCycleGl, WindowsDrawTheSameAfterALostDevice)
{
    CFaqWindow faq;
    CCouponWindow coupon;
    coupon.SetShown(TRUE);
    const struct
    {
        const char* name;
        CUIWindow* window;
    } windows[] = {{"FAQ", &faq}, {"coupon", &coupon}};
    for (const auto& [name, window] : windows)
    {
        window->SetGameData(&archive);
        window->InitDeviceObjects();
        window->RestoreDeviceObjects();
        EXPECT_TRUE(scene.DrawsTheSameAfterALostDevice(*window)) << name;
    }
}

} // namespace

// A lost device (invalidate, then restore) leaves the FAQ and coupon windows drawing what they drew
// before: their pictures, fonts, buttons and scroll bars are children that the scene node's
// forwarding carries through it.
#include "support/WindowPictureTest.h"
#include "support/WindowScreenApp.h"
#include "windows/city/CouponWindow.h"
#include "windows/city/FaqWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace
{
constexpr uint32_t kCityCycleBlack = 0xFF000000;

class CityDeviceCycleGl : public orv::test::InterfaceArtPictureTest
{
protected:
    void SetUp() override
    {
        InterfaceArtPictureTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        app.emplace(scene.device, 1024, 768);
    }

    std::optional<CWindowScreenApp> app;
};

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
        const std::vector<uint32_t> before = scene.Draw([&] { window->Render(); }, kCityCycleBlack);
        ASSERT_TRUE(std::any_of(before.begin(), before.end(),
                                [](uint32_t pixel) { return pixel != kCityCycleBlack; }))
            << name;
        window->InvalidateDeviceObjects();
        const std::vector<uint32_t>& lost = scene.Draw([&] { window->Render(); }, kCityCycleBlack);
        EXPECT_TRUE(
            std::all_of(lost.begin(), lost.end(), [](uint32_t pixel) { return pixel == kCityCycleBlack; }))
            << name << ": nothing while the device is lost";
        window->RestoreDeviceObjects();
        EXPECT_EQ(scene.Draw([&] { window->Render(); }, kCityCycleBlack), before) << name;
    }
}

} // namespace

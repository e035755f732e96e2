/*
 * Checks how the shop's web address is built and when the shop window opens it. The fixture
 * replaces the URL opener and the message box with hooks that record each call, so no browser or
 * dialog appears. The window tests then drive open, show, hide and close in turn and compare the
 * number of recorded addresses after each step. Opening without an existing shop navigates at
 * once, the first show adds nothing, and later shows refresh the page.
 */
#include "app/ItemShop.h"

#include "core/Settings.h"
#include "platform/MessageBox.h"
#include "platform/UrlOpener.h"
#include "support/NullDevice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

class ItemShopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The hooks capture this fixture, so TearDown has to clear them before it is destroyed.
        orv::SetUrlOpenHook(
            [this](std::string_view url)
            {
                opened.emplace_back(url);
                return browserWorks;
            });
        orv::SetMessageBoxHook(
            [this](std::string_view text, std::string_view caption, UINT)
            {
                boxes.push_back(std::string(caption) + ":" + std::string(text));
                return IDOK;
            });
    }
    void TearDown() override
    {
        orv::SetUrlOpenHook({});
        orv::SetMessageBoxHook({});
    }

    std::vector<std::string> opened;
    std::vector<std::string> boxes;
    // The result the URL hook reports; false plays a machine where no browser can be started.
    bool browserWorks = true;
};

TEST(ItemShopAddress, HostPathAndEncodedAccount)
{
    struct Case
    {
        const char* host;
        const char* account;
        const char* address;
    };
    const Case cases[] = {
        {"shop.example", "pilot_01", "http://shop.example/sub/item/gamecash_add2.htm?userid=pilot_01"},
        {"10.0.0.5:8080", "a b&c=d", "http://10.0.0.5:8080/sub/item/gamecash_add2.htm?userid=a%20b%26c%3Dd"},
        {"https://shop.example", "x", "https://shop.example/sub/item/gamecash_add2.htm?userid=x"},
        // GBK bytes of the account name, one escape per byte.
        {"h", "飞", "http://h/sub/item/gamecash_add2.htm?userid=%B7%C9"},
    };
    for (const Case& c : cases) EXPECT_EQ(BuildItemShopAddress(c.host, c.account), c.address) << c.account;
}

TEST_F(ItemShopTest, OpeningAndShowingOpensTheAddressOnce)
{
    CItemShopWindow shop;
    shop.OpenItemShop(nullptr, "pilot");
    shop.ShowItemShop();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], BuildItemShopAddress(GetClientSettings().itemShopHost, "pilot"));
    EXPECT_EQ(shop.GetItemShopMode(), 1);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ItemShopTest, ShowingTwiceKeepsOneShopAndRefreshes)
{
    CItemShopWindow shop;
    shop.OpenItemShop(nullptr, "pilot");
    shop.ShowItemShop();
    // Kept only to compare addresses: the second open must reuse this host instead of creating
    // another.
    const CWebBrowserHost* host = shop.GetBrowserHost();
    shop.OpenItemShop(nullptr, "pilot");
    shop.ShowItemShop();
    EXPECT_EQ(shop.GetBrowserHost(), host);
    EXPECT_EQ(opened.size(), 2u);

    shop.HideItemShop();
    EXPECT_EQ(shop.GetItemShopMode(), 0);
    shop.ShowItemShop();
    EXPECT_EQ(opened.size(), 3u);

    shop.CloseItemShop();
    EXPECT_EQ(shop.GetBrowserHost(), nullptr);
    EXPECT_EQ(shop.GetItemShopMode(), 0);
    // Closing dropped the host, so this open alone navigates again, without a show.
    shop.OpenItemShop(nullptr, "pilot");
    EXPECT_EQ(opened.size(), 4u);
}

TEST_F(ItemShopTest, ShownShopKeepsTheDeviceInDialogBoxMode)
{
    orv::test::NullDevice device;
    ASSERT_EQ(device.created, S_OK);
    CItemShopWindow shop;
    shop.SetDevice(device.device);
    shop.OpenItemShop(nullptr, "pilot");
    // Opening is not enough to switch the mode; it follows showing and hiding.
    EXPECT_FALSE(device.backend->dialogBoxMode);
    shop.ShowItemShop();
    EXPECT_TRUE(device.backend->dialogBoxMode);
    shop.HideItemShop();
    EXPECT_FALSE(device.backend->dialogBoxMode);
}

TEST_F(ItemShopTest, NoBrowserShowsTheErrorOnceAndLeavesTheShopEmpty)
{
    browserWorks = false;
    CItemShopWindow shop;
    shop.OpenItemShop(nullptr, "pilot");
    shop.ShowItemShop();
    // The second show must neither retry the address nor repeat the error box, though the host
    // object still exists after the failure.
    shop.ShowItemShop();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Error:IE ERROR!");
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_FALSE(shop.GetBrowserHost()->IsNavigated());
}

} // namespace

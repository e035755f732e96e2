// The cash shop: the goods sorted into the server's lists and their tabs, the stock after a
// purchase, and the purchase and the gift read back from the test server's log.
#include "ShopFixture.h"

#include "faces/EngineServices.h"
#include "faces/WorldServices.h"
#include "platform/Cursor.h"
#include "support/NullDevice.h"
#include "ui/UiFixture.h"
#include "windows/shops/CashShopWindow.h"
#include "windows/shops/ShopWindows.h"
#include "world/MyGearPreview.h"

namespace
{
using namespace shop_test;
using namespace box_bytes;

// The fixture enters the shop for each test and keeps the window that Enter returns in cash, so a
// test body starts inside the building, before any goods or money have arrived. Goods and Money
// then play the server's part, mouse messages play the player's, and what was sent is compared
// byte for byte.
class CashShopTest : public ShopTest
{
protected:
    void SetUp() override
    {
        ShopTest::SetUp();
        cash = Enter<CCashShopWindow>(100, 0.0f, 2);
        ASSERT_NE(cash, nullptr);
    }
    // Points are offsets from the window's left edge and its vertical middle. Both are read again
    // at each call, so a point taken after a change of screen size lies at the new place.
    static LPARAM At(int dx, int dy) { return Point(CCashShopWindow::Left() + dx, CCashShopWindow::Mid() + dy); }
    // Rows are 64 pixels apart: row 0 is pressed at -120 from the middle, row 1 at -56.
    static LPARAM CashRow(int k) { return At(200, -120 + 64 * k); }
    static LPARAM BuyButton() { return At(590, 114); }
    static LPARAM GiftButton() { return At(590, 144); }
    void Money(uint32_t a, uint32_t b) { cash->SetMoney(Cat({Le(a), Le(b)})); }
    static CShopWindows& CashFamily() { return *dynamic_cast<CShopWindows*>(faces::Shops()); }
    // A receiver of 0 stands for a purchase for oneself; a gift carries the number the name check
    // returned.
    Bytes BuyBody(uint32_t item, int32_t unit, uint32_t receiver)
    {
        return Message(T_FC_SHOP_BUY_CASH_ITEM, Cat({Le(int32_t{9999}), Le(item), Le(unit), Le(receiver)}));
    }
    CCashShopWindow* cash = nullptr;
};

TEST_F(CashShopTest, GoodsGoToTheListsTheirPlacementNamesAndTheTabsShowTheFilledOnes)
{
    EXPECT_EQ(entry, (std::vector<Bytes>{Message(T_FC_CHARACTER_GET_CASH_MONEY_COUNT),
                                         Message(T_FC_EVENT_ENTER_BUILDING_OK, Cat({Le(kBuilding), Le(int32_t{1})}))}));
    // The last record repeats kCashPlain with the same placement and must not become a third row
    // of list 0. kUnknown has no definition, so no list may show it.
    Goods({Record(kCashBox, 0, 1, 5, 0x13), Record(kCashPlain, 0, 1, 1, 0x10, 3), Record(kWing, 0, 1, 1, 0x0A),
           Record(kUnknown, 0, 1, 1, 0x02), Record(kCashPlain, 0, 1, 1, 0x10)});
    EXPECT_EQ(cash->GetListSize(0), 2u) << "0x13 and 0x10 both in list 0, each once";
    EXPECT_EQ(cash->GetListSize(3), 1u);
    EXPECT_EQ(cash->GetListSize(2), 0u) << "an item without definition is dropped";
    for (int list : {1, 4, 5, 6, 7, 8, 9, 10}) EXPECT_EQ(cash->GetListSize(list), 0u) << list;
    // Tab slots are packed: lists 0 and 3 are the filled ones, so they take slots 0 and 1 and the
    // empty lists between them take none. A slot without a list reads -1.
    EXPECT_EQ(cash->GetListOfSlot(0), 0);
    EXPECT_EQ(cash->GetListOfSlot(1), 3);
    EXPECT_EQ(cash->GetListOfSlot(2), -1);

    // The answer names the item first and gives the remaining count after 28 further bytes. The
    // record is found by its item number: kCashPlain is row 1 of list 0, behind kCashBox.
    app.GetHandlers().Shop().FieldSocketShopBuyCashItemOK(Cat({Le(kCashPlain), Bytes(28, 0), Le(int32_t{2})}));
    EXPECT_EQ(cash->GetRecord(0, 1).RemainCount, 2) << "the stock after a purchase";

    cash->WndProc(WM_LBUTTONDOWN, 0, At(150, -164));
    EXPECT_EQ(cash->GetCurrentSlot(), 1) << "the second tab slot shows list 3";
    cash->WndProc(WM_LBUTTONDOWN, 0, At(700, -164));
    EXPECT_EQ(cash->GetCurrentSlot(), 1) << "a slot without a list does nothing";
}

// A gift takes two prompts. Box 112 asks for the name and sends the check, the server's reply
// opens box 113, and only its answer followed by a frame sends the purchase.
TEST_F(CashShopTest, AGiftIsCheckedThenBoughtForItsReceiver)
{
    Goods({Record(kCashBox, 0, 1, 5, 0x00), Record(kCashPlain, 0, 1, 1, 0x00)});
    Money(200, 150);
    EXPECT_TRUE(cash->IsGiftEnabled());
    cash->WndProc(WM_LBUTTONDOWN, 0, GiftButton());
    cash->WndProc(WM_LBUTTONUP, 0, GiftButton());
    ASSERT_TRUE(Boxes()->HasBox(112));
    Press(*cash, CashRow(1));
    EXPECT_EQ(cash->GetSelectedRow(), 0) << "the window waits while the prompt is open";
    // The trailing underscore is not part of the name: "Bob_" goes out as "Bob". The request also
    // names kCashBox, which shows that the row pressed during the prompt did not change the item.
    Answer("Bob_");
    EXPECT_EQ(SentBeforeKeepAlive(), std::vector<Bytes>{Message(T_FC_SHOP_CHECK_GIVE_TARGET, Cat({Name("Bob"), Le(kCashBox)}))});

    // The receiver's number is read from byte 20 of the reply; the purchase below must carry the
    // same number.
    Bytes reply(60, 0);
    const uint32_t receiver = 0x5151;
    std::memcpy(reply.data() + 20, &receiver, sizeof(receiver));
    app.GetHandlers().Shop().FieldSocketShopCheckGiveTargetOK(reply);
    ASSERT_TRUE(Boxes()->HasBox(113));
    EXPECT_FALSE(CashFamily().IsCashShopWaiting()) << "the name's answer ended the prompt; the check starts none";
    Answer("");
    cash->Render();
    EXPECT_EQ(SentBeforeKeepAlive(), std::vector<Bytes>{BuyBody(kCashBox, 5, receiver)})
        << "the unit quantity of the definition, for the checked receiver";
    // The receiver is forgotten once the purchase is sent; left set, it would turn the next
    // purchase for oneself into a gift.
    EXPECT_EQ(cash->GetGiftReceiver(), 0u);

    // The test has not touched the money since the gift button was enabled, so it is the newly
    // selected item that disables it.
    Press(*cash, CashRow(1));
    EXPECT_FALSE(cash->IsGiftEnabled()) << "an item that cannot be given";
}

TEST_F(CashShopTest, APurchaseForOneselfNeedsTheCashAtRenderTime)
{
    Goods({Record(kCashBox, 0, 1, 5, 0x00)});
    Money(100, 50);
    Press(*cash, BuyButton());
    // The prompt opens even though the money is too low. The refusal comes only with the frame
    // after the answer, as a chat line and without a request.
    ASSERT_TRUE(Boxes()->HasBox(71));
    Answer("");
    cash->Render();
    EXPECT_TRUE(SentBeforeKeepAlive().empty());
    EXPECT_EQ(Lines(), std::vector<std::string>{"E元不足"});

    // The first amount stays at 100; raising the second from 50 to 200 is enough to let the same
    // purchase through.
    Money(100, 200);
    Press(*cash, BuyButton());
    Answer("");
    cash->Render();
    // The second frame must find nothing left to buy, or the same item would be requested twice.
    cash->Render();
    EXPECT_EQ(SentBeforeKeepAlive(), std::vector<Bytes>{BuyBody(kCashBox, 5, 0)}) << "once, for oneself";
    EXPECT_FALSE(CanAppSendRequest());
}
TEST_F(CashShopTest, TheListFollowsTheScreenEveryFrameAndItsArrowsBlinkOverThemselves)
{
    orv::test::NullDevice device;
    ASSERT_EQ(device.created, D3D_OK);
    // The device is set first, then the window's objects are dropped and made again, so that they
    // belong to this device and their draws reach its log.
    app.SetDevice(device.device);
    cash->DeleteDeviceObjects();
    cash->InitDeviceObjects();
    cash->RestoreDeviceObjects();
    // Six goods are more than the list shows at once, which gives the down arrow a reason to
    // appear.
    Goods({Record(kCashBox, 0, 1), Record(kCashPlain, 0, 1), Record(kGun, 0, 0), Record(kAmmo, 0, 23),
           Record(kWing, 0, 1), Record(kMedal, 0, 1)});
    // The arrows drawn at a point, counted by their draws.
    const auto arrows = [&](int dy) {
        int drawn = 0;
        for (const auto& draw : device.backend->draws)
        {
            const orv::test::SpriteQuad quad = orv::test::ReadSpriteQuad(draw);
            // Both arrows share one x and differ in dy. The window's place is read when the lambda
            // runs, so after a screen change only draws at the new place count.
            drawn += quad.left == static_cast<float>(CCashShopWindow::Left() + 437) &&
                     quad.top == static_cast<float>(CCashShopWindow::Mid() + dy);
        }
        return drawn;
    };
    app.SetElapsed(0.016f);
    cash->Render();
    EXPECT_EQ(arrows(161), 1) << "more below; not blinking yet";
    EXPECT_EQ(arrows(-149), 0) << "nothing above";

    // A larger screen moves the list and its wheel area with the next frame, without a restore.
    app.SetScreen(1280, 1024);
    cash->Render();
    // The wheel message carries no position, so the real pointer is put over the list's new area
    // first. The delta of -120 is one notch down, passed as a WORD so that it fits the high half
    // of the parameter.
    SetCursorPos(CCashShopWindow::Left() + 200, CCashShopWindow::Mid() + 140);
    EXPECT_EQ(cash->WndProc(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0), UI_MESSAGE_CONSUMED);
    EXPECT_EQ(cash->GetScrollPosition(), 1);

    app.SetElapsed(0.6f);
    // The log keeps the draws of earlier frames. The frame drawn after the screen change would
    // otherwise be counted together with the blinking one.
    device.backend->draws.clear();
    cash->Render();
    EXPECT_EQ(arrows(161), 2) << "the blink variant over the more-below arrow";
    EXPECT_EQ(arrows(-149), 2) << "and over the more-above arrow";
    app.SetScreen(1024, 768);
    app.SetElapsed(0.0f);
    // The window lets go of its objects while the device is still set. The device is local to this
    // test and is gone before TearDown runs.
    cash->DeleteDeviceObjects();
    app.SetDevice(nullptr);
}

TEST_F(CashShopTest, ColourListTriesTheFittingColourOnThePreviewAndItsPadTurnsIt)
{
    Put(7, kCashArmour, 16, 5);
    SetAppOwnCraftColourCount(4);
    Goods({Record(kCashBox, 0, 1, 5, 0x00)});
    // The server sent a single record for another item, so these two rows come from the armour put
    // into the store above, not from the goods.
    ASSERT_EQ(cash->GetListSize(CASH_COLOUR_LIST), 2u) << "the armour's two cash colours";
    ASSERT_EQ(cash->GetListOfSlot(1), CASH_COLOUR_LIST);
    // Paint and preview start with different values, so the checks can tell which of them a click
    // changed.
    gear.m_nPaintColour = 2;
    gear.Preview().m_nPreviewColour = 0;

    cash->WndProc(WM_LBUTTONDOWN, 0, At(150, -164));
    EXPECT_EQ(gear.Preview().m_nPreviewColour, 1)
        << "opening the colours tries the first (red, item - armour picture)";
    cash->WndProc(WM_LBUTTONDOWN, 0, CashRow(1));
    EXPECT_EQ(gear.Preview().m_nPreviewColour, 1) << "blue is for B gear: an M-type pilot cannot try it";
    EXPECT_EQ(gear.m_nPaintColour, 2) << "the craft keeps its paint";
    EXPECT_EQ(store.GetItemAtPosition(5)->ItemNum, kCashArmour);

    // The pad: holding button 1 turns the yaw back, button 4 sets both angles back.
    const float yaw = gear.Preview().GetPreviewYaw();
    EXPECT_EQ(cash->WndProc(WM_LBUTTONDOWN, 0, At(515, 70)), UI_MESSAGE_CONSUMED);
    // Each tick turns the yaw by 0.05 while the button is held, so four ticks give 0.2 and the one
    // after the pointer returns makes it 0.25.
    for (int tick = 0; tick < 4; ++tick) cash->Tick();
    EXPECT_NEAR(gear.Preview().GetPreviewYaw(), yaw - 0.2f, 1e-4f);
    // Leaving without a release only pauses the turn: the button stays latched and goes on when
    // the pointer comes back.
    cash->WndProc(WM_MOUSEMOVE, 0, At(300, 0));
    cash->Tick();
    EXPECT_NEAR(gear.Preview().GetPreviewYaw(), yaw - 0.2f, 1e-4f) << "leaving the button stops the turn";
    cash->WndProc(WM_MOUSEMOVE, 0, At(515, 70));
    EXPECT_EQ(cash->GetPadState(), 1) << "coming back while it is latched";
    cash->Tick();
    EXPECT_NEAR(gear.Preview().GetPreviewYaw(), yaw - 0.25f, 1e-4f);
    EXPECT_EQ(cash->WndProc(WM_LBUTTONUP, 0, At(515, 70)), UI_MESSAGE_CONSUMED);
    // Button 4 acts on the press itself, without a tick, and sets fixed angles whatever the turn
    // before it was.
    cash->WndProc(WM_LBUTTONDOWN, 0, At(498, 74));
    EXPECT_FLOAT_EQ(gear.Preview().GetPreviewPitch(), -0.65f);
    EXPECT_FLOAT_EQ(gear.Preview().GetPreviewYaw(), -0.55f);
}

} // namespace

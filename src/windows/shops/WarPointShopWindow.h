#pragma once
// The war-point shop (building kind 19): the building shop's window, selling for the war points a
// pilot earns in the nation wars, without tax and in the order the server lists the goods. Sales
// of inventory items are paid in SPI as in every shop.

#include "windows/shops/ShopWindow.h"

class CWarPointShopWindow : public CShopWindow
{
public:
    using CShopWindow::CShopWindow;

    int64_t GetTotalPrice() const override;
    int64_t ShownPrice(const SHOP_ITEM& item) const override { return item.Price; }

protected:
    int64_t Money() const override;
    // Every copy carries the definition's war-point price, whatever the server sent.
    void AdjustRecord(SHOP_ITEM& item) const override;
    bool SortsOnFinish() const override { return false; }
    const char* ShortOfMoneyText() const override { return "购买道具所需的WP不足"; }
    void SendBuyItem(uint32_t itemNumber, int32_t count, uint8_t kind) override;
    bool IsBlockedByBox() const override;
    void DrawTotal(int x0, int height) override;
    void DrawTax(int, int) override {}
};

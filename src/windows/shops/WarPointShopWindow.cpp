/*
 * Replaces the money side of the base shop window: prices come from the item definitions, the
 * balance is the pilot's war points, and purchases go out as a request of their own.
 */
#include "windows/shops/WarPointShopWindow.h"

#include "data/InfoRecords.h"
#include "net/CharacterInfo.h"
#include "net/FieldRequests.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"
#include "windows/shops/ShopHost.h"

#include <cstdio>

int64_t CWarPointShopWindow::GetTotalPrice() const
{
    int64_t total = 0;
    // Counts are summed over all tabs, not just the one showing, and no tax is added.
    for (int tab = 0; tab < SHOP_TAB_COUNT; ++tab)
        for (size_t row = 0; row < GetTab(tab).size(); ++row)
            if (const int32_t count = GetCount(tab, row); count > 0) total += shop::RowCost(GetTab(tab)[row], count);
    return total;
}

int64_t CWarPointShopWindow::Money() const
{
    const CHARACTER_INFO* own = shopwin::OwnCharacter();
    // Without a character the balance is 0.
    return own ? own->WarPoint : 0;
}

void CWarPointShopWindow::AdjustRecord(SHOP_ITEM& item) const
{
    // An item without a definition keeps the price it came with.
    if (const ITEM_INFO* info = shop::ItemInfo(item.ItemNum)) item.Price = shop::SpecialPrice(*info);
}

void CWarPointShopWindow::SendBuyItem(uint32_t itemNumber, int32_t count, uint8_t kind)
{
    // The limit is checked before sending, so a refused purchase produces only the message.
    if (!PassesPieceLimit(count, kind))
    {
        shopwin::SystemLine("相关道具一次最多购买数量为10个。", shopwin::kRefusalColour);
        return;
    }
    shopwin::SendField(FieldRequests::ShopBuyWarPointItem(GetBuildingNumber(), itemNumber, count));
}

bool CWarPointShopWindow::IsBlockedByBox() const
{
    for (int type : {22, 23, 98, 99, 100})
        if (shopwin::HasBox(type)) return true;
    return false;
}

void CWarPointShopWindow::DrawTotal(int x0, int height)
{
    // The box goes first so that the total is drawn over it.
    DrawImageAt(m_pTotalBox, static_cast<float>(x0 + 530), static_cast<float>(height - 225));
    const std::string total = shop::Separated(GetTotalPrice());
    m_pTotalFont->DrawText(static_cast<float>(x0 + 564), static_cast<float>(height - 224), shopwin::kTextColour,
                           total.c_str());
}

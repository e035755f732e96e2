#pragma once
// The trade window between the pilot and one peer.
// Stand-in until the trade windows are built: it keeps the copies of the offered items, which the
// item handlers read back when a trade gives items back, and sends nothing.

#include "data/Item.h"
#include "faces/ShopWindows.h"

#include <utility>
#include <vector>

class CTradeWindow : public ITradeWindow
{
public:
    void OnTradeConfirmed(uint32_t) override {}
    void OnRequestTrade(std::span<const uint8_t>) override {}
    void OnAcceptTrade(std::span<const uint8_t>) override {}
    void OnTradeOk() override {}
    void AddTradeItem(const ITEM_INSTANCE& record, int side) override { m_Items.emplace_back(side, record); }
    void AddItemEnchant(std::span<const uint8_t>) override {}
    void ClearTradeItems() override { m_Items.clear(); }
    const ITEM_INSTANCE* FindOwnOffer(uint64_t uniqueNumber) const override
    {
        for (const auto& [side, offered] : m_Items)
            if (side == 1 && offered.UniqueNumber == uniqueNumber) return &offered;
        return nullptr;
    }
    void ReturnItems() override {}
    void SendCancelTrade() override {}
    void SendRejectTrade() override {}
    void SendRequestTrade(const std::string&) override {}
    void AcceptTrade() override {}
    void ConfirmTrade() override {}
    void PutItem(int) override {}

private:
    // Side 1 the own offer, 0 the partner's.
    std::vector<std::pair<int, ITEM_INSTANCE>> m_Items;
};

#pragma once
// The trade window between the pilot and one peer: the peer's offer above, the own offer below,
// each a grid of 6 x 2 items and an SPI amount. The field server runs the trade; the lists only
// show what both sides offer, and the own offers are taken out of the item store until the trade
// completes (the server's item messages then change the store) or is cancelled (they go back).

#include "data/Item.h"
#include "faces/ShopWindows.h"
#include "ui/UIWindow.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CTextureFont;
class CUIImage;

constexpr int TRADE_GRID_CELLS = 12;
constexpr uint32_t TRADE_MONEY_ITEM = 7000022;

// One own offer: the copy shown, and its record, which a trade's count change gives back.
struct TRADE_OFFER
{
    std::unique_ptr<CItem> item;
    ITEM_INSTANCE record{};
};

class CTradeWindow : public CUIWindow, public ITradeWindow
{
public:
    CTradeWindow();
    ~CTradeWindow() override;

    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void Render() override;
    void Tick() override {}
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // The face.
    void OnTradeConfirmed(uint32_t characterNumber) override;
    void OnRequestTrade(std::span<const uint8_t> body) override;
    void OnAcceptTrade(std::span<const uint8_t> body) override;
    void OnTradeOk() override;
    void AddTradeItem(const ITEM_INSTANCE& record, int side) override;
    void AddItemEnchant(std::span<const uint8_t> enchant) override;
    const ITEM_INSTANCE* FindOwnOffer(uint64_t uniqueNumber) const override;
    void ReturnItems() override;
    void SendCancelTrade() override;
    void SendRejectTrade() override;
    void SendRequestTrade(const std::string& name) override;
    void AcceptTrade() override { SendAcceptTrade(); }
    void ConfirmTrade() override { SendOkTrade(); }
    void PutItem(int count) override { SendTransItem(count); }
    void SetPeerNumber(uint32_t characterNumber) override { m_nPeerNumber = characterNumber; }

    void OnRequestTrade(const char* name, uint32_t number);
    void OnAcceptTrade(const char* name, uint32_t number);
    void SendAcceptTrade();
    void SendOkTrade();
    void SendTransItem(int32_t count);
    // 0 asks to complete the trade, 1 to cancel it.
    void AskConfirm(int cancel);
    void SetTrading(int trading) { m_bTrading = trading; }

    int IsTrading() const override { return m_bTrading; }
    void SetShown(int shown) override { m_bShown = shown; }
    int IsShown() const override { return m_bShown; }
    const char* GetPeerName() const { return m_szPeerName.data(); }
    uint32_t GetPeerNumber() const { return m_nPeerNumber; }
    int HasOwnAgreed() const { return m_bOwnAgreed; }
    int HasPeerAgreed() const { return m_bPeerAgreed; }
    int32_t GetOwnMoney() const { return m_nOwnMoney; }
    int32_t GetPeerMoney() const { return m_nPeerMoney; }
    size_t GetOwnItemCount() const { return m_vecOwnItems.size(); }
    size_t GetPeerItemCount() const { return m_vecPeerItems.size(); }
    const CItem* GetOwnItem(size_t index) const;
    const CItem* GetPeerItem(size_t index) const;
    const CItem* GetPendingItem() const { return m_pPendingItem; }

private:
    void ClearPeer();
    void AddOwnOffer(std::unique_ptr<CItem> copy, const ITEM_INSTANCE& record);
    void AddPeerOffer(std::unique_ptr<CItem> copy);
    void FreeLists();
    void DrawGrid(const std::vector<CItem*>& items, int top);
    std::vector<CItem*> OwnItems() const;
    std::vector<CItem*> PeerItems() const;
    int OnMouseMove(POINT point);
    int OnLButtonDown(POINT point);
    int OnLButtonUp(POINT point);
    int DropPickedItem(POINT point);

    int m_bTrading = 0;
    int m_bShown = 0;
    std::array<char, 21> m_szPeerName{};
    uint32_t m_nPeerNumber = 0;
    int m_bOwnAgreed = 0;
    int m_bPeerAgreed = 0;
    int m_nOkState = 3;
    int m_nCancelState = 3;
    CItem* m_pPendingItem = nullptr; // an inventory item of the item store, while its count box is open
    std::vector<TRADE_OFFER> m_vecOwnItems;
    std::vector<std::unique_ptr<CItem>> m_vecPeerItems;
    uint64_t m_nLastPeerOffer = 0; // the enchantments that follow an offer belong to it
    int32_t m_nOwnMoney = 0;
    int32_t m_nPeerMoney = 0;
    int m_bRestored = 0;
    std::unique_ptr<CUIImage> m_pOkImages[3];
    std::unique_ptr<CUIImage> m_pCancelImages[3];
    std::unique_ptr<CUIImage> m_pOwnArea, m_pOwnAreaAgreed, m_pPeerArea, m_pPeerAreaAgreed, m_pLogImage;
    std::unique_ptr<CTextureFont> m_pPeerNameFont, m_pOwnNameFont, m_pPeerMoneyFont, m_pOwnMoneyFont;
    std::unique_ptr<CTextureFont> m_pPeerCountFont, m_pOwnCountFont;
};

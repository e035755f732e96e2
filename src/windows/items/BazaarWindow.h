#pragma once
// The personal-shop windows: the owner's window of a running shop and the window of a shop that
// the pilot visits.
// Stand-ins until the shop windows are built: they show nothing; a visitor's window asks to be
// closed when it is left.

#include "faces/ShopWindows.h"
#include "windows/StandInWindow.h"

#include <cstdint>

class CBazaarWindow : public CStandInWindow<IBazaarWindow>
{
public:
    BOOL IsCloseRequested() const override { return m_bCloseRequested; }
    void SetCloseRequested(BOOL close) override { m_bCloseRequested = close; }
    BOOL PassesToItemWindows() const override { return FALSE; }
    void RefreshItemList() override {}
    void RefreshItems() override {}
    void RequestItemList() override {}
    void AddSellListItem(std::span<const uint8_t>) override {}
    void AddBuyListItem(std::span<const uint8_t>) override {}
    void AddSellItemEnchant(std::span<const uint8_t>) override {}
    void OnSellBuyItemOK(std::span<const uint8_t>) override {}
    void OnBuySellItemOK(std::span<const uint8_t>) override {}
    void OnCustomerInfo(std::span<const uint8_t>) override {}
    void OnStartOK() override {}
    void OnSellPutItemOK(std::span<const uint8_t>) override {}
    void OnSellCancelItemOK(std::span<const uint8_t>) override {}
    void OnBuyPutItemOK(std::span<const uint8_t>) override {}
    void OnBuyCancelItemOK(std::span<const uint8_t>) override {}
    void ConfirmDeal(int) override {}

protected:
    BOOL m_bCloseRequested = FALSE;
};

class CBazaarOwnerWindow : public CBazaarWindow
{
public:
    // mode 1 sells, 2 buys; the interface manager keeps it until the shop window is built.
    explicit CBazaarOwnerWindow(int /*mode*/) {}
    bool IsOwnerWindow() const override { return true; }
    uint16_t GetVisitedClientIndex() const override { return 0; }
    // The owner leaves only by ending the shop skill.
    void Leave() override {}
};

class CBazaarVisitorWindow : public CBazaarWindow
{
public:
    // type 1 a sell shop, 2 a buy shop (kept by the interface manager), of the craft with that
    // client index.
    CBazaarVisitorWindow(int /*type*/, uint16_t clientIndex) : m_nClientIndex(clientIndex) {}
    bool IsOwnerWindow() const override { return false; }
    uint16_t GetVisitedClientIndex() const override { return m_nClientIndex; }
    void Leave() override { m_bCloseRequested = TRUE; }

private:
    uint16_t m_nClientIndex;
};

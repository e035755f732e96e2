#pragma once
// The shop family: the personal-shop window, which the interface opens and closes, and the trade
// window the game main owns. Stand-in until the shop windows are built: no building shop, no
// laboratory and no other building window exists.

#include "faces/ShopWindows.h"

#include <cstdint>
#include <memory>

class CBazaarWindow;
class CGameData;

class CShopWindows : public IShopWindows
{
public:
    CShopWindows();
    ~CShopWindows() override;

    IShopWindow* ShopWindow(int) override { return nullptr; }
    ISkillShopWindow* SkillShopWindow() override { return nullptr; }
    ICashShopWindow* CashShopWindow() override { return nullptr; }
    ILabWindow* LabWindow(int) override { return nullptr; }
    ILuckyMachineWindow* LuckyMachineWindow() override { return nullptr; }
    IWarpShopWindow* WarpShopWindow() override { return nullptr; }
    IConsignmentShopWindow* ConsignmentShopWindow() override { return nullptr; }
    ITradeWindow* TradeWindow() override;
    IBazaarWindow* BazaarWindow() override;
    IHelpWindow* HelpWindow() override { return nullptr; }

    int GetPersonalShopKind() const override;
    int32_t GetListedShopCount(uint64_t uniqueNumber) const override;
    void SetCashShopWaiting(int) override {}
    void ConfirmCashShopPurchase() override {}
    int32_t GetLabHeldItemCount() const override { return 0; }
    void ClearLabHeldItem() override {}

    // The own shop's window (mode 1 sells, 2 buys) or a visited one (type 1 a sell shop, 2 a buy
    // shop, of the craft with that client index), made and restored at once.
    void OpenBazaarOwnerWindow(int mode, CGameData* archive);
    void OpenBazaarVisitorWindow(int type, uint16_t clientIndex, CGameData* archive);
    void RestoreBazaarWindow();
    void InvalidateBazaarWindow();
    void DeleteBazaarDeviceObjects();
    void DestroyBazaarWindow();

private:
    std::unique_ptr<CBazaarWindow> m_pBazaarWindow;
};

#pragma once
// The shop family: the building windows the city screen keeps (made here by building kind and
// reached through the city screen), the personal-shop window, which the interface opens and
// closes, and the trade window the game main owns. The cash shop's prompt and purchase flags
// outlive its window.

#include "faces/ShopWindows.h"

#include <cstdint>
#include <memory>
#include <string>

class CBazaarWindow;
class CHelpWindow;
class CUIWindow;
class CGameData;

class CShopWindows : public IShopWindows
{
public:
    CShopWindows();
    ~CShopWindows() override;

    std::unique_ptr<CUIWindow> MakeBuildingWindow(int kind, const BUILDING_RECORD& building) override;
    int EnterBuilding(int kind, bool fromField) override;

    IShopWindow* ShopWindow(int kind) override;
    ISkillShopWindow* SkillShopWindow() override;
    ICashShopWindow* CashShopWindow() override;
    ILabWindow* LabWindow(int kind) override;
    ILuckyMachineWindow* LuckyMachineWindow() override;
    IWarpShopWindow* WarpShopWindow() override;
    IResupplyShopWindow* ResupplyShopWindow() override;
    IConsignmentShopWindow* ConsignmentShopWindow() override;
    ITradeWindow* TradeWindow() override;
    // The trade family's state, as its holder keeps it.
    void CloseTradeWindow(int shown) override;
    int IsTradeWindowOpen() const override;
    BOOL IsTradeInProgress() const override;
    BOOL IsTradeLayout() const override;
    IBazaarWindow* BazaarWindow() override;
    IHelpWindow* HelpWindow() override;
    void ShowHelpWindow(int on, CGameData* archive) override;
    void RestoreHelpWindow() override;
    void InvalidateHelpWindow() override;

    int GetPersonalShopKind() const override;
    int32_t GetListedShopCount(uint64_t uniqueNumber) const override;
    void SetCashShopWaiting(int waiting) override { m_bCashPrompt = waiting; }
    void ConfirmCashShopPurchase() override { m_bCashPurchase = 1; }
    void SetGiftTarget(const std::string& name) override { m_strGiftTarget = name; }
    std::string GetGiftTarget() const override { return m_strGiftTarget; }
    int IsCashShopWaiting() const { return m_bCashPrompt; }
    // Taken once: the purchase the cash shop carries out on its next frame.
    int TakeCashShopPurchase();
    int32_t GetLabHeldItemCount() const override;
    void ClearLabHeldItem() override;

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
    std::unique_ptr<CHelpWindow> m_pHelpWindow;
    int m_bCashPrompt = 0;
    int m_bCashPurchase = 0;
    std::string m_strGiftTarget;
};

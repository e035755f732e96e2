#pragma once
// The window of another pilot's personal shop: his list, one row per offered or wanted item, the
// amount the player types for the selected row and the deal through the row's button.

#include "windows/bazaar/BazaarWindow.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class CUIImage;

struct BAZAAR_VISITOR_ROW
{
    std::string Text; // the coloured display name, at most 140 bytes
    std::unique_ptr<CItem> Item;
    int32_t Count = 0;
    int32_t Price = 0;
    int32_t Amount = 0;
    int32_t BuyEntryNum = 0;
    int32_t OwnItem = 0;
};

class CBazaarVisitorWindow : public CBazaarWindow
{
public:
    CBazaarVisitorWindow(int kind, uint16_t ownerClientIndex);
    ~CBazaarVisitorWindow() override;

    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void Render() override;
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    uint16_t GetVisitedClientIndex() const override { return m_nOwnerClientIndex; }
    void RefreshItems() override { RequestClose(); }
    void RequestItemList() override;
    void AddSellListItem(std::span<const uint8_t> record) override;
    void AddBuyListItem(std::span<const uint8_t> record) override;
    void AddSellListEnchant(uint64_t uniqueNumber, int32_t enchantItemNumber) override;
    void OnSellBuyItemOK(std::span<const uint8_t> body) override;
    void OnBuySellItemOK(std::span<const uint8_t> body) override;
    void RequestDeal(int flag) override;
    void ResetList() override;
    void RequestClose() override;

    void BuildRowText(BAZAAR_VISITOR_ROW& row) const;
    const std::vector<BAZAAR_VISITOR_ROW>& GetRows() const { return m_Rows; }
    int GetEditField() const { return m_nEditField; }
    int32_t GetSum() const { return m_nSum; }
    int GetExitState() const { return m_nButtonStates[0]; }

private:
    void OnDealAnswer(int32_t key, int32_t amount, bool purchase);
    void TypeDigit(LPARAM lParam);
    void RenderRow(int screenRow, int index);
    int32_t OwnStock(const BAZAAR_VISITOR_ROW& row) const;

    uint16_t m_nOwnerClientIndex;
    std::vector<BAZAAR_VISITOR_ROW> m_Rows;
    int m_nEditField = 0;
    int32_t m_nSum = 0;
    std::unique_ptr<CUIImage> m_pBack, m_pList, m_pSumBox, m_pThumb, m_pHeader, m_pRowBack, m_pRowSelected;
    std::array<std::unique_ptr<CUIImage>, 4> m_pExit, m_pRowButton, m_pCancel;
    // Per screen row: text, count, price, amount; then the sum.
    std::array<std::unique_ptr<CTextureFont>, BAZAAR_VISIBLE_ROWS * 4 + 1> m_pFonts;
    int m_bRestored = 0;
};

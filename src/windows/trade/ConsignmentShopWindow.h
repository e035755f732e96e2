#pragma once
// The consignment shop (building kind 15): players put items up for sale at a price in SPI and
// others buy them. Four lists, one per list kind: 0 the pilot's own registered items, 1 to 3 the
// items for sale in three categories; the server sends them entry by entry and answers each action,
// after which the shown list is asked for again.

#include "faces/ShopWindows.h"
#include "windows/trade/BuildingWindow.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CItem;
class CTextureFont;
class CUIImage;

constexpr int CONSIGNMENT_LIST_KINDS = 4;
constexpr int CONSIGNMENT_ROWS = 5;

// One entry of a list, as the server inserts it.
struct AUCTION_ENTRY
{
    uint8_t ListKind = 0;
    std::string Text; // kept, not shown
    int32_t Price = 0;
    int32_t Value124 = 0;
    int32_t Value128 = 0;
    std::unique_ptr<CItem> Item;
};

class CConsignmentShopWindow : public CBuildingWindow, public IConsignmentShopWindow
{
public:
    CConsignmentShopWindow();
    ~CConsignmentShopWindow() override;

    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void Render() override;
    void Tick() override {}
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // The face: the answers' re-request of the shown list, an inserted entry, an enchantment.
    void SendGetItemList() override;
    void AddItem(std::span<const uint8_t> entry) override;
    void PutEnchant(std::span<const uint8_t> body) override;
    void OpenOwnList() override;

    // On every entry: every list empty, no selection, the first rows shown.
    void ResetLists();
    void SendGetItemList(int listKind);
    void SelectListKind(int listKind);
    void BuySelected();
    void CancelSelected();

    int GetListKind() const { return m_nListKind; }
    size_t GetEntryCount(int listKind) const;
    const AUCTION_ENTRY* GetEntry(int listKind, size_t index) const;
    int GetFirstRow() const { return m_nFirstRow[m_nListKind]; }
    int GetSelectedRow() const { return m_nSelected[m_nListKind]; }
    // Pixels the thumb moves per row: 121 divided by the list's size, never below 1.
    int ScrollStep() const;

private:
    static int ListIndex(int listKind);
    void EmptyList(int listKind);
    void Scroll(int rows);
    void OnRegisterDrop(POINT point);
    int OnLButtonDown(POINT point) override;
    int OnLButtonUp(POINT point) override;
    void OnMouseMove(POINT point) override;

    CUIImage* m_pBuyImages[4] = {};
    CUIImage* m_pCancelImages[4] = {};
    CUIImage* m_pOptionalBuy[4] = {};
    CUIImage* m_pCashImage = nullptr;
    CUIImage* m_pSlotImage = nullptr;
    CUIImage* m_pSelectedImage = nullptr;
    CUIImage* m_pScrollEnd = nullptr;
    CUIImage* m_pThumb = nullptr;
    CUIImage* m_pTabImages[CONSIGNMENT_LIST_KINDS] = {};
    int m_nListKind = 0;
    int m_nBuyState = 3;
    int m_nCancelState = 3;
    std::vector<AUCTION_ENTRY> m_vecList[CONSIGNMENT_LIST_KINDS];
    int m_nFirstRow[CONSIGNMENT_LIST_KINDS] = {};
    int m_bThumbDrag = 0;
    POINT m_DragPoint{};
    std::unique_ptr<CTextureFont> m_pNameFonts[CONSIGNMENT_ROWS], m_pPriceFonts[CONSIGNMENT_ROWS];
    int m_nSelected[CONSIGNMENT_LIST_KINDS] = {-1, -1, -1, -1};
};

#pragma once
// The cash shop (building kind 100): premium goods bought one at a time with cash ("E元"), for the
// pilot or, through the gift flow, for another character. The server sorts the goods into up to
// ten lists, shown as tabs of five rows with large pictures beside a detail panel; list 9 is
// rebuilt from the worn armour's cash colours.

#include "faces/ShopWindows.h"
#include "ui/UIWindow.h"
#include "windows/RotationPad.h"
#include "windows/shops/ShopItem.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CScrollBar;
class CTextureFont;
class CUIImage;
struct ITEM_INFO;

constexpr int CASH_LIST_COUNT = 11;
constexpr int CASH_COLOUR_LIST = 9;
constexpr int CASH_VISIBLE_ROWS = 5;

// One good of a list: its record and its large picture (none without an entry).
struct CASH_SHOP_ENTRY
{
    SHOP_ITEM Record{};
    std::unique_ptr<CUIImage> pPicture;
};

class CCashShopWindow : public CUIWindow, public ICashShopWindow
{
public:
    explicit CCashShopWindow(const std::array<uint8_t, 1100>& building);
    ~CCashShopWindow() override;

    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void Render() override;
    void Tick() override;
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // The city screen's calls on entry.
    void ResetTabs();
    void RequestGoods();
    // The building entered, whose goods the list request names.
    void SetBuildingNumber(int32_t number) { shop::SetBuildingNumber(m_Building, number); }

    // The face.
    void AddShopItem(std::span<const uint8_t> record) override;
    void FinishShopItems() override;
    // The cash shop buys nothing back.
    void SellItem(uint64_t, int, int32_t) override {}
    void SetShopOpenFlag() override;
    void SetRemainCount(std::span<const uint8_t> body) override;
    void SetMoney(std::span<const uint8_t> body) override;
    void OnGiftTargetChecked(std::span<const uint8_t> body) override;

    size_t GetListSize(int list) const { return m_Lists[list].size(); }
    const SHOP_ITEM& GetRecord(int list, size_t row) const { return m_Lists[list][row].Record; }
    // The list a tab slot shows; -1 for an unused slot.
    int GetListOfSlot(int slot) const;
    int GetCurrentSlot() const { return m_nCurrentSlot; }
    int GetSelectedRow() const { return m_nSelectedRow; }
    int GetScrollPosition() const;
    int64_t GetCash() const { return static_cast<int64_t>(m_nCashA) + m_nCashB; }
    uint32_t GetGiftReceiver() const { return m_nGiftReceiver; }
    // The entry the detail panel shows; null without one.
    const SHOP_ITEM* GetSelectedRecord() const;
    bool IsGiftEnabled() const { return m_bGiftEnabled != 0; }
    // Tries the selected colour on the own craft's preview when it fits the craft and its armour.
    void PreviewSelected();
    // The rotation pad's lit button (-1 none) and its state (0 hovered, 1 pressed, -1 released).
    int GetPadButton() const { return m_Pad.GetButton(); }
    int GetPadState() const { return m_Pad.GetState(); }

    // Rows are 64 pixels apart from the window's left edge and the screen's middle.
    static int Left();
    static int Mid();

private:
    int FindShopItem(int list, uint32_t itemNumber) const;
    void Append(int list, const SHOP_ITEM& record, uint32_t imageNumber);
    std::unique_ptr<CUIImage> LoadBigPicture(uint32_t imageNumber) const;
    void RebuildColorList();
    void BuildTabOrder();
    int NextNonEmptyList() const;
    void SelectSlot(int slot);
    void UpdateGiftButton();
    void AskBuy();
    void AskGiftReceiver();
    void CarryOutPurchase();
    void RenderRows(int list);
    void RenderDetail(const CASH_SHOP_ENTRY& entry);
    int OnLButtonDown(int x, int y);
    int OnLButtonUp(int x, int y);
    bool IsPromptOpen() const;
    int OnRotationPad(UINT msg, POINT at);
    void RenderColourPreview();

    std::array<uint8_t, 1100> m_Building;
    int m_bRestored = 0;
    std::unique_ptr<CUIImage> m_pBackground, m_pSelection, m_pTabStrips[CASH_LIST_COUNT], m_pBuyButton[3],
        m_pGiftButton[3], m_pArrows[4], m_pNewMarks[2], m_pSoldOutRow, m_pSoldOutDetail, m_pStock[2];
    std::unique_ptr<CTextureFont> m_pRowFonts[CASH_VISIBLE_ROWS][3];
    std::unique_ptr<CTextureFont> m_pDetailFonts[13];
    std::unique_ptr<CTextureFont> m_pCashFonts[2];
    std::unique_ptr<CScrollBar> m_pScrollBar;
    int m_nSelectedRow = 0;
    int m_nCurrentSlot = 0;
    int m_nBuyState = 0;
    int m_bBuyPressed = 0;
    int m_nGiftState = 0;
    int m_bGiftPressed = 0;
    int m_bGiftEnabled = 0;
    uint32_t m_nCashA = 0, m_nCashB = 0;
    float m_fBlinkTimer = 0.5f;
    int m_bBlink = 0;
    float m_fMarkTimer = 1.0f;
    int m_nMarkIndex = 0;
    int m_bStockBlink = 0;
    uint32_t m_dwStockToggle = 0;
    int m_nSlotList[CASH_LIST_COUNT] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int m_nColourList = -2;
    std::unique_ptr<CUIImage> m_pPadIdle, m_pPad[2][5];
    CRotationPad m_Pad;
    uint32_t m_nGiftReceiver = 0;
    std::array<std::vector<CASH_SHOP_ENTRY>, CASH_LIST_COUNT> m_Lists;
};

#pragma once
// The shop of the item buildings (kinds 0 to 4) and of the dye shop (17): the building's goods in
// four gear tabs, a count on any number of rows, bought together for SPI with the building's tax;
// an inventory item dropped on the list is offered for sale. The war-point shop is this window
// with another currency (WarPointShopWindow.h).

#include "faces/ShopWindows.h"
#include "windows/shops/BuildingShopWindow.h"
#include "windows/shops/ShopItem.h"

#include <array>
#include <cstdint>
#include <vector>

class CItem;
class CTextureFont;
class CUIImage;

constexpr int SHOP_VISIBLE_ROWS = 5;
constexpr int SHOP_BUILDING_DYE = 17;

class CShopWindow : public CBuildingShopWindow, public IShopWindow
{
public:
    explicit CShopWindow(const std::array<uint8_t, 1100>& building);
    ~CShopWindow() override;

    HRESULT InitDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void Render() override;

    // The city screen's calls on entry.
    void ResetTabs();
    void BuildColorList();
    // Asks the server for the building's goods (an entry in the city).
    void RequestGoods();
    int IsListKept() const { return m_bListKept; }
    int32_t GetBuildingNumber() const { return shop::BuildingNumber(m_Building); }
    // The building entered: a second building of the kind sells its own goods.
    void SetBuildingNumber(int32_t number) { shop::SetBuildingNumber(m_Building, number); }
    int GetBuildingKind() const { return m_Building[44]; }

    // The face.
    void AddShopItem(std::span<const uint8_t> record) override;
    void FinishShopItems() override;
    void SellItem(uint64_t uniqueNumber, int count, int32_t itemNumber) override;

    const std::vector<SHOP_ITEM>& GetTab(int tab) const { return m_Tabs[tab]; }
    int GetCurrentTab() const { return m_nCurrentTab; }
    // The count of a row; 0 while the tab's counts do not exist.
    int32_t GetCount(int tab, size_t row) const;
    bool HasCounts(int tab) const { return m_bHasCounts[tab] != 0; }
    int GetSelectedRow(int tab) const { return m_nSelected[tab]; }
    int GetScrollPosition(int tab) const { return m_nScrollPos[tab]; }
    int GetThumbOffset(int tab) const { return m_nThumb[tab]; }
    int GetScrollSteps(int tab) const;
    // The sum of every counted row of every tab in the shop's currency.
    virtual int64_t GetTotalPrice() const;
    // The price a row shows.
    virtual int64_t ShownPrice(const SHOP_ITEM& item) const;
    void ClearCounts();

protected:
    // What the war-point shop changes.
    virtual int64_t Money() const;
    virtual void AdjustRecord(SHOP_ITEM&) const {}
    virtual bool SortsOnFinish() const { return true; }
    virtual const char* ShortOfMoneyText() const;
    virtual void SendBuyItem(uint32_t itemNumber, int32_t count, uint8_t kind);
    bool IsBlockedByBox() const override;
    virtual void DrawTotal(int x0, int height);
    virtual void DrawTax(int x0, int height);
    // The money check of the counts; false when the counts cost more than the money.
    bool CountsAffordable() const { return Money() >= GetTotalPrice(); }
    // The 10-piece limit of plain items; true when the count may be sent.
    static bool PassesPieceLimit(int32_t count, uint8_t kind);

    CUIImage* m_pTotalBox = nullptr;
    CTextureFont* m_pTotalFont = nullptr;

private:
    void ClearTab(int tab);
    int FindShopItem(int tab, uint32_t itemNumber) const;
    void AppendToTabs(const SHOP_ITEM& item, bool pickTab);
    void AllocateCounts(int tab);
    void BuySelected();
    void BuyAllCounted();
    void SendBuyColorItem(uint32_t colourItem);
    void PreviewSelected();
    void SetCount(int row, int64_t count);
    void ChangeCount(int row, int64_t count);
    void ScrollBy(int steps);
    void SetScrollPosition(int tab, int position);
    int ScrollPosToThumb(int tab, int position) const;
    int ThumbToScrollPos(int tab, int offset) const;
    void StartSale();
    void UpdateToolTip(int x, int y);
    int OnLButtonDown(int x, int y) override;
    int OnLButtonUp(int x, int y) override;
    int OnMouseMove(int x, int y) override;
    // Offers the picked inventory item for sale.
    int OnRButtonDown() override;
    int OnKeyDown(WPARAM wParam, LPARAM lParam) override;
    int OnWheel(WPARAM wParam) override;
    void OnEscape() override { ClearCounts(); }
    bool IsDyeShop() const { return GetBuildingKind() == SHOP_BUILDING_DYE; }
    int Colours() const;
    uint32_t ArmourColourBase() const;

    std::array<uint8_t, 1100> m_Building;
    int m_bListKept = 0;
    CUIImage* m_pBuyButton[4] = {};
    CUIImage* m_pCancelButton[4] = {};
    CUIImage* m_pRow = nullptr;
    CUIImage* m_pSelectedRow = nullptr;
    CUIImage* m_pTabStrip[SHOP_TAB_COUNT] = {};
    CUIImage* m_pArrow = nullptr;
    CUIImage* m_pThumbImage = nullptr;
    int m_nCurrentTab = 0;
    BUY_CANCEL_BUTTONS m_Buttons;
    std::array<std::vector<SHOP_ITEM>, SHOP_TAB_COUNT> m_Tabs;
    int m_nScrollPos[SHOP_TAB_COUNT] = {};
    int m_nThumb[SHOP_TAB_COUNT] = {};
    int m_bThumbDrag = 0;
    int m_nDragLastY = 0;
    // The fonts are made by the first create, as children that the scene node's forwarding
    // restores, invalidates and deletes; a delete keeps them for the next create.
    CTextureFont* m_pNameFont[SHOP_VISIBLE_ROWS] = {};
    CTextureFont* m_pPriceFont[SHOP_VISIBLE_ROWS] = {};
    CTextureFont* m_pCountFont[SHOP_VISIBLE_ROWS] = {};
    CTextureFont* m_pTaxFont = nullptr;
    std::array<std::vector<int32_t>, SHOP_TAB_COUNT> m_Counts;
    int m_bHasCounts[SHOP_TAB_COUNT] = {};
    int m_nSelected[SHOP_TAB_COUNT] = {-1, -1, -1, -1};
};

#pragma once
// The skill shop (building kind 14): every skill the building sells, kept once received, shown in
// four tabs by skill kind at the one level the pilot can learn next, and bought one level at a
// time for SPI with the building's tax.

#include "faces/ShopWindows.h"
#include "windows/shops/BuildingShopWindow.h"
#include "windows/shops/ShopItem.h"

#include <array>
#include <cstdint>
#include <vector>

class CTextureFont;
class CUIImage;

constexpr int SKILL_SHOP_VISIBLE_ROWS = 5;

class CSkillShopWindow : public CBuildingShopWindow, public ISkillShopWindow
{
public:
    explicit CSkillShopWindow(const std::array<uint8_t, 1100>& building);
    ~CSkillShopWindow() override;

    HRESULT InitDeviceObjects() override;
    void Render() override;

    // The city screen's calls on entry.
    void ResetTabs();
    void RequestGoods();
    int IsListKept() const { return m_bListKept; }
    // The building entered: a second skill shop sells under its own number.
    void SetBuildingNumber(int32_t number) { shop::SetBuildingNumber(m_Building, number); }

    // The face.
    void AddShopItem(std::span<const uint8_t> record) override;
    void FinishShopItems() override;
    // The skill shop buys nothing back.
    void SellItem(uint64_t, int, int32_t) override {}
    void BuildSkillList() override;

    // The skills a tab lists, by item number.
    std::vector<uint32_t> GetTabNumbers(int tab) const;
    int GetCurrentTab() const { return m_nCurrentTab; }
    int GetSelectedRow(int tab) const { return m_nSelected[tab]; }
    int32_t GetCount(int tab, size_t row) const;
    int GetScrollPosition(int tab) const { return m_nScrollPos[tab]; }
    // Thumb pitch and the last scroll position of a tab.
    int GetPitch(int tab) const;
    int GetMaxPosition(int tab) const { return 121 / GetPitch(tab); }
    int64_t GetTotalPrice() const;
    // Every mark and every tab's selection gone (Escape, the cancel button).
    void ClearCounts();

private:
    const SHOP_ITEM* Entry(int tab, size_t row) const;
    // Every mark gone; the selections stay.
    void ClearMarks();
    void BuyCounted();
    int OnLButtonDown(int x, int y) override;
    int OnLButtonUp(int x, int y) override;
    int OnMouseMove(int x, int y) override;
    int OnWheel(WPARAM wParam) override;
    int OnKeyDown(WPARAM wParam, LPARAM lParam) override;
    void OnEscape() override { ClearCounts(); }

    std::array<uint8_t, 1100> m_Building;
    int m_bListKept = 0;
    std::vector<SHOP_ITEM> m_vecReceived;
    // Indices into the received skills; the tabs own nothing.
    std::array<std::vector<size_t>, SHOP_TAB_COUNT> m_Tabs;
    std::array<std::vector<int32_t>, SHOP_TAB_COUNT> m_Counts;
    int m_nSelected[SHOP_TAB_COUNT] = {-1, -1, -1, -1};
    int m_nScrollPos[SHOP_TAB_COUNT] = {};
    int m_nCurrentTab = 0;
    BUY_CANCEL_BUTTONS m_Buttons;
    int m_bThumbDrag = 0;
    int m_nDragLastY = 0;
    CUIImage* m_pBuyButton[4] = {};
    CUIImage* m_pCancelButton[4] = {};
    CUIImage* m_pTabStrip[SHOP_TAB_COUNT] = {};
    CUIImage* m_pRow = nullptr;
    CUIImage* m_pSelectedRow = nullptr;
    CUIImage* m_pArrow = nullptr;
    CUIImage* m_pThumb = nullptr;
    // The fonts are made by the first create, as children that the scene node's forwarding
    // restores, invalidates and deletes; a delete keeps them for the next create.
    CTextureFont* m_pRowFonts[SKILL_SHOP_VISIBLE_ROWS][3] = {};
    CTextureFont* m_pTotalFont = nullptr;
    CTextureFont* m_pTaxFont = nullptr;
};

#pragma once
// The window of the pilot's own personal shop: the rows he offers (sell shop) or asks for (buy
// shop), each registered with the server one by one, the shop's title, the start and stop
// buttons, and the log of what visitors bought and sold once the shop runs.

#include "ui/ChatLineBuffer.h"
#include "windows/bazaar/BazaarWindow.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class CScrollTextList;
class CUIImage;

struct BAZAAR_OWNER_ROW
{
    std::unique_ptr<CItem> Item; // sell: a copy of the inventory item; buy: a template, null until chosen
    int32_t Count = 1;
    int32_t Price = 0;
    int32_t Total = 0;
    int32_t BuyEntryNum = 0;
    int32_t Registered = 0;
    int32_t SavedCount = 0;
};

// An entry of a chooser list: the key (kind or item number) and its text.
struct BAZAAR_CHOICE
{
    int32_t Key = 0;
    std::string Text;
};

constexpr int BAZAAR_EDIT_NONE = 0;
constexpr int BAZAAR_EDIT_TITLE = 1;
constexpr int BAZAAR_EDIT_COUNT = 2;
constexpr int BAZAAR_EDIT_PRICE = 3;
constexpr int BAZAAR_LOG_ROWS = 12;
// The source of a row's item hanging at the pointer.
constexpr int BAZAAR_PICKED_FROM_SHOP = 6;
// The chooser open over a buy shop's last row, and its buttons' states.
constexpr int BAZAAR_CHOOSER_NONE = 0;
constexpr int BAZAAR_CHOOSER_KIND = 1;
constexpr int BAZAAR_CHOOSER_ITEM = 2;
constexpr int BAZAAR_CHOOSER_BUTTON_NORMAL = 0;
constexpr int BAZAAR_CHOOSER_BUTTON_HOVER = 1;
constexpr int BAZAAR_CHOOSER_BUTTON_PRESSED = 2;
// The title holds at most 31 bytes.
constexpr int BAZAAR_TITLE_SIZE = 32;

class CBazaarOwnerWindow : public CBazaarWindow
{
public:
    explicit CBazaarOwnerWindow(int kind);
    ~CBazaarOwnerWindow() override;

    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void Render() override;
    void RenderCollapsed() override;
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    // The owner leaves only by ending the shop skill.
    void Leave() override {}
    void OnStartOK() override;
    void OnSellPutItemOK(std::span<const uint8_t> body) override;
    void OnSellCancelItemOK(std::span<const uint8_t> body) override;
    void OnBuyPutItemOK(std::span<const uint8_t> body) override;
    void OnBuyCancelItemOK(std::span<const uint8_t> body) override;
    void OnSellBuyItemOK(std::span<const uint8_t> body) override;
    void OnBuySellItemOK(std::span<const uint8_t> body) override;
    void OnCustomerInfo(std::span<const uint8_t> body) override;
    void ReturnShopItems() override;
    int32_t GetShopItemCount(uint64_t uniqueNumber) const override;
    CItem* FindShopItem(uint64_t uniqueNumber) const override;

    int CanAddSellItem(const CItem& item) const;
    void AddSellItem(const CItem& item);
    void RemoveSellRow(uint64_t uniqueNumber);
    void AddBuyRow();
    void FillChooserList(int which);
    int CanChooseBuyItem(int32_t itemNumber, int kind);
    void SetBuyRowItem(int32_t itemNumber, int kind);
    void ClampCountToStore();
    void OnButton(int button);
    void SendPutItem();
    void SendCancelItem();
    void SendStart();
    void RequestStop() { m_bCloseRequested = TRUE; }
    void UpdateButtonStates();
    void AddLogLine(const char* text, DWORD colour);
    void UpdateTotal();
    void SetDragItem(CItem* item, int grabX, int grabY);
    void SelectRow(int row) { m_nSelectedRow = row; }
    void SetEditField(int field) { m_nEditField = field; }
    void SetTitle(const char* title);
    void SelectKind(int index);
    // A digit (or Backspace) typed into the selected row's active field.
    void TypeDigit(LPARAM lParam);

    const std::vector<BAZAAR_OWNER_ROW>& GetRows() const { return m_Rows; }
    BAZAAR_OWNER_ROW& Row(int index) { return m_Rows[static_cast<size_t>(index)]; }
    const char* GetTitle() const { return m_szTitle; }
    int32_t GetRunningTotal() const { return m_nRunningTotal; }
    int GetTab() const { return m_nTab; }
    int GetStartState() const { return m_nButtonStates[0]; }
    int GetStopState() const { return m_nButtonStates[1]; }
    const std::vector<BAZAAR_CHOICE>& GetKindChoices() const { return m_KindChoices; }
    const std::vector<BAZAAR_CHOICE>& GetItemChoices() const { return m_ItemChoices; }
    const CChatLineBuffer& GetLog() const { return m_Log; }
    // The buy shop's choosers: which is open, the lists, and a row's chooser button states.
    int GetOpenChooser() const { return m_nOpenChooser; }
    CScrollTextList* GetKindChooser() const { return m_pKindChooser.get(); }
    CScrollTextList* GetItemChooser() const { return m_pItemChooser.get(); }
    int GetKindButtonState(int screenRow) const { return m_nKindButtonStates[static_cast<size_t>(screenRow)]; }
    int GetItemButtonState(int screenRow) const { return m_nItemButtonStates[static_cast<size_t>(screenRow)]; }
    int GetEditField() const { return m_nEditField; }
    int GetLogLineCount() const { return m_nLogLines; }

private:
    void RenderRows();
    void RenderLog();
    // Removes row `index` and hands its item over; the item information stops showing it first.
    std::unique_ptr<CItem> TakeRow(size_t index);
    void GiveBack(std::unique_ptr<CItem> item);
    void AfterInventoryChange();
    void SetTab(int tab);
    int CommonInput(UINT msg, WPARAM wParam, LPARAM lParam, POINT p);
    int SellInput(UINT msg, WPARAM wParam, LPARAM lParam, POINT p);
    int BuyInput(UINT msg, WPARAM wParam, LPARAM lParam, POINT p);
    int TitleInput(UINT msg, WPARAM wParam, LPARAM lParam);
    int KindSelection() const;
    CScrollTextList* OpenChooserList() const;
    void OpenChooser(int which, int screenRow);
    void RenderChooserButtons(int screenRow, int y0);
    std::string TimeText() const;
    std::string OtherName(uint16_t clientIndex) const;

    std::vector<BAZAAR_OWNER_ROW> m_Rows;
    char m_szTitle[BAZAAR_TITLE_SIZE] = {};
    int m_nEditField = BAZAAR_EDIT_NONE;
    int32_t m_nRunningTotal = 0;
    int m_nTab = 0;
    int m_nOpenChooser = BAZAAR_CHOOSER_NONE;
    std::vector<BAZAAR_CHOICE> m_KindChoices, m_ItemChoices;
    // The lists that show the choices (buy shop only).
    std::unique_ptr<CScrollTextList> m_pKindChooser, m_pItemChooser;
    std::array<int, BAZAAR_VISIBLE_ROWS> m_nKindButtonStates{}, m_nItemButtonStates{};
    std::unique_ptr<CUIImage> m_pChooserHover, m_pChooserPressed;
    int m_bDraggingOut = 0;
    CChatLineBuffer m_Log;
    int m_nLogLines = 0;
    std::unique_ptr<CUIImage> m_pBack, m_pBar, m_pName, m_pTotal, m_pThumb, m_pTabHeader, m_pRowBack, m_pRowSelected,
        m_pLogTab, m_pList;
    std::array<std::unique_ptr<CUIImage>, 4> m_pPut, m_pCancel, m_pStart, m_pStop, m_pCollapse, m_pExpand;
    // Per screen row: name, count, price, total; then title, running total, log, bar.
    std::array<std::unique_ptr<CTextureFont>, BAZAAR_VISIBLE_ROWS * 4 + 3 + BAZAAR_LOG_ROWS> m_pFonts;
    int m_bRestored = 0;
};

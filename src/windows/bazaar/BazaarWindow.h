#pragma once
// The personal shop's window, shared by the owner's window of a running shop and the window of a
// visited one: the slots through which the handlers reach whichever is open, the screen geometry
// of the controls, the scroll thumb of the list, the edit caret and the item tooltip.

#include "faces/ShopWindows.h"
#include "ui/UIWindow.h"

#include <cstdint>
#include <string>

class CItem;
class CTextureFont;

#pragma pack(push, 1)
// One item offered in a sell shop.
struct BAZAAR_SELL_RECORD
{
    int32_t ItemNum;
    int32_t Count;
    int32_t Price;
    int32_t Unused12;
    uint64_t UniqueNumber;
    int32_t PrefixCodeNum;
    int32_t SuffixCodeNum;
    int32_t ShapeItemNum;
    int32_t Value60;
};
// One item asked for in a buy shop.
struct BAZAAR_BUY_RECORD
{
    int32_t BuyEntryNum;
    int32_t ItemNum;
    int32_t Count;
    int32_t Price;
};
#pragma pack(pop)
static_assert(sizeof(BAZAAR_SELL_RECORD) == 40 && offsetof(BAZAAR_SELL_RECORD, UniqueNumber) == 16);
static_assert(offsetof(BAZAAR_SELL_RECORD, ShapeItemNum) == 32);
static_assert(sizeof(BAZAAR_BUY_RECORD) == 16);

// Prices, counts and their products stay within this.
constexpr int64_t BAZAAR_MAX_VALUE = 2000000000;
constexpr int BAZAAR_ROLE_OWNER = 1;
constexpr int BAZAAR_ROLE_VISITOR = 2;
constexpr int BAZAAR_MAX_ROWS = 16;
constexpr int BAZAAR_VISIBLE_ROWS = 5;
constexpr int BAZAAR_ROW_HEIGHT = 36;
constexpr int BAZAAR_THUMB_TRACK = 143;
// Button states.
constexpr int BAZAAR_BUTTON_HOVER = 0;
constexpr int BAZAAR_BUTTON_PRESSED = 1;
constexpr int BAZAAR_BUTTON_DISABLED = 2;
constexpr int BAZAAR_BUTTON_NORMAL = 3;
// The personal shop's rank in the interface manager's stacking list.
constexpr int BAZAAR_LAYER = 4;

// Controls of HitTest.
enum BAZAAR_CONTROL
{
    BAZAAR_HIT_BUY_AMOUNT = 1,
    BAZAAR_HIT_ROW_BUTTON = 3,
    BAZAAR_HIT_EXIT = 4,
    BAZAAR_HIT_ICONS = 5,
    BAZAAR_HIT_SELL_AMOUNT = 6,
    BAZAAR_HIT_KIND_CHOOSER = 7,
    BAZAAR_HIT_ITEM_CHOOSER = 8,
    BAZAAR_HIT_BUY_COUNT = 9,
    BAZAAR_HIT_BUY_PRICE = 10,
    BAZAAR_HIT_SELL_PRICE = 11,
    BAZAAR_HIT_SELL_COUNT = 12,
    BAZAAR_HIT_BODY = 13,
    BAZAAR_HIT_TAB = 14,
    BAZAAR_HIT_THUMB = 15,
    BAZAAR_HIT_THUMB_LEFT = 16,
    BAZAAR_HIT_PANEL = 17,
    BAZAAR_HIT_START = 18,
    BAZAAR_HIT_STOP = 19,
    BAZAAR_HIT_ROW = 20,
    BAZAAR_HIT_TITLE = 21,
    BAZAAR_HIT_LIST = 22,
    BAZAAR_HIT_COLLAPSE = 23,
    BAZAAR_HIT_BAR = 24,
};

class CBazaarWindow : public CUIWindow, public IBazaarWindow
{
public:
    // kind 1 a sell shop, 2 a buy shop; role 1 the owner's window, 2 a visitor's.
    CBazaarWindow(int kind, int role);
    ~CBazaarWindow() override;

    // The node operations of the base do nothing; the two windows load and draw their own.
    HRESULT InitDeviceObjects() override { return S_OK; }
    HRESULT RestoreDeviceObjects() override { return S_OK; }
    HRESULT InvalidateDeviceObjects() override { return S_OK; }
    HRESULT DeleteDeviceObjects() override { return S_OK; }
    void Render() override {}
    void Tick() override {}
    int WndProc(UINT, WPARAM, LPARAM) override { return UI_MESSAGE_NOT_CONSUMED; }
    BOOL IsShown() const override { return TRUE; }
    void SetShown(BOOL) override {}

    // The slots the handlers call; a message meant for the other role falls on these and does
    // nothing.
    bool IsOwnerWindow() const override { return m_nRole == BAZAAR_ROLE_OWNER; }
    uint16_t GetVisitedClientIndex() const override { return 0; }
    void Leave() override { RequestClose(); }
    BOOL IsCloseRequested() const override { return m_bCloseRequested; }
    void SetCloseRequested(BOOL close) override { m_bCloseRequested = close; }
    // The item windows beside the shop take what the shop leaves.
    BOOL PassesToItemWindows() const override { return TRUE; }
    void RefreshItemList() override { ResetList(); }
    void RefreshItems() override {}
    void RequestItemList() override {}
    void AddSellListItem(std::span<const uint8_t>) override {}
    void AddBuyListItem(std::span<const uint8_t>) override {}
    void AddSellListEnchant(uint64_t, int32_t) override {}
    void OnSellBuyItemOK(std::span<const uint8_t>) override {}
    void OnBuySellItemOK(std::span<const uint8_t>) override {}
    void OnCustomerInfo(std::span<const uint8_t>) override {}
    void OnStartOK() override {}
    void OnSellPutItemOK(std::span<const uint8_t>) override {}
    void OnSellCancelItemOK(std::span<const uint8_t>) override {}
    void OnBuyPutItemOK(std::span<const uint8_t>) override {}
    void OnBuyCancelItemOK(std::span<const uint8_t>) override {}
    void ConfirmDeal(int flag) override { RequestDeal(flag); }
    int GetKind() const override { return m_nKind; }
    int IsRunning() const override { return m_bRunning; }
    int32_t GetShopItemCount(uint64_t) const override { return 0; }
    CItem* FindShopItem(uint64_t) const override { return nullptr; }
    virtual void RenderCollapsed() {}
    virtual void RequestDeal(int) {}
    virtual void ReturnShopItems() {}
    virtual void ResetList() {}
    virtual void RequestClose() {}

    int GetRole() const { return m_nRole; }
    int HitTest(int x, int y, int control, int a) const;
    int GetScrollRange() const;
    int ThumbToRow(float thumbOffset) const;
    int RowToThumb(int firstRow) const;
    void ScrollToEnd();
    void ScrollToTop();
    // The text followed by an underscore, the edit caret.
    static void DrawEditText(CTextureFont* font, int x, int y, DWORD colour, const char* text);
    // Shows the item's tooltip through the item window, or hides it for null.
    void ShowItemTooltip(CItem* item, int x, int y);
    // Hides the item information, whichever window showed it (an inventory cell or a row here).
    void HideItemPopup();

    int GetFirstRow() const { return m_nFirstRow; }
    int GetThumbOffset() const { return m_nThumbOffset; }
    int GetSelectedRow() const { return m_nSelectedRow; }

protected:
    // The row under y inside the list for `entries` rows; -1 when none.
    int RowAtY(int y, int entries) const;
    // The thumb's drag (press, move, release) and the wheel over the list; 1 when it consumed the
    // message. thumbLeft and thumbRight bound the thumb column.
    int HandleScroll(UINT msg, WPARAM wParam, POINT p, int thumbLeft, int thumbRight);
    // Moves the first row by one after a row was appended (the list follows its end).
    void FollowAppendedRow(int rows);
    int Left() const;
    int Bottom() const;

    int m_nKind;
    int m_nRole;
    CItem* m_pTooltipItem = nullptr;
    int m_nScrollGrab = 0;
    int m_nThumbOffset = 0;
    int m_nFirstRow = 0;
    int m_nSelectedRow = -1;
    int m_bThumbDragging = 0;
    int m_nRowCount = BAZAAR_MAX_ROWS;
    int m_nVisibleRows = BAZAAR_VISIBLE_ROWS;
    int m_bRunning = 0;
    BOOL m_bCloseRequested = FALSE;
    int m_bExpanded = 1;
    int m_nButtonStates[4] = {BAZAAR_BUTTON_NORMAL, BAZAAR_BUTTON_NORMAL, BAZAAR_BUTTON_NORMAL, BAZAAR_BUTTON_NORMAL};
    int m_nRowButtonStates[BAZAAR_VISIBLE_ROWS] = {BAZAAR_BUTTON_NORMAL, BAZAAR_BUTTON_NORMAL, BAZAAR_BUTTON_NORMAL,
                                                   BAZAAR_BUTTON_NORMAL, BAZAAR_BUTTON_NORMAL};
};

// The chat input line is open: the shop's fields take no keys then.
bool BazaarChatLineTakesInput();
// "%d" with a comma every three digits.
std::string BazaarGroupedNumber(long long value);
constexpr LPARAM BAZAAR_BACKSPACE_LPARAM = 0x000E0001;

#pragma once
// The inventory panel of the item window: a grid of 10 x 6 cells over the visible page of
// inventory places, a step scroll bar over the rows, the money, war points and cargo count, the
// equipment-view button and a close button. It is the drag source of inventory items and the drop
// target within the inventory, for the trash spot and for items back from the warehouse.

#include "ui/UIWindow.h"

#include <cstdint>
#include <memory>

class CItem;
class CItemWindow;
class CStepScrollBar;
class CTextureFont;
class CUIImage;
class CUIImageButton;
struct ITEM_INFO;
struct ITEM_SLOT;

class CInventoryWindow : public CUIWindow
{
public:
    explicit CInventoryWindow(CItemWindow& owner);
    ~CInventoryWindow() override;

    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void Render() override;

    void Show(int show, const POINT* at);
    POINT GetPosition() const { return {m_nX, m_nY}; }
    int IsShown() const { return m_bShown; }
    int GetScrollRow() const;
    // The row count: the scroll bar goes back to the first row.
    void SetScrollRange(int rows);
    // The row count, keeping the row where it still fits.
    void KeepScrollRange(int rows);
    void ScrollToEnd();
    int GetScrollRange() const { return m_nRange; }
    // 2 consumed, 1 not; nothing while hidden.
    int HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam, int direct);

    // The cell under a point, -1 for none; the inventory place a cell shows.
    int CellAt(POINT point) const;
    int PlaceOfCell(int cell) const;
    // The last load line drawn, "运载量 items/slots" (for tests).
    const char* GetLoadText() const;

private:
    void Layout();
    int OnMouseMove(POINT point);
    int OnLButtonDown(POINT point);
    int OnLButtonUp(POINT point);
    int OnDoubleClick(POINT point);
    int OnRButtonDown(POINT point);
    int OnWheel(WPARAM wParam);
    int DropItem(POINT point);
    int RetrieveFromWarehouse(POINT point);
    // Moves the item toward the target place; true when an empty place stopped it short.
    bool ReorderTo(CItem* item, int target);
    void EndDrag();
    void AskSale(CItem& item, bool worn);
    // The double click's use: at once, or queued while the definition asks for a use delay.
    void UseItem(CItem& item, const ITEM_INFO& info);
    // A laboratory, the trade or the personal shop holds the item: it may not be thrown away.
    bool IsHeldElsewhere(uint64_t uniqueNumber) const;
    void AskThrowAway(CItem& item);
    void RenderGrid();
    bool Inside(POINT point) const;

    CItemWindow& m_Owner;
    int m_bShown = 0;
    std::unique_ptr<CUIImage> m_pBackground;
    int m_nX = 0;
    int m_nY = 0;
    std::unique_ptr<CTextureFont> m_pCountFont;
    std::unique_ptr<CTextureFont> m_pTextFonts[3];
    std::unique_ptr<CStepScrollBar> m_pScrollBar;
    int m_nRange = 0;
    int m_bDragging = 0;
    POINT m_Grab{};
    int m_bThumbHeld = 0;
    std::unique_ptr<CUIImage> m_pSelectMark;
    std::unique_ptr<CUIImageButton> m_pEquipButton;
    std::unique_ptr<CUIImageButton> m_pCloseButton;
};

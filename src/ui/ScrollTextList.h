#pragma once
// A small list control: a background picture with a column of one-line entries, a highlight
// under the entry at the pointer, a thumb that can be dragged, and wheel scrolling. Its owner
// fills the entries, places and draws it and reads which entry was clicked.

#include "ui/UIWindow.h"

#include <memory>
#include <string>
#include <vector>

class CTextureFont;
class CUIImage;

constexpr size_t TEXT_LIST_ENTRY_TEXT_SIZE = 128;

struct TEXT_LIST_ENTRY
{
    int nValue = 0; // the owner's
    char szText[TEXT_LIST_ENTRY_TEXT_SIZE] = {};
};

class CScrollTextList : public CUIWindow
{
public:
    CScrollTextList(CUIWindow* owner, CGameData* archive);
    ~CScrollTextList() override;

    // Names longer than 15 bytes are cut on a whole character.
    void SetImageNames(const char* background, const char* highlight, const char* thumb);
    HRESULT InitDeviceObjects() override;
    HRESULT RestoreList();
    // Lets go of the textures until the next restore (the device was lost).
    HRESULT InvalidateList();
    HRESULT DeleteList();
    // -1 when the first row lies beyond the entries, else 1.
    int RenderList();
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // The wheel with the pointer's client point.
    int OnWheel(int delta, POINT point);

    void SetRows(int count, int visibleRows, int rowWidth, int rowHeight);
    void SetThumbTrack(int xOffset, int yOffset, int trackLength, int thumbWidth, int thumbHeight);
    void Move(int x, int y);
    // The entry at a client y, -1 when none.
    int RowAt(int y) const;
    // Copies the text bounded, cut on a whole character.
    void AddEntry(int value, const char* text);
    void ClearEntries() { m_Entries.clear(); }
    const std::vector<TEXT_LIST_ENTRY>& Entries() const { return m_Entries; }

    int GetFirstRow() const { return m_nFirstRow; }
    int GetThumbOffset() const { return m_nThumbOffset; }
    int GetHoverRow() const { return m_nHoverRow; }
    int GetClickedRow() const { return m_nClickedRow; }
    // The owner forgets a choice (-1) when it opens the list again or refuses the entry.
    void SetClickedRow(int row) { m_nClickedRow = row; }
    int GetX() const { return m_nX; }
    int GetY() const { return m_nY; }
    int GetBackgroundWidth() const { return m_nBackWidth; }
    int GetBackgroundHeight() const { return m_nBackHeight; }
    // Sizes of the background and highlight, taken when restored; tests set them without a device.
    void SetBackgroundSize(int width, int height)
    {
        m_nBackWidth = width;
        m_nBackHeight = height;
    }

private:
    int HighestFirstRow() const { return m_nHighestFirstRow > 0 ? m_nHighestFirstRow : 0; }
    void ScrollToTop();
    void ScrollToEnd();
    void SetThumbOffset(int offset);
    void SetFirstRow(int row);
    bool InBackground(POINT point) const;
    // The entry under the point: x within the row width, y within a visible row; -1 when none.
    int EntryAt(POINT point) const;

    int m_nX = 0, m_nY = 0;
    int m_nBackWidth = 0, m_nBackHeight = 0;
    int m_nCount = 0;
    int m_nVisibleRows = 0;
    int m_nHighestFirstRow = 0;
    int m_nRowHeight = 0;
    int m_nRowWidth = 0;
    int m_bThumbDragged = 0;
    int m_nHighlightWidth = 0, m_nHighlightHeight = 0;
    int m_nFirstRow = 0;
    int m_nHoverRow = -1;
    int m_nGrabOffset = 0;
    int m_nThumbX = 0, m_nThumbTop = 0;
    int m_nThumbXOffset = 0, m_nThumbYOffset = 0;
    int m_nThumbTravel = 0;
    int m_nThumbWidth = 0, m_nThumbHeight = 0;
    int m_nThumbOffset = 0;
    std::unique_ptr<CUIImage> m_pBackground, m_pHighlight, m_pThumb;
    std::unique_ptr<CTextureFont> m_pFont;
    char m_szBackgroundName[16] = {};
    char m_szHighlightName[16] = {};
    char m_szThumbName[16] = {};
    std::vector<TEXT_LIST_ENTRY> m_Entries;
    int m_nClickedRow = -1;
};

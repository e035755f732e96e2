#pragma once
// A scrolling list of texts with a key each (a chooser that drops down over a window): a
// background picture, the rows from the first shown one, a bar under the row the pointer is on,
// and a thumb. A press on a row selects it; the owner reads the selection.

#include "ui/UIWindow.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CTextureFont;
class CUIImage;

constexpr int TEXT_LIST_BOX_TEXT_SIZE = 128;

struct TEXT_LIST_BOX_ENTRY
{
    int32_t Key = 0;
    char Text[TEXT_LIST_BOX_TEXT_SIZE] = {};
};

class CTextListBox : public CUIWindow
{
public:
    explicit CTextListBox(CGameData* archive);
    ~CTextListBox() override;

    // Entry names of the background, the hover bar and the thumb; read by InitDeviceObjects.
    void SetImageNames(const char* background, const char* bar, const char* thumb);
    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;

    // The thumb's column and track relative to the list: x, top, track length with the thumb's
    // height, and the thumb's size.
    void SetThumbGeometry(int x, int y, int trackAndThumb, int width, int height);
    // How many rows are shown and how large a row is.
    void SetRows(int visibleRows, int rowWidth, int rowHeight);
    void SetPosition(int x, int y);
    // The list's rectangle: its position and its background's size.
    void GetRect(int& x, int& y, int& width, int& height) const;

    void Clear();
    // The text is cut on a whole character to fit the entry.
    void AddEntry(int32_t key, std::string_view text);
    size_t GetCount() const { return m_Entries.size(); }
    const TEXT_LIST_BOX_ENTRY& GetEntry(size_t index) const { return m_Entries[index]; }
    // -1 while none is selected.
    int GetSelection() const { return m_nSelection; }
    void SetSelection(int index) { m_nSelection = index; }
    int GetFirstRow() const { return m_nFirstRow; }
    int GetHoverRow() const { return m_nHover; }

    void Render() override;
    // Consumes a press inside it (selecting the row under the pointer or taking the thumb) and the
    // wheel over it; a move follows the pointer and the thumb drag, a release ends the drag.
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    int MaxFirstRow() const;
    void ScrollTo(int first);
    int ThumbOffset() const;
    int RowAt(int x, int y) const;

    std::string m_strBack, m_strBar, m_strThumb;
    std::unique_ptr<CUIImage> m_pBack, m_pBar, m_pThumb;
    std::vector<std::unique_ptr<CTextureFont>> m_pFonts;
    std::vector<TEXT_LIST_BOX_ENTRY> m_Entries;
    int m_nX = 0, m_nY = 0;
    int m_nThumbX = 0, m_nThumbY = 0, m_nThumbTravel = 0, m_nThumbWidth = 0, m_nThumbHeight = 0;
    int m_nVisibleRows = 1, m_nRowWidth = 0, m_nRowHeight = 15;
    int m_nFirstRow = 0;
    int m_nSelection = -1;
    int m_nHover = -1;
    int m_bDragging = 0;
    int m_nDragStartY = 0, m_nDragStartFirst = 0;
};

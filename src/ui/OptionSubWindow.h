#pragma once
// A drop-down selector: a value line with an arrow button that opens a list of entries below it,
// ten rows at a time with a step scroll bar. It takes no window messages: the owner passes the
// mouse through OnLButtonDown, OnMouseMove, OnLButtonUp and OnWheel, opens and closes the list on
// their results and reads the chosen entry's index. The list pictures come from the owner's
// archive, so the owner calls SetGameData before Create.

#include "ui/OptionEntry.h"
#include "ui/UIWindow.h"

#include <memory>

class CStepScrollBar;
class CTextureFont;
class CUIImage;
class CUIImageButton;

// OnLButtonDown results.
constexpr int OPTION_VALUE_LINE_CLOSED = 1;
constexpr int OPTION_VALUE_LINE_OPEN = 2;
constexpr int OPTION_ENTRY_CHOSEN = 3;
constexpr int OPTION_THUMB_TAKEN = 4;

constexpr int OPTION_VISIBLE_ROWS = 10;

class COptionSubWindow : public CUIWindow
{
public:
    COptionSubWindow();
    ~COptionSubWindow() override;

    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    // Frees the font, the entries, the button, the pictures and the scroll bar.
    HRESULT DeleteDeviceObjects() override;
    void Render() override;

    // The arrow button's pictures are "<buttonPrefix>3" normal, "1" pressed, "0" pointed and "2"
    // disabled; the list background and the selection bar are entries of the owner's archive.
    virtual int Create(int x, int y, int width, int rowHeight, const char* buttonPrefix, const char* backgroundName,
                       const char* selectionName, const char* thumbName);

    // A hidden entry takes no row and cannot be chosen.
    void AddEntry(int id, const char* text, CUIImage* icon, int visible);
    void SetEntryVisible(int id, int visible) { SetOptionEntryEnabled(m_Entries, id, visible); }
    int GetEntryCount() const { return static_cast<int>(m_Entries.size()); }
    // Opening starts the list at its top.
    void ShowWindow(int open);
    int IsOpen() const { return m_bOpen; }
    void SetPosition(int x, int y);
    // Positions in the entry list; -1 for none.
    int GetSelection() const { return m_nSelected; }
    void SetSelection(int index) { m_nSelected = index; }
    int GetPointed() const { return m_nPointed; }
    int GetScrollPosition() const;

    // -1 for nothing, or one of the OPTION_* results above.
    int OnLButtonDown(int x, int y);
    // 1 when it took the move (a thumb drag or a pointed row).
    int OnMouseMove(int x, int y);
    // Ends a thumb drag; 0.
    int OnLButtonUp(int x, int y);
    // 1 when the open list scrolled one step under the point.
    int OnWheel(int x, int y, WPARAM wParam, LPARAM lParam);

private:
    bool OnValueLine(int x, int y) const;
    // The entry on list row k (1 is the first below the value line) under py, or -1.
    int EntryAt(int py) const;
    void FreeEntries();

    OptionEntryList m_Entries;
    int m_nX = 0, m_nY = 0, m_nWidth = 1, m_nRowHeight = 1;
    int m_bOpen = 0;
    std::unique_ptr<CTextureFont> m_pFont;
    int m_nSelected = -1;
    int m_nPointed = -1;
    std::unique_ptr<CUIImageButton> m_pArrowButton;
    std::unique_ptr<CUIImage> m_pSelectionBar, m_pListBackground;
    std::unique_ptr<CStepScrollBar> m_pScrollBar;
    int m_bThumbHeld = 0;
};

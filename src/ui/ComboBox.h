#pragma once
// A head row showing the chosen entry's picture that opens a list of the enabled entries, each
// with its picture and text. Its backgrounds come from the window's own archive, so the owner
// calls SetGameData before Create.

#include "ui/OptionEntry.h"
#include "ui/UIWindow.h"

#include <memory>

class CTextureFont;
class CUIImage;

// OnClick results.
constexpr int COMBO_HEAD_CLICKED_CLOSED = 1;
constexpr int COMBO_HEAD_CLICKED_OPEN = 2;
constexpr int COMBO_ENTRY_CHOSEN = 3;

class CComboBox : public CUIWindow
{
public:
    CComboBox();
    ~CComboBox() override;

    // Stores the place; makes the font and the row backgrounds "combobak" and "combosel" once.
    // Returns 0.
    virtual int Create(int x, int y, int width, int rowHeight);
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    // Frees the font, the entries and the backgrounds.
    HRESULT DeleteDeviceObjects() override;
    void Render() override;

    void AddEntry(int id, const char* text, CUIImage* picture, int enabled);
    void SetEntryEnabled(int id, int enabled) { SetOptionEntryEnabled(m_Entries, id, enabled); }
    const OptionEntryList& GetEntries() const { return m_Entries; }
    // With a point, the box moves there when shown.
    void Show(int visible, const POINT* point);
    void SetPosition(int x, int y);
    int IsOpen() const { return m_bOpen; }
    void SetOpen(int open) { m_bOpen = open; }
    int GetSelected() const { return m_nSelected; }
    void SetSelected(int index) { m_nSelected = index; }
    int GetHovered() const { return m_nHovered; }

    // -1 outside or on no entry; COMBO_HEAD_CLICKED_* on the head row (the owner opens or closes
    // the list); COMBO_ENTRY_CHOSEN when an enabled entry became the selection.
    int OnClick(int x, int y);
    // 1 when an entry became the hovered one.
    int OnMouseMove(int x, int y);

private:
    // The enabled entry on list row `row` (1 below the head), or -1.
    int EntryOnRow(int row) const;
    // The list row under y (1 just below the head); 0 on the head or above it.
    int RowAt(int y) const;
    void FreeEntriesAndBackgrounds();
    void DrawRowBackground(CUIImage* image, int rowY);

    OptionEntryList m_Entries;
    int m_nX = 0, m_nY = 0, m_nWidth = 1, m_nRowHeight = 1;
    int m_bOpen = 0;
    int m_bVisible = 1;
    std::unique_ptr<CTextureFont> m_pFont;
    int m_nSelected = -1;
    int m_nHovered = -1;
    std::unique_ptr<CUIImage> m_pRowBackground;
    std::unique_ptr<CUIImage> m_pHoveredBackground;
};

#pragma once
// A movable box of up to 10 text lines on the picture "stbk" of the window's archive: the in-game
// information box. Dragged by a press inside it.

#include "ui/UIWindow.h"

class CTextureFont;
class CUIImage;

constexpr int TOOLTIP_LINES = 10;
constexpr int TOOLTIP_LINE_SIZE = 260;

class CUITooltipBox : public CUIWindow
{
public:
    CUITooltipBox();
    ~CUITooltipBox() override;

    // The background and the font are made once, as children that the scene node's forwarding
    // restores, invalidates and deletes; a delete keeps them for a later create.
    HRESULT InitDeviceObjects() override;
    // Takes the background picture's size.
    HRESULT RestoreDeviceObjects() override;
    void Render() override;
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    void Clear();
    // The next line, cut on a whole character; an eleventh line is ignored.
    void AddLine(const char* text);
    // Line 0..9, cut on a whole character; the count stays.
    void SetLine(int index, const char* text);
    // Shown at the point, widened to its widest line + 20 pixels (it never narrows).
    void Show(int shown, const POINT* point);
    int IsShow() const { return m_bShow; }
    POINT GetPosition() const { return {m_nX, m_nY}; }
    int GetWidth() const { return m_nWidth; }
    int GetLineCount() const { return m_nLineCount; }
    const char* GetLine(int index) const { return m_szLines[index]; }

private:
    int IsInside(const POINT& point) const;

    CUIImage* m_pBackground = nullptr;
    char m_szLines[TOOLTIP_LINES][TOOLTIP_LINE_SIZE] = {};
    int m_bShow = 0;
    int m_nLineCount = 0;
    int m_nX = 0, m_nY = 0;
    int m_bDragging = 0;
    int m_nGrabX = 0, m_nGrabY = 0;
    int m_nWidth = 0, m_nHeight = 0;
    CTextureFont* m_pFont = nullptr;
};

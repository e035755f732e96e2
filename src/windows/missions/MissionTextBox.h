#pragma once
// A quest's text in the mission popup and the mission master window: one title line in slot 0
// and a scrolling column of body lines in slots 1 and up, each slot with its own font, place and
// colour. A step scroll bar chooses the first body line shown. The box also wraps colour text
// with the font of a slot for the text builders.

#include "ui/UIWindow.h"

#include <memory>
#include <string>
#include <vector>

class CStepScrollBar;
class CTextureFont;

class CMissionTextBox : public CUIWindow
{
public:
    CMissionTextBox();
    ~CMissionTextBox() override;

    // One slot per entry of the two lists (font flags and point size).
    void Create(int slotCount, const int* flags, const int* sizes);
    void SetSlot(int slot, int x, int y, uint32_t colour);
    void Layout(float x, float y, float trackLength, float trackX, float trackY, float wheelSize);
    void SetTitleLines(std::vector<std::string> lines) { m_TitleLines = std::move(lines); }
    void SetBodyLines(std::vector<std::string> lines) { m_BodyLines = std::move(lines); }
    void UpdateScroll();
    void Clear();
    // Appends the colour text wrapped to the width in the slot's font; 0 when the slot does not exist.
    int WrapText(int slot, const std::string& text, std::vector<std::string>& lines, int width) const;

    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void Render() override;
    int WndProc(UINT, WPARAM, LPARAM) override { return UI_MESSAGE_NOT_CONSUMED; }

    int OnMouseWheel(int x, int y, WPARAM wParam, LPARAM lParam);
    int OnLButtonDown(int x, int y);
    int OnMouseMove(int x, int y);
    int OnLButtonUp(int x, int y);

    // The first body line shown, the slot count and the lines the box holds.
    int GetFirstLine() const;
    void SetFirstLine(int step);
    int GetSlotCount() const { return static_cast<int>(m_Slots.size()); }
    const std::vector<std::string>& GetTitleLines() const { return m_TitleLines; }
    const std::vector<std::string>& GetBodyLines() const { return m_BodyLines; }
    // The text the slot drew last (" " after a clear).
    const char* GetSlotText(int slot) const;

private:
    struct LINE_SLOT
    {
        int nSlot;
        int nX, nY;
        uint32_t dwColour;
        char szText[1024];
        std::unique_ptr<CTextureFont> pFont;
    };
    void DrawSlot(LINE_SLOT& slot, const std::string& text);

    std::vector<std::unique_ptr<LINE_SLOT>> m_Slots;
    std::vector<std::string> m_TitleLines;
    std::vector<std::string> m_BodyLines;
    std::unique_ptr<CStepScrollBar> m_pScrollBar;
};

#pragma once
// The system lines of the chat in a window of their own: movable and resizable like a whisper
// window, its rectangle kept in the game option table, and a frameless mode that shows the six
// newest rows and lets the mouse pass.

#include "ui/ChatLineBuffer.h"
#include "ui/UIWindow.h"
#include "windows/social/MessageFrame.h"

#include <memory>
#include <string>
#include <vector>

class CChatWindow;
class CSocialImages;
class CTextureFont;

// WndProc's result when the player closed the window.
constexpr int SYSTEM_MESSAGE_WINDOW_CLOSED = 0;

class CSystemMessageWindow : public CUIWindow
{
public:
    static constexpr int LINE_FONTS = 60;
    static constexpr int COUNTDOWNS = 6;

    // A negative width or height takes 354 x 120; a negative x or y the lower right corner.
    CSystemMessageWindow(CChatWindow& owner, int x, int y, int width, int height);
    ~CSystemMessageWindow() override;

    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void Render() override;
    void Tick() override;
    // 2 consumed; 1 not; SYSTEM_MESSAGE_WINDOW_CLOSED when closed.
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    void AddLine(const char* text, DWORD colour);
    // Returns the former value; on also opens a closed window.
    int SetFrameVisible(int on);
    int IsFrameVisible() const { return m_bFrameVisible; }
    // The chat menu's system filter shows or hides the window.
    void SetDisplayFlag(int on)
    {
        m_bOpen = on ? 1 : 0;
        if (!on) m_Cursor.Release();
    }
    int IsOpen() const { return m_bOpen; }
    // x, y, width, height, screen width, screen height.
    void GetRect(float out[6]) const;
    MESSAGE_FRAME_RECT GetFrame() const { return {m_nX, m_nY, m_nWidth, m_nHeight}; }
    int GetThumb() const { return m_nThumb; }
    const CChatLineBuffer& History() const { return m_History; }
    // The chat window shifts the countdowns and starts the newest at 10 s for every system line.
    void StartCountdown();
    float GetCountdown(int index) const { return m_fCountdowns[index]; }

private:
    struct WRAPPED_LINE
    {
        std::vector<std::string> pieces;
        DWORD colour;
    };

    int ScreenWidth() const;
    int ScreenHeight() const;
    int FramedRows() const { return (m_nHeight - 24) / 15; }
    void UpdateThumb();
    void StoreRect();
    void RebuildWrapCache();
    void RenderFrame();
    int OnPress(int px, int py);
    int OnMove(int px, int py);
    int OnRelease(int px, int py);
    int MeasureText(std::string_view text);

    CChatWindow& m_Owner;
    int m_bOpen = 1;
    int m_bFrameVisible = 1;
    int m_bMoving = 0;
    int m_bThumbDragging = 0;
    int m_nResizeKind = 0;
    int m_nWidth;
    int m_nHeight;
    int m_nX;
    int m_nY;
    MESSAGE_FRAME_RECT m_DragStart;
    CMessageFrameCursor m_Cursor;
    int m_nThumb;
    int m_nThumbAtDragStart = 0;
    int m_nDragStartX = 0;
    int m_nDragStartY = 0;
    std::unique_ptr<CTextureFont> m_pLineFonts[LINE_FONTS];
    CChatLineBuffer m_History;
    float m_fCountdowns[COUNTDOWNS] = {};
    std::vector<WRAPPED_LINE> m_WrapCache; // newest line first; empty means rebuild
    std::unique_ptr<CSocialImages> m_pImages;
};

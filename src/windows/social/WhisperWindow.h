#pragma once
// A private conversation with one other pilot: a bar in the column at the upper right of the
// screen, or an open frame that can be moved and resized, with the history of the conversation
// and an input line that whispers back. The chat window keeps one per peer.

#include "ui/ChatLineBuffer.h"
#include "ui/UIWindow.h"
#include "windows/social/MessageFrame.h"
#include "windows/social/SocialImages.h"

#include <memory>
#include <vector>

class CChatWindow;
class CTextureFont;

// WndProc's result when the player closed the window: the chat window then deletes it.
constexpr int WHISPER_WINDOW_CLOSED = 0;

class CWhisperWindow : public CUIWindow
{
public:
    static constexpr int NAME_SIZE = 20;
    static constexpr int LINE_SIZE = 100;

    explicit CWhisperWindow(CChatWindow& owner);
    ~CWhisperWindow() override;

    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void Render() override;
    void Tick() override;
    // 2 consumed, 1 not, WHISPER_WINDOW_CLOSED when the player closed it.
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    void SetPeerName(const char* name);
    const char* GetPeerName() const { return m_szPeerName; }
    void AddLine(const char* text, DWORD colour);
    void Activate(int on);
    // Returns the former value.
    int SetFrameVisible(int on);
    void ResetInput();

    const CChatLineBuffer& History() const { return m_History; }
    int m_nOrder = 0; // the stacking index; 0 front-most
    int m_bOpen = 0;
    int m_bInputActive = 0;
    int m_bFrontRequest = 0;
    int m_bNewMessage = 1;
    int IsFrameVisible() const { return m_bFrameVisible; }
    MESSAGE_FRAME_RECT GetRect() const { return {m_nX, m_nY, m_nWidth, m_nHeight}; }
    void SetRect(const MESSAGE_FRAME_RECT& rect);
    int GetThumb() const { return m_nThumb; }
    const char* GetShownText() const { return m_szShown; }

private:
    int ScreenWidth() const;
    int ScreenHeight() const;
    int VisibleRows() const { return (m_nHeight - 40) / 15; }
    void UpdateThumb();
    void ClearEdit();
    void RebuildFullLine(bool caretAtEnd);
    void LayoutButtons();
    void RenderOpen();
    void RenderBar();
    void RenderInputLine();
    void RenderHistory();
    int OnBarMouse(UINT msg, int px, int py);
    int OnOpenMouse(UINT msg, WPARAM wParam, int px, int py);
    int OnFramePress(int px, int py);
    int OnMouseMove(int px, int py);
    int OnKey(UINT msg, WPARAM wParam, LPARAM lParam);
    int OnEditingKey(WPARAM key);
    void SendShownText();
    int MeasureText(std::string_view text);

    CChatWindow& m_Owner;
    char m_szPeerName[NAME_SIZE + 1] = {};
    int m_bFrameVisible = 1;
    int m_bMoving = 0;
    int m_bThumbDragging = 0;
    int m_bBlinkPhase = 1;
    int m_nResizeKind = 0;
    int m_nWidth = 300;
    int m_nHeight = 200;
    int m_nX = 200;
    int m_nY = 200;
    MESSAGE_FRAME_RECT m_DragStart;
    CMessageFrameCursor m_Cursor;
    int m_nThumb = 141;
    int m_nThumbAtDragStart = 141;
    float m_fBlinkTimer = 1.0f;
    int m_nDragStartX = 0;
    int m_nDragStartY = 0;
    char m_szShown[LINE_SIZE] = {};
    CChatLineBuffer m_History;
    int m_nCaret = 0;
    char m_szBefore[LINE_SIZE] = {};
    char m_szAfter[LINE_SIZE] = {};
    char m_szFull[LINE_SIZE] = {};

    std::unique_ptr<CSocialImages> m_pImages;
    SOCIAL_BUTTON m_Buttons[4]; // minimise, voice, frame-off, close
    int m_bVoiceLook = 0;
    std::unique_ptr<CTextureFont> m_pTitleFont;
    std::vector<std::unique_ptr<CTextureFont>> m_LineFonts;
    bool m_bRestored = false;
};

#pragma once
// The in-game chat window at the bottom left: the chat bar with its nine tabs, the history above
// it with one line buffer per line kind, the input line that sends by channel prefix and runs the
// slash commands, the banners, and the whisper peers its whisper bars stand for.

#include "faces/SocialWindows.h"
#include "ui/ChatLineBuffer.h"
#include "ui/UIWindow.h"
#include "windows/social/MessageFrame.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CTextureFont;
class CUIImage;
class IChatWindowHost;
class CSocialImages;
class CSystemMessageWindow;
class CVoiceOptionsPanel;
class CWhisperWindow;

class CChatWindow : public CUIWindow, public IChatWindow
{
public:
    static constexpr int BUFFER_COUNT = 18; // 0 the all tab, k + 1 line kind k
    static constexpr int FILTER_COUNT = 12;
    // The filter of the system lines, which also shows or hides the system-message window.
    static constexpr int SYSTEM_FILTER = 10;
    static constexpr int TAB_COUNT = 9;
    static constexpr int LINE_SIZE = 100; // the input line with its terminator
    static constexpr int NOTICE_SIZE = 1024;
    static constexpr int BANNER_SIZE = 84;
    static constexpr float BANNER_SECONDS = 20.0f;
    static constexpr int DEFAULT_WIDTH = 353;
    static constexpr int DEFAULT_HEIGHT = 120;
    static constexpr size_t KEPT_LINES = 200;

    // A width or height below 1 takes the default size; a null host is the running client's.
    explicit CChatWindow(IChatWindowHost* host = nullptr, int width = 0, int height = 0);
    ~CChatWindow() override;

    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;

    // IWindow
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void Render() override;
    void Tick() override;
    BOOL IsShown() const override { return m_bWindowShown; }
    void SetShown(BOOL shown) override { m_bWindowShown = shown; }

    // IChatWindow
    BOOL IsInputOpen() const override { return m_bInputOpen; }
    void LeaveInputLine() override { CloseInput(); }
    void AddLine(int type, const char* text, DWORD colour, void* name1, void* name2) override;
    size_t GetLineCount() const override { return m_Received.size(); }
    const CHAT_LINE& GetLine(size_t index) const override { return m_Received[index]; }
    void GetLayouts(float systemMessage[6], float chat[6]) const override;
    std::vector<std::string> GetShownLineTexts(size_t count) const override;
    int GetLineAreaHeight() const override;
    int SystemMessageProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        return DispatchFloatingInput(msg, wParam, lParam);
    }
    int VoiceOptionsProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    int MacroPanelProc(UINT msg, WPARAM wParam, LPARAM lParam) override { return MacroPanelWndProc(msg, wParam, lParam); }
    void RenderSystemMessageWindow() override;
    void RenderWhisperBars() override;
    void RenderMenuList() override;
    void RenderVoiceOptions() override;
    void RenderMacroPanel() override;
    BOOL IsMenuListOpen() const override { return m_bMenuOpen; }
    // The game main's Escape and its closing of everything close the menu list.
    void CloseMenuList()
    {
        m_bMenuOpen = FALSE;
        m_nMenuHover = -1;
    }
    void SetFullInterface(int on) override { m_bFullInterface = on; }
    void EnableArenaTab(int on) override { m_bTabEnabled[7] = on != 0; }
    void EnableChatRoomTab(int on) override { m_bTabEnabled[8] = on != 0; }
    void SetVoiceMode(int mode) override;
    int GetVoiceMode() const override;
    void ShowVoiceOptions(int open) override;
    void UpdateVolumeThumb() override;
    BOOL IsDuelAccepted() const override { return m_bDuelAccept; }
    int GetTradeAcceptance() const override { return m_bTradeAccept; }
    void SetOwnComment(std::span<const uint8_t> comment) override;
    const std::string& GetOwnComment() const override { return m_strOwnComment; }
    void OpenShopBuilding() override;

    // Routing of a line by kind 0..16 (other kinds are ignored); the names are a whisper's
    // receiver and sender.
    void AddChatLine(int kind, const char* text, DWORD colour, const char* firstName, const char* secondName);
    // A whisper line: the echo of an own whisper, or a line from a peer whose whisper bar it joins.
    void OnWhisper(const char* text, DWORD colour, const char* receiver, const char* sender);
    // Tab 1..9: its buffer shows and its sticky prefix starts the input line.
    void SelectTab(int tab);
    void CloseInput();
    void OpenInput();
    void ClearHistory();
    void CopyAllLines(CChatLineBuffer& target) const { m_Buffers[0].CopyLinesTo(target); }
    // The whisper stacking counter: the next bar's index, and a bar's index given back.
    int AllocWhisperSlot();
    void ReleaseWhisperSlot(int index);
    // The whisper windows first, then the system-message window; 2 when one consumed.
    int DispatchFloatingInput(UINT msg, WPARAM wParam, LPARAM lParam);
    int DispatchWhisperInput(UINT msg, WPARAM wParam, LPARAM lParam);
    int GetPendingFrontIndex() const { return m_nPendingFront; }
    void SetPendingFrontIndex(int index) { m_nPendingFront = index; }
    int GetBarOriginX() const { return m_nBarOriginX; }
    int GetBarOriginY() const { return m_nBarOriginY; }
    // Frames on or off for the system-message window and every whisper window.
    void SetWhisperFramesVisible(int on);
    CSystemMessageWindow* GetSystemMessageWindow() const { return m_pSystemMessageWindow.get(); }
    IChatWindowHost& ChatHost() const { return *m_pHost; }
    // The system-message window's close: the chat window's switch for it goes off, and so does the
    // option record's, which is saved.
    void OnSystemMessageWindowClosed();
    int IsSystemMessageWindowOn() const { return m_nFilters[SYSTEM_FILTER]; }
    void ShowHistory(bool shown);
    // The entered line, as Enter sends it.
    void SendInputLine();
    // The voice-call control (ChatVoiceControl.cpp): the volume passed on at most every quarter
    // second, the running call of another kind shown (1), the panel's call buttons and ends.
    void SetVoiceVolumeThrottled(int volume);
    int CheckOtherCallActive(int kind);
    void OnFormationCallButton();
    void OnGuildCallButton();
    void InviteOneToOneCall();
    void EndOneToOneCall();
    int EndFormationCall();
    int EndGuildCall();
    CVoiceOptionsPanel& VoiceOptions() const { return *m_pVoiceOptions; }

    const CChatLineBuffer& GetBuffer(int index) const { return m_Buffers[index]; }
    int GetFilter(int kind) const { return m_nFilters[kind]; }
    void SetFilter(int kind, int on) { m_nFilters[kind] = on; }
    int GetSelectedTab() const { return m_nTab; }
    bool IsTabEnabled(int tab) const { return m_bTabEnabled[tab - 1]; }
    const char* GetInputCopy() const { return m_szInput; }
    const char* GetNoticeText() const { return m_szNotice; }
    bool IsNoticeShown() const { return m_bNoticeShown && m_fNoticeSeconds > 0.0f; }
    const char* GetBannerText() const { return m_szBanner; }
    bool IsBannerShown() const { return m_fBannerSeconds > 0.0f; }
    bool IsHistoryShown() const { return m_bHistoryShown; }
    size_t GetWhisperCount() const { return m_Whispers.size(); }
    CWhisperWindow& GetWhisper(size_t index) const { return *m_Whispers[index]; }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    // The whisper windows show below their list header while it is expanded.
    bool IsWhisperListExpanded() const { return m_bWhisperListExpanded; }
    // The window-off switch of "/关闭窗口" and "/打开窗口".
    bool IsWindowOff() const { return m_bWindowOff; }

    // The chat menu, the trade macro and the shop button (ChatMenu.cpp).
    static constexpr int MACRO_SLOTS = 3;
    static constexpr int MACRO_TEXT_SIZE = 100;
    static constexpr float MACRO_SECONDS = 10.0f;
    struct MACRO_SLOT
    {
        char text[MACRO_TEXT_SIZE] = {};
        bool enabled = false;
        float countdown = 0.0f;
    };
    // The chat-flag word the IM server filters by: every switched-off kind 3..11 clears its bit.
    static uint16_t ChatFlagWord(const int (&filters)[FILTER_COUNT]);
    void ToggleMenuList();
    // Switches filter 0..11 as the menu's rows do, stores it and tells the server.
    void ToggleFilter(int kind);
    int MacroPanelWndProc(UINT msg, WPARAM wParam, LPARAM lParam);
    void OpenMacroPanel();
    // The context button: the macro panel on the trade tab, the guild or formation page on theirs.
    void OnContextButton();
    bool IsMacroPanelOpen() const { return m_bMacroPanelOpen; }
    POINT GetMacroPanelPosition() const { return {m_nMacroX, m_nMacroY}; }
    void StartMacro();
    void StopMacro();
    void TickMacro();
    bool IsMacroRunning() const { return m_bMacroRunning; }
    int GetMacroSlotIndex() const { return m_nMacroSlot; }
    int GetMacroTradeLines() const { return m_nMacroTradeLines; }
    const MACRO_SLOT& GetMacroSlot(int index) const { return m_Macro[index]; }
    int GetMacroEditRow() const { return m_nMacroEditRow; }
    const char* GetMacroEditText() const { return m_szMacroEdit; }
    void RetryOpenShopBuilding();
    int GetShopButtonState() const { return m_nShopButtonState; }
    bool IsShopRetryPending() const override { return m_bShopRetry; }

private:
    struct ROW
    {
        std::string text;
        DWORD colour;
    };

    IChatWindowHost& Host() const { return *m_pHost; }
    void SortWhispers();
    int ScreenWidth() const;
    int ScreenHeight() const;
    int HistoryTop() const;
    int VisibleRows() const { return (m_nHeight - 18) / 15; }
    const CChatLineBuffer& ShownBuffer() const;
    CChatLineBuffer& ShownBuffer();
    void AddToBuffer(int index, const char* text, DWORD colour, int kind);
    void UpdateThumbFromBuffer();
    void RebuildWrappedLines();
    bool HasGuild() const;
    bool InFormation() const;
    // The guild or formation tab's quick button while the pilot has neither: its picture, and
    // the community page it opens; null on the other tabs.
    const char* QuickButton(int& page) const;

    // Input line (ChatInputLine.cpp).
    int OnInputMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    int OnInputKeyDown(WPARAM key);
    int OnInputKeyUp(WPARAM key);
    void MergeComposition();
    // Clears the text before and after the caret, the selection and the held Shift and Ctrl.
    void ResetLineEdit();
    // The caret in visible characters of the whole line: after the text before it and what the
    // text input holds.
    int CaretIndex() const;
    // Splits the whole line at a caret index into the text before and after it; the text input
    // starts empty there.
    void SplitLineAt(int caret);
    // What the text input holds goes into the text before the caret.
    void CommitPendingInput();
    bool HasSelection() const;
    // The selection's first and last visible characters (end exclusive).
    void SelectionRange(int& first, int& end) const;
    std::string SelectedText() const;
    void DeleteSelection();
    // Ctrl with A, C, V or X; false for other keys.
    bool OnClipboardKey(WPARAM key);
    void SetStickyPrefix(char prefix);
    void ApplyPrefixAliases();
    // false when the line stays in the input for editing.
    bool SendByPrefix(char& stickyPrefix);
    bool SendWhisper();
    void NoteWhisperTarget(const char* name);
    void MoveCaret(WPARAM key);
    void EraseKey(WPARAM key);
    std::string WholeLine() const;

    // Slash commands (ChatCommands.cpp): false when the line stays in the input.
    bool RunSlashCommand(const std::string& line);

    // Chat menu, trade macro and shop button (ChatMenu.cpp): their part of the chat window's mouse
    // handling; UI_MESSAGE_NOT_CONSUMED when the message is not theirs.
    int OnMenuMouse(UINT msg, POINT at);
    int OnShopButtonMouse(UINT msg, POINT at);
    void RenderShopButton();
    void SendChatFlags();
    void StartMacroEdit(int row);
    void EndMacroEdit();
    void EnterShopBuilding();

    // Drawing (ChatWindowView.cpp).
    void RenderFrame(int top);
    void RenderBar();
    void RenderRows(int top, int rows, int lowestY);
    void RenderInputLine();
    void RenderBanners(int top);
    CTextureFont* RowFont(size_t row);
    int OnMouse(UINT msg, WPARAM wParam, LPARAM lParam);
    // The tab button 1..9 under the point, 0 for none.
    int TabAt(POINT at) const;
    // The resize grip at the history's top right corner.
    bool IsOnResizeGrip(POINT at) const;
    void ResizeHistory(POINT at);
    // The size as the next creation takes it: {0, 0, width, height, 0, 0} in the option table.
    void StoreSize() const;
    // The tooltip of the tab button under the pointer, or none.
    void ShowTabTooltip();
    // The whisper list's header: its hover and the press that collapses or expands the list.
    int OnWhisperHeaderMouse(UINT msg, LPARAM lParam);

    IChatWindowHost* m_pHost;
    CChatLineBuffer m_Buffers[BUFFER_COUNT];
    int m_nFilters[FILTER_COUNT] = {};
    std::deque<CHAT_LINE> m_Received;

    int m_nWidth;
    int m_nHeight;
    int m_nThumb = 0;
    bool m_bHistoryShown = true;
    bool m_bThumbDrag = false;
    int m_nDragY = 0;
    bool m_bResizing = false;
    POINT m_ResizeFrom{};
    int m_nResizeStartWidth = 0;
    int m_nResizeStartHeight = 0;
    CMessageFrameCursor m_GripCursor;
    bool m_bHideButtonHover = false;
    int m_nTabHover = 0; // the tab 1..9 under the pointer, 0 none
    bool m_bTabTooltip = false; // the game main's tooltip is a tab's
    BOOL m_bWindowShown = TRUE;
    int m_bFullInterface = 1;

    int m_nTab = 1;
    bool m_bTabEnabled[TAB_COUNT] = {true, true, true, true, true, true, true, false, false};
    bool m_bGuideShown[2] = {};

    BOOL m_bInputOpen = FALSE;
    char m_szInput[LINE_SIZE] = {};
    char m_szBefore[LINE_SIZE] = {};
    char m_szAfter[LINE_SIZE] = {};
    int m_nSelectAnchor = -1; // visible characters; -1 none
    bool m_bShiftHeld = false;
    bool m_bSelecting = false;
    bool m_bCtrlHeld = false;

    std::vector<std::unique_ptr<CWhisperWindow>> m_Whispers; // sorted by stacking index
    int m_nNextWhisperOrder = 0;
    int m_nPendingFront = -1;
    bool m_bWhisperListExpanded = true;
    bool m_bWhisperHeaderHover = false;
    int m_nBarOriginX = 0;
    int m_nBarOriginY = 21;
    std::unique_ptr<CSystemMessageWindow> m_pSystemMessageWindow;
    int m_bFramesVisible = 1;

    char m_szNotice[NOTICE_SIZE] = {};
    bool m_bNoticeShown = false;
    float m_fNoticeSeconds = 0.0f;
    char m_szBanner[BANNER_SIZE] = {};
    float m_fBannerSeconds = 0.0f;

    int m_bDuelAccept = 1;
    int m_bTradeAccept = 1;
    bool m_bWindowOff = false;
    std::unique_ptr<CVoiceOptionsPanel> m_pVoiceOptions;
    std::string m_strOwnComment;

    BOOL m_bMenuOpen = FALSE;
    int m_nMenuHover = -1;
    int m_nMenuButtonState = 0; // 0 normal, 1 hover, 2 pressed
    MACRO_SLOT m_Macro[MACRO_SLOTS];
    char m_szMacroEdit[MACRO_TEXT_SIZE] = {};
    int m_nMacroEditRow = -1;
    bool m_bMacroRunning = false;
    int m_nMacroSlot = 0;
    int m_nMacroTradeLines = 0;
    bool m_bMacroPanelOpen = false;
    int m_nMacroX = 0;
    int m_nMacroY = 300;
    bool m_bMacroDrag = false;
    POINT m_MacroDragFrom{};
    int m_nShopButtonState = 3; // 0 normal, 1 pressed, 3 the pointer elsewhere
    bool m_bShopPressed = false;
    bool m_bShopRetry = false;

    std::vector<ROW> m_Wrapped; // newest first; empty means rebuild
    std::unique_ptr<CSocialImages> m_pImages;
    std::unique_ptr<CTextureFont> m_pInputFont;
    std::vector<std::unique_ptr<CTextureFont>> m_RowFonts;
    bool m_bRestored = false;
};

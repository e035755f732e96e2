#pragma once
// The in-game chat window: its line store, its input line and its panels (system messages,
// whisper bars, menu list, voice options, macro panel).
// Stand-in until the chat windows are built: it keeps the lines it is given and the call kind it
// shows, and draws nothing; restoring it takes the system message list's waiting lines.

#include "faces/SocialWindows.h"
#include "windows/StandInWindow.h"

#include <deque>

class CChatWindow : public CStandInWindow<IChatWindow>
{
public:
    // Ends by replaying the lines that waited for the window.
    HRESULT RestoreDeviceObjects() override;

    BOOL IsInputOpen() const override { return FALSE; }
    void LeaveInputLine() override {}
    void AddLine(int type, const char* text, DWORD colour, void*, void*) override
    {
        if (m_Lines.size() == KEPT_LINES) m_Lines.pop_front();
        m_Lines.push_back({type, text ? text : "", colour});
    }
    size_t GetLineCount() const override { return m_Lines.size(); }
    const CHAT_LINE& GetLine(size_t index) const override { return m_Lines[index]; }
    int SystemMessageProc(UINT, WPARAM, LPARAM) override { return UI_MESSAGE_NOT_CONSUMED; }
    int VoiceOptionsProc(UINT, WPARAM, LPARAM) override { return UI_MESSAGE_NOT_CONSUMED; }
    int MacroPanelProc(UINT, WPARAM, LPARAM) override { return UI_MESSAGE_NOT_CONSUMED; }
    void RenderSystemMessageWindow() override {}
    void RenderWhisperBars() override {}
    void RenderMenuList() override {}
    void RenderVoiceOptions() override {}
    void RenderMacroPanel() override {}
    BOOL IsMenuListOpen() const override { return FALSE; }
    void SetFullInterface(int) override {}
    void EnableArenaTab(int) override {}
    void EnableChatRoomTab(int) override {}
    void SetVoiceMode(int mode) override { m_nVoiceMode = mode; }
    int GetVoiceMode() const override { return m_nVoiceMode; }
    BOOL IsDuelAccepted() const override { return TRUE; }
    int GetTradeAcceptance() const override { return 1; }
    void SetOwnComment(std::span<const uint8_t>) override {}
    void OpenShopBuilding() override {}

    static constexpr size_t KEPT_LINES = 200;

private:
    std::deque<CHAT_LINE> m_Lines;
    int m_nVoiceMode = 0;
};

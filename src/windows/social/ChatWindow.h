#pragma once
// The in-game chat window: its line store, its input line, the whisper targets and its panels
// (system messages, whisper bars, menu list, voice options, macro panel).
// Least form until the chat windows are built: the whisper prefix of the input line, the lines it
// is given, and the calls of the interface recorded; restoring it takes the system message list's
// waiting lines.

#include "core/GbkText.h"
#include "ui/RecordedWindow.h"
#include "platform/Types.h"

#include <cstddef>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>

class CChatWindow : public CRecordedWindow
{
public:
    // Whether the chat input line is open; while it is, no edit box takes text or keys.
    BOOL IsInputOpen() const { return m_bInputOpen; }
    BOOL m_bInputOpen = FALSE;

    // Writes the input line's prefix that whispers to `name` (a double quote and the name) into
    // `out`, cut to whole characters that fit and terminated; returns its length.
    static int BuildWhisperPrefix(std::string_view name, char* out, size_t size)
    {
        if (size < 2)
        {
            if (size == 1) out[0] = '\0';
            return 0;
        }
        size_t nameLength = 0;
        while (nameLength < name.size())
        {
            const size_t next = nameLength + GbkCharSize(name, nameLength);
            if (1 + next > size - 1) break;
            nameLength = next;
        }
        out[0] = '"';
        std::memcpy(out + 1, name.data(), nameLength);
        out[1 + nameLength] = '\0';
        return static_cast<int>(1 + nameLength);
    }

    // Adds a line to the tabs that show its type (whisper lines carry the two names).
    void AddLine(int type, const char* text, DWORD colour, void*, void*)
    {
        if (m_Lines.size() == KEPT_LINES) m_Lines.pop_front();
        m_Lines.push_back({type, text ? text : "", colour});
    }
    struct LINE
    {
        int type;
        std::string text;
        DWORD colour;
    };
    static constexpr size_t KEPT_LINES = 200;
    std::deque<LINE> m_Lines;

    // Ends by replaying the lines that waited for the window.
    HRESULT RestoreDeviceObjects() override;

    // The panels' handlers (2 consumed) and passes.
    int SystemMessageProc(UINT, WPARAM, LPARAM)
    {
        Record("SystemMessageProc");
        return m_nPanelResult;
    }
    int VoiceOptionsProc(UINT, WPARAM, LPARAM)
    {
        Record("VoiceOptionsProc");
        return m_nPanelResult;
    }
    int MacroPanelProc(UINT, WPARAM, LPARAM)
    {
        Record("MacroPanelProc");
        return m_nPanelResult;
    }
    void RenderSystemMessageWindow() { Record("RenderSystemMessageWindow"); }
    void RenderWhisperBars() { Record("RenderWhisperBars"); }
    void RenderMenuList() { Record("RenderMenuList"); }
    void RenderVoiceOptions() { Record("RenderVoiceOptions"); }
    void RenderMacroPanel() { Record("RenderMacroPanel"); }
    BOOL IsMenuListOpen() const { return m_bMenuListOpen; }
    // Leaves the input line: its text goes and the input method is switched off.
    void LeaveInputLine()
    {
        Record("LeaveInputLine");
        m_bInputOpen = FALSE;
    }
    // The system-message window and the whisper bars follow the full interface.
    void SetFullInterface(int on) { m_nFullInterface = on; }

    int m_nPanelResult = UI_MESSAGE_NOT_CONSUMED;
    BOOL m_bMenuListOpen = FALSE;
    int m_nFullInterface = 1;
    // The arena tab is offered while the pilot is in an arena team.
    void EnableArenaTab(int on) { m_bArenaTab = on; }
    int m_bArenaTab = 0;

    // The call kind shown (0 none, 1 one-to-one, 2 formation, 3 guild); the real window reports
    // it to the IM server.
    void SetVoiceMode(int mode) { m_nVoiceMode = mode; }
    int m_nVoiceMode = 0;
    void EnableChatRoomTab(int on) { m_bChatRoomTab = on; }
    int m_bChatRoomTab = 0;
    // Duel requests are taken (switched by the chat command "/拒绝决斗").
    BOOL m_bDuelAccept = TRUE;
};

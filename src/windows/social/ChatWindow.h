#pragma once
// The in-game chat window: its line store, its input line and the whisper targets.
// Least form until the chat windows are built: the whisper prefix of the input line, and the
// lines it is given, kept for tests; restoring it takes the system message list's waiting lines.

#include "core/GbkText.h"
#include "platform/Types.h"

#include <cstddef>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>

class CChatWindow
{
public:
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
    HRESULT RestoreDeviceObjects();
};

#pragma once
// The in-game chat window: its line store, its input line and the whisper targets.
// Least form until the chat windows are built: only the whisper prefix of the input line.

#include "core/GbkText.h"
#include "platform/Types.h"

#include <cstddef>
#include <cstring>
#include <string_view>

class CChatWindow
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
};

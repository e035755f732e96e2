#include "handlers/ArenaManager.h"

#include "core/GbkText.h"

#include <cstring>
#include <string_view>

void CArenaManager::SetRecordList(const uint8_t* records, size_t count)
{
    m_Groups.assign(count, {});
    for (size_t i = 0; i < count; ++i)
        std::memcpy(m_Groups[i].data(), records + i * ARENA_GROUP_RECORD_SIZE, ARENA_GROUP_RECORD_SIZE);
}

void CArenaManager::StripServerSuffix(int state, char (&name)[20]) const
{
    if (state != ARENA_STATE_ENTERING && state != ARENA_STATE_PLAYING) return;
    // Walked by whole characters: a backslash byte may also be the second half of a GBK character.
    const std::string_view text(name, strnlen(name, sizeof(name)));
    for (size_t pos = 0; pos < text.size(); pos += GbkCharSize(text, pos))
    {
        if (text[pos] != '\\') continue;
        name[pos] = '\0';
        return;
    }
}

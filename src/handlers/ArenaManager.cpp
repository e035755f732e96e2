/*
 * Copies the server group records into the manager's list and cuts server suffixes from names
 * while the arena map loads or the match runs.
 */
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
    // Bounded by strnlen because a full 20-byte name may have no terminator.
    const std::string_view text(name, strnlen(name, sizeof(name)));
    if (const size_t length = GbkLengthBeforeServerSuffix(text); length < text.size()) name[length] = '\0';
}

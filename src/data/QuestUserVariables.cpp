/*
 * Stores script variables in a map from name to a heap record. SetInt and SetString both go
 * through Insert, which refuses a name already present, so neither can change an existing value.
 */
#include "data/QuestUserVariables.h"

#include <algorithm>
#include <cstring>

CQuestUserVariables g_QuestUserVariables;

const QUEST_USER_VARIABLE* CQuestUserVariables::Find(std::string_view name) const
{
    auto it = m_Variables.find(name);
    return it == m_Variables.end() ? nullptr : it->second.get();
}

QUEST_USER_VARIABLE* CQuestUserVariables::Insert(std::string_view name)
{
    if (m_Variables.find(name) != m_Variables.end()) return nullptr;
    auto record = std::make_unique<QUEST_USER_VARIABLE>();
    // Zeroing terminates Name and Text in advance, since the copies stop one byte short of the
    // end.
    std::memset(record.get(), 0, sizeof(QUEST_USER_VARIABLE));
    // The record keeps a cut name; the key stays whole so that long names remain distinct.
    std::memcpy(record->Name, name.data(), std::min(name.size(), sizeof(record->Name) - 1));
    // Taken before the move empties record; the heap object itself stays put, so the pointer
    // remains valid.
    QUEST_USER_VARIABLE* raw = record.get();
    m_Variables.emplace(std::string(name), std::move(record));
    return raw;
}

bool CQuestUserVariables::SetInt(std::string_view name, int32_t value)
{
    QUEST_USER_VARIABLE* record = Insert(name);
    if (!record) return false;
    record->Type = QUEST_VARIABLE_INT;
    record->Value = value;
    return true;
}

bool CQuestUserVariables::SetString(std::string_view name, std::string_view text)
{
    QUEST_USER_VARIABLE* record = Insert(name);
    if (!record) return false;
    record->Type = QUEST_VARIABLE_STRING;
    record->Value = -1;
    std::memcpy(record->Text, text.data(), std::min(text.size(), sizeof(record->Text) - 1));
    return true;
}

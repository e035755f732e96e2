#pragma once
// The friend and reject list pages of the community window.
// Least form until the community windows are built: their entries, and the pending inserter.

#include "core/DateTime.h"
#include "ui/RecordedWindow.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

class CFriendListWindow : public CRecordedWindow
{
public:
    struct FRIEND
    {
        char Name[20];
        uint8_t State; // 1 online
    };
    void AddFriend(const char (&name)[20], uint8_t state)
    {
        FRIEND& entry = m_Friends.emplace_back();
        std::memcpy(entry.Name, name, sizeof(entry.Name));
        entry.State = state;
    }
    void RemoveFriend(const char (&name)[20])
    {
        std::erase_if(m_Friends, [&](const FRIEND& entry)
                      { return std::memcmp(entry.Name, name, sizeof(entry.Name)) == 0; });
    }
    FRIEND* FindFriend(const char (&name)[20])
    {
        for (FRIEND& entry : m_Friends)
            if (std::memcmp(entry.Name, name, sizeof(entry.Name)) == 0) return &entry;
        return nullptr;
    }
    void SetFriendState(const char (&name)[20], uint8_t state)
    {
        if (FRIEND* entry = FindFriend(name)) entry->State = state;
    }
    // The pilot whose friend request the open box answers.
    void SetInserterName(const char* name) { m_strInserter = name; }

    std::vector<FRIEND> m_Friends;
    std::string m_strInserter;
};

class CRejectListWindow : public CRecordedWindow
{
public:
    struct ENTRY
    {
        std::string Name;
        CDateTime Date;
    };
    void AddEntry(std::string name, const CDateTime& date) { m_Entries.push_back({std::move(name), date}); }
    // The first entry of that name, ignoring case.
    void RemoveEntry(const std::string& name)
    {
        for (auto entry = m_Entries.begin(); entry != m_Entries.end(); ++entry)
            if (strcasecmp(entry->Name.c_str(), name.c_str()) == 0)
            {
                m_Entries.erase(entry);
                return;
            }
    }
    bool Contains(const char* name) const
    {
        for (const ENTRY& entry : m_Entries)
            if (strcasecmp(entry.Name.c_str(), name) == 0) return true;
        return false;
    }
    std::vector<ENTRY> m_Entries;
};

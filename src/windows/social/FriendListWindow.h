#pragma once
// The friend and reject list pages of the community window.
// Stand-ins until the community windows are built: their entries and the pending inserter, which
// the handlers and the message boxes read back.

#include "faces/SocialWindows.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

class CFriendListWindow : public IFriendListWindow
{
public:
    void AddFriend(const char (&name)[20], uint8_t state) override
    {
        FRIEND& entry = m_Friends.emplace_back();
        std::memcpy(entry.Name, name, sizeof(entry.Name));
        entry.State = state;
    }
    void RemoveFriend(const char (&name)[20]) override
    {
        std::erase_if(m_Friends, [&](const FRIEND& entry)
                      { return std::memcmp(entry.Name, name, sizeof(entry.Name)) == 0; });
    }
    void SetFriendState(const char (&name)[20], uint8_t state) override
    {
        for (FRIEND& entry : m_Friends)
            if (std::memcmp(entry.Name, name, sizeof(entry.Name)) == 0) entry.State = state;
    }
    bool IsFriend(const char (&name)[20]) const override
    {
        for (const FRIEND& entry : m_Friends)
            if (std::memcmp(entry.Name, name, sizeof(entry.Name)) == 0) return true;
        return false;
    }
    void SetInserterName(const char* name) override { m_strInserter = name; }
    std::string GetInserterName() const override { return m_strInserter; }
    void ClearInserterName() override { m_strInserter.clear(); }
    void DeleteSelected() override {}

private:
    struct FRIEND
    {
        char Name[20];
        uint8_t State; // 1 online
    };
    std::vector<FRIEND> m_Friends;
    std::string m_strInserter;
};

class CRejectListWindow : public IRejectListWindow
{
public:
    void AddEntry(std::string name, const CDateTime&) override { m_Names.push_back(std::move(name)); }
    void RemoveEntry(const std::string& name) override
    {
        for (auto entry = m_Names.begin(); entry != m_Names.end(); ++entry)
            if (strcasecmp(entry->c_str(), name.c_str()) == 0)
            {
                m_Names.erase(entry);
                return;
            }
    }
    bool Contains(const char* name) const override
    {
        for (const std::string& entry : m_Names)
            if (strcasecmp(entry.c_str(), name) == 0) return true;
        return false;
    }
    void DeleteSelected() override {}

private:
    std::vector<std::string> m_Names;
};

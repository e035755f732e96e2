#pragma once
// The window of the items and skills in use with their remaining time.
// Least form until its window is built: it keeps the skill entries it was given.

#include "ui/RecordedWindow.h"

#include <algorithm>
#include <cstdint>
#include <vector>

class CTimedItemWindow;
inline CTimedItemWindow* g_pTimedItemWindow = nullptr;

class CTimedItemWindow : public CRecordedWindow
{
public:
    CTimedItemWindow() { g_pTimedItemWindow = this; }
    ~CTimedItemWindow() override
    {
        if (g_pTimedItemWindow == this) g_pTimedItemWindow = nullptr;
    }
    struct ENTRY
    {
        int32_t nNumber;
        int32_t nOwnerKey;
    };
    // An entry for a skill in use.
    void AddEntry(int32_t number, int32_t ownerKey) { m_Entries.push_back({number, ownerKey}); }
    // The entries of the same group of ten numbers and, unless the key is -1, of that owner key.
    void RemoveEntry(int32_t number, int32_t key)
    {
        ++m_nRemovals;
        std::erase_if(m_Entries, [&](const ENTRY& e) {
            return e.nNumber / 10 == number / 10 && (key == -1 || e.nOwnerKey == key);
        });
    }
    bool HasEntry(int32_t number) const
    {
        return std::any_of(m_Entries.begin(), m_Entries.end(), [&](const ENTRY& e) { return e.nNumber == number; });
    }
    std::vector<ENTRY> m_Entries;
    int m_nRemovals = 0;
};

/*
 * Appends entry records and switches them by id; each record is its own allocation, so its address
 * holds while the list grows, and null text becomes empty.
 */
#include "ui/OptionEntry.h"

#include "core/GbkText.h"

void AddOptionEntry(OptionEntryList& entries, int id, const char* text, CUIImage* picture, int enabled)
{
    auto entry = std::make_unique<OPTION_ENTRY>();
    entry->nId = id;
    entry->pPicture = picture;
    CopyGbkText(entry->szText, sizeof(entry->szText), text ? text : "");
    entry->bEnabled = enabled;
    entries.push_back(std::move(entry));
}

void SetOptionEntryEnabled(OptionEntryList& entries, int id, int enabled)
{
    for (auto& entry : entries)
        if (entry->nId == id) entry->bEnabled = enabled;
}

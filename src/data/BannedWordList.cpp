/*
 * Opens the word archive, finds its list entry and feeds that to the filter line by line.
 */
#include "data/BannedWordList.h"

#include "core/Settings.h"
#include "core/WordFilter.h"
#include "data/GameData.h"
#include "platform/DebugOut.h"

#include <string>
#include <string_view>

int LoadBannedWordList(CWordFilter& filter, CGameData& archive)
{
    const std::string& key = GetClientSettings().keyAFList;
    // The last argument loads the archive at once, so a failed read or parse also ends here.
    if (!archive.SetFile(".\\Res-Tex\\AFList.tex", 1, key.c_str(), static_cast<int>(key.size()), 1))
    {
        DbgOut("banned-word list: archive missing, chat goes unfiltered");
        return 0;
    }
    const CGameDataEntry* entry = archive.Find("AFList");
    if (!entry)
    {
        DbgOut("banned-word list: no AFList entry, chat goes unfiltered");
        return 0;
    }
    // Lines end at every CR and every LF; empty and over-long lines are refused by AddWord.
    std::string_view words(entry->GetData(), entry->GetSize());
    for (size_t start = 0; start <= words.size();)
    {
        size_t end = words.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = words.size();
        filter.AddWord(words.substr(start, end - start));
        // Only one character is skipped, so CR LF yields an empty line between two words: "ab",
        // "", "cd".
        start = end + 1;
    }
    return 1;
}

/*
 * Builds an enciphered word list in a scratch content folder, loads it into a filter and masks a
 * text with it, then checks that a missing archive fails the load.
 */
#include "data/BannedWordList.h"

#include "core/Settings.h"
#include "core/WordFilter.h"
#include "data/GameData.h"
#include "orvpack/ArchiveWriter.h"
#include "platform/ContentPath.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

namespace
{

TEST(WordFilter, FillsFromTheEncipheredWordListArchive)
{
    ScratchDir scratch;
    ReloadClientSettings();
    // Mixes line ends, a blank line and a word over the filter's 127-byte limit; "ugly" after it
    // shows that loading goes on.
    std::string list = "bad\r\nworse\n\n坏蛋\r" + std::string(200, 'x') + "\nugly";
    scratch.writeFile("Res-Tex/AFList.tex",
                      orvpack::BuildArchive({{"AFList", std::vector<uint8_t>(list.begin(), list.end())}},
                                            GetClientSettings().keyAFList));
    orv::SetContentDir(scratch.path().string());

    CWordFilter filter;
    CGameData archive;
    ASSERT_EQ(LoadBannedWordList(filter, archive), 1);
    char text[] = "bad, worse, 坏蛋, ugly, fine";
    int count = 0, length = 0;
    filter.Match(text, count, length);
    EXPECT_STREQ(text, "***, *****, ****, ****, fine");
    EXPECT_EQ(count, 4);

    CWordFilter empty;
    CGameData missing;
    orv::SetContentDir((scratch.path() / "elsewhere").string());
    EXPECT_EQ(LoadBannedWordList(empty, missing), 0);
    // The folder setting outlives this test, so it is reset.
    orv::SetContentDir("");
}

} // namespace

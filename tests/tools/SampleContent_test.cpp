// The sample content folder holds every file the client opens at start, readable by its loaders.
#include "samplecontent/SampleContent.h"

#include "core/WordFilter.h"
#include "data/BannedWordList.h"
#include "data/GameData.h"
#include "data/GameRuleTables.h"
#include "data/InfoCache.h"
#include "data/InfoRequests.h"
#include "data/QuestManager.h"
#include "engine/MapList.h"
#include "platform/ContentPath.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <mutex>

TEST(SampleContent, EveryStartUpFileLoads)
{
    ScratchDir scratch;
    std::string error;
    ASSERT_TRUE(BuildSampleContent(scratch.path().string(), error)) << error;
    orv::SetContentDir(scratch.path().string());

    EXPECT_TRUE(LoadGameRuleTables());

    std::recursive_mutex lock;
    INFO_REQUEST_LISTS pending;
    CInfoCache cache(lock, pending);
    EXPECT_TRUE(cache.LoadOmi());
    EXPECT_TRUE(std::filesystem::exists(scratch.path() / "Res-Tex" / "omi_o.tex"));

    CWordFilter filter;
    CGameData archive;
    ASSERT_EQ(LoadBannedWordList(filter, archive), 1) << "AFList.tex opens with the word-list key";
    char text[] = "a badword here";
    int count = 0, length = 0;
    filter.Match(text, count, length);
    EXPECT_EQ(count, 1);

    {
        CQuestManager quests; // compiles quest.tex, opened with the quest key
        EXPECT_NE(quests.FindQuestInfo(1), nullptr);
    }
    // Every map of the cache's map records is in the map list.
    MAP_LIST_RECORD record{};
    for (uint16_t map : {2001, 2002})
    {
        EXPECT_EQ(cache.GetMapInfo(map)->MapNum, map);
        EXPECT_EQ(LoadMapListRecord(map, record), MAP_LIST_LOOKUP::FOUND) << map;
    }
    for (const char* folder : {"Res-Map", "Res-Obj", "Res-Eff", "Res-Snd"})
        EXPECT_TRUE(std::filesystem::is_directory(scratch.path() / folder)) << folder;
    orv::SetContentDir("");
}

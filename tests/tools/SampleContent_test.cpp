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
#include "engine/SoundManager.h"
#include "platform/ContentPath.h"
#include "platform/DirectShow.h"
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

    // The sound archive opens as the sound manager opens it, and the music of the select screen
    // and of each map decodes as stereo music of some length.
    CGameData sounds;
    sounds.SetFile(SOUND_ARCHIVE_PATH, 0, nullptr, 0, 0);
    EXPECT_NE(sounds.ReadEntry("00000055"), nullptr);
    std::vector<std::string> music = {"BGM_SELECT.mp3"};
    for (uint16_t map : {2001, 2002}) music.push_back("BGM_" + std::to_string(cache.GetMapInfo(map)->MusicNum) + ".mp3");
    for (const std::string& name : music)
    {
        std::unique_ptr<orv::IMp3Decoder> decoder = orv::CreateMpg123Decoder();
        ASSERT_TRUE(decoder->Open(orv::ResolveContentPath(".\\Res-Snd\\" + name))) << name;
        EXPECT_EQ(decoder->GetChannels(), 2) << name;
        EXPECT_EQ(decoder->GetRate(), 44100) << name;
        EXPECT_GT(decoder->GetLength(), 10 * 44100) << name;
    }
    orv::SetContentDir("");
}

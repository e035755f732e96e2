// The sample content folder holds every file the client opens at start, readable by its loaders.
#include "samplecontent/SampleContent.h"

#include "core/WordFilter.h"
#include "data/BannedWordList.h"
#include "data/GameData.h"
#include "data/GameRuleTables.h"
#include "data/InfoCache.h"
#include "data/InfoRequests.h"
#include "data/QuestManager.h"
#include "data/InfoRecords.h"
#include "engine/MapList.h"
#include "engine/TerrainFiles.h"
#include "engine/SoundManager.h"
#include "platform/ContentPath.h"
#include "platform/Image.h"
#include "platform/DirectShow.h"
#include "modelwriter/CityModels.h"
#include "samplecontent/SampleCity.h"
#include "support/ScratchDir.h"
#include "testserver/CityAnswers.h"
#include "uiartwriter/UiArt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace
{
// Each test builds the sample content afresh and reads it as the client does.
class SampleContent : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(BuildSampleContent(scratch.path().string(), error)) << error;
        orv::SetContentDir(scratch.path().string());
    }
    void TearDown() override { orv::SetContentDir(""); }

    // A map's terrain, sized by its map-list record.
    static void LoadTerrain(uint16_t map, MAP_LIST_RECORD& record, TERRAIN_DATA& data)
    {
        ASSERT_EQ(LoadMapListRecord(map, record), MAP_LIST_LOOKUP::FOUND);
        const std::string name = std::to_string(map);
        CGameData archive;
        ASSERT_TRUE(archive.SetFile((".\\Res-Map\\" + name + ".dat").c_str(), 0, nullptr, 0, 1));
        const CGameDataEntry* entry = archive.Find(name.c_str());
        ASSERT_NE(entry, nullptr);
        ASSERT_EQ(ReadTerrainData({reinterpret_cast<const uint8_t*>(entry->GetData()), entry->GetSize()}, record.Width,
                                  record.Depth, data),
                  TERRAIN_FILE_RESULT::OK);
    }

    ScratchDir scratch;
};
} // namespace

TEST_F(SampleContent, EveryStartUpFileLoads)
{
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
    for (uint16_t map : {2001, 3002, 3004})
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
    for (uint16_t map : {3002, 3004}) music.push_back("BGM_" + std::to_string(cache.GetMapInfo(map)->MusicNum) + ".mp3");
    for (const std::string& name : music)
    {
        std::unique_ptr<orv::IMp3Decoder> decoder = orv::CreateMpg123Decoder();
        ASSERT_TRUE(decoder->Open(orv::ResolveContentPath(".\\Res-Snd\\" + name))) << name;
        EXPECT_EQ(decoder->GetChannels(), 2) << name;
        EXPECT_EQ(decoder->GetRate(), 44100) << name;
        EXPECT_GT(decoder->GetLength(), 10 * 44100) << name;
    }
}

// The map a local run flies first is wide enough for nearly two minutes of flight and has buildings
// spread over it, none near the line the craft flies from the test server's start (it faces the
// map's middle), so that a player who does nothing neither leaves the map soon nor crashes. The
// practice city on the same ground holds the town instead, its lawn and square flat where a pilot
// on foot starts in a city.
TEST_F(SampleContent, TheFirstFieldIsWideWithBuildingsOffTheStartLine)
{
    std::recursive_mutex lock;
    INFO_REQUEST_LISTS pending;
    CInfoCache cache(lock, pending);
    ASSERT_TRUE(cache.LoadOmi());
    constexpr float kStartX = 1000.0f, kStartZ = 1000.0f; // the test server's start on it
    const struct
    {
        uint16_t map;
        bool spread, town;
    } maps[] = {{3002, true, false}, {SAMPLE_FIELD_TOWN_MAP, false, true}};
    for (const auto& c : maps)
    {
        SCOPED_TRACE(c.map);
        MAP_LIST_RECORD record{};
        TERRAIN_DATA data;
        ASSERT_NO_FATAL_FAILURE(LoadTerrain(c.map, record, data));
        const float width = record.Width * 40.0f, depth = record.Depth * 40.0f;
        const float dirX = width / 2 - kStartX, dirZ = depth / 2 - kStartZ;
        const float length = std::hypot(dirX, dirZ);
        // Straight on to the edge: the first of x or z to leave the map.
        const float toEdge = std::min((width - kStartX) / (dirX / length), (depth - kStartZ) / (dirZ / length));
        const ITEM_INFO* engine = cache.GetItemInfo(7004000);
        ASSERT_NE(engine, nullptr);
        EXPECT_GT(toEdge / engine->AbilityMax, 100.0f) << "seconds of cruise to the edge";

        // The few buildings of the middle stand apart from the line; the spread ones and the town's
        // keep off it. The landing pad alone stands on it, within 900 ahead of the start, and the
        // town's lawn and square lie flat under it, at the spot where a pilot on foot starts in a
        // city: the square's top just below his feet, on ground flattened below it.
        int spread = 0, pads = 0, flat = 0;
        const float footX = CCityAnswers::kLandingSpot[0], footY = CCityAnswers::kLandingSpot[1],
                    footZ = CCityAnswers::kLandingSpot[2];
        for (const MAP_OBJECT_RECORD& object : data.Objects)
        {
            if (object.ObjectNum == modelwriter::SAMPLE_TOWN_LAWN)
            {
                ++flat;
                EXPECT_LT(object.Position.y, modelwriter::SAMPLE_CITY_SQUARE_TOP) << "the lawn below the square's top";
                continue;
            }
            if (object.ObjectNum == modelwriter::SAMPLE_CITY_SQUARE)
            {
                ++flat;
                EXPECT_EQ(object.Position.x, footX);
                EXPECT_EQ(object.Position.z, footZ);
                EXPECT_LT(object.Position.y + modelwriter::SAMPLE_CITY_SQUARE_TOP, footY + 0.5f);
                EXPECT_GT(object.Position.y + modelwriter::SAMPLE_CITY_SQUARE_TOP, footY - 1.5f);
                continue;
            }
            if (std::hypot(object.Position.x - width / 2, object.Position.z - depth / 2) < 1000.0f) continue;
            if (std::hypot(object.Position.x - kStartX, object.Position.z - kStartZ) < 950.0f)
            {
                ++pads;
                continue;
            }
            const float offLine = std::fabs((object.Position.x - kStartX) * dirZ - (object.Position.z - kStartZ) * dirX) / length;
            EXPECT_GT(offLine, 500.0f) << object.ObjectNum << " stands on the start line";
            ++spread;
        }
        if (c.spread)
        {
            EXPECT_GT(spread, 40) << "buildings spread over the map";
        }
        EXPECT_EQ(pads, 1) << "the landing pad ahead of the start";
        EXPECT_EQ(flat, c.town ? 2 : 0) << "the town's lawn and square";
        const TERRAIN_TILE& underFoot = data.Tiles[size_t(footX / 40.0f) * size_t(record.Depth) + size_t(footZ / 40.0f)];
        if (c.town)
        {
            EXPECT_EQ(underFoot.WaterFlag, 0);
        }
    }
}

// The radar of a field map cuts its minimap from the map's picture by the field rule: 20 world
// units a pixel, column 512 - X / 20 and row Z / 20. The first field fits in the picture, and the
// picture shows its water and its dry ground where that rule looks for them.
TEST_F(SampleContent, TheFirstFieldsMapPictureShowsItsGroundWhereTheRadarLooks)
{
    MAP_LIST_RECORD record{};
    TERRAIN_DATA terrain;
    ASSERT_NO_FATAL_FAILURE(LoadTerrain(3002, record, terrain));
    EXPECT_LE(record.Width * 40, 10240);
    EXPECT_LE(record.Depth * 40, 10240);

    CGameData pictures;
    ASSERT_TRUE(pictures.SetFile(".\\Res-Map\\3002.tex", 0, nullptr, 0, 1));
    const CGameDataEntry* pictureEntry = pictures.Find("3002");
    ASSERT_NE(pictureEntry, nullptr);
    orv::Image picture;
    ASSERT_TRUE(orv::DecodeImage({reinterpret_cast<const uint8_t*>(pictureEntry->GetData()), pictureEntry->GetSize()}, picture));
    ASSERT_EQ(picture.info.width, 512u);
    const size_t bytesPerPixel = orv::FormatBytesPerPixel(picture.info.format);
    ASSERT_GE(bytesPerPixel, 3u);
    int wet = 0, dry = 0;
    for (float x = 210.0f; x < record.Width * 40.0f; x += 400.0f)
        for (float z = 210.0f; z < record.Depth * 40.0f; z += 400.0f)
        {
            const size_t column = size_t(512.0f - x / 20.0f), row = size_t(z / 20.0f);
            const uint8_t* pixel = &picture.levels[0][(row * 512 + column) * bytesPerPixel]; // blue, green, red
            const bool water = terrain.Tiles[size_t(x / 40.0f) * size_t(record.Depth) + size_t(z / 40.0f)].WaterFlag != 0;
            EXPECT_EQ(pixel[0] > pixel[1] && pixel[0] > pixel[2], water) << "at " << x << ", " << z;
            ++(water ? wet : dry);
        }
    EXPECT_GT(wet, 10);
    EXPECT_GT(dry, 10);
}

// The lucky machine's and the resupply depot's pictures name what they sell and do by the sample
// content's own records: the machine and its prizes, and the items whose icons stand on the depot's
// rows, each with its icon in the item pictures.
TEST_F(SampleContent, TheLuckyMachineAndTheResupplyDepotNameTheSampleItems)
{
    std::recursive_mutex lock;
    INFO_REQUEST_LISTS pending;
    CInfoCache cache(lock, pending);
    ASSERT_TRUE(cache.LoadOmi());
    CGameData icons;
    ASSERT_TRUE(icons.SetFile(".\\Res-Tex\\item.tex", 0, nullptr, 0, 1));
    const auto expectItem = [&](uint32_t number, const char* name)
    {
        const ITEM_INFO* item = cache.GetItemInfo(number);
        ASSERT_NE(item, nullptr) << number;
        EXPECT_STREQ(item->ItemName, name) << number;
        char icon[16];
        std::snprintf(icon, sizeof(icon), "%08u", item->ImageNum);
        EXPECT_NE(icons.Find(icon), nullptr) << "the icon of " << number;
    };
    for (const uiart::RESUPPLY_ROW_NAME& row : uiart::RESUPPLY_ROW_NAMES) expectItem(row.itemNumber, row.name);

    ASSERT_EQ(cache.GetLuckyMachineCount(), 1);
    const LUCKY_MACHINE_INFO* machine = cache.GetLuckyMachine(0);
    EXPECT_STREQ(reinterpret_cast<const char*>(machine->Carried28), uiart::LUCKY_MACHINE_NAME);
    std::vector<const LUCKY_PRIZE_INFO*> prizes;
    cache.CollectLuckyPrizes(machine->MachineNum, prizes);
    ASSERT_EQ(prizes.size(), std::size(uiart::LUCKY_MACHINE_PRIZE_NAMES));
    for (size_t i = 0; i < prizes.size(); ++i)
        expectItem(static_cast<uint32_t>(prizes[i]->PrizeItemNum), uiart::LUCKY_MACHINE_PRIZE_NAMES[i]);
    // The reels' blank symbol has its picture too.
    EXPECT_NE(icons.Find("07020630"), nullptr);
}

// The map-name banner shows a plate for every sample map the static data names, with that name on
// it: a map whose plate is missing showed the banner's label alone, a thin empty line.
TEST_F(SampleContent, EveryNamedMapHasItsNamePlate)
{
    std::recursive_mutex lock;
    INFO_REQUEST_LISTS pending;
    CInfoCache cache(lock, pending);
    ASSERT_TRUE(cache.LoadOmi());
    CGameData plates;
    ASSERT_TRUE(plates.SetFile(".\\Res-Tex\\mapname.tex", 0, nullptr, 0, 1));
    for (const uint16_t map : {2001, 2002, 2003, 2004, 3001, 3002, 3004, 8001})
    {
        const MAP_INFO* info = cache.GetMapInfo(map);
        const bool named = info && info->MapNum == map && info->MapName[0] != '\0';
        const auto plate = std::find_if(std::begin(uiart::MAP_NAME_PLATES), std::end(uiart::MAP_NAME_PLATES),
                                        [map](const uiart::MAP_NAME_PLATE& p) { return p.map == map; });
        const bool hasPlate = plate != std::end(uiart::MAP_NAME_PLATES);
        EXPECT_EQ(hasPlate, named) << map;
        if (!hasPlate || !named) continue;
        EXPECT_STREQ(info->MapName, plate->name) << map;
        EXPECT_NE(plates.Find(std::to_string(map).c_str()), nullptr) << map;
    }
}

// The sample city's square is ringed with buildings a pilot on foot enters: each is a map object of
// the building event kind that carries the number of one of the test server's buildings, and
// stands on the square, where the walk stays.
TEST_F(SampleContent, TheCitySquaresBuildingsAreTheServersBuildings)
{
    MAP_LIST_RECORD record{};
    TERRAIN_DATA data;
    ASSERT_NO_FATAL_FAILURE(LoadTerrain(SAMPLE_CITY_MAP, record, data));
    std::vector<int16_t> numbers;
    for (const MAP_OBJECT_RECORD& object : data.Objects)
    {
        if (object.EventKind != 9) continue;
        EXPECT_EQ(object.EventFlag, 0) << "drawn and picked as a building, not a hidden event object";
        EXPECT_NE(CCityAnswers::FindBuilding(static_cast<uint32_t>(object.Word70)), nullptr) << object.Word70;
        EXPECT_LT(std::hypot(object.Position.x - 2400.0f, object.Position.z - 2400.0f), 900.0f) << object.Word70;
        numbers.push_back(object.Word70);
    }
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(std::adjacent_find(numbers.begin(), numbers.end()), numbers.end()) << "each building once";
    EXPECT_EQ(numbers.size(), std::size(SAMPLE_CITY_SQUARE_BUILDINGS));
}

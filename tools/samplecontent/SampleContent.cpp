#include "samplecontent/SampleContent.h"
#include "samplecontent/SampleHelpText.h"

#include "samplecontent/SampleCity.h"

#include "core/Settings.h"
#include "effectwriter/BlurEffectWriter.h"
#include "effectwriter/SampleEffects.h"
#include "mapwriter/MapFilesWriter.h"
#include "mapwriter/MapListWriter.h"
#include "mapwriter/TerrainDataWriter.h"
#include "modelwriter/SampleModels.h"
#include "modelwriter/SkyModels.h"
#include "omiwriter/OmiWriter.h"
#include "omiwriter/RuleTableWriter.h"
#include "orvpack/ArchiveWriter.h"
#include "soundwriter/SampleSounds.h"
#include "uiartwriter/UiArt.h"

#include <cmath>
#include <filesystem>
#include <map>
#include <fstream>
#include <string_view>

namespace fs = std::filesystem;

namespace
{
constexpr const char* kResourceFolders[] = {"Res-Tex", "Res-Map", "Res-Obj", "Res-Eff", "Res-Snd"};

// One banned word per line, CR LF and LF both end a line.
constexpr std::string_view kBannedWords = "badword\r\n脏话\nspamlink\n";

constexpr std::string_view kQuestDefinitions = "# shared definitions\n"
                                               "$TRAINING_MAP = 3002;\n";

constexpr std::string_view kFirstQuest =
    "quest(1)\n"
    "{\n"
    "  BASIC_INFO\n"
    "  {\n"
    "    QUEST_INDEX = 1;\n"
    "    QUEST_NAME = '第一次飞行';\n"
    "    QUEST_KIND = 1; QUEST_TYPE = 2; QUEST_PARTYTYPE = 0;\n"
    "    QUEST_NPC_INFO { NPC_INDEX = 102; NPC_NAME = '教官'; PRE_TALK = '起飞吧';\n"
    "      MID_TALK = 'mid'; FAIL_TALK = 'fail'; SUCCESS_TALK = 'success'; };\n"
    "    DESCRIPTION = '飞到训练区';\n"
    "    EVENT_MAP = $TRAINING_MAP; TIME_LIMIT_IN_MINUTES = 0;\n"
    "    DISCARDABLE_QUEST = TRUE;\n"
    "  };\n"
    "  START_REQ { S_REQ_LEVEL = (1 ~ 10); };\n"
    "  COMPLETION_REQ { C_REQ_MEET_MAP_AREA = AREA $TRAINING_MAP; };\n"
    "  COMPLETION_ACTION { C_PAY_EXPERIENCE = 100; };\n"
    "};\n";

// The first scenario mission, offered in the mission popup and listed in the master window.
constexpr std::string_view kFirstMission =
    "quest(2)\n"
    "{\n"
    "  BASIC_INFO\n"
    "  {\n"
    "    QUEST_INDEX = 2;\n"
    "    QUEST_NAME = '巡逻训练区';\n"
    "    QUEST_KIND = 2; QUEST_END_TYPE = 1; QUEST_EPISODE_TYPE = 0;\n"
    "    QUEST_NPC_INFO { NPC_INDEX = 102; NPC_NAME = '教官'; PRE_TALK = '无人机又出现在训练区上空, 去巡逻吧.';\n"
    "      MID_TALK = '巡逻还没有结束.'; SUCCESS_TALK = '干得好.'; };\n"
    "    DESCRIPTION = '训练区的巡逻任务';\n"
    "    DISCARDABLE_QUEST = TRUE;\n"
    "  };\n"
    "  START_REQ { S_REQ_LEVEL = (1 ~); };\n"
    "  START_ACTION { S_START_MAP_INDEX = $TRAINING_MAP; };\n"
    "  COMPLETION_ACTION { C_PAY_EXPERIENCE = 100; C_PAY_BONUS_STAT = 1; };\n"
    "};\n";

// The quest of the sample city's mission building (NPC 103): carry an enchant card back to it.
constexpr std::string_view kCityQuest =
    "quest(3)\n"
    "{\n"
    "  BASIC_INFO\n"
    "  {\n"
    "    QUEST_INDEX = 3;\n"
    "    QUEST_NAME = '运送补给';\n"
    "    QUEST_KIND = 0; QUEST_END_TYPE = 3;\n"
    "    QUEST_NPC_INFO { NPC_INDEX = 103; NPC_NAME = '任务官'; PRE_TALK = '仓库缺少锻造卡, 帮我带一张回来.';\n"
    "      MID_TALK = '锻造卡带来了吗?'; SUCCESS_TALK = '谢谢, 这是你的报酬.'; };\n"
    "    C_REQ_MEET_NPC_INFO { NPC_INDEX = 103; NPC_NAME = '任务官'; MID_TALK = '锻造卡带来了吗?';\n"
    "      SUCCESS_TALK = '谢谢, 这是你的报酬.'; };\n"
    "    DESCRIPTION = '带一张攻击锻造卡给任务官';\n"
    "    DISCARDABLE_QUEST = TRUE;\n"
    "  };\n"
    "  START_REQ { S_REQ_LEVEL = (5 ~ 60); };\n"
    "  COMPLETION_REQ { C_REQ_ITEM = 7003000 (1); };\n"
    "  COMPLETION_ACTION { C_PAY_ITEM = 7000022 (1000); C_PAY_EXPERIENCE = 200; C_PAY_FAME = 2; };\n"
    "};\n";

// A quest of the second episode, so that the mission master's second episode lists one too.
constexpr std::string_view kEscortQuest =
    "quest(4)\n"
    "{\n"
    "  BASIC_INFO\n"
    "  {\n"
    "    QUEST_INDEX = 4;\n"
    "    QUEST_NAME = '护送运输机';\n"
    "    QUEST_KIND = 0; QUEST_EPISODE_TYPE = 1;\n"
    "    QUEST_NPC_INFO { NPC_INDEX = 102; NPC_NAME = '教官'; PRE_TALK = '运输机要飞过训练区, 护送它到达.';\n"
    "      MID_TALK = '运输机还在路上.'; SUCCESS_TALK = '运输机安全到达了.'; };\n"
    "    DESCRIPTION = '护送运输机飞过训练区';\n"
    "    DISCARDABLE_QUEST = TRUE;\n"
    "  };\n"
    "  START_REQ { S_REQ_LEVEL = (1 ~); };\n"
    "  START_ACTION { S_START_MAP_INDEX = $TRAINING_MAP; };\n"
    "  COMPLETION_REQ { C_REQ_MEET_MAP_AREA = AREA $TRAINING_MAP; };\n"
    "  COMPLETION_ACTION { C_PAY_EXPERIENCE = 150; };\n"
    "};\n";

std::vector<uint8_t> Bytes(std::string_view text)
{
    return {text.begin(), text.end()};
}

bool WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes, std::string& error)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (file) return true;
    error = "cannot write " + path.string();
    return false;
}

// The sample maps: rolling ground that dips below the water level in places, with a few
// buildings near the middle. The field maps have groups of buildings spread over them, off the
// line a pilot flies from where the test server starts it (it faces the map's middle), so that a
// local run has things to fly around for minutes before it reaches an edge. A field map is at most
// 256 tiles (10,240 units) a side: the radar's field rule draws that much at 20 units a pixel of
// the map's 512-pixel picture, and shows black beyond it.
struct SAMPLE_MAP
{
    int number;
    int16_t width, depth;
    float waterLevel;
    float startX, startZ; // where the test server's pilots start
    bool spread;          // buildings spread over the map
};
// The practice city 2001 is a city by its number: a pilot in its craft sets down there at once, so the
// pilots fly on fields numbered apart from the cities, the large one with the practice city's ground.
constexpr SAMPLE_MAP kSampleMaps[] = {{3002, 256, 256, 0.0f, 1000.0f, 1000.0f, true},
                                      {3004, 256, 192, 20.0f, 1000.0f, 1200.0f, true},
                                      {2001, 256, 256, 0.0f, 1000.0f, 1000.0f, false},
                                      {3001, 128, 128, 0.0f, 1000.0f, 1200.0f, false},
                                      {8001, 256, 256, 0.0f, 1000.0f, 1200.0f, false}};
// The groups of buildings lie this far apart, and none within this distance of the start's line.
constexpr float kGroupSpacing = 1600.0f;
constexpr float kClearOfStartLine = 1000.0f;
// The flight school's gates on the training map: the first lesson's five, in the air ahead of the
// start, and the runway's.
struct SAMPLE_GATE
{
    int32_t number;
    float x, y, z;
};
constexpr int kTrainingMap = 8001;
constexpr SAMPLE_GATE kTrainingGates[] = {{3107400, 4800.0f, 1450.0f, 5000.0f}, {3107400, 6700.0f, 1450.0f, 5970.0f},
                                          {3107400, 2900.0f, 1450.0f, 5970.0f}, {3107400, 4800.0f, 2470.0f, 5880.0f},
                                          {3107400, 4800.0f, 400.0f, 5880.0f},  {3107500, 4617.0f, 10.0f, 2550.0f}};
// Object number, kind of building, half its width and its height.
struct SAMPLE_BUILDING
{
    int32_t number;
    float halfWidth, height;
};
constexpr SAMPLE_BUILDING kSampleBuildings[] = {{3000100, 60.0f, 120.0f}, {3000200, 20.0f, 300.0f},
                                                {3000300, 40.0f, 40.0f}};
// The monster number the test server's monsters fly under.
constexpr int32_t kSampleMonster = 2010100;

float SampleHeight(float x, float z)
{
    return 70.0f * std::sin(x / 320.0f) * std::cos(z / 410.0f) + 25.0f * std::sin((x + z) / 150.0f) + 15.0f;
}

// The landing pad of the field maps: another box of the first building on the line the sample
// pilots fly from their start (towards the map's middle, where the craft faces), where the ground
// is highest between 400 and 900 ahead, so that its roof lies within landing reach below the
// start's height; the tiles under its roof are marked as a landing zone, so a pilot who flies on
// and holds the landing key sets down on it.
struct GROUND_POINT
{
    float x, z;
};

GROUND_POINT LandingPadOf(const SAMPLE_MAP& map)
{
    const float towardX = map.width * 20.0f + 50.0f - map.startX, towardZ = map.depth * 20.0f + 50.0f - map.startZ;
    const float length = std::hypot(towardX, towardZ);
    GROUND_POINT best{};
    float bestHeight = -1e9f;
    for (float ahead = 400.0f; ahead <= 900.0f; ahead += 50.0f)
    {
        const GROUND_POINT at{map.startX + towardX / length * ahead, map.startZ + towardZ / length * ahead};
        if (SampleHeight(at.x, at.z) > bestHeight) best = at, bestHeight = SampleHeight(at.x, at.z);
    }
    return best;
}

// Marks the tiles under the pad's roof (the first building's width) as a landing zone.
void MarkLandingZone(TERRAIN_DATA& terrain, int depth, GROUND_POINT pad)
{
    const float half = kSampleBuildings[0].halfWidth;
    for (int x = int((pad.x - half) / 40.0f); x <= int((pad.x + half) / 40.0f); ++x)
        for (int z = int((pad.z - half) / 40.0f); z <= int((pad.z + half) / 40.0f); ++z)
            terrain.Tiles[size_t(x) * size_t(depth) + size_t(z)].CraftValue16 = 1;
}

// A map object standing on the sample ground.
MAP_OBJECT_RECORD GroundObject(int32_t number, float x, float z)
{
    MAP_OBJECT_RECORD record = MakeMapObjectRecord(number, x, z);
    record.Position.y = SampleHeight(x, z);
    return record;
}

// Groups of one to three buildings on a grid over the map, each group and building placed by a
// fixed hash of its grid cell, none near the line from the start through the map's middle.
std::vector<MAP_OBJECT_RECORD> SpreadBuildings(const SAMPLE_MAP& map)
{
    const float width = map.width * 40.0f, depth = map.depth * 40.0f;
    const float lineX = width * 0.5f - map.startX, lineZ = depth * 0.5f - map.startZ;
    const float lineLength = std::hypot(lineX, lineZ);
    std::vector<MAP_OBJECT_RECORD> records;
    for (float gx = kGroupSpacing * 0.5f; gx < width; gx += kGroupSpacing)
        for (float gz = kGroupSpacing * 0.5f; gz < depth; gz += kGroupSpacing)
        {
            const float offLine = std::fabs((gx - map.startX) * lineZ - (gz - map.startZ) * lineX) / lineLength;
            if (offLine < kClearOfStartLine) continue;
            const uint32_t hash = static_cast<uint32_t>(gx * 7.0f + gz * 13.0f) * 2654435761u;
            const int count = 1 + static_cast<int>(hash % 3);
            for (int i = 0; i < count; ++i)
            {
                const float x = gx + static_cast<float>((hash >> (4 + 5 * i)) % 400) - 200.0f;
                const float z = gz + static_cast<float>((hash >> (6 + 5 * i)) % 400) - 200.0f;
                const int32_t number = i == 2 ? modelwriter::SAMPLE_BUILDING_MODEL
                                              : kSampleBuildings[(hash >> (3 * i)) % std::size(kSampleBuildings)].number;
                records.push_back(GroundObject(number, x, z));
            }
        }
    return records;
}

bool WriteSampleMaps(const fs::path& root, std::string& error)
{
    std::vector<MAP_LIST_RECORD> records;
    std::map<int, OBJECT_MODEL_ENTRY> modelLists;
    for (const SAMPLE_MAP& map : kSampleMaps)
    {
        records.push_back(MakeMapListRecord(map.number, map.width, map.depth, map.waterLevel));
        MAP_FILES files;
        files.MapNumber = files.TerrainArchive = files.TextureArchive = map.number;
        files.Width = map.width;
        files.Depth = map.depth;
        // The practice city's town stands on ground flattened for it.
        const auto height = [&](float x, float z)
        {
            const float natural = SampleHeight(x, z);
            return map.number == SAMPLE_FIELD_TOWN_MAP ? FieldTownGround(x, z, natural) : natural;
        };
        files.Terrain = MakeTerrainData(map.width, map.depth, height,
                                        [&](int x, int z) { return height(x * 40.0f, z * 40.0f) < map.waterLevel; });
        ComputeTerrainNormals(files.Terrain, map.width, map.depth);
        const float centreX = map.width * 20.0f, centreZ = map.depth * 20.0f;
        // The sample's modelled building stands beside the boxes.
        MAP_OBJECT_RECORD building = MakeMapObjectRecord(modelwriter::SAMPLE_BUILDING_MODEL, centreX, centreZ - 300.0f);
        building.Position.y = SampleHeight(centreX, centreZ - 300.0f);
        files.Terrain.Objects.push_back(building);
        modelLists[map.number].Objects.push_back(modelwriter::SAMPLE_BUILDING_MODEL);
        for (size_t i = 0; i < std::size(kSampleBuildings); ++i)
        {
            const float x = centreX + 300.0f * static_cast<float>(i) - 300.0f, z = centreZ + 200.0f;
            files.Terrain.Objects.push_back(GroundObject(kSampleBuildings[i].number, x, z));
            modelLists[map.number].Objects.push_back(kSampleBuildings[i].number);
        }
        if (map.spread)
            for (const MAP_OBJECT_RECORD& record : SpreadBuildings(map)) files.Terrain.Objects.push_back(record);
        if (map.number == SAMPLE_FIELD_TOWN_MAP)
            for (const MAP_OBJECT_RECORD& record : FieldTownObjects())
            {
                files.Terrain.Objects.push_back(record);
                modelLists[map.number].Objects.push_back(record.ObjectNum);
            }
        // The sample monster flies on the field maps.
        if (map.spread) modelLists[map.number].Monsters.push_back(kSampleMonster);
        if (map.number != kTrainingMap)
        {
            const GROUND_POINT at = LandingPadOf(map);
            MAP_OBJECT_RECORD pad = MakeMapObjectRecord(kSampleBuildings[0].number, at.x, at.z);
            pad.Position.y = SampleHeight(at.x, at.z);
            files.Terrain.Objects.push_back(pad);
            modelLists[map.number].Objects.push_back(pad.ObjectNum);
            MarkLandingZone(files.Terrain, map.depth, at);
        }
        if (map.number == kTrainingMap)
            for (const SAMPLE_GATE& gate : kTrainingGates)
            {
                // Event kind 100: the craft flying through it tells the tutorial.
                MAP_OBJECT_RECORD record = MakeMapObjectRecord(gate.number, gate.x, gate.z, 1, 100);
                record.Position.y = gate.y;
                files.Terrain.Objects.push_back(record);
                modelLists[map.number].Objects.push_back(gate.number);
            }
        files.WaterArchive = "water.tex";
        if (!WriteMapFiles((root / "Res-Map").string(), files, error)) return false;
    }
    // A gate is a flat frame the craft flies through.
    for (int32_t gate : {3107400, 3107500})
        if (!WriteBoxModel((root / "Res-Obj").string(), gate, BuildBoxModelText(-80.0f, 0.0f, -4.0f, 80.0f, 120.0f, 4.0f),
                           error))
            return false;
    for (const SAMPLE_BUILDING& building : kSampleBuildings)
        if (!WriteBoxModel((root / "Res-Obj").string(), building.number,
                           BuildBoxModelText(-building.halfWidth, 0.0f, -building.halfWidth, building.halfWidth,
                                             building.height, building.halfWidth),
                           error))
            return false;
    if (!WriteSampleCity(root, records, modelLists, error)) return false;
    return WriteObjectModelLists((root / "Res-Map" / "omd.tex").string(), modelLists, error) &&
           WriteFile(root / "Res-Map" / MAP_LIST_FILE_NAME, BuildMapList(records), error);
}

} // namespace

bool BuildSampleContent(const std::string& dir, std::string& error)
{
    const fs::path root(dir);
    std::error_code ec;
    for (const char* folder : kResourceFolders)
    {
        fs::create_directories(root / folder, ec);
        if (ec)
        {
            error = "cannot create " + (root / folder).string();
            return false;
        }
    }
    const fs::path tex = root / "Res-Tex";

    // The map list holds the maps of the cache's map records, each with its ground, water and
    // buildings.
    if (!WriteSampleMaps(root, error)) return false;
    // No camera or flight paths yet.
    if (!orvpack::WriteArchive((tex / "cinema.tex").string(), {}, {}, error)) return false;

    const COmiWriter omi = BuildSampleOmi();
    for (const char* name : {"omi.tex", "omi_o.tex"})
        if (!WriteFile(tex / name, omi.Bytes(), error)) return false;
    if (!WriteFile(tex / "stattable.tbl", BuildSampleStatTable(), error)) return false;
    if (!WriteFile(tex / "exptable.tbl", BuildSampleExperienceTable(), error)) return false;

    // The craft, the pilot and the building, under the numbers the client looks them up by.
    for (const modelwriter::SampleModel& sample : modelwriter::BuildSampleModels())
        if (!modelwriter::WriteModelArchive((root / "Res-Obj").string(), sample.number,
                                            modelwriter::WriteXFile(sample.model, modelwriter::XFormat::Text),
                                            sample.textures, error))
            return false;

    // The select screen's stage, turning under the pilots.
    for (const modelwriter::NamedModel& stage : modelwriter::BuildSelectStageModels())
        if (!modelwriter::WriteNamedModelArchive((root / "Res-Obj" / stage.fileName).string(),
                                                 modelwriter::WriteXFile(stage.model, modelwriter::XFormat::Text),
                                                 stage.textures, error))
            return false;
    // The city's sky, and the glow's blur.
    if (!modelwriter::WriteSkyFiles((root / "Res-Map").string(), 1, error) ||
        !modelwriter::WriteLensArchive((tex / "lens").string(), error))
        return false;
    if (!effectwriter::WriteBlurEffect((root / "Res-Eff" / "gb.obj").string(), error)) return false;

    // The select screen's and the interface's pictures, so that the windows show in local runs.
    if (!uiart::WriteInterfaceArchives(tex.string(), error)) return false;
    if (!uiart::WriteStartPictures(tex.string(), error)) return false;
    if (!uiart::WriteBigItemPictures(tex.string(), error)) return false;

    const CLIENT_SETTINGS& settings = GetClientSettings();
    if (!orvpack::WriteArchive((tex / "AFList.tex").string(), {{"AFList", Bytes(kBannedWords)}},
                               settings.keyAFList, error))
        return false;
    if (!WriteSampleHelpText(tex.string(), error)) return false;
    if (!effectwriter::WriteSampleEffects(dir, error)) return false;
    // The effect sounds under the numbers the client plays, and the music of the select screen
    // and the maps.
    if (!soundwriter::WriteSampleSounds((root / "Res-Snd").string(), error)) return false;
    // The music player's folder: the maps' tunes, as a player's own files.
    std::error_code copyError;
    std::filesystem::create_directories(root / "Music", copyError);
    for (const char* tune : {"BGM_1.mp3", "BGM_2.mp3"})
        if (!std::filesystem::copy_file(root / "Res-Snd" / tune, root / "Music" / tune,
                                        std::filesystem::copy_options::overwrite_existing, copyError))
        {
            error = "cannot copy " + std::string(tune) + " into Music: " + copyError.message();
            return false;
        }
    // The FAQ window's two files: a question and its answer per pair of lines.
    const std::string faqMain = "Q: How do I open the options?\r\nA: Press F9 while the pointer does not steer.\r\n"
                                "Q: How do I end the game?\r\nA: The game-end button of the options, then wait five seconds.\r\n";
    const std::string faqSub = "Q: Where is the warehouse?\r\nA: In the city, among the buildings of the bottom bar.\r\n";
    if (!WriteFile(root / "FAQ_MAIN.txt", Bytes(faqMain), error) || !WriteFile(root / "FAQ_SUB.txt", Bytes(faqSub), error))
        return false;
    // The quest archive's first entry holds the definitions every quest may use.
    return orvpack::WriteArchive((tex / "quest.tex").string(),
                                 {{"define", Bytes(kQuestDefinitions)}, {"q0001", Bytes(kFirstQuest)}, {"q0002", Bytes(kFirstMission)},
                                  {"q0003", Bytes(kCityQuest)}, {"q0004", Bytes(kEscortQuest)}},
                                 settings.keyQuest, error);
}

#include "samplecontent/SampleContent.h"

#include "core/Settings.h"
#include "effectwriter/SampleEffects.h"
#include "mapwriter/MapListWriter.h"
#include "modelwriter/SampleModels.h"
#include "omiwriter/OmiWriter.h"
#include "omiwriter/RuleTableWriter.h"
#include "orvpack/ArchiveWriter.h"
#include "uiartwriter/UiArt.h"

#include <filesystem>
#include <fstream>
#include <string_view>

namespace fs = std::filesystem;

namespace
{
constexpr const char* kResourceFolders[] = {"Res-Tex", "Res-Map", "Res-Obj", "Res-Eff", "Res-Snd"};

// One banned word per line, CR LF and LF both end a line.
constexpr std::string_view kBannedWords = "badword\r\n脏话\nspamlink\n";

constexpr std::string_view kQuestDefinitions = "# shared definitions\n"
                                               "$TRAINING_MAP = 2001;\n";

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

    // The map list holds the maps of the cache's map records.
    if (!WriteFile(
            root / "Res-Map" / MAP_LIST_FILE_NAME,
            BuildMapList({MakeMapListRecord(2001, 128, 128, 0.0f), MakeMapListRecord(2002, 256, 192, 20.0f)}),
            error))
        return false;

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

    // The select screen's and the interface's pictures, so that the windows show in local runs.
    if (!uiart::WriteInterfaceArchives(tex.string(), error)) return false;

    const CLIENT_SETTINGS& settings = GetClientSettings();
    if (!orvpack::WriteArchive((tex / "AFList.tex").string(), {{"AFList", Bytes(kBannedWords)}},
                               settings.keyAFList, error))
        return false;
    if (!effectwriter::WriteSampleEffects(dir, error)) return false;
    // The quest archive's first entry holds the definitions every quest may use.
    return orvpack::WriteArchive((tex / "quest.tex").string(),
                                 {{"define", Bytes(kQuestDefinitions)}, {"q0001", Bytes(kFirstQuest)}},
                                 settings.keyQuest, error);
}

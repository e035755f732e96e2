/*
 * Builds enciphered quest archives in a scratch content folder and checks what a quest manager
 * makes of them. Constructing the manager opens and compiles the archive, so each test writes its
 * file first, or leaves it out on purpose. The content folder and the quest user variables are
 * process-wide, and the fixture resets them around each test.
 */
#include "core/Settings.h"
#include "core/Sha256.h"
#include "data/QuestInfo.h"
#include "data/QuestManager.h"
#include "data/QuestScanner.h"
#include "data/QuestUserVariables.h"
#include "orvpack/ArchiveWriter.h"
#include "platform/ContentPath.h"
#include "platform/DebugOut.h"
#include "QuestNumbers.h"
#include "support/QuestScriptFixture.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
std::vector<uint8_t> bytesOf(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

// A content folder holding one quest archive built by the archive writer.
class QuestArchiveTest : public testing::Test
{
protected:
    // The content folder has to be set before a test constructs a manager, because the constructor
    // already looks for the archive there.
    void SetUp() override
    {
        SetQuestScriptEcho(false);
        g_QuestUserVariables.Clear();
        orv::SetContentDir(m_Scratch.path().string());
    }
    void TearDown() override
    {
        orv::SetContentDir("");
        g_QuestUserVariables.Clear();
    }

    // Must run before the manager is constructed. The relative path matches the name the loader
    // opens, and the path of the written file is kept so that a test can read it back.
    void WriteArchive(const std::vector<orvpack::ArchiveEntry>& entries, const std::string& key)
    {
        m_ArchivePath = m_Scratch.writeFile("Res-Tex/quest.tex", orvpack::BuildArchive(entries, key));
    }

    ScratchDir m_Scratch;
    std::string m_ArchivePath;
};

TEST_F(QuestArchiveTest, CompilesTheEncipheredArchiveAtStart)
{
    // Entry names order the compile; quest numbers order the map. The second quest entry is
    // larger than a cipher chunk, so the key restarts inside it.
    std::string bigQuest = orvtest::GeneratedQuestText(40) + "# " + std::string(70000, 'x') + "\r\n" +
                           orvtest::GeneratedQuestText(41);
    WriteArchive({{"0000", bytesOf(orvtest::QuestDefinitionsText())},
                  {"0001", bytesOf(orvtest::GeneratedQuestText(60))},
                  {"0002", bytesOf(bigQuest)},
                  {"0003", bytesOf(orvtest::GeneratedQuestText(5))}},
                 GetClientSettings().keyQuest);

    CQuestManager manager;
    EXPECT_EQ(QuestNumbers(manager.GetQuestListByInfluence(0xFF)), (std::vector<int32_t>{60, 40, 41, 5}));
    EXPECT_EQ(QuestNumbers(manager.GetQuestsByInfluence(0xFF)), (std::vector<int32_t>{5, 40, 41, 60}));
    // Quest 41 stands behind the 70000-character filler, so its fields come out right only if
    // deciphering stays in step after the key restart.
    const CQuestInfo* quest = manager.FindQuestInfo(41);
    ASSERT_NE(quest, nullptr);
    EXPECT_STREQ(quest->QUEST_NAME, "任务 41");
    EXPECT_STREQ(quest->QUEST_NPC_INFO.PRE_TALK, "欢迎, '飞行员'");
    EXPECT_EQ(quest->S_START_MAP_INDEX, 3001);
    EXPECT_EQ(quest->C_PAY_EXPERIENCE, 41000);
}

TEST_F(QuestArchiveTest, DefinitionsAloneYieldNoQuests)
{
    WriteArchive({{"0000", bytesOf(orvtest::QuestDefinitionsText())}}, GetClientSettings().keyQuest);
    CQuestManager manager;
    EXPECT_TRUE(manager.GetQuestsByInfluence(0xFF).empty());
}

TEST_F(QuestArchiveTest, MissingOrWronglyEncipheredArchiveLeavesNoDefinitions)
{
    {
        // The archive is opened under the loader's own name, "./Res-Tex/quest.tex".
        std::vector<std::string> lines;
        // The hook has to be in place before construction, since the open failure is reported from
        // the constructor. It refers to the local lines and is removed before they go out of
        // scope.
        orv::SetDebugLineHook([&](std::string_view line) { lines.emplace_back(line); });
        CQuestManager manager;
        orv::SetDebugLineHook({});
        EXPECT_TRUE(manager.GetQuestsByInfluence(0xFF).empty());
        EXPECT_EQ(lines, (std::vector<std::string>{"archive ./Res-Tex/quest.tex: cannot be opened"}));
    }
    // Here the file exists but its key differs from the client's, so quest 1 never reaches the
    // map.
    WriteArchive({{"0000", bytesOf(orvtest::QuestDefinitionsText())},
                  {"0001", bytesOf(orvtest::GeneratedQuestText(1))}},
                 "not the quest key");
    CQuestManager manager;
    EXPECT_EQ(manager.FindQuestInfo(1), nullptr);
}

TEST_F(QuestArchiveTest, DigestIsOfTheArchiveFile)
{
    WriteArchive({{"0000", bytesOf(orvtest::QuestDefinitionsText())}}, GetClientSettings().keyQuest);
    CQuestManager manager;
    uint8_t digest[32];
    int32_t size = 0;
    char name[64];
    // Construction alone gives no digest; it is there once ComputeQuestFileDigest has run.
    EXPECT_FALSE(manager.GetQuestFileDigest(digest, size, name));

    ComputeQuestFileDigest(manager);
    ASSERT_TRUE(manager.GetQuestFileDigest(digest, size, name));
    // The expected hash and size are those of the enciphered bytes on disk, not of the quest texts
    // inside. The reported name is the bare file name without its folder.
    const std::vector<uint8_t> file = ScratchDir::readFile(m_ArchivePath);
    uint8_t expected[32];
    Sha256(file.data(), file.size(), expected);
    EXPECT_EQ(std::memcmp(digest, expected, 32), 0);
    EXPECT_EQ(size, int32_t(file.size()));
    EXPECT_STREQ(name, "quest.tex");
}
} // namespace

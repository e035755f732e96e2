/*
 * Checks that the dumper writes the received item, character, login and game start records byte
 * for byte into the content directory, and that it does so for an administrator but not for an
 * ordinary pilot. The fixture points the content directory at a scratch folder and gives the
 * dumper its own character. A test sets own.Race, collects records, writes them and compares the
 * files found with the expected names. Different fill bytes show which record ended up in which
 * file.
 */
#include "data/InfoDumper.h"

#include "net/CharacterInfo.h"
#include "platform/ContentPath.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace
{

std::vector<uint8_t> FilledRecord(size_t size, uint8_t fill)
{
    return std::vector<uint8_t>(size, fill);
}

class InfoDumperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orv::SetContentDir(scratch.path().string());
        // The tests set own.Race after this call, so the dumper has to read the character through
        // the pointer when it needs it and not take a copy here.
        dumper.SetOwnCharacter(&own);
    }
    // The content directory outlives the fixture, so it is reset to keep later tests from
    // inheriting this scratch folder.
    void TearDown() override { orv::SetContentDir(""); }

    void Collect(int characters)
    {
        // Item records start over with every call, but character records pile up: calling
        // Collect(3) twice leaves six of them.
        dumper.ClearItemRecords();
        dumper.AddItemRecord(FilledRecord(104, 0xA1));
        dumper.AddItemRecord(FilledRecord(104, 0xA2));
        for (int i = 0; i < characters; ++i)
            dumper.AddCharacterRecord(FilledRecord(384, static_cast<uint8_t>(0xC0 + i)));
        dumper.SetLoginRecord(FilledRecord(360, 0x11));
        dumper.SetGameStartRecord(FilledRecord(128, 0x22));
    }

    void WriteAll()
    {
        dumper.WriteItemFiles();
        dumper.WriteCharacterFiles();
        dumper.WriteLoginFile();
        dumper.WriteGameStartFile();
    }

    std::set<std::string> Files() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(scratch.path()))
            if (entry.is_regular_file())
                names.insert(std::filesystem::relative(entry.path(), scratch.path()).string());
        return names;
    }

    // The dumper holds the address of own, so own is declared before it and is destroyed after it.
    ScratchDir scratch;
    CHARACTER_INFO own{};
    CInfoDumper dumper;
};

TEST_F(InfoDumperTest, OrdinaryPilotWritesNothing)
{
    own.Race = RACE_GAMEMASTER | RACE_LEADER;
    // The folder exists here, so a missing folder cannot be the reason that no item file appears.
    std::filesystem::create_directory(scratch.path() / "iteminfo");
    Collect(3);
    // The race is checked at different points: character records are collected for this pilot too
    // and held back when writing, while item records are not even kept.
    EXPECT_EQ(dumper.GetCharacterRecordCount(), 3);
    EXPECT_EQ(dumper.GetItemRecordCount(), 0);
    WriteAll();
    EXPECT_TRUE(Files().empty());
}

TEST_F(InfoDumperTest, AdministratorWritesEveryRecordAsItArrived)
{
    own.Race = RACE_OPERATION;
    std::filesystem::create_directory(scratch.path() / "iteminfo");
    Collect(3);
    WriteAll();
    // The login record goes to characterinfo.Inf without an index, beside the numbered files of
    // the character records.
    std::set<std::string> expected = {"iteminfo/iteminfo[0].Inf", "iteminfo/iteminfo[1].Inf",
                                      "characterinfo[0].Inf",     "characterinfo[1].Inf",
                                      "characterinfo[2].Inf",     "characterinfo.Inf",
                                      "gamestartinfo.Inf"};
    EXPECT_EQ(Files(), expected);
    EXPECT_EQ(ScratchDir::readFile(scratch.path() / "iteminfo/iteminfo[1].Inf"), FilledRecord(104, 0xA2));
    EXPECT_EQ(ScratchDir::readFile(scratch.path() / "characterinfo[2].Inf"), FilledRecord(384, 0xC2));
    EXPECT_EQ(ScratchDir::readFile(scratch.path() / "characterinfo.Inf"), FilledRecord(360, 0x11));
    EXPECT_EQ(ScratchDir::readFile(scratch.path() / "gamestartinfo.Inf"), FilledRecord(128, 0x22));
}

TEST_F(InfoDumperTest, NoItemFolderSkipsOnlyTheItemFiles)
{
    own.Race = RACE_OPERATION;
    Collect(1);
    WriteAll();
    std::set<std::string> expected = {"characterinfo[0].Inf", "characterinfo.Inf", "gamestartinfo.Inf"};
    EXPECT_EQ(Files(), expected);
}

TEST_F(InfoDumperTest, SecondDumpNumbersFromZeroAndReplacesTheFirst)
{
    own.Race = RACE_OPERATION;
    Collect(3);
    WriteAll();
    Collect(3); // a second visit to the character selection: six records
    // Replaces the 0x11 record that Collect has just set, so the file shows that the latest login
    // record wins.
    dumper.SetLoginRecord(FilledRecord(360, 0x33));
    EXPECT_EQ(dumper.GetCharacterRecordCount(), 6);
    WriteAll();
    std::set<std::string> expected = {"characterinfo[0].Inf", "characterinfo[1].Inf", "characterinfo[2].Inf",
                                      "characterinfo[3].Inf", "characterinfo[4].Inf", "characterinfo[5].Inf",
                                      "characterinfo.Inf",    "gamestartinfo.Inf"};
    EXPECT_EQ(Files(), expected);
    // Index 5 is the third record of the second round, 3 + 2, and so carries the fill 0xC0 + 2.
    EXPECT_EQ(ScratchDir::readFile(scratch.path() / "characterinfo[5].Inf"), FilledRecord(384, 0xC2));
    EXPECT_EQ(ScratchDir::readFile(scratch.path() / "characterinfo.Inf"), FilledRecord(360, 0x33));
}

TEST_F(InfoDumperTest, ShortRecordsAreDropped)
{
    own.Race = RACE_OPERATION;
    // The three lengths are each one byte below the full sizes 104, 384 and 360.
    dumper.AddItemRecord(FilledRecord(103, 1));
    dumper.AddCharacterRecord(FilledRecord(383, 1));
    dumper.SetLoginRecord(FilledRecord(359, 1));
    EXPECT_EQ(dumper.GetItemRecordCount(), 0);
    EXPECT_EQ(dumper.GetCharacterRecordCount(), 0);
    // No login record was accepted before, so the file holds the initial 360 zero bytes.
    dumper.WriteLoginFile();
    EXPECT_EQ(ScratchDir::readFile(scratch.path() / "characterinfo.Inf"), FilledRecord(360, 0))
        << "earlier record kept";
}

} // namespace

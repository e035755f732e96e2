// The key=value store of "setupinfo.ver" and the joystick key files: how lines read, exact keys,
// duplicates, the written form, and a save that stops half way.
#include "ui/SettingsFile.h"

#include "core/FileReplace.h"
#include "platform/ContentPath.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
using Pairs = std::vector<std::pair<std::string, std::string>>;

// Copies the entries in stored order, so a comparison also catches a wrong order or a lost
// duplicate.
Pairs EntriesOf(const CSettingsFile& store)
{
    Pairs pairs;
    for (const auto& entry : store.GetEntries()) pairs.emplace_back(entry->szKey, entry->szValue);
    return pairs;
}

std::string TextOf(const std::vector<uint8_t>& bytes)
{
    return {bytes.begin(), bytes.end()};
}

// Gives each test its own scratch folder as the content folder, so stores can load and save by
// plain file name. The content folder and the replace hook are global to the process, so both are
// put back after each test.
class SettingsFileOnDisk : public testing::Test
{
protected:
    void SetUp() override { orv::SetContentDir(dir.path().string()); }
    void TearDown() override
    {
        // TearDown runs even when an ASSERT has left the test early, so a hook that stops saves
        // cannot reach the next test.
        orv::SetFileReplaceHook({});
        orv::SetContentDir("");
    }
    std::string Read(const char* name) const { return TextOf(ScratchDir::readFile(dir.path() / name)); }
    ScratchDir dir;
};
} // namespace

TEST(SettingsFile, ReadsLinesAsTheFileFormatHasThem)
{
    // The first 511 bytes hold no = and are skipped as a line. The 600 - 511 = 89 letters left
    // over, together with "=v", then read as a line of their own.
    const std::string longKey(600, 'k');
    struct Case
    {
        const char* name;
        std::string bytes;
        Pairs entries;
    };
    const Case cases[] = {
        {"empty file", "", {}},
        {"CR LF line", "juse=1\r\n", {{"juse", "1"}}},
        {"last line without a line feed is ignored", "a=1\nb=2", {{"a", "1"}}},
        {"tabs vanish, blanks stay", "\tkey = value\n", {{"key ", " value"}}},
        {"only the first = splits", "k=a=b\n", {{"k", "a=b"}}},
        {"empty key and empty value", "=v\nk=\n", {{"", "v"}, {"k", ""}}},
        {"a line without = is skipped", "free text\n\nk=v\n", {{"k", "v"}}},
        {"text after a CR is invisible", "k=v\rjunk=x\n", {{"k", "v"}}},
        {"a number sign is part of the key", "#k=v\n", {{"#k", "v"}}},
        {"duplicates are kept in order", "k=1\nk=2\n", {{"k", "1"}, {"k", "2"}}},
        // 511 bytes are one line; the rest of the long line is read as the next one.
        {"a long line is cut at 511 bytes", longKey + "=v\n", {{std::string(89, 'k'), "v"}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new store for each case, because loading adds to what a store already holds.
        CSettingsFile store;
        store.LoadBytes(c.bytes);
        EXPECT_EQ(EntriesOf(store), c.entries);
    }
}

TEST(SettingsFile, KeysMatchExactlyAndTheFirstOfTwoWins)
{
    CSettingsFile store;
    // "interh" is the start of "interhide", and "Name" differs from "name" only in case. A lookup
    // by prefix or without regard to case would return the wrong entry here.
    store.LoadBytes("interh=1.00\r\ninterhide=1\r\nName=a\r\nname=b\r\nname=c\r\n");
    // The preset text shows that a failed lookup leaves the caller's buffer as it was.
    char value[SETTINGS_TEXT_SIZE] = "untouched";
    EXPECT_EQ(store.GetValue("inter", value), 0) << "a key is not found by its start";
    EXPECT_STREQ(value, "untouched");
    EXPECT_EQ(store.GetValue("interhide", value), 1);
    EXPECT_STREQ(value, "1");
    EXPECT_EQ(store.GetValue("name", value), 1);
    EXPECT_STREQ(value, "b") << "case counts; the first of two";
    EXPECT_EQ(store.GetValue("", value), 0);

    // SetValue changes the first entry with exactly this key and leaves the later duplicate "c"
    // alone. With no such key it appends, as "added" shows. AddValue appends even when the key
    // exists.
    store.SetValue("name", "x");
    store.SetValue("added", "y");
    store.AddValue("Name", "z");
    EXPECT_EQ(EntriesOf(store), (Pairs{{"interh", "1.00"},
                                       {"interhide", "1"},
                                       {"Name", "a"},
                                       {"name", "x"},
                                       {"name", "c"},
                                       {"added", "y"},
                                       {"Name", "z"}}));
}

TEST_F(SettingsFileOnDisk, SavesWhatLoadsBackAndLoadingAppends)
{
    CSettingsFile store;
    EXPECT_EQ(store.Load("setupinfo.ver"), 0) << "missing file";
    EXPECT_TRUE(store.GetEntries().empty());

    // Two of these lines do not survive: "x" has no = and "tail" has no line feed. Saving writes
    // only the entries held, with CR LF ends, so the LF lines of the input come back changed.
    dir.writeFile("setupinfo.ver", {'a', '=', '1', '\n', 'x', '\n', 'b', '=', '\n', 't', 'a', 'i', 'l'});
    ASSERT_EQ(store.Load("setupinfo.ver"), 1);
    store.SetValue("c", "3");
    ASSERT_TRUE(store.Save("setupinfo.ver"));
    EXPECT_EQ(Read("setupinfo.ver"), "a=1\r\nb=\r\nc=3\r\n");

    store.Clear();
    // Load does not clear the store first. Two loads after Clear give the three entries twice, so
    // a caller who wants only the file's contents must call Clear before loading.
    ASSERT_EQ(store.Load("setupinfo.ver"), 1);
    ASSERT_EQ(store.Load("setupinfo.ver"), 1);
    EXPECT_EQ(EntriesOf(store), (Pairs{{"a", "1"}, {"b", ""}, {"c", "3"}, {"a", "1"}, {"b", ""}, {"c", "3"}}));
}

TEST_F(SettingsFileOnDisk, ASaveStoppedAfterTheTemporaryFileLeavesTheOldFileWhole)
{
    dir.writeFile("joystick.joy", {'b', 't', 'n', '1', '=', '1', '8', ',', '\r', '\n'});
    CSettingsFile store;
    store.AddValue("btn1", "19,");
    store.AddValue("btn2", "20,");
    // The hook is asked before the old file is replaced; answering false stops the save there.
    // Save must report the failure, and the old line must still be readable.
    orv::SetFileReplaceHook([](const std::string&) { return false; });
    EXPECT_FALSE(store.Save("joystick.joy"));
    EXPECT_EQ(Read("joystick.joy"), "btn1=18,\r\n");

    // An empty hook lets saves through again. The same store then writes both entries, so the
    // failed save has cost it nothing.
    orv::SetFileReplaceHook({});
    EXPECT_TRUE(store.Save("joystick.joy"));
    EXPECT_EQ(Read("joystick.joy"), "btn1=19,\r\nbtn2=20,\r\n");
}

TEST_F(SettingsFileOnDisk, NamesThatLeaveTheFolderAreRefused)
{
    CSettingsFile store;
    store.AddValue("k", "v");
    // A parent path, a subfolder, the parent itself, an empty name and an absolute path: only a
    // plain file name within the content folder is accepted, for saving and loading alike.
    for (const char* name : {"../escape.joy", "sub/x.joy", "..", "", "/tmp/x.joy"})
    {
        SCOPED_TRACE(name);
        EXPECT_FALSE(store.Save(name));
        EXPECT_EQ(store.Load(name), 0);
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "escape.joy"));
}

// The settings files: "setupinfo.ver" written with its defaults and completed key by key,
// "option.sys" loaded whole and within its ranges or replaced by the defaults, both written so
// that a write stopped half way leaves the old file whole, and the character's "%u.env".
#include "InterfaceFakesFixture.h"

#include <cstring>
#include <filesystem>
#include <optional>

namespace
{
// The exact text written when there is no "setupinfo.ver". Key order, CRLF line ends, two decimals
// and the empty jselect value all count, because the tests compare whole strings and cut or
// replace entries by searching for them here.
constexpr const char* kDefaultSetupInfo =
    "operator=1\r\nspeaker=1\r\nmantoman=1\r\npartywar=1\r\nguildwar=1\r\nwhisper=1\r\ninparty=1\r\n"
    "inguild=1\r\nexchange=1\r\ninterpos=0\r\ninterx=0.00\r\nintery=0.00\r\ninterw=0.00\r\ninterh=0.00\r\n"
    "chatw=0.00\r\nchath=0.00\r\ngamew=1024.00\r\ngameh=768.00\r\ninterhide=0\r\nshide=0\r\nehide=0\r\n"
    "mouselock=0\r\nfilter=1\r\njuse=1\r\njselect=\r\njfeed=1\r\njsense=2\r\njkey=joystick.joy\r\n";

// Gives the raw memory of the structure, so one comparison covers every field. The length is
// passed along because the bytes hold zeros, at which a plain C string would end.
std::string OptionBytes(const SYSTEM_OPTION& option)
{
    return {reinterpret_cast<const char*>(&option), sizeof(option)};
}

// Some int32_t slots carry the bits of a float, not a rounded number. Copying the bits turns
// 0x44800000 into 1024.0f, where a cast would give 1149239296.
float SlotFloat(int32_t slot)
{
    float value;
    std::memcpy(&value, &slot, sizeof(value));
    return value;
}
} // namespace

TEST_F(InterfaceTest, WithoutFilesTheDefaultsAreWrittenByteForByte)
{
    // Set before loading, because the defaults depend on the graphics class: class 1 gives the 4,
    // 7, 4 checked below.
    app.SetGraphicsClass(1);
    // The result is 0 when "option.sys" had to be replaced by the defaults and 1 when it was
    // loaded.
    EXPECT_EQ(ui->LoadSettings(), 0);
    EXPECT_EQ(Read("setupinfo.ver"), kDefaultSetupInfo);

    SYSTEM_OPTION expected{};
    CInterface::SetDefaultOptions(&expected, 1);
    EXPECT_EQ(Read("option.sys"), OptionBytes(expected));
    EXPECT_EQ(OptionBytes(system), OptionBytes(expected));
    EXPECT_EQ(system.nViewDistance, 4);
    EXPECT_EQ(system.nDetailLevel, 7);
    EXPECT_EQ(system.nUnitDetailRange, 4);
    EXPECT_EQ(system.nEffectVolume, -2000);
    EXPECT_EQ(system.nMusicLevel, 8);

    EXPECT_EQ(SlotFloat(options[17]), 1024.0f);
    EXPECT_EQ(options[12], 1);
    EXPECT_STREQ(joystick.szKeyFileName, "joystick.joy");
}

TEST_F(InterfaceTest, GraphicsClassesGiveTheirPresets)
{
    struct Case
    {
        int graphicsClass;
        int32_t view, detail, unitDetail;
    };
    // Class 5 has no preset, so the 3s stored beforehand survive. Class 0 must really write its
    // zeros over them.
    const Case cases[] = {{0, 0, 0, 0}, {1, 4, 7, 4}, {2, 9, 9, 9}, {5, 3, 3, 3}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.graphicsClass);
        SYSTEM_OPTION option{};
        option.nViewDistance = option.nDetailLevel = option.nUnitDetailRange = 3; // kept by other classes
        CInterface::SetDefaultOptions(&option, c.graphicsClass);
        EXPECT_EQ(option.nViewDistance, c.view);
        EXPECT_EQ(option.nDetailLevel, c.detail);
        EXPECT_EQ(option.nUnitDetailRange, c.unitDetail);
    }
}

TEST_F(InterfaceTest, AnOptionFileOfTheWrongSizeGivesTheDefaults)
{
    // Empty, 139 and 141 bytes: a file that is too long is refused like a short one, not read up
    // to the size needed.
    for (size_t size : {size_t{0}, size_t{139}, size_t{141}})
    {
        SCOPED_TRACE(size);
        // Were such a file accepted, the effect volume would be 0x05050505, clamped to 0, and not
        // the default -2000 checked below.
        Write("option.sys", std::string(size, '\x05'));
        // Emptied on each pass, or the defaults left by the previous one would satisfy the check.
        system = {};
        EXPECT_EQ(ui->LoadSettings(), 0);
        EXPECT_EQ(system.nEffectVolume, -2000);
        EXPECT_EQ(Read("option.sys").size(), sizeof(SYSTEM_OPTION));
    }
}

TEST_F(InterfaceTest, OnlyTheTwoVolumesAreClampedAndTheRestIsKeptAsRead)
{
    SYSTEM_OPTION stored{};
    CInterface::SetDefaultOptions(&stored, 2);
    stored.nBrightness = 9;
    stored.nViewDistance = -3;
    stored.nDetailLevel = 40;
    stored.word12 = 12345;
    stored.nShadow = 10;
    stored.nHideObjectKind10 = 7;
    stored.nGlowLevel = -1;
    stored.nBlurLevel = 99;
    stored.nViewMode = 3;
    // Both volumes start above their ranges, which are -10000 to 0 for effects and 0 to 100 for
    // music. So 100 becomes 0 and 101 becomes 100.
    stored.nEffectVolume = 100;
    stored.nMusicLevel = 101;
    stored.nChatFilters[4] = -2;
    stored.nMirrorMouseX = 1;
    stored.nMirrorMouseY = 5;
    stored.nAutoLevel = 2;
    Write("option.sys", OptionBytes(stored));
    EXPECT_EQ(ui->LoadSettings(), 1);

    EXPECT_EQ(system.nEffectVolume, 0);
    EXPECT_EQ(system.nMusicLevel, 100);
    EXPECT_EQ(system.nMirrorMouseX, 0) << "never mirrored at the start";
    // The expected result is the stored record with just three fields changed. Comparing bytes
    // then catches a change to any other field, even one not named here.
    SYSTEM_OPTION kept = stored;
    kept.nEffectVolume = 0;
    kept.nMusicLevel = 100;
    kept.nMirrorMouseX = 0;
    EXPECT_EQ(OptionBytes(system), OptionBytes(kept)) << "every other field as read";

    // Now below the ranges: -20000 becomes -10000 and -1 becomes 0. The file keeps the values out
    // of range, since they are corrected in memory only.
    stored.nEffectVolume = -20000;
    stored.nMusicLevel = -1;
    Write("option.sys", OptionBytes(stored));
    ui->LoadSettings();
    EXPECT_EQ(system.nEffectVolume, -10000);
    EXPECT_EQ(system.nMusicLevel, 0);
    EXPECT_EQ(Read("option.sys"), OptionBytes(stored)) << "loading does not write the file";
}

TEST_F(InterfaceTest, AMissingKeyIsAddedWithItsDefaultAndSavedOnce)
{
    std::string text = kDefaultSetupInfo;
    // Cut from the middle, so that finding the key at the end afterwards shows it was appended and
    // the other lines were not reordered.
    text.erase(text.find("chatw=0.00\r\n"), std::strlen("chatw=0.00\r\n"));
    text.replace(text.find("gamew=1024.00"), std::strlen("gamew=1024.00"), "gamew=800.50");
    Write("setupinfo.ver", text);
    int saves = 0;
    // The hook is asked before a file is replaced. Returning true lets the replacement go ahead,
    // so here it only counts.
    orv::SetFileReplaceHook(
        [&](const std::string& path)
        {
            saves += path.find("setupinfo.ver") != std::string::npos ? 1 : 0;
            return true;
        });
    // Keys still in memory from an earlier load could otherwise hide the gap in the file.
    ui->GetSetupInfo()->Clear();
    ui->GetSetupInfo()->Load("setupinfo.ver");
    // This call adds the missing key and saves. Load alone just reads, as the switch test below
    // shows with its one-key file.
    ui->LoadGameOptions(options.data());

    EXPECT_EQ(saves, 1);
    EXPECT_EQ(Read("setupinfo.ver"), text + "chatw=0.00\r\n");
    EXPECT_EQ(SlotFloat(options[17]), 800.5f) << "the other values stay";
    EXPECT_EQ(SlotFloat(options[21]), 0.0f);
}

TEST_F(InterfaceTest, SpeakerAndOperatorSwitchesTakeOnlyZeroOrOne)
{
    Write("setupinfo.ver", "speaker=5\r\n");
    ui->GetSetupInfo()->Load("setupinfo.ver");
    // Reading does not check the range, so 5 comes back as stored. Only the setter turns away
    // values other than 0 and 1.
    EXPECT_EQ(ui->GetSpeakerOption(), 5);
    ui->SetSpeakerOption(5);
    EXPECT_EQ(ui->GetSpeakerOption(), 5);
    ui->SetSpeakerOption(0);
    EXPECT_EQ(ui->GetSpeakerOption(), 0);

    // A key that is absent reads as 0, although its default is operator=1, because LoadGameOptions
    // has not filled in the defaults.
    EXPECT_EQ(ui->GetOperatorOption(), 0) << "missing";
    ui->SetOperatorOption(2);
    EXPECT_EQ(ui->GetOperatorOption(), 0);
    ui->SetOperatorOption(1);
    EXPECT_EQ(ui->GetOperatorOption(), 1);
    EXPECT_EQ(Read("setupinfo.ver"), "speaker=5\r\n") << "set in memory, not saved";
}

TEST_F(InterfaceTest, AnOptionSaveStoppedHalfWayLeavesBothOldFilesWhole)
{
    ASSERT_EQ(ui->LoadSettings(), 0);
    const std::string oldOptions = Read("option.sys");
    const std::string oldSetup = Read("setupinfo.ver");
    // One change for each file: the music level belongs to "option.sys" and slot 0 is written as
    // mantoman in "setupinfo.ver".
    system.nMusicLevel = 55;
    options[0] = 0;
    // Returning false stops the save at the moment the new file would take the old one's place.
    orv::SetFileReplaceHook([](const std::string&) { return false; });
    EXPECT_EQ(ui->SaveOptionFile(), 0);
    EXPECT_EQ(Read("option.sys"), oldOptions);
    EXPECT_EQ(Read("setupinfo.ver"), oldSetup);

    // An empty function removes the hook. The changes are still in memory, so the same save now
    // goes through.
    orv::SetFileReplaceHook({});
    EXPECT_EQ(ui->SaveOptionFile(), 1);
    EXPECT_EQ(Read("option.sys"), OptionBytes(system));
    EXPECT_NE(Read("setupinfo.ver").find("mantoman=0\r\n"), std::string::npos);
}

// The client reads the file and never writes it: what it found, or nothing, stays on disk.
TEST_F(InterfaceTest, TheCharacterFileKeepsItsFirstWordOnlyWhenItIsFourBytes)
{
    // The character's number names the file: 4242 gives "4242.env".
    gear.Pilot().Record().CharacterUniqueNumber = 4242;
    struct Case
    {
        const char* name;
        std::optional<std::string> bytes;
        int result;
        int32_t helpWindow;
    };
    // The lengths are given explicitly because the bytes contain zeros. The first word is
    // little-endian, so 07 00 00 00 reads as 7.
    const Case cases[] = {
        {"four bytes", std::string("\x07\x00\x00\x00", 4), 1, 7},
        {"three bytes", std::string("\x07\x00\x00", 3), 0, 1},
        {"five bytes", std::string("\x07\x00\x00\x00\x00", 5), 0, 1},
        {"missing", std::nullopt, 0, 1},
    };
    const std::filesystem::path file = dir.path() / "4242.env";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(file);
        if (c.bytes) Write("4242.env", *c.bytes);
        // Marks that show what the load touched: success sets only the help window and leaves 77,
        // while failure clears the slot and sets the help window to 1.
        env.nQuickSlotItems[2][9] = 77;
        env.bHelpWindow = 0;
        EXPECT_EQ(ui->LoadQuickSlots(2), c.result);
        EXPECT_EQ(env.bHelpWindow, c.helpWindow);
        EXPECT_EQ(env.nQuickSlotItems[2][9], c.result ? 77 : 0);
        EXPECT_EQ(std::filesystem::exists(file), c.bytes.has_value());
        if (c.bytes)
        {
            EXPECT_EQ(Read("4242.env"), *c.bytes);
        }
    }
    gear.Pilot().Record().CharacterUniqueNumber = 0;
    EXPECT_EQ(ui->LoadQuickSlots(2), 0) << "no character yet";
}

// The joystick's key file: how its lines become bindings, the file written when it is missing,
// the configuration in "setupinfo.ver", and the setup's apply with a typed file name.
#include "InterfaceFakesFixture.h"

#include "ui/SettingsFile.h"

#include <string>
#include <vector>

namespace
{
// The tests drive the joystick's settings in both directions: text parsed into bindings, and
// bindings or defaults written back to files in the scratch folder. Bindings are indexed by input
// number, with button N at 15 + N, and an action of -1 means none. Parsing fills an array the test
// owns, while loading and applying change the interface's own records, read through
// GetShortcutRecord. This helper copies a binding's five actions into a vector so that they
// compare and print as a whole.
std::vector<int32_t> Actions(const JOYSTICK_BINDING& binding)
{
    return {binding.nActions, binding.nActions + JOYSTICK_ACTIONS_PER_INPUT};
}
} // namespace

TEST_F(InterfaceTest, KeyFileLinesBecomeBindings)
{
    CSettingsFile store;
    store.LoadBytes("btn1=18,19,\r\n"
                    "BTN2=1,2,3,4,5,6,\r\n"
                    "up=,7,x,\r\n"
                    "throttle=3,\r\n"
                    "btn3=3,4,\r\n"
                    "left=\r\n"
                    "btn3=5,\r\n");
    // The array is left uninitialised, so the checks for -1 on inputs missing from the text show
    // that the parser fills those entries too.
    JOYSTICK_BINDING bindings[JOYSTICK_BINDING_COUNT];
    CInterface::ParseJoystickKeys(store, bindings);
    EXPECT_EQ(bindings[16].nInput, 16);
    EXPECT_EQ(Actions(bindings[16]), (std::vector<int32_t>{18, 19, -1, -1, -1})) << "keys 1 and 2";
    EXPECT_EQ(Actions(bindings[17]), (std::vector<int32_t>{1, 2, 3, 4, 5})) << "names ignore case; five kept";
    // The empty first field keeps its place as -1, so 7 stays the second action and does not move
    // up.
    EXPECT_EQ(Actions(bindings[14]), (std::vector<int32_t>{-1, 7, 0, -1, -1})) << "empty is none, text is 0";
    EXPECT_EQ(Actions(bindings[18]), (std::vector<int32_t>{5, -1, -1, -1, -1})) << "the later line wins whole";
    // An input named without actions still gets its own number, which sets it apart from one the
    // file does not name, whose nInput is -1.
    EXPECT_EQ(bindings[12].nInput, 12) << "named with no action";
    EXPECT_EQ(Actions(bindings[12]), (std::vector<int32_t>{-1, -1, -1, -1, -1}));
    EXPECT_EQ(bindings[0].nInput, -1) << "not in the file";
    EXPECT_EQ(bindings[36].nInput, -1);
}

TEST_F(InterfaceTest, AMissingKeyFileIsWrittenWithTheDefaultBindings)
{
    ui->LoadJoystickKeys("joystick.joy");
    const std::string text = Read("joystick.joy");
    // Searching backwards from position 0 can match just the start of the text, so this checks how
    // the file begins. Inputs without an action are written as a name and an equals sign.
    EXPECT_EQ(text.rfind("x(-)=\r\nx(+)=\r\n", 0), 0u);
    // The line ends on both sides make each match a whole line, so btn1 can't be satisfied by part
    // of a longer one.
    for (const char* line : {"\r\nry(-)=0,\r\n", "\r\nrx(+)=3,\r\n", "\r\nup=4,\r\n", "\r\nright=7,\r\n",
                             "\r\nbtn1=18,\r\n", "\r\nbtn4=21,\r\n", "\r\nbtn8=15,\r\n", "\r\nbtn12=10,\r\n",
                             "\r\nbtn20=\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    EXPECT_EQ(Actions(*ui->GetShortcutRecord(27)), (std::vector<int32_t>{10, -1, -1, -1, -1}));
    EXPECT_EQ(ui->GetShortcutRecord(40), nullptr);

    // Loaded back, the same bindings.
    CInterface other;
    // A second interface starts without the first one's records, so equal bindings must have come
    // through the file.
    other.LoadJoystickKeys("joystick.joy");
    for (int input = 0; input < JOYSTICK_BINDING_COUNT; ++input)
        EXPECT_EQ(Actions(*other.GetShortcutRecord(input)), Actions(*ui->GetShortcutRecord(input))) << input;
}

TEST_F(InterfaceTest, AKeyFileNameThatLeavesTheFolderIsNeitherReadNorWritten)
{
    Write("setupinfo.ver", "jkey=../escape.joy\r\n");
    ui->GetSetupInfo()->Load("setupinfo.ver");
    ui->LoadJoystickOptions(&joystick);
    // The name is still stored as it was read; it is refused later, when the key file is to be
    // loaded.
    EXPECT_STREQ(joystick.szKeyFileName, "../escape.joy");
    ui->LoadJoystickKeys(joystick.szKeyFileName);
    EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "escape.joy"));
    EXPECT_EQ(Actions(*ui->GetShortcutRecord(16)), (std::vector<int32_t>{18, -1, -1, -1, -1}))
        << "the default bindings stand in";

    JOYSTICK_BINDING bindings[JOYSTICK_BINDING_COUNT];
    CInterface::SetDefaultJoystickBindings(bindings);
    JOYSTICK_OPTION typed = joystick;
    typed.bJoystickEnabled = 0;
    // A name with a subfolder is refused as well, and the whole apply with it: the enabled flag
    // stays 1 although the typed options carry 0.
    ui->SetJoystickOption("sub/x.joy", &typed, bindings);
    EXPECT_EQ(joystick.bJoystickEnabled, 1) << "nothing applied";
}

TEST_F(InterfaceTest, MissingJoystickKeysAreWrittenWithTheirDefaults)
{
    Write("setupinfo.ver", "juse=7\r\njsense=5\r\njkey=mine.joy\r\n");
    ui->GetSetupInfo()->Load("setupinfo.ver");
    ui->LoadJoystickOptions(&joystick);
    EXPECT_EQ(joystick.bJoystickEnabled, 1);
    EXPECT_EQ(joystick.nOptionWord, 5);
    EXPECT_STREQ(joystick.szKeyFileName, "mine.joy");
    // The value 7 is read as enabled, 1, but its line is not rewritten. The two missing keys are
    // appended after the existing lines.
    EXPECT_EQ(Read("setupinfo.ver"), "juse=7\r\njsense=5\r\njkey=mine.joy\r\njselect=\r\njfeed=1\r\n");
}

TEST_F(InterfaceTest, ApplyingTheSetupSavesTheKeyFileAndTheConfiguration)
{
    JOYSTICK_BINDING bindings[JOYSTICK_BINDING_COUNT];
    CInterface::SetDefaultJoystickBindings(bindings);
    // Gives button 1 a second action beside its default 18, so the saved line and the live record
    // can be told from the defaults.
    bindings[16].nActions[1] = 30;
    JOYSTICK_OPTION applied = joystick;
    applied.bJoystickEnabled = 0;
    ui->SetJoystickOption("pad.joy", &applied, bindings);
    // Apply takes a copy of the options with the flag cleared, and the change must reach the live
    // record as well as the two files.
    EXPECT_EQ(joystick.bJoystickEnabled, 0);
    EXPECT_NE(Read("pad.joy").find("\r\nbtn1=18,30,\r\n"), std::string::npos);
    EXPECT_EQ(Actions(*ui->GetShortcutRecord(16)), (std::vector<int32_t>{18, 30, -1, -1, -1}));
    EXPECT_NE(Read("setupinfo.ver").find("juse=0\r\n"), std::string::npos);
}

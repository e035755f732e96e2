// The sound manager on the silent backend: a sound archive and music files in a content folder,
// the plays watched through the platform's play hook, the music decoded by a fake decoder.
#include "engine/SoundManager.h"

#include "data/OptionRecords.h"
#include "engine/Mp3Player.h"
#include "engine/SoundBufferSet.h"
#include "orvpack/ArchiveWriter.h"
#include "platform/Clock.h"
#include "platform/ContentPath.h"
#include "platform/MessageBox.h"

#include "support/FakeViewSource.h"
#include "support/FakeWindows.h"
#include "support/InfoCacheFixture.h"
#include "support/SoundFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace
{
// At 1000 samples a second, one channel and 8 bits, a byte is a millisecond, so the size given is
// also the length: Mono(100) lasts a tenth of a second.
std::vector<uint8_t> Mono(size_t bytes = 1000)
{
    return MakeWaveFile(1, 1000, 8, std::vector<uint8_t>(bytes, 1)); // 1000 bytes: one second
}

// Gives each test a fresh manager that has run Init() against a scratch content folder. Sounds are
// observed through the play hook in plays, opened music files through the fake decoder, and
// message boxes in boxes. The hooks and the option pointer refer to members of the fixture, so
// TearDown() has to detach them before those members go.
class SoundManager : public testing::Test
{
protected:
    void SetUp() override
    {
        // With the clock frozen, playing time passes only through AdvanceClock(), so checks such
        // as IsPlaying() and the music position don't depend on how fast the test runs.
        orv::FreezeClock(true);
        orv::SetContentDir(dir.path().string());
        // Entry names are the sound numbers padded to eight digits. Two entries are special: 500
        // is stereo, and 20 is a WAV with a LIST chunk but no samples. Number 11 is left out on
        // purpose, as the missing sound.
        dir.writeFile(
            "Res-Snd/sound.dat",
            orvpack::BuildArchive({{"00000010", Mono()},
                                   {"00000091", Mono()},
                                   {"00000097", Mono()},
                                   {"00000361", Mono()},
                                   {"00000362", Mono()},
                                   {"00000363", Mono()},
                                   {"00000364", Mono()},
                                   {"00000500", MakeWaveFile(2, 1000, 8, std::vector<uint8_t>(2000, 1))},
                                   {"00000020", MakeWaveFile(1, 1000, 8, {{"LIST", {1, 2}}})}}));
        // One zero byte is enough for each file because the decoder is fake. BGM_404 and
        // op_missing must stay absent, since tests use them as missing files.
        for (const char* file : {"BGM_SELECT.mp3", "BGM_9.mp3", "BGM_3002.mp3", "op_a.mp3"})
            dir.writeFile(std::string("Res-Snd/") + file, {0});
        option = {};
        option.nEffectVolume = -700;
        option.nMusicLevel = 50;
        // The manager's options are this member, so a test that changes option between two plays
        // sees the change in the second one.
        g_pSystemOption = &option;
        orv::SetSoundPlayHook([this](const orv::SOUND_PLAY_RECORD& r) { plays.push_back(r); });
        // Set before Init(), because a failing Init() reports through a message box; the box is
        // recorded and answered with IDOK instead of waiting for a user.
        orv::SetMessageBoxHook(
            [this](std::string_view text, std::string_view caption, UINT)
            {
                boxes.push_back(std::string(caption) + ": " + std::string(text));
                return IDOK;
            });
        sound.Init();
    }
    void TearDown() override
    {
        // Runs first, while the hooks, the options and the content folder are still in place. The
        // test without a device has already cleaned this manager up, so a second Cleanup() has to
        // be harmless.
        sound.Cleanup();
        orv::SetMessageBoxHook({});
        orv::SetSoundPlayHook({});
        g_pSystemOption = nullptr;
        orv::SetContentDir("");
        orv::FreezeClock(false);
    }
    // Strips the folders so that tests compare bare file names. There is one entry per opening, so
    // an unchanged size also shows that no file was opened again.
    std::vector<std::string> Opened() const
    {
        std::vector<std::string> names;
        for (const std::string& path : decoder.m_Opened)
            names.push_back(std::filesystem::path(path).filename().string());
        return names;
    }

    ScratchDir dir;
    ScopedFakeMp3Decoder decoder;
    SYSTEM_OPTION option{};
    FakeViewSource view; // the own craft the sounds are heard from
    std::vector<orv::SOUND_PLAY_RECORD> plays;
    std::vector<std::string> boxes;
    CSoundManager sound;
};

TEST_F(SoundManager, EffectSoundsComeFromTheArchiveByNumberAndStayCached)
{
    EXPECT_EQ(sound.PlayEffectSound(10, {}, FALSE), S_OK);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].nVolume, -700) << "the option record's effect volume";
    EXPECT_FALSE(plays[0].bLooping);
    CSoundBufferSet* set = sound.FindSoundSet(10);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->m_nNumber, 10);

    sound.PlaySoundByName("00000010.wav", {}, FALSE);
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[1].pSamples, plays[0].pSamples) << "the cached set plays again";
    EXPECT_NE(plays[1].pBuffer, plays[0].pBuffer) << "on its next buffer";

    // Both failures must leave no trace: no play is recorded and no empty set stays behind in the
    // cache under that number.
    sound.PlayEffectSound(11, {}, FALSE); // no such entry
    sound.PlayEffectSound(20, {}, FALSE); // no data chunk
    EXPECT_EQ(plays.size(), 2u);
    EXPECT_EQ(sound.FindSoundSet(11), nullptr);
    EXPECT_EQ(sound.FindSoundSet(20), nullptr);

    EXPECT_TRUE(set->IsPlaying());
    EXPECT_EQ(sound.StopSound(10), S_OK);
    EXPECT_FALSE(set->IsPlaying());
    // Stopping a number that has no set is not an error.
    EXPECT_EQ(sound.StopSound(11), S_OK);
    sound.ReleaseSound(10);
    EXPECT_EQ(sound.FindSoundSet(10), nullptr);

    option.nEffectVolume = 5;
    // The set was released above, so this play has to load the sound from the archive again.
    sound.PlayEffectSound(10, {}, FALSE);
    EXPECT_EQ(plays.back().nVolume, 0) << "a volume above 0 plays at full";
}

TEST_F(SoundManager, EngineSoundLoopsOnceAndOtherLoopsStartEachTime)
{
    // The rows run in order on one manager, and the second row relies on the first: loop 97 is
    // already running, so asking for it by number adds no play. By name the same sound starts once
    // more, without looping. Number 91 starts a new loop on each request, and 364 loops both ways.
    struct CASE
    {
        int number;
        bool byName;
        size_t newPlays;
        bool looping;
    } cases[] = {{97, false, 1, true},  {97, false, 0, true},  {97, true, 1, false},  {91, false, 1, true},
                 {91, false, 1, true},  {361, false, 1, true}, {362, false, 1, true}, {363, false, 1, false},
                 {364, false, 1, true}, {364, true, 1, true},  {10, false, 1, false}};
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.number << (c.byName ? " by name" : ""));
        const size_t before = plays.size();
        char name[16];
        // The name has no ".wav" here, while the cache test passes one; both forms have to find
        // the entry. For 97 this gives "00000097".
        std::snprintf(name, sizeof(name), "%08d", c.number);
        if (c.byName)
            sound.PlaySoundByName(name, {}, FALSE);
        else
            sound.PlayEffectSound(c.number, {}, FALSE);
        ASSERT_EQ(plays.size() - before, c.newPlays);
        // Without a new play, plays.back() would be the previous row's record and say nothing
        // about this one.
        if (c.newPlays)
        {
            EXPECT_EQ(bool(plays.back().bLooping), c.looping);
        }
    }
}

TEST_F(SoundManager, PositionedSoundsAreHeardFromTheOwnCraft)
{
    // The craft's place is set both as a vector and as the translation of its world matrix, so
    // that the two agree on x = 1000.
    view.record.vPos = {1000.0f, 0.0f, 0.0f};
    view.record.mWorld._41 = 1000.0f;
    // The recorded position is the craft's place minus the sound's: 1000 - 1100 = -100 in x and 0
    // - 50 = -50 in z for the first row. At 1499 the sound is still heard, at 1500 no longer. The
    // point (1003, 4) is 5 away, inside the radius of 10, and so becomes zero.
    struct CASE
    {
        int number;
        D3DVECTOR at;
        BOOL positioned;
        bool heard;
        bool positional;
        D3DVECTOR relative;
    } cases[] = {
        {10, {1100.0f, 0.0f, 50.0f}, TRUE, true, true, {-100.0f, 0.0f, -50.0f}},
        {10, {2499.0f, 0.0f, 0.0f}, TRUE, true, true, {-1499.0f, 0.0f, 0.0f}},
        {10, {2500.0f, 0.0f, 0.0f}, TRUE, false, true, {}},                  // 1500 away: not heard
        {10, {1003.0f, 0.0f, 4.0f}, TRUE, true, true, {0.0f, 0.0f, 0.0f}},   // within 10: at the listener
        {91, {1300.0f, 0.0f, 0.0f}, FALSE, true, false, {0.0f, 0.0f, 0.0f}}, // not positioned
        {500, {1300.0f, 0.0f, 0.0f}, TRUE, true, false, {}},                 // stereo plays plain
    };
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.number << " at " << c.at.x << "," << c.at.z);
        const size_t before = plays.size();
        sound.PlayEffectSound(c.number, c.at, c.positioned);
        ASSERT_EQ(plays.size() - before, c.heard ? 1u : 0u);
        if (!c.heard) continue;
        EXPECT_EQ(bool(plays.back().bPositional), c.positional);
        if (!c.positional) continue;
        EXPECT_FLOAT_EQ(plays.back().vPosition.x, c.relative.x);
        EXPECT_FLOAT_EQ(plays.back().vPosition.z, c.relative.z);
    }

    // A caller's WAV: a new set every time, always placed, at -1000.
    const std::vector<uint8_t> wave = Mono(100);
    sound.PlaySoundData(7, wave.data(), DWORD(wave.size()), {9000.0f, 0.0f, 0.0f}, TRUE);
    sound.PlaySoundData(7, wave.data(), DWORD(wave.size()), {9000.0f, 0.0f, 0.0f}, TRUE);
    // Five of the six rows above were heard, and the two calls here add one play each, so these
    // are plays[5] and plays[6].
    ASSERT_EQ(plays.size(), 7u);
    EXPECT_NE(plays[5].pSamples, plays[6].pSamples);
    // The option record's -700 isn't used for a caller's data.
    EXPECT_EQ(plays[6].nVolume, -1000);
    // 1000 - 9000 = -8000: far beyond the 1500 at which archive sounds fall silent, yet played.
    EXPECT_FLOAT_EQ(plays[6].vPosition.x, -8000.0f);
    // Two sets were made under number 7, hence two releases before the lookup must find nothing.
    sound.ReleaseSound(7);
    sound.ReleaseSound(7);
    EXPECT_EQ(sound.FindSoundSet(7), nullptr);
    EXPECT_EQ(sound.PlaySoundData(7, wave.data(), 30, {}, FALSE), S_OK) << "cut WAV data plays nothing";
    EXPECT_EQ(plays.size(), 7u);
}

TEST_F(SoundManager, MusicFollowsTheStateAndTheMap)
{
    CInfoCacheFixture info;
    MAP_INFO map = MakeMapInfo(2001);
    // The map's music number goes into the file name: 9 gives BGM_9.mp3.
    map.MusicNum = 9;
    COmiWriter writer;
    writer.AddBlock(OMI_MAP_INFO, std::vector{map});
    info.Load(writer);
    CFakeWindows windows;

    // A row passes if SelectBgm() leaves the expected name and level and clears the started flag
    // exactly when the music changes. The level is 8 or the option's 50. Order matters for the
    // state 6 row, which expects the 8 left by the row before it.
    struct CASE
    {
        const char* prior;
        int state;
        uint16_t map;
        const char* name;
        BOOL restarted;
        int level;
    } cases[] = {
        {"", 3, 0, "BGM_SELECT.mp3", TRUE, 8},
        {"BGM_SELECT.mp3", 4, 0, "BGM_SELECT.mp3", FALSE, 8},
        {"BGM_SELECT.mp3", 2, 0, "", TRUE, 8},
        {"BGM_SELECT.mp3", 6, 0, "", TRUE, 8}, // loading keeps the level
        {"", 7, 2001, "BGM_9.mp3", TRUE, 50},
        {"BGM_9.mp3", 9, 2001, "BGM_9.mp3", FALSE, 50}, // same music: plays on
        {"BGM_9.mp3", 7, 1234, "BGM_0.mp3", TRUE, 50},  // a map without a record
        {"BGM_9.mp3", 7, 8001, "", TRUE, 50},
        {"BGM_9.mp3", 10, 2001, "", TRUE, 50},
        {"BGM_9.mp3", 11, 2001, "BGM_9.mp3", FALSE, 8}, // quitting without the closing sequence
        {"BGM_9.mp3", 15, 2001, "BGM_9.mp3", FALSE, 8},
    };
    for (const CASE& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " map " << c.map);
        // Puts the manager in the middle of playing the prior music, so a cleared flag afterwards
        // can only come from SelectBgm().
        std::strcpy(sound.m_szBgmName, c.prior);
        sound.m_bBgmStarted = TRUE;
        view.record.nMapIndex = c.map;
        sound.SelectBgm(c.state);
        EXPECT_STREQ(sound.m_szBgmName, c.name);
        EXPECT_EQ(sound.m_bBgmStarted, !c.restarted);
        EXPECT_EQ(sound.m_nMusicLevel, c.level);
    }

    // The player's own music plays on when the map's music changes underneath.
    SetFaceAnswer("IMusicPlayerWindow::IsPlaying", BOOL{TRUE});
    sound.m_bBgmStarted = TRUE;
    view.record.nMapIndex = 2001;
    sound.SelectBgm(7);
    EXPECT_STREQ(sound.m_szBgmName, "BGM_9.mp3");
    EXPECT_TRUE(sound.m_bBgmStarted);
    // Set back so that the war music below is chosen with the player's own music off.
    SetFaceAnswer("IMusicPlayerWindow::IsPlaying", BOOL{FALSE});

    // War music, once chosen, holds for every later field, shop and city.
    sound.SelectBgm(BGM_STATE_WAR);
    EXPECT_STREQ(sound.m_szBgmName, "BGM_3002.mp3");
    EXPECT_EQ(sound.m_nBgmOverride, BGM_STATE_WAR);
    // Without the override, state 3 would choose BGM_SELECT.mp3 and state 9 on map 2001 would
    // choose BGM_9.mp3, as in the table.
    sound.SelectBgm(3);
    sound.SelectBgm(9);
    EXPECT_STREQ(sound.m_szBgmName, "BGM_3002.mp3");
}

TEST_F(SoundManager, MusicStartsOnTheNextFrameAndStartsOverAtItsEnd)
{
    // Selecting only stores the name; the file is opened by the next UpdateBgm().
    sound.SelectBgm(3);
    EXPECT_TRUE(Opened().empty());
    sound.UpdateBgm();
    EXPECT_EQ(Opened(), std::vector<std::string>{"BGM_SELECT.mp3"});
    orv::AdvanceClock(1000);
    sound.UpdateBgm(); // at the end: back to the start
    orv::AdvanceClock(300);
    sound.UpdateBgm();
    // Counted from the restart: 300 ms is 3/10 of a second. Had the music not gone back to its
    // start, the position would include the first 1000 ms.
    EXPECT_EQ(sound.m_pBgmPlayer->m_nPosition, 3 * kMediaSecond / 10);
    EXPECT_EQ(Opened().size(), 1u) << "the same file goes on";

    sound.SetBgmLoop(FALSE);
    orv::AdvanceClock(2000);
    sound.UpdateBgm();
    // A second update after the end checks that music without looping stays stopped.
    sound.UpdateBgm();
    EXPECT_FALSE(sound.m_pBgmPlayer->m_bPlaying);

    std::strcpy(sound.m_szBgmName, "BGM_404.mp3"); // a missing file plays nothing
    sound.m_bBgmStarted = FALSE;
    sound.UpdateBgm();
    // The flag is set even though nothing could be opened, so it doesn't prove that music is
    // playing.
    EXPECT_TRUE(sound.m_bBgmStarted);
    EXPECT_EQ(Opened().size(), 1u);
}

TEST_F(SoundManager, VoiceOversOpenOnceAndReportMissingFiles)
{
    EXPECT_EQ(sound.PlayVoice("op_a"), 1);
    // Returns 1 for a voice already started as well, without opening the file again.
    EXPECT_EQ(sound.PlayVoice("op_a"), 1);
    EXPECT_EQ(Opened(), std::vector<std::string>{"op_a.mp3"}) << "a started voice goes on";
    EXPECT_STREQ(sound.m_szVoiceName, "op_a");
    EXPECT_EQ(sound.PlayVoice("op_missing"), 0);
    EXPECT_STREQ(sound.m_szVoiceName, "op_missing");
    // With backslashes read as separators this path leads back to the existing op_a.mp3, so the 0
    // comes from the form of the key and not from a missing file.
    EXPECT_EQ(sound.PlayVoice("..\\Res-Snd\\op_a"), 0) << "a key names a file of the sound folder only";
    // An empty key counts as success but opens nothing.
    EXPECT_EQ(sound.PlayVoice(""), 1);
    EXPECT_EQ(Opened().size(), 1u);

    const std::string longKey(70, 'k');
    sound.PlayVoice(longKey.c_str());
    // A key of 70 characters is cut to 63 plus the terminator instead of running past the name
    // buffer.
    EXPECT_EQ(std::strlen(sound.m_szVoiceName), 63u);
    sound.StopVoice();
    EXPECT_STREQ(sound.m_szVoiceName, "");
    EXPECT_FALSE(sound.m_bVoiceStarted);
}

TEST_F(SoundManager, WithoutASoundDeviceEverythingIsSilentAndNothingFails)
{
    sound.Cleanup();
    // The device is missing only during Init(); the manager has to stay silent afterwards, even
    // once a device would be available again.
    orv::SetSoundDeviceUnavailable(true);
    CSoundManager silent;
    silent.Init();
    orv::SetSoundDeviceUnavailable(false);
    EXPECT_EQ(boxes, std::vector<std::string>{"Orvonline: 声音初始化错误,游戏时没有声音"});
    EXPECT_FALSE(silent.m_bEnabled);
    EXPECT_EQ(silent.PlayEffectSound(10, {}, TRUE), S_OK);
    const std::vector<uint8_t> wave = Mono(100);
    EXPECT_EQ(silent.PlaySoundData(7, wave.data(), DWORD(wave.size()), {}, FALSE), S_OK);
    silent.SelectBgm(3);
    silent.UpdateBgm();
    silent.SetBgmLoop(FALSE);
    // Reports 1 as for a started voice, although no file is opened, so a caller can't tell silence
    // from success.
    EXPECT_EQ(silent.PlayVoice("op_a"), 1);
    silent.StopVoice();
    EXPECT_TRUE(plays.empty());
    EXPECT_TRUE(Opened().empty());
    silent.Cleanup();
}
} // namespace

// The music player over a decoder that plays any existing file as one second of silence, with
// the clock advanced by the test.
#include "engine/Mp3Player.h"
#include "platform/Clock.h"
#include "platform/ContentPath.h"

#include "support/ScratchDir.h"
#include "support/SoundFixtures.h"

#include <gtest/gtest.h>

namespace
{
// With the clock frozen, playback moves only by AdvanceClock, so positions can be compared
// exactly. The decoder is declared before the player and therefore outlives it. The content folder
// and the clock are global and are put back after each test.
class Mp3Player : public testing::Test
{
protected:
    void SetUp() override
    {
        orv::FreezeClock(true);
        orv::SetContentDir(dir.path().string());
        dir.writeFile("Res-Snd/song.mp3", {1, 2, 3});
    }
    void TearDown() override
    {
        orv::SetContentDir("");
        orv::FreezeClock(false);
    }
    ScratchDir dir;
    ScopedFakeMp3Decoder decoder;
    CMp3Player player;
};

TEST_F(Mp3Player, WithoutAFileNothingPlaysAndStopSucceeds)
{
    EXPECT_EQ(player.Stop(), S_OK);
    EXPECT_EQ(player.Update(0, 0), E_FAIL);
    EXPECT_EQ(player.SetVolume(-100), E_FAIL);
    EXPECT_EQ(player.SetVolumeAndRun(-100), E_FAIL);
    EXPECT_EQ(player.Open(".\\Res-Snd\\missing.mp3"), E_FAIL);
    // Update failed before Open and succeeds now, although Open itself failed: S_OK does not mean
    // that a file is loaded.
    EXPECT_EQ(player.Update(0, 0), S_OK) << "the graph stays, without a file";
    EXPECT_FALSE(player.m_bPlaying);
    EXPECT_EQ(std::u16string(player.m_wszFile), u".\\Res-Snd\\missing.mp3");
}

TEST_F(Mp3Player, ALoopingFileStartsOverAtItsEnd)
{
    ASSERT_EQ(player.Open(".\\Res-Snd\\SONG.mp3"), S_OK) << "names match without regard to case";
    ASSERT_EQ(decoder.m_Opened.size(), 1u);
    orv::AdvanceClock(400);
    player.Update(0, 0);
    EXPECT_TRUE(player.m_bPlaying);
    EXPECT_EQ(player.m_nPosition, 4 * kMediaSecond / 10);
    EXPECT_EQ(player.m_nStop, kMediaSecond);

    // 400 + 700 ms runs past the one second of sound. This Update finds the end and seeks back,
    // but still reports the file as not playing.
    orv::AdvanceClock(700);
    player.Update(0, 0);
    EXPECT_FALSE(player.m_bPlaying) << "at its end";
    // The new round counts from that seek, so 250 ms gives a quarter of a second and the 100 ms
    // overrun is dropped.
    orv::AdvanceClock(250);
    player.Update(0, 0);
    EXPECT_TRUE(player.m_bPlaying);
    EXPECT_EQ(player.m_nPosition, kMediaSecond / 4) << "sought back to the start on the check at the end";
}

TEST_F(Mp3Player, GbkNamesReachTheirFiles)
{
    // The file is created under its UTF-8 name while Open gets GBK bytes, so the player has to
    // convert the name before it can match.
    const char8_t* utf8 = u8"Res-Snd/音乐.mp3";
    dir.writeFile(reinterpret_cast<const char*>(utf8), {1});
    ASSERT_EQ(player.Open(".\\Res-Snd\\音乐.mp3"), S_OK); // GBK in the program
    EXPECT_EQ(std::u16string(player.m_wszFile), u".\\Res-Snd\\音乐.mp3");
}

TEST_F(Mp3Player, WithoutLoopingTheFileStaysAtItsEnd)
{
    player.m_bLoop = FALSE;
    ASSERT_EQ(player.Open(".\\Res-Snd\\song.mp3"), S_OK);
    orv::AdvanceClock(1500);
    player.Update(0, 0);
    // A second Update after the end shows that the position holds and no seek follows.
    orv::AdvanceClock(500);
    player.Update(0, 0);
    EXPECT_FALSE(player.m_bPlaying);
    EXPECT_EQ(player.m_nPosition, kMediaSecond);
}

TEST_F(Mp3Player, UpdateSeeksAndStopReturnsToTheStart)
{
    ASSERT_EQ(player.Open(".\\Res-Snd\\song.mp3"), S_OK);
    // A first argument other than 0 seeks to that position; 0 leaves playback alone, so the next
    // Update reads 0.5 + 0.1 seconds.
    player.Update(DWORD(kMediaSecond / 2), 0);
    EXPECT_EQ(player.m_nPosition, kMediaSecond / 2);
    orv::AdvanceClock(100);
    player.Update(0, 0);
    EXPECT_EQ(player.m_nPosition, 6 * kMediaSecond / 10);
    EXPECT_EQ(player.Stop(), S_OK);
    // Time passing while stopped must not count, so after SetVolumeAndRun the next 300 ms give
    // exactly three tenths.
    orv::AdvanceClock(300);
    player.Update(0, 0);
    EXPECT_EQ(player.m_nPosition, 0) << "stopped at the start";
    EXPECT_EQ(player.SetVolumeAndRun(-1832), S_OK);
    orv::AdvanceClock(300);
    player.Update(0, 0);
    EXPECT_EQ(player.m_nPosition, 3 * kMediaSecond / 10);
}
} // namespace

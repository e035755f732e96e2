// The music player over the sound manager's music player: the play list of a folder, the play
// modes at a track's end, pause and stop, the volume rule and the shortened names. The decoder
// plays every file as one second of silence, except in the test of the sample content's music,
// which goes through mpg123.
#include "support/InterfaceFixture.h"

#include "engine/Mp3Player.h"
#include "engine/SoundManager.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/Keys.h"
#include "soundwriter/Mp3Encoder.h"
#include "soundwriter/SampleSounds.h"
#include "support/SoundFixtures.h"
#include "ui/ScrollBars.h"
#include "windows/account/MusicPlayerWindow.h"
#include "world/MyGearLanding.h"

#include <filesystem>

namespace
{
constexpr int kMusicW = 1024, kMusicH = 768;

class MusicPlayer : public InterfaceTest
{
protected:
    void SetUp() override
    {
        InterfaceTest::SetUp();
        orv::FreezeClock(true);
        gear.Landing().m_nSteeringMode = 0; // the pointer is free for the windows
        system.nMusicLevel = 50;
        sound.m_pBgmPlayer = new CMp3Player; // the sound manager deletes it
        app.SetSoundManager(&sound);
        for (const char* name : {"a.mp3", "b.mp3", "c.mp3"}) dir.writeFile(std::string("Music/") + name, {0});
        player.InitDeviceObjects();
        player.RestoreDeviceObjects();
        player.LoadPlayList();
    }
    void TearDown() override
    {
        app.SetSoundManager(nullptr);
        orv::FreezeClock(false);
        InterfaceTest::TearDown();
    }
    void Press(CMusicPlayerWindow::BUTTON button)
    {
        static const int kFromRight[] = {200, 184, 170, 156, 26, 13};
        const LPARAM at = MAKELPARAM(kMusicW - kFromRight[button] + 4, kMusicH - 30);
        player.WndProc(WM_LBUTTONDOWN, 0, at);
        player.WndProc(WM_LBUTTONUP, 0, at);
    }
    // One frame of `ms`: the sound manager refreshes the position, then the window ticks.
    void Frame(int ms)
    {
        orv::AdvanceClock(ms);
        sound.UpdateBgm();
        player.Tick();
    }
    std::vector<std::string> Opened() const
    {
        std::vector<std::string> names;
        for (const std::string& path : decoder.m_Opened) names.push_back(std::filesystem::path(path).filename().string());
        return names;
    }

    ScopedFakeMp3Decoder decoder;
    CSoundManager sound; // never initialised: no device, only the music player
    CMusicPlayerWindow player;
};
} // namespace

TEST_F(MusicPlayer, TheFolderMakesTheListInNameOrderAndNumbersItsItems)
{
    std::filesystem::create_directories(dir.path() / "Music" / "0 folder.mp3"); // counted, not listed
    player.LoadPlayList();
    EXPECT_STREQ(player.GetPattern(), ".\\Music\\*.mp3");
    ASSERT_EQ(player.GetPlayList().size(), 3u);
    EXPECT_STREQ(player.GetPlayList()[2].szFileName, "c.mp3");
    EXPECT_EQ(player.GetPlayList()[0].nNumber, 1) << "after the folder's ordinal";
    EXPECT_EQ(player.GetPlayList()[2].nNumber, 3);
    player.SearchPlayList(".\\Nothing\\*.mp3");
    EXPECT_TRUE(player.GetPlayList().empty());
}

TEST_F(MusicPlayer, TheModesDecideWhatFollowsATracksEnd)
{
    struct CASE
    {
        int mode;
        std::vector<std::string> opened; // from a start on the last entry, then two track ends
    } cases[] = {
        {MUSIC_MODE_IN_ORDER, {"c.mp3"}},
        {MUSIC_MODE_REPEAT_LIST, {"c.mp3", "a.mp3", "b.mp3"}},
        {MUSIC_MODE_REPEAT_TRACK, {"c.mp3", "c.mp3", "c.mp3"}},
    };
    for (const CASE& c : cases)
    {
        decoder.m_Opened.clear();
        player.LoadPlayList();
        player.WndProc(WM_LBUTTONDOWN, 0, MAKELPARAM(kMusicW - 26 + 4, kMusicH - 30));
        player.WndProc(WM_LBUTTONUP, 0, MAKELPARAM(kMusicW - 26 + 4, kMusicH - 30)); // the list opens
        const LPARAM tab = MAKELPARAM(kMusicW - 252 + 61 * c.mode + 20, kMusicH - 50);
        player.WndProc(WM_LBUTTONDOWN, 0, tab);
        player.WndProc(WM_LBUTTONUP, 0, tab);
        EXPECT_EQ(player.GetPlayMode(), c.mode);
        player.WndProc(WM_LBUTTONDBLCLK, 0, MAKELPARAM(kMusicW - 200, kMusicH - 167 + 24 + 6)); // third row
        Frame(600);
        Frame(600); // the end of the first track
        Frame(1100);
        EXPECT_EQ(Opened(), c.opened) << "mode " << c.mode;
        Press(CMusicPlayerWindow::BUTTON_LIST);
    }
}

TEST_F(MusicPlayer, PauseKeepsThePlaceAndStopStartsTheSelectedEntryAfresh)
{
    Press(CMusicPlayerWindow::BUTTON_PLAY);
    EXPECT_EQ(Opened(), std::vector<std::string>{"a.mp3"});
    EXPECT_TRUE(player.IsPlaying());
    Frame(400);
    Press(CMusicPlayerWindow::BUTTON_PLAY); // pause
    EXPECT_FALSE(player.IsRunning());
    EXPECT_EQ(player.GetResumePosition(), 4 * kMediaSecond / 10);
    Press(CMusicPlayerWindow::BUTTON_PLAY); // on from the kept place
    Frame(100);
    EXPECT_EQ(sound.m_pBgmPlayer->m_nPosition, 5 * kMediaSecond / 10);

    Press(CMusicPlayerWindow::BUTTON_STOP);
    EXPECT_FALSE(player.IsPlaying()) << "the game's music may come back";
    Press(CMusicPlayerWindow::BUTTON_NEXT);
    EXPECT_EQ(player.GetCurrentNumber(), 1);
    Press(CMusicPlayerWindow::BUTTON_STOP);
    Press(CMusicPlayerWindow::BUTTON_PLAY);
    EXPECT_EQ(player.GetCurrentNumber(), player.GetSelectedNumber()) << "the selected entry";
    Frame(100);
    EXPECT_EQ(sound.m_pBgmPlayer->m_nPosition, kMediaSecond / 10) << "from its start";
    Press(CMusicPlayerWindow::BUTTON_PREVIOUS);
    EXPECT_EQ(player.GetCurrentNumber(), 2) << "before the first comes the last";
}

TEST_F(MusicPlayer, RemovingAnEntryRebuildsTheShuffleOrder)
{
    player.MakeRandomOrder();
    ASSERT_EQ(player.GetShuffleOrder().size(), 3u);
    player.RemoveSelected(); // entry 0
    ASSERT_EQ(player.GetPlayList().size(), 2u);
    EXPECT_EQ(player.GetPlayList()[0].nNumber, 1) << "the others keep their numbers";
    for (int position : player.GetShuffleOrder()) EXPECT_LT(position, 2);
    EXPECT_EQ(player.GetListBar()->GetSteps(), 0);
    // A press on the first row selects what is now there; with one entry left there is no order,
    // so shuffle plays nothing further.
    Press(CMusicPlayerWindow::BUTTON_LIST);
    player.WndProc(WM_LBUTTONDOWN, 0, MAKELPARAM(kMusicW - 200, kMusicH - 167 + 6));
    EXPECT_EQ(player.GetSelectedNumber(), 1);
    player.RemoveSelected();
    EXPECT_EQ(player.GetPlayList().size(), 1u);
    EXPECT_TRUE(player.GetShuffleOrder().empty());
}

TEST_F(MusicPlayer, TheVolumeBarSetsThePlayersVolumeByTheLogRule)
{
    EXPECT_EQ(CMusicPlayerWindow::VolumeOf(0), -10000);
    EXPECT_EQ(CMusicPlayerWindow::VolumeOf(50), 0);
    EXPECT_EQ(CMusicPlayerWindow::VolumeOf(25), -693);
    EXPECT_EQ(system.nMusicLevel, 51) << "one above the bar, so that the first frame sends it";
    Frame(10);
    EXPECT_EQ(system.nMusicLevel, 50);
    player.GetVolumeBar()->SetPosition(0);
    Frame(10);
    EXPECT_EQ(system.nMusicLevel, 0);
}

TEST_F(MusicPlayer, MinimizedOnlyTheTabTakesPresses)
{
    Press(CMusicPlayerWindow::BUTTON_MINIMIZE);
    EXPECT_FALSE(player.IsExpanded());
    const LPARAM play = MAKELPARAM(kMusicW - 184 + 4, kMusicH - 30);
    EXPECT_EQ(player.WndProc(WM_LBUTTONDOWN, 0, play), UI_MESSAGE_NOT_CONSUMED);
    EXPECT_EQ(player.WndProc(WM_LBUTTONDOWN, 0, MAKELPARAM(kMusicW - 30, kMusicH - 30)), UI_MESSAGE_CONSUMED);
    EXPECT_TRUE(player.IsExpanded());
}

TEST(MusicPlayerNames, LongNamesAreCutOnWholeCharacters)
{
    const std::string exact(37, 'a'), longer(38, 'a');
    const std::string wide = std::string(34, 'a') + "歌曲名称"; // a double-byte character on bytes 35 and 36
    EXPECT_EQ(CMusicPlayerWindow::ShortenName(exact.c_str()), exact);
    EXPECT_EQ(CMusicPlayerWindow::ShortenName(longer.c_str()), std::string(35, 'a') + "..");
    EXPECT_EQ(CMusicPlayerWindow::ShortenName(wide.c_str()), std::string(34, 'a') + "..");
}

// The sample content's own music, decoded by mpg123: the window starts it and the player learns
// its length.
class MusicPlayerSampleMusic : public InterfaceTest
{
protected:
    void TearDown() override
    {
        app.SetSoundManager(nullptr);
        InterfaceTest::TearDown();
    }
    CSoundManager sound;
};

TEST_F(MusicPlayerSampleMusic, PlaysTheSampleMusicThroughTheDecoder)
{
    const soundwriter::SAMPLE_MUSIC music = soundwriter::BuildSampleMusic().front();
    std::vector<uint8_t> mp3;
    std::string error;
    ASSERT_TRUE(soundwriter::EncodeMp3(music.samples, 2, soundwriter::SAMPLE_MUSIC_RATE, soundwriter::SAMPLE_MUSIC_KBPS,
                                       mp3, error))
        << error;
    dir.writeFile("Music/" + music.fileName, mp3);
    sound.m_pBgmPlayer = new CMp3Player;
    app.SetSoundManager(&sound);
    CMusicPlayerWindow player;
    player.InitDeviceObjects();
    player.LoadPlayList();
    ASSERT_EQ(player.GetPlayList().size(), 1u);
    player.PlayCurrent(0);
    sound.UpdateBgm();
    EXPECT_EQ(std::u16string(sound.m_pBgmPlayer->m_wszFile), u".\\Music\\" + std::u16string(music.fileName.begin(), music.fileName.end()));
    EXPECT_GT(sound.m_pBgmPlayer->m_nStop, kMediaSecond) << "the sample tune lasts seconds";
    EXPECT_TRUE(player.IsPlaying());
}

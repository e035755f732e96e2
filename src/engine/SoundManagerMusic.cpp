// The background music and the voice-overs of the sound manager.
#include "engine/SoundManager.h"

#include "faces/EngineServices.h"
#include "core/GbkText.h"
#include "data/MapInfoHelpers.h"
#include "data/OptionRecords.h"
#include "data/RuleHelpers.h"
#include "engine/Mp3Player.h"
#include "engine/ViewRecord.h"
#include "platform/ContentPath.h"
#include "faces/CityWindows.h"
#include "faces/Faces.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
constexpr const char* kSoundFolder = ".\\Res-Snd\\";
constexpr int kWarMusicNumber = 3002;
constexpr uint16_t kSilentMap = 8001;
constexpr int kVoiceLevel = 50;

// Null while the game main (and so the music player window) does not exist.
const IMusicPlayerWindow* GetMusicPlayerWindow()
{
    return faces::Window<&ICityWindows::MusicPlayerWindow>();
}

// Levels above 50 would be louder than full, which the player refuses (keeping its old volume).
LONG MusicVolume(int level)
{
    // Level 0 and below go straight to silence without reaching CalcLogScale.
    return level <= 0 ? DSBVOLUME_MIN : std::min<LONG>(CalcLogScale(level), DSBVOLUME_MAX);
}

void StopApplicationVoiceOver()
{
    OnAppVoiceOverEnded();
}
} // namespace

// Only records the new name and clears the started flag; the switch itself happens in the next
// UpdateBgm. Asking for the name already set changes nothing, so that music plays on without a
// break.
void CSoundManager::ChangeBgm(const char* name)
{
    if (std::strcmp(m_szBgmName, name) == 0) return;
    m_bBgmStarted = FALSE;
    CopyGbkText(m_szBgmName, sizeof(m_szBgmName), name);
}

// An empty name with the started flag cleared makes the next UpdateBgm stop the player and open
// nothing.
void CSoundManager::SilenceBgm(bool stopVoice)
{
    m_bBgmStarted = FALSE;
    m_szBgmName[0] = '\0';
    if (stopVoice) StopApplicationVoiceOver();
}

// A cleared m_bBgmStarted means that a change is waiting. The first call after it stops the old
// music and opens the new file, and later calls only advance the player.
void CSoundManager::UpdateBgm()
{
    if (!m_bEnabled || !m_pBgmPlayer) return;
    if (m_bBgmStarted)
    {
        m_pBgmPlayer->Update(0, 0);
        return;
    }
    m_pBgmPlayer->Stop();
    if (m_szBgmName[0] != '\0')
    {
        m_pBgmPlayer->Open((std::string(kSoundFolder) + m_szBgmName).c_str());
        m_pBgmPlayer->SetVolume(MusicVolume(m_nMusicLevel));
    }
    // Set even when the name is empty or the file did not open, so the attempt is not repeated
    // every frame.
    m_bBgmStarted = TRUE;
}

// Must run while the application still reports the old game state, because states 3 and 4 compare
// against it. It changes only names, level and flags; UpdateBgm acts on them.
void CSoundManager::SelectBgm(int state)
{
    const int leaving = GetAppGameState();
    const IMusicPlayerWindow* playerWindow = GetMusicPlayerWindow();
    char name[SOUND_NAME_SIZE];
    switch (state)
    {
    case 1:
    case 2:
        SilenceBgm(true);
        m_nMusicLevel = BGM_DEFAULT_LEVEL;
        break;
    case 3:
    case 4:
        // Select and create share their music, which plays on between them.
        if (leaving != 3 && leaving != 4) ChangeBgm("BGM_SELECT.mp3");
        m_nMusicLevel = BGM_DEFAULT_LEVEL;
        break;
    case 5:
    case 6:
        // Music running in the player window is not interrupted: the name is cleared but the
        // started flag stays. Without a window the flag is left alone too.
        if (playerWindow && !playerWindow->IsPlaying()) m_bBgmStarted = FALSE;
        m_szBgmName[0] = '\0';
        StopApplicationVoiceOver();
        break;
    case 7:
    case 8:
    case 9:
        // While the override holds, states 7 to 9 keep the war music; the nested call changes
        // nothing when that name is already set.
        if (m_nBgmOverride == BGM_STATE_WAR)
            SelectBgm(BGM_STATE_WAR);
        else if (const VIEW_RECORD view = GetViewRecord(); view.pOwnCraft)
        {
            const uint16_t map = view.nMapIndex;
            std::snprintf(name, sizeof(name), "BGM_%d.mp3", GetMapMusicNumber(map));
            if (std::strcmp(name, m_szBgmName) != 0)
            {
                // Copied directly rather than through ChangeBgm, which would clear the started
                // flag even while the window's own music plays. Both arrays have SOUND_NAME_SIZE
                // bytes, so the copy fits.
                std::strcpy(m_szBgmName, name);
                // The player's own music plays on under a new map's name.
                if (playerWindow && !playerWindow->IsPlaying()) m_bBgmStarted = FALSE;
            }
            // Comes after the name is chosen so that it overrides it, whatever music number the
            // map has.
            if (map == kSilentMap) SilenceBgm(false);
        }
        else
            SilenceBgm(true);
        // Takes effect when UpdateBgm next opens a file; a piece already playing keeps its volume.
        m_nMusicLevel = g_pSystemOption ? g_pSystemOption->nMusicLevel : BGM_DEFAULT_LEVEL;
        break;
    case 10:
    case 12:
    case 13:
    case 14:
        SilenceBgm(true);
        break;
    case 11:
        if (IsAppClosingSequence()) ChangeBgm("BGM_ENDGAME.mp3");
        m_nMusicLevel = BGM_DEFAULT_LEVEL;
        break;
    case BGM_STATE_WAR:
        if (!GetViewRecord().pOwnCraft) break;
        std::snprintf(name, sizeof(name), "BGM_%d.mp3", kWarMusicNumber);
        if (std::strcmp(name, m_szBgmName) == 0) break;
        ChangeBgm(name);
        m_nBgmOverride = BGM_STATE_WAR;
        break;
    default:
        break;
    }
}

void CSoundManager::SetBgmLoop(BOOL loop)
{
    if (m_pBgmPlayer) m_pBgmPlayer->m_bLoop = loop;
}

// Meant to be called repeatedly with the same key. The first call opens the file, and later ones
// advance it and report the end of the voice-over once the player has stopped. Ignored calls, such
// as an empty key or disabled sound, also return 1.
int CSoundManager::PlayVoice(const char* key)
{
    if (!key || key[0] == '\0' || !m_bEnabled || !m_pVoicePlayer) return 1;
    char cut[SOUND_NAME_SIZE];
    CopyGbkText(cut, sizeof(cut), key);
    // The key names a file of the sound folder and nothing outside it.
    if (!orv::IsSafeFileName(cut)) return 0;
    if (std::strcmp(cut, m_szVoiceName) != 0)
    {
        m_bVoiceStarted = FALSE;
        std::strcpy(m_szVoiceName, cut);
    }
    int result = 1;
    if (!m_bVoiceStarted)
    {
        m_pVoicePlayer->Stop();
        // A failed open still counts as started, so only this call returns 0; the same key is
        // tried again after StopVoice or after another key was played.
        if (FAILED(m_pVoicePlayer->Open((std::string(kSoundFolder) + cut + ".mp3").c_str()))) result = 0;
        m_pVoicePlayer->SetVolume(CalcLogScale(kVoiceLevel));
    }
    else if (SUCCEEDED(m_pVoicePlayer->Update(0, 0)) && !m_pVoicePlayer->m_bPlaying)
        StopApplicationVoiceOver();
    m_bVoiceStarted = TRUE;
    return result;
}

// Forgetting the name and the flag lets the same key start from its beginning at the next
// PlayVoice.
void CSoundManager::StopVoice()
{
    if (m_pVoicePlayer) m_pVoicePlayer->Stop();
    m_bVoiceStarted = FALSE;
    m_szVoiceName[0] = '\0';
}

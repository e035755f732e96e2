#pragma once
// Every sound of the game: effect sounds from the sound archive by their number, placed relative
// to the own craft; the background music chosen by game state and map; the operator voice-overs.

#include "platform/DirectSound.h"

#include <cstdint>
#include <memory>
#include <vector>

class CGameData;
class CMp3Player;
class CSoundBufferSet;
class CDirectSoundDevice;

constexpr int SOUND_NAME_SIZE = 64;
// The music state of the war-boss music, which then holds for the field, shop and city.
constexpr int BGM_STATE_WAR = 18;
constexpr int BGM_DEFAULT_LEVEL = 8;
// The sound archive: entries named by the sound number as eight digits.
constexpr const char* SOUND_ARCHIVE_PATH = ".\\Res-Snd\\sound.dat";

class CSoundManager
{
public:
    CSoundManager();
    virtual ~CSoundManager();
    CSoundManager(const CSoundManager&) = delete;
    CSoundManager& operator=(const CSoundManager&) = delete;

    // Opens the archive, creates the devices, the listener and the players. A device that cannot
    // start is shown once and leaves the manager silent for the run.
    void Init();
    void Cleanup();

    // Plays sound number n (positioned: at p, relative to the own craft): the DirectSound result,
    // 0 when nothing was played.
    HRESULT PlayEffectSound(int32_t number, const D3DVECTOR& position, BOOL positioned);
    // The number is the decimal value of the name's first eight characters.
    HRESULT PlaySoundByName(const char* name, const D3DVECTOR& position, BOOL positioned);
    // A WAV of size bytes held by the caller, played once in a new set that ReleaseSound removes.
    HRESULT PlaySoundData(int32_t number, const BYTE* wave, DWORD size, const D3DVECTOR& position,
                          BOOL positioned);
    HRESULT StopSound(int32_t number);
    void ReleaseSound(int32_t number);
    CSoundBufferSet* FindSoundSet(int32_t number) const;

    // Once per frame: starts the chosen music, and starts it over at its end.
    void UpdateBgm();
    // Chooses the music for a music state (a game state, or BGM_STATE_WAR); reads the game state
    // being left.
    void SelectBgm(int state);
    void SetBgmLoop(BOOL loop);
    // Starts or continues ".\Res-Snd\<key>.mp3": 0 when the file cannot be opened, else 1.
    int PlayVoice(const char* key);
    void StopVoice();

    BOOL m_bBgmStarted = FALSE;
    CMp3Player* m_pBgmPlayer = nullptr; // the music player window drives it too
    CMp3Player* m_pVoicePlayer = nullptr;
    BOOL m_bVoiceStarted = FALSE;
    char m_szVoiceName[SOUND_NAME_SIZE] = {};
    char m_szBgmName[SOUND_NAME_SIZE] = {};
    int32_t m_nMusicLevel = BGM_DEFAULT_LEVEL;
    int32_t m_nBgmOverride = -1;
    BOOL m_bEnabled = TRUE;

private:
    // The set of number for these samples, made on the 3D device when positioned and mono.
    CSoundBufferSet* CreateSet(int32_t number, const BYTE* wave, DWORD size, BOOL positioned);
    HRESULT PlayCachedOrNew(int32_t number, const char* entryName, D3DVECTOR position, BOOL positioned,
                            bool loopRules);
    void ChangeBgm(const char* name);
    void SilenceBgm(bool stopVoice);

    std::vector<CSoundBufferSet*> m_SoundSets;
    CDirectSoundDevice* m_pDevice = nullptr;
    CDirectSoundDevice* m_p3DDevice = nullptr;
    IDirectSound3DListener* m_pListener = nullptr;
    DS3DLISTENER m_ListenerParams{};
    std::unique_ptr<CGameData> m_pArchive;
};

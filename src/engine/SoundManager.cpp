// Set-up, tear-down and the effect sounds of the sound manager.
#include "engine/SoundManager.h"

#include "faces/UiServices.h"
#include "data/GameData.h"
#include "data/OptionRecords.h"
#include "engine/DirectSoundDevice.h"
#include "engine/Mp3Player.h"
#include "engine/SoundBufferSet.h"
#include "engine/ViewRecord.h"
#include "engine/WaveReader.h"
#include "platform/D3DXMath.h"
#include "platform/MessageBox.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
constexpr DWORD kBuffersPerSound = 4;
constexpr float kHearingDistance = 1500.0f;
constexpr LONG kSoundDataVolume = -1000;
constexpr LONG kDefaultEffectVolume = -2000;
constexpr int32_t kEngineSound = 97; // loops, and never twice at once
constexpr int32_t kLoopingSounds[] = {91, 361, 362, 364};

// Hundredths of a decibel; -2000, or 20 dB below full, applies while no system option record
// exists.
LONG EffectVolume()
{
    return g_pSystemOption ? g_pSystemOption->nEffectVolume : kDefaultEffectVolume;
}

// The position as heard from the own craft (the listener): in the craft's frame, with x and z
// turned to face the listener. false when it is too far away to be heard.
bool MakeListenerRelative(const VIEW_RECORD& listener, D3DVECTOR& position, bool distanceTest)
{
    const D3DXVECTOR3 from(position.x - listener.vPos.x, position.y - listener.vPos.y,
                           position.z - listener.vPos.z);
    // The distance is taken in world space, before position is changed, so a sound that is too far
    // away leaves the caller's position as it was.
    if (distanceTest && D3DXVec3Length(&from) >= kHearingDistance) return false;
    D3DXMATRIX inverse;
    D3DXMatrixInverse(&inverse, nullptr, &listener.mWorld);
    D3DXVECTOR3 relative;
    const D3DXVECTOR3 source(position.x, position.y, position.z);
    D3DXVec3TransformCoord(&relative, &source, &inverse);
    // Negating x and z is a half turn about the vertical axis: (30, 5, 100) in the craft's frame
    // becomes (-30, 5, -100).
    position = {-relative.x, relative.y, -relative.z};
    return true;
}
} // namespace

CSoundManager::CSoundManager() = default;

CSoundManager::~CSoundManager()
{
    Cleanup();
}

// Sets up one device for placed sounds and a second for plain ones. Both early returns leave
// m_pDevice and the two players null, which is why the other methods test those pointers before
// use.
void CSoundManager::Init()
{
    m_pArchive = std::make_unique<CGameData>();
    m_pArchive->SetFile(SOUND_ARCHIVE_PATH, 0, nullptr, 0, 0);

    HWND window = GetAppWindow();
    m_p3DDevice = new CDirectSoundDevice;
    if (FAILED(m_p3DDevice->Initialize(window, DSSCL_PRIORITY, 2, 2250, 16)))
    {
        MessageBox(window, "声音初始化错误,游戏时没有声音", "Orvonline", MB_OK | MB_ICONHAND);
        m_bEnabled = FALSE;
        return;
    }
    if (FAILED(m_p3DDevice->Get3DListener(&m_pListener)))
    {
        MessageBox(window, "声音模式生成错误,游戏时没有声音", "Orvonline", MB_OK | MB_ICONHAND);
        m_bEnabled = FALSE;
        return;
    }
    m_ListenerParams.dwSize = sizeof(m_ListenerParams);
    m_pListener->GetAllParameters(&m_ListenerParams);

    m_pDevice = new CDirectSoundDevice;
    m_pDevice->Initialize(window, DSSCL_PRIORITY, 2, 2250, 16);

    m_pBgmPlayer = new CMp3Player;
    m_pVoicePlayer = new CMp3Player;
}

// The listener and the sound sets go before the devices that made them. Pointers are nulled and
// the list is emptied, so a second call, such as the destructor's after an explicit one, finds
// nothing left to free.
void CSoundManager::Cleanup()
{
    if (m_pListener) m_pListener->Release();
    m_pListener = nullptr;
    for (CSoundBufferSet* set : m_SoundSets) delete set;
    m_SoundSets.clear();
    delete m_p3DDevice;
    m_p3DDevice = nullptr;
    delete m_pDevice;
    m_pDevice = nullptr;
    if (m_pBgmPlayer) m_pBgmPlayer->Stop();
    delete m_pBgmPlayer;
    m_pBgmPlayer = nullptr;
    m_bBgmStarted = FALSE;
    if (m_pVoicePlayer) m_pVoicePlayer->Stop();
    delete m_pVoicePlayer;
    m_pVoicePlayer = nullptr;
}

// Adds the new set to m_SoundSets, which owns it until ReleaseSound or Cleanup. It does not look
// for an existing set of the same number; PlayCachedOrNew does that before calling. A stereo wave
// goes to the plain device even when positioned is set, since DirectSound places mono buffers
// only.
CSoundBufferSet* CSoundManager::CreateSet(int32_t number, const BYTE* wave, DWORD size, BOOL positioned)
{
    WAVEFORMATEX format{};
    const BYTE* samples = nullptr;
    DWORD sampleBytes = 0;
    if (!FindWaveFormatAndData(wave, size, format, samples, sampleBytes)) return nullptr;
    // Only mono sounds can be placed; others play as plain sounds.
    const bool positional = positioned && format.nChannels == 1;
    CDirectSoundDevice* device = positional ? m_p3DDevice : m_pDevice;
    if (!device) return nullptr;
    CSoundBufferSet* set = nullptr;
    const HRESULT hr =
        positional
            ? device->CreateSoundSet(&set, samples, sampleBytes, &format, DSBCAPS_CTRLVOLUME | DSBCAPS_CTRL3D,
                                     DS3DALG_NO_VIRTUALIZATION, kBuffersPerSound, TRUE)
            : device->CreateSoundSet(&set, samples, sampleBytes, &format, DSBCAPS_CTRLVOLUME, GUID_NULL,
                                     kBuffersPerSound, FALSE);
    if (FAILED(hr) || !set) return nullptr;
    set->m_nNumber = number;
    m_SoundSets.push_back(set);
    return set;
}

// Loads a sound from the archive on its first play and reuses the set afterwards. That first play
// also decides whether the set is positional; later plays take it as it was made. S_OK covers the
// cases where nothing is heard: sound disabled, entry not found, unusable wave, or source too far
// away.
HRESULT CSoundManager::PlayCachedOrNew(int32_t number, const char* entryName, D3DVECTOR position,
                                       BOOL positioned, bool engineRule)
{
    if (!m_bEnabled) return S_OK;
    // Without an own craft there is nothing to hear a place from: it plays at the listener.
    const VIEW_RECORD listener = GetViewRecord();
    if (!positioned || !listener.pOwnCraft)
    {
        positioned = positioned && listener.pOwnCraft;
        position = {0.0f, 0.0f, 0.0f};
    }
    CSoundBufferSet* set = FindSoundSet(number);
    if (!set)
    {
        if (!m_pArchive) return S_OK;
        const std::unique_ptr<CGameDataEntry> entry = m_pArchive->ReadEntry(entryName);
        if (!entry) return S_OK;
        set =
            CreateSet(number, reinterpret_cast<const BYTE*>(entry->GetData()), entry->GetSize(), positioned);
        if (!set) return S_OK;
    }
    // The distance test comes after loading, so a first play from too far away is silent but still
    // leaves the set cached for the next one.
    if (positioned && !MakeListenerRelative(listener, position, true)) return S_OK;
    set->SetPosition(position.x, position.y, position.z);

    const LONG volume = EffectVolume();
    // A running engine sound is left alone rather than started on a second buffer. The rule holds
    // only for PlayEffectSound; through PlaySoundByName the number 97 is not among the looping
    // sounds and plays once.
    if (engineRule && number == kEngineSound)
        return set->IsPlaying() ? S_OK : set->Play(0, DSBPLAY_LOOPING, volume);
    const bool loops =
        std::find(std::begin(kLoopingSounds), std::end(kLoopingSounds), number) != std::end(kLoopingSounds);
    return set->Play(0, loops ? DSBPLAY_LOOPING : 0, volume);
}

HRESULT CSoundManager::PlayEffectSound(int32_t number, const D3DVECTOR& position, BOOL positioned)
{
    char name[16];
    // Zero-padded to the archive's entry names: 97 gives "00000097". Sixteen bytes hold any 32-bit
    // number, sign included.
    std::snprintf(name, sizeof(name), "%08d", number);
    return PlayCachedOrNew(number, name, position, positioned, true);
}

HRESULT CSoundManager::PlaySoundByName(const char* name, const D3DVECTOR& position, BOOL positioned)
{
    if (!name) return S_OK;
    // Nine zeroed bytes with at most eight copied keep the key terminated. "00000361.wav" becomes
    // "00000361", number 361, and so shares its set with PlayEffectSound(361).
    char key[9] = {};
    std::memcpy(key, name, strnlen(name, 8));
    return PlayCachedOrNew(int32_t(std::strtol(key, nullptr, 10)), key, position, positioned, false);
}

// Each call that gets past the checks adds a set, even under a number already in use. FindSoundSet
// and ReleaseSound reach the oldest of them first, so every such call needs its own ReleaseSound.
HRESULT CSoundManager::PlaySoundData(int32_t number, const BYTE* wave, DWORD size, const D3DVECTOR& position,
                                     BOOL positioned)
{
    if (!m_bEnabled || !wave) return S_OK;
    CSoundBufferSet* set = CreateSet(number, wave, size, positioned);
    if (!set) return S_OK;
    D3DVECTOR relative = position;
    // The distance test is switched off here, so the result needs no check and a far source is
    // still played.
    if (const VIEW_RECORD listener = GetViewRecord(); listener.pOwnCraft)
        MakeListenerRelative(listener, relative, false);
    else
        relative = {0.0f, 0.0f, 0.0f};
    set->SetPosition(relative.x, relative.y, relative.z);
    // A fixed 10 dB below full, independent of the effect volume option.
    return set->Play(0, 0, kSoundDataVolume);
}

// Only stops the buffers; the set stays cached, so the next play needs no archive read.
HRESULT CSoundManager::StopSound(int32_t number)
{
    CSoundBufferSet* set = FindSoundSet(number);
    return set ? set->Stop() : S_OK;
}

// Deletes the set, so a pointer obtained earlier from FindSoundSet must not be used after this
// call.
void CSoundManager::ReleaseSound(int32_t number)
{
    const auto found =
        std::find_if(m_SoundSets.begin(), m_SoundSets.end(),
                     [number](const CSoundBufferSet* set) { return set->m_nNumber == number; });
    if (found == m_SoundSets.end()) return;
    CSoundBufferSet* set = *found;
    set->Stop();
    m_SoundSets.erase(found);
    delete set;
}

CSoundBufferSet* CSoundManager::FindSoundSet(int32_t number) const
{
    for (CSoundBufferSet* set : m_SoundSets)
        if (set->m_nNumber == number) return set;
    return nullptr;
}

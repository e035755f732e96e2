/*
 * Plays a slide show read from an archive: Load reads the header and entry records, Start shows
 * the first picture and starts the sounds, and Tick then drives the timing. Tick works out the
 * fade as an alpha value in m_dwColor, which Render applies, and calls Advance when a picture has
 * faded out. One fade clock serves both fades, restarted between them.
 */
#include "ui/ImageSequence.h"

#include "data/GameData.h"
#include "data/ResourcePaths.h"
#include "data/ResourceStrings.h"
#include "faces/UiServices.h"
#include "platform/ByteReader.h"
#include "platform/DebugOut.h"
#include "platform/Keys.h"
#include "platform/Messages.h"
#include "ui/ImageSources.h"
#include "ui/UIImage.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
// The sounds of the screens the sequence interrupts.
constexpr int32_t kInterruptedSounds[] = {364, 361, 362, 361};
// Pictures are drawn for a 1024 x 768 screen.
constexpr float kDesignWidth = 1024.0f;
constexpr float kDesignHeight = 768.0f;

D3DCOLOR WithAlpha(int alpha)
{
    // Alpha goes into the top byte over white, so the picture keeps its own colours: 128 gives
    // 0x80FFFFFF.
    return (static_cast<D3DCOLOR>(alpha & 0xFF) << 24) | 0xFFFFFF;
}

float ScreenScale(uint32_t screen, float design)
{
    // A width of 1280 gives 1.25; a size of 0 gives 1 so that the picture does not vanish.
    return screen > 0 ? static_cast<float>(screen) / design : 1.0f;
}
} // namespace

CUIImageSequence::CUIImageSequence() = default;

CUIImageSequence::~CUIImageSequence()
{
    Stop(); // the sounds play the archive's bytes
}

void CUIImageSequence::SetParams(const int32_t* finishingData, int finishingAction, int skippable)
{
    // Null keeps the pair set before; the other two parameters are always taken over.
    if (finishingData)
    {
        m_nFinishingData[0] = finishingData[0];
        m_nFinishingData[1] = finishingData[1];
    }
    m_nFinishingAction = finishingAction;
    m_bSkippable = skippable;
}

HRESULT CUIImageSequence::Load(const char* archiveName)
{
    std::string path;
    GetResourcePath(path, IDS_FOLDER_TEX, archiveName ? archiveName : "");
    m_pArchive = std::make_unique<CGameData>();
    m_pArchive->SetFile(path.c_str(), 0, nullptr, 0, 1);
    m_Entries.clear();
    const CGameDataEntry* info = m_pArchive->Find("info");
    if (!info) return E_FAIL;
    orv::ByteReader reader(info->GetData(), info->GetSize());
    if (!reader.read(m_Header))
    {
        DbgOut("image sequence %s: info of %u bytes has no header\n", path.c_str(), info->GetSize());
        return E_FAIL;
    }
    // The count is trusted no further than the records the entry holds.
    const size_t present = reader.remaining() / sizeof(IMAGESEQUENCE_ENTRY);
    // An info entry of 100 bytes has 56 left after the header, room for 2 records, so an announced
    // 5 becomes 2. A negative count becomes 0.
    const size_t count = m_Header.nCount > 0 ? std::min(static_cast<size_t>(m_Header.nCount), present) : 0;
    if (count != static_cast<size_t>(std::max(m_Header.nCount, 0)))
        DbgOut("image sequence %s: %d entries announced, %zu present\n", path.c_str(), m_Header.nCount, present);
    for (size_t i = 0; i < count; ++i) m_Entries.push_back(reader.read<IMAGESEQUENCE_ENTRY>());
    return S_OK;
}

std::string_view CUIImageSequence::EntryName(const char (&field)[16]) const
{
    // strnlen stops at the field's end, since a name of 16 characters has no NUL.
    return {field, strnlen(field, sizeof(field))};
}

void CUIImageSequence::PlaySound(const char (&name)[16], int32_t number)
{
    const CGameDataEntry* entry = m_pArchive ? m_pArchive->Find(EntryName(name)) : nullptr;
    if (!entry) return;
    AppPlaySoundData(number, reinterpret_cast<const BYTE*>(entry->GetData()), entry->GetSize());
}

HRESULT CUIImageSequence::Start()
{
    if (m_Entries.empty()) return E_FAIL;
    // Alpha 0 keeps the first picture invisible until its fade-in.
    m_dwColor = 0;
    m_fFadeClock = m_fFadeStart;
    // m_nCurrent begins at -1, so this step loads entry 0.
    Advance();
    for (int32_t number : kInterruptedSounds) AppStopSound(number);
    PlaySound(m_Header.szSound1, IMAGESEQUENCE_SOUND1);
    PlaySound(m_Header.szSound2, IMAGESEQUENCE_SOUND2);
    return S_OK;
}

bool CUIImageSequence::Advance()
{
    if (m_nCurrent + 1 >= static_cast<int>(m_Entries.size()) ||
        m_fRunningTime > static_cast<float>(m_Header.nTotalSeconds))
    {
        m_fRunningTime = 0.0f;
        return false;
    }
    const IMAGESEQUENCE_ENTRY& entry = m_Entries[++m_nCurrent];
    const std::string_view picture = EntryName(entry.szPicture);
    // Hold, entry time and fade clock are left running here, so the fShowTime of an entry without
    // a picture is measured from the start of the last picture.
    if (picture.empty()) return true;
    if (m_pImage) m_pImage->InvalidateDeviceObjects();
    m_pImage = MakeImage(m_pArchive ? m_pArchive->Find(picture) : nullptr);
    // Creates the new picture's texture and sets its scale, which a fresh image lacks.
    RestoreDeviceObjects();
    m_fHold = entry.fHold;
    m_fTimeInEntry = 0.0f;
    m_dwColor = 0;
    m_fFadeClock = m_fFadeStart;
    return true;
}

int CUIImageSequence::Tick(float elapsed)
{
    if (m_bSkipRequested || m_nCurrent < 0 || m_nCurrent >= static_cast<int>(m_Entries.size())) return 0;
    const IMAGESEQUENCE_ENTRY& entry = m_Entries[m_nCurrent];
    int alpha = -1; // -1: the colour stays
    // Past its show time the picture fades out: alpha falls from 255 to 0 while the fade clock
    // runs from 0 to m_fFadeMiddle. At 0.375 of 0.75 seconds it is 127.
    if (m_fTimeInEntry >= entry.fShowTime)
    {
        if (m_fFadeClock <= m_fFadeEnd) m_fFadeClock += elapsed;
        if (m_fFadeClock > m_fFadeMiddle)
        {
            // Advance has reset the clocks for a new picture, which starts invisible.
            if (!Advance()) return 0;
            alpha = 0;
        }
        else
            alpha = static_cast<int>((m_fFadeMiddle - m_fFadeClock) / m_fFadeMiddle * 255.0f);
    }
    else
    {
        m_fTimeInEntry += elapsed;
        // The fade clock stands still until the hold has dropped below zero; the fade-in starts on
        // the tick after that.
        if (m_fHold >= 0.0f)
            m_fHold -= elapsed;
        else
        {
            if (m_fFadeClock <= m_fFadeEnd) m_fFadeClock += elapsed;
            // Fade-in, the mirror of the fade-out: 0.375 seconds gives 127, and from 0.75 on the
            // picture is fully opaque.
            alpha = m_fFadeClock <= m_fFadeMiddle ? static_cast<int>(m_fFadeClock / m_fFadeMiddle * 255.0f) : 255;
        }
        // The show time has just been reached, so the clock restarts for the fade-out of the next
        // tick.
        if (m_fTimeInEntry >= entry.fShowTime) m_fFadeClock = 0.0f;
    }
    if (alpha >= 0) m_dwColor = WithAlpha(alpha);
    m_fRunningTime += elapsed;
    // The running time is cut to whole seconds: with nTotalSeconds 10, an entry still showing runs
    // on until 11.0, while Advance takes no new entry once 10.0 is passed.
    if (m_Header.nTotalSeconds >= static_cast<int>(m_fRunningTime)) return 1;
    m_fRunningTime = 0.0f;
    return 0;
}

int CUIImageSequence::OnKey(UINT msg, WPARAM wParam, LPARAM)
{
    // Only leaves a request; the next Tick sees it and returns 0.
    if (msg == WM_KEYDOWN && wParam == VK_ESCAPE && m_bSkippable) m_bSkipRequested = 1;
    return 1;
}

HRESULT CUIImageSequence::RestoreDeviceObjects()
{
    if (!m_pImage) return S_OK;
    m_pImage->RestoreDeviceObjects();
    m_pImage->SetScale(ScreenScale(GetAppBackBufferWidth(), kDesignWidth),
                       ScreenScale(GetAppBackBufferHeight(), kDesignHeight));
    return S_OK;
}

HRESULT CUIImageSequence::InvalidateDeviceObjects()
{
    if (m_pImage) m_pImage->InvalidateDeviceObjects();
    return S_OK;
}

void CUIImageSequence::Stop()
{
    if (m_pImage) m_pImage->InvalidateDeviceObjects();
    m_pImage.reset();
    for (int32_t number : {IMAGESEQUENCE_SOUND1, IMAGESEQUENCE_SOUND2})
    {
        AppStopSound(number);
        AppReleaseSound(number);
    }
}

void CUIImageSequence::Render()
{
    if (!m_pImage) return;
    // Set at each draw, so a picture made since the last frame also gets the current fade.
    m_pImage->SetColor(m_dwColor);
    m_pImage->Render();
}

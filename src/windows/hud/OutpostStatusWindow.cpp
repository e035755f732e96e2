/*
 * Tracks the outpost wars reported by the server and draws the one on the pilot's map. A war
 * message appends a record, applies its state, then its times, and ends in Reset, which picks the
 * current outpost by index. Tick ages the banners and resets of the whole list, while Render reads
 * only the current record. The state has to be set before the times, because the time setters
 * ignore an outpost whose reset has not started. A change to the list must be followed by Reset,
 * or the index may point at another record.
 */
#include "windows/hud/OutpostStatusWindow.h"

#include "data/InfoCache.h"
#include "data/InfoRecords.h"
#include "faces/Faces.h"
#include "faces/UiServices.h"
#include "faces/WorldServices.h"
#include "net/CharacterInfo.h"
#include "platform/ByteReader.h"
#include "ui/UIImage.h"
#include "world/MyGear.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace
{
// These values index both kOutpostImageNames and m_pImages, so a new picture must take the same
// place in the enum and the name table, and the array must grow with them.
enum OUTPOST_IMAGE
{
    OUTPOST_IMAGE_SHIELD,
    OUTPOST_IMAGE_RESET,
    OUTPOST_IMAGE_RESET_SUCCESS,
    OUTPOST_IMAGE_RESET_RUIN,
    OUTPOST_IMAGE_BAR_BACK,
    OUTPOST_IMAGE_OWN_BAR,
    OUTPOST_IMAGE_OTHER_BAR,
    OUTPOST_IMAGE_MARK1,
    OUTPOST_IMAGE_MARK2,
};
constexpr const char* kOutpostImageNames[9] = {"usshield", "usconre",  "usoutPre", "usconruin", "outpback",
                                               "outpbar1", "outpbar2", "outpinf1", "outpinf2"};
enum OUTPOST_STATUS_STATE
{
    OUTPOST_STATUS_PROTECTOR_DESTROYED = 4,
    OUTPOST_STATUS_RESET_STARTED = 5,
    OUTPOST_STATUS_RESET_DESTROYED = 6,
    OUTPOST_STATUS_RESET_SUCCEEDED = 7,
};
// The banners of states 4 to 7.
constexpr int kOutpostBanners[4] = {OUTPOST_IMAGE_SHIELD, OUTPOST_IMAGE_RESET, OUTPOST_IMAGE_RESET_RUIN,
                                    OUTPOST_IMAGE_RESET_SUCCESS};
constexpr float kBannerSeconds = 3.0f;
constexpr float kResetRemainingBase = 300.0f;
constexpr int64_t kPortalWarningSeconds = 300;
constexpr DWORD kPortalWarningColour = 0x0000FF;
// Offset and width of the name inside the raw MAP_INFO record; they must follow any change to that
// layout.
constexpr size_t kOutpostMapNameOffset = 6;
constexpr size_t kOutpostMapNameWidth = 40;

// Gives an empty name when the cache or the map's record is missing.
std::string OutpostMapName(uint16_t map)
{
    const MAP_INFO* info = g_pInfoCache ? g_pInfoCache->GetMapInfo(map) : nullptr;
    if (!info) return {};
    orv::ByteReader record(info, sizeof(MAP_INFO));
    record.skip(kOutpostMapNameOffset);
    return record.readFixedString(kOutpostMapNameWidth);
}
} // namespace

COutpostStatusWindow::COutpostStatusWindow() : m_Pictures(CWindowPictures::AddTo(*this)) {}

COutpostStatusWindow::~COutpostStatusWindow() = default;

HRESULT COutpostStatusWindow::InitDeviceObjects()
{
    for (size_t i = 0; i < m_pImages.size(); ++i) m_Pictures.Add(m_pImages[i], kOutpostImageNames[i]);
    return S_OK;
}

// The pointer goes into the vector, so it must not be kept across an added or removed outpost.
OUTPOST_STATE* COutpostStatusWindow::FindOutpost(uint16_t map)
{
    const auto found = std::find_if(m_Outposts.begin(), m_Outposts.end(),
                                    [&](const OUTPOST_STATE& outpost) { return outpost.nMapNumber == map; });
    return found == m_Outposts.end() ? nullptr : &*found;
}

const OUTPOST_STATE* COutpostStatusWindow::GetCurrentOutpost() const
{
    return m_nCurrentOutpost >= 0 && m_nCurrentOutpost < static_cast<int>(m_Outposts.size())
               ? &m_Outposts[static_cast<size_t>(m_nCurrentOutpost)]
               : nullptr;
}

void COutpostStatusWindow::OnOutpostWarInfo(uint16_t map, int state, uint8_t influence, const CDateTime& start,
                                            const CDateTime& close, int32_t resetRemaining)
{
    OUTPOST_STATE outpost;
    outpost.StartTime = start;
    outpost.CloseTime = close;
    outpost.byInfluence = influence;
    outpost.nMapNumber = map;
    // Stored first, since the setters below look the record up by its map.
    m_Outposts.push_back(outpost);
    SetOutpostState(state, map);
    // A remaining time of 0 counts as not given; the reset then runs over the whole span from
    // start to close.
    if (resetRemaining != 0)
        SetResetRemaining(map, resetRemaining);
    else
        SetResetPeriod(map, start, close);
    Reset();
}

// States outside 4 to 7 are only stored: they neither show a banner nor stop a running reset.
// State 6, for example, takes entry 2 of the banner table, the ruin picture.
void COutpostStatusWindow::SetOutpostState(int state, uint16_t map)
{
    OUTPOST_STATE* outpost = FindOutpost(map);
    if (!outpost) return;
    outpost->byState = static_cast<uint8_t>(state);
    if (state >= OUTPOST_STATUS_PROTECTOR_DESTROYED && state <= OUTPOST_STATUS_RESET_SUCCEEDED)
    {
        outpost->fBannerTimer = kBannerSeconds;
        outpost->nBannerImage = kOutpostBanners[state - OUTPOST_STATUS_PROTECTOR_DESTROYED];
    }
    if (state == OUTPOST_STATUS_RESET_STARTED)
    {
        // The length is not set here. SetResetPeriod or SetResetRemaining has to follow, since
        // with a length of 0 the next Tick that sees time pass ends the run.
        outpost->bResetRunning = 1;
        outpost->fResetElapsed = 0.0f;
    }
    else if (state == OUTPOST_STATUS_RESET_DESTROYED || state == OUTPOST_STATUS_RESET_SUCCEEDED)
        outpost->bResetRunning = 0;
}

void COutpostStatusWindow::SetResetPeriod(uint16_t map, const CDateTime& start, const CDateTime& end)
{
    OUTPOST_STATE* outpost = FindOutpost(map);
    if (!outpost || outpost->byState != OUTPOST_STATUS_RESET_STARTED) return;
    outpost->fResetElapsed = 0.0f;
    outpost->fResetLength = static_cast<float>(end.DiffSeconds(start));
}

void COutpostStatusWindow::SetResetRemaining(uint16_t map, int32_t remaining)
{
    OUTPOST_STATE* outpost = FindOutpost(map);
    if (!outpost || outpost->byState != OUTPOST_STATUS_RESET_STARTED) return;
    // Joins a reset midway by assuming a full length of 300 seconds: with 120 remaining, 180 count
    // as elapsed and the bar starts at 60 %.
    outpost->fResetLength = kResetRemainingBase;
    outpost->fResetElapsed = kResetRemainingBase - static_cast<float>(remaining);
}

void COutpostStatusWindow::SetInfluence(uint16_t map, uint8_t influence)
{
    if (OUTPOST_STATE* outpost = FindOutpost(map)) outpost->byInfluence = influence;
}

void COutpostStatusWindow::RemoveOutpost(uint16_t map)
{
    std::erase_if(m_Outposts, [&](const OUTPOST_STATE& outpost) { return outpost.nMapNumber == map; });
    // The records moved: the current one is found again.
    Reset();
}

BOOL COutpostStatusWindow::Reset()
{
    const uint16_t map = g_pMyGear ? g_pMyGear->Pilot().MapIndex() : 0;
    m_nCurrentOutpost = -1;
    for (size_t i = 0; i < m_Outposts.size(); ++i)
    {
        // An unknown map compares as the cache's zeroed record.
        const MAP_INFO* info = g_pInfoCache ? g_pInfoCache->GetMapInfo(m_Outposts[i].nMapNumber) : nullptr;
        // The first outpost whose map record names the pilot's map wins; with no match the index
        // stays -1 and Render draws nothing.
        if (info && MapInfoNamesMap(*info, map))
        {
            m_nCurrentOutpost = static_cast<int>(i);
            break;
        }
    }
    m_bOnOutpostMap = m_nCurrentOutpost >= 0;
    return m_bOnOutpostMap;
}

void COutpostStatusWindow::Tick()
{
    const float elapsed = GetAppElapsedTime();
    CDateTime now;
    GetServerTime(now);
    for (OUTPOST_STATE& outpost : m_Outposts)
    {
        // Clearing the pending flag limits the line to once per record. It is due at 299 seconds
        // before the close, not yet at 300.
        if (outpost.bPortalWarningPending && outpost.CloseTime.DiffSeconds(now) < kPortalWarningSeconds)
        {
            outpost.bPortalWarningPending = 0;
            char text[96];
            std::snprintf(text, sizeof(text), "%s 传送门5分钟后关闭", OutpostMapName(outpost.nMapNumber).c_str());
            AppAddMessage(text, kPortalWarningColour, 10);
        }
        outpost.fBannerTimer = std::max(0.0f, outpost.fBannerTimer - elapsed);
        if (!outpost.bResetRunning) continue;
        outpost.fResetElapsed += elapsed;
        // The run ends by the local clock without waiting for a message; byState keeps its value,
        // so only bResetRunning tells whether the bar is shown.
        if (outpost.fResetElapsed > outpost.fResetLength)
        {
            outpost.bResetRunning = 0;
            outpost.fResetElapsed = 0.0f;
        }
    }
}

void COutpostStatusWindow::Render()
{
    const OUTPOST_STATE* outpost = GetCurrentOutpost();
    if (!outpost || !m_bOnOutpostMap) return;
    const int width = static_cast<int>(GetAppBackBufferWidth()), height = static_cast<int>(GetAppBackBufferHeight());
    if (outpost->fBannerTimer > 0.0f && outpost->nBannerImage >= 0)
        if (CUIImage* banner = m_pImages[static_cast<size_t>(outpost->nBannerImage)])
        {
            // The blink is driven by the time since the banner appeared: with 2.5 seconds left on
            // the timer it gets 0.5.
            if (const IHudWindows* main = faces::Hud())
                banner->SetColor(main->GetBlinkColor(kBannerSeconds - outpost->fBannerTimer, 1, 3.0f, 2.0f));
            DrawImageAt(banner, static_cast<float>((width - banner->GetImgWidth()) / 2), 150.0f);
        }
    CUIImage* back = m_pImages[OUTPOST_IMAGE_BAR_BACK];
    // The banner above is independent of the reset; everything from here on belongs to the
    // progress bar.
    if (!outpost->bResetRunning || !back) return;
    const int x = (width - back->GetImgWidth()) / 2;
    DrawImageAt(back, static_cast<float>(x), static_cast<float>(height - 150));
    const uint8_t own = g_pMyGear ? g_pMyGear->Pilot().InfluenceType() : 0;
    // One shared influence bit is enough for the own bar. Without gear the own mask is 0, which
    // gives the other bar.
    CUIImage* bar = m_pImages[(own & outpost->byInfluence) ? OUTPOST_IMAGE_OWN_BAR : OUTPOST_IMAGE_OTHER_BAR];
    // The length check keeps the division from a zero length; 150 of 300 seconds scale the bar to
    // half its width.
    if (bar && outpost->fResetLength > 0.0f)
    {
        bar->SetScale(std::clamp(outpost->fResetElapsed / outpost->fResetLength, 0.0f, 1.0f), 1.0f);
        DrawImageAt(bar, static_cast<float>(x + 9), static_cast<float>(height - 117));
    }
    int left = -1, right = -1;
    // Bit 4 is tested first, so it decides the sides when bit 2 is set too. With neither bit the
    // bar stays without marks.
    if (outpost->byInfluence & 4)
        left = OUTPOST_IMAGE_MARK1, right = OUTPOST_IMAGE_MARK2;
    else if (outpost->byInfluence & 2)
        left = OUTPOST_IMAGE_MARK2, right = OUTPOST_IMAGE_MARK1;
    if (left < 0) return;
    DrawImageAt(m_pImages[static_cast<size_t>(left)], static_cast<float>(x + 14), static_cast<float>(height - 135));
    DrawImageAt(m_pImages[static_cast<size_t>(right)], static_cast<float>(x + 220), static_cast<float>(height - 135));
}

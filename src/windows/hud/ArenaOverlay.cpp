/*
 * Keeps the arena's flag word and the two lists of watched participants, and draws those lists at
 * the left and right screen edges while the pilot's gear is in watch mode. A watch-start body
 * rebuilds both lists, single entries then overwrite HP and DP in place by client index, and
 * removals close the gap. A member's place in its list is also its row on screen, so drawing and
 * clicking must share the same row constants. A click on a row ends any running observation and
 * asks the field server for the new one.
 */
#include "windows/hud/ArenaOverlay.h"

#include "app/ClientApplication.h"
#include "core/ByteReader.h"
#include "faces/EngineServices.h"
#include "faces/UiServices.h"
#include "handlers/ArenaSwitchHandlers.h"
#include "handlers/ServerHandlers.h"
#include "interface/Interface.h"
#include "net/CharacterInfo.h"
#include "net/FieldSocketManager.h"
#include "net/MessageTypes.h"
#include "platform/DebugOut.h"
#include "platform/Messages.h"
#include "ui/ImageSources.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"
#include "world/MyGear.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <tuple>

namespace
{
// The values index m_pImages and run in the order of kArenaImageNames, so a new picture needs its
// place in both and a larger array.
enum ARENA_IMAGE
{
    ARENA_IMAGE_FRAME,
    ARENA_IMAGE_FALLEN,
    ARENA_IMAGE_WATCHED,
    ARENA_IMAGE_BCU,
    ARENA_IMAGE_ANI,
    ARENA_IMAGE_HP,
    ARENA_IMAGE_DP,
};
constexpr const char* kArenaImageNames[7] = {"opernor", "operdie", "opersel", "operbcu", "operani", "hp_bar", "dp_bar"};
// Bytes of one member record: 2+2+4 for HP, 2+2+4 for DP, 1+1+2 for influence and client index,
// and 20 for the name.
constexpr size_t kWatchMemberSize = 40;
// Bytes of one update entry: three 2-byte values, 2 skipped bytes and two 4-byte floats.
constexpr size_t kWatchInfoSize = 16;
// Tested as a bit, not compared: an influence of 2 or 3 goes to the BCU list, 1 or 4 to the other.
constexpr uint8_t kBcuFlag = 2;
constexpr int kWatchListLeft = 4;
constexpr int kWatchListLabelY = 184;

bool ArenaWatching()
{
    return g_pMyGear && g_pMyGear->m_bArenaWatch;
}

// Drawing and hit testing both ask for the width each time, so the right-hand list and its click
// area stay together when the back buffer changes size.
int ArenaScreenWidth()
{
    return static_cast<int>(GetAppBackBufferWidth());
}

// A gauge scale; a bad maximum from the server shows an empty bar.
float GaugeScale(float value, int16_t maximum)
{
    // 50 of 200 gives 0.25, and 250 of 200 is held at 1.0 so the bar can't outgrow its frame.
    return maximum > 0 ? std::clamp(value / maximum, 0.0f, 1.0f) : 0.0f;
}
} // namespace

CArenaOverlay::CArenaOverlay() = default;

CArenaOverlay::~CArenaOverlay()
{
    CArenaOverlay::DeleteDeviceObjects();
}

HRESULT CArenaOverlay::InitDeviceObjects()
{
    for (size_t i = 0; i < m_pImages.size(); ++i) m_pImages[i] = MakeImage(FindImage(kArenaImageNames[i]));
    m_pFont = std::make_unique<CTextureFont>(GetAppFontFaceName(), 9, 0, 0, 128, 32, 0, 0);
    m_pFont->InitDeviceObjects(GetAppDevice());
    return S_OK;
}

HRESULT CArenaOverlay::RestoreDeviceObjects()
{
    for (auto& image : m_pImages)
        if (image) image->RestoreDeviceObjects();
    if (m_pFont) m_pFont->RestoreDeviceObjects();
    return S_OK;
}

HRESULT CArenaOverlay::InvalidateDeviceObjects()
{
    for (auto& image : m_pImages)
        if (image) image->InvalidateDeviceObjects();
    if (m_pFont) m_pFont->InvalidateDeviceObjects();
    return S_OK;
}

HRESULT CArenaOverlay::DeleteDeviceObjects()
{
    // Invalidation comes first because it needs the objects still alive. A repeated call, such as
    // the destructor's, finds null pointers and does nothing.
    CArenaOverlay::InvalidateDeviceObjects();
    for (auto& image : m_pImages) image.reset();
    if (m_pFont) m_pFont->DeleteDeviceObjects();
    m_pFont.reset();
    return S_OK;
}

void CArenaOverlay::Reset()
{
    // The watch lists, the war-started mark and m_Match keep their values here; ClearWatchLists
    // empties the lists.
    m_nTeamNumber = -1;
    m_dwFlags = 0;
    m_byTeamMode = 0;
}

// The bit is a position, not a mask, and must lie within 0 to 31: bit 2 on a word of 2 gives 6, or
// 4 with clearOthers.
void CArenaOverlay::SetFlag(int bit, int clearOthers)
{
    if (clearOthers) m_dwFlags = 0;
    m_dwFlags |= 1u << bit;
}

void CArenaOverlay::OnWarStart()
{
    m_bWarStarted = 1;
    SetFlag(ARENA_FLAG_COUNTDOWN, 1);
}

void CArenaOverlay::SetWaitingInfluence(uint8_t)
{
    SetFlag(ARENA_FLAG_COUNTDOWN, 1);
}

void CArenaOverlay::OnWatchStart(std::span<const uint8_t> body)
{
    // Emptied before the body is checked, so a dropped message leaves no members of an earlier
    // match behind.
    m_vecBcuMembers.clear();
    m_vecAniMembers.clear();
    orv::ByteReader reader(body);
    reader.skip(4);
    const auto seconds = reader.read<int32_t>();
    const auto count = reader.read<int32_t>();
    // The sign is tested before the cast, as -1 would become 4294967295. Checking the room for all
    // records here lets the loop read without checks of its own.
    if (!reader.ok() || count < 0 || !reader.needRecords(static_cast<uint32_t>(count), kWatchMemberSize))
    {
        DbgOut("T_FC_ARENA_WATCH_START of %zu bytes dropped: its members do not fit\n", body.size());
        return;
    }
    m_bShowWatchLists = 1;
    m_fRemainingTime = static_cast<float>(seconds);
    for (int32_t i = 0; i < count; ++i)
    {
        ARENA_WATCH_MEMBER member;
        // The reads follow the record's byte order exactly; the skips put the floats at offsets 4
        // and 12.
        member.nMaxHP = reader.read<int16_t>();
        reader.skip(2);
        member.fHP = reader.read<float>();
        member.nMaxDP = reader.read<int16_t>();
        reader.skip(2);
        member.fDP = reader.read<float>();
        member.byInfluence = reader.read<uint8_t>();
        reader.skip(1);
        member.nClientIndex = reader.read<uint16_t>();
        // The name ends within its field whatever the server sent.
        const std::string name = reader.readFixedString(sizeof(member.szName));
        // Holds at most 19 characters and the terminator, the same size as szName, which the
        // fallback copy relies on.
        char shown[20] = {};
        std::snprintf(shown, sizeof(shown), "%s", name.c_str());
        if (g_pApp)
            g_pApp->GetHandlers().ArenaSwitch().GetDisplayName(member.szName, shown);
        else
            std::memcpy(member.szName, shown, sizeof(shown));
        member.szName[sizeof(member.szName) - 1] = '\0';
        (member.byInfluence & kBcuFlag ? m_vecBcuMembers : m_vecAniMembers).push_back(member);
    }
}

void CArenaOverlay::RemoveWatchMember(uint16_t clientIndex)
{
    // The client index doesn't tell the nation, so both lists are searched. Rows below a removed
    // member move up by one.
    for (auto* list : {&m_vecBcuMembers, &m_vecAniMembers})
        std::erase_if(*list, [&](const ARENA_WATCH_MEMBER& member) { return member.nClientIndex == clientIndex; });
}

void CArenaOverlay::ClearWatchLists()
{
    m_vecBcuMembers.clear();
    m_vecAniMembers.clear();
}

void CArenaOverlay::UpdateWatchEntry(std::span<const uint8_t> entry)
{
    orv::ByteReader reader(entry);
    const auto clientIndex = reader.read<uint16_t>();
    const auto maxHP = reader.read<int16_t>();
    const auto maxDP = reader.read<int16_t>();
    reader.skip(2);
    const auto hp = reader.read<float>();
    const auto dp = reader.read<float>();
    // A short entry is dropped before any member changes. An index found in neither list is
    // ignored.
    if (!reader.ok() || entry.size() < kWatchInfoSize) return;
    for (auto* list : {&m_vecBcuMembers, &m_vecAniMembers})
        for (ARENA_WATCH_MEMBER& member : *list)
            if (member.nClientIndex == clientIndex)
            {
                member.nMaxHP = maxHP;
                member.nMaxDP = maxDP;
                member.fHP = hp;
                member.fDP = dp;
                return;
            }
}

void CArenaOverlay::RequestLeaveTeam(int32_t teamNumber)
{
    // Byte 0 is the mode, byte 1 stays zero, bytes 2 to 3 hold the client index and 4 to 7 the
    // team number.
    uint8_t body[8] = {};
    // The team answers keep the mode in their first byte.
    body[0] = m_Match.ReadyTime.empty() ? m_byTeamMode : m_Match.ReadyTime[0];
    const CHARACTER_INFO* arena = g_pApp ? g_pApp->GetHandlers().ArenaSwitch().GetArenaCharacter() : nullptr;
    const uint16_t clientIndex = arena ? arena->ClientIndex : 0;
    std::memcpy(body + 2, &clientIndex, 2);
    std::memcpy(body + 4, &teamNumber, 4);
    if (g_pFieldSocketManager) g_pFieldSocketManager->SendMsg(T_FC_ARENA_REAVE_TEAM, body, sizeof(body));
}

void CArenaOverlay::RequestObserve(uint16_t clientIndex)
{
    // Index 0 stands for nobody, and choosing the pilot already watched sends nothing.
    if (clientIndex == 0 || !g_pMyGear || g_pMyGear->m_nObservedIndex == clientIndex) return;
    if (g_pMyGear->IsObserving()) g_pMyGear->EndObserve();
    if (g_pFieldSocketManager) g_pFieldSocketManager->SendMsg(T_FC_CHARACTER_OBSERVER_START, &clientIndex, 2);
}

void CArenaOverlay::OnObserverMouse(UINT msg, LPARAM lParam)
{
    if (msg != WM_LBUTTONUP) return;
    // The signed casts keep coordinates left of or above the window negative: 0xFFFF becomes -1,
    // not 65535.
    POINT point{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
    AdjustUiPosition(&point);
    const int x = point.x, y = point.y, width = ArenaScreenWidth();
    // Also keeps the row calculation below from going negative.
    if (y <= WATCH_TOP || y >= WATCH_BOTTOM) return;
    const std::vector<ARENA_WATCH_MEMBER>* list = nullptr;
    // Both edges are exclusive: x from 5 to 125 hits the left list, and at a width of 1024, 899 to
    // 1019 hits the right one.
    if (x > kWatchListLeft && x < WATCH_WIDTH + kWatchListLeft)
        list = &m_vecBcuMembers;
    else if (x > width - WATCH_WIDTH - kWatchListLeft && x < width - kWatchListLeft)
        list = &m_vecAniMembers;
    // For y = 300, 76 / 33 gives row 2, the third member. The last y, 619, gives row 11, so twelve
    // rows can be clicked.
    const size_t row = static_cast<size_t>((y - WATCH_TOP) / WATCH_ROW);
    if (list && row < list->size()) RequestObserve((*list)[row].nClientIndex);
}

int CArenaOverlay::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (ArenaWatching())
    {
        OnObserverMouse(msg, lParam);
        // Reported as not consumed even after a hit, so the click still reaches whoever handles
        // the message next.
        return UI_MESSAGE_NOT_CONSUMED;
    }
    return CUIWindow::WndProc(msg, wParam, lParam);
}

void CArenaOverlay::Render()
{
    if (ArenaWatching()) RenderWatchLists();
}

void CArenaOverlay::RenderWatchLists()
{
    if (!m_bShowWatchLists) return;
    const int width = ArenaScreenWidth();
    DrawImageAt(m_pImages[ARENA_IMAGE_BCU].get(), 23.0f, static_cast<float>(kWatchListLabelY));
    DrawImageAt(m_pImages[ARENA_IMAGE_ANI].get(), static_cast<float>(width - 104), static_cast<float>(kWatchListLabelY));
    for (size_t k = 0; k < m_vecBcuMembers.size(); ++k)
        RenderWatchMember(m_vecBcuMembers[k], kWatchListLeft, WATCH_TOP + WATCH_ROW * static_cast<int>(k));
    for (size_t k = 0; k < m_vecAniMembers.size(); ++k)
        RenderWatchMember(m_vecAniMembers[k], width - WATCH_WIDTH - kWatchListLeft,
                          WATCH_TOP + WATCH_ROW * static_cast<int>(k));
}

void CArenaOverlay::RenderWatchMember(const ARENA_WATCH_MEMBER& member, int x, int y)
{
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    // White for the fallen picture; a living member's name turns nearly black to be read over the
    // bars.
    DWORD nameColour = 0xFFFFFF;
    if (member.fHP > 0.0f)
    {
        DrawImageAt(m_pImages[ARENA_IMAGE_FRAME].get(), fx, fy);
        for (const auto& [image, value, maximum, dy] :
             {std::tuple{m_pImages[ARENA_IMAGE_HP].get(), member.fHP, member.nMaxHP, 2},
              std::tuple{m_pImages[ARENA_IMAGE_DP].get(), member.fDP, member.nMaxDP, 18}})
        {
            if (!image) continue;
            // All rows share the two bar images, so the scale must be set right before each draw.
            // Only the width shrinks: 150 of 200 draws three quarters.
            image->SetScale(GaugeScale(value, maximum), 1.0f);
            DrawImageAt(image, fx + 2, fy + static_cast<float>(dy));
        }
        nameColour = 0x010101;
    }
    else
        DrawImageAt(m_pImages[ARENA_IMAGE_FALLEN].get(), fx, fy);
    // Drawn after the frame and bars so that the mark lies on top of them.
    if (g_pMyGear && member.nClientIndex == g_pMyGear->m_nObservedIndex)
        DrawImageAt(m_pImages[ARENA_IMAGE_WATCHED].get(), fx, fy);
    // One font draws every name: the texture is drawn again only for a changed text.
    if (m_pFont) m_pFont->DrawText(fx + 3, fy + 1, nameColour, member.szName);
}

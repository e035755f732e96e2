/*
 * Runs the context menu for another player: it picks the entries to offer, follows the mouse over
 * them and carries out the chosen one through the host. SetTarget stores the name and decides
 * which entries are hidden, but the visible rows change only when BuildRows runs after it. Rows
 * are positions on screen while entries are fixed numbers; m_Rows maps the first to the second,
 * and hover and press states are stored by entry. Before acting, DoAction checks the arena, map
 * and block-list limits that apply to each entry.
 */
#include "windows/social/PlayerMenu.h"

#include "core/GbkText.h"
#include "net/IMRequests.h"
#include "net/FieldRequests.h"
#include "net/MessageTypes.h"
#include "net/VoiceProtocol.h"
#include "platform/Messages.h"
#include "ui/UiPosition.h"
#include "windows/social/SocialImages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
constexpr int kPlayerMenuArenaState = 5;
constexpr float kPlayerMenuDuelCooldown = 20.0f;
constexpr int kPlayerMenuMarkerMargin = 42;
constexpr int kPlayerMenuNameBytes = 20;

constexpr DWORD kPlayerMenuRefusalColour = 0xFFF6;
constexpr DWORD kPlayerMenuRequestColour = 0xFFB4FF;
constexpr DWORD kPlayerMenuVoiceColour = 0xFF;
constexpr DWORD kPlayerMenuWhisperColour = 0xDC92DC;

constexpr const char* kPlayerMenuInArena = "无法在阿雷纳使用。";
constexpr const char* kPlayerMenuRestrictedMap = "目前地图无法使用";
constexpr const char* kPlayerMenuRejected = "\\y已添加到黑名单的角色。";
constexpr const char* kPlayerMenuMarker = "t_ototar";

// Sort key of each entry: the column shows information first and the invitations last.
constexpr std::array<int, CPlayerMenuWindow::ENTRY_COUNT> kPlayerMenuDisplayOrder{1, 6, 7, 2, 3, 0, 4, 5};

// Entry and state are single digits here: entry 3 in state 2 gives "me_li32".
std::string PlayerMenuImageName(int entry, int state)
{
    char name[16];
    std::snprintf(name, sizeof(name), "me_li%d%d", entry, state);
    return name;
}

// Gives the IM requests a name field of fixed size; the array starts zeroed before the name is
// copied in.
std::array<char, kPlayerMenuNameBytes> PlayerMenuNameBody(const char* name)
{
    std::array<char, kPlayerMenuNameBytes> body{};
    CopyGbkText(body.data(), body.size(), name);
    return body;
}
} // namespace

CPlayerMenuWindow::CPlayerMenuWindow(IPlayerMenuHost& host)
    : m_Host(host), m_pImages(AddNewChild<CSocialImages>(*this))
{
}

CPlayerMenuWindow::~CPlayerMenuWindow() = default;

HRESULT CPlayerMenuWindow::InitDeviceObjects()
{
    for (int entry = 0; entry < ENTRY_COUNT; ++entry)
        for (int state = 0; state < 4; ++state) m_pImages->Get(PlayerMenuImageName(entry, state));
    m_pImages->Get(kPlayerMenuMarker);
    return S_OK;
}

bool CPlayerMenuWindow::SetTarget(uint16_t clientIndex, const char* name)
{
    m_nTargetIndex = clientIndex;
    CopyGbkText(m_szTargetName, sizeof(m_szTargetName), name ? name : "");
    // An empty name is refused before the hidden flags are touched, so they still describe the
    // previous target. The index has already been replaced by then.
    if (m_szTargetName[0] == '\0') return false;
    // A flag of 1 hides the entry. The guild invitation needs a guild master, the formation
    // invitation needs own role 1, and the duel disappears while the own PvP flag is 1.
    m_bHidden[ENTRY_GUILD_INVITE] = m_Host.IsGuildMaster() ? 0 : 1;
    m_bHidden[ENTRY_FORMATION_INVITE] = m_Host.OwnFormationRole() == 1 ? 0 : 1;
    m_bHidden[ENTRY_DUEL] = m_Host.OwnPvpFlag() == 1 ? 1 : 0;
    return true;
}

void CPlayerMenuWindow::Place(int x, int y)
{
    m_nX = x;
    m_nY = y;
}

void CPlayerMenuWindow::BuildRows()
{
    m_Rows.clear();
    for (int entry = 0; entry < ENTRY_COUNT; ++entry)
        if (!m_bHidden[entry]) m_Rows.push_back(entry);
    // Sorts by the display key, not the entry number. With nothing hidden the rows hold entries 5,
    // 0, 3, 4, 6, 7, 1, 2.
    std::sort(m_Rows.begin(), m_Rows.end(),
              [](int a, int b) { return kPlayerMenuDisplayOrder[a] < kPlayerMenuDisplayOrder[b]; });
}

void CPlayerMenuWindow::DoAction(int entry, const char* name)
{
    // Names of a single byte are ignored as well as empty ones.
    if (!name || std::strlen(name) <= 1) return;
    const bool inArena = m_Host.ArenaState() == kPlayerMenuArenaState;
    const bool restricted = m_Host.OnRestrictedMap();
    char line[256];
    const auto request = [&](const char* format, const char* shown) {
        // snprintf cuts an overlong line to the buffer, so the length of the name cannot overrun
        // it.
        std::snprintf(line, sizeof(line), format, shown);
        m_Host.AddSystemLine(line, kPlayerMenuRequestColour);
    };
    const auto refuse = [&](const char* text, DWORD colour = kPlayerMenuRefusalColour) {
        m_Host.AddSystemLine(text, colour);
    };
    const auto body = PlayerMenuNameBody(name);

    switch (entry)
    {
    case ENTRY_FRIEND:
        if (inArena) return refuse(kPlayerMenuInArena);
        // The name exactly as written, unlike the friend box's own-name test, which ignores letter case.
        if (std::strcmp(m_Host.OwnName().c_str(), name) == 0)
            return refuse("不能添加自己为好友", kPlayerMenuRequestColour);
        request("已申请%s加为好友", name);
        m_Host.SendIM(IMRequests::FriendListInsert(body.data()));
        return;
    case ENTRY_GUILD_INVITE:
        if (inArena) return refuse(kPlayerMenuInArena);
        if (restricted) return refuse(kPlayerMenuRestrictedMap);
        request("已申请%s加入军团", name);
        if (m_Host.IsGuildMaster())
            m_Host.SendIM(IMRequests::GuildRequestInvite(body.data()));
        return;
    case ENTRY_FORMATION_INVITE:
        if (restricted) return refuse(kPlayerMenuRestrictedMap);
        // The display name is only for the chat line; the invitation itself carries the name as
        // given.
        request("已申请%s加入队伍", m_Host.DisplayName(name).c_str());
        m_Host.InviteToFormation(name);
        return;
    case ENTRY_DUEL:
    {
        if (inArena) return refuse(kPlayerMenuInArena);
        if (m_Host.IsRejected(name)) return refuse(kPlayerMenuRejected);
        request("已申请%s1:1对决", name);
        if (restricted) return refuse(kPlayerMenuRestrictedMap);
        const int ownFlag = m_Host.OwnPvpFlag();
        for (const PLAYER_MENU_CRAFT& craft : m_Host.CraftsNamed(name))
        {
            // Several crafts can carry the name. Each one whose PvP flag equals the player's own
            // gets a request and raises the cooldown; if none matches, nothing is sent.
            if (craft.PvpFlag != ownFlag) continue;
            m_Host.SendField(FieldRequests::BattleRequestP2PPK(craft.ClientIndex));
            m_Host.RaiseBattleCooldown(kPlayerMenuDuelCooldown);
        }
        return;
    }
    case ENTRY_TRADE:
        if (inArena) return refuse(kPlayerMenuInArena);
        if (m_Host.IsRejected(name)) return refuse(kPlayerMenuRejected);
        m_Host.RequestTrade(name);
        request("等待%s回应", name);
        return;
    case ENTRY_INFORMATION:
    {
        const std::vector<PLAYER_MENU_CRAFT> crafts = m_Host.CraftsNamed(name);
        // If several crafts share the name, the last one is used; with none known, no request goes
        // out. This entry has no arena or map limit.
        if (!crafts.empty()) m_Host.RequestUserInfo(crafts.back().CharacterNumber);
        return;
    }
    case ENTRY_VOICE_CALL:
    {
        if (inArena) return refuse(kPlayerMenuInArena);
        if (restricted) return refuse(kPlayerMenuRestrictedMap);
        const int state = m_Host.VoiceCallState();
        if (state == 6) return refuse("无法通信状态", kPlayerMenuVoiceColour);
        // State 6 has its own message above; any other state but 0 counts as a call in progress,
        // so a new call starts only from 0.
        if (state != 0) return refuse("通话中.", kPlayerMenuVoiceColour);
        m_Host.RequestVoiceCall(name);
        return;
    }
    case ENTRY_WHISPER:
        if (inArena) return refuse(kPlayerMenuInArena);
        m_Host.OpenWhisper(name);
        return;
    default:
        return;
    }
}

// Returns an index into m_Rows, not an entry number, or -1. The comparisons are strict on all
// sides, so the border lines between rows belong to no row.
int CPlayerMenuWindow::RowAt(int px, int py) const
{
    if (px <= m_nX || px >= m_nX + COLUMN_WIDTH) return -1;
    for (size_t row = 0; row < m_Rows.size(); ++row)
    {
        const int top = m_nY + ROW_HEIGHT * static_cast<int>(row);
        if (py > top && py < top + ROW_HEIGHT) return static_cast<int>(row);
    }
    return -1;
}

// Tests a fixed LIST_ROWS rows rather than m_Rows.size(), so hiding entries does not change the
// area it covers.
bool CPlayerMenuWindow::InsideList(int px, int py) const
{
    if (px <= m_nX || px >= m_nX + COLUMN_WIDTH) return false;
    for (int row = 0; row < LIST_ROWS; ++row)
        if (py > m_nY + ROW_HEIGHT * row && py < m_nY + ROW_HEIGHT * (row + 1)) return true;
    return false;
}

int CPlayerMenuWindow::WndProc(UINT msg, WPARAM, LPARAM lParam)
{
    if (msg != WM_MOUSEMOVE && msg != WM_LBUTTONDOWN && msg != WM_LBUTTONUP) return UI_MESSAGE_NOT_CONSUMED;
    // The casts keep the sign: a coordinate word of 0xFFFF becomes -1 instead of 65535 when the
    // pointer is left of or above the window.
    POINT point{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
    AdjustUiPosition(&point);
    const int row = RowAt(point.x, point.y);
    switch (msg)
    {
    case WM_MOUSEMOVE:
        // Clearing all states first leaves at most one entry highlighted, and none once the
        // pointer is off the rows.
        m_nEntryState.fill(0);
        if (row >= 0) m_nEntryState[m_Rows[row]] = 1;
        return UI_MESSAGE_NOT_CONSUMED;
    case WM_LBUTTONDOWN:
        if (row < 0) return UI_MESSAGE_NOT_CONSUMED;
        m_nEntryState.fill(0);
        m_nEntryState[m_Rows[row]] = 2;
        return UI_MESSAGE_CONSUMED;
    default:
        m_nEntryState.fill(0);
        // The action belongs to the row under the release, whichever row was pressed. A release
        // outside the rows only clears the highlight and leaves the menu open.
        if (row >= 0)
        {
            // The name is copied: an action may refill the menu.
            const std::string name = m_szTargetName;
            DoAction(m_Rows[row], name.c_str());
            m_Host.CloseMenu();
        }
        return UI_MESSAGE_NOT_CONSUMED;
    }
}

void CPlayerMenuWindow::Render()
{
    int sx = 0, sy = 0;
    if (m_Host.CraftOnScreen(m_nTargetIndex, sx, sy))
    {
        const float scale = static_cast<float>(m_Host.ScreenWidth()) / 1024.0f;
        // The offset grows with the marker so that it stays in place around the craft: a screen
        // 1024 wide gives scale 1 and margin 42, one 2048 wide gives 2 and 84.
        const float margin = kPlayerMenuMarkerMargin * scale;
        m_pImages->Draw(kPlayerMenuMarker, static_cast<float>(sx) - margin, static_cast<float>(sy) - margin, scale,
                        scale);
    }
    for (size_t row = 0; row < m_Rows.size(); ++row)
    {
        const int entry = m_Rows[row];
        // The state is looked up by entry while the position comes from the row, so the rows close
        // up without gaps when entries are hidden.
        m_pImages->Draw(PlayerMenuImageName(entry, m_nEntryState[entry]), static_cast<float>(m_nX),
                        static_cast<float>(m_nY + ROW_HEIGHT * static_cast<int>(row)));
    }
}

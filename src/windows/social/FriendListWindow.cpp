/*
 * Keeps the friends in m_Friends and draws the scrolled part of them, relying on CSocialListPage
 * for the list frame and the general message handling. Adding and deleting start as questions in
 * message boxes. DeleteSelected only sends a request; the entries themselves change in AddFriend,
 * RemoveFriend, SetFriendState and ClearFriends. Tick asks for a refresh at intervals, and a
 * double click hands the selected friend to the chat window for a whisper.
 */
#include "windows/social/FriendListWindow.h"

#include "core/GbkText.h"
#include "interface/Interface.h"
#include "net/CharacterInfo.h"
#include "net/IMRequests.h"
#include "net/MessageTypes.h"
#include "platform/Messages.h"
#include "ui/TextureFont.h"
#include "windows/social/ChatWindow.h"
#include "windows/social/ChatWindowHost.h"
#include "windows/social/SocialWindows.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
constexpr DWORD kFriendTextColour = 0xDEDEDE;
constexpr DWORD kFriendOffColour = 0x0000DE;
constexpr DWORD kFriendRefusalColour = 0x00FFF6;
constexpr DWORD kFriendWhisperColour = 0xDC92DC;

// The thumb's track runs 180 pixels from (462, 123).
const SOCIAL_LIST_LAYOUT kFriendListLayout{
    .rows = CFriendListWindow::ROWS,
    .background = "commubk1",
    .selection = "friselect",
    .addButton = {317, 357},
    .deleteButton = {386, 357},
    .thumbX = 462,
    .thumbTop = 123,
    .thumbTravel = 180,
    .thumbGrab = {451, 123, 483, 393},
    .rowLeft = 258,
    .rowTop = 123,
    .selectionLeft = 256,
    .selectionTop = 122,
    .wheelArea = {242, 93, 492, 363},
};

// Compares at most 20 bytes, so a name filling the whole field without a terminator still matches;
// bytes after a terminator do not count.
bool SameFriendName(const char* a, const char (&b)[20])
{
    return std::strncmp(a, b, 20) == 0;
}
} // namespace

CFriendListWindow::CFriendListWindow(IChatWindowHost* host) : CSocialListPage(host, kFriendListLayout) {}

CFriendListWindow::~CFriendListWindow() = default;

// The entry has a 21st byte for the terminator, so a full 20-byte name is kept whole. Duplicates
// are not checked: the same name added twice makes two entries.
void CFriendListWindow::AddFriend(const char (&name)[20], uint8_t state)
{
    FRIEND_ENTRY& entry = m_Friends.emplace_back();
    std::memcpy(entry.Name, name, sizeof(name));
    entry.Name[20] = '\0';
    entry.State = state;
    // A new range puts the list back at its top.
    m_nScrollRange = static_cast<int>(m_Friends.size());
    m_nScroll = 0;
}

void CFriendListWindow::ClearFriends()
{
    m_Friends.clear();
    m_nSelected = -1;
    m_nScroll = 0;
    m_nScrollRange = 0;
}

void CFriendListWindow::RemoveFriend(const char (&name)[20])
{
    for (auto entry = m_Friends.begin(); entry != m_Friends.end(); ++entry)
        if (SameFriendName(entry->Name, name))
        {
            // Erasing invalidates the iterator, so the search ends here; of two equal names only
            // the first goes.
            m_Friends.erase(entry);
            return;
        }
}

void CFriendListWindow::SetFriendState(const char (&name)[20], uint8_t state)
{
    for (FRIEND_ENTRY& entry : m_Friends)
        if (SameFriendName(entry.Name, name)) entry.State = state;
}

bool CFriendListWindow::IsFriend(const char (&name)[20]) const
{
    for (const FRIEND_ENTRY& entry : m_Friends)
        if (SameFriendName(entry.Name, name)) return true;
    return false;
}

void CFriendListWindow::SetInserterName(const char* name)
{
    CopyGbkText(m_szInserter, sizeof(m_szInserter), name ? name : "");
}

// The pointer leads into the vector, so use it before a friend is added or removed or the list is
// cleared. The range check covers -1 and an index left past the end by a removal.
const CFriendListWindow::FRIEND_ENTRY* CFriendListWindow::SelectedFriend() const
{
    if (m_nSelected < 0 || static_cast<size_t>(m_nSelected) >= m_Friends.size()) return nullptr;
    return &m_Friends[static_cast<size_t>(m_nSelected)];
}

void CFriendListWindow::AskAddFriend()
{
    if (Host().ArenaState() == 5)
        return Host().AddSystemLine("无法在阿雷纳使用。", kFriendRefusalColour, 10);
    Host().OpenMessageBox("请输入要添加的好友ID", 58, nullptr);
}

void CFriendListWindow::AskDeleteFriend()
{
    const FRIEND_ENTRY* entry = SelectedFriend();
    if (!entry) return;
    if (Host().ArenaState() == 5)
        return Host().AddSystemLine("无法在阿雷纳使用。", kFriendRefusalColour, 10);
    char prompt[256];
    std::snprintf(prompt, sizeof(prompt), "%s要删除吗?", entry->Name);
    Host().OpenMessageBox(prompt, 59, nullptr);
}

// Sends the request for whoever is selected when it runs and leaves the entry in place;
// RemoveFriend is what takes it out.
void CFriendListWindow::DeleteSelected()
{
    const FRIEND_ENTRY* entry = SelectedFriend();
    if (!entry) return;
    char name[20] = {};
    CopyGbkText(name, sizeof(name), entry->Name);
    Host().SendIM(IMRequests::FriendListDelete(name));
}

uint32_t CFriendListWindow::GetMutualFriendCount() const
{
    return Host().MutualFriendCount();
}

void CFriendListWindow::Tick()
{
    // Counts down by frame time and sends one request on dropping below zero, however long the
    // frame was; the overshoot is not carried over.
    m_fRefreshSeconds -= Host().FrameSeconds();
    if (m_fRefreshSeconds >= 0.0f) return;
    m_fRefreshSeconds = REFRESH_SECONDS;
    Host().SendIM(IMRequests::FriendListRefresh());
}

void CFriendListWindow::RenderPage(int x, int y)
{
    if (!m_pImages) return;
    DrawListFrame(x, y);
    if (m_Fonts.empty()) return;
    char bonus[32];
    // Half a percent for each mutual friend: 7 show as 3.50%.
    std::snprintf(bonus, sizeof(bonus), "%.2f%%", GetMutualFriendCount() * 0.5);
    // The fonts are split by use: 0 to ROWS - 1 draw the names, ROWS to 2 * ROWS - 1 the ON or OFF
    // marks, and 2 * ROWS the bonus, so a non-empty m_Fonts must hold at least 2 * ROWS + 1.
    m_Fonts[ROWS * 2]->DrawText(static_cast<float>(x + 381), static_cast<float>(y + 73), kFriendTextColour, bonus);
    for (int r = 0; r < ROWS && static_cast<size_t>(m_nScroll + r) < m_Friends.size(); ++r)
    {
        const FRIEND_ENTRY& entry = m_Friends[static_cast<size_t>(m_nScroll + r)];
        const float rowY = static_cast<float>(y + 123 + ROW_HEIGHT * r);
        m_Fonts[r]->DrawText(static_cast<float>(x + 258), rowY, kFriendTextColour, entry.Name);
        const bool online = entry.State == 1;
        m_Fonts[ROWS + r]->DrawText(static_cast<float>(x + 388), rowY, online ? kFriendTextColour : kFriendOffColour,
                                    online ? "ON" : "OFF");
    }
}

int CFriendListWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Acts on the current selection, not on the position of the click.
    if (msg == WM_LBUTTONDBLCLK) return m_pImages ? WhisperToSelected() : UI_MESSAGE_NOT_CONSUMED;
    return ListWndProc(msg, wParam, lParam);
}

int CFriendListWindow::WhisperToSelected()
{
    const FRIEND_ENTRY* entry = SelectedFriend();
    if (!entry || entry->State == 0) return UI_MESSAGE_NOT_CONSUMED;
    // Set before the chat window is looked up, so the request is marked and the click consumed
    // even when there is none.
    m_bWhisperRequest = 1;
    if (CChatWindow* chat = SocialChatWindow())
    {
        const CHARACTER_INFO* own = Host().OwnCharacter();
        char ownName[21] = {};
        if (own) CopyGbkText(ownName, sizeof(ownName), std::string_view(own->CharacterName, sizeof(own->CharacterName)));
        chat->OnWhisper(" ", kFriendWhisperColour, ownName, entry->Name);
    }
    return UI_MESSAGE_CONSUMED;
}

#include "windows/social/FriendListWindow.h"

#include "core/GbkText.h"
#include "faces/EngineServices.h"
#include "faces/UiServices.h"
#include "interface/Interface.h"
#include "net/CharacterInfo.h"
#include "net/MessageTypes.h"
#include "platform/Messages.h"
#include "ui/TextureFont.h"
#include "ui/UIWindow.h"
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
constexpr int kFriendRowHeight = 17;
constexpr int kFriendClickSound = 55;

bool SameFriendName(const char* a, const char (&b)[20])
{
    return std::strncmp(a, b, 20) == 0;
}
} // namespace

CFriendListWindow::CFriendListWindow(IChatWindowHost* host) : m_pHost(host ? host : &GetClientChatWindowHost()) {}

CFriendListWindow::~CFriendListWindow()
{
    DeleteDeviceObjects();
}

void CFriendListWindow::AddFriend(const char (&name)[20], uint8_t state)
{
    FRIEND_ENTRY& entry = m_Friends.emplace_back();
    std::memcpy(entry.Name, name, sizeof(name));
    entry.Name[20] = '\0';
    entry.State = state;
}

void CFriendListWindow::ClearFriends()
{
    m_Friends.clear();
    m_nSelected = -1;
    m_nScroll = 0;
}

void CFriendListWindow::RemoveFriend(const char (&name)[20])
{
    for (auto entry = m_Friends.begin(); entry != m_Friends.end(); ++entry)
        if (SameFriendName(entry->Name, name))
        {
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

void CFriendListWindow::DeleteSelected()
{
    const FRIEND_ENTRY* entry = SelectedFriend();
    if (!entry) return;
    char name[20] = {};
    CopyGbkText(name, sizeof(name), entry->Name);
    Host().SendIM(T_IC_CHAT_FRIENDLIST_DELETE, name, sizeof(name));
}

void CFriendListWindow::Tick()
{
    m_fRefreshSeconds -= Host().FrameSeconds();
    if (m_fRefreshSeconds >= 0.0f) return;
    m_fRefreshSeconds = REFRESH_SECONDS;
    Host().SendIM(T_IC_CHAT_FRIENDLIST_REFRESH, nullptr, 0);
}

void CFriendListWindow::InitDeviceObjects(const CUIWindow& archiveOwner)
{
    m_pImages = std::make_unique<CSocialImages>(archiveOwner);
    for (int i = 0; i < ROWS * 2 + 1; ++i)
    {
        auto font = std::make_unique<CTextureFont>(GetAppFontFaceName(), 9, 0, 0, 256, 32, 0, 0);
        font->InitDeviceObjects(GetAppDevice());
        m_Fonts.push_back(std::move(font));
    }
}

void CFriendListWindow::RestoreDeviceObjects()
{
    if (m_pImages) m_pImages->Restore();
    for (auto& font : m_Fonts) font->RestoreDeviceObjects();
}

void CFriendListWindow::InvalidateDeviceObjects()
{
    if (m_pImages) m_pImages->Invalidate();
    for (auto& font : m_Fonts) font->InvalidateDeviceObjects();
}

void CFriendListWindow::DeleteDeviceObjects()
{
    m_pImages.reset();
    for (auto& font : m_Fonts) font->DeleteDeviceObjects();
    m_Fonts.clear();
}

void CFriendListWindow::UpdateLayout(int x, int y)
{
    m_nX = x;
    m_nY = y;
    m_AddButton.x = x + 317;
    m_AddButton.y = y + 357;
    m_DeleteButton.x = x + 386;
    m_DeleteButton.y = y + 357;
    // The track runs 180 pixels from (x+462, y+123); the thumb is held within its grab area.
    m_Thumb.x = x + 462;
    m_Thumb.top = y + 123;
    m_Thumb.travel = 160;
    m_Thumb.grab[0] = x + 451, m_Thumb.grab[1] = y + 123, m_Thumb.grab[2] = x + 483, m_Thumb.grab[3] = y + 393;
}

int CFriendListWindow::RowAt(int px, int py) const
{
    if (px < m_nX + 258 || px >= m_nX + 429) return -1;
    for (int r = 0; r < ROWS; ++r)
        if (py >= m_nY + 123 + kFriendRowHeight * r && py < m_nY + 140 + kFriendRowHeight * r) return r;
    return -1;
}

void CFriendListWindow::RenderPage(int x, int y)
{
    if (!m_pImages) return;
    m_pImages->Draw("commubk1", static_cast<float>(x), static_cast<float>(y));
    const int row = m_nSelected - m_nScroll;
    if (m_nSelected >= 0 && row >= 0 && row < ROWS)
        m_pImages->Draw("friselect", static_cast<float>(x + 256), static_cast<float>(y + 122 + kFriendRowHeight * row));
    m_Thumb.Draw(*m_pImages, m_nScroll, ScrollSteps());
    m_AddButton.Draw(*m_pImages);
    m_DeleteButton.Draw(*m_pImages);
    if (m_Fonts.empty()) return;
    char bonus[32];
    std::snprintf(bonus, sizeof(bonus), "%.2f%%", m_nMutualFriends * 0.5);
    m_Fonts[ROWS * 2]->DrawText(static_cast<float>(x + 381), static_cast<float>(y + 73), kFriendTextColour, bonus);
    for (int r = 0; r < ROWS && static_cast<size_t>(m_nScroll + r) < m_Friends.size(); ++r)
    {
        const FRIEND_ENTRY& entry = m_Friends[static_cast<size_t>(m_nScroll + r)];
        const float rowY = static_cast<float>(y + 123 + kFriendRowHeight * r);
        m_Fonts[r]->DrawText(static_cast<float>(x + 258), rowY, kFriendTextColour, entry.Name);
        const bool online = entry.State == 1;
        m_Fonts[ROWS + r]->DrawText(static_cast<float>(x + 388), rowY, online ? kFriendTextColour : kFriendOffColour,
                                    online ? "ON" : "OFF");
    }
}

int CFriendListWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!m_pImages) return UI_MESSAGE_NOT_CONSUMED;
    const POINT at = msg == WM_MOUSEWHEEL ? UiCursorPoint() : UiPointOf(lParam);
    const int px = at.x, py = at.y;
    const bool inFrame = px >= m_nX && px <= m_nX + 518 && py >= m_nY && py <= m_nY + 404;
    switch (msg)
    {
    case WM_MOUSEMOVE:
        m_AddButton.Hover(*m_pImages, px, py);
        m_DeleteButton.Hover(*m_pImages, px, py);
        return m_Thumb.Follow(px, py, ScrollSteps(), m_nScroll) ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
    case WM_LBUTTONDOWN:
    {
        const bool button = m_AddButton.Press(*m_pImages, px, py);
        if (m_DeleteButton.Press(*m_pImages, px, py) || button) return UI_MESSAGE_CONSUMED;
        const int row = RowAt(px, py);
        m_nSelected = row < 0 ? -1 : row + m_nScroll;
        if (m_Thumb.Press(*m_pImages, px, py, m_nScroll, ScrollSteps())) return UI_MESSAGE_CONSUMED;
        return inFrame ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
    }
    case WM_LBUTTONUP:
        if (m_AddButton.Release(*m_pImages, px, py))
        {
            AskAddFriend();
            Host().PlaySound(kFriendClickSound);
            return UI_MESSAGE_CONSUMED;
        }
        if (m_DeleteButton.Release(*m_pImages, px, py))
        {
            AskDeleteFriend();
            Host().PlaySound(kFriendClickSound);
            return UI_MESSAGE_CONSUMED;
        }
        return m_Thumb.Release() ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
    case WM_LBUTTONDBLCLK:
    {
        const FRIEND_ENTRY* entry = SelectedFriend();
        if (!entry || entry->State == 0) return UI_MESSAGE_NOT_CONSUMED;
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
    case WM_MOUSEWHEEL:
    {
        if (px < m_nX + 242 || px > m_nX + 492 || py < m_nY + 93 || py > m_nY + 363) return UI_MESSAGE_NOT_CONSUMED;
        const int steps = static_cast<int16_t>(HIWORD(wParam)) > 0 ? -1 : 1;
        m_nScroll = std::clamp(m_nScroll + steps, 0, ScrollSteps());
        return UI_MESSAGE_CONSUMED;
    }
    default:
        return UI_MESSAGE_NOT_CONSUMED;
    }
}

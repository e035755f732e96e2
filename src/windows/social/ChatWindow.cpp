#include "windows/social/ChatWindow.h"

#include "core/GbkText.h"
#include "faces/EngineServices.h"
#include "faces/WorldServices.h"
#include "net/CharacterInfo.h"
#include "ui/MessageList.h"
#include "ui/TextureFont.h"
#include "windows/social/ChatWindowHost.h"
#include "windows/social/FriendListWindow.h"
#include "windows/social/SocialWindows.h"
#include "windows/social/SocialImages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace
{
constexpr int kChatChatAllTab = 0;
constexpr int kChatChatKindCount = 17;
constexpr DWORD kChatChatGuideColour = 0x00FFFF;
constexpr int kChatChatWhisperNameSize = 20;

// The buffer each tab shows (its line kind + 1; tab 1 the all tab).
constexpr int kChatChatTabBuffers[CChatWindow::TAB_COUNT] = {0, 3, 4, 5, 6, 7, 8, 9, 10};

bool ChatChatSameName(const char* a, const char* b)
{
    return strncasecmp(a, b, kChatChatWhisperNameSize) == 0;
}
} // namespace

CChatWindow::CChatWindow(IChatWindowHost* host, int width, int height)
    : m_pHost(host ? host : &GetClientChatWindowHost()),
      m_nWidth(width >= 1 && height >= 1 ? width : DEFAULT_WIDTH),
      m_nHeight(width >= 1 && height >= 1 ? height : DEFAULT_HEIGHT)
{
    for (int k = 0; k < FILTER_COUNT; ++k) m_nFilters[k] = Host().InitialFilter(k);
    m_nThumb = m_nHeight - 38;
}

CChatWindow::~CChatWindow()
{
    CChatWindow::DeleteDeviceObjects();
}

int CChatWindow::ScreenWidth() const
{
    const int width = static_cast<int>(GetAppBackBufferWidth());
    return width > 0 ? width : 1024;
}

int CChatWindow::ScreenHeight() const
{
    const int height = static_cast<int>(GetAppBackBufferHeight());
    return height > 0 ? height : 768;
}

int CChatWindow::HistoryTop() const
{
    const int bar = GetAppGameState() == GAME_STATE_CITY ? 89 : 44;
    return ScreenHeight() - m_nHeight - bar;
}

const CChatLineBuffer& CChatWindow::ShownBuffer() const
{
    return m_Buffers[kChatChatTabBuffers[m_nTab - 1]];
}

CChatLineBuffer& CChatWindow::ShownBuffer()
{
    return m_Buffers[kChatChatTabBuffers[m_nTab - 1]];
}

bool CChatWindow::HasGuild() const
{
    const CHARACTER_INFO* own = Host().OwnCharacter();
    return own && own->GuildUniqueNumber != 0;
}

bool CChatWindow::InFormation() const
{
    return Host().OwnFormationRole() != 0;
}

void CChatWindow::AddToBuffer(int index, const char* text, DWORD colour, int kind)
{
    m_Buffers[index].AddLine(text, static_cast<int>(colour), kind);
}

void CChatWindow::AddLine(int type, const char* text, DWORD colour, void* name1, void* name2)
{
    if (!text) return;
    if (m_Received.size() == KEPT_LINES) m_Received.pop_front();
    m_Received.push_back({type, text, colour});
    AddChatLine(type, text, colour, static_cast<const char*>(name1), static_cast<const char*>(name2));
}

void CChatWindow::AddChatLine(int kind, const char* text, DWORD colour, const char* firstName,
                              const char* secondName)
{
    if (!text || kind < 0 || kind >= kChatChatKindCount) return;
    switch (kind)
    {
    case 2:
    case 15:
        if (m_nFilters[2]) AddToBuffer(kChatChatAllTab, text, colour, kind);
        AddToBuffer(3, text, colour, kind);
        break;
    case 4:
        if (m_nFilters[4]) AddToBuffer(kChatChatAllTab, text, colour, kind);
        AddToBuffer(5, text, colour, kind);
        break;
    case 10:
        // The system-message window keeps these in a list of its own.
        break;
    case 13:
        if (m_nFilters[10]) AddToBuffer(kChatChatAllTab, text, colour, kind);
        AddToBuffer(11, text, colour, kind);
        break;
    case 14:
        OnWhisper(text, colour, firstName, secondName);
        AddToBuffer(kChatChatAllTab, text, colour, kind);
        break;
    case 11:
        if (m_nFilters[11])
        {
            CopyGbkText(m_szNotice, sizeof(m_szNotice), text);
            m_bNoticeShown = true;
            m_fNoticeSeconds = BANNER_SECONDS;
        }
        break;
    case 12:
        AddToBuffer(13, text, colour, kind);
        CopyGbkText(m_szBanner, sizeof(m_szBanner), text);
        m_fBannerSeconds = BANNER_SECONDS;
        AddToBuffer(kChatChatAllTab, text, colour, kind);
        AddToBuffer(4, text, colour, kind);
        break;
    case 16:
        AddToBuffer(17, text, colour, kind);
        m_bNoticeShown = false;
        CopyGbkText(m_szNotice, BANNER_SIZE, text);
        m_fNoticeSeconds = BANNER_SECONDS;
        AddToBuffer(kChatChatAllTab, text, colour, kind);
        if (HasGuild()) AddToBuffer(7, text, colour, kind);
        if (InFormation()) AddToBuffer(8, text, colour, kind);
        break;
    default:
        if (m_nFilters[kind]) AddToBuffer(kChatChatAllTab, text, colour, kind);
        AddToBuffer(kind + 1, text, colour, kind);
        break;
    }
    if (!m_bThumbDrag) UpdateThumbFromBuffer();
    m_Wrapped.clear();
}

void CChatWindow::UpdateThumbFromBuffer()
{
    m_nThumb = ShownBuffer().LineToThumb(m_nHeight - 56, VisibleRows()) + 18;
    m_nThumb = std::clamp(m_nThumb, 18, std::max(18, m_nHeight - 38));
}

void CChatWindow::OnWhisper(const char* text, DWORD colour, const char* receiver, const char* sender)
{
    if (!text || !receiver || !sender) return;
    const CHARACTER_INFO* own = Host().OwnCharacter();
    if (own && strncasecmp(sender, own->CharacterName, sizeof(own->CharacterName)) == 0 &&
        strnlen(sender, kChatChatWhisperNameSize) == strnlen(own->CharacterName, sizeof(own->CharacterName)))
    {
        // The echo of an own whisper joins the peer's open window, and opens none.
        for (auto& peer : m_Whispers)
            if (ChatChatSameName(peer->Name, receiver)) peer->Lines->AddLine(text, static_cast<int>(colour), 0);
        return;
    }
    if (Host().IsRejected(sender)) return;
    WHISPER_PEER* found = nullptr;
    for (auto& peer : m_Whispers)
        if (ChatChatSameName(peer->Name, sender)) found = peer.get();
    if (!found)
    {
        auto peer = std::make_unique<WHISPER_PEER>();
        CopyGbkText(peer->Name, sizeof(peer->Name), sender);
        peer->Order = NextWhisperOrder();
        if (CFriendListWindow* friends = SocialFriendList(); friends && friends->GetWhisperRequest())
        {
            // A double click on a friend opens a bar that takes the typed text.
            peer->Open = 0;
            peer->Input = 1;
            friends->ClearWhisperRequest();
        }
        found = peer.get();
        m_Whispers.push_back(std::move(peer));
        std::stable_sort(m_Whispers.begin(), m_Whispers.end(),
                         [](const auto& a, const auto& b) { return a->Order < b->Order; });
    }
    found->Lines->AddLine(text, static_cast<int>(colour), 0);
    found->NewMessage = 1;
}

int CChatWindow::NextWhisperOrder()
{
    if (m_nNextWhisperOrder < 0) m_nNextWhisperOrder = 0;
    return m_nNextWhisperOrder++;
}

void CChatWindow::ReleaseWhisperOrder(int order)
{
    for (auto& peer : m_Whispers)
        if (peer->Order > order) --peer->Order;
    if (m_nNextWhisperOrder > 0) --m_nNextWhisperOrder;
}

void CChatWindow::SelectTab(int tab)
{
    if (tab < 1 || tab > TAB_COUNT || !m_bTabEnabled[tab - 1]) return;
    static constexpr char kTabPrefixes[TAB_COUNT] = {0, 0, '^', '$', '!', '@', '#', '%', '&'};
    m_nTab = tab;
    SetStickyPrefix(kTabPrefixes[tab - 1]);
    const int guide = tab == 6 ? 0 : tab == 7 ? 1 : -1;
    if (guide >= 0 && !m_bGuideShown[guide] && !(guide == 0 ? HasGuild() : InFormation()))
    {
        char line[512];
        std::snprintf(line, sizeof(line),
                      "%s拥有强大的编队功能。所谓编队就是一般MMORGP游戏中类似于组队的概念，点击以下按钮可以查看强大的编队功能。",
                      "Orvonline");
        CChatLineBuffer& buffer = m_Buffers[kChatChatTabBuffers[tab - 1]];
        buffer.AddLine(line, kChatChatGuideColour, 0);
        buffer.AddLine("  ", kChatChatGuideColour, 0);
        buffer.AddLine("  ", kChatChatGuideColour, 0);
        m_bGuideShown[guide] = true;
    }
    UpdateThumbFromBuffer();
    m_Wrapped.clear();
}

void CChatWindow::ShowHistory(bool shown)
{
    m_bHistoryShown = shown;
    if (!shown)
    {
        m_nThumb = m_nHeight - 38;
        ShownBuffer().ThumbToLine(m_nHeight - 56, m_nHeight - 56);
    }
    m_Wrapped.clear();
}

void CChatWindow::ClearHistory()
{
    m_Whispers.clear();
    m_nNextWhisperOrder = 0;
    for (CChatLineBuffer& buffer : m_Buffers) buffer.Clear();
    m_Wrapped.clear();
}

void CChatWindow::SetOwnComment(std::span<const uint8_t> comment)
{
    const auto* text = reinterpret_cast<const char*>(comment.data());
    m_strOwnComment.assign(text, strnlen(text, comment.size()));
}

void CChatWindow::Tick()
{
    const float seconds = Host().FrameSeconds();
    if (m_fNoticeSeconds > 0.0f) m_fNoticeSeconds -= seconds;
    if (m_fBannerSeconds > 0.0f) m_fBannerSeconds -= seconds;
}

HRESULT CChatWindow::InitDeviceObjects()
{
    m_pImages = std::make_unique<CSocialImages>(*this);
    m_pInputFont = std::make_unique<CTextureFont>(GetAppFontFaceName(), 9, 0, 0, 1024, 32, 0, 0);
    m_pInputFont->InitDeviceObjects(GetAppDevice());
    return S_OK;
}

HRESULT CChatWindow::RestoreDeviceObjects()
{
    if (m_pImages) m_pImages->Restore();
    if (m_pInputFont) m_pInputFont->RestoreDeviceObjects();
    for (auto& font : m_RowFonts) font->RestoreDeviceObjects();
    m_bRestored = true;
    if (CMessageList* list = GetAppMessageList()) list->FlushPending();
    return S_OK;
}

HRESULT CChatWindow::InvalidateDeviceObjects()
{
    m_bRestored = false;
    if (m_pImages) m_pImages->Invalidate();
    if (m_pInputFont) m_pInputFont->InvalidateDeviceObjects();
    for (auto& font : m_RowFonts) font->InvalidateDeviceObjects();
    return S_OK;
}

HRESULT CChatWindow::DeleteDeviceObjects()
{
    m_bRestored = false;
    if (m_pImages) m_pImages->Delete();
    m_pImages.reset();
    if (m_pInputFont) m_pInputFont->DeleteDeviceObjects();
    m_pInputFont.reset();
    for (auto& font : m_RowFonts) font->DeleteDeviceObjects();
    m_RowFonts.clear();
    return S_OK;
}

CTextureFont* CChatWindow::RowFont(size_t row)
{
    // One font per drawn row, so that a row's texture is drawn again only when its text changes.
    while (m_RowFonts.size() <= row)
    {
        auto font = std::make_unique<CTextureFont>(GetAppFontFaceName(), 9, 0, 0, 512, 32, 0, 0);
        font->InitDeviceObjects(GetAppDevice());
        if (m_bRestored) font->RestoreDeviceObjects();
        m_RowFonts.push_back(std::move(font));
    }
    return m_RowFonts[row].get();
}

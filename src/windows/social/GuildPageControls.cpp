// The guild page's controls: the notice editor a leading member writes in, the member menu of a
// right click, and the rank box that gives a member a rank.
#include "windows/social/GuildWindow.h"

#include "core/ColorText.h"
#include "core/GbkText.h"
#include "data/GameValueNames.h"
#include "faces/UiServices.h"
#include "net/CharacterInfo.h"
#include "net/MessageTypes.h"
#include "platform/Keys.h"
#include "platform/Messages.h"
#include "ui/ImeContext.h"
#include "ui/TextInput.h"
#include "ui/TextureFont.h"
#include "ui/UIWindow.h"
#include "windows/social/ChatWindowHost.h"
#include "windows/social/PageFonts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
constexpr DWORD kGuildControlText = 0xDEDEDE;
constexpr DWORD kGuildControlDisabled = 0x808080;
constexpr DWORD kGuildControlRefusal = 0x00FFF6;
constexpr int kGuildNoticeX = 30, kGuildNoticeY = 225, kGuildNoticeWidth = 125, kGuildNoticeLines = 8;
constexpr int kGuildNoticeLineHeight = 15;
constexpr int kGuildMenuItemHeight = 18;
constexpr int kGuildMenuItemWidth = 80;
constexpr int kGuildRankBoxX = 376;
// The rank's name stands after its picture in the box.
constexpr int kGuildRankTextX = 16;
constexpr int kGuildRankBoxWidth = 100;
constexpr int kGuildRankEntryHeight = 15;
constexpr int kGuildRankCount = CGuildWindow::MAX_RANK + 1;
constexpr int kGuildNewCommanderBox = 118;
constexpr int kGuildClickSoundEffect = 55;
// Control font lines: the rank shown on each row, the open box's entries, the notice's lines.
constexpr size_t kGuildRankFonts = 0;
constexpr size_t kGuildChoiceFonts = CGuildWindow::ROWS;
constexpr size_t kGuildNoticeFonts = kGuildChoiceFonts + kGuildRankCount;

bool GuildControlInside(int px, int py, int left, int top, int width, int height)
{
    return px >= left && px < left + width && py >= top && py < top + height;
}
} // namespace

void CGuildWindow::EndTextEntry()
{
    if (!m_bEditingNotice) return;
    m_bEditingNotice = false;
    Host().ClearTextInput();
    Host().EnableIme(false);
}

void CGuildWindow::SaveNotice()
{
    if (!IsLeading()) return;
    char notice[NOTICE_SIZE] = {};
    CopyGbkText(notice, sizeof(notice), m_strNoticeEdit);
    Host().SendIM(T_IC_GUILD_NOTICE_WRITE, notice, sizeof(notice));
    EndTextEntry();
}

int CGuildWindow::OnNoticeMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg)
    {
    case WM_INPUTLANGCHANGE:
    case WM_KEYDOWN:
    case WM_CHAR:
    case WM_IME_STARTCOMPOSITION:
    case WM_IME_ENDCOMPOSITION:
    case WM_IME_COMPOSITION:
    case WM_IME_SETCONTEXT:
        break;
    default:
        return UI_MESSAGE_NOT_CONSUMED;
    }
    if (!m_bEditingNotice) return UI_MESSAGE_NOT_CONSUMED;
    if (msg == WM_KEYDOWN) return wParam == VK_RETURN ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
    CTextInput* input = Host().TextInput();
    if (!input) return UI_MESSAGE_NOT_CONSUMED;
    input->OnWindowMessage(GetAppWindow(), msg, wParam, lParam);
    char bounded[NOTICE_SIZE] = {};
    CopyGbkText(bounded, sizeof(bounded), input->GetBuffer());
    m_strNoticeEdit = bounded;
    // The caret stands at the end: the last eight lines up to it show.
    m_nNoticeScroll = NoticeSteps();
    return UI_MESSAGE_CONSUMED;
}

std::vector<std::string> CGuildWindow::NoticeLines() const
{
    std::vector<std::string> lines;
    CTextureFont* measureFont = m_pControlFonts ? m_pControlFonts->Font(kGuildNoticeFonts) : nullptr;
    if (!measureFont) return lines;
    WrapColoredText(m_bEditingNotice ? m_strNoticeEdit + "_" : m_strNoticeEdit, kGuildNoticeWidth, lines,
                    [measureFont](std::string_view text)
                    {
                        SIZE size{};
                        measureFont->GetTextExtent(&size, std::string(text).c_str());
                        return static_cast<int>(size.cx);
                    },
                    0);
    return lines;
}

int CGuildWindow::NoticeSteps() const
{
    return std::max(0, static_cast<int>(NoticeLines().size()) - kGuildNoticeLines);
}

bool CGuildWindow::OnThumbMove(int px, int py)
{
    if (m_MemberThumb.held) return m_MemberThumb.Follow(px, py, MemberSteps(), m_nScroll);
    if (m_NoticeThumb.held) return m_NoticeThumb.Follow(px, py, NoticeSteps(), m_nNoticeScroll);
    return false;
}

bool CGuildWindow::OnThumbPress(int px, int py)
{
    return m_MemberThumb.Press(*m_pImages, px, py, m_nScroll, MemberSteps()) ||
           m_NoticeThumb.Press(*m_pImages, px, py, m_nNoticeScroll, NoticeSteps());
}

int CGuildWindow::OnControlPress(int px, int py)
{
    // A press on the open menu runs its item; anywhere else the menu goes.
    if (m_bMenuShown)
    {
        m_bMenuShown = false;
        if (GuildControlInside(px, py, m_nMenuX, m_nMenuY, kGuildMenuItemWidth, kGuildMenuItemHeight * MENU_ITEMS))
        {
            const int item = (py - m_nMenuY) / kGuildMenuItemHeight;
            if (m_bMenuEnabled[item])
            {
                OnMenuCommand(item);
                Host().PlaySound(kGuildClickSoundEffect);
            }
            return UI_MESSAGE_CONSUMED;
        }
    }
    const bool onNotice = GuildControlInside(px, py, m_nX + kGuildNoticeX, m_nY + kGuildNoticeY, kGuildNoticeWidth,
                                             kGuildNoticeLines * kGuildNoticeLineHeight);
    if (m_bEditingNotice && !onNotice) EndTextEntry();
    if (onNotice && IsLeading())
    {
        if (!m_bEditingNotice)
        {
            // The text input continues from the notice as it stands.
            Host().ClearTextInput();
            g_ImeContext.m_strTypedText = m_strNoticeEdit;
            if (CTextInput* input = Host().TextInput()) input->LimitComposition();
            Host().EnableIme(true);
            m_bEditingNotice = true;
            m_nNoticeScroll = 0;
        }
        return UI_MESSAGE_CONSUMED;
    }
    if (!IsLeading()) return UI_MESSAGE_NOT_CONSUMED;
    const int choice = RankChoiceAt(px, py);
    if (choice < 0) return UI_MESSAGE_NOT_CONSUMED;
    const int row = m_nOpenRankRow;
    CloseRankBoxes();
    const size_t index = static_cast<size_t>(m_nScroll + row);
    if (index >= m_Members.size() || !IsRankChoiceEnabled(choice)) return UI_MESSAGE_CONSUMED;
    if (!IsRankFree(choice))
    {
        Host().AddSystemLine("军团阶级重复", kGuildControlRefusal, 10);
        return UI_MESSAGE_CONSUMED;
    }
    SendSetRank(choice, m_Members[index].CharacterUniqueNumber);
    return UI_MESSAGE_CONSUMED;
}

void CGuildWindow::OnMemberClick(int px, int py, bool rightButton)
{
    const int row = RowAt(px, py);
    const int index = row < 0 ? -1 : row + m_nScroll;
    SelectMember(index < static_cast<int>(m_Members.size()) ? index : -1);
    m_bMenuShown = rightButton && m_nSelected >= 0;
    if (!m_bMenuShown) return;
    EnableMenuItems();
    m_nMenuX = px;
    m_nMenuY = py;
}

void CGuildWindow::EnableMenuItems()
{
    m_bMenuEnabled[0] = m_bMenuEnabled[1] = true;
    m_bMenuEnabled[2] = m_bMenuEnabled[4] = m_nOwnRank == 1 || m_nOwnRank == 2;
    m_bMenuEnabled[3] = m_nOwnRank == 1;
}

void CGuildWindow::OnMenuCommand(int item)
{
    if (m_nSelected < 0 || m_nSelected >= static_cast<int>(m_Members.size())) return;
    const GUILD_MEMBER_RECORD& member = m_Members[static_cast<size_t>(m_nSelected)];
    char name[21] = {};
    CopyGbkText(name, sizeof(name), std::string_view(member.CharacterName, strnlen(member.CharacterName, 20)));
    switch (item)
    {
    case 0:
        if (m_Actions.showUserInfo) m_Actions.showUserInfo(member.CharacterUniqueNumber);
        break;
    case 1:
        if (m_Actions.openMailTo) m_Actions.openMailTo(name);
        break;
    case 2: OpenRankBox(); break;
    case 3:
    {
        char text[256];
        std::snprintf(text, sizeof(text), "委任\\y%s\\y为军团长吗?", name);
        Host().OpenMessageBox(text, kGuildNewCommanderBox, nullptr, static_cast<int32_t>(member.CharacterUniqueNumber));
        break;
    }
    case 4:
        OnGuildButton(4);
        SelectMember(-1);
        break;
    default:
        break;
    }
}

bool CGuildWindow::IsRankChoiceEnabled(int rank) const
{
    if (rank < 0 || rank > MAX_RANK || rank == 1) return false;
    // A vice commander cannot make another one.
    return !(m_nOwnRank == 2 && rank == 2);
}

void CGuildWindow::OpenRankBox()
{
    CloseRankBoxes();
    if (m_nSelected < 0 || m_nSelected >= static_cast<int>(m_Members.size())) return;
    if (m_Members[static_cast<size_t>(m_nSelected)].GuildRank == 1 || !IsLeading()) return;
    const int row = m_nSelected - m_nScroll;
    if (row >= 0 && row < ROWS) m_nOpenRankRow = row;
}

int CGuildWindow::RankChoiceAt(int px, int py) const
{
    if (m_nOpenRankRow < 0) return -1;
    const int top = m_nY + 117 + 18 * m_nOpenRankRow + kGuildRankEntryHeight;
    if (!GuildControlInside(px, py, m_nX + kGuildRankBoxX, top, kGuildRankBoxWidth, kGuildRankEntryHeight * kGuildRankCount))
        return -1;
    return (py - top) / kGuildRankEntryHeight;
}

void CGuildWindow::RenderControls(int x, int y)
{
    m_MemberThumb.Draw(*m_pImages, m_nScroll, MemberSteps());
    const std::vector<std::string> lines = NoticeLines();
    const int noticeSteps = std::max(0, static_cast<int>(lines.size()) - kGuildNoticeLines);
    m_NoticeThumb.Draw(*m_pImages, m_nNoticeScroll, noticeSteps);
    for (const SOCIAL_BUTTON& button : m_Extra) button.Draw(*m_pImages);
    for (const SOCIAL_BUTTON& button : m_Buttons) button.Draw(*m_pImages);
    for (const SOCIAL_BUTTON& button : m_Headers) button.Draw(*m_pImages);
    if (!m_pControlFonts) return;
    const bool boxes = m_pGuildInfo && !IsDismemberPending();
    // Each visible member's rank stands in its closed box, which draws only its text.
    for (int r = 0; boxes && r < ROWS && static_cast<size_t>(m_nScroll + r) < m_Members.size(); ++r)
    {
        const uint8_t rank = m_Members[static_cast<size_t>(m_nScroll + r)].GuildRank;
        DrawRankIcon(rank, x + kGuildRankBoxX + 1, y + 117 + 18 * r);
        m_pControlFonts->Draw(kGuildRankFonts + static_cast<size_t>(r), x + kGuildRankBoxX + kGuildRankTextX,
                              y + 117 + 18 * r, kGuildControlText, GetGuildRankName(rank));
    }
    // The notice, wrapped, eight lines from its scroll position.
    const size_t first = static_cast<size_t>(std::clamp(m_nNoticeScroll, 0, noticeSteps));
    for (size_t i = first; i < lines.size() && i - first < static_cast<size_t>(kGuildNoticeLines); ++i)
        m_pControlFonts->Draw(kGuildNoticeFonts + 1 + (i - first), x + kGuildNoticeX,
                              y + kGuildNoticeY + kGuildNoticeLineHeight * static_cast<int>(i - first), kGuildControlText,
                              lines[i].c_str());
    if (boxes && m_nOpenRankRow >= 0)
    {
        const int top = y + 117 + 18 * m_nOpenRankRow + kGuildRankEntryHeight;
        for (int rank = 0; rank < kGuildRankCount; ++rank)
        {
            const int entryY = top + kGuildRankEntryHeight * rank;
            m_pImages->Draw("c_rkbox", static_cast<float>(x + kGuildRankBoxX), static_cast<float>(entryY));
            DrawRankIcon(rank, x + kGuildRankBoxX + 1, entryY);
            m_pControlFonts->Draw(kGuildChoiceFonts + static_cast<size_t>(rank), x + kGuildRankBoxX + kGuildRankTextX, entryY,
                                  IsRankChoiceEnabled(rank) ? kGuildControlText : kGuildControlDisabled,
                                  GetGuildRankName(rank));
        }
    }
    if (m_bMenuShown)
        for (int item = 0; item < MENU_ITEMS; ++item)
        {
            char name[32];
            std::snprintf(name, sizeof(name), "p_inf%d%d", item, m_bMenuEnabled[item] ? 3 : 2);
            m_pImages->Draw(name, static_cast<float>(m_nMenuX), static_cast<float>(m_nMenuY + kGuildMenuItemHeight * item));
        }
}

/*
 * Runs a list of guild records with a scrollable text pane and apply and withdraw buttons. Showing
 * the page clears the records and requests new ones; AddIntroduction appends them, and
 * OnSearchDone then asks for the pilot's own record, whose leading name decides which button is
 * enabled. Select loads a record's text, and the resulting line count sets the range of the text
 * thumb. Render and WndProc work out rows from the same scroll position, so their geometry must
 * agree. Both do nothing until InitDeviceObjects has run.
 */
#include "windows/social/GuildSearchPage.h"

#include "core/GbkText.h"
#include "faces/UiServices.h"
#include "net/CharacterInfo.h"
#include "net/IMRequests.h"
#include "net/MessageTypes.h"
#include "platform/Messages.h"
#include "ui/EditBox.h"
#include "ui/GuildMarkImages.h"
#include "ui/TextFit.h"
#include "ui/UIImage.h"
#include "ui/UIWindow.h"
#include "ui/UiPosition.h"
#include "windows/social/ChatWindowHost.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr DWORD kGuildSearchTextColour = 0xDEDEDE;
constexpr DWORD kGuildSearchRefusalColour = 0x00FFF6;
constexpr int kGuildSearchRowHeight = 17;
constexpr int kGuildSearchWidth = 348;
// Half of this, 196, is written out where m_nY is computed, so the two must change together.
constexpr int kGuildSearchHeight = 392;
} // namespace

// A null host falls back to the client's, so m_pHost is never null and Host() can dereference it.
CGuildSearchWindow::CGuildSearchWindow(IGuildSearchOwner& owner, IChatWindowHost* host)
    : m_Owner(owner), m_pHost(host ? host : &GetClientChatWindowHost())
{
}

CGuildSearchWindow::~CGuildSearchWindow()
{
    DeleteDeviceObjects();
}

void CGuildSearchWindow::InitDeviceObjects(const CUIWindow& archiveOwner)
{
    m_pImages = std::make_unique<CSocialImages>(archiveOwner);
    m_pEditBox = std::make_unique<CEditBox>();
    m_pEditBox->Create(9, 0, 0, 300, 0, 15, 0, -1);
    // Matches the 512 text bytes a record holds besides its terminator.
    m_pEditBox->SetMaxLength(512);
    m_nX = m_Owner.GetPosition().x + 230;
    // Centres the page vertically: a back buffer 768 high gives 384 - 196 = 188.
    m_nY = static_cast<int>(GetAppBackBufferHeight()) / 2 - 196;
    PlaceControls();
}

// The controls hold absolute coordinates derived from m_nX and m_nY, so this must run again after
// either changes.
void CGuildSearchWindow::PlaceControls()
{
    m_ApplyButton.x = m_nX + 159, m_ApplyButton.y = m_nY + 359;
    m_WithdrawButton.x = m_nX + 244, m_WithdrawButton.y = m_nY + 359;
    m_CloseButton.x = m_nX + 333, m_CloseButton.y = m_nY + 5;
    if (m_pEditBox) m_pEditBox->SetPosition(m_nX + 19, m_nY + 253);
    // A step bar's thumb moves length / steps a step: at the last step its top is the track's end.
    m_TextThumb.x = m_nX + 328, m_TextThumb.top = m_nY + 247, m_TextThumb.travel = 68;
    // The grab area is left, top, right, bottom. In both tracks it is 20 higher than the thumb's
    // travel: 88 against 68 here, 147 against 127 for the list.
    m_TextThumb.grab[0] = m_nX + 317, m_TextThumb.grab[1] = m_nY + 247;
    m_TextThumb.grab[2] = m_nX + 349, m_TextThumb.grab[3] = m_nY + 335;
    m_ListThumb.x = m_nX + 328, m_ListThumb.top = m_nY + 55, m_ListThumb.travel = 127;
    m_ListThumb.grab[0] = m_nX + 317, m_ListThumb.grab[1] = m_nY + 55;
    m_ListThumb.grab[2] = m_nX + 349, m_ListThumb.grab[3] = m_nY + 202;
}

int CGuildSearchWindow::TextSteps() const
{
    // Negative when the text is shorter than the pane: 12 lines give 7 steps, 3 lines give -2. The
    // wheel code raises such a value to 0.
    return m_nTextLines - TEXT_LINES;
}

int CGuildSearchWindow::ListSteps() const
{
    // The cast comes before the subtraction, so 4 records give -6 and not a huge unsigned number.
    return static_cast<int>(m_Records.size()) - ROWS;
}

void CGuildSearchWindow::ShowWindow(int show)
{
    m_bShown = show != 0;
    StopDrag();
    if (!m_bShown) return;
    // Worked out anew at each show, because the owner's position or the back buffer height may
    // have changed since.
    m_nX = m_Owner.GetPosition().x + 230;
    m_nY = static_cast<int>(GetAppBackBufferHeight()) / 2 - 196;
    PlaceControls();
    RequestList();
}

void CGuildSearchWindow::RequestList()
{
    // AddIntroduction only appends, so without this clearing a second showing would list the
    // guilds twice.
    m_Records.clear();
    m_nListScroll = 0;
    Host().SendIM(IMRequests::GuildSearchIntroduction());
}

void CGuildSearchWindow::AddIntroduction(const GUILD_INTRODUCTION& introduction)
{
    GUILD_INTRODUCTION_RECORD& record = m_Records.emplace_back();
    record.GuildNumber = introduction.GuildNumber;
    // The fixed fields keep what fits on whole characters, always terminated.
    CopyGbkText(record.GuildName, sizeof(record.GuildName), introduction.GuildName);
    CopyGbkText(record.SecondName, sizeof(record.SecondName), introduction.Name);
    static_assert(sizeof(introduction.Values) == sizeof(CDateTime));
    // The date arrives as raw bytes and overwrites the whole CDateTime; the assert above stops the
    // build if the two sizes ever differ.
    std::memcpy(&record.Date, introduction.Values, sizeof(CDateTime));
    CopyGbkText(record.Text, sizeof(record.Text), introduction.Text);
    // A new range puts the list back at its top.
    m_nListScroll = 0;
}

void CGuildSearchWindow::OnSearchDone()
{
    const CHARACTER_INFO* own = Host().OwnCharacter();
    // Page 1 equals ASKING_SEARCH in CGuildRecruitPages, which routes the answer to this page.
    // Without an own character nothing is asked and the buttons keep their state.
    if (own) m_Owner.RequestSelfIntroduction(1, own->CharacterUniqueNumber);
}

void CGuildSearchWindow::SetSelfIntroduction(std::span<const uint8_t> body)
{
    // Zeroed first so that a short or empty body leaves nothing of the previous record behind;
    // bytes past 542 are dropped.
    std::memset(m_SelfIntroduction, 0, sizeof(m_SelfIntroduction));
    std::memcpy(m_SelfIntroduction, body.data(), std::min(body.size(), sizeof(m_SelfIntroduction)));
    // An empty name means no application is running, so exactly one of the two buttons is enabled
    // after each answer.
    const bool applied = !GetAppliedGuildName().empty();
    m_ApplyButton.enabled = !applied;
    m_WithdrawButton.enabled = applied;
}

std::string CGuildSearchWindow::GetAppliedGuildName() const
{
    // The name is the first 30 bytes of the record and may fill them without a terminator, hence
    // the bounded length and the extra byte here.
    char name[31];
    CopyGbkText(name, sizeof(name),
                std::string_view(reinterpret_cast<const char*>(m_SelfIntroduction),
                                 strnlen(reinterpret_cast<const char*>(m_SelfIntroduction), 30)));
    return name;
}

int CGuildSearchWindow::GetSelectedGuildNumber(uint32_t& number) const
{
    // Checked against the current list because clearing the records leaves m_nSelected as it was.
    if (m_nSelected < 0 || m_nSelected >= static_cast<int>(m_Records.size())) return 0;
    number = m_Records[static_cast<size_t>(m_nSelected)].GuildNumber;
    return 1;
}

int CGuildSearchWindow::GetSelectedGuildName(char (&name)[30]) const
{
    if (m_nSelected < 0 || m_nSelected >= static_cast<int>(m_Records.size())) return 0;
    // Both arrays are 30 bytes and AddIntroduction terminated the source, so the copy is
    // terminated too.
    std::memcpy(name, m_Records[static_cast<size_t>(m_nSelected)].GuildName, sizeof(name));
    return 1;
}

void CGuildSearchWindow::Select(int index)
{
    // Clicks on empty rows end up here: with 4 records, the seventh row passes index 6 and clears
    // the selection. The text pane keeps its content.
    if (index < 0 || index >= static_cast<int>(m_Records.size()))
    {
        m_nSelected = -1;
        return;
    }
    m_nSelected = index;
    const char* text = m_Records[static_cast<size_t>(index)].Text;
    // SetText's result serves as the line count that TextSteps works from.
    m_nTextLines = m_pEditBox ? m_pEditBox->SetText(text, static_cast<int>(std::strlen(text))) : 0;
    m_nTextScroll = 0;
}

void CGuildSearchWindow::Render()
{
    if (!m_bShown || !m_pImages) return;
    const int x = m_nX, y = m_nY;
    m_pImages->Draw("c_sebk", static_cast<float>(x), static_cast<float>(y));
    m_ApplyButton.Draw(*m_pImages);
    m_WithdrawButton.Draw(*m_pImages);
    m_TextThumb.Draw(*m_pImages, m_nTextScroll, TextSteps());
    if (m_pEditBox)
    {
        m_pEditBox->Tick();
        m_pEditBox->DrawLines(m_nTextScroll, TEXT_LINES);
    }
    m_ListThumb.Draw(*m_pImages, m_nListScroll, ListSteps());
    // The selection is a record index and the highlight needs a visible row: record 12 at scroll 5
    // is row 7, while record 3 is row -2 and gets no highlight.
    const int selectedRow = m_nSelected - m_nListScroll;
    if (m_nSelected >= 0 && selectedRow >= 0 && selectedRow < ROWS)
        m_pImages->Draw("c_sesel", static_cast<float>(x + 9), static_cast<float>(y + 51 + kGuildSearchRowHeight * selectedRow));
    for (int i = 0; i < ROWS && static_cast<size_t>(m_nListScroll + i) < m_Records.size(); ++i)
    {
        const GUILD_INTRODUCTION_RECORD& record = m_Records[static_cast<size_t>(m_nListScroll + i)];
        const int rowY = y + 52 + kGuildSearchRowHeight * i;
        DrawImageAt(GetGuildMarkImage(record.GuildNumber), static_cast<float>(x + 18), static_cast<float>(rowY));
        // Fitting works on a local copy, so the record keeps the full name that
        // GetSelectedGuildName returns.
        char name[sizeof(record.GuildName) + 3] = {};
        std::memcpy(name, record.GuildName, sizeof(record.GuildName));
        // Each row owns three font slots, so row 4 uses 12, 13 and 14. The applied guild's name
        // takes slot 30, just past the last row's.
        FitTextWithDots(m_Fonts.Font(static_cast<size_t>(i * 3)), 90, name, sizeof(name));
        m_Fonts.Draw(static_cast<size_t>(i * 3), x + 50, rowY, kGuildSearchTextColour, name);
        char second[sizeof(record.SecondName) + 2] = {};
        std::memcpy(second, record.SecondName, sizeof(record.SecondName));
        FitTextWithDots(m_Fonts.Font(static_cast<size_t>(i * 3 + 1)), 80, second, sizeof(second));
        m_Fonts.Draw(static_cast<size_t>(i * 3 + 1), x + 148, rowY, kGuildSearchTextColour, second);
        std::string date;
        FormatDate(record.Date.Year, record.Date.Month, record.Date.Day, date, FALSE);
        m_Fonts.Draw(static_cast<size_t>(i * 3 + 2), x + 236, rowY, kGuildSearchTextColour, date.c_str());
    }
    const std::string applied = GetAppliedGuildName();
    if (!applied.empty()) m_Fonts.Draw(ROWS * 3, x + 146, y + 227, kGuildSearchTextColour, applied.c_str());
    m_CloseButton.Draw(*m_pImages);
}

int CGuildSearchWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!m_bShown || !m_pImages) return UI_MESSAGE_NOT_CONSUMED;
    // The wheel message carries screen coordinates in lParam, unlike the button messages, so the
    // cursor is read instead, as it is for moves.
    const POINT at = msg == WM_MOUSEWHEEL || msg == WM_MOUSEMOVE ? UiCursorPoint() : UiPointOf(lParam);
    const int px = at.x, py = at.y;
    const int x = m_nX, y = m_nY;
    switch (msg)
    {
    case WM_MOUSEMOVE:
        // A drag in progress takes the move before the buttons and thumbs see it.
        if (FollowDrag(px, py)) return UI_MESSAGE_CONSUMED;
        for (SOCIAL_BUTTON* button : {&m_ApplyButton, &m_WithdrawButton, &m_CloseButton}) button->Hover(*m_pImages, px, py);
        if (m_TextThumb.Follow(px, py, TextSteps(), m_nTextScroll)) return UI_MESSAGE_CONSUMED;
        return m_ListThumb.Follow(px, py, ListSteps(), m_nListScroll) ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
    case WM_LBUTTONDOWN:
    {
        // Offered the press ahead of BeginDrag, so a drag area reaching over the button cannot
        // swallow it.
        if (m_CloseButton.Press(*m_pImages, px, py)) return UI_MESSAGE_CONSUMED;
        if (BeginDrag(px, py, kGuildSearchWidth)) return UI_MESSAGE_CONSUMED;
        // Kept in a variable so that both buttons are offered the press; the withdraw button
        // stands first in the test below, where || cannot skip it.
        const bool apply = m_ApplyButton.Press(*m_pImages, px, py);
        if (m_WithdrawButton.Press(*m_pImages, px, py) || apply) return UI_MESSAGE_CONSUMED;
        if (m_TextThumb.Press(*m_pImages, px, py, m_nTextScroll, TextSteps()) ||
            m_ListThumb.Press(*m_pImages, px, py, m_nListScroll, ListSteps()))
            return UI_MESSAGE_CONSUMED;
        if (px >= x + 14 && px <= x + 326)
            for (int j = 0; j < ROWS; ++j)
                if (py >= y + 52 + kGuildSearchRowHeight * j && py <= y + 69 + kGuildSearchRowHeight * j)
                {
                    Select(m_nListScroll + j);
                    return UI_MESSAGE_CONSUMED;
                }
        // Reached when no row took the press: elsewhere in these columns, the text pane included,
        // it drops the selection.
        if (px >= x + 14 && px <= x + 326) m_nSelected = -1;
        return px >= x && px <= x + kGuildSearchWidth && py >= y && py <= y + kGuildSearchHeight ? UI_MESSAGE_CONSUMED
                                                                                              : UI_MESSAGE_NOT_CONSUMED;
    }
    case WM_LBUTTONUP:
        if (EndDrag()) return UI_MESSAGE_CONSUMED;
        if (m_ApplyButton.Release(*m_pImages, px, py))
        {
            // Without a valid selection a system line is shown in place of the join request; the
            // sound plays either way.
            if (m_nSelected < 0 || m_nSelected >= static_cast<int>(m_Records.size()))
                Host().AddSystemLine("\\y没有选择要申请的军团。", kGuildSearchRefusalColour, 10);
            else
                m_Owner.ToggleJoinRequest();
            Host().PlaySound(55);
            return UI_MESSAGE_CONSUMED;
        }
        if (m_WithdrawButton.Release(*m_pImages, px, py))
        {
            // This only raises the question. The name is a temporary that ends with this
            // statement, so the owner must copy it to keep it.
            m_Owner.AskWithdrawApplication(GetAppliedGuildName().c_str());
            Host().PlaySound(55);
            return UI_MESSAGE_CONSUMED;
        }
        if (m_CloseButton.Release(*m_pImages, px, py))
        {
            ShowWindow(0);
            return UI_MESSAGE_CONSUMED;
        }
        {
            // Both thumbs are released before the results are combined; calling them inside the ||
            // could leave the list thumb held.
            const bool text = m_TextThumb.Release();
            const bool list = m_ListThumb.Release();
            return text || list ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
        }
    case WM_MOUSEWHEEL:
    {
        // The high word is a signed delta: 120 scrolls one line up, -120 one line down, and a
        // larger delta still moves one line.
        const int step = static_cast<int16_t>(HIWORD(wParam)) > 0 ? -1 : 1;
        // The upper bound is kept at 0 or more because std::clamp requires its low limit not to
        // exceed its high one.
        if (px >= x + 28 && px <= x + 358 && py >= y + 217 && py <= y + 325)
            m_nTextScroll = std::clamp(m_nTextScroll + step, 0, std::max(0, TextSteps()));
        else if (px >= x + 28 && px <= x + 358 && py >= y + 25 && py <= y + 192)
            m_nListScroll = std::clamp(m_nListScroll + step, 0, std::max(0, ListSteps()));
        else
            return UI_MESSAGE_NOT_CONSUMED;
        return UI_MESSAGE_CONSUMED;
    }
    default:
        return UI_MESSAGE_NOT_CONSUMED;
    }
}

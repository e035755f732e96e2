// The guild page: the rank rules, the member list's order and capacity, the guild's questions,
// the mark upload, and the page's drawing and pointer.
#include "windows/social/GuildWindow.h"

#include "core/ColorText.h"
#include "core/DateTime.h"
#include "core/FixedField.h"
#include "core/GbkText.h"
#include "data/GameValueNames.h"
#include "data/MapInfoHelpers.h"
#include "faces/EngineServices.h"
#include "faces/UiServices.h"
#include "interface/Interface.h"
#include "net/CharacterInfo.h"
#include "net/IMRequests.h"
#include "net/MessageTypes.h"
#include "platform/Messages.h"
#include "ui/GuildMarkImages.h"
#include "ui/ButtonMenu.h"
#include "ui/ComboBox.h"
#include "ui/MultiLineEditBox.h"
#include "ui/TextureFont.h"
#include "ui/UIImage.h"
#include "ui/UIWindow.h"
#include "windows/social/ChatWindowHost.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <tuple>

namespace
{
// Runs the guild page: it draws the member list and guild details, turns pointer input into
// questions and requests, and keeps the controls in step with the pilot's standing. InitPage and
// UpdateLayout come before drawing and input, since both need the pictures and the stored origin.
// PageProc offers a message to the notice, the rank boxes, the buttons, the thumbs and the menu in
// a fixed order, and a released button goes through RunButton to OnGuildButton, SortMembers or a
// callback. The scroll position, the selection and the own rank are shared by drawing, hit tests
// and rank boxes, so code that changes one refreshes the boxes.
constexpr DWORD kGuildTextColour = 0xDEDEDE;
constexpr DWORD kGuildGreyColour = 0x969696;
constexpr DWORD kGuildOffColour = 0x0000DE;
constexpr DWORD kGuildRefusalColour = 0x00FFF6;
// Shared by RowAt and the row drawing here; the rank boxes take their own step from kGuildRowStep
// in GuildPageControls.cpp, so the two must stay equal.
constexpr int kGuildRowHeight = 18;
constexpr int kGuildClickSound = 55;
constexpr int kMembershipPlaces = 30;
// Fonts: guild name, count, four per row (name, gear, level and rank, online), then the info
// panel's lines.
constexpr size_t kGuildInfoFonts = 2 + 4 * CGuildWindow::ROWS;
// The nine are the commander, the vice commander, the map, and two fame rows of three texts: the
// label and two numbers.
constexpr size_t kGuildFontCount = kGuildInfoFonts + 9;

// The key orders the kinds for sorting, not by their bit value. With the larger key first, the
// order is 0x10 to 0x80, then 0x1000 to 0x8000, then 0x100 to 0x800, then whatever falls outside
// these ranges, such as 0x1 to 0x8.
int GearClassKey(uint16_t unitKind)
{
    if (unitKind >= 0x10 && unitKind <= 0x80) return 3;
    if (unitKind >= 0x100 && unitKind <= 0x800) return 1;
    if (unitKind >= 0x1000 && unitKind <= 0x8000) return 2;
    return 0;
}

// A letter needs exactly one bit set. 0x40 & 0x3F is 0, so 0x40 goes on to the ranges and gives M;
// 0x30 & 0x2F is 0x20, so a mixed value gives a blank, as zero does.
const char* GearLetter(uint16_t unitKind)
{
    if (unitKind == 0 || (unitKind & (unitKind - 1)) != 0) return " ";
    if (unitKind <= 0x8) return "B";
    if (unitKind <= 0x80) return "M";
    if (unitKind <= 0x800) return "A";
    return "I";
}

// Rank 0 gets key 13 so that it sorts beyond the numbered ranks up to 12 instead of ahead of the
// commander's 1.
int RankSortKey(uint8_t rank)
{
    return rank == 0 ? 13 : rank;
}
} // namespace

// The text passes through a bounded buffer, so the held notice is at most NOTICE_SIZE bytes
// whatever arrives. The editor is then refilled from it, which replaces anything typed there.
void CGuildWindow::SetNotice(const std::string& notice)
{
    char bounded[NOTICE_SIZE + 1];
    CopyGbkText(bounded, sizeof(bounded), notice);
    m_strNotice = bounded;
    ShowNoticeInEditor();
}

// Ranks 2, 3, 5, 7, 9 and 11 have room for one holder; the others can be shared. With a member at
// rank 5, asking for 5 gives false while 4 gives true. The list is searched whole, so a member who
// already holds the rank also counts as its holder.
bool CGuildWindow::IsRankFree(int rank) const
{
    if (rank != 2 && rank != 3 && rank != 5 && rank != 7 && rank != 9 && rank != 11) return true;
    for (const GUILD_MEMBER_RECORD& member : m_Members)
        if (member.GuildRank == rank) return false;
    return true;
}

// True means a request went out, not that the rank changed: the member list is left as it is. On
// false nothing was sent, and the caller has to put the old rank back in its box.
bool CGuildWindow::SendSetRank(int rank, uint32_t characterNumber)
{
    if (rank < 0 || rank > MAX_RANK) return false;
    if (rank == 1)
    {
        Host().OpenMessageBox("无法升职为军团长", 39, nullptr);
        return false;
    }
    Host().SendIM(IMRequests::GuildSetRank(characterNumber, static_cast<uint8_t>(rank)));
    return true;
}

int CGuildWindow::GetMemberCapacity() const
{
    if (!m_pGuildInfo) return 0;
    // The limit is applied while the count is still unsigned, so a huge value cannot turn negative
    // in the cast.
    int capacity = static_cast<int>(std::min<uint32_t>(m_pGuildInfo->MaxMemberCount, MAX_CAPACITY));
    // A nonzero first byte says that an end time follows. The time starts at offset 1, where a
    // CDateTime need not be aligned, so it is copied out rather than read through a cast pointer.
    if (m_pGuildInfo->Membership[0] != 0)
    {
        CDateTime end{};
        std::memcpy(static_cast<void*>(&end), &m_pGuildInfo->Membership[1], sizeof(end));
        CDateTime now{};
        GetServerTime(now);
        const auto fields = [](const CDateTime& t)
        { return std::make_tuple(t.Year, t.Month, t.Day, t.Hour, t.Minute, t.Second); };
        // Tuples compare from the year down to the second, so the first differing field decides.
        // The extra places end at the very second of the end time: a MaxMemberCount of 50 gives 80
        // before it and 50 from then on, as far as MAX_CAPACITY allows.
        if (fields(now) < fields(end)) capacity += kMembershipPlaces;
    }
    // Limited a second time because the membership places were added after the first limit.
    return std::min(capacity, MAX_CAPACITY);
}

// Every valid column flips its flag, so a second click on a header reverses the order; the columns
// keep separate flags. Members with equal keys may change places, since std::sort does not keep
// their order.
void CGuildWindow::SortMembers(int column)
{
    if (column < 0 || column >= COLUMN_COUNT) return;
    m_bSortDescending[column] = !m_bSortDescending[column];
    // The first click sorts in the column's first order.
    const bool first = m_bSortDescending[column];
    // Columns 0 and 4 get no key here: names are compared as text below, and column 4 leaves the
    // list in its order.
    const auto key = [column](const GUILD_MEMBER_RECORD& member) -> long long
    {
        switch (column)
        {
        case 1: return GearClassKey(member.UnitKind);
        case 2: return member.Level;
        case 3: return RankSortKey(member.GuildRank);
        case 5: return member.State;
        default: return 0;
        }
    };
    if (column == 0)
    {
        // The comparison stops at the field's size, so a name that fills it without a terminating
        // zero is not read past its end. The order is by bytes.
        const auto byName = [](const GUILD_MEMBER_RECORD& a, const GUILD_MEMBER_RECORD& b)
        { return std::strncmp(a.CharacterName, b.CharacterName, sizeof(a.CharacterName)) < 0; };
        // For names the first order is ascending, while the number columns begin with the largest
        // key.
        if (first)
            std::sort(m_Members.begin(), m_Members.end(), byName);
        else
            std::sort(m_Members.begin(), m_Members.end(), [&](const auto& a, const auto& b) { return byName(b, a); });
    }
    else if (column != 4)
    {
        std::sort(m_Members.begin(), m_Members.end(),
                  [&](const auto& a, const auto& b) { return first ? key(a) > key(b) : key(a) < key(b); });
    }
    // The selection is an index, and after sorting the same index may stand for another member.
    // The rank boxes belong to rows, so they too have to be filled again.
    SelectMember(-1);
    RefreshRankBoxes();
}

// An index past the end keeps the former selection, while -1 clears it. The size is cast to int
// because -1 compared with an unsigned size would count as a huge number. Open rank boxes close in
// either case.
void CGuildWindow::SelectMember(int index)
{
    if (index < static_cast<int>(m_Members.size())) m_nSelected = index;
    CloseRankBoxes();
}

// Opens the question that belongs to an action; no request is sent from here. The number after the
// text tells the host which question it is, and the last argument carries the guild or the
// character it concerns, so a later change of selection does not redirect the answer.
void CGuildWindow::OnGuildButton(int action)
{
    const CHARACTER_INFO* own = Host().OwnCharacter();
    const bool held = m_pGuildInfo != nullptr;
    const bool pending = IsDismemberPending();
    const int32_t guild = held ? static_cast<int32_t>(m_pGuildInfo->GuildUniqueNumber) : 0;
    switch (action)
    {
    case 0:
        if (held && pending) return;
        if (Host().ArenaState() == 5) return Host().AddSystemLine("无法在阿雷纳使用。", kGuildRefusalColour, 10);
        return Host().OpenMessageBox("请输入要创建的飞行军团的名称", 9, nullptr);
    case 1:
        if (held) Host().OpenMessageBox("要从飞行军团中退出吗?", 14, nullptr, guild);
        return;
    case 2:
        if (IsLeading()) Host().OpenMessageBox("请输入需要邀请的战机", 11, nullptr);
        return;
    case 3:
        if (held && !pending && m_nOwnRank == 1)
            Host().OpenMessageBox("输入在游戏目录里的军团标志的文件名(BMP,大小:24 x 12)", 10, nullptr);
        return;
    case 4:
    {
        const GUILD_MEMBER_RECORD* member =
            m_nSelected >= 0 && m_nSelected < static_cast<int>(m_Members.size()) ? &m_Members[m_nSelected] : nullptr;
        // The commander cannot be expelled, and the next check keeps the pilot from expelling
        // himself. Action 4 has no page button; it comes from the member menu.
        if (!held || pending || !member || member->GuildRank == 1) return;
        if (own && member->CharacterUniqueNumber == own->CharacterUniqueNumber) return;
        char prompt[256];
        // The name is a fixed field, so it is first made into a terminated string for %s. The
        // temporary lives until the call ends.
        std::snprintf(prompt, sizeof(prompt), "要把'%s'逐出飞行军团吗?",
                      std::string(FixedFieldText(member->CharacterName)).c_str());
        return Host().OpenMessageBox(prompt, 13, nullptr, static_cast<int32_t>(member->CharacterUniqueNumber));
    }
    case 5:
        if (held && !pending && m_nOwnRank == 1) Host().OpenMessageBox("要解除飞行军团吗?", 15, nullptr, guild);
        return;
    case 6:
        if (held && m_nOwnRank == 1) Host().OpenMessageBox("要取消解除飞行军团", 16, nullptr, guild);
        return;
    default:
        return;
    }
}

// Derives what is shown and enabled from three things: whether a guild is held, whether its
// disbanding is pending, and the own rank. Disbanding and its cancelling exclude each other, as do
// creating a guild and the buttons that need one.
void CGuildWindow::UpdateButtons()
{
    const bool guild = m_pGuildInfo != nullptr;
    const bool pending = IsDismemberPending();
    m_Buttons[BUTTON_INVITE].shown = guild;
    m_Buttons[BUTTON_INVITE].enabled = IsLeading();
    m_Buttons[BUTTON_MARK].shown = guild;
    m_Buttons[BUTTON_MARK].enabled = guild && !pending && m_nOwnRank == 1;
    m_Buttons[BUTTON_LEAVE].shown = guild;
    m_Buttons[BUTTON_DISBAND].shown = guild && !pending;
    m_Buttons[BUTTON_DISBAND].enabled = m_nOwnRank == 1;
    m_Buttons[BUTTON_CANCEL_DISBAND].shown = guild && pending;
    m_Buttons[BUTTON_CREATE].shown = !guild;
    m_Extra[EXTRA_APPLICANTS].shown = m_Extra[EXTRA_SAVE_NOTICE].shown = guild;
    m_Extra[EXTRA_APPLICANTS].enabled = m_Extra[EXTRA_SAVE_NOTICE].enabled = IsLeading();
    m_Extra[EXTRA_VOICE].shown = guild;
    m_Extra[EXTRA_SEARCH].shown = !guild;
    m_Extra[EXTRA_WAR].shown = guild;
    m_Extra[EXTRA_WAR].enabled = guild && !pending && m_nOwnRank == 1;
    m_Extra[EXTRA_INFO_OPEN].shown = guild;
    if (guild) RefreshRankBoxes();
}

void CGuildWindow::OnPageSelected()
{
    // The held notice comes back: edits not saved are dropped, also the typing not yet laid into
    // the editor. An editor taking input keeps it, so a guild message arriving while a leader types
    // the notice lets him type on; one arriving while the pilot types a chat line leaves the line.
    if (IsEditingNotice()) AppClearChatInput();
    // Without a guild the held notice becomes empty, so the former guild's text does not stay in
    // the editor.
    SetNotice(m_pGuildInfo ? m_strNotice : std::string());
    UpdateButtons();
}

// Compares the guild's presence and the own rank with those last seen and reloads the page on a
// change. In the steady state it returns at once, which matters because OnPageSelected drops
// unsaved typing in the notice.
void CGuildWindow::TickPage()
{
    const int hasGuild = m_pGuildInfo ? 1 : 0;
    if (m_nLastHasGuild == hasGuild && m_nLastOwnRank == m_nOwnRank) return;
    m_nLastHasGuild = hasGuild;
    m_nLastOwnRank = m_nOwnRank;
    OnPageSelected();
    // Needed when the guild is gone: UpdateButtons refreshes the boxes only while one is held, and
    // here they must be hidden.
    RefreshRankBoxes();
}

// The pictures come before the controls, because InitControls asks RankImage for the icons of the
// box entries and would get null without them. Fonts are appended, so DeletePage has to run before
// the page is initialised again.
void CGuildWindow::InitPage(const CUIWindow& archiveOwner)
{
    m_pImages = std::make_unique<CSocialImages>(archiveOwner);
    InitControls(archiveOwner);
    ShowNoticeInEditor();
    for (size_t i = 0; i < kGuildFontCount; ++i)
    {
        auto font = std::make_unique<CTextureFont>(GetAppFontFaceName(), 9, 0, 0, 256, 32, 0, 0);
        font->InitDeviceObjects(GetAppDevice());
        m_Fonts.push_back(std::move(font));
    }
}

void CGuildWindow::RestorePage()
{
    if (m_pImages) m_pImages->RestoreDeviceObjects();
    RestoreControls();
    // Puts the controls back at the origin last given to UpdateLayout.
    PlaceControls(m_nX, m_nY);
    for (auto& font : m_Fonts) font->RestoreDeviceObjects();
}

void CGuildWindow::InvalidatePage()
{
    if (m_pImages) m_pImages->InvalidateDeviceObjects();
    InvalidateControls();
    for (auto& font : m_Fonts) font->InvalidateDeviceObjects();
}

// Once the pictures are gone, RenderPage and PageProc return at their first check until InitPage
// runs again.
void CGuildWindow::DeletePage()
{
    // The boxes point at the page's pictures: they go first.
    DeleteControls();
    m_pImages.reset();
    for (auto& font : m_Fonts) font->DeleteDeviceObjects();
    m_Fonts.clear();
}

// Stores the origin and works out absolute positions from it. RowAt and the wheel areas read the
// stored origin, so a page that moves must be laid out again, or its hit areas stay behind.
void CGuildWindow::UpdateLayout(int x, int y)
{
    m_nX = x;
    m_nY = y;
    // Entries 3 and 4 share one place: they are the disbanding and its cancelling, and
    // UpdateButtons shows one of them at most.
    const int xs[BUTTON_COUNT] = {186, 249, 312, 375, 375, 438};
    for (int i = 0; i < BUTTON_COUNT; ++i)
    {
        m_Buttons[i].x = x + xs[i];
        m_Buttons[i].y = y + 361;
    }
    const POINT extras[EXTRA_COUNT] = {{27, 361}, {110, 361}, {438, 361}, {331, 57}, {331, 57}, {415, 57}};
    for (int i = 0; i < EXTRA_COUNT; ++i)
    {
        m_Extra[i].x = x + extras[i].x;
        m_Extra[i].y = y + extras[i].y;
    }
    // The member track runs 192 pixels from (x+489, y+116), the notice track 88 from (x+168, y+225).
    m_MemberThumb.x = x + 489;
    m_MemberThumb.top = y + 116;
    m_MemberThumb.travel = 192;
    // The grab area is wider than the thumb's line and reaches lower than its 192 pixels of
    // travel: it spans 282 pixels, from y+116 to y+398.
    m_MemberThumb.grab[0] = x + 478, m_MemberThumb.grab[1] = y + 116, m_MemberThumb.grab[2] = x + 510,
    m_MemberThumb.grab[3] = y + 398;
    m_NoticeThumb.x = x + 168;
    m_NoticeThumb.top = y + 225;
    m_NoticeThumb.travel = 88;
    m_NoticeThumb.grab[0] = x + 157, m_NoticeThumb.grab[1] = y + 225, m_NoticeThumb.grab[2] = x + 189,
    m_NoticeThumb.grab[3] = y + 335;
    const int headers[COLUMN_COUNT] = {187, 271, 315, 359, 403, 445};
    for (int i = 0; i < COLUMN_COUNT; ++i)
    {
        m_Headers[i].x = x + headers[i];
        m_Headers[i].y = y + 88;
    }
    PlaceControls(x, y);
}

// Gives the row on screen, not the member; the caller adds the scroll position. Rows adjoin
// without a gap, with the lower edge belonging to the next: 150 pixels below the origin is 114 +
// 18 * 2, so row 2. The last columns beyond x+490 are left to the scroll thumb.
int CGuildWindow::RowAt(int px, int py) const
{
    if (px < m_nX + 190 || px >= m_nX + 490) return -1;
    for (int r = 0; r < ROWS; ++r)
        if (py >= m_nY + 114 + kGuildRowHeight * r && py < m_nY + 132 + kGuildRowHeight * r) return r;
    return -1;
}

// Paints from back to front: background, guild texts, selection bar, rows, thumbs, notice,
// buttons, and the rank boxes and menu last so that they cover the rest. Nothing is drawn until
// all fonts exist, as they are indexed without further checks.
void CGuildWindow::RenderPage(int x, int y)
{
    if (!m_pImages || m_Fonts.size() < kGuildFontCount) return;
    const auto at = [](int v) { return static_cast<float>(v); };
    m_pImages->Draw("commubk2", at(x), at(y));
    if (m_pGuildInfo)
    {
        const bool pending = IsDismemberPending();
        const DWORD colour = pending ? kGuildGreyColour : kGuildTextColour;
        char name[31];
        // strnlen limits the read to 30 bytes, since the field may be full and lack a terminating
        // zero; the buffer has one byte more for it.
        CopyGbkText(name, sizeof(name), std::string_view(m_pGuildInfo->GuildName, strnlen(m_pGuildInfo->GuildName, 30)));
        m_Fonts[0]->DrawText(at(x + 64), at(y + 54), colour, name);
        char count[32];
        std::snprintf(count, sizeof(count), "%d/%d", static_cast<int>(m_Members.size()), GetMemberCapacity());
        m_Fonts[1]->DrawText(at(x + 214), at(y + 59), kGuildTextColour, count);
        RenderGuildInfo(x, y, colour);
        DrawImageAt(GetGuildMarkImage(m_pGuildInfo->GuildUniqueNumber), at(x + 32), at(y + 57));
        // The bar follows the selected member as the list scrolls: member 14 at scroll 10 is on
        // row 4, drawn at y + 113 + 72. A member out of view gets no bar.
        const int selectedRow = m_nSelected - m_nScroll;
        if (m_nSelected >= 0 && selectedRow >= 0 && selectedRow < ROWS)
            m_pImages->Draw("p_sel0", at(x + 188), at(y + 113 + kGuildRowHeight * selectedRow));
        for (int r = 0; r < ROWS && static_cast<size_t>(m_nScroll + r) < m_Members.size(); ++r)
        {
            const GUILD_MEMBER_RECORD& member = m_Members[static_cast<size_t>(m_nScroll + r)];
            const float rowY = at(y + 114 + kGuildRowHeight * r);
            char memberName[21];
            CopyGbkText(memberName, sizeof(memberName), std::string_view(member.CharacterName, strnlen(member.CharacterName, 20)));
            m_Fonts[2 + 4 * r]->DrawText(at(x + 190), rowY, colour, memberName);
            // While disbanding is pending the rows show just the names, in grey.
            if (pending) continue;
            char level[16];
            std::snprintf(level, sizeof(level), "%d", member.Level);
            m_Fonts[3 + 4 * r]->DrawText(at(x + 287), rowY, kGuildTextColour, GearLetter(member.UnitKind));
            m_Fonts[4 + 4 * r]->DrawText(at(x + 331), rowY, kGuildTextColour, level);
            if (member.VoiceCode != GUILD_VOICE_NONE)
                m_pImages->Draw(IsVoiceProgramFlagged(member.CharacterUniqueNumber) ? "p_sel2" : "p_sel1", at(x + 411), rowY);
            const bool online = member.State == 1;
            m_Fonts[5 + 4 * r]->DrawText(at(x + 458), rowY, online ? kGuildTextColour : kGuildOffColour,
                                         online ? "ON" : "OFF");
        }
    }
    m_MemberThumb.Draw(*m_pImages, m_nScroll, MemberSteps());
    m_NoticeThumb.Draw(*m_pImages, m_nNoticeScroll, NoticeSteps());
    RenderNotice();
    for (const SOCIAL_BUTTON* button : ButtonsInDrawingOrder()) button->Draw(*m_pImages);
    RenderChoices();
}

// Fills the left panel. A rank without a holder and a map number of 0 leave their line blank.
void CGuildWindow::RenderGuildInfo(int x, int y, DWORD colour)
{
    const auto at = [](int v) { return static_cast<float>(v); };
    // The commander and the vice commander (the last listed of each rank), then the guild's map.
    char names[2][21] = {};
    for (const GUILD_MEMBER_RECORD& member : m_Members)
        if (member.GuildRank == 1 || member.GuildRank == 2)
            CopyGbkText(names[member.GuildRank - 1], sizeof(names[0]),
                        std::string_view(member.CharacterName, strnlen(member.CharacterName, 20)));
    for (int i = 0; i < 2; ++i)
        if (names[i][0] != '\0')
            m_Fonts[kGuildInfoFonts + i]->DrawText(at(x + 102), at(y + 81 + 17 * i), colour, names[i]);
    if (m_pGuildInfo->MapNumber != 0)
        m_Fonts[kGuildInfoFonts + 2]->DrawText(at(x + 102), at(y + 116), colour, GetMapName(m_pGuildInfo->MapNumber).c_str());
    const int64_t values[2][2] = {{m_pGuildInfo->TotalFame, m_pGuildInfo->FameRank[0]},
                                  {m_pGuildInfo->MonthlyFame, m_pGuildInfo->FameRank[1]}};
    const char* const labels[2] = {"全部", "月份"};
    for (int row = 0; row < 2; ++row)
    {
        const float rowY = at(y + 157 + 18 * row);
        // Row 0 uses the fonts at offsets 3 to 5 and row 1 those at 6 to 8, after the three used
        // for the names and the map.
        const size_t line = kGuildInfoFonts + 3 + 3 * static_cast<size_t>(row);
        m_Fonts[line]->DrawText(at(x + 31), rowY, colour, labels[row]);
        for (int column = 0; column < 2; ++column)
        {
            const std::string shown = InsertThousandsSeparators(std::to_string(values[row][column]), 3, ',');
            m_Fonts[line + 1 + column]->DrawText(at(x + (column == 0 ? 77 : 130)), rowY, colour, shown.c_str());
        }
    }
}

// The same order serves drawing, hovering, presses and releases, so on a press the first button to
// accept it wins. The pointers lead to members of this window, which is why RunButton can tell
// buttons apart by address.
std::array<SOCIAL_BUTTON*, CGuildWindow::PAGE_BUTTON_COUNT> CGuildWindow::ButtonsInDrawingOrder()
{
    return {&m_Extra[EXTRA_APPLICANTS],     &m_Extra[EXTRA_SAVE_NOTICE], &m_Buttons[BUTTON_INVITE], &m_Buttons[BUTTON_MARK],
            &m_Buttons[BUTTON_LEAVE],       &m_Buttons[BUTTON_DISBAND],  &m_Buttons[BUTTON_CANCEL_DISBAND],
            &m_Extra[EXTRA_VOICE],          &m_Extra[EXTRA_SEARCH],      &m_Extra[EXTRA_WAR],
            &m_Extra[EXTRA_INFO_OPEN],      &m_Headers[0],               &m_Headers[1],
            &m_Headers[2],                  &m_Headers[3],               &m_Headers[4],
            &m_Headers[5],                  &m_Buttons[BUTTON_CREATE]};
}

void CGuildWindow::RunButton(const SOCIAL_BUTTON& button)
{
    // Indexed by the button's place in m_Buttons, giving the action number OnGuildButton expects.
    static constexpr int kButtonActions[BUTTON_COUNT] = {2, 3, 1, 5, 6, 0};
    for (int i = 0; i < BUTTON_COUNT; ++i)
        if (&button == &m_Buttons[i]) return OnGuildButton(kButtonActions[i]);
    for (int i = 0; i < COLUMN_COUNT; ++i)
        if (&button == &m_Headers[i]) return SortMembers(i);
    // A callback may be left unset, and calling an empty std::function would throw.
    const auto run = [](const std::function<void()>& action)
    {
        if (action) action();
    };
    if (&button == &m_Extra[EXTRA_APPLICANTS]) run(m_Actions.toggleApplicants);
    else if (&button == &m_Extra[EXTRA_SAVE_NOTICE]) SaveNotice();
    else if (&button == &m_Extra[EXTRA_VOICE]) run(m_Actions.showVoicePanel);
    else if (&button == &m_Extra[EXTRA_SEARCH]) run(m_Actions.toggleSearch);
    else if (&button == &m_Extra[EXTRA_INFO_OPEN]) run(m_Actions.toggleInfoOpen);
    else if (&button == &m_Extra[EXTRA_WAR]) Host().OpenMessageBox("请输入对方军团长角色名", 127, nullptr);
}

int CGuildWindow::PageProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!m_pImages) return UI_MESSAGE_NOT_CONSUMED;
    // A wheel message carries screen coordinates, unlike the other pointer messages, so the
    // cursor's position is asked for instead.
    const POINT at = msg == WM_MOUSEWHEEL ? UiCursorPoint() : UiPointOf(lParam);
    const int px = at.x, py = at.y;
    // The notice comes first so that keys typed while it is edited reach the editor.
    if (const int notice = OnNoticeMessage(msg, wParam, lParam); notice != UI_MESSAGE_NOT_CONSUMED) return notice;
    switch (msg)
    {
    case WM_MOUSEMOVE:
        for (SOCIAL_BUTTON* button : ButtonsInDrawingOrder()) button->Hover(*m_pImages, px, py);
        if (OnThumbMove(px, py))
        {
            // A dragged thumb may have moved the list, and then every row stands for another
            // member.
            RefreshRankBoxes();
            return UI_MESSAGE_CONSUMED;
        }
        if (OnRankBoxMove(px, py)) return UI_MESSAGE_CONSUMED;
        if (m_pMenu) m_pMenu->OnMouseMove(px, py);
        return UI_MESSAGE_NOT_CONSUMED;
    case WM_LBUTTONDOWN:
    {
        // A press elsewhere ends the notice's editing; only a leading member starts it.
        if (!IsLeading()) EndTextEntry();
        // An open rank list lies over rows and buttons, so it gets the press before them.
        // OnNoticePress itself ends the editing when the press falls outside the notice.
        if (IsLeading() && (OnNoticePress(px, py) || OnRankBoxClick(px, py))) return UI_MESSAGE_CONSUMED;
        for (SOCIAL_BUTTON* button : ButtonsInDrawingOrder())
            if (button->Press(*m_pImages, px, py)) return UI_MESSAGE_CONSUMED;
        if (OnThumbPress(px, py)) return UI_MESSAGE_CONSUMED;
        // The menu is asked before the list, because a left click on the list hides it.
        if (m_pMenu && m_pMenu->OnLButtonDown(px, py)) return UI_MESSAGE_CONSUMED;
        OnMemberClick(px, py, false);
        return UI_MESSAGE_NOT_CONSUMED;
    }
    case WM_RBUTTONDOWN:
        OnMemberClick(px, py, true);
        return UI_MESSAGE_NOT_CONSUMED;
    case WM_LBUTTONUP:
        // A disabled button does not run even if the release falls on it.
        for (SOCIAL_BUTTON* button : ButtonsInDrawingOrder())
            if (button->Release(*m_pImages, px, py) && button->enabled)
            {
                RunButton(*button);
                Host().PlaySound(kGuildClickSound);
                return UI_MESSAGE_CONSUMED;
            }
        if (const int item = m_pMenu ? m_pMenu->OnLButtonUp(px, py) : -1; item >= 0)
        {
            m_pMenu->Show(0, nullptr);
            OnMenuCommand(item);
            Host().PlaySound(kGuildClickSound);
            return UI_MESSAGE_CONSUMED;
        }
        {
            // Both thumbs let go; the release is theirs when one was held.
            const bool member = m_MemberThumb.Release();
            // The notice thumb's Release stands first so that it runs even when the member thumb
            // was held; the other way round, || would skip it.
            if (m_NoticeThumb.Release() || member) return UI_MESSAGE_CONSUMED;
        }
        return UI_MESSAGE_NOT_CONSUMED;
    case WM_MOUSEWHEEL:
    {
        // The high word is signed: without the cast, a downward turn of -120 would read as 65416
        // and scroll up. Each message moves one line, whatever its size.
        const int steps = static_cast<int16_t>(HIWORD(wParam)) > 0 ? -1 : 1;
        if (px >= m_nX + 189 && px <= m_nX + 519 && py >= m_nY + 86 && py <= m_nY + 368)
        {
            m_nScroll = std::clamp(m_nScroll + steps, 0, MemberSteps());
            RefreshRankBoxes();
            return UI_MESSAGE_CONSUMED;
        }
        // This area overlaps the member list's from x+189 to x+198; there the list wins, being
        // tested first.
        if (px >= m_nX - 132 && px <= m_nX + 198 && py >= m_nY + 195 && py <= m_nY + 325)
        {
            m_nNoticeScroll = std::clamp(m_nNoticeScroll + steps, 0, NoticeSteps());
            return UI_MESSAGE_CONSUMED;
        }
        return UI_MESSAGE_NOT_CONSUMED;
    }
    default:
        return UI_MESSAGE_NOT_CONSUMED;
    }
}

/*
 * Lists the arena teams and sends the requests to search, create, enter, quick-enter and leave. A
 * search empties m_Teams and asks for the first page; SetTeams appends what arrives, and scrolling
 * near the end of the loaded rows asks for the next page. The selection is a row on the screen,
 * not a team, so GetSelectedTeam adds the scroll position each time it is needed. While the create
 * window is visible it receives all the window messages in place of the list.
 */
#include "windows/war/arena/ArenaTeamListWindow.h"

#include "faces/Faces.h"
#include "net/FieldRequests.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "platform/DebugOut.h"
#include "platform/Window.h"
#include "ui/DropDownList.h"
#include "ui/ScrollBars.h"
#include "windows/war/WarDrawing.h"
#include "windows/war/WarWindowHost.h"
#include "windows/war/arena/ArenaCreateWindow.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int kTeamListHeaderSize = 12;
constexpr int kTeamPasswordBox = 103;
// The kind goes out with each list request, and SetTeams takes it back from the reply, so later
// pages ask for the same kind.
constexpr uint8_t kTeamKindAll = 1, kTeamKindWaiting = 2, kTeamKindOther = 3;
constexpr COLORREF kTeamWhite = 0xFFFFFF;

// Texts of a team's state: waiting, organising, in progress; 0 shows nothing.
struct ARENA_TEAM_STATE_TEXT
{
    const char* text;
    COLORREF colour;
};
// States 1 and 2 share one text, and everything above 3 counts as in progress. The colours are
// COLORREF values with red in the lowest byte, so 0x00FFFF is yellow and 0x0000FF is red. State 0
// returns an empty text, which Render skips.
ARENA_TEAM_STATE_TEXT ArenaTeamStateText(uint8_t state)
{
    if (state == 0) return {"", 0};
    if (state <= 2) return {"正在等待", 0x808080};
    if (state == 3) return {"正在组织", 0x00FFFF};
    return {"正在进行", 0x0000FF};
}

// The edges themselves are outside: for left 225 and right 272, only 226 to 271 count.
bool InsideTeamRect(int px, int py, int left, int top, int right, int bottom)
{
    return px > left && px < right && py > top && py < bottom;
}

// The result can be null, so callers test it before use.
IArenaOverlay* TeamListOverlay()
{
    return faces::Window<&IWarWindows::ArenaOverlay>();
}
} // namespace

CArenaTeamListWindow::CArenaTeamListWindow(CSceneNode* owner, CGameData* archive)
    : m_pImages(AddNewChild<CWarImages>()), m_pText(AddNewChild<CWarTextLines>(9, 0, 128, 32)),
      m_pEventText(AddNewChild<CWarTextLines>(9, 1, 128, 32)),
      m_pSideList(AddNewChild<CDropDownList>("cbarena", "cbarenab")),
      m_pFilterList(AddNewChild<CDropDownList>("cbarena", "cbarenab")),
      m_pCreate(AddNewChild<CArenaCreateWindow>(this)), m_pScroll(AddNewChild<CStepScrollBar>())
{
    m_pParent = owner;
    SetGameData(archive);
    m_pCreate->SetGameData(archive);
}

CArenaTeamListWindow::~CArenaTeamListWindow() = default;

// Left edge of a 720 wide window centred on the screen; a width of 1024 gives 152. Drawing and
// mouse tests both start from it, so they move together.
int CArenaTeamListWindow::Left() const
{
    return static_cast<int>(static_cast<unsigned>(WarScreenWidth() - 720) >> 1);
}

const std::vector<std::string>& CArenaTeamListWindow::ShownTexts() const
{
    return m_pText->Shown();
}

HRESULT CArenaTeamListWindow::InitDeviceObjects()
{
    m_pImages->LoadRange(*this, "searchb%d", 0, 3);
    m_pImages->LoadRange(*this, "lock%d", 0, 1);
    m_pImages->LoadRange(*this, "amode%d", 0, 1);
    for (const char* name : {"matchtab", "arenafont", "selectteam"}) m_pImages->Load(*this, name);
    m_pText->InitDeviceObjects();
    m_pEventText->InitDeviceObjects();
    const int left = Left(), h = WarScreenHeight();
    for (CDropDownList* list : {m_pSideList, m_pFilterList})
    {
        list->SetGameData(GetGameData());
        list->InitDeviceObjects();
    }
    // The order of the items matters: ApplyFilter reads side item 0 as friendly teams and filter
    // item 1 as waiting teams.
    m_pSideList->AddItem("查看友军");
    m_pSideList->AddItem("查看其他队伍");
    m_pFilterList->AddItem("查看所有队伍");
    m_pFilterList->AddItem("查看等待中的队伍");
    m_pSideList->SetButtonRect(left + 14, h - 435, 103, 17);
    // Each list opens right under its button, as h - 435 plus the height of 17 is h - 418.
    m_pSideList->SetListRect(left + 14, h - 418, 103, 13);
    m_pFilterList->SetButtonRect(left + 118, h - 435, 103, 17);
    m_pFilterList->SetListRect(left + 118, h - 418, 103, 13);
    for (CDropDownList* list : {m_pSideList, m_pFilterList}) list->UpdateSelected();
    m_pScroll->Create(kVisibleRows, "c_scrlb");
    m_pCreate->InitDeviceObjects();
    return S_OK;
}

HRESULT CArenaTeamListWindow::RestoreDeviceObjects()
{
    CUIWindow::RestoreDeviceObjects();
    const int left = Left(), h = WarScreenHeight();
    m_pScroll->SetWheelArea(left + 24, h - 392, left + 549, h - 207);
    // Reaches 55 below the end of the track, so a drag that overshoots the bottom is not dropped
    // at once.
    m_pScroll->SetThumbArea(left + 518, h - 395, left + 536, h - 190);
    m_pScroll->SetTrack(static_cast<float>(left + 518), static_cast<float>(h - 395), 18, 150);
    return S_OK;
}

void CArenaTeamListWindow::Tick()
{
    m_pCreate->Tick();
}

// The body is a 12-byte header (total, count, kind and three skipped bytes) followed by count team
// records. Teams are appended, so for a fresh list m_Teams has to be emptied before the request,
// as RefreshTeams and ApplyFilter do.
void CArenaTeamListWindow::SetTeams(std::span<const uint8_t> body)
{
    orv::ByteReader reader(body);
    const auto total = reader.read<int32_t>();
    const auto count = reader.read<int32_t>();
    const auto kind = reader.read<uint8_t>();
    reader.skip(3);
    // Everything is checked before any member changes, so a bad body leaves the current list
    // whole. The sign test must come before the cast, which would turn a negative count into a
    // huge one. With the size proven here, the reads in the loop need no check.
    if (!reader.ok() || count < 0 || !reader.needRecords(static_cast<size_t>(count), sizeof(ARENA_TEAM_INFO)))
    {
        DbgOut("arena team list of %zu bytes dropped: its teams do not fit\n", body.size());
        return;
    }
    m_nTotal = total;
    m_nRequestKind = kind;
    for (int32_t i = 0; i < count; ++i)
    {
        ARENA_TEAM_INFO team{};
        reader.readBytes(&team, sizeof(team));
        const std::string name = ArenaDisplayName(team.LeaderName, sizeof(team.LeaderName));
        std::memset(team.LeaderName, 0, sizeof(team.LeaderName));
        std::memcpy(team.LeaderName, name.data(), name.size());
        m_Teams.push_back(team);
    }
    // The bar gets the total, not the number loaded so far, because further pages are fetched only
    // as the user scrolls.
    m_pScroll->SetLastStep(total);
}

void CArenaTeamListWindow::ClearTeams()
{
    m_Teams.clear();
}

void CArenaTeamListWindow::SetCreateTeamInfo(std::span<const uint8_t> body)
{
    m_pCreate->SetCreateInfo(body);
}

// Packs the choices into the byte form that SetCreateTeamInfo passes on: a count byte, then each
// value with its low byte first. A single choice of 0x1234 becomes 01 34 12.
void CArenaTeamListWindow::SetCreateChoices(std::vector<uint16_t> choices)
{
    // The handler read the count byte; at most 255 entries arrive.
    std::vector<uint8_t> body{static_cast<uint8_t>(std::min<size_t>(choices.size(), 255))};
    for (size_t i = 0; i < body[0]; ++i)
    {
        body.push_back(static_cast<uint8_t>(choices[i] & 0xFF));
        body.push_back(static_cast<uint8_t>(choices[i] >> 8));
    }
    SetCreateTeamInfo(body);
}

void CArenaTeamListWindow::ClearSelection()
{
    m_nSelectedRow = -1;
    m_pScroll->SetRange(1);
}

// Asks again with the current mode and kind; ApplyFilter is the one that reads the drop-down
// lists.
void CArenaTeamListWindow::RefreshTeams()
{
    m_Teams.clear();
    RequestTeams(-1);
}

// A start of -1 asks for the first page, and RequestMoreIfNeeded passes the number of the last
// loaded team to go on from there. Nothing is sent, and nothing is queued for later, while the
// host refuses requests.
void CArenaTeamListWindow::RequestTeams(int32_t startTeam)
{
    IWarWindowHost& host = WarHost();
    if (!host.CanSendRequest()) return;
    SendLockedFieldRequest(
        FieldRequests::ArenaRequestTeam(m_nTeamMode, m_nRequestKind, host.ArenaClientIndex(), startTeam),
        T_FC_ARENA_REQUEST_TEAM_OK);
}

void CArenaTeamListWindow::RequestOtherTeams()
{
    // Set before sending because the request carries it. Render also reads it and shows a fixed
    // text in place of the leader names for this kind.
    m_nRequestKind = kTeamKindOther;
    SendLockedFieldRequest(
        FieldRequests::ArenaRequestTeam(m_nTeamMode, m_nRequestKind, WarHost().ArenaClientIndex(), -1),
        T_FC_ARENA_REQUEST_TEAM_OK);
}

// Runs when the search button is released. The filter counts only for side item 0; with the other
// item it is not read and the kind is kTeamKindOther.
void CArenaTeamListWindow::ApplyFilter()
{
    m_Teams.clear();
    m_pScroll->SetRange(1);
    m_nTotal = 0;
    if (m_pSideList->GetSelected() == 0)
    {
        m_nRequestKind = m_pFilterList->GetSelected() == 1 ? kTeamKindWaiting : kTeamKindAll;
        RequestTeams(-1);
    }
    else
    {
        RequestOtherTeams();
    }
}

// With the bar at 5 and row 2 selected, this is m_Teams[7]. Scrolling therefore changes the
// selected team while the highlight stays in place. A row below the last team gives null. The
// pointer goes into the vector, so it must not be kept past a call that adds or clears teams.
const ARENA_TEAM_INFO* CArenaTeamListWindow::GetSelectedTeam() const
{
    if (m_nSelectedRow < 0) return nullptr;
    const size_t index = static_cast<size_t>(m_pScroll->GetPosition() + m_nSelectedRow);
    return index < m_Teams.size() ? &m_Teams[index] : nullptr;
}

// Asks for more once the visible page touches the last loaded row and the total says there are
// others. With 20 of 50 loaded, that is when position plus kVisibleRows reaches 20. The empty list
// is excluded because back() needs an element.
void CArenaTeamListWindow::RequestMoreIfNeeded()
{
    const int loaded = static_cast<int>(m_Teams.size());
    if (loaded > 0 && loaded < m_nTotal && m_pScroll->GetPosition() + kVisibleRows >= loaded)
        RequestTeams(m_Teams.back().TeamNumber);
}

// Shared by the create, enter and quick-enter actions. It tells the user the reason itself, so
// callers just stop when it returns false.
bool CArenaTeamListWindow::PassesWarAndRoomGuards()
{
    IWarWindowHost& host = WarHost();
    if (host.IsWarInProgress())
    {
        host.AddMessage("势力战正在进行,无法参与.", WAR_REFUSAL_COLOUR, WAR_SYSTEM_LINE);
        return false;
    }
    if (host.IsArenaFlagSet(1))
    {
        host.AddMessage("已进入阿雷纳等待房间。", WAR_REFUSAL_COLOUR, WAR_SYSTEM_LINE);
        return false;
    }
    return true;
}

// Returns 1 only if the window was opened. An overlay with flag 0 set stops it without a message,
// unlike the guards after it.
int CArenaTeamListWindow::OnCreateButton()
{
    const IArenaOverlay* overlay = TeamListOverlay();
    if (overlay && overlay->IsFlagSet(0)) return 0;
    if (!PassesWarAndRoomGuards()) return 0;
    m_pCreate->Open();
    // Centres a box of 230 by 200; on a 1024 by 768 screen it starts at 397, 284.
    m_pCreate->SetPosition(static_cast<int>(static_cast<unsigned>(WarScreenWidth() - 230) >> 1),
                           static_cast<int>(static_cast<unsigned>(WarScreenHeight() - 200) >> 1));
    WarHost().SendField(FieldRequests::ArenaRequestCreateTeamInfo());
    return 1;
}

int CArenaTeamListWindow::OnEnterButton()
{
    const IArenaOverlay* overlay = TeamListOverlay();
    if (overlay && overlay->IsFlagSet(0)) return 0;
    if (!PassesWarAndRoomGuards()) return 0;
    const ARENA_TEAM_INFO* team = GetSelectedTeam();
    if (!team) return 0;
    // A locked team only brings up the password prompt here, and no enter request is sent yet. An
    // open team is entered at once, with null for the password.
    if (team->bLocked) WarHost().AddMessageBox("请输入密码", kTeamPasswordBox, 0, 0);
    else EnterTeam(nullptr);
    return 1;
}

// Repeats the guards and looks the team up again, so it does not depend on what held when a
// password prompt was opened. With no team under the selected row nothing is sent.
void CArenaTeamListWindow::EnterTeam(const char* password)
{
    if (!PassesWarAndRoomGuards()) return;
    const ARENA_TEAM_INFO* team = GetSelectedTeam();
    if (!team) return;
    // Four characters although the creation window takes five digits: the server compares four.
    WarHost().SendField(
        FieldRequests::ArenaEnterTeam(team->Mode, WarHost().ArenaClientIndex(), password, team->TeamNumber));
}

void CArenaTeamListWindow::OnQuickEnterButton()
{
    if (!PassesWarAndRoomGuards()) return;
    WarHost().SendField(FieldRequests::ArenaQuickEnterTeam());
}

// The create window is hidden in any case, but the leave request goes out only if the overlay
// holds a team number of 0 or more.
void CArenaTeamListWindow::OnLeaveButton()
{
    m_pCreate->SetVisible(0);
    IArenaOverlay* overlay = TeamListOverlay();
    if (overlay && overlay->GetTeamNumber() >= 0) overlay->RequestLeaveTeam(m_nTeamMode);
}

void CArenaTeamListWindow::HideCreateWindow()
{
    m_pCreate->SetVisible(0);
}

void CArenaTeamListWindow::Render()
{
    const float left = static_cast<float>(Left());
    const float h = static_cast<float>(WarScreenHeight());
    m_pText->Begin();
    m_pEventText->Begin();
    m_pImages->Draw("matchtab", left + 9, h - 434);
    m_pImages->Draw("arenafont", left + 3, h - 456);
    m_pImages->Draw(WarFormat("searchb%d", m_nSearchState), left + 225, h - 435);
    m_pScroll->Render();
    const size_t first = static_cast<size_t>(std::max(0, m_pScroll->GetPosition()));
    for (int i = 0; i < kVisibleRows && first + i < m_Teams.size(); ++i)
    {
        const ARENA_TEAM_INFO& team = m_Teams[first + i];
        const float line = h - 366 + 20.0f * i;
        // Compared with the row on the page, not the index in m_Teams, in line with
        // GetSelectedTeam.
        if (i == m_nSelectedRow) m_pImages->Draw("selectteam", left + 26, line - 2);
        m_pText->DrawRight(left + 60, line, kTeamWhite, WarFormat("%d", team.TeamNumber));
        float nameCentre = left + 147;
        if (team.bEvent)
        {
            const std::string label = "\\y<Event>\\y";
            m_pEventText->Draw(left + 67, line, kTeamWhite, label);
            // Moves the name right by half the label so that it stays clear of the event mark: a
            // label 40 wide shifts the centre from 147 to 167.
            nameCentre += static_cast<float>(m_pEventText->Width(label) / 2);
        }
        m_pText->DrawCentred(nameCentre, line, kTeamWhite,
                             m_nRequestKind == kTeamKindOther ? std::string("非公开")
                                                              : FieldText(team.LeaderName, sizeof(team.LeaderName)));
        // Modes count from 1 and pictures from 0, so mode 1 draws amode0.
        const std::string mode = WarFormat("amode%d", team.Mode - 1);
        m_pImages->Draw(mode, left + 277 - m_pImages->Width(mode) / 2, line + 4);
        m_pText->DrawCentred(left + 348, line, kTeamWhite, WarFormat("%d-%d", team.MinLevel, team.MaxLevel));
        m_pText->DrawCentred(left + 392, line, kTeamWhite, WarFormat("%d/%d", team.MemberCount, team.TeamSize));
        m_pImages->Draw(WarFormat("lock%d", team.bLocked), left + 425, line);
        const ARENA_TEAM_STATE_TEXT state = ArenaTeamStateText(team.TeamState);
        if (*state.text) m_pText->DrawCentred(left + 480, line, state.colour, state.text);
    }
    // The open lists lie over the rows.
    m_pSideList->Render();
    m_pFilterList->Render();
    // Drawn last so that it covers the list and the open drop-downs.
    m_pCreate->Render();
}

int CArenaTeamListWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Returning here keeps clicks on the create window from also selecting rows or starting a
    // search underneath.
    if (m_pCreate->IsVisible()) return m_pCreate->WndProc(msg, wParam, lParam);
    const int left = Left(), h = WarScreenHeight();
    const POINT pt = msg == WM_MOUSEWHEEL ? WarCursorPoint() : WarUiPoint(lParam);
    const bool onSearch = InsideTeamRect(pt.x, pt.y, left + 225, h - 435, left + 272, h - 418);
    const bool onRows = InsideTeamRect(pt.x, pt.y, left + 26, h - 368, left + 516, h - 200);
    switch (msg)
    {
    case WM_MOUSEMOVE:
        m_pSideList->OnMouseMove(pt.x, pt.y);
        m_pFilterList->OnMouseMove(pt.x, pt.y);
        // The value picks the searchb picture: 0 with the cursor on the button, 1 while pressed
        // and 3 elsewhere.
        m_nSearchState = onSearch ? 0 : 3;
        if (m_bDragging)
        {
            if (m_pScroll->IsInThumbArea(pt.x, pt.y))
            {
                m_pScroll->DragThumb(pt.x, pt.y);
                // Dragging can bring the end of the loaded rows into view just as the wheel can,
                // so both paths check for the next page.
                RequestMoreIfNeeded();
                return UI_MESSAGE_CONSUMED;
            }
            m_bDragging = 0;
        }
        return UI_MESSAGE_NOT_CONSUMED;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    {
        if (msg == WM_LBUTTONDBLCLK)
        {
            // Windows sends an ordinary button-down before the double-click, so the row is already
            // selected by the time this enters the team.
            if (onRows) OnEnterButton();
        }
        else
        {
            if (m_pSideList->OnClick(pt.x, pt.y) == DROPDOWN_ITEM_CHOSEN)
            {
                // The filter has no effect on other teams, so it is usable only while friendly
                // teams are chosen. Its selection ends on item 0, so going back to friendly teams
                // starts with all of them.
                if (m_pSideList->GetSelected() == 0) m_pFilterList->Enable();
                else
                {
                    m_pFilterList->Disable();
                    m_pFilterList->SetSelected(1);
                    m_pFilterList->UpdateSelected();
                    m_pFilterList->SetSelected(0);
                }
                m_pSideList->UpdateSelected();
            }
            if (m_pFilterList->OnClick(pt.x, pt.y) == DROPDOWN_ITEM_CHOSEN) m_pFilterList->UpdateSelected();
            m_nSearchState = onSearch ? 1 : 3;
            if (onRows)
            {
                // Rows are 20 high from h - 368, where Render also puts the highlight; a click 45
                // below that is row 2. The area is not an exact number of rows high, so the result
                // is checked against kVisibleRows before it is stored.
                const int row = (pt.y - (h - 368)) / 20;
                if (row >= 0 && row < kVisibleRows) m_nSelectedRow = row;
            }
        }
        // Reached by double-clicks too, so a quick second press on the thumb still starts a drag.
        if (m_pScroll->HitThumb(pt.x, pt.y))
        {
            m_bDragging = 1;
            return UI_MESSAGE_CONSUMED;
        }
        return UI_MESSAGE_NOT_CONSUMED;
    }
    case WM_LBUTTONUP:
        // The search starts on release over the button; letting go elsewhere just restores the
        // picture.
        if (onSearch) ApplyFilter();
        else m_nSearchState = 3;
        m_bDragging = 0;
        return UI_MESSAGE_NOT_CONSUMED;
    case WM_MOUSEWHEEL:
        if (!m_pScroll->IsInWheelArea(pt.x, pt.y)) return UI_MESSAGE_NOT_CONSUMED;
        m_pScroll->OnWheel(GET_WHEEL_DELTA_WPARAM(wParam));
        RequestMoreIfNeeded();
        return UI_MESSAGE_CONSUMED;
    default:
        return UI_MESSAGE_NOT_CONSUMED;
    }
}

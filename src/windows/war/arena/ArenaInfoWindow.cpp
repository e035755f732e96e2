/*
 * Shows the waiting room of an arena team and lets the pilot get ready, leave, fold or drag the
 * panel and scroll the members. SetTeamMembers replaces the whole list and takes the ready flag
 * from the pilot's own entry; ToggleReady only sends a request and leaves the flag alone. Tick
 * runs two clocks, the wait between ready changes and the time left to get ready, and asks to
 * leave the team when the second runs out. The team itself is held by the overlay, so leaving goes
 * through it.
 */
#include "windows/war/arena/ArenaMatchWindows.h"

#include "faces/WarWindows.h"
#include "net/FieldRequests.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "platform/DebugOut.h"
#include "platform/Window.h"
#include "ui/ScrollBars.h"
#include "windows/war/WarDrawing.h"
#include "windows/war/WarWindowBase.h"
#include "windows/war/WarWindowHost.h"

#include <algorithm>

namespace
{
// State, one skipped byte, a two-byte client index and the name: 1 + 1 + 2 + 20 = 24.
constexpr size_t kArenaMemberRecordSize = 24;
constexpr float kArenaStateCooldown = 3.0f;
constexpr COLORREF kArenaInfoWhite = 0xFFFFFF;

bool InsideArenaInfoRect(const POINT& pt, int left, int top, int right, int bottom)
{
    return pt.x > left && pt.x < right && pt.y > top && pt.y < bottom;
}
} // namespace

CArenaInfoWindow::CArenaInfoWindow(IArenaOverlay* overlay)
    : m_pOverlay(overlay), m_pImages(AddNewChild<CWarImages>()),
      m_pText(AddNewChild<CWarTextLines>(9, 0, 128, 32)), m_nX(WarScreenWidth() - 326), m_nY(22),
      m_nFoldState(0), m_pScroll(AddNewChild<CStepScrollBar>())
{
}

CArenaInfoWindow::~CArenaInfoWindow() = default;

const std::vector<std::string>& CArenaInfoWindow::ShownTexts() const
{
    return m_pText->Shown();
}

HRESULT CArenaInfoWindow::InitDeviceObjects()
{
    m_pScroll->Create(kVisibleMembers, "c_scrlb");
    for (int state = 0; state <= 2; ++state)
    {
        m_pImages->Load(*this, WarFormat("ainfob%d0", state));
        m_pImages->Load(*this, WarFormat("ainfob%d1", state));
    }
    m_pImages->Load(*this, "areinfo");
    m_pImages->Load(*this, "areready");
    for (const char* format : {"startare%d", "ustaare%d", "appcencel%d", "ainfo0%d", "ainfo1%d"})
        m_pImages->LoadRange(*this, format, 0, 3);
    m_pText->InitDeviceObjects();
    return S_OK;
}

HRESULT CArenaInfoWindow::RestoreDeviceObjects()
{
    CUIWindow::RestoreDeviceObjects();
    LayoutScrollBar();
    return S_OK;
}

// The bar is given screen positions, not offsets, so this must run again after each move of the
// panel. The wheel area is 140 high, from 75 to 215: seven visible rows of 20.
void CArenaInfoWindow::LayoutScrollBar()
{
    m_pScroll->SetWheelArea(m_nX + 13, m_nY + 75, m_nX + 169, m_nY + 215);
    m_pScroll->SetThumbArea(m_nX + 157, m_nY + 75, m_nX + 177, m_nY + 231);
    m_pScroll->SetTrack(static_cast<float>(m_nX + 157), static_cast<float>(m_nY + 75), 20, 101);
}

std::vector<uint16_t> CArenaInfoWindow::GetMemberClientIndexes() const
{
    std::vector<uint16_t> indexes;
    for (const ARENA_MEMBER& member : m_Members) indexes.push_back(member.ClientIndex);
    return indexes;
}

void CArenaInfoWindow::SetTeamMembers(std::span<const uint8_t> body)
{
    orv::ByteReader reader(body);
    const auto searchState = reader.read<uint8_t>();
    const auto count = reader.read<uint8_t>();
    if (!reader.ok() || !reader.needRecords(count, kArenaMemberRecordSize))
    {
        DbgOut("arena member list of %zu bytes dropped: its members do not fit\n", body.size());
        return;
    }
    m_nMemberCount = 0;
    m_Members.clear();
    const uint16_t own = WarHost().ArenaClientIndex();
    for (unsigned i = 0; i < count; ++i)
    {
        ARENA_MEMBER member;
        member.State = reader.read<uint8_t>();
        reader.skip(1);
        member.ClientIndex = reader.read<uint16_t>();
        char name[20];
        reader.readBytes(name, sizeof(name));
        member.Name = ArenaDisplayName(name, sizeof(name));
        // The own entry drives the ready state: 3 stops the forced leave in Tick, 2 allows it
        // again and refills the 120 seconds. Other states change neither.
        if (member.ClientIndex == own)
        {
            if (member.State == 3) m_bReady = 1;
            else if (member.State == 2)
            {
                m_bReady = 0;
                m_fReadyCountdown = kReadySeconds;
            }
        }
        m_Members.push_back(std::move(member));
    }
    m_nMemberCount = count;
    m_pScroll->SetRange(count);
    // The message counts from 1 and the panel from 0, so 3 becomes 2, the third status line. Other
    // values keep the current state.
    if (searchState >= 1 && searchState <= 3) m_nSearchState = searchState - 1;
}

void CArenaInfoWindow::OnTeamJoined(int teamSize)
{
    // The clock starts at the limit, so the ready button works once a tick has added time instead
    // of after three seconds.
    m_fCooldown = kArenaStateCooldown;
    m_fReadyCountdown = kReadySeconds;
    m_nTeamSize = teamSize;
}

void CArenaInfoWindow::Tick()
{
    const float dt = WarHost().ElapsedTime();
    m_fCooldown += dt;
    m_fReadyCountdown -= dt;
    // The time runs on while the pilot is ready but is acted on only when not ready. Without the
    // refill below, a leave request would go out on every further tick.
    if (!m_bReady && m_fReadyCountdown < 0.0f)
    {
        LeaveTeam(false);
        m_fReadyCountdown = kReadySeconds;
    }
}

void CArenaInfoWindow::ToggleReady()
{
    if (!m_bUnfolded) return;
    IWarWindowHost& host = WarHost();
    if (m_fCooldown <= kArenaStateCooldown)
    {
        host.AddMessage("3秒内无法改变状态.", WAR_REFUSAL_COLOUR, WAR_SYSTEM_LINE);
        return;
    }
    if (m_bReady)
    {
        host.SendField(FieldRequests::ArenaTeamReadyFinish(true));
    }
    else
    {
        if (host.IsWarInProgress())
        {
            host.AddMessage("势力战正在进行,无法参与.", WAR_REFUSAL_COLOUR, WAR_SYSTEM_LINE);
            return;
        }
        host.SendField(FieldRequests::ArenaTeamReadyFinish(false));
    }
    // Only a sent request restarts the wait; the refusals above leave the clock running.
    m_fCooldown = 0.0f;
}

void CArenaInfoWindow::LeaveTeam(bool fromButton)
{
    // WndProc tests the button's rectangle even when the panel is folded, so the click is turned
    // away here. The timeout passes false and works in both states.
    if (fromButton && !m_bUnfolded) return;
    if (!m_pOverlay || m_pOverlay->GetTeamNumber() < 0)
    {
        DbgOut("T_FC_ARENA_REAVE_TEAM (not Team Number)\n");
        return;
    }
    m_pOverlay->RequestLeaveTeam(m_pOverlay->GetTeamMode());
}

void CArenaInfoWindow::Render()
{
    const float x = static_cast<float>(m_nX), y = static_cast<float>(m_nY);
    m_pText->Begin();
    m_pImages->Draw(WarFormat("ainfob%d0", m_nSearchState), x, y);
    m_pImages->Draw(WarFormat(m_bUnfolded ? "ainfo1%d" : "ainfo0%d", m_nFoldState), x + 154, y + 4);
    if (!m_bUnfolded) return;
    m_pImages->Draw("areinfo", x, y + 25);
    static const char* const kStateLines[] = {"等待参与..(%d/%d)", "准备就绪..(%d/%d)", "查找对手..(%d/%d)"};
    // SetTeamState stores any number, so the clamp keeps the index within the three lines. While
    // war info is shown, the text says instead that no search is possible.
    const char* format = WarHost().IsWarInfoShown() ? "无法查找..(%d/%d)" : kStateLines[std::clamp(m_nSearchState, 0, 2)];
    m_pText->Draw(x + 17, y + 45, kArenaInfoWhite, WarFormat(format, m_nMemberCount, m_nTeamSize));
    // With ten members and position 3, the seven rows show members 3 to 9; the second loop test
    // ends shorter lists early.
    const size_t first = static_cast<size_t>(std::max(0, m_pScroll->GetPosition()));
    for (int i = 0; i < kVisibleMembers && first + i < m_Members.size(); ++i)
    {
        const ARENA_MEMBER& member = m_Members[first + i];
        m_pText->Draw(x + 22, y + 75 + 20.0f * i, kArenaInfoWhite, member.Name);
        if (member.State == 3) m_pImages->Draw("areready", x + 13, y + 75 + 20.0f * i);
    }
    if (!m_bReady) m_pImages->Draw(WarFormat("startare%d", m_nReadyState), x + 23, y + 237);
    else m_pImages->Draw(WarFormat("ustaare%d", m_nNotReadyState), x + 23, y + 237);
    m_pImages->Draw(WarFormat("appcencel%d", m_nLeaveState), x + 90, y + 237);
    m_pScroll->Render();
}

int CArenaInfoWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Windows gives wheel messages in screen coordinates, unlike the other mouse messages handled
    // here, so the cursor is asked for instead.
    const POINT pt = msg == WM_MOUSEWHEEL ? WarCursorPoint() : WarUiPoint(lParam);
    const int x = m_nX, y = m_nY;
    const bool onFold = InsideArenaInfoRect(pt, x + 154, y + 4, x + 172, y + 21);
    const bool onReady = InsideArenaInfoRect(pt, x + 23, y + 237, x + 87, y + 256);
    const bool onLeave = InsideArenaInfoRect(pt, x + 90, y + 237, x + 154, y + 256);
    // The two ready buttons share one place, so hover and press go to the one that Render draws.
    int& readyState = m_bReady ? m_nNotReadyState : m_nReadyState;
    switch (msg)
    {
    case WM_MOUSEMOVE:
        if (m_bDragging)
        {
            // Moves by the pointer's step since the last message, then holds the panel on the
            // screen: a width of 1024 allows x up to 847. The inner max keeps the upper bound from
            // falling below 0, which std::clamp does not permit.
            m_nX = std::clamp(m_nX + static_cast<int>(pt.x) - m_nDragX, 0, std::max(0, WarScreenWidth() - 177));
            m_nY = std::clamp(m_nY + static_cast<int>(pt.y) - m_nDragY, 0, std::max(0, WarScreenHeight() - 65));
            m_nDragX = pt.x;
            m_nDragY = pt.y;
            LayoutScrollBar();
            return UI_MESSAGE_CONSUMED;
        }
        m_nFoldState = onFold ? 0 : 3;
        if (onReady) readyState = 0;
        else m_nReadyState = m_nNotReadyState = 3;
        m_nLeaveState = onLeave ? 0 : 3;
        if (m_bThumbDragging)
        {
            if (m_pScroll->IsInThumbArea(pt.x, pt.y))
            {
                m_pScroll->DragThumb(pt.x, pt.y);
                return UI_MESSAGE_CONSUMED;
            }
            m_bThumbDragging = 0;
        }
        return UI_MESSAGE_NOT_CONSUMED;
    case WM_LBUTTONDOWN:
        // The strip includes the fold button, so a press there starts a drag too; the release ends
        // it and then folds.
        if (InsideArenaInfoRect(pt, x, y, x + 177, y + 25))
        {
            m_bDragging = 1;
            m_nDragX = pt.x;
            m_nDragY = pt.y;
            return UI_MESSAGE_CONSUMED;
        }
        if (onReady)
        {
            readyState = 1;
            return UI_MESSAGE_CONSUMED;
        }
        if (onLeave)
        {
            m_nLeaveState = 1;
            return UI_MESSAGE_CONSUMED;
        }
        if (m_pScroll->HitThumb(pt.x, pt.y))
        {
            m_bThumbDragging = 1;
            return UI_MESSAGE_CONSUMED;
        }
        return UI_MESSAGE_NOT_CONSUMED;
    case WM_LBUTTONUP:
        // Cleared before the button tests, which return early; otherwise the panel would stay
        // stuck to the pointer after a click on the fold button.
        m_bDragging = 0;
        if (onFold)
        {
            m_bUnfolded = !m_bUnfolded;
            return UI_MESSAGE_CONSUMED;
        }
        if (onReady)
        {
            ToggleReady();
            return UI_MESSAGE_CONSUMED;
        }
        if (onLeave)
        {
            LeaveTeam(true);
            return UI_MESSAGE_CONSUMED;
        }
        m_bThumbDragging = 0;
        return UI_MESSAGE_NOT_CONSUMED;
    case WM_MOUSEWHEEL:
        // The list is not drawn while folded, so the wheel message is passed on unconsumed.
        if (!m_bUnfolded || !m_pScroll->IsInWheelArea(pt.x, pt.y)) return UI_MESSAGE_NOT_CONSUMED;
        m_pScroll->OnWheel(GET_WHEEL_DELTA_WPARAM(wParam));
        return UI_MESSAGE_CONSUMED;
    default:
        return UI_MESSAGE_NOT_CONSUMED;
    }
}

/*
 * Shows the result table of an arena match and asks for the return from the arena, either when a
 * timer runs out or when the button is clicked. AddResult files each received record under its
 * side and keeps that list sorted, SetOutcome chooses the win and lose marks, and Render draws one
 * list per column. The pilot's own side is column 0. ColumnOfSide and ColumnList each work out
 * that mapping, and they must agree, because the first picks the scroll bar to size and the second
 * picks the list drawn beside it. AddResult, SetOutcome and Tick share m_fReturnTimer.
 */
#include "windows/war/arena/ArenaMatchWindows.h"

#include "platform/ByteReader.h"
#include "platform/DebugOut.h"
#include "platform/Window.h"
#include "ui/ImageButton.h"
#include "ui/ScrollBars.h"
#include "windows/war/WarDrawing.h"
#include "windows/war/WarWindowBase.h"
#include "windows/war/WarWindowHost.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr COLORREF kArenaResultGrey = 0xDEDEDE;
// Extra room around the thumb, so that a drag survives a cursor that strays off it; WM_MOUSEMOVE
// drops the drag outside this area.
constexpr int kArenaResultGrabMargin = 100;

// Count A descending, then count B ascending.
bool ArenaResultBefore(const ARENA_WAR_RESULT_INFO& a, const ARENA_WAR_RESULT_INFO& b)
{
    if (a.CountA != b.CountA) return a.CountA > b.CountA;
    return a.CountB < b.CountB;
}
} // namespace

CArenaResultWindow::CArenaResultWindow()
    : m_pImages(AddNewChild<CWarImages>()),
      m_pCityButton(AddNewChild<CUIImageButton>()), m_pScroll{AddNewChild<CStepScrollBar>(),
                                                              AddNewChild<CStepScrollBar>()},
      m_pRowText(AddNewChild<CWarTextLines>(9, 0, 256, 32)),
      m_pTotalText(AddNewChild<CWarTextLines>(9, 1, 256, 32))
{
}

CArenaResultWindow::~CArenaResultWindow() = default;

const std::vector<std::string>& CArenaResultWindow::ShownTexts() const
{
    return m_pRowText->Shown();
}

// Each type owns four neighbouring bits: 0x0001 to 0x0008 give B, 0x0010 to 0x0080 give M, and so
// on. For 0x0020 the match is type 1, bit 1, so the letter is M. The value must be exactly one
// bit; zero or a mix of bits gives a blank.
const char* CArenaResultWindow::CraftLetter(uint16_t unitKind)
{
    static const char* const kLetters[] = {"B", "M", "A", "I"};
    for (int type = 0; type < 4; ++type)
        for (int bit = 0; bit < 4; ++bit)
            if (unitKind == 1u << (type * 4 + bit)) return kLetters[type];
    return " ";
}

HRESULT CArenaResultWindow::InitDeviceObjects()
{
    m_pImages->LoadRange(*this, "arer%d", 0, 1);
    for (const char* name : {"bcu", "ani", "smallwin", "smalllose"}) m_pImages->Load(*this, name);
    m_pCityButton->SetImages("citymove1", "citymove2", "citymove3", "citymove4");
    for (auto& scroll : m_pScroll) scroll->CreateWithTrack(kVisibleRows, "arescroll", "c_scrlb");
    m_pRowText->InitDeviceObjects();
    m_pTotalText->InitDeviceObjects();
    return S_OK;
}

// The origin is worked out first because the tracks, wheel areas and button are all offset from
// it. A background narrower than the screen is centred, so 800 on a 1024 screen starts at 112; one
// that is as large or larger starts at 0. Height works the same way.
HRESULT CArenaResultWindow::RestoreDeviceObjects()
{
    CUIWindow::RestoreDeviceObjects();
    const int w = WarScreenWidth(), h = WarScreenHeight();
    const int bgW = m_pImages->Width("arer0"), bgH = m_pImages->Height("arer0");
    m_fX = bgW < w ? static_cast<float>(w / 2 - bgW / 2) : 0.0f;
    m_fY = bgH < h ? static_cast<float>(h / 2 - bgH / 2) : 0.0f;
    const int x = static_cast<int>(m_fX), y = static_cast<int>(m_fY);
    const int trackX[2] = {x + 366, x + 767};
    for (int c = 0; c < 2; ++c)
    {
        CStepScrollBar& scroll = *m_pScroll[c];
        scroll.SetTrack(static_cast<float>(trackX[c]), static_cast<float>(y + 203), 11, 241);
        // The wheel areas lie 400 apart and do not overlap: x+30 to x+387 and x+430 to x+787. A
        // wheel message therefore reaches one column at most.
        scroll.SetWheelArea(x + 30 + 400 * c, y + 200, x + 387 + 400 * c, y + 500);
        scroll.SetThumbAreaAroundThumb(kArenaResultGrabMargin);
    }
    m_pCityButton->SetBtnPosition(m_fX + 670, m_fY + 34);
    return S_OK;
}

// Leaves the outcome, the timer and the scroll ranges as they are. Render checks its first row
// against the list size, so an old scroll position on an emptied list draws no rows.
void CArenaResultWindow::ClearResults()
{
    m_ListB.clear();
    m_ListA.clear();
}

int CArenaResultWindow::ColumnOfSide(uint8_t side) const
{
    // BCU wins when both bits are set, which matches the order of the tests in ColumnList. For an
    // ANI pilot, a BCU record has sideB true and !ownAni false, so it goes to column 1.
    const bool ownAni = (OwnInfluence() & ARENA_SIDE_ANI) != 0 && (OwnInfluence() & ARENA_SIDE_BCU) == 0;
    const bool sideB = (side & ARENA_SIDE_BCU) != 0;
    return sideB == !ownAni ? 0 : 1;
}

// Returns null when the pilot has neither side bit, and Render then draws no columns. The pointer
// refers to a member list, so Render can also compare it with m_ListB to pick the logo.
const std::vector<ARENA_WAR_RESULT_INFO>* CArenaResultWindow::ColumnList(int column) const
{
    const uint8_t own = OwnInfluence();
    if (own & ARENA_SIDE_BCU) return column == 0 ? &m_ListB : &m_ListA;
    if (own & ARENA_SIDE_ANI) return column == 0 ? &m_ListA : &m_ListB;
    return nullptr;
}

void CArenaResultWindow::AddResult(std::span<const uint8_t> body)
{
    ARENA_WAR_RESULT_INFO result{};
    orv::ByteReader reader(body);
    // The record is copied byte for byte, so ARENA_WAR_RESULT_INFO must keep the layout of the
    // message. A short body is dropped before any list is touched.
    if (!reader.readBytes(&result, sizeof(result)))
    {
        DbgOut("arena result line of %zu bytes dropped: too short\n", body.size());
        return;
    }
    std::vector<ARENA_WAR_RESULT_INFO>* list = (result.Side & ARENA_SIDE_BCU)   ? &m_ListB
                                               : (result.Side & ARENA_SIDE_ANI) ? &m_ListA
                                                                                : nullptr;
    // A record without a side bit is ignored and does not restart the return timer.
    if (!list) return;
    const std::string name = ArenaDisplayName(result.CharacterName, sizeof(result.CharacterName));
    // The field is cleared first so that a shorter display name leaves no tail of the received one
    // behind.
    std::memset(result.CharacterName, 0, sizeof(result.CharacterName));
    std::memcpy(result.CharacterName, name.data(), name.size());
    list->push_back(result);
    std::sort(list->begin(), list->end(), ArenaResultBefore);
    m_pScroll[ColumnOfSide(result.Side)]->SetRange(static_cast<int>(list->size()));
    // Each accepted record restarts the wait, so the automatic return counts from the last one.
    m_fReturnTimer = 0.0f;
}

// m_nOutcome is indexed by column, with 0 for a win and 1 for a loss. Outcome 1 therefore marks
// the pilot's own column as the winner and outcome 2 the other one. Other values than 1 to 3
// change nothing.
void CArenaResultWindow::SetOutcome(int outcome)
{
    switch (outcome)
    {
    case 1:
        m_nOutcome[0] = 0;
        m_nOutcome[1] = 1;
        break;
    case 2:
        m_nOutcome[0] = 1;
        m_nOutcome[1] = 0;
        break;
    case 3:
        // The -1 in column 0 makes Render stop before it draws the background, so the table is not
        // shown at all.
        m_nOutcome[0] = m_nOutcome[1] = -1;
        // Puts the timer right at its limit. Tick tests for more than the limit before it adds
        // time, so the request goes out on the second Tick from here, unless a new record resets
        // the timer first.
        m_fReturnTimer = kReturnSeconds;
        break;
    default:
        break;
    }
}

void CArenaResultWindow::Tick()
{
    if (m_fReturnTimer > kReturnSeconds)
    {
        WarHost().RequestReturnFromArena(0);
        // Without this reset the request would go out again on every Tick. With it, a window that
        // keeps ticking asks again only after another full wait.
        m_fReturnTimer = 0.0f;
    }
    m_fReturnTimer += WarHost().ElapsedTime();
}

void CArenaResultWindow::Render()
{
    m_pRowText->Begin();
    m_pTotalText->Begin();
    if (m_nOutcome[0] == -1) return;
    m_pImages->Draw("arer0", m_fX, m_fY);
    const float w = static_cast<float>(m_pImages->Width("arer0"));
    for (int c = 0; c < 2; ++c)
    {
        const std::vector<ARENA_WAR_RESULT_INFO>* list = ColumnList(c);
        if (!list) break;
        const float X = m_fX + 400.0f * c;
        const char* logo = list == &m_ListB ? "bcu" : "ani";
        // Centres the logo on a quarter of the background width for column 0 and on three quarters
        // for column 1. With a width of 800 the centres are 200 and 600. The inner cast drops
        // fractions so the picture sits on whole pixels.
        m_pImages->Draw(logo, static_cast<float>(static_cast<int>(m_fX + w / 4 - m_pImages->Width(logo) / 2 + c * w / 2)),
                        m_fY + 111);
        if (m_nOutcome[c] == 0 || m_nOutcome[c] == 1)
        {
            const char* mark = m_nOutcome[c] == 0 ? "smallwin" : "smalllose";
            // The mark is placed by its right edge, 17 short of the middle for column 0 and 21
            // short of the far edge for column 1. With a width of 800 that is 383 and 779.
            m_pImages->Draw(mark, m_fX + c * w / 2 - 4 * c + w / 2 - m_pImages->Width(mark) - 17, m_fY + 199);
        }
        m_pScroll[c]->Render();
        const size_t first = static_cast<size_t>(std::max(0, m_pScroll[c]->GetPosition()));
        int sumA = 0, sumC = 0;
        for (size_t i = 0; i < first && i < list->size(); ++i) sumA += (*list)[i].CountA;
        for (int k = 0; k < kVisibleRows && first + k < list->size(); ++k)
        {
            const ARENA_WAR_RESULT_INFO& row = (*list)[first + k];
            const float y = m_fY + 206 + 23.0f * k;
            // The rank is the place in the sorted list, not on the page: with the bar at 3, the
            // top row shows 4.
            m_pRowText->DrawRight(X + 60, y, kArenaResultGrey, WarFormat("%d", static_cast<int>(first + k + 1)));
            m_pRowText->Draw(X + 70, y, kArenaResultGrey, FieldText(row.CharacterName, sizeof(row.CharacterName)));
            m_pRowText->DrawCentred(X + 216, y, kArenaResultGrey, CraftLetter(row.UnitKind));
            m_pRowText->DrawCentred(X + 268, y, kArenaResultGrey, FieldText(row.Text, sizeof(row.Text)));
            // The slash has a fixed place. CountA ends against it and CountB starts just after it,
            // so the pair stays lined up whatever the number of digits.
            m_pRowText->Draw(X + 323, y, kArenaResultGrey, "/");
            m_pRowText->DrawRight(X + 323, y, kArenaResultGrey, WarFormat("%d", row.CountA));
            m_pRowText->Draw(X + 329, y, kArenaResultGrey, WarFormat("%d", row.CountB));
            sumA += row.CountA;
            sumC += row.CountC;
        }
        m_pTotalText->DrawRight(X + 180, m_fY + 505, kArenaResultGrey, WarFormat("%d", sumC));
        m_pTotalText->DrawRight(X + 370, m_fY + 505, kArenaResultGrey, WarFormat("%d", sumA));
    }
    m_pCityButton->Render();
}

int CArenaResultWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Windows sends WM_MOUSEWHEEL with screen coordinates in lParam, unlike the other mouse
    // messages, so the cursor point is fetched separately.
    const POINT pt = msg == WM_MOUSEWHEEL ? WarCursorPoint() : WarUiPoint(lParam);
    switch (msg)
    {
    case WM_MOUSEMOVE:
        // The button comes first: while the cursor is on it, a thumb being dragged does not move.
        if (m_pCityButton->OnMouseMove(pt.x, pt.y) || m_pCityButton->IsInside(pt.x, pt.y)) return UI_MESSAGE_NOT_CONSUMED;
        if (m_nDragging >= 0)
        {
            if (m_pScroll[m_nDragging]->IsInThumbArea(pt.x, pt.y))
            {
                m_pScroll[m_nDragging]->DragThumb(pt.x, pt.y);
                return UI_MESSAGE_CONSUMED;
            }
            // Leaving the thumb area ends the drag for good; coming back does not resume it
            // without a new press.
            m_nDragging = -1;
        }
        return UI_MESSAGE_NOT_CONSUMED;
    case WM_LBUTTONDOWN:
        if (m_pCityButton->OnLButtonDown(pt.x, pt.y)) return UI_MESSAGE_CONSUMED;
        for (int c = 0; c < 2; ++c)
            if (m_pScroll[c]->HitThumb(pt.x, pt.y))
            {
                m_nDragging = c;
                return UI_MESSAGE_CONSUMED;
            }
        return UI_MESSAGE_NOT_CONSUMED;
    case WM_LBUTTONUP:
        if (m_pCityButton->OnLButtonUp(pt.x, pt.y))
        {
            WarHost().PlaySound(WAR_CLICK_SOUND);
            // The same request that Tick sends when the wait runs out, so a click just leaves
            // earlier.
            WarHost().RequestReturnFromArena(0);
            return UI_MESSAGE_CONSUMED;
        }
        m_nDragging = -1;
        return UI_MESSAGE_NOT_CONSUMED;
    case WM_MOUSEWHEEL:
        for (auto& scroll : m_pScroll)
            if (scroll->IsInWheelArea(pt.x, pt.y))
            {
                scroll->OnWheel(GET_WHEEL_DELTA_WPARAM(wParam));
                return UI_MESSAGE_CONSUMED;
            }
        return UI_MESSAGE_NOT_CONSUMED;
    default:
        return UI_MESSAGE_NOT_CONSUMED;
    }
}

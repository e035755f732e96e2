// Drawing and input of the nation window.
#include "windows/war/nation/NationWindow.h"

#include "data/MapInfoHelpers.h"
#include "faces/Faces.h"
#include "faces/WarWindows.h"
#include "faces/WindowServices.h"
#include "platform/Keys.h"
#include "platform/Window.h"
#include "ui/GuildMarkImages.h"
#include "ui/ImageButton.h"
#include "ui/MultiLineEditBox.h"
#include "ui/ScrollBars.h"
#include "ui/UIImage.h"
#include "windows/war/WarDrawing.h"
#include "windows/war/WarWindowHost.h"

#include <algorithm>

namespace
{
// Each colour here has equal red, green and blue bytes, so the 0xBBGGRR order of COLORREF makes no
// difference. A tinted colour added to this list would have to follow that order.
constexpr COLORREF kNationViewGrey = 0xDEDEDE, kNationViewInactive = 0x808080, kNationViewWhite = 0xFFFFFF;
constexpr int kWarDeclarationLayer = 24; // the interface's stacking list

void RenderNationButton(CUIImageButton* button)
{
    // Null and hidden buttons are skipped here, so the page methods can pass their buttons without
    // first asking which are on show.
    if (button && button->IsShow()) button->Render();
}

// A click on a shown button: its press and release inside it.
int NationButtonMessage(CUIImageButton* button, UINT msg, const POINT& pt)
{
    // The result is 1 when a release completes a click, 2 when the button takes the press, and 0
    // otherwise. A hidden button is not told of the message at all, so its hover and press state
    // stay as they were.
    if (!button || !button->IsShow()) return 0;
    switch (msg)
    {
    case WM_MOUSEMOVE:
        // A move just updates the button's look. Returning 0 lets the same move reach the other
        // controls under the pointer.
        button->OnMouseMove(pt.x, pt.y);
        return 0;
    case WM_LBUTTONDOWN:
        return button->OnLButtonDown(pt.x, pt.y) ? 2 : 0;
    case WM_LBUTTONUP:
        return button->OnLButtonUp(pt.x, pt.y) ? 1 : 0;
    default:
        return 0;
    }
}

// The mouse on a step scroll bar: a press in its grab area takes the thumb, which follows the
// mouse inside the area and is let go outside it or on release; the wheel steps inside the wheel
// area. True when the bar took the message.
bool NationScrollInput(CStepScrollBar& bar, UINT msg, WPARAM wParam, const POINT& pt)
{
    switch (msg)
    {
    case WM_LBUTTONDOWN:
        if (!bar.IsInThumbArea(pt.x, pt.y)) return false;
        bar.SetOwnerFlag(1);
        return true;
    case WM_MOUSEMOVE:
        // The owner flag marks a drag in progress. Without it a move or release is not the bar's,
        // and false passes it on to the caller's other controls.
        if (!bar.GetOwnerFlag()) return false;
        if (!bar.IsInThumbArea(pt.x, pt.y))
        {
            // Leaving the area ends the drag, and false lets this move reach other controls.
            // Coming back with the button still held does not resume it, because the flag is set
            // by a press alone.
            bar.SetOwnerFlag(0);
            bar.SetPosition(bar.GetPosition());
            return false;
        }
        bar.DragThumb(pt.x, pt.y);
        return true;
    case WM_LBUTTONUP:
        if (!bar.GetOwnerFlag()) return false;
        bar.SetOwnerFlag(0);
        bar.SetPosition(bar.GetPosition()); // the thumb settles on its step
        return true;
    case WM_MOUSEWHEEL:
    {
        // A wheel message carries screen coordinates in lParam, unlike the client coordinates of
        // the other mouse messages, so the pointer is asked for afresh instead of using pt.
        const POINT cursor = WarCursorPoint();
        if (!bar.IsInWheelArea(cursor.x, cursor.y)) return false;
        bar.OnWheel(GET_WHEEL_DELTA_WPARAM(wParam));
        return true;
    }
    default:
        return false;
    }
}

bool IsNationTextMessage(UINT msg)
{
    // Key releases and mouse messages are not in this list. For them NationBoxKeys gives -1, and
    // the page goes on to its buttons and scroll bars even while a box has the text input.
    return msg == WM_INPUTLANGCHANGE || msg == WM_KEYDOWN || msg == WM_CHAR || msg == WM_IME_STARTCOMPOSITION ||
           msg == WM_IME_ENDCOMPOSITION || msg == WM_IME_COMPOSITION || msg == WM_IME_SETCONTEXT;
}

// Keys, characters and the input method's text for a box that has the text input, and the view
// of its bar kept on the lines written: arrows scroll within the text, anything else shows its
// last `visible` lines unless the text went in before the end. -1 when the box did nothing.
int NationBoxKeys(CMultiLineEditBox& box, CStepScrollBar& bar, int visible, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!box.IsActive() || !IsNationTextMessage(msg)) return -1;
    int lines = -1, step = 0, inserted = 0;
    const int used = box.OnKey(msg, wParam, lParam, bar.GetPosition(), &lines, &step, &inserted);
    // The line count starts at -1 and stays there when the box does not report one. The text
    // layout is then unknown, so the bar is left alone.
    if (lines < 0) return used ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
    // The range never falls below the visible count, which keeps `range - visible` at zero or
    // more. With 10 visible lines, 3 written lines give a range of 10 and a last position of 0,
    // while 14 lines give a last position of 4.
    const int range = std::max(lines, visible);
    // The press of the return key is consumed before the bar's range or position is touched.
    if (msg == WM_KEYDOWN && wParam == VK_RETURN) return UI_MESSAGE_CONSUMED;
    // The virtual key codes for left, up, right and down are consecutive, so this range test
    // covers the four arrows and nothing else.
    if (msg == WM_KEYDOWN && wParam >= VK_LEFT && wParam <= VK_DOWN)
    {
        // The view moves by the step the box reported, held between the first and last full view.
        // With 14 lines and 10 visible, a step of 1 from position 4 stays at 4. Text that fits the
        // view never scrolls.
        if (lines > visible && step != 0) bar.SetPosition(std::clamp(bar.GetPosition() + step, 0, range - visible));
        return UI_MESSAGE_NOT_CONSUMED;
    }
    bar.SetLastStep(range);
    // Typing at the end brings the last lines into view. After an insertion further up the
    // position is kept, or the view would jump away from the place being edited.
    if (!inserted) bar.SetPosition(range - visible);
    return used ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
}
} // namespace

void CNationWindow::RenderColumn()
{
    m_pImages->Draw("outpostB", X(14), Y(428));
    m_pImages->Draw(m_Style.header, X(14), Y(452));
    // The style's tab name is used as a format string, so it needs exactly one integer placeholder
    // for the state number. The same state is set by the mouse handling in WndProc.
    m_pImages->Draw(WarFormat(m_Style.noticeTab, m_nNoticeTabState), X(30), Y(405));
    m_pImages->Draw(WarFormat("Oexpence%d", m_nFundTabState), X(30), Y(367));
    // The outpost style has a war time tab where the other style has the election and poll date
    // buttons. WndProc splits its input on the same flag, so both places must change together.
    if (m_Style.bOutpost)
        m_pImages->Draw(WarFormat("Owartime%d", m_nWarTimeTabState), X(30), Y(330));
    else
    {
        RenderNationButton(m_nOwnInfluence == 2 ? m_pElectionV : m_pElectionA);
        RenderNationButton(m_pPollDate);
    }
    RenderNationButton(m_pWarField);
}

void CNationWindow::RenderNotice()
{
    m_pImages->Draw(m_Style.noticePage, X(196), Y(428));
    RenderNationButton(m_pWrite);
    RenderNationButton(m_pApply);
    // The box may be null and is then simply not drawn, but the scroll bar is used unchecked and
    // must exist whenever this page is drawn.
    if (m_pNoticeBox) m_pNoticeBox->DrawLines(m_pNoticeScroll->GetPosition(), kVisibleNoticeLines);
    m_pNoticeScroll->Render();
}

void CNationWindow::RenderFund()
{
    m_pImages->Draw(m_Style.fundPage, X(196), Y(428));
    // The amounts share a right edge at 443, so their last digits line up whatever their length.
    // The doubled percent sign prints a single one: a rate of 12.5 appears as "12.5%".
    m_pText->DrawRight(X(443), Y(373), kNationViewGrey, WarFormat("%.1f%%", m_fFundRate));
    m_pText->DrawRight(X(443), Y(342), kNationViewGrey, GroupedNumber(m_nFundFirst));
    m_pText->DrawRight(X(443), Y(312), kNationViewGrey, GroupedNumber(m_nFundSecond));
    RenderNationButton(m_pPayback);
}

void CNationWindow::RenderElection()
{
    m_pImages->Draw(m_nOwnInfluence == 2 ? "lvniBG" : "laniBG", X(196), Y(428));
    RenderNationButton(m_pInfo);
    // One of two buttons is drawn, depending on m_bRegistered. ElectionInput picks the button to
    // feed by the same test, so the one seen is the one that reacts.
    RenderNationButton(m_bRegistered ? m_pWithdraw : m_pRegister);
    // View 1 is the pledge editor, view 2 the candidate list, and any other value the details of
    // one candidate. ElectionInput branches on the same values.
    if (m_nElectionView == 1)
    {
        m_pImages->Draw("pledgeBG", X(210), Y(376));
        RenderNationButton(m_pSubmit);
        if (m_pPledgeBox) m_pPledgeBox->DrawLines(m_pPledgeScroll->GetPosition(), kVisiblePledgeLines);
        m_pPledgeScroll->Render();
    }
    else if (m_nElectionView == 2)
    {
        m_pImages->Draw("llistBG", X(210), Y(376));
        m_pImages->Draw(WarFormat("lselectB0%d", m_nInfoHover), X(421), Y(218));
        // A negative position would turn into a huge index when cast to size_t, so it is raised to
        // 0 first.
        const size_t first = static_cast<size_t>(std::max(0, m_pCandidateScroll->GetPosition()));
        for (int i = 0; i < kVisibleCandidates && first + i < m_Candidates.size(); ++i)
        {
            const LEADER_CANDIDATE& row = m_Candidates[first + i];
            // Heights count upwards from the bottom of the screen, so subtracting 17 per row moves
            // down the list: row 2 is drawn at 347 - 34 = 313. ElectionInput turns a click back
            // into a row with the same two numbers.
            const float y = Y(347 - 17.0f * i);
            const COLORREF colour = row.bInactive ? kNationViewInactive : kNationViewGrey;
            // m_nSelectedRow is a row on screen, not an index into m_Candidates, so it is compared
            // with i and not with first + i. The highlight is drawn before the texts so that they
            // lie on top of it, and an inactive candidate gets none.
            if (i == m_nSelectedRow && !row.bInactive) m_pImages->Draw("lselect", X(218), y);
            m_pText->Draw(X(235), y, colour, WarFormat("%d", static_cast<int>(row.Number)));
            m_pText->DrawCentred(X(319), y, colour, FieldText(row.PilotName, sizeof(row.PilotName)));
            m_pText->DrawCentred(X(432), y, colour, FieldText(row.GuildName, sizeof(row.GuildName)));
        }
        m_pCandidateScroll->Render();
    }
    else
    {
        m_pImages->Draw("pinfoBG", X(210), Y(376));
        RenderNationButton(m_pVote);
        m_pImages->Draw(WarFormat("lselectB1%d", m_nInfoHover), X(421), Y(218));
        DrawImageAt(m_pPortrait, X(217), Y(370));
        DrawImageAt(GetGuildMarkImage(m_nCandidateGuild), X(376), Y(346));
        m_pText->Draw(X(379), Y(369), kNationViewGrey, WarFormat("%d", m_CandidateInfo.FirstNumber));
        m_pText->Draw(X(406), Y(349), kNationViewGrey,
                      FieldText(m_CandidateInfo.GuildName, sizeof(m_CandidateInfo.GuildName)));
        m_pText->DrawCentred(X(267), Y(267), kNationViewGrey,
                             FieldText(m_CandidateInfo.PilotName, sizeof(m_CandidateInfo.PilotName)));
        m_pText->Draw(X(405), Y(328), kNationViewGrey, WarFormat("%d", m_CandidateInfo.SecondNumber));
        if (m_pPledgeView) m_pPledgeView->DrawLines(m_pPledgeViewScroll->GetPosition(), kVisiblePledgeViewLines);
        m_pPledgeViewScroll->Render();
    }
}

void CNationWindow::RenderPollDates()
{
    m_pImages->Draw(m_nOwnInfluence == 2 ? "pdatevBG" : "pdateaBG", X(196), Y(428));
    // The helper returns a string by value. The temporaries whose c_str() is passed below live
    // until the whole statement ends, so the pointers stay valid throughout the formatting.
    const auto day = [](const CDateTime& date) {
        std::string text;
        FormatMonthDay(date.Month, date.Day, text, FALSE);
        return text;
    };
    // The order of the dates matters: entries 0 and 1 are the start and end of the first period, 2
    // and 3 those of the second, and 4 is a single moment. The array must hold at least these
    // five.
    const auto& d = m_PollDates;
    m_pText->DrawCentred(X(353), Y(348), kNationViewGrey,
                         WarFormat("%s %02d:%02d ~ %s %02d:%02d", day(d[0]).c_str(), d[0].Hour, d[0].Minute,
                                   day(d[1]).c_str(), d[1].Hour, d[1].Minute));
    m_pText->DrawCentred(X(353), Y(296), kNationViewGrey,
                         WarFormat("%s %02d:%02d ~ %s %02d:%02d", day(d[2]).c_str(), d[2].Hour, d[2].Minute,
                                   day(d[3]).c_str(), d[3].Hour, d[3].Minute));
    m_pText->DrawCentred(X(302), Y(246), kNationViewGrey,
                         WarFormat("%s %02d:%02d", day(d[4]).c_str(), d[4].Hour, d[4].Minute));
}

void CNationWindow::RenderWar()
{
    m_pImages->Draw(WarFormat("warfield%d", m_nWarTab), X(196), Y(428));
    if (m_nWarTab == 0)
    {
        const bool ownB = (m_nOwnInfluence & 2) != 0, ownA = (m_nOwnInfluence & 4) != 0;
        // With neither side's bit set there is no own side to put on the left, so nothing beyond
        // the page background is drawn.
        if (!ownB && !ownA) return;
        m_pImages->Draw(ownB ? "inflBbg" : "inflAbg", X(214), Y(383));
        m_pImages->Draw(ownB ? "inflAbg" : "inflBbg", X(440), Y(383));
        // The own side always takes the left column. If bit 2 is set, the B names and number go to
        // x 374 and the A ones to 601; otherwise they swap, matching the two images above. Bit 2
        // wins if both bits are set.
        const float xB = ownB ? 374 : 601, xA = ownB ? 601 : 374;
        const float lines[3] = {339, 308, 277};
        for (int i = 0; i < 3; ++i)
        {
            m_pText->DrawCentred(X(xB), Y(lines[i]), kNationViewGrey, FieldText(m_InfluenceWar.NamesB[i], 20));
            m_pText->DrawCentred(X(xA), Y(lines[i]), kNationViewGrey, FieldText(m_InfluenceWar.NamesA[i], 20));
        }
        m_pText->DrawCentred(X(xB), Y(246), kNationViewGrey, GroupedNumber(m_InfluenceWar.NumberB));
        m_pText->DrawCentred(X(xA), Y(246), kNationViewGrey, GroupedNumber(m_InfluenceWar.NumberA));
    }
    else if (m_nWarTab == 1)
    {
        const std::pair<float, float> captions[4] = {{471, 347}, {471, 286}, {239, 347}, {239, 286}};
        const std::pair<float, float> times[4] = {{244, 323}, {244, 261}, {476, 323}, {476, 261}};
        for (int i = 0; i < 4; ++i)
        {
            m_pText->Draw(X(captions[i].first), Y(captions[i].second), kNationViewGrey, m_SortieCaptions[i]);
            m_pText->Draw(X(times[i].first), Y(times[i].second), kNationViewGrey, m_SortieTimes[i]);
        }
        RenderNationButton(m_pDeclaration);
        RenderNationButton(m_pOption);
    }
    else if (m_nWarTab == 2 || m_nWarTab == 4)
    {
        m_pResultScroll->Render();
        // Tabs 2 and 4 share one scroll bar and one loop, and differ in the list they read and the
        // layout of a row.
        const std::vector<WAR_RESULT_ROW>& rows = m_nWarTab == 2 ? m_MSResults : m_SPResults;
        const size_t first = static_cast<size_t>(std::max(0, m_pResultScroll->GetPosition()));
        for (int i = 0; i < kVisibleResults && first + i < rows.size(); ++i)
        {
            const WAR_RESULT_ROW& row = rows[first + i];
            if (m_nWarTab == 2)
            {
                // Rows are 27 apart, and each holds two texts 12 apart in its first column. Row 2
                // has its middle at 351 - 54 = 297, with the texts at 303 and 291.
                const float n = 351 - 27.0f * i;
                m_pResultText->DrawCentred(X(248), Y(n + 6), kNationViewWhite, row.Attacker);
                m_pResultText->DrawCentred(X(248), Y(n - 6), kNationViewWhite, row.Name);
                m_pResultText->DrawCentred(X(331), Y(n), kNationViewWhite, row.Points);
                m_pResultText->DrawCentred(X(485), Y(n), kNationViewWhite, row.Period);
                m_pResultText->DrawCentred(X(633), Y(n), kNationViewWhite, row.Winner);
            }
            else
            {
                const float n = 345 - 27.0f * i;
                m_pResultText->DrawCentred(X(233), Y(n), kNationViewWhite, row.Attacker);
                m_pResultText->DrawCentred(X(313), Y(n), kNationViewWhite, row.Name);
                m_pResultText->DrawCentred(X(485), Y(n), kNationViewWhite, row.Period);
                m_pResultText->DrawCentred(X(633), Y(n), kNationViewWhite, row.Winner);
            }
        }
    }
    else
    {
        for (size_t i = 0; i < m_Outposts.size(); ++i)
        {
            const OUTPOST_WARINFO& outpost = m_Outposts[i];
            // Each outpost takes 32 of height: the guild name sits 9 above the row's middle and
            // the pilot name 6 below it.
            const float n = 322 - 32.0f * i;
            m_pText->DrawCentred(X(252), Y(n), kNationViewGrey, GetMapName(outpost.MapNumber));
            m_pText->DrawCentred(X(315), Y(n), kNationViewGrey,
                                 (outpost.Influence & 2) ? "B.C.U" : (outpost.Influence & 4) ? "A.N.I" : "");
            m_pText->DrawCentred(X(443), Y(n + 9), kNationViewGrey, FieldText(outpost.GuildName, 30));
            if (CUIImage* mark = GetGuildMarkImage(outpost.GuildNumber))
                DrawImageAt(mark, X(431.0f - static_cast<float>(m_pText->Width(FieldText(outpost.GuildName, 30))) / 2.0f),
                            Y(n + 6));
            m_pText->DrawCentred(X(443), Y(n - 6), kNationViewGrey, FieldText(outpost.PilotName, 20));
            // A year of 0 stands for no date, and the column is then left blank.
            if (outpost.NextWar.Year != 0)
            {
                std::string day;
                FormatMonthDay(outpost.NextWar.Month, outpost.NextWar.Day, day, FALSE);
                m_pText->DrawCentred(X(592), Y(n), kNationViewGrey,
                                     WarFormat("%s %02d:%02d", day.c_str(), outpost.NextWar.Hour, outpost.NextWar.Minute));
            }
        }
    }
}

void CNationWindow::Render()
{
    // Both text objects are begun before anything is drawn, since the column and pages follow at
    // once and the result tabs write through the second one.
    m_pText->Begin();
    m_pResultText->Begin();
    RenderColumn();
    switch (m_nPage)
    {
    case PAGE_NOTICE:
        RenderNotice();
        break;
    case PAGE_FUND:
        RenderFund();
        break;
    case PAGE_ELECTION:
        RenderElection();
        break;
    case PAGE_POLL_DATES:
        RenderPollDates();
        break;
    case PAGE_WAR_TIME:
        RenderWarTime();
        break;
    // The war page is also the fallback for any page number without a case of its own. WndProc has
    // no such fallback: an unknown page gets no input.
    default:
        RenderWar();
        break;
    }
}

void CNationWindow::RenderWarTime()
{
    m_pImages->Draw("wartimeB", X(196), Y(428));
    if (m_NextWar.Year != 0)
    {
        std::string date;
        FormatDate(m_NextWar.Year, m_NextWar.Month, m_NextWar.Day, date, FALSE);
        // The end is worked out on a copy, so m_NextWar keeps the start time that is printed
        // beside it.
        CDateTime end = m_NextWar;
        end.AddSpan(0, 0, 0, 0, 120, 0);
        m_pText->Draw(X(270), Y(361), kNationViewGrey, date);
        m_pText->Draw(X(270), Y(311), kNationViewGrey,
                      WarFormat("%02d:%02d~%02d:%02d", m_NextWar.Hour, m_NextWar.Minute, end.Hour, end.Minute));
    }
    RenderNationButton(m_pOK);
}

int CNationWindow::NoticeInput(UINT msg, WPARAM wParam, LPARAM lParam, const POINT& pt)
{
    // A result of 0 or more ends the handling here, even when it says the message was not
    // consumed. This relies on both UI_MESSAGE values being non-negative, because -1 alone means
    // that the box did nothing.
    if (m_pNoticeBox)
        if (const int keys = NationBoxKeys(*m_pNoticeBox, *m_pNoticeScroll, kVisibleNoticeLines, msg, wParam, lParam);
            keys >= 0)
            return keys;
    // Both buttons get the message before either result is looked at. Stopping after the first
    // would leave the second with a stale hover or press state.
    const int write = NationButtonMessage(m_pWrite, msg, pt), apply = NationButtonMessage(m_pApply, msg, pt);
    if (write == 1 || apply == 1)
    {
        WarHost().PlaySound(WAR_CLICK_SOUND);
        if (write == 1) BeginNoticeEdit();
        else SendNotice();
        return UI_MESSAGE_CONSUMED;
    }
    if (write == 2 || apply == 2) return UI_MESSAGE_CONSUMED;
    // The thumb is taken within 30 pixels of where it stands.
    int thumbWidth = 0, thumbHeight = 0;
    m_pNoticeScroll->GetThumbSize(thumbWidth, thumbHeight);
    // The area has to be worked out again for every message because it moves with the thumb. A
    // thumb 10 wide and 20 high at (500, 300) can be taken anywhere from (470, 270) to (540, 350).
    const int thumbX = static_cast<int>(X(484)), thumbY = static_cast<int>(m_pNoticeScroll->GetThumbY());
    m_pNoticeScroll->SetThumbArea(thumbX - 30, thumbY - 30, thumbX + thumbWidth + 30, thumbY + thumbHeight + 30);
    return NationScrollInput(*m_pNoticeScroll, msg, wParam, pt) ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
}

int CNationWindow::ElectionInput(UINT msg, WPARAM wParam, LPARAM lParam, const POINT& pt)
{
    if (NationButtonMessage(m_bRegistered ? m_pWithdraw : m_pRegister, msg, pt) == 1)
    {
        if (m_bRegistered) ConfirmWithdraw();
        else ShowElection(1);
        return UI_MESSAGE_CONSUMED;
    }
    if (NationButtonMessage(m_pInfo, msg, pt) == 1)
    {
        RequestSelectedCandidateInfo();
        return UI_MESSAGE_CONSUMED;
    }
    // The two remaining views share this spot for an image button: in the list it asks for the
    // selected candidate, and in the candidate view it goes back to the list.
    const bool onImageButton = InRegion(pt, 421, 218, 497, 197);
    // A held thumb is the bar's before anything under it reacts to the release.
    if (m_nElectionView == 1)
    {
        if (m_pPledgeBox)
            if (const int keys = NationBoxKeys(*m_pPledgeBox, *m_pPledgeScroll, kVisiblePledgeLines, msg, wParam, lParam);
                keys >= 0)
                return keys;
        if (NationScrollInput(*m_pPledgeScroll, msg, wParam, pt)) return UI_MESSAGE_CONSUMED;
        if (NationButtonMessage(m_pSubmit, msg, pt) == 1)
        {
            SendCandidateRegistration();
            return UI_MESSAGE_CONSUMED;
        }
        // A release on the pledge text starts editing. It comes last, so a release that ends a
        // thumb drag or clicks the submit button does not also open the editor.
        if (msg == WM_LBUTTONUP && InRegion(pt, 220, 345, 466, 239))
        {
            BeginPledgeEdit();
            return UI_MESSAGE_CONSUMED;
        }
        return UI_MESSAGE_NOT_CONSUMED;
    }
    // The hover number becomes part of the image name in RenderElection. The pledge view has
    // returned by now, so moves there leave it unchanged.
    if (msg == WM_MOUSEMOVE) m_nInfoHover = onImageButton ? 1 : 0;
    if (m_nElectionView == 2)
    {
        if (NationScrollInput(*m_pCandidateScroll, msg, wParam, pt)) return UI_MESSAGE_CONSUMED;
        const bool inRows = InRegion(pt, 218, 347, 476, 228);
        if ((msg == WM_LBUTTONUP || msg == WM_LBUTTONDBLCLK) && inRows)
        {
            // This reverses the drawing formula. On a screen 768 high the list starts at y 421, so
            // a click at y 460 gives 39 / 17 = row 2. Division rounds towards zero, so a point
            // just above the list would also give row 0; the inRows test keeps such points out.
            const int row = (pt.y - (WarScreenHeight() - 347)) / 17;
            if (row >= 0 && row < kVisibleCandidates) m_nSelectedRow = row;
            // The row under the pointer is stored first, so the request made by a double click is
            // for that row and not for the one selected before.
            if (msg == WM_LBUTTONDBLCLK) RequestSelectedCandidateInfo();
            return UI_MESSAGE_CONSUMED;
        }
        if (msg == WM_LBUTTONUP && onImageButton)
        {
            RequestSelectedCandidateInfo();
            return UI_MESSAGE_CONSUMED;
        }
        return UI_MESSAGE_NOT_CONSUMED;
    }
    if (NationScrollInput(*m_pPledgeViewScroll, msg, wParam, pt)) return UI_MESSAGE_CONSUMED;
    if (NationButtonMessage(m_pVote, msg, pt) == 1)
    {
        ConfirmVote();
        return UI_MESSAGE_CONSUMED;
    }
    if (msg == WM_LBUTTONUP && onImageButton)
    {
        OpenCandidateList();
        return UI_MESSAGE_CONSUMED;
    }
    return UI_MESSAGE_NOT_CONSUMED;
}

int CNationWindow::WarInput(UINT msg, WPARAM wParam, const POINT& pt)
{
    if (msg == WM_LBUTTONUP && InRegion(pt, 196, 428, 651, 403))
    {
        // The strip is 455 wide and holds five tabs of 91, numbered from 0. A click 400 from the
        // window's left edge gives (400 - 196) / 91 = tab 2.
        SelectWarInfoTab((pt.x - Left() - 196) / 91);
        return UI_MESSAGE_CONSUMED;
    }
    if (m_nWarTab == 1)
    {
        if (NationButtonMessage(m_pDeclaration, msg, pt) == 1)
        {
            if (!m_Style.bOutpost && (OwnInfluence() & 1))
                WarHost().AddMessage("\\y无法发布宣战公告。\\y", WAR_REFUSAL_COLOUR, WAR_SYSTEM_LINE);
            else if (IWarDeclarationWindow* declaration = faces::Window<&IWarWindows::WarDeclarationWindow>())
            {
                declaration->Show();
                AppBringToFront(kWarDeclarationLayer);
                WarHost().PlaySound(WAR_OPEN_SOUND);
            }
            // The click is consumed whether the declaration was refused, opened or had no window
            // to open, so nothing beneath the button reacts to it.
            return UI_MESSAGE_CONSUMED;
        }
        if (NationButtonMessage(m_pOption, msg, pt) == 1)
        {
            if (IWarInfoWindow* info = faces::Window<&IWarWindows::WarInfoWindow>()) info->OpenOptions();
            WarHost().PlaySound(WAR_OPEN_SOUND);
            return UI_MESSAGE_CONSUMED;
        }
    }
    if ((m_nWarTab == 2 || m_nWarTab == 4) && NationScrollInput(*m_pResultScroll, msg, wParam, pt))
        return UI_MESSAGE_CONSUMED;
    return UI_MESSAGE_NOT_CONSUMED;
}

int CNationWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // For key and text messages lParam is not a position, so pt and the region tests below mean
    // nothing then. Code that reads them must first check that it has a mouse message.
    const POINT pt = WarUiPoint(lParam);
    const bool onNotice = InRegion(pt, 30, 405, 154, 376), onFund = InRegion(pt, 30, 367, 154, 338);
    const bool onWarTime = m_Style.bOutpost && InRegion(pt, 30, 330, 154, 301);
    const bool leader = HasRights() != 0;
    switch (msg)
    {
    case WM_MOUSEMOVE:
        // The tab states are 3 away from the pointer, 0 under it and 1 pressed. A pressed tab
        // stays at 1 while the pointer moves within it and drops back to 3 on leaving.
        if (!onNotice) m_nNoticeTabState = 3;
        else if (m_nNoticeTabState != 1) m_nNoticeTabState = 0;
        if (!onWarTime) m_nWarTimeTabState = 3;
        else if (m_nWarTimeTabState != 1) m_nWarTimeTabState = 0;
        if (leader)
        {
            if (!onFund) m_nFundTabState = 3;
            else if (m_nFundTabState != 1) m_nFundTabState = 0;
        }
        break;
    case WM_LBUTTONDOWN:
        if (onNotice) m_nNoticeTabState = 1;
        if (onWarTime) m_nWarTimeTabState = 1;
        // State 2 is the fund tab's look for a pilot without rights. A press gives it instead of
        // 1, and a release on the tab then does not open the fund page.
        if (onFund) m_nFundTabState = leader ? 1 : 2;
        break;
    case WM_LBUTTONUP:
        if (onNotice)
        {
            // The release resets the tab to 3 although the pointer is still on it; the next move
            // lights it again.
            m_nNoticeTabState = 3;
            SelectPage(PAGE_NOTICE);
        }
        if (onWarTime)
        {
            m_nWarTimeTabState = 3;
            SelectPage(2);
        }
        if (onFund)
        {
            m_nFundTabState = leader ? 3 : 2;
            if (leader) SelectPage(PAGE_FUND);
        }
        break;
    default:
        break;
    }
    // The outpost reads the commander rank afresh on every mouse message, so a pilot who loses it
    // while the window is open loses the live or lit fund tab at once, wherever the pointer is.
    if (m_Style.bOutpost && !leader && (msg == WM_MOUSEMOVE || msg == WM_LBUTTONDOWN || msg == WM_LBUTTONUP))
        m_nFundTabState = 2;
    if (!m_Style.bOutpost)
    {
        // Both election buttons lie on one spot and both react; one click asks for the list once.
        bool electionClicked = false;
        for (CUIImageButton* election : {m_pElectionA, m_pElectionV})
            electionClicked |= NationButtonMessage(election, msg, pt) == 1;
        if (electionClicked) OpenCandidateList();
        if (NationButtonMessage(m_pPollDate, msg, pt) == 1) SelectPage(PAGE_POLL_DATES);
    }
    if (NationButtonMessage(m_pWarField, msg, pt) == 1) SelectPage(PAGE_WAR);
    // Tabs and column buttons do not set the result. A click on them counts as consumed only if
    // the current page's own handling says so.
    int result = UI_MESSAGE_NOT_CONSUMED;
    // The page number is read after the tabs and column buttons have acted. If one of them changed
    // it, the new page receives this same message.
    switch (m_nPage)
    {
    case PAGE_NOTICE:
        result = NoticeInput(msg, wParam, lParam, pt);
        break;
    case PAGE_FUND:
        if (NationButtonMessage(m_pPayback, msg, pt) == 1)
        {
            WarHost().PlaySound(WAR_CLICK_SOUND);
            AskPaybackAmount();
            result = UI_MESSAGE_CONSUMED;
        }
        break;
    case PAGE_ELECTION:
        result = ElectionInput(msg, wParam, lParam, pt);
        break;
    case PAGE_WAR:
        result = WarInput(msg, wParam, pt);
        break;
    case PAGE_WAR_TIME:
        if (NationButtonMessage(m_pOK, msg, pt) == 1)
        {
            WarHost().PlaySound(WAR_CLICK_SOUND);
            result = UI_MESSAGE_CONSUMED;
        }
        break;
    default:
        break;
    }
    // Whatever else a page handler returns is reduced to "not consumed", so the caller sees just
    // the two values.
    return result == UI_MESSAGE_CONSUMED ? UI_MESSAGE_CONSUMED : UI_MESSAGE_NOT_CONSUMED;
}

/*
 * Lets privileged characters pick the day and time of the next nation war declaration from a
 * calendar. Show clears the old values and asks the server for the current ones; the setters then
 * fill in the allowed period, the barred weekly slot, the declared time and the remaining changes.
 * Clicks go through WndProc to SelectDay, which changes only the date, and to Save, which reads
 * the time boxes, checks the whole and opens a question. The calendar rectangle hangs on the
 * window position, so UpdateCalendarRect must follow every move.
 */
#include "windows/war/WarDeclarationWindow.h"

#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "net/CharacterInfo.h"
#include "net/FieldRequests.h"
#include "net/MessageTypes.h"
#include "platform/Window.h"
#include "ui/EditBox.h"
#include "ui/ImageButton.h"
#include "windows/war/WarDrawing.h"
#include "windows/war/WarWindowHost.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <tuple>

namespace
{
constexpr int kDeclareWidth = 395, kDeclareHeight = 420;
constexpr uint16_t kDeclareRaces = 0x190; // the leader, administrators and game masters
constexpr int kGiveUpBox = 133, kDeclareBox = 134;
constexpr COLORREF kDeclareLabel = 0xDEDEDE, kDeclareDay = 0xFFFFFF, kDeclareOtherMonth = 0x808080;
// Sunday comes first; the calendar's column heads and the slot's weekday number both index this
// order.
const char* const kDeclareWeekdayNames[7] = {"日", "一", "二", "三", "四", "五", "六"};

// Tuples compare year first, then month, then day, so 31 December sorts before 1 January of the
// next year.
auto DeclareDateFields(int year, int month, int day)
{
    return std::tuple(year, month, day);
}

// The edges themselves count as outside, as they do in CellAt.
bool InsideDeclare(int px, int py, int left, int top, int right, int bottom)
{
    return px > left && px < right && py > top && py < bottom;
}

// Prefix "call" asks for the pictures call3, call1, call0 and call2, in the order SetImages takes
// them. The caller owns the button.
std::unique_ptr<CUIImageButton> DeclareButton(const char* prefix)
{
    auto button = std::make_unique<CUIImageButton>();
    button->SetImages(WarFormat("%s3", prefix).c_str(), WarFormat("%s1", prefix).c_str(),
                      WarFormat("%s0", prefix).c_str(), WarFormat("%s2", prefix).c_str());
    return button;
}
} // namespace

// The pictures and text lines are children of the window, but the edit boxes and buttons are held
// by unique_ptr. That is why each device method below has to pass its call on to them by hand.
CWarDeclarationWindow::CWarDeclarationWindow()
    : m_pImages(AddNewChild<CWarImages>()), m_pHour(std::make_unique<CNumberEditBox>()),
      m_pMinute(std::make_unique<CNumberEditBox>()), m_pText(AddNewChild<CWarTextLines>(8, 0, 256, 32))
{
    m_bShown = 0;
}

CWarDeclarationWindow::~CWarDeclarationWindow() = default;

HRESULT CWarDeclarationWindow::InitDeviceObjects()
{
    for (const char* name : {"wdbg", "calrect", "calc", "aniwf", "bcuwf", "anicf", "bcucf"}) m_pImages->Load(*this, name);
    // The buttons and boxes are set up before the picture check at the end, so they exist even
    // when this method returns 1.
    m_pPrevMonth = DeclareButton("call");
    m_pNextMonth = DeclareButton("calr");
    m_pMorning = DeclareButton("ts");
    m_pAfternoon = DeclareButton("tsb");
    m_pGiveUp = DeclareButton("wdgbtn");
    m_pSave = DeclareButton("wdsbtn");
    m_pClose = DeclareButton("shnpc06");
    for (CNumberEditBox* box : {m_pHour.get(), m_pMinute.get()})
    {
        box->Create(9, 0, 0, 35, 0, 20, 0, 0);
        // Two characters keep the typed numbers at 99 or less, which fits the uint8_t fields Save
        // writes them to.
        box->SetMaxChars(2);
        box->SetText("0", 1);
    }
    m_pText->InitDeviceObjects();
    // A missing picture leaves the window without its frame or calendar: the caller is told.
    for (const char* name : {"wdbg", "calrect", "calc", "aniwf", "bcuwf", "anicf", "bcucf"})
        if (!m_pImages->Get(name)) return 1;
    return S_OK;
}

HRESULT CWarDeclarationWindow::RestoreDeviceObjects()
{
    CUIWindow::RestoreDeviceObjects();
    // Buttons are null before InitDeviceObjects and after DeleteDeviceObjects, hence the test. The
    // edit boxes are made in the constructor and live as long as the window, so they need none.
    for (CUIImageButton* button : {m_pPrevMonth.get(), m_pNextMonth.get(), m_pMorning.get(), m_pAfternoon.get(),
                                   m_pGiveUp.get(), m_pSave.get(), m_pClose.get()})
        if (button) button->RestoreDeviceObjects();
    m_pHour->RestoreDeviceObjects();
    m_pMinute->RestoreDeviceObjects();
    // The cell width comes from a loaded picture, so the rectangle is worked out again here.
    UpdateCalendarRect();
    return S_OK;
}

HRESULT CWarDeclarationWindow::InvalidateDeviceObjects()
{
    CUIWindow::InvalidateDeviceObjects();
    for (CUIImageButton* button : {m_pPrevMonth.get(), m_pNextMonth.get(), m_pMorning.get(), m_pAfternoon.get(),
                                   m_pGiveUp.get(), m_pSave.get(), m_pClose.get()})
        if (button) button->InvalidateDeviceObjects();
    m_pHour->InvalidateDeviceObjects();
    m_pMinute->InvalidateDeviceObjects();
    return S_OK;
}

HRESULT CWarDeclarationWindow::DeleteDeviceObjects()
{
    CUIWindow::DeleteDeviceObjects();
    for (auto* button : {&m_pPrevMonth, &m_pNextMonth, &m_pMorning, &m_pAfternoon, &m_pGiveUp, &m_pSave, &m_pClose})
        if (*button)
        {
            (*button)->DeleteDeviceObjects();
            // InitDeviceObjects makes new buttons, so the old ones can go; Render, WndProc and the
            // device methods all accept null ones.
            button->reset();
        }
    m_pHour->DeleteDeviceObjects();
    m_pMinute->DeleteDeviceObjects();
    return S_OK;
}

void CWarDeclarationWindow::Refuse(const char* line) const
{
    WarHost().AddMessage(line, WAR_REFUSAL_COLOUR, WAR_SYSTEM_LINE);
}

// The fallback of 26 equals the column step Render uses for the day numbers. It also keeps CellAt
// from dividing by zero when the picture has no width.
int CWarDeclarationWindow::CellWidth() const
{
    const int width = m_pImages->Width("calrect");
    return width > 0 ? width : 26;
}

// Seven cells wide and 144 pixels high, which is six rows of 24. With 26-pixel cells the width is
// 182.
void CWarDeclarationWindow::UpdateCalendarRect()
{
    m_CalendarRect = {m_nX + 174, m_nY + 118, m_nX + 174 + 7 * CellWidth(), m_nY + 262};
}

// Fills the 42 cells that drawing, hit testing and day selection share, so the shown month must
// change through here and not by setting the two fields alone.
void CWarDeclarationWindow::ShowMonth(int year, int month)
{
    m_nShownYear = static_cast<uint16_t>(year);
    m_nShownMonth = static_cast<uint8_t>(month);
    BuildMonthGrid(static_cast<uint16_t>(year), static_cast<uint8_t>(month), m_Cells);
}

void CWarDeclarationWindow::Show()
{
    const CHARACTER_INFO* own = WarHost().OwnCharacter();
    // Any one bit of the mask is enough; without a character the window stays closed as well.
    if (!own || !(own->Race & kDeclareRaces))
    {
        Refuse("\\y只有领袖才能使用。\\y");
        return;
    }
    m_bShown = 1;
    m_nX = (WarScreenWidth() - kDeclareWidth) / 2;
    m_nY = (WarScreenHeight() - kDeclareHeight) / 2;
    CDateTime now;
    GetServerTime(now);
    // A month outside 1 to 12 opens January, which keeps the month buttons' wrap from 12 to 1 and
    // back within range.
    ShowMonth(now.Year, now.Month >= 1 && now.Month <= 12 ? now.Month : 1);
    m_DeclaredTime = CDateTime();
    // Cleared before the request goes out, so the values of an earlier opening are not shown while
    // the answer is awaited.
    m_ChosenTime = m_PeriodStart = m_PeriodEnd = m_DeclaredTime;
    m_bAfternoon = 0;
    UpdateCalendarRect();
    m_nRemainingChanges = 0;
    SendLockedFieldRequest(FieldRequests::InfoDeclarationMsWarInfo(), T_FC_INFO_DECLARATION_MSWAR_INFO_OK);
}

void CWarDeclarationWindow::Close()
{
    m_bShown = 0;
    // Both boxes give up the focus, so a hidden box does not hold on to it.
    m_pHour->SetFocus(0);
    m_pMinute->SetFocus(0);
}

// The weekly slot in which no declaration may fall; Save uses only the times of day of start and
// end, together with the weekday.
void CWarDeclarationWindow::SetWarPeriod(uint8_t weekday, const CDateTime& start, const CDateTime& end)
{
    m_nSlotWeekday = weekday;
    m_SlotStart = start;
    m_SlotEnd = end;
}

// IsSelectable compares whole days and includes the last one, so an end at 00:00 would offer a day
// too many. An end on the 15th at 00:00 becomes the 14th at 23:59.
void CWarDeclarationWindow::SetDeclarationDates(const CDateTime& start, const CDateTime& end)
{
    m_PeriodStart = start;
    m_PeriodEnd = end;
    // A period ending at midnight ends with the day before.
    if (end.Hour == 0 && end.Minute == 0)
    {
        m_PeriodEnd.Hour = 23;
        m_PeriodEnd.Minute = 59;
        if (end.Day > 1)
            m_PeriodEnd.Day = static_cast<uint8_t>(end.Day - 1);
        else
        {
            // Stepping back from the first of a month: 1 May becomes 30 April, and 1 January gives
            // month 0, which turns into 31 December of the year before.
            int year = end.Year, month = end.Month - 1;
            if (month < 1)
            {
                month = 12;
                --year;
            }
            m_PeriodEnd.Year = static_cast<uint16_t>(year);
            m_PeriodEnd.Month = static_cast<uint8_t>(month);
            m_PeriodEnd.Day = static_cast<uint8_t>(CCalendar::GetDaysInMonth(year, month));
        }
    }
}

// Splits the 24-hour time for the boxes: 15:30 shows as afternoon, 3 and 30, and 12:05 as
// afternoon, 0 and 5. The chosen time starts equal to the declared one, so saving without an edit
// is refused as unchanged.
void CWarDeclarationWindow::SetDeclareTime(const CDateTime& time)
{
    m_DeclaredTime = time;
    m_bAfternoon = time.Hour >= 12 ? 1 : 0;
    m_ChosenTime = time;
    SetHourMinuteText(WarFormat("%d", m_bAfternoon ? time.Hour - 12 : time.Hour).c_str(),
                      WarFormat("%d", time.Minute).c_str());
}

// cannotDeclare blocks SelectDay, Save and AskGiveUp, and makes DaysLeft return 0.
void CWarDeclarationWindow::SetDeclarationState(uint8_t remainingChanges, uint8_t side, int cannotDeclare)
{
    m_nRemainingChanges = remainingChanges;
    m_nSide = side;
    m_bCannotDeclare = cannotDeclare;
}

void CWarDeclarationWindow::SetHourMinuteText(const char* hour, const char* minute)
{
    m_pHour->SetText(hour, static_cast<int>(std::strlen(hour)));
    m_pMinute->SetText(minute, static_cast<int>(std::strlen(minute)));
}

std::string CWarDeclarationWindow::GetHourText() const
{
    // The zeroed buffer yields an empty string if nothing is written to it, and atoi in Save then
    // reads that as 0.
    char text[260] = {};
    m_pHour->GetText(text, sizeof(text));
    return text;
}

std::string CWarDeclarationWindow::GetMinuteText() const
{
    char text[260] = {};
    m_pMinute->GetText(text, sizeof(text));
    return text;
}

// Both the first and the last day of the period can be chosen; the time of day plays no part.
bool CWarDeclarationWindow::IsSelectable(const CALENDAR_CELL& day) const
{
    const auto date = DeclareDateFields(day.year, day.month, day.day);
    return DeclareDateFields(m_PeriodStart.Year, m_PeriodStart.Month, m_PeriodStart.Day) <= date &&
           date <= DeclareDateFields(m_PeriodEnd.Year, m_PeriodEnd.Month, m_PeriodEnd.Day);
}

int CWarDeclarationWindow::CellAt(int px, int py) const
{
    if (!(px > m_CalendarRect.left && px < m_CalendarRect.right && py > m_CalendarRect.top && py < m_CalendarRect.bottom))
        return -1;
    const int column = (px - m_nX - 174) / CellWidth();
    // Same as counting 24-pixel rows from 118. A point 230 right of and 150 below the window's
    // corner gives column 56 / 26 = 2 and row 56 / 24 - 1 = 1, so cell 9.
    const int row = (py - m_nY - 94) / 24 - 1;
    const int cell = row * 7 + column;
    return cell >= 0 && cell < 42 ? cell : -1;
}

void CWarDeclarationWindow::ShowDayToolTip(int x, int y)
{
    const int cell = CellAt(x, y);
    // Days outside the period get no text; WndProc has already cleared the previous one.
    if (cell < 0 || !IsSelectable(m_Cells[cell])) return;
    if (IHudWindows* main = faces::Hud()) main->SetToolTipText(x, y, "\\y设置下次国战攻击时间。\\y");
}

void CWarDeclarationWindow::SelectDay(int cell)
{
    // Checked before the declaration lock, so a click on a day outside the period stays silent
    // instead of bringing up a refusal.
    if (cell < 0 || cell >= 42 || !IsSelectable(m_Cells[cell])) return;
    if (m_bCannotDeclare)
    {
        Refuse("\\y宣告只能在国战前一周设置。\\y");
        return;
    }
    // Only the date is taken over. Save fills in hour and minute, and the seconds stay those of
    // the last time set.
    m_ChosenTime.Year = m_Cells[cell].year;
    m_ChosenTime.Month = m_Cells[cell].month;
    m_ChosenTime.Day = m_Cells[cell].day;
}

void CWarDeclarationWindow::Save()
{
    if (m_bCannotDeclare)
    {
        Refuse("\\y无法设置宣告，所以无法保存或放弃。\\y");
        return;
    }
    // The hour is read afresh from its box on each attempt, so the 12 added below for the
    // afternoon never builds up over several saves.
    m_ChosenTime.Hour = static_cast<uint8_t>(std::atoi(GetHourText().c_str()));
    m_ChosenTime.Minute = static_cast<uint8_t>(std::atoi(GetMinuteText().c_str()));
    // The box holds a 12-hour value from 0 to 11: noon is entered as 0 in the afternoon, and 12
    // itself is refused.
    if (m_ChosenTime.Hour >= 12 || m_ChosenTime.Minute >= 60)
    {
        Refuse("\\y宣告时间输入错误，输入格式错误或从现在时刻开始的12小时内无法宣告。\\y");
        return;
    }
    if (m_bAfternoon) m_ChosenTime.Hour = static_cast<uint8_t>(m_ChosenTime.Hour + 12);
    const int seconds = m_ChosenTime.Hour * 3600 + m_ChosenTime.Minute * 60 + m_ChosenTime.Second;
    const int slotStart = m_SlotStart.Hour * 3600 + m_SlotStart.Minute * 60 + m_SlotStart.Second;
    const int slotEnd = m_SlotEnd.Hour * 3600 + m_SlotEnd.Minute * 60 + m_SlotEnd.Second;
    // Both ends of the slot are barred. For a slot from 20:00 to 22:00, 21:30 is 77400 seconds,
    // between 72000 and 79200, and is refused on that weekday.
    if (CCalendar::GetWeekday(m_ChosenTime.Year, m_ChosenTime.Month, m_ChosenTime.Day) == m_nSlotWeekday &&
        seconds >= slotStart && seconds <= slotEnd)
    {
        Refuse(WarFormat("\\y星期%s %02d:%02d至 %02d:%02d无法发布宣告\\y", kDeclareWeekdayNames[m_nSlotWeekday % 7],
                         m_SlotStart.Hour, m_SlotStart.Minute, m_SlotEnd.Hour, m_SlotEnd.Minute)
                   .c_str());
        return;
    }
    const auto fields = [](const CDateTime& t) { return std::tuple(t.Year, t.Month, t.Day, t.Hour, t.Minute, t.Second); };
    // Seconds are compared too, but they were carried over from the declared time, so an untouched
    // date and time still come out equal.
    if (fields(m_ChosenTime) == fields(m_DeclaredTime))
    {
        Refuse("\\y无变更事项.\\y");
        return;
    }
    const uint8_t influence = OwnInfluence();
    // The opponent follows from the own influence, with bit 4 tested first. With neither bit set
    // there is no one to name and Save ends without a question.
    const char* target = (influence & 4) ? "本杰明" : (influence & 2) ? "艾林顿" : nullptr;
    if (!target) return;
    // With no day chosen the question names no date: the box reads year 0 as "no date", as the
    // date record does, rather than the date writer's plain "0年0月0日".
    std::string date;
    if (m_ChosenTime.Year != 0) FormatDate(m_ChosenTime.Year, m_ChosenTime.Month, m_ChosenTime.Day, date, FALSE);
    // Nothing is sent from here: this only puts the question under kDeclareBox, the number WndProc
    // looks for to hold back further presses.
    WarHost().AddMessageBox(WarFormat("%s %02d点 %02d分向%s势力发布宣告吗？", date.c_str(), m_ChosenTime.Hour,
                                      m_ChosenTime.Minute, target)
                                .c_str(),
                            kDeclareBox, 0, 0);
}

// Bound to the same lock as Save, and likewise only asks, under its own box number.
void CWarDeclarationWindow::AskGiveUp()
{
    if (m_bCannotDeclare)
    {
        Refuse("\\y无法设置宣告，所以无法保存或放弃。\\y");
        return;
    }
    WarHost().AddMessageBox("放弃下次国战攻击吗？", kGiveUpBox, 0, 0);
}

// Subtracting day numbers carries across month ends: from 30 April to 2 May is 2. The result turns
// negative once the period's first day has passed.
long CWarDeclarationWindow::DaysLeft() const
{
    if (m_bCannotDeclare) return 0;
    CDateTime now;
    GetServerTime(now);
    return CCalendar::GetDayNumber(m_PeriodStart.Year, m_PeriodStart.Month, m_PeriodStart.Day) -
           CCalendar::GetDayNumber(now.Year, now.Month, now.Day);
}

void CWarDeclarationWindow::Render()
{
    if (!m_bShown) return;
    const float x = static_cast<float>(m_nX), y = static_cast<float>(m_nY);
    m_pText->Begin();
    m_pImages->Draw("wdbg", x, y);
    const uint8_t influence = OwnInfluence();
    // The year of the declared time tells whether a declaration stands; each nation bit has one
    // picture for each case.
    if (influence & 4) m_pImages->Draw(m_DeclaredTime.Year ? "anicf" : "aniwf", x + 27, y + 61);
    else if (influence & 2) m_pImages->Draw(m_DeclaredTime.Year ? "bcucf" : "bcuwf", x + 27, y + 61);
    const auto place = [&](CUIImageButton* button, float bx, float by) {
        if (!button) return;
        // Positions are set on every pass, so the buttons follow a dragged window without any
        // further call.
        button->SetBtnPosition(x + bx, y + by);
        button->Render();
    };
    place(m_pPrevMonth.get(), 283, 69);
    place(m_pNextMonth.get(), 343, 69);
    m_pText->DrawCentred(x + 222, y + 68, kDeclareLabel, WarFormat("%d年", m_nShownYear));
    m_pText->DrawCentred(x + 318, y + 68, kDeclareLabel, WarFormat("%d月", m_nShownMonth));
    for (int c = 0; c < 7; ++c) m_pText->Draw(x + 182 + 26.0f * c, y + 96, kDeclareLabel, kDeclareWeekdayNames[c]);
    const float frame = static_cast<float>(CellWidth());
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 7; ++c)
        {
            // The same row * 7 + column order as in CellAt, so the day drawn is the day a click
            // selects.
            const CALENDAR_CELL& day = m_Cells[r * 7 + c];
            // Year 0 marks a cell without a day.
            if (day.year == 0) continue;
            // Frames step by the picture's width, in line with the calendar rectangle, while the
            // numbers step by a fixed 26.
            if (IsSelectable(day)) m_pImages->Draw("calrect", x + 174 + c * frame, y + 118 + 24.0f * r);
            m_pText->Draw(x + 182 + 26.0f * c, y + 120 + 24.0f * r,
                          day.month == m_nShownMonth ? kDeclareDay : kDeclareOtherMonth, WarFormat("%2d", day.day));
            if (day.year == m_ChosenTime.Year && day.month == m_ChosenTime.Month && day.day == m_ChosenTime.Day)
                m_pImages->Draw("calc", x + 182 + 26.0f * c, y + 120 + 24.0f * r);
        }
    m_pText->Draw(x + 200, y + 288, kDeclareLabel, m_bAfternoon ? "下午" : "上午");
    place(m_pMorning.get(), 233, 284);
    place(m_pAfternoon.get(), 233, 295);
    // The edit boxes take whole screen pixels, not offsets, and are moved here for the same reason
    // as the buttons.
    m_pHour->SetPosition(m_nX + 247, m_nY + 287);
    m_pMinute->SetPosition(m_nX + 282, m_nY + 287);
    m_pHour->Render();
    m_pText->Draw(x + 287, y + 287, kDeclareLabel, ":");
    m_pMinute->Render();
    m_pText->Draw(x + 30, y + 332, kDeclareLabel, WarFormat("修改信息 : 剩余%d次", m_nRemainingChanges));
    m_pText->Draw(x + 30, y + 349, kDeclareLabel, WarFormat("设置时间还剩%ld日", DaysLeft()));
    place(m_pGiveUp.get(), 65, 383);
    place(m_pSave.get(), 165, 383);
    place(m_pClose.get(), 266, 383);
}

int CWarDeclarationWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // A closed window takes no messages, so whatever lies beneath it stays usable.
    if (!m_bShown) return UI_MESSAGE_NOT_CONSUMED;
    const POINT pt = WarUiPoint(lParam);
    CUIImageButton* buttons[] = {m_pPrevMonth.get(), m_pNextMonth.get(), m_pMorning.get(), m_pAfternoon.get(),
                                 m_pGiveUp.get(), m_pSave.get(), m_pClose.get()};
    switch (msg)
    {
    case WM_MOUSEMOVE:
        if (m_bDragging)
        {
            const int bgW = std::max(m_pImages->Width("wdbg"), 1), bgH = std::max(m_pImages->Height("wdbg"), 1);
            // Moves by the distance since the last message: a window at 100, pressed at 150 and
            // dragged to 160, goes to 110. The inner max keeps the upper limit at 0 or more when
            // the picture is larger than the screen, since std::clamp needs its limits in order.
            m_nX = std::clamp(m_nX + static_cast<int>(pt.x) - m_nDragX, 0, std::max(0, WarScreenWidth() - bgW));
            m_nY = std::clamp(m_nY + static_cast<int>(pt.y) - m_nDragY, 0, std::max(0, WarScreenHeight() - bgH));
            UpdateCalendarRect();
            m_nDragX = pt.x;
            m_nDragY = pt.y;
        }
        for (CUIImageButton* button : buttons)
            if (button) button->OnMouseMove(pt.x, pt.y);
        // Cleared on each move before a day may set it again, so the text does not linger after
        // the pointer leaves the day.
        if (IHudWindows* main = faces::Hud()) main->SetToolTipText(0, 0, nullptr);
        if (!InsideDeclare(pt.x, pt.y, m_CalendarRect.left, m_CalendarRect.top, m_CalendarRect.right,
                           m_CalendarRect.bottom))
            return UI_MESSAGE_NOT_CONSUMED;
        ShowDayToolTip(pt.x, pt.y);
        return UI_MESSAGE_CONSUMED;
    case WM_LBUTTONDOWN:
        // While either question is open, presses are swallowed, so no button is pressed and no
        // drag begins behind it.
        if (WarHost().HasMessageBox(kGiveUpBox) || WarHost().HasMessageBox(kDeclareBox)) return UI_MESSAGE_CONSUMED;
        // Only the top 20 pixels act as the handle for dragging.
        if (InsideDeclare(pt.x, pt.y, m_nX, m_nY, m_nX + kDeclareWidth, m_nY + 20))
        {
            m_bDragging = 1;
            m_nDragX = pt.x;
            m_nDragY = pt.y;
        }
        for (CUIImageButton* button : buttons)
            if (button) button->OnLButtonDown(pt.x, pt.y);
        // Focus passes from one box to the other, never to both; a press elsewhere leaves it where
        // it was.
        if (m_pHour->HitTest(pt.x, pt.y))
        {
            m_pHour->SetFocus(1);
            m_pMinute->SetFocus(0);
        }
        else if (m_pMinute->HitTest(pt.x, pt.y))
        {
            m_pMinute->SetFocus(1);
            m_pHour->SetFocus(0);
        }
        return UI_MESSAGE_CONSUMED;
    case WM_LBUTTONUP:
    {
        m_bDragging = 0;
        const auto released = [&](const std::unique_ptr<CUIImageButton>& button) {
            return button && button->OnLButtonUp(pt.x, pt.y);
        };
        // Wraps over the year: back from January gives December of the year before, and below, on
        // from December gives January of the next.
        if (released(m_pPrevMonth))
            ShowMonth(m_nShownMonth == 1 ? m_nShownYear - 1 : m_nShownYear, m_nShownMonth == 1 ? 12 : m_nShownMonth - 1);
        if (released(m_pNextMonth))
            ShowMonth(m_nShownMonth == 12 ? m_nShownYear + 1 : m_nShownYear, m_nShownMonth == 12 ? 1 : m_nShownMonth + 1);
        // Either button flips the half of the day; neither stands for a fixed half.
        if (released(m_pMorning) || released(m_pAfternoon)) m_bAfternoon = !m_bAfternoon;
        if (released(m_pGiveUp)) AskGiveUp();
        if (released(m_pSave)) Save();
        if (released(m_pClose)) Close();
        if (const int cell = CellAt(pt.x, pt.y); cell >= 0) SelectDay(cell);
        return UI_MESSAGE_CONSUMED;
    }
    case WM_KEYDOWN:
        // Keys reach only the box that is active, yet they are consumed in any case while the
        // window is open.
        if (m_pHour->IsActive()) m_pHour->WndProc(msg, wParam, lParam);
        else if (m_pMinute->IsActive()) m_pMinute->WndProc(msg, wParam, lParam);
        return UI_MESSAGE_CONSUMED;
    default:
        return UI_MESSAGE_NOT_CONSUMED;
    }
}

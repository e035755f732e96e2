#pragma once
// The window in which a nation's leader picks the day and time of the next mothership attack, or
// gives it up: a month calendar in which only the declaration period's days can be chosen, an
// hour and a minute with a morning/afternoon switch, the changes left and the days until the
// period starts.

#include "core/DateTime.h"
#include "faces/WarWindows.h"
#include "core/Calendar.h"
#include "windows/war/WarWindowBase.h"

#include <array>
#include <memory>
#include <string>

class CNumberEditBox;
class CUIImageButton;
class CWarImages;
class CWarTextLines;

class CWarDeclarationWindow : public CWarFacedWindow<IWarDeclarationWindow>
{
public:
    CWarDeclarationWindow();
    ~CWarDeclarationWindow() override;

    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void Render() override;
    // The interface manager's messages while the window is in the stacking list.
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    BOOL IsShown() const override { return m_bShown; }

    void Show() override;
    void Close() override;
    void SetWarPeriod(uint8_t weekday, const CDateTime& start, const CDateTime& end) override;
    void SetDeclarationDates(const CDateTime& start, const CDateTime& end) override;
    void SetDeclareTime(const CDateTime& time) override;
    void SetDeclarationState(uint8_t remainingChanges, uint8_t side, int cannotDeclare) override;
    uint8_t GetSide() const override { return m_nSide; }
    CDateTime GetChosenTime() const override { return m_ChosenTime; }

    void SelectDay(int cell);
    // The game main's tooltip at the point when it lies on a day that can be chosen.
    void ShowDayToolTip(int x, int y);
    void Save();
    void AskGiveUp();
    void ShowMonth(int year, int month);
    // A day of the period (dates only, times not compared).
    bool IsSelectable(const CALENDAR_CELL& day) const;
    // The cell under a point inside the calendar, else -1.
    int CellAt(int px, int py) const;
    // "设置时间还剩%d日"'s number.
    long DaysLeft() const;
    void SetHourMinuteText(const char* hour, const char* minute);

    const CALENDAR_PAGE& GetMonthView() const { return m_Cells; }
    const CDateTime& GetDeclaredTime() const { return m_DeclaredTime; }
    const CDateTime& GetPeriodEnd() const { return m_PeriodEnd; }
    int IsAfternoon() const { return m_bAfternoon; }
    int GetX() const { return m_nX; }
    int GetY() const { return m_nY; }
    std::string GetHourText() const;
    std::string GetMinuteText() const;

private:
    void Refuse(const char* line) const;
    void UpdateCalendarRect();
    int CellWidth() const;

    int m_nDragX = 0, m_nDragY = 0, m_bDragging = 0;
    CWarImages* m_pImages;
    std::unique_ptr<CUIImageButton> m_pPrevMonth, m_pNextMonth, m_pMorning, m_pAfternoon;
    std::unique_ptr<CNumberEditBox> m_pHour, m_pMinute;
    std::unique_ptr<CUIImageButton> m_pGiveUp, m_pSave, m_pClose;
    CWarTextLines* m_pText;
    int m_nX = 0, m_nY = 0;
    CALENDAR_PAGE m_Cells{};
    RECT m_CalendarRect{};
    uint16_t m_nShownYear = 0;
    uint8_t m_nShownMonth = 1;
    int m_bAfternoon = 0;
    CDateTime m_DeclaredTime, m_ChosenTime;
    uint8_t m_nSlotWeekday = 0;
    CDateTime m_SlotStart, m_SlotEnd;
    CDateTime m_PeriodStart, m_PeriodEnd;
    uint8_t m_nRemainingChanges = 0;
    uint8_t m_nSide = 0;
    int m_bCannotDeclare = 0;
};

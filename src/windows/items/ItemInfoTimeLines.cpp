// The time lines of the item popup: remaining and valid time of timed items, rewritten every frame
// while shown, and the duration of items that act for a while.
#include "windows/items/ItemInfoWindow.h"

#include "core/DateTime.h"
#include "data/InfoRecords.h"
#include "data/Item.h"
#include "windows/items/ItemInfoFields.h"
#include "windows/items/ItemWindowHost.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace iteminfo;

namespace
{
// The definition whose time field a line reads: the shown one, or the one it links to.
const ITEM_INFO* ItemTimeSource(const ITEM_INFO& definition, int linked)
{
    // May return null when a link is set but its number has no definition; TimeField tests for
    // that before the time is read.
    if (!linked || LinkedItem(definition) == 0) return &definition;
    return itemwin::ItemInfo(static_cast<int32_t>(LinkedItem(definition)));
}

// Record values may be anything: a span is kept within what an int holds.
int ItemTimeSeconds(double seconds)
{
    // The limit lies just under the int maximum of 2147483647, and the clamp comes before the cast
    // because casting a double outside int range is undefined.
    constexpr double kLimit = 2000000000.0;
    return static_cast<int>(std::clamp(std::trunc(seconds), -kLimit, kLimit));
}
} // namespace

bool CItemInfoWindow::TimeField(int linked, float& value) const
{
    const ITEM_INFO* source = m_pDefinition ? ItemTimeSource(*m_pDefinition, linked) : nullptr;
    if (!source) return false;
    value = static_cast<float>(source->Time);
    return true;
}

void CItemInfoWindow::AddTimedLines()
{
    // A bare definition gets no timed lines here. An item implies a definition, since SetItemInfo
    // sets both pointers together.
    if (!m_pItem) return;
    const uint32_t flags = m_pDefinition->Flags;
    if ((flags & (kFlagSecondsTime | kFlagTimed)) || m_pItem->Kind == 32) AddRemainTimeLine(NextLine(), 0, 0, 1);
    if (flags & kFlagValidityPeriod) AddValidTimeLine(NextLine(), 1);
}

void CItemInfoWindow::AddRemainTimeLine(int line, int mode, int linked, int registerLine)
{
    if (line < 0 || line >= ITEM_INFO_LINE_COUNT) return;
    // Only the first write registers the line. RefreshTimedLines passes 0, so the list neither
    // grows each frame nor changes while it is being walked.
    if (registerLine) m_Refresh.push_back({REFRESH_REMAIN, line, linked});
    float time = 0.0f;
    if (!TimeField(linked, time)) return;
    if (time <= 0.0f)
    {
        WriteLine(line, "剩余时间 : 无限制");
        return;
    }
    const ITEM_INFO* source = ItemTimeSource(*m_pDefinition, linked);
    const float used = m_pItem ? m_pItem->Value68 : 0.0f;
    double seconds = 0.0;
    // Flagged records hold seconds, the others milliseconds: 90000 with 30 seconds used leaves 60.
    // Mode 1 shows the full time with nothing taken off.
    if (source->Flags & kFlagSecondsTime)
        seconds = mode == 1 ? time : static_cast<double>(time) - used;
    else
        seconds = time / 1000.0 - (mode == 0 && m_pItem ? used : 0.0f);
    std::string span;
    WriteLine(line, "剩余时间 : %s", FormatTimeSpan(span, ItemTimeSeconds(seconds)));
}

void CItemInfoWindow::AddValidTimeLine(int line, int registerLine)
{
    if (line < 0 || line >= ITEM_INFO_LINE_COUNT || !m_pItem) return;
    if (registerLine) m_Refresh.push_back({REFRESH_VALID, line, 0});
    CDateTime now;
    GetServerTime(now);
    // The validity counts in whole hours: 24 hours with a difference of -3600 seconds leave 82800.
    const double seconds = std::trunc(static_cast<double>(ValidityHours(*m_pDefinition))) * 3600.0 +
                           static_cast<double>(m_pItem->FirstTime.DiffSeconds(now));
    std::string span;
    WriteLine(line, "有效时间 : %s", FormatTimeSpan(span, ItemTimeSeconds(seconds)));
}

void CItemInfoWindow::AddTimeLine(int line, int immediate, int linked)
{
    if (immediate)
    {
        WriteLine(line, "时间 : 立即");
        return;
    }
    float time = 0.0f;
    if (!TimeField(linked, time)) return;
    // The record's milliseconds are cut, not rounded: 5500 shows 5 seconds and 90000 shows 1
    // minute. Zero or less reads as permanent.
    if (time > 0.0f && time < 60000.0f)
        WriteLine(line, "时间 : %d秒", ItemTimeSeconds(time / 1000.0));
    else if (time >= 60000.0f)
        WriteLine(line, "时间 : %d分钟", ItemTimeSeconds(time / 60000.0));
    else
        WriteLine(line, "时间 : 永远");
}

void CItemInfoWindow::RefreshTimedLines()
{
    // Needed because AddRemainTimeLine and AddValidTimeLine dereference the definition without a
    // test of their own.
    if (!m_pDefinition) return;
    for (const REFRESH_ENTRY& entry : m_Refresh)
    {
        if (entry.Kind == REFRESH_REMAIN)
            AddRemainTimeLine(entry.Line, 0, entry.Linked, 0);
        else if (entry.Kind == REFRESH_VALID)
            AddValidTimeLine(entry.Line, 0);
    }
}

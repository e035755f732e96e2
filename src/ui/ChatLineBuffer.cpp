/*
 * Stores text lines in a fixed ring, where the tail is the oldest line and the head the slot to
 * write next. AddLine writes at the head and pushes the tail on when the ring is full. The scroll
 * and thumb methods move only the shown slot, which stays from the tail to the newest line. The
 * slots passed in and out are ring indices, not distances from the oldest line.
 */
#include "ui/ChatLineBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
int NextSlot(int slot)
{
    return (slot + 1) % CHAT_LINE_SLOTS;
}

int PreviousSlot(int slot)
{
    return slot == 0 ? CHAT_LINE_SLOTS - 1 : slot - 1;
}

bool IsSlot(int slot)
{
    return slot >= 0 && slot < CHAT_LINE_SLOTS;
}

std::unique_ptr<char[]> CopyLineText(const char* text)
{
    const size_t length = std::strlen(text);
    auto copy = std::make_unique<char[]>(length + 1);
    std::memcpy(copy.get(), text, length + 1);
    return copy;
}
} // namespace

CChatLineBuffer::CChatLineBuffer() = default;
CChatLineBuffer::~CChatLineBuffer() = default;

void CChatLineBuffer::AddLine(const char* text, int colour, int kind)
{
    // Head equal to tail has to mean empty, so the ring counts as full with one slot free: at head
    // 199 and tail 0, the line in slot 0 is dropped. The count falls here and rises again below,
    // staying at 199.
    if (NextSlot(m_nHead) == m_nTail)
    {
        --m_nCount;
        m_nTail = NextSlot(m_nTail);
    }
    LINE& line = m_Lines[m_nHead];
    line.text = CopyLineText(text ? text : "");
    line.colour = colour;
    line.kind = kind;
    ++m_nCount;
    m_nHead = NextSlot(m_nHead);
    m_nShown = NextSlot(m_nShown);
    // This matters for the first line of an empty ring: head and shown both go from 0 to 1, and
    // shown steps back to 0, the slot just written.
    if (m_nShown == m_nHead) m_nShown = PreviousSlot(m_nShown);
}

const char* CChatLineBuffer::GetLineText(int slot) const
{
    return IsSlot(slot) ? m_Lines[slot].text.get() : nullptr;
}

int CChatLineBuffer::GetLineColor(int slot) const
{
    return IsSlot(slot) ? m_Lines[slot].colour : 0;
}

int CChatLineBuffer::GetLineKind(int slot) const
{
    return IsSlot(slot) ? m_Lines[slot].kind : 0;
}

int CChatLineBuffer::GetLineLength(int slot) const
{
    const char* text = GetLineText(slot);
    return text ? static_cast<int>(std::strlen(text)) : 0;
}

int CChatLineBuffer::ScrollUp()
{
    if (m_nShown != m_nTail) m_nShown = PreviousSlot(m_nShown);
    return m_nShown;
}

int CChatLineBuffer::ScrollDown()
{
    // In an empty ring shown equals head, so without the count test the view would step past the
    // head.
    if (m_nCount > 0 && NextSlot(m_nShown) != m_nHead) m_nShown = NextSlot(m_nShown);
    return m_nShown;
}

int CChatLineBuffer::ThumbToLine(int trackLength, int thumbOffset)
{
    // A track of no length maps nowhere; an offset off either end stays on the oldest or newest line.
    if (m_nCount <= 1 || trackLength <= 0) return m_nShown;
    // Each line gets an equal share of the track: 398 over 199 lines is 2 each, so offset 31 is
    // row 15, and with the tail at 190 that is slot 5.
    const double pixelsPerLine = static_cast<double>(trackLength) / m_nCount;
    int row = static_cast<int>(std::floor(thumbOffset / pixelsPerLine));
    row = std::clamp(row, 0, m_nCount - 1);
    m_nShown = (row + m_nTail) % CHAT_LINE_SLOTS;
    return m_nShown;
}

int CChatLineBuffer::LineToThumb(int trackLength, int visibleRows) const
{
    if (m_nCount < 2 || visibleRows / 2 >= m_nCount) return trackLength;
    int distance = m_nShown - m_nTail;
    // The ring may have wrapped between the two: tail 190 and shown 5 give -185, corrected to 15.
    if (distance < 0) distance += CHAT_LINE_SLOTS;
    // Counting the shown line itself puts the newest line at the full track: for a track of 100
    // and 50 lines, the oldest gives 2 and the newest 100.
    return static_cast<int>(static_cast<double>(trackLength) / m_nCount * (distance + 1));
}

void CChatLineBuffer::CopyLinesTo(CChatLineBuffer& target) const
{
    for (int slot = 0; slot < CHAT_LINE_SLOTS; ++slot)
    {
        const LINE& line = m_Lines[slot];
        // Slots never written are skipped, so whatever the target holds there stays.
        if (!line.text) continue;
        target.m_Lines[slot].text = CopyLineText(line.text.get());
        target.m_Lines[slot].colour = line.colour;
        target.m_Lines[slot].kind = line.kind;
    }
}

void CChatLineBuffer::Clear()
{
    for (LINE& line : m_Lines) line = LINE{};
    m_nCount = 0;
    m_nHead = 0;
    m_nTail = 0;
    m_nShown = 0;
}

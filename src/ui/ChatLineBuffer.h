#pragma once
// The history behind every scrolling list of the chat family: a ring of the newest coloured lines,
// the line the owner shows at the bottom of its view, and the mapping between that line and a
// scroll thumb. Wrapping and drawing belong to the owner window.

#include "platform/Types.h"

#include <memory>

constexpr int CHAT_LINE_SLOTS = 200;

class CChatLineBuffer
{
public:
    struct LINE
    {
        std::unique_ptr<char[]> text; // null when the slot was never written
        int colour = 0;
        int kind = 0;
    };

    CChatLineBuffer();
    virtual ~CChatLineBuffer();
    CChatLineBuffer(const CChatLineBuffer&) = delete;
    CChatLineBuffer& operator=(const CChatLineBuffer&) = delete;

    // One slot stays free, so at most 199 lines are held: a full ring drops its oldest line. A view
    // on the newest line follows new lines; a view scrolled back keeps its distance to the newest.
    void AddLine(const char* text, int colour, int kind);
    // Slot 0..199; null text, colour 0 and length 0 for an empty slot or one outside.
    const char* GetLineText(int slot) const;
    int GetLineColor(int slot) const;
    int GetLineLength(int slot) const;
    int GetLineKind(int slot) const;

    // Step the shown line towards the oldest or the newest; return the shown slot.
    int ScrollUp();
    int ScrollDown();
    // The shown line for a thumb at `thumbOffset` of a track `trackLength` long (with 2 or more
    // lines); returns the shown slot.
    int ThumbToLine(int trackLength, int thumbOffset);
    // The thumb offset for the shown line; the whole track while the lines fit half the rows.
    int LineToThumb(int trackLength, int visibleRows) const;
    // Copies every written slot (text, colour, kind) into the same slot of `target`; the target's
    // counters stay.
    void CopyLinesTo(CChatLineBuffer& target) const;
    // Frees every line and sets the counters back, as a new buffer.
    void Clear();

    int GetCount() const { return m_nCount; }
    int GetHead() const { return m_nHead; }
    int GetTail() const { return m_nTail; }
    int GetShown() const { return m_nShown; }

private:
    LINE m_Lines[CHAT_LINE_SLOTS];
    int m_nCount = 0;
    int m_nHead = 0;  // the slot the next line goes to
    int m_nTail = 0;  // the oldest line
    int m_nShown = 0; // the line at the bottom of the owner's view
};

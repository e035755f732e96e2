#pragma once
// The system message list that every subsystem reports its lines to. The chat window shows them;
// lines that come before it exists (selection, loading, the first frames) wait here and are
// replayed into it once it has made its device objects.

#include "core/SceneNode.h"
#include "platform/Types.h"

#include <cstddef>
#include <cstdint>
#include <deque>

constexpr int MESSAGE_LINE_TEXT_SIZE = 512;
// The system line kind; replayed lines all become system lines.
constexpr int MESSAGE_TYPE_SYSTEM = 10;

struct MESSAGE_LINE
{
    char szText[MESSAGE_LINE_TEXT_SIZE]; // at most 511 bytes of whole characters, zero-filled
    uint32_t dwColour;                   // 0x00BBGGRR
};
static_assert(sizeof(MESSAGE_LINE) == 516);

class CMessageList : public CSceneNode
{
public:
    // While loading nobody reads the list: beyond this many waiting lines the oldest go.
    static constexpr size_t MAX_PENDING_LINES = 1000;

    // text is GBK with colour escapes; name1 and name2 (whisper lines: the receiver's and the
    // sender's names) go to the chat window untouched and are not kept with a waiting line.
    void AddMessage(const char* text, DWORD colour, int type, void* name1 = nullptr, void* name2 = nullptr);
    // Replays the waiting lines, in order, as system lines; called by the chat window once it
    // can take them. A line it still cannot take waits for the next flush.
    void FlushPending();
    const std::deque<MESSAGE_LINE>& GetPendingLines() const { return m_PendingLines; }

    void Tick() override;
    void Render() override;

private:
    int m_nChildCount = 0;
    std::deque<MESSAGE_LINE> m_PendingLines;
};

/*
 * Routes each message line to the chat window when it can be reached and queues it otherwise.
 * FlushPending sends the queue through AddMessage again, so lines that still find no window return
 * to it in order. Tick counts the child nodes, and Render relies on that count.
 */
#include "ui/MessageList.h"

#include "core/GbkText.h"
#include "faces/Faces.h"
#include "faces/InterfaceManager.h"
#include "faces/SocialWindows.h"

#include <cstring>
#include <utility>

namespace
{
IChatWindow* ReachableChatWindow()
{
    // The manager and the HUD are tested before the window is looked up through them.
    if (!faces::InterfaceManager() || !faces::Hud()) return nullptr;
    return faces::Window<&ISocialWindows::ChatWindow>();
}
} // namespace

void CMessageList::AddMessage(const char* text, DWORD colour, int type, void* name1, void* name2)
{
    if (!text) return;
    if (IChatWindow* chat = ReachableChatWindow())
    {
        chat->AddLine(type, text, colour, name1, name2);
        return;
    }
    // Makes room before adding, so the queue never exceeds 1000 lines.
    if (m_PendingLines.size() >= MAX_PENDING_LINES) m_PendingLines.pop_front();
    MESSAGE_LINE& line = m_PendingLines.emplace_back();
    std::memset(&line, 0, sizeof(line));
    CopyGbkText(line.szText, sizeof(line.szText), text);
    line.dwColour = colour;
}

void CMessageList::FlushPending()
{
    // The queue is emptied into a local one first, because AddMessage may append to m_PendingLines
    // while the loop runs.
    std::deque<MESSAGE_LINE> lines = std::exchange(m_PendingLines, {});
    for (const MESSAGE_LINE& line : lines) AddMessage(line.szText, line.dwColour, MESSAGE_TYPE_SYSTEM);
}

void CMessageList::Tick()
{
    CSceneNode::Tick();
    int count = 0;
    for (const CSceneNode* child = m_pChild; child; child = child->m_pNext) ++count;
    m_nChildCount = count;
}

void CMessageList::Render()
{
    // Uses the last tick's count: a child added since then is not drawn until the next tick.
    if (m_nChildCount != 0) CSceneNode::Render();
}

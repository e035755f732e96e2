/*
 * Keeps one vector of window entries ordered by place, with the entries of all passes mixed in it,
 * and lets each walk pick out its own pass. Input stops at the first entry that consumes it, while
 * drawing and ticking reach every entry of the pass with that callback. The walks iterate the live
 * vector, so a callback must not add or remove entries.
 */
#include "interface/WindowList.h"

#include "ui/UIWindow.h"

#include <algorithm>
#include <utility>

void CWindowList::Add(WINDOW_ENTRY entry)
{
    // upper_bound lands behind equal places: adding 2 to 1, 2, 2, 5 puts it just before 5.
    const auto after =
        std::upper_bound(m_Entries.begin(), m_Entries.end(), entry.place,
                         [](int place, const WINDOW_ENTRY& each) { return place < each.place; });
    m_Entries.insert(after, std::move(entry));
}

// Drops the owner's entries from every pass at once; an unknown owner changes nothing.
void CWindowList::RemoveOwner(const void* owner)
{
    std::erase_if(m_Entries, [owner](const WINDOW_ENTRY& entry) { return entry.owner == owner; });
}

int CWindowList::Offer(WINDOW_PASS pass, UINT msg, WPARAM wParam, LPARAM lParam) const
{
    for (const WINDOW_ENTRY& entry : m_Entries)
        if (entry.pass == pass && entry.offer && entry.offer(msg, wParam, lParam) == UI_MESSAGE_CONSUMED)
            return UI_MESSAGE_CONSUMED;
    return UI_MESSAGE_NOT_CONSUMED;
}

void CWindowList::Draw(WINDOW_PASS pass, bool cleanView) const
{
    for (const WINDOW_ENTRY& entry : m_Entries)
        if (entry.pass == pass && entry.draw) entry.draw(cleanView);
}

void CWindowList::Tick(WINDOW_PASS pass) const
{
    for (const WINDOW_ENTRY& entry : m_Entries)
        if (entry.pass == pass && entry.tick) entry.tick();
}

std::vector<std::pair<const void*, int>> CWindowList::Places(WINDOW_PASS pass) const
{
    std::vector<std::pair<const void*, int>> places;
    for (const WINDOW_ENTRY& entry : m_Entries)
        if (entry.pass == pass) places.emplace_back(entry.owner, entry.place);
    return places;
}

int CWindowList::OfferLayer(int layer, UINT msg, WPARAM wParam, LPARAM lParam) const
{
    // Walks one layer only, in the order its entries were added; the caller decides which layer
    // goes next.
    for (const WINDOW_ENTRY& entry : m_Entries)
        if (entry.pass == WINDOW_PASS_LAYER && entry.place == layer && entry.offer &&
            entry.offer(msg, wParam, lParam) == UI_MESSAGE_CONSUMED)
            return UI_MESSAGE_CONSUMED;
    return UI_MESSAGE_NOT_CONSUMED;
}

void CWindowList::DrawLayer(int layer, bool cleanView) const
{
    for (const WINDOW_ENTRY& entry : m_Entries)
        if (entry.pass == WINDOW_PASS_LAYER && entry.place == layer && entry.draw) entry.draw(cleanView);
}

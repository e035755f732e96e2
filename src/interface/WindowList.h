#pragma once
// The in-game windows in one list, in the order the screen walks them. An entry is one window's
// part in a pass: a stacking layer (offered input front to back and drawn back to front in the
// layers' current stacking order), the game main's windows (ticked, drawn or offered input in
// the order of their places), or the overlays drawn over the layers. Whoever makes windows
// registers them here at their places, with the token it removes them by; a new window is added
// to the list, not to a hand-written chain.

#include "platform/Types.h"

#include <functional>
#include <utility>
#include <vector>

enum WINDOW_PASS
{
    WINDOW_PASS_LAYER = 0,
    WINDOW_PASS_GAME_MAIN_TICK = 1,
    WINDOW_PASS_GAME_MAIN_DRAW = 2,
    WINDOW_PASS_GAME_MAIN_INPUT = 3,
    WINDOW_PASS_OVERLAY = 4,
};

struct WINDOW_ENTRY
{
    const void* owner;
    WINDOW_PASS pass;
    // The place in the pass (entries of one place keep the order they were added in); the
    // layer's number in the layer pass.
    int place;
    // Each pass uses its own; null where the entry takes no part in it.
    std::function<int(UINT, WPARAM, LPARAM)> offer = nullptr;
    std::function<void(bool cleanView)> draw = nullptr;
    std::function<void()> tick = nullptr;
};

class CWindowList
{
public:
    void Add(WINDOW_ENTRY entry);
    void RemoveOwner(const void* owner);

    // The pass's entries by place; the first that takes the message ends the walk.
    int Offer(WINDOW_PASS pass, UINT msg, WPARAM wParam, LPARAM lParam) const;
    void Draw(WINDOW_PASS pass, bool cleanView = false) const;
    void Tick(WINDOW_PASS pass) const;

    // Who registered each of the pass's entries and at which place, in the order the pass walks
    // them.
    std::vector<std::pair<const void*, int>> Places(WINDOW_PASS pass) const;

    // The layer's entries, for the walks in stacking order.
    int OfferLayer(int layer, UINT msg, WPARAM wParam, LPARAM lParam) const;
    void DrawLayer(int layer, bool cleanView) const;

private:
    // Sorted by place.
    std::vector<WINDOW_ENTRY> m_Entries;
};

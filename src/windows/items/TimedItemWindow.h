#pragma once
// The window of the items and skills in use with their remaining time.
// Stand-in until its window is built: it shows nothing.

#include "faces/ItemWindows.h"
#include "windows/StandInWindow.h"

class CTimedItemWindow : public CStandInWindow<ITimedItemWindow>
{
public:
    void AddEntry(int32_t, int32_t) override {}
    void RemoveEntry(int32_t, int32_t) override {}
    void AddUsingItem(std::span<const uint8_t>) override {}
    void RemoveUsingItem(std::span<const uint8_t>) override {}
    void RenderMarker() override {}
};

#pragma once
// The choice of a channel that the server suggests.
// Stand-in until its window is built: it shows nothing.

#include "faces/ItemWindows.h"
#include "windows/StandInWindow.h"

class CChannelWindow : public CStandInWindow<IChannelWindow>
{
public:
    void BeginChannelList(uint32_t, uint32_t) override {}
    void AddChannel(std::span<const uint8_t>) override {}
    void EndChannelList() override {}
};

#pragma once
// Holds presents to the display's refresh where the swap itself does not wait for it: a swap
// interval the driver refuses (Xvfb) or a display without a refresh (SDL's offscreen driver).
// Without it an idle frame loop draws as fast as the rasteriser allows.

#include <chrono>

namespace orv
{

class PresentPacer
{
public:
    using Clock = std::chrono::steady_clock;

    // `refreshHz` 0: no pacing.
    void SetRate(int refreshHz);
    bool Pacing() const { return period_ != Clock::duration::zero(); }
    // Sleeps until the next present is due. Presents keep a fixed cadence, so a frame that took
    // part of a period to draw is not made to wait a whole one; a late frame starts a new cadence.
    void WaitForNextPresent();

private:
    Clock::duration period_{};
    Clock::time_point due_{};
};

} // namespace orv

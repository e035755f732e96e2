/*
 * Spaces presents by a stored due time that moves on one period per wait, so the sleep covers just
 * what drawing left over.
 */
#include "platform/gl/PresentPacer.h"

#include <thread>

namespace orv
{

void PresentPacer::SetRate(int refreshHz)
{
    period_ = refreshHz > 0 ? std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / refreshHz
                            : Clock::duration::zero();
    due_ = {};
}

void PresentPacer::WaitForNextPresent()
{
    if (!Pacing()) return;
    const Clock::time_point now = Clock::now();
    if (now < due_)
        std::this_thread::sleep_until(due_);
    else
        due_ = now;
    // Counts from the old due time after a sleep, so waking late does not add up.
    due_ += period_;
}

} // namespace orv

#pragma once
// The whole client as a player meets it: the local run's server and sample content, drawn on the
// GL backend of the offscreen window, driven only through SDL's event queue by a player's hands.
// A flow is a list of steps run one per rendered frame; a step may ask for the next frame's
// picture, read back from GL, to see what the player sees.

#include "app/BackBuffer.h"
#include "app/ClientServerFixture.h"

#include "platform/Clock.h"
#include "support/PlayerHands.h"

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

// A frame's picture as A8R8G8B8 values, rows top to bottom.
struct FRAME_PICTURE
{
    std::vector<uint32_t> pixels;
    UINT width = 0, height = 0;

    bool Empty() const { return pixels.empty(); }
    uint32_t At(int x, int y) const { return pixels[size_t(y) * width + size_t(x)]; }
};

// The share (0 to 1) of the rectangle's pixels whose colour differs between the two pictures by
// more than a little in any channel; 0 when either picture is missing or the rectangle is outside.
inline double ChangedShare(const FRAME_PICTURE& before, const FRAME_PICTURE& after, RECT rect)
{
    if (before.Empty() || after.Empty() || before.width != after.width || before.height != after.height) return 0.0;
    rect.left = std::max<LONG>(rect.left, 0);
    rect.top = std::max<LONG>(rect.top, 0);
    rect.right = std::min<LONG>(rect.right, static_cast<LONG>(after.width));
    rect.bottom = std::min<LONG>(rect.bottom, static_cast<LONG>(after.height));
    if (rect.right <= rect.left || rect.bottom <= rect.top) return 0.0;
    int changed = 0;
    for (LONG y = rect.top; y < rect.bottom; ++y)
        for (LONG x = rect.left; x < rect.right; ++x)
        {
            const uint32_t a = before.At(x, y), b = after.At(x, y);
            for (int shift = 0; shift < 24; shift += 8)
                if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 16)
                {
                    ++changed;
                    break;
                }
        }
    return double(changed) / double((rect.right - rect.left) * (rect.bottom - rect.top));
}

class WholeClient : public SampleRunOnGl
{
protected:
    // A step answers false while it waits for its moment and true once it acted.
    using Step = std::function<bool(CPictureApplication&)>;

    // Plays the steps in order against the client and closes it after the last; `done` counts the
    // steps that acted, so a failure can say where the flow stopped. Returns the client's exit code.
    int Play(std::vector<Step> steps, size_t& done)
    {
        ArgumentMemory args({"orvclient", "127.0.0.1", std::to_string(server->FieldPort()), "127.0.0.1",
                             std::to_string(server->IMPort()), "pilot", "s3cretKey", "0", std::to_string(screenWidth),
                             std::to_string(screenHeight), "2"});
        // Real time for the whole flow: sanitizer builds on a loaded machine are slow. Time inside
        // the game is the frozen clock's once a step froze it.
        const auto deadline = Clock::now() + std::chrono::seconds(90);
        [[maybe_unused]] const GL_DRIVER_LEAKS_IGNORED driverLeaks;
        return RunClient(args.argc(), args.argv(),
                         [&]
                         {
                             auto app = std::make_unique<CPictureApplication>();
                             app->afterRender = [&](CPictureApplication& self)
                             {
                                 if (m_bSnapNext)
                                 {
                                     m_bSnapNext = false;
                                     m_Snap.pixels = ReadBackBuffer(self, m_Snap.width, m_Snap.height);
                                     ++m_nSnaps;
                                 }
                                 if (Clock::now() > deadline)
                                 {
                                     timedOut = true;
                                     Close(self);
                                     return;
                                 }
                                 if (m_bFrozen) orv::AdvanceClock(m_nFrameMs);
                                 if (done < steps.size() && steps[done](self) && ++done == steps.size()) Close(self);
                             };
                             return app;
                         });
    }

    // Game time from here on moves by one frame's 33 ms (or `frameMs`) per rendered frame, however
    // slowly the machine draws.
    void FreezeGameTime(int frameMs = kFrameMs)
    {
        // Frozen again, the clock would jump by the real time since the first freeze.
        if (m_bFrozen) return;
        orv::FreezeClock(true);
        m_bFrozen = true;
        m_nFrameMs = frameMs;
    }

    // Asks for the next rendered frame's picture; Snapped() turns true once it is there.
    void SnapNextFrame()
    {
        m_bSnapNext = true;
        m_nSnapWanted = m_nSnaps + 1;
    }
    bool Snapped() const { return m_nSnaps >= m_nSnapWanted; }
    const FRAME_PICTURE& Snap() const { return m_Snap; }

    // A step that waits for `frames` rendered frames.
    static Step Frames(int frames)
    {
        return [frames, left = frames](CPictureApplication&) mutable { return --left <= 0; };
    }
    // A step that acts once.
    static Step Do(std::function<void(CPictureApplication&)> action)
    {
        return [action = std::move(action)](CPictureApplication& app)
        {
            action(app);
            return true;
        };
    }
    // A step that waits until `condition` holds.
    static Step Until(std::function<bool(CPictureApplication&)> condition) { return condition; }

    static constexpr int kFrameMs = 33;
    // The login flow's first pilot's client index, and the message box the stop key asks with.
    static constexpr uint16_t kAsterIndex = 0x0102;
    static constexpr int kStopQuestionBox = 83;

    PlayerHands hands;
    // The client's screen, as the launcher line gives it.
    int screenWidth = 1024, screenHeight = 768;

private:
    bool m_bFrozen = false;
    int m_nFrameMs = kFrameMs;
    bool m_bSnapNext = false;
    int m_nSnaps = 0, m_nSnapWanted = 0;
    FRAME_PICTURE m_Snap;
};

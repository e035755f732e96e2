#pragma once
// The whole client as a player meets it: the local run's server and sample content, drawn on the
// GL backend of the offscreen window, driven only through SDL's event queue by a player's hands.
// A flow is a list of steps run one per rendered frame; a step may ask for the next frame's
// picture, read back from GL, to see what the player sees.

#include "app/BackBuffer.h"
#include "app/ClientServerFixture.h"

#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/MessageBoxes.h"
#include "interface/MessageBox.h"

#include "platform/Clock.h"
#include "support/PlayerHands.h"
#include "world/MyGearInput.h"

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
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
        const auto deadline = Clock::now() + m_Deadline;
        [[maybe_unused]] const GL_DRIVER_LEAKS_IGNORED driverLeaks;
        return RunClient(args.argc(), args.argv(),
                         [&]
                         {
                             auto app = std::make_unique<CPictureApplication>();
                             // The client seeds its random numbers from the hour; the city's weather
                             // draws from them, and a dark sky behind a window hid what it drew.
                             std::srand(kRandomSeed);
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

    // Game time per rendered frame while it is frozen: a flow may skip ahead through a wait of
    // several seconds (a countdown) in a few frames.
    void SetFrameTime(int ms) { m_nFrameMs = ms; }
    // How long a flow may take in real time before the client is closed: a flow through many
    // windows runs longer than the default, above all under the sanitizers.
    void SetDeadline(std::chrono::seconds deadline) { m_Deadline = deadline; }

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
    // A step that waits until `condition` holds, for at most `frames` frames; `held` says whether
    // it held, so that one failing check does not hold up the rest of a long flow.
    static Step Within(int frames, std::function<bool(CPictureApplication&)> condition, bool& held)
    {
        return [frames, left = frames, condition = std::move(condition), &held](CPictureApplication& app) mutable
        {
            held = condition(app);
            return held || --left <= 0;
        };
    }
    // Steps that put the next rendered frame's picture into `picture`.
    std::vector<Step> SnapInto(FRAME_PICTURE& picture)
    {
        return {Do([this](CPictureApplication&) { SnapNextFrame(); }),
                Until(
                    [this, &picture](CPictureApplication&)
                    {
                        if (!Snapped()) return false;
                        picture = Snap();
                        return true;
                    })};
    }
    static void Append(std::vector<Step>& steps, std::vector<Step> more)
    {
        for (Step& step : more) steps.push_back(std::move(step));
    }
    // Steps that wait, for at most `frames` frames, until two frames in a row show the same
    // picture: the camera has come to rest after the craft stopped, the fog has faded in. Only
    // then does a change of pixels between two frames tell what a window drew.
    std::vector<Step> UntilStill(int frames, bool& still)
    {
        auto last = std::make_shared<FRAME_PICTURE>();
        return {Do([this](CPictureApplication&) { SnapNextFrame(); }),
                [this, last, left = frames, &still](CPictureApplication&) mutable
                {
                    if (!Snapped()) return false;
                    const FRAME_PICTURE now = Snap();
                    still = !last->Empty() &&
                            ChangedShare(*last, now, {0, 0, static_cast<LONG>(now.width), static_cast<LONG>(now.height)}) == 0.0;
                    *last = now;
                    if (still || --left <= 0) return true;
                    SnapNextFrame();
                    return false;
                }};
    }

    // The button of the open box of that type: OK left of the box's middle on its button row,
    // cancel right of it; {-1, -1} while none is open.
    static POINT BoxButton(int type, bool ok = true)
    {
        IMessageBoxes* boxes = faces::Hud() ? faces::Hud()->MessageBoxes() : nullptr;
        POINT at{-1, -1};
        if (boxes && boxes->HasBox(type))
            boxes->ForEachBox(type, [&](CMessageBox& box)
                              { at = {box.m_nX + box.m_nWidth / 2 + (ok ? -23 : 23), box.m_nY + box.m_nHeight - 27}; });
        return at;
    }

    // From the select screen into flight, then B and the stop box's OK free the pointer from the
    // steering, as a player does before using the windows; game time frozen from there.
    std::vector<Step> EnterFieldWithFreePointer()
    {
        return {Until([](CPictureApplication& app) { return SelectScreenShowsPilot(app); }),
                Do(
                    [this](CPictureApplication&) {
                        hands.DoubleClick({512, 384});
                    }),
                Until([](CPictureApplication& app) { return FieldSettled(app); }),
                Do(
                    [this](CPictureApplication&)
                    {
                        FreezeGameTime();
                        hands.Press("B");
                    }),
                Until([](CPictureApplication&) { return BoxButton(kStopQuestionBox).x >= 0; }),
                Do([this](CPictureApplication&) { hands.Click(BoxButton(kStopQuestionBox)); }),
                Until([](CPictureApplication&) { return g_pMyGear->Input().IsSteeringSuspended() != 0; })};
    }

    // From the select screen the arrow key moves the choice on, one pilot a press every tenth frame,
    // until `pilot` is chosen; its double click starts it, game time frozen from the first field
    // frame keeps the landing pad ahead of the craft, and the landing key is held until the craft
    // comes down, then let go, as on a field's landing spot a key still held once the craft sits
    // closes the windows and takes off again, the building's with them; the steps end at `landed`.
    std::vector<Step> StartPilotAndLand(uint32_t pilot, const char* arrowKey,
                                        std::function<bool(CPictureApplication&)> landed)
    {
        return {Until([](CPictureApplication& app) { return SelectScreenShowsPilot(app); }),
                Until(
                    [this, pilot, arrowKey, frame = 0](CPictureApplication&) mutable
                    {
                        if (g_pCharacterSelectWindow->GetSelectedRecord().CharacterUniqueNumber == pilot) return true;
                        if (frame++ % 10 == 0) hands.Press(arrowKey);
                        return false;
                    }),
                Do([this](CPictureApplication&) { hands.DoubleClick({512, 384}); }),
                Until([](CPictureApplication& app) { return app.GetGameState() == GAME_STATE_FIELD; }),
                Do([this](CPictureApplication&) { FreezeGameTime(); }),
                Until([](CPictureApplication& app) { return FieldSettled(app); }),
                Do([this](CPictureApplication&) { hands.Hold("C"); }),
                Until([](CPictureApplication&) { return g_pMyGear->GetUnitState() == UNIT_STATE_LANDING; }),
                Do([this](CPictureApplication&) { hands.Release("C"); }),
                std::move(landed)};
    }

    static constexpr int kFrameMs = 33;
    static constexpr unsigned kRandomSeed = 2;
    // The login flow's first pilot's client index, and the message box the stop key asks with.
    static constexpr uint16_t kAsterIndex = 0x0102;
    static constexpr int kStopQuestionBox = 83;

    PlayerHands hands;
    // The client's screen, as the launcher line gives it.
    int screenWidth = 1024, screenHeight = 768;

private:
    bool m_bFrozen = false;
    int m_nFrameMs = kFrameMs;
    std::chrono::seconds m_Deadline{180};
    bool m_bSnapNext = false;
    int m_nSnaps = 0, m_nSnapWanted = 0;
    FRAME_PICTURE m_Snap;
};

// The frame's helpers: the frame timer, materials and the texts of frame errors.
#include "app/D3DAppFrame.h"

#include "platform/Clock.h"

namespace
{

// Every time here is a tick count in the unit set by ticksPerSecond. Starting after a stop moves
// base forward by the length of the pause, so now - base leaves paused time out.
struct FRAME_TIMER
{
    bool initialised = false;
    bool usesCounter = false; // else the millisecond clock
    // 1000 fits the millisecond clock and is replaced by the counter's frequency when there is a
    // counter.
    int64_t ticksPerSecond = 1000;
    int64_t base = 0;
    int64_t lastElapsed = 0;
    // While stopped is set, this frozen reading stands in for the current time.
    int64_t stop = 0;
    bool stopped = false;
};

FRAME_TIMER g_Timer;

struct ERROR_TEXT
{
    HRESULT code;
    const char* text;
};

// Searched from top to bottom by code. The line breaks inside the texts show in the message box.
const ERROR_TEXT kErrorTexts[] = {
    {E_OUTOFMEMORY, "Not enough memory."},
    {D3DAPPERR_NODIRECT3D,
     "Could not initialize Direct3D. You may\nwant to check that the latest version of\n"
     "DirectX is correctly installed on your\nsystem.  Also make sure that this program\n"
     "was compiled with header files that match\nthe installed DirectX DLLs."},
    {D3DAPPERR_NOCOMPATIBLEDEVICES, "Could not find any compatible Direct3D\ndevices."},
    {D3DAPPERR_NOWINDOWABLEDEVICES,
     "This sample cannot run in a desktop\nwindow with the current display settings.\n"
     "Please change your desktop settings to a\n16- or 32-bit display mode and re-run "
     "this\nsample."},
    {D3DAPPERR_NOHARDWAREDEVICE, "No hardware-accelerated Direct3D devices\nwere found."},
    {D3DAPPERR_HALNOTCOMPATIBLE, "This sample requires functionality that is\nnot available on your Direct3D "
                                 "hardware\naccelerator."},
    {D3DAPPERR_NOWINDOWEDHAL,
     "Your Direct3D hardware accelerator cannot\nrender into a window.\nPress F2 while "
     "the app is running to see a\nlist of available devices and modes."},
    {D3DAPPERR_NODESKTOPHAL,
     "Your Direct3D hardware accelerator cannot\nrender into a window with the current\n"
     "desktop display settings.\nPress F2 while the app is running to see a\nlist of "
     "available devices and modes."},
    {D3DAPPERR_NOHALTHISMODE,
     "This sample requires functionality that is\nnot available on your Direct3D "
     "hardware\naccelerator with the current desktop display\nsettings.\nPress F2 while "
     "the app is running to see a\nlist of available devices and modes."},
    {D3DAPPERR_NONZEROREFCOUNT,
     "A D3D object has a non-zero reference\ncount (meaning things were not properly\n"
     "cleaned up)."},
    {D3DAPPERR_MEDIANOTFOUND, "Could not load required media."},
    {D3DAPPERR_RESETFAILED, "Could not reset the Direct3D device."},
    {D3DAPPERR_NULLREFDEVICE,
     "Warning: Nothing will be rendered.\nThe reference rendering device was selected, "
     "but your\ncomputer only has a reduced-functionality reference device\ninstalled.  "
     "Install the DirectX SDK to get the full\nreference device.\n"},
    {D3DERR_OUTOFVIDEOMEMORY, "Not enough video memory."},
};

constexpr const char* kGenericErrorText = "Generic application error. Enable\ndebug output for detailed "
                                          "information.";

// The result must match ticksPerSecond, so FrameTimer settles usesCounter before it takes the
// first reading.
int64_t ReadTimerTicks()
{
    LARGE_INTEGER count{};
    if (g_Timer.usesCounter && QueryPerformanceCounter(&count)) return count.QuadPart;
    return timeGetTime();
}

} // namespace

float FrameTimer(TIMER_COMMAND command)
{
    // The first call sets the timer up whatever its command, so application time counts from that
    // call.
    if (!g_Timer.initialised)
    {
        LARGE_INTEGER frequency{};
        g_Timer.usesCounter = QueryPerformanceFrequency(&frequency) && frequency.QuadPart > 0;
        if (g_Timer.usesCounter) g_Timer.ticksPerSecond = frequency.QuadPart;
        g_Timer.initialised = true;
        g_Timer.base = g_Timer.lastElapsed = ReadTimerTicks();
    }
    // A stopped timer reads the time it was stopped at, except for the absolute time.
    const int64_t now = g_Timer.stopped && command != TIMER_START && command != TIMER_GETABSOLUTETIME
                            ? g_Timer.stop
                            : ReadTimerTicks();
    const double perSecond = static_cast<double>(g_Timer.ticksPerSecond);

    switch (command)
    {
    case TIMER_RESET:
        g_Timer.base = now;
        g_Timer.lastElapsed = now;
        g_Timer.stopped = false;
        return 0.0f;
    case TIMER_START:
        // With base 1000, stop 5000 and a start at 8000, base becomes 4000. Application time then
        // resumes at 4000 ticks, the value it had when stopped.
        if (g_Timer.stopped) g_Timer.base += now - g_Timer.stop;
        // Without this the next elapsed reading would include the whole pause.
        g_Timer.lastElapsed = now;
        g_Timer.stopped = false;
        return 0.0f;
    case TIMER_STOP:
        // A repeated stop changes nothing, so time added by TIMER_ADVANCE still shows in the next
        // elapsed reading.
        if (!g_Timer.stopped)
        {
            g_Timer.stop = now;
            g_Timer.lastElapsed = now;
            g_Timer.stopped = true;
        }
        return 0.0f;
    case TIMER_ADVANCE:
        // Steps a stopped timer on by a tenth of a second. The step survives a restart, because
        // TIMER_START then moves base by that much less. On a running timer it has no effect,
        // since the next stop overwrites the value.
        g_Timer.stop += g_Timer.ticksPerSecond / 10;
        return 0.0f;
    case TIMER_GETABSOLUTETIME:
        return static_cast<float>(static_cast<double>(now) / perSecond);
    case TIMER_GETAPPTIME:
        return static_cast<float>(static_cast<double>(now - g_Timer.base) / perSecond);
    case TIMER_GETELAPSEDTIME:
    {
        // Reading uses up the interval: a second caller in the same frame would get only the time
        // since the first one. While the timer is stopped the result is 0 unless it was advanced.
        const double elapsed = static_cast<double>(now - g_Timer.lastElapsed) / perSecond;
        g_Timer.lastElapsed = now;
        return static_cast<float>(elapsed);
    }
    }
    // Reached only by a command that has no case above.
    return -1.0f;
}

void InitMaterial(D3DMATERIAL9& material, float r, float g, float b, float a)
{
    // Clears the specular and emissive colours and the power, which the caller's colour does not
    // set.
    material = D3DMATERIAL9{};
    material.Diffuse = {r, g, b, a};
    material.Ambient = {r, g, b, a};
}

// Returns a string literal, so the caller never frees it. An unlisted code gets the generic text
// and not null, which DisplayErrorMsg needs to build its std::string.
const char* GetFrameErrorText(HRESULT code)
{
    for (const ERROR_TEXT& entry : kErrorTexts)
        if (entry.code == code) return entry.text;
    return kGenericErrorText;
}

// DisplayErrorMsg appends this to the error text, hence the leading blank line. A plain warning
// gets an empty string, never null.
const char* GetFrameErrorSuffix(APPMSGTYPE kind)
{
    switch (kind)
    {
    case MSGERR_APPMUSTEXIT:
        return "\n\nHalvorkin will now exit.";
    case MSGWARN_SWITCHEDTOREF:
        return "\n\nSwitching to the reference rasterizer,\na software device that implements the entire\n"
               "Direct3D feature set, but runs very slowly.";
    case MSG_WARNING:
        break;
    }
    return "";
}

// The frame's helpers: the frame timer, materials, media files and the texts of frame errors.
#include "app/D3DAppFrame.h"

#include "platform/Clock.h"
#include "platform/ContentPath.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration span)
{
    return std::chrono::duration<double>(span).count();
}

// The performance counter, so that time injected by tests reaches the frame as it does the
// timers and the millisecond clock.
Clock::time_point Now()
{
    LARGE_INTEGER count{};
    LARGE_INTEGER frequency{};
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    const int64_t perSecond = frequency.QuadPart > 0 ? frequency.QuadPart : 1;
    const std::chrono::nanoseconds since(count.QuadPart / perSecond * 1000000000 +
                                         count.QuadPart % perSecond * 1000000000 / perSecond);
    return Clock::time_point(std::chrono::duration_cast<Clock::duration>(since));
}

struct FRAME_TIMER
{
    Clock::time_point base = Now();
    Clock::time_point lastElapsed = base;
    Clock::time_point stop{};
    bool stopped = false;
};

FRAME_TIMER g_Timer;

struct ERROR_TEXT
{
    HRESULT code;
    const char* text;
};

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

bool CanOpen(const char* path)
{
    FILE* file = fopen(path, "rb");
    if (file == nullptr) return false;
    fclose(file);
    return true;
}

bool CopyPath(char* out, int capacity, const char* path)
{
    const size_t length = strlen(path);
    if (length >= static_cast<size_t>(capacity)) return false;
    memcpy(out, path, length + 1);
    return true;
}

} // namespace

float FrameTimer(TIMER_COMMAND command)
{
    // A stopped timer reads the time it was stopped at, except for the absolute time.
    const Clock::time_point now =
        g_Timer.stopped && command != TIMER_START && command != TIMER_GETABSOLUTETIME ? g_Timer.stop : Now();

    switch (command)
    {
    case TIMER_RESET:
        g_Timer.base = now;
        g_Timer.lastElapsed = now;
        g_Timer.stopped = false;
        return 0.0f;
    case TIMER_START:
        if (g_Timer.stopped) g_Timer.base += now - g_Timer.stop;
        g_Timer.lastElapsed = now;
        g_Timer.stopped = false;
        return 0.0f;
    case TIMER_STOP:
        if (!g_Timer.stopped)
        {
            g_Timer.stop = now;
            g_Timer.lastElapsed = now;
            g_Timer.stopped = true;
        }
        return 0.0f;
    case TIMER_ADVANCE:
        g_Timer.stop += std::chrono::milliseconds(100);
        return 0.0f;
    case TIMER_GETABSOLUTETIME:
        return static_cast<float>(Seconds(now.time_since_epoch()));
    case TIMER_GETAPPTIME:
        return static_cast<float>(Seconds(now - g_Timer.base));
    case TIMER_GETELAPSEDTIME:
    {
        const double elapsed = Seconds(now - g_Timer.lastElapsed);
        g_Timer.lastElapsed = now;
        return static_cast<float>(elapsed);
    }
    }
    return -1.0f;
}

void InitMaterial(D3DMATERIAL9& material, float r, float g, float b, float a)
{
    material = D3DMATERIAL9{};
    material.Diffuse = {r, g, b, a};
    material.Ambient = {r, g, b, a};
}

HRESULT FindMediaFile(char* out, int capacity, const char* fileName)
{
    if (out == nullptr || capacity <= 0 || fileName == nullptr) return E_INVALIDARG;
    const std::string path = orv::ResolveContentPath(fileName);
    if (CanOpen(path.c_str())) return CopyPath(out, capacity, path.c_str()) ? S_OK : E_INVALIDARG;

    const char* slash = strrchr(fileName, '/');
    const char* backslash = strrchr(fileName, '\\');
    const char* last = slash > backslash ? slash : backslash;
    const char* component = last ? last + 1 : fileName;
    const std::string local = orv::ResolveContentPath(component);
    if (CanOpen(local.c_str())) return CopyPath(out, capacity, local.c_str()) ? S_OK : E_INVALIDARG;

    if (!CopyPath(out, capacity, fileName)) out[0] = '\0';
    return D3DAPPERR_MEDIANOTFOUND;
}

const char* GetFrameErrorText(HRESULT code)
{
    for (const ERROR_TEXT& entry : kErrorTexts)
        if (entry.code == code) return entry.text;
    return kGenericErrorText;
}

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

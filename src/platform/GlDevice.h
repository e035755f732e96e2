#pragma once
// The drawing backends of the Direct3D-shaped device, chosen at run time: OpenGL on the main
// window when a context can be made there, else the null backend. ORV_DEVICE=null forces the null
// backend.

#include "platform/d3d/RenderBackend.h"

#include <memory>

namespace orv
{

// The backend for a new device: GL on the main window, or the null backend (the reason why GL
// could not be had goes once to the debug output).
std::unique_ptr<RenderBackend> MakeDeviceBackend();

// A GL backend on `window`, or null (with the reason) when no GL context can be made there.
std::unique_ptr<RenderBackend> MakeGlBackend(HWND window, const char** reason = nullptr);

// For tests and the benchmark, on a backend made by MakeGlBackend. With ORV_GL_TIMING=1 each
// present waits for GL to finish, so that GL's time is counted in the frame that caused it.
struct GlBackendTiming
{
    double glSeconds = 0;    // spent inside GL calls
    double totalSeconds = 0; // spent in the backend, GL calls included
    uint64_t draws = 0;
};
GlBackendTiming GetGlBackendTiming(RenderBackend& backend);
void ResetGlBackendTiming(RenderBackend& backend);
// The context reports itself reset, as after a driver fault or a GPU reset.
void SimulateGlContextLoss(RenderBackend& backend);

} // namespace orv

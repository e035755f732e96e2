#pragma once
// The device-object and frame steps of a window its owner keeps in a unique_ptr, which may not
// have been made.

#include <memory>

namespace owned_window
{
template <class Window>
void Restore(const std::unique_ptr<Window>& window)
{
    if (window) window->RestoreDeviceObjects();
}

template <class Window>
void Invalidate(const std::unique_ptr<Window>& window)
{
    if (window) window->InvalidateDeviceObjects();
}

template <class Window>
void Delete(std::unique_ptr<Window>& window)
{
    if (!window) return;
    window->DeleteDeviceObjects();
    window.reset();
}

template <class Window>
void TickIf(const std::unique_ptr<Window>& window)
{
    if (window) window->Tick();
}

template <class Window>
void RenderIf(const std::unique_ptr<Window>& window)
{
    if (window) window->Render();
}
} // namespace owned_window

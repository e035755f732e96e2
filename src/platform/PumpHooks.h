#pragma once
// Work that the message pump does each time before it looks at the queue, such as polling
// sockets whose events arrive as window messages.

namespace orv
{
using PumpHook = void (*)();
void AddPumpHook(PumpHook hook);
void RemovePumpHook(PumpHook hook);
void RunPumpHooks();
} // namespace orv

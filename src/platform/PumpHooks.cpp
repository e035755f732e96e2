#include "platform/PumpHooks.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace orv
{
namespace
{
std::mutex g_pumpHooksMutex;
std::vector<PumpHook> g_hooks;
} // namespace

void AddPumpHook(PumpHook hook)
{
    std::lock_guard lock(g_pumpHooksMutex);
    if (std::find(g_hooks.begin(), g_hooks.end(), hook) == g_hooks.end()) g_hooks.push_back(hook);
}

void RemovePumpHook(PumpHook hook)
{
    std::lock_guard lock(g_pumpHooksMutex);
    g_hooks.erase(std::remove(g_hooks.begin(), g_hooks.end(), hook), g_hooks.end());
}

void RunPumpHooks()
{
    std::vector<PumpHook> hooks;
    {
        std::lock_guard lock(g_pumpHooksMutex);
        hooks = g_hooks;
    }
    // Called without the lock so that a hook may post messages or remove itself.
    for (PumpHook hook : hooks) hook();
}
} // namespace orv

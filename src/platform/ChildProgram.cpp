/*
 * Starts a program with posix_spawn and returns without waiting for it to end, unless a hook is
 * set, which then gets the call instead.
 */
#include "platform/ChildProgram.h"

#include <spawn.h>
#include <unistd.h>


extern char** environ;

namespace
{
orv::ChildProgramHook g_Hook;
}

namespace orv
{
void SetChildProgramHook(ChildProgramHook hook)
{
    g_Hook = std::move(hook);
}

bool HasChildProgramHook()
{
    return static_cast<bool>(g_Hook);
}

bool StartChildProgram(const std::string& path, const std::vector<std::string>& arguments)
{
    if (g_Hook) return g_Hook(path, arguments);
    if (access(path.c_str(), X_OK) != 0) return false;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    // The argument array must end in a null pointer; the others point into the caller's strings.
    argv.push_back(nullptr);
    pid_t pid = 0;
    return posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ) == 0;
}
} // namespace orv

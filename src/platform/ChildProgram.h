#pragma once
// Starting a helper program (the voice program) as a child process: the arguments are handed over
// one by one, never through a shell, so no argument can change what runs.

#include <functional>
#include <string>
#include <vector>

namespace orv
{
// False when the program file does not exist or cannot be started.
bool StartChildProgram(const std::string& path, const std::vector<std::string>& arguments);

// Tests see every start through this hook (which then replaces the start); empty restores it.
using ChildProgramHook = std::function<bool(const std::string& path, const std::vector<std::string>& arguments)>;
void SetChildProgramHook(ChildProgramHook hook);
bool HasChildProgramHook();
} // namespace orv

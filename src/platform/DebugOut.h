#pragma once
// Diagnostic lines: formatted and handed to a debug viewer when one listens, dropped otherwise.

#include <functional>
#include <string_view>

// printf-style; never blocks and never fails the caller.
void DbgOut(const char* format, ...) __attribute__((format(printf, 1, 2)));

namespace orv
{
// Tests capture diagnostic lines through this hook; an empty hook restores the viewer sink.
using DebugLineHook = std::function<void(std::string_view line)>;
void SetDebugLineHook(DebugLineHook hook);
} // namespace orv

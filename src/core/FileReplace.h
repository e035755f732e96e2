#pragma once
// Whole-file writes that never leave a half-written file: the bytes go to a temporary file beside
// the target, which is renamed over the target only once it is complete.

#include <functional>
#include <string>
#include <string_view>

namespace orv
{
// False (the old file untouched) when the temporary file cannot be written or renamed.
bool ReplaceFileContents(const std::string& path, std::string_view bytes);

// Tests stop a write between its two steps through this hook: it is called once the temporary
// file is complete, and a false answer ends the write there, as a crash would. Empty: no hook.
using FileReplaceHook = std::function<bool(const std::string& temporaryPath)>;
void SetFileReplaceHook(FileReplaceHook hook);
} // namespace orv

/*
 * Writes the bytes to a sibling ".tmp" file, lets an optional hook stop there, then renames it
 * over the target.
 */
#include "core/FileReplace.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace orv
{
namespace
{
FileReplaceHook g_replaceHook;

bool WriteWhole(const std::string& path, std::string_view bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool flushed = std::fflush(file) == 0;
    const bool closed = std::fclose(file) == 0;
    // Buffered bytes may fail to reach the disk only at the flush or the close, so all three
    // results count.
    return written && flushed && closed;
}
} // namespace

bool ReplaceFileContents(const std::string& path, std::string_view bytes)
{
    const std::string temporary = path + ".tmp";
    std::error_code error;
    if (!WriteWhole(temporary, bytes))
    {
        std::filesystem::remove(temporary, error);
        return false;
    }
    // A refusal by the hook leaves the temporary file in place, unlike the failure paths, which
    // remove it.
    if (g_replaceHook && !g_replaceHook(temporary)) return false;
    std::filesystem::rename(temporary, path, error);
    if (!error) return true;
    std::filesystem::remove(temporary, error);
    return false;
}

void SetFileReplaceHook(FileReplaceHook hook)
{
    g_replaceHook = std::move(hook);
}
} // namespace orv

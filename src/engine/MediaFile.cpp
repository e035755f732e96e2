/*
 * Finds the path under which a media file can be opened, by opening it for reading: first the name
 * as given, then its last component alone, both resolved as content paths. The first that opens is
 * copied to the caller's buffer; if it does not fit, the result is E_INVALIDARG and no further
 * path is tried.
 */
#include "engine/MediaFile.h"

#include "platform/ContentPath.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace
{
bool CanOpen(const char* path)
{
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return false;
    std::fclose(file);
    return true;
}

bool CopyPath(char* out, int capacity, const char* path)
{
    const size_t length = std::strlen(path);
    // A length equal to the capacity fails too, since the terminator needs a byte.
    if (length >= static_cast<size_t>(capacity)) return false;
    std::memcpy(out, path, length + 1);
    return true;
}
} // namespace

HRESULT FindMediaFile(char* out, int capacity, const char* fileName)
{
    if (out == nullptr || capacity <= 0 || fileName == nullptr) return E_INVALIDARG;
    const std::string path = orv::ResolveContentPath(fileName);
    if (CanOpen(path.c_str())) return CopyPath(out, capacity, path.c_str()) ? S_OK : E_INVALIDARG;

    const char* slash = std::strrchr(fileName, '/');
    const char* backslash = std::strrchr(fileName, '\\');
    const char* last = slash > backslash ? slash : backslash;
    const char* component = last ? last + 1 : fileName;
    const std::string local = orv::ResolveContentPath(component);
    if (CanOpen(local.c_str())) return CopyPath(out, capacity, local.c_str()) ? S_OK : E_INVALIDARG;

    if (!CopyPath(out, capacity, fileName)) out[0] = '\0';
    return E_FILENOTFOUND;
}

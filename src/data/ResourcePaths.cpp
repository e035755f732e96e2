/*
 * Builds content paths by joining a folder name from the string table with a checked file name;
 * object archives take their file name from a number.
 */
#include "data/ResourcePaths.h"

#include "data/ResourceStrings.h"
#include "platform/ContentPath.h"

#include <cstdio>

namespace
{
constexpr int kResourceFolderNameMax = 256;
} // namespace

int GetResourcePath(std::string& out, UINT folderId, std::string_view fileName)
{
    out.clear();
    char folder[kResourceFolderNameMax];
    if (LoadString(folderId, folder, sizeof(folder)) == 0) return 0;
    if (!orv::IsSafeRelativePath(fileName)) return 0;
    out = orv::ResolveContentPath(std::string(folder) + std::string(fileName));
    return 1;
}

std::string ObjectArchiveName(int32_t number)
{
    // Exactly enough for the longest case, -2147483648: 11 characters, ".obj" and the terminator.
    char name[16];
    std::snprintf(name, sizeof(name), "%08d.obj", number);
    return name;
}

std::string ObjectArchivePath(int32_t number)
{
    std::string path;
    // The result can be ignored because a failure leaves path empty.
    GetResourcePath(path, IDS_FOLDER_OBJ, ObjectArchiveName(number));
    return path;
}

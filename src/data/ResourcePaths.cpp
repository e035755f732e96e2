#include "data/ResourcePaths.h"

#include "data/ResourceStrings.h"
#include "platform/ContentPath.h"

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

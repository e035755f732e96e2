#pragma once
// The path of a file in one of the string table's resource folders (IDS_FOLDER_*).

#include "platform/Types.h"

#include <string>
#include <string_view>

// 1 with the resolved path in out; 0, out empty, for an unknown folder or a name that would leave
// the content folder.
int GetResourcePath(std::string& out, UINT folderId, std::string_view fileName);

// The archive of a model or object number, "%08d.obj", and its path in the object folder.
std::string ObjectArchiveName(int32_t number);
std::string ObjectArchivePath(int32_t number);

#pragma once
// Content files are named as the program folder named them (".\Res-Tex\x.tex"): backslashes,
// any case. They resolve under the content folder: the current directory, or ORV_CONTENT_DIR.

#include <string>
#include <string_view>

namespace orv
{

std::string ContentDir();
// Tests and tools point the client at a fixture folder; an empty path returns to the default.
void SetContentDir(std::string_view dir);

// The real path of a content name: separators made slashes, "." steps dropped, and each existing
// step matched without regard to case. Steps that do not exist yet keep the case given, so that
// the result also serves to create files.
std::string ResolveContentPath(std::string_view name);

// A single file name taken from data or server input: not empty, no separator, not "." or "..".
bool IsSafeFileName(std::string_view name);
// A relative path taken from data or server input: not absolute, no ".." step, no empty name.
bool IsSafeRelativePath(std::string_view path);

} // namespace orv

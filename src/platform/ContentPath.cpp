/*
 * Turns content names with either kind of slash and any letter case into real paths, and checks
 * names before use. ResolveContentPath splits a name into steps and looks each one up in the
 * folder built so far, so a corrected folder name is what the next step is searched in. The two
 * checks work on the text alone and never touch the disk.
 */
#include "platform/ContentPath.h"

#include <cstdlib>
#include <dirent.h>
#include <mutex>
#include <strings.h>
#include <sys/stat.h>
#include <vector>

namespace orv
{
namespace
{

std::mutex g_contentDirMutex;
std::string g_contentDir;

std::vector<std::string> SplitSteps(std::string_view name)
{
    std::vector<std::string> steps;
    std::string step;
    for (char c : name)
    {
        if (c == '\\' || c == '/')
        {
            // Doubled separators and "." leave no step behind.
            if (!step.empty() && step != ".") steps.push_back(step);
            step.clear();
        }
        else
            step += c;
    }
    if (!step.empty() && step != ".") steps.push_back(step);
    return steps;
}

bool Exists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

// The entry of `dir` whose name equals `step` without regard to ASCII case.
std::string MatchStep(const std::string& dir, const std::string& step)
{
    // An exact match wins over names differing in case and saves reading the folder.
    if (Exists(dir + "/" + step)) return step;
    DIR* handle = opendir(dir.c_str());
    if (!handle) return step;
    std::string found = step;
    while (dirent* entry = readdir(handle))
    {
        if (strcasecmp(entry->d_name, step.c_str()) == 0)
        {
            found = entry->d_name;
            break;
        }
    }
    closedir(handle);
    return found;
}

} // namespace

std::string ContentDir()
{
    std::lock_guard lock(g_contentDirMutex);
    // A folder set by SetContentDir goes before the environment variable.
    if (!g_contentDir.empty()) return g_contentDir;
    const char* dir = std::getenv("ORV_CONTENT_DIR");
    return dir && *dir ? std::string(dir) : std::string(".");
}

void SetContentDir(std::string_view dir)
{
    std::lock_guard lock(g_contentDirMutex);
    g_contentDir = dir;
}

std::string ResolveContentPath(std::string_view name)
{
    bool absolute = !name.empty() && name.front() == '/';
    std::string path = absolute ? std::string() : ContentDir();
    for (const std::string& step : SplitSteps(name))
    {
        // An absolute name starts from an empty path, so its first step is searched in the root.
        // With content folder "." and "Res-Tex" stored as "res-tex", ".\Res-Tex\x.tex" becomes
        // "./res-tex/x.tex".
        std::string dir = path.empty() ? "/" : path;
        path += "/" + (step == ".." ? step : MatchStep(dir, step));
    }
    return path.empty() ? "/" : path;
}

bool IsSafeFileName(std::string_view name)
{
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of("/\\") == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

bool IsSafeRelativePath(std::string_view path)
{
    if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
    if (path.size() >= 2 && path[1] == ':') return false;
    std::string step;
    // Runs one past the end with a made-up separator, so the last step is tested too: "a/.." is
    // refused.
    for (size_t i = 0; i <= path.size(); ++i)
    {
        char c = i < path.size() ? path[i] : '/';
        if (c == '\0') return false;
        if (c == '/' || c == '\\')
        {
            if (step == "..") return false;
            step.clear();
        }
        else
            step += c;
    }
    return true;
}

} // namespace orv

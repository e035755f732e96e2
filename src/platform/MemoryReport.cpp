/*
 * Builds a table of named byte counts and prints it as text. AddMemory accumulates into the table,
 * CountProcessMemory feeds it figures from /proc and glibc's allocator, and FormatMemoryReport
 * only reads it.
 */
#include "platform/MemoryReport.h"

#include <malloc.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace orv
{
namespace
{
// "VmRSS:   1234 kB" lines of /proc/self/status, in bytes; 0 when missing.
uint64_t StatusBytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t length = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, length, field) == 0 && line.size() > length && line[length] == ':')
            return uint64_t(std::strtoull(line.c_str() + length + 1, nullptr, 10)) * 1024;
    return 0;
}
} // namespace

void AddMemory(MemoryOwners& owners, const std::string& name, uint64_t bytes, uint64_t count)
{
    auto it =
        std::find_if(owners.begin(), owners.end(), [&](const MemoryOwner& o) { return o.name == name; });
    // insert returns a fresh iterator, needed because growing the vector invalidates the old one.
    if (it == owners.end()) it = owners.insert(owners.end(), MemoryOwner{name, 0, 0});
    it->bytes += bytes;
    it->count += count;
}

// Adds to existing rows, so a second call on the same table doubles them. The rows overlap
// (anonymous and file pages are part of the resident set) and must not be summed.
void CountProcessMemory(MemoryOwners& owners)
{
    AddMemory(owners, "process resident", StatusBytes("VmRSS"), 0);
    AddMemory(owners, "process resident, anonymous", StatusBytes("RssAnon"), 0);
    AddMemory(owners, "process resident, files", StatusBytes("RssFile"), 0);
    const struct mallinfo2 info = mallinfo2();
    // hblkhd adds the large blocks malloc maps separately, which uordblks leaves out.
    AddMemory(owners, "allocator in use", info.uordblks + info.hblkhd, 0);
    AddMemory(owners, "allocator free, not all resident", info.fordblks, 0);
}

std::string FormatMemoryReport(const MemoryOwners& owners)
{
    std::string text = "memory report\n";
    char line[160];
    for (const MemoryOwner& owner : owners)
    {
        if (owner.count)
            std::snprintf(line, sizeof line, "  %-40s %9.1f MB  %8" PRIu64 "\n", owner.name.c_str(),
                          double(owner.bytes) / (1024.0 * 1024.0), owner.count);
        else
            std::snprintf(line, sizeof line, "  %-40s %9.1f MB\n", owner.name.c_str(),
                          double(owner.bytes) / (1024.0 * 1024.0));
        text += line;
    }
    return text;
}

void ReturnFreeMemory()
{
    malloc_trim(0);
}

} // namespace orv

#pragma once
// Where the process's memory goes: a table of owners, each with the bytes it holds and how many
// things hold them, filled by the owners' own counters. The client prints it on request
// (ORV_MEMORY_REPORT); the figures of a local run are read from it.

#include <cstdint>
#include <string>
#include <vector>

namespace orv
{

struct MemoryOwner
{
    std::string name;
    uint64_t bytes = 0;
    uint64_t count = 0; // resources, entries or buffers behind the bytes; 0 where none apply
};
using MemoryOwners = std::vector<MemoryOwner>;

// Adds `bytes` to the owner of that name, making it when it is not yet in the table.
void AddMemory(MemoryOwners& owners, const std::string& name, uint64_t bytes, uint64_t count = 1);

// The process as the system and the allocator see it: the resident set (anonymous and file
// pages), the allocator's bytes in use, and its free bytes that stay resident (its slack).
void CountProcessMemory(MemoryOwners& owners);

// One line per owner, in MB, in the table's order.
std::string FormatMemoryReport(const MemoryOwners& owners);

// Gives the allocator's free pages back to the system after a large batch of short-lived copies
// (a map's uploads) was freed.
void ReturnFreeMemory();

} // namespace orv

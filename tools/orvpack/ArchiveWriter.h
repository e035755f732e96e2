#pragma once
// Writes resource archives in the client's format: a 20-byte header, then each entry's 24-byte
// header followed at once by its data; enciphered archives XOR the whole file with the key,
// restarting the key at every 64 KiB of the file.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvpack
{

struct ArchiveEntry
{
    std::string name; // at most 11 bytes
    std::vector<uint8_t> data;
};

// The archive file's bytes; an empty key writes a plain archive.
std::vector<uint8_t> BuildArchive(const std::vector<ArchiveEntry>& entries, std::string_view key = {});

// XORs a whole archive file with the key (enciphering and deciphering alike).
void EncipherArchive(std::vector<uint8_t>& bytes, std::string_view key);

// Entry names must fit their field with a terminator and serve as file names.
bool IsValidEntryName(std::string_view name);

// Writes the archive to `path`; false with `error` set when a name is invalid or the file cannot be written.
bool WriteArchive(const std::string& path, const std::vector<ArchiveEntry>& entries, std::string_view key,
                  std::string& error);

} // namespace orvpack

/*
 * Builds an archive in memory, optionally enciphers it, and saves it in one write. WriteArchive
 * checks the entries first, since BuildArchive itself checks neither names nor sizes. A plain
 * archive with one 5-byte entry takes 20 + 24 + 5 = 49 bytes.
 */
#include "orvpack/ArchiveWriter.h"

#include "data/GameData.h"
#include "platform/ByteReader.h"
#include "platform/ContentPath.h"

#include <fstream>

namespace orvpack
{

std::vector<uint8_t> BuildArchive(const std::vector<ArchiveEntry>& entries, std::string_view key)
{
    orv::ByteWriter writer;
    GAMEDATA_HEADER header;
    header.nCount = static_cast<int32_t>(entries.size());
    writer.write(header);
    for (const ArchiveEntry& entry : entries)
    {
        writer.write<int32_t>(0);
        writer.write(static_cast<uint32_t>(entry.data.size()));
        writer.write<int32_t>(0);
        writer.writeFixedString(entry.name, sizeof(GAMEDATA_ENTRY_HEADER::szName));
        writer.writeBytes(entry.data.data(), entry.data.size());
    }
    std::vector<uint8_t> bytes = writer.release();
    // Enciphering waits until the archive is complete because the key byte depends on the offset
    // in the whole file, headers included.
    if (!key.empty()) EncipherArchive(bytes, key);
    return bytes;
}

void EncipherArchive(std::vector<uint8_t>& bytes, std::string_view key)
{
    // An empty key would make the modulo below divide by zero.
    if (key.empty()) return;
    // With a 3-byte key, offset 65535 uses key[0], and offset 65536 uses key[0] again because the
    // chunk restarts there.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] ^= static_cast<uint8_t>(key[(i % GAMEDATA_CIPHER_CHUNK) % key.size()]);
}

bool IsValidEntryName(std::string_view name)
{
    return name.size() < sizeof(GAMEDATA_ENTRY_HEADER::szName) && orv::IsSafeFileName(name);
}

bool WriteArchive(const std::string& path, const std::vector<ArchiveEntry>& entries, std::string_view key,
                  std::string& error)
{
    // All entries are checked before the file is opened, so a rejected one leaves an existing file
    // at the path untouched.
    for (const ArchiveEntry& entry : entries)
    {
        if (!IsValidEntryName(entry.name))
        {
            error =
                "entry name \"" + entry.name + "\" is empty, longer than 11 bytes or not a plain file name";
            return false;
        }
        // The entry header stores the size in 32 bits, and a larger one would wrap.
        if (entry.data.size() > UINT32_MAX)
        {
            error = "entry \"" + entry.name + "\" is larger than 4 GiB";
            return false;
        }
    }
    std::vector<uint8_t> bytes = BuildArchive(entries, key);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the test below also catches late write errors.
    out.close();
    if (!out)
    {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace orvpack

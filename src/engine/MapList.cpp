/*
 * Finds the record of one map in the map list file. LoadMapListRecord resolves the path, reads the
 * whole file into memory and passes the bytes to FindMapListRecord, which does the bounds checks
 * and the search without touching the disk. The outcome travels back as a MAP_LIST_LOOKUP value,
 * and the output record is written only on FOUND.
 */
#include "engine/MapList.h"

#include "data/ResourcePaths.h"
#include "data/ResourceStrings.h"
#include "faces/EngineServices.h"
#include "platform/ByteReader.h"
#include "platform/DebugOut.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace
{
constexpr const char* kHomeMapText = "0100";
constexpr uint8_t kHomeMapKind = 0;
constexpr uint8_t kOtherMapKind = 3;

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad()) return std::nullopt;
    return bytes;
}
} // namespace

MAP_LIST_LOOKUP FindMapListRecord(std::span<const uint8_t> file, int mapNumber, MAP_LIST_RECORD& out)
{
    orv::ByteReader reader(file);
    // Skips 20 + 40 = 60 bytes. The count fills bytes 60 to 63 and ends the header, so the reader
    // then stands on the first record at 64.
    reader.skip(MAP_LIST_PREFIX_SIZE + MAP_LIST_COUNT_OFFSET);
    const int32_t count = reader.read<int32_t>();
    if (!reader.ok()) return MAP_LIST_LOOKUP::MALFORMED;
    if (count <= 0) return MAP_LIST_LOOKUP::NOT_FOUND;
    // Checked once before the loop, so no read in it can run past the data: a count of 3 needs 3 *
    // 148 = 444 bytes here.
    if (!reader.needRecords(static_cast<size_t>(count), sizeof(MAP_LIST_RECORD)))
        return MAP_LIST_LOOKUP::MALFORMED;

    char wanted[16];
    // Four digits are a minimum: 7 becomes "0007" and 12345 stays "12345".
    std::snprintf(wanted, sizeof(wanted), "%04d", mapNumber);
    for (int32_t i = 0; i < count; ++i)
    {
        const MAP_LIST_RECORD record = reader.read<MAP_LIST_RECORD>();
        // The text field may lack its NUL; it is compared only up to the field's end.
        if (strncmp(record.MapNumberText, wanted, sizeof(record.MapNumberText)) == 0)
        {
            out = record;
            return MAP_LIST_LOOKUP::FOUND;
        }
    }
    return MAP_LIST_LOOKUP::NOT_FOUND;
}

uint8_t GetMapKind(const MAP_LIST_RECORD& record)
{
    return strncmp(record.MapNumberText, kHomeMapText, sizeof(record.MapNumberText)) == 0 ? kHomeMapKind
                                                                                          : kOtherMapKind;
}

MAP_LIST_LOOKUP LoadMapListRecord(int mapNumber, MAP_LIST_RECORD& out)
{
    std::string path;
    GetResourcePath(path, IDS_FOLDER_MAP, MAP_LIST_FILE_NAME);
    if (path.empty()) return MAP_LIST_LOOKUP::NO_PATH;

    // This value stands when ReadFileBytes returns nothing.
    MAP_LIST_LOOKUP result = MAP_LIST_LOOKUP::UNREADABLE;
    if (std::optional<std::vector<uint8_t>> bytes = ReadFileBytes(path))
        result = FindMapListRecord(*bytes, mapNumber, out);
    if (result == MAP_LIST_LOOKUP::UNREADABLE)
        DbgOut("%s cannot be read\n", MAP_LIST_FILE_NAME);
    else if (result == MAP_LIST_LOOKUP::MALFORMED)
        DbgOut("%s is shorter than its record count\n", MAP_LIST_FILE_NAME);
    // NOT_FOUND also ends here, though without a diagnostic line.
    if (result != MAP_LIST_LOOKUP::FOUND) AppFatalExit(MAP_LOAD_FAILED_TEXT);
    return result;
}

/*
 * Lays out a map list in memory and saves it to disk. MakeMapListRecord fills single records,
 * BuildMapList puts them behind a zeroed prefix and header, and WriteMapList saves that result.
 * WriteMapList passes no count, so a header that disagrees with its records comes only from
 * calling BuildMapList directly.
 */
#include "mapwriter/MapListWriter.h"

#include "platform/ByteReader.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

MAP_LIST_RECORD MakeMapListRecord(int mapNumber, int16_t width, int16_t depth, float waterLevel)
{
    MAP_LIST_RECORD record{};
    // Map 7 becomes "0007"; snprintf cuts longer text to the field's size and still ends it with a
    // zero.
    std::snprintf(record.MapNumberText, sizeof(record.MapNumberText), "%04d", mapNumber);
    record.Width = width;
    record.Depth = depth;
    record.WaterLevel = waterLevel;
    for (int i = 0; i < 3; ++i)
    {
        record.DayDiffuse[i] = 1.0f;
        record.DayAmbient[i] = 0.4f;
        record.NightDiffuse[i] = 0.3f;
        record.NightAmbient[i] = 0.2f;
    }
    return record;
}

std::vector<uint8_t> BuildMapList(const std::vector<MAP_LIST_RECORD>& records, std::optional<int32_t> count)
{
    orv::ByteWriter writer;
    // The zeros end exactly where the count belongs; the records follow straight after its four
    // bytes.
    writer.pad(MAP_LIST_PREFIX_SIZE + MAP_LIST_COUNT_OFFSET);
    writer.write<int32_t>(count.value_or(static_cast<int32_t>(records.size())));
    for (const MAP_LIST_RECORD& record : records) writer.write(record);
    return writer.release();
}

bool WriteMapList(const std::string& path, const std::vector<MAP_LIST_RECORD>& records)
{
    std::error_code error;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare file name has no parent, so there is nothing to create.
    if (!parent.empty()) std::filesystem::create_directories(parent, error);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    const std::vector<uint8_t> bytes = BuildMapList(records);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

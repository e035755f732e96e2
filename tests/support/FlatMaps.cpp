/*
 * Generates the flat test maps one by one, then the list that names them. It stops at the first
 * failure, leaving the archives already written in place and no new list.
 */
#include "support/FlatMaps.h"

#include "mapwriter/MapFilesWriter.h"
#include "mapwriter/MapListWriter.h"
#include "mapwriter/TerrainDataWriter.h"

#include <vector>

bool WriteFlatMaps(const std::string& contentDir, std::initializer_list<int> mapNumbers, int tiles, std::string& error)
{
    const std::string folder = contentDir + "/Res-Map";
    std::vector<MAP_LIST_RECORD> records;
    for (const int number : mapNumbers)
    {
        // The list stores the size in 16 bits, so `tiles` must not exceed 32767.
        records.push_back(MakeMapListRecord(number, static_cast<int16_t>(tiles),
                                            static_cast<int16_t>(tiles), 0.0f));
        MAP_FILES files;
        files.MapNumber = number;
        files.Width = files.Depth = tiles;
        files.Terrain = MakeTerrainData(tiles, tiles, [](float, float) { return 0.0f; });
        // Here WriteMapFiles supplies the error text.
        if (!WriteMapFiles(folder, files, error)) return false;
    }
    if (!WriteMapList(folder + "/ms.wok", records))
    {
        error = "cannot write the map list";
        return false;
    }
    return true;
}

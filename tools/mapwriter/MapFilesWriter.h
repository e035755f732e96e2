#pragma once
// Writers of a map's archives in the map folder and of the object list "omd.tex", for test
// fixtures and the sample content. The pictures are plain generated art.

#include "engine/TerrainFiles.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The files of one map. An archive whose number is 0 is not written.
struct MAP_FILES
{
    int MapNumber = 0;      // the terrain data entry "%04d" and the detail texture "%04dd"
    int DataArchive = 0;    // "%04d.dat": the terrain data and "mon" entries
    int TerrainArchive = 0; // "%04d.map": the ground textures "map00" to "mapNN", one per 64-tile piece
    int TextureArchive = 0; // "%04d.tex": the detail texture and the two map images
    int Width = 0;          // tiles
    int Depth = 0;
    TERRAIN_DATA Terrain;
    std::vector<TERRAIN_AREA_RECORD> Areas;
    const char* WaterArchive = nullptr; // e.g. "water.tex": one water picture
    // The second map picture "%d_c", which the radar reads in city mode by the city rule of the map
    // number, in place of the map picture and its field rule.
    bool CityMapPicture = true;
};

// Writes the map's archives into the map folder (made when missing); false with `error` set.
bool WriteMapFiles(const std::string& mapFolder, const MAP_FILES& files, std::string& error);

// Normals from the heights of the neighbouring corners, so that relief is lit.
void ComputeTerrainNormals(TERRAIN_DATA& data, int width, int depth);

// One map's entry of omd.tex: the map-object numbers, then the monster numbers.
std::vector<uint8_t> BuildObjectModelList(const std::vector<int32_t>& objects, const std::vector<int32_t>& monsters);

// ".\Res-Map\omd.tex" with one entry per map number.
struct OBJECT_MODEL_ENTRY
{
    std::vector<int32_t> Objects;
    std::vector<int32_t> Monsters;
};
bool WriteObjectModelLists(const std::string& path, const std::map<int, OBJECT_MODEL_ENTRY>& maps, std::string& error);

// The text X file of one box mesh spanning [min, max] in model space (twelve triangles), and the
// model archive "%08d.obj" holding it in the object folder.
std::string BuildBoxModelText(float minX, float minY, float minZ, float maxX, float maxY, float maxZ);
bool WriteBoxModel(const std::string& objectFolder, int32_t number, const std::string& xText, std::string& error);

// Small generated pictures (PNG): a ground piece tinted by its place, a grey detail noise, a
// translucent water surface.
std::vector<uint8_t> BuildGroundPicture(int pieceX, int pieceZ);
std::vector<uint8_t> BuildDetailPicture();
std::vector<uint8_t> BuildWaterPicture();

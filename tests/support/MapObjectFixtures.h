#pragma once
// Models of plain boxes for map-object fixtures, written into a model archive "%08d.obj" of a
// content folder, where the object model map loads them.

#include "platform/D3DXMath.h"

#include <cstdint>
#include <string>

// One box mesh spanning [min, max] in model space.
std::string BoxModelText(const D3DXVECTOR3& min, const D3DXVECTOR3& max);

// The model archive of that number in the object folder beside `textureFolder` (".../Res-Tex").
void WriteModelArchive(const std::string& textureFolder, int32_t number, const std::string& xText);

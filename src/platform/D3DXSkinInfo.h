#pragma once
// Inside the mesh layer: making skinning information for a loaded mesh.

#include "platform/D3DXMesh.h"

#include <string>
#include <vector>

struct SKIN_BONE
{
    std::string name;
    D3DXMATRIX offset;
    std::vector<DWORD> vertices; // indices into the mesh's vertices
    std::vector<float> weights;  // one per vertex
};

// Fails when a bone's weights do not match its vertices or a vertex lies past the mesh.
HRESULT CreateSkinInfo(DWORD vertices, DWORD fvf, std::vector<SKIN_BONE> bones, ID3DXSkinInfo** out);

#pragma once
// Where each component of a flexible vertex format lies inside one vertex.

#include "platform/D3D9Constants.h"

#include <cstdint>

struct VertexLayout
{
    enum Component
    {
        POSITION, // x, y, z (and the blend weights that follow them)
        NORMAL,
        PSIZE,
        DIFFUSE,
        SPECULAR,
        TEX0,
        COMPONENT_COUNT = TEX0 + 8
    };
    uint32_t stride = 0; // 0: a format this layer cannot lay out
    int32_t offset[COMPONENT_COUNT];
    uint32_t size[COMPONENT_COUNT];
};

VertexLayout GetVertexLayout(DWORD fvf);

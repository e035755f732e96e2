/*
 * Splits Direct3D render, stage and sampler states into plain structs, one per part of the
 * pipeline, so a change in one part leaves the other keys equal. Equality is defaulted and works
 * member by member: padding never counts, and a newly declared field joins the comparison by
 * itself. Float members compare as floats, so a NaN makes a key unequal even to its own copy. Enum
 * values are narrowed to the smallest integer that holds them, and the initialisers give a key
 * built from nothing a usable state.
 */
#pragma once
// Backend-neutral pipeline state, condensed from the device's state block into small keys that
// compare by value: the device hands a backend a key only when it differs from the one last applied.

#include "platform/D3D9Constants.h"

namespace orv
{

struct DepthKey
{
    uint8_t zEnable = 0;
    uint8_t zWriteEnable = 1;
    uint8_t zFunc = D3DCMP_LESSEQUAL;
    uint8_t stencilEnable = 0;
    uint8_t stencilFunc = D3DCMP_ALWAYS;
    uint8_t stencilFail = D3DSTENCILOP_KEEP;
    uint8_t stencilZFail = D3DSTENCILOP_KEEP;
    uint8_t stencilPass = D3DSTENCILOP_KEEP;
    uint32_t stencilRef = 0;
    uint32_t stencilMask = 0xFFFFFFFF;
    uint32_t stencilWriteMask = 0xFFFFFFFF;
    // Held as a float, although Direct3D passes this state as the raw bits of a DWORD.
    float depthBias = 0;
    float slopeScaleDepthBias = 0;
    bool operator==(const DepthKey&) const = default;
};

// The defaults write the source unchanged: source times ONE plus destination times ZERO, with an
// alpha test that would pass every pixel.
struct BlendKey
{
    uint8_t blendEnable = 0;
    uint8_t srcBlend = D3DBLEND_ONE;
    uint8_t destBlend = D3DBLEND_ZERO;
    uint8_t blendOp = D3DBLENDOP_ADD;
    uint8_t alphaTestEnable = 0;
    uint8_t alphaFunc = D3DCMP_ALWAYS;
    uint8_t alphaRef = 0;
    // One bit per channel: red 1, green 2, blue 4, alpha 8, so 0xF writes all four.
    uint8_t colorWriteMask = 0xF;
    bool operator==(const BlendKey&) const = default;
};

struct RasterKey
{
    uint8_t cullMode = D3DCULL_CCW;
    uint8_t fillMode = D3DFILL_SOLID;
    uint8_t shadeMode = D3DSHADE_GOURAUD;
    uint8_t ditherEnable = 0;
    uint8_t clipping = 1;
    uint8_t scissorTestEnable = 0;
    // Needs 16 bits, since D3DVBF_0WEIGHTS is 256.
    uint16_t vertexBlend = D3DVBF_DISABLE;
    uint32_t clipPlaneEnable = 0;
    bool operator==(const RasterKey&) const = default;
};

struct LightingKey
{
    uint8_t lighting = 1;
    uint8_t specularEnable = 0;
    uint8_t normalizeNormals = 0;
    uint8_t colorVertex = 1;
    uint8_t localViewer = 1;
    // The four sources matter only while lighting and colorVertex are both on; otherwise the
    // material supplies the colours.
    uint8_t diffuseSource = D3DMCS_COLOR1;
    uint8_t specularSource = D3DMCS_COLOR2;
    uint8_t ambientSource = D3DMCS_MATERIAL;
    uint8_t emissiveSource = D3DMCS_MATERIAL;
    D3DCOLOR ambient = 0;
    bool operator==(const LightingKey&) const = default;
};

struct FogKey
{
    uint8_t enable = 0;
    uint8_t tableMode = D3DFOG_NONE;
    uint8_t vertexMode = D3DFOG_NONE;
    uint8_t rangeEnable = 0;
    D3DCOLOR color = 0;
    float start = 0;
    float end = 1;
    float density = 1;
    bool operator==(const FogKey&) const = default;
};

// One texture-combine stage. The texture factor is one render state, but every stage that reads
// it carries a copy, since combiners take their constant colour per stage.
struct TextureStageKey
{
    uint8_t colorOp = D3DTOP_DISABLE;
    uint8_t colorArg0 = D3DTA_CURRENT;
    uint8_t colorArg1 = D3DTA_TEXTURE;
    uint8_t colorArg2 = D3DTA_CURRENT;
    uint8_t alphaOp = D3DTOP_DISABLE;
    uint8_t alphaArg0 = D3DTA_CURRENT;
    uint8_t alphaArg1 = D3DTA_TEXTURE;
    uint8_t alphaArg2 = D3DTA_CURRENT;
    uint8_t resultArg = D3DTA_CURRENT;
    // Needs 16 bits: D3DTTFF_PROJECTED is 256 and is combined with the coordinate count.
    uint16_t transformFlags = D3DTTFF_DISABLE;
    // The low half is a coordinate set index, the high half the D3DTSS_TCI generation mode, hence
    // the full 32 bits.
    uint32_t texCoordIndex = 0;
    float bumpEnvMat[4] = {0, 0, 0, 0};
    float bumpEnvLScale = 0;
    float bumpEnvLOffset = 0;
    D3DCOLOR textureFactor = 0xFFFFFFFF;
    bool operator==(const TextureStageKey&) const = default;
};

struct SamplerKey
{
    uint8_t addressU = D3DTADDRESS_WRAP;
    uint8_t addressV = D3DTADDRESS_WRAP;
    uint8_t addressW = D3DTADDRESS_WRAP;
    uint8_t magFilter = D3DTEXF_POINT;
    uint8_t minFilter = D3DTEXF_POINT;
    uint8_t mipFilter = D3DTEXF_NONE;
    uint8_t maxAnisotropy = 1;
    // Index of the largest level that may be sampled, so 0 allows the full-size image.
    uint8_t maxMipLevel = 0;
    D3DCOLOR borderColor = 0;
    float mipLodBias = 0;
    bool operator==(const SamplerKey&) const = default;
};

} // namespace orv

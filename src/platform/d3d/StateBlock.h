#pragma once
// The device's plain record of everything set on it, and the condensing of that record into the
// backend-neutral keys.

#include "platform/d3d/StateKeys.h"

#include <cstring>
#include <map>

namespace orv
{

constexpr UINT kTransformSlots = 2 + D3DMAX_TEXTURE_STAGES + 4; // view, projection, texture 0-7, world 0-3
constexpr UINT kClipPlanes = 6;

// Byte-wise equality of two of the device's plain records (matrices, viewports, materials, lights).
bool SameBytes(const auto& a, const auto& b)
{
    return std::memcmp(&a, &b, sizeof(a)) == 0;
}

struct LightSlot
{
    D3DLIGHT9 light{};
    bool enabled = false;
};

struct StateBlock
{
    DWORD renderStates[D3DRS_COUNT];
    DWORD stageStates[D3DMAX_TEXTURE_STAGES][D3DTSS_COUNT];
    DWORD samplerStates[D3DMAX_SAMPLERS][D3DSAMP_COUNT];
    D3DMATRIX transforms[kTransformSlots];
    std::map<DWORD, LightSlot> lights;
    D3DMATERIAL9 material;
    D3DVIEWPORT9 viewport;
    float clipPlanes[kClipPlanes][4];

    // The Direct3D 9 defaults, which a device also returns to on reset.
    void ResetToDefaults(bool autoDepthStencil, UINT backBufferWidth, UINT backBufferHeight);
};

// Slot in StateBlock::transforms, or -1 for a transform the device does not keep.
int TransformSlot(D3DTRANSFORMSTATETYPE which);
D3DTRANSFORMSTATETYPE TransformOfSlot(int slot);

// Which key a render state feeds; Unused states are kept and returned but drive nothing.
enum class StateGroup : uint8_t
{
    Unused,
    Depth,
    Blend,
    Raster,
    Lighting,
    Fog,
    TextureFactor,
};
bool IsRenderState(UINT state);
StateGroup GroupOfRenderState(UINT state); // state must be a render state
bool IsTextureStageState(UINT type);
bool IsSamplerState(UINT type);

DepthKey MakeDepthKey(const StateBlock& block);
BlendKey MakeBlendKey(const StateBlock& block);
RasterKey MakeRasterKey(const StateBlock& block);
LightingKey MakeLightingKey(const StateBlock& block);
FogKey MakeFogKey(const StateBlock& block);
TextureStageKey MakeTextureStageKey(const StateBlock& block, UINT stage);
SamplerKey MakeSamplerKey(const StateBlock& block, UINT sampler);

} // namespace orv

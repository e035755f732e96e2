/*
 * Defines which Direct3D 9 state numbers exist, what each starts as, and how the raw DWORDs are
 * condensed into typed keys. One table of render states drives both the reset to defaults and a
 * lookup array built at compile time, so validity, default and group come from the same row. A
 * state's group corresponds to the key function that reads it. The key functions only read the
 * block, so it has to be filled by a reset before the first key is made.
 */
#include "platform/d3d/StateBlock.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace orv
{
namespace
{
// Direct3D 9 passes float states as raw bits in a DWORD, so the bits are reinterpreted and not
// converted: 0x3F800000 becomes 1.0, not 1065353216.0.
float AsFloat(DWORD bits)
{
    return std::bit_cast<float>(bits);
}

// One row per state. The group has to match the key function that reads the state: when a key
// starts using an Unused state, its row must change as well, or GroupOfRenderState will still
// report that it drives nothing.
struct RenderStateDefault
{
    D3DRENDERSTATETYPE state;
    DWORD value;
    StateGroup group;
};

// Every render state the device keeps, its default and the key it feeds.
constexpr RenderStateDefault kRenderStates[] = {
    {D3DRS_ZENABLE, D3DZB_TRUE, StateGroup::Depth}, // the real default follows the auto depth-stencil
    {D3DRS_FILLMODE, D3DFILL_SOLID, StateGroup::Raster},
    {D3DRS_SHADEMODE, D3DSHADE_GOURAUD, StateGroup::Raster},
    {D3DRS_ZWRITEENABLE, TRUE, StateGroup::Depth},
    {D3DRS_ALPHATESTENABLE, FALSE, StateGroup::Blend},
    {D3DRS_LASTPIXEL, TRUE, StateGroup::Unused},
    {D3DRS_SRCBLEND, D3DBLEND_ONE, StateGroup::Blend},
    {D3DRS_DESTBLEND, D3DBLEND_ZERO, StateGroup::Blend},
    {D3DRS_CULLMODE, D3DCULL_CCW, StateGroup::Raster},
    {D3DRS_ZFUNC, D3DCMP_LESSEQUAL, StateGroup::Depth},
    {D3DRS_ALPHAREF, 0, StateGroup::Blend},
    {D3DRS_ALPHAFUNC, D3DCMP_ALWAYS, StateGroup::Blend},
    {D3DRS_DITHERENABLE, FALSE, StateGroup::Raster},
    {D3DRS_ALPHABLENDENABLE, FALSE, StateGroup::Blend},
    {D3DRS_FOGENABLE, FALSE, StateGroup::Fog},
    {D3DRS_SPECULARENABLE, FALSE, StateGroup::Lighting},
    {D3DRS_FOGCOLOR, 0, StateGroup::Fog},
    {D3DRS_FOGTABLEMODE, D3DFOG_NONE, StateGroup::Fog},
    {D3DRS_FOGSTART, RenderStateFloat(0.0f), StateGroup::Fog},
    {D3DRS_FOGEND, RenderStateFloat(1.0f), StateGroup::Fog},
    {D3DRS_FOGDENSITY, RenderStateFloat(1.0f), StateGroup::Fog},
    {D3DRS_RANGEFOGENABLE, FALSE, StateGroup::Fog},
    {D3DRS_STENCILENABLE, FALSE, StateGroup::Depth},
    {D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP, StateGroup::Depth},
    {D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP, StateGroup::Depth},
    {D3DRS_STENCILPASS, D3DSTENCILOP_KEEP, StateGroup::Depth},
    {D3DRS_STENCILFUNC, D3DCMP_ALWAYS, StateGroup::Depth},
    {D3DRS_STENCILREF, 0, StateGroup::Depth},
    {D3DRS_STENCILMASK, 0xFFFFFFFF, StateGroup::Depth},
    {D3DRS_STENCILWRITEMASK, 0xFFFFFFFF, StateGroup::Depth},
    {D3DRS_TEXTUREFACTOR, 0xFFFFFFFF, StateGroup::TextureFactor},
    {D3DRS_WRAP0, 0, StateGroup::Unused},
    {D3DRS_WRAP1, 0, StateGroup::Unused},
    {D3DRS_WRAP2, 0, StateGroup::Unused},
    {D3DRS_WRAP3, 0, StateGroup::Unused},
    {D3DRS_WRAP4, 0, StateGroup::Unused},
    {D3DRS_WRAP5, 0, StateGroup::Unused},
    {D3DRS_WRAP6, 0, StateGroup::Unused},
    {D3DRS_WRAP7, 0, StateGroup::Unused},
    {D3DRS_CLIPPING, TRUE, StateGroup::Raster},
    {D3DRS_LIGHTING, TRUE, StateGroup::Lighting},
    {D3DRS_AMBIENT, 0, StateGroup::Lighting},
    {D3DRS_FOGVERTEXMODE, D3DFOG_NONE, StateGroup::Fog},
    {D3DRS_COLORVERTEX, TRUE, StateGroup::Lighting},
    {D3DRS_LOCALVIEWER, TRUE, StateGroup::Lighting},
    {D3DRS_NORMALIZENORMALS, FALSE, StateGroup::Lighting},
    {D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1, StateGroup::Lighting},
    {D3DRS_SPECULARMATERIALSOURCE, D3DMCS_COLOR2, StateGroup::Lighting},
    {D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_MATERIAL, StateGroup::Lighting},
    {D3DRS_EMISSIVEMATERIALSOURCE, D3DMCS_MATERIAL, StateGroup::Lighting},
    {D3DRS_VERTEXBLEND, D3DVBF_DISABLE, StateGroup::Raster},
    {D3DRS_CLIPPLANEENABLE, 0, StateGroup::Raster},
    {D3DRS_POINTSIZE, RenderStateFloat(1.0f), StateGroup::Unused},
    {D3DRS_POINTSIZE_MIN, RenderStateFloat(1.0f), StateGroup::Unused},
    {D3DRS_POINTSPRITEENABLE, FALSE, StateGroup::Unused},
    {D3DRS_POINTSCALEENABLE, FALSE, StateGroup::Unused},
    {D3DRS_POINTSCALE_A, RenderStateFloat(1.0f), StateGroup::Unused},
    {D3DRS_POINTSCALE_B, RenderStateFloat(0.0f), StateGroup::Unused},
    {D3DRS_POINTSCALE_C, RenderStateFloat(0.0f), StateGroup::Unused},
    {D3DRS_MULTISAMPLEANTIALIAS, TRUE, StateGroup::Unused},
    {D3DRS_MULTISAMPLEMASK, 0xFFFFFFFF, StateGroup::Unused},
    {D3DRS_PATCHEDGESTYLE, 0, StateGroup::Unused},
    {D3DRS_DEBUGMONITORTOKEN, 0, StateGroup::Unused},
    {D3DRS_POINTSIZE_MAX, RenderStateFloat(64.0f), StateGroup::Unused},
    {D3DRS_INDEXEDVERTEXBLENDENABLE, FALSE, StateGroup::Unused},
    {D3DRS_COLORWRITEENABLE, 0xF, StateGroup::Blend},
    {D3DRS_TWEENFACTOR, RenderStateFloat(0.0f), StateGroup::Unused},
    {D3DRS_BLENDOP, D3DBLENDOP_ADD, StateGroup::Blend},
    {D3DRS_POSITIONDEGREE, 3, StateGroup::Unused},
    {D3DRS_NORMALDEGREE, 1, StateGroup::Unused},
    {D3DRS_SCISSORTESTENABLE, FALSE, StateGroup::Raster},
    {D3DRS_SLOPESCALEDEPTHBIAS, 0, StateGroup::Depth},
    {D3DRS_ANTIALIASEDLINEENABLE, FALSE, StateGroup::Unused},
    {D3DRS_MINTESSELLATIONLEVEL, RenderStateFloat(1.0f), StateGroup::Unused},
    {D3DRS_MAXTESSELLATIONLEVEL, RenderStateFloat(1.0f), StateGroup::Unused},
    {D3DRS_ADAPTIVETESS_X, 0, StateGroup::Unused},
    {D3DRS_ADAPTIVETESS_Y, 0, StateGroup::Unused},
    {D3DRS_ADAPTIVETESS_Z, RenderStateFloat(1.0f), StateGroup::Unused},
    {D3DRS_ADAPTIVETESS_W, 0, StateGroup::Unused},
    {D3DRS_ENABLEADAPTIVETESSELLATION, FALSE, StateGroup::Unused},
    {D3DRS_TWOSIDEDSTENCILMODE, FALSE, StateGroup::Unused},
    {D3DRS_CCW_STENCILFAIL, D3DSTENCILOP_KEEP, StateGroup::Unused},
    {D3DRS_CCW_STENCILZFAIL, D3DSTENCILOP_KEEP, StateGroup::Unused},
    {D3DRS_CCW_STENCILPASS, D3DSTENCILOP_KEEP, StateGroup::Unused},
    {D3DRS_CCW_STENCILFUNC, D3DCMP_ALWAYS, StateGroup::Unused},
    {D3DRS_COLORWRITEENABLE1, 0xF, StateGroup::Unused},
    {D3DRS_COLORWRITEENABLE2, 0xF, StateGroup::Unused},
    {D3DRS_COLORWRITEENABLE3, 0xF, StateGroup::Unused},
    {D3DRS_BLENDFACTOR, 0xFFFFFFFF, StateGroup::Unused},
    {D3DRS_SRGBWRITEENABLE, 0, StateGroup::Unused},
    {D3DRS_DEPTHBIAS, 0, StateGroup::Depth},
    {D3DRS_WRAP8, 0, StateGroup::Unused},
    {D3DRS_WRAP9, 0, StateGroup::Unused},
    {D3DRS_WRAP10, 0, StateGroup::Unused},
    {D3DRS_WRAP11, 0, StateGroup::Unused},
    {D3DRS_WRAP12, 0, StateGroup::Unused},
    {D3DRS_WRAP13, 0, StateGroup::Unused},
    {D3DRS_WRAP14, 0, StateGroup::Unused},
    {D3DRS_WRAP15, 0, StateGroup::Unused},
    {D3DRS_SEPARATEALPHABLENDENABLE, FALSE, StateGroup::Unused},
    {D3DRS_SRCBLENDALPHA, D3DBLEND_ONE, StateGroup::Unused},
    {D3DRS_DESTBLENDALPHA, D3DBLEND_ZERO, StateGroup::Unused},
    {D3DRS_BLENDOPALPHA, D3DBLENDOP_ADD, StateGroup::Unused},
};

// Render-state numbers are sparse: the gaps are not states at all and are refused.
constexpr uint8_t kNotAState = 0xFF;
// Turns the table into an array indexed by state number, so a lookup is a single read. It is
// filled with kNotAState first because 0 is already a real group, Unused; without that, gaps would
// pass as valid states. D3DRS_SRCBLEND, for example, maps to Blend, while a number without a row
// stays 0xFF. Since this runs at compile time, a row numbered beyond the array would not compile.
constexpr auto kGroupOfState = []
{
    std::array<uint8_t, D3DRS_COUNT> table{};
    table.fill(kNotAState);
    for (const auto& entry : kRenderStates) table[entry.state] = static_cast<uint8_t>(entry.group);
    return table;
}();

constexpr D3DMATRIX kIdentity = {{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}};

// Any nonzero value counts as true. A plain cast to uint8_t would turn 0x100 into 0.
uint8_t Flag(DWORD value)
{
    return value ? 1 : 0;
}
} // namespace

// The range test must come first, as it guards the array read. States in the Unused group are
// accepted as well.
bool IsRenderState(UINT state)
{
    return state < D3DRS_COUNT && kGroupOfState[state] != kNotAState;
}

// Does no checking: a gap would come back as 0xFF, which is no named group, and a larger number
// would read past the array. Call IsRenderState first.
StateGroup GroupOfRenderState(UINT state)
{
    return static_cast<StateGroup>(kGroupOfState[state]);
}

// Stage state numbers have gaps, so three ranges and one single value are tested. Numbers 12 to
// 21, 25 and 29 to 31, for instance, are refused.
bool IsTextureStageState(UINT type)
{
    return (type >= D3DTSS_COLOROP && type <= D3DTSS_TEXCOORDINDEX) ||
           (type >= D3DTSS_BUMPENVLSCALE && type <= D3DTSS_TEXTURETRANSFORMFLAGS) ||
           (type >= D3DTSS_COLORARG0 && type <= D3DTSS_RESULTARG) || type == D3DTSS_CONSTANT;
}

// Sampler types run without gaps from D3DSAMP_ADDRESSU, which is 1, so 0 is refused.
bool IsSamplerState(UINT type)
{
    return type >= D3DSAMP_ADDRESSU && type < D3DSAMP_COUNT;
}

// Writes every field of the block. The arrays have no initialisers of their own, so a new block
// needs this call before its states are read. Each state array is zeroed first, so that entries
// without an explicit default, and the gaps, read as 0.
void StateBlock::ResetToDefaults(bool autoDepthStencil, UINT backBufferWidth, UINT backBufferHeight)
{
    std::memset(renderStates, 0, sizeof(renderStates));
    for (const auto& entry : kRenderStates) renderStates[entry.state] = entry.value;
    // Must follow the loop, which has just written the table's D3DZB_TRUE: depth testing starts
    // enabled only when the device has an automatic depth-stencil.
    renderStates[D3DRS_ZENABLE] = autoDepthStencil ? D3DZB_TRUE : D3DZB_FALSE;

    // Entries not set below stay 0, which means D3DTTFF_DISABLE for the transform flags and 0.0
    // for the bump values.
    std::memset(stageStates, 0, sizeof(stageStates));
    for (UINT stage = 0; stage < D3DMAX_TEXTURE_STAGES; ++stage)
    {
        DWORD* s = stageStates[stage];
        // Only stage 0 starts active. It multiplies the texture by D3DTA_CURRENT, which at stage 0
        // is the diffuse colour, and takes alpha from the texture alone. D3DTOP_DISABLE at stage 1
        // ends the chain.
        s[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        s[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        s[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        s[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        s[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        s[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        // Each stage starts with the coordinate set of its own number, so stage 3 reads set 3.
        s[D3DTSS_TEXCOORDINDEX] = stage;
        s[D3DTSS_COLORARG0] = D3DTA_CURRENT;
        s[D3DTSS_ALPHAARG0] = D3DTA_CURRENT;
        s[D3DTSS_RESULTARG] = D3DTA_CURRENT;
    }

    std::memset(samplerStates, 0, sizeof(samplerStates));
    for (auto& s : samplerStates)
    {
        s[D3DSAMP_ADDRESSU] = s[D3DSAMP_ADDRESSV] = s[D3DSAMP_ADDRESSW] = D3DTADDRESS_WRAP;
        s[D3DSAMP_MAGFILTER] = s[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
        // Without a mip filter only one level is sampled, and the zeroed D3DSAMP_MAXMIPLEVEL makes
        // that the largest.
        s[D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
        s[D3DSAMP_MAXANISOTROPY] = 1;
    }

    for (auto& m : transforms) m = kIdentity;
    lights.clear();
    material = {};
    // Covers the whole back buffer with the full depth range, so a reset that changes the size has
    // to pass the new dimensions.
    viewport = {0, 0, backBufferWidth, backBufferHeight, 0.0f, 1.0f};
    std::memset(clipPlanes, 0, sizeof(clipPlanes));
}

// Packs the widely spaced Direct3D transform numbers into consecutive slots: view 0, projection 1,
// textures 2 to 9, world matrices 10 to 13. D3DTS_WORLD2 becomes 2 + 8 + 2 = 12. Test the result
// for -1 before using it as an index.
int TransformSlot(D3DTRANSFORMSTATETYPE which)
{
    if (which == D3DTS_VIEW) return 0;
    if (which == D3DTS_PROJECTION) return 1;
    if (which >= D3DTS_TEXTURE0 && which <= D3DTS_TEXTURE7) return 2 + int(which - D3DTS_TEXTURE0);
    if (which >= D3DTS_WORLD && which <= D3DTS_WORLD3)
        return 2 + int(D3DMAX_TEXTURE_STAGES) + int(which - D3DTS_WORLD);
    return -1;
}

// The inverse of TransformSlot: slot 5 gives D3DTS_TEXTURE3 and slot 12 gives D3DTS_WORLD2. The
// slot must lie between 0 and kTransformSlots - 1; the -1 for an unkept transform is not
// recognised here.
D3DTRANSFORMSTATETYPE TransformOfSlot(int slot)
{
    if (slot == 0) return D3DTS_VIEW;
    if (slot == 1) return D3DTS_PROJECTION;
    if (slot < 2 + int(D3DMAX_TEXTURE_STAGES))
        return static_cast<D3DTRANSFORMSTATETYPE>(D3DTS_TEXTURE0 + slot - 2);
    return D3DTS_WORLDMATRIX(slot - 2 - D3DMAX_TEXTURE_STAGES);
}

DepthKey MakeDepthKey(const StateBlock& block)
{
    const DWORD* rs = block.renderStates;
    DepthKey key;
    // Copied as a number and not through Flag, because this state has a third value, D3DZB_USEW,
    // besides off and on.
    key.zEnable = uint8_t(rs[D3DRS_ZENABLE]);
    key.zWriteEnable = Flag(rs[D3DRS_ZWRITEENABLE]);
    key.zFunc = uint8_t(rs[D3DRS_ZFUNC]);
    key.stencilEnable = Flag(rs[D3DRS_STENCILENABLE]);
    key.stencilFunc = uint8_t(rs[D3DRS_STENCILFUNC]);
    key.stencilFail = uint8_t(rs[D3DRS_STENCILFAIL]);
    key.stencilZFail = uint8_t(rs[D3DRS_STENCILZFAIL]);
    key.stencilPass = uint8_t(rs[D3DRS_STENCILPASS]);
    // The reference and both masks keep all 32 bits, so the default masks of 0xFFFFFFFF arrive
    // unchanged.
    key.stencilRef = rs[D3DRS_STENCILREF];
    key.stencilMask = rs[D3DRS_STENCILMASK];
    key.stencilWriteMask = rs[D3DRS_STENCILWRITEMASK];
    // Both biases hold float bits. Their table default of plain 0 works because 0.0f is also all
    // zero bits.
    key.depthBias = AsFloat(rs[D3DRS_DEPTHBIAS]);
    key.slopeScaleDepthBias = AsFloat(rs[D3DRS_SLOPESCALEDEPTHBIAS]);
    return key;
}

BlendKey MakeBlendKey(const StateBlock& block)
{
    const DWORD* rs = block.renderStates;
    BlendKey key;
    key.blendEnable = Flag(rs[D3DRS_ALPHABLENDENABLE]);
    key.srcBlend = uint8_t(rs[D3DRS_SRCBLEND]);
    key.destBlend = uint8_t(rs[D3DRS_DESTBLEND]);
    key.blendOp = uint8_t(rs[D3DRS_BLENDOP]);
    // The alpha test is part of this key, so changing only the reference value gives a different
    // blend key.
    key.alphaTestEnable = Flag(rs[D3DRS_ALPHATESTENABLE]);
    key.alphaFunc = uint8_t(rs[D3DRS_ALPHAFUNC]);
    // Keeps the low 8 bits, the range of an alpha value: 0x80 stays 128.
    key.alphaRef = uint8_t(rs[D3DRS_ALPHAREF]);
    // One bit each for red, green, blue and alpha; higher bits are dropped so that they cannot
    // make equal masks look different.
    key.colorWriteMask = uint8_t(rs[D3DRS_COLORWRITEENABLE] & 0xF);
    return key;
}

RasterKey MakeRasterKey(const StateBlock& block)
{
    const DWORD* rs = block.renderStates;
    RasterKey key;
    key.cullMode = uint8_t(rs[D3DRS_CULLMODE]);
    key.fillMode = uint8_t(rs[D3DRS_FILLMODE]);
    key.shadeMode = uint8_t(rs[D3DRS_SHADEMODE]);
    key.ditherEnable = Flag(rs[D3DRS_DITHERENABLE]);
    key.clipping = Flag(rs[D3DRS_CLIPPING]);
    key.scissorTestEnable = Flag(rs[D3DRS_SCISSORTESTENABLE]);
    // Needs 16 bits: D3DVBF_0WEIGHTS is 256 and would become 0, which is D3DVBF_DISABLE, in a
    // uint8_t.
    key.vertexBlend = uint16_t(rs[D3DRS_VERTEXBLEND]);
    // One bit per clip plane, so the value is copied whole; Flag would lose which planes are on.
    key.clipPlaneEnable = rs[D3DRS_CLIPPLANEENABLE];
    return key;
}

// Built from render states alone. The block's material and lights are not read, so changing them
// leaves this key the same.
LightingKey MakeLightingKey(const StateBlock& block)
{
    const DWORD* rs = block.renderStates;
    LightingKey key;
    key.lighting = Flag(rs[D3DRS_LIGHTING]);
    key.specularEnable = Flag(rs[D3DRS_SPECULARENABLE]);
    key.normalizeNormals = Flag(rs[D3DRS_NORMALIZENORMALS]);
    key.colorVertex = Flag(rs[D3DRS_COLORVERTEX]);
    key.localViewer = Flag(rs[D3DRS_LOCALVIEWER]);
    key.diffuseSource = uint8_t(rs[D3DRS_DIFFUSEMATERIALSOURCE]);
    key.specularSource = uint8_t(rs[D3DRS_SPECULARMATERIALSOURCE]);
    key.ambientSource = uint8_t(rs[D3DRS_AMBIENTMATERIALSOURCE]);
    key.emissiveSource = uint8_t(rs[D3DRS_EMISSIVEMATERIALSOURCE]);
    key.ambient = rs[D3DRS_AMBIENT];
    return key;
}

// Table and vertex fog modes are both passed on, with no choice made between them here. The
// distances and density are float bits: an end of 500.0 is stored as 0x43FA0000.
FogKey MakeFogKey(const StateBlock& block)
{
    const DWORD* rs = block.renderStates;
    FogKey key;
    key.enable = Flag(rs[D3DRS_FOGENABLE]);
    key.tableMode = uint8_t(rs[D3DRS_FOGTABLEMODE]);
    key.vertexMode = uint8_t(rs[D3DRS_FOGVERTEXMODE]);
    key.rangeEnable = Flag(rs[D3DRS_RANGEFOGENABLE]);
    key.color = rs[D3DRS_FOGCOLOR];
    key.start = AsFloat(rs[D3DRS_FOGSTART]);
    key.end = AsFloat(rs[D3DRS_FOGEND]);
    key.density = AsFloat(rs[D3DRS_FOGDENSITY]);
    return key;
}

// The stage indexes the array unchecked and must be below D3DMAX_TEXTURE_STAGES.
TextureStageKey MakeTextureStageKey(const StateBlock& block, UINT stage)
{
    const DWORD* s = block.stageStates[stage];
    TextureStageKey key;
    key.colorOp = uint8_t(s[D3DTSS_COLOROP]);
    key.colorArg0 = uint8_t(s[D3DTSS_COLORARG0]);
    key.colorArg1 = uint8_t(s[D3DTSS_COLORARG1]);
    key.colorArg2 = uint8_t(s[D3DTSS_COLORARG2]);
    key.alphaOp = uint8_t(s[D3DTSS_ALPHAOP]);
    key.alphaArg0 = uint8_t(s[D3DTSS_ALPHAARG0]);
    key.alphaArg1 = uint8_t(s[D3DTSS_ALPHAARG1]);
    key.alphaArg2 = uint8_t(s[D3DTSS_ALPHAARG2]);
    key.resultArg = uint8_t(s[D3DTSS_RESULTARG]);
    // Needs 16 bits because D3DTTFF_PROJECTED is 256: combined with D3DTTFF_COUNT3 it makes 259,
    // which 8 bits would cut down to 3.
    key.transformFlags = uint16_t(s[D3DTSS_TEXTURETRANSFORMFLAGS]);
    // Kept whole, since the upper 16 bits select generated coordinates and the lower ones the set:
    // 0x00010001 means camera-space normals with index 1.
    key.texCoordIndex = s[D3DTSS_TEXCOORDINDEX];
    key.bumpEnvMat[0] = AsFloat(s[D3DTSS_BUMPENVMAT00]);
    key.bumpEnvMat[1] = AsFloat(s[D3DTSS_BUMPENVMAT01]);
    key.bumpEnvMat[2] = AsFloat(s[D3DTSS_BUMPENVMAT10]);
    key.bumpEnvMat[3] = AsFloat(s[D3DTSS_BUMPENVMAT11]);
    key.bumpEnvLScale = AsFloat(s[D3DTSS_BUMPENVLSCALE]);
    key.bumpEnvLOffset = AsFloat(s[D3DTSS_BUMPENVLOFFSET]);
    // A render state, not a stage state: the one value is copied into the key of whichever stage
    // is asked for, so changing it affects the keys of all stages.
    key.textureFactor = block.renderStates[D3DRS_TEXTUREFACTOR];
    return key;
}

// As with stages, the sampler index is unchecked and must be below D3DMAX_SAMPLERS.
SamplerKey MakeSamplerKey(const StateBlock& block, UINT sampler)
{
    const DWORD* s = block.samplerStates[sampler];
    SamplerKey key;
    key.addressU = uint8_t(s[D3DSAMP_ADDRESSU]);
    key.addressV = uint8_t(s[D3DSAMP_ADDRESSV]);
    key.addressW = uint8_t(s[D3DSAMP_ADDRESSW]);
    key.magFilter = uint8_t(s[D3DSAMP_MAGFILTER]);
    key.minFilter = uint8_t(s[D3DSAMP_MINFILTER]);
    key.mipFilter = uint8_t(s[D3DSAMP_MIPFILTER]);
    // Clamped before narrowing, because a bare cast would wrap: 256 would become 0, whereas here
    // it becomes 255. The mip level below is treated the same way.
    key.maxAnisotropy = uint8_t(std::min<DWORD>(s[D3DSAMP_MAXANISOTROPY], 255));
    key.maxMipLevel = uint8_t(std::min<DWORD>(s[D3DSAMP_MAXMIPLEVEL], 255));
    key.borderColor = s[D3DSAMP_BORDERCOLOR];
    key.mipLodBias = AsFloat(s[D3DSAMP_MIPMAPLODBIAS]);
    return key;
}

} // namespace orv

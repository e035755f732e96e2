// The device's state: set and get against the state block, with the checks of each argument.

#include "platform/d3d/Device.h"

#include "platform/d3d/Resources.h"

#include <cstring>

namespace orv
{
namespace
{
// The light a light index holds when it is enabled without ever being set.
D3DLIGHT9 DefaultLight()
{
    // Value-initialization zeroes the rest, so the default light is plain white, shines along +Z
    // and has no ambient or specular part.
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = {1, 1, 1, 0};
    light.Direction = {0, 0, 1};
    return light;
}
} // namespace

// SetRenderState adds the result to dirty_, so a state whose group gives 0 is stored and can be
// read back but announces no change.
uint64_t Device::DirtyBitsOf(StateGroup group)
{
    switch (group)
    {
    case StateGroup::Depth:
        return DirtyDepth;
    case StateGroup::Blend:
        return DirtyBlend;
    case StateGroup::Raster:
        return DirtyRaster;
    case StateGroup::Lighting:
        return DirtyLighting;
    case StateGroup::Fog:
        return DirtyFog;
    case StateGroup::TextureFactor:
        // These eight bits are the ones SetTextureStageState sets one at a time, so a new factor
        // marks stages 0 to 7 as if each had been changed.
        return 0xFFull << DirtyStageShift; // every stage carries the factor
    case StateGroup::Unused:
        return 0;
    }
    return 0;
}

HRESULT Device::SetTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix)
{
    const int slot = TransformSlot(State);
    if (slot < 0 || !pMatrix) return D3DERR_INVALIDCALL;
    // An unchanged matrix returns early and leaves its dirty bit alone.
    if (SameBytes(state_.transforms[slot], *pMatrix)) return D3D_OK;
    state_.transforms[slot] = *pMatrix;
    // Each slot has its own bit, so slot 2 sets bit DirtyTransformShift + 2. The 64-bit 1ull
    // matters: shifting a plain int past its width would be undefined.
    dirty_ |= 1ull << (DirtyTransformShift + slot);
    return D3D_OK;
}

HRESULT Device::GetTransform(D3DTRANSFORMSTATETYPE State, D3DMATRIX* pMatrix)
{
    const int slot = TransformSlot(State);
    if (slot < 0 || !pMatrix) return D3DERR_INVALIDCALL;
    *pMatrix = state_.transforms[slot];
    return D3D_OK;
}

HRESULT Device::SetViewport(const D3DVIEWPORT9* pViewport)
{
    if (!pViewport || !renderTarget_) return D3DERR_INVALIDCALL;
    // The order of the tests below matters: X is compared with the target's width before the width
    // minus X is formed, so the unsigned subtraction cannot wrap. On a 640-wide target an X of 600
    // leaves 40, so a Width of 41 is refused. Negating MinZ <= MaxZ also refuses NaN, which makes
    // that comparison false.
    const D3DVIEWPORT9& v = *pViewport;
    // The viewport must lie on the current render target.
    if (v.Width == 0 || v.Height == 0 || v.X > renderTarget_->Width() || v.Y > renderTarget_->Height() ||
        v.Width > renderTarget_->Width() - v.X || v.Height > renderTarget_->Height() - v.Y ||
        !(v.MinZ <= v.MaxZ) || v.MinZ < 0 || v.MaxZ > 1)
        return D3DERR_INVALIDCALL;
    state_.viewport = v;
    dirty_ |= DirtyViewport;
    return D3D_OK;
}

HRESULT Device::GetViewport(D3DVIEWPORT9* pViewport)
{
    if (!pViewport) return D3DERR_INVALIDCALL;
    *pViewport = state_.viewport;
    return D3D_OK;
}

HRESULT Device::SetMaterial(const D3DMATERIAL9* pMaterial)
{
    if (!pMaterial) return D3DERR_INVALIDCALL;
    state_.material = *pMaterial;
    dirty_ |= DirtyMaterial;
    return D3D_OK;
}

HRESULT Device::GetMaterial(D3DMATERIAL9* pMaterial)
{
    if (!pMaterial) return D3DERR_INVALIDCALL;
    *pMaterial = state_.material;
    return D3D_OK;
}

HRESULT Device::SetLight(DWORD Index, const D3DLIGHT9* pLight)
{
    if (!pLight || pLight->Type < D3DLIGHT_POINT || pLight->Type > D3DLIGHT_DIRECTIONAL)
        return D3DERR_INVALIDCALL;
    // Directional lights have no reach, so their Range is not looked at; for point and spot lights
    // a negative one is refused.
    if (pLight->Type != D3DLIGHT_DIRECTIONAL && pLight->Range < 0) return D3DERR_INVALIDCALL;
    // The index operator adds a slot for a new Index. For a known one only the light is replaced
    // and its enabled flag stays.
    state_.lights[Index].light = *pLight;
    dirty_ |= DirtyLights;
    return D3D_OK;
}

HRESULT Device::GetLight(DWORD Index, D3DLIGHT9* pLight)
{
    auto it = state_.lights.find(Index);
    if (!pLight || it == state_.lights.end()) return D3DERR_INVALIDCALL;
    *pLight = it->second.light;
    return D3D_OK;
}

HRESULT Device::LightEnable(DWORD Index, BOOL Enable)
{
    auto it = state_.lights.find(Index);
    // An unknown index gets the default light, switched off, so the test below sees enabling it as
    // a change. Disabling an unknown index creates the slot too, and GetLight then succeeds for
    // it.
    if (it == state_.lights.end()) it = state_.lights.emplace(Index, LightSlot{DefaultLight(), false}).first;
    // Any nonzero BOOL counts as on, hence the comparison with FALSE; an Enable of 2 is the same
    // as 1.
    if (it->second.enabled == (Enable != FALSE)) return D3D_OK;
    it->second.enabled = Enable != FALSE;
    dirty_ |= DirtyLights;
    return D3D_OK;
}

HRESULT Device::GetLightEnable(DWORD Index, BOOL* pEnable)
{
    auto it = state_.lights.find(Index);
    if (!pEnable || it == state_.lights.end()) return D3DERR_INVALIDCALL;
    *pEnable = it->second.enabled ? TRUE : FALSE;
    return D3D_OK;
}

HRESULT Device::SetClipPlane(DWORD Index, const float* pPlane)
{
    if (Index >= kClipPlanes || !pPlane) return D3DERR_INVALIDCALL;
    // Copies a whole stored plane, so the caller must supply that many floats.
    std::memcpy(state_.clipPlanes[Index], pPlane, sizeof(state_.clipPlanes[Index]));
    dirty_ |= DirtyClipPlanes;
    return D3D_OK;
}

HRESULT Device::GetClipPlane(DWORD Index, float* pPlane)
{
    if (Index >= kClipPlanes || !pPlane) return D3DERR_INVALIDCALL;
    std::memcpy(pPlane, state_.clipPlanes[Index], sizeof(state_.clipPlanes[Index]));
    return D3D_OK;
}

HRESULT Device::SetRenderState(D3DRENDERSTATETYPE State, DWORD Value)
{
    // IsRenderState guards the array index here and in GetRenderState.
    if (!IsRenderState(State)) return D3DERR_INVALIDCALL;
    DWORD& slot = state_.renderStates[State];
    if (slot == Value) return D3D_OK;
    slot = Value;
    dirty_ |= DirtyBitsOf(GroupOfRenderState(State));
    return D3D_OK;
}

HRESULT Device::GetRenderState(D3DRENDERSTATETYPE State, DWORD* pValue)
{
    if (!IsRenderState(State) || !pValue) return D3DERR_INVALIDCALL;
    *pValue = state_.renderStates[State];
    return D3D_OK;
}

HRESULT Device::SetTexture(DWORD Stage, IDirect3DBaseTexture9* pTexture)
{
    if (Stage >= D3DMAX_TEXTURE_STAGES) return D3DERR_INVALIDCALL;
    Texture* texture = AsTexture(pTexture);
    if (textures_[Stage] == texture) return D3D_OK;
    textures_[Stage] = texture;
    // A stage's texture, stage states and sampler have separate bits, so binding a texture does
    // not mark the other two.
    dirty_ |= 1ull << (DirtyTextureShift + Stage);
    return D3D_OK;
}

HRESULT Device::GetTexture(DWORD Stage, IDirect3DBaseTexture9** ppTexture)
{
    if (Stage >= D3DMAX_TEXTURE_STAGES || !ppTexture) return D3DERR_INVALIDCALL;
    *ppTexture = textures_[Stage];
    // An empty stage is no error, unlike a missing render target: the caller gets null and D3D_OK.
    // Otherwise the caller owns the added reference.
    if (textures_[Stage]) textures_[Stage]->AddRef();
    return D3D_OK;
}

HRESULT Device::SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value)
{
    if (Stage >= D3DMAX_TEXTURE_STAGES || !IsTextureStageState(Type)) return D3DERR_INVALIDCALL;
    DWORD& slot = state_.stageStates[Stage][Type];
    if (slot == Value) return D3D_OK;
    slot = Value;
    dirty_ |= 1ull << (DirtyStageShift + Stage);
    return D3D_OK;
}

HRESULT Device::GetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD* pValue)
{
    if (Stage >= D3DMAX_TEXTURE_STAGES || !IsTextureStageState(Type) || !pValue) return D3DERR_INVALIDCALL;
    *pValue = state_.stageStates[Stage][Type];
    return D3D_OK;
}

HRESULT Device::SetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD Value)
{
    if (Sampler >= D3DMAX_SAMPLERS || !IsSamplerState(Type)) return D3DERR_INVALIDCALL;
    DWORD& slot = state_.samplerStates[Sampler][Type];
    if (slot == Value) return D3D_OK;
    slot = Value;
    // Samplers past the texture stages are kept but feed nothing.
    if (Sampler < D3DMAX_TEXTURE_STAGES) dirty_ |= 1ull << (DirtySamplerShift + Sampler);
    return D3D_OK;
}

HRESULT Device::GetSamplerState(DWORD Sampler, D3DSAMPLERSTATETYPE Type, DWORD* pValue)
{
    if (Sampler >= D3DMAX_SAMPLERS || !IsSamplerState(Type) || !pValue) return D3DERR_INVALIDCALL;
    *pValue = state_.samplerStates[Sampler][Type];
    return D3D_OK;
}

HRESULT Device::SetFVF(DWORD FVF)
{
    // FVF 0 clears the format; any other value must describe a vertex with a stride. The setters
    // for the format, the stream and the indices set no dirty bit, so dirty_ does not tell of
    // their changes.
    if (FVF != 0 && FvfStride(FVF) == 0) return D3DERR_INVALIDCALL;
    fvf_ = FVF;
    return D3D_OK;
}

HRESULT Device::GetFVF(DWORD* pFVF)
{
    if (!pFVF) return D3DERR_INVALIDCALL;
    *pFVF = fvf_;
    return D3D_OK;
}

HRESULT Device::SetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer9* pStreamData, UINT OffsetInBytes,
                                UINT Stride)
{
    // One stream is all a flexible vertex format reads.
    if (StreamNumber != 0) return D3DERR_INVALIDCALL;
    Buffer* buffer = pStreamData ? AsBuffer(pStreamData) : nullptr;
    // The offset must fall inside the buffer: with 100 bytes, 99 passes and 100 is refused. Stride
    // is stored as given.
    if (buffer && OffsetInBytes >= buffer->Size()) return D3DERR_INVALIDCALL;
    stream_ = buffer;
    // Unbinding zeroes offset and stride whatever was passed, so GetStreamSource never pairs a
    // null stream with old numbers.
    streamOffset_ = buffer ? OffsetInBytes : 0;
    streamStride_ = buffer ? Stride : 0;
    return D3D_OK;
}

HRESULT Device::GetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer9** ppStreamData,
                                UINT* pOffsetInBytes, UINT* pStride)
{
    if (StreamNumber != 0 || !ppStreamData || !pOffsetInBytes || !pStride) return D3DERR_INVALIDCALL;
    *ppStreamData = stream_;
    if (stream_) stream_->AddRef();
    *pOffsetInBytes = streamOffset_;
    *pStride = streamStride_;
    return D3D_OK;
}

HRESULT Device::SetIndices(IDirect3DIndexBuffer9* pIndexData)
{
    // Null unbinds. Nothing is refused here, and the index width stays with the buffer, which was
    // created with its format.
    indices_ = pIndexData ? AsBuffer(pIndexData) : nullptr;
    return D3D_OK;
}

HRESULT Device::GetIndices(IDirect3DIndexBuffer9** ppIndexData)
{
    if (!ppIndexData) return D3DERR_INVALIDCALL;
    *ppIndexData = indices_;
    if (indices_) indices_->AddRef();
    return D3D_OK;
}

HRESULT Device::SetPixelShader(IDirect3DPixelShader9* pShader)
{
    // Pixel shaders are never created here, so the fixed-function pipeline is the only one.
    return pShader ? D3DERR_INVALIDCALL : D3D_OK;
}

HRESULT Device::GetPixelShader(IDirect3DPixelShader9** ppShader)
{
    // Reports as a success the null that is all SetPixelShader accepts.
    if (!ppShader) return D3DERR_INVALIDCALL;
    *ppShader = nullptr;
    return D3D_OK;
}

} // namespace orv

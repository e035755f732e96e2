/*
 * Adds a glow and a blur to a frame that is already in the back buffer. InitDeviceObjects settles
 * what the device can do, RestoreDeviceObjects makes the render targets, and
 * InvalidateDeviceObjects drops them again before a device reset. Within a frame CaptureBackBuffer
 * must precede DrawOverlay, and ApplyBlur must precede DrawResult, because each drawing step reads
 * the texture the other one filled. The two flags m_bGlowEnabled and m_bBlurEnabled, together with
 * null checks on the targets, turn a step into a no-op when its resources are absent. The drawing
 * steps change device state and undo little of it.
 */
#include "engine/GlowEffect.h"

#include "faces/UiServices.h"
#include "data/OptionRecords.h"
#include "engine/MediaFile.h"
#include "engine/XModel.h"
#include "platform/D3D9.h"
#include "platform/D3DXEffect.h"
#include "platform/MessageBox.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{
constexpr const char* kEffectFile = "Res-Eff/gb.obj";
constexpr UINT kCaptureSize = 512;
constexpr UINT kBlurSize = 256;
// Both tables have eight entries because LoadEffect uploads eight floats in either shader mode;
// the shorter kernel is padded with zeros. The weights add up to about 1.12 here and 1.13 in the
// other table, not exactly 1.
constexpr float kBlurWeights2[8] = {0.025f, 0.0895f, 0.19325f, 0.25f, 0.25f, 0.19325f, 0.0895f, 0.025f};
constexpr float kBlurWeights1[8] = {0.179f, 0.3865f, 0.3865f, 0.179f, 0.0f, 0.0f, 0.0f, 0.0f};

// The member order is fixed by D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1: 16 bytes of position,
// 4 of colour, 8 of texture coordinates. The positions are already in pixels, so no transform
// applies.
struct OVERLAY_VERTEX
{
    float x, y, z, rhw;
    D3DCOLOR colour;
    float u, v;
};
static_assert(sizeof(OVERLAY_VERTEX) == 28);

// Has no rhw, unlike the other two layouts, so the vertices go through vertex processing in the
// blur passes. Matches D3DFVF_XYZ | D3DFVF_TEX1.
struct CLIP_VERTEX
{
    float x, y, z;
    float u, v;
};
static_assert(sizeof(CLIP_VERTEX) == 20);

// Matches D3DFVF_XYZRHW | D3DFVF_TEX1. It needs no colour, since DrawResult takes its opacity from
// the texture factor.
struct RESULT_VERTEX
{
    float x, y, z, rhw;
    float u, v;
};
static_assert(sizeof(RESULT_VERTEX) == 24);

// The whole of clip space, texture top-left at the top-left corner.
constexpr CLIP_VERTEX kClipQuad[4] = {
    {1.0f, -1.0f, 0.1f, 1.0f, 1.0f},
    {-1.0f, -1.0f, 0.1f, 0.0f, 1.0f},
    {-1.0f, 1.0f, 0.1f, 0.0f, 0.0f},
    {1.0f, 1.0f, 0.1f, 1.0f, 0.0f},
};

// Nulling the pointer makes a second call harmless, which the destructor relies on after the
// device objects were already deleted.
template <typename T>
void Release(T*& object)
{
    if (object) object->Release();
    object = nullptr;
}

// Appends to bytes, so the caller passes an empty vector. An empty file counts as success; a read
// error part way returns false but leaves the bytes read so far.
bool ReadWholeFile(const char* path, std::vector<char>& bytes)
{
    FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

// A render target texture with its level-0 surface; both stay null when it cannot be made.
void MakeTarget(IDirect3DDevice9* device, UINT size, D3DFORMAT format, IDirect3DTexture9*& texture,
                IDirect3DSurface9*& surface)
{
    // Render targets must live in the default pool, which is why they have to be released before a
    // device reset and made again after it.
    if (FAILED(device->CreateTexture(size, size, 1, D3DUSAGE_RENDERTARGET, format, D3DPOOL_DEFAULT, &texture,
                                     nullptr)))
    {
        texture = nullptr;
        return;
    }
    if (FAILED(texture->GetSurfaceLevel(0, &surface))) surface = nullptr;
}

// The back buffer's size, which the frame keeps as the application's.
void BackBufferSize(IDirect3DDevice9* device, float& width, float& height)
{
    width = static_cast<float>(GetAppBackBufferWidth());
    height = static_cast<float>(GetAppBackBufferHeight());
    IDirect3DSurface9* backBuffer = nullptr;
    // The device is asked only when the application's size is not positive. On this return there
    // is no surface to release: the call was either skipped or failed, and width and height keep
    // the application's values.
    if ((width > 0.0f && height > 0.0f) || FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer)))
        return;
    D3DSURFACE_DESC desc{};
    if (SUCCEEDED(backBuffer->GetDesc(&desc)))
    {
        width = static_cast<float>(desc.Width);
        height = static_cast<float>(desc.Height);
    }
    backBuffer->Release();
}

// Without loaded options the level is 0, which makes the overlay subtract 255 (nothing is left to
// add) and gives the blur an alpha of 0, so neither changes the picture.
int OptionLevel(int32_t SYSTEM_OPTION::*field)
{
    return g_pSystemOption ? g_pSystemOption->*field : 0;
}
} // namespace

CGlowEffect::CGlowEffect() = default;

CGlowEffect::~CGlowEffect()
{
    ReleaseTargets();
    Release(m_pEffect);
}

HRESULT CGlowEffect::InitDeviceObjects()
{
    IDirect3DDevice9* device = g_pD3DDevice;
    D3DCAPS9 caps{};
    // Zeroed caps fail every test below, so a missing device or a failed query simply switches
    // both effects off.
    if (!device || FAILED(device->GetDeviceCaps(&caps))) caps = D3DCAPS9{};
    const DWORD linear = D3DPTFILTERCAPS_MINFLINEAR | D3DPTFILTERCAPS_MAGFLINEAR;
    m_bGlowEnabled = (caps.StretchRectFilterCaps & linear) == linear &&
                     (caps.DevCaps2 & D3DDEVCAPS2_CAN_STRETCHRECT_FROM_TEXTURES) != 0;
    m_nShaderMode = 0;
    // Either mode needs vertex shader 1.1 as well as its pixel shader version, and the blur also
    // depends on the glow's stretch support. With pixel shaders 1.4, for example, the mode is 1.
    if (m_bGlowEnabled && caps.VertexShaderVersion >= D3DVS_VERSION(1, 1))
    {
        if (caps.PixelShaderVersion >= D3DPS_VERSION(2, 0))
            m_nShaderMode = 2;
        else if (caps.PixelShaderVersion >= D3DPS_VERSION(1, 1))
            m_nShaderMode = 1;
    }
    m_bBlurEnabled = m_nShaderMode != 0;
    if (m_bBlurEnabled) LoadEffect();
    return S_OK;
}

// Falls back to no blur on any failure to find, read or compile the effect, leaving m_bGlowEnabled
// alone so that the overlay still works. A missing file is silent; a message appears only when
// compilation fails and supplies error text.
void CGlowEffect::LoadEffect()
{
    Release(m_pEffect);
    char path[260];
    std::vector<char> bytes;
    ID3DXBuffer* errors = nullptr;
    if (SUCCEEDED(FindMediaFile(path, sizeof path, kEffectFile)) && ReadWholeFile(path, bytes) &&
        FAILED(D3DXCreateEffect(g_pD3DDevice, bytes.data(), static_cast<UINT>(bytes.size()), nullptr, nullptr, 0,
                                nullptr, &m_pEffect, &errors)))
    {
        m_pEffect = nullptr;
        if (errors) MessageBox(GetAppWindow(), static_cast<const char*>(errors->GetBufferPointer()), "Error", MB_OK);
    }
    // Outside the failure branch because the compiler can also hand back a buffer of warnings on
    // success.
    if (errors) errors->Release();
    if (!m_pEffect)
    {
        m_nShaderMode = 0;
        m_bBlurEnabled = FALSE;
        return;
    }
    // The handles belong to m_pEffect and are useless once it is released, so code that uses them
    // must check the effect first, as ApplyBlur does.
    m_hTechnique = m_pEffect->GetTechniqueByName("TShader");
    m_hWeight = m_pEffect->GetParameterByName(nullptr, "weight");
    m_hSrcMap = m_pEffect->GetParameterByName(nullptr, "SrcMap");
    m_pEffect->SetFloat(m_pEffect->GetParameterByName(nullptr, "MAP_WIDTH"), static_cast<float>(kBlurSize));
    m_pEffect->SetFloat(m_pEffect->GetParameterByName(nullptr, "MAP_HEIGHT"), static_cast<float>(kBlurSize));
    // The effect keeps parameter values between frames, so the map size and the weights are set
    // once here and ApplyBlur changes just the source texture.
    m_pEffect->SetFloatArray(m_hWeight, m_nShaderMode == 2 ? kBlurWeights2 : kBlurWeights1, 8);
}

// Overwrites the target pointers without releasing what they held, so InvalidateDeviceObjects must
// run between two calls.
HRESULT CGlowEffect::RestoreDeviceObjects()
{
    IDirect3DDevice9* device = g_pD3DDevice;
    if (!device || !m_bGlowEnabled) return S_OK;
    // The capture target takes the back buffer's own format when it can be read; this value is the
    // fallback.
    D3DFORMAT format = D3DFMT_X8R8G8B8;
    IDirect3DSurface9* backBuffer = nullptr;
    if (SUCCEEDED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer)))
    {
        D3DSURFACE_DESC desc{};
        if (SUCCEEDED(backBuffer->GetDesc(&desc))) format = desc.Format;
        backBuffer->Release();
    }
    MakeTarget(device, kCaptureSize, format, m_pCaptureTexture, m_pCaptureSurface);
    if (!m_bBlurEnabled) return S_OK;
    MakeTarget(device, kBlurSize, D3DFMT_A8R8G8B8, m_pBlurTextureA, m_pBlurSurfaceA);
    MakeTarget(device, kBlurSize, D3DFMT_A8R8G8B8, m_pBlurTextureB, m_pBlurSurfaceB);
    if (m_pEffect) m_pEffect->OnResetDevice();
    return S_OK;
}

HRESULT CGlowEffect::InvalidateDeviceObjects()
{
    // The effect must let go of its default-pool resources too, or the device's Reset fails.
    if (m_bBlurEnabled && m_pEffect) m_pEffect->OnLostDevice();
    ReleaseTargets();
    return S_OK;
}

HRESULT CGlowEffect::DeleteDeviceObjects()
{
    Release(m_pEffect);
    return S_OK;
}

// A surface obtained from a texture holds its own reference, so both pointers of each pair need a
// release.
void CGlowEffect::ReleaseTargets()
{
    Release(m_pCaptureSurface);
    Release(m_pCaptureTexture);
    Release(m_pBlurSurfaceA);
    Release(m_pBlurTextureA);
    Release(m_pBlurSurfaceB);
    Release(m_pBlurTextureB);
}

void CGlowEffect::CaptureBackBuffer()
{
    IDirect3DDevice9* device = g_pD3DDevice;
    if (!device || !m_bGlowEnabled || !m_pCaptureSurface) return;
    IDirect3DSurface9* backBuffer = nullptr;
    if (FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer))) return;
    // Shrinks the whole frame to the capture size; the linear filter used here is the one
    // InitDeviceObjects tested for.
    device->StretchRect(backBuffer, nullptr, m_pCaptureSurface, nullptr, D3DTEXF_LINEAR);
    backBuffer->Release();
}

void CGlowEffect::DrawOverlay()
{
    IDirect3DDevice9* device = g_pD3DDevice;
    if (!device || !m_bGlowEnabled || !m_pCaptureTexture) return;
    device->SetRenderState(D3DRS_ZENABLE, FALSE);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    // Each level lowers the threshold by 28, so more of the frame glows: level 0 gives 255, level
    // 5 gives 115. Levels 0 to 9 stay within the byte (255 down to 3).
    const uint8_t c = static_cast<uint8_t>(255 - 28 * OptionLevel(&SYSTEM_OPTION::nGlowLevel));
    m_nOverlayThreshold = c;
    float w, h;
    BackBufferSize(device, w, h);
    // The multiplication copies the byte into all four channels: 115 is 0x73 and becomes
    // 0x73737373.
    const D3DCOLOR colour = D3DCOLOR(c) * 0x01010101u;
    const OVERLAY_VERTEX quad[4] = {
        {0.0f, 0.0f, 0.1f, 1.0f, colour, 0.0f, 0.0f},
        {w, 0.0f, 0.1f, 1.0f, colour, 1.0f, 0.0f},
        {w, h, 0.1f, 1.0f, colour, 1.0f, 1.0f},
        {0.0f, h, 0.1f, 1.0f, colour, 0.0f, 1.0f},
    };
    // texture - c, blended by itself: max(0, frame - c)^2 is added to the frame.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SUBTRACT);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetTexture(0, m_pCaptureTexture);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    // The source factor is the subtracted colour itself, which squares it. At level 5 a channel of
    // 215 leaves 100, and 100 * 100 / 255 adds about 39; a channel of 115 or less adds nothing.
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCCOLOR);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    device->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, quad, sizeof(OVERLAY_VERTEX));
}

void CGlowEffect::ApplyBlur()
{
    IDirect3DDevice9* device = g_pD3DDevice;
    if (!device || !m_bBlurEnabled || !m_pEffect || !m_pBlurSurfaceA || !m_pBlurSurfaceB) return;
    // DrawOverlay leaves blending on, while the copies below must replace what is in their
    // targets.
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    // GetRenderTarget adds a reference, so the target saved here is both set again and released at
    // the end.
    IDirect3DSurface9* frameTarget = nullptr;
    if (FAILED(device->GetRenderTarget(0, &frameTarget))) return;
    IDirect3DSurface9* backBuffer = nullptr;
    if (SUCCEEDED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer)))
    {
        device->StretchRect(backBuffer, nullptr, m_pBlurSurfaceA, nullptr, D3DTEXF_LINEAR);
        backBuffer->Release();
    }
    m_pEffect->SetTechnique(m_hTechnique);
    UINT passes = 0;
    m_pEffect->Begin(&passes, 0);
    // Ping-pong: A through the first pass into B, B through the second back into A.
    const struct
    {
        IDirect3DSurface9* target;
        IDirect3DTexture9* source;
        // Mode 2 uses passes 2 and 3 of the technique, mode 1 uses passes 0 and 1. Two textures
        // are needed because one cannot be read while it is being rendered to. The result ends in
        // A, where DrawResult looks for it.
        UINT pass;
    } steps[2] = {{m_pBlurSurfaceB, m_pBlurTextureA, m_nShaderMode == 2 ? 2u : 0u},
                  {m_pBlurSurfaceA, m_pBlurTextureB, m_nShaderMode == 2 ? 3u : 1u}};
    for (const auto& step : steps)
    {
        device->SetRenderTarget(0, step.target);
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0);
        m_pEffect->BeginPass(step.pass);
        device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        device->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
        m_pEffect->SetTexture(m_hSrcMap, step.source);
        device->DrawPrimitiveUP(D3DPT_TRIANGLEFAN, 2, kClipQuad, sizeof(CLIP_VERTEX));
        m_pEffect->EndPass();
    }
    m_pEffect->End();
    // Setting a render target also resets the viewport to that target's full size, so the small
    // viewport of the blur passes does not remain.
    device->SetRenderTarget(0, frameTarget);
    frameTarget->Release();
}

void CGlowEffect::DrawResult()
{
    IDirect3DDevice9* device = g_pD3DDevice;
    if (!device || !m_bBlurEnabled || !m_pBlurTextureA) return;
    // Sixteen steps of alpha per level: level 5 gives 80, about 31 percent blur over 69 percent
    // frame. The mask keeps eight bits, so level 15 (240) is the strongest and 16 would come out
    // as 0.
    const DWORD alpha = static_cast<DWORD>(16 * OptionLevel(&SYSTEM_OPTION::nBlurLevel)) & 0xFF;
    // The fixed-function stage takes alpha from this constant and colour from the blurred texture,
    // so the texture's own alpha plays no part.
    device->SetRenderState(D3DRS_TEXTUREFACTOR, alpha << 24);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TFACTOR);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTexture(0, m_pBlurTextureA);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    float w, h;
    BackBufferSize(device, w, h);
    // Half a pixel back, so that texel centres fall on pixel centres.
    const RESULT_VERTEX quad[4] = {
        {-0.5f, h - 0.5f, 0.1f, 1.0f, 0.0f, 1.0f},
        {-0.5f, -0.5f, 0.1f, 1.0f, 0.0f, 0.0f},
        {w - 0.5f, h - 0.5f, 0.1f, 1.0f, 1.0f, 1.0f},
        {w - 0.5f, -0.5f, 0.1f, 1.0f, 1.0f, 0.0f},
    };
    device->SetFVF(D3DFVF_XYZRHW | D3DFVF_TEX1);
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(RESULT_VERTEX));
    // Unbinds the blur texture, as A becomes a render target again in the next ApplyBlur.
    device->SetTexture(0, nullptr);
    device->SetTexture(1, nullptr);
    // Blending and the alpha stage are put back for later drawing. The depth test and lighting
    // that DrawOverlay switched off are not restored here.
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
}

// The matrices and the mode are ignored, so the subset is drawn with the transforms and states
// already on the device. Fails when the mesh has no drawable mesh.
HRESULT CGlowEffect::DrawMeshSubsetA(const D3DXMATRIX&, const D3DXMATRIX&, const D3DXMATRIX&, XMODEL_MESH& mesh, DWORD i,
                                     DWORD)
{
    return mesh.pMesh ? mesh.pMesh->DrawSubset(i) : E_FAIL;
}

HRESULT CGlowEffect::DrawMeshSubsetB(const D3DXMATRIX&, const D3DXMATRIX&, const D3DXMATRIX&, XMODEL_MESH& mesh, DWORD i,
                                     DWORD)
{
    return mesh.pMesh ? mesh.pMesh->DrawSubset(i) : E_FAIL;
}

/*
 * Draws textured rectangles as pre-transformed quads, one device call per sprite, with nothing
 * queued in between. Both Draw forms build a placement matrix and hand it to drawQuad, which works
 * out the four screen corners on the CPU and submits them. Begin saves the caller's device state
 * and sets the sprite's own, and End puts the saved state back; the flags given to Begin can
 * switch off either part. The constant state tables drive saving, applying and restoring alike, so
 * a state added to a table is covered by all three.
 */
#include "platform/D3DXSprite.h"

#include <atomic>
#include <vector>

namespace
{

// The field order is the one the device expects for kSpriteFvf: position with rhw, then diffuse
// colour, then one texture coordinate pair.
struct SpriteVertex
{
    float x, y, z, rhw;
    D3DCOLOR color;
    float u, v;
};
// Four floats, a 32-bit colour and two floats make 16 + 4 + 8 = 28 bytes. Padding would break the
// match between the stride and the FVF.
static_assert(sizeof(SpriteVertex) == 28);
constexpr DWORD kSpriteFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// Direct3D 9 puts pixel centres on whole coordinates; the half-pixel shift maps texels onto pixels.
constexpr float kPixelCentre = 0.5f;

struct RenderStateValue
{
    D3DRENDERSTATETYPE state;
    DWORD value;
};
struct StageStateValue
{
    DWORD stage;
    D3DTEXTURESTAGESTATETYPE type;
    DWORD value;
};
struct SamplerStateValue
{
    D3DSAMPLERSTATETYPE type;
    DWORD value;
};

// Alpha blended, the texture modulated by the vertex colour, no depth, lighting, fog or culling.
constexpr RenderStateValue kRenderStates[] = {
    {D3DRS_ZENABLE, FALSE},
    {D3DRS_ZWRITEENABLE, FALSE},
    {D3DRS_ALPHABLENDENABLE, TRUE},
    {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
    {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
    {D3DRS_BLENDOP, D3DBLENDOP_ADD},
    {D3DRS_ALPHATESTENABLE, TRUE},
    {D3DRS_ALPHAREF, 0},
    {D3DRS_ALPHAFUNC, D3DCMP_GREATER},
    {D3DRS_CULLMODE, D3DCULL_NONE},
    {D3DRS_FILLMODE, D3DFILL_SOLID},
    {D3DRS_LIGHTING, FALSE},
    {D3DRS_FOGENABLE, FALSE},
    {D3DRS_SPECULARENABLE, FALSE},
    {D3DRS_STENCILENABLE, FALSE},
    {D3DRS_CLIPPLANEENABLE, 0},
    {D3DRS_VERTEXBLEND, D3DVBF_DISABLE},
};
// Stage 0 multiplies texture by vertex colour, for colour and alpha alike. Disabling stage 1 ends
// the chain there, so stages the caller had set up do not affect sprites.
constexpr StageStateValue kStageStates[] = {
    {0, D3DTSS_COLOROP, D3DTOP_MODULATE}, {0, D3DTSS_COLORARG1, D3DTA_TEXTURE},
    {0, D3DTSS_COLORARG2, D3DTA_DIFFUSE}, {0, D3DTSS_ALPHAOP, D3DTOP_MODULATE},
    {0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE}, {0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE},
    {0, D3DTSS_TEXCOORDINDEX, 0},         {0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE},
    {1, D3DTSS_COLOROP, D3DTOP_DISABLE},  {1, D3DTSS_ALPHAOP, D3DTOP_DISABLE},
};
// Clamping keeps linear filtering at a texture's border from blending in texels of the opposite
// edge.
constexpr SamplerStateValue kSamplerStates[] = {
    {D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP}, {D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP},
    {D3DSAMP_MAGFILTER, D3DTEXF_LINEAR},   {D3DSAMP_MINFILTER, D3DTEXF_LINEAR},
    {D3DSAMP_MIPFILTER, D3DTEXF_LINEAR},
};

class CD3DXSprite final : public ID3DXSprite
{
public:
    explicit CD3DXSprite(IDirect3DDevice9* device) : m_pDevice(device)
    {
        // The sprite holds its own device reference, given back in the destructor, so the device
        // outlives it.
        m_pDevice->AddRef();
        D3DXMatrixIdentity(&m_matTransform);
    }

    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override
    {
        ULONG left = --m_refs;
        if (left == 0) delete this;
        return left;
    }
    HRESULT GetDevice(IDirect3DDevice9** ppDevice) override
    {
        if (!ppDevice) return D3DERR_INVALIDCALL;
        // The caller gets a counted reference and must release it.
        m_pDevice->AddRef();
        *ppDevice = m_pDevice;
        return D3D_OK;
    }

    HRESULT GetTransform(D3DXMATRIX* pTransform) override
    {
        if (!pTransform) return D3DERR_INVALIDCALL;
        *pTransform = m_matTransform;
        return D3D_OK;
    }
    HRESULT SetTransform(const D3DXMATRIX* pTransform) override
    {
        if (!pTransform) return D3DERR_INVALIDCALL;
        m_matTransform = *pTransform;
        return D3D_OK;
    }

    HRESULT Begin(DWORD Flags) override;
    HRESULT End() override;
    // drawQuad submits each sprite at once, so there is nothing to send; only the Begin/End
    // pairing is checked.
    HRESULT Flush() override { return m_bBegun ? D3D_OK : D3DERR_INVALIDCALL; }

    HRESULT Draw(IDirect3DTexture9* pTexture, const RECT* pSrcRect, const D3DXVECTOR3* pCenter,
                 const D3DXVECTOR3* pPosition, D3DCOLOR Color) override;
    HRESULT Draw(IDirect3DTexture9* pTexture, const RECT* pSrcRect, const D3DXVECTOR2* pScaling,
                 const D3DXVECTOR2* pRotationCenter, float Rotation, const D3DXVECTOR2* pTranslation,
                 D3DCOLOR Color) override;

    // The class creates no vertex buffer or texture of its own, so there is nothing to free here
    // or to rebuild in OnResetDevice.
    HRESULT OnLostDevice() override { return D3D_OK; }
    HRESULT OnResetDevice() override { return D3D_OK; }

private:
    ~CD3DXSprite() { m_pDevice->Release(); }

    void saveState();
    void applyState();
    void restoreState();
    // Draws the source rectangle with its corners taken through `place` (local pixels to screen).
    HRESULT drawQuad(IDirect3DTexture9* texture, const RECT* srcRect, const D3DXMATRIX& place, float z,
                     D3DCOLOR color);

    IDirect3DDevice9* m_pDevice;
    std::atomic<ULONG> m_refs{1};
    D3DXMATRIX m_matTransform;
    bool m_bBegun = false;
    // Flags of the latest Begin, kept because End must know whether a state was saved.
    DWORD m_dwFlags = 0;

    // The caller's state, kept from Begin to End.
    std::vector<DWORD> m_savedRenderStates, m_savedStageStates, m_savedSamplerStates;
    // Holds a reference between saveState and restoreState, so the caller's texture survives until
    // it is bound again.
    IDirect3DBaseTexture9* m_pSavedTexture = nullptr;
    IDirect3DPixelShader9* m_pSavedPixelShader = nullptr;
    DWORD m_dwSavedFvf = 0;
};

// Pairs do not nest: a second Begin fails before it could overwrite the saved caller state with
// the sprite's own.
HRESULT CD3DXSprite::Begin(DWORD Flags)
{
    if (m_bBegun) return D3DERR_INVALIDCALL;
    m_bBegun = true;
    m_dwFlags = Flags;
    // Saving has to come before applyState, or End would restore the sprite's states instead of
    // the caller's.
    if (!(Flags & D3DXSPRITE_DONOTSAVESTATE)) saveState();
    if (!(Flags & D3DXSPRITE_DONOTMODIFY_RENDERSTATE)) applyState();
    return D3D_OK;
}

HRESULT CD3DXSprite::End()
{
    if (!m_bBegun) return D3DERR_INVALIDCALL;
    m_bBegun = false;
    if (!(m_dwFlags & D3DXSPRITE_DONOTSAVESTATE)) restoreState();
    return D3D_OK;
}

void CD3DXSprite::saveState()
{
    m_savedRenderStates.clear();
    // emplace_back returns a reference to the new element, and the device fills it before the next
    // one is added, so growth of the vector does no harm. Entry i always matches kRenderStates[i],
    // which restoreState relies on.
    for (const RenderStateValue& s : kRenderStates)
        m_pDevice->GetRenderState(s.state, &m_savedRenderStates.emplace_back(0));
    m_savedStageStates.clear();
    for (const StageStateValue& s : kStageStates)
        m_pDevice->GetTextureStageState(s.stage, s.type, &m_savedStageStates.emplace_back(0));
    m_savedSamplerStates.clear();
    for (const SamplerStateValue& s : kSamplerStates)
        m_pDevice->GetSamplerState(0, s.type, &m_savedSamplerStates.emplace_back(0));
    m_pDevice->GetTexture(0, &m_pSavedTexture);
    m_pDevice->GetPixelShader(&m_pSavedPixelShader);
    m_pDevice->GetFVF(&m_dwSavedFvf);
}

void CD3DXSprite::applyState()
{
    // Among these, the alpha test with reference 0 and GREATER drops fully transparent pixels
    // before blending.
    for (const RenderStateValue& s : kRenderStates) m_pDevice->SetRenderState(s.state, s.value);
    for (const StageStateValue& s : kStageStates) m_pDevice->SetTextureStageState(s.stage, s.type, s.value);
    for (const SamplerStateValue& s : kSamplerStates) m_pDevice->SetSamplerState(0, s.type, s.value);
    // With no pixel shader bound, the texture stage states above decide the pixel colour.
    m_pDevice->SetPixelShader(nullptr);
    m_pDevice->SetFVF(kSpriteFvf);
}

void CD3DXSprite::restoreState()
{
    for (size_t i = 0; i < m_savedRenderStates.size(); ++i)
        m_pDevice->SetRenderState(kRenderStates[i].state, m_savedRenderStates[i]);
    for (size_t i = 0; i < m_savedStageStates.size(); ++i)
        m_pDevice->SetTextureStageState(kStageStates[i].stage, kStageStates[i].type, m_savedStageStates[i]);
    for (size_t i = 0; i < m_savedSamplerStates.size(); ++i)
        m_pDevice->SetSamplerState(0, kSamplerStates[i].type, m_savedSamplerStates[i]);
    // Binding comes before the Release below, so the device has taken its own hold on the texture
    // by the time this one is dropped.
    m_pDevice->SetTexture(0, m_pSavedTexture);
    m_pDevice->SetPixelShader(m_pSavedPixelShader);
    m_pDevice->SetFVF(m_dwSavedFvf);
    if (m_pSavedTexture) m_pSavedTexture->Release();
    m_pSavedTexture = nullptr;
    m_pSavedPixelShader = nullptr;
}

// z is the depth of the local corners before the transform. All checks come before any device
// state is touched, so a rejected call leaves the device as it was.
HRESULT CD3DXSprite::drawQuad(IDirect3DTexture9* texture, const RECT* srcRect, const D3DXMATRIX& place,
                              float z, D3DCOLOR color)
{
    if (!texture) return D3DERR_INVALIDCALL;
    D3DSURFACE_DESC desc{};
    HRESULT hr = texture->GetLevelDesc(0, &desc);
    // A zero width or height is refused because the texture coordinates below divide by them.
    if (FAILED(hr) || desc.Width == 0 || desc.Height == 0) return FAILED(hr) ? hr : D3DERR_INVALIDCALL;
    RECT rect = srcRect ? *srcRect : RECT{0, 0, LONG(desc.Width), LONG(desc.Height)};
    float w = float(rect.right - rect.left), h = float(rect.bottom - rect.top);

    // D3DX matrices act on row vectors, so the left one applies first: the sprite is placed, then
    // moved by the transform set through SetTransform.
    D3DXMATRIX toScreen = place * m_matTransform;
    SpriteVertex quad[4];
    // Top left, top right, bottom left, bottom right: the order in which a triangle strip covers
    // the rectangle with two triangles.
    const float corners[4][2] = {{0, 0}, {w, 0}, {0, h}, {w, h}};
    for (int i = 0; i < 4; ++i)
    {
        D3DXVECTOR3 local(corners[i][0], corners[i][1], z), screen;
        D3DXVec3TransformCoord(&screen, &local, &toScreen);
        // With an identity transform, a whole 64x32 texture placed at (68, 34) spans x 67.5 to
        // 131.5 and y 33.5 to 65.5, with u and v from 0 to 1. An rhw of 1 marks the corners as
        // finished screen positions, so the device's own matrices do not move them.
        quad[i] = {screen.x - kPixelCentre,
                   screen.y - kPixelCentre,
                   screen.z,
                   1.0f,
                   color,
                   (float(rect.left) + corners[i][0]) / float(desc.Width),
                   (float(rect.top) + corners[i][1]) / float(desc.Height)};
    }

    // Remembered before Begin changes m_bBegun, so that End runs only for a pair opened here.
    bool implicitBegin = !m_bBegun;
    if (implicitBegin) Begin(D3DXSPRITE_ALPHABLEND);
    m_pDevice->SetTexture(0, texture);
    // Set for each quad because Begin may have skipped applyState, or the caller may have changed
    // the format since.
    m_pDevice->SetFVF(kSpriteFvf);
    // The device reads the vertices during the call, so an array on the stack is enough.
    hr = m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(SpriteVertex));
    if (implicitBegin) End();
    return hr;
}

HRESULT CD3DXSprite::Draw(IDirect3DTexture9* pTexture, const RECT* pSrcRect, const D3DXVECTOR3* pCenter,
                          const D3DXVECTOR3* pPosition, D3DCOLOR Color)
{
    // Position (100, 50) with centre (32, 16) puts the top-left corner at (68, 34). A null pointer
    // counts as zero.
    D3DXVECTOR3 offset(0, 0, 0);
    if (pPosition) offset += *pPosition;
    if (pCenter) offset -= *pCenter;
    D3DXMATRIX place;
    // The z translation stays 0 because offset.z already goes in as the corners' depth; setting it
    // here too would add it twice.
    D3DXMatrixTranslation(&place, offset.x, offset.y, 0);
    return drawQuad(pTexture, pSrcRect, place, offset.z, Color);
}

HRESULT CD3DXSprite::Draw(IDirect3DTexture9* pTexture, const RECT* pSrcRect, const D3DXVECTOR2* pScaling,
                          const D3DXVECTOR2* pRotationCenter, float Rotation, const D3DXVECTOR2* pTranslation,
                          D3DCOLOR Color)
{
    D3DXMATRIX place;
    // The null scaling centre makes the rectangle's top-left corner the fixed point. For a 64x32
    // sprite scaled by 2, a rotation centre of (64, 32) is therefore its middle.
    D3DXMatrixTransformation2D(&place, nullptr, 0, pScaling, pRotationCenter, Rotation, pTranslation);
    return drawQuad(pTexture, pSrcRect, place, 0, Color);
}

} // namespace

// The new sprite starts with a count of one, which belongs to the caller.
HRESULT D3DXCreateSprite(IDirect3DDevice9* pDevice, ID3DXSprite** ppSprite)
{
    if (!pDevice || !ppSprite) return D3DERR_INVALIDCALL;
    *ppSprite = new CD3DXSprite(pDevice);
    return D3D_OK;
}

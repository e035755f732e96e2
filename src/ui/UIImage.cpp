/*
 * Turns encoded picture bytes into a Direct3D texture and draws it through a sprite. SetImageData
 * stores only a pointer and a size; RestoreDeviceObjects decodes them, Render draws while both
 * texture and sprite are held, and InvalidateDeviceObjects lets both go but keeps the data, so a
 * later restore can rebuild the picture. CreateTexture fills the same texture member without any
 * data. The sprite is either borrowed from the application or created here, and m_bOwnSprite
 * records which, since only a created one may be released.
 */
#include "ui/UIImage.h"

#include "faces/UiServices.h"
#include "data/GameData.h"
#include "platform/D3DX9.h"

// An image deleted while its texture lives (its owner skipped the invalidate step) lets it go: the
// texture holds the device, which would otherwise never be freed.
CUIImage::~CUIImage()
{
    CUIImage::InvalidateDeviceObjects();
}

HRESULT CUIImage::SetImageData(const void* data, UINT size)
{
    m_pImageData = data;
    m_nImageSize = size;
    Move(0.0f, 0.0f);
    return S_OK;
}

HRESULT CUIImage::SetImageData(const CGameDataEntry* entry)
{
    return entry ? SetImageData(entry->GetData(), entry->GetSize()) : SetImageData(nullptr, 0);
}

HRESULT CUIImage::ClearImage()
{
    m_pImageData = nullptr;
    m_nImageSize = 0;
    Move(0.0f, 0.0f);
    return S_OK;
}

// RestoreDeviceObjects and CreateTexture both come through here, so an image with a sprite of its
// own changes to the shared one at the next such call after that exists.
void CUIImage::ChooseSprite()
{
    if (ID3DXSprite* shared = GetAppSprite())
    {
        ReleaseOwnSprite();
        m_pSprite = shared;
        return;
    }
    if (m_pSprite != nullptr) return;
    if (g_pD3DDevice && SUCCEEDED(D3DXCreateSprite(g_pD3DDevice, &m_pSprite)))
        m_bOwnSprite = true;
    else
        m_pSprite = nullptr;
}

void CUIImage::ReleaseOwnSprite()
{
    if (m_bOwnSprite && m_pSprite) m_pSprite->Release();
    // A borrowed sprite pointer is left in place here; InvalidateDeviceObjects clears it itself.
    if (m_bOwnSprite) m_pSprite = nullptr;
    m_bOwnSprite = false;
}

HRESULT CUIImage::RestoreDeviceObjects()
{
    // Without data nothing is touched, so a texture from CreateTexture, or from data since
    // cleared, survives this failure.
    if (m_pImageData == nullptr) return E_FAIL;
    ChooseSprite();
    // A restore over a live texture (an owner restoring twice) replaces it rather than leaking it.
    if (m_pTexture)
    {
        m_pTexture->Release();
        m_pTexture = nullptr;
    }
    D3DXIMAGE_INFO info{};
    if (g_pD3DDevice == nullptr ||
        FAILED(D3DXCreateTextureFromFileInMemoryEx(g_pD3DDevice, m_pImageData, m_nImageSize, D3DX_DEFAULT,
                                                   D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN,
                                                   D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_DEFAULT, 0,
                                                   &info, nullptr, &m_pTexture)))
    {
        m_pTexture = nullptr;
        ReleaseOwnSprite();
        return E_FAIL;
    }
    // D3DX may round the texture up to powers of two, so the size comes from the file's own info:
    // a 100 by 60 picture can sit in a 128 by 64 texture and still reports 100 by 60.
    m_nImgWidth = static_cast<int>(info.Width);
    m_nImgHeight = static_cast<int>(info.Height);
    return S_OK;
}

HRESULT CUIImage::CreateTexture(UINT width, UINT height)
{
    ChooseSprite();
    if (m_pTexture)
    {
        m_pTexture->Release();
        m_pTexture = nullptr;
    }
    if (g_pD3DDevice == nullptr || FAILED(D3DXCreateTexture(g_pD3DDevice, width, height, 1, 0, D3DFMT_A8R8G8B8,
                                                            D3DPOOL_MANAGED, &m_pTexture)))
    {
        m_pTexture = nullptr;
        ReleaseOwnSprite();
        return E_FAIL;
    }
    m_nImgWidth = static_cast<int>(width);
    m_nImgHeight = static_cast<int>(height);
    return S_OK;
}

HRESULT CUIImage::InvalidateDeviceObjects()
{
    if (m_pTexture)
    {
        m_pTexture->Release();
        m_pTexture = nullptr;
    }
    ReleaseOwnSprite();
    m_pSprite = nullptr;
    return S_OK;
}

HRESULT CUIImage::DeleteDeviceObjects()
{
    return S_OK;
}

void CUIImage::Render()
{
    if (m_pSprite == nullptr || m_pTexture == nullptr) return;
    const D3DXVECTOR2 scale(m_fScaleX, m_fScaleY);
    const D3DXVECTOR2 centre(m_fCentreX, m_fCentreY);
    const D3DXVECTOR2 position(m_fX, m_fY);
    m_pSprite->Draw(m_pTexture, m_pSrcRect.get(), &scale, &centre, m_fRotation, &position, m_dwColor);
}

void CUIImage::Move(float x, float y)
{
    m_fX = x;
    m_fY = y;
}

void DrawImageAt(CUIImage* image, float x, float y)
{
    if (!image) return;
    // The move lasts: a later plain Render draws at the same place.
    image->Move(x, y);
    image->Render();
}

void CUIImage::Rotate(float centreX, float centreY, float angle)
{
    m_fCentreX = centreX;
    m_fCentreY = centreY;
    m_fRotation = angle;
}

void CUIImage::SetScale(float scaleX, float scaleY)
{
    m_fScaleX = scaleX;
    m_fScaleY = scaleY;
}

void CUIImage::SetRect(int left, int top, int right, int bottom)
{
    m_pSrcRect = std::make_unique<RECT>(RECT{left, top, right, bottom});
}

/*
 * Keeps a file path from SetImageData and turns it into a texture in RestoreDeviceObjects, which
 * also fills the description that IsGuildMarkImage judges, so the path has to be set before the
 * restore and the restore has to succeed before the check means anything.
 */
#include "windows/social/ImageFileCheckImage.h"

#include "faces/UiServices.h"
#include "platform/D3DX9.h"

#include <algorithm>
#include <cstring>

CImageFileCheckImage::CImageFileCheckImage() = default;

// The base releases the texture; the path and description need nothing.
CImageFileCheckImage::~CImageFileCheckImage() = default;

HRESULT CImageFileCheckImage::SetImageData(const void* path, UINT size)
{
    std::memset(m_szPath, 0, sizeof(m_szPath));
    // strnlen keeps the read within size, so the path may come unterminated; a 300-character path
    // is cut to 259, and a byte left zero by the memset ends it.
    if (path) std::memcpy(m_szPath, path, std::min<size_t>(strnlen(static_cast<const char*>(path), size), PATH_SIZE - 1));
    // The base keeps the path as its data, so that the image counts as holding a picture.
    return CUIImage::SetImageData(m_szPath, static_cast<UINT>(std::strlen(m_szPath)));
}

HRESULT CImageFileCheckImage::RestoreDeviceObjects()
{
    ChooseSprite();
    if (m_pTexture)
    {
        // A repeated restore would leak the earlier texture if the pointer were simply
        // overwritten.
        m_pTexture->Release();
        m_pTexture = nullptr;
    }
    // With no device or an empty path the description stays zero, so IsGuildMarkImage answers
    // false instead of judging the previous file.
    m_ImageInfo = {};
    if (g_pD3DDevice == nullptr || m_szPath[0] == '\0' ||
        FAILED(D3DXCreateTextureFromFileExA(g_pD3DDevice, m_szPath, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                            D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                            &m_ImageInfo, nullptr, &m_pTexture)))
    {
        m_pTexture = nullptr;
        ReleaseOwnSprite();
        return E_FAIL;
    }
    m_nImgWidth = static_cast<int>(m_ImageInfo.Width);
    m_nImgHeight = static_cast<int>(m_ImageInfo.Height);
    return S_OK;
}

bool CImageFileCheckImage::IsGuildMarkImage() const
{
    const D3DFORMAT format = m_ImageInfo.Format;
    return m_ImageInfo.Width == 24 && m_ImageInfo.Height == 12 &&
           (format == D3DFMT_R8G8B8 || format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8) &&
           m_ImageInfo.ImageFileFormat == D3DXIFF_BMP;
}

/*
 * Turns picture bytes into Direct3D 9 textures and writes surface pixels back out as BMP files.
 * The short entry points fill in defaults and the file variants load the bytes, so picture loading
 * ends in D3DXCreateTextureFromFileInMemoryEx, which decodes, builds the wanted levels, creates
 * the texture and copies each level in. Creation calls clear the caller's pointer before the real
 * work, so a failure after that leaves it null. Saving runs the other way: lock the surface,
 * convert its rows to 32-bit ARGB, unlock, encode, write.
 */
#include "platform/D3DXTexture.h"

#include "platform/ContentPath.h"
#include "platform/DebugOut.h"
#include "platform/Image.h"
#include "platform/TextureImage.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace
{

// Zero counts as a default too, so a caller may pass 0 or either D3DX_DEFAULT constant.
// D3DX_FROM_FILE is not covered and has to be tested separately.
bool isDefault(UINT value)
{
    return value == 0 || value == D3DX_DEFAULT || value == D3DX_DEFAULT_NONPOW2;
}

D3DXIMAGE_INFO toD3DXInfo(const orv::ImageInfo& info)
{
    // The values follow the field order of D3DXIMAGE_INFO; depth is 1 because these are flat
    // textures. The cast of fileFormat holds only while its numbering agrees with the D3DXIFF
    // constants.
    return {info.width,
            info.height,
            1,
            info.mipLevels,
            info.format,
            D3DRTYPE_TEXTURE,
            static_cast<D3DXIMAGE_FILEFORMAT>(info.fileFormat)};
}

std::string resolveFileName(const char* name)
{
    // A leading slash marks a path to use as it stands; every other name, even an empty one, goes
    // through the content folder lookup.
    return name[0] == '/' ? std::string(name) : orv::ResolveContentPath(name);
}

bool readWholeFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    // Reaching the end of the file does not set the bad bit, so only a real read error fails here.
    // An empty file succeeds with no bytes.
    return !file.bad();
}

// Copies tightly packed rows into a locked level whose rows are `pitch` bytes apart.
HRESULT fillLevel(IDirect3DTexture9* texture, UINT level, const std::vector<uint8_t>& bytes, D3DFORMAT format,
                  UINT width, UINT height)
{
    D3DLOCKED_RECT locked{};
    HRESULT hr = texture->LockRect(level, &locked, nullptr, 0);
    if (FAILED(hr)) return hr;
    size_t rowBytes = orv::ImageRowBytes(format, width);
    // Compressed formats store 4x4 blocks, so one copied row covers four pixel rows, rounded up:
    // height 10 gives 3 rows, and heights 1 to 4 give one.
    UINT rows = orv::IsCompressedFormat(format) ? (height + 3) / 4 : height;
    // Rows are copied one at a time because the pitch of the locked level may be larger than
    // rowBytes. The caller must supply at least rows * rowBytes bytes.
    for (UINT y = 0; y < rows; ++y)
        std::memcpy(static_cast<uint8_t*>(locked.pBits) + size_t(y) * locked.Pitch, &bytes[y * rowBytes],
                    rowBytes);
    return texture->UnlockRect(level);
}

} // namespace

HRESULT D3DXGetImageInfoFromFileInMemory(const void* pSrcData, UINT SrcDataSize, D3DXIMAGE_INFO* pSrcInfo)
{
    if (!pSrcData || !pSrcInfo) return D3DERR_INVALIDCALL;
    orv::ImageInfo info;
    // On unreadable data the function returns before the assignment, so pSrcInfo keeps what it
    // held.
    if (!orv::ReadImageInfo({static_cast<const uint8_t*>(pSrcData), SrcDataSize}, info))
        return D3DXERR_INVALIDDATA;
    *pSrcInfo = toD3DXInfo(info);
    return D3D_OK;
}

HRESULT D3DXCreateTexture(IDirect3DDevice9* pDevice, UINT Width, UINT Height, UINT MipLevels, DWORD Usage,
                          D3DFORMAT Format, D3DPOOL Pool, IDirect3DTexture9** ppTexture)
{
    if (!ppTexture) return D3DERR_INVALIDCALL;
    *ppTexture = nullptr;
    if (!pDevice) return D3DERR_INVALIDCALL;
    constexpr UINT kDefaultSize = 256;
    // A default size has no picture to fall back on here, so each default side becomes 256 on its
    // own: a width of 0 with height 64 gives 256x64.
    UINT width = isDefault(Width) ? kDefaultSize : Width;
    UINT height = isDefault(Height) ? kDefaultSize : Height;
    // Direct3D 9 reads a level count of 0 as the full mip chain, so D3DX_DEFAULT is mapped to it
    // and an explicit 0 needs no handling.
    UINT levels = MipLevels == D3DX_DEFAULT ? 0 : MipLevels;
    return pDevice->CreateTexture(width, height, levels, Usage,
                                  Format == D3DFMT_UNKNOWN ? D3DFMT_A8R8G8B8 : Format, Pool, ppTexture,
                                  nullptr);
}

HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* pDevice, const void* pSrcData, UINT SrcDataSize,
                                            UINT Width, UINT Height, UINT MipLevels, DWORD Usage,
                                            D3DFORMAT Format, D3DPOOL Pool, DWORD Filter, DWORD /*MipFilter*/,
                                            D3DCOLOR ColorKey, D3DXIMAGE_INFO* pSrcInfo,
                                            PALETTEENTRY* /*pPalette*/, IDirect3DTexture9** ppTexture)
{
    if (!ppTexture) return D3DERR_INVALIDCALL;
    *ppTexture = nullptr;
    if (!pDevice || !pSrcData) return D3DERR_INVALIDCALL;
    orv::Image picture;
    if (!orv::DecodeImage({static_cast<const uint8_t*>(pSrcData), SrcDataSize}, picture))
        return D3DXERR_INVALIDDATA;

    orv::TextureImageRequest request;
    // In the request 0 stands for the picture's own size, so the default constants and
    // D3DX_FROM_FILE all collapse to it.
    request.width = isDefault(Width) || Width == D3DX_FROM_FILE ? 0 : Width;
    request.height = isDefault(Height) || Height == D3DX_FROM_FILE ? 0 : Height;
    // D3DX_FROM_FILE keeps the number of levels stored in the picture, while the default values
    // become 0 for the full chain. Other counts pass unchanged.
    request.mipLevels = MipLevels == D3DX_FROM_FILE ? picture.info.mipLevels
                        : isDefault(MipLevels)      ? 0
                                                    : MipLevels;
    request.format = Format == D3DFORMAT(D3DX_FROM_FILE) ? picture.info.format : Format;
    request.colorKey = ColorKey;
    // Only the low byte names the filter kind. D3DX_DEFAULT leaves 0xFF there and so allows
    // scaling; D3DX_FILTER_NONE with the dither bit is 0x80001, whose low byte is 1, and turns it
    // off.
    request.scale = (Filter & 0xFF) != D3DX_FILTER_NONE;
    orv::Image levels;
    if (!orv::BuildTextureImage(picture, request, levels)) return D3DXERR_INVALIDDATA;

    // The texture takes size, level count and format from the built image rather than from the
    // arguments, so that it matches the bytes copied into it.
    const orv::ImageInfo& info = levels.info;
    // A local pointer holds the texture until every level is filled, so the caller never receives
    // a half-filled one.
    IDirect3DTexture9* texture = nullptr;
    HRESULT hr = pDevice->CreateTexture(info.width, info.height, info.mipLevels, Usage, info.format, Pool,
                                        &texture, nullptr);
    if (FAILED(hr)) return hr;
    // The smaller count bounds the loop: neither a level the texture lacks nor one beyond the
    // image's stated count is touched.
    UINT created = std::min<UINT>(texture->GetLevelCount(), info.mipLevels);
    // Each level halves both sides but never drops below 1: a 64x16 image at level 5 is 2x1, since
    // 16 >> 5 would be 0. The first failing level ends the loop.
    for (UINT level = 0; level < created && SUCCEEDED(hr); ++level)
        hr = fillLevel(texture, level, levels.levels[level], info.format, std::max(1u, info.width >> level),
                       std::max(1u, info.height >> level));
    if (FAILED(hr))
    {
        texture->Release();
        return hr;
    }
    // This describes the decoded picture before any scaling or format change, and is written only
    // when the whole call succeeds.
    if (pSrcInfo) *pSrcInfo = toD3DXInfo(picture.info);
    *ppTexture = texture;
    return D3D_OK;
}

HRESULT D3DXCreateTextureFromFileInMemory(IDirect3DDevice9* pDevice, const void* pSrcData, UINT SrcDataSize,
                                          IDirect3DTexture9** ppTexture)
{
    // With these defaults the picture keeps its own size, gets the full mip chain and may be
    // scaled, since D3DX_DEFAULT as a filter is not D3DX_FILTER_NONE.
    return D3DXCreateTextureFromFileInMemoryEx(pDevice, pSrcData, SrcDataSize, D3DX_DEFAULT, D3DX_DEFAULT,
                                               D3DX_DEFAULT, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                               D3DX_DEFAULT, 0, nullptr, nullptr, ppTexture);
}

HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice9* pDevice, const char* pSrcFile, UINT Width, UINT Height,
                                     UINT MipLevels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                                     DWORD Filter, DWORD MipFilter, D3DCOLOR ColorKey,
                                     D3DXIMAGE_INFO* pSrcInfo, PALETTEENTRY* pPalette,
                                     IDirect3DTexture9** ppTexture)
{
    if (!ppTexture) return D3DERR_INVALIDCALL;
    *ppTexture = nullptr;
    if (!pDevice || !pSrcFile) return D3DERR_INVALIDCALL;
    std::vector<uint8_t> bytes;
    // A file that cannot be read reports the same error as one that cannot be decoded. The bytes
    // are needed only during the call below and are freed on return.
    if (!readWholeFile(resolveFileName(pSrcFile), bytes)) return D3DXERR_INVALIDDATA;
    return D3DXCreateTextureFromFileInMemoryEx(pDevice, bytes.data(), static_cast<UINT>(bytes.size()), Width,
                                               Height, MipLevels, Usage, Format, Pool, Filter, MipFilter,
                                               ColorKey, pSrcInfo, pPalette, ppTexture);
}

HRESULT D3DXCreateTextureFromFileA(IDirect3DDevice9* pDevice, const char* pSrcFile,
                                   IDirect3DTexture9** ppTexture)
{
    // These are the same defaults as in D3DXCreateTextureFromFileInMemory, so a file and its bytes
    // in memory lead to the same texture; keep the two in step.
    return D3DXCreateTextureFromFileExA(pDevice, pSrcFile, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                        D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                        nullptr, nullptr, ppTexture);
}

HRESULT D3DXSaveSurfaceToFileA(const char* pDestFile, D3DXIMAGE_FILEFORMAT DestFormat,
                               IDirect3DSurface9* pSrcSurface, const PALETTEENTRY* /*pSrcPalette*/,
                               const RECT* pSrcRect)
{
    if (!pDestFile || !pSrcSurface || DestFormat != D3DXIFF_BMP) return D3DERR_INVALIDCALL;
    D3DSURFACE_DESC desc{};
    HRESULT hr = pSrcSurface->GetDesc(&desc);
    if (FAILED(hr)) return hr;
    RECT rect = pSrcRect ? *pSrcRect : RECT{0, 0, LONG(desc.Width), LONG(desc.Height)};
    // The rectangle must lie inside the surface and hold at least one pixel. The unsigned width
    // and height below and the indexing into argb rely on this.
    if (rect.left < 0 || rect.top < 0 || rect.right > LONG(desc.Width) || rect.bottom > LONG(desc.Height) ||
        rect.left >= rect.right || rect.top >= rect.bottom)
        return D3DERR_INVALIDCALL;
    UINT width = UINT(rect.right - rect.left), height = UINT(rect.bottom - rect.top);
    // The size serves only as a test: 0 means the format has no plain pixels to convert, and it is
    // refused before anything is locked.
    size_t bpp = orv::FormatBytesPerPixel(desc.Format);
    if (bpp == 0) return D3DERR_INVALIDCALL;

    D3DLOCKED_RECT locked{};
    // Locking with the rectangle makes pBits point at its top left pixel, so the loop counts rows
    // from 0 without adding rect.top or rect.left.
    hr = pSrcSurface->LockRect(&locked, &rect, D3DLOCK_READONLY);
    if (FAILED(hr)) return hr;
    std::vector<uint32_t> argb(size_t(width) * height);
    // A failed conversion ends the loop through this flag rather than by returning, so the surface
    // is still unlocked.
    bool converted = true;
    for (UINT y = 0; y < height && converted; ++y)
        converted = orv::PixelsToArgb(static_cast<const uint8_t*>(locked.pBits) + size_t(y) * locked.Pitch,
                                      desc.Format, width, &argb[size_t(y) * width]);
    pSrcSurface->UnlockRect();
    if (!converted) return D3DERR_INVALIDCALL;

    // Only these three formats count as having alpha and give a 32-bit file; any other convertible
    // format is written with 24 bits.
    bool alpha =
        desc.Format == D3DFMT_A8R8G8B8 || desc.Format == D3DFMT_A1R5G5B5 || desc.Format == D3DFMT_A4R4G4B4;
    std::vector<uint8_t> file = orv::EncodeBmp(reinterpret_cast<const uint8_t*>(argb.data()), width, height,
                                               size_t(width) * 4, alpha ? 32 : 24);
    // Opening truncates an existing file, so it comes after all checks and the encoding: a refused
    // call leaves the old file as it was.
    std::ofstream out(resolveFileName(pDestFile), std::ios::binary | std::ios::trunc);
    if (!out || !out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size())))
    {
        DbgOut("D3DXSaveSurfaceToFile: cannot write %s", pDestFile);
        return E_FAIL;
    }
    return D3D_OK;
}

#pragma once
// A picture whose texture comes from a file on disk instead of an archive entry, keeping the
// file's description so that its owner can check what the file holds (the guild page checks a
// guild-mark file with it).

#include "platform/D3DXTexture.h"
#include "ui/UIImage.h"

class CImageFileCheckImage : public CUIImage
{
public:
    static constexpr int PATH_SIZE = 260;

    CImageFileCheckImage();
    ~CImageFileCheckImage() override;

    // Takes a file path (at most `size` bytes of it) in place of picture bytes.
    HRESULT SetImageData(const void* path, UINT size) override;
    // Makes the texture from the file: S_OK, or E_FAIL when the file is not readable as a picture
    // (a sprite of its own is then released).
    HRESULT RestoreDeviceObjects() override;

    const char* GetPath() const { return m_szPath; }
    // Valid after a successful restore.
    const D3DXIMAGE_INFO& GetImageInfo() const { return m_ImageInfo; }
    // The description is that of a guild mark: 24 x 12, 24-bit or 32-bit RGB, a BMP file.
    bool IsGuildMarkImage() const;

private:
    char m_szPath[PATH_SIZE] = {};
    D3DXIMAGE_INFO m_ImageInfo{};
};

#pragma once
// Numbered pictures loaded from an archive of their own on first use ("0007" for picture 7) and
// kept until the device objects are deleted: character icons, faces, map names.

#include "core/SceneNode.h"
#include "ui/UIWindow.h"

#include <map>
#include <memory>

class CGameData;
class CUIImage;

// What both caches hold; the caches differ only in the base their owners keep them as.
class CNumberedImages
{
public:
    CNumberedImages();
    ~CNumberedImages();

    // Opens the archive of the texture folder; a previous one and its pictures go. Returns 0.
    int Load(const char* archiveName);
    // The picture of that number, loaded and restored on a miss; null when the archive has none.
    CUIImage* Get(int number);
    void Restore();
    void Invalidate();
    void Delete();
    size_t GetCount() const { return m_Images.size(); }

private:
    std::unique_ptr<CGameData> m_pArchive;
    std::map<int, std::unique_ptr<CUIImage>> m_Images;
    int m_bRestored = 0;
};

class CUIImageCache : public CSceneNode
{
public:
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void Render() override {}
    virtual int LoadImages(const char* archiveName) { return m_Images.Load(archiveName); }
    CUIImage* GetImage(int number) { return m_Images.Get(number); }
    size_t GetImageCount() const { return m_Images.GetCount(); }

private:
    CNumberedImages m_Images;
};

class CUIMapNameCache : public CUIWindow
{
public:
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void Render() override {}
    void Tick() override {}
    virtual int LoadImages(const char* archiveName) { return m_Images.Load(archiveName); }
    CUIImage* GetImage(int number) { return m_Images.Get(number); }
    size_t GetImageCount() const { return m_Images.GetCount(); }

private:
    CNumberedImages m_Images;
};

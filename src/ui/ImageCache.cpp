/*
 * Loads pictures by number from an archive and keeps them in a map, so later requests for a number
 * get the same image. CNumberedImages does the work; the two cache classes pass the device steps
 * of their base class on to it. Load must come before Get, and deleting the device objects closes
 * the archive as well, so Get finds nothing until the next Load.
 */
#include "ui/ImageCache.h"

#include "data/ResourcePaths.h"
#include "data/GameData.h"
#include "data/ResourceStrings.h"
#include "ui/UIImage.h"

#include <cstdio>
#include <string>

CNumberedImages::CNumberedImages() = default;

CNumberedImages::~CNumberedImages()
{
    Delete();
}

int CNumberedImages::Load(const char* archiveName)
{
    Delete();
    std::string path;
    GetResourcePath(path, IDS_FOLDER_TEX, archiveName ? archiveName : "");
    m_pArchive = std::make_unique<CGameData>();
    m_pArchive->SetFile(path.c_str(), 0, nullptr, 0, 1);
    return 0;
}

CUIImage* CNumberedImages::Get(int number)
{
    if (const auto found = m_Images.find(number); found != m_Images.end()) return found->second.get();
    if (!m_pArchive) return nullptr;
    char name[16];
    // Pads to at least four digits; longer numbers keep all of theirs, so 12345 gives "12345". The
    // buffer holds any 32-bit int with its sign.
    std::snprintf(name, sizeof(name), "%04d", number);
    const CGameDataEntry* entry = m_pArchive->Find(name);
    if (!entry) return nullptr;
    auto image = std::make_unique<CUIImage>();
    image->SetImageData(entry);
    // Restored at once, so a picture first asked for between two Restore calls can be drawn.
    image->RestoreDeviceObjects();
    return m_Images.emplace(number, std::move(image)).first->second.get();
}

void CNumberedImages::Restore()
{
    // The flag makes repeated calls harmless: only the first Restore after an Invalidate goes
    // through the pictures.
    if (m_bRestored) return;
    for (auto& [number, image] : m_Images) image->RestoreDeviceObjects();
    m_bRestored = 1;
}

void CNumberedImages::Invalidate()
{
    if (!m_bRestored) return;
    for (auto& [number, image] : m_Images) image->InvalidateDeviceObjects();
    m_bRestored = 0;
}

void CNumberedImages::Delete()
{
    // The pictures' textures go with them; the images hold the archive's bytes, so the archive
    // goes last.
    for (auto& [number, image] : m_Images) image->InvalidateDeviceObjects();
    m_Images.clear();
    m_pArchive.reset();
}

HRESULT CUIImageCache::RestoreDeviceObjects()
{
    m_Images.Restore();
    return S_OK;
}

HRESULT CUIImageCache::InvalidateDeviceObjects()
{
    m_Images.Invalidate();
    return S_OK;
}

HRESULT CUIImageCache::DeleteDeviceObjects()
{
    m_Images.Delete();
    return S_OK;
}

HRESULT CUIMapNameCache::RestoreDeviceObjects()
{
    m_Images.Restore();
    return S_OK;
}

HRESULT CUIMapNameCache::InvalidateDeviceObjects()
{
    m_Images.Invalidate();
    return S_OK;
}

HRESULT CUIMapNameCache::DeleteDeviceObjects()
{
    m_Images.Delete();
    return S_OK;
}

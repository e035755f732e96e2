#include "windows/WindowPictures.h"

#include "ui/ImageSources.h"
#include "ui/UIImage.h"
#include "ui/UIWindow.h"

CWindowPictures::CWindowPictures() = default;

CWindowPictures::~CWindowPictures() = default;

CUIImage* CWindowPictures::Add(const CUIWindow& window, const char* name)
{
    return m_Images.emplace_back(MakeImage(window.FindImage(name))).get();
}

void CWindowPictures::Restore()
{
    for (auto& image : m_Images)
        if (image) image->RestoreDeviceObjects();
}

void CWindowPictures::Invalidate()
{
    for (auto& image : m_Images)
        if (image) image->InvalidateDeviceObjects();
}

void CWindowPictures::Clear()
{
    m_Images.clear();
}

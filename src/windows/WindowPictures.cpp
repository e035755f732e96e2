/*
 * Keeps a window's images in one list and remembers, for each, the address of the pointer the
 * window draws with, so that Clear can null those pointers before the images are destroyed.
 */
#include "windows/WindowPictures.h"

#include "ui/ImageSources.h"
#include "ui/UIImage.h"
#include "ui/UIWindow.h"

CWindowPictures::CWindowPictures() = default;

CWindowPictures::~CWindowPictures() = default;

void CWindowPictures::Add(const CUIWindow& window, CUIImage*& slot, const char* name)
{
    // The slot points at the image itself, not at the list item, so it stays valid when the vector
    // grows.
    slot = m_Pictures.emplace_back(PICTURE{MakeImage(window.FindImage(name)), &slot}).image.get();
}

void CWindowPictures::Restore()
{
    for (PICTURE& picture : m_Pictures)
        if (picture.image) picture.image->RestoreDeviceObjects();
}

void CWindowPictures::Invalidate()
{
    for (PICTURE& picture : m_Pictures)
        if (picture.image) picture.image->InvalidateDeviceObjects();
}

void CWindowPictures::Clear()
{
    for (PICTURE& picture : m_Pictures) *picture.slot = nullptr;
    m_Pictures.clear();
}

/*
 * Keeps at most one image per service number, built from picture bytes that the rank manager
 * holds. Requests, creation and restoring all go through Made, which compares versions and drops
 * an image whose bytes were replaced before it is used again. Ready records whether an image is
 * restored: invalidating clears it but keeps the image, and the next request or restore brings it
 * back.
 */
#include "ui/ServiceImages.h"

#include "core/GlobalClaim.h"
#include "data/WorldRankManager.h"
#include "ui/UIImage.h"

#include <span>
#include <vector>

namespace
{
constexpr int kEmblemWidth = 48, kEmblemHeight = 28;
} // namespace

CServiceImages* g_pServiceImages = nullptr;

CServiceImages::CServiceImages(const CWorldRankManager& ranks) : m_Ranks(ranks)
{
    ClaimGlobal(g_pServiceImages, this, "g_pServiceImages");
}

CServiceImages::~CServiceImages()
{
    DeleteServiceImages();
    ReleaseGlobal(g_pServiceImages, this);
}

CServiceImages::IMAGE* CServiceImages::Made(uint32_t serviceNumber)
{
    const std::span<const uint8_t> picture = m_Ranks.GetServiceImageData(serviceNumber);
    const uint32_t version = m_Ranks.GetServiceImageVersion(serviceNumber);
    auto found = m_Images.find(serviceNumber);
    if (found != m_Images.end() && (picture.empty() || found->second.Version != version))
    {
        // The bytes the image pointed at are gone.
        found->second.Image->InvalidateDeviceObjects();
        m_Images.erase(found);
        found = m_Images.end();
    }
    if (picture.empty()) return nullptr;
    if (found != m_Images.end()) return &found->second;
    // Adding or erasing other map entries does not move this one, so the returned pointer holds
    // until this service's own entry is erased.
    IMAGE& made = m_Images[serviceNumber];
    made.Image = std::make_unique<CUIImage>();
    made.Image->SetImageData(picture.data(), static_cast<UINT>(picture.size()));
    made.Version = version;
    return &made;
}

void CServiceImages::Restore(IMAGE& image)
{
    image.Image->RestoreDeviceObjects();
    image.Image->SetRect(0, 0, kEmblemWidth, kEmblemHeight);
    image.Ready = true;
}

// Ask for the image at each use instead of keeping the pointer: a later call destroys the image
// once its emblem has changed.
CUIImage* CServiceImages::GetServiceImage(uint32_t serviceNumber)
{
    IMAGE* image = Made(serviceNumber);
    if (!image) return nullptr;
    if (!image->Ready) Restore(*image);
    return image->Image.get();
}

void CServiceImages::CreateServiceImages()
{
    for (uint32_t service : m_Ranks.GetCompleteServiceImages()) Made(service);
}

void CServiceImages::RestoreServiceImages()
{
    // The numbers are copied first because Made can erase an entry, which would invalidate the
    // iterator of a loop over the map itself.
    std::vector<uint32_t> services;
    for (const auto& [service, image] : m_Images) services.push_back(service);
    // An image whose emblem was sent again since is made anew from the new bytes.
    for (uint32_t service : services)
        if (IMAGE* image = Made(service); image && !image->Ready) Restore(*image);
}

void CServiceImages::InvalidateServiceImages()
{
    for (auto& [service, image] : m_Images)
        if (image.Ready)
        {
            image.Image->InvalidateDeviceObjects();
            image.Ready = false;
        }
}

void CServiceImages::DeleteServiceImages()
{
    for (auto& [service, image] : m_Images) image.Image->InvalidateDeviceObjects();
    m_Images.clear();
}

CUIImage* GetServiceImage(uint32_t serviceNumber)
{
    return g_pServiceImages ? g_pServiceImages->GetServiceImage(serviceNumber) : nullptr;
}

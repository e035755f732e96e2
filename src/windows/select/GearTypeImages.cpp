/*
 * Shows one of four gear pictures, chosen by the carousel index, and fades it in from transparent
 * to opaque. Restart sets the remaining time to the full duration, Tick runs it down, and Render
 * turns the ratio of the two into an alpha value. One timer serves all four pictures, so changing
 * the index alone does not start a new fade.
 */
#include "windows/select/GearTypeImages.h"

#include "faces/UiServices.h"
#include "ui/ImageSources.h"
#include "ui/UIImage.h"

#include <cmath>

namespace
{
// Must keep the order of the IMAGE enum, whose values index m_pImages.
constexpr const char* kGearTypeImageNames[] = {"B", "I", "M", "A"};
constexpr float kRestartSeconds = 2.0707965f;
} // namespace

CGearTypeImages::~CGearTypeImages()
{
    CGearTypeImages::DeleteDeviceObjects();
}

HRESULT CGearTypeImages::InitDeviceObjects()
{
    for (int i = 0; i < IMAGE_COUNT; ++i) m_pImages[i] = MakeImage(FindImage(kGearTypeImageNames[i]));
    return S_OK;
}

HRESULT CGearTypeImages::RestoreDeviceObjects()
{
    if (m_bRestored) return S_OK;
    const uint32_t width = GetAppBackBufferWidth();
    // Both coordinates derive from the width: at 1024 the picture lies at 512 - 200 = 312 across
    // and 1024 / 8 = 128 down.
    const float y = static_cast<float>(width) * 0.00125f * 100.0f;
    for (auto& image : m_pImages)
    {
        if (!image) continue;
        image->RestoreDeviceObjects();
        image->Move(static_cast<float>(static_cast<int>(width / 2) - 200), y);
    }
    m_bRestored = 1;
    return S_OK;
}

HRESULT CGearTypeImages::InvalidateDeviceObjects()
{
    if (!m_bRestored) return S_OK;
    for (auto& image : m_pImages)
        if (image) image->InvalidateDeviceObjects();
    m_bRestored = 0;
    return S_OK;
}

HRESULT CGearTypeImages::DeleteDeviceObjects()
{
    CGearTypeImages::InvalidateDeviceObjects();
    for (auto& image : m_pImages) image.reset();
    return S_OK;
}

void CGearTypeImages::Tick(float elapsed)
{
    // Stops once the time is below zero. The small overshoot is harmless because GetColour treats
    // zero and less as fully opaque.
    if (m_fRemaining >= 0.0f) m_fRemaining -= elapsed;
}

void CGearTypeImages::Restart()
{
    m_fRemaining = m_fDuration = kRestartSeconds;
}

// White with an alpha that rises as the time runs out: 0 right after Restart, 127 at half time
// (127.5 truncated), 255 at the end.
D3DCOLOR CGearTypeImages::GetColour() const
{
    if (m_fRemaining <= 0.0f) return 0xFFFFFFFF;
    const auto alpha = static_cast<D3DCOLOR>(std::trunc((1.0f - m_fRemaining / m_fDuration) * 255.0f));
    return (alpha << 24) | 0xFFFFFF;
}

void CGearTypeImages::Render(int carouselIndex)
{
    // The carousel's gear bit 1 << (4 x index) names B, M, A and I in turn.
    static constexpr int kImageOfSlot[] = {IMAGE_B, IMAGE_M, IMAGE_A, IMAGE_I};
    // The index follows the carousel's order, not that of the pictures: 1 means M, which is stored
    // third. The check keeps the table access in range.
    if (carouselIndex < 0 || carouselIndex > 3) return;
    CUIImage* image = m_pImages[kImageOfSlot[carouselIndex]].get();
    if (!image) return;
    image->SetColor(GetColour());
    image->Render();
}

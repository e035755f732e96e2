#pragma once
// The large picture of the gear type that the creation carousel faces, fading in each time the
// carousel turns.

#include "platform/D3DTypes.h"
#include "ui/UIWindow.h"

#include <memory>

class CUIImage;

class CGearTypeImages : public CUIWindow
{
public:
    CGearTypeImages() = default;
    ~CGearTypeImages() override;

    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void Tick(float elapsed);
    // The picture of the carousel's slot: 0 B, 1 M, 2 A, 3 I; another index draws nothing.
    void Render(int carouselIndex);
    using CUIWindow::Render;
    using CUIWindow::Tick;
    // Fades the picture in again from transparent.
    void Restart();
    // The colour the picture is drawn with now.
    D3DCOLOR GetColour() const;

private:
    enum IMAGE
    {
        IMAGE_B,
        IMAGE_I,
        IMAGE_M,
        IMAGE_A,
        IMAGE_COUNT,
    };
    int m_bRestored = 0;
    std::unique_ptr<CUIImage> m_pImages[IMAGE_COUNT];
    float m_fRemaining = 1.0f;
    float m_fDuration = 1.0f;
};

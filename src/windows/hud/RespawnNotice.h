#pragma once
// The respawn-point notice: a picture in the upper middle of the screen for three seconds when a
// respawn point of the war was completed (1) or destroyed (2); it fades in for half a second,
// holds, and fades out for the last half second.

#include "faces/HudWindows.h"
#include "ui/WindowPictures.h"
#include "windows/FacedWindow.h"

class CUIImage;

class CRespawnNotice : public CFacedWindow<IRespawnNotice>
{
public:
    CRespawnNotice();
    ~CRespawnNotice() override;

    // The pictures are restored and invalidated as the window's child.
    HRESULT InitDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void Render() override;
    void Tick() override;

    void Show(int image) override;

    // The picture's alpha at this moment (0..255); -1 while idle.
    int CurrentAlpha() const;
    float GetDisplayTime() const { return m_fDisplayTime; }
    void Advance(float dt);

private:
    // Show's pictures by their number, 1 and 2.
    CUIImage* m_pPictures[3] = {};
    CWindowPictures& m_Pictures;
    CUIImage* m_pCurrent = nullptr;
    float m_fDisplayTime = 0.0f;
};

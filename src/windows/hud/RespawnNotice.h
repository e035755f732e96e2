#pragma once
// The respawn-point notice: a picture in the upper middle of the screen for three seconds when a
// respawn point of the war was completed (1) or destroyed (2); it fades in for half a second,
// holds, and fades out for the last half second.

#include "faces/HudWindows.h"
#include "windows/FacedWindow.h"

#include <map>
#include <memory>

class CUIImage;

class CRespawnNotice : public CFacedWindow<IRespawnNotice>
{
public:
    CRespawnNotice();
    ~CRespawnNotice() override;

    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void Render() override;
    void Tick() override;

    void Show(int image) override;

    // The picture's alpha at this moment (0..255); -1 while idle.
    int CurrentAlpha() const;
    float GetDisplayTime() const { return m_fDisplayTime; }
    void Advance(float dt);

private:
    std::map<int, std::unique_ptr<CUIImage>> m_Pictures;
    CUIImage* m_pCurrent = nullptr;
    float m_fDisplayTime = 0.0f;
};

#pragma once
// One full-screen start picture of ".\Res-Tex\steff.tex": it fades in over a second, holds, and
// fades out over a second; a skippable one starts fading out at a key or a click. The application
// creates one at a time, ticks and draws it, and deletes it once it is no longer active.

#include "core/SceneNode.h"
#include "faces/HudWindows.h"

#include <memory>

class CGameDataEntry;
class CUIImage;

class CFadingImageOverlay : public CSceneNode, public IFadingOverlay
{
public:
    CFadingImageOverlay(int pictureNumber, float holdSeconds, int skippable);
    ~CFadingImageOverlay() override;

    // E_FAIL (and inactive) when the archive has no entry for the picture number.
    HRESULT InitDeviceObjects() override;
    // Stretches the picture by screen width / 1024 and height / 768 from (0, 0).
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void Render() override;
    // One frame of the application's frame time.
    void Tick() override;
    void TickElapsed(float elapsed) override;
    // A key or a left click starts the fade-out of a skippable picture; always answers 1.
    int WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    bool IsFinished() const override { return m_bActive == 0; }
    void Finish() override { m_bActive = 0; }
    int GetKind() const override { return m_nPictureNumber; }

    int IsActive() const { return m_bActive; }
    int GetPhase() const { return m_nPhase; }
    float GetAlpha() const { return m_fAlpha; }
    CUIImage* GetImage() const { return m_pImage.get(); }

    // Read and copied from one picture to the next by the application.
    int m_nOwnerWord = 0;

private:
    void ApplyAlpha();

    int m_bRestored = 0;
    int m_bActive = 0;
    int m_nPhase = 0; // 0 fading in, 1 holding, 2 fading out
    int m_nPictureNumber;
    float m_fHold;
    int m_bSkippable;
    float m_fAlpha = 0.0f;
    std::unique_ptr<CUIImage> m_pImage;
    std::unique_ptr<CGameDataEntry> m_pEntry; // the picture's bytes, freed with the image
};

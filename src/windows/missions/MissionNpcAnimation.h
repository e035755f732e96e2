#pragma once
// The animated mission NPC of the pilot's nation: a sprite-sheet frame with a three-frame
// interference overlay "grrr" that cycles all the time. CMissionNpcAnimation talks in the mission
// popup, uncovered from the bottom upwards as the popup slides in; CMissionNpcAnimationSet plays
// an opening and then one of two follow-ups in the master window.

#include "ui/UIWindow.h"

#include <memory>

class CUIImage;

// One sprite sheet cut into columns x rows equal cells.
struct MISSION_SHEET
{
    std::unique_ptr<CUIImage> pImage;
    int nColumns = 1, nRows = 1;
    float fFrameWidth = 0, fFrameHeight = 0, fHidden = 0;
};

class CMissionNpcAnimation : public CUIWindow
{
public:
    CMissionNpcAnimation();
    ~CMissionNpcAnimation() override;

    void SetPosition(float x, float y, float scaleX, float scaleY);
    // Influence byte of the own character: A.N.I (bit 4) takes the second sheet.
    void SetNation(uint8_t influence);
    // The top step/steps of the frame hidden; a negative step shows the whole frame.
    void SetReveal(int step, int steps);
    void Play();

    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void Render() override;
    void Tick() override;

    int GetFrame() const { return m_nFrame; }
    int GetOverlayFrame() const { return m_nOverlay; }
    int IsPlaying() const { return m_bPlaying; }
    float GetHiddenHeight() const { return m_Sheets[m_nNation].fHidden; }

private:
    MISSION_SHEET m_Sheets[2];
    MISSION_SHEET m_Overlay;
    int m_nNation = 0;
    int m_nFrame = 0;
    int m_nOverlay = 0;
    float m_fFrameTimer;
    float m_fOverlayTimer;
    float m_fX = 0, m_fY = 0, m_fScaleX = 1, m_fScaleY = 1;
    int m_bPlaying = 0;
};

class CMissionNpcAnimationSet : public CUIWindow
{
public:
    CMissionNpcAnimationSet();
    ~CMissionNpcAnimationSet() override;

    void SetPosition(float x, float y, float scaleX, float scaleY);
    void SetNation(uint8_t influence);
    // With the full flag the set stops and returns to the opening's first frame.
    void Reset(int full);
    // The follow-up to play after the opening: animation 2 for a non-zero choice, else 1.
    void Start(int choice);

    HRESULT InitDeviceObjects() override;
    HRESULT RestoreDeviceObjects() override;
    HRESULT InvalidateDeviceObjects() override;
    HRESULT DeleteDeviceObjects() override;
    void Render() override;
    void Tick() override;

    int GetAnimation() const { return m_nAnimation; }
    int GetFrame() const { return m_nFrame; }
    int GetOverlayFrame() const { return m_nOverlay; }
    int IsPlaying() const { return m_bPlaying; }

private:
    MISSION_SHEET& Current() { return m_Sheets[m_nNation * 3 + m_nAnimation]; }

    MISSION_SHEET m_Sheets[6];
    MISSION_SHEET m_Overlay;
    int m_nAnimation = 0;
    int m_nFrame = 0;
    int m_nColumn = 0, m_nRow = 0;
    int m_nOverlay = 0;
    float m_fFrameTimer;
    float m_fOverlayTimer;
    float m_fX = 0, m_fY = 0, m_fScaleX = 1, m_fScaleY = 1;
    int m_bPlaying = 0;
    int m_nNation = 0;
    int m_nChoice = 0;
};

#pragma once
// The transition overlay shown between screens (start-up, closing sequence), of one kind and
// lasting a number of seconds.
// Stand-in until the in-game interface is built: it draws nothing and finishes on time.

#include "faces/HudWindows.h"

class CFadingImageOverlay : public IFadingOverlay
{
public:
    CFadingImageOverlay(int kind, float seconds, int /*flag*/) : m_nKind(kind), m_fDuration(seconds) {}

    HRESULT InitDeviceObjects() override { return S_OK; }
    HRESULT RestoreDeviceObjects() override { return S_OK; }
    HRESULT InvalidateDeviceObjects() override { return S_OK; }
    HRESULT DeleteDeviceObjects() override { return S_OK; }
    void TickElapsed(float elapsed) override
    {
        if (!m_bRunning) return;
        m_fTime += elapsed;
        if (m_fTime >= m_fDuration)
        {
            m_bRunning = false;
            m_bDone = true;
        }
    }
    void Render() override {}
    int WndProc(UINT, WPARAM, LPARAM) override { return 0; }
    bool IsFinished() const override { return !m_bRunning && m_bDone; }
    void Finish() override
    {
        m_bRunning = false;
        m_bDone = true;
    }
    int GetKind() const override { return m_nKind; }

private:
    int m_nKind;
    float m_fDuration;
    float m_fTime = 0.0f;
    bool m_bRunning = true;
    bool m_bDone = false;
};

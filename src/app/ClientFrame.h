#pragma once
// The application's part that runs the frame: its own clock measure, the frame update by game
// state with the world's update in the field states, and the frame render with its passes and
// overlays. Only the application's own sources include this header.

#include "app/ClientApplication.h"
#include "platform/Types.h"

class CClientFrame
{
public:
    explicit CClientFrame(CClientApplication& app) : m_App(app) {}
    CClientFrame(const CClientFrame&) = delete;
    CClientFrame& operator=(const CClientFrame&) = delete;

    // The frame update's own clock measure: seconds between the last two frame starts.
    void UpdateFrameTime();
    float GetElapsedTime() const { return m_fAppElapsed; }
    DWORD GetLastFrameTime() const { return m_dwLastFrameMark; }
    // More than `ms` milliseconds since the last frame started (false before the first frame).
    bool IsFrameStalled(DWORD ms) const;
    // A map entry after a long load: the stall measure starts anew.
    void RestartFrameClock();

    HRESULT FrameMove();
    HRESULT Render();

    // The red tint over a dying craft: made with the device objects, released on invalidation.
    HRESULT CreateDeathTint();
    void ReleaseDeathTint();

    // The texts of the privileged pilots' information overlay; cut on a whole character to fit.
    void SetServerText(const char* text);
    void SetServerStatText(const char* text);
    const char* GetServerText() const { return m_szServerText; }
    const char* GetServerStatText() const { return m_szServerStatText; }

private:
    void UpdateField(float elapsed);
    // The world behind the select and creation screens, and the city's.
    void TickMenuWorld(float elapsed);
    void TickCityWorld(float elapsed);
    // The interface, or during a tutorial only the radar.
    void TickInterface();
    // With ORV_MEMORY_REPORT=S, the owners' memory goes to standard error every S seconds.
    void ReportMemoryWhenAsked();

    void SetBaseRenderStates();
    void SetCameraTransforms();
    void SetWorldOverlayStates();
    void RenderFieldPass();
    void SetCraftLight();
    void RenderCityPass();
    void RenderDeathTint();
    // The translucent units and the effects of translucent owners, after the effect pass.
    void RenderSceneLists();
    // What lies over the world: the glow and the blur, the message list and the interface.
    void RenderOverlays();
    // The select screen's message boxes when it has any, else (withGameMain) the game main's.
    void RenderMessageBoxes(bool withGameMain);
    void RenderPrivilegedOverlay();
    // The pulsing mark drawn while requests wait.
    void RenderRequestWaitMark();

    IDirect3DDevice9* Device() const { return m_App.GetDevice(); }

    static constexpr int PRIVILEGED_TEXT_SIZE = 512;

    CClientApplication& m_App;
    DWORD m_dwLastClock = 0;     // millisecond clock at the previous frame start; 0 before it
    DWORD m_dwLastFrameMark = 0; // millisecond clock at the start of the last frame update
    float m_fAppElapsed = 0.0f;
    float m_fPrevClampedElapsed = 0.1f;
    float m_fServerStatCountdown = 10.0f; // privileged pilots' server statistics
    DWORD m_dwLastMemoryReport = 0;
    IDirect3DVertexBuffer9* m_pDeathTintVB = nullptr;
    char m_szServerText[PRIVILEGED_TEXT_SIZE] = {}; // T_FC_STRING_128 of kind 1
    char m_szServerStatText[64] = {}; // the user counts of the servers' statistics answers
};

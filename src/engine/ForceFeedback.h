#pragma once
// The force feedback of the configured controller: one constant force whose direction and
// strength the application changes for hits and events. One object at a time.

#include "platform/Types.h"

#include <cstdint>
#include <memory>

namespace orv
{
class CGameControllerSystem;
class CForceFeedbackDevice;
} // namespace orv

class CForceFeedback
{
public:
    CForceFeedback();
    virtual ~CForceFeedback();
    CForceFeedback(const CForceFeedback&) = delete;
    CForceFeedback& operator=(const CForceFeedback&) = delete;

    // Opens the controller of that name when it has force feedback (an empty name opens none);
    // 0, -1 when there is no such controller, E_FAIL when it can make no constant force.
    HRESULT Create(HWND window, const char* wantedName);
    // Acquires the controller and starts the effect once.
    HRESULT Start();
    // The force (-10000..10000 per axis); dropped when the last one is less than 100 ms old.
    HRESULT SetForce(int x, int y);
    HRESULT Stop();
    // 1 once a force has been set, 0 after Stop.
    int IsActive() const { return m_bActive; }
    // The next applied force first restarts the effect (the controller may have been taken
    // away while the window had no focus).
    void SetRestartPending(int value) { m_bRestartPending = value; }
    int IsRestartPending() const { return m_bRestartPending; }
    int GetForceAxisCount() const { return m_nForceAxes; }
    void Release();

private:
    int32_t m_bActive = 0;
    std::unique_ptr<orv::CGameControllerSystem> m_pSystem; // outlives the device
    std::unique_ptr<orv::CForceFeedbackDevice> m_pDevice;
    bool m_bEffectCreated = false;
    int32_t m_nForceAxes = 0;
    DWORD m_dwLastForceTime = 0;
    int32_t m_bRestartPending = 0;
    char m_szWantedName[260] = {};
};

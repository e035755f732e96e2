// The game controllers of the application: their creation from the joystick configuration,
// the per-frame poll, the key test that merges keyboard and joystick, and the force pulses of
// hits and events.
#include "app/ClientInput.h"

#include "data/OptionRecords.h"
#include "engine/ForceFeedback.h"
#include "engine/Joystick.h"
#include "engine/Keyboard.h"
#include "platform/DebugOut.h"
#include "interface/Interface.h"
#include "faces/CityWindows.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"

#include <cstdio>
#include <iterator>

namespace
{
// The joystick is read at most this often; frames between two polls see no change.
constexpr float kJoystickPollSeconds = 0.033f;

struct FORCE_PULSE
{
    int magnitude;
    float seconds;
};
constexpr FORCE_PULSE kPulses[] = {{-10000, 2.5f}, {8000, 1.5f}, {9000, 1.5f}, {10000, 3.0f}};
// Used for kinds outside the table, so that PulseOfKind has no failing case.
constexpr FORCE_PULSE kOtherPulse = {100, 2.5f};

// The kind is the table index: 2 gives magnitude 9000 for 1.5 s, while -1 or 4 gives the weak
// pulse of 100 for 2.5 s.
FORCE_PULSE PulseOfKind(int kind)
{
    return kind >= 0 && kind < static_cast<int>(std::size(kPulses)) ? kPulses[kind] : kOtherPulse;
}

} // namespace

int CClientInput::LoadJoystickConfig(BOOL createJoystick, BOOL createForceFeedback, const char* deviceName)
{
    if (g_pJoystickOption == nullptr) return 0;
    if (createJoystick)
    {
        // A reference to the application's own pointer: the assignments below change what the rest
        // of the client sees, including the null after a failure.
        CJoystick*& joystick = m_App.m_pJoystick;
        delete joystick;
        joystick = new CJoystick();
        const HRESULT opened = joystick->Create(m_App.GetWindow(), deviceName);
        // The setup window lists the controllers even when the wanted one is missing.
        for (int i = 0; i < JOYSTICK_DEVICE_SLOTS; ++i)
            std::snprintf(m_szJoystickDeviceNames[i], sizeof(m_szJoystickDeviceNames[i]), "%s",
                          joystick->GetDeviceName(i));
        // Names and count are copied out here because the joystick object may be deleted just
        // below; the setup window reads the copies.
        m_nJoystickDeviceCount = joystick->GetDeviceCount();
        if (FAILED(opened))
        {
            // No controller at all is the usual case and not worth a line.
            if (m_nJoystickDeviceCount > 0)
                DbgOut("no game controller \"%s\" among %d", deviceName ? deviceName : "",
                       m_nJoystickDeviceCount);
            joystick->Release();
            delete joystick;
            joystick = nullptr;
        }
    }
    // Tested after the joystick step, so a controller that failed to open gets no force feedback.
    // With createJoystick off, the joystick of an earlier call serves.
    if (createForceFeedback && m_App.m_pJoystick)
    {
        delete m_pForceFeedback;
        m_pForceFeedback = new CForceFeedback();
        // A device that cannot be created is deleted and the pointer set to null, which
        // StartForceFeedback and UpdateJoystick take as no force feedback.
        if (FAILED(m_pForceFeedback->Create(m_App.GetWindow(), deviceName)))
        {
            m_pForceFeedback->Release();
            delete m_pForceFeedback;
            m_pForceFeedback = nullptr;
        }
        else
            m_pForceFeedback->Start();
    }
    // The count from the last joystick creation, which can be above 0 although the wanted
    // controller did not open.
    return m_nJoystickDeviceCount;
}

const char* CClientInput::GetJoystickDeviceName(int index) const
{
    return index >= 0 && index < JOYSTICK_DEVICE_SLOTS ? m_szJoystickDeviceNames[index] : nullptr;
}

int CClientInput::IsKeyDown(int key) const
{
    if (m_pKeyboard)
    {
        // Returns before the joystick is asked, so a blocked or disabled keyboard silences the
        // bound joystick controls too.
        if (m_pKeyboard->IsBlocked() == 1 || m_pKeyboard->IsEnabled() == 0) return 0;
        if (const BYTE state = m_pKeyboard->IsKeyDown(key)) return state;
    }
    if (m_App.IsJoystickEnabled() && m_App.m_pJoystick && g_pInterface)
        return g_pInterface->MapJoystickToControl(key);
    return 0;
}

void CClientInput::StartForceFeedback(BOOL on, int kind)
{
    // The options hold back only the start of a pulse; a stop passes, so a running pulse can be
    // ended after they are switched off.
    if (on && !(m_App.IsJoystickEnabled() && m_App.IsForceFeedbackEnabled())) return;
    if (m_pForceFeedback == nullptr) return;
    if (!on)
    {
        if (m_pForceFeedback->IsActive())
        {
            m_pForceFeedback->Stop();
            m_fForceFeedbackCountdown = 0.0f;
        }
        return;
    }
    const FORCE_PULSE pulse = PulseOfKind(kind);
    if (m_pForceFeedback->IsActive())
    {
        // A stronger event replaces the running pulse; a weaker one never cuts it short.
        if (kind > m_nForceFeedbackKind)
        {
            m_fForceFeedbackCountdown = pulse.seconds;
            // The running force is stopped before the new magnitude is set. With kind 1 running,
            // kind 3 changes 8000 to 10000 and the time left to 3 s.
            m_pForceFeedback->Stop();
            m_pForceFeedback->SetForce(pulse.magnitude, pulse.magnitude);
        }
        else if (kind == m_nForceFeedbackKind)
            m_fForceFeedbackCountdown = pulse.seconds;
    }
    else
    {
        m_fForceFeedbackCountdown = pulse.seconds;
        m_pForceFeedback->SetForce(pulse.magnitude, pulse.magnitude);
    }
    m_nForceFeedbackKind = kind;
}

void CClientInput::UpdateJoystick()
{
    const ICityWindows* city = faces::City();
    // The setup window needs live input to show the controls, so it keeps the poll going even with
    // the joystick option off.
    if (!m_App.IsJoystickEnabled() && !(city && city->IsJoystickSetupOpen())) return;
    const float elapsed = m_App.GetFrameElapsedTime();
    if (CJoystick* joystick = m_App.m_pJoystick)
    {
        m_fJoystickPollAccumulator += elapsed;
        if (m_fJoystickPollAccumulator >= kJoystickPollSeconds)
        {
            // Restarts from zero without carrying the excess: at 10 ms a frame the sum reaches
            // 0.04 on the fourth frame, so one frame in four polls.
            m_fJoystickPollAccumulator = 0.0f;
            joystick->Poll();
        }
        else
            joystick->ClearChanged();
    }
    if (m_pForceFeedback && m_pForceFeedback->IsActive())
    {
        // Counts real seconds and not polls, so a pulse lasts equally long at any frame rate, to
        // within a frame.
        m_fForceFeedbackCountdown -= elapsed;
        if (m_fForceFeedbackCountdown < 0.0f)
        {
            // The kind has no effect on a stop, which returns before the pulse is looked up.
            StartForceFeedback(FALSE, 0);
            m_fForceFeedbackCountdown = 0.0f;
        }
    }
}

// The application's own names for what its controllers do.

int CClientApplication::LoadJoystickConfig(BOOL createJoystick, BOOL createForceFeedback,
                                           const char* deviceName)
{
    // This and the forwards below use m_pInput untested, so the input object must exist before
    // they are called.
    return m_pInput->LoadJoystickConfig(createJoystick, createForceFeedback, deviceName);
}

CForceFeedback* CClientApplication::GetForceFeedbackDevice() const
{
    return m_pInput->GetForceFeedbackDevice();
}

int CClientApplication::GetJoystickDeviceCount() const
{
    return m_pInput->GetJoystickDeviceCount();
}

const char* CClientApplication::GetJoystickDeviceName(int index) const
{
    return m_pInput->GetJoystickDeviceName(index);
}

int CClientApplication::IsKeyDown(int key) const
{
    return m_pInput->IsKeyDown(key);
}

void CClientApplication::StartForceFeedback(BOOL on, int kind)
{
    m_pInput->StartForceFeedback(on, kind);
}

void CClientApplication::UpdateJoystick()
{
    m_pInput->UpdateJoystick();
}

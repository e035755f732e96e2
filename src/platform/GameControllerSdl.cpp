/*
 * Lists the joysticks SDL finds and opens one either as an input device or as a force feedback
 * device, translating SDL's values and failures into the DirectInput-style ones of the interfaces.
 * Callers enumerate first and pass an entry's device index to one of the open functions. SDL
 * counts initialisations per subsystem, and that count is the shared state here:
 * BeginSdlControllers and EndSdlControllers hold one for the program, while each device object
 * holds its own. A joystick is polled before its state is read; a force effect is created before
 * it is started, stopped or changed.
 */
#include "platform/DebugOut.h"
#include "platform/GameControllerInternal.h"
#include "platform/TextCodec.h"

#include <SDL.h>

#include <algorithm>

namespace
{
constexpr Uint32 kJoystickSystem = SDL_INIT_JOYSTICK;
// Haptics may be missing where joysticks are not; a joystick then works without forces.
constexpr Uint32 kForceSystems = SDL_INIT_JOYSTICK | SDL_INIT_HAPTIC;
// Callers give force magnitudes from -10000 to 10000; SetConstantForce scales them to SDL's signed
// 16-bit level.
constexpr int kFullForce = 10000;

int32_t ScaleAxis(Sint16 raw)
{
    // The product is formed in 32 bits before dividing, so 32767 gives kAxisMax exactly. SDL's
    // negative side reaches one step further, to -32768, and the clamp keeps that within the
    // range.
    const int32_t scaled = static_cast<int32_t>(raw) * orv::kAxisMax / 32767;
    return std::clamp(scaled, orv::kAxisMin, orv::kAxisMax);
}

// Turns a hat position into hundredths of a degree clockwise from up, so right is 9000 and
// down-left is 22500. The centred hat and combinations that name no direction both give
// kPovCentered.
uint32_t PovAngle(Uint8 hat)
{
    switch (hat)
    {
    case SDL_HAT_UP:
        return 0;
    case SDL_HAT_RIGHTUP:
        return 4500;
    case SDL_HAT_RIGHT:
        return 9000;
    case SDL_HAT_RIGHTDOWN:
        return 13500;
    case SDL_HAT_DOWN:
        return 18000;
    case SDL_HAT_LEFTDOWN:
        return 22500;
    case SDL_HAT_LEFT:
        return 27000;
    case SDL_HAT_LEFTUP:
        return 31500;
    default:
        return orv::kPovCentered;
    }
}

// Every open device keeps the subsystems alive.
class CSubsystemHold
{
public:
    explicit CSubsystemHold(Uint32 systems) : m_Systems(systems)
    {
        // The result is remembered because only a successful start adds to SDL's count; the
        // destructor must not give back a count that was never taken.
        m_bHeld = SDL_InitSubSystem(systems) == 0;
    }
    ~CSubsystemHold()
    {
        if (m_bHeld) SDL_QuitSubSystem(m_Systems);
    }
    // A copy would release the same count twice.
    CSubsystemHold(const CSubsystemHold&) = delete;
    CSubsystemHold& operator=(const CSubsystemHold&) = delete;
    bool IsHeld() const { return m_bHeld; }

private:
    Uint32 m_Systems;
    bool m_bHeld = false;
};

// Reads one joystick. It owns the handle it is given, and the destructor body closes that handle
// before m_Hold is destroyed, so the joystick subsystem is still running at that moment.
class CSdlController final : public orv::CGameControllerDevice
{
public:
    explicit CSdlController(SDL_Joystick* joystick) : m_pJoystick(joystick) {}
    ~CSdlController() override { SDL_JoystickClose(m_pJoystick); }

    orv::GAME_CONTROLLER_OBJECTS GetObjects() override
    {
        orv::GAME_CONTROLLER_OBJECTS objects{};
        // SDL reports a failed query as a negative count, which is treated as no axes here; the
        // clamps below do the same for hats and buttons.
        const int axes = std::max(SDL_JoystickNumAxes(m_pJoystick), 0);
        for (int i = 0; i < orv::kControllerAxes; ++i) objects.bAxis[i] = i < axes ? 1 : 0;
        // Axes beyond the first kControllerAxes become sliders: a joystick with kControllerAxes +
        // 1 axes reports one slider. Further axes than the sliders can take are ignored.
        objects.nSliders = std::clamp(axes - orv::kControllerAxes, 0, orv::kControllerSliders);
        objects.nPovs = std::clamp(SDL_JoystickNumHats(m_pJoystick), 0, orv::kControllerPovs);
        objects.nButtons = std::clamp(SDL_JoystickNumButtons(m_pJoystick), 0, orv::kControllerButtons);
        return objects;
    }
    HRESULT Poll() override
    {
        // SDL refreshes its stored values here; GetState only reads what the last update left, so
        // without a poll the state stands still.
        SDL_JoystickUpdate();
        return SDL_JoystickGetAttached(m_pJoystick) ? S_OK : DIERR_INPUTLOST;
    }
    // A controller that went away does not come back under the same handle.
    HRESULT Acquire() override { return SDL_JoystickGetAttached(m_pJoystick) ? S_OK : DIERR_NOTACQUIRED; }
    HRESULT GetState(orv::GAME_CONTROLLER_STATE* state) override
    {
        if (!SDL_JoystickGetAttached(m_pJoystick)) return DIERR_INPUTLOST;
        *state = orv::RestingControllerState();
        // The counts limit the loops below, so controls the joystick lacks keep their resting
        // values and the state's arrays are not overrun.
        const orv::GAME_CONTROLLER_OBJECTS objects = GetObjects();
        for (int i = 0; i < orv::kControllerAxes; ++i)
            if (objects.bAxis[i]) state->lAxis[i] = ScaleAxis(SDL_JoystickGetAxis(m_pJoystick, i));
        for (int i = 0; i < objects.nSliders; ++i)
            state->lSlider[i] = ScaleAxis(SDL_JoystickGetAxis(m_pJoystick, orv::kControllerAxes + i));
        for (int i = 0; i < objects.nPovs; ++i)
            state->dwPov[i] = PovAngle(SDL_JoystickGetHat(m_pJoystick, i));
        // A pressed button sets the high bit, as DirectInput does.
        for (int i = 0; i < objects.nButtons; ++i)
            state->rgbButtons[i] = SDL_JoystickGetButton(m_pJoystick, i) ? 0x80 : 0;
        return S_OK;
    }

private:
    // Takes the device's own subsystem count, so it outlives the temporary hold of the function
    // that opened it.
    CSubsystemHold m_Hold{kJoystickSystem};
    SDL_Joystick* m_pJoystick;
};

// Plays a single constant force on one haptic joystick. It owns both handles, and m_nEffect stays
// -1 until CreateConstantForce succeeds; until then starting, stopping and changing the force all
// return E_FAIL.
class CSdlForceFeedback final : public orv::CForceFeedbackDevice
{
public:
    CSdlForceFeedback(SDL_Joystick* joystick, SDL_Haptic* haptic) : m_pJoystick(joystick), m_pHaptic(haptic)
    {
    }
    ~CSdlForceFeedback() override
    {
        // The order matters: the effect belongs to the haptic device, and the haptic device was
        // opened from the joystick, so each goes before what it depends on.
        if (m_nEffect >= 0) SDL_HapticDestroyEffect(m_pHaptic, m_nEffect);
        SDL_HapticClose(m_pHaptic);
        SDL_JoystickClose(m_pJoystick);
    }

    int GetForceAxisCount() override { return std::max(SDL_HapticNumAxes(m_pHaptic), 0); }
    HRESULT SetAutoCenter(bool on) override
    {
        // A device without an autocenter control has nothing to switch, and the request counts as
        // done.
        if (!(SDL_HapticQuery(m_pHaptic) & SDL_HAPTIC_AUTOCENTER)) return S_OK;
        return SDL_HapticSetAutocenter(m_pHaptic, on ? 100 : 0) == 0 ? S_OK : E_FAIL;
    }
    HRESULT CreateConstantForce(int axes) override
    {
        const unsigned supported = SDL_HapticQuery(m_pHaptic);
        if (!(supported & SDL_HAPTIC_CONSTANT)) return E_FAIL;
        if (supported & SDL_HAPTIC_GAIN) SDL_HapticSetGain(m_pHaptic, 100);
        m_Effect = {};
        m_Effect.type = SDL_HAPTIC_CONSTANT;
        m_Effect.constant.direction.type = SDL_HAPTIC_CARTESIAN;
        // The force lasts until it is stopped, rather than running out after a set time.
        m_Effect.constant.length = SDL_HAPTIC_INFINITY;
        m_nAxes = axes;
        m_nEffect = SDL_HapticNewEffect(m_pHaptic, &m_Effect);
        return m_nEffect >= 0 ? S_OK : E_FAIL;
    }
    // SDL haptics have no acquire step, so both calls simply succeed.
    HRESULT Acquire() override { return S_OK; }
    HRESULT Unacquire() override { return S_OK; }
    HRESULT StartEffect() override
    {
        if (m_nEffect < 0) return E_FAIL;
        return SDL_HapticRunEffect(m_pHaptic, m_nEffect, 1) == 0 ? S_OK : E_FAIL;
    }
    HRESULT StopEffect() override
    {
        if (m_nEffect < 0) return E_FAIL;
        return SDL_HapticStopEffect(m_pHaptic, m_nEffect) == 0 ? S_OK : E_FAIL;
    }
    HRESULT SetConstantForce(int32_t directionX, int32_t directionY, int32_t magnitude) override
    {
        if (m_nEffect < 0) return E_FAIL;
        m_Effect.constant.direction.dir[0] = directionX;
        // On a single-axis device the second component is held at zero, so the direction lies
        // wholly along the first axis.
        m_Effect.constant.direction.dir[1] = m_nAxes > 1 ? directionY : 0;
        // Clamping first keeps the product within 32 bits and the result within Sint16: 5000
        // becomes 16383, and anything below -10000 becomes -32767.
        const int32_t level = std::clamp(magnitude, -kFullForce, kFullForce) * 32767 / kFullForce;
        m_Effect.constant.level = static_cast<Sint16>(level);
        if (SDL_HapticUpdateEffect(m_pHaptic, m_nEffect, &m_Effect) != 0) return E_FAIL;
        // Updating changes the stored effect; running it again makes sure the force is playing
        // even if it had been stopped.
        return StartEffect();
    }

private:
    CSubsystemHold m_Hold{kForceSystems};
    SDL_Joystick* m_pJoystick;
    SDL_Haptic* m_pHaptic;
    SDL_HapticEffect m_Effect{};
    int m_nEffect = -1;
    int m_nAxes = 0;
};

// The joystick has to be open for SDL to answer. SDL counts opens of the same joystick, so closing
// it here leaves a device that is already in use open.
bool HasForceFeedback(int device)
{
    SDL_Joystick* joystick = SDL_JoystickOpen(device);
    if (joystick == nullptr) return false;
    // SDL can also answer with a negative error value, which counts as no force feedback.
    const bool haptic = SDL_JoystickIsHaptic(joystick) == SDL_TRUE;
    SDL_JoystickClose(joystick);
    return haptic;
}
} // namespace

namespace orv::internal
{
HRESULT BeginSdlControllers()
{
    if (SDL_InitSubSystem(kJoystickSystem) == 0) return S_OK;
    DbgOut("no game controllers: %s", SDL_GetError());
    return E_FAIL;
}

void EndSdlControllers()
{
    // Gives back the count taken by a successful BeginSdlControllers; devices still open keep the
    // subsystem running through their own holds.
    SDL_QuitSubSystem(kJoystickSystem);
}

std::vector<GAME_CONTROLLER_ENTRY> EnumSdlControllers(bool forceFeedbackOnly)
{
    std::vector<GAME_CONTROLLER_ENTRY> entries;
    CSubsystemHold hold(forceFeedbackOnly ? kForceSystems : kJoystickSystem);
    if (!hold.IsHeld()) return entries;
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i)
    {
        if (forceFeedbackOnly && !HasForceFeedback(i)) continue;
        const char* name = SDL_JoystickNameForIndex(i);
        // The entry keeps SDL's device index, not its place in the list: if only joysticks 0 and 2
        // have forces, the entries carry 0 and 2. A joystick without a name is listed with an
        // empty one.
        entries.push_back({Utf8ToGbk(name ? name : ""), i});
    }
    return entries;
}

std::unique_ptr<CGameControllerDevice> OpenSdlController(int device)
{
    // This hold spans the gap until the new device has taken its own, so the subsystem cannot stop
    // between opening the joystick and handing it over.
    CSubsystemHold hold(kJoystickSystem);
    if (!hold.IsHeld()) return nullptr;
    SDL_Joystick* joystick = SDL_JoystickOpen(device);
    if (joystick == nullptr) return nullptr;
    return std::make_unique<CSdlController>(joystick);
}

std::unique_ptr<CForceFeedbackDevice> OpenSdlForceFeedback(int device)
{
    CSubsystemHold hold(kForceSystems);
    if (!hold.IsHeld()) return nullptr;
    SDL_Joystick* joystick = SDL_JoystickOpen(device);
    if (joystick == nullptr) return nullptr;
    SDL_Haptic* haptic = SDL_HapticOpenFromJoystick(joystick);
    if (haptic == nullptr)
    {
        // No device object exists yet to own the joystick, so it is closed by hand.
        SDL_JoystickClose(joystick);
        return nullptr;
    }
    return std::make_unique<CSdlForceFeedback>(joystick, haptic);
}
} // namespace orv::internal

// The game controllers of SDL, or those a test injected.
#include "platform/GameController.h"
#include "platform/GameControllerInternal.h"

#include <algorithm>

namespace
{
// One injected controller with everything a test can set or read. The state, the loss and the
// force record live here and not in the device objects, so they outlast a closed device and are
// shared by devices opened on the same number.
struct INJECTED_SLOT
{
    orv::INJECTED_CONTROLLER controller;
    orv::GAME_CONTROLLER_STATE state = orv::RestingControllerState();
    bool bLost = false;
    int nLostReplies = 0;
    orv::INJECTED_FORCE_RECORD force;
};

struct INJECTION
{
    // Separate from slots being empty, because injecting an empty list must still keep SDL's
    // controllers out of sight.
    bool bActive = false;
    std::vector<INJECTED_SLOT> slots;
    // Kept outside the slots, so that replacing or ending the injection leaves the count of still
    // open devices intact.
    int nOpen = 0;
};

INJECTION& Injection()
{
    static INJECTION injection;
    return injection;
}

// Null when no injection is active or the number is out of range. The pointer holds only until
// slots is cleared, so callers fetch it anew for each operation.
INJECTED_SLOT* Slot(int controller)
{
    INJECTION& injection = Injection();
    if (!injection.bActive || controller < 0 || controller >= static_cast<int>(injection.slots.size()))
        return nullptr;
    return &injection.slots[controller];
}

// Devices look their controller up by number each time, so that a test may end the injection
// while a device is still open.
class CInjectedController final : public orv::CGameControllerDevice
{
public:
    explicit CInjectedController(int controller) : m_nController(controller) { ++Injection().nOpen; }
    ~CInjectedController() override { --Injection().nOpen; }

    orv::GAME_CONTROLLER_OBJECTS GetObjects() override
    {
        INJECTED_SLOT* slot = Slot(m_nController);
        return slot ? slot->controller.objects : orv::GAME_CONTROLLER_OBJECTS{};
    }
    HRESULT Poll() override
    {
        INJECTED_SLOT* slot = Slot(m_nController);
        // Polling never ends a loss; only Acquire clears bLost. A slot that is gone reads as lost
        // input too.
        return slot && !slot->bLost ? S_OK : DIERR_INPUTLOST;
    }
    HRESULT Acquire() override
    {
        INJECTED_SLOT* slot = Slot(m_nController);
        if (slot == nullptr) return DIERR_NOTACQUIRED;
        // After a loss with 2 lost replies, two calls fail while the counter goes 2, 1, 0, and the
        // third clears bLost and succeeds. With 0 the first call already succeeds.
        if (slot->nLostReplies > 0)
        {
            --slot->nLostReplies;
            return DIERR_INPUTLOST;
        }
        slot->bLost = false;
        return S_OK;
    }
    HRESULT GetState(orv::GAME_CONTROLLER_STATE* state) override
    {
        INJECTED_SLOT* slot = Slot(m_nController);
        // On failure the caller's state is left untouched.
        if (slot == nullptr || slot->bLost) return DIERR_INPUTLOST;
        *state = slot->state;
        return S_OK;
    }

private:
    int m_nController;
};

class CInjectedForceFeedback final : public orv::CForceFeedbackDevice
{
public:
    explicit CInjectedForceFeedback(int controller) : m_nController(controller)
    {
        ++Injection().nOpen;
        if (orv::INJECTED_FORCE_RECORD* force = Force()) force->bOpen = true;
    }
    ~CInjectedForceFeedback() override
    {
        --Injection().nOpen;
        if (orv::INJECTED_FORCE_RECORD* force = Force()) force->bOpen = false;
    }

    int GetForceAxisCount() override
    {
        INJECTED_SLOT* slot = Slot(m_nController);
        // A negative count means no force feedback and is reported as 0. An open device can meet
        // one when a new injection puts another controller at its number.
        return slot ? std::max(slot->controller.nForceAxes, 0) : 0;
    }
    HRESULT SetAutoCenter(bool on) override
    {
        return Record([on](auto& force) { force.bAutoCenter = on; });
    }
    HRESULT CreateConstantForce(int axes) override
    {
        INJECTED_SLOT* slot = Slot(m_nController);
        // On failure nAxes keeps its earlier value.
        if (slot == nullptr || slot->controller.bNoEffect) return E_FAIL;
        slot->force.nAxes = axes;
        return S_OK;
    }
    HRESULT Acquire() override
    {
        return Record([](auto& force) { force.bAcquired = true; });
    }
    HRESULT Unacquire() override
    {
        return Record([](auto& force) { force.bAcquired = false; });
    }
    HRESULT StartEffect() override
    {
        return Record([](auto& force) { ++force.nStarts; });
    }
    HRESULT StopEffect() override
    {
        return Record([](auto& force) { ++force.nStops; });
    }
    HRESULT SetConstantForce(int32_t directionX, int32_t directionY, int32_t magnitude) override
    {
        return Record(
            [&](auto& force)
            {
                // A changed force counts as a start as well: one StartEffect and two calls here
                // give nStarts 3 and nForceChanges 2. The values are stored as passed, without
                // clamping.
                ++force.nForceChanges;
                ++force.nStarts;
                force.directionX = directionX;
                force.directionY = directionY;
                force.magnitude = magnitude;
            });
    }

private:
    orv::INJECTED_FORCE_RECORD* Force()
    {
        INJECTED_SLOT* slot = Slot(m_nController);
        return slot ? &slot->force : nullptr;
    }
    // Applies the change to the slot's force record, or returns E_FAIL without running it when the
    // slot is gone.
    template <typename Change>
    HRESULT Record(Change change)
    {
        orv::INJECTED_FORCE_RECORD* force = Force();
        if (force == nullptr) return E_FAIL;
        change(*force);
        return S_OK;
    }

    int m_nController;
};
} // namespace

namespace orv
{
GAME_CONTROLLER_STATE RestingControllerState()
{
    GAME_CONTROLLER_STATE state{};
    // Zero would mean a hat pushed up, so the hats need their own resting value after the zero
    // fill.
    std::fill(std::begin(state.dwPov), std::end(state.dwPov), kPovCentered);
    return state;
}

// The choice between injected and real controllers is made once, here. m_bMachine is set only when
// SDL was begun successfully, so the destructor ends exactly what was begun, even if an injection
// starts or stops in between.
CGameControllerSystem::CGameControllerSystem()
{
    if (Injection().bActive)
    {
        m_hr = S_OK;
        return;
    }
    m_hr = internal::BeginSdlControllers();
    m_bMachine = SUCCEEDED(m_hr);
}

CGameControllerSystem::~CGameControllerSystem()
{
    if (m_bMachine) internal::EndSdlControllers();
}

std::vector<GAME_CONTROLLER_ENTRY> EnumGameControllers(bool forceFeedbackOnly)
{
    const INJECTION& injection = Injection();
    if (!injection.bActive) return internal::EnumSdlControllers(forceFeedbackOnly);
    std::vector<GAME_CONTROLLER_ENTRY> entries;
    // nDevice is the slot index, not the place in the filtered list: with force axes -1, 2 and 0,
    // the force feedback list holds devices 1 and 2.
    for (size_t i = 0; i < injection.slots.size(); ++i)
        if (!forceFeedbackOnly || injection.slots[i].controller.nForceAxes >= 0)
            entries.push_back({injection.slots[i].controller.name, static_cast<int>(i)});
    return entries;
}

std::unique_ptr<CGameControllerDevice> OpenGameController(int device)
{
    if (!Injection().bActive) return internal::OpenSdlController(device);
    const INJECTED_SLOT* slot = Slot(device);
    if (slot == nullptr || slot->controller.bCannotOpen) return nullptr;
    return std::make_unique<CInjectedController>(device);
}

std::unique_ptr<CForceFeedbackDevice> OpenForceFeedback(int device)
{
    if (!Injection().bActive) return internal::OpenSdlForceFeedback(device);
    const INJECTED_SLOT* slot = Slot(device);
    if (slot == nullptr || slot->controller.bCannotOpen || slot->controller.nForceAxes < 0) return nullptr;
    return std::make_unique<CInjectedForceFeedback>(device);
}

// Replaces the previous injection along with its states and force records. Devices still open then
// act on whichever new controller has their number.
void InjectGameControllers(const std::vector<INJECTED_CONTROLLER>& controllers)
{
    INJECTION& injection = Injection();
    injection.bActive = true;
    injection.slots.clear();
    for (const INJECTED_CONTROLLER& controller : controllers)
    {
        INJECTED_SLOT slot;
        slot.controller = controller;
        injection.slots.push_back(slot);
    }
}

// Injected devices still open stay valid objects but find no slot: Poll reports lost input and
// Acquire DIERR_NOTACQUIRED. Later enumerations and opens go to SDL.
void EndGameControllerInjection()
{
    INJECTION& injection = Injection();
    injection.bActive = false;
    injection.slots.clear();
}

void SetInjectedControllerState(int controller, const GAME_CONTROLLER_STATE& state)
{
    // The state is stored even during a loss and can be read once Acquire has succeeded.
    if (INJECTED_SLOT* slot = Slot(controller)) slot->state = state;
}

void LoseInjectedControllerInput(int controller, int lostReplies)
{
    if (INJECTED_SLOT* slot = Slot(controller))
    {
        slot->bLost = true;
        // A repeated call replaces the remaining count and does not add to it.
        slot->nLostReplies = lostReplies;
    }
}

INJECTED_FORCE_RECORD GetInjectedForceRecord(int controller)
{
    const INJECTED_SLOT* slot = Slot(controller);
    // The result is a copy, so later effects don't alter it; an unknown number gives a default
    // record.
    return slot ? slot->force : INJECTED_FORCE_RECORD{};
}

int GetInjectedOpenCount()
{
    return Injection().nOpen;
}
} // namespace orv

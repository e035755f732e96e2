#pragma once
// Game controllers and their force feedback, in the shape the game's joystick code expects of
// DirectInput: controllers found by their instance name, an extended state read per poll, one
// constant force. Backed by SDL's joystick and haptic subsystems; tests inject controllers.
// A machine without controllers simply lists none.

#include "platform/Types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The device lost its input (another program took it); acquiring again may bring it back.
constexpr HRESULT DIERR_INPUTLOST = static_cast<HRESULT>(0x8007001Eu);
// The device is not acquired and cannot be now.
constexpr HRESULT DIERR_NOTACQUIRED = static_cast<HRESULT>(0x8007000Cu);

namespace orv
{
constexpr int kControllerAxes = 6; // X, Y, Z, rotation X, rotation Y, rotation Z
constexpr int kControllerSliders = 2;
constexpr int kControllerPovs = 4;
constexpr int kControllerButtons = 128;
// A point-of-view hat that nobody presses.
constexpr uint32_t kPovCentered = 0xFFFFFFFFu;
// Axes and sliders are read in this range.
constexpr int32_t kAxisMin = -1000;
constexpr int32_t kAxisMax = 1000;

struct GAME_CONTROLLER_STATE
{
    int32_t lAxis[kControllerAxes];
    int32_t lSlider[kControllerSliders];
    uint32_t dwPov[kControllerPovs];        // hundredths of a degree clockwise from up, or centred
    uint8_t rgbButtons[kControllerButtons]; // high bit while pressed
};

// What a controller reports having.
struct GAME_CONTROLLER_OBJECTS
{
    int32_t bAxis[kControllerAxes];
    int32_t nSliders;
    int32_t nPovs;
    int32_t nButtons;
};

struct GAME_CONTROLLER_ENTRY
{
    std::string name; // the instance name, GBK
    int nDevice;      // what the open functions take
};

class CGameControllerDevice
{
public:
    virtual ~CGameControllerDevice() = default;
    virtual GAME_CONTROLLER_OBJECTS GetObjects() = 0;
    // Fails while the device's input is lost.
    virtual HRESULT Poll() = 0;
    virtual HRESULT Acquire() = 0;
    virtual HRESULT GetState(GAME_CONTROLLER_STATE* state) = 0;
};

class CForceFeedbackDevice
{
public:
    virtual ~CForceFeedbackDevice() = default;
    // Axes that carry a force actuator.
    virtual int GetForceAxisCount() = 0;
    virtual HRESULT SetAutoCenter(bool on) = 0;
    // The one constant force on that many axes (X, then Y); E_FAIL when none can be made.
    virtual HRESULT CreateConstantForce(int axes) = 0;
    virtual HRESULT Acquire() = 0;
    virtual HRESULT Unacquire() = 0;
    virtual HRESULT StartEffect() = 0;
    virtual HRESULT StopEffect() = 0;
    // New directions and magnitude (-10000..10000), and the effect starts again with them.
    virtual HRESULT SetConstantForce(int32_t directionX, int32_t directionY, int32_t magnitude) = 0;
};

// Keeps the controller system running while it lives (DirectInput's object, in the game's view).
class CGameControllerSystem
{
public:
    CGameControllerSystem();
    ~CGameControllerSystem();
    CGameControllerSystem(const CGameControllerSystem&) = delete;
    CGameControllerSystem& operator=(const CGameControllerSystem&) = delete;
    // E_FAIL when controllers cannot be used at all.
    HRESULT GetResult() const { return m_hr; }

private:
    HRESULT m_hr = E_FAIL;
    bool m_bMachine = false; // the machine's controllers, not injected ones
};
// The attached controllers, or those among them with force feedback, in enumeration order.
std::vector<GAME_CONTROLLER_ENTRY> EnumGameControllers(bool forceFeedbackOnly);
// Null when the device cannot be opened (it may have gone since the enumeration).
std::unique_ptr<CGameControllerDevice> OpenGameController(int device);
std::unique_ptr<CForceFeedbackDevice> OpenForceFeedback(int device);

// Test injection: while injected, the functions above see only these controllers (an empty
// list is a machine without controllers), and the force feedback is recorded.
struct INJECTED_CONTROLLER
{
    std::string name; // GBK
    GAME_CONTROLLER_OBJECTS objects{};
    int nForceAxes = -1;      // axes with an actuator; -1: no force feedback
    bool bNoEffect = false;   // the constant force cannot be made
    bool bCannotOpen = false; // listed, but opening fails
};

struct INJECTED_FORCE_RECORD
{
    int nStarts = 0; // effect starts, including those of a changed force
    int nStops = 0;
    int nForceChanges = 0;
    int nAxes = 0; // of the created effect
    int32_t directionX = 0;
    int32_t directionY = 0;
    int32_t magnitude = 0;
    bool bAutoCenter = true;
    bool bAcquired = false;
    bool bOpen = false;
};

void InjectGameControllers(const std::vector<INJECTED_CONTROLLER>& controllers);
void EndGameControllerInjection();
void SetInjectedControllerState(int controller, const GAME_CONTROLLER_STATE& state);
// Poll fails from now on; each acquire answers DIERR_INPUTLOST `lostReplies` times, then
// succeeds and brings the device back.
void LoseInjectedControllerInput(int controller, int lostReplies);
INJECTED_FORCE_RECORD GetInjectedForceRecord(int controller);
// Controllers opened and not yet closed, of both kinds.
int GetInjectedOpenCount();
// A state with every axis at rest, every hat centred and no button pressed.
GAME_CONTROLLER_STATE RestingControllerState();
} // namespace orv

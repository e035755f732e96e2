#pragma once
// The game controller the joystick configuration names: its axes, hats and buttons read into a
// fixed table of 140 inputs, five response curves for the axes, and the list of inputs that the
// joystick setup and the interface's control mapping bind to flight controls and keys.
// One joystick object at a time.

#include "platform/Types.h"

#include <cstdint>
#include <memory>

namespace orv
{
class CGameControllerSystem;
class CGameControllerDevice;
} // namespace orv

// Input table: 0..5 the axes X, Y, Z, rotation X, Y, Z (-1000..1000); 6, 7 the sliders;
// 8..11 the hats (hundredths of a degree, or centred); 12..139 buttons 1 to 128 (1 while pressed).
constexpr int JOYSTICK_INPUT_COUNT = 140;
constexpr int JOYSTICK_FIRST_POV_INPUT = 8;
constexpr int JOYSTICK_FIRST_BUTTON_INPUT = 12;
constexpr int JOYSTICK_ASSIGNMENT_COUNT = 40;
constexpr int JOYSTICK_NAME_SIZE = 260;
constexpr int JOYSTICK_DEVICE_SLOTS = 10;
constexpr int JOYSTICK_CURVE_COUNT = 5;
constexpr int JOYSTICK_CURVE_POINTS = 101;
// The curve that leaves a value as it is.
constexpr int JOYSTICK_LINEAR_CURVE = 2;

// One input the setup window can bind: which input, and the value that counts as active.
struct JOYSTICK_ASSIGNMENT
{
    int32_t nInput; // -1: free entry
    int32_t nValue;
    char szName[JOYSTICK_NAME_SIZE];
};
static_assert(sizeof(JOYSTICK_ASSIGNMENT) == 268);

// Entry 0..39 of the current joystick's assignable inputs; null out of range, when free, or
// while no joystick object exists.
const JOYSTICK_ASSIGNMENT* GetJoystickAssignment(int entry);

class CJoystick
{
public:
    CJoystick();
    virtual ~CJoystick();
    CJoystick(const CJoystick&) = delete;
    CJoystick& operator=(const CJoystick&) = delete;

    // Opens the controller of that name for the window (an empty name opens none); 0, or a
    // negative error (-1 when no such controller could be opened). The names found are kept
    // either way.
    HRESULT Create(HWND window, const char* wantedName);
    // Reads the controller; 0, or the error of reading its state. A lost controller is acquired
    // again and the tables keep their values.
    HRESULT Poll();
    void Release();

    int GetState(int input) const;
    // 1 when the input changed in the latest successful poll.
    int GetChanged(int input) const;
    void ClearChanged();
    static int IsAxisInput(int input) { return input >= 0 && input <= 5 ? 1 : 0; }
    static int IsPovInput(int input) { return input >= 8 && input <= 11 ? 1 : 0; }
    // The value (-1..1) through curve 0..4; the linear curve and unknown curves leave it as is.
    float ApplyCurve(int curve, float value) const;

    int GetAssignmentCount() const { return m_nAssignmentCount; }
    // The entry's input and value, (-1, -1) out of range.
    void GetAssignmentInput(int entry, int* input, int* value) const;

    const char* GetDeviceName(int slot) const;
    int GetDeviceCount() const { return m_nDeviceCount; }
    const char* GetWantedDeviceName() const { return m_szWantedName; }

    // What the opened controller reports having.
    int HasAxis(int axis) const { return axis >= 0 && axis < 6 ? m_bAxis[axis] : 0; }
    int GetSliderCount() const { return m_nSliders; }
    int GetPovCount() const { return m_nPovs; }
    int GetButtonCount() const { return m_nButtons; }

private:
    friend const JOYSTICK_ASSIGNMENT* GetJoystickAssignment(int entry);
    struct CURVE_POINT
    {
        float x, y;
    };

    void AddDeviceName(const char* name);
    void RebuildAssignments();

    int32_t m_State[JOYSTICK_INPUT_COUNT] = {};
    int32_t m_Changed[JOYSTICK_INPUT_COUNT] = {};
    CURVE_POINT m_Curves[JOYSTICK_CURVE_COUNT][JOYSTICK_CURVE_POINTS];

    int32_t m_bAxis[6] = {};
    int32_t m_nSliders = 0;
    int32_t m_nPovs = 0;
    int32_t m_nButtons = 0;
    char m_szDeviceNames[JOYSTICK_DEVICE_SLOTS][JOYSTICK_NAME_SIZE] = {};
    int32_t m_nDeviceCount = 0;
    std::unique_ptr<orv::CGameControllerSystem> m_pSystem; // outlives the device
    std::unique_ptr<orv::CGameControllerDevice> m_pDevice;
    JOYSTICK_ASSIGNMENT m_Assignments[JOYSTICK_ASSIGNMENT_COUNT] = {};
    int32_t m_nAssignmentCount = 0;
    char m_szWantedName[JOYSTICK_NAME_SIZE] = {};
};

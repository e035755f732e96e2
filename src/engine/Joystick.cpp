/*
 * Finds a game controller by name, polls it into one flat table of integers and marks which
 * entries differ from the previous poll. Create lists the controllers, opens the first match that
 * works and rebuilds the bindable inputs from its button count; Poll then refreshes the tables
 * that GetState and GetChanged read. An assignment's input number indexes that same table, so the
 * table layout and the assignment list must change together. The response curves are computed once
 * in the constructor and do not depend on a controller.
 */
#include "engine/Joystick.h"

#include "core/GlobalClaim.h"
#include "engine/ControllerName.h"
#include "platform/GameController.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
// Exponents below 1 lift small deflections and those above 1 flatten them: an input of 0.5 becomes
// about 0.71 with 0.5 and about 0.03 with 5. Index 2 has to stay 1.0 to match
// JOYSTICK_LINEAR_CURVE.
constexpr float kCurveExponents[JOYSTICK_CURVE_COUNT] = {0.1f, 0.5f, 1.0f, 5.0f, 9.0f};
constexpr int kFixedAssignments = 16;

// Axis directions and hat directions, ahead of the buttons.
struct FIXED_ASSIGNMENT
{
    int32_t input;
    int32_t value;
    const char* name;
};
constexpr FIXED_ASSIGNMENT kFixed[kFixedAssignments] = {
    {0, -1000, "X Axis(-)"},   {0, 1000, "X Axis(+)"},   {1, -1000, "Y Axis(-)"},  {1, 1000, "Y Axis(+)"},
    {2, -1000, "Z Axis(-)"},   {2, 1000, "Z Axis(+)"},   {3, -1000, "RX Axis(-)"}, {3, 1000, "RX Axis(+)"},
    {4, -1000, "RY Axis(-)"},  {4, 1000, "RY Axis(+)"},  {5, -1000, "RZ Axis(-)"}, {5, 1000, "RZ Axis(+)"},
    {8, 27000, "十字按钮-左"}, {8, 9000, "十字按钮-右"}, {8, 0, "十字按钮-上"},    {8, 18000, "十字按钮-下"},
};

// The module's one joystick, for the assignment lookup of the setup window.
CJoystick* g_pCurrentJoystick = nullptr;

void CopyName(char (&to)[JOYSTICK_NAME_SIZE], const char* from)
{
    std::snprintf(to, sizeof(to), "%s", from ? from : "");
}

void BuildInputTable(const orv::GAME_CONTROLLER_STATE& state, int32_t (&table)[JOYSTICK_INPUT_COUNT])
{
    for (int i = 0; i < orv::kControllerAxes; ++i) table[i] = state.lAxis[i];
    for (int i = 0; i < orv::kControllerSliders; ++i) table[orv::kControllerAxes + i] = state.lSlider[i];
    for (int i = 0; i < orv::kControllerPovs; ++i)
        table[JOYSTICK_FIRST_POV_INPUT + i] = static_cast<int32_t>(state.dwPov[i]);
    // The high bit marks a pressed button; reducing it to 1 matches the value RebuildAssignments
    // gives the button entries.
    for (int i = 0; i < orv::kControllerButtons; ++i)
        table[JOYSTICK_FIRST_BUTTON_INPUT + i] = (state.rgbButtons[i] & 0x80) ? 1 : 0;
}
} // namespace

const JOYSTICK_ASSIGNMENT* GetJoystickAssignment(int entry)
{
    if (g_pCurrentJoystick == nullptr || entry < 0 || entry >= JOYSTICK_ASSIGNMENT_COUNT) return nullptr;
    const JOYSTICK_ASSIGNMENT& assignment = g_pCurrentJoystick->m_Assignments[entry];
    return assignment.nInput == -1 ? nullptr : &assignment;
}

CJoystick::CJoystick()
{
    ClaimGlobal(g_pCurrentJoystick, this, "g_pCurrentJoystick");
    for (int c = 0; c < JOYSTICK_CURVE_COUNT; ++c)
        for (int k = 0; k < JOYSTICK_CURVE_POINTS; ++k)
        {
            const float x = static_cast<float>(k) * 0.01f;
            m_Curves[c][k] = {x, std::pow(x, kCurveExponents[c])};
        }
}

CJoystick::~CJoystick()
{
    Release();
    ReleaseGlobal(g_pCurrentJoystick, this);
}

void CJoystick::AddDeviceName(const char* name)
{
    // Nine are counted; later controllers share the last slot, which is never counted.
    CopyName(m_szDeviceNames[m_nDeviceCount], name);
    if (m_nDeviceCount < JOYSTICK_DEVICE_SLOTS - 1) ++m_nDeviceCount;
}

HRESULT CJoystick::Create(HWND, const char* wantedName)
{
    // Release also empties m_szWantedName, so it has to come before the copy, and wantedName must
    // not point into that buffer.
    Release();
    m_nDeviceCount = 0;
    CopyName(m_szWantedName, wantedName);
    std::memset(m_bAxis, 0, sizeof(m_bAxis));
    m_nSliders = m_nPovs = m_nButtons = 0;

    m_pSystem = std::make_unique<orv::CGameControllerSystem>();
    if (FAILED(m_pSystem->GetResult())) return m_pSystem->GetResult();

    const std::vector<orv::GAME_CONTROLLER_ENTRY> controllers = orv::EnumGameControllers(false);
    // Names are collected in a separate pass, since the search below stops at the first controller
    // that opens and would leave the list short.
    for (const orv::GAME_CONTROLLER_ENTRY& controller : controllers) AddDeviceName(controller.name.c_str());
    for (const orv::GAME_CONTROLLER_ENTRY& controller : controllers)
    {
        // With several controllers of the same name, one that fails to open is passed over for the
        // next.
        if (!IsWantedController(controller.name, m_szWantedName)) continue;
        m_pDevice = orv::OpenGameController(controller.nDevice);
        if (m_pDevice) break;
    }
    // The assignments of an earlier successful Create stay as they were on this path.
    if (!m_pDevice) return -1;

    const orv::GAME_CONTROLLER_OBJECTS objects = m_pDevice->GetObjects();
    std::memcpy(m_bAxis, objects.bAxis, sizeof(m_bAxis));
    m_nSliders = objects.nSliders;
    m_nPovs = objects.nPovs;
    m_nButtons = objects.nButtons;
    RebuildAssignments();
    return S_OK;
}

void CJoystick::RebuildAssignments()
{
    for (JOYSTICK_ASSIGNMENT& assignment : m_Assignments) assignment = {-1, -1, {}};
    for (int i = 0; i < kFixedAssignments; ++i)
    {
        m_Assignments[i].nInput = kFixed[i].input;
        m_Assignments[i].nValue = kFixed[i].value;
        CopyName(m_Assignments[i].szName, kFixed[i].name);
    }
    int entry = kFixedAssignments;
    // The 16 fixed entries leave room for 24 buttons: button 1 becomes entry 16 with input 12,
    // button 24 becomes entry 39 with input 35. Further buttons are still polled but get no entry.
    for (int button = 1; button <= m_nButtons && entry < JOYSTICK_ASSIGNMENT_COUNT; ++button, ++entry)
    {
        m_Assignments[entry].nInput = JOYSTICK_FIRST_BUTTON_INPUT - 1 + button;
        m_Assignments[entry].nValue = 1;
        std::snprintf(m_Assignments[entry].szName, sizeof(m_Assignments[entry].szName), "按钮%d", button);
    }
    m_nAssignmentCount = entry;
}

HRESULT CJoystick::Poll()
{
    if (!m_pDevice) return S_OK;
    if (FAILED(m_pDevice->Poll()))
    {
        // Repeats while the device reports lost input; another result, success or failure, ends
        // the loop. No state is read in this call, so the change flags of the previous poll also
        // stay.
        while (m_pDevice->Acquire() == DIERR_INPUTLOST)
        {
        }
        return S_OK;
    }
    orv::GAME_CONTROLLER_STATE state;
    const HRESULT hr = m_pDevice->GetState(&state);
    if (FAILED(hr)) return hr;
    int32_t table[JOYSTICK_INPUT_COUNT];
    BuildInputTable(state, table);
    // The comparison has to come before the copy, which overwrites the previous values. The first
    // poll compares with zeros.
    for (int i = 0; i < JOYSTICK_INPUT_COUNT; ++i) m_Changed[i] = table[i] != m_State[i] ? 1 : 0;
    std::memcpy(m_State, table, sizeof(m_State));
    return S_OK;
}

// Leaves the input tables, assignments and device names untouched, so their getters go on
// returning the last values.
void CJoystick::Release()
{
    m_pDevice.reset();
    m_pSystem.reset();
    m_szWantedName[0] = '\0';
}

int CJoystick::GetState(int input) const
{
    return input >= 0 && input < JOYSTICK_INPUT_COUNT ? m_State[input] : 0;
}

int CJoystick::GetChanged(int input) const
{
    return input >= 0 && input < JOYSTICK_INPUT_COUNT ? m_Changed[input] : 0;
}

void CJoystick::ClearChanged()
{
    // m_State is kept, so the next poll does not report the same change again.
    std::memset(m_Changed, 0, sizeof(m_Changed));
}

float CJoystick::ApplyCurve(int curve, float value) const
{
    if (curve == JOYSTICK_LINEAR_CURVE || curve < 0 || curve >= JOYSTICK_CURVE_COUNT) return value;
    // Clamped before the conversion, so that no value (not even NaN) leaves the table.
    const float scaled = std::fabs(value) * 100.0f;
    int k = 0;
    if (scaled >= JOYSTICK_CURVE_POINTS - 1)
        k = JOYSTICK_CURVE_POINTS - 1;
    else if (scaled > 0.0f)
        k = static_cast<int>(scaled);
    // The index is truncated, not interpolated: -0.509 on curve 3 uses point 50, whose y is 0.5^5
    // = 0.03125, and returns -0.03125. Magnitudes above 1 use the last point, 1.
    const float y = m_Curves[curve][k].y;
    return value < 0.0f ? -y : y;
}

// Free entries give (-1, -1) as well, once RebuildAssignments has run; before the first successful
// Create the entries are all zero.
void CJoystick::GetAssignmentInput(int entry, int* input, int* value) const
{
    if (entry < 0 || entry >= JOYSTICK_ASSIGNMENT_COUNT)
    {
        *input = -1;
        *value = -1;
        return;
    }
    *input = m_Assignments[entry].nInput;
    *value = m_Assignments[entry].nValue;
}

const char* CJoystick::GetDeviceName(int slot) const
{
    // Slots from GetDeviceCount() on may be empty or still hold names from an earlier Create,
    // which resets the count but not the text.
    return slot >= 0 && slot < JOYSTICK_DEVICE_SLOTS ? m_szDeviceNames[slot] : nullptr;
}

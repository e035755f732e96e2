// The joystick configuration in "setupinfo.ver", the key file of the joystick's bindings, and the
// key map through which the joystick stands in for keyboard keys and drives its own actions.
#include "interface/Interface.h"

#include "faces/CityWindows.h"
#include "faces/WindowServices.h"
#include "faces/WorldServices.h"
#include "core/GbkText.h"
#include "data/OptionRecords.h"
#include "engine/Joystick.h"
#include "platform/ContentPath.h"
#include "platform/DebugOut.h"
#include "ui/MessageList.h"
#include "ui/SettingsFile.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <strings.h>
#include <string>
#include <string_view>

namespace
{
// The position in this table is the input number that the bindings use, and the text is the key in
// the key file. Moving an entry changes what the default bindings mean, and renaming one cuts it
// off from key files already saved.
constexpr const char* kInputNames[JOYSTICK_NAMED_INPUTS] = {
    "x(-)",  "x(+)",  "y(-)",  "y(+)",  "z(-)",  "z(+)",  "rx(-)", "rx(+)", "ry(-)",  "ry(+)",  "rz(-)",  "rz(+)",
    "left",  "right", "up",    "down",  "btn1",  "btn2",  "btn3",  "btn4",  "btn5",   "btn6",   "btn7",   "btn8",
    "btn9",  "btn10", "btn11", "btn12", "btn13", "btn14", "btn15", "btn16", "btn17",  "btn18",  "btn19",  "btn20",
};

struct DEFAULT_BINDING
{
    int input;
    int action;
};
// Each pair puts one action on one input. {14, 4} binds "up" to row 4, the row of the W key, and
// {20, 11} binds "btn5" to the row of the left shift key.
constexpr DEFAULT_BINDING kDefaultBindings[] = {
    {8, 0},   {9, 1},   {6, 2},   {7, 3},   {14, 4},  {15, 5},  {12, 6},  {13, 7},  {20, 11},
    {21, 12}, {22, 13}, {23, 15}, {16, 18}, {17, 19}, {18, 20}, {19, 21}, {26, 9},  {27, 10},
};

// Keyboard keys (DIK) that a joystick action stands in for, with the action's row.
struct KEY_ROW
{
    int key;
    int row;
};
constexpr int kDikW = 17, kDikS = 31, kDikA = 30, kDikD = 32, kDikLeftShift = 42;
// The first ten entries are the digit keys 1 to 0, DIK codes 2 to 11, on rows 18 to 27.
// KeyActionRow takes the first match, so a key should stand here once.
constexpr KEY_ROW kKeyRows[] = {
    {2, 18},    {3, 19},    {4, 20},    {5, 21},    {6, 22},
    {7, 23},    {8, 24},    {9, 25},    {10, 26},   {11, 27},
    {kDikW, 4}, {kDikS, 5}, {kDikA, 6}, {kDikD, 7}, {kDikLeftShift, 11},
    {57, 12},   {46, 14},
};
// HoldsKeyInSlot tests for these rows as one range from W to D, so the four must stay adjacent
// with W lowest and D highest.
constexpr int kRowW = 4, kRowS = 5, kRowA = 6, kRowD = 7;
constexpr int kPovCentred = -1;
constexpr int kFullCircle = 36000;

// StoreJoystickOptions uses these by position while LoadJoystickOptions spells the same keys out,
// so a change to a key has to be made in both places.
constexpr const char* kJoystickKeys[] = {"juse", "jselect", "jfeed", "jsense", "jkey"};
constexpr DWORD kJoystickMessageColour = 0xFFB4FF;

std::string FormatActions(const JOYSTICK_BINDING& binding)
{
    std::string text;
    for (int action : binding.nActions)
    {
        // Empty slots are left out, which closes gaps: {4, -1, 7, -1, -1} becomes "4,7,". The
        // trailing comma does no harm, because ParseJoystickKeys stops when nothing is left after
        // it. An input without actions gives an empty text.
        if (action == -1) continue;
        text += std::to_string(action);
        text += ',';
    }
    return text;
}

CJoystick* Joystick()
{
    return GetAppJoystickDevice();
}

bool StrictlyBetween(int value, int low, int high)
{
    return low < value && value < high;
}
} // namespace

const char* CInterface::GetJoystickInputName(int input)
{
    return input >= 0 && input < JOYSTICK_NAMED_INPUTS ? kInputNames[input] : nullptr;
}

void CInterface::LoadJoystickOptions(JOYSTICK_OPTION* option)
{
    // The defaults go in first, so a key absent from the settings leaves its default in place, and
    // that default is then written to the store.
    SetDefaultJoystickOption(option);
    CSettingsFile& store = *m_pSetupInfo;
    char value[SETTINGS_TEXT_SIZE];
    bool added = false;
    auto readNumber = [&](const char* key, int32_t& field, bool asFlag)
    {
        if (store.GetValue(key, value))
        {
            const int number = std::atoi(value);
            // Flags are reduced to 0 or 1, so a stored "5" reads as 1; the option word is kept as
            // it is.
            field = asFlag ? (number != 0 ? 1 : 0) : number;
            return;
        }
        store.SetValue(key, std::to_string(field).c_str());
        added = true;
    };
    auto readText = [&](const char* key, char (&field)[JOYSTICK_OPTION_NAME_SIZE])
    {
        if (store.GetValue(key, value))
        {
            CopyGbkText(field, sizeof(field), value);
            return;
        }
        store.SetValue(key, field);
        added = true;
    };
    readNumber("juse", option->bJoystickEnabled, true);
    readText("jselect", option->szDeviceName);
    readNumber("jfeed", option->bForceFeedbackEnabled, true);
    readNumber("jsense", option->nOptionWord, false);
    readText("jkey", option->szKeyFileName);
    // The file is written only if a key had to be added; a complete one is read without being
    // touched.
    if (added) store.Save(SETUP_INFO_FILE_NAME);
}

void CInterface::StoreJoystickOptions(const JOYSTICK_OPTION* option)
{
    // This changes the settings in memory only; nothing is saved to the file here.
    CSettingsFile& store = *m_pSetupInfo;
    store.SetValue(kJoystickKeys[0], std::to_string(option->bJoystickEnabled).c_str());
    store.SetValue(kJoystickKeys[1], option->szDeviceName);
    store.SetValue(kJoystickKeys[2], std::to_string(option->bForceFeedbackEnabled).c_str());
    store.SetValue(kJoystickKeys[3], std::to_string(option->nOptionWord).c_str());
    store.SetValue(kJoystickKeys[4], option->szKeyFileName);
}

void CInterface::LoadJoystickKeys(const char* fileName)
{
    m_pJoystickKeyFile->Clear();
    // A key file named in the settings must be a plain name in the program's folder.
    const char* name = fileName && orv::IsSafeFileName(fileName) ? fileName : nullptr;
    if (!name) DbgOut("joystick key file \"%s\" is not a plain file name", fileName ? fileName : "");
    // There are three outcomes. A file that loads is parsed; a plain name that does not load gets
    // a new file with the defaults; a refused name gets the defaults in memory only, with nothing
    // written.
    if (name && m_pJoystickKeyFile->Load(name))
        ParseJoystickKeys(*m_pJoystickKeyFile, m_pJoystickBindings.get());
    else if (name)
        WriteDefaultJoystickKeys(name);
    else
        SetDefaultJoystickBindings(m_pJoystickBindings.get());
    // The key map is derived from the bindings, so each of the branches above must be followed by
    // a rebuild.
    BuildJoystickKeyMap();
}

void CInterface::ParseJoystickKeys(const CSettingsFile& store, JOYSTICK_BINDING* bindings)
{
    // All bindings are reset first, so an input that the file does not name ends with input -1 and
    // no actions, rather than keeping what an earlier file gave it.
    for (int i = 0; i < JOYSTICK_BINDING_COUNT; ++i) bindings[i] = {-1, {-1, -1, -1, -1, -1}};
    for (const auto& entry : store.GetEntries())
    {
        for (int input = 0; input < JOYSTICK_NAMED_INPUTS; ++input)
        {
            if (strcasecmp(entry->szKey, kInputNames[input]) != 0) continue;
            // A name given twice takes the later line whole, its empty slots too.
            JOYSTICK_BINDING& binding = bindings[input];
            binding = {input, {-1, -1, -1, -1, -1}};
            std::string_view rest(entry->szValue);
            for (int field = 0; field < JOYSTICK_ACTIONS_PER_INPUT && !rest.empty(); ++field)
            {
                const size_t comma = rest.find(',');
                const std::string piece(rest.substr(0, comma));
                // An empty field keeps its place as an empty slot: "4,,7" gives 4, -1 and 7.
                // Fields beyond JOYSTICK_ACTIONS_PER_INPUT are ignored.
                binding.nActions[field] = piece.empty() ? -1 : std::atoi(piece.c_str());
                rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
            }
            break;
        }
    }
}

void CInterface::SetDefaultJoystickBindings(JOYSTICK_BINDING* bindings)
{
    for (int i = 0; i < JOYSTICK_BINDING_COUNT; ++i) bindings[i] = {i < JOYSTICK_NAMED_INPUTS ? i : -1, {-1, -1, -1, -1, -1}};
    // Only the first action slot is filled, so an input can have one default action. Inputs
    // missing from the table keep their number but do nothing.
    for (const DEFAULT_BINDING& binding : kDefaultBindings) bindings[binding.input].nActions[0] = binding.action;
}

void CInterface::WriteDefaultJoystickKeys(const char* fileName)
{
    // The live bindings are set to the defaults as well, so the file written here and the bindings
    // in use agree.
    SetDefaultJoystickBindings(m_pJoystickBindings.get());
    for (int input = 0; input < JOYSTICK_NAMED_INPUTS; ++input)
        m_pJoystickKeyFile->AddValue(kInputNames[input], FormatActions(m_pJoystickBindings[input]).c_str());
    m_pJoystickKeyFile->Save(fileName);
}

void CInterface::BuildJoystickKeyMap()
{
    for (auto& row : m_JoystickKeyMap)
        for (JOYSTICK_KEY& pair : row) pair = {-1, -1};
    // Without a device the map stays empty, so it must be rebuilt after a joystick has been
    // loaded; SetJoystickOption reloads the device first for that reason.
    if (!Joystick()) return;
    for (int i = 0; i < JOYSTICK_BINDING_COUNT; ++i)
    {
        const JOYSTICK_BINDING& binding = m_pJoystickBindings[i];
        const JOYSTICK_ASSIGNMENT* input = GetJoystickAssignment(binding.nInput);
        if (!input) continue;
        for (int action : binding.nActions)
        {
            // The numbers come from a text file and index the map below, so empty slots and values
            // out of range are dropped here.
            if (action < 0 || action >= JOYSTICK_BINDING_COUNT) continue;
            for (JOYSTICK_KEY& pair : m_JoystickKeyMap[action])
            {
                // Each input takes the action's first free pair. Once all pairs of an action are
                // in use, further inputs for it are left out, so the lower binding numbers win.
                if (pair.nStateIndex != -1) continue;
                pair = {input->nInput, input->nValue};
                break;
            }
        }
    }
}

JOYSTICK_KEY CInterface::GetJoystickKey(int action, int slot) const
{
    // Bad arguments give {0, 0}, while an unused slot inside the map gives {-1, -1}; a caller has
    // to tell the two apart.
    if (action < 0 || action >= JOYSTICK_BINDING_COUNT || slot < 0 || slot >= JOYSTICK_KEY_PAIRS) return {0, 0};
    return m_JoystickKeyMap[action][slot];
}

JOYSTICK_BINDING* CInterface::GetShortcutRecord(int input)
{
    // The pointer leads into the live bindings. A change made through it reaches the key map only
    // after the next rebuild.
    return input >= 0 && input < JOYSTICK_BINDING_COUNT ? &m_pJoystickBindings[input] : nullptr;
}

void CInterface::SetJoystickOption(const char* keyFileName, const JOYSTICK_OPTION* option,
                                   const JOYSTICK_BINDING* bindings)
{
    if (!keyFileName || keyFileName[0] == '\0' || !option || !bindings) return;
    // The name is typed by the player: only a plain name in the program's folder.
    if (!orv::IsSafeFileName(keyFileName))
    {
        DbgOut("joystick key file \"%s\" is not a plain file name", keyFileName);
        return;
    }
    CMessageList* messages = GetAppMessageList();
    const int wasEnabled = g_pJoystickOption ? g_pJoystickOption->bJoystickEnabled : 0;
    if (messages && option->bJoystickEnabled != wasEnabled)
    {
        messages->AddMessage(option->bJoystickEnabled ? "使用摇杆。" : "结束使用摇杆。", kJoystickMessageColour,
                             MESSAGE_TYPE_SYSTEM);
        if (option->bJoystickEnabled)
            messages->AddMessage("\\y控制器在设置的状态下如果想使用鼠标需要悬停战机。", kJoystickMessageColour,
                                 MESSAGE_TYPE_SYSTEM);
    }
    CJoystick* joystick = Joystick();
    // The device is reloaded only if there is none or its name differs, upper and lower case being
    // equal. This has to come before the key map is built, which needs the device.
    if (!joystick || strcasecmp(joystick->GetWantedDeviceName(), option->szDeviceName) != 0)
        ReloadAppJoystick(option->szDeviceName);
    if (g_pJoystickOption)
    {
        *g_pJoystickOption = *option;
        SetAppForceFeedbackEnabled(option->bForceFeedbackEnabled);
    }

    // Each named input is written, even with an empty text, so that actions the player removed
    // also vanish from a line already in the store.
    for (int input = 0; input < JOYSTICK_NAMED_INPUTS; ++input)
        m_pJoystickKeyFile->SetValue(kInputNames[input], FormatActions(bindings[input]).c_str());
    m_pJoystickKeyFile->Save(keyFileName);
    // The bindings are read back from the store instead of copied, so they match what loading the
    // file would give, closed gaps included. The texts are complete by now, so the caller may have
    // passed the live bindings.
    ParseJoystickKeys(*m_pJoystickKeyFile, m_pJoystickBindings.get());
    BuildJoystickKeyMap();
    SaveGameOptions();
}

bool CInterface::IsJoystickUsable() const
{
    // A true result also promises that a device exists; the key queries below dereference it
    // without a test of their own. While the setup window is open the joystick drives nothing.
    if (!g_pJoystickOption || !g_pJoystickOption->bJoystickEnabled || !Joystick()) return false;
    const ICityWindows* city = faces::City();
    return !(city && city->IsJoystickSetupOpen());
}

int CInterface::KeyActionRow(int key)
{
    for (const KEY_ROW& row : kKeyRows)
        if (row.key == key) return row.row;
    return -1;
}

// A hat between two directions holds both of the keys beside it: W, S, A and D each cover the
// angles between their neighbours' angles on their own side.
bool CInterface::HoldsKeyInSlot(int row, int slot) const
{
    // The caller must have checked IsJoystickUsable first, and row and slot must lie inside the
    // map.
    const CJoystick& joystick = *Joystick();
    const JOYSTICK_KEY& own = m_JoystickKeyMap[row][slot];
    if (own.nStateIndex < 0) return false;
    const int value = joystick.GetState(own.nStateIndex);
    if (value == own.nExpected) return true;
    if (row < kRowW || row > kRowD) return false;

    const JOYSTICK_KEY& w = m_JoystickKeyMap[kRowW][slot];
    const JOYSTICK_KEY& s = m_JoystickKeyMap[kRowS][slot];
    const JOYSTICK_KEY& a = m_JoystickKeyMap[kRowA][slot];
    const JOYSTICK_KEY& d = m_JoystickKeyMap[kRowD][slot];
    auto isHat = [](const JOYSTICK_KEY& key) { return key.nStateIndex >= 0 && CJoystick::IsPovInput(key.nStateIndex); };
    if (!isHat(own) || value == kPovCentred) return false;
    switch (row)
    {
    case kRowW:
        if (!isHat(a) || !isHat(d)) return false;
        // With W at 0 the range wraps past the full circle. For A at 27000 and D at 9000, both
        // 31500 and 4500 hold W. If W is bound to another angle, the plain range between A and D
        // is used.
        if (w.nExpected == 0) return value > a.nExpected || value < d.nExpected;
        return StrictlyBetween(value, std::min(a.nExpected, d.nExpected), std::max(a.nExpected, d.nExpected));
    case kRowS:
        // With the same angles S is held between 9000 and 27000, ends left out, so 13500 and 22500
        // count but pure left or right does not.
        return isHat(a) && isHat(d) &&
               StrictlyBetween(value, std::min(a.nExpected, d.nExpected), std::max(a.nExpected, d.nExpected));
    case kRowA:
    {
        if (!isHat(s) || !isHat(w)) return false;
        // W at 0 is counted as 36000 here, so that the range from A to W runs from 27000 to 36000
        // and takes in 31500. With 0 it would cover the whole side from 0 to 27000.
        const int wAngle = w.nExpected == 0 ? kFullCircle : w.nExpected;
        return StrictlyBetween(value, std::min(a.nExpected, s.nExpected), std::max(a.nExpected, s.nExpected)) ||
               StrictlyBetween(value, std::min(a.nExpected, wAngle), std::max(a.nExpected, wAngle));
    }
    default: // D
        // D needs no wrap: with W at 0 its ranges are 0 to 9000 and 9000 to 18000, so 4500 and
        // 13500 both hold it.
        return isHat(s) && isHat(w) &&
               (StrictlyBetween(value, std::min(d.nExpected, s.nExpected), std::max(d.nExpected, s.nExpected)) ||
                StrictlyBetween(value, std::min(d.nExpected, w.nExpected), std::max(d.nExpected, w.nExpected)));
    }
}

int CInterface::MapJoystickToControl(int key)
{
    if (!IsJoystickUsable()) return 0;
    const int row = KeyActionRow(key);
    if (row < 0) return 0;
    for (int slot = 0; slot < JOYSTICK_KEY_PAIRS; ++slot)
        if (HoldsKeyInSlot(row, slot)) return 1;
    return 0;
}

int CInterface::WasJoystickKeyPressed(int key)
{
    if (!IsJoystickUsable()) return 0;
    const CJoystick& joystick = *Joystick();
    auto changed = [&](const JOYSTICK_KEY& pair) { return pair.nStateIndex >= 0 ? joystick.GetChanged(pair.nStateIndex) : 0; };
    for (int slot = 0; slot < JOYSTICK_KEY_PAIRS; ++slot)
    {
        int value = 0;
        // Only A, D and the left shift are answered; other keys leave through the return of 0
        // below, whatever is bound to them.
        if (key == kDikA || key == kDikD)
        {
            const JOYSTICK_KEY& side = m_JoystickKeyMap[key == kDikA ? kRowA : kRowD][slot];
            const JOYSTICK_KEY& s = m_JoystickKeyMap[kRowS][slot];
            value = changed(side);
            // This applies when the side's own input reports no change but its hat stands between
            // the side and S. The change of the input bound to S is then taken instead.
            if (value == 0 && side.nStateIndex >= 0 && s.nStateIndex >= 0 && CJoystick::IsPovInput(side.nStateIndex) &&
                CJoystick::IsPovInput(s.nStateIndex) &&
                StrictlyBetween(joystick.GetState(side.nStateIndex), std::min(side.nExpected, s.nExpected),
                                std::max(side.nExpected, s.nExpected)))
                value = changed(s);
        }
        else if (key == kDikLeftShift)
        {
            value = changed(m_JoystickKeyMap[11][slot]);
        }
        else
        {
            return 0;
        }
        // The first slot with a change decides, and the device's change value itself is returned,
        // not just 1.
        if (value != 0) return value;
    }
    return 0;
}

int CInterface::IsJoystickActionDown(int action)
{
    if (!IsJoystickUsable() || action < 0 || action >= JOYSTICK_BINDING_COUNT) return 0;
    const CJoystick& joystick = *Joystick();
    // The value of the last input that changed is held against every later slot's expectation.
    std::optional<int> changedValue;
    for (const JOYSTICK_KEY& pair : m_JoystickKeyMap[action])
    {
        // An input that is merely held reports no change, so holding it does not trigger the
        // action again and again.
        if (pair.nStateIndex >= 0 && joystick.GetChanged(pair.nStateIndex) != 0)
            changedValue = joystick.GetState(pair.nStateIndex);
        if (changedValue && *changedValue == pair.nExpected) return 1;
    }
    return 0;
}

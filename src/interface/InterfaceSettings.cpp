// The settings files: "setupinfo.ver" (key=value lines), "option.sys" (the 140-byte option
// record) and the character's "%u.env", with their defaults and ranges.
#include "interface/Interface.h"

#include "core/FileReplace.h"
#include "data/OptionRecords.h"
#include "engine/Camera.h"
#include "faces/EngineServices.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/WindowServices.h"
#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "platform/DebugOut.h"
#include "ui/SettingsFile.h"
#include "world/MyGear.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace
{
// Moves settings between the files, the key store m_pSetupInfo and the global option records.
// LoadSettings fills the store first, because the game and joystick options are read from it, and
// then reads the binary record, falling back to defaults that are saved at once. GetGameOption,
// GetInterfaceRect and GetSpeakerOption add a missing key and save, so even a read can write the
// file. The quick slot methods work on g_pCharacterEnv and exchange the slots with the server; the
// character's file supplies only the help window flag.
constexpr const char* kGameOptionKeys[GAME_OPTION_SWITCH_COUNT] = {
    "mantoman", "partywar", "guildwar", "whisper", "inparty", "inguild", "exchange",
    "interpos", "interhide", "shide", "ehide", "mouselock", "filter",
};
// The switches before the window rectangle in the file; the rest follow it.
constexpr int kSwitchesBeforeRect = 8;

// The eight window sizes, in the order of the file, with their table slots.
struct RECT_KEY
{
    const char* key;
    int slot;
};
// The order here differs from the slot order, as the chat sizes (21, 22) come before the game
// sizes (17, 18). Code that walks this array by index must list its values in the same order.
constexpr RECT_KEY kRectKeys[] = {
    {"interx", 13}, {"intery", 14}, {"interw", 15}, {"interh", 16},
    {"chatw", 21},  {"chath", 22},  {"gamew", 17},  {"gameh", 18},
};

constexpr const char* kOperatorKey = "operator";
constexpr const char* kSpeakerKey = "speaker";

// The two volumes of "option.sys" are held to the ranges the sound devices take; every other field
// is kept as read.
constexpr int32_t kEffectVolumeLow = -10000, kEffectVolumeHigh = 0;
constexpr int32_t kMusicLevelLow = 0, kMusicLevelHigh = 100;

// The graphics presets of the three graphics classes.
struct GRAPHICS_DEFAULTS
{
    int32_t viewDistance, detailLevel, shadow, unitDetailRange, glow, blur;
};
// The graphics class is the index, 0 to 2.
constexpr GRAPHICS_DEFAULTS kGraphicsDefaults[] = {
    {0, 0, 0, 0, 0, 0},
    {4, 7, 0, 4, 0, 0},
    {9, 9, 0, 9, 0, 0},
};

// 132 bytes are 33 integers of four bytes; SaveQuickSlots checks its request body against this at
// compile time.
constexpr int kQuickSlotBodySize = 132;

std::string FormatInt(int value)
{
    return std::to_string(value);
}

// Two decimals are kept, so 0.256 is written as 0.26 and comes back as that.
std::string FormatFloat(float value)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%.2f", static_cast<double>(value));
    return text;
}

// The table is made of integers, but the window sizes lie in it as raw float bits. They must be
// copied, not converted: 1.0f is held as 0x3F800000, which a cast would turn into about
// 1065353216.
float SlotFloat(const int32_t* table, int slot)
{
    float value;
    std::memcpy(&value, &table[slot], sizeof(value));
    return value;
}

void SetSlotFloat(int32_t* table, int slot, float value)
{
    std::memcpy(&table[slot], &value, sizeof(value));
}

// Returns nothing if the file cannot be opened, but an empty string for an empty file. Binary mode
// keeps the bytes unchanged, which the callers' exact size checks need.
std::optional<std::string> ReadWholeSettingsFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The own character's number for "%u.env"; 0 before the game start.
uint32_t OwnCharacterNumber()
{
    return g_pMyGear ? g_pMyGear->Pilot().CharacterUniqueNumber() : 0;
}
} // namespace

// The index is also the switch's slot in the game option table. Outside the range the result is
// null, which callers use as their range check.
const char* CInterface::GetGameOptionKey(int index)
{
    return index >= 0 && index < GAME_OPTION_SWITCH_COUNT ? kGameOptionKeys[index] : nullptr;
}

// Returns 1 only when "option.sys" was read; 0 means that defaults were set or that there is no
// system option record to fill.
int CInterface::LoadSettings()
{
    m_pSetupInfo->Clear();
    // A failed load fills the store with defaults and writes them out, so the option loads below
    // find their keys.
    if (!m_pSetupInfo->Load(SETUP_INFO_FILE_NAME)) WriteDefaultSettings(SETUP_INFO_FILE_NAME);
    if (g_pGameOptionTable) LoadGameOptions(g_pGameOptionTable);
    if (g_pJoystickOption) LoadJoystickOptions(g_pJoystickOption);
    if (!g_pSystemOption) return 0;

    const std::string path = orv::ResolveSettingsPath(OPTION_FILE_NAME);
    const std::optional<std::string> bytes = ReadWholeSettingsFile(path);
    if (bytes && ReadSystemOption(*bytes, g_pSystemOption))
    {
        if (g_pCamera) g_pCamera->SetViewMode(static_cast<uint8_t>(g_pSystemOption->nViewMode & 0xFF));
        return 1;
    }
    // A missing file is not logged, since that is simply the first start; a file of the wrong size
    // is.
    if (bytes)
        DbgOut("option.sys: %zu bytes instead of %zu; the defaults are written", bytes->size(), sizeof(SYSTEM_OPTION));
    SetDefaultOptions(g_pSystemOption, GetAppGraphicsClass());
    // This writes the text settings as well as the option record.
    SaveOptionFile();
    return 0;
}

// Accepts only a file of exactly the record's size. Reading goes into a local copy first, so on
// failure the caller's record is untouched.
bool CInterface::ReadSystemOption(std::string_view bytes, SYSTEM_OPTION* option)
{
    SYSTEM_OPTION read{};
    if (bytes.size() != sizeof(read) || !orv::ByteReader(bytes.data(), bytes.size()).read(read)) return false;
    ClampSystemOption(&read);
    *option = read;
    return true;
}

void CInterface::ClampSystemOption(SYSTEM_OPTION* option)
{
    // An effect volume of 500 becomes 0, and a music level of 150 becomes 100.
    option->nEffectVolume = std::clamp(option->nEffectVolume, kEffectVolumeLow, kEffectVolumeHigh);
    option->nMusicLevel = std::clamp(option->nMusicLevel, kMusicLevelLow, kMusicLevelHigh);
    // The pointer is never mirrored at the start.
    option->nMirrorMouseX = 0;
}

// Adds the keys in the order of the file: operator, speaker, the first eight switches, the window
// sizes, the other switches and last the joystick. LoadSettings clears the store before this.
void CInterface::WriteDefaultSettings(const char* fileName)
{
    int32_t defaults[GAME_OPTION_COUNT];
    GetAppDefaultGameOptions(defaults);
    JOYSTICK_OPTION joystick;
    SetDefaultJoystickOption(&joystick);

    CSettingsFile& store = *m_pSetupInfo;
    store.AddValue(kOperatorKey, "1");
    store.AddValue(kSpeakerKey, "1");
    for (int i = 0; i < kSwitchesBeforeRect; ++i) store.AddValue(kGameOptionKeys[i], FormatInt(defaults[i]).c_str());
    for (const RECT_KEY& rect : kRectKeys) store.AddValue(rect.key, FormatFloat(SlotFloat(defaults, rect.slot)).c_str());
    for (int i = kSwitchesBeforeRect; i < GAME_OPTION_SWITCH_COUNT; ++i)
        store.AddValue(kGameOptionKeys[i], FormatInt(defaults[i]).c_str());
    StoreJoystickOptions(&joystick);
    store.Save(fileName);
}

// An unknown index gives 0. A missing key gives the application's default, which is also stored
// and saved, so the next call finds it.
int CInterface::GetGameOption(int index)
{
    const char* key = GetGameOptionKey(index);
    if (!key) return 0;
    char value[SETTINGS_TEXT_SIZE];
    if (m_pSetupInfo->GetValue(key, value)) return std::atoi(value);
    int32_t defaults[GAME_OPTION_COUNT];
    GetAppDefaultGameOptions(defaults);
    SetGameOption(index, defaults[index]);
    m_pSetupInfo->Save(SETUP_INFO_FILE_NAME);
    return defaults[index];
}

// Values other than 0 and 1 are ignored. The change stays in the store until something saves it.
void CInterface::SetGameOption(int index, int value)
{
    const char* key = GetGameOptionKey(index);
    if (key && (value == 0 || value == 1)) m_pSetupInfo->SetValue(key, FormatInt(value).c_str());
}

// All eight pointers are written and must be valid. The parameters name the game size before the
// chat size, while the file has the chat size first; the outputs array puts them into file order.
void CInterface::GetInterfaceRect(float* x, float* y, float* w, float* h, float* gameW, float* gameH, float* chatW,
                                  float* chatH)
{
    float* const outputs[] = {x, y, w, h, chatW, chatH, gameW, gameH};
    int32_t defaults[GAME_OPTION_COUNT];
    GetAppDefaultGameOptions(defaults);
    bool added = false;
    for (size_t i = 0; i < std::size(kRectKeys); ++i)
    {
        char value[SETTINGS_TEXT_SIZE];
        if (m_pSetupInfo->GetValue(kRectKeys[i].key, value))
        {
            *outputs[i] = static_cast<float>(std::atof(value));
            continue;
        }
        *outputs[i] = SlotFloat(defaults, kRectKeys[i].slot);
        // The caller gets the exact default this time, while the store receives the text rounded
        // to two decimals.
        m_pSetupInfo->SetValue(kRectKeys[i].key, FormatFloat(*outputs[i]).c_str());
        added = true;
    }
    // One save after the loop covers however many keys were missing.
    if (added) m_pSetupInfo->Save(SETUP_INFO_FILE_NAME);
}

void CInterface::LoadGameOptions(int32_t* table)
{
    for (int i = 0; i < kSwitchesBeforeRect; ++i) table[i] = GetGameOption(i);
    float rect[std::size(kRectKeys)];
    // rect follows the file order, with chat at 4 and 5 and game at 6 and 7, hence the crossed
    // indices in this call.
    GetInterfaceRect(&rect[0], &rect[1], &rect[2], &rect[3], &rect[6], &rect[7], &rect[4], &rect[5]);
    for (size_t i = 0; i < std::size(kRectKeys); ++i) SetSlotFloat(table, kRectKeys[i].slot, rect[i]);
    for (int i = kSwitchesBeforeRect; i < GAME_OPTION_SWITCH_COUNT; ++i) table[i] = GetGameOption(i);
}

// Writes the table into the store without saving. Unlike SetGameOption it does not limit the
// switches to 0 and 1.
void CInterface::StoreGameOptions(const int32_t* table)
{
    CSettingsFile& store = *m_pSetupInfo;
    for (int i = 0; i < kSwitchesBeforeRect; ++i) store.SetValue(kGameOptionKeys[i], FormatInt(table[i]).c_str());
    for (const RECT_KEY& rect : kRectKeys) store.SetValue(rect.key, FormatFloat(SlotFloat(table, rect.slot)).c_str());
    for (int i = kSwitchesBeforeRect; i < GAME_OPTION_SWITCH_COUNT; ++i)
        store.SetValue(kGameOptionKeys[i], FormatInt(table[i]).c_str());
}

void CInterface::SaveGameOptions()
{
    if (g_pGameOptionTable) StoreGameOptions(g_pGameOptionTable);
    if (g_pJoystickOption) StoreJoystickOptions(g_pJoystickOption);
    m_pSetupInfo->Save(SETUP_INFO_FILE_NAME);
}

// The speaker counts as on when its key is missing, and the key is then added and saved.
int CInterface::GetSpeakerOption()
{
    char value[SETTINGS_TEXT_SIZE];
    if (m_pSetupInfo->GetValue(kSpeakerKey, value)) return std::atoi(value);
    m_pSetupInfo->SetValue(kSpeakerKey, "1");
    m_pSetupInfo->Save(SETUP_INFO_FILE_NAME);
    return 1;
}

void CInterface::SetSpeakerOption(int value)
{
    if (value == 0 || value == 1) m_pSetupInfo->SetValue(kSpeakerKey, FormatInt(value).c_str());
}

// A missing key reads as off here, and nothing is written back.
int CInterface::GetOperatorOption()
{
    char value[SETTINGS_TEXT_SIZE];
    return m_pSetupInfo->GetValue(kOperatorKey, value) ? std::atoi(value) : 0;
}

void CInterface::SetOperatorOption(int value)
{
    if (value == 0 || value == 1) m_pSetupInfo->SetValue(kOperatorKey, FormatInt(value).c_str());
}

void CInterface::SetDefaultOptions(SYSTEM_OPTION* option, int graphicsClass)
{
    option->nBrightness = 0;
    // A class outside the table leaves the six graphics fields as they were; the other fields
    // still get their defaults.
    if (graphicsClass >= 0 && graphicsClass < static_cast<int>(std::size(kGraphicsDefaults)))
    {
        const GRAPHICS_DEFAULTS& preset = kGraphicsDefaults[graphicsClass];
        option->nViewDistance = preset.viewDistance;
        option->nDetailLevel = preset.detailLevel;
        option->nShadow = preset.shadow;
        option->nUnitDetailRange = preset.unitDetailRange;
        option->nGlowLevel = preset.glow;
        option->nBlurLevel = preset.blur;
    }
    option->nHideObjectKind10 = 0;
    option->nViewMode = 0;
    option->nEffectVolume = -2000;
    option->nMusicLevel = 8;
    option->nMouseFlightOff = 1;
    for (int32_t& filter : option->nChatFilters) filter = 1;
    option->nMirrorMouseX = 0;
    option->nMirrorMouseY = 0;
    option->nAutoLevel = 1;
    option->nFlightOptionB = 1;
    option->nShowMusicPlayer = 1;
    option->words120[0] = 1;
    option->words120[1] = 0;
    option->words120[2] = 0;
    option->words120[3] = 0;
}

// The text settings are saved first, even without a system option record. The result tells only
// whether "option.sys" was written.
int CInterface::SaveOptionFile()
{
    SaveGameOptions();
    if (!g_pSystemOption) return 0;
    const std::string path = orv::ResolveSettingsPath(OPTION_FILE_NAME);
    // The file is the record's memory image, so a change to the layout's size makes
    // ReadSystemOption reject older files.
    const std::string_view bytes(reinterpret_cast<const char*>(g_pSystemOption), sizeof(SYSTEM_OPTION));
    if (orv::ReplaceFileContents(path, bytes)) return 1;
    DbgOut("option.sys: cannot write %s; the old file is kept", path.c_str());
    return 0;
}

// Turns the help window on and zeroes everything from nQuickSlotUniqueNumbers to the end of the
// record; fields lying between the two are not touched.
void CInterface::ResetCharacterEnv()
{
    if (!g_pCharacterEnv) return;
    g_pCharacterEnv->bHelpWindow = 1;
    std::memset(reinterpret_cast<uint8_t*>(g_pCharacterEnv) + offsetof(CHARACTER_ENV, nQuickSlotUniqueNumbers), 0,
                sizeof(CHARACTER_ENV) - offsetof(CHARACTER_ENV, nQuickSlotUniqueNumbers));
}

// With received 0 the quick slots are requested from the server, even before the character's
// number is known. With received 1 the character's file is not read, and the result is 1 if the
// number is known.
int CInterface::LoadQuickSlots(int received)
{
    if (received == 0) FieldRequests::SendTypeOnly(g_pFieldSocketManager, FieldRequests::StoreRequestQuickSlot());
    const uint32_t character = OwnCharacterNumber();
    if (character == 0) return 0;
    if (received == 1) return 1;

    char name[32];
    std::snprintf(name, sizeof(name), "%u.env", character);
    const std::optional<std::string> bytes = ReadWholeSettingsFile(orv::ResolveSettingsPath(name));
    int32_t firstWord = 0;
    // The file must hold exactly one four-byte integer, the help window flag. Anything else resets
    // the whole environment and returns 0.
    if (g_pCharacterEnv && bytes && bytes->size() == sizeof(firstWord) &&
        orv::ByteReader(bytes->data(), bytes->size()).read(firstWord))
    {
        g_pCharacterEnv->bHelpWindow = firstWord;
        return 1;
    }
    ResetCharacterEnv();
    return 0;
}

// Brings the stored assignments in line with the bar on screen and sends all rows to the server.
// Without a HUD, a character number or the environment record nothing is sent.
int CInterface::SaveQuickSlots()
{
    const IHudWindows* main = faces::Hud();
    if (!main || OwnCharacterNumber() == 0 || !g_pCharacterEnv) return 0;
    int32_t body[QUICK_SLOT_ROWS][QUICK_SLOTS_PER_ROW + 1];
    static_assert(sizeof(body) == kQuickSlotBodySize);
    for (int row = 0; row < QUICK_SLOT_ROWS; ++row)
    {
        int used = 0, cleared = 0;
        for (int slot = 0; slot < QUICK_SLOTS_PER_ROW; ++slot)
        {
            // Being a reference, this updates the environment record too, so the next save
            // compares against what was sent now.
            int32_t& assigned = g_pCharacterEnv->nQuickSlotItems[row][slot];
            const int32_t onBar = main->GetQuickSlotItem(row, slot);
            // used counts slots assigned before or now, cleared those that lost their item. Two
            // assignments both gone give 2 and 2, so the row is marked; if one remains, cleared is
            // 1 and it is not. On the next save the emptied row has used 0, so the mark is not
            // repeated.
            if (assigned != 0)
            {
                ++used;
                if (onBar == 0) ++cleared;
                assigned = onBar;
            }
            else if (onBar != 0)
            {
                ++used;
                assigned = onBar;
            }
            // Column 0 is kept for the row's mark, so slot 0 goes to column 1.
            body[row][1 + slot] = assigned;
        }
        // A row all of whose assignments have gone is marked, so that the server clears it.
        body[row][0] = used > 0 && cleared == used ? 1 : 0;
    }
    FieldRequests::Send(g_pFieldSocketManager, FieldRequests::StoreSaveQuickSlot(body));
    SetAppQuickSlotsSaved();
    return 1;
}

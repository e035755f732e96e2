// The settings files come from the program's folder, where anything may have been written: any
// bytes must load without a read past the end, save as lines that load back into the same
// entries, and give an option record within its ranges or none.

#include "data/OptionRecords.h"
#include "interface/Interface.h"
#include "ui/SettingsFile.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace
{
bool SameEntries(const CSettingsFile& a, const CSettingsFile& b)
{
    const auto& left = a.GetEntries();
    const auto& right = b.GetEntries();
    if (left.size() != right.size()) return false;
    for (size_t i = 0; i < left.size(); ++i)
        if (std::strcmp(left[i]->szKey, right[i]->szKey) != 0 || std::strcmp(left[i]->szValue, right[i]->szValue) != 0)
            return false;
    return true;
}

bool Within(int32_t value, int32_t low, int32_t high)
{
    return value >= low && value <= high;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    CSettingsFile store;
    store.LoadBytes(bytes);
    for (const auto& entry : store.GetEntries())
        if (std::strchr(entry->szKey, '=') || std::strlen(entry->szKey) + 1 + std::strlen(entry->szValue) > 511)
            __builtin_trap();
    CSettingsFile reloaded;
    reloaded.LoadBytes(store.ToText());
    if (!SameEntries(store, reloaded)) __builtin_trap();

    JOYSTICK_BINDING bindings[JOYSTICK_BINDING_COUNT];
    CInterface::ParseJoystickKeys(store, bindings);
    for (const JOYSTICK_BINDING& binding : bindings)
        if (binding.nInput < -1 || binding.nInput >= JOYSTICK_NAMED_INPUTS) __builtin_trap();

    SYSTEM_OPTION option{};
    const bool read = CInterface::ReadSystemOption(bytes, &option);
    if (read != (size == sizeof(SYSTEM_OPTION))) __builtin_trap();
    if (read && (!Within(option.nEffectVolume, -10000, 0) || !Within(option.nMusicLevel, 0, 100) ||
                 option.nMirrorMouseX != 0))
        __builtin_trap();
    return 0;
}

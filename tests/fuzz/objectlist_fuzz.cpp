// A map's entry of omd.tex comes from the content folder: any bytes must give a result without a
// read past the end, and a good read never holds more numbers than the bytes could carry.

#include "engine/ObjectModelMap.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    OBJECT_MODEL_LIST list;
    const std::span<const uint8_t> entry(data, size);
    if (ReadObjectModelList(entry, list) == OBJECT_MODEL_LIST_RESULT::OK &&
        20 + 8 + 4 * (list.Objects.size() + list.Monsters.size()) > size)
        __builtin_trap();
    if (ReadObjectModelList(entry, list) != OBJECT_MODEL_LIST_RESULT::OK && (!list.Objects.empty() || !list.Monsters.empty()))
        __builtin_trap();
    return 0;
}

// The map list comes from the content folder: any bytes must give a lookup result and never a
// read past the end.

#include "engine/MapList.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MAP_LIST_RECORD record{};
    const MAP_LIST_LOOKUP result = FindMapListRecord({data, size}, 2001, record);
    if (result == MAP_LIST_LOOKUP::FOUND && GetMapKind(record) != 3) __builtin_trap();
    return 0;
}

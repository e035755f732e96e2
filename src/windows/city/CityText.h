#pragma once
// Texts the city windows take from server records and byte buffers, bounded by their field and cut
// on a whole GBK character (core/FixedField.h).

#include "core/FixedField.h"

#include <string>

inline std::string CityFieldText(const void* field, size_t size)
{
    return std::string(FixedFieldText(static_cast<const char*>(field), size));
}

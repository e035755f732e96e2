#pragma once
// A printf-style text of at most 511 bytes, as the system's lines and notices are written.

#include <string>

namespace orv
{
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
} // namespace orv

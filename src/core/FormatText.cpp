/*
 * Formats into a fixed stack buffer; vsnprintf cuts longer output and still terminates it.
 */
#include "core/FormatText.h"

#include <cstdarg>
#include <cstdio>

namespace orv
{
std::string Format(const char* format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    return text;
}
} // namespace orv

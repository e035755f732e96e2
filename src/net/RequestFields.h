#pragma once
// How the request builders of net/ fill their bodies: a packed struct per body, its text fields
// filled by one of two rules, and the whole written through the one writer. Used only by the
// builders' own sources.

#include "net/Request.h"
#include "platform/ByteReader.h"

#include <cstddef>
#include <cstring>
#include <string_view>

namespace request_fields
{
// A text field: at most width - 1 bytes of the text, zeros after it (always terminated).
template <size_t N>
void PutText(char (&field)[N], std::string_view text)
{
    const size_t n = text.size() < N ? text.size() : N - 1;
    if (n) std::memcpy(field, text.data(), n);
    std::memset(field + n, 0, N - n);
}

// A name field: the name up to its terminator or the field's width, zeros after it; a name of the
// field's full width goes without terminator, as the servers store it.
template <size_t N>
void PutName(char (&field)[N], const char* name)
{
    const size_t n = name ? strnlen(name, N) : 0;
    if (n) std::memcpy(field, name, n);
    std::memset(field + n, 0, N - n);
}

// A field copied as it lies: `source` holds at least the field's bytes.
template <size_t N>
void PutRaw(char (&field)[N], const char* source)
{
    if (source) std::memcpy(field, source, N);
    else std::memset(field, 0, N);
}

template <typename Body>
CRequest Build(uint16_t type, const Body& body)
{
    orv::ByteWriter writer;
    writer.write(body);
    return CRequest{type, writer.release()};
}

inline CRequest Build(uint16_t type, orv::ByteWriter& writer)
{
    return CRequest{type, writer.release()};
}

inline CRequest Empty(uint16_t type)
{
    return CRequest{type, {}};
}
} // namespace request_fields

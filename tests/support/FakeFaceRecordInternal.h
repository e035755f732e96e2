/*
 * Turns a method's name and arguments into a FACE_CALL, and either stores it or uses its text as a
 * key for an answer. Both ways run the arguments through AppendArg, so a call's text and a query's
 * key look alike.
 */
#pragma once
// What the fakes' sources use to write to the face record; tests read it through FakeFaceRecord.h.

#include "support/FakeFaceRecord.h"

#include "platform/D3D9.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <span>
#include <type_traits>

// Adds the call to the record.
void RecordFaceCall(FACE_CALL call);
// The answer set for this key ("IFace::Method(a, b)"), else for the name ("IFace::Method").
std::optional<std::any> FindFaceAnswer(const std::string& key, const char* name);

namespace face_record
{
template <class T>
void AppendRaw(FACE_CALL& call, const T& value)
{
    // Copies the value as it lies in memory, so numbers are in the machine's byte order.
    const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
    call.body.insert(call.body.end(), bytes, bytes + sizeof(T));
}

inline void AppendText(FACE_CALL& call, std::string_view text)
{
    call.args.emplace_back(text);
    call.body.insert(call.body.end(), text.begin(), text.end());
}

// The first matching case wins, so order matters: char arrays come before other arrays, or a
// string literal would be listed as character codes.
template <class T>
void AppendArg(FACE_CALL& call, const T& value)
{
    using V = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<V, bool>)
    {
        call.args.push_back(value ? "1" : "0");
        AppendRaw(call, value);
    }
    else if constexpr (std::is_integral_v<V> || std::is_enum_v<V>)
    {
        call.args.push_back(std::to_string(static_cast<long long>(value)));
        AppendRaw(call, value);
    }
    else if constexpr (std::is_floating_point_v<V>)
    {
        char text[32];
        // Keeps six significant digits: 33.333332f becomes "33.3333", and an answer's name has to
        // use that form. The body has the exact bytes.
        std::snprintf(text, sizeof(text), "%g", static_cast<double>(value));
        call.args.push_back(text);
        AppendRaw(call, value);
    }
    else if constexpr (std::is_same_v<V, const char*> || std::is_same_v<V, char*>)
    {
        AppendText(call, value ? std::string_view(value) : std::string_view());
    }
    else if constexpr (std::is_array_v<V> && std::is_same_v<std::remove_cv_t<std::remove_extent_t<V>>, char>)
    {
        // Stops at the first zero or at the array's end, so a full buffer without a terminator is
        // read within its bounds.
        AppendText(call, std::string_view(value, strnlen(value, std::extent_v<V>)));
    }
    else if constexpr (std::is_array_v<V>)
    {
        std::string text;
        for (const auto& element : value) text += (text.empty() ? "" : ",") + std::to_string(element);
        call.args.push_back(text);
        AppendRaw(call, value);
    }
    else if constexpr (std::is_convertible_v<const V&, std::string_view>)
    {
        AppendText(call, std::string_view(value));
    }
    else if constexpr (std::is_same_v<V, std::span<const uint8_t>>)
    {
        std::string text;
        char hex[4];
        for (uint8_t byte : value)
        {
            std::snprintf(hex, sizeof(hex), "%02X", byte);
            text += hex;
        }
        call.args.push_back(text);
        call.body.insert(call.body.end(), value.begin(), value.end());
    }
    else if constexpr (std::is_same_v<V, std::vector<uint16_t>>)
    {
        std::string text;
        for (uint16_t element : value) text += (text.empty() ? "" : ",") + std::to_string(element);
        call.args.push_back(text);
        for (uint16_t element : value) AppendRaw(call, element);
    }
    else if constexpr (std::is_same_v<V, D3DVECTOR>)
    {
        char text[96];
        // A vector counts as one argument, such as "1,2.5,-3", with no spaces after the commas.
        std::snprintf(text, sizeof(text), "%g,%g,%g", value.x, value.y, value.z);
        call.args.push_back(text);
        AppendRaw(call, value);
    }
    else
    {
        // Records, pointers and callbacks: only that one was given.
        call.args.push_back("{}");
    }
}
} // namespace face_record

template <class... Args>
void NoteFaceCall(const char* name, const Args&... args)
{
    // The fold adds the arguments from left to right, which fixes their order in the text and in
    // the body.
    FACE_CALL call{name, {}, {}};
    (face_record::AppendArg(call, args), ...);
    RecordFaceCall(std::move(call));
}

// The answer set for the query with these arguments, else the one set for the query, else the
// fallback.
template <class T, class... Args>
T FaceAnswer(const char* name, T fallback, const Args&... args)
{
    // Built for its argument texts alone and never recorded. With arguments 5 and 1 the key is
    // "IFace::Method(5, 1)".
    FACE_CALL call{name, {}, {}};
    (face_record::AppendArg(call, args), ...);
    std::string key = call.name;
    for (size_t i = 0; i < call.args.size(); ++i) key += (i == 0 ? "(" : ", ") + call.args[i];
    if (!call.args.empty()) key += ")";
    std::optional<std::any> found = FindFaceAnswer(key, name);
    if (!found) return fallback;
    // Throws std::bad_any_cast unless the stored type is exactly T: an int set for a uint64_t
    // query fails instead of being converted.
    return std::any_cast<T>(*found);
}

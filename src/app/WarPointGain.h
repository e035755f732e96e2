#pragma once
// The system-message text of war points gained in a war.

#include <cstdint>
#include <string>

inline constexpr char WAR_POINT_KIND_PERSONAL = '!';
inline constexpr char WAR_POINT_KIND_LEADER = '"';

// The message for a gain from before to after, the amount grouped by three digits; empty when
// nothing was gained or the kind is neither of the two.
std::string FormatWarPointGain(char kind, int32_t before, int32_t after);

#pragma once
// The own pilot of the handler tests: its craft's client index and its character number.

#include <cstdint>

inline constexpr uint16_t kOwnIndex = 0x0102;
inline constexpr uint32_t kOwnNumber = 100;

#pragma once
// Names of message types and error codes, for diagnostics and error reports. Only the low
// 16 bits of the argument count.

#include <cstdint>

const char* GetProtocolTypeString(uint32_t type);
const char* GetErrorString(uint32_t code);

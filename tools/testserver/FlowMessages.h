#pragma once
// Messages the test server's flows write into a reply packet: the type, then the body padded or
// cut to the client's fixed length for that type.

#include <cstdint>
#include <vector>

void AppendField(std::vector<uint8_t>& packet, uint16_t type, std::vector<uint8_t> body = {});
void AppendIM(std::vector<uint8_t>& packet, uint16_t type, std::vector<uint8_t> body = {});
// A T_ERROR that refuses a request of that type with the code.
void AppendFieldError(std::vector<uint8_t>& packet, uint16_t failedType, uint16_t code);

#pragma once
// Messages the test server's flows write into a reply packet: the type, then the body padded or
// cut to the client's fixed length for that type.

#include <cstdint>
#include <vector>

void AppendField(std::vector<uint8_t>& packet, uint16_t type, std::vector<uint8_t> body = {});
void AppendIM(std::vector<uint8_t>& packet, uint16_t type, std::vector<uint8_t> body = {});
// The field server's refusal of a request: T_ERROR with the refused type and the error code.
void AppendError(std::vector<uint8_t>& packet, uint16_t refusedType, uint16_t code);

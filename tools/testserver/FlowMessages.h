#pragma once
// Messages the test server's flows write into a reply packet: the type, then the body padded or
// cut to the client's fixed length for that type.

#include <cstdint>
#include <vector>

// The channel every sample map is served on: a server numbers a map's channels from 1, and the
// HUD shows the number beside the map's name.
constexpr uint16_t SAMPLE_CHANNEL = 1;

void AppendField(std::vector<uint8_t>& packet, uint16_t type, std::vector<uint8_t> body = {});
void AppendIM(std::vector<uint8_t>& packet, uint16_t type, std::vector<uint8_t> body = {});
// The field server's refusal of a request: T_ERROR with the refused type and the error code.
void AppendError(std::vector<uint8_t>& packet, uint16_t refusedType, uint16_t code);

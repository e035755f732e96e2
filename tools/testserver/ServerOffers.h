#pragma once
// What the field server starts on its own, as packets a test or a script sends: another pilot's
// offer to trade and its answers, and the channels offered on entering a map and the warp that
// follows the choice.

#include <cstdint>
#include <string>
#include <vector>

// Another pilot asks the player to trade (the client asks whether to accept).
std::vector<uint8_t> TradeOfferPacket(const std::string& peer, uint32_t peerNumber);
// The peer's acceptance taken and the trade window shown: the answer to the client's acceptance.
std::vector<uint8_t> TradeStartPacket(const std::string& peer, uint32_t peerNumber);
// The trade called off: the answer to the client's cancel, or the peer's own cancel.
std::vector<uint8_t> TradeCancelledPacket();
// The trade done: the answer once both sides agreed.
std::vector<uint8_t> TradeCompletedPacket();

// The channels of a map offered for choice (the client switches to its channel choice).
std::vector<uint8_t> ChannelOfferPacket(uint16_t map, uint32_t value, const std::vector<uint16_t>& channels);
// The warp to the chosen channel of a map on the same field server, to a place in flight.
std::vector<uint8_t> ChannelWarpPacket(uint16_t map, uint16_t channel, int16_t x, int16_t y, int16_t z);

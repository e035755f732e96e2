/*
 * Builds complete packets for the field channel as byte vectors, holding no state between calls.
 * Each function lays out its message body with a ByteWriter where it has one, then appends type
 * and body through AppendField. The caller sends the result.
 */
#include "testserver/ServerOffers.h"

#include "testserver/FlowMessages.h"

#include "net/MessageTypes.h"
#include "platform/ByteReader.h"

namespace
{
constexpr size_t kPeerNameSize = 20;

std::vector<uint8_t> PeerBody(const std::string& peer, uint32_t peerNumber)
{
    orv::ByteWriter body;
    body.writeFixedString(peer, kPeerNameSize).write(peerNumber);
    return body.release();
}
} // namespace

std::vector<uint8_t> TradeOfferPacket(const std::string& peer, uint32_t peerNumber)
{
    std::vector<uint8_t> packet;
    AppendField(packet, T_FC_TRADE_REQUEST_TRADE_OK, PeerBody(peer, peerNumber));
    return packet;
}

std::vector<uint8_t> TradeStartPacket(const std::string& peer, uint32_t peerNumber)
{
    std::vector<uint8_t> packet;
    AppendField(packet, T_FC_TRADE_ACCEPT_TRADE_OK, PeerBody(peer, peerNumber));
    // Two messages share this packet, the acceptance first and the window after it.
    AppendField(packet, T_FC_TRADE_SHOW_TRADE_WINDOW);
    return packet;
}

std::vector<uint8_t> TradeCancelledPacket()
{
    std::vector<uint8_t> packet;
    AppendField(packet, T_FC_TRADE_CANCEL_TRADE_OK);
    return packet;
}

std::vector<uint8_t> TradeCompletedPacket()
{
    std::vector<uint8_t> packet;
    AppendField(packet, T_FC_TRADE_OK_TRADE_OK);
    return packet;
}

std::vector<uint8_t> ChannelOfferPacket(uint16_t map, uint32_t value, const std::vector<uint16_t>& channels)
{
    constexpr int32_t kCrowding = 10;
    orv::ByteWriter body;
    // The header takes 2 + 2 + 4 + 4 = 12 bytes and each channel 2 + 2 + 4 = 8, so two channels
    // make a body of 28 bytes.
    body.write(map).pad(2).write(value).write(static_cast<uint32_t>(channels.size()));
    for (uint16_t channel : channels) body.write(channel).pad(2).write(kCrowding);
    std::vector<uint8_t> packet;
    AppendField(packet, T_FC_EVENT_SUGGEST_CHANNELS, body.release());
    return packet;
}

std::vector<uint8_t> ChannelWarpPacket(uint16_t map, uint16_t channel, int16_t x, int16_t y, int16_t z)
{
    orv::ByteWriter body;
    // The pad byte puts x at offset 6; the whole body is 13 bytes.
    body.write(map).write(channel).write(uint8_t{0}).pad(1).write(x).write(y).write(z).write(uint8_t{0});
    std::vector<uint8_t> packet;
    AppendField(packet, T_FC_EVENT_WARP_SAME_FIELD_SERVER, body.release());
    return packet;
}

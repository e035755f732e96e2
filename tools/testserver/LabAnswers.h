#pragma once
// The test server's laboratories: the enchant laboratory's cost, its enchantment of a target with a
// card (the card used up, the enchantment put on the target, both told as the laboratory's store
// messages), and the mixing laboratory with one recipe: a launcher and two lucky coins make a gun
// for 500 SPI (the sources used up, the gun put in the laboratory's result slot). Any other mix is
// refused with the server's error, and the pilot keeps its items.

#include "testserver/WarehouseAnswers.h"

#include "platform/ByteReader.h"

#include <cstdint>
#include <vector>

class CLabAnswers
{
public:
    // What the sample laboratory charges for an enchantment: nothing, as the sample keeps no account.
    static constexpr uint32_t kEnchantCost = 0;

    // A laboratory message of the playing pilot; false for any other type.
    bool OnMessage(uint16_t type, orv::ByteReader& reader, std::vector<SAMPLE_ITEM>& inventory,
                   std::vector<uint8_t>& packet);

private:
    void OnEnchant(orv::ByteReader& reader, std::vector<SAMPLE_ITEM>& inventory, std::vector<uint8_t>& packet);
    void OnMix(orv::ByteReader& reader, std::vector<SAMPLE_ITEM>& inventory, std::vector<uint8_t>& packet);

    uint64_t m_nMixedItems = 0;
};

#pragma once
// The test server's trade with the sample wingman: the playing pilot asks the wingman by name, the
// wingman accepts at once and puts one item of its own on the table; the pilot's offers are
// confirmed as the server keeps them, and when the pilot agrees the wingman agrees too and the
// items change hands in both inventories (the pilot's as the store messages of a completed trade).

#include "testserver/WarehouseAnswers.h"

#include "platform/ByteReader.h"

#include <cstdint>
#include <vector>

class CTradeAnswers
{
public:
    static constexpr uint32_t kWingmanNumber = 9001;

    // A game start: no trade runs and the wingman has its sample items again.
    void Reset();
    // A trade message of the playing pilot (its number and items); false for any other type.
    bool OnMessage(uint16_t type, orv::ByteReader& reader, uint32_t characterNumber, std::vector<SAMPLE_ITEM>& inventory,
                   std::vector<uint8_t>& packet);
    const std::vector<SAMPLE_ITEM>& WingmanItems() const { return m_Wingman; }

private:
    void OnRequest(orv::ByteReader& reader, std::vector<uint8_t>& packet);
    void OnOffer(orv::ByteReader& reader, uint32_t characterNumber, std::vector<SAMPLE_ITEM>& inventory,
                 std::vector<uint8_t>& packet);
    void OnAgree(uint32_t characterNumber, std::vector<SAMPLE_ITEM>& inventory, std::vector<uint8_t>& packet);

    bool m_bTrading = false;
    std::vector<SAMPLE_ITEM> m_Wingman;
    std::vector<SAMPLE_ITEM> m_OwnOffers; // what the pilot put on the table, by unique number and count
};

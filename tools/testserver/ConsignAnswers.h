#pragma once
// The test server's consignment shop: the pilot's own registrations (taken out of its inventory,
// given back on a cancel) and a small market of other pilots' items in the three categories, which
// the pilot buys with its money. Every answer is followed by the list the client asks for again.

#include "testserver/WarehouseAnswers.h"

#include "platform/ByteReader.h"

#include <cstdint>
#include <string>
#include <vector>

struct CONSIGNED_ITEM
{
    SAMPLE_ITEM item;
    int32_t price;
    std::string seller;
};

class CConsignAnswers
{
public:
    // A game start: the pilot has registered nothing and the market holds its sample goods.
    void Reset(uint32_t characterNumber);
    // A consignment message of the playing pilot; false for any other type.
    bool OnMessage(uint16_t type, orv::ByteReader& reader, std::vector<SAMPLE_ITEM>& inventory,
                   std::vector<uint8_t>& packet);
    const std::vector<CONSIGNED_ITEM>& Registered() const { return m_Registered; }

private:
    void OnGetList(orv::ByteReader& reader, std::vector<uint8_t>& packet) const;
    void OnRegister(orv::ByteReader& reader, std::vector<SAMPLE_ITEM>& inventory, std::vector<uint8_t>& packet);
    void OnCancel(orv::ByteReader& reader, std::vector<SAMPLE_ITEM>& inventory, std::vector<uint8_t>& packet);
    void OnBuy(orv::ByteReader& reader, std::vector<SAMPLE_ITEM>& inventory, std::vector<uint8_t>& packet);

    uint32_t m_nCharacterNumber = 0;
    std::vector<CONSIGNED_ITEM> m_Registered;
    std::vector<CONSIGNED_ITEM> m_Market;
};

#pragma once
// The test server's special shops: the war-point shop (its goods, and purchases paid in the pilot's
// war points, refused when they do not cover the price), the cash shop (the pilot's cash, its
// goods with their stock, purchases for the pilot and gifts to a known character), and the lucky
// machine (a spin takes the inserted coin and wins a card the machine holds until it is taken).

#include "testserver/WarehouseAnswers.h"

#include "platform/ByteReader.h"

#include <cstdint>
#include <string>
#include <vector>

class CShopAnswers
{
public:
    static constexpr uint32_t kWarPointShop = 107;
    static constexpr uint32_t kCashShop = 108;
    static constexpr uint32_t kLuckyMachine = 104;
    // What every sample pilot starts a game with.
    static constexpr uint32_t kStartingWarPoints = 1000;
    static constexpr uint32_t kStartingCash = 3000;
    static constexpr uint32_t kStartingBonusCash = 500;

    // A game start: the pilot's war points and cash as it starts, the cash goods' stock full.
    void Reset(const std::string& pilotName);
    // The goods of the war-point or the cash shop; false for any other building.
    bool AppendGoods(uint32_t building, std::vector<uint8_t>& packet) const;
    // A message of these shops from the playing pilot; false for any other type.
    bool OnMessage(uint16_t type, orv::ByteReader& reader, std::vector<SAMPLE_ITEM>& inventory,
                   std::vector<uint8_t>& packet);

private:
    void OnBuyWarPointItem(orv::ByteReader& reader, std::vector<SAMPLE_ITEM>& inventory,
                           std::vector<uint8_t>& packet);
    void OnCheckGiveTarget(orv::ByteReader& reader, std::vector<uint8_t>& packet) const;
    void OnBuyCashItem(orv::ByteReader& reader, std::vector<SAMPLE_ITEM>& inventory,
                       std::vector<uint8_t>& packet);
    void OnLuckySpin(orv::ByteReader& reader, std::vector<SAMPLE_ITEM>& inventory,
                     std::vector<uint8_t>& packet);
    void AppendCash(std::vector<uint8_t>& packet) const;
    // Puts `count` pieces into the pilot's inventory: onto its stack of a countable item, else as
    // a new item; the client is told with the reason.
    void GiveItem(std::vector<SAMPLE_ITEM>& inventory, uint32_t itemNumber, uint8_t kind, int32_t count,
                  uint8_t reason, std::vector<uint8_t>& packet);

    std::string m_PilotName;
    uint32_t m_nWarPoints = kStartingWarPoints;
    uint32_t m_nCash = kStartingCash;
    uint32_t m_nBonusCash = kStartingBonusCash;
    std::vector<int32_t> m_CashStock; // per cash good; below 0 unlimited
    uint64_t m_nNextUniqueNumber = 0x7100000000;
};

#pragma once
// The test server's personal shops, for a pilot who steps out on foot: it is given a sell shop
// skill, and using it opens its own shop, whose items the server takes out of the inventory
// while they are listed and gives back when withdrawn; the wingman stands beside it with a sell
// shop open, whose list the pilot asks for and from which it buys with its money.

#include "testserver/WarehouseAnswers.h"

#include "platform/ByteReader.h"

#include <cstdint>
#include <vector>

struct BAZAAR_GOODS
{
    SAMPLE_ITEM item;
    int32_t price;
};

class CBazaarAnswers
{
public:
    // The sell shop skill a pilot on foot is given, and its unique number.
    static constexpr int32_t kSellShopSkill = 7821090;
    static constexpr uint64_t kSellShopSkillUnique = 0x5000000001;
    // The wingman's client index, as the login flow places it.
    static constexpr uint16_t kWingmanIndex = 0x0150;

    // A game start: no own shop, the wingman's shop stocked again.
    void Reset(uint16_t clientIndex);
    // The pilot stepped out on foot: the shop skill, the first time, and the sign over the
    // wingman's craft (already beside it): its sell shop is open.
    void OnStepOut(std::vector<uint8_t>& packet);
    // A shop message of the playing pilot; false for any other type.
    bool OnMessage(uint16_t type, orv::ByteReader& reader, std::vector<SAMPLE_ITEM>& inventory,
                   std::vector<uint8_t>& packet);

private:
    void OnUseSkill(orv::ByteReader& reader, std::vector<uint8_t>& packet);
    void OnSellPut(orv::ByteReader& reader, std::vector<SAMPLE_ITEM>& inventory, std::vector<uint8_t>& packet);
    void OnSellCancel(orv::ByteReader& reader, std::vector<SAMPLE_ITEM>& inventory, std::vector<uint8_t>& packet);
    void OnSellStart(std::vector<uint8_t>& packet);
    void OnRequestList(orv::ByteReader& reader, std::vector<uint8_t>& packet) const;
    void OnBuy(orv::ByteReader& reader, std::vector<SAMPLE_ITEM>& inventory, std::vector<uint8_t>& packet);

    uint16_t m_nClientIndex = 0;
    bool m_bShopSkillGiven = false;
    bool m_bShopSkillUsed = false; // the own shop is being set up or runs
    bool m_bOwnShopOpen = false;
    std::vector<BAZAAR_GOODS> m_OwnShop;
    std::vector<BAZAAR_GOODS> m_WingmanShop;
    uint64_t m_nNextUniqueNumber = 0;
};

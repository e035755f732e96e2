#pragma once
// The test server's login flow: an account with sample pilots, the character list, the creation
// and deletion of pilots, the tutorial skip, the game start with the game clock and its four
// replies, the field around a flying pilot (FieldWorld.h), the booster's grant, the warehouse, the flight school's targets and end, the game end, and an arena server on a port of its own for the
// switch there and back; the community pages' letters, rooms and guilds; the chat lines relayed;
// the war-point and cash shops and the lucky machine (ShopAnswers.h); the personal shops of a
// pilot set down on foot (BazaarAnswers.h).
// It answers the client's messages; scripts add everything else.

#include "testserver/BazaarAnswers.h"
#include "testserver/CityAnswers.h"
#include "testserver/CommunityAnswers.h"
#include "testserver/ConsignAnswers.h"
#include "testserver/FieldWorld.h"
#include "testserver/GuildMarkAnswers.h"
#include "testserver/ItemShopAnswers.h"
#include "testserver/LabAnswers.h"
#include "testserver/NationAnswers.h"
#include "testserver/SecondaryPasswordAnswers.h"
#include "testserver/ShopAnswers.h"
#include "testserver/Script.h"
#include "testserver/TradeAnswers.h"
#include "testserver/TutorialAnswers.h"
#include "testserver/WarehouseAnswers.h"

#include "core/DateTime.h"
#include "net/CharacterInfo.h"
#include "platform/ByteReader.h"

#include <cstdint>
#include <string>
#include <vector>

struct SAMPLE_PILOT
{
    std::string name;
    uint32_t characterNumber;
    uint16_t clientIndex;
    uint16_t mapIndex;
    uint16_t unitKind;
    uint8_t level;
    uint8_t face; // the portrait's number in the sample faces
    // It left the game walking in the sample city: its next game start puts it there again, as a
    // server keeps a pilot where it logged out.
    bool loggedOutInCity = false;
};

// One packet the flow sends: its messages (type and body each), on a channel's newest connection.
struct FLOW_REPLY
{
    ServerChannel channel;
    std::vector<uint8_t> packet;
};

class CLoginFlow
{
public:
    // fieldPort and imPort: where the arena's IM connection goes; arenaPort: the arena field server.
    // onTutorialMap: the account's pilots all wait on the flight school's map. landingBuilding: the
    // sample building every landing pilot enters (0: the one of its pilot). pilotsMap: the map all
    // the account's pilots wait on (0: each its own), and the city a pilot on foot starts in.
    CLoginFlow(uint16_t arenaPort, uint16_t imPort, uint64_t bodyCondition = 0, bool onFoot = false,
               bool onTutorialMap = false, uint32_t landingBuilding = 0, uint16_t pilotsMap = 0,
               bool landInCity = false);

    // Account-type bits (the record's race word) of every pilot of the account.
    void SetAccountBits(uint16_t bits) { m_nAccountBits = bits; }
    // The date and time the server tells the client; an unset value is the machine's local time.
    void SetServerDateTime(const CDateTime& pinned) { m_ServerDateTime = pinned; }
    // The armour every pilot wears instead of the sample's; 0: the sample's.
    void SetWornArmour(uint32_t itemNumber) { m_nWornArmour = itemNumber; }
    // A pilot that landed in the sample city walks there once the city is loaded.
    void SetWalkInCity(bool walk) { m_bWalkInCity = walk; }

    static const std::vector<SAMPLE_PILOT>& SamplePilots();
    static constexpr uint32_t kAccountNumber = 0x00C0FFEE;
    // New pilots start on the tutorial map with these numbers, counting up.
    static constexpr uint16_t kTutorialMap = 8001;
    static constexpr uint32_t kFirstNewCharacterNumber = 2001;
    // Every pilot starts knowing the sample content's shield skill, under a unique number of its own.
    static constexpr int32_t kPilotSkill = 7811011;
    static constexpr uint64_t PilotSkillUnique(uint32_t characterNumber) { return 0x5100000000 + characterNumber; }

    // The replies to one message (type first) the client sent on a channel.
    std::vector<FLOW_REPLY> OnMessage(ServerChannel channel, const std::vector<uint8_t>& message);
    // What the field does by itself by `now` (the server's clock in milliseconds): the moves and
    // attacks of its units.
    std::vector<FLOW_REPLY> Tick(uint32_t now);

private:
    const SAMPLE_PILOT* FindPilot(uint32_t characterNumber) const;
    SAMPLE_PILOT* FindPilot(uint32_t characterNumber);
    void OnCreate(orv::ByteReader& reader, std::vector<uint8_t>& packet);
    void OnDelete(orv::ByteReader& reader, std::vector<uint8_t>& packet);
    CHARACTER_INFO Record(const SAMPLE_PILOT& pilot, uint16_t clientIndex, uint16_t map) const;

    uint16_t m_ArenaPort;
    uint16_t m_IMPort;
    uint64_t m_nBodyCondition; // of every pilot record sent
    bool m_bOnFoot;            // the game start puts the pilot on foot in a city
    uint16_t m_nFootMap;       // that city: the pilots' map when one is given, else the sample city
    uint32_t m_nLandingBuilding; // every landing enters it; 0: by pilot
    bool m_bLandInCity;          // a landing pilot steps out into the sample city instead
    uint16_t m_nAccountBits = 0;
    CDateTime m_ServerDateTime; // unset: the machine's local time
    uint32_t m_nWornArmour = 0;  // 0: the sample armour
    bool m_bInCity = false;      // the playing pilot is on foot in the city
    bool m_bWalkInCity = false;  // and is put on foot there once the city is loaded
    std::vector<SAMPLE_PILOT> m_Pilots; // the account's pilots now, at most three
    uint32_t m_nNextCharacterNumber = kFirstNewCharacterNumber;
    const SAMPLE_PILOT* m_pPlaying = nullptr; // the pilot whose game started
    uint32_t m_nNow = 0;                      // the server's clock at the last Tick
    CFieldWorld m_World;                      // the field around the playing pilot
    CCommunityAnswers m_Community;
    CGuildMarkAnswers m_GuildMarks;
    CSecondaryPasswordAnswers m_SecondaryPassword;
    CWarehouseAnswers m_Warehouse; // the playing pilot's
    CTutorialAnswers m_Tutorial;
    CTradeAnswers m_Trade;
    CLabAnswers m_Lab;
    CConsignAnswers m_Consign;
    CShopAnswers m_Shops;
    CItemShopAnswers m_ItemShops;
    CBazaarAnswers m_Bazaar;
    CNationAnswers m_Nation;
    CCityAnswers m_City;
};

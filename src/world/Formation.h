#pragma once
// The formation (party) the pilot belongs to, with its flight formation.
// Least form until the formations are built: its members, its flight-position record and the
// flags the own craft reads; the requests it would send are counted.

#include "platform/D3DXMath.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CUnit;

#pragma pack(push, 1)
// The flight-position record the IM server keeps for the own craft.
struct FORMATION_FLIGHT_POSITION
{
    uint32_t FormationId[2];
    int32_t nState;       // 1 follows a flight formation; flight formation may be joined in 2
    uint8_t byShape;      // the chosen flight formation shape, 0 none
    uint8_t byInPosition; // non-zero while a flight position is requested or held
    uint8_t Unused14[10];
};
#pragma pack(pop)
static_assert(sizeof(FORMATION_FLIGHT_POSITION) == 24 && offsetof(FORMATION_FLIGHT_POSITION, nState) == 8);
static_assert(offsetof(FORMATION_FLIGHT_POSITION, byShape) == 12 && offsetof(FORMATION_FLIGHT_POSITION, byInPosition) == 13);

struct FORMATION_MEMBER
{
    uint32_t UniqueNumber = 0;
    uint16_t ClientIndex = 0;
    CUnit* pUnit = nullptr; // the member's craft while it is in view; not owned
    int32_t nState = 0;
    int32_t bFlag = 0;
    int32_t bLeader = 0;
    char szName[20] = {}; // the member's character name
};

class CFormation
{
public:
    virtual ~CFormation() = default;

    // 1 while a flight formation exists and flies in formation (mode 2).
    int IsInFormation() const { return m_bFlightFormation && m_nFlightMode == 2; }
    bool HasFlightFormation() const { return m_bFlightFormation != 0; }
    // Counts the formation window's countdown down.
    void TickFlightTimer(float elapsed) { m_fFlightTimer -= elapsed; }
    // Forgets the members' units and flags, the flight flag and the in-position byte.
    void ClearMemberLinks()
    {
        for (FORMATION_MEMBER& member : m_Members)
        {
            member.pUnit = nullptr;
            member.bFlag = 0;
        }
        m_bFlightFlag = 0;
        m_FlightPosition.byInPosition = 0;
        ++m_nMemberLinkClears;
    }
    const FORMATION_FLIGHT_POSITION& GetFlightPosition() const { return m_FlightPosition; }
    FORMATION_MEMBER* FindMemberByUID(uint32_t uniqueNumber)
    {
        for (FORMATION_MEMBER& member : m_Members)
            if (member.UniqueNumber == uniqueNumber) return &member;
        return nullptr;
    }
    FORMATION_MEMBER* FindActiveMemberByClientIndex(uint16_t clientIndex)
    {
        for (FORMATION_MEMBER& member : m_Members)
            if (member.bFlag && member.ClientIndex == clientIndex) return &member;
        return nullptr;
    }
    // T_FC_PARTY_REQUEST_PARTY_WARP and T_FC_PARTY_REQUEST_PARTY_OBJECT_EVENT for the flagged members.
    void RequestPartyWarp() { ++m_nPartyWarpRequests; }
    void RequestPartyObjectEvent(uint32_t eventId, const D3DXVECTOR3&)
    {
        ++m_nPartyObjectEventRequests;
        m_nLastPartyEventId = eventId;
    }
    // The formation's per-frame flight work (its owner builds it with the formations).
    void UpdateFlightRecord() {}
    void UpdateFlightFormation() {}
    void PlaceMembers() {}
    void ResumeFlightFormation() {}
    void SuspendFlightFormation(uint8_t) {}
    void SendChangeFlightFormation(uint8_t) {}
    void RequestFlightPosition()
    {
        m_bFlightFlag = 1;
        m_FlightPosition.byInPosition = 5;
    }

    std::vector<FORMATION_MEMBER> m_Members;
    FORMATION_FLIGHT_POSITION m_FlightPosition{};
    int32_t m_bFlightFormation = 0; // a flight formation is set
    int32_t m_nFlightMode = 0;      // 2: flying in formation
    int32_t m_bFlightFlag = 0;      // a flight position was requested
    int32_t m_bFlightLead = 0;      // the own craft leads the flight formation
    int32_t m_bVoiceCall = 0;
    float m_fFlightTimer = 0.0f;
    int m_nMemberLinkClears = 0;
    int m_nPartyWarpRequests = 0;
    int m_nPartyObjectEventRequests = 0;
    uint32_t m_nLastPartyEventId = 0;
    int32_t m_nOwnRole = 0; // the own pilot's role: 1 master, 2 member, 0 none
};

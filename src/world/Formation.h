#pragma once
// The formation (party) the pilot belongs to: its number, the own role, the members with their
// state and craft, the formation battle, the voice marks, and formation flight with the slots of
// the eight shapes (FlightFormation.cpp). The IM server owns membership, the field server the
// members' live status; the handlers hand the bodies here.

#include "platform/D3DXMath.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class COtherGear;
struct CRequest;

#pragma pack(push, 1)
// A member as the IM server sends it.
struct PARTY_MEMBER_RECORD
{
    uint32_t CharacterUniqueNumber;
    char CharacterName[20];
    uint8_t Unused24[8];
    uint16_t MapIndex;
    uint16_t ChannelIndex;
    int32_t VoiceCode;
};
#pragma pack(pop)
static_assert(sizeof(PARTY_MEMBER_RECORD) == 40 && offsetof(PARTY_MEMBER_RECORD, MapIndex) == 32);

#pragma pack(push, 1)
// The own craft's formation flight as the flight code reads it.
struct FORMATION_FLIGHT_POSITION
{
    uint32_t FormationId[2];
    int32_t nState;       // the own role: 1 leads, 2 member (flight formation may be joined), 0 none
    uint8_t byShape;      // the flight formation shape, 0 none
    uint8_t byInPosition; // the own position index: non-zero while a position is requested or held
    uint8_t Unused14[10];
};
#pragma pack(pop)
static_assert(sizeof(FORMATION_FLIGHT_POSITION) == 24 && offsetof(FORMATION_FLIGHT_POSITION, byShape) == 12);

// Member states.
constexpr int32_t MEMBER_LEADER_NEAR = 1;
constexpr int32_t MEMBER_NEAR = 2;
constexpr int32_t MEMBER_LEADER_AWAY = 3;
constexpr int32_t MEMBER_AWAY = 4;

struct FORMATION_MEMBER
{
    uint32_t UniqueNumber = 0;
    uint32_t SecondKey = 0;
    int32_t nState = MEMBER_AWAY;
    int32_t bInPosition = 0;
    uint8_t byShape = 0;    // the shape in force when the position was granted
    uint8_t byPosition = 0; // 1..5, 0 none
    PARTY_MEMBER_RECORD Record{};
    COtherGear* pGear = nullptr; // the member's craft while it is in the scene; not owned
    int32_t bSending = 0;
    int32_t nVoiceCode = 0;
    int32_t bTalkRight = 0;
    int32_t bOnline = 1;
};

// Where the slots of a shape are taken from: the leader's position and axes.
struct LEADER_FRAME
{
    uint32_t UniqueNumber = 0;
    uint32_t SecondKey = 0;
    D3DXVECTOR3 vPos{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 vForward{0.0f, 0.0f, 1.0f};
    D3DXVECTOR3 vSide{1.0f, 0.0f, 0.0f};
    D3DXVECTOR3 vUp{0.0f, 1.0f, 0.0f};
};

constexpr int FLIGHT_SHAPE_COUNT = 8;
constexpr int FLIGHT_SLOT_COUNT = 5;
constexpr size_t PARTY_INFO_SIZE = 60;
constexpr size_t PARTY_INFO_SHAPE_OFFSET = 56; // i32: the leader's chosen flight formation shape

// Slot `slot` (1..5) of shape `shape` (1..8) about the frame; false for any other pair.
bool GetFlightSlotPoint(int shape, int slot, const LEADER_FRAME& frame, D3DXVECTOR3& out);

class CFormation
{
public:
    using Body = std::span<const uint8_t>;

    CFormation() = default;
    virtual ~CFormation();
    CFormation(const CFormation&) = delete;
    CFormation& operator=(const CFormation&) = delete;

    // Field-server messages.
    void OnCreateOk(Body body);
    void OnInviteQuestion(Body body);
    void OnRejectInviteOk(Body body);
    void OnPutMember(Body body);
    void OnUpdateMemberInfoAll(Body body);
    void OnUpdateMemberLevel(Body body);
    void OnUpdateMemberHP(Body body);
    void OnUpdateMemberCurrentHP(Body body);
    void OnUpdateMemberDP(Body body);
    void OnUpdateMemberCurrentDP(Body body);
    void OnUpdateMemberSP(Body body);
    void OnUpdateMemberCurrentSP(Body body);
    void OnUpdateMemberEP(Body body);
    void OnUpdateMemberCurrentEP(Body body);
    void OnUpdateMemberBodyCondition(Body body);
    void OnPutItemOther(Body body);
    void OnBattleStart(Body body);
    void OnBattleEnd(Body body);
    // IM-server messages.
    void OnAcceptInviteOk(Body body);
    void OnImPutMember(Body body);
    void OnPutAllMember(Body body);
    void OnPutLastPartyInfo(Body body);
    void OnBanMemberOk(Body body);
    void OnLeaveOk(Body body);
    void OnDismemberOk(Body body);
    void OnTransferMasterOk(Body body);
    void OnMemberInvalidated(Body body);
    void OnMemberRejoined(Body body);
    void OnUpdateMemberMapName(Body body);
    void OnUpdateItemPos(Body body);
    void SetPartyInfo(Body record);
    void SetPartyInfoPending(int32_t pending) { m_bPartyInfoPending = pending; }
    int32_t IsPartyInfoPending() const { return m_bPartyInfoPending; }
    const uint8_t* GetPartyInfo() const { return m_PartyInfo; }
    // The shape word of the information record: the shape the leader last chose.
    int32_t GetPartyInfoShape() const;
    void SetPartyInfoShape(int32_t shape);
    void SetInviteFormation(uint64_t number) { m_nInviteFormation = number; }

    // Requests.
    void AcceptInvite(uint64_t number);
    void RejectInvite(uint64_t number);
    void JoinFree(uint64_t number, const char* password);
    void SendLeave();
    void SendBanMember(uint32_t characterNumber);
    void SendTransferMaster(uint32_t characterNumber);
    void SendLeaveFromArena();
    void SendPartyWarp();
    void SendPartyObjectEvent(uint32_t eventNumber, const D3DXVECTOR3& position);
    void SendSelectChannel(uint16_t ownIndex, uint32_t listValue, uint32_t mapAndChannel);
    void SendPartyWarpWithMapName(const char* text);

    // Members.
    void Disband();
    FORMATION_MEMBER* AddMember(const PARTY_MEMBER_RECORD& record);
    bool RemoveMember(uint32_t number, uint32_t key, char (&name)[20]);
    void SetLeader(uint32_t number, uint32_t key, char (&name)[20]);
    FORMATION_MEMBER* FindMember(uint32_t number, uint32_t key = 0);
    FORMATION_MEMBER* FindMemberByClientIndex(uint16_t clientIndex);
    FORMATION_MEMBER* FindMemberByName(const char* name);
    const std::vector<FORMATION_MEMBER>& GetMembers() const { return m_vecMember; }
    // A craft leaving the scene: its member is elsewhere from now on.
    void ForgetMemberCraft(const COtherGear* gear);
    bool IsBattleOpponent(uint32_t characterNumber) const;
    void TickWindowTimer(float elapsed);

    // Voice marks.
    void SetMemberSending(const char* name);
    void ClearMemberSending(const char* name);
    void SetMemberTalking(const char* name);
    void SetMemberListening(const char* name);
    void ClearMemberVoice(const char* name);
    int SetMemberVoiceCode203(uint32_t characterNumber);
    int SetMemberVoiceCode201(uint32_t characterNumber);
    int32_t GetLeaderVoiceCode() const;
    int32_t GetOwnTalkRight() const { return m_bOwnTalkRight; }
    // 203 while the own pilot is in the formation's voice call.
    int32_t GetOwnVoiceCode() const { return m_nOwnVoiceCode; }
    void ClearAllVoiceMarks();

    // Formation flight (FlightFormation.cpp).
    bool IsInFormation() const { return m_bFlightActive && m_nOwnRole == 2; }
    // The own pilot leads and formation flight is on.
    bool LeadsFlightFormation() const { return m_bFlightActive && m_nOwnRole == 1; }
    // The own craft's view of formation flight as one record: formation number, own role, shape and
    // own position index.
    void GetFlightPositionRecord(FORMATION_FLIGHT_POSITION& out) const;
    void ClearMemberLinks();
    void ChangeFlightFormation(uint8_t shape);
    void SendChangeFlightFormation(uint8_t shape);
    void SuspendFlightFormation(uint8_t shape);
    void ResumeFlightFormation();
    int32_t GetSuspendedFlightFormation() const { return m_nSavedShape; }
    void RequestFlightPosition();
    void OnGetFlightPosition(Body body);
    void OnCancelFlightPosition(Body body);
    bool SendAllFlightPosition();
    void OnAllFlightPosition(Body body);
    void OnChangeFlightFormationOk(Body body);
    void UpdateLeaderFrame();
    void GetLeaderFrame(LEADER_FRAME& out) const { out = m_LeaderFrame; }
    void UpdateFlightFormation();
    void PlaceMembers();
    FORMATION_MEMBER* FindFlyingMember(uint32_t number, uint32_t key);
    FORMATION_MEMBER* FindFlyingMemberByClientIndex(uint16_t clientIndex);

    bool Exists() const { return m_bExists != 0; }
    int32_t GetOwnRole() const { return m_nOwnRole; }
    uint64_t GetFormationNumber() const { return m_nFormationNumber; }
    uint32_t GetLeaderNumber() const { return m_nLeaderNumber; }
    int32_t IsFlightActive() const { return m_bFlightActive; }
    uint8_t GetFlightShape() const { return m_byShape; }
    uint8_t GetOwnPosition() const { return m_byOwnPosition; }

    int32_t m_bVoiceCall = 0;
    // The formation page's countdown, seconds, lowered by the formation's tick. The formation
    // window keeps no such word and reads none, so the formation holds it.
    float m_fWindowTimer = 0.0f;

private:
    bool Accepts(uint64_t number) const { return number == m_nFormationNumber || number == m_nInviteFormation; }
    bool IsNear(const PARTY_MEMBER_RECORD& record, const COtherGear* gear) const;
    FORMATION_MEMBER* MemberWithCraft(Body body, uint32_t& number);
    void SendIm(const CRequest& request) const;
    void SendFlightShapeToAll() const;
    void SendVoiceJoin(uint32_t characterNumber) const;
    void EndBattleMarks();
    void SetMemberInPosition(uint32_t number, uint32_t key);
    void ClearMemberPosition(uint32_t number, uint32_t key);
    std::vector<uint32_t> FlyingMemberNumbers() const;
    void PlaceMember(FORMATION_MEMBER& member);

    std::vector<FORMATION_MEMBER> m_vecMember;
    struct BATTLE_OPPONENT
    {
        uint16_t ClientIndex;
        uint32_t UniqueNumber;
    };
    std::vector<BATTLE_OPPONENT> m_vecBattleOpponent;
    int32_t m_bExists = 0;
    int32_t m_bFlightActive = 0;
    uint8_t m_byOwnPosition = 0;
    uint8_t m_byShape = 0;
    LEADER_FRAME m_LeaderFrame;
    uint64_t m_nFormationNumber = 0;
    int32_t m_nOwnRole = 0;
    uint32_t m_nLeaderNumber = 0;
    uint8_t m_PartyInfo[PARTY_INFO_SIZE] = {};
    int32_t m_nSavedShape = -1;
    int32_t m_bPartyInfoPending = 1;
    int32_t m_bOwnTalkRight = 0;
    int32_t m_nOwnVoiceCode = 201;
    uint64_t m_nInviteFormation = 0;
};

/*
 * Gathers the client's reactions to city, election and war-information messages in one handler
 * group, and offers the building-list request to other code through ICityBuildings. The message
 * methods fit the call shapes of DispatchCalls.h: those taking a MessageBody suit dispatch::Body,
 * those without arguments suit dispatch::Plain. GroupOf deduces the group from the member pointer,
 * so such a method must return void, stay non-const and have no overloads.
 */
#pragma once
// The city's buildings, leaving the city, the leader election and the nation's war information
// pages of the nation and outpost buildings.

#include "faces/HandlerServices.h"
#include "handlers/HandlerGroup.h"

class CCityInfoHandlers final : public CHandlerGroup, public ICityBuildings
{
public:
    using CHandlerGroup::CHandlerGroup;

    // T_FC_CITY_GET_BUILDING_LIST of a city map and channel.
    void SendCityGetBuildingList(uint16_t mapIndex, uint16_t channelIndex) override;
    void FieldSocketCityGetBuildingListOK(MessageBody body);
    void FieldSocketCityRequestEnterBuildingOK(MessageBody body);
    void FieldSocketCityCheckWarpStateOK(MessageBody body);
    void FieldSocketCityPollRequestLeaderCandidateListOKHeader(MessageBody body);
    void FieldSocketCityPollRequestLeaderCandidateListOK(MessageBody body);
    // Takes no body, so a table entry for it needs dispatch::Plain; dispatch::Body would not
    // compile with this signature.
    void FieldSocketCityPollRequestLeaderCandidateListOKDone();
    void FieldSocketCityPollRequestLeaderCandidateInfoOK(MessageBody body);
    void FieldSocketCityPollRequestLeaderCandidateInfoOKGuildmark(MessageBody body);
    void FieldSocketCityPollRegLeaderCandidateOK(MessageBody body);
    void FieldSocketCityPollDeleteLeaderCandidateOK();
    void FieldSocketCityPollVoteOK();
    void FieldSocketCityPollRequestPollDateOK(MessageBody body);
    void FieldSocketCityPollLeaderElectionInfo(MessageBody body);
    void FieldSocketCityWarinfoInfluenceOK(MessageBody body);
    void FieldSocketCityWarinfoOutpostOK(MessageBody body);
    void FieldSocketInfoGetGuildmarkOK(MessageBody body);
    void FieldSocketInfoMswarinfoDisplay(MessageBody body);
    void FieldSocketInfoMswarinfoDisplayOK(MessageBody body);
    void FieldSocketInfoMswarinfoResultOK(MessageBody body);
    void FieldSocketInfoSpwarinfoResultOKHeader();
    void FieldSocketInfoSpwarinfoResultOK(MessageBody body);
    void FieldSocketInfoSpwarinfoResultOKDone();
};

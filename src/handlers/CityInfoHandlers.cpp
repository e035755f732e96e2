// The city, election and nation information message handlers.
// Least form until the city, election and nation information handlers are built: each handler records its call.
#include "app/ClientApplication.h"

#include "handlers/HandlerCalls.h"

void CClientApplication::FieldSocketCityGetBuildingListOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketCityGetBuildingListOK", body);
}

void CClientApplication::FieldSocketCityRequestEnterBuildingOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketCityRequestEnterBuildingOK", body);
}

void CClientApplication::FieldSocketCityCheckWarpStateOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketCityCheckWarpStateOK", body);
}

void CClientApplication::FieldSocketCityPollRequestLeaderCandidateListOKHeader(MessageBody body)
{
    NoteHandlerCall("FieldSocketCityPollRequestLeaderCandidateListOKHeader", body);
}

void CClientApplication::FieldSocketCityPollRequestLeaderCandidateListOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketCityPollRequestLeaderCandidateListOK", body);
}

void CClientApplication::FieldSocketCityPollRequestLeaderCandidateListOKDone()
{
    NoteHandlerCall("FieldSocketCityPollRequestLeaderCandidateListOKDone");
}

void CClientApplication::FieldSocketCityPollRequestLeaderCandidateInfoOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketCityPollRequestLeaderCandidateInfoOK", body);
}

void CClientApplication::FieldSocketCityPollRequestLeaderCandidateInfoOKGuildmark(MessageBody body)
{
    NoteHandlerCall("FieldSocketCityPollRequestLeaderCandidateInfoOKGuildmark", body);
}

void CClientApplication::FieldSocketCityPollRegLeaderCandidateOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketCityPollRegLeaderCandidateOK", body);
}

void CClientApplication::FieldSocketCityPollDeleteLeaderCandidateOK()
{
    NoteHandlerCall("FieldSocketCityPollDeleteLeaderCandidateOK");
}

void CClientApplication::FieldSocketCityPollVoteOK()
{
    NoteHandlerCall("FieldSocketCityPollVoteOK");
}

void CClientApplication::FieldSocketCityPollRequestPollDateOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketCityPollRequestPollDateOK", body);
}

void CClientApplication::FieldSocketCityPollLeaderElectionInfo(MessageBody body)
{
    NoteHandlerCall("FieldSocketCityPollLeaderElectionInfo", body);
}

void CClientApplication::FieldSocketCityWarinfoInfluenceOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketCityWarinfoInfluenceOK", body);
}

void CClientApplication::FieldSocketCityWarinfoOutpostOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketCityWarinfoOutpostOK", body);
}

void CClientApplication::FieldSocketInfoGetGuildmarkOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketInfoGetGuildmarkOK", body);
}

void CClientApplication::FieldSocketInfoMswarinfoDisplay(MessageBody body)
{
    NoteHandlerCall("FieldSocketInfoMswarinfoDisplay", body);
}

void CClientApplication::FieldSocketInfoMswarinfoDisplayOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketInfoMswarinfoDisplayOK", body);
}

void CClientApplication::FieldSocketInfoMswarinfoResultOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketInfoMswarinfoResultOK", body);
}

void CClientApplication::FieldSocketInfoSpwarinfoResultOKHeader()
{
    NoteHandlerCall("FieldSocketInfoSpwarinfoResultOKHeader");
}

void CClientApplication::FieldSocketInfoSpwarinfoResultOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketInfoSpwarinfoResultOK", body);
}

void CClientApplication::FieldSocketInfoSpwarinfoResultOKDone()
{
    NoteHandlerCall("FieldSocketInfoSpwarinfoResultOKDone");
}

void CClientApplication::FieldSocketInfoDeclarationMswarInfoOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketInfoDeclarationMswarInfoOK", body);
}

void CClientApplication::IMSocketInfoDeclarationMswarSetOK(MessageBody body)
{
    NoteHandlerCall("IMSocketInfoDeclarationMswarSetOK", body);
}

void CClientApplication::SendCityGetBuildingList(uint16_t mapIndex, uint16_t channelIndex)
{
    const uint16_t body[2] = {mapIndex, channelIndex};
    NoteHandlerCall("SendCityGetBuildingList", {reinterpret_cast<const uint8_t*>(body), sizeof(body)});
}

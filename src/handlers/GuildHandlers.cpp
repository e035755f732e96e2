// The guild message handlers.
// Least form until the guild handlers are built: each handler records its call.
#include "app/ClientApplication.h"

#include "handlers/HandlerCalls.h"

void CClientApplication::FieldSocketGuildGetWarInfoOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketGuildGetWarInfoOK", body);
}

void CClientApplication::FieldSocketGuildSummonMember(MessageBody body)
{
    NoteHandlerCall("FieldSocketGuildSummonMember", body);
}

void CClientApplication::IMSocketGuildCreateOK(MessageBody body)
{
    NoteHandlerCall("IMSocketGuildCreateOK", body);
}

void CClientApplication::IMSocketGuildGetGuildInfoOK(MessageBody body)
{
    NoteHandlerCall("IMSocketGuildGetGuildInfoOK", body);
}

void CClientApplication::IMSocketGuildGetOtherGuildInfoOK(MessageBody body)
{
    NoteHandlerCall("IMSocketGuildGetOtherGuildInfoOK", body);
}

void CClientApplication::IMSocketGuildRequestInviteQuestion(MessageBody body)
{
    NoteHandlerCall("IMSocketGuildRequestInviteQuestion", body);
}

void CClientApplication::IMSocketGuildAcceptInviteOK(MessageBody body)
{
    NoteHandlerCall("IMSocketGuildAcceptInviteOK", body);
}

void CClientApplication::IMSocketGuildRejectInviteOK(MessageBody body)
{
    NoteHandlerCall("IMSocketGuildRejectInviteOK", body);
}

void CClientApplication::IMSocketGuildBanMemberOK(MessageBody body)
{
    NoteHandlerCall("IMSocketGuildBanMemberOK", body);
}

void CClientApplication::IMSocketGuildLeaveOK(MessageBody body)
{
    NoteHandlerCall("IMSocketGuildLeaveOK", body);
}

void CClientApplication::IMSocketGuildDismemberOK(MessageBody body)
{
    NoteHandlerCall("IMSocketGuildDismemberOK", body);
}

void CClientApplication::IMSocketGuildSetMemberState(MessageBody body)
{
    NoteHandlerCall("IMSocketGuildSetMemberState", body);
}

void CClientApplication::IMSocketGuildCancelDismemberOK(MessageBody body)
{
    NoteHandlerCall("IMSocketGuildCancelDismemberOK", body);
}

void CClientApplication::IMSocketGuildGetDismemberDateOK(MessageBody body)
{
    NoteHandlerCall("IMSocketGuildGetDismemberDateOK", body);
}

void CClientApplication::IMSocketGuildChangeGuildNameOK(MessageBody body)
{
    NoteHandlerCall("IMSocketGuildChangeGuildNameOK", body);
}

void CClientApplication::IMSocketGuildGetGuildMarkOK(MessageBody body)
{
    NoteHandlerCall("IMSocketGuildGetGuildMarkOK", body);
}

void CClientApplication::IMSocketGuildSetGuildMarkOK(MessageBody body)
{
    NoteHandlerCall("IMSocketGuildSetGuildMarkOK", body);
}

void CClientApplication::IMSocketGuildSetRankOK(MessageBody body)
{
    NoteHandlerCall("IMSocketGuildSetRankOK", body);
}

void CClientApplication::IMSocketGuildChangeGuildState(MessageBody body)
{
    NoteHandlerCall("IMSocketGuildChangeGuildState", body);
}

void CClientApplication::IMSocketGuildLoadingGuildDone(MessageBody body)
{
    NoteHandlerCall("IMSocketGuildLoadingGuildDone", body);
}

void CClientApplication::IMSocketGuildStartWar(MessageBody body)
{
    NoteHandlerCall("IMSocketGuildStartWar", body);
}

void CClientApplication::IMSocketGuildEndWar(MessageBody body)
{
    NoteHandlerCall("IMSocketGuildEndWar", body);
}

void CClientApplication::IMSocketGuildChangeMemberCapacity(MessageBody body)
{
    NoteHandlerCall("IMSocketGuildChangeMemberCapacity", body);
}

void CClientApplication::IMSocketGuildGetGuildMemberListOK(MessageBody body)
{
    NoteHandlerCall("IMSocketGuildGetGuildMemberListOK", body);
}

void CClientApplication::IMSocketGuildEndWarAdminNotify(MessageBody body)
{
    NoteHandlerCall("IMSocketGuildEndWarAdminNotify", body);
}

void CClientApplication::IMSocketGuildMemberLevelUp(MessageBody body)
{
    NoteHandlerCall("IMSocketGuildMemberLevelUp", body);
}

void CClientApplication::IMSocketGuildNoticeWriteOK(MessageBody body)
{
    NoteHandlerCall("IMSocketGuildNoticeWriteOK", body);
}

void CClientApplication::IMSocketGuildGetApplicantOK(MessageBody body)
{
    NoteHandlerCall("IMSocketGuildGetApplicantOK", body);
}

void CClientApplication::IMSocketGuildGetApplicantOKDone()
{
    NoteHandlerCall("IMSocketGuildGetApplicantOKDone");
}

void CClientApplication::IMSocketGuildGetIntroductionOK(MessageBody body)
{
    NoteHandlerCall("IMSocketGuildGetIntroductionOK", body);
}

void CClientApplication::IMSocketGuildGetSelfIntroductionOK(MessageBody body)
{
    NoteHandlerCall("IMSocketGuildGetSelfIntroductionOK", body);
}

void CClientApplication::IMSocketGuildSearchIntroductionOK(MessageBody body)
{
    NoteHandlerCall("IMSocketGuildSearchIntroductionOK", body);
}

void CClientApplication::IMSocketGuildSearchIntroductionOKDone()
{
    NoteHandlerCall("IMSocketGuildSearchIntroductionOKDone");
}

void CClientApplication::IMSocketGuildUpdateIntroductionOK()
{
    NoteHandlerCall("IMSocketGuildUpdateIntroductionOK");
}

void CClientApplication::IMSocketGuildDeleteIntroductionOK()
{
    NoteHandlerCall("IMSocketGuildDeleteIntroductionOK");
}

void CClientApplication::IMSocketGuildUpdateSelfintroductionOK()
{
    NoteHandlerCall("IMSocketGuildUpdateSelfintroductionOK");
}

void CClientApplication::IMSocketGuildDeleteSelfintroductionOK()
{
    NoteHandlerCall("IMSocketGuildDeleteSelfintroductionOK");
}

void CClientApplication::IMSocketGuildChangeFameRank(MessageBody body)
{
    NoteHandlerCall("IMSocketGuildChangeFameRank", body);
}

void CClientApplication::IMSocketGuildChangeMembership(MessageBody body)
{
    NoteHandlerCall("IMSocketGuildChangeMembership", body);
}

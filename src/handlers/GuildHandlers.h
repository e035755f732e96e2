#pragma once
// The guild message handlers: the guild record and its members, joining, leaving, ranks, name,
// mark and state of the own guild.

#include "handlers/HandlerGroup.h"

class CGuildHandlers : public CHandlerGroup
{
public:
    using CHandlerGroup::CHandlerGroup;

    void IMSocketGuildCreateOK(MessageBody body);
    void IMSocketGuildGetGuildInfoOK(MessageBody body);
    void IMSocketGuildGetOtherGuildInfoOK(MessageBody body);
    void IMSocketGuildRequestInviteQuestion(MessageBody body);
    void IMSocketGuildAcceptInviteOK(MessageBody body);
    void IMSocketGuildRejectInviteOK(MessageBody body);
    void IMSocketGuildBanMemberOK(MessageBody body);
    void IMSocketGuildLeaveOK(MessageBody body);
    void IMSocketGuildDismemberOK(MessageBody body);
    void IMSocketGuildSetMemberState(MessageBody body);
    void IMSocketGuildCancelDismemberOK(MessageBody body);
    void IMSocketGuildGetDismemberDateOK(MessageBody body);
    void IMSocketGuildChangeGuildNameOK(MessageBody body);
    void IMSocketGuildGetGuildMarkOK(MessageBody body);
    void IMSocketGuildSetGuildMarkOK(MessageBody body);
    void IMSocketGuildSetRankOK(MessageBody body);
    void IMSocketGuildChangeGuildState(MessageBody body);
    void IMSocketGuildLoadingGuildDone(MessageBody body);
    void IMSocketGuildChangeMemberCapacity(MessageBody body);
    void IMSocketGuildGetGuildMemberListOK(MessageBody body);
    void IMSocketGuildMemberLevelUp(MessageBody body);
    void IMSocketGuildNoticeWriteOK(MessageBody body);
    void IMSocketGuildChangeFameRank(MessageBody body);
    void IMSocketGuildChangeMembership(MessageBody body);
    // The guild window drops its record (and the own guild fields with it).
    void DropGuildRecord();
};

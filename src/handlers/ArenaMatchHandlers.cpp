// The arena match message handlers.
// Least form until the arena match handlers are built: each handler records its call.
#include "app/ClientApplication.h"

#include "handlers/HandlerCalls.h"

void CClientApplication::FieldSocketArenaRequestTeamOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketArenaRequestTeamOK", body);
}

void CClientApplication::FieldSocketArenaCreateTeamOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketArenaCreateTeamOK", body);
}

void CClientApplication::FieldSocketArenaEnterTeamOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketArenaEnterTeamOK", body);
}

void CClientApplication::FieldSocketArenaTeamMemberList(MessageBody body)
{
    NoteHandlerCall("FieldSocketArenaTeamMemberList", body);
}

void CClientApplication::FieldSocketArenaReaveTeamOK()
{
    NoteHandlerCall("FieldSocketArenaReaveTeamOK");
}

void CClientApplication::FieldSocketArenaTeamReady(MessageBody body)
{
    NoteHandlerCall("FieldSocketArenaTeamReady", body);
}

void CClientApplication::FieldSocketArenaTeamMatching()
{
    NoteHandlerCall("FieldSocketArenaTeamMatching");
}

void CClientApplication::FieldSocketArenaEnterRoom(MessageBody body)
{
    NoteHandlerCall("FieldSocketArenaEnterRoom", body);
}

void CClientApplication::FieldSocketArenaRoomWarStart()
{
    NoteHandlerCall("FieldSocketArenaRoomWarStart");
}

void CClientApplication::FieldSocketArenaRoomWarInfo(MessageBody body)
{
    NoteHandlerCall("FieldSocketArenaRoomWarInfo", body);
}

void CClientApplication::FieldSocketArenaRoomWarFinishHeader(MessageBody body)
{
    NoteHandlerCall("FieldSocketArenaRoomWarFinishHeader", body);
}

void CClientApplication::FieldSocketArenaRoomWarFinish(MessageBody body)
{
    NoteHandlerCall("FieldSocketArenaRoomWarFinish", body);
}

void CClientApplication::FieldSocketArenaRoomWarFinishDone(MessageBody body)
{
    NoteHandlerCall("FieldSocketArenaRoomWarFinishDone", body);
}

void CClientApplication::FieldSocketArenaRoomWarFinishDraw(MessageBody body)
{
    NoteHandlerCall("FieldSocketArenaRoomWarFinishDraw", body);
}

void CClientApplication::FieldSocketArenaFinishWarpOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketArenaFinishWarpOK", body);
}

void CClientApplication::FieldSocketArenaRequestCreateTeaminfoOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketArenaRequestCreateTeaminfoOK", body);
}

void CClientApplication::FieldSocketArenaBeforeRoomWarFinish()
{
    NoteHandlerCall("FieldSocketArenaBeforeRoomWarFinish");
}

void CClientApplication::FieldSocketArenaRequestOtherTeamInfoOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketArenaRequestOtherTeamInfoOK", body);
}

void CClientApplication::FieldSocketArenaGmCommandInfo(MessageBody body)
{
    NoteHandlerCall("FieldSocketArenaGmCommandInfo", body);
}

void CClientApplication::FieldSocketArenaGmCommandInfoDone(MessageBody body)
{
    NoteHandlerCall("FieldSocketArenaGmCommandInfoDone", body);
}

void CClientApplication::FieldSocketArenaWatchReady(MessageBody body)
{
    NoteHandlerCall("FieldSocketArenaWatchReady", body);
}

void CClientApplication::FieldSocketArenaWatchStart(MessageBody body)
{
    NoteHandlerCall("FieldSocketArenaWatchStart", body);
}

void CClientApplication::FieldSocketArenaWatchEnd()
{
    NoteHandlerCall("FieldSocketArenaWatchEnd");
}

void CClientApplication::FieldSocketArenaWatchRemoveUser(MessageBody body)
{
    NoteHandlerCall("FieldSocketArenaWatchRemoveUser", body);
}

void CClientApplication::FieldSocketArenaUseCitywarpitem()
{
    NoteHandlerCall("FieldSocketArenaUseCitywarpitem");
}

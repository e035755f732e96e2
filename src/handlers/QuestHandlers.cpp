// The quest message handlers.
// Least form until the quest handlers are built: each handler records its call.
#include "app/ClientApplication.h"

#include "handlers/HandlerCalls.h"

void CClientApplication::FieldSocketQuestRequestStartResult(MessageBody body)
{
    NoteHandlerCall("FieldSocketQuestRequestStartResult", body);
}

void CClientApplication::FieldSocketQuestRequestSuccessResult(MessageBody body)
{
    NoteHandlerCall("FieldSocketQuestRequestSuccessResult", body);
}

void CClientApplication::FieldSocketQuestPutAllQuest(MessageBody body)
{
    NoteHandlerCall("FieldSocketQuestPutAllQuest", body);
}

void CClientApplication::FieldSocketQuestPutAllQuestDone()
{
    NoteHandlerCall("FieldSocketQuestPutAllQuestDone");
}

void CClientApplication::FieldSocketQuestDiscardQuestOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketQuestDiscardQuestOK", body);
}

void CClientApplication::FieldSocketQuestPutAllQuestMonsterCount(MessageBody body)
{
    NoteHandlerCall("FieldSocketQuestPutAllQuestMonsterCount", body);
}

void CClientApplication::FieldSocketQuestPutAllQuestMonsterCountDone()
{
    NoteHandlerCall("FieldSocketQuestPutAllQuestMonsterCountDone");
}

void CClientApplication::FieldSocketQuestUpdateMonsterCount(MessageBody body)
{
    NoteHandlerCall("FieldSocketQuestUpdateMonsterCount", body);
}

void CClientApplication::FieldSocketQuestRequestSuccessCheckResult(MessageBody body)
{
    NoteHandlerCall("FieldSocketQuestRequestSuccessCheckResult", body);
}

void CClientApplication::FieldSocketQuestRequestPartyWarp(MessageBody body)
{
    NoteHandlerCall("FieldSocketQuestRequestPartyWarp", body);
}

void CClientApplication::FieldSocketQuestRequestMissionmasterHelpInvite(MessageBody body)
{
    NoteHandlerCall("FieldSocketQuestRequestMissionmasterHelpInvite", body);
}

void CClientApplication::FieldSocketQuestMissionmasterHelpRejectOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketQuestMissionmasterHelpRejectOK", body);
}

void CClientApplication::FieldSocketQuestInsertQuest(MessageBody body)
{
    NoteHandlerCall("FieldSocketQuestInsertQuest", body);
}

void CClientApplication::FieldSocketQuestDeleteQuest(MessageBody body)
{
    NoteHandlerCall("FieldSocketQuestDeleteQuest", body);
}

// The nation war message handlers.
// Least form until the nation war handlers are built: each handler records its call.
#include "app/ClientApplication.h"

#include "handlers/HandlerCalls.h"

void CClientApplication::FieldSocketWarNotifyInvasion(MessageBody body)
{
    NoteHandlerCall("FieldSocketWarNotifyInvasion", body);
}

void CClientApplication::FieldSocketWarNotifyInfluenceMonsterDead(MessageBody body)
{
    NoteHandlerCall("FieldSocketWarNotifyInfluenceMonsterDead", body);
}

void CClientApplication::FieldSocketWarNotifyInfluenceMonsterInvasion(MessageBody body)
{
    NoteHandlerCall("FieldSocketWarNotifyInfluenceMonsterInvasion", body);
}

void CClientApplication::FieldSocketWarNotifyInfluenceMonsterAutoDestroyed(MessageBody body)
{
    NoteHandlerCall("FieldSocketWarNotifyInfluenceMonsterAutoDestroyed", body);
}

void CClientApplication::FieldSocketWarBossMonsterSummonData(MessageBody body)
{
    NoteHandlerCall("FieldSocketWarBossMonsterSummonData", body);
}

void CClientApplication::FieldSocketWarJacoMonsterSummon(MessageBody body)
{
    NoteHandlerCall("FieldSocketWarJacoMonsterSummon", body);
}

void CClientApplication::FieldSocketWarStrategypointMonsterSummon(MessageBody body)
{
    NoteHandlerCall("FieldSocketWarStrategypointMonsterSummon", body);
}

void CClientApplication::FieldSocketWarSignBoardInsertString(MessageBody body)
{
    NoteHandlerCall("FieldSocketWarSignBoardInsertString", body);
}

void CClientApplication::FieldSocketWarSignBoardDeleteString(MessageBody body)
{
    NoteHandlerCall("FieldSocketWarSignBoardDeleteString", body);
}

void CClientApplication::FieldSocketWarReqSignBoardStringListOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketWarReqSignBoardStringListOK", body);
}

void CClientApplication::FieldSocketWarUpdateContributionPointOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketWarUpdateContributionPointOK", body);
}

void CClientApplication::FieldSocketWarInfluenceData(MessageBody body)
{
    NoteHandlerCall("FieldSocketWarInfluenceData", body);
}

void CClientApplication::FieldSocketWarMonsterCreated(MessageBody body)
{
    NoteHandlerCall("FieldSocketWarMonsterCreated", body);
}

void CClientApplication::FieldSocketWarMonsterAutoDestroyed(MessageBody body)
{
    NoteHandlerCall("FieldSocketWarMonsterAutoDestroyed", body);
}

void CClientApplication::FieldSocketWarMonsterDead(MessageBody body)
{
    NoteHandlerCall("FieldSocketWarMonsterDead", body);
}

void CClientApplication::FieldSocketWarBossContributionGuild(MessageBody body)
{
    NoteHandlerCall("FieldSocketWarBossContributionGuild", body);
}

// The outpost and city war message handlers.
// Least form until the outpost and city war handlers are built: each handler records its call.
#include "app/ClientApplication.h"

#include "handlers/HandlerCalls.h"

void CClientApplication::FieldSocketCitywarStartWar(MessageBody body)
{
    NoteHandlerCall("FieldSocketCitywarStartWar", body);
}

void CClientApplication::FieldSocketCitywarMonsterDead(MessageBody body)
{
    NoteHandlerCall("FieldSocketCitywarMonsterDead", body);
}

void CClientApplication::FieldSocketCitywarEndWar(MessageBody body)
{
    NoteHandlerCall("FieldSocketCitywarEndWar", body);
}

void CClientApplication::FieldSocketCitywarGetOccupyinfoOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketCitywarGetOccupyinfoOK", body);
}

void CClientApplication::FieldSocketCitywarBringSumoftexOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketCitywarBringSumoftexOK", body);
}

void CClientApplication::FieldSocketOutpostWarBefore(MessageBody body)
{
    NoteHandlerCall("FieldSocketOutpostWarBefore", body);
}

void CClientApplication::FieldSocketOutpostWarStart(MessageBody body)
{
    NoteHandlerCall("FieldSocketOutpostWarStart", body);
}

void CClientApplication::FieldSocketOutpostProtectorDestroy(MessageBody body)
{
    NoteHandlerCall("FieldSocketOutpostProtectorDestroy", body);
}

void CClientApplication::FieldSocketOutpostResetStartOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketOutpostResetStartOK", body);
}

void CClientApplication::FieldSocketOutpostResetDestroy(MessageBody body)
{
    NoteHandlerCall("FieldSocketOutpostResetDestroy", body);
}

void CClientApplication::FieldSocketOutpostResetSuccess(MessageBody body)
{
    NoteHandlerCall("FieldSocketOutpostResetSuccess", body);
}

void CClientApplication::FieldSocketOutpostWarEnd(MessageBody body)
{
    NoteHandlerCall("FieldSocketOutpostWarEnd", body);
}

void CClientApplication::FieldSocketOutpostNextwarInfoRequestOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketOutpostNextwarInfoRequestOK", body);
}

void CClientApplication::FieldSocketOutpostNextwarSetTimeOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketOutpostNextwarSetTimeOK", body);
}

void CClientApplication::FieldSocketOutpostWarInfo(MessageBody body)
{
    NoteHandlerCall("FieldSocketOutpostWarInfo", body);
}

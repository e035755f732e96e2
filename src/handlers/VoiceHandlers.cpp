// The voice chat message handlers.
// Least form until the voice chat handlers are built: each handler records its call.
#include "app/ClientApplication.h"

#include "handlers/HandlerCalls.h"

void CClientApplication::IMSocketVoipSetOK(MessageBody body)
{
    NoteHandlerCall("IMSocketVoipSetOK", body);
}

void CClientApplication::IMSocketTypeD001(MessageBody body)
{
    NoteHandlerCall("IMSocketTypeD001", body);
}

void CClientApplication::IMSocketTypeD010(MessageBody body)
{
    NoteHandlerCall("IMSocketTypeD010", body);
}

void CClientApplication::IMSocketTypeD011(MessageBody body)
{
    NoteHandlerCall("IMSocketTypeD011", body);
}

void CClientApplication::IMSocketTypeD012(MessageBody body)
{
    NoteHandlerCall("IMSocketTypeD012", body);
}

void CClientApplication::IMSocketTypeD081(MessageBody body)
{
    NoteHandlerCall("IMSocketTypeD081", body);
}

void CClientApplication::IMSocketTypeD084(MessageBody body)
{
    NoteHandlerCall("IMSocketTypeD084", body);
}

void CClientApplication::IMSocketTypeD085(MessageBody body)
{
    NoteHandlerCall("IMSocketTypeD085", body);
}

void CClientApplication::IMSocketTypeD0FF(MessageBody body)
{
    NoteHandlerCall("IMSocketTypeD0FF", body);
}

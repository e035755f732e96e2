// The error report message handlers.
// Least form until the error report handlers are built: each handler records its call.
#include "app/ClientApplication.h"

#include "handlers/HandlerCalls.h"

void CClientApplication::FieldSocketError(MessageBody body)
{
    NoteHandlerCall("FieldSocketError", body);
}

void CClientApplication::IMSocketError(MessageBody body)
{
    NoteHandlerCall("IMSocketError", body);
}

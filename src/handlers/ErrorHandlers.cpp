// The error report message handlers.
// Least form until the error report handlers are built: each handler records its call and offers
// the failed request's type to the request lock, so that a refused request does not keep it.
#include "app/ClientApplication.h"

#include "core/ByteReader.h"
#include "handlers/HandlerCalls.h"

void CClientApplication::FieldSocketError(MessageBody body)
{
    NoteHandlerCall("FieldSocketError", body);
    orv::ByteReader reader(body);
    const uint16_t failedType = reader.read<uint16_t>();
    if (reader.ok()) OnLockedReply(LOCK_SOCKET_FIELD, failedType);
}

void CClientApplication::IMSocketError(MessageBody body)
{
    NoteHandlerCall("IMSocketError", body);
    orv::ByteReader reader(body);
    const uint16_t failedType = reader.read<uint16_t>();
    if (reader.ok()) OnLockedReply(LOCK_SOCKET_IM, failedType);
}

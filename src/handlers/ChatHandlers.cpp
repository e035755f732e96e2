// The chat message handlers.
// Least form until the chat handlers are built: each handler records its call.
#include "app/ClientApplication.h"

#include "handlers/HandlerCalls.h"

void CClientApplication::FieldSocketChatMap(MessageBody body)
{
    NoteHandlerCall("FieldSocketChatMap", body);
}

void CClientApplication::FieldSocketChatRegion(MessageBody body)
{
    NoteHandlerCall("FieldSocketChatRegion", body);
}

void CClientApplication::FieldSocketChatCashAll(MessageBody body)
{
    NoteHandlerCall("FieldSocketChatCashAll", body);
}

void CClientApplication::FieldSocketChatArena(MessageBody body)
{
    NoteHandlerCall("FieldSocketChatArena", body);
}

void CClientApplication::FieldSocketChatAllInfluence(MessageBody body)
{
    NoteHandlerCall("FieldSocketChatAllInfluence", body);
}

void CClientApplication::FieldSocketChatOutpostGuild(MessageBody body)
{
    NoteHandlerCall("FieldSocketChatOutpostGuild", body);
}

void CClientApplication::IMSocketChatAll(MessageBody message)
{
    NoteHandlerCall("IMSocketChatAll", message);
}

void CClientApplication::IMSocketChatPtop(MessageBody body)
{
    NoteHandlerCall("IMSocketChatPtop", body);
}

void CClientApplication::IMSocketChatParty(MessageBody body)
{
    NoteHandlerCall("IMSocketChatParty", body);
}

void CClientApplication::IMSocketChatGuild(MessageBody body)
{
    NoteHandlerCall("IMSocketChatGuild", body);
}

void CClientApplication::IMSocketChatGetGuildOK(MessageBody body, UINT)
{
    NoteHandlerCall("IMSocketChatGetGuildOK", body);
}

void CClientApplication::IMSocketChatSellAll(MessageBody body)
{
    NoteHandlerCall("IMSocketChatSellAll", body);
}

void CClientApplication::IMSocketChatCashAll(MessageBody body)
{
    NoteHandlerCall("IMSocketChatCashAll", body);
}

void CClientApplication::IMSocketChatInfluenceAll(MessageBody message)
{
    NoteHandlerCall("IMSocketChatInfluenceAll", message);
}

void CClientApplication::IMSocketChatWar(MessageBody body)
{
    NoteHandlerCall("IMSocketChatWar", body);
}

void CClientApplication::IMSocketChatChatroom(MessageBody body)
{
    NoteHandlerCall("IMSocketChatChatroom", body);
}

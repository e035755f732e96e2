// The character status message handlers.
// Least form until the character status handlers are built: each handler records its call.
#include "app/ClientApplication.h"

#include "handlers/HandlerCalls.h"

void CClientApplication::FieldSocketCharacterChangeUnitkind(MessageBody body)
{
    NoteHandlerCall("FieldSocketCharacterChangeUnitkind", body);
}

void CClientApplication::FieldSocketCharacterChangeStat(MessageBody body)
{
    NoteHandlerCall("FieldSocketCharacterChangeStat", body);
}

void CClientApplication::FieldSocketCharacterChangeTotalgearStat(MessageBody body)
{
    NoteHandlerCall("FieldSocketCharacterChangeTotalgearStat", body);
}

void CClientApplication::FieldSocketCharacterChangeExp(MessageBody body)
{
    NoteHandlerCall("FieldSocketCharacterChangeExp", body);
}

void CClientApplication::FieldSocketCharacterChangeInfluenceType(MessageBody body)
{
    NoteHandlerCall("FieldSocketCharacterChangeInfluenceType", body);
}

void CClientApplication::FieldSocketCharacterChangeStatus(MessageBody body)
{
    NoteHandlerCall("FieldSocketCharacterChangeStatus", body);
}

void CClientApplication::FieldSocketCharacterChangePkpoint(MessageBody body)
{
    NoteHandlerCall("FieldSocketCharacterChangePkpoint", body);
}

void CClientApplication::FieldSocketCharacterChangeCurrenthpdpspep(MessageBody body)
{
    NoteHandlerCall("FieldSocketCharacterChangeCurrenthpdpspep", body);
}

void CClientApplication::FieldSocketCharacterChangeCurrenthp(MessageBody body)
{
    NoteHandlerCall("FieldSocketCharacterChangeCurrenthp", body);
}

void CClientApplication::FieldSocketCharacterChangeCurrentdp(MessageBody body)
{
    NoteHandlerCall("FieldSocketCharacterChangeCurrentdp", body);
}

void CClientApplication::FieldSocketCharacterChangeCurrentsp(MessageBody body)
{
    NoteHandlerCall("FieldSocketCharacterChangeCurrentsp", body);
}

void CClientApplication::FieldSocketCharacterChangeCurrentep(MessageBody body)
{
    NoteHandlerCall("FieldSocketCharacterChangeCurrentep", body);
}

void CClientApplication::FieldSocketCharacterChangeLevel(MessageBody body)
{
    NoteHandlerCall("FieldSocketCharacterChangeLevel", body);
}

void CClientApplication::FieldSocketCharacterDeadNotify(MessageBody body)
{
    NoteHandlerCall("FieldSocketCharacterDeadNotify", body);
}

void CClientApplication::FieldSocketCharacterGetAccountuniquenumberOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketCharacterGetAccountuniquenumberOK", body);
}

void CClientApplication::FieldSocketCharacterChangePropensity(MessageBody body)
{
    NoteHandlerCall("FieldSocketCharacterChangePropensity", body);
}

void CClientApplication::FieldSocketCharacterChangeHpdpspep(MessageBody body)
{
    NoteHandlerCall("FieldSocketCharacterChangeHpdpspep", body);
}

void CClientApplication::FieldSocketCharacterChangeCharacterMent(MessageBody body)
{
    NoteHandlerCall("FieldSocketCharacterChangeCharacterMent", body);
}

void CClientApplication::FieldSocketCharacterGetCashMoneyCountOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketCharacterGetCashMoneyCountOK", body);
}

void CClientApplication::FieldSocketCharacterCashPremiumCardInfo(MessageBody body)
{
    NoteHandlerCall("FieldSocketCharacterCashPremiumCardInfo", body);
}

void CClientApplication::FieldSocketCharacterUseBonusstatOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketCharacterUseBonusstatOK", body);
}

void CClientApplication::FieldSocketCharacterUpdateSubleaderOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketCharacterUpdateSubleaderOK", body);
}

void CClientApplication::FieldSocketCharacterObserverStartOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketCharacterObserverStartOK", body);
}

void CClientApplication::FieldSocketCharacterObserverInfo(MessageBody body)
{
    NoteHandlerCall("FieldSocketCharacterObserverInfo", body);
}

void CClientApplication::FieldSocketCharacterObserverReg(MessageBody body)
{
    NoteHandlerCall("FieldSocketCharacterObserverReg", body);
}

void CClientApplication::FieldSocketCharacterPayWarpoint(MessageBody body)
{
    NoteHandlerCall("FieldSocketCharacterPayWarpoint", body);
}

void CClientApplication::FieldSocketCharacterWatchInfo(MessageBody body)
{
    NoteHandlerCall("FieldSocketCharacterWatchInfo", body);
}

void CClientApplication::FieldSocketCharacterGetUserInfoOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketCharacterGetUserInfoOK", body);
}

void CClientApplication::FieldSocketCharacterChangeInfoOptionSecretOK()
{
    NoteHandlerCall("FieldSocketCharacterChangeInfoOptionSecretOK");
}

void CClientApplication::FieldSocketCharacterChangeNicknameOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketCharacterChangeNicknameOK", body);
}

void CClientApplication::FieldSocketCharacterChangeAddedInventoryCount(MessageBody body)
{
    NoteHandlerCall("FieldSocketCharacterChangeAddedInventoryCount", body);
}

// The battle message handlers.
// Least form until the battle handlers are built: each handler records its call.
#include "app/ClientApplication.h"

#include "handlers/HandlerCalls.h"

void CClientApplication::FieldSocketBattleAttackOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketBattleAttackOK", body);
}

void CClientApplication::FieldSocketBattleAttackFindOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketBattleAttackFindOK", body);
}

void CClientApplication::FieldSocketBattleDropMineOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketBattleDropMineOK", body);
}

void CClientApplication::FieldSocketBattleMineAttackOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketBattleMineAttackOK", body);
}

void CClientApplication::FieldSocketBattleMineAttackFindOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketBattleMineAttackFindOK", body);
}

void CClientApplication::FieldSocketBattleRequestP2pPkOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketBattleRequestP2pPkOK", body);
}

void CClientApplication::FieldSocketBattleAcceptRequestP2pPkOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketBattleAcceptRequestP2pPkOK", body);
}

void CClientApplication::FieldSocketBattleRejectRequestP2pPkOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketBattleRejectRequestP2pPkOK", body);
}

void CClientApplication::FieldSocketBattleSurrenderP2pPkOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketBattleSurrenderP2pPkOK", body);
}

void CClientApplication::FieldSocketBattleRejectSurrenderP2pPkOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketBattleRejectSurrenderP2pPkOK", body);
}

void CClientApplication::FieldSocketBattleEndP2pPk(MessageBody body)
{
    NoteHandlerCall("FieldSocketBattleEndP2pPk", body);
}

void CClientApplication::FieldSocketBattleAttackExplodeItem(MessageBody body)
{
    NoteHandlerCall("FieldSocketBattleAttackExplodeItem", body);
}

void CClientApplication::FieldSocketBattleAttackHideItem(MessageBody body)
{
    NoteHandlerCall("FieldSocketBattleAttackHideItem", body);
}

void CClientApplication::FieldSocketBattleAttackHideItemWKind(MessageBody body)
{
    NoteHandlerCall("FieldSocketBattleAttackHideItemWKind", body);
}

void CClientApplication::FieldSocketBattleToggleShieldResult(MessageBody body)
{
    NoteHandlerCall("FieldSocketBattleToggleShieldResult", body);
}

void CClientApplication::FieldSocketBattleDropDummyOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketBattleDropDummyOK", body);
}

void CClientApplication::FieldSocketBattleDropFixerOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketBattleDropFixerOK", body);
}

void CClientApplication::FieldSocketBattlePriBulletReloaded(MessageBody body)
{
    NoteHandlerCall("FieldSocketBattlePriBulletReloaded", body);
}

void CClientApplication::FieldSocketBattleSecBulletReloaded(MessageBody body)
{
    NoteHandlerCall("FieldSocketBattleSecBulletReloaded", body);
}

void CClientApplication::FieldSocketBattleToggleDecoyOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketBattleToggleDecoyOK", body);
}

void CClientApplication::FieldSocketBattleShowDamage(MessageBody body)
{
    NoteHandlerCall("FieldSocketBattleShowDamage", body);
}

void CClientApplication::FieldSocketBattleAttackEvasionOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketBattleAttackEvasionOK", body);
}

void CClientApplication::FieldSocketBattleDeleteDummyOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketBattleDeleteDummyOK", body);
}

void CClientApplication::FieldSocketBattleExplodeDummyOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketBattleExplodeDummyOK", body);
}

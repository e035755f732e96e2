#pragma once
// The one-to-one duel between two pilots: the server drives every step, the client shows it and
// answers the boxes.

#include "handlers/HandlerGroup.h"

class CDuelHandlers : public CHandlerGroup
{
public:
    using CHandlerGroup::CHandlerGroup;

    void FieldSocketBattleRequestP2pPkOK(MessageBody body);
    void FieldSocketBattleAcceptRequestP2pPkOK(MessageBody body);
    void FieldSocketBattleRejectRequestP2pPkOK(MessageBody body);
    void FieldSocketBattleSurrenderP2pPkOK(MessageBody body);
    void FieldSocketBattleRejectSurrenderP2pPkOK(MessageBody body);
    void FieldSocketBattleEndP2pPk(MessageBody body);
};

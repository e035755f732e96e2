#pragma once
// The battle as the field server decides it: units fire, guided shots and mines find or miss,
// dummies, fixers and battle items come and go, shields and decoys switch, bullets refill and
// damage numbers show.

#include "handlers/HandlerGroup.h"

class CBattleHandlers : public CHandlerGroup
{
public:
    using CHandlerGroup::CHandlerGroup;

    void FieldSocketBattleAttackOK(MessageBody body);
    void FieldSocketBattleAttackFindOK(MessageBody body);
    void FieldSocketBattleDropMineOK(MessageBody body);
    void FieldSocketBattleMineAttackOK(MessageBody body);
    void FieldSocketBattleMineAttackFindOK(MessageBody body);
    void FieldSocketBattleAttackExplodeItem(MessageBody body);
    void FieldSocketBattleAttackHideItem(MessageBody body);
    void FieldSocketBattleAttackHideItemWKind(MessageBody body);
    void FieldSocketBattleToggleShieldResult(MessageBody body);
    void FieldSocketBattleDropDummyOK(MessageBody body);
    void FieldSocketBattleDropFixerOK(MessageBody body);
    void FieldSocketBattlePriBulletReloaded(MessageBody body);
    void FieldSocketBattleSecBulletReloaded(MessageBody body);
    void FieldSocketBattleToggleDecoyOK(MessageBody body);
    void FieldSocketBattleShowDamage(MessageBody body);
    void FieldSocketBattleAttackEvasionOK(MessageBody body);
    void FieldSocketBattleDeleteDummyOK(MessageBody body);
    void FieldSocketBattleExplodeDummyOK(MessageBody body);
};

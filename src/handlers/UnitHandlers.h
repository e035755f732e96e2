#pragma once
// The roll of a craft, announced to every pilot who sees it, the rolling one included.
// Other craft and monsters appear, move, change and leave as the field server reports them; an
// unknown unit named by a move is asked about, and only the answer creates it.

#include "handlers/HandlerGroup.h"

class CUnitHandlers : public CHandlerGroup
{
public:
    using CHandlerGroup::CHandlerGroup;

    void FieldSocketMoveRollingOK(MessageBody body);
    void FieldSocketCharacterGetOtherInfoOK(MessageBody body);
    void FieldSocketCharacterGetMonsterInfoOK(MessageBody body);
    void FieldSocketCharacterChangeBodycondition(MessageBody body);
    void FieldSocketCharacterDeleteOtherInfo(MessageBody body);
    void FieldSocketCharacterGetOtherRenderInfoOK(MessageBody body);
    void FieldSocketCharacterShowEffectOK(MessageBody body);
    void FieldSocketCharacterGetOtherParamfactorOK(MessageBody body);
    void FieldSocketCharacterChangeCharacterModeOK(MessageBody body);
    void FieldSocketCharacterShowMapEffectOK(MessageBody body);
    void FieldSocketMonsterCreated(MessageBody body);
    void FieldSocketMonsterMoveOK(MessageBody body);
    void FieldSocketMonsterHide(MessageBody body);
    void FieldSocketMonsterShow(MessageBody body);
    void FieldSocketMonsterChangeHp(MessageBody body);
    void FieldSocketMonsterChangeBodycondition(MessageBody body);
    void FieldSocketMonsterSkillUseSkill(MessageBody body);
    void FieldSocketMonsterSkillEndSkill(MessageBody body);
    void FieldSocketMonsterTutorialMonsterDeadNotify(MessageBody body);
    void FieldSocketMoveOK(MessageBody body);
    void FieldSocketMoveLockonOK(MessageBody body);
    void FieldSocketMoveUnlockonOK(MessageBody body);
    void FieldSocketMoveLandingOK(MessageBody body);
    void FieldSocketMoveTakeoffOK(MessageBody body);
    void FieldSocketMoveWeaponVelOK(MessageBody body);
    void FieldSocketObjectChangeBodyconditionOK(MessageBody body);
};

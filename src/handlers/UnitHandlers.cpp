// The movement, other unit and monster message handlers.
// Least form until the movement, other unit and monster handlers are built: each handler records its call.
#include "app/ClientApplication.h"

#include "handlers/HandlerCalls.h"

void CClientApplication::FieldSocketCharacterGetOtherInfoOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketCharacterGetOtherInfoOK", body);
}

void CClientApplication::FieldSocketCharacterGetMonsterInfoOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketCharacterGetMonsterInfoOK", body);
}

void CClientApplication::FieldSocketCharacterChangeBodycondition(MessageBody body)
{
    NoteHandlerCall("FieldSocketCharacterChangeBodycondition", body);
}

void CClientApplication::FieldSocketCharacterDeleteOtherInfo(MessageBody body)
{
    NoteHandlerCall("FieldSocketCharacterDeleteOtherInfo", body);
}

void CClientApplication::FieldSocketCharacterGetOtherRenderInfoOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketCharacterGetOtherRenderInfoOK", body);
}

void CClientApplication::FieldSocketCharacterShowEffectOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketCharacterShowEffectOK", body);
}

void CClientApplication::FieldSocketCharacterGetOtherParamfactorOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketCharacterGetOtherParamfactorOK", body);
}

void CClientApplication::FieldSocketCharacterChangeCharacterModeOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketCharacterChangeCharacterModeOK", body);
}

void CClientApplication::FieldSocketCharacterShowMapEffectOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketCharacterShowMapEffectOK", body);
}

void CClientApplication::FieldSocketMonsterCreated(MessageBody body)
{
    NoteHandlerCall("FieldSocketMonsterCreated", body);
}

void CClientApplication::FieldSocketMonsterMoveOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketMonsterMoveOK", body);
}

void CClientApplication::FieldSocketMonsterHide(MessageBody body)
{
    NoteHandlerCall("FieldSocketMonsterHide", body);
}

void CClientApplication::FieldSocketMonsterShow(MessageBody body)
{
    NoteHandlerCall("FieldSocketMonsterShow", body);
}

void CClientApplication::FieldSocketMonsterChangeHp(MessageBody body)
{
    NoteHandlerCall("FieldSocketMonsterChangeHp", body);
}

void CClientApplication::FieldSocketMonsterChangeBodycondition(MessageBody body)
{
    NoteHandlerCall("FieldSocketMonsterChangeBodycondition", body);
}

void CClientApplication::FieldSocketMonsterSkillUseSkill(MessageBody body)
{
    NoteHandlerCall("FieldSocketMonsterSkillUseSkill", body);
}

void CClientApplication::FieldSocketMonsterSkillEndSkill(MessageBody body)
{
    NoteHandlerCall("FieldSocketMonsterSkillEndSkill", body);
}

void CClientApplication::FieldSocketMonsterTutorialMonsterDeadNotify(MessageBody body)
{
    NoteHandlerCall("FieldSocketMonsterTutorialMonsterDeadNotify", body);
}

void CClientApplication::FieldSocketMoveOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketMoveOK", body);
}

void CClientApplication::FieldSocketMoveLockonOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketMoveLockonOK", body);
}

void CClientApplication::FieldSocketMoveUnlockonOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketMoveUnlockonOK", body);
}

void CClientApplication::FieldSocketMoveLandingOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketMoveLandingOK", body);
}

void CClientApplication::FieldSocketMoveTakeoffOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketMoveTakeoffOK", body);
}

void CClientApplication::FieldSocketMoveWeaponVelOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketMoveWeaponVelOK", body);
}

void CClientApplication::FieldSocketObjectChangeBodyconditionOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketObjectChangeBodyconditionOK", body);
}

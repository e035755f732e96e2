#pragma once
// The skill answers of the field server: skills owned, used, prepared, cancelled and ended, and
// the consent a formation member's skill asks for. The skills' effects show on the units' item
// effect lists; the skill objects' own steps go to the skill manager.

#include "handlers/HandlerGroup.h"

class CSkillHandlers : public CHandlerGroup
{
public:
    using CHandlerGroup::CHandlerGroup;

    void FieldSocketSkillSetupSkillOK(MessageBody body);
    void FieldSocketSkillUseSkillOK(MessageBody body);
    void FieldSocketSkillInvalidateSkill(MessageBody body);
    void FieldSocketSkillPrepareUseOK(MessageBody body);
    void FieldSocketSkillCancelPrepareOK(MessageBody body);
    void FieldSocketSkillConfirmUse(MessageBody body);
    void FieldSocketSkillConfirmUseAck(MessageBody body);
    void FieldSocketSkillCancelSkillOK(MessageBody body);
};

// The skill message handlers.
// Least form until the skill handlers are built: each handler records its call.
#include "app/ClientApplication.h"

#include "handlers/HandlerCalls.h"

void CClientApplication::FieldSocketSkillSetupSkillOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketSkillSetupSkillOK", body);
}

void CClientApplication::FieldSocketSkillUseSkillOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketSkillUseSkillOK", body);
}

void CClientApplication::FieldSocketSkillInvalidateSkill(MessageBody body)
{
    NoteHandlerCall("FieldSocketSkillInvalidateSkill", body);
}

void CClientApplication::FieldSocketSkillPrepareUseOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketSkillPrepareUseOK", body);
}

void CClientApplication::FieldSocketSkillCancelPrepareOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketSkillCancelPrepareOK", body);
}

void CClientApplication::FieldSocketSkillConfirmUse(MessageBody body)
{
    NoteHandlerCall("FieldSocketSkillConfirmUse", body);
}

void CClientApplication::FieldSocketSkillConfirmUseAck(MessageBody body)
{
    NoteHandlerCall("FieldSocketSkillConfirmUseAck", body);
}

void CClientApplication::FieldSocketSkillCancelSkillOK(MessageBody body)
{
    NoteHandlerCall("FieldSocketSkillCancelSkillOK", body);
}

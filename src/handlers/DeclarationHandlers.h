#pragma once
// The mothership-war declarations: the schedule of both nations and the own nation's change, to
// the nation or outpost building, the war declaration window and the announcer.

#include "handlers/HandlerGroup.h"

class CDeclarationHandlers : public CHandlerGroup
{
public:
    using CHandlerGroup::CHandlerGroup;

    void FieldSocketInfoDeclarationMswarInfoOK(MessageBody body);
    void IMSocketInfoDeclarationMswarSetOK(MessageBody body);
};

#pragma once
// The quest answers of the field server: quests started, finished, given up, the pilot's quest list
// and monster counters at game start, and the help requests of formation members and mission
// masters.

#include "handlers/HandlerGroup.h"

class CQuestHandlers : public CHandlerGroup
{
public:
    using CHandlerGroup::CHandlerGroup;

    void FieldSocketQuestRequestStartResult(MessageBody body);
    void FieldSocketQuestRequestSuccessResult(MessageBody body);
    void FieldSocketQuestPutAllQuest(MessageBody body);
    void FieldSocketQuestPutAllQuestDone();
    void FieldSocketQuestDiscardQuestOK(MessageBody body);
    void FieldSocketQuestPutAllQuestMonsterCount(MessageBody body);
    void FieldSocketQuestPutAllQuestMonsterCountDone();
    void FieldSocketQuestUpdateMonsterCount(MessageBody body);
    void FieldSocketQuestRequestSuccessCheckResult(MessageBody body);
    void FieldSocketQuestRequestPartyWarp(MessageBody body);
    void FieldSocketQuestRequestMissionmasterHelpInvite(MessageBody body);
    void FieldSocketQuestMissionmasterHelpRejectOK(MessageBody body);
    void FieldSocketQuestInsertQuest(MessageBody body);
    void FieldSocketQuestDeleteQuest(MessageBody body);
};

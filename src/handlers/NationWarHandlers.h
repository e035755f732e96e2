#pragma once
// The nation war notices: invasions, warships summoned and sunk, strategic points, the war sign
// board, the recovery bonus and the guilds' contributions.

#include "handlers/HandlerGroup.h"

struct MONSTER_INFO;

class CNationWarHandlers : public CHandlerGroup
{
public:
    using CHandlerGroup::CHandlerGroup;

    // The guild that did most to sink a warship, to the ticker and the message list.
    void ReportWarContribution(const MONSTER_INFO* monster, const char* guildName);
    void FieldSocketWarNotifyInvasion(MessageBody body);
    void FieldSocketWarNotifyInfluenceMonsterDead(MessageBody body);
    void FieldSocketWarNotifyInfluenceMonsterInvasion(MessageBody body);
    void FieldSocketWarNotifyInfluenceMonsterAutoDestroyed(MessageBody body);
    void FieldSocketWarBossMonsterSummonData(MessageBody body);
    void FieldSocketWarJacoMonsterSummon(MessageBody body);
    void FieldSocketWarStrategypointMonsterSummon(MessageBody body);
    void FieldSocketWarSignBoardInsertString(MessageBody body);
    void FieldSocketWarSignBoardDeleteString(MessageBody body);
    void FieldSocketWarReqSignBoardStringListOK(MessageBody body);
    void FieldSocketWarUpdateContributionPointOK(MessageBody body);
    void FieldSocketWarInfluenceData(MessageBody body);
    void FieldSocketWarMonsterCreated(MessageBody body);
    void FieldSocketWarMonsterAutoDestroyed(MessageBody body);
    void FieldSocketWarMonsterDead(MessageBody body);
    void FieldSocketWarBossContributionGuild(MessageBody body);
};

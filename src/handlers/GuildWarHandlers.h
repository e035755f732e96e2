#pragma once
// The guild's war, summon and recruiting messages.

#include "handlers/HandlerGroup.h"

class CGuildWarHandlers : public CHandlerGroup
{
public:
    using CHandlerGroup::CHandlerGroup;

    void FieldSocketGuildGetWarInfoOK(MessageBody body);
    void FieldSocketGuildSummonMember(MessageBody body);
    void IMSocketGuildStartWar(MessageBody body);
    void IMSocketGuildEndWar(MessageBody body);
    void IMSocketGuildEndWarAdminNotify(MessageBody body);
    void IMSocketGuildGetApplicantOK(MessageBody body);
    void IMSocketGuildGetApplicantOKDone();
    void IMSocketGuildGetIntroductionOK(MessageBody body);
    void IMSocketGuildGetSelfIntroductionOK(MessageBody body);
    void IMSocketGuildSearchIntroductionOK(MessageBody body);
    void IMSocketGuildSearchIntroductionOKDone();
    void IMSocketGuildUpdateIntroductionOK();
    void IMSocketGuildDeleteIntroductionOK();
    void IMSocketGuildUpdateSelfintroductionOK();
    void IMSocketGuildDeleteSelfintroductionOK();

    // The enemy guild of the own guild's war; 0 while no war record is held.
    uint32_t GetEnemyGuild() const { return m_bGuildWar ? m_GuildWarRecord[1] : 0; }

private:
    // The own guild's war: the first value and the enemy guild of T_FC_GUILD_GET_WAR_INFO_OK.
    BOOL m_bGuildWar = FALSE;
    uint32_t m_GuildWarRecord[2] = {};
};

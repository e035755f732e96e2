// The guild's war, summon and recruiting messages.
#include "handlers/GuildWarHandlers.h"

#include "core/GbkText.h"
#include "faces/SocialWindows.h"
#include "handlers/GuildAccess.h"
#include "handlers/HandlerGroup.h"
#include "net/CommunityRecords.h"
#include "net/FieldRequests.h"
#include "net/FieldSocketManager.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "platform/DebugOut.h"
#include "world/Formation.h"
#include "world/MyGear.h"
#include "world/Scene.h"

#include <cstdio>
#include <cstring>

namespace
{
// Also used for the confirmations of the recruiting pages at the end.
constexpr DWORD kWarLineColour = 0xFFB4FF;
constexpr DWORD kAdminLineColour = 0xA6B843;

// Scene state change 4 for every other craft of the guild: 1 marks it as enemy, 0 clears it.
void MarkEnemyGuild(uint32_t guild, uint32_t on)
{
    // The guild number serves as the key that picks the craft; without a scene there is nothing to
    // mark.
    if (g_pScene) g_pScene->NotifyOtherGearsByKey(static_cast<int32_t>(guild), static_cast<int>(on));
}
} // namespace

// Arrives as the answer to the request made in IMSocketGuildStartWar and is where the client
// learns the enemy guild's number.
void CGuildWarHandlers::FieldSocketGuildGetWarInfoOK(MessageBody body)
{
    orv::ByteReader reader(body);
    const uint32_t first = reader.read<uint32_t>();
    const uint32_t enemy = reader.read<uint32_t>();
    if (!reader.ok()) return DbgOut("FieldSocketGuildGetWarInfoOK: body cut short, dropped\n");
    IGuildWindow* window = GuildWindow();
    if (window && window->GetGuildInfo())
    {
        // The numbers are kept because the end-of-war message names the enemy only by text, while
        // clearing the marks needs the number. GetEnemyGuild reads them too.
        m_bGuildWar = TRUE;
        m_GuildWarRecord[0] = first;
        m_GuildWarRecord[1] = enemy;
    }
    MarkEnemyGuild(enemy, 1);
}

// Takes the own craft out of its formation before the summons is answered. The 14 bytes are not
// interpreted here; they go back unchanged in the answer.
void CGuildWarHandlers::FieldSocketGuildSummonMember(MessageBody body)
{
    orv::ByteReader reader(body);
    const std::span<const uint8_t> values = reader.take(14);
    if (!reader.ok()) return DbgOut("FieldSocketGuildSummonMember: body cut short, dropped\n");
    if (g_pMyGear && g_pMyGear->GetFormation())
    {
        CFormation& formation = *g_pMyGear->GetFormation();
        if (formation.IsInFormation())
        {
            // The cancel message goes out first, while the formation still has its member links,
            // and then the links are cleared locally.
            g_pMyGear->SendGearMessage(T_IC_PARTY_CANCEL_FLIGHT_POSITION, 0, 0);
            formation.ClearMemberLinks();
        }
        if (formation.GetOwnRole() == 1) formation.SendChangeFlightFormation(0);
    }
    // The answer is sent even without an own craft or a formation; only the steps above depend on
    // them.
    FieldRequests::Send(m_pFieldSocketManager, FieldRequests::GuildWarSummonAnswer(values.data(), values.size()));
}

void CGuildWarHandlers::IMSocketGuildStartWar(MessageBody)
{
    AddGuildLine(*this, "军团战以开始", kWarLineColour);
    const uint32_t guild = g_pMyGear ? g_pMyGear->Pilot().GuildUniqueNumber() : 0;
    // The start message brings no enemy number, so it is requested over the field connection;
    // FieldSocketGuildGetWarInfoOK stores it and marks the enemy craft.
    FieldRequests::Send(m_pFieldSocketManager, FieldRequests::GuildGetWarInfo(guild));
    if (g_pMyGear) g_pMyGear->SetStateFlag(UNIT_FLAG_GUILD_WAR, 1);
}

// Undoes what the start and the war info set up: the score is counted and announced if the page
// holds a guild record, then the enemy marks, the war record and the own craft's flag are cleared
// whatever the result was.
void CGuildWarHandlers::IMSocketGuildEndWar(MessageBody body)
{
    orv::ByteReader reader(body);
    const uint16_t result = reader.read<uint16_t>();
    char enemy[31];
    CopyGbkText(enemy, sizeof(enemy), reader.readFixedString(30));
    if (!reader.ok()) return DbgOut("IMSocketGuildEndWar: body cut short, dropped\n");
    IGuildWindow* window = GuildWindow();
    if (window && window->GetGuildInfo())
    {
        // Indexed by the result: 0 won, 1 lost, 2 undecided, 3 simply ended. Each entry must keep
        // exactly one %s for the enemy's name, since it is used as the format below.
        static constexpr const char* kResults[] = {"与%s军团的战斗胜利", "与%s军团的战斗失败",
                                                   "与%s军团的战斗没有分出胜负", "与%s军团的战斗已结束"};
        if (result == 0) ++window->GetGuildInfo()->WarVictories;
        if (result == 1) ++window->GetGuildInfo()->WarDefeats;
        // A result of 4 or more has no text, so it prints nothing and changes neither counter.
        if (result < std::size(kResults))
        {
            char line[96];
            std::snprintf(line, sizeof(line), kResults[result], enemy);
            AddGuildLine(*this, line, kWarLineColour);
        }
    }
    if (m_bGuildWar)
    {
        // The enemy number has to be used before the record is zeroed, or the marks would be
        // cleared for guild 0 instead.
        MarkEnemyGuild(m_GuildWarRecord[1], 0);
        m_bGuildWar = FALSE;
        m_GuildWarRecord[0] = m_GuildWarRecord[1] = 0;
    }
    if (g_pMyGear) g_pMyGear->SetStateFlag(UNIT_FLAG_GUILD_WAR, 0);
}

void CGuildWarHandlers::IMSocketGuildEndWarAdminNotify(MessageBody body)
{
    orv::ByteReader reader(body);
    const uint16_t result = reader.read<uint16_t>();
    char first[31], second[31];
    CopyGbkText(first, sizeof(first), reader.readFixedString(30));
    CopyGbkText(second, sizeof(second), reader.readFixedString(30));
    if (!reader.ok()) return DbgOut("IMSocketGuildEndWarAdminNotify: body cut short, dropped\n");
    char line[128];
    // Result 0 means the first guild beat the second; every other value prints as undecided. Both
    // texts take the names in the same order.
    std::snprintf(line, sizeof(line), result == 0 ? "%s军团在和%s军团的军团战中胜利" : "%s军团和%s军团在军团战中无胜负",
                  first, second);
    AddGuildLine(*this, line, kAdminLineColour);
}

void CGuildWarHandlers::IMSocketGuildGetApplicantOK(MessageBody body)
{
    orv::ByteReader reader(body);
    GUILD_APPLICANT applicant;
    applicant.CharacterNumber = reader.read<uint32_t>();
    applicant.Name = reader.readFixedString(20);
    applicant.UnitKind = reader.read<uint8_t>();
    // The number, the 20-byte name and the unit kind fill 25 bytes; skipping 3 puts the level at
    // offset 28.
    reader.skip(3);
    applicant.Level = reader.read<uint32_t>();
    if (!reader.ok()) return DbgOut("IMSocketGuildGetApplicantOK: body cut short, dropped\n");
    if (IGuildRecruitPages* pages = GuildRecruitPages()) pages->AddApplicant(std::move(applicant));
}

void CGuildWarHandlers::IMSocketGuildGetApplicantOKDone()
{
    // The applicants arrive one per message. Their end triggers the request for the guild's
    // introduction, which IMSocketGuildGetIntroductionOK receives.
    if (IGuildRecruitPages* pages = GuildRecruitPages()) pages->SendGetIntroduction();
}

void CGuildWarHandlers::IMSocketGuildGetIntroductionOK(MessageBody body)
{
    orv::ByteReader reader(body);
    std::string text = reader.readFixedString(512);
    if (!reader.ok()) return DbgOut("IMSocketGuildGetIntroductionOK: body cut short, dropped\n");
    if (IGuildRecruitPages* pages = GuildRecruitPages()) pages->SetIntroduction(std::move(text));
}

void CGuildWarHandlers::IMSocketGuildGetSelfIntroductionOK(MessageBody body)
{
    orv::ByteReader reader(body);
    // Passed on as 542 raw bytes without being split into fields. The span only refers to the
    // bytes and does not own them.
    const std::span<const uint8_t> record = reader.take(542);
    if (!reader.ok()) return DbgOut("IMSocketGuildGetSelfIntroductionOK: body cut short, dropped\n");
    if (IGuildRecruitPages* pages = GuildRecruitPages()) pages->SetSelfIntroduction(record);
}

void CGuildWarHandlers::IMSocketGuildSearchIntroductionOK(MessageBody body)
{
    orv::ByteReader reader(body);
    GUILD_INTRODUCTION entry;
    entry.GuildNumber = reader.read<uint32_t>();
    entry.GuildName = reader.readFixedString(30);
    // There is no padding after the 30-byte name, so the two values start at offset 34; reading
    // field by field avoids depending on how the struct is aligned.
    entry.Values[0] = reader.read<uint32_t>();
    entry.Values[1] = reader.read<uint32_t>();
    entry.Text = reader.readFixedString(512);
    entry.Name = reader.readFixedString(22);
    if (!reader.ok()) return DbgOut("IMSocketGuildSearchIntroductionOK: body cut short, dropped\n");
    if (IGuildRecruitPages* pages = GuildRecruitPages()) pages->AddIntroduction(std::move(entry));
}

void CGuildWarHandlers::IMSocketGuildSearchIntroductionOKDone()
{
    // Each hit was already added by its own message; this one only tells the pages that the list
    // is complete.
    if (IGuildRecruitPages* pages = GuildRecruitPages()) pages->OnSearchDone();
}

// This and the three confirmations below have no body and only print a line; they leave the
// recruiting pages as they are.
void CGuildWarHandlers::IMSocketGuildUpdateIntroductionOK()
{
    AddGuildLine(*this, "\\y已完成军团宣传栏。", kWarLineColour);
}

void CGuildWarHandlers::IMSocketGuildDeleteIntroductionOK()
{
    AddGuildLine(*this, "\\y已解除军团宣传栏。", kWarLineColour);
}

void CGuildWarHandlers::IMSocketGuildUpdateSelfintroductionOK()
{
    AddGuildLine(*this, "\\y已完成加入申请。", kWarLineColour);
}

void CGuildWarHandlers::IMSocketGuildDeleteSelfintroductionOK()
{
    AddGuildLine(*this, "\\y已取消加入申请。", kWarLineColour);
}

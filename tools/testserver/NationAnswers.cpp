/*
 * Matches the message type in OnMessage and appends the reply fields to the caller's packet. The
 * notice and the candidates are kept state: Reset fills them with samples, registrations change
 * them, and later requests read them back. The outpost, schedule and war result replies are built
 * from constants and keep nothing. Until Reset has run, the notice is empty and there are no
 * candidates.
 */
#include "testserver/NationAnswers.h"

#include "testserver/FlowMessages.h"

#include "net/MessageTypes.h"

#include <tuple>

namespace
{
// Notice and pledge have this width in the requests read and in the replies written, so changing
// it changes both layouts.
constexpr size_t kNationTextSize = 512;
// Long enough to need the notice page's scroll bar.
constexpr const char* kSampleNationNotice =
    "本周国战即将开始，各位飞行员请做好准备。请在出发前检查燃料、弹药和装备，并在城市的补给商店补充所需物资。"
    "战斗期间请听从指挥官的命令，保持编队，不要单独深入敌方领地。击落敌方母舰可以获得大量战争点数。"
    "新手飞行员请先完成飞行学校的全部课程。国战结束后，指挥部将根据战绩发放军资，请各军团指挥官及时领取。"
    "祝大家好运！";
constexpr const char* kSamplePledge =
    "我会带领国家赢得每一场国战，保护每一位飞行员。我们将扩建补给站，降低修理费用，并为新手飞行员提供更多的训练。"
    "请投我一票！";
} // namespace

void CNationAnswers::Reset()
{
    m_strNotice = kSampleNationNotice;
    m_Candidates.clear();
    // Numbers ascend from 101 and the portraits repeat after five: the last pass, i = 8, gives
    // number 109 and portrait 3. Registration counts on the last entry having the highest number.
    for (uint32_t i = 0; i < kSampleCandidates; ++i)
        m_Candidates.push_back({101 + i, "候选人" + std::to_string(i + 1), "第" + std::to_string(i + 1) + "军团",
                                kSamplePledge, static_cast<uint8_t>(i % 5)});
    m_bRegistered = false;
}

// The order is a header, one field per candidate, then a closing field without a body. An empty
// list still sends the header and the closing field.
void CNationAnswers::AppendCandidateList(std::vector<uint8_t>& packet) const
{
    AppendField(packet, T_FC_CITY_POLL_REQUEST_LEADER_CANDIDATE_LIST_OK_HEADER,
                orv::ByteWriter().write(uint32_t{m_bRegistered ? 1u : 0u}).release());
    for (const CANDIDATE& candidate : m_Candidates)
    {
        orv::ByteWriter record;
        record.write(candidate.number).pad(8).write(uint32_t{0}).writeFixedString(candidate.pilot, 20);
        // The guild name takes 32 bytes here but 30 in the info reply, so the two records cannot
        // share one layout.
        record.writeFixedString(candidate.guild, 32);
        AppendField(packet, T_FC_CITY_POLL_REQUEST_LEADER_CANDIDATE_LIST_OK, record.release());
    }
    AppendField(packet, T_FC_CITY_POLL_REQUEST_LEADER_CANDIDATE_LIST_OK_DONE);
}

// A number that matches no candidate leaves the packet as it was.
void CNationAnswers::AppendCandidateInfo(uint32_t number, std::vector<uint8_t>& packet) const
{
    for (const CANDIDATE& candidate : m_Candidates)
    {
        if (candidate.number != number) continue;
        orv::ByteWriter info;
        // The two single bytes and the two of padding fill four, which keeps the 32-bit values
        // behind them aligned. The last value only varies by candidate: number 101 gives 707.
        info.write(candidate.portrait).write(uint8_t{30}).pad(2).write(int32_t{1200}).pad(4).write(number * 7);
        info.writeFixedString(candidate.pilot, 20).writeFixedString(candidate.guild, 30);
        info.writeFixedString(candidate.pledge, kNationTextSize).pad(2);
        AppendField(packet, T_FC_CITY_POLL_REQUEST_LEADER_CANDIDATE_INFO_OK, info.release());
        return;
    }
}

// True means that the type is handled here, not that a reply was added: a body too short to read
// or an unknown candidate number also returns true, with nothing appended.
bool CNationAnswers::OnMessage(uint16_t type, orv::ByteReader& reader, const std::string& pilotName,
                               std::vector<uint8_t>& packet)
{
    switch (type)
    {
    case T_FC_INFO_NOTICE_REQUEST:
        AppendField(packet, T_FC_INFO_NOTICE_REQUEST_OK,
                    orv::ByteWriter().writeFixedString(m_strNotice, kNationTextSize).release());
        return true;
    case T_FC_INFO_NOTICE_REG:
    {
        reader.skip(4);
        const std::string notice(reader.readFixedString(kNationTextSize));
        // Checked before the assignment, so a short body keeps the previous notice.
        if (!reader.ok()) return true;
        m_strNotice = notice;
        AppendField(packet, T_FC_INFO_NOTICE_REG_OK);
        return true;
    }
    case T_FC_CITY_POLL_REQUEST_LEADER_CANDIDATE_LIST:
        AppendCandidateList(packet);
        return true;
    case T_FC_CITY_POLL_REQUEST_LEADER_CANDIDATE_INFO:
    {
        const uint32_t number = reader.read<uint32_t>();
        if (reader.ok()) AppendCandidateInfo(number, packet);
        return true;
    }
    case T_FC_CITY_POLL_REG_LEADER_CANDIDATE:
    {
        reader.skip(8);
        const std::string pledge(reader.readFixedString(kNationTextSize));
        // A second registration gets no reply and changes nothing; the flag holds until the next
        // Reset.
        if (!reader.ok() || m_bRegistered) return true;
        // One above the last entry: 110 after the nine samples. 101 serves only an empty list.
        const uint32_t number = m_Candidates.empty() ? 101 : m_Candidates.back().number + 1;
        m_Candidates.push_back({number, pilotName, "", pledge, 0});
        m_bRegistered = true;
        AppendField(packet, T_FC_CITY_POLL_REG_LEADER_CANDIDATE_OK, orv::ByteWriter().write(number).release());
        return true;
    }
    case T_FC_CITY_WARINFO_OUTPOST:
    {
        // The sample maps held as outposts, one by each nation.
        orv::ByteWriter body;
        // The record count, which has to match the number of tuples in the loop below.
        body.write(uint32_t{2});
        for (const auto& [influence, map, guild] : {std::tuple{uint8_t{2}, uint16_t{2001}, "第一军团"},
                                                    std::tuple{uint8_t{4}, uint16_t{2002}, "第二军团"}})
            body.write(influence).pad(1).write(map).write(uint32_t{0}).writeFixedString("Aster", 20)
                .writeFixedString(guild, 30).pad(8).pad(2);
        AppendField(packet, T_FC_CITY_WARINFO_OUTPOST_OK, body.release());
        return true;
    }
    case T_FC_INFO_DECLARATION_MSWAR_INFO:
    {
        // No declaration period yet: the weekly war slot alone (Monday 20:00 to 22:00), so that the
        // request the schedule tab waits for is answered.
        orv::ByteWriter body;
        body.write(uint32_t{0}).write(uint32_t{1});
        // Two halves of eight bytes, start and end, each with its hour in the fifth byte.
        body.pad(4).write(uint8_t{20}).pad(3).pad(4).write(uint8_t{22}).pad(3);
        AppendField(packet, T_FC_INFO_DECLARATION_MSWAR_INFO_OK, body.release());
        return true;
    }
    case T_FC_INFO_MSWARINFO_RESULT:
    {
        // More wars than the results tab shows at once, a week apart.
        constexpr uint32_t kWars = 7;
        orv::ByteWriter body;
        body.write(kWars);
        for (uint32_t i = 0; i < kWars; ++i)
        {
            // Even wars put 2 here and 4 in the closing byte, odd wars the reverse, so the two
            // nations swap places from row to row.
            body.write(uint8_t{i % 2 ? uint8_t{4} : uint8_t{2}}).pad(3).write(int32_t{2027200}).write(int32_t(1000 * i));
            // The day runs 1, 5, 9 up to 25 for the seven wars; a ninth war would give 33, past
            // the end of the month.
            body.write(uint16_t{2024}).write(uint8_t{5}).write(static_cast<uint8_t>(1 + i * 4)).write(uint8_t{20}).pad(3);
            body.write(uint16_t{2024}).write(uint8_t{5}).write(static_cast<uint8_t>(1 + i * 4)).write(uint8_t{22}).pad(3);
            body.write(uint8_t{i % 2 ? uint8_t{2} : uint8_t{4}}).pad(3);
        }
        AppendField(packet, T_FC_INFO_MSWARINFO_RESULT_OK, body.release());
        return true;
    }
    default:
        return false;
    }
}

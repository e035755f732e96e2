/*
 * Keeps the hit points of summoned training targets and turns summons, hits, deletions and the end
 * of the course into messages for the client. m_Targets is the shared state: OnSummon adds entries
 * and Remove takes them out after a kill, a deletion or the end, so a target leaves the map and
 * the client's scene together. Hits and deletions naming an index outside the map are ignored.
 */
#include "testserver/TutorialAnswers.h"

#include "testserver/FlowMessages.h"

#include "net/MessageTypes.h"
#include "platform/ByteReader.h"

#include <algorithm>

namespace
{
// Monster indices end below this; the server hands out no more than that.
constexpr uint16_t kLastMonsterIndex = 19999;
constexpr int32_t kMostTargetsPerSummon = 10;
} // namespace

void CTutorialAnswers::OnSummon(orv::ByteReader& reader, std::vector<uint8_t>& packet)
{
    reader.skip(4);
    const auto monster = reader.read<int32_t>();
    const auto count = reader.read<int32_t>();
    reader.skip(8);
    // Declarators are initialised left to right, which keeps the reads in wire order; function
    // arguments would not guarantee that.
    const auto x = reader.read<int16_t>(), y = reader.read<int16_t>(), z = reader.read<int16_t>();
    // A count outside 1 to 10 summons nothing: 11 is refused, not cut to 10.
    if (!reader.ok() || count <= 0 || count > kMostTargetsPerSummon) return;
    for (int32_t i = 0; i < count && m_nNextIndex < kLastMonsterIndex; ++i)
    {
        // Indices are not reused after a target goes. Counting starts at 10100 and the last one
        // handed out is 19998.
        const uint16_t index = m_nNextIndex++;
        m_Targets[index] = kTargetHp;
        orv::ByteWriter body;
        body.write(index).pad(2).write(kTargetHp).write(monster).write(int16_t{0});
        body.write(x).write(y).write(z);
        body.write(int16_t{0}).write(int16_t{0}).write(int16_t{1}).pad(6);
        body.write(uint32_t{0x2}).write(uint32_t{0}); // flying
        AppendField(packet, T_FC_MONSTER_CREATED, body.release());
    }
}

void CTutorialAnswers::OnHit(uint16_t targetIndex, std::vector<uint8_t>& packet)
{
    const auto target = m_Targets.find(targetIndex);
    if (target == m_Targets.end()) return;
    // With 100 points the first hit leaves 50 and the second 0, which sends the new points, the
    // death notice and the removal, in that order.
    target->second -= kHitDamage;
    orv::ByteWriter hp;
    hp.write(targetIndex).pad(2).write(std::max(0, target->second));
    AppendField(packet, T_FC_MONSTER_CHANGE_HP, hp.release());
    if (target->second > 0) return;
    orv::ByteWriter dead;
    dead.write(targetIndex);
    AppendField(packet, T_FC_MONSTER_TUTORIAL_MONSTER_DEAD_NOTIFY, dead.release());
    Remove(targetIndex, packet);
}

void CTutorialAnswers::OnDelete(orv::ByteReader& reader, std::vector<uint8_t>& packet)
{
    const auto index = reader.read<uint16_t>();
    if (reader.ok() && m_Targets.count(index)) Remove(index, packet);
}

void CTutorialAnswers::Remove(uint16_t index, std::vector<uint8_t>& packet)
{
    // The index is taken by value because OnEnd passes the key of the very entry erased here.
    m_Targets.erase(index);
    // A unit's game end takes it out of the client's scene.
    orv::ByteWriter gone;
    gone.write(index);
    AppendField(packet, T_FC_CHARACTER_GAMEEND_OK, gone.release());
}

void CTutorialAnswers::OnEnd(std::vector<uint8_t>& packet)
{
    while (!m_Targets.empty()) Remove(m_Targets.begin()->first, packet);
    AppendField(packet, T_FC_TUTORIAL_END_OK);
    orv::ByteWriter warp;
    warp.write(kEndMap).write(SAMPLE_CHANNEL).write(uint8_t{0}).pad(1);
    warp.write(int16_t{1000}).write(int16_t{250}).write(int16_t{1200}).write(uint8_t{0});
    AppendField(packet, T_FC_EVENT_WARP_SAME_FIELD_SERVER, warp.release());
}

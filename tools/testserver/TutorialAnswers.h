#pragma once
// The test server's flight school: the training targets a lesson summons appear ahead of the
// craft, fall to two hits each and are reported dead to the tutorial, go when the tutorial
// deletes them, and the end of the course takes the pilot off the school's map.

#include <cstdint>
#include <map>
#include <vector>

namespace orv
{
class ByteReader;
}

class CTutorialAnswers
{
public:
    // The map and place the course's end sends the pilot to.
    static constexpr uint16_t kEndMap = 3002;
    static constexpr int32_t kTargetHp = 100;
    static constexpr int32_t kHitDamage = 50;

    // T_FC_MONSTER_SUMMON_MONSTER: the targets, created where the lesson placed them.
    void OnSummon(orv::ByteReader& reader, std::vector<uint8_t>& packet);
    // A shot report naming a target (the attack's or the hit's target index).
    void OnHit(uint16_t targetIndex, std::vector<uint8_t>& packet);
    // T_FC_MONSTER_TUTORIAL_MONSTER_DELETE.
    void OnDelete(orv::ByteReader& reader, std::vector<uint8_t>& packet);
    // T_FC_TUTORIAL_END: the targets go and the pilot is warped to the end map.
    void OnEnd(std::vector<uint8_t>& packet);

private:
    void Remove(uint16_t index, std::vector<uint8_t>& packet);

    std::map<uint16_t, int32_t> m_Targets; // client index -> hit points
    uint16_t m_nNextIndex = 10100;         // apart from the neighbours the flow places
};

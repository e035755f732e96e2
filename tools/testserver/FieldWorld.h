#pragma once
// The sample field around a flying pilot, kept as a field server keeps it: two scouts on paths
// around the point where the pilot first reported itself (the first, an escort, takes its path
// along when the pilot leaves it behind), a hunter waiting off the pilot's way that attacks a
// pilot near it until one of them is down, and a wingman at its side, all moved on a schedule well
// inside the client's five seconds; a monster that sees the pilot flies out ahead of it. The
// pilot's shots are answered (its gun's count, the hits on a monster, the monster's death with its
// explosion and its drop of ammunition, picked up when the pilot flies near and loaded into the
// gun when the pilot uses it); a scout that was shot at shoots back until it dies, the pilot goes
// down or gets away; a pilot that went down comes back when it asks to. Dead monsters come back
// on their paths a while later.

#include "testserver/WarehouseAnswers.h"

#include "platform/ByteReader.h"

#include <cstdint>
#include <vector>

struct FIELD_POINT
{
    float x = 0, y = 0, z = 0;
};

// A monster's path around the start and its place ahead of a pilot it has seen.
struct FIELD_MONSTER_PLAN;

// The playing pilot as the world needs it.
struct FIELD_PILOT
{
    uint16_t clientIndex = 0;
    uint32_t characterNumber = 0;
    float hp = 0, dp = 0, sp = 0, ep = 0; // full values, as the game start gave them
    uint32_t gunItem = 0;                 // the worn gun's item number
    int32_t bullets = 0;                  // and its rounds
};

// The wingman's craft at a place: its record, then its move there.
void AppendWingman(std::vector<uint8_t>& packet, uint16_t map, const FIELD_POINT& at);

class CFieldWorld
{
public:
    static constexpr uint16_t kFirstMonster = 10001;
    static constexpr uint32_t kMonsterNumber = 2010100;
    static constexpr uint32_t kMonsterWeapon = 7012000;
    static constexpr uint32_t kAmmunitionBox = 7013000;
    static constexpr int32_t kMonsterHp = 100;
    static constexpr int32_t kGunDamage = 12;
    static constexpr int32_t kMonsterDamage = 25;
    static constexpr uint32_t kMoveIntervalMs = 500;
    static constexpr uint32_t kMonsterAttackMs = 1500;
    static constexpr uint32_t kRespawnMs = 20000;
    static constexpr float kNoticeRange = 1500.0f; // a monster this near the pilot flies out ahead of it
    static constexpr float kLeashRange = 6000.0f;  // and gives up once the pilot is this far from its path
    static constexpr float kStationAhead = 450.0f;  // how far ahead of the pilot it flies
    static constexpr int32_t kAmmunitionPerBox = 100;
    // The hunter: where it waits, ahead of the start and to its right along the pilot's first
    // heading, how near a pilot comes before it attacks, and what it is.
    static constexpr float kHunterPostAhead = 2500.0f, kHunterPostRight = 2500.0f;
    static constexpr float kHunterNoticeRange = 1200.0f;
    static constexpr uint32_t kHunterNumber = 2010200;
    static constexpr int32_t kHunterHp = 300;
    static constexpr int32_t kHunterDamage = 30;
    static constexpr uint32_t kHunterAttackMs = 1000;
    // The sample gun's magazine (its definition's charging, tools/omiwriter): the pilots start
    // with it full.
    static constexpr int32_t kGunMagazine = 500;

    // A game start: the world empties, the pilot is alive and full; nothing lives until the pilot
    // first reports its place (Place).
    void Reset(const FIELD_PILOT& pilot);
    // The world starts around the pilot's first reported place, once a game start: the monsters'
    // records and the wingman's. False when it was placed already or the pilot left the field.
    bool Place(uint16_t map, const FIELD_POINT& at, uint32_t now, std::vector<uint8_t>& packet);
    // The pilot left the field (on foot, at its game end): nothing moves any more.
    void Stop() { m_bStopped = true; }
    // The pilot set down: no monster holds a grudge against it.
    void Calm();

    // The pilot's movement report (T_FC_MOVE body).
    void OnMove(orv::ByteReader& reader);
    // The pilot's T_FC_BATTLE_ATTACK body: its fire reported back with the gun's count, a hit on
    // a monster with its damage, and a monster's death with its drop.
    void OnAttack(orv::ByteReader& reader, uint32_t now, std::vector<uint8_t>& packet);
    // The pilot's T_FC_ITEM_GET_ITEM body: a drop near enough joins its items.
    void OnGetItem(orv::ByteReader& reader, std::vector<SAMPLE_ITEM>& inventory, std::vector<uint8_t>& packet);
    // The pilot's T_FC_ITEM_USE_ITEM body: an ammunition box it holds refills the gun with as many
    // of its rounds as the magazine has room for, and keeps the rest.
    void OnUseItem(orv::ByteReader& reader, std::vector<SAMPLE_ITEM>& inventory, std::vector<uint8_t>& packet);
    // The pilot's T_FC_CHARACTER_DEAD_GAMESTART body: a downed pilot comes back, full.
    void OnDeadGameStart(orv::ByteReader& reader, std::vector<uint8_t>& packet);
    // True once, after a revival: the pilot's next body-condition request is granted, which
    // clears its wreck.
    bool TakeRevival();

    // The schedule: the moves and attacks due by `now` (milliseconds of the server's clock).
    void Tick(uint32_t now, std::vector<uint8_t>& packet);

private:
    struct MONSTER
    {
        uint16_t index = 0;
        int32_t hp = kMonsterHp;
        FIELD_POINT pos, heading{0, 0, 1};
        FIELD_POINT centre;                       // of its path: its post, or the escort's pilot
        const FIELD_MONSTER_PLAN* plan = nullptr; // its path and its place ahead of a pilot
        float angle = 0;      // on its path, radians
        bool engaged = false; // flies ahead of the pilot
        bool angry = false;   // shoots the pilot
        bool dead = false;
        uint32_t diedAt = 0, lastAttack = 0;
    };
    FIELD_POINT PathPoint(const MONSTER& monster) const;
    FIELD_POINT AheadOfPilot(float ahead, float right, float above) const;
    FIELD_POINT WingmanPlace() const;
    void AppendMonster(const MONSTER& monster, uint16_t type, std::vector<uint8_t>& packet) const;
    void StepMonster(MONSTER& monster, float seconds, uint32_t now, std::vector<uint8_t>& packet);
    void MonsterAttack(MONSTER& monster, std::vector<uint8_t>& packet);
    void KillMonster(MONSTER& monster, uint32_t now, std::vector<uint8_t>& packet);
    MONSTER* FindLiveMonster(uint16_t index);

    FIELD_PILOT m_Pilot;
    float m_fHp = 0, m_fDp = 0;
    bool m_bPilotDown = false;
    bool m_bRevived = false;
    FIELD_POINT m_PilotPos, m_PilotForward{0, 0, 1};
    FIELD_POINT m_Start;
    bool m_bPlaced = false;
    bool m_bStopped = false;
    uint32_t m_nLastStep = 0;
    std::vector<MONSTER> m_Monsters;
    std::vector<uint32_t> m_Drops; // the keys of the items lying on the field
    uint16_t m_nNextMonster = kFirstMonster;
    uint32_t m_nNextDropKey = 0x5000;
    uint16_t m_nShotNumber = 0;
    uint64_t m_nNextUniqueNumber = 0x6000000000;
};

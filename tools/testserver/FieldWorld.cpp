#include "testserver/FieldWorld.h"

#include "testserver/BazaarAnswers.h"
#include "testserver/FlowMessages.h"
#include "testserver/SampleItems.h"

#include "net/MessageTypes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace
{
// The body of T_FC_CHARACTER_GET_OTHER_INFO_OK.
constexpr size_t kOtherInfoSize = 184;
constexpr uint32_t kWingmanNumber = 9001;
constexpr uint32_t kWingmanGuild = 601; // the marker shows the guild's mark
constexpr uint8_t kOwnNation = 2;
constexpr uint32_t kFlying = 0x2;
constexpr uint32_t kDead = 0x8;
constexpr uint8_t kLastPrimarySlot = 100;
constexpr uint8_t kAmmunitionKind = 23;
// Where the wingman flies beside the pilot: ahead to its left and a little above, in the view of
// the camera behind the pilot's craft.
constexpr float kWingmanSide = -120.0f, kWingmanAhead = 300.0f, kWingmanAbove = 20.0f;

} // namespace

// The monsters: what they are (number, health, speed, the damage of a shot and the time between
// shots), the centre of their path (ahead of the start and to its right, along the pilot's first
// heading), their path around it (radius, starting angle, radians per second, height over the
// start), where each flies ahead of a pilot it has seen (ahead, to the right, above), and how it
// behaves. The first scout flies where the pilot's gun aims, just over the pilot's own craft as the
// camera behind it sees it; it is the escort: a pilot who leaves its path behind takes the path
// along, so that a newcomer who flies straight on keeps a scout near. The scouts fire back only
// once shot at; faster than the pilot's cruise and slower than its booster, they keep up with a
// pilot that cruises, and a pilot can get away from them. The hunter waits off the newcomer's
// way, an eighth of a turn to the right of the start's heading; it goes for any pilot that comes
// near, faster than a booster, and keeps shooting until one of them is down, so that a local run
// can show a pilot's death.
enum class MONSTER_MANNER
{
    Scout,  // fires back once shot at; gives up on a pilot far from its path
    Escort, // a scout that takes its path along after the pilot
    Hunter, // attacks a pilot that comes near and never gives up
};

struct FIELD_MONSTER_PLAN
{
    uint32_t number;
    int32_t hp;
    float speed;
    int32_t damage;
    uint32_t attackMs;
    float postAhead, postRight;
    float radius, angle, turn, height;
    float ahead, right, above;
    MONSTER_MANNER manner;
};
constexpr FIELD_MONSTER_PLAN kMonsterPlans[] = {
    {CFieldWorld::kMonsterNumber, CFieldWorld::kMonsterHp, 200.0f, CFieldWorld::kMonsterDamage,
     CFieldWorld::kMonsterAttackMs, 0.0f, 0.0f, 400.0f, 1.5708f, 0.15f, 0.0f, CFieldWorld::kStationAhead, 0.0f, 22.0f,
     MONSTER_MANNER::Escort},
    {CFieldWorld::kMonsterNumber, CFieldWorld::kMonsterHp, 200.0f, CFieldWorld::kMonsterDamage,
     CFieldWorld::kMonsterAttackMs, 0.0f, 0.0f, 700.0f, 2.7f, -0.1f, 60.0f, CFieldWorld::kStationAhead + 80.0f, 220.0f,
     70.0f, MONSTER_MANNER::Scout},
    {CFieldWorld::kHunterNumber, CFieldWorld::kHunterHp, 320.0f, CFieldWorld::kHunterDamage, CFieldWorld::kHunterAttackMs,
     CFieldWorld::kHunterPostAhead, CFieldWorld::kHunterPostRight, 150.0f, 0.0f, 0.2f, 120.0f,
     CFieldWorld::kStationAhead + 150.0f, -180.0f, 60.0f, MONSTER_MANNER::Hunter}};

namespace
{
FIELD_POINT operator+(FIELD_POINT a, FIELD_POINT b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
FIELD_POINT operator-(FIELD_POINT a, FIELD_POINT b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
FIELD_POINT operator*(FIELD_POINT a, float s)
{
    return {a.x * s, a.y * s, a.z * s};
}
float Length(FIELD_POINT a)
{
    return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
}
FIELD_POINT Normalized(FIELD_POINT a, FIELD_POINT fallback = {0, 0, 1})
{
    const float length = Length(a);
    return length > 0.001f ? a * (1.0f / length) : fallback;
}
// The level direction to the right of a forward vector.
FIELD_POINT RightOf(FIELD_POINT forward)
{
    return Normalized({forward.z, 0.0f, -forward.x}, {1, 0, 0});
}

void WritePoint(orv::ByteWriter& out, FIELD_POINT p)
{
    out.write(static_cast<int16_t>(p.x)).write(static_cast<int16_t>(p.y)).write(static_cast<int16_t>(p.z));
}
void WriteDirection(orv::ByteWriter& out, FIELD_POINT d)
{
    WritePoint(out, Normalized(d) * 1000.0f);
}
FIELD_POINT ReadPoint(orv::ByteReader& reader)
{
    const auto x = reader.read<int16_t>(), y = reader.read<int16_t>(), z = reader.read<int16_t>();
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

void AppendGauge(std::vector<uint8_t>& packet, uint16_t type, uint16_t index, float value)
{
    orv::ByteWriter body;
    body.write(index).pad(2).write(value);
    AppendField(packet, type, body.release());
}

void AppendDamage(std::vector<uint8_t>& packet, uint16_t index, int32_t damage)
{
    orv::ByteWriter body;
    body.write(index).write(static_cast<uint16_t>(damage)).write(uint8_t{0}).write(uint8_t{1});
    AppendField(packet, T_FC_BATTLE_SHOW_DAMAGE, body.release());
}

// The wingman's move: where it is, heading along `forward`, upright.
void AppendWingmanMove(std::vector<uint8_t>& packet, const FIELD_POINT& at, const FIELD_POINT& forward)
{
    orv::ByteWriter move;
    move.write(CBazaarAnswers::kWingmanIndex).pad(2);
    WritePoint(move, at);
    WriteDirection(move, forward);
    WritePoint(move, {0, 1000, 0});
    move.pad(2);
    AppendField(packet, T_FC_MOVE_OK, move.release());
}
} // namespace

void AppendWingman(std::vector<uint8_t>& packet, uint16_t map, const FIELD_POINT& at)
{
    constexpr uint16_t kWingman = CBazaarAnswers::kWingmanIndex;
    orv::ByteWriter craft;
    craft.pad(12).write(kWingmanNumber).write(kWingmanGuild).write(map).write(SAMPLE_CHANNEL);
    WritePoint(craft, at);
    craft.write(int16_t{0}).write(int16_t{0}).write(int16_t{1}).write(int16_t{0}).write(int16_t{1}).write(int16_t{0});
    craft.write(kWingman).write(uint16_t{0}).write(uint16_t{0x0001}).pad(4);
    char name[20] = "Wingman";
    craft.writeBytes(reinterpret_cast<const uint8_t*>(name), sizeof(name));
    craft.pad(107 - 72).write(kOwnNation);
    craft.pad(kOtherInfoSize - craft.size());
    AppendField(packet, T_FC_CHARACTER_GET_OTHER_INFO_OK, craft.release());
    AppendWingmanMove(packet, at, {0, 0, 1});
}

void CFieldWorld::Reset(const FIELD_PILOT& pilot)
{
    m_Pilot = pilot;
    m_fHp = pilot.hp;
    m_fDp = pilot.dp;
    m_bPilotDown = m_bRevived = m_bPlaced = m_bStopped = false;
    m_Monsters.clear();
    m_Drops.clear();
}

bool CFieldWorld::Place(uint16_t map, const FIELD_POINT& at, uint32_t now, std::vector<uint8_t>& packet)
{
    // A pilot that stepped out on foot before its first report finds no field coming to life.
    if (m_bPlaced || m_bStopped) return false;
    m_bPlaced = true;
    m_Start = m_PilotPos = at;
    m_nLastStep = now;
    for (const FIELD_MONSTER_PLAN& plan : kMonsterPlans)
    {
        MONSTER monster;
        monster.index = m_nNextMonster++;
        monster.plan = &plan;
        monster.hp = plan.hp;
        monster.centre = at + m_PilotForward * plan.postAhead + RightOf(m_PilotForward) * plan.postRight;
        monster.angle = plan.angle;
        monster.pos = PathPoint(monster);
        monster.heading = {-std::sin(monster.angle), 0.0f, std::cos(monster.angle)};
        m_Monsters.push_back(monster);
        AppendMonster(monster, T_FC_CHARACTER_GET_MONSTER_INFO_OK, packet);
    }
    AppendWingman(packet, map, WingmanPlace());
    return true;
}

FIELD_POINT CFieldWorld::PathPoint(const MONSTER& monster) const
{
    const FIELD_MONSTER_PLAN& plan = *monster.plan;
    return monster.centre + FIELD_POINT{plan.radius * std::cos(monster.angle), plan.height, plan.radius * std::sin(monster.angle)};
}

FIELD_POINT CFieldWorld::AheadOfPilot(float ahead, float right, float above) const
{
    return m_PilotPos + m_PilotForward * ahead + RightOf(m_PilotForward) * right + FIELD_POINT{0, above, 0};
}

FIELD_POINT CFieldWorld::WingmanPlace() const
{
    return AheadOfPilot(kWingmanAhead, kWingmanSide, kWingmanAbove);
}

void CFieldWorld::AppendMonster(const MONSTER& monster, uint16_t type, std::vector<uint8_t>& packet) const
{
    orv::ByteWriter body;
    body.write(monster.index).pad(2).write(monster.hp).write(monster.plan->number).write(int16_t{0});
    WritePoint(body, monster.pos);
    WriteDirection(body, monster.heading);
    body.pad(6).write(kFlying).write(uint32_t{0});
    AppendField(packet, type, body.release());
}

void CFieldWorld::OnMove(orv::ByteReader& reader)
{
    reader.skip(6);
    const FIELD_POINT at = ReadPoint(reader);
    const FIELD_POINT forward = ReadPoint(reader);
    if (!reader.ok()) return;
    m_PilotPos = at;
    m_PilotForward = Normalized(forward, m_PilotForward);
}

void CFieldWorld::Tick(uint32_t now, std::vector<uint8_t>& packet)
{
    if (!m_bPlaced || m_bStopped || now - m_nLastStep < kMoveIntervalMs) return;
    // A server that was held up catches up in one step, not in a burst of moves.
    const float seconds = static_cast<float>(std::min(now - m_nLastStep, 2 * kMoveIntervalMs)) * 0.001f;
    m_nLastStep = now;
    for (MONSTER& monster : m_Monsters) StepMonster(monster, seconds, now, packet);
    AppendWingmanMove(packet, WingmanPlace(), m_PilotForward);
}

void CFieldWorld::StepMonster(MONSTER& monster, float seconds, uint32_t now, std::vector<uint8_t>& packet)
{
    monster.angle += monster.plan->turn * seconds;
    if (monster.dead)
    {
        if (now - monster.diedAt < kRespawnMs) return;
        // Back on its path under a new index, as a server makes a new monster.
        monster = MONSTER{m_nNextMonster++, monster.plan->hp, {}, {}, monster.centre, monster.plan, monster.angle};
        monster.pos = PathPoint(monster);
        monster.heading = {-std::sin(monster.angle), 0.0f, std::cos(monster.angle)};
        AppendMonster(monster, T_FC_MONSTER_CREATED, packet);
        return;
    }
    const FIELD_MONSTER_PLAN& plan = *monster.plan;
    const float fromPilot = Length(m_PilotPos - monster.pos);
    const bool hunter = plan.manner == MONSTER_MANNER::Hunter;
    const bool leftBehind = !hunter && Length(m_PilotPos - PathPoint(monster)) > kLeashRange;
    if (m_bPilotDown || (leftBehind && plan.manner != MONSTER_MANNER::Escort))
        monster.engaged = monster.angry = false;
    else if (hunter && fromPilot <= kHunterNoticeRange)
        monster.engaged = monster.angry = true;
    else if (leftBehind)
    {
        // The escort holds its fire, as a monster the pilot got away from does, and goes on around
        // the pilot's new place.
        monster.angry = false;
        monster.centre = m_PilotPos;
    }
    else if (fromPilot <= kNoticeRange)
        monster.engaged = true;

    const FIELD_POINT goal = monster.engaged ? AheadOfPilot(plan.ahead, plan.right, plan.above) : PathPoint(monster);
    const FIELD_POINT way = goal - monster.pos;
    const float reach = plan.speed * seconds;
    monster.pos = Length(way) <= reach ? goal : monster.pos + Normalized(way) * reach;
    // Ahead of the pilot it flies on the pilot's way, its back to the gun (shot down, it falls on
    // ahead and away); on its way there it faces where it goes.
    if (monster.engaged && Length(goal - monster.pos) < 1.0f)
        monster.heading = m_PilotForward;
    else if (Length(way) > 1.0f)
        monster.heading = Normalized(way);

    orv::ByteWriter move;
    move.write(monster.index).write(monster.engaged ? m_Pilot.clientIndex : uint16_t{0});
    WritePoint(move, monster.pos);
    WriteDirection(move, monster.heading);
    AppendField(packet, T_FC_MONSTER_MOVE_OK, move.release());

    if (monster.angry && !m_bPilotDown && now - monster.lastAttack >= plan.attackMs)
    {
        monster.lastAttack = now;
        MonsterAttack(monster, packet);
    }
}

void CFieldWorld::MonsterAttack(MONSTER& monster, std::vector<uint8_t>& packet)
{
    orv::ByteWriter attack;
    attack.write(monster.index).pad(2);
    WritePoint(attack, m_PilotPos);
    attack.write(m_Pilot.clientIndex).pad(4 + 6).write(uint8_t{1}).pad(1).write(++m_nShotNumber).pad(2);
    attack.write(kMonsterWeapon).write(uint16_t{0}).pad(2).write(uint32_t{0});
    AppendField(packet, T_FC_BATTLE_ATTACK_OK, attack.release());

    // The shield takes a hit first, then the energy.
    const int32_t damage = monster.plan->damage;
    m_fDp -= static_cast<float>(damage);
    if (m_fDp < 0.0f)
    {
        m_fHp = std::max(0.0f, m_fHp + m_fDp);
        m_fDp = 0.0f;
    }
    AppendDamage(packet, m_Pilot.clientIndex, damage);
    AppendGauge(packet, T_FC_CHARACTER_CHANGE_CURRENTDP, m_Pilot.clientIndex, m_fDp);
    AppendGauge(packet, T_FC_CHARACTER_CHANGE_CURRENTHP, m_Pilot.clientIndex, m_fHp);
    if (m_fHp > 0.0f) return;
    m_bPilotDown = true;
    orv::ByteWriter dead;
    dead.write(m_Pilot.clientIndex).pad(2).write(uint32_t{0});
    AppendField(packet, T_FC_CHARACTER_DEAD_NOTIFY, dead.release());
    for (MONSTER& each : m_Monsters) each.engaged = each.angry = false;
}

CFieldWorld::MONSTER* CFieldWorld::FindLiveMonster(uint16_t index)
{
    for (MONSTER& monster : m_Monsters)
        if (monster.index == index && !monster.dead) return &monster;
    return nullptr;
}

void CFieldWorld::OnAttack(orv::ByteReader& reader, uint32_t now, std::vector<uint8_t>& packet)
{
    const FIELD_POINT aim = ReadPoint(reader);
    const auto target = reader.read<uint16_t>();
    const auto dummyKey = reader.read<uint32_t>();
    const FIELD_POINT launch = ReadPoint(reader);
    const auto slot = reader.read<uint8_t>();
    reader.skip(1);
    const auto skill = reader.read<uint32_t>();
    // The primary weapon only: the sample pilots wear no secondary one.
    if (!reader.ok() || !m_bPlaced || m_bStopped || m_bPilotDown || slot < 1 || slot > kLastPrimarySlot) return;
    m_Pilot.bullets = std::max(0, m_Pilot.bullets - 1);
    orv::ByteWriter fired;
    fired.write(m_Pilot.clientIndex).pad(2);
    WritePoint(fired, aim);
    fired.write(target).write(dummyKey);
    WritePoint(fired, launch);
    fired.write(slot).pad(1).write(++m_nShotNumber).pad(2).write(m_Pilot.gunItem);
    fired.write(static_cast<uint16_t>(m_Pilot.bullets)).pad(2).write(skill);
    AppendField(packet, T_FC_BATTLE_ATTACK_OK, fired.release());

    MONSTER* monster = FindLiveMonster(target);
    if (!monster) return;
    monster->hp = std::max(0, monster->hp - kGunDamage);
    monster->engaged = monster->angry = true;
    orv::ByteWriter hp;
    hp.write(monster->index).pad(2).write(monster->hp);
    AppendField(packet, T_FC_MONSTER_CHANGE_HP, hp.release());
    AppendDamage(packet, monster->index, kGunDamage);
    if (monster->hp == 0) KillMonster(*monster, now, packet);
}

void CFieldWorld::KillMonster(MONSTER& monster, uint32_t now, std::vector<uint8_t>& packet)
{
    monster.dead = true;
    monster.diedAt = now;
    orv::ByteWriter dead;
    dead.write(monster.index).pad(6).write(kDead).write(uint32_t{0});
    AppendField(packet, T_FC_MONSTER_CHANGE_BODYCONDITION, dead.release());
    // It leaves a box of ammunition where it was shot down, for anyone to pick up.
    const uint32_t key = m_nNextDropKey++;
    m_Drops.push_back(key);
    orv::ByteWriter shown;
    shown.write(key).write(kAmmunitionBox).write(uint32_t{0}).write(kAmmunitionPerBox);
    WritePoint(shown, monster.pos);
    shown.write(uint8_t{0}).pad(1);
    AppendField(packet, T_FC_ITEM_SHOW_ITEM, shown.release());
}

void CFieldWorld::OnGetItem(orv::ByteReader& reader, std::vector<SAMPLE_ITEM>& inventory, std::vector<uint8_t>& packet)
{
    reader.skip(4);
    const auto key = reader.read<uint32_t>();
    if (!reader.ok()) return;
    const auto drop = std::find(m_Drops.begin(), m_Drops.end(), key);
    if (drop == m_Drops.end())
    {
        AppendField(packet, T_FC_ITEM_GET_ITEM_FAIL);
        return;
    }
    m_Drops.erase(drop);
    const SAMPLE_ITEM box{kAmmunitionKind, ++m_nNextUniqueNumber, kAmmunitionBox, kAmmunitionPerBox,
                          NextInventoryPosition(inventory)};
    inventory.push_back(box);
    orv::ByteWriter record;
    WriteItemRecord(record, box, 0);
    orv::ByteWriter taken;
    taken.write(m_Pilot.clientIndex).pad(2).write(key).write(kAmmunitionBox).write(kAmmunitionPerBox);
    taken.write(static_cast<int32_t>(record.size())).writeBytes(record.bytes().data(), record.size());
    AppendField(packet, T_FC_ITEM_GET_ITEM_OK, taken.release());
}

void CFieldWorld::OnUseItem(orv::ByteReader& reader, std::vector<SAMPLE_ITEM>& inventory, std::vector<uint8_t>& packet)
{
    reader.skip(8);
    const auto uniqueNumber = reader.read<uint64_t>();
    const SAMPLE_ITEM* box = reader.ok() ? FindSampleItem(inventory, uniqueNumber) : nullptr;
    if (!box || box->kind != kAmmunitionKind || box->position < 100) return;
    const int32_t rounds = std::min(box->count, kGunMagazine - m_Pilot.bullets);
    if (rounds <= 0) return;
    m_Pilot.bullets += rounds;
    constexpr uint8_t kFromAmmunitionBox = 2;
    orv::ByteWriter reloaded;
    reloaded.write(static_cast<uint16_t>(m_Pilot.bullets)).pad(2).write(kFromAmmunitionBox).pad(1);
    AppendField(packet, T_FC_BATTLE_PRI_BULLET_RELOADED, reloaded.release());
    TakeSampleItem(inventory, uniqueNumber, rounds, T_FC_STORE_UPDATE_ITEM_COUNT, T_FC_STORE_DELETE_ITEM,
                   STORE_REASON_NONE, packet);
}

void CFieldWorld::OnDeadGameStart(orv::ByteReader& reader, std::vector<uint8_t>& packet)
{
    reader.skip(8);
    const auto toCity = reader.read<uint32_t>();
    if (!reader.ok() || !m_bPilotDown) return;
    m_bPilotDown = false;
    m_bRevived = true;
    m_fHp = m_Pilot.hp;
    m_fDp = m_Pilot.dp;
    orv::ByteWriter gauges;
    gauges.write(m_Pilot.clientIndex).pad(2).write(m_fHp).write(m_fDp).write(static_cast<int16_t>(m_Pilot.sp)).pad(2);
    gauges.write(m_Pilot.ep);
    AppendField(packet, T_FC_CHARACTER_CHANGE_CURRENTHPDPSPEP, gauges.release());
    // Back where the pilot first came in. The return to the city (toCity 1) has no city map to go
    // to in the sample yet: that pilot comes back at the start too.
    (void)toCity;
    m_PilotPos = m_Start;
    orv::ByteWriter warp;
    WritePoint(warp, m_Start);
    warp.write(uint8_t{0}).pad(1);
    AppendField(packet, T_FC_EVENT_WARP_SAME_MAP, warp.release());
}

void CFieldWorld::Calm()
{
    for (MONSTER& monster : m_Monsters) monster.angry = false;
}

bool CFieldWorld::TakeRevival()
{
    return std::exchange(m_bRevived, false);
}

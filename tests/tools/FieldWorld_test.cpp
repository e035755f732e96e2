// The test server's field keeps living as a field server's does: its units move on a schedule well
// inside the client's drop time, a monster that sees the pilot flies out ahead of it, shots are
// answered with the gun's count and the hits, a monster dies with a drop the pilot can pick up, a
// monster that was shot shoots back until the pilot goes down, and the pilot comes back.
#include "net/MessageLengths.h"
#include "support/Bytes.h"
#include "net/MessageTypes.h"
#include "testserver/BazaarAnswers.h"
#include "testserver/FieldWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <span>
#include <vector>

namespace
{
using WorldBytes = std::vector<uint8_t>;

struct WORLD_MESSAGE
{
    uint16_t type;
    WorldBytes body;

    template <class T>
    T At(size_t offset) const
    {
        return BytesValueAt<T>(body, offset);
    }
    FIELD_POINT PointAt(size_t offset) const
    {
        return {float(At<int16_t>(offset)), float(At<int16_t>(offset + 2)), float(At<int16_t>(offset + 4))};
    }
};

// The messages of one reply packet, split by the client's own length table.
std::vector<WORLD_MESSAGE> Split(const WorldBytes& packet)
{
    std::vector<WORLD_MESSAGE> messages;
    for (size_t at = 0; at + 2 <= packet.size();)
    {
        const uint16_t type = static_cast<uint16_t>(packet[at] | (packet[at + 1] << 8));
        const MESSAGE_LENGTH* entry = FindMessageLength(FieldMessageLengths(), type);
        size_t length = 0;
        if (!entry || !MeasureMessage(*entry, std::span(packet).subspan(at), length)) break;
        messages.push_back({type, WorldBytes(packet.begin() + long(at) + 2, packet.begin() + long(at + length))});
        at += length;
    }
    return messages;
}

std::vector<WORLD_MESSAGE> OfType(const std::vector<WORLD_MESSAGE>& messages, uint16_t type)
{
    std::vector<WORLD_MESSAGE> found;
    for (const WORLD_MESSAGE& message : messages)
        if (message.type == type) found.push_back(message);
    return found;
}

float Distance(FIELD_POINT a, FIELD_POINT b)
{
    return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
}

constexpr uint16_t kOwn = 0x0102;
constexpr FIELD_POINT kStart{6240, 250, 6240};
// Where the hunter waits: ahead of the start and to its right, the start's heading being +z.
constexpr FIELD_POINT kHunterPost{kStart.x + CFieldWorld::kHunterPostRight, kStart.y,
                                  kStart.z + CFieldWorld::kHunterPostAhead};

template <class T>
void PutWorldValue(WorldBytes& bytes, T value)
{
    const auto* raw = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), raw, raw + sizeof(T));
}

class FieldWorldTest : public testing::Test
{
protected:
    void SetUp() override
    {
        world.Reset({kOwn, 1001, 300.0f, 200.0f, 50.0f, 400.0f, 7001000, 500});
        WorldBytes packet;
        ASSERT_TRUE(world.Place(2001, kStart, now, packet));
        placed = Split(packet);
        EXPECT_FALSE(world.Place(2001, kStart, now, packet)) << "placed once a game start";
        // A pilot that stepped out on foot before its first report: no field comes to life after.
        CFieldWorld onFoot;
        onFoot.Reset({kOwn, 1001, 300.0f, 200.0f, 50.0f, 400.0f, 7001000, 500});
        onFoot.Stop();
        WorldBytes none;
        EXPECT_FALSE(onFoot.Place(2001, kStart, now, none));
        EXPECT_TRUE(none.empty());
    }
    // The pilot reports itself at `at` flying along +z.
    void PilotAt(FIELD_POINT at)
    {
        WorldBytes body;
        PutWorldValue(body, kOwn);
        PutWorldValue(body, uint32_t{0});
        for (float axis : {at.x, at.y, at.z}) PutWorldValue(body, static_cast<int16_t>(axis));
        for (int16_t axis : {0, 0, 1000, 0, 1000, 0}) PutWorldValue(body, axis);
        orv::ByteReader reader(body);
        world.OnMove(reader);
    }
    // The world's messages over `ms` milliseconds of its clock, ticked as the server ticks it.
    std::vector<WORLD_MESSAGE> Run(uint32_t ms)
    {
        WorldBytes packet;
        for (uint32_t end = now + ms; now < end;)
        {
            now += 5;
            world.Tick(now, packet);
        }
        return Split(packet);
    }
    std::vector<WORLD_MESSAGE> Attack(uint16_t target, uint8_t slot = 1)
    {
        WorldBytes body;
        for (int16_t axis : {100, 200, 300}) PutWorldValue(body, axis);
        PutWorldValue(body, target);
        PutWorldValue(body, uint32_t{0});
        for (int16_t axis : {0, 0, 0}) PutWorldValue(body, axis);
        PutWorldValue(body, slot);
        PutWorldValue(body, uint8_t{0});
        PutWorldValue(body, uint32_t{0});
        WorldBytes packet;
        orv::ByteReader reader(body);
        world.OnAttack(reader, now, packet);
        return Split(packet);
    }
    std::vector<WORLD_MESSAGE> Answer(void (CFieldWorld::*handler)(orv::ByteReader&, std::vector<uint8_t>&),
                                      const WorldBytes& body)
    {
        WorldBytes packet;
        orv::ByteReader reader(body);
        (world.*handler)(reader, packet);
        return Split(packet);
    }

    CFieldWorld world;
    uint32_t now = 100000;
    std::vector<WORLD_MESSAGE> placed;
};
} // namespace

TEST_F(FieldWorldTest, UnitsMoveOnTheirPathsWellInsideTheClientsDropTime)
{
    const std::vector<WORLD_MESSAGE> monsters = OfType(placed, T_FC_CHARACTER_GET_MONSTER_INFO_OK);
    ASSERT_EQ(monsters.size(), 3u);
    for (size_t i = 0; i < monsters.size(); ++i)
    {
        const bool hunter = i == 2;
        EXPECT_EQ(monsters[i].At<uint32_t>(8), hunter ? CFieldWorld::kHunterNumber : CFieldWorld::kMonsterNumber) << i;
        EXPECT_EQ(monsters[i].At<int32_t>(4), hunter ? CFieldWorld::kHunterHp : CFieldWorld::kMonsterHp) << i;
    }
    ASSERT_EQ(OfType(placed, T_FC_CHARACTER_GET_OTHER_INFO_OK).size(), 1u);
    // The pilot out of their sight, not yet gone: the monsters keep to their paths around the start.
    PilotAt({kStart.x + 3000, kStart.y, kStart.z});
    std::map<uint16_t, std::vector<FIELD_POINT>> paths;
    for (int second = 0; second < 20; ++second)
    {
        const std::vector<WORLD_MESSAGE> moves = Run(1000);
        // Each unit moves twice a second, far inside the five seconds after which the client
        // drops a silent monster.
        for (const WORLD_MESSAGE& move : OfType(moves, T_FC_MONSTER_MOVE_OK))
            paths[move.At<uint16_t>(0)].push_back(move.PointAt(4));
        EXPECT_EQ(OfType(moves, T_FC_MONSTER_MOVE_OK).size(), 6u) << second;
        ASSERT_EQ(OfType(moves, T_FC_MOVE_OK).size(), 2u) << second;
        EXPECT_EQ(OfType(moves, T_FC_MOVE_OK)[0].At<uint16_t>(0), CBazaarAnswers::kWingmanIndex);
    }
    ASSERT_EQ(paths.size(), 3u);
    for (const auto& [index, points] : paths)
    {
        // The scouts fly round the start, the hunter round its post (the start's heading is +z).
        const FIELD_POINT centre = index == CFieldWorld::kFirstMonster + 2 ? kHunterPost : kStart;
        const float radius = Distance({points[0].x, kStart.y, points[0].z}, centre);
        EXPECT_GT(Distance(points.front(), points.back()), 200.0f) << index << " moves along its path";
        for (const FIELD_POINT& point : points)
            EXPECT_NEAR(Distance({point.x, kStart.y, point.z}, centre), radius, 3.0f) << index << " stays on its path";
    }
}

TEST_F(FieldWorldTest, AMonsterThatSeesThePilotFliesAheadOfIt)
{
    const FIELD_POINT pilot{kStart.x, kStart.y, kStart.z + 300};
    PilotAt(pilot);
    FIELD_POINT first{}, heading{};
    uint16_t target = 0;
    for (const WORLD_MESSAGE& move : OfType(Run(6000), T_FC_MONSTER_MOVE_OK))
        if (move.At<uint16_t>(0) == CFieldWorld::kFirstMonster)
        {
            first = move.PointAt(4);
            heading = move.PointAt(10);
            target = move.At<uint16_t>(2);
        }
    // Where the pilot's gun aims: ahead along its forward (+z), just above its craft, flying on
    // the same way.
    EXPECT_NEAR(Distance(first, {pilot.x, pilot.y + 22, pilot.z + CFieldWorld::kStationAhead}), 0.0f, 2.0f);
    EXPECT_EQ(Distance(heading, {0, 0, 1000}), 0.0f);
    EXPECT_EQ(target, kOwn) << "the move names the unit the monster is after";

    // Shot at, then left far behind: both hold their fire; the second gives up the chase.
    Attack(CFieldWorld::kFirstMonster);
    PilotAt({kStart.x, kStart.y, kStart.z + CFieldWorld::kLeashRange + 1000});
    const std::vector<WORLD_MESSAGE> after = Run(3000);
    EXPECT_TRUE(OfType(after, T_FC_BATTLE_ATTACK_OK).empty()) << "no shots at a pilot that got away";
    for (const WORLD_MESSAGE& move : OfType(after, T_FC_MONSTER_MOVE_OK))
        if (move.At<uint16_t>(0) != CFieldWorld::kFirstMonster)
        {
            EXPECT_EQ(move.At<uint16_t>(2), 0) << "after nobody";
        }
}

// A newcomer who flies straight on at cruise, far past the monsters' paths, still has a scout
// near when a minute has passed: the escort takes its path along; the other has given up.
TEST_F(FieldWorldTest, ANewcomerFlyingStraightOnKeepsAScoutNear)
{
    constexpr float kCruise = 120.0f;
    std::map<uint16_t, FIELD_POINT> last;
    FIELD_POINT pilot = kStart;
    for (int step = 0; step < 120; ++step)
    {
        pilot.z = kStart.z + kCruise * 0.5f * float(step);
        PilotAt(pilot);
        for (const WORLD_MESSAGE& move : OfType(Run(500), T_FC_MONSTER_MOVE_OK)) last[move.At<uint16_t>(0)] = move.PointAt(4);
    }
    ASSERT_GT(pilot.z - kStart.z, CFieldWorld::kLeashRange + 1000);
    EXPECT_LT(Distance(last[CFieldWorld::kFirstMonster], pilot), CFieldWorld::kNoticeRange) << "the escort";
    EXPECT_GT(Distance(last[CFieldWorld::kFirstMonster + 1], pilot), CFieldWorld::kNoticeRange) << "the other";
}

TEST_F(FieldWorldTest, ShotsAreAnsweredWithTheCountTheHitsAndADeathWithADrop)
{
    PilotAt(kStart);
    // An unaimed shot: only the count.
    std::vector<WORLD_MESSAGE> answer = Attack(0);
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_EQ(answer[0].type, T_FC_BATTLE_ATTACK_OK);
    EXPECT_EQ(answer[0].At<uint16_t>(0), kOwn);
    EXPECT_EQ(answer[0].At<uint8_t>(22), 1) << "fire slot";
    EXPECT_EQ(answer[0].At<uint32_t>(28), 7001000u) << "the pilot's gun";
    EXPECT_EQ(answer[0].At<uint16_t>(32), 499) << "rounds left";
    EXPECT_TRUE(Attack(0, 101).empty()) << "no secondary weapon is worn";

    const uint16_t monster = CFieldWorld::kFirstMonster;
    const int hits = (CFieldWorld::kMonsterHp + CFieldWorld::kGunDamage - 1) / CFieldWorld::kGunDamage;
    for (int hit = 1; hit < hits; ++hit)
    {
        answer = Attack(monster);
        ASSERT_EQ(OfType(answer, T_FC_MONSTER_CHANGE_HP).size(), 1u) << hit;
        EXPECT_EQ(OfType(answer, T_FC_MONSTER_CHANGE_HP)[0].At<int32_t>(4), CFieldWorld::kMonsterHp - hit * CFieldWorld::kGunDamage);
        ASSERT_EQ(OfType(answer, T_FC_BATTLE_SHOW_DAMAGE).size(), 1u);
        EXPECT_EQ(OfType(answer, T_FC_BATTLE_SHOW_DAMAGE)[0].At<uint16_t>(2), CFieldWorld::kGunDamage);
        EXPECT_TRUE(OfType(answer, T_FC_MONSTER_CHANGE_BODYCONDITION).empty()) << hit;
    }
    answer = Attack(monster);
    EXPECT_EQ(answer[0].At<uint16_t>(32), 499 - hits) << "rounds left";
    EXPECT_EQ(OfType(answer, T_FC_MONSTER_CHANGE_HP)[0].At<int32_t>(4), 0);
    const std::vector<WORLD_MESSAGE> death = OfType(answer, T_FC_MONSTER_CHANGE_BODYCONDITION);
    ASSERT_EQ(death.size(), 1u);
    EXPECT_EQ(death[0].At<uint16_t>(0), monster);
    EXPECT_EQ(death[0].At<uint32_t>(8), 0x8u) << "dead";
    const std::vector<WORLD_MESSAGE> drop = OfType(answer, T_FC_ITEM_SHOW_ITEM);
    ASSERT_EQ(drop.size(), 1u);
    EXPECT_EQ(drop[0].At<uint32_t>(4), CFieldWorld::kAmmunitionBox);
    EXPECT_EQ(drop[0].At<uint32_t>(8), 0u) << "anyone's to take";
    EXPECT_EQ(drop[0].At<int32_t>(12), CFieldWorld::kAmmunitionPerBox);
    EXPECT_EQ(drop[0].At<uint8_t>(22), 0) << "not a mine";
    EXPECT_EQ(OfType(Attack(monster), T_FC_MONSTER_CHANGE_HP).size(), 0u) << "a dead monster takes no more hits";

    // The drop is the pilot's when it flies near enough to ask, once.
    std::vector<SAMPLE_ITEM> inventory{{18, 1, 7000022, 5000, 100}};
    WorldBytes take;
    PutWorldValue(take, kOwn);
    PutWorldValue(take, uint16_t{0});
    PutWorldValue(take, drop[0].At<uint32_t>(0));
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        WorldBytes packet;
        orv::ByteReader reader(take);
        world.OnGetItem(reader, inventory, packet);
        const std::vector<WORLD_MESSAGE> taken = Split(packet);
        ASSERT_EQ(taken.size(), 1u);
        if (attempt == 1)
        {
            EXPECT_EQ(taken[0].type, T_FC_ITEM_GET_ITEM_FAIL);
            break;
        }
        EXPECT_EQ(taken[0].type, T_FC_ITEM_GET_ITEM_OK);
        EXPECT_EQ(taken[0].At<uint16_t>(0), kOwn);
        EXPECT_EQ(taken[0].At<uint32_t>(4), drop[0].At<uint32_t>(0));
        EXPECT_EQ(taken[0].At<int32_t>(16), 96) << "one item record";
        EXPECT_EQ(taken[0].At<uint32_t>(20 + 16), CFieldWorld::kAmmunitionBox) << "the record's item number";
        ASSERT_EQ(inventory.size(), 2u);
        EXPECT_EQ(inventory[1].itemNumber, CFieldWorld::kAmmunitionBox);
        EXPECT_EQ(inventory[1].position, 100) << "the first place the client's inventory shows, the money not shown";
    }

    // It comes back on its path a while later, as a new monster.
    const std::vector<WORLD_MESSAGE> later = OfType(Run(CFieldWorld::kRespawnMs + 1000), T_FC_MONSTER_CREATED);
    ASSERT_EQ(later.size(), 1u);
    EXPECT_GT(later[0].At<uint16_t>(0), CFieldWorld::kFirstMonster + 1);
    EXPECT_EQ(later[0].At<int32_t>(4), CFieldWorld::kMonsterHp);
}

TEST_F(FieldWorldTest, AMonsterShotAtShootsBackUntilThePilotGoesDownAndThePilotComesBack)
{
    PilotAt(kStart);
    Attack(CFieldWorld::kFirstMonster);
    float dp = 200.0f, hp = 300.0f;
    int attacks = 0;
    bool down = false;
    for (int second = 0; second < 120 && !down; ++second)
        for (const WORLD_MESSAGE& message : Run(1000))
            switch (message.type)
            {
            case T_FC_BATTLE_ATTACK_OK:
                ++attacks;
                EXPECT_EQ(message.At<uint16_t>(0), CFieldWorld::kFirstMonster);
                EXPECT_EQ(message.At<uint16_t>(10), kOwn) << "at the pilot";
                EXPECT_EQ(message.At<uint32_t>(28), CFieldWorld::kMonsterWeapon);
                break;
            case T_FC_CHARACTER_CHANGE_CURRENTDP:
                EXPECT_LE(message.At<float>(4), dp) << "the shield takes the hits first";
                dp = message.At<float>(4);
                break;
            case T_FC_CHARACTER_CHANGE_CURRENTHP:
                EXPECT_TRUE(message.At<float>(4) == hp || dp == 0.0f) << "the energy only once the shield is gone";
                hp = message.At<float>(4);
                break;
            case T_FC_CHARACTER_DEAD_NOTIFY:
                EXPECT_EQ(message.At<uint16_t>(0), kOwn);
                down = true;
                break;
            default:
                break;
            }
    ASSERT_TRUE(down);
    EXPECT_EQ(attacks, (200 + 300 + CFieldWorld::kMonsterDamage - 1) / CFieldWorld::kMonsterDamage);
    EXPECT_EQ(hp, 0.0f);
    EXPECT_TRUE(OfType(Run(5000), T_FC_BATTLE_ATTACK_OK).empty()) << "nobody shoots a downed pilot";
    EXPECT_TRUE(Attack(CFieldWorld::kFirstMonster).empty()) << "a downed pilot does not fire";

    // The revive question answered: full gauges, back at the start, and its wreck cleared once.
    WorldBytes ask;
    PutWorldValue(ask, kOwn);
    PutWorldValue(ask, uint16_t{0});
    PutWorldValue(ask, uint32_t{1001});
    PutWorldValue(ask, uint32_t{0});
    EXPECT_FALSE(world.TakeRevival());
    std::vector<WORLD_MESSAGE> back = Answer(&CFieldWorld::OnDeadGameStart, ask);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].type, T_FC_CHARACTER_CHANGE_CURRENTHPDPSPEP);
    EXPECT_EQ(back[0].At<float>(4), 300.0f);
    EXPECT_EQ(back[0].At<float>(8), 200.0f);
    EXPECT_EQ(back[0].At<int16_t>(12), 50);
    EXPECT_EQ(back[0].At<float>(16), 400.0f);
    EXPECT_EQ(back[1].type, T_FC_EVENT_WARP_SAME_MAP);
    EXPECT_EQ(Distance(back[1].PointAt(0), kStart), 0.0f);
    EXPECT_EQ(back[1].At<uint8_t>(6), 0) << "in the craft";
    EXPECT_TRUE(world.TakeRevival());
    EXPECT_FALSE(world.TakeRevival());
    EXPECT_TRUE(Answer(&CFieldWorld::OnDeadGameStart, ask).empty()) << "a living pilot has nothing to come back from";
}

// The hunter needs no shot to start: a pilot that comes near is attacked, and running with the
// booster does not shake it off; it shoots until the pilot is down, then goes back to its post
// and leaves the revived pilot at the start alone.
TEST_F(FieldWorldTest, TheHunterAttacksAPilotNearItUntilThePilotIsDown)
{
    const uint16_t hunter = CFieldWorld::kFirstMonster + 2;
    PilotAt({kHunterPost.x, kHunterPost.y, kHunterPost.z - CFieldWorld::kHunterNoticeRange - 300});
    EXPECT_TRUE(OfType(Run(5000), T_FC_BATTLE_ATTACK_OK).empty()) << "a pilot beyond its reach is left alone";

    FIELD_POINT pilot{kHunterPost.x, kHunterPost.y, kHunterPost.z - CFieldWorld::kHunterNoticeRange + 200};
    constexpr float kBoost = 240.0f;
    int attacks = 0, hunterMoves = 0, farMoves = 0;
    bool down = false;
    for (int step = 0; step < 240 && !down; ++step)
    {
        pilot.z -= kBoost * 0.5f; // flying away on the booster
        PilotAt(pilot);
        for (const WORLD_MESSAGE& message : Run(500))
            if (message.type == T_FC_BATTLE_ATTACK_OK && message.At<uint16_t>(0) == hunter)
            {
                ++attacks;
                EXPECT_EQ(message.At<uint16_t>(10), kOwn) << "at the pilot";
            }
            else if (message.type == T_FC_MONSTER_MOVE_OK && message.At<uint16_t>(0) == hunter && attacks > 0)
            {
                ++hunterMoves;
                farMoves += Distance(message.PointAt(4), pilot) > CFieldWorld::kHunterNoticeRange;
            }
            else if (message.type == T_FC_CHARACTER_DEAD_NOTIFY)
                down = true;
    }
    ASSERT_TRUE(down) << "the hunter kept on until the pilot was down";
    EXPECT_EQ(attacks, (200 + 300 + CFieldWorld::kHunterDamage - 1) / CFieldWorld::kHunterDamage);
    EXPECT_GT(hunterMoves, 0);
    EXPECT_EQ(farMoves, 0) << "the pilot's booster does not take it out of the hunter's reach";

    WorldBytes ask;
    PutWorldValue(ask, kOwn);
    PutWorldValue(ask, uint16_t{0});
    PutWorldValue(ask, uint32_t{1001});
    PutWorldValue(ask, uint32_t{0});
    ASSERT_FALSE(Answer(&CFieldWorld::OnDeadGameStart, ask).empty());
    PilotAt(kStart);
    FIELD_POINT last{};
    const std::vector<WORLD_MESSAGE> after = Run(30000);
    for (const WORLD_MESSAGE& move : OfType(after, T_FC_MONSTER_MOVE_OK))
        if (move.At<uint16_t>(0) == hunter) last = move.PointAt(4);
    EXPECT_TRUE(OfType(after, T_FC_CHARACTER_DEAD_NOTIFY).empty());
    EXPECT_LT(Distance({last.x, kHunterPost.y, last.z}, kHunterPost), 200.0f) << "back at its post";
}

// A picked-up box of ammunition used refills the gun as far as its magazine takes, and keeps the
// rest of its rounds; a full gun and an item of another kind take nothing.
TEST_F(FieldWorldTest, AnAmmunitionBoxUsedRefillsTheGunUpToItsMagazine)
{
    PilotAt(kStart);
    for (int shot = 0; shot < 30; ++shot) Attack(0);
    std::vector<SAMPLE_ITEM> inventory{{18, 1, 7000022, 5000, 100},
                                       {23, 2, CFieldWorld::kAmmunitionBox, CFieldWorld::kAmmunitionPerBox, 101}};
    const auto use = [&](uint64_t unique)
    {
        WorldBytes body(272, 0);
        std::memcpy(body.data(), &kOwn, 2);
        std::memcpy(body.data() + 8, &unique, 8);
        WorldBytes packet;
        orv::ByteReader reader(body);
        world.OnUseItem(reader, inventory, packet);
        return Split(packet);
    };
    const struct
    {
        const char* name;
        uint64_t unique;
        int32_t rounds;  // the gun's count told, 0 when nothing is told
        int32_t boxLeft; // the box's count told, 0 when it is gone
    } cases[] = {
        {"thirty rounds fired: thirty taken from the box", 2, CFieldWorld::kGunMagazine, 70},
        {"a full gun", 2, 0, 70},
        {"the money", 1, 0, 70},
    };
    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.name);
        const std::vector<WORLD_MESSAGE> answer = use(each.unique);
        const std::vector<WORLD_MESSAGE> reloaded = OfType(answer, T_FC_BATTLE_PRI_BULLET_RELOADED);
        if (each.rounds == 0)
        {
            EXPECT_TRUE(answer.empty());
            continue;
        }
        ASSERT_EQ(reloaded.size(), 1u);
        EXPECT_EQ(reloaded[0].At<uint16_t>(0), each.rounds);
        EXPECT_EQ(reloaded[0].At<uint8_t>(4), 2) << "reloaded from an ammunition box";
        const std::vector<WORLD_MESSAGE> counted = OfType(answer, T_FC_STORE_UPDATE_ITEM_COUNT);
        ASSERT_EQ(counted.size(), 1u);
        EXPECT_EQ(counted[0].At<uint64_t>(0), 2u);
        EXPECT_EQ(counted[0].At<int32_t>(8), each.boxLeft);
    }
    EXPECT_EQ(Attack(0)[0].At<uint16_t>(32), CFieldWorld::kGunMagazine - 1) << "the server counts from the full gun";

    // A box whose rounds all go into the gun is used up.
    for (int shot = 0; shot < 99; ++shot) Attack(0);
    const std::vector<WORLD_MESSAGE> emptied = use(2);
    ASSERT_EQ(OfType(emptied, T_FC_BATTLE_PRI_BULLET_RELOADED).size(), 1u);
    EXPECT_EQ(OfType(emptied, T_FC_BATTLE_PRI_BULLET_RELOADED)[0].At<uint16_t>(0), CFieldWorld::kGunMagazine - 100 + 70);
    EXPECT_EQ(OfType(emptied, T_FC_STORE_DELETE_ITEM).size(), 1u);
    EXPECT_EQ(inventory.size(), 1u);
}

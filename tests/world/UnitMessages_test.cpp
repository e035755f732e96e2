// What the units send: timer timeouts with the server's record returned, mine attack, hit and
// delete reports, item pick-up, the parameter-factor request and the end of a monster's path.
#include "WorldFixture.h"

#include "data/Item.h"
#include "data/ItemKind.h"
#include "data/ItemStore.h"
#include "net/MessageTypes.h"
#include "platform/ByteReader.h"
#include "ui/MessageList.h"
#include "world/DropItem.h"
#include "world/Mine.h"
#include "world/MonsterUnit.h"
#include "world/OtherGear.h"
#include "world/Scene.h"
#include "world/UnitTimerList.h"
#include "support/OtherCraftEntry.h"

#include <cstring>
#include <vector>

namespace
{
// Every byte, padding included, starts as 0x5A, so a later memcmp with the sent event catches any
// byte altered on the way back.
TIMER_EVENT TimerEvent(int32_t id, int64_t intervalMs, int32_t repeating, int32_t repeats)
{
    TIMER_EVENT event{};
    std::memset(&event, 0x5A, sizeof(event)); // the server's own bytes come back unchanged
    event.TimerId = id;
    event.IntervalMs = intervalMs;
    event.bRepeating = repeating;
    event.RepeatsLeft = repeats;
    return event;
}

// A body of the wrong size fails the expectation but does not end the test; the caller then gets a
// zeroed event.
TIMER_EVENT EventOf(const std::vector<uint8_t>& body)
{
    TIMER_EVENT event{};
    EXPECT_EQ(body.size(), sizeof(event));
    if (body.size() == sizeof(event)) std::memcpy(&event, body.data(), sizeof(event));
    return event;
}

class UnitMessages : public WorldAgainstServer
{
};

TEST_F(UnitMessages, ARepeatingTimerReportsEachRepeatWithTheCountLeftThenGoes)
{
    CUnitTimerList timers;
    const TIMER_EVENT sent = TimerEvent(3, 1000, 1, 3);
    timers.StartTimer(sent);
    timers.StartTimer(TimerEvent(4, 500, 0, 0));
    // 0.9 s passes the one-shot's 500 ms but not the repeating timer's 1000 ms. The next four
    // ticks end at 1.9, 2.9, 3.9 and 4.9 s: the first three report with 2, 1 and 0 repeats left,
    // and the last finds the timer gone.
    timers.Tick(0.9f);
    for (int i = 0; i < 4; ++i) timers.Tick(1.0f);
    const auto bodies = Bodies(T_FC_TIMER_TIMEOUT, 4);
    ASSERT_EQ(bodies.size(), 4u);
    EXPECT_EQ(EventOf(bodies[0]).TimerId, 4) << "the one-shot timer first, after half a second";
    std::vector<int32_t> left;
    for (size_t i = 1; i < bodies.size(); ++i)
    {
        TIMER_EVENT event = EventOf(bodies[i]);
        left.push_back(event.RepeatsLeft);
        event.RepeatsLeft = sent.RepeatsLeft;
        EXPECT_EQ(std::memcmp(&event, &sent, sizeof(event)), 0) << "only the count changes";
    }
    EXPECT_EQ(left, (std::vector<int32_t>{2, 1, 0}));
    EXPECT_TRUE(timers.m_Entries.empty());
}

TEST_F(UnitMessages, APausedTimerCatchesUpOneIntervalPerFrameAfterItContinues)
{
    CUnitTimerList timers;
    timers.StartTimer(TimerEvent(5, 1000, 1, 10));
    timers.PauseTimer(5);
    // Time still counts while the timer is paused, so 3.5 s leaves three intervals overdue. Each
    // later frame of 0.01 s reports one; the fourth ends at 3.54 s, short of the next at 4 s, and
    // adds none.
    timers.Tick(3.5f);
    timers.ContinueTimer(5);
    timers.Tick(0.01f);
    timers.Tick(0.01f);
    timers.Tick(0.01f);
    timers.Tick(0.01f);
    EXPECT_EQ(Bodies(T_FC_TIMER_TIMEOUT, 3).size(), 3u) << "due at 1, 2 and 3 s: one per frame";
    EXPECT_EQ(timers.m_Entries.size(), 1u);

    timers.StopTimer(5);
    timers.StopTimer(99);
    EXPECT_TRUE(timers.m_Entries.empty());
    timers.UpdateTimer(TimerEvent(6, 100, 0, 0));
    EXPECT_TRUE(timers.m_Entries.empty()) << "updating an unknown timer starts nothing";
}

TEST_F(UnitMessages, TheOwnMineReportsItsAttackItsHitAndItsRemoval)
{
    ITEM_INFO mineItem = MakeItemInfo(7000200, 11, "mine");
    mineItem.Radius = 20;
    mineItem.MineValue = 100;
    PutItem(mineItem);
    MSG_FC_CHARACTER_GET_MONSTER_INFO_OK record{};
    record.ClientIndex = 10070;
    // At x = 50 the monster lies between the item's Radius of 20 and its MineValue of 100. The
    // short first run is expected to bring the attack report.
    record.Position[0] = 50;
    record.Heading[0] = 1000;
    record.BodyCondition[0] = 0x2;
    CMonsterUnit* monster = MonsterEnter(reinterpret_cast<const uint8_t*>(&record), sizeof(record));
    ASSERT_NE(monster, nullptr);

    // The drop record as bytes: owner at 0, mine id at 4, item number at 8, the rest zero. The
    // item number has to match the item put in above.
    std::vector<uint8_t> drop(18);
    const uint16_t owner = kOwnIndex;
    const int32_t id = 600, item = 7000200;
    std::memcpy(drop.data(), &owner, 2);
    std::memcpy(drop.data() + 4, &id, 4);
    std::memcpy(drop.data() + 8, &item, 4);
    CMine mine(drop.data(), drop.size(), false);
    Run(mine, 0.05f);
    auto attacks = Bodies(T_FC_BATTLE_MINE_ATTACK, 1);
    ASSERT_EQ(attacks.size(), 1u);
    // The body is 16 bytes: mine id (4), the monster's x (2), 4 bytes passed over, the monster's
    // index (2) and an int32 of 0.
    orv::ByteReader attack(attacks[0]);
    EXPECT_EQ(attack.read<int32_t>(), 600);
    EXPECT_EQ(attack.read<int16_t>(), 50);
    attack.skip(4);
    EXPECT_EQ(attack.read<uint16_t>(), 10070);
    EXPECT_EQ(attack.read<int32_t>(), 0);
    EXPECT_EQ(attack.remaining(), 0u);

    // Target and state are set by hand, so the hit does not depend on how the first run left the
    // mine.
    mine.SetTarget(monster);
    mine.m_nState = MINE_CHASING;
    Run(mine, 1.0f);
    const auto finds = Bodies(T_FC_BATTLE_MINE_ATTACK_FIND, 1);
    ASSERT_EQ(finds.size(), 1u);
    EXPECT_EQ(finds[0].size(), 16u);
    // The hit leaves the mine without its id, so the delete report below needs a second mine,
    // built from the same bytes.
    EXPECT_EQ(mine.m_nMineId, -1);

    CMine old(drop.data(), drop.size(), false);
    monster->m_nUnitState = UNIT_STATE_REMOVE; // nothing to attack
    Run(old, 31.0f, 0.5f);
    const auto deletes = Bodies(T_FC_ITEM_DELETE_DROP_ITEM, 1);
    ASSERT_EQ(deletes.size(), 1u);
    EXPECT_EQ(deletes[0].size(), 12u);
    int32_t deleted = 0;
    std::memcpy(&deleted, deletes[0].data(), 4);
    EXPECT_EQ(deleted, 600);
}

TEST_F(UnitMessages, PickUpParameterFactorAndPathEndRequests)
{
    std::vector<uint8_t> show(24);
    const int32_t key = 321;
    std::memcpy(show.data(), &key, 4);
    CDropItem item(show.data(), show.size());
    g_pMyGear->SetPosition(D3DXVECTOR3(10, 0, 0));
    Run(item, 0.05f);
    const auto pickUps = Bodies(T_FC_ITEM_GET_ITEM, 1);
    ASSERT_EQ(pickUps.size(), 1u);
    // Low byte first: 0x0102, two zero bytes, then the key, 321 = 0x0141, as 0x41 0x01.
    EXPECT_EQ(pickUps[0], (std::vector<uint8_t>{0x02, 0x01, 0, 0, 0x41, 0x01, 0, 0}));

    OTHER_GEAR_RECORD r{};
    r.ClientIndex = 0x0203;
    r.Forward[2] = 1000;
    r.Up[1] = 1000;
    // The buffer has the full record size, but just the first OTHER_INFO_KEPT_SIZE bytes come from
    // r; the rest stay zero. Entering the craft is enough to send the factor request, so nothing
    // is run here.
    std::vector<uint8_t> bytes(OTHER_INFO_RECORD_SIZE);
    std::memcpy(bytes.data(), &r, OTHER_INFO_KEPT_SIZE);
    ASSERT_NE(EnterOtherCraft(bytes.data(), bytes.size()), nullptr);
    const auto factors = Bodies(T_FC_CHARACTER_GET_OTHER_PARAMFACTOR, 1);
    ASSERT_EQ(factors.size(), 1u);
    EXPECT_EQ(factors[0], (std::vector<uint8_t>{0x03, 0x02, 2, 0}));

    MSG_FC_CHARACTER_GET_MONSTER_INFO_OK record{};
    record.ClientIndex = 10080;
    // 1000 stands for a forward of 1 along x; the end report uses the same scale, so 1000 is
    // expected back.
    record.Heading[0] = 1000;
    record.BodyCondition[0] = 0x2;
    CMonsterUnit* monster = MonsterEnter(reinterpret_cast<const uint8_t*>(&record), sizeof(record));
    monster->m_nMoveMode = MONSTER_MOVE_SKILL_PATH;
    monster->StartSkillPath(1234);
    monster->m_vPos = D3DXVECTOR3(100.7f, 10, -30.2f);
    Run(*monster, 1.1f, 0.1f);
    EXPECT_EQ(monster->m_nMoveMode, MONSTER_MOVE_HOLD_POSE);
    const auto ends = Bodies(T_FC_MONSTER_SKILL_END_SKILL, 1);
    ASSERT_EQ(ends.size(), 1u);
    // 14 bytes in all: index (2), 6 skipped, the forward's x (2) and 4 that are counted but not
    // read.
    orv::ByteReader end(ends[0]);
    EXPECT_EQ(end.read<uint16_t>(), 10080);
    end.skip(6);
    EXPECT_EQ(end.read<int16_t>(), 1000) << "the end forward times 1000";
    EXPECT_EQ(end.remaining(), 4u);
}

} // namespace

namespace
{
std::vector<uint8_t> ShownItem(int32_t key, int32_t itemNumber)
{
    std::vector<uint8_t> body(24);
    std::memcpy(body.data(), &key, 4);
    std::memcpy(body.data() + 4, &itemNumber, 4);
    return body;
}

// The whole text is compared, so a change to the message's wording has to be made here too, or the
// count stays 0.
size_t InventoryFullLines(const CMessageList& messages)
{
    size_t count = 0;
    for (const MESSAGE_LINE& line : messages.GetPendingLines())
        count += std::strcmp(line.szText, "道具栏空间不足") == 0;
    return count;
}
} // namespace

TEST_F(UnitMessages, AFullInventoryStillAsksForAHeldStackOnceASecondButNotForANewWeapon)
{
    constexpr int32_t kCard = 7000300, kWeapon = 7000301;
    PutItem(MakeItemInfo(kCard, ITEMKIND_CARD, "card"));
    PutItem(MakeItemInfo(kWeapon, ITEMKIND_DEFENSE, "armour"));
    ASSERT_NE(g_pItemStore, nullptr);
    // 60 items fill the 61 slots less one; one of them is a card of the same number.
    for (uint64_t i = 0; i < 60; ++i)
    {
        ITEM_INSTANCE held{};
        held.Kind = i == 0 ? ITEMKIND_CARD : ITEMKIND_DEFENSE;
        held.UniqueNumber = 1000 + i;
        // The other 59 carry 7000401, which matches neither shown item, so the card is the one
        // held stack that a shown item can join.
        held.ItemNum = i == 0 ? kCard : kWeapon + 100;
        held.CurrentCount = 1;
        g_pItemStore->AddItemFromRecord(held, 0);
    }
    ASSERT_EQ(g_pItemStore->GetItemCount(), 60u);

    const auto card = ShownItem(31, kCard), weapon = ShownItem(32, kWeapon);
    g_pScene->AddDropItem(card.data(), card.size());
    g_pScene->AddDropItem(card.data(), card.size());
    g_pScene->AddDropItem(weapon.data(), weapon.size());
    EXPECT_EQ(CountChildren(g_pScene->m_pDropItems), 2) << "one item per key";

    // A full second on the field timers opens the pick-up; both calls below share it, so together
    // they may send one request.
    g_pScene->UpdateFieldTimers(1.0f);
    g_pScene->PickUpNearbyItems();
    g_pScene->PickUpNearbyItems(); // within the same second: nothing more
    const auto asked = Bodies(T_FC_ITEM_GET_ITEM, 1);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], (std::vector<uint8_t>{0x02, 0x01, 0, 0, 31, 0, 0, 0})) << "the held card's stack only";
    EXPECT_EQ(InventoryFullLines(*app->GetMessageList()), 0u);

    // With the card's item gone the armour is the one item left, and another second lets the
    // pick-up try it. No held item has its number, so the full message appears instead of a
    // request.
    g_pScene->m_pDropItems->RemoveChild(g_pScene->FindDropItem(31));
    g_pScene->UpdateFieldTimers(1.0f);
    g_pScene->PickUpNearbyItems();
    EXPECT_EQ(InventoryFullLines(*app->GetMessageList()), 1u) << "the armour finds no room";
    // The card's earlier request is still in the list, so a size of 1 means the armour added none.
    EXPECT_EQ(Bodies(T_FC_ITEM_GET_ITEM, 0).size(), 1u);
}

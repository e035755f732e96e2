/*
 * Plays server message bodies into the own craft's unit handlers and checks what they leave in the
 * scene's unit maps, the targeting state and the pending request lists. The helpers build each
 * body byte by byte at fixed offsets, and the tests pass it on as a pointer and a size, sometimes
 * with a size that is too small on purpose. Steps inside a test build on one another: a unit
 * entered first is the one that later messages refresh, replace, label or move, so their order
 * matters.
 */
#include "OwnCraftFixture.h"

#include "app/PlayerRequests.h"
#include "handlers/ArenaManager.h"
#include "handlers/ArenaSwitchHandlers.h"
#include "handlers/ServerHandlers.h"
#include "ui/TextLabel.h"
#include "world/MonsterUnit.h"
#include "world/OtherGear.h"
#include "world/MyGearTargeting.h"
#include "world/MyGearUnits.h"

#include <cmath>
#include <cstring>

namespace
{
using OwnCraftUnits = OwnCraftTest;

// Low byte first: 0x0205 is stored as 05 02. Nothing checks the range, so the body must already
// hold at + 2 bytes.
void Put16(std::vector<uint8_t>& body, size_t at, uint16_t value)
{
    body[at] = uint8_t(value), body[at + 1] = uint8_t(value >> 8);
}
// Same byte order over four bytes: 7001 is 0x1B59 and becomes 59 1B 00 00.
void Put32(std::vector<uint8_t>& body, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) body[at + i] = uint8_t(value >> (8 * i));
}

// T_FC_CHARACTER_GET_OTHER_INFO_OK as the server sends it, byte by byte.
std::vector<uint8_t> OtherInfoBody(uint16_t index, uint32_t uniqueNumber, int16_t x, uint8_t influence)
{
    // 184 is the shortest body the handler takes; the test below sends 183 and expects a refusal.
    // Fields not written here read as zero.
    std::vector<uint8_t> body(184, 0);
    Put32(body, 12, uniqueNumber);
    Put16(body, 24, uint16_t(x)), Put16(body, 26, 50), Put16(body, 28, 300);
    // The vector has length 5, so a craft that normalises it faces (0.6, 0, 0.8).
    Put16(body, 30, 3), Put16(body, 32, 0), Put16(body, 34, 4); // direction (3, 0, 4)
    Put16(body, 42, index);
    // Covers bytes 72 to 103. Byte 104 stays zero and the influence at 107 lies outside the fill,
    // so a check can tell where blanking stops.
    std::memset(&body[72], 0xAB, 32); // what an enemy may not see
    body[107] = influence;
    return body;
}

// Lets a test index the stored record with the same offsets it used in the body, which works
// because the record keeps the body's layout over the bytes compared.
const uint8_t* RecordBytes(const COtherGear& gear)
{
    return reinterpret_cast<const uint8_t*>(&gear.m_Record);
}

// The index sits at byte 0 and the hit points at byte 4. All 40 bytes are required: a size of 39
// is refused below.
std::vector<uint8_t> MonsterBody(uint16_t index, int32_t hp)
{
    std::vector<uint8_t> body(40, 0);
    Put16(body, 0, index);
    Put32(body, 4, uint32_t(hp));
    Put32(body, 8, 2000100);
    Put16(body, 14, 120), Put16(body, 16, 60), Put16(body, 18, 140);
    return body;
}
} // namespace

TEST_F(OwnCraftUnits, OtherCraftAreMadeRefreshedAndReplacedFromTheirRecords)
{
    // A reference to the live map. Its operator[] would insert an empty entry for a missing key,
    // so the count is asserted before the first lookup.
    auto& crafts = g_pScene->m_OtherGears;
    std::vector<uint8_t> friendly = OtherInfoBody(0x0205, 7001, 120, 2);
    gear->Units().OnOtherGearEnter(friendly.data(), friendly.size());
    ASSERT_EQ(crafts.count(0x0205), 1u);
    COtherGear* first = crafts[0x0205];
    EXPECT_EQ(first->m_vPos, D3DXVECTOR3(120.0f, 50.0f, 300.0f));
    EXPECT_NEAR(first->m_vForward.x, 0.6f, 1e-5f);
    EXPECT_NEAR(first->m_vForward.z, 0.8f, 1e-5f);
    EXPECT_EQ(RecordBytes(*first)[72], 0xAB) << "the same nation sees it all";

    // The same character again refreshes the same object.
    friendly = OtherInfoBody(0x0205, 7001, 160, 2);
    // Index and unique number both match the first body, so only the position differs and the
    // pointer must stay the same.
    gear->Units().OnOtherGearEnter(friendly.data(), friendly.size());
    ASSERT_EQ(crafts[0x0205], first);
    EXPECT_EQ(first->m_bRefreshed, 1);
    EXPECT_EQ(first->m_vPos.x, 160.0f);
    EXPECT_EQ(first->m_nType, UNIT_TYPE_OTHER_GEAR);
    Put16(friendly, 44, 0x100);
    gear->Units().OnOtherGearEnter(friendly.data(), friendly.size());
    EXPECT_EQ(first->m_nType, UNIT_TYPE_GAME_MASTER);

    // Another character under that index: the old craft goes, with every link to it.
    gear->Targeting().m_PrimaryTarget.Set(first);
    // Same index, but unique number 7002 instead of 7001, which is what makes it another
    // character. Influence 4 makes it an enemy, where 2 was the same nation. The pointer in first
    // is not followed after this.
    const std::vector<uint8_t> enemy = OtherInfoBody(0x0205, 7002, 200, 4);
    gear->Units().OnOtherGearEnter(enemy.data(), enemy.size());
    ASSERT_EQ(crafts.count(0x0205), 1u);
    COtherGear* second = crafts[0x0205];
    EXPECT_EQ(second->m_Record.CharacterUniqueNumber, 7002u);
    EXPECT_FALSE(gear->Targeting().m_PrimaryTarget.IsSet()) << "the target went with the old craft";
    EXPECT_EQ(g_pScene->FindUnit(0x0205), second);
    // The body carried 0xAB in these 32 bytes, so zeros prove they were wiped on arrival.
    // Influence 4 at byte 107 must survive the wipe.
    for (int i = 72; i < 104; ++i) ASSERT_EQ(RecordBytes(*second)[i], 0) << "an enemy's byte " << i;
    EXPECT_EQ(RecordBytes(*second)[104], 0);
    EXPECT_EQ(RecordBytes(*second)[107], 4);

    // Bodies the craft refuses: short, a monster's index, its own.
    const size_t before = crafts.size();
    // A body that is acceptable apart from its size, so the missing last byte alone causes the
    // refusal.
    const std::vector<uint8_t> other = OtherInfoBody(0x0300, 1, 0, 2);
    gear->Units().OnOtherGearEnter(other.data(), other.size() - 1);
    const std::vector<uint8_t> monsterIndex = OtherInfoBody(10001, 1, 0, 2);
    gear->Units().OnOtherGearEnter(monsterIndex.data(), monsterIndex.size());
    const std::vector<uint8_t> own = OtherInfoBody(kOwnIndex, 1, 0, 2);
    gear->Units().OnOtherGearEnter(own.data(), own.size());
    // The size is the full 184, so only the null pointer can be the reason to refuse.
    gear->Units().OnOtherGearEnter(nullptr, 184);
    EXPECT_EQ(crafts.size(), before);
}

TEST_F(OwnCraftUnits, ANewCraftsNameLabelDropsTheServerSuffixOnTheArena)
{
    // Each case has its own index and unique number, so each one makes a new craft and a new label
    // instead of refreshing the last one.
    const struct
    {
        int arenaState;
        uint16_t index;
        const char* shown;
    } cases[] = {{0, 0x0210, "Ace\\9"}, {ARENA_STATE_ENTERING, 0x0211, "Ace"}, {ARENA_STATE_PLAYING, 0x0212, "Ace"}};
    for (const auto& c : cases)
    {
        app->GetHandlers().ArenaSwitch().SetArenaState(c.arenaState);
        std::vector<uint8_t> body = OtherInfoBody(c.index, 7100 + c.index, 120, 2);
        // The five characters are Ace, a backslash and 9. No terminator is copied; the zero-filled
        // body supplies it.
        std::memcpy(&body[52], "Ace\\9", 5);
        gear->Units().OnOtherGearEnter(body.data(), body.size());
        const COtherGear* craft = g_pScene->m_OtherGears.at(c.index);
        const auto* label = static_cast<const CUITextLabel*>(craft->m_pLabelNode->m_pChild);
        ASSERT_NE(label, nullptr);
        EXPECT_STREQ(label->GetText(), c.shown) << "arena state " << c.arenaState;
    }
    app->GetHandlers().ArenaSwitch().SetArenaState(0);
}

TEST_F(OwnCraftUnits, MonstersAndUnknownMovesFollowTheirIndexes)
{
    auto& monsters = g_pScene->m_Monsters;
    std::vector<uint8_t> body = MonsterBody(10001, 500);
    gear->Units().OnMonsterEnter(body.data(), body.size());
    ASSERT_EQ(monsters.count(10001), 1u);
    CMonsterUnit* monster = monsters[10001];
    // The same index with half the hit points: the object must be kept and its record replaced.
    body = MonsterBody(10001, 250);
    gear->Units().OnMonsterEnter(body.data(), body.size());
    EXPECT_EQ(monsters[10001], monster);
    EXPECT_EQ(monster->m_Record.CurrentHP, 250) << "a known monster takes the new record";
    // One index on either side of the monsters' range. Using count here avoids inserting the very
    // key whose absence is checked.
    for (uint16_t index : {uint16_t(9999), uint16_t(20000)})
    {
        body = MonsterBody(index, 1);
        gear->Units().OnMonsterEnter(body.data(), body.size());
        EXPECT_EQ(monsters.count(index), 0u) << index;
    }
    body = MonsterBody(10002, 1);
    gear->Units().OnMonsterEnter(body.data(), 39);
    EXPECT_EQ(monsters.count(10002), 0u) << "short";

    // A craft moving unknown is always marked and asked about; an unknown monster only while
    // nothing else is marked.
    PLAYER_REQUEST_LISTS& requests = app->GetPendingPlayerRequests();
    // Emptied first, because the lists are later compared whole and in order.
    requests = PLAYER_REQUEST_LISTS{};
    std::vector<uint8_t> move(32, 0);
    Put16(move, 0, 0x0400);
    gear->Units().OnMoveOk(move.data(), move.size());
    EXPECT_EQ(gear->Targeting().m_bTargetLost, 1);
    EXPECT_EQ(gear->Targeting().m_nTargetLostIndex, 0x0400);
    EXPECT_EQ(gear->Targeting().m_fTargetLostTimer, 0.5f);
    // An index in the monsters' range with no monster behind it. Since 0x0400 is already marked,
    // this move changes nothing.
    Put16(move, 0, 10050);
    gear->Units().OnMoveOk(move.data(), move.size());
    EXPECT_EQ(gear->Targeting().m_nTargetLostIndex, 0x0400) << "dropped while a unit is marked";
    Put16(move, 0, 0x0401);
    gear->m_nUnitState = UNIT_STATE_LANDED;
    gear->Units().OnMoveOk(move.data(), move.size());
    EXPECT_EQ(gear->Targeting().m_nTargetLostIndex, 0x0401);
    // Repeats the move of 0x0401. It must not be queued twice in either list, while 0x0400 is
    // missing from OtherMoves because it moved before the craft had landed.
    gear->Units().OnMoveOk(move.data(), move.size());
    EXPECT_EQ(requests.OtherInfo, (std::vector<uint16_t>{0x0400, 0x0401})) << "no duplicates";
    EXPECT_EQ(requests.OtherMoves, (std::vector<uint16_t>{0x0401})) << "only while landed";
    gear->Units().OnMoveOk(move.data(), 2);
    EXPECT_EQ(requests.OtherInfo.size(), 2u) << "a short move is dropped";

    // The monster that was missing comes: the mark clears.
    gear->Targeting().m_nTargetLostIndex = 10003;
    // The mark is still set from the moves above and now names 10003, so the arrival of that same
    // index is what clears it.
    body = MonsterBody(10003, 1);
    gear->Units().OnMonsterEnter(body.data(), body.size());
    EXPECT_EQ(gear->Targeting().m_bTargetLost, 0);
    EXPECT_EQ(gear->Targeting().m_nTargetLostIndex, 0);
}

TEST_F(OwnCraftUnits, ShopSignsAreBoundedAndOnlyForSellersAndBuyers)
{
    const std::vector<uint8_t> craft = OtherInfoBody(0x0205, 7001, 120, 2);
    gear->Units().OnOtherGearEnter(craft.data(), craft.size());
    COtherGear& other = *g_pScene->m_OtherGears.at(0x0205);

    // The first two bytes are the index 0x0205, low byte first, and the third is the kind: 1 gives
    // the seller's prefix, 2 the buyer's. The name follows.
    std::vector<uint8_t> body = {0x05, 0x02, 1};
    const std::string name = "Sky Market";
    body.insert(body.end(), name.begin(), name.end());
    body.push_back(0);
    gear->Units().OnBazaarInfo(body.data(), body.size());
    EXPECT_EQ(std::string(other.m_szBazaarTitle), "[出售]Sky Market");
    ASSERT_NE(other.m_pBazaarSign, nullptr);

    // A name without an end: the sign holds what fits and reads nothing past the body.
    body.assign({0x05, 0x02, 2});
    body.insert(body.end(), 100, 'w');
    gear->Units().OnBazaarInfo(body.data(), body.size());
    const std::string title = other.m_szBazaarTitle;
    // One byte of the array is left for the terminator, so a longer name is cut and the title
    // still ends inside its buffer.
    EXPECT_EQ(title.size(), sizeof(other.m_szBazaarTitle) - 1);
    EXPECT_EQ(title.rfind("[购买]w", 0), 0u);
    // Leaves the three leading bytes and two letters. The vector keeps its storage when it
    // shrinks, so reading beyond the given size would probably pick up more of the old letters.
    body.resize(5);
    gear->Units().OnBazaarInfo(body.data(), body.size());
    EXPECT_EQ(std::string(other.m_szBazaarTitle), "[购买]ww");

    // The kind is stored even though it has no sign, and the title keeps its earlier text.
    body.assign({0x05, 0x02, 3, 'x', 0});
    gear->Units().OnBazaarInfo(body.data(), body.size());
    EXPECT_EQ(other.m_byBazaarKind, 3);
    EXPECT_EQ(std::string(other.m_szBazaarTitle), "[购买]ww") << "no sign for kind 3";
}

TEST_F(OwnCraftUnits, AnotherCraftsSkillEffectSwitchesOnlyOnceItsMoveBitsDisagreedForOverHalfASecond)
{
    const std::vector<uint8_t> craft = OtherInfoBody(0x0205, 7001, 120, 2);
    gear->Units().OnOtherGearEnter(craft.data(), craft.size());
    const COtherGear& other = *g_pScene->m_OtherGears.at(0x0205);
    // Each move message counts for 0.25 s. Two add up to exactly 0.5 and three to 0.75, so the
    // third is the first to pass the limit.
    app->SetElapsed(0.25f);
    std::vector<uint8_t> move(32, 0);
    Put16(move, 0, 0x0205);
    auto moves = [&](uint8_t bits, int count)
    {
        move[2] = bits;
        for (int i = 0; i < count; ++i) gear->Units().OnMoveOk(move.data(), move.size());
    };
    // Move bit 1 drives toggle 0 and move bit 2 drives toggle 1.
    constexpr uint8_t kFirst = 0x2, kSecond = 0x4; // bits 1 and 2 of move byte 2

    moves(kFirst, 1);
    moves(0, 1); // a one-message flip starts the wait over
    // The wait reached 0.25, fell back to zero on the flip, and is now 0.5. Without the restart it
    // would be 0.75 and the toggle would already have switched.
    moves(kFirst, 2);
    EXPECT_EQ(other.GetToggleBit(0), 0) << "0.5 s of disagreement is not yet over half a second";
    moves(kFirst, 1);
    EXPECT_EQ(other.GetToggleBit(0), 1);
    EXPECT_EQ(other.GetToggleBit(1), 0);

    // Dropping bit 1 while raising bit 2 makes both toggles disagree at once. Both stand at 0.5
    // after two messages and switch together on the third.
    moves(kSecond, 2);
    EXPECT_EQ(other.GetToggleBit(0), 1) << "each bit waits on its own timer";
    moves(kSecond, 1);
    EXPECT_EQ(other.GetToggleBit(0), 0);
    EXPECT_EQ(other.GetToggleBit(1), 1);
}

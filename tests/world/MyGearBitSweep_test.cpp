// The bit sweeps of the special map: waves of bits made from the terrain's spawn records, the
// time grade the client reports when the last wave is cleared, and only the first running quest.
#include "OwnCraftFixture.h"

#include "data/QuestManager.h"
#include "net/MessageTypes.h"
#include "world/MonsterUnit.h"
#include "world/MyGearCinema.h"
#include "world/MyGearLanding.h"
#include "world/MyGearTargeting.h"

#include <cstring>

namespace
{
constexpr uint8_t kSpecialMapKind = 0;

TERRAIN_AREA_RECORD Spawn(uint32_t monster, int16_t tileX, int16_t tileZ, uint16_t wave, int16_t height)
{
    TERRAIN_AREA_RECORD record{};
    std::memcpy(record.data() + 40, &monster, 4);
    std::memcpy(record.data() + 44, &tileX, 2);
    std::memcpy(record.data() + 46, &tileZ, 2);
    std::memcpy(record.data() + 52, &wave, 2);
    std::memcpy(record.data() + 56, &height, 2);
    return record;
}

std::vector<uint8_t> Success(uint32_t kind, uint32_t grade)
{
    orv::ByteWriter message;
    message.write(T_FC_QUEST_REQUEST_SUCCESS).write(kind).write(grade).pad(12);
    return message.release();
}
} // namespace

class OwnCraftBitSweep : public OwnCraftAgainstServer
{
protected:
    void SetUp() override
    {
        OwnCraftAgainstServer::SetUp();
        ASSERT_NE(g_pQuestManager, nullptr);
        UseTerrain(80, 30, [](float, float) { return 0.0f; });
        g_pScene->m_nMapKind = kSpecialMapKind;
        gear->Cinema().m_byBitWave = 0;
        gear->Landing().m_bLandingActive = 0;
    }
    void TearDown() override
    {
        ClearBits();
        OwnCraftAgainstServer::TearDown();
    }
    void Run(int32_t questKind, uint8_t state = 1)
    {
        CHARACTER_QUEST quest{};
        quest.QuestIndex = questKind;
        quest.QuestState = state;
        g_pQuestManager->AddCharacterQuest(quest);
    }
    uint8_t StateOf(int32_t questKind) const
    {
        const CHARACTER_QUEST* quest = g_pQuestManager->FindCharacterQuest(questKind);
        return quest ? quest->QuestState : 0;
    }
    // The player shoots every bit down.
    void ClearBits()
    {
        if (!g_pScene) return;
        gear->Targeting().m_SecondaryTarget.Clear();
        for (auto& [index, monster] : g_pScene->m_Monsters)
        {
            g_pScene->DetachUnit(monster);
            delete monster;
        }
        g_pScene->m_Monsters.clear();
    }
    // Frames of the sweep, each of the given frame time, the bits shot down after each.
    void Sweep(int frames, float frameTime)
    {
        app->SetElapsed(frameTime);
        for (int i = 0; i < frames; ++i)
        {
            gear->Cinema().UpdateBitSweep();
            ClearBits();
        }
    }
};

TEST_F(OwnCraftBitSweep, TheShortSweepSpawnsItsWavesAndGradesTheTimeFromWaveOne)
{
    g_pTerrainMap->m_AreaRecords = {Spawn(2000100, 3, 4, 0, 150), Spawn(2000100, 5, 6, 0, 160),
                                    Spawn(2000100, 7, 8, 2, 170)};
    Run(2);
    app->SetElapsed(0.05f);
    gear->Cinema().UpdateBitSweep();
    ASSERT_EQ(g_pScene->m_Monsters.size(), 2u);
    const CMonsterUnit& first = *g_pScene->m_Monsters.at(10001);
    EXPECT_GE(first.m_vPos.x, 120.0f);
    EXPECT_LT(first.m_vPos.x, 160.0f);
    EXPECT_GE(first.m_vPos.z, 160.0f);
    EXPECT_LT(first.m_vPos.z, 200.0f);
    EXPECT_EQ(first.m_vPos.y, 150.0f);
    EXPECT_TRUE(g_pScene->m_Monsters.count(10002));
    EXPECT_EQ(LastSystemLine(), "已召唤2机的比特");
    EXPECT_EQ(gear->Cinema().m_byBitWave, 1);
    ClearBits();

    // Wave 1 has no records: it passes without a line, and the clock starts there.
    const size_t lines = SystemLines().size();
    Sweep(1, 7.0f);
    EXPECT_EQ(gear->Cinema().m_byBitWave, 2);
    EXPECT_EQ(SystemLines().size(), lines);
    // Waves 2 to 5 and the frame that finds the last one cleared: 5 x 7 s = 35 s, grade 11.
    Sweep(5, 7.0f);
    EXPECT_EQ(Field(T_FC_QUEST_REQUEST_SUCCESS, 1), std::vector<std::vector<uint8_t>>{Success(2, 11)});
    EXPECT_EQ(StateOf(2), 2);
    EXPECT_EQ(gear->Landing().m_bLandingActive, 1) << "the craft lands at the start of the map";
    EXPECT_EQ(gear->Landing().m_vLandingPoint, D3DXVECTOR3(2702.0f, 178.0f, 516.5f));
    EXPECT_EQ(LastSystemLine(), "比特扫荡完毕");
}

TEST_F(OwnCraftBitSweep, TheLongSweepStartsAtWaveSixAndOnlyTheFirstRunningQuestCounts)
{
    Run(2, 2); // done before
    Run(3);
    Run(4);    // running too, but behind the long sweep
    gear->Cinema().m_byBitWave = 2;
    Sweep(1, 9.0f);
    EXPECT_EQ(gear->Cinema().m_byBitWave, 7) << "jumped to wave 6 and spawned it";
    // Waves 7 to 19 and the frame that finds the last cleared: 14 x 9 s = 126 s, grade 13.
    Sweep(14, 9.0f);
    EXPECT_EQ(Field(T_FC_QUEST_REQUEST_SUCCESS, 1), std::vector<std::vector<uint8_t>>{Success(3, 13)});
    EXPECT_EQ(StateOf(3), 2);
    EXPECT_EQ(StateOf(4), 1);
    EXPECT_EQ(gear->Landing().m_bLandingActive, 0) << "the long sweep leaves the craft flying";
    Sweep(3, 9.0f);
    EXPECT_EQ(Field(T_FC_QUEST_REQUEST_SUCCESS, 2).size(), 1u) << "quest kind 4 sweeps nothing";
}

TEST_F(OwnCraftBitSweep, TheLandingQuestStartsTheLanding)
{
    Run(1);
    gear->Cinema().UpdateBitSweep();
    EXPECT_EQ(gear->Landing().m_bLandingActive, 1);
    EXPECT_TRUE(g_pScene->m_Monsters.empty());
}

// Every 0.2 s the sweep moves each bit a step of its pattern and turns it toward the craft: a bit
// over 250 bounces down at 70 to 269 units a second, one of pattern 0 stays where it is.
TEST_F(OwnCraftBitSweep, BitsMoveByTheirPatternAndTurnTowardTheCraft)
{
    g_pTerrainMap->m_AreaRecords = {Spawn(2000100, 3, 4, 0, 260), Spawn(2000100, 5, 4, 0, 260)};
    Run(2);
    app->SetElapsed(0.05f);
    gear->Cinema().UpdateBitSweep();
    ASSERT_EQ(g_pScene->m_Monsters.size(), 2u);
    CMonsterUnit& bouncing = *g_pScene->m_Monsters.at(10001);
    CMonsterUnit& still = *g_pScene->m_Monsters.at(10002);
    bouncing.m_byMovePattern = 1;
    const D3DXVECTOR3 start = bouncing.m_vPos, stillStart = still.m_vPos;
    gear->m_vPos = start + D3DXVECTOR3(0.0f, 0.0f, 300.0f); // straight ahead of the bit along z

    app->SetElapsed(0.25f); // longer than the bit timer's 0.2 s, wherever it stood
    gear->Cinema().UpdateBitSweep();
    EXPECT_EQ(bouncing.m_nHeightDirection, -1);
    EXPECT_GE(bouncing.m_vServerPos.y, std::trunc(260.0f - 269.0f * 0.25f));
    EXPECT_LE(bouncing.m_vServerPos.y, std::trunc(260.0f - 70.0f * 0.25f));
    EXPECT_EQ(bouncing.m_vServerPos.x, std::trunc(start.x));
    EXPECT_EQ(bouncing.m_vServerPos.z, std::trunc(start.z));
    EXPECT_EQ(bouncing.m_vTargetDir, D3DXVECTOR3(0.0f, 0.0f, 1.0f)) << "turned toward the craft";
    EXPECT_EQ(still.m_vServerPos, D3DXVECTOR3(std::trunc(stillStart.x), 260.0f, std::trunc(stillStart.z)));
}

// The bit sweep missions of the special map: training targets the client makes itself as
// monsters, wave after wave, graded by the time the sweep took.

#include "world/MyGear.h"
#include "world/MyGearCinema.h"
#include "world/MyGearFlight.h"
#include "world/MyGearLanding.h"
#include "world/MyGearTargeting.h"

#include "data/QuestManager.h"
#include "engine/ConditionEffectSet.h"
#include "engine/MapObject.h"
#include "net/FieldRequests.h"
#include "net/MessageTypes.h"
#include "net/QuestRequests.h"
#include "world/EffectNode.h"
#include "world/MonsterUnit.h"
#include "world/MyGearInternal.h"
#include "world/Scene.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
constexpr int32_t kLandingQuest = 1;
constexpr int32_t kShortSweep = 2;
constexpr int32_t kLongSweep = 3;
constexpr uint8_t kQuestRunning = 1;
constexpr uint8_t kQuestDone = 2;
// Bits of a wave take the client indices 10001, 10002 and so on, starting again with each wave.
constexpr uint16_t kFirstBitIndex = 10001;
constexpr float kBitTargetSeconds = 0.2f;
constexpr float kAnimationCap = 450.0f;
constexpr int32_t kTargetSound = 36;
const D3DXVECTOR3 kLandingPoint(2702.0f, 178.0f, 516.5f);

// One quest's waves and the time limits of its grades 10, 11 and 12 (else 13).
struct SWEEP
{
    uint32_t Kind;
    // Both ends are inclusive: the short sweep flies waves 0 to 5, the long one 6 to 19.
    uint8_t FirstWave;
    uint8_t LastWave;
    float Grades[3];
};
constexpr SWEEP kShort{kShortSweep, 0, 5, {20.0f, 40.0f, 80.0f}};
constexpr SWEEP kLong{kLongSweep, 6, 19, {60.0f, 90.0f, 120.0f}};

// Kept across frames for the whole program.
float s_fBitTimer = 0.2f;
// UpdateBitSweep holds this at zero until the timed part of a sweep begins, so a value left by an
// earlier sweep does not count.
float s_fSweepTime = 0.0f;

#pragma pack(push, 1)
// A spawn record of the terrain's "mon" entry as the sweep reads it.
struct SPAWN_RECORD
{
    // The padding arrays place the fields at bytes 40, 44, 46, 52 and 56 of a 60 byte record.
    uint8_t Unused0[40];
    uint32_t MonsterNum;
    int16_t TileX;
    int16_t TileZ;
    uint8_t Unused48[4];
    uint16_t Wave;
    uint8_t Unused54[2];
    int16_t Height;
    uint8_t Unused58[2];
};
#pragma pack(pop)
// SpawnBitWave copies raw bytes into this struct, so a field moved by mistake has to fail the
// build and not read wrong values.
static_assert(sizeof(SPAWN_RECORD) == TERRAIN_AREA_RECORD_SIZE && offsetof(SPAWN_RECORD, MonsterNum) == 40);
static_assert(offsetof(SPAWN_RECORD, TileZ) == 46 && offsetof(SPAWN_RECORD, Wave) == 52);
static_assert(offsetof(SPAWN_RECORD, Height) == 56);

// With capOnly the value is an upper limit: at 450 an object at 500 drops to 450 and one at 300
// stays. Without it every object in the list gets the value.
void SetObjectAnimation(float value, bool capOnly)
{
    if (!g_pScene) return;
    for (CMapObject* object : g_pScene->m_Candidates)
        if (object && (!capOnly || object->m_fAnimTime > value)) object->m_fAnimTime = value;
}

// Counts map entries, so a null entry still holds back the next wave.
size_t MonsterCount()
{
    return g_pScene ? g_pScene->m_Monsters.size() : 0;
}

// The lookup gives a read-only quest, so a changed copy is handed back to the manager. This sends
// no request; FinishBitSweep does that.
void SetQuestDone(int32_t questNumber)
{
    const CHARACTER_QUEST* quest = g_pQuestManager ? g_pQuestManager->FindCharacterQuest(questNumber) : nullptr;
    if (!quest) return;
    CHARACTER_QUEST done = *quest;
    done.QuestState = kQuestDone;
    g_pQuestManager->AddCharacterQuest(done);
}

// Limits are inclusive and must ascend, as the first match wins. In the short sweep 20 seconds
// gives 10, 20.1 gives 11 and 80.1 gives 13.
int Grade(const SWEEP& sweep, float seconds)
{
    for (int i = 0; i < 3; ++i)
        if (seconds <= sweep.Grades[i]) return 10 + i;
    return 13;
}
} // namespace

// Advances the first running quest by one step. It adds the frame time to its clocks, so it has to
// run once a frame. A sweep alternates between spawning a wave when no monsters remain and
// targeting the bits that do; once the waves are used up it sends the grade and marks the quest
// done.
void CMyGearCinema::UpdateBitSweep()
{
    if (s_fBitTimer > 0.0f) s_fBitTimer -= mygear::FrameTime();
    if (!g_pQuestManager) return;
    const CHARACTER_QUEST* running = nullptr;
    for (const auto& [number, quest] : g_pQuestManager->GetCharacterQuests())
    {
        // Runs before the state test, so a quest 1 or 2 met ahead of the running one resets the
        // animations too, whatever its state.
        if (quest.QuestIndex == kLandingQuest || quest.QuestIndex == kShortSweep) SetObjectAnimation(0.0f, false);
        if (quest.QuestState == kQuestRunning)
        {
            running = &quest;
            break;
        }
    }
    if (!running) return;
    const int32_t questNumber = running->QuestIndex;
    if (questNumber == kLandingQuest)
    {
        m_Gear.Landing().m_bLandingActive = 1;
        return;
    }
    if (questNumber != kShortSweep && questNumber != kLongSweep) return;
    const SWEEP& sweep = questNumber == kShortSweep ? kShort : kLong;

    // The long sweep waits until the landing move has ended; the short one goes on with its waves
    // meanwhile.
    if (m_Gear.Landing().m_bLandingActive)
    {
        const int ended = m_Gear.Landing().UpdateLandingMove(m_Gear.Landing().m_byLandingMode);
        if (ended) m_Gear.Landing().m_bLandingActive = 0;
        if (!ended && questNumber == kLongSweep) return;
    }
    if (questNumber == kShortSweep)
    {
        // Spawning wave 0 moves the counter to 1, so the clock stays at zero while the first wave
        // is fought and starts once wave 1 has spawned.
        if (m_byBitWave == 1)
            s_fSweepTime = 0.0f;
        else
            s_fSweepTime += mygear::FrameTime();
    }
    else if (m_byBitWave > sweep.FirstWave)
        s_fSweepTime += mygear::FrameTime();
    else
    {
        // Brings the counter up to wave 6 for the long sweep. Spawning that wave makes it 7, so
        // here the first wave is already timed.
        m_byBitWave = sweep.FirstWave;
        s_fSweepTime = 0.0f;
    }

    if (MonsterCount() == 0)
    {
        // The counter names the next wave to spawn. In the long sweep it reaches 20 after wave 19,
        // and the empty map then means the sweep is finished. A wave without spawn records leaves
        // the map empty, and the next call moves on to the following one.
        if (m_byBitWave <= sweep.LastWave)
        {
            SpawnBitWave();
            ++m_byBitWave;
        }
        else
        {
            FinishBitSweep(sweep.Kind, Grade(sweep, s_fSweepTime));
            SetQuestDone(questNumber);
        }
    }
    else if (!(s_fBitTimer > 0.0f))
    {
        TargetBits();
        s_fBitTimer = kBitTargetSeconds;
    }
    if (questNumber == kLongSweep) SetObjectAnimation(kAnimationCap, true);
}

// The grade travels in the Selection field. The long sweep ends with the message; the short one
// also sets up a landing.
void CMyGearCinema::FinishBitSweep(uint32_t questKind, int grade)
{
    MSG_FC_QUEST_REQUEST_SUCCESS body{};
    body.QuestIndex = static_cast<int32_t>(questKind);
    body.Selection = grade;
    mygear::SendRequest(FieldRequests::QuestRequestSuccess(T_FC_QUEST_REQUEST_SUCCESS, body));
    mygear::AddSystemLine("比特扫荡完毕", mygear::kColourGreen);
    if (questKind != kShortSweep) return;
    // The short sweep ends with the craft landing at the start of the map.
    m_Gear.Landing().m_bLandingActive = 1;
    if (m_Gear.IsAGear()) m_Gear.Landing().m_nSteeringMode = 1;
    m_Gear.Landing().m_vLandingPoint = kLandingPoint;
    m_Gear.Landing().m_byLandingMode = 0;
    m_Gear.Landing().m_vLandingHeading = D3DXVECTOR3(1.0f, 0.0f, 0.0f);
}

// Needs a scene; the caller ensures it by coming here only when MonsterCount is not zero.
void CMyGearCinema::TargetBits()
{
    for (auto& [index, monster] : g_pScene->m_Monsters)
    {
        if (!monster) continue;
        const int32_t state = monster->m_nUnitState;
        if (!m_Gear.Targeting().m_SecondaryTarget.IsSet() &&
            (state == UNIT_STATE_NORMAL || state == UNIT_STATE_LANDING || state == UNIT_STATE_LANDED ||
             state == UNIT_STATE_TAKING_OFF))
        {
            // Filling the empty slot makes the test above fail for the remaining monsters, so one
            // pass picks one target and plays one sound.
            m_Gear.Targeting().m_SecondaryTarget.Set(monster);
            mygear::PlaySoundAt(kTargetSound, m_Gear.m_vPos);
        }
        m_Gear.Flight().MoveBitLocally(*monster);
    }
}

// Builds for each matching spawn record the message structure that describes a monster and
// constructs the unit from it.
void CMyGearCinema::SpawnBitWave()
{
    if (!g_pScene || !g_pTerrainMap) return;
    int n = 0;
    for (const TERRAIN_AREA_RECORD& bytes : g_pTerrainMap->m_AreaRecords)
    {
        SPAWN_RECORD spawn;
        std::memcpy(&spawn, bytes.data(), sizeof(spawn));
        if (spawn.Wave != m_byBitWave) continue;
        MSG_FC_CHARACTER_GET_MONSTER_INFO_OK record{};
        record.ClientIndex = static_cast<uint16_t>(kFirstBitIndex + n);
        record.CurrentHP = 45;
        record.MonsterNum = static_cast<int32_t>(spawn.MonsterNum);
        // A tile is 40 units wide and the bit lands at a random spot on it: tile 10 gives 400 to
        // 439. Tiles up to 818 fit the 16 bit position.
        record.Position[0] = static_cast<int16_t>(std::rand() % 40 + spawn.TileX * 40);
        record.Position[1] = spawn.Height;
        record.Position[2] = static_cast<int16_t>(std::rand() % 40 + spawn.TileZ * 40);
        record.BodyCondition[0] = 0x10000;
        auto* bit = new CMonsterUnit(record);
        bit->m_nCircleDirection = std::rand() % 2 ? 1 : -1;
        g_pScene->AddUnitToGrid(bit);
        if (bit->m_pEffectSet) bit->ApplyBodyCondition(0x10000, 0);
        std::memcpy(bit->m_SpawnRecord, bytes.data(), sizeof(bit->m_SpawnRecord));
        CMonsterUnit*& slot = g_pScene->m_Monsters[record.ClientIndex];
        if (slot)
        {
            // The indices repeat from wave to wave, so an older unit may still hold this one. It
            // must leave the grid and the target references before the delete, or they would point
            // at freed memory.
            g_pScene->DetachUnit(slot);
            if (m_Gear.Targeting().m_SecondaryTarget.Is(slot)) m_Gear.Targeting().m_SecondaryTarget.Clear();
            ForgetAsTarget(slot, false);
            delete slot;
        }
        slot = bit;
        ++n;
    }
    if (n > 0)
    {
        char text[64];
        std::snprintf(text, sizeof(text), "已召唤%d机的比特", n);
        mygear::AddSystemLine(text);
    }
}

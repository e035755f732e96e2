// One frame of 500 other players' craft and 500 monsters, each with its effect set, equipment
// effects and a fresh move, beside a reference of one world-matrix build per unit measured in the
// same run: the counters give the time per unit and the ratio to that reference.
#include "world/EffectNode.h"
#include "world/MonsterUnit.h"
#include "world/MyGear.h"
#include "world/OtherGear.h"
#include "world/Scene.h"
#include "support/OtherCraftEntry.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
// Enters units into a real scene from byte records laid out like the server's messages, then times
// a move for each craft followed by one scene tick. The scene and the own craft are created before
// the units enter. The reference is taken just before the loop, so that both figures come from the
// same machine and build. This constant counts one kind of unit, which is why the totals use twice
// its value.
constexpr int kEach = 500;

std::vector<uint8_t> OtherRecord(uint16_t index)
{
    OTHER_GEAR_RECORD r{};
    r.ClientIndex = index;
    // Spreads the craft while keeping the values well inside 16 bits: index 500 gives x = 3500 %
    // 3000 = 500.
    r.Position[0] = static_cast<int16_t>(index * 7 % 3000);
    r.Position[1] = 300;
    r.Position[2] = static_cast<int16_t>(index * 13 % 3000);
    r.Forward[2] = 1000;
    r.Up[1] = 1000;
    r.UnitKind = 0x0001;
    r.InfluenceType = 4;
    std::vector<uint8_t> bytes(OTHER_INFO_RECORD_SIZE);
    // Only the kept part is copied from the structure; the rest of the full-size record stays
    // zero.
    std::memcpy(bytes.data(), &r, OTHER_INFO_KEPT_SIZE);
    return bytes;
}

std::vector<uint8_t> Move(uint16_t index, int16_t x, int16_t z)
{
    std::vector<uint8_t> body(MOVE_OK_SIZE);
    std::memcpy(body.data(), &index, 2);
    // Position, forward and up as nine 16-bit values from byte 4, the axes written with length
    // 1000.
    const int16_t v[9] = {x, 300, z, 0, 0, 1000, 0, 1000, 0};
    std::memcpy(body.data() + 4, v, sizeof(v));
    return body;
}

// The world matrix of every unit, built once per frame: the floor of any unit update.
double ReferenceNanosecondsPerUnit()
{
    constexpr int kRounds = 200;
    D3DXMATRIX sink{};
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < kRounds; ++round)
        for (int i = 0; i < 2 * kEach; ++i)
        {
            const D3DXVECTOR3 eye(static_cast<float>(i), 300.0f, static_cast<float>(round));
            sink = WorldFromLookAt(eye, eye + D3DXVECTOR3(0, 0, 1), D3DXVECTOR3(0, 1, 0));
            // Keeps the compiler from dropping the builds, whose results are otherwise unused.
            benchmark::DoNotOptimize(sink);
        }
    const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / (kRounds * 2.0 * kEach);
}

void BM_UnitsFrame(benchmark::State& state)
{
    auto scene = std::make_unique<CScene>();
    scene->InitDeviceObjects();
    auto own = std::make_unique<CMyGear>();
    // Lies outside the craft's 1 to 500 and the monsters' 10001 to 10500, so no unit shares the
    // own index.
    own->Pilot().Record().ClientIndex = 9999;
    for (uint16_t i = 1; i <= kEach; ++i)
    {
        const auto record = OtherRecord(i);
        EnterOtherCraft(record.data(), record.size());
        MSG_FC_CHARACTER_GET_MONSTER_INFO_OK monster{};
        monster.ClientIndex = static_cast<uint16_t>(10000 + i);
        monster.Position[0] = static_cast<int16_t>(i * 11 % 3000);
        monster.Heading[0] = 1000;
        monster.BodyCondition[0] = 0x2;
        MonsterEnter(reinterpret_cast<const uint8_t*>(&monster), sizeof(monster));
    }
    std::vector<std::vector<uint8_t>> moves;
    for (uint16_t i = 1; i <= kEach; ++i) moves.push_back(Move(i, static_cast<int16_t>(i * 7 % 3000 + 5), 100));

    const double reference = ReferenceNanosecondsPerUnit();
    double spent = 0.0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        // The scene's container is addressed by client index, from 1, but the moves by position,
        // from 0.
        for (uint16_t i = 1; i <= kEach; ++i) scene->m_OtherGears[i]->OnMove(moves[i - 1].data(), moves[i - 1].size());
        scene->Tick();
        spent += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    }
    // The division below assumes that the full 1000 units were still there; with fewer, the time
    // per unit would come out too low.
    if (scene->m_OtherGears.size() != kEach || scene->m_Monsters.size() != kEach) state.SkipWithError("units lost");
    // A frame of 2 ms, or 2,000,000 ns, over 1000 units is 2000 ns per unit.
    const double perUnit = spent / (static_cast<double>(state.iterations()) * 2 * kEach);
    state.counters["ns_per_unit"] = perUnit;
    state.counters["reference_ns"] = reference;
    state.counters["ratio"] = perUnit / reference;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 2 * kEach);
}
BENCHMARK(BM_UnitsFrame)->Unit(benchmark::kMillisecond);
} // namespace

// Updating and submitting 10,000 live particles a frame on the null device, against a reference
// measured in the same run: the world matrices of as many billboards built alone.
#include "engine/ConditionEffectSet.h"
#include "engine/EffectManager.h"
#include "engine/effects/EffectDetail.h"
#include "engine/effects/ParticleSystem.h"
#include "support/EffectDetail.h"
#include "support/NullDevice.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
// A floor, not an exact count: filling stops after the first tick that reaches it, so the last
// burst may overshoot.
constexpr int kParticles = 10000;

PARTICLE_EFFECT_RECORD LongLivedCloud()
{
    PARTICLE_EFFECT_RECORD record{};
    record.nPerBurst = PARTICLE_MAX_BURST; // a burst every frame until the emission is stopped
    record.fBurstInterval = 0.001f;
    record.fEmitDuration = 1000.0f;
    // Lasts 62,500 ticks of 0.016 s, so filling and measuring can run long before particles start
    // to expire.
    record.fLifetime = 1000.0f;
    record.fStartColor[0] = record.fStartColor[1] = record.fStartColor[2] = record.fStartColor[3] = 1.0f;
    record.nShape = 2;
    record.fShapeRadius = 50.0f;
    record.vBaseVelocity[1] = 1.0f;
    record.nFrameMode = 1;
    record.nParticleKind = 1;
    record.nSizeMode = 1;
    record.fFixedSize = 1.0f;
    record.nFrameCount = 1;
    record.nReboundCount = -1;
    record.bDepthTest = 1;
    return record;
}

// Seconds for the world matrices of as many billboards as there are particles.
double BillboardMatrixSeconds(size_t count)
{
    D3DXMATRIX billboard, scale, world;
    D3DXMatrixIdentity(&billboard);
    const auto start = std::chrono::steady_clock::now();
    for (size_t i = 0; i < count; ++i)
    {
        // The width changes with i, from 1.0 to about 1.01 over 10,000 passes, so the product
        // can't be computed once and reused.
        D3DXMatrixScaling(&scale, 1.0f + static_cast<float>(i) * 1e-6f, 1.0f, 1.0f);
        world = scale * billboard;
        // Without this the unused product, and with it the loop, could be optimized away.
        benchmark::DoNotOptimize(world);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ParticleFrame(benchmark::State& state)
{
    // Reduced detail would emit one particle per burst and make the fill far longer.
    PinEffectDetail(&kFullEffectDetail);
    orv::test::NullDevice device;
    CEffectManager manager(device.device);
    manager.RestoreDeviceObjects();
    CParticleSystem system(LongLivedCloud(), nullptr);
    system.Reset();
    while (system.m_Particles.size() < static_cast<size_t>(kParticles)) system.Tick(0.016f);
    // Otherwise the measured ticks would keep adding bursts and the load would grow with the
    // iterations.
    system.StopEmission();
    double reference = 0.0, frames = 0.0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        system.Tick(0.016f);
        manager.DrawParticleSystem(&system);
        frames += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        // The device's recorded calls would otherwise pile up over the iterations.
        device.backend->draws.clear();
        device.backend->stateCalls.clear();
        // Taken once per iteration at the same particle count, so the two sums divide directly:
        // 0.6 s against 0.2 s gives a ratio of 3.
        reference += BillboardMatrixSeconds(system.m_Particles.size());
        state.ResumeTiming();
    }
    state.counters["particles"] = static_cast<double>(system.m_Particles.size());
    state.counters["ratio_to_matrices"] = reference > 0.0 ? frames / reference : 0.0;
    // The rate is particles times iterations over time; inverted it is seconds per particle, so
    // 10,000 in 2 ms reads 200 ns.
    state.counters["per_particle"] =
        benchmark::Counter(static_cast<double>(system.m_Particles.size()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    PinEffectDetail(nullptr);
}
BENCHMARK(BM_ParticleFrame)->Unit(benchmark::kMillisecond);

} // namespace

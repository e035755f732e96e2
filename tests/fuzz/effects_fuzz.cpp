// The effect archives and cinema paths come from the content folder: any bytes of an
// "objectInfo.inf" entry, a part record of "effectInfo.inf" or a cinema entry must load and run
// without a read past the end, a division by zero or an index outside its table.

#include "engine/CinemaPath.h"
#include "engine/ConditionEffectSet.h"
#include "engine/effects/EffectDetail.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/effects/SpriteEffect.h"
#include "engine/effects/TraceEffect.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace
{
template <class RECORD> RECORD RecordFrom(const uint8_t* data, size_t size)
{
    RECORD record{};
    std::memcpy(&record, data, std::min(size, sizeof(record)));
    return record;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    static const EFFECT_DETAIL detail{2, 0, 60.0f};
    PinEffectDetail(&detail);
    const uint8_t* body = data + 1;
    const size_t length = size - 1;
    switch (data[0] % 4)
    {
    case 0:
    {
        CConditionEffectSet set;
        set.LoadFromData(body, length);
        set.SetCondition(~uint64_t{0});
        set.Tick(0.1f);
        set.SetCondition(0);
        break;
    }
    case 1:
    {
        CParticleSystem system(RecordFrom<PARTICLE_EFFECT_RECORD>(body, length), nullptr);
        system.Reset();
        for (int frame = 0; frame < 4; ++frame) system.Tick(0.05f);
        break;
    }
    case 2:
    {
        const TRACE_EFFECT_RECORD trace = RecordFrom<TRACE_EFFECT_RECORD>(body, length);
        if (CTraceEffect::IsRecordUsable(trace))
        {
            CTraceEffect effect(trace, nullptr);
            effect.AllocateSegments();
            effect.RestoreDeviceObjects();
            for (int frame = 0; frame < 4; ++frame) effect.Tick(0.05f);
        }
        CSpriteEffect sprite(RecordFrom<SPRITE_EFFECT_RECORD>(body, length), nullptr);
        sprite.Reset();
        sprite.Tick(0.05f);
        break;
    }
    default:
    {
        CCinemaPath path;
        path.LoadFromEntry(body, length);
        if (path.GetPoints().size() > length / sizeof(CINEMA_POINT)) __builtin_trap();
        CINEMA_POINT placement{};
        placement.vDirection = D3DXVECTOR3(0, 0, 1);
        placement.vUp = D3DXVECTOR3(0, 1, 0);
        path.Transform(placement, data[0] & 4);
        for (int frame = 0; frame < 4; ++frame) path.Tick(0.05f);
        path.StepGuided(D3DXVECTOR3(1, 2, 3), 0.05f);
        break;
    }
    }
    PinEffectDetail(nullptr);
    return 0;
}

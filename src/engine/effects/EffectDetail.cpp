/*
 * Gathers the detail values in one place and derives the yes-or-no decisions from them.
 */
#include "engine/effects/EffectDetail.h"

#include "faces/EngineServices.h"
#include "data/OptionRecords.h"

#include <optional>

namespace
{
std::optional<EFFECT_DETAIL> g_PinnedDetail;
constexpr float kFullDetailFps = 20.0f;
} // namespace

EFFECT_DETAIL GetEffectDetail()
{
    // A pinned detail is returned before any application call, so it works without the
    // application.
    if (g_PinnedDetail) return *g_PinnedDetail;
    // The reduction word shares its place with the option that hides the small map objects.
    return {GetAppGraphicsClass(), g_pSystemOption ? g_pSystemOption->nHideObjectKind10 : 0, GetAppFPS()};
}

void PinEffectDetail(const EFFECT_DETAIL* detail)
{
    if (detail)
        g_PinnedDetail = *detail;
    else
        g_PinnedDetail.reset();
}

bool AreEffectsReduced()
{
    // One snapshot serves both tests, so they judge the same values.
    const EFFECT_DETAIL detail = GetEffectDetail();
    return detail.nReduction != 0 || detail.fFPS < kFullDetailFps;
}

bool AreTracesAllowed()
{
    // At class 1 without reduction, 20 frames per second allow traces and 19.9 do not.
    const EFFECT_DETAIL detail = GetEffectDetail();
    return detail.nGraphicsClass != 0 && detail.nReduction == 0 && detail.fFPS >= kFullDetailFps;
}

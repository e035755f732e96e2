#pragma once
// The sample content's effects: an engine glow (a sprite), a muzzle flash (a particle burst), a
// trace and a blast, with their textures, part records and condition sets; the condition sets of
// the sample craft, the sample monster and items lying on the field, and of the shots of the
// sample weapons with their sounds.

#include <cstdint>
#include <string>

namespace effectwriter
{

// Effect numbers of the sample's condition sets.
constexpr int32_t SAMPLE_EFFECT_ENGINE_GLOW = 5000001;
constexpr int32_t SAMPLE_EFFECT_MUZZLE_FLASH = 5000002;
constexpr int32_t SAMPLE_EFFECT_TRACE = 5000003;
// The shots of the sample gun and missile launcher (their items' image numbers): a flying part
// that sounds at launch, and a hit that sounds where it strikes.
constexpr int32_t SAMPLE_EFFECT_GUN_SHOT = 5000004;
constexpr int32_t SAMPLE_EFFECT_MISSILE = 5000005;
// The set every item lying on the field falls back to.
constexpr int32_t SAMPLE_EFFECT_DROPPED_ITEM = 1200016;

// Writes "Res-Tex/spreff.tex", "Res-Eff/effectInfo.inf", "Res-Eff/objectInfo.inf" and the cinema
// paths "Res-Tex/cinema.tex" under the content folder; false with `error` set on failure.
bool WriteSampleEffects(const std::string& contentDir, std::string& error);

} // namespace effectwriter

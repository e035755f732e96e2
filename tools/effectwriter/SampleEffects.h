#pragma once
// The sample content's effects: an engine glow (a sprite), a muzzle flash (a particle burst) and
// a trace, with their textures, part records and condition sets.

#include <cstdint>
#include <string>

namespace effectwriter
{

// Effect numbers of the sample's condition sets.
constexpr int32_t SAMPLE_EFFECT_ENGINE_GLOW = 5000001;
constexpr int32_t SAMPLE_EFFECT_MUZZLE_FLASH = 5000002;
constexpr int32_t SAMPLE_EFFECT_TRACE = 5000003;

// Writes "Res-Tex/spreff.tex", "Res-Eff/effectInfo.inf", "Res-Eff/objectInfo.inf" and the cinema
// paths "Res-Tex/cinema.tex" under the content folder; false with `error` set on failure.
bool WriteSampleEffects(const std::string& contentDir, std::string& error);

} // namespace effectwriter

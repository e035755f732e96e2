#pragma once
// The sample content's sky: a day and a night dome and a day and a night cloud layer, each a
// plain archive of one .X model and its picture, as ".\Res-Map\%d.sky", "%dn.sky", "%d.cld" and
// "%dn.cld". The domes are boxes of half-size 133 seen from inside, in one flat colour each; the
// clouds a translucent white ceiling. The lens flare's pictures go with them.

#include <cstdint>
#include <string>

namespace modelwriter
{

constexpr uint32_t SAMPLE_DAY_SKY_COLOUR = 0x4080C0;
constexpr uint32_t SAMPLE_NIGHT_SKY_COLOUR = 0x101830;

// Writes the four files of sky number `number` (the cloud number too) into the map folder; false
// with `error` set on failure.
bool WriteSkyFiles(const std::string& mapFolder, int number, std::string& error);

// Writes ".\Res-Tex\lens": five round glows of the lens flare, soft to hard; false with `error` set.
bool WriteLensArchive(const std::string& path, std::string& error);

} // namespace modelwriter

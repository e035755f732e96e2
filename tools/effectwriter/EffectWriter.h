#pragma once
// Writers of the effect archives' entries for fixtures and the sample content: condition sets
// ("objectInfo.inf"), part records ("effectInfo.inf") and cinema paths ("cinema.tex").

#include "engine/effects/EffectRecords.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace effectwriter
{

// A name copied into a record's 20-byte field, cut to fit with its terminator.
void SetName(char (&field)[EFFECT_NAME_SIZE], std::string_view name);

// One effectInfo.inf entry: the 12-byte head with the kind, then the record.
template <class RECORD> std::vector<uint8_t> EffectInfoEntry(int32_t kind, const RECORD& record)
{
    EFFECTINFO_HEADER header{};
    header.nKind = kind;
    std::vector<uint8_t> bytes(sizeof(header) + sizeof(record));
    std::memcpy(bytes.data(), &header, sizeof(header));
    std::memcpy(bytes.data() + sizeof(header), &record, sizeof(record));
    return bytes;
}

// Records with the values most effects share: opaque white, depth tested, blended additively
// where the kind blends.
SPRITE_EFFECT_RECORD MakeSprite(std::string_view texture, int32_t layout, float size);
PARTICLE_EFFECT_RECORD MakeParticles(std::string_view texture, int32_t perBurst, float lifetime);
TRACE_EFFECT_RECORD MakeTrace(std::string_view texture, int32_t segments, float period, float halfWidth);
OBJECT_EFFECT_RECORD MakeObject(std::string_view model, float size);

// One condition set: groups in order, each with its entries.
class CConditionSetWriter
{
public:
    // A group for the key; its entries follow until the next group.
    CONDITION_GROUP_RECORD& AddGroup(uint64_t key);
    EFFECT_ENTRY_RECORD& AddEntry(int32_t kind, std::string_view effectName);
    std::vector<uint8_t> Bytes() const;

private:
    struct GROUP
    {
        CONDITION_GROUP_RECORD record;
        std::vector<EFFECT_ENTRY_RECORD> entries;
    };
    std::vector<GROUP> m_Groups;
};

// One cinema path: the header with the count and kind, then the points (position, direction, up,
// target, speed, turn factor: 14 floats each).
struct CINEMA_POINT_VALUES
{
    float values[14];
};
std::vector<uint8_t> CinemaEntry(int32_t kind, const std::vector<CINEMA_POINT_VALUES>& points);

} // namespace effectwriter

/*
 * Fills fixed-layout effect records with shared defaults and turns condition sets and cinema paths
 * into the bytes of archive entries. The Make functions return records by value, which a caller
 * adjusts before EffectInfoEntry copies them behind a header. CConditionSetWriter gathers groups
 * in m_Groups, and an entry joins the group added last, so a group has to be added before its own
 * entries. Bytes then lays out the header and each group followed by its entries.
 */
#include "effectwriter/EffectWriter.h"

#include "platform/D3D9Constants.h"

#include <algorithm>

namespace effectwriter
{

namespace
{
void White(float (&color)[4])
{
    std::fill(std::begin(color), std::end(color), 1.0f);
}
} // namespace

void SetName(char (&field)[EFFECT_NAME_SIZE], std::string_view name)
{
    // Clearing the whole field first supplies the terminator and leaves no stray bytes in the
    // file: a 25-character name keeps its first 19 and the last byte stays 0.
    std::memset(field, 0, sizeof(field));
    std::memcpy(field, name.data(), std::min(name.size(), sizeof(field) - 1));
}

SPRITE_EFFECT_RECORD MakeSprite(std::string_view texture, int32_t layout, float size)
{
    // The empty braces zero the record, so a field not set below goes into the file as 0.
    SPRITE_EFFECT_RECORD record{};
    SetName(record.szEffectName, "sprite");
    record.nGridCode = layout;
    record.fSize = size;
    record.fFrameInterval = 0.1f;
    record.bDepthTest = 1;
    White(record.fColor);
    record.bAlphaBlend = 1;
    SetName(record.szTexture, texture);
    record.nSrcBlend = D3DBLEND_ONE;
    record.nDestBlend = D3DBLEND_ONE;
    record.nColorOp = D3DTOP_MODULATE;
    record.nReboundCount = -1;
    return record;
}

PARTICLE_EFFECT_RECORD MakeParticles(std::string_view texture, int32_t perBurst, float lifetime)
{
    PARTICLE_EFFECT_RECORD record{};
    SetName(record.szEffectName, "particles");
    record.bRepeat = 1; // emits for ever
    record.nSrcBlend = D3DBLEND_ONE;
    record.nDestBlend = D3DBLEND_ONE;
    record.nPerBurst = perBurst;
    record.fBurstInterval = 0.1f;
    record.fEmitDuration = 1.0f;
    record.fLifetime = lifetime;
    White(record.fStartColor);
    record.fFixedSize = 1.0f;
    record.nSizeMode = 1;
    record.nShape = 0;
    record.nFrameMode = 1;
    record.nParticleKind = 1;
    record.nFrameCount = 1;
    SetName(record.szNames[0], texture);
    record.bDepthTest = 1;
    record.nReboundCount = -1;
    return record;
}

TRACE_EFFECT_RECORD MakeTrace(std::string_view texture, int32_t segments, float period, float halfWidth)
{
    TRACE_EFFECT_RECORD record{};
    SetName(record.szEffectName, "trace");
    record.nSegmentCount = segments;
    record.fSegmentPeriod = period;
    record.fHalfWidth = halfWidth;
    SetName(record.szTextures[0], texture);
    record.bAlphaBlend = 1;
    record.nSrcBlend = D3DBLEND_ONE;
    record.nDestBlend = D3DBLEND_ONE;
    record.nColorOp = D3DTOP_MODULATE;
    record.bDepthTest = 1;
    return record;
}

OBJECT_EFFECT_RECORD MakeObject(std::string_view model, float size)
{
    OBJECT_EFFECT_RECORD record{};
    SetName(record.szEffectName, "object");
    SetName(record.szModelName, model);
    record.fSize = size;
    White(record.fColor);
    record.nColorOp = D3DTOP_MODULATE;
    record.nReboundCount = -1;
    record.bDepthWrite = 1;
    record.bDepthTest = 1;
    return record;
}

// The reference points into m_Groups, so finish with it before the next AddGroup, which may move
// the groups. Adding entries to the group leaves it valid.
CONDITION_GROUP_RECORD& CConditionSetWriter::AddGroup(uint64_t key)
{
    m_Groups.push_back({});
    m_Groups.back().record.nKey = key;
    return m_Groups.back().record;
}

// Without a group yet, the entry opens one with key 2. The reference holds until the next entry is
// added, as that may move the entries.
EFFECT_ENTRY_RECORD& CConditionSetWriter::AddEntry(int32_t kind, std::string_view effectName)
{
    if (m_Groups.empty()) AddGroup(2);
    EFFECT_ENTRY_RECORD entry{};
    entry.nKind = kind;
    SetName(entry.szEffectName, effectName);
    // The other components stay 0, so an entry starts with up (0, 1, 0) and target (0, 0, 1).
    entry.vUp[1] = 1.0f;
    entry.vTarget[2] = 1.0f;
    m_Groups.back().entries.push_back(entry);
    return m_Groups.back().entries.back();
}

std::vector<uint8_t> CConditionSetWriter::Bytes() const
{
    OBJECTINFO_HEADER header{};
    header.nGroupCount = static_cast<int32_t>(m_Groups.size());
    std::vector<uint8_t> bytes(sizeof(header));
    std::memcpy(bytes.data(), &header, sizeof(header));
    auto append = [&bytes](const void* data, size_t size)
    {
        const auto* from = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), from, from + size);
    };
    for (const GROUP& group : m_Groups)
    {
        // A copy takes the count, as the method is const; an nEntryCount set by the caller is
        // overwritten with the real number of entries.
        CONDITION_GROUP_RECORD record = group.record;
        record.nEntryCount = static_cast<int32_t>(group.entries.size());
        append(&record, sizeof(record));
        for (const EFFECT_ENTRY_RECORD& entry : group.entries) append(&entry, sizeof(entry));
    }
    return bytes;
}

std::vector<uint8_t> CinemaEntry(int32_t kind, const std::vector<CINEMA_POINT_VALUES>& points)
{
    // The header is 128 bytes with the count at 0 and the kind at 4, the rest zero. Each point
    // adds 56 bytes, so two points make 128 + 112 = 240.
    std::vector<uint8_t> bytes(128, 0);
    const int32_t count = static_cast<int32_t>(points.size());
    std::memcpy(bytes.data(), &count, 4);
    std::memcpy(bytes.data() + 4, &kind, 4);
    for (const CINEMA_POINT_VALUES& point : points)
    {
        const auto* from = reinterpret_cast<const uint8_t*>(point.values);
        bytes.insert(bytes.end(), from, from + sizeof(point.values));
    }
    return bytes;
}

} // namespace effectwriter

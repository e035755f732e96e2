#include "effectwriter/SampleEffects.h"

#include "effectwriter/EffectWriter.h"
#include "modelwriter/SampleModels.h"
#include "orvpack/ArchiveWriter.h"
#include "platform/ImageFixtureWriters.h"
#include "soundwriter/SampleSounds.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace effectwriter
{

namespace
{
// A round spot of the colour fading out towards the edge.
std::vector<uint8_t> SpotTexture(uint8_t r, uint8_t g, uint8_t b)
{
    constexpr uint32_t kSize = 16;
    orv::PngFixture png;
    png.width = png.height = kSize;
    for (uint32_t y = 0; y < kSize; ++y)
        for (uint32_t x = 0; x < kSize; ++x)
        {
            const float dx = (static_cast<float>(x) + 0.5f) / kSize - 0.5f;
            const float dy = (static_cast<float>(y) + 0.5f) / kSize - 0.5f;
            const float fade = std::fmax(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy) * 2.0f);
            png.pixels.insert(png.pixels.end(), {r, g, b, static_cast<uint8_t>(fade * 255.0f)});
        }
    return orv::WritePngFixture(png);
}

std::string Number(int32_t number)
{
    char name[16];
    std::snprintf(name, sizeof(name), "%08d", number);
    return name;
}

std::vector<uint8_t> OneEntrySet(int32_t kind, const std::string& part, float x, float y, float z)
{
    CConditionSetWriter set;
    set.AddGroup(2);
    EFFECT_ENTRY_RECORD& entry = set.AddEntry(kind, part + ".eff");
    entry.vPosition[0] = x;
    entry.vPosition[1] = y;
    entry.vPosition[2] = z;
    return set.Bytes();
}

// Body-condition bits of the shots and the craft that the sample sets sound on.
constexpr uint64_t kShotFlyingBit = 0x40000, kShotHitBit = 0x80000;
constexpr uint64_t kBoosterEndingBit = 0x400, kWreckBit = 0x1000;
// A flying monster, and an item lying on the field.
constexpr uint64_t kFlyingBit = 0x2, kLyingBit = 0x40000, kVanishingBit = 0x80000;

void SetGroupSound(CONDITION_GROUP_RECORD& group, int32_t sound)
{
    SetName(group.szSound, soundwriter::SoundEntryName(sound));
}

// A shot: its flying part sounds at launch, its hit part where it strikes.
std::vector<uint8_t> SampleShotSet(const std::string& flyingPart, const std::string& hitPart, int32_t launchSound,
                             int32_t hitSound)
{
    CConditionSetWriter set;
    SetGroupSound(set.AddGroup(kShotFlyingBit), launchSound);
    set.AddEntry(EFFECT_KIND_SPRITE, flyingPart + ".eff");
    SetGroupSound(set.AddGroup(kShotHitBit), hitSound);
    set.AddEntry(EFFECT_KIND_PARTICLE, hitPart + ".eff");
    return set.Bytes();
}

// A craft: the booster's ending runs for a moment (the craft waits for it before it reports its
// thrust again), and the wreck explodes.
std::vector<uint8_t> SampleCraftSet()
{
    CConditionSetWriter set;
    CONDITION_GROUP_RECORD& ending = set.AddGroup(kBoosterEndingBit);
    ending.fRangeEnd = 0.6f;
    ending.bAnimate = ending.bHold = 1;
    ending.fRate = 1.0f;
    CONDITION_GROUP_RECORD& wreck = set.AddGroup(kWreckBit);
    wreck.fRangeEnd = 2.0f;
    wreck.bAnimate = wreck.bHold = 1;
    wreck.fRate = 1.0f;
    SetGroupSound(wreck, soundwriter::SAMPLE_SOUND_EXPLOSION);
    return set.Bytes();
}
// A monster: its engines glow while it flies, and its wreck bursts into a blast of sparks with the
// explosion's sound, once when it is shot down and again where it strikes the ground.
std::vector<uint8_t> SampleMonsterSet(const std::string& glowPart, const std::string& blastPart)
{
    CConditionSetWriter set;
    set.AddGroup(kFlyingBit);
    for (float side : {-15.0f, 15.0f})
    {
        EFFECT_ENTRY_RECORD& engine = set.AddEntry(EFFECT_KIND_SPRITE, glowPart + ".eff");
        engine.vPosition[0] = side;
        engine.vPosition[2] = -9.0f;
    }
    CONDITION_GROUP_RECORD& wreck = set.AddGroup(kWreckBit);
    wreck.fRangeEnd = 2.0f;
    wreck.bAnimate = wreck.bHold = 1;
    wreck.fRate = 1.0f;
    SetGroupSound(wreck, soundwriter::SAMPLE_SOUND_EXPLOSION);
    set.AddEntry(EFFECT_KIND_PARTICLE, blastPart + ".eff");
    return set.Bytes();
}

// An item lying on the field glows where it lies.
std::vector<uint8_t> SampleDropSet(const std::string& glowPart)
{
    CConditionSetWriter set;
    set.AddGroup(kLyingBit);
    set.AddEntry(EFFECT_KIND_SPRITE, glowPart + ".eff");
    set.AddGroup(kVanishingBit);
    return set.Bytes();
}
} // namespace

bool WriteSampleEffects(const std::string& contentDir, std::string& error)
{
    const std::filesystem::path root(contentDir);
    const std::string glowPart = "91000001", flashPart = "91000002", tracePart = "91000003", blastPart = "91000004";

    SPRITE_EFFECT_RECORD glow = MakeSprite("glow", 4, 6.0f);
    glow.fColor[1] = 0.7f;
    glow.fColor[2] = 0.3f;
    PARTICLE_EFFECT_RECORD flash = MakeParticles("flash", 6, 0.2f);
    flash.nShape = 2; // a small cube of sparks
    flash.fShapeRadius = 1.0f;
    flash.vBaseVelocity[2] = 40.0f;
    flash.fVelocityJitter = 5.0f;
    flash.fColorChange[3] = -0.1f; // fades out over the lifetime
    TRACE_EFFECT_RECORD trace = MakeTrace("trace", 12, 0.05f, 1.5f);
    PARTICLE_EFFECT_RECORD blast = MakeParticles("blast", 24, 0.9f);
    blast.bRepeat = 0; // one burst of the wreck
    blast.fEmitDuration = 0.3f;
    blast.nShape = 2;
    blast.fShapeRadius = 6.0f;
    blast.fFixedSize = 9.0f;
    blast.fVelocityJitter = 45.0f;
    blast.fColorChange[3] = -1.0f;

    const std::vector<orvpack::ArchiveEntry> textures = {
        {"glow", SpotTexture(255, 160, 64)}, {"flash", SpotTexture(255, 240, 160)}, {"trace", SpotTexture(160, 200, 255)},
        {"blast", SpotTexture(255, 120, 40)}};
    const std::vector<orvpack::ArchiveEntry> parts = {{glowPart, EffectInfoEntry(EFFECT_KIND_SPRITE, glow)},
                                                      {flashPart, EffectInfoEntry(EFFECT_KIND_PARTICLE, flash)},
                                                      {tracePart, EffectInfoEntry(EFFECT_KIND_TRACE, trace)},
                                                      {blastPart, EffectInfoEntry(EFFECT_KIND_PARTICLE, blast)}};
    std::vector<orvpack::ArchiveEntry> sets = {
        {Number(SAMPLE_EFFECT_ENGINE_GLOW), OneEntrySet(EFFECT_KIND_SPRITE, glowPart, 0.0f, 0.0f, -4.0f)},
        {Number(SAMPLE_EFFECT_MUZZLE_FLASH), OneEntrySet(EFFECT_KIND_PARTICLE, flashPart, 0.0f, 0.0f, 3.0f)},
        {Number(SAMPLE_EFFECT_TRACE), OneEntrySet(EFFECT_KIND_TRACE, tracePart, 0.0f, 0.0f, 0.0f)},
        {Number(SAMPLE_EFFECT_GUN_SHOT),
         SampleShotSet(glowPart, flashPart, soundwriter::SAMPLE_SOUND_GUNFIRE, soundwriter::SAMPLE_SOUND_BULLET_HIT)},
        {Number(SAMPLE_EFFECT_MISSILE),
         SampleShotSet(glowPart, flashPart, soundwriter::SAMPLE_SOUND_MISSILE_LAUNCH, soundwriter::SAMPLE_SOUND_EXPLOSION)}};
    for (int32_t craft : modelwriter::SAMPLE_GEAR_MODELS) sets.push_back({Number(craft), SampleCraftSet()});
    sets.push_back({Number(modelwriter::SAMPLE_MONSTER_MODEL), SampleMonsterSet(glowPart, blastPart)});
    // Every item lying on the field shows the default set of dropped items.
    sets.push_back({Number(SAMPLE_EFFECT_DROPPED_ITEM), SampleDropSet(glowPart)});

    // The path that monster skills fall back to: straight ahead for 200 units; the same path
    // carries the craft away when the pilot ends the game in flight.
    const std::vector<uint8_t> straight = CinemaEntry(1, {{{0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 100, 1}},
                                                          {{0, 0, 200, 0, 0, 1, 0, 1, 0, 0, 0, 200, 100, 1}}});
    // The fall of a shot-down monster or craft: on ahead, nosing down steeper and steeper, far
    // enough below to strike the ground from any height the sample flies at.
    const std::vector<uint8_t> fall = CinemaEntry(1, {{{0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 150, 1}},
                                                      {{0, -60, 120, 0, -0.45f, 0.9f, 0, 1, 0, 0, 0, 0, 150, 1}},
                                                      {{0, -250, 250, 0, -0.8f, 0.6f, 0, 1, 0, 0, 0, 0, 150, 1}},
                                                      {{0, -700, 350, 0, -1, 0.2f, 0, 1, 0, 0, 0, 0, 150, 1}}});
    const std::vector<orvpack::ArchiveEntry> paths = {
        {"99999999", straight}, {"08000008", straight}, {"01000001", fall}};

    std::error_code ec;
    std::filesystem::create_directories(root / "Res-Tex", ec);
    std::filesystem::create_directories(root / "Res-Eff", ec);
    return orvpack::WriteArchive((root / "Res-Tex" / "spreff.tex").string(), textures, {}, error) &&
           orvpack::WriteArchive((root / "Res-Eff" / "effectInfo.inf").string(), parts, {}, error) &&
           orvpack::WriteArchive((root / "Res-Eff" / "objectInfo.inf").string(), sets, {}, error) &&
           orvpack::WriteArchive((root / "Res-Tex" / "cinema.tex").string(), paths, {}, error);
}

} // namespace effectwriter

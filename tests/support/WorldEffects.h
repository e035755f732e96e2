#pragma once
// The effect archives the units load, written by the effect writer, and the fallback cinema path
// of monsters: for each set name a group per
// body-condition bit, each with one sprite. The sprites of the one-shot bits and of the dissolve
// bit (high 0x1) fade out within a second, the others last, and every group's value counts up one
// unit a second so that a test can tell a restarted group from one that ran on. A set carries its
// own name in the header's free bytes, so that a test can tell which set a unit loaded.

#include "engine/ConditionEffectSet.h"
#include "engine/EffectManager.h"
#include "support/EffectFixture.h"
#include "support/NullDevice.h"

#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>

namespace world_effects
{

// The names of the sets the units of the tests load.
inline const char* const kSetNames[] = {
    "00000000", "00001234", // a monster record of no model number; the test unit's own
    "01100001", "01100002", "01100003", "01100012", "01100013", // free-standing effects
    "01100050", "01100080", "01100081",
    "01200016", "01200018",                                                 // dropped items
    "06000100", "11010000", "12000100", "12002100", "20000000",             // craft, monster and pilot models
    "07100000", "07100001", "07110000", "07110001", "07120000", "07123000", "07140000", "07150000", // weapons and their mounts
    "07160000", "07200000", "07200001", "07200030", "07200031", "07300000", // engines, armour
    "07500000", "07630000",                                                 // body, accessories
    "07000000",                                                             // the test weapons' shots
};

constexpr uint64_t kDissolveKey = uint64_t{1} << 32;
constexpr const char* kLastingPart = "91000001";
constexpr const char* kFadingPart = "91000002";

inline std::vector<uint8_t> WorldSet(const std::string& name)
{
    effectwriter::CConditionSetWriter set;
    for (int bit = 0; bit < 64; ++bit)
    {
        const uint64_t key = uint64_t{1} << bit;
        CONDITION_GROUP_RECORD& group = set.AddGroup(key);
        group.fRangeEnd = 1000.0f;
        group.bAnimate = 1;
        group.fRate = 1.0f;
        const bool fades = IsOneShotCondition(key) || key == kDissolveKey;
        set.AddEntry(EFFECT_KIND_SPRITE, std::string(fades ? kFadingPart : kLastingPart) + ".eff");
    }
    std::vector<uint8_t> bytes = set.Bytes();
    std::memcpy(bytes.data(), name.data(), std::min(name.size(), sizeof(OBJECTINFO_HEADER::Reserved) - 1));
    return bytes;
}

// Every set of kSetNames but the missing ones, with their two sprites.
inline void Write(orv::test::EffectFixture& fixture, const std::set<std::string>& missing = {})
{
    fixture.AddPart(kLastingPart, EFFECT_KIND_SPRITE, effectwriter::MakeSprite("", 4, 1.0f));
    SPRITE_EFFECT_RECORD fading = effectwriter::MakeSprite("", 4, 1.0f);
    for (float& change : fading.fColorChange) change = -0.02f;
    fading.nReboundCount = 0;
    fixture.AddPart(kFadingPart, EFFECT_KIND_SPRITE, fading);
    for (const char* name : kSetNames)
        if (!missing.count(name)) fixture.AddRawSet(name, WorldSet(name));
    // The path monster skills and deaths fall back to: 100 units straight ahead in one second.
    fixture.AddPath("99999999", effectwriter::CinemaEntry(1, {{{0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 100, 1}},
                                                               {{0, 0, 100, 0, 0, 1, 0, 1, 0, 0, 0, 100, 100, 1}}}));
}

// The name a set of these archives was loaded from.
inline std::string LoadedName(const CConditionEffectSet& set)
{
    return std::string(reinterpret_cast<const char*>(set.m_Header.Reserved),
                       strnlen(reinterpret_cast<const char*>(set.m_Header.Reserved), sizeof(set.m_Header.Reserved)));
}

// Writes the archives into the content folder and loads them into the effect manager again;
// sets loaded before keep what they read.
inline void Reload(const std::filesystem::path& contentDir, const std::set<std::string>& missing = {})
{
    orv::test::EffectFixture fixture;
    Write(fixture, missing);
    fixture.WriteInto(contentDir);
    g_pEffectManager->InvalidateDeviceObjects();
    g_pEffectManager->DeleteDeviceObjects();
    g_pEffectManager->InitDeviceObjects();
    g_pEffectManager->RestoreDeviceObjects();
}

// The same with a test's own sets besides, made as the others are.
inline void ReloadWith(const std::filesystem::path& contentDir, std::initializer_list<const char*> ownSets)
{
    orv::test::EffectFixture fixture;
    Write(fixture);
    for (const char* name : ownSets) fixture.AddRawSet(name, WorldSet(name));
    fixture.WriteInto(contentDir);
    g_pEffectManager->InvalidateDeviceObjects();
    g_pEffectManager->DeleteDeviceObjects();
    g_pEffectManager->InitDeviceObjects();
    g_pEffectManager->RestoreDeviceObjects();
}

// The effect manager of a test without a client, over these archives.
class StandaloneEffects
{
public:
    StandaloneEffects()
    {
        Write(fixture);
        fixture.Write();
        manager = std::make_unique<CEffectManager>(device.device);
        manager->InitDeviceObjects();
        manager->RestoreDeviceObjects();
    }

    orv::test::EffectFixture fixture;
    orv::test::NullDevice device;
    std::unique_ptr<CEffectManager> manager;
};

} // namespace world_effects

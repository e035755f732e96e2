#pragma once
// The effect archives of one test in a scratch content folder: sprite textures, part records,
// condition sets and cinema paths, written by the effect writer; the effect manager is made over
// them on a device.

#include "effectwriter/EffectWriter.h"
#include "support/ScratchDir.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orv::test
{

class EffectFixture
{
public:
    EffectFixture() = default;
    ~EffectFixture(); // points the content folder back when Write pointed it here

    // A width x height texture of one colour (R, G, B, A).
    void AddTexture(const std::string& name, uint32_t rgba, uint32_t size = 4);
    template <class RECORD> void AddPart(const std::string& name, int32_t kind, const RECORD& record)
    {
        m_Parts.push_back({name, effectwriter::EffectInfoEntry(kind, record)});
    }
    void AddRawPart(const std::string& name, std::vector<uint8_t> bytes) { m_Parts.push_back({name, std::move(bytes)}); }
    void AddSet(const std::string& name, const effectwriter::CConditionSetWriter& set);
    void AddRawSet(const std::string& name, std::vector<uint8_t> bytes) { m_Sets.push_back({name, std::move(bytes)}); }
    // A cinema path (effectwriter::CinemaEntry) of the scene's path archive.
    void AddPath(const std::string& name, std::vector<uint8_t> bytes) { m_Paths.push_back({name, std::move(bytes)}); }
    // Writes the four archives (an archive without entries is left out) into the scratch folder
    // and makes it the content folder.
    void Write();
    // The same into another content folder, which stays as it is.
    void WriteInto(const std::filesystem::path& contentDir) const;

    ScratchDir dir;

private:
    struct ENTRY
    {
        std::string name;
        std::vector<uint8_t> bytes;
    };
    std::vector<ENTRY> m_Textures, m_Parts, m_Sets, m_Paths;
    bool m_bContentSet = false;
};

} // namespace orv::test

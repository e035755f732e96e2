/*
 * Collects named byte entries in memory and turns them into archive files only when asked to
 * write. Textures become PNG bytes and condition sets their serialized bytes at the moment they
 * are added. WriteInto packs each list into its own archive; Write does that in the scratch folder
 * and then points the content folder there, which the destructor undoes.
 */
#include "support/EffectFixture.h"

#include "orvpack/ArchiveWriter.h"
#include "platform/ContentPath.h"
#include "platform/ImageFixtureWriters.h"

#include <filesystem>
#include <fstream>

namespace orv::test
{

namespace
{
std::vector<orvpack::ArchiveEntry> Entries(const auto& list)
{
    std::vector<orvpack::ArchiveEntry> entries;
    for (const auto& entry : list) entries.push_back({entry.name, entry.bytes});
    return entries;
}
} // namespace

EffectFixture::~EffectFixture()
{
    if (m_bContentSet) SetContentDir("");
}

void EffectFixture::AddTexture(const std::string& name, uint32_t rgba, uint32_t size)
{
    PngFixture png;
    png.width = png.height = size;
    // Shifts of 24, 16, 8 and 0 store the highest byte first: 0xFF000080 becomes FF 00 00 80, red
    // at half alpha.
    for (uint32_t i = 0; i < size * size; ++i)
        for (int shift = 24; shift >= 0; shift -= 8) png.pixels.push_back(static_cast<uint8_t>(rgba >> shift));
    m_Textures.push_back({name, WritePngFixture(png)});
}

void EffectFixture::AddSet(const std::string& name, const effectwriter::CConditionSetWriter& set)
{
    m_Sets.push_back({name, set.Bytes()});
}

void EffectFixture::Write()
{
    WriteInto(dir.path());
    SetContentDir(dir.path().string());
    m_bContentSet = true;
}

void EffectFixture::WriteInto(const std::filesystem::path& contentDir) const
{
    const struct
    {
        const char* path;
        const std::vector<ENTRY>& entries;
    } archives[] = {{"Res-Tex/spreff.tex", m_Textures}, {"Res-Eff/effectInfo.inf", m_Parts},
                    {"Res-Eff/objectInfo.inf", m_Sets}, {"Res-Tex/cinema.tex", m_Paths}};
    for (const auto& archive : archives)
    {
        // An empty list also leaves a file already at that path untouched.
        if (archive.entries.empty()) continue;
        const std::filesystem::path path = contentDir / archive.path;
        std::filesystem::create_directories(path.parent_path());
        const std::vector<uint8_t> bytes = orvpack::BuildArchive(Entries(archive.entries));
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
    }
}

} // namespace orv::test

/*
 * Packs a .X file and its textures into an archive, either in memory or on disk. Entries makes the
 * entry list for all three builders, so the order and naming inside are the same whichever is
 * called. The packing and writing themselves are left to orvpack.
 */
#include "modelwriter/ModelArchive.h"

#include "orvpack/ArchiveWriter.h"

#include <cstdio>

namespace modelwriter
{
namespace
{
std::vector<orvpack::ArchiveEntry> Entries(int32_t number, const std::vector<uint8_t>& xfile,
                                           const std::vector<ModelTexture>& textures)
{
    char name[16];
    std::snprintf(name, sizeof(name), "%08d", number);
    // The .X file takes the first place, with the textures after it in the caller's order; both
    // are copied into the entries.
    std::vector<orvpack::ArchiveEntry> entries{{name, xfile}};
    for (const ModelTexture& texture : textures) entries.push_back({texture.name, texture.bytes});
    return entries;
}
} // namespace

std::string ModelArchiveName(int32_t number)
{
    char name[32];
    std::snprintf(name, sizeof(name), "%08d.obj", number);
    return name;
}

std::vector<uint8_t> BuildModelArchive(int32_t number, const std::vector<uint8_t>& xfile,
                                       const std::vector<ModelTexture>& textures)
{
    return orvpack::BuildArchive(Entries(number, xfile, textures));
}

bool WriteModelArchive(const std::string& folder, int32_t number, const std::vector<uint8_t>& xfile,
                       const std::vector<ModelTexture>& textures, std::string& error)
{
    // One number names both the file and its first entry: 3000400 gives "03000400.obj" with
    // "03000400" inside.
    return orvpack::WriteArchive(folder + "/" + ModelArchiveName(number), Entries(number, xfile, textures), {}, error);
}

bool WriteNamedModelArchive(const std::string& path, const std::vector<uint8_t>& xfile,
                            const std::vector<ModelTexture>& textures, std::string& error)
{
    // The path is used as it stands, so the caller supplies the extension.
    return orvpack::WriteArchive(path, Entries(0, xfile, textures), {}, error);
}

} // namespace modelwriter

#pragma once
// Model archives "%08d.obj": the .X file under the bare 8-digit number, then the texture pictures
// its materials name, which sort after it.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace modelwriter
{

struct ModelTexture
{
    std::string name; // at most 11 bytes, sorting after the digits of the model number
    std::vector<uint8_t> bytes;
};

// "%08d.obj" of the number.
std::string ModelArchiveName(int32_t number);

// The archive file's bytes.
std::vector<uint8_t> BuildModelArchive(int32_t number, const std::vector<uint8_t>& xfile,
                                       const std::vector<ModelTexture>& textures);

// Writes the archive into `folder`; false with `error` set on failure.
bool WriteModelArchive(const std::string& folder, int32_t number, const std::vector<uint8_t>& xfile,
                       const std::vector<ModelTexture>& textures, std::string& error);

// An archive under a name of its own ("select_t.obj"): the .X file goes first under "00000000".
bool WriteNamedModelArchive(const std::string& path, const std::vector<uint8_t>& xfile,
                            const std::vector<ModelTexture>& textures, std::string& error);

} // namespace modelwriter

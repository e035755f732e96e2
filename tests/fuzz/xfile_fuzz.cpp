// Feeds arbitrary bytes to the .X reader in its three forms: the first byte picks the form (text,
// binary, or the rest deflated into the compressed form by the harness, so that mutations reach
// the parser behind the inflation), or 0 hands the rest over as a whole file. Every object is then
// walked and its members read, as the model loader does.
#include "platform/XFile.h"

#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

// Holds no file header, since forms 1 and 3 put their own in front. It declares a template whose
// array length comes from an earlier member, and refers by name to the material Red and the frame
// Bone, so mutations start from sized arrays and references.
constexpr char kTextBody[] = R"(
template Extra { DWORD n; array FLOAT f[n]; STRING s; }
Material Red { 1.0;0.0;0.0;1.0;; 5.0; 0.1;0.1;0.1;; 0.0;0.0;0.0;; TextureFilename { "red.png"; } }
Frame Root {
  FrameTransformMatrix { 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,5,1;; }
  Mesh Strip { 4; 0;0;0;, 0;10;0;, 10;10;0;, 10;0;0;; 1; 4;0,1,2,3;;
    MeshNormals { 1; 0;0;-1;; 1; 4;0,0,0,0;; }
    MeshMaterialList { 1; 1; 0;; { Red } }
    SkinWeights { "Bone"; 2; 2,3; 1.0,1.0; 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;; } }
  Frame Bone { Extra { 2; 1.5, 2.5; "x"; } }
}
AnimationSet Move { Animation A { { Bone } AnimationKey { 2; 2; 0;3;0,0,0;;, 100;3;10,0,0;;; } } }
)";

std::vector<uint8_t> Form(uint8_t form, const std::vector<uint8_t>& body)
{
    std::vector<uint8_t> out{form};
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// Builds a one-triangle mesh as binary tokens: 1 starts a name, 2 a string, 6 an integer list and
// 7 a float list, each followed by a 32-bit count, while 10 and 11 are the braces.
std::vector<uint8_t> BinaryBody()
{
    std::vector<uint8_t> out;
    // Copies the value's own bytes, so the argument's type fixes the width written; the casts at
    // the calls keep tokens at two bytes and counts at four.
    auto put = [&out](const auto& v)
    {
        const auto* p = reinterpret_cast<const uint8_t*>(&v);
        out.insert(out.end(), p, p + sizeof(v));
    };
    auto name = [&](const std::string& n)
    {
        put(uint16_t(1)), put(uint32_t(n.size()));
        out.insert(out.end(), n.begin(), n.end());
    };
    name("Mesh"), name("M"), put(uint16_t(10));
    put(uint16_t(6)), put(uint32_t(1)), put(uint32_t(3));
    put(uint16_t(7)), put(uint32_t(9));
    for (float f : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f}) put(f);
    // Five integers: one face, its three corners, then vertices 0, 1 and 2.
    put(uint16_t(6)), put(uint32_t(5));
    for (uint32_t i : {1u, 3u, 0u, 1u, 2u}) put(i);
    name("MeshMaterialList"), put(uint16_t(10)), put(uint16_t(6)), put(uint32_t(3));
    for (uint32_t i : {1u, 1u, 0u}) put(i);
    name("Material"), put(uint16_t(10)), put(uint16_t(7)), put(uint32_t(11));
    for (int i = 0; i < 11; ++i) put(1.0f);
    name("TextureFilename"), put(uint16_t(10)), put(uint16_t(2)), put(uint32_t(5));
    out.insert(out.end(), {'a', '.', 'p', 'n', 'g'});
    // A four-byte 20 ends the string, then the four closing braces end TextureFilename, Material,
    // MeshMaterialList and Mesh in turn.
    put(uint32_t(20)), put(uint16_t(11)), put(uint16_t(11)), put(uint16_t(11)), put(uint16_t(11));
    return out;
}

// Writes a 16-byte header, a four-byte total that counts the header and the plain body but not
// itself, then one block per 32768 input bytes. A body of 40000 bytes gives a total of 40016 and
// blocks of 32768 and 7232.
std::vector<uint8_t> Deflated(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> out(16);
    std::memcpy(out.data(), "xof 0303tzip0032", 16);
    const uint32_t total = static_cast<uint32_t>(16 + size);
    out.insert(out.end(), reinterpret_cast<const uint8_t*>(&total), reinterpret_cast<const uint8_t*>(&total) + 4);
    for (size_t start = 0; start < size; start += 32768)
    {
        const size_t n = std::min<size_t>(32768, size - start);
        z_stream stream{};
        // Negative window bits give raw deflate data, without zlib's header and checksum.
        deflateInit2(&stream, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
        // Each block is a stream of its own, so the 32768 bytes before it are set as its
        // dictionary for matches to reach back into. start is a multiple of 32768, so the pointer
        // stays inside data.
        if (start) deflateSetDictionary(&stream, data + start - 32768, 32768);
        std::vector<uint8_t> packed(deflateBound(&stream, static_cast<uLong>(n)) + 2);
        packed[0] = 'C', packed[1] = 'K';
        stream.next_in = const_cast<Bytef*>(data + start);
        stream.avail_in = static_cast<uInt>(n);
        stream.next_out = packed.data() + 2;
        stream.avail_out = static_cast<uInt>(packed.size() - 2);
        deflate(&stream, Z_FINISH);
        packed.resize(2 + stream.total_out);
        deflateEnd(&stream);
        // The packed size includes the two bytes "CK"; the plain size is at most 32768, so it fits
        // 16 bits.
        const uint16_t sizes[2] = {static_cast<uint16_t>(n), static_cast<uint16_t>(packed.size())};
        out.insert(out.end(), reinterpret_cast<const uint8_t*>(sizes), reinterpret_cast<const uint8_t*>(sizes) + 4);
        out.insert(out.end(), packed.begin(), packed.end());
    }
    return out;
}

// Results of the reads are ignored, since an object may lack a name or an nVertices member. Nested
// data is followed to a depth of 100 to bound the stack; a reference is resolved and released but
// not walked, so a reference back to a parent cannot cause a loop.
void Walk(IDirectXFileData* data, int depth)
{
    const char* type = nullptr;
    DWORD size = 0, length = 0;
    void* bytes = nullptr;
    data->GetType(&type);
    data->GetData(nullptr, &size, &bytes);
    data->GetData("nVertices", &size, &bytes);
    data->GetName(nullptr, &length);
    IDirectXFileObject* child = nullptr;
    while (SUCCEEDED(data->GetNextObject(&child)))
    {
        if (child->AsData() && depth < 100) Walk(child->AsData(), depth + 1);
        IDirectXFileData* resolved = nullptr;
        if (child->AsReference() && SUCCEEDED(child->AsReference()->Resolve(&resolved))) resolved->Release();
        child->Release();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    namespace fs = std::filesystem;
    const std::vector<uint8_t> text(kTextBody, kTextBody + sizeof(kTextBody) - 1);
    for (int i = 1; i < *argc; ++i)
    {
        fs::path corpus = (*argv)[i];
        std::error_code error;
        if ((*argv)[i][0] == '-' || !fs::is_directory(corpus, error) || !fs::is_empty(corpus, error)) continue;
        const std::vector<uint8_t> seeds[] = {Form(1, text), Form(2, BinaryBody()), Form(3, text)};
        int n = 0;
        for (const std::vector<uint8_t>& seed : seeds)
            std::ofstream(corpus / ("seed" + std::to_string(n++)), std::ios::binary)
                .write(reinterpret_cast<const char*>(seed.data()), std::streamsize(seed.size()));
        // One empty folder is seeded at most; later arguments are left as they are.
        break;
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    std::vector<uint8_t> file;
    switch (data[0] % 4)
    {
    case 0:
        file.assign(data + 1, data + size);
        break;
    case 1:
    case 2:
        file.assign(16, 0);
        // Both literals are exactly 16 characters, so the copy leaves out their terminating zero.
        std::memcpy(file.data(), data[0] % 4 == 1 ? "xof 0303txt 0032" : "xof 0303bin 0032", 16);
        file.insert(file.end(), data + 1, data + size);
        break;
    default:
        file = Deflated(data + 1, size - 1);
        break;
    }
    IDirectXFile* reader = nullptr;
    DirectXFileCreate(&reader);
    reader->RegisterTemplates(XFILE_STANDARD_TEMPLATES, XFILE_STANDARD_TEMPLATES_SIZE);
    reader->RegisterTemplates(XFILE_SKINNING_TEMPLATES, XFILE_SKINNING_TEMPLATES_SIZE);
    // The record points into file, which therefore must stay unchanged until the enumeration is
    // released.
    DXFILELOADMEMORY memory{file.data(), static_cast<DWORD>(file.size())};
    IDirectXFileEnumObject* enumeration = nullptr;
    if (SUCCEEDED(reader->CreateEnumObject(&memory, DXFILELOAD_FROMMEMORY, &enumeration)))
    {
        IDirectXFileData* object = nullptr;
        while (SUCCEEDED(enumeration->GetNextDataObject(&object)))
        {
            Walk(object, 0);
            object->Release();
        }
        enumeration->Release();
    }
    reader->Release();
    return 0;
}

/*
 * Turns a model description into the bytes of an .X file. WriteXFile picks a text or a binary
 * emitter, then walks meshes, frames and animation sets in that order, and the Write functions
 * make the same calls whichever emitter is behind them. Calls must come in the order of the file
 * format's members, since nothing checks them: a count goes out before its array, and each Begin
 * needs its End. The output gathers in the emitter's byte buffer, which is returned as it is or
 * passed through CompressXFile, which keeps the 16-byte header readable and deflates the rest in
 * linked blocks.
 */
#include "modelwriter/XFileWriter.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace modelwriter
{
namespace
{

// One form's way of writing objects and their members. The text form separates the members of a
// structure with ';' and the elements of an array with ',', and ends a structure or array with
// ';'; the binary form packs numbers into integer and float lists and needs no separators.
class Emitter
{
public:
    virtual ~Emitter() = default;
    virtual void Begin(const std::string& type, const std::string& name) = 0;
    virtual void End() = 0;
    virtual void Reference(const std::string& name) = 0;
    virtual void String(const std::string& text) = 0;
    virtual void Dword(uint32_t value) = 0;
    virtual void Float(float value) = 0;
    virtual void DwordArray(const std::vector<uint32_t>& values) = 0;
    virtual void FloatArray(const std::vector<float>& values) = 0;
    // One structure of float members (a colour, a vector).
    virtual void FloatStruct(const std::vector<float>& values) = 0;
    // A Matrix4x4: a structure of one array of 16 floats.
    virtual void Matrix(const std::vector<float>& values) = 0;
    // An array of float structures of `width` members each.
    virtual void FloatStructArray(const std::vector<float>& values, size_t width) = 0;
    // An array of MeshFace: each a count and its indices.
    virtual void FaceArray(const std::vector<std::vector<uint32_t>>& faces) = 0;
    // An array of TimedFloatKeys: each a time, a count and its values.
    virtual void KeyArray(const std::vector<std::pair<uint32_t, std::vector<float>>>& keys) = 0;
    // The file so far, header first: the constructor of each emitter puts it in before any object
    // can be written. WriteXFile takes the finished bytes from here.
    std::vector<uint8_t> bytes;

protected:
    // Copies memory as it lies, so numbers put this way take the byte order of the machine running
    // the writer.
    void Put(const void* data, size_t n)
    {
        const auto* p = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + n);
    }
    void Put(const std::string& text) { Put(text.data(), text.size()); }
};

// Nine significant digits are enough for a finite float to read back as the same value. 133 prints
// as "133" and becomes "133.0", 0.5 stays as it is, and 1e10 prints as "1e+10" and is left alone;
// the 'n' in the searched set keeps "nan" and "inf" from gaining a point.
std::string Number(float value)
{
    char number[32];
    std::snprintf(number, sizeof(number), "%.9g", static_cast<double>(value));
    std::string text = number;
    // A whole number still reads as a float with its point.
    if (!std::strpbrk(number, ".eEn")) text += ".0";
    return text;
}

// The separator goes between elements only, so an empty list gives an empty string and the caller
// adds whatever closes the array.
template <typename T, typename Format>
std::string Join(const std::vector<T>& values, const char* separator, Format format)
{
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) out += (i ? separator : "") + format(values[i]);
    return out;
}

class TextEmitter : public Emitter
{
public:
    // The header proper is the first 16 characters; the line break already belongs to the body, so
    // CompressXFile packs it with the rest.
    TextEmitter() { Put(std::string("xof 0303txt 0032\n")); }
    void Begin(const std::string& type, const std::string& name) override
    {
        Put(type + (name.empty() ? "" : " " + name) + " {\n");
    }
    void End() override { Put(std::string("}\n")); }
    void Reference(const std::string& name) override { Put("{ " + name + " }\n"); }
    void String(const std::string& text) override { Put("\"" + text + "\";\n"); }
    void Dword(uint32_t value) override { Put(std::to_string(value) + ";\n"); }
    void Float(float value) override { Put(Number(value) + ";\n"); }
    void DwordArray(const std::vector<uint32_t>& values) override
    {
        Put(Join(values, ",", [](uint32_t v) { return std::to_string(v); }) + ";\n");
    }
    void FloatArray(const std::vector<float>& values) override { Put(Join(values, ",", Number) + ";\n"); }
    // One ';' ends the last member and the next ends the structure: {1, 0, 0} gives
    // "1.0;0.0;0.0;;".
    void FloatStruct(const std::vector<float>& values) override { Put(Join(values, ";", Number) + ";;\n"); }
    // The sixteen values are one array member, hence the commas; the first ';' ends that array and
    // the second the structure around it.
    void Matrix(const std::vector<float>& values) override { Put(Join(values, ",", Number) + ";;\n"); }
    // Cuts the flat list into groups of `width`, so its length should be a multiple of that. With
    // width 2, {0, 1, 2, 3} gives "0.0;1.0;," and then "2.0;3.0;;", where the very last ';' ends
    // the array.
    void FloatStructArray(const std::vector<float>& values, size_t width) override
    {
        std::vector<std::string> items;
        for (size_t i = 0; i + width <= values.size(); i += width)
            items.push_back(Join(std::vector<float>(values.begin() + i, values.begin() + i + width), ";", Number) + ";");
        Put(Join(items, ",\n", [](const std::string& t) { return t; }) + ";\n");
    }
    // A single quad 0, 1, 2, 3 comes out as "4;0,1,2,3;;": the count, the indices with their own
    // ';', then the one that ends the array of faces.
    void FaceArray(const std::vector<std::vector<uint32_t>>& faces) override
    {
        Put(Join(faces, ",\n",
                 [](const std::vector<uint32_t>& face)
                 {
                     return std::to_string(face.size()) + ";" +
                            Join(face, ",", [](uint32_t v) { return std::to_string(v); }) + ";";
                 }) +
            ";\n");
    }
    // A key at time 0 with the values 1 and 2 gives "0;2;1.0,2.0;;", one ';' for the values and
    // one for the structure holding them; the array adds a third after the last key.
    void KeyArray(const std::vector<std::pair<uint32_t, std::vector<float>>>& keys) override
    {
        Put(Join(keys, ",\n",
                 [](const std::pair<uint32_t, std::vector<float>>& key)
                 {
                     return std::to_string(key.first) + ";" + std::to_string(key.second.size()) + ";" +
                            Join(key.second, ",", Number) + ";;";
                 }) +
            ";\n");
    }
};

// Each item starts with a 16-bit token. Names, strings and number lists follow it with a 32-bit
// count of characters or elements, not of bytes, while the braces (10 and 11) and the semicolon
// stand alone.
class BinaryEmitter : public Emitter
{
public:
    BinaryEmitter() { Put(std::string("xof 0303bin 0032")); }
    void Begin(const std::string& type, const std::string& name) override
    {
        Name(type);
        if (!name.empty()) Name(name);
        Token(10);
    }
    void End() override { Token(11); }
    void Reference(const std::string& name) override
    {
        Token(10);
        Name(name);
        Token(11);
    }
    void String(const std::string& text) override
    {
        Token(2);
        Word32(static_cast<uint32_t>(text.size()));
        Put(text);
        Token(20); // the terminating semicolon
    }
    // A single number is a list of one, so a count and the array after it go out as two lists,
    // each with its own token.
    void Dword(uint32_t value) override { DwordArray({value}); }
    void Float(float value) override { FloatArray({value}); }
    void DwordArray(const std::vector<uint32_t>& values) override
    {
        Token(6);
        Word32(static_cast<uint32_t>(values.size()));
        Put(values.data(), values.size() * 4);
    }
    void FloatArray(const std::vector<float>& values) override
    {
        Token(7);
        Word32(static_cast<uint32_t>(values.size()));
        Put(values.data(), values.size() * 4);
    }
    void FloatStruct(const std::vector<float>& values) override { FloatArray(values); }
    void Matrix(const std::vector<float>& values) override { FloatArray(values); }
    void FloatStructArray(const std::vector<float>& values, size_t) override { FloatArray(values); }
    // Counts and indices share one integer list: the triangles 0, 1, 2 and 2, 1, 3 become 3, 0, 1,
    // 2, 3, 2, 1, 3.
    void FaceArray(const std::vector<std::vector<uint32_t>>& faces) override
    {
        std::vector<uint32_t> values;
        for (const auto& face : faces)
        {
            values.push_back(static_cast<uint32_t>(face.size()));
            values.insert(values.end(), face.begin(), face.end());
        }
        DwordArray(values);
    }
    // Times and counts are integers but the values are floats, so the lists alternate, two for
    // each key, and the keys cannot be merged into one list as the faces are.
    void KeyArray(const std::vector<std::pair<uint32_t, std::vector<float>>>& keys) override
    {
        for (const auto& [time, values] : keys)
        {
            DwordArray({time, static_cast<uint32_t>(values.size())});
            FloatArray(values);
        }
    }

private:
    void Token(uint16_t token) { Put(&token, 2); }
    void Word32(uint32_t value) { Put(&value, 4); }
    void Name(const std::string& name)
    {
        Token(1);
        Word32(static_cast<uint32_t>(name.size()));
        Put(name);
    }
};

std::vector<float> Flatten(const std::vector<Vec3>& vectors)
{
    std::vector<float> out;
    for (const Vec3& v : vectors) out.insert(out.end(), v.begin(), v.end());
    return out;
}

// The mesh's own members, vertices and faces, must come before the nested objects. Normals,
// texture coordinates and materials are left out when their lists are empty.
void WriteMesh(Emitter& e, const XMesh& mesh)
{
    e.Begin("Mesh", mesh.name);
    e.Dword(static_cast<uint32_t>(mesh.vertices.size()));
    e.FloatStructArray(Flatten(mesh.vertices), 3);
    e.Dword(static_cast<uint32_t>(mesh.faces.size()));
    e.FaceArray(mesh.faces);
    if (!mesh.normals.empty())
    {
        e.Begin("MeshNormals", "");
        e.Dword(static_cast<uint32_t>(mesh.normals.size()));
        e.FloatStructArray(Flatten(mesh.normals), 3);
        // Normals have their own index lists, so a corner may use a different index for its normal
        // than for its position; they should match the mesh's faces one for one, corner by corner.
        e.Dword(static_cast<uint32_t>(mesh.faceNormals.size()));
        e.FaceArray(mesh.faceNormals);
        e.End();
    }
    if (!mesh.texCoords.empty())
    {
        e.Begin("MeshTextureCoords", "");
        e.Dword(static_cast<uint32_t>(mesh.texCoords.size()));
        std::vector<float> uv;
        for (const auto& t : mesh.texCoords) uv.insert(uv.end(), t.begin(), t.end());
        e.FloatStructArray(uv, 2);
        e.End();
    }
    if (!mesh.materials.empty())
    {
        e.Begin("MeshMaterialList", "");
        e.Dword(static_cast<uint32_t>(mesh.materials.size()));
        // One material index for each face, pointing into the list of materials written below.
        e.Dword(static_cast<uint32_t>(mesh.faceMaterials.size()));
        e.DwordArray(mesh.faceMaterials);
        for (const XMaterial& m : mesh.materials)
        {
            e.Begin("Material", "");
            e.FloatStruct({m.diffuse.begin(), m.diffuse.end()});
            e.Float(m.power);
            e.FloatStruct({m.specular.begin(), m.specular.end()});
            e.FloatStruct({m.emissive.begin(), m.emissive.end()});
            if (!m.texture.empty())
            {
                e.Begin("TextureFilename", "");
                e.String(m.texture);
                e.End();
            }
            e.End();
        }
        e.End();
    }
    for (const XSkinWeights& s : mesh.skin)
    {
        e.Begin("SkinWeights", "");
        e.String(s.bone);
        // This one count serves both arrays, so `weights` must be as long as `vertices`.
        e.Dword(static_cast<uint32_t>(s.vertices.size()));
        e.DwordArray(s.vertices);
        e.FloatArray(s.weights);
        e.Matrix({s.offset.begin(), s.offset.end()});
        e.End();
    }
    e.End();
}

// Children are written before the parent's End, so the nesting of the objects in the file is the
// frame tree itself.
void WriteFrame(Emitter& e, const XFrame& frame)
{
    e.Begin("Frame", frame.name);
    if (frame.hasMatrix)
    {
        e.Begin("FrameTransformMatrix", "");
        e.Matrix({frame.matrix.begin(), frame.matrix.end()});
        e.End();
    }
    for (const XMesh& mesh : frame.meshes) WriteMesh(e, mesh);
    for (const XFrame& child : frame.children) WriteFrame(e, child);
    e.End();
}

void WriteAnimationSet(Emitter& e, const XAnimationSet& set)
{
    e.Begin("AnimationSet", set.name);
    for (const XAnimation& animation : set.animations)
    {
        e.Begin("Animation", animation.name);
        if (!animation.target.empty()) e.Reference(animation.target);
        for (const XAnimationKeys& keys : animation.keys)
        {
            e.Begin("AnimationKey", "");
            e.Dword(keys.kind);
            e.Dword(static_cast<uint32_t>(keys.keys.size()));
            e.KeyArray(keys.keys);
            e.End();
        }
        e.End();
    }
    e.End();
}

} // namespace

// Frames go out before the animation sets, so a frame that an animation refers to by name has
// already been defined. The compressed forms are first written in full as plain text or binary.
std::vector<uint8_t> WriteXFile(const XModelFile& model, XFormat format)
{
    const bool binary = format == XFormat::Binary || format == XFormat::BinaryCompressed;
    std::unique_ptr<Emitter> e;
    if (binary)
        e = std::make_unique<BinaryEmitter>();
    else
        e = std::make_unique<TextEmitter>();
    for (const XMesh& mesh : model.meshes) WriteMesh(*e, mesh);
    for (const XFrame& frame : model.frames) WriteFrame(*e, frame);
    for (const XAnimationSet& set : model.animationSets) WriteAnimationSet(*e, set);
    if (format == XFormat::Text || format == XFormat::Binary) return std::move(e->bytes);
    return CompressXFile(e->bytes);
}

// Needs at least the 16 header bytes in `plain`; both emitters write them on construction.
std::vector<uint8_t> CompressXFile(const std::vector<uint8_t>& plain)
{
    constexpr size_t kHeader = 16, kBlock = 32768;
    std::vector<uint8_t> out(plain.begin(), plain.begin() + kHeader);
    std::memcpy(out.data() + 8, std::memcmp(plain.data() + 8, "bin ", 4) == 0 ? "bzip" : "tzip", 4);
    // Counts the header too, though that is not compressed: 40016 bytes in give a total of 40016
    // and two blocks, of 32768 and 7232 bytes.
    const uint32_t total = static_cast<uint32_t>(plain.size());
    out.insert(out.end(), reinterpret_cast<const uint8_t*>(&total), reinterpret_cast<const uint8_t*>(&total) + 4);
    size_t previous = kHeader;
    for (size_t start = kHeader; start < plain.size(); start += kBlock)
    {
        const size_t size = std::min(kBlock, plain.size() - start);
        z_stream stream{};
        // Negative window bits ask zlib for raw deflate data, without its own header and checksum;
        // the "CK" mark takes their place.
        deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
        // Each block may refer back into the block before it.
        if (start > previous) deflateSetDictionary(&stream, plain.data() + previous, static_cast<uInt>(start - previous));
        // Room for the worst case, so that one call with Z_FINISH can complete the block, plus two
        // bytes for the mark.
        std::vector<uint8_t> packed(deflateBound(&stream, static_cast<uLong>(size)) + 2);
        packed[0] = 'C';
        packed[1] = 'K';
        stream.next_in = const_cast<Bytef*>(plain.data() + start);
        stream.avail_in = static_cast<uInt>(size);
        stream.next_out = packed.data() + 2;
        stream.avail_out = static_cast<uInt>(packed.size() - 2);
        deflate(&stream, Z_FINISH);
        packed.resize(2 + stream.total_out);
        deflateEnd(&stream);
        // The inflated size, then the packed size with the two mark bytes counted in. A full block
        // of 32768 still fits 16 bits.
        const uint16_t sizes[2] = {static_cast<uint16_t>(size), static_cast<uint16_t>(packed.size())};
        out.insert(out.end(), reinterpret_cast<const uint8_t*>(sizes), reinterpret_cast<const uint8_t*>(sizes) + 4);
        out.insert(out.end(), packed.begin(), packed.end());
        // The next dictionary is thus exactly the block just packed, 32768 bytes, as far back as
        // deflate can refer. Blocks must therefore be inflated in order.
        previous = start;
    }
    return out;
}

} // namespace modelwriter

#include "modelwriter/XFileWriter.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace modelwriter
{
namespace
{

// One form's way of writing objects and their values.
class Emitter
{
public:
    virtual ~Emitter() = default;
    virtual void Begin(const std::string& type, const std::string& name) = 0;
    virtual void End() = 0;
    virtual void Ints(const std::vector<uint32_t>& values) = 0;
    virtual void Floats(const std::vector<float>& values) = 0;
    virtual void String(const std::string& text) = 0;
    virtual void Reference(const std::string& name) = 0;
    std::vector<uint8_t> bytes;

protected:
    void Put(const void* data, size_t n)
    {
        const auto* p = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + n);
    }
    void Put(const std::string& text) { Put(text.data(), text.size()); }
};

class TextEmitter : public Emitter
{
public:
    TextEmitter() { Put(std::string("xof 0303txt 0032\n")); }
    void Begin(const std::string& type, const std::string& name) override
    {
        Put(type + (name.empty() ? "" : " " + name) + " {\n");
    }
    void End() override { Put(std::string("}\n")); }
    void Ints(const std::vector<uint32_t>& values) override
    {
        std::string line;
        for (size_t i = 0; i < values.size(); ++i) line += std::to_string(values[i]) + (i + 1 < values.size() ? "," : "");
        Put(line + ";\n");
    }
    void Floats(const std::vector<float>& values) override
    {
        std::string line;
        char number[32];
        for (size_t i = 0; i < values.size(); ++i)
        {
            std::snprintf(number, sizeof(number), "%.9g", static_cast<double>(values[i]));
            // A whole number still reads as a float with its point.
            line += number;
            if (!std::strpbrk(number, ".eE")) line += ".0";
            line += i + 1 < values.size() ? "," : "";
        }
        Put(line + ";\n");
    }
    void String(const std::string& text) override { Put("\"" + text + "\";\n"); }
    void Reference(const std::string& name) override { Put("{ " + name + " }\n"); }
};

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
    void Ints(const std::vector<uint32_t>& values) override
    {
        Token(6);
        Dword(static_cast<uint32_t>(values.size()));
        Put(values.data(), values.size() * 4);
    }
    void Floats(const std::vector<float>& values) override
    {
        Token(7);
        Dword(static_cast<uint32_t>(values.size()));
        Put(values.data(), values.size() * 4);
    }
    void String(const std::string& text) override
    {
        Token(2);
        Dword(static_cast<uint32_t>(text.size()));
        Put(text);
        Dword(20); // the terminating semicolon, as a DWORD
    }
    void Reference(const std::string& name) override
    {
        Token(10);
        Name(name);
        Token(11);
    }

private:
    void Token(uint16_t token) { Put(&token, 2); }
    void Dword(uint32_t value) { Put(&value, 4); }
    void Name(const std::string& name)
    {
        Token(1);
        Dword(static_cast<uint32_t>(name.size()));
        Put(name);
    }
};

std::vector<float> Flatten(const std::vector<Vec3>& vectors)
{
    std::vector<float> out;
    for (const Vec3& v : vectors) out.insert(out.end(), v.begin(), v.end());
    return out;
}

void WriteFaces(Emitter& e, const std::vector<std::vector<uint32_t>>& faces)
{
    std::vector<uint32_t> values{static_cast<uint32_t>(faces.size())};
    for (const auto& face : faces)
    {
        values.push_back(static_cast<uint32_t>(face.size()));
        values.insert(values.end(), face.begin(), face.end());
    }
    e.Ints(values);
}

void WriteMesh(Emitter& e, const XMesh& mesh)
{
    e.Begin("Mesh", mesh.name);
    e.Ints({static_cast<uint32_t>(mesh.vertices.size())});
    e.Floats(Flatten(mesh.vertices));
    WriteFaces(e, mesh.faces);
    if (!mesh.normals.empty())
    {
        e.Begin("MeshNormals", "");
        e.Ints({static_cast<uint32_t>(mesh.normals.size())});
        e.Floats(Flatten(mesh.normals));
        WriteFaces(e, mesh.faceNormals);
        e.End();
    }
    if (!mesh.texCoords.empty())
    {
        e.Begin("MeshTextureCoords", "");
        e.Ints({static_cast<uint32_t>(mesh.texCoords.size())});
        std::vector<float> uv;
        for (const auto& t : mesh.texCoords) uv.insert(uv.end(), t.begin(), t.end());
        e.Floats(uv);
        e.End();
    }
    if (!mesh.materials.empty())
    {
        e.Begin("MeshMaterialList", "");
        std::vector<uint32_t> list{static_cast<uint32_t>(mesh.materials.size()),
                                   static_cast<uint32_t>(mesh.faceMaterials.size())};
        list.insert(list.end(), mesh.faceMaterials.begin(), mesh.faceMaterials.end());
        e.Ints(list);
        for (const XMaterial& m : mesh.materials)
        {
            e.Begin("Material", "");
            e.Floats({m.diffuse[0], m.diffuse[1], m.diffuse[2], m.diffuse[3], m.power, m.specular[0], m.specular[1],
                      m.specular[2], m.emissive[0], m.emissive[1], m.emissive[2]});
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
        e.Ints({static_cast<uint32_t>(s.vertices.size())});
        e.Ints(s.vertices);
        std::vector<float> values = s.weights;
        values.insert(values.end(), s.offset.begin(), s.offset.end());
        e.Floats(values);
        e.End();
    }
    e.End();
}

void WriteFrame(Emitter& e, const XFrame& frame)
{
    e.Begin("Frame", frame.name);
    if (frame.hasMatrix)
    {
        e.Begin("FrameTransformMatrix", "");
        e.Floats({frame.matrix.begin(), frame.matrix.end()});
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
            e.Ints({keys.kind, static_cast<uint32_t>(keys.keys.size())});
            for (const auto& [time, values] : keys.keys)
            {
                e.Ints({time, static_cast<uint32_t>(values.size())});
                e.Floats(values);
            }
            e.End();
        }
        e.End();
    }
    e.End();
}

} // namespace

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

std::vector<uint8_t> CompressXFile(const std::vector<uint8_t>& plain)
{
    constexpr size_t kHeader = 16, kBlock = 32768;
    std::vector<uint8_t> out(plain.begin(), plain.begin() + kHeader);
    std::memcpy(out.data() + 8, std::memcmp(plain.data() + 8, "bin ", 4) == 0 ? "bzip" : "tzip", 4);
    const uint32_t total = static_cast<uint32_t>(plain.size());
    out.insert(out.end(), reinterpret_cast<const uint8_t*>(&total), reinterpret_cast<const uint8_t*>(&total) + 4);
    size_t previous = kHeader;
    for (size_t start = kHeader; start < plain.size(); start += kBlock)
    {
        const size_t size = std::min(kBlock, plain.size() - start);
        z_stream stream{};
        deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
        // Each block may refer back into the block before it.
        if (start > previous) deflateSetDictionary(&stream, plain.data() + previous, static_cast<uInt>(start - previous));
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
        const uint16_t sizes[2] = {static_cast<uint16_t>(size), static_cast<uint16_t>(packed.size())};
        out.insert(out.end(), reinterpret_cast<const uint8_t*>(sizes), reinterpret_cast<const uint8_t*>(sizes) + 4);
        out.insert(out.end(), packed.begin(), packed.end());
        previous = start;
    }
    return out;
}

} // namespace modelwriter

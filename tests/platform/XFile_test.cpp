// The .X reader: objects, members, references and templates through the enumeration, and damaged
// files in every form failing with one diagnostic line.
#include "platform/DebugOut.h"
#include "platform/XFile.h"

#include "modelwriter/XFileWriter.h"
#include "support/Bytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

// A file object with the standard and skinning templates.
struct XReader
{
    // The templates go in before Open, because the parser needs them to lay out the members of the
    // objects it reads.
    XReader()
    {
        DirectXFileCreate(&file);
        file->RegisterTemplates(XFILE_STANDARD_TEMPLATES, XFILE_STANDARD_TEMPLATES_SIZE);
        file->RegisterTemplates(XFILE_SKINNING_TEMPLATES, XFILE_SKINNING_TEMPLATES_SIZE);
    }
    // The enumeration is null when Open failed or when a test released it early and cleared the
    // pointer, so it is checked. The file is released last.
    ~XReader()
    {
        if (enumeration) enumeration->Release();
        file->Release();
    }
    // Call it once per reader, since a second call would overwrite the enumeration pointer. A
    // damaged file already fails here, before any object is asked for.
    HRESULT Open(const std::vector<uint8_t>& bytes)
    {
        DXFILELOADMEMORY memory{bytes.data(), static_cast<DWORD>(bytes.size())};
        return file->CreateEnumObject(&memory, DXFILELOAD_FROMMEMORY, &enumeration);
    }
    IDirectXFile* file = nullptr;
    IDirectXFileEnumObject* enumeration = nullptr;
};

std::string TypeOf(IDirectXFileData* data)
{
    const char* type = nullptr;
    data->GetType(&type);
    return type;
}

// The length goes in as the buffer's size, so a name has room for 63 characters and its
// terminator. An object without a name yields an empty string, and "?" appears only when the call
// fails.
std::string NameOf(IDirectXFileObject* object)
{
    char name[64];
    DWORD length = sizeof(name);
    return SUCCEEDED(object->GetName(name, &length)) ? name : "?";
}

// Type and name of every object, children in brackets, references as "&name".
std::string Outline(IDirectXFileData* data)
{
    std::string out = TypeOf(data) + ":" + NameOf(data);
    IDirectXFileObject* child = nullptr;
    std::string inner;
    while (SUCCEEDED(data->GetNextObject(&child)))
    {
        inner += inner.empty() ? "" : " ";
        // Data objects are outlined recursively, while a reference is only named and not followed.
        // A shared object is therefore written out once, where it is defined.
        inner += child->AsData() ? Outline(child->AsData()) : "&" + NameOf(child);
        child->Release();
    }
    return inner.empty() ? out : out + "[" + inner + "]";
}

// It reads from wherever the enumeration stands to its end, so a test that wants the whole file
// calls it before taking objects itself.
std::string OutlineFile(XReader& reader)
{
    std::string out;
    IDirectXFileData* data = nullptr;
    while (SUCCEEDED(reader.enumeration->GetNextDataObject(&data)))
    {
        out += (out.empty() ? "" : " ") + Outline(data);
        data->Release();
    }
    return out;
}

// Red is defined at the top level and referenced two frames deep, so the reference has to be found
// by name outside its own parent. Unknown holds nested braces, so skipping it means matching them
// and not stopping at the first closing one.
constexpr std::string_view kScene = R"(xof 0303txt 0032
# a comment, and templates of the file's own
template Marker { <11111111-2222-3333-4444-555555555555> DWORD id; STRING label; array WORD pair[2]; }
Material Red { 1.0; 0.0; 0.0; 1.0;; 5.0; 0.1; 0.1; 0.1;; 0.0; 0.0; 0.0;; TextureFilename { "red.png"; } }
Frame Top {
  Unknown { 1; 2; { nested } }   // a template nobody defined: skipped
  Marker Tag { 7; "seven"; 3, 4; }
  Frame Inner { { Red } }
}
)";

TEST(XFile, EnumeratesObjectsChildrenAndReferences)
{
    XReader reader;
    ASSERT_EQ(reader.Open(TextBytes(kScene)), S_OK);
    // The Marker template itself is no object and does not appear, and Unknown leaves no trace.
    // TextureFilename has no name, hence nothing after its colon.
    EXPECT_EQ(OutlineFile(reader), "Material:Red[TextureFilename:] Frame:Top[Marker:Tag Frame:Inner[&Red]]");
}

TEST(XFile, GivesMembersPackedAndResolvesReferencesByName)
{
    XReader reader;
    ASSERT_EQ(reader.Open(TextBytes(kScene)), S_OK);
    IDirectXFileData* red = nullptr;
    IDirectXFileData* top = nullptr;
    ASSERT_EQ(reader.enumeration->GetNextDataObject(&red), S_OK);
    ASSERT_EQ(reader.enumeration->GetNextDataObject(&top), S_OK);
    IDirectXFileData* none = nullptr;
    EXPECT_EQ(reader.enumeration->GetNextDataObject(&none), DXFILEERR_NOMOREOBJECTS);

    DWORD size = 0;
    void* data = nullptr;
    ASSERT_EQ(red->GetData(nullptr, &size, &data), S_OK);
    // 4 colour floats, 1 power, and 3 + 3 for the two other colours make 11 floats, 44 bytes.
    EXPECT_EQ(size, 11u * 4) << "ColorRGBA, power, two ColorRGB";
    // Given a member's name, GetData narrows both the size and the pointer to that member.
    ASSERT_EQ(red->GetData("power", &size, &data), S_OK);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(*static_cast<float*>(data), 5.0f);

    IDirectXFileObject* child = nullptr;
    // The Unknown object before it was skipped, so the first child is the Marker.
    ASSERT_EQ(top->GetNextObject(&child), S_OK);
    IDirectXFileData* tag = child->AsData();
    ASSERT_EQ(tag->GetData(nullptr, &size, &data), S_OK);
    // The members follow one another without padding: 4 bytes of id, a pointer to the string, then
    // two 2-byte words. With 8-byte pointers that is 16 bytes.
    ASSERT_EQ(size, 4 + sizeof(char*) + 2 * 2);
    const auto* bytes = static_cast<const uint8_t*>(data);
    uint32_t id = 0;
    const char* label = nullptr;
    uint16_t pair[2] = {};
    // The label pointer sits at offset 4, which is not aligned for an 8-byte pointer, so the
    // members are copied out and not read through a cast struct.
    std::memcpy(&id, bytes, 4);
    std::memcpy(&label, bytes + 4, sizeof(label));
    std::memcpy(pair, bytes + 4 + sizeof(label), 4);
    EXPECT_EQ(id, 7u);
    EXPECT_STREQ(label, "seven");
    EXPECT_EQ(pair[0], 3);
    EXPECT_EQ(pair[1], 4);
    child->Release();

    ASSERT_EQ(top->GetNextObject(&child), S_OK); // Inner
    IDirectXFileObject* reference = nullptr;
    ASSERT_EQ(child->AsData()->GetNextObject(&reference), S_OK);
    ASSERT_NE(reference->AsReference(), nullptr);
    IDirectXFileData* resolved = nullptr;
    // Resolve gives the Material object itself, as a further reference that the test has to
    // release.
    ASSERT_EQ(reference->AsReference()->Resolve(&resolved), S_OK);
    EXPECT_EQ(NameOf(resolved), "Red");
    EXPECT_EQ(TypeOf(resolved), "Material");
    // The children outlive the enumeration and the parents they came from.
    reader.enumeration->Release();
    // Cleared so that the reader's destructor does not release the enumeration a second time.
    reader.enumeration = nullptr;
    red->Release();
    top->Release();
    child->Release();
    reference->Release();
    // By now everything else taken from the enumeration is released, so the member data must be
    // kept alive by this one object.
    ASSERT_EQ(resolved->GetData("faceColor", &size, &data), S_OK);
    EXPECT_EQ(static_cast<float*>(data)[0], 1.0f);
    resolved->Release();
}

TEST(XFile, ReadsEightByteFloatsAsFloats)
{
    XReader reader;
    // The header's last field gives the float size in bits, so 0064 makes each float in the file 8
    // bytes wide.
    std::vector<uint8_t> file = TextBytes("xof 0303bin 0064");
    auto put = [&file](const auto& value)
    {
        const auto* p = reinterpret_cast<const uint8_t*>(&value);
        file.insert(file.end(), p, p + sizeof(value));
    };
    // Binary tokens are 16-bit numbers. Token 1 is a name, followed by its 32-bit length and its
    // letters, here the 6 of "Vector".
    put(uint16_t(1)), put(uint32_t(6)), file.insert(file.end(), {'V', 'e', 'c', 't', 'o', 'r'});
    // Tokens 10 and 11 are the braces and 7 is a float list with its count. The three literals are
    // doubles, so put appends 8 bytes for each.
    put(uint16_t(10)), put(uint16_t(7)), put(uint32_t(3)), put(1.5), put(-2.0), put(0.25), put(uint16_t(11));
    ASSERT_EQ(reader.Open(file), S_OK);
    IDirectXFileData* vector = nullptr;
    ASSERT_EQ(reader.enumeration->GetNextDataObject(&vector), S_OK);
    DWORD size = 0;
    void* data = nullptr;
    vector->GetData(nullptr, &size, &data);
    // Three members of 4 bytes each: the 24 bytes in the file were narrowed to float while
    // reading. The values used are exact in both widths, so they can be compared for equality.
    ASSERT_EQ(size, 12u);
    EXPECT_EQ(static_cast<float*>(data)[0], 1.5f);
    EXPECT_EQ(static_cast<float*>(data)[2], 0.25f);
    vector->Release();
}

// A two-vertex mesh written in each form, to be broken in each.
std::vector<uint8_t> SmallMesh(modelwriter::XFormat format)
{
    modelwriter::XModelFile file;
    modelwriter::XMesh mesh;
    mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh.faces = {{0, 1, 2}};
    // The mesh has no name and no frame around it, which fixes where its first list starts in the
    // binary form. The hugeList case below counts on that offset.
    file.meshes = {mesh};
    return modelwriter::WriteXFile(file, format);
}

TEST(XFile, RejectsDamagedFilesWithOneDiagnosticLine)
{
    using modelwriter::XFormat;
    struct DAMAGE_CASE
    {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> truncatedBinary = SmallMesh(XFormat::Binary);
    // Cutting the tail takes away the token that closes the Mesh object, so the data ends inside
    // it.
    truncatedBinary.resize(truncatedBinary.size() - 9);
    std::vector<uint8_t> truncatedZip = SmallMesh(XFormat::BinaryCompressed);
    truncatedZip.resize(truncatedZip.size() - 3);
    std::vector<uint8_t> corruptZip = SmallMesh(XFormat::TextCompressed);
    // The exclusive or is sure to change the byte, whatever it was. The position, past the middle
    // of the file, leaves the header at the front intact.
    corruptZip[corruptZip.size() / 2 + 10] ^= 0x5A;
    std::vector<uint8_t> hugeList = SmallMesh(XFormat::Binary);
    // The vertex count's list says it holds a billion integers.
    const uint32_t billion = 1000000000;
    // The offset walks the start of the file: 16 bytes of header, 2 for the name token, 4 for its
    // length, 4 for "Mesh", 2 for the brace and 2 for the list token. The list's count is at byte
    // 30.
    std::memcpy(hugeList.data() + 16 + 2 + 4 + 4 + 2 + 2, &billion, 4);
    std::string deep = "xof 0303txt 0032\n";
    for (int i = 0; i < 200; ++i) deep += "Frame {";
    // Each entry has to fail as a bad file. The vertex count of 4,000,000,000 would need 48 GB at
    // 12 bytes a vertex, so a count must be held against the data present before memory is taken
    // for it. The template case sizes its array by n, a member it never declares.
    const DAMAGE_CASE cases[] = {
        {"not an X file", TextBytes("xof 0202txt 0032 Frame {}")},
        {"unknown format", TextBytes("xof 0303abc 0032 Frame {}")},
        {"vertex count past the data", TextBytes("xof 0303txt 0032 Mesh { 4000000000; 0.0;0.0;0.0;; 0;; }")},
        {"unterminated object", TextBytes("xof 0303txt 0032 Frame A { Frame B { }")},
        {"string where a number goes", TextBytes("xof 0303txt 0032 Vector { 1.0; \"two\"; 3.0; }")},
        {"template naming an unknown size",
         TextBytes("xof 0303txt 0032 template T { array DWORD a[n]; } T { }")},
        {"nesting past the limit", TextBytes(deep)},
        {"truncated binary", truncatedBinary},
        {"list longer than the file", hugeList},
        {"truncated compressed block", truncatedZip},
        {"corrupt compressed block", corruptZip},
    };
    for (const DAMAGE_CASE& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<std::string> lines;
        // The hook goes in before the reader exists, so a line from any step would be counted. It
        // captures lines by reference and therefore has to be removed before lines goes out of
        // scope.
        orv::SetDebugLineHook([&lines](std::string_view line) { lines.emplace_back(line); });
        XReader reader;
        EXPECT_EQ(reader.Open(c.bytes), DXFILEERR_BADFILE);
        // A failed open hands out no enumeration, so the reader's destructor has only the file to
        // release.
        EXPECT_EQ(reader.enumeration, nullptr);
        orv::SetDebugLineHook({});
        // Exactly one line: silence would hide the cause, and more would mean that several levels
        // reported the same failure.
        EXPECT_EQ(lines.size(), 1u);
    }
}

TEST(XFile, ReadsTheSameObjectsInEveryForm)
{
    using modelwriter::XFormat;
    std::string expected;
    for (XFormat format : {XFormat::Text, XFormat::Binary, XFormat::TextCompressed, XFormat::BinaryCompressed})
    {
        modelwriter::XModelFile file;
        modelwriter::XFrame frame;
        frame.name = "F";
        frame.hasMatrix = true;
        modelwriter::XMesh mesh;
        mesh.name = "M";
        mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        mesh.faces = {{0, 1, 2}};
        mesh.materials = {{}};
        mesh.materials[0].texture = "t.png";
        mesh.faceMaterials = {0};
        frame.meshes = {mesh};
        file.frames = {frame};
        XReader reader;
        ASSERT_EQ(reader.Open(modelwriter::WriteXFile(file, format)), S_OK);
        const std::string outline = OutlineFile(reader);
        // The text form comes first and sets the outline the other three are compared with.
        if (expected.empty()) expected = outline;
        EXPECT_EQ(outline, expected) << int(format);
    }
    // Comparing the forms with each other would not notice a mistake common to all four, so the
    // outline is also checked against a fixed string.
    EXPECT_EQ(expected, "Frame:F[FrameTransformMatrix: Mesh:M[MeshMaterialList:[Material:[TextureFilename:]]]]");
}

} // namespace

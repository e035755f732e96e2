#include "modelwriter/SampleModels.h"

#include "platform/ImageFixtureWriters.h"

#include <cmath>

namespace modelwriter
{
namespace
{

// Corner i of a box: bit 0 +x, bit 1 +y, bit 2 +z. Faces run clockwise seen from outside.
constexpr uint32_t kBoxFaces[6][4] = {{0, 2, 3, 1}, {5, 7, 6, 4}, {4, 6, 2, 0}, {1, 3, 7, 5}, {2, 6, 7, 3}, {1, 5, 4, 0}};
constexpr std::array<float, 2> kQuadUv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};

Vec3 Sub(const Vec3& a, const Vec3& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

Vec3 UnitNormal(const Vec3& a, const Vec3& b, const Vec3& c)
{
    const Vec3 u = Sub(b, a), v = Sub(c, a);
    Vec3 n{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (length > 0.0f)
        for (float& f : n) f /= length;
    return n;
}

XMesh MakeBlock(const std::string& name, const Vec3& centre, const Vec3& size, uint32_t material, bool wedge)
{
    Vec3 corners[8];
    for (int i = 0; i < 8; ++i)
    {
        const bool top = i & 2;
        const bool lowered = wedge && top && (i & 4);
        corners[i] = {centre[0] + size[0] * ((i & 1) ? 0.5f : -0.5f),
                      centre[1] + size[1] * (top && !lowered ? 0.5f : -0.5f),
                      centre[2] + size[2] * ((i & 4) ? 0.5f : -0.5f)};
    }
    XMesh mesh;
    mesh.name = name;
    for (int f = 0; f < 6; ++f)
    {
        if (wedge && f == 1) continue; // the back face of a wedge has no height
        const uint32_t* c = kBoxFaces[f];
        // The first corner that differs from the one before gives the slope's normal too.
        Vec3 normal = UnitNormal(corners[c[0]], corners[c[1]], corners[c[2]]);
        if (normal == Vec3{0, 0, 0}) normal = UnitNormal(corners[c[0]], corners[c[2]], corners[c[3]]);
        std::vector<uint32_t> face;
        for (int k = 0; k < 4; ++k)
        {
            face.push_back(static_cast<uint32_t>(mesh.vertices.size()));
            mesh.vertices.push_back(corners[c[k]]);
            mesh.normals.push_back(normal);
            mesh.texCoords.push_back(kQuadUv[k]);
        }
        mesh.faces.push_back(face);
        mesh.faceNormals.push_back(face);
        mesh.faceMaterials.push_back(material);
    }
    return mesh;
}

// A 16 x 16 picture of two colours in a pattern: stripes, checks or panels.
std::vector<uint8_t> Picture(uint32_t a, uint32_t b, int pattern)
{
    orv::PngFixture png;
    png.width = png.height = 16;
    for (uint32_t y = 0; y < 16; ++y)
        for (uint32_t x = 0; x < 16; ++x)
        {
            bool second = false;
            if (pattern == 0) second = (y / 4) % 2;
            if (pattern == 1) second = ((x / 4) + (y / 4)) % 2;
            if (pattern == 2) second = x % 8 == 0 || y % 8 == 0;
            const uint32_t c = second ? b : a;
            png.pixels.insert(png.pixels.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), 255});
        }
    return orv::WritePngFixture(png);
}

// A round soft shadow: black, opaque in the middle and clear at the rim.
std::vector<uint8_t> ShadowPicture()
{
    orv::PngFixture png;
    png.width = png.height = 16;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            const float d = std::hypot(x - 7.5f, y - 7.5f) / 8.0f;
            png.pixels.insert(png.pixels.end(), {0, 0, 0, uint8_t(d >= 1.0f ? 0 : (1.0f - d) * 160)});
        }
    return orv::WritePngFixture(png);
}

// The gear types differ in their colours and, for the A gear, in heavier wings.
SampleModel Craft(int gearType)
{
    static constexpr uint32_t kPaint[4][2] = {
        {0x8899AA, 0x556677}, {0x88AA88, 0x557755}, {0xAA8866, 0x775533}, {0xAA88AA, 0x775577}};
    static constexpr float kCanopy[4][3] = {{0.2f, 0.5f, 0.9f}, {0.9f, 0.8f, 0.2f}, {0.9f, 0.3f, 0.2f}, {0.3f, 0.9f, 0.8f}};
    const float wing = gearType == 2 ? 1.2f : 0.6f;
    XMesh body;
    body.name = "CraftBody";
    AppendMesh(body, MakeBox("", {0, 3, 0}, {4, 3, 16}, 0));         // fuselage
    AppendMesh(body, MakeWedge("", {0, 3, 10}, {4, 3, 4}, 0));       // nose
    AppendMesh(body, MakeBox("", {0, 5, 1}, {2.5f, 1.5f, 5}, 1));    // canopy
    AppendMesh(body, MakeWedge("", {-7, 3, 1}, {10, wing, 6}, 0));   // left wing
    AppendMesh(body, MakeWedge("", {7, 3, 1}, {10, wing, 6}, 0));    // right wing
    AppendMesh(body, MakeWedge("", {0, 6.5f, -6}, {0.6f, 4, 4}, 0)); // tail fin
    const float* canopy = kCanopy[gearType];
    body.materials = {PlainMaterial(1, 1, 1, "craft.png"), PlainMaterial(canopy[0], canopy[1], canopy[2])};
    return {SAMPLE_GEAR_MODELS[gearType],
            OneFrameModel("Craft", std::move(body)),
            {{"craft.png", Picture(kPaint[gearType][0], kPaint[gearType][1], 2)},
             {"shadow.png", ShadowPicture()}}};
}

NamedModel Stage(const char* fileName, const char* frame, XMesh mesh, XMaterial material, std::vector<uint8_t> picture)
{
    mesh.materials = {std::move(material)};
    std::vector<ModelTexture> textures;
    if (!picture.empty()) textures.push_back({"stage.png", std::move(picture)});
    return {fileName, OneFrameModel(frame, std::move(mesh)), std::move(textures)};
}

SampleModel Pilot()
{
    // The client draws a pilot on foot one and a half times its model's size and looks at it from
    // behind its head, at the height the rules give this model (16.89): the figure below is made a
    // third smaller, so that drawn its head stands there and its feet on the ground.
    constexpr float kDrawnScale = 1.5f;
    const auto part = [](Vec3 centre, Vec3 size, uint32_t material)
    {
        for (float& c : centre) c /= kDrawnScale;
        for (float& c : size) c /= kDrawnScale;
        return MakeBox("", centre, size, material);
    };
    XMesh figure;
    figure.name = "PilotBody";
    AppendMesh(figure, part({-1.2f, 4, 0}, {1.8f, 8, 1.8f}, 1)); // legs
    AppendMesh(figure, part({1.2f, 4, 0}, {1.8f, 8, 1.8f}, 1));
    AppendMesh(figure, part({0, 11.5f, 0}, {5, 7, 2.6f}, 0));        // torso
    AppendMesh(figure, part({-3.3f, 11, 0}, {1.4f, 6.5f, 1.4f}, 0)); // arms
    AppendMesh(figure, part({3.3f, 11, 0}, {1.4f, 6.5f, 1.4f}, 0));
    AppendMesh(figure, part({0, 16.2f, 0}, {2.4f, 2.4f, 2.4f}, 2)); // head
    figure.materials = {PlainMaterial(1, 1, 1, "pilot.png"), PlainMaterial(0.25f, 0.25f, 0.3f),
                        PlainMaterial(0.95f, 0.8f, 0.65f)};
    return {SAMPLE_PILOT_MODEL,
            OneFrameModel("Pilot", std::move(figure)),
            {{"pilot.png", Picture(0x4A6A3A, 0x3A5530, 0)}, {"shadow.png", ShadowPicture()}}};
}

SampleModel Building()
{
    XMesh block;
    block.name = "Building";
    AppendMesh(block, MakeBox("", {0, 20, 0}, {60, 40, 40}, 0));
    AppendMesh(block, MakeWedge("", {0, 46, 0}, {60, 12, 40}, 1));  // roof
    AppendMesh(block, MakeBox("", {0, 7, -20.5f}, {10, 14, 1}, 2)); // door
    block.materials = {PlainMaterial(1, 1, 1, "wall.png"), PlainMaterial(0.6f, 0.2f, 0.15f),
                       PlainMaterial(0.35f, 0.25f, 0.15f)};
    return {SAMPLE_BUILDING_MODEL,
            OneFrameModel("Building", std::move(block)),
            {{"wall.png", Picture(0xC8B89A, 0xA89878, 1)}}};
}

// A scout drone, red and dark so that it stands out against sky and ground: a hull, two engine pods
// on struts and a glowing eye in front; half again the size of a craft.
SampleModel Monster()
{
    XMesh hull;
    hull.name = "ScoutHull";
    AppendMesh(hull, MakeBox("", {0, 0, 0}, {10, 7, 18}, 0));    // hull
    AppendMesh(hull, MakeWedge("", {0, 0, 12}, {10, 7, 6}, 0));  // prow
    AppendMesh(hull, MakeBox("", {0, 0.5f, 14}, {5, 3, 2}, 1));  // eye
    AppendMesh(hull, MakeBox("", {-9, 0, -2}, {8, 1.2f, 6}, 2)); // struts
    AppendMesh(hull, MakeBox("", {9, 0, -2}, {8, 1.2f, 6}, 2));
    AppendMesh(hull, MakeBox("", {-15, 0, -2}, {5, 5, 14}, 0)); // pods
    AppendMesh(hull, MakeBox("", {15, 0, -2}, {5, 5, 14}, 0));
    AppendMesh(hull, MakeWedge("", {0, 5, -5}, {1, 4, 6}, 2)); // fin
    hull.materials = {PlainMaterial(1, 1, 1, "scout.png"), PlainMaterial(1.0f, 0.85f, 0.2f),
                      PlainMaterial(0.2f, 0.2f, 0.22f)};
    return {SAMPLE_MONSTER_MODEL,
            OneFrameModel("Scout", std::move(hull)),
            {{"scout.png", Picture(0xB02820, 0x601410, 0)}, {"shadow.png", ShadowPicture()}}};
}

} // namespace

void AppendMesh(XMesh& into, const XMesh& part)
{
    const uint32_t base = static_cast<uint32_t>(into.vertices.size());
    into.vertices.insert(into.vertices.end(), part.vertices.begin(), part.vertices.end());
    into.normals.insert(into.normals.end(), part.normals.begin(), part.normals.end());
    into.texCoords.insert(into.texCoords.end(), part.texCoords.begin(), part.texCoords.end());
    for (const auto& face : part.faces)
    {
        std::vector<uint32_t> moved;
        for (uint32_t v : face) moved.push_back(v + base);
        into.faces.push_back(moved);
        into.faceNormals.push_back(moved);
    }
    into.faceMaterials.insert(into.faceMaterials.end(), part.faceMaterials.begin(), part.faceMaterials.end());
}

XMaterial PlainMaterial(float r, float g, float b, const std::string& texture)
{
    XMaterial m;
    m.diffuse = {r, g, b, 1.0f};
    m.power = 8.0f;
    m.specular = {0.3f, 0.3f, 0.3f};
    m.texture = texture;
    return m;
}

XModelFile OneFrameModel(const std::string& frame, XMesh mesh)
{
    XModelFile file;
    XFrame root;
    root.name = frame;
    root.hasMatrix = true;
    root.meshes.push_back(std::move(mesh));
    file.frames.push_back(std::move(root));
    return file;
}

XMesh MakeBox(const std::string& name, const Vec3& centre, const Vec3& size, uint32_t material)
{
    return MakeBlock(name, centre, size, material, false);
}

XMesh MakeWedge(const std::string& name, const Vec3& centre, const Vec3& size, uint32_t material)
{
    return MakeBlock(name, centre, size, material, true);
}

std::vector<SampleModel> BuildSampleModels()
{
    return {Craft(0), Craft(1), Craft(2), Craft(3), Pilot(), Building(), Monster()};
}

std::vector<NamedModel> BuildSelectStageModels()
{
    // The scene sets the platform 8.889 below the craft's ring point: its top face stands that high.
    XMesh top = MakeBox("Top", {0, 0, 7.889f}, {18, 18, 2}, 0);
    XMesh arm = MakeBox("Arm", {0, -18, 8}, {3, 30, 1.5f}, 0);
    XMesh ring;
    ring.name = "Ring";
    for (int side = 0; side < 8; ++side)
    {
        const float angle = static_cast<float>(side) * 3.14159265f / 4.0f;
        AppendMesh(ring, MakeBox("", {24 * std::sin(angle), -24 * std::cos(angle), 6}, {8, 8, 3}, 0));
    }
    AppendMesh(ring, MakeBox("", {0, 0, 6}, {12, 12, 8}, 0)); // hub
    XMesh base = MakeBox("Base", {0, 0, -1}, {160, 160, 2}, 0);
    return {
        Stage("select_t.obj", "PlatformTop", std::move(top), PlainMaterial(1, 1, 1, "stage.png"),
              Picture(0x6A7A8A, 0x4A5A6A, 1)),
        Stage("select_m.obj", "PlatformArm", std::move(arm), PlainMaterial(0.45f, 0.5f, 0.55f), {}),
        Stage("select_l.obj", "Ring", std::move(ring), PlainMaterial(0.35f, 0.4f, 0.5f), {}),
        Stage("select_b.obj", "Base", std::move(base), PlainMaterial(1, 1, 1, "stage.png"),
              Picture(0x303840, 0x283038, 2)),
    };
}

} // namespace modelwriter

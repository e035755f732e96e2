// The draw call: vertices laid out by their flexible vertex format, pre-transformed ones rewritten
// for GL, then GL's draw.

#include "platform/gl/GlBackend.h"
#include "platform/d3d/Formats.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace orv
{
namespace
{
// D3DPT_TRIANGLELIST and any value not named here draw as separate triangles.
GLenum ModeOf(D3DPRIMITIVETYPE type)
{
    switch (type)
    {
    case D3DPT_POINTLIST:
        return GL_POINTS;
    case D3DPT_LINELIST:
        return GL_LINES;
    case D3DPT_LINESTRIP:
        return GL_LINE_STRIP;
    case D3DPT_TRIANGLESTRIP:
        return GL_TRIANGLE_STRIP;
    case D3DPT_TRIANGLEFAN:
        return GL_TRIANGLE_FAN;
    default:
        return GL_TRIANGLES;
    }
}

// Where each part of a vertex of a flexible vertex format lies.
struct VertexLayout
{
    UINT positionFloats = 3;
    // Byte offsets from the start of the vertex; -1 means the format has no such part.
    int normal = -1, diffuse = -1, specular = -1;
    UINT texSets = 0;
    UINT texOffset[8]{};
    // Floats per coordinate, 1 to 4, as glTexCoordPointer takes it.
    UINT texSize[8]{};
};

// Walks the format in the order Direct3D lays it out: position, normal, point size, diffuse,
// specular, texture coordinates. `offset` runs along, so a part that is present has to be stepped
// over even when nothing reads it, as with the point size.
VertexLayout LayoutOf(DWORD fvf)
{
    VertexLayout l;
    UINT offset = 0;
    switch (fvf & D3DFVF_POSITION_MASK)
    {
    case D3DFVF_XYZRHW:
    case D3DFVF_XYZW:
        l.positionFloats = 4;
        offset = 16;
        break;
    case D3DFVF_XYZB1:
    case D3DFVF_XYZB2:
    case D3DFVF_XYZB3:
    case D3DFVF_XYZB4:
    case D3DFVF_XYZB5:
        offset = 12 + 4 * (((fvf & D3DFVF_POSITION_MASK) - D3DFVF_XYZ) / 2); // blend weights go unused
        break;
    default:
        offset = 12;
        break;
    }
    // std::exchange returns the offset from before the step. A vertex of plain xyz, normal,
    // diffuse and one two-float texture set has the last three at bytes 12, 24 and 28.
    if (fvf & D3DFVF_NORMAL) l.normal = int(std::exchange(offset, offset + 12));
    if (fvf & D3DFVF_PSIZE) offset += 4;
    if (fvf & D3DFVF_DIFFUSE) l.diffuse = int(std::exchange(offset, offset + 4));
    if (fvf & D3DFVF_SPECULAR) l.specular = int(std::exchange(offset, offset + 4));
    l.texSets = std::min<UINT>((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT, 8);
    // Each set has two bits, from bit 16 up, and their codes aren't in order of size: 0 means two
    // floats, 1 three, 2 four and 3 one.
    static constexpr UINT kSizes[] = {2, 3, 4, 1};
    for (UINT set = 0; set < l.texSets; ++set)
    {
        l.texSize[set] = kSizes[(fvf >> (16 + 2 * set)) & 3];
        l.texOffset[set] = std::exchange(offset, offset + 4 * l.texSize[set]);
    }
    return l;
}
} // namespace

// Returns a rewritten copy held in scratch_, which the next call overwrites. Vertices keep their
// index in the copy, so the draw's start vertex, base vertex and indices apply to it unchanged.
const uint8_t* GlBackend::PretransformedVertices(const DrawCall& call, const uint8_t* source)
{
    // GL divides by w: screen positions with their reciprocal w become (x, y, z, 1) / rhw.
    const UINT first = call.indexed ? UINT(call.baseVertex) + call.minIndex : call.startVertex;
    const UINT count = call.indexed ? call.numVertices : PrimitiveVertexCount(call.type, call.primitiveCount);
    // Sized from vertex 0, though only the vertices from `first` on are filled. With base vertex
    // 100, minIndex 4 and 8 vertices, 104 to 111 are converted.
    scratch_.resize(size_t(first + count) * call.stride);
    for (UINT v = first; v < first + count; ++v)
    {
        uint8_t* out = scratch_.data() + size_t(v) * call.stride;
        std::memcpy(out, source + size_t(v) * call.stride, call.stride);
        float p[4];
        std::memcpy(p, out, sizeof(p));
        // A reciprocal w of zero or below can't be turned back, so w becomes 1. Otherwise an rhw
        // of 0.5 gives w = 2, and (100, 50, 0.25) becomes (200, 100, 0.5, 2); GL's divide restores
        // the position, and w keeps texturing perspective-correct.
        const float w = p[3] > 0 ? 1 / p[3] : 1;
        const float q[4] = {p[0] * w, p[1] * w, p[2] * w, w};
        std::memcpy(out, q, sizeof(q));
    }
    return scratch_.data();
}

void GlBackend::BindVertexArrays(const DrawCall& call, const uint8_t* base, GLuint buffer)
{
    const VertexLayout l = LayoutOf(call.fvf);
    const auto stride = GLsizei(call.stride);
    // GL notes which buffer is bound at each pointer call, so the binding has to come first. With
    // buffer 0 the pointers refer to client memory.
    cache_.BindBuffer(GL_ARRAY_BUFFER, buffer);
    cache_.ClientArray(GL_VERTEX_ARRAY, true);
    gl_.VertexPointer(GLint(l.positionFloats), GL_FLOAT, stride, base);
    cache_.ClientArray(GL_NORMAL_ARRAY, l.normal >= 0);
    if (l.normal >= 0)
        gl_.NormalPointer(GL_FLOAT, stride, base + l.normal);
    else
        gl_.Normal3f(0, 0, 0); // Direct3D lights a vertex without a normal by ambient and emissive only
    // A D3DCOLOR lies in memory as blue, green, red, alpha, which GL_BGRA reads as it is. Without
    // the array GL uses its current colour, so that is set to white.
    cache_.ClientArray(GL_COLOR_ARRAY, l.diffuse >= 0);
    if (l.diffuse >= 0)
        gl_.ColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, stride, base + l.diffuse);
    else
        gl_.Color4f(1, 1, 1, 1);
    // With lighting on, GL's own specular term supplies the secondary colour, so the vertex's
    // specular is used in unlit draws only.
    const bool specular = l.specular >= 0 && lighting_.specularEnable && !lighting_.lighting;
    cache_.ClientArray(GL_SECONDARY_COLOR_ARRAY, specular);
    cache_.Enable(GL_COLOR_SUM, specular);
    if (specular) gl_.SecondaryColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, stride, base + l.specular);
    for (int unit = 0; unit < kGlUnits; ++unit)
    {
        // The low 16 bits pick the coordinate set; the bits above them are flags for generated
        // coordinates. Several units may read the same set.
        const UINT set = stages_[unit].texCoordIndex & 0xFFFF;
        const bool has = set < l.texSets;
        cache_.TexCoordArray(unit, has);
        if (!has) continue;
        cache_.ClientActiveTexture(unit);
        gl_.TexCoordPointer(GLint(l.texSize[set]), GL_FLOAT, stride, base + l.texOffset[set]);
    }
}

// A draw that names an unknown vertex or index buffer returns early, but by then its state is
// applied and it has been counted.
void GlBackend::Draw(const DrawCall& call)
{
    RunDeferred();
    GlTimeInto total(timing_.totalSeconds);
    ++timing_.draws;
    BindTargets();
    const bool pretransformed = (call.fvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZRHW;
    ApplyPipeline(pretransformed);
    const bool hasDiffuse = (call.fvf & D3DFVF_DIFFUSE) != 0;
    if (lighting_.lighting && !pretransformed) ApplyMaterial(hasDiffuse);
    ApplyStages();

    const GlBuffer* vertices = nullptr;
    if (!call.userVertices)
    {
        auto it = buffers_.find(call.vertexBuffer);
        if (it == buffers_.end()) return;
        vertices = &it->second;
    }
    // Vertex positions are addressed from `base`: a pointer, or an offset into the bound buffer.
    const uint8_t* base = nullptr;
    GLuint buffer = 0;
    // The rewrite needs the vertices in CPU memory, so a vertex buffer is read through
    // vertexBufferBytes even when it has a GL name.
    if (pretransformed)
        base = PretransformedVertices(call, vertices ? call.vertexBufferBytes + call.vertexOffset
                                                     : static_cast<const uint8_t*>(call.userVertices));
    else if (vertices && vertices->name)
    {
        buffer = vertices->name;
        base = reinterpret_cast<const uint8_t*>(uintptr_t(call.vertexOffset));
    }
    else if (vertices)
        base = call.vertexBufferBytes + call.vertexOffset;
    else
        base = static_cast<const uint8_t*>(call.userVertices);
    // glDrawElements takes no base vertex, so the arrays start further on instead: base vertex 100
    // at a stride of 32 moves them 3200 bytes.
    if (call.indexed && call.baseVertex > 0) base += size_t(call.baseVertex) * call.stride;
    BindVertexArrays(call, base, buffer);

    const GLenum mode = ModeOf(call.type);
    const auto count = GLsizei(PrimitiveVertexCount(call.type, call.primitiveCount));
    GlTimeInto inGl(timing_.glSeconds);
    if (!call.indexed)
        gl_.DrawArrays(mode, GLint(call.startVertex), count);
    else
    {
        const GLenum type = call.indexFormat == D3DFMT_INDEX32 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
        const UINT indexBytes = call.indexFormat == D3DFMT_INDEX32 ? 4 : 2;
        if (call.userIndices)
        {
            // With an element buffer bound, GL would take the pointer for an offset into it.
            cache_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
            gl_.DrawElements(mode, count, type, call.userIndices);
        }
        else
        {
            auto it = buffers_.find(call.indexBuffer);
            if (it == buffers_.end()) return;
            // With this buffer bound, the last argument is a byte offset: start index 6 of 16-bit
            // indices is byte 12.
            cache_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, it->second.name);
            gl_.DrawElements(mode, count, type,
                             reinterpret_cast<const void*>(uintptr_t(call.startIndex) * indexBytes));
        }
    }
}

} // namespace orv

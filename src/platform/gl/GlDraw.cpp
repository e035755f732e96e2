// Draw time: the received state applied through the state cache, then the draw call itself.

#include "platform/gl/GlBackend.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <utility>

namespace orv
{
namespace
{
using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::array<float, 4> Rgba(const D3DCOLORVALUE& c)
{
    return {c.r, c.g, c.b, c.a};
}

std::array<float, 4> Rgba(D3DCOLOR color)
{
    return {float((color >> 16) & 0xFF) / 255, float((color >> 8) & 0xFF) / 255, float(color & 0xFF) / 255,
            float(color >> 24) / 255};
}

D3DMATRIX Multiply(const D3DMATRIX& a, const D3DMATRIX& b)
{
    D3DMATRIX r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] =
                a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
    return r;
}

GLenum CompareOf(uint8_t func)
{
    return func >= D3DCMP_NEVER && func <= D3DCMP_ALWAYS ? GL_NEVER + (func - D3DCMP_NEVER) : GL_ALWAYS;
}

GLenum BlendFactorOf(uint8_t factor)
{
    static constexpr GLenum kFactors[] = {GL_ZERO,
                                          GL_ONE,
                                          GL_SRC_COLOR,
                                          GL_ONE_MINUS_SRC_COLOR,
                                          GL_SRC_ALPHA,
                                          GL_ONE_MINUS_SRC_ALPHA,
                                          GL_DST_ALPHA,
                                          GL_ONE_MINUS_DST_ALPHA,
                                          GL_DST_COLOR,
                                          GL_ONE_MINUS_DST_COLOR,
                                          GL_SRC_ALPHA_SATURATE,
                                          GL_SRC_ALPHA,
                                          GL_ONE_MINUS_SRC_ALPHA,
                                          GL_CONSTANT_COLOR,
                                          GL_ONE_MINUS_CONSTANT_COLOR};
    return factor >= D3DBLEND_ZERO && factor <= D3DBLEND_INVBLENDFACTOR ? kFactors[factor - D3DBLEND_ZERO]
                                                                        : GL_ONE;
}

GLenum StencilOpOf(uint8_t op)
{
    static constexpr GLenum kOps[] = {GL_KEEP, GL_ZERO,   GL_REPLACE,   GL_INCR,
                                      GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
    return op >= D3DSTENCILOP_KEEP && op <= D3DSTENCILOP_DECR ? kOps[op - D3DSTENCILOP_KEEP] : GL_KEEP;
}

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

UINT VertexCount(D3DPRIMITIVETYPE type, UINT primitives)
{
    switch (type)
    {
    case D3DPT_POINTLIST:
        return primitives;
    case D3DPT_LINELIST:
        return primitives * 2;
    case D3DPT_LINESTRIP:
        return primitives + 1;
    case D3DPT_TRIANGLELIST:
        return primitives * 3;
    default:
        return primitives + 2;
    }
}

// Where each part of a vertex of a flexible vertex format lies.
struct VertexLayout
{
    UINT positionFloats = 3;
    int normal = -1, diffuse = -1, specular = -1;
    UINT texSets = 0;
    UINT texOffset[8]{};
    UINT texSize[8]{};
};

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
    if (fvf & D3DFVF_NORMAL) l.normal = int(std::exchange(offset, offset + 12));
    if (fvf & D3DFVF_PSIZE) offset += 4;
    if (fvf & D3DFVF_DIFFUSE) l.diffuse = int(std::exchange(offset, offset + 4));
    if (fvf & D3DFVF_SPECULAR) l.specular = int(std::exchange(offset, offset + 4));
    l.texSets = std::min<UINT>((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT, 8);
    static constexpr UINT kSizes[] = {2, 3, 4, 1};
    for (UINT set = 0; set < l.texSets; ++set)
    {
        l.texSize[set] = kSizes[(fvf >> (16 + 2 * set)) & 3];
        l.texOffset[set] = std::exchange(offset, offset + 4 * l.texSize[set]);
    }
    return l;
}
} // namespace

void GlBackend::SetTransform(D3DTRANSFORMSTATETYPE which, const D3DMATRIX& matrix)
{
    if (which == D3DTS_WORLD)
        world_ = matrix;
    else if (which == D3DTS_VIEW)
    {
        view_ = matrix;
        lightsDirty_ = true; // lights and clip planes are placed through the view
    }
    else if (which == D3DTS_PROJECTION)
        projection_ = matrix;
    else if (which >= D3DTS_TEXTURE0 && which < D3DTS_TEXTURE0 + kGlUnits)
        textureMatrices_[which - D3DTS_TEXTURE0] = matrix;
}

void GlBackend::SetLight(DWORD index, const D3DLIGHT9* light, bool enabled)
{
    if (light)
        lights_[index] = {*light, enabled};
    else
        lights_.erase(index);
    lightsDirty_ = true;
}

void GlBackend::SetMaterial(const D3DMATERIAL9& material)
{
    material_ = material;
}

void GlBackend::SetClipPlane(DWORD index, const float plane[4])
{
    if (index >= kGlClipPlanes) return;
    std::memcpy(clipPlanes_[index], plane, sizeof(clipPlanes_[index]));
    lightsDirty_ = true;
}

void GlBackend::ApplyTransforms(bool pretransformed)
{
    static constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    UINT width = 0, height = 0;
    TargetSize(&width, &height);
    if (pretransformed)
    {
        // Screen pixels of the whole target, Direct3D's pixel centres on integers, depth 0..1.
        cache_.Viewport(0, 0, GLsizei(width), GLsizei(height));
        cache_.DepthRange(0, 1);
        const float w = float(width), h = float(height);
        const float screen[16] = {2 / w, 0, 0, 0, 0, 2 / h, 0, 0, 0, 0, 2, 0, 1 / w - 1, 1 / h - 1, -1, 1};
        cache_.LoadMatrix(GL_PROJECTION, 0, screen);
        cache_.LoadMatrix(GL_MODELVIEW, 0, kIdentity);
    }
    else
    {
        const D3DVIEWPORT9& v = viewport_;
        cache_.Viewport(GLint(v.X), GLint(v.Y), GLsizei(v.Width), GLsizei(v.Height));
        cache_.DepthRange(v.MinZ, v.MaxZ);
        // Direct3D's clip space: z 0..w where GL's is -w..w; y up where targets here keep their top
        // row first; pixel centres half a pixel from GL's.
        D3DMATRIX toGl{};
        toGl._11 = 1;
        toGl._22 = -1;
        toGl._33 = 2;
        toGl._44 = 1;
        toGl._41 = v.Width ? 1.0f / float(v.Width) : 0;
        toGl._42 = v.Height ? 1.0f / float(v.Height) : 0;
        toGl._43 = -1;
        const D3DMATRIX projection = Multiply(projection_, toGl);
        cache_.LoadMatrix(GL_PROJECTION, 0, &projection._11);
        ApplyLights();
        const D3DMATRIX modelView = Multiply(world_, view_);
        cache_.LoadMatrix(GL_MODELVIEW, 0, &modelView._11);
    }
    for (int unit = 0; unit < kGlUnits; ++unit)
    {
        if ((stages_[unit].transformFlags & 0xFF) == D3DTTFF_DISABLE)
        {
            cache_.LoadMatrix(GL_TEXTURE, unit, kIdentity);
            continue;
        }
        // Two coordinates (u, v, 1) take their offset from the third row; GL's (s, t, 0, 1) from the fourth.
        D3DMATRIX m = textureMatrices_[unit];
        if ((stages_[unit].transformFlags & 0xFF) == D3DTTFF_COUNT2)
        {
            std::memcpy(m.m[3], m.m[2], sizeof(m.m[3]));
            m.m[2][0] = m.m[2][1] = m.m[2][3] = 0;
            m.m[2][2] = 1;
        }
        cache_.LoadMatrix(GL_TEXTURE, unit, &m._11);
    }
}

void GlBackend::ApplyLights()
{
    if (!lightsDirty_) return;
    lightsDirty_ = false;
    // Direct3D places lights and clip planes in the world; GL takes them through the model-view.
    cache_.LoadMatrix(GL_MODELVIEW, 0, &view_._11);
    int next = 0;
    for (const auto& [index, entry] : lights_)
    {
        const auto& [light, enabled] = entry;
        if (!enabled || next == kGlLights) continue;
        const int i = next++;
        cache_.Light(i, GL_DIFFUSE, Rgba(light.Diffuse));
        cache_.Light(i, GL_SPECULAR, Rgba(light.Specular));
        cache_.Light(i, GL_AMBIENT, Rgba(light.Ambient));
        const bool directional = light.Type == D3DLIGHT_DIRECTIONAL;
        const float position[4] = {directional ? -light.Direction.x : light.Position.x,
                                   directional ? -light.Direction.y : light.Position.y,
                                   directional ? -light.Direction.z : light.Position.z,
                                   directional ? 0.0f : 1.0f};
        gl_.Lightfv(GL_LIGHT0 + i, GL_POSITION, position);
        const bool spot = light.Type == D3DLIGHT_SPOT;
        const float direction[4] = {light.Direction.x, light.Direction.y, light.Direction.z, 0};
        if (spot) gl_.Lightfv(GL_LIGHT0 + i, GL_SPOT_DIRECTION, direction);
        const float cutoff = spot ? std::clamp(light.Phi * 0.5f * 57.29578f, 0.0f, 90.0f) : 180.0f;
        cache_.Light(i, GL_SPOT_CUTOFF, {cutoff, 0, 0, 0});
        cache_.Light(i, GL_SPOT_EXPONENT, {spot ? std::clamp(light.Falloff, 0.0f, 128.0f) : 0.0f, 0, 0, 0});
        const bool noFalloff =
            directional || (light.Attenuation0 == 0 && light.Attenuation1 == 0 && light.Attenuation2 == 0);
        cache_.Light(i, GL_CONSTANT_ATTENUATION, {noFalloff ? 1.0f : light.Attenuation0, 0, 0, 0});
        cache_.Light(i, GL_LINEAR_ATTENUATION, {noFalloff ? 0.0f : light.Attenuation1, 0, 0, 0});
        cache_.Light(i, GL_QUADRATIC_ATTENUATION, {noFalloff ? 0.0f : light.Attenuation2, 0, 0, 0});
        cache_.Enable(GL_LIGHT0 + i, true);
    }
    for (int i = next; i < kGlLights; ++i) cache_.Enable(GL_LIGHT0 + i, false);
    for (int i = 0; i < kGlClipPlanes; ++i)
    {
        const double plane[4] = {clipPlanes_[i][0], clipPlanes_[i][1], clipPlanes_[i][2], clipPlanes_[i][3]};
        gl_.ClipPlane(GL_CLIP_PLANE0 + i, plane);
    }
}

void GlBackend::ApplyPipeline(bool pretransformed)
{
    const bool hasDepth = depthTarget_.id != 0;
    cache_.Enable(GL_DEPTH_TEST, depth_.zEnable != 0 && hasDepth);
    cache_.DepthFunc(CompareOf(depth_.zFunc));
    cache_.DepthMask(depth_.zWriteEnable != 0);
    const bool offset = depth_.depthBias != 0 || depth_.slopeScaleDepthBias != 0;
    for (GLenum cap : {GL_POLYGON_OFFSET_FILL, GL_POLYGON_OFFSET_LINE, GL_POLYGON_OFFSET_POINT})
        cache_.Enable(cap, offset);
    // Direct3D's bias is in depth-buffer units of 0..1; GL's in steps of the 24-bit buffer.
    if (offset) cache_.PolygonOffset(depth_.slopeScaleDepthBias, depth_.depthBias * 16777216.0f);
    cache_.Enable(GL_STENCIL_TEST, depth_.stencilEnable != 0 && hasDepth);
    cache_.StencilFunc(CompareOf(depth_.stencilFunc), GLint(depth_.stencilRef), depth_.stencilMask);
    cache_.StencilOp(StencilOpOf(depth_.stencilFail), StencilOpOf(depth_.stencilZFail),
                     StencilOpOf(depth_.stencilPass));
    cache_.StencilMask(depth_.stencilWriteMask);

    cache_.Enable(GL_BLEND, blend_.blendEnable != 0);
    GLenum src = BlendFactorOf(blend_.srcBlend), dst = BlendFactorOf(blend_.destBlend);
    if (blend_.srcBlend == D3DBLEND_BOTHSRCALPHA) dst = GL_ONE_MINUS_SRC_ALPHA;
    if (blend_.srcBlend == D3DBLEND_BOTHINVSRCALPHA) dst = GL_SRC_ALPHA;
    cache_.BlendFunc(src, dst);
    static constexpr GLenum kEquations[] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN,
                                            GL_MAX};
    cache_.BlendEquation(blend_.blendOp >= D3DBLENDOP_ADD && blend_.blendOp <= D3DBLENDOP_MAX
                             ? kEquations[blend_.blendOp - D3DBLENDOP_ADD]
                             : GL_FUNC_ADD);
    cache_.Enable(GL_ALPHA_TEST, blend_.alphaTestEnable != 0);
    cache_.AlphaFunc(CompareOf(blend_.alphaFunc), float(blend_.alphaRef) / 255);
    cache_.ColorMask(blend_.colorWriteMask);

    // Targets here keep their top row first, so Direct3D's clockwise front faces are GL's
    // counter-clockwise ones.
    cache_.FrontFace(GL_CCW);
    cache_.Enable(GL_CULL_FACE, raster_.cullMode != D3DCULL_NONE);
    cache_.CullFace(raster_.cullMode == D3DCULL_CW ? GL_FRONT : GL_BACK);
    cache_.PolygonMode(raster_.fillMode == D3DFILL_POINT       ? GL_POINT
                       : raster_.fillMode == D3DFILL_WIREFRAME ? GL_LINE
                                                               : GL_FILL);
    cache_.ShadeModel(raster_.shadeMode == D3DSHADE_FLAT ? GL_FLAT : GL_SMOOTH);
    cache_.Enable(GL_DITHER, raster_.ditherEnable != 0);
    cache_.Enable(GL_SCISSOR_TEST, false);
    for (int i = 0; i < kGlClipPlanes; ++i)
        cache_.Enable(GL_CLIP_PLANE0 + i, !pretransformed && (raster_.clipPlaneEnable >> i & 1));

    ApplyTransforms(pretransformed);

    const bool lit = lighting_.lighting != 0 && !pretransformed;
    cache_.Enable(GL_LIGHTING, lit);
    if (lit)
    {
        cache_.LightModelAmbient(Rgba(lighting_.ambient));
        cache_.LightModel(GL_LIGHT_MODEL_LOCAL_VIEWER, lighting_.localViewer);
        cache_.LightModel(GL_LIGHT_MODEL_COLOR_CONTROL,
                          lighting_.specularEnable ? GL_SEPARATE_SPECULAR_COLOR : GL_SINGLE_COLOR);
        cache_.Enable(GL_NORMALIZE, lighting_.normalizeNormals != 0);
    }

    const FogKey& f = fog_;
    const uint8_t fogMode = f.tableMode != D3DFOG_NONE ? f.tableMode : f.vertexMode;
    const bool fogged = f.enable && fogMode != D3DFOG_NONE && !pretransformed;
    cache_.Enable(GL_FOG, fogged);
    if (fogged)
    {
        cache_.FogMode(GL_FOG_MODE, fogMode == D3DFOG_EXP    ? GL_EXP
                                    : fogMode == D3DFOG_EXP2 ? GL_EXP2
                                                             : GL_LINEAR);
        cache_.FogMode(GL_FOG_COORD_SRC, GL_FRAGMENT_DEPTH);
        cache_.FogColor(Rgba(f.color));
        cache_.Fog(GL_FOG_START, f.start);
        cache_.Fog(GL_FOG_END, f.end);
        cache_.Fog(GL_FOG_DENSITY, f.density);
        // Range fog measures from the eye; Direct3D gives it to vertex fog only.
        if (gl_.radialFog)
            cache_.FogMode(GL_FOG_DISTANCE_MODE_NV, f.rangeEnable && f.tableMode == D3DFOG_NONE
                                                        ? GL_EYE_RADIAL_NV
                                                        : GL_EYE_PLANE_ABSOLUTE_NV);
    }
}

void GlBackend::ApplyMaterial(bool hasDiffuse)
{
    const LightingKey& l = lighting_;
    const bool fromVertex = l.colorVertex && hasDiffuse;
    const bool diffuse = fromVertex && l.diffuseSource == D3DMCS_COLOR1;
    const bool ambient = fromVertex && l.ambientSource == D3DMCS_COLOR1;
    const bool emissive = fromVertex && l.emissiveSource == D3DMCS_COLOR1;
    cache_.ColorMaterial(diffuse && ambient ? GL_AMBIENT_AND_DIFFUSE
                         : diffuse          ? GL_DIFFUSE
                         : ambient          ? GL_AMBIENT
                         : emissive         ? GL_EMISSION
                                            : 0);
    cache_.Material(GL_DIFFUSE, Rgba(material_.Diffuse));
    cache_.Material(GL_AMBIENT, Rgba(material_.Ambient));
    cache_.Material(GL_SPECULAR,
                    l.specularEnable ? Rgba(material_.Specular) : std::array<float, 4>{0, 0, 0, 1});
    cache_.Material(GL_EMISSION, Rgba(material_.Emissive));
    cache_.Material(GL_SHININESS, {std::clamp(material_.Power, 0.0f, 128.0f), 0, 0, 0});
}

const uint8_t* GlBackend::PretransformedVertices(const DrawCall& call, const uint8_t* source)
{
    // GL divides by w: screen positions with their reciprocal w become (x, y, z, 1) / rhw.
    const UINT first = call.indexed ? UINT(call.baseVertex) + call.minIndex : call.startVertex;
    const UINT count = call.indexed ? call.numVertices : VertexCount(call.type, call.primitiveCount);
    scratch_.resize(size_t(first + count) * call.stride);
    for (UINT v = first; v < first + count; ++v)
    {
        uint8_t* out = scratch_.data() + size_t(v) * call.stride;
        std::memcpy(out, source + size_t(v) * call.stride, call.stride);
        float p[4];
        std::memcpy(p, out, sizeof(p));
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
    cache_.BindBuffer(GL_ARRAY_BUFFER, buffer);
    cache_.ClientArray(GL_VERTEX_ARRAY, true);
    gl_.VertexPointer(GLint(l.positionFloats), GL_FLOAT, stride, base);
    cache_.ClientArray(GL_NORMAL_ARRAY, l.normal >= 0);
    if (l.normal >= 0)
        gl_.NormalPointer(GL_FLOAT, stride, base + l.normal);
    else
        gl_.Normal3f(0, 0, 0); // Direct3D lights a vertex without a normal by ambient and emissive only
    cache_.ClientArray(GL_COLOR_ARRAY, l.diffuse >= 0);
    if (l.diffuse >= 0)
        gl_.ColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, stride, base + l.diffuse);
    else
        gl_.Color4f(1, 1, 1, 1);
    const bool specular = l.specular >= 0 && lighting_.specularEnable && !lighting_.lighting;
    cache_.ClientArray(GL_SECONDARY_COLOR_ARRAY, specular);
    cache_.Enable(GL_COLOR_SUM, specular);
    if (specular) gl_.SecondaryColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, stride, base + l.specular);
    for (int unit = 0; unit < kGlUnits; ++unit)
    {
        const UINT set = stages_[unit].texCoordIndex & 0xFFFF;
        const bool has = set < l.texSets;
        cache_.TexCoordArray(unit, has);
        if (!has) continue;
        cache_.ClientActiveTexture(unit);
        gl_.TexCoordPointer(GLint(l.texSize[set]), GL_FLOAT, stride, base + l.texOffset[set]);
    }
}

void GlBackend::Draw(const DrawCall& call)
{
    const Clock::time_point start = Clock::now();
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
    if (pretransformed)
        base = PretransformedVertices(call, vertices ? vertices->shadow.data() + call.vertexOffset
                                                     : static_cast<const uint8_t*>(call.userVertices));
    else if (vertices)
    {
        buffer = vertices->name;
        base = reinterpret_cast<const uint8_t*>(uintptr_t(call.vertexOffset));
    }
    else
        base = static_cast<const uint8_t*>(call.userVertices);
    if (call.indexed && call.baseVertex > 0) base += size_t(call.baseVertex) * call.stride;
    BindVertexArrays(call, base, buffer);

    const GLenum mode = ModeOf(call.type);
    const auto count = GLsizei(VertexCount(call.type, call.primitiveCount));
    const Clock::time_point glStart = Clock::now();
    if (!call.indexed)
        gl_.DrawArrays(mode, GLint(call.startVertex), count);
    else
    {
        const GLenum type = call.indexFormat == D3DFMT_INDEX32 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
        const UINT indexBytes = call.indexFormat == D3DFMT_INDEX32 ? 4 : 2;
        if (call.userIndices)
        {
            cache_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
            gl_.DrawElements(mode, count, type, call.userIndices);
        }
        else
        {
            auto it = buffers_.find(call.indexBuffer);
            if (it == buffers_.end()) return;
            cache_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, it->second.name);
            gl_.DrawElements(mode, count, type,
                             reinterpret_cast<const void*>(uintptr_t(call.startIndex) * indexBytes));
        }
    }
    timing_.glSeconds += Since(glStart);
    timing_.totalSeconds += Since(start);
}

} // namespace orv

// Draw-time state: depth, blending, rasterisation, transforms, lights, material and fog, applied
// through the state cache.

#include "platform/gl/GlBackend.h"

#include <algorithm>
#include <cstring>

namespace orv
{
namespace
{
// Matrices here follow Direct3D's row vectors, so the product applies `a` first and `b` second.
// Their memory order is already what GL expects for its column vectors, so results load without a
// transpose.
D3DMATRIX Multiply(const D3DMATRIX& a, const D3DMATRIX& b)
{
    D3DMATRIX r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] =
                a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
    return r;
}

// Both APIs list the eight comparisons in the same order, so an offset is enough: D3DCMP_LESSEQUAL
// is 4, three past D3DCMP_NEVER, and gives GL_LEQUAL. A value out of range passes everything.
GLenum CompareOf(uint8_t func)
{
    return func >= D3DCMP_NEVER && func <= D3DCMP_ALWAYS ? GL_NEVER + (func - D3DCMP_NEVER) : GL_ALWAYS;
}

GLenum BlendFactorOf(uint8_t factor)
{
    // Indexed from D3DBLEND_ZERO, so the order has to stay Direct3D's. The second GL_SRC_ALPHA and
    // GL_ONE_MINUS_SRC_ALPHA are the source factors of the two BOTH modes, whose destination
    // factor ApplyPipeline sets.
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
    // Direct3D's saturating steps come before its wrapping ones in this order; GL_INCR and GL_DECR
    // are the saturating pair.
    static constexpr GLenum kOps[] = {GL_KEEP, GL_ZERO,   GL_REPLACE,   GL_INCR,
                                      GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
    return op >= D3DSTENCILOP_KEEP && op <= D3DSTENCILOP_DECR ? kOps[op - D3DSTENCILOP_KEEP] : GL_KEEP;
}

} // namespace

// Stores the matrix for the next draw to load. Transform states outside those tested here,
// including texture stages from kGlUnits up, are ignored.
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

// A null light removes the entry. A disabled one is kept, and ApplyLights passes over it without
// using up a GL light.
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
    // Clip planes share the lights' flag because ApplyLights sends both.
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
        // Column by column, this maps x to 2x / w + 1 / w - 1. On a target 640 wide, pixel 0 lands
        // at -1 + 1/640, the centre of GL's first pixel. Depth 0..1 becomes -1..1. The offsets are
        // multiplied by the vertex's w, which PretransformedVertices has put in, and so survive
        // the divide.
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
        // The fourth row is multiplied by w, so after the divide this is a constant shift of 1 /
        // width: half a pixel, as clip space is 2 wide. _43 works the same way and turns z into 2z
        // - w. An empty viewport gets no shift, which avoids dividing by zero.
        toGl._41 = v.Width ? 1.0f / float(v.Width) : 0;
        toGl._42 = v.Height ? 1.0f / float(v.Height) : 0;
        toGl._43 = -1;
        const D3DMATRIX projection = Multiply(projection_, toGl);
        cache_.LoadMatrix(GL_PROJECTION, 0, &projection._11);
        // Has to come before the model-view is loaded below, because it loads the view matrix
        // alone into the same slot.
        ApplyLights();
        const D3DMATRIX modelView = Multiply(world_, view_);
        cache_.LoadMatrix(GL_MODELVIEW, 0, &modelView._11);
    }
    for (int unit = 0; unit < kGlUnits; ++unit)
    {
        // The low byte holds the coordinate count; the mask drops the projected flag above it.
        if ((stages_[unit].transformFlags & 0xFF) == D3DTTFF_DISABLE)
        {
            cache_.LoadMatrix(GL_TEXTURE, unit, kIdentity);
            continue;
        }
        // Two coordinates (u, v, 1) take their offset from the third row; GL's (s, t, 0, 1) from the fourth.
        D3DMATRIX m = textureMatrices_[unit];
        if ((stages_[unit].transformFlags & 0xFF) == D3DTTFF_COUNT2)
        {
            // The copy has to come before the third row is cleared. A scroll of 0.25 stored in
            // m[2][0] moves to m[3][0], where GL multiplies it by the constant 1 of (s, t, 0, 1).
            // The third row then becomes that of an identity matrix.
            std::memcpy(m.m[3], m.m[2], sizeof(m.m[3]));
            m.m[2][0] = m.m[2][1] = m.m[2][3] = 0;
            m.m[2][2] = 1;
        }
        cache_.LoadMatrix(GL_TEXTURE, unit, &m._11);
    }
}

// Sends lights and clip planes, and only after a light, a clip plane or the view has changed. A
// change of world matrix needs no resend, since neither is placed through it. It runs for unlit
// draws too, as clip planes work without lighting.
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
        // GL lights are filled without gaps, so a light's GL number need not be its Direct3D
        // index. Enabled lights beyond kGlLights are left out.
        if (!enabled || next == kGlLights) continue;
        const int i = next++;
        cache_.Light(i, GL_DIFFUSE, GlColor(light.Diffuse));
        cache_.Light(i, GL_SPECULAR, GlColor(light.Specular));
        cache_.Light(i, GL_AMBIENT, GlColor(light.Ambient));
        const bool directional = light.Type == D3DLIGHT_DIRECTIONAL;
        // Direct3D gives the way the light travels, GL the way towards it, hence the minus signs:
        // a light shining along (0, -1, 0) becomes (0, 1, 0, 0). A w of 0 tells GL the light is
        // directional.
        const float position[4] = {directional ? -light.Direction.x : light.Position.x,
                                   directional ? -light.Direction.y : light.Position.y,
                                   directional ? -light.Direction.z : light.Position.z,
                                   directional ? 0.0f : 1.0f};
        // GL transforms the position by the model-view current at this call. The same numbers mean
        // another place under a new view, so this and the spot direction go straight to GL instead
        // of through the cache.
        gl_.Lightfv(GL_LIGHT0 + i, GL_POSITION, position);
        const bool spot = light.Type == D3DLIGHT_SPOT;
        const float direction[4] = {light.Direction.x, light.Direction.y, light.Direction.z, 0};
        if (spot) gl_.Lightfv(GL_LIGHT0 + i, GL_SPOT_DIRECTION, direction);
        // Phi is the full outer cone in radians, while GL wants half the cone in degrees: 1.5708
        // gives 45. GL accepts 0 to 90, or 180 for a light that isn't a spot.
        const float cutoff = spot ? std::clamp(light.Phi * 0.5f * 57.29578f, 0.0f, 90.0f) : 180.0f;
        cache_.Light(i, GL_SPOT_CUTOFF, {cutoff, 0, 0, 0});
        cache_.Light(i, GL_SPOT_EXPONENT, {spot ? std::clamp(light.Falloff, 0.0f, 128.0f) : 0.0f, 0, 0, 0});
        // GL divides by constant + linear * d + quadratic * d * d, so three zeros would be a
        // division by zero. Such a light gets a constant of 1 and keeps its full strength at any
        // distance, as a directional one does.
        const bool noFalloff =
            directional || (light.Attenuation0 == 0 && light.Attenuation1 == 0 && light.Attenuation2 == 0);
        cache_.Light(i, GL_CONSTANT_ATTENUATION, {noFalloff ? 1.0f : light.Attenuation0, 0, 0, 0});
        cache_.Light(i, GL_LINEAR_ATTENUATION, {noFalloff ? 0.0f : light.Attenuation1, 0, 0, 0});
        cache_.Light(i, GL_QUADRATIC_ATTENUATION, {noFalloff ? 0.0f : light.Attenuation2, 0, 0, 0});
        cache_.Enable(GL_LIGHT0 + i, true);
    }
    // Switches off the GL lights an earlier pass may have left on.
    for (int i = next; i < kGlLights; ++i) cache_.Enable(GL_LIGHT0 + i, false);
    for (int i = 0; i < kGlClipPlanes; ++i)
    {
        const double plane[4] = {clipPlanes_[i][0], clipPlanes_[i][1], clipPlanes_[i][2], clipPlanes_[i][3]};
        // Like light positions, planes are transformed by the model-view at the time of the call,
        // so the view matrix has to be loaded still.
        gl_.ClipPlane(GL_CLIP_PLANE0 + i, plane);
    }
}

// Applies the state that doesn't depend on the vertex format's colours or on the texture stages.
// Draw follows it with ApplyMaterial and ApplyStages.
void GlBackend::ApplyPipeline(bool pretransformed)
{
    const bool hasDepth = depthTarget_.id != 0;
    cache_.Enable(GL_DEPTH_TEST, depth_.zEnable != 0 && hasDepth);
    cache_.DepthFunc(CompareOf(depth_.zFunc));
    cache_.DepthMask(depth_.zWriteEnable != 0);
    const bool offset = depth_.depthBias != 0 || depth_.slopeScaleDepthBias != 0;
    // GL keeps a separate switch for each polygon mode, so all three are set for the bias to hold
    // in wireframe and point fill too.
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
    // The two BOTH modes fix both factors through the source state alone, so the destination state
    // is overridden.
    if (blend_.srcBlend == D3DBLEND_BOTHSRCALPHA) dst = GL_ONE_MINUS_SRC_ALPHA;
    if (blend_.srcBlend == D3DBLEND_BOTHINVSRCALPHA) dst = GL_SRC_ALPHA;
    cache_.BlendFunc(src, dst);
    static constexpr GLenum kEquations[] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN,
                                            GL_MAX};
    cache_.BlendEquation(blend_.blendOp >= D3DBLENDOP_ADD && blend_.blendOp <= D3DBLENDOP_MAX
                             ? kEquations[blend_.blendOp - D3DBLENDOP_ADD]
                             : GL_FUNC_ADD);
    cache_.Enable(GL_ALPHA_TEST, blend_.alphaTestEnable != 0);
    // The reference is a byte in Direct3D and a fraction in GL: 128 becomes about 0.502.
    cache_.AlphaFunc(CompareOf(blend_.alphaFunc), float(blend_.alphaRef) / 255);
    cache_.ColorMask(blend_.colorWriteMask);

    // Targets here keep their top row first, so Direct3D's clockwise front faces are GL's
    // counter-clockwise ones.
    cache_.FrontFace(GL_CCW);
    cache_.Enable(GL_CULL_FACE, raster_.cullMode != D3DCULL_NONE);
    // Clockwise faces count as front faces here, so D3DCULL_CW drops GL's front and D3DCULL_CCW
    // its back.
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

    // Pre-transformed vertices carry finished colours, so they are drawn unlit even when lighting
    // is on.
    const bool lit = lighting_.lighting != 0 && !pretransformed;
    cache_.Enable(GL_LIGHTING, lit);
    if (lit)
    {
        cache_.LightModelAmbient(GlColor(lighting_.ambient));
        cache_.LightModel(GL_LIGHT_MODEL_LOCAL_VIEWER, lighting_.localViewer);
        // Separate specular is added after texturing, as in Direct3D; with a single colour it
        // would be multiplied by the texture.
        cache_.LightModel(GL_LIGHT_MODEL_COLOR_CONTROL,
                          lighting_.specularEnable ? GL_SEPARATE_SPECULAR_COLOR : GL_SINGLE_COLOR);
        cache_.Enable(GL_NORMALIZE, lighting_.normalizeNormals != 0);
    }

    const FogKey& f = fog_;
    // Table fog takes precedence over vertex fog when both are set, and the chosen mode runs
    // through the same GL fog either way.
    const uint8_t fogMode = f.tableMode != D3DFOG_NONE ? f.tableMode : f.vertexMode;
    const bool fogged = f.enable && fogMode != D3DFOG_NONE && !pretransformed;
    cache_.Enable(GL_FOG, fogged);
    if (fogged)
    {
        cache_.FogMode(GL_FOG_MODE, fogMode == D3DFOG_EXP    ? GL_EXP
                                    : fogMode == D3DFOG_EXP2 ? GL_EXP2
                                                             : GL_LINEAR);
        // Takes the fog distance from the fragment's eye depth and not from a fog coordinate
        // array, which BindVertexArrays doesn't supply.
        cache_.FogMode(GL_FOG_COORD_SRC, GL_FRAGMENT_DEPTH);
        cache_.FogColor(GlColor(f.color));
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

// Draw calls this for lit draws only. `hasDiffuse` has to match the vertex format, since without a
// colour array tracking would pick up the current colour.
void GlBackend::ApplyMaterial(bool hasDiffuse)
{
    const LightingKey& l = lighting_;
    const bool fromVertex = l.colorVertex && hasDiffuse;
    // D3DMCS_COLOR1 is the vertex's diffuse colour; a property with any other source takes the
    // material's value.
    const bool diffuse = fromVertex && l.diffuseSource == D3DMCS_COLOR1;
    const bool ambient = fromVertex && l.ambientSource == D3DMCS_COLOR1;
    const bool emissive = fromVertex && l.emissiveSource == D3DMCS_COLOR1;
    // GL tracks the vertex colour with one setting at a time, and diffuse with ambient is the only
    // pair used here. Emission follows the vertex only when neither of those does.
    cache_.ColorMaterial(diffuse && ambient ? GL_AMBIENT_AND_DIFFUSE
                         : diffuse          ? GL_DIFFUSE
                         : ambient          ? GL_AMBIENT
                         : emissive         ? GL_EMISSION
                                            : 0);
    cache_.Material(GL_DIFFUSE, GlColor(material_.Diffuse));
    cache_.Material(GL_AMBIENT, GlColor(material_.Ambient));
    // Black specular removes the highlight, as GL has no switch for the specular term itself.
    cache_.Material(GL_SPECULAR,
                    l.specularEnable ? GlColor(material_.Specular) : std::array<float, 4>{0, 0, 0, 1});
    cache_.Material(GL_EMISSION, GlColor(material_.Emissive));
    // GL rejects a shininess outside 0 to 128 and would keep the previous one, so a power of 200
    // becomes 128.
    cache_.Material(GL_SHININESS, {std::clamp(material_.Power, 0.0f, 128.0f), 0, 0, 0});
}

} // namespace orv

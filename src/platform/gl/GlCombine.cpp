// Texture stages: Direct3D's colour and alpha operations as GL texture-combine units, and the small
// shader that stands in for bump-environment mapping, which combiners cannot do.

#include "platform/gl/GlBackend.h"

#include "platform/DebugOut.h"

#include <algorithm>

namespace orv
{
namespace
{
// Maps the selector bits of a stage argument to a combiner source. The modifier bits, complement
// and alpha replicate, are masked off here and dealt with by OperandOf.
GLenum SourceOf(uint8_t arg)
{
    switch (arg & D3DTA_SELECTMASK)
    {
    case D3DTA_TEXTURE:
        return GL_TEXTURE;
    case D3DTA_TFACTOR:
        return GL_CONSTANT;
    case D3DTA_CURRENT:
    case D3DTA_TEMP:
        return GL_PREVIOUS; // on the first unit GL's previous is the vertex colour, as Direct3D's current
    default:
        return GL_PRIMARY_COLOR; // diffuse; specular has no combiner source of its own
    }
}

// Picks which part of a source is read: colour or alpha, plain or inverted. The alpha half has to
// read alpha, and D3DTA_ALPHAREPLICATE makes the colour half do so too. An argument with both
// modifiers set therefore becomes GL_ONE_MINUS_SRC_ALPHA in either half.
GLenum OperandOf(uint8_t arg, bool alpha)
{
    const bool complement = (arg & D3DTA_COMPLEMENT) != 0;
    if (alpha || (arg & D3DTA_ALPHAREPLICATE)) return complement ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
    return complement ? GL_ONE_MINUS_SRC_COLOR : GL_SRC_COLOR;
}

// One half, colour or alpha, of a unit's combiner in GL's terms. The slots follow GL's order,
// which isn't Direct3D's: there arg0 is the extra third argument, so CombineOf puts arg1 and arg2
// in slots 0 and 1.
struct Combine
{
    GLint mode = GL_REPLACE;
    GLenum sources[3] = {GL_PREVIOUS, GL_PREVIOUS, GL_PREVIOUS};
    GLenum operands[3] = {GL_SRC_COLOR, GL_SRC_COLOR, GL_SRC_COLOR};
    // Multiplies the combined result before it is clamped; GL accepts 1, 2 or 4.
    GLint scale = 1;
};

// One operation of a stage; `alpha` for the alpha half, whose operands read alpha.
Combine CombineOf(uint8_t op, uint8_t arg0, uint8_t arg1, uint8_t arg2, bool alpha)
{
    Combine c;
    auto use = [&](int slot, uint8_t arg)
    {
        c.sources[slot] = SourceOf(arg);
        c.operands[slot] = OperandOf(arg, alpha);
    };
    // GL_INTERPOLATE gives slot 0 * slot 2 + slot 1 * (1 - slot 2), so the alpha of `source`
    // weights arg1 against arg2. An alpha of 0.25 gives a quarter of arg1 and three quarters of
    // arg2. Slot 2 reads alpha in the colour half as well.
    auto blendBy = [&](GLenum source)
    {
        c.mode = GL_INTERPOLATE;
        use(0, arg1);
        use(1, arg2);
        c.sources[2] = source;
        c.operands[2] = GL_SRC_ALPHA;
    };
    // The common layout, arg1 and arg2 in the first two slots; the cases below change only what
    // differs from it.
    use(0, arg1);
    use(1, arg2);
    switch (op)
    {
    case D3DTOP_SELECTARG1:
        c.mode = GL_REPLACE;
        break;
    case D3DTOP_SELECTARG2:
        c.mode = GL_REPLACE;
        // GL_REPLACE reads slot 0 alone, so arg2 has to overwrite the arg1 put there above.
        use(0, arg2);
        break;
    case D3DTOP_MODULATE:
    case D3DTOP_MODULATE2X:
    case D3DTOP_MODULATE4X:
        c.mode = GL_MODULATE;
        c.scale = op == D3DTOP_MODULATE ? 1 : op == D3DTOP_MODULATE2X ? 2 : 4;
        break;
    case D3DTOP_ADD:
    case D3DTOP_ADDSMOOTH: // a + b - ab has no combiner; a + b is the nearest
        c.mode = GL_ADD;
        break;
    case D3DTOP_ADDSIGNED:
    case D3DTOP_ADDSIGNED2X:
        // This gives a + b - 0.5, so 0.75 and 0.5 make 0.75; with the scale of 2 that is 1.5,
        // clamped to 1.
        c.mode = GL_ADD_SIGNED;
        c.scale = op == D3DTOP_ADDSIGNED ? 1 : 2;
        break;
    case D3DTOP_SUBTRACT:
        c.mode = GL_SUBTRACT;
        break;
    case D3DTOP_BLENDDIFFUSEALPHA:
        blendBy(GL_PRIMARY_COLOR);
        break;
    case D3DTOP_BLENDTEXTUREALPHA:
        blendBy(GL_TEXTURE);
        break;
    case D3DTOP_BLENDFACTORALPHA:
        blendBy(GL_CONSTANT);
        break;
    case D3DTOP_BLENDCURRENTALPHA:
        blendBy(GL_PREVIOUS);
        break;
    case D3DTOP_LERP:
        c.mode = GL_INTERPOLATE;
        // Direct3D weights by arg0: arg0 * arg1 + (1 - arg0) * arg2. GL keeps the weight in slot
        // 2, so arg0 goes there.
        use(2, arg0);
        break;
    case D3DTOP_DOTPRODUCT3:
        // GL takes GL_DOT3_RGBA as a colour mode only. It writes the dot product to alpha too, and
        // GL then ignores the alpha combiner.
        c.mode = alpha ? GL_REPLACE : GL_DOT3_RGBA;
        break;
    case D3DTOP_BUMPENVMAP:
    case D3DTOP_BUMPENVMAPLUMINANCE:
        c.mode = GL_REPLACE; // the stage passes the colour on; the shader does the lookup
        c.sources[0] = GL_PREVIOUS;
        c.operands[0] = alpha ? GL_SRC_ALPHA : GL_SRC_COLOR;
        break;
    default:
        c.mode = GL_MODULATE;
        break;
    }
    return c;
}

// Whether an operation reads the stage's texture through the arguments it uses.
bool ReadsTexture(uint8_t op, uint8_t arg0, uint8_t arg1, uint8_t arg2)
{
    // Compares the selector bits alone, so a complemented or alpha-replicated texture argument
    // still counts.
    auto texture = [](uint8_t arg) { return (arg & D3DTA_SELECTMASK) == D3DTA_TEXTURE; };
    switch (op)
    {
    case D3DTOP_DISABLE:
        return false;
    case D3DTOP_SELECTARG1:
        return texture(arg1);
    case D3DTOP_SELECTARG2:
        return texture(arg2);
    // The blend weight is the texture's alpha, so the texture is read even if neither argument
    // names it.
    case D3DTOP_BLENDTEXTUREALPHA:
        return true;
    case D3DTOP_LERP:
    case D3DTOP_MULTIPLYADD:
        return texture(arg0) || texture(arg1) || texture(arg2);
    default:
        return texture(arg1) || texture(arg2);
    }
}

GLint WrapOf(uint8_t address)
{
    switch (address)
    {
    case D3DTADDRESS_MIRROR:
        return GL_MIRRORED_REPEAT;
    // Plain GL_CLAMP would blend the border colour into the edge under linear filtering;
    // Direct3D's clamp repeats the edge texel.
    case D3DTADDRESS_CLAMP:
        return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_BORDER:
        return GL_CLAMP_TO_BORDER;
    case D3DTADDRESS_MIRRORONCE:
        return GL_MIRROR_CLAMP_TO_EDGE;
    default:
        return GL_REPEAT;
    }
}

// A fragment shader only: GL's fixed vertex stage still fills gl_TexCoord, gl_Color and
// gl_FogFragCoord. The first texture's red and green, run through the 2x2 matrix, shift the lookup
// into the second: with bumpMatrix (0.1, 0, 0, 0.2), a texel of (0.5, 0.5) shifts it by (0.05,
// 0.1). Fixed-function fog doesn't act while a fragment shader is in use, so linear fog is worked
// out here: with start 10 and end 50, a fog coordinate of 20 keeps 0.75 of the colour.
constexpr const char* kBumpShader = R"(#version 120
uniform sampler2D bumpMap;
uniform sampler2D baseMap;
uniform vec4 bumpMatrix;
uniform float modulate;
uniform float fogOn;
void main()
{
    vec2 d = texture2D(bumpMap, gl_TexCoord[0].st).rg;
    vec2 offset = vec2(bumpMatrix.x * d.x + bumpMatrix.z * d.y, bumpMatrix.y * d.x + bumpMatrix.w * d.y);
    vec4 color = texture2D(baseMap, gl_TexCoord[1].st + offset);
    color = mix(color, color * gl_Color, modulate);
    float f = clamp((gl_Fog.end - gl_FogFragCoord) * gl_Fog.scale, 0.0, 1.0);
    color.rgb = mix(color.rgb, mix(gl_Fog.color.rgb, color.rgb, f), fogOn);
    gl_FragColor = color;
}
)";
} // namespace

// On failure bumpProgram_ ends as 0, which ApplyBumpProgram tests before it uses the program or
// its uniforms.
void GlBackend::MakeBumpProgram()
{
    const GLuint shader = gl_.CreateShader(GL_FRAGMENT_SHADER);
    gl_.ShaderSource(shader, 1, &kBumpShader, nullptr);
    gl_.CompileShader(shader);
    // Holds the compile result first and the link result after it, so the one test below covers
    // both steps.
    GLint ok = GL_FALSE;
    gl_.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok)
    {
        bumpProgram_ = gl_.CreateProgram();
        gl_.AttachShader(bumpProgram_, shader);
        gl_.LinkProgram(bumpProgram_);
        gl_.GetProgramiv(bumpProgram_, GL_LINK_STATUS, &ok);
    }
    // GL keeps an attached shader alive until its program is deleted, so this can be done before
    // the program is ever used.
    gl_.DeleteShader(shader);
    if (!ok)
    {
        // Bump-mapped surfaces then draw with their plain texture.
        DbgOut("OpenGL: the bump-mapping shader did not build");
        if (bumpProgram_) gl_.DeleteProgram(bumpProgram_);
        bumpProgram_ = 0;
        return;
    }
    // glUniform writes to the program in use, so it has to be bound while the samplers are set.
    // Those two values stay with the program, and their units 0 and 1 match the stages
    // ApplyBumpProgram reads.
    cache_.UseProgram(bumpProgram_);
    gl_.Uniform1i(gl_.GetUniformLocation(bumpProgram_, "bumpMap"), 0);
    gl_.Uniform1i(gl_.GetUniformLocation(bumpProgram_, "baseMap"), 1);
    bumpMatrixUniform_ = gl_.GetUniformLocation(bumpProgram_, "bumpMatrix");
    bumpModulateUniform_ = gl_.GetUniformLocation(bumpProgram_, "modulate");
    bumpFogUniform_ = gl_.GetUniformLocation(bumpProgram_, "fogOn");
    cache_.UseProgram(0);
}

void GlBackend::ApplySampler(int unit, ResourceId texture)
{
    const GlImage* image = texture ? FindImage(texture) : nullptr;
    // GL skips a unit whose texture is missing or incomplete, combiner and all, so a unit without
    // an image gets the white texture to keep its stage running.
    const GLuint name = image && image->texture ? image->texture : whiteTexture_;
    cache_.BindTexture(unit, name);
    // Units without an image share the white texture, so no unit's settings are written to it.
    // Past this point `image` is known to be non-null.
    if (name == whiteTexture_) return;
    const SamplerKey& s = samplers_[unit];
    GlTextureParams p;
    // D3DTEXF_ANISOTROPIC ranks above D3DTEXF_LINEAR and so counts as linear; its degree is set
    // further down.
    const bool linearMin = s.minFilter >= D3DTEXF_LINEAR;
    switch (s.mipFilter)
    {
    case D3DTEXF_NONE:
        p.minFilter = linearMin ? GL_LINEAR : GL_NEAREST;
        break;
    case D3DTEXF_POINT:
        p.minFilter = linearMin ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
        break;
    default:
        p.minFilter = linearMin ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
        break;
    }
    p.magFilter = s.magFilter >= D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST;
    p.wrapS = WrapOf(s.addressU);
    p.wrapT = WrapOf(s.addressV);
    // A base level beyond the last one would leave the texture incomplete: with 4 levels, a
    // maxMipLevel of 6 becomes 3.
    p.baseLevel = std::min<GLint>(s.maxMipLevel, GLint(image->desc.levels) - 1);
    p.anisotropy = s.minFilter == D3DTEXF_ANISOTROPIC ? std::max<float>(1, s.maxAnisotropy) : 1;
    p.lodBias = s.mipLodBias;
    p.border = GlColor(s.borderColor);
    cache_.TextureParams(unit, name, p);
}

void GlBackend::ApplyCombiner(int unit, const TextureStageKey& key, bool textured)
{
    cache_.TexEnv(unit, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    // A stage whose alpha is off passes the alpha it was given; so does each half of a stage that
    // reads a texture it does not have, as Direct3D draws untextured vertex colours and alphas.
    const bool colorPasses = !textured && ReadsTexture(key.colorOp, key.colorArg0, key.colorArg1, key.colorArg2);
    const bool alphaPasses = key.alphaOp == D3DTOP_DISABLE ||
                             (!textured && ReadsTexture(key.alphaOp, key.alphaArg0, key.alphaArg1, key.alphaArg2));
    const Combine color = colorPasses
                              ? CombineOf(D3DTOP_SELECTARG1, 0, D3DTA_CURRENT, 0, false)
                              : CombineOf(key.colorOp, key.colorArg0, key.colorArg1, key.colorArg2, false);
    const Combine alpha = alphaPasses
                              ? CombineOf(D3DTOP_SELECTARG1, 0, D3DTA_CURRENT, 0, true)
                              : CombineOf(key.alphaOp, key.alphaArg0, key.alphaArg1, key.alphaArg2, true);
    cache_.TexEnv(unit, GL_COMBINE_RGB, color.mode);
    cache_.TexEnv(unit, GL_COMBINE_ALPHA, alpha.mode);
    // GL's source and operand enums for the three slots are consecutive, so adding i reaches each
    // slot.
    for (int i = 0; i < 3; ++i)
    {
        cache_.TexEnv(unit, GL_SRC0_RGB + i, GLint(color.sources[i]));
        cache_.TexEnv(unit, GL_OPERAND0_RGB + i, GLint(color.operands[i]));
        cache_.TexEnv(unit, GL_SRC0_ALPHA + i, GLint(alpha.sources[i]));
        cache_.TexEnv(unit, GL_OPERAND0_ALPHA + i, GLint(alpha.operands[i]));
    }
    cache_.TexEnv(unit, GL_RGB_SCALE, color.scale);
    cache_.TexEnv(unit, GL_ALPHA_SCALE, alpha.scale);
    // D3DTA_TFACTOR and D3DTOP_BLENDFACTORALPHA read this as GL_CONSTANT. GL holds the constant
    // per unit, so it is set with each unit's stage.
    cache_.TexEnvColor(unit, GlColor(key.textureFactor));
}

// Takes the draw when stage 0 is D3DTOP_BUMPENVMAP and stage 1 is on. It returns false before
// touching any state, so ApplyStages can go on to the combiners.
bool GlBackend::ApplyBumpProgram()
{
    const TextureStageKey& bump = stages_[0];
    const TextureStageKey& base = stages_[1];
    if (!bumpProgram_ || bump.colorOp != D3DTOP_BUMPENVMAP || base.colorOp == D3DTOP_DISABLE) return false;
    cache_.UseProgram(bumpProgram_);
    for (int unit = 0; unit < kGlUnits; ++unit)
    {
        cache_.EnableTexture2D(unit, true);
        ApplySampler(unit, textures_[unit]);
    }
    gl_.Uniform4f(bumpMatrixUniform_, bump.bumpEnvMat[0], bump.bumpEnvMat[1], bump.bumpEnvMat[2],
                  bump.bumpEnvMat[3]);
    // D3DTOP_MODULATE multiplies the base texture by the vertex colour; with any other operation
    // in stage 1 the base texture shows alone.
    const bool modulate = base.colorOp == D3DTOP_MODULATE;
    gl_.Uniform1f(bumpModulateUniform_, modulate ? 1.0f : 0.0f);
    gl_.Uniform1f(bumpFogUniform_, fog_.enable ? 1.0f : 0.0f);
    return true;
}

// Sets up texturing by one of three routes: the effect program, the bump program or the combiners.
// The first program to return true ends the search.
void GlBackend::ApplyStages()
{
    if (ApplyEffectProgram() || ApplyBumpProgram()) return;
    // GL bypasses the combiners while a fragment shader is in use, so a program left from an
    // earlier draw has to go first.
    cache_.UseProgram(0);
    bool active = true;
    for (int unit = 0; unit < kGlUnits; ++unit)
    {
        const TextureStageKey& key = stages_[unit];
        // The first disabled stage ends the chain; a bump stage outside the shader passes through.
        active = active && key.colorOp != D3DTOP_DISABLE;
        // Once `active` turns false it stays false, so later units are switched off whatever their
        // own stages say.
        cache_.EnableTexture2D(unit, active);
        if (!active) continue;
        ApplySampler(unit, textures_[unit]);
        const GlImage* image = textures_[unit] ? FindImage(textures_[unit]) : nullptr;
        ApplyCombiner(unit, key, image && image->texture);
    }
}

} // namespace orv

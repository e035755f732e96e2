/*
 * Compares each requested GL state with the value last sent and calls GL only when they differ or
 * when the cache is bypassed. Single values are held in optionals and keyed ones in maps, where an
 * empty optional or an absent key means unknown and forces the call. State that belongs to a
 * texture unit is checked first, and the unit is made active only if something must be sent. The
 * held values stay true only while other code leaves the same GL state alone, or calls Forget
 * after changing it.
 */
#include "platform/gl/GlStateCache.h"

#include <cstdlib>
#include <cstring>

namespace orv
{
namespace
{
// A map entry standing in for an optional: absent means unknown.
template <class Map, class T>
bool ChangedEntry(bool bypass, Map& map, GLenum key, const T& value)
{
    // try_emplace stores the value only if the key is absent, so one lookup serves both the first
    // call and the comparison.
    auto [it, added] = map.try_emplace(key, value);
    if (added) return true;
    if (!bypass && it->second == value) return false;
    it->second = value;
    return true;
}
} // namespace

GlStateCache::GlStateCache(const GlApi& gl) : gl_(&gl)
{
    const char* setting = std::getenv("ORV_GL_NO_CACHE");
    // Bypass needs the value to be exactly "1"; an unset variable or other text leaves the cache
    // working.
    bypass_ = setting && std::strcmp(setting, "1") == 0;
}

// Records the value as well as comparing it, so a caller that gets true must send it to GL. In
// bypass it answers true each time but still keeps the value.
template <class T>
bool GlStateCache::Changed(std::optional<T>& held, const T& value)
{
    if (!bypass_ && held && *held == value) return false;
    held = value;
    return true;
}

// Starts afresh from a newly built cache on the same GlApi, which also reads the environment
// variable again.
void GlStateCache::Forget()
{
    *this = GlStateCache(*gl_);
}

void GlStateCache::Enable(GLenum cap, bool on)
{
    // Holds one value per capability for the whole context. GL_TEXTURE_2D is separate for each
    // unit and must go through EnableTexture2D.
    if (!ChangedEntry(bypass_, enabled_, cap, on)) return;
    on ? gl_->Enable(cap) : gl_->Disable(cap);
    // While this is on, GL overwrites material values with vertex colours, so the held ones can no
    // longer be relied on.
    if (cap == GL_COLOR_MATERIAL) material_.clear();
}

void GlStateCache::EnableTexture2D(int unit, bool on)
{
    // The unit indexes a fixed array without a check and must be from 0 to kGlUnits - 1, as in the
    // other functions that take one.
    if (!Changed(texture2D_[unit], on)) return;
    ActiveTexture(unit);
    on ? gl_->Enable(GL_TEXTURE_2D) : gl_->Disable(GL_TEXTURE_2D);
}

void GlStateCache::ClientArray(GLenum array, bool on)
{
    if (ChangedEntry(bypass_, arrays_, array, on))
        on ? gl_->EnableClientState(array) : gl_->DisableClientState(array);
}

void GlStateCache::TexCoordArray(int unit, bool on)
{
    if (!Changed(texCoordArrays_[unit], on)) return;
    ClientActiveTexture(unit);
    on ? gl_->EnableClientState(GL_TEXTURE_COORD_ARRAY) : gl_->DisableClientState(GL_TEXTURE_COORD_ARRAY);
}

// The client's active unit, used for texture coordinate arrays, is separate from the one
// ActiveTexture sets.
void GlStateCache::ClientActiveTexture(int unit)
{
    if (Changed(clientUnit_, unit)) gl_->ClientActiveTexture(GL_TEXTURE0 + unit);
}

void GlStateCache::BlendFunc(GLenum src, GLenum dst)
{
    if (Changed(blendFunc_, {src, dst})) gl_->BlendFunc(src, dst);
}

void GlStateCache::BlendEquation(GLenum mode)
{
    if (Changed(blendEquation_, mode)) gl_->BlendEquation(mode);
}

void GlStateCache::AlphaFunc(GLenum func, float ref)
{
    if (Changed(alphaFunc_, {func, ref})) gl_->AlphaFunc(func, ref);
}

void GlStateCache::DepthFunc(GLenum func)
{
    if (Changed(depthFunc_, func)) gl_->DepthFunc(func);
}

void GlStateCache::DepthMask(bool write)
{
    if (Changed(depthMask_, write)) gl_->DepthMask(write ? GL_TRUE : GL_FALSE);
}

void GlStateCache::ColorMask(uint8_t bits)
{
    // Bits 0 to 3 are red, green, blue and alpha: 0x7 writes colour and leaves alpha alone, 0xF
    // writes all four.
    if (Changed(colorMask_, bits))
        gl_->ColorMask((bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0);
}

void GlStateCache::StencilFunc(GLenum func, GLint ref, GLuint mask)
{
    if (Changed(stencilFunc_, {GLuint(func), GLuint(ref), mask})) gl_->StencilFunc(func, ref, mask);
}

void GlStateCache::StencilOp(GLenum fail, GLenum zfail, GLenum pass)
{
    if (Changed(stencilOp_, {fail, zfail, pass})) gl_->StencilOp(fail, zfail, pass);
}

void GlStateCache::StencilMask(GLuint mask)
{
    if (Changed(stencilMask_, mask)) gl_->StencilMask(mask);
}

void GlStateCache::CullFace(GLenum face)
{
    if (Changed(cullFace_, face)) gl_->CullFace(face);
}

void GlStateCache::FrontFace(GLenum mode)
{
    if (Changed(frontFace_, mode)) gl_->FrontFace(mode);
}

void GlStateCache::PolygonMode(GLenum mode)
{
    if (Changed(polygonMode_, mode)) gl_->PolygonMode(GL_FRONT_AND_BACK, mode);
}

void GlStateCache::PolygonOffset(float factor, float units)
{
    if (Changed(polygonOffset_, {factor, units})) gl_->PolygonOffset(factor, units);
}

void GlStateCache::ShadeModel(GLenum mode)
{
    if (Changed(shadeModel_, mode)) gl_->ShadeModel(mode);
}

void GlStateCache::Viewport(GLint x, GLint y, GLsizei width, GLsizei height)
{
    if (Changed(viewport_, {x, y, width, height})) gl_->Viewport(x, y, width, height);
}

void GlStateCache::DepthRange(float nearZ, float farZ)
{
    if (Changed(depthRange_, {nearZ, farZ})) gl_->DepthRange(nearZ, farZ);
}

void GlStateCache::Scissor(GLint x, GLint y, GLsizei width, GLsizei height)
{
    if (Changed(scissor_, {x, y, width, height})) gl_->Scissor(x, y, width, height);
}

void GlStateCache::ActiveTexture(int unit)
{
    if (Changed(activeUnit_, unit)) gl_->ActiveTexture(GL_TEXTURE0 + unit);
}

void GlStateCache::BindTexture(int unit, GLuint texture)
{
    // Returns before ActiveTexture when nothing changes, so callers must not count on this unit
    // being active afterwards.
    if (!Changed(textures_[unit], texture)) return;
    ActiveTexture(unit);
    gl_->BindTexture(GL_TEXTURE_2D, texture);
}

void GlStateCache::TexEnv(int unit, GLenum name, GLint value)
{
    if (!ChangedEntry(bypass_, texEnv_[unit], name, value)) return;
    ActiveTexture(unit);
    gl_->TexEnvi(GL_TEXTURE_ENV, name, value);
}

void GlStateCache::TexEnvColor(int unit, const std::array<float, 4>& color)
{
    if (!Changed(texEnvColor_[unit], color)) return;
    ActiveTexture(unit);
    gl_->TexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, color.data());
}

void GlStateCache::TextureParams(int unit, GLuint texture, const GlTextureParams& p)
{
    // Parameters are held by texture name, as GL keeps them in the texture object whichever unit
    // it is bound to. When they are unchanged this returns without binding the texture, so a
    // caller that needs it bound must call BindTexture itself.
    auto [it, added] = textureParams_.try_emplace(texture, p);
    if (!added && !bypass_ && it->second == p) return;
    // The old values are copied before being replaced, to compare them one by one below.
    const GlTextureParams was = it->second;
    it->second = p;
    BindTexture(unit, texture);
    // A texture not seen before has no old values to compare with, so every parameter is sent.
    const bool all = added || bypass_;
    if (all || was.minFilter != p.minFilter)
        gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, p.minFilter);
    if (all || was.magFilter != p.magFilter)
        gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, p.magFilter);
    if (all || was.wrapS != p.wrapS) gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, p.wrapS);
    if (all || was.wrapT != p.wrapT) gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, p.wrapT);
    if (all || was.baseLevel != p.baseLevel)
        gl_->TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, p.baseLevel);
    // Sent only where the driver has the anisotropy extension; elsewhere the name would be a GL
    // error.
    if (gl_->anisotropic && (all || was.anisotropy != p.anisotropy))
        gl_->TexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, p.anisotropy);
    if (all || was.lodBias != p.lodBias) gl_->TexParameterf(GL_TEXTURE_2D, GL_TEXTURE_LOD_BIAS, p.lodBias);
    if (all || was.border != p.border)
        gl_->TexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, p.border.data());
}

void GlStateCache::ForgetTexture(GLuint texture)
{
    // A later texture may get the same name but starts with GL's own defaults, so the old entry
    // must not answer for it.
    textureParams_.erase(texture);
    // GL unbinds a deleted texture from every unit.
    for (auto& bound : textures_)
        if (bound == texture) bound = 0;
}

void GlStateCache::BindFramebuffer(GLenum target, GLuint framebuffer)
{
    // GL_FRAMEBUFFER means both bindings, so it sets both flags. With 5 bound for reading and 7
    // for drawing, binding 7 to GL_FRAMEBUFFER changes only the read side and sends only that.
    const bool read = target != GL_DRAW_FRAMEBUFFER;
    const bool draw = target != GL_READ_FRAMEBUFFER;
    const bool readChanged = read && Changed(readFramebuffer_, framebuffer);
    const bool drawChanged = draw && Changed(drawFramebuffer_, framebuffer);
    if (readChanged && drawChanged)
        gl_->BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    else if (readChanged)
        gl_->BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    else if (drawChanged)
        gl_->BindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
}

void GlStateCache::BindBuffer(GLenum target, GLuint buffer)
{
    // Any target other than GL_ARRAY_BUFFER is held as the element buffer, so those two are the
    // only ones to pass.
    if (Changed(target == GL_ARRAY_BUFFER ? arrayBuffer_ : elementBuffer_, buffer))
        gl_->BindBuffer(target, buffer);
}

void GlStateCache::UseProgram(GLuint program)
{
    if (Changed(program_, program)) gl_->UseProgram(program);
}

void GlStateCache::LoadMatrix(GLenum mode, int unit, const float* m)
{
    // The model-view matrix is slot 0, projection slot 1, and the texture matrices follow: unit 1
    // gives slot 3. The unit is ignored for the first two.
    const size_t slot = mode == GL_MODELVIEW ? 0 : mode == GL_PROJECTION ? 1 : 2 + size_t(unit);
    std::array<float, 16> value;
    std::memcpy(value.data(), m, sizeof(value));
    if (!Changed(matrices_[slot], value)) return;
    // GL_TEXTURE addresses the matrix of the active unit, so the unit must be set before the load.
    if (mode == GL_TEXTURE) ActiveTexture(unit);
    if (Changed(matrixMode_, mode)) gl_->MatrixMode(mode);
    gl_->LoadMatrixf(m);
}

void GlStateCache::Fog(GLenum name, float value)
{
    // Fog and FogMode hold their values in separate maps. A parameter set through both would leave
    // one of them out of date, so each name should keep to one function.
    if (ChangedEntry(bypass_, fog_, name, value)) gl_->Fogf(name, value);
}

void GlStateCache::FogMode(GLenum name, GLint value)
{
    if (ChangedEntry(bypass_, fogModes_, name, value)) gl_->Fogi(name, value);
}

void GlStateCache::FogColor(const std::array<float, 4>& color)
{
    if (Changed(fogColor_, color)) gl_->Fogfv(GL_FOG_COLOR, color.data());
}

void GlStateCache::LightModelAmbient(const std::array<float, 4>& color)
{
    if (Changed(lightModelAmbient_, color)) gl_->LightModelfv(GL_LIGHT_MODEL_AMBIENT, color.data());
}

void GlStateCache::LightModel(GLenum name, GLint value)
{
    if (ChangedEntry(bypass_, lightModel_, name, value)) gl_->LightModeli(name, value);
}

void GlStateCache::Light(int light, GLenum name, const std::array<float, 4>& value)
{
    // GL numbers its light constants in sequence from GL_LIGHT0; the light also indexes lights_,
    // so it must be below kGlLights.
    if (ChangedEntry(bypass_, lights_[light], name, value))
        gl_->Lightfv(GL_LIGHT0 + light, name, value.data());
}

void GlStateCache::Material(GLenum name, const std::array<float, 4>& value)
{
    // While vertex colours drive the material, GL's material values follow the last vertex drawn.
    if (colorMaterial_.value_or(0) != 0)
    {
        gl_->Materialfv(GL_FRONT_AND_BACK, name, value.data());
        // Nothing is held in this state, so the first value set after vertex colours are turned
        // off reaches GL.
        material_.clear();
        return;
    }
    if (ChangedEntry(bypass_, material_, name, value)) gl_->Materialfv(GL_FRONT_AND_BACK, name, value.data());
}

void GlStateCache::ColorMaterial(GLenum mode)
{
    if (!Changed(colorMaterial_, mode)) return;
    // The mode is set before enabling, as GL starts copying the current colour into the chosen
    // material values the moment it is enabled.
    if (mode) gl_->ColorMaterial(GL_FRONT_AND_BACK, mode);
    Enable(GL_COLOR_MATERIAL, mode != 0);
    // Needed besides the clear in Enable: a change from one non-zero mode to another leaves the
    // capability on, so Enable returns early without clearing.
    material_.clear();
}

} // namespace orv

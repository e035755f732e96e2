#pragma once
// The one owner of the GL context's state: every state call of the backend goes through here, and
// reaches GL only when it differs from what GL already holds. ORV_GL_NO_CACHE=1 sends every call
// through, to tell a fault of this cache from a fault elsewhere.

#include "platform/gl/GlApi.h"

#include <array>
#include <optional>
#include <unordered_map>

namespace orv
{

constexpr int kGlUnits = 2; // texture units driven by the combiner stages
constexpr int kGlLights = 8;
constexpr int kGlClipPlanes = 6;

// Parameters of one texture object, which travel with it rather than with the unit.
struct GlTextureParams
{
    GLint minFilter = GL_NEAREST_MIPMAP_LINEAR;
    GLint magFilter = GL_LINEAR;
    GLint wrapS = GL_REPEAT;
    GLint wrapT = GL_REPEAT;
    GLint baseLevel = 0;
    float anisotropy = 1;
    float lodBias = 0;
    std::array<float, 4> border{};
    bool operator==(const GlTextureParams&) const = default;
};

class GlStateCache
{
public:
    explicit GlStateCache(const GlApi& gl);

    // A new context: nothing it holds is known.
    void Forget();
    bool Bypassed() const { return bypass_; }

    void Enable(GLenum cap, bool on);
    void EnableTexture2D(int unit, bool on);
    void ClientArray(GLenum array, bool on);
    void TexCoordArray(int unit, bool on);
    void ClientActiveTexture(int unit);

    void BlendFunc(GLenum src, GLenum dst);
    void BlendEquation(GLenum mode);
    void AlphaFunc(GLenum func, float ref);
    void DepthFunc(GLenum func);
    void DepthMask(bool write);
    void ColorMask(uint8_t rgbaBits); // bit 0 red .. bit 3 alpha
    void StencilFunc(GLenum func, GLint ref, GLuint mask);
    void StencilOp(GLenum fail, GLenum zfail, GLenum pass);
    void StencilMask(GLuint mask);
    void CullFace(GLenum face);
    void FrontFace(GLenum mode);
    void PolygonMode(GLenum mode);
    void PolygonOffset(float factor, float units);
    void ShadeModel(GLenum mode);
    void Viewport(GLint x, GLint y, GLsizei width, GLsizei height);
    void DepthRange(float nearZ, float farZ);
    void Scissor(GLint x, GLint y, GLsizei width, GLsizei height);

    void ActiveTexture(int unit);
    void BindTexture(int unit, GLuint texture);
    void TexEnv(int unit, GLenum name, GLint value);
    void TexEnvColor(int unit, const std::array<float, 4>& color);
    void TextureParams(int unit, GLuint texture, const GlTextureParams& params);
    // The object is gone: GL may hand its name out again.
    void ForgetTexture(GLuint texture);

    void BindFramebuffer(GLenum target, GLuint framebuffer);
    void BindBuffer(GLenum target, GLuint buffer);
    void UseProgram(GLuint program);

    // mode GL_MODELVIEW, GL_PROJECTION or GL_TEXTURE (of `unit`); `m` column-major.
    void LoadMatrix(GLenum mode, int unit, const float* m);
    void Fog(GLenum name, float value);
    void FogMode(GLenum name, GLint value);
    void FogColor(const std::array<float, 4>& color);
    void LightModelAmbient(const std::array<float, 4>& color);
    void LightModel(GLenum name, GLint value);
    // Colours and factors of a light; positions and directions go straight to GL, as GL takes them
    // through whatever model-view matrix is current.
    void Light(int light, GLenum name, const std::array<float, 4>& value);
    void Material(GLenum name, const std::array<float, 4>& value);
    void ColorMaterial(GLenum mode); // 0: off

private:
    template <class T>
    bool Changed(std::optional<T>& held, const T& value);

    const GlApi* gl_;
    bool bypass_;
    std::unordered_map<GLenum, bool> enabled_;
    std::array<std::optional<bool>, kGlUnits> texture2D_;
    std::unordered_map<GLenum, bool> arrays_;
    std::array<std::optional<bool>, kGlUnits> texCoordArrays_;
    std::optional<std::array<GLenum, 2>> blendFunc_;
    std::optional<GLenum> blendEquation_;
    std::optional<std::pair<GLenum, float>> alphaFunc_;
    std::optional<GLenum> depthFunc_;
    std::optional<bool> depthMask_;
    std::optional<uint8_t> colorMask_;
    std::optional<std::array<GLuint, 3>> stencilFunc_;
    std::optional<std::array<GLenum, 3>> stencilOp_;
    std::optional<GLuint> stencilMask_;
    std::optional<GLenum> cullFace_, frontFace_, polygonMode_, shadeModel_;
    std::optional<std::array<float, 2>> polygonOffset_, depthRange_;
    std::optional<std::array<GLint, 4>> viewport_, scissor_;
    std::optional<int> activeUnit_, clientUnit_;
    std::array<std::optional<GLuint>, kGlUnits> textures_;
    std::array<std::unordered_map<GLenum, GLint>, kGlUnits> texEnv_;
    std::array<std::optional<std::array<float, 4>>, kGlUnits> texEnvColor_;
    std::unordered_map<GLuint, GlTextureParams> textureParams_;
    std::optional<GLuint> readFramebuffer_, drawFramebuffer_;
    std::optional<GLuint> arrayBuffer_, elementBuffer_;
    std::optional<GLuint> program_;
    std::optional<GLenum> matrixMode_;
    std::array<std::optional<std::array<float, 16>>, 2 + kGlUnits> matrices_;
    std::unordered_map<GLenum, float> fog_;
    std::unordered_map<GLenum, GLint> fogModes_;
    std::optional<std::array<float, 4>> fogColor_, lightModelAmbient_;
    std::unordered_map<GLenum, GLint> lightModel_;
    std::array<std::unordered_map<GLenum, std::array<float, 4>>, kGlLights> lights_;
    std::unordered_map<GLenum, std::array<float, 4>> material_;
    std::optional<GLenum> colorMaterial_;
};

} // namespace orv

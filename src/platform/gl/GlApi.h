#pragma once
// The GL entry points the backend uses, all loaded through SDL from the current context so that no
// GL library is linked at build time. Only the GL backend's own files include this.

#define GL_GLEXT_PROTOTYPES 1 // declarations only: their types name the table's members
#include <GL/gl.h>
#include <GL/glext.h>

namespace orv
{

// Entry points every context must give; creation fails without any of them.
#define ORV_GL_REQUIRED(X)                                                                                   \
    X(Enable)                                                                                                \
    X(Disable)                                                                                               \
    X(GetString)                                                                                             \
    X(GetIntegerv)                                                                                           \
    X(GetError) X(Finish) X(Flush) X(PixelStorei) X(BlendFunc) X(BlendEquation) X(DepthFunc) X(DepthMask) X( \
        AlphaFunc) X(ColorMask) X(CullFace) X(FrontFace) X(PolygonMode) X(PolygonOffset) X(ShadeModel)       \
        X(StencilFunc) X(StencilOp) X(StencilMask) X(ClearColor) X(ClearDepth) X(ClearStencil) X(Clear) X(   \
            Scissor) X(Viewport) X(DepthRange) X(MatrixMode) X(LoadMatrixf) X(LoadIdentity) X(ClipPlane)     \
            X(Lightfv) X(Lightf) X(LightModelfv) X(LightModeli) X(Materialfv) X(Materialf) X(ColorMaterial)  \
                X(Fogi) X(Fogf) X(Fogfv) X(Color4f) X(Normal3f) X(TexEnvi) X(TexEnvf) X(TexEnvfv)            \
                    X(TexParameteri) X(TexParameterf) X(TexParameterfv) X(GenTextures) X(DeleteTextures)     \
                        X(BindTexture) X(TexImage2D) X(TexSubImage2D) X(ReadPixels) X(VertexPointer)         \
                            X(NormalPointer) X(ColorPointer) X(TexCoordPointer) X(EnableClientState)         \
                                X(DisableClientState) X(DrawArrays) X(DrawElements) X(ActiveTexture) X(      \
                                    ClientActiveTexture) X(CompressedTexImage2D) X(CompressedTexSubImage2D)  \
                                    X(SecondaryColorPointer) X(GenBuffers) X(DeleteBuffers) X(BindBuffer)    \
                                        X(BufferData) X(BufferSubData) X(GenFramebuffers)                    \
                                            X(DeleteFramebuffers) X(BindFramebuffer) X(FramebufferTexture2D) \
                                                X(FramebufferRenderbuffer) X(CheckFramebufferStatus)         \
                                                    X(GenRenderbuffers) X(DeleteRenderbuffers)               \
                                                        X(BindRenderbuffer) X(RenderbufferStorage) X(        \
                                                            BlitFramebuffer) X(CreateShader) X(ShaderSource) \
                                                            X(CompileShader) X(GetShaderiv) X(DeleteShader)  \
                                                                X(CreateProgram) X(AttachShader)             \
                                                                    X(LinkProgram) X(GetProgramiv)           \
                                                                        X(UseProgram) X(DeleteProgram)       \
                                                                            X(GetUniformLocation)            \
                                                                                X(Uniform1i) X(Uniform1f)    \
                                                                                    X(Uniform4f) X(Uniform1fv) X(GetShaderInfoLog) X(GetProgramInfoLog)

struct GlApi
{
#define ORV_GL_MEMBER(name) decltype(&::gl##name) name = nullptr;
    ORV_GL_REQUIRED(ORV_GL_MEMBER)
#undef ORV_GL_MEMBER
    // Present only on contexts that can report a reset (a lost context).
    decltype(&::glGetGraphicsResetStatusARB) GetGraphicsResetStatus = nullptr;
    decltype(&::glProvokingVertex) ProvokingVertex = nullptr; // OpenGL 3.2

    bool s3tc = false; // compressed DXT images upload as they are
    bool anisotropic = false;
    bool radialFog = false; // fog by distance from the eye rather than depth

    // Loads every entry point from the current context; false names the first missing one.
    bool Load(const char** missing);
};

} // namespace orv

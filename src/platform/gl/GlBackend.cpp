// The GL backend's context, life cycle and resources; drawing is in GlDraw.cpp.

#include "platform/gl/GlBackend.h"

#include "platform/DebugOut.h"
#include "platform/Window.h"
#include "platform/d3d/Formats.h"
#include "platform/d3d/NullBackend.h"
#include "platform/gl/DxtDecode.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace orv
{
namespace
{
using Clock = std::chrono::steady_clock;

// Adds the time of a scope to a counter.
class TimeInto
{
public:
    explicit TimeInto(double& seconds) : seconds_(seconds), start_(Clock::now()) {}
    ~TimeInto() { seconds_ += std::chrono::duration<double>(Clock::now() - start_).count(); }

private:
    double& seconds_;
    Clock::time_point start_;
};

GlPixelFormat PixelFormatOf(D3DFORMAT format, bool s3tc)
{
    GlPixelFormat p;
    switch (format)
    {
    case D3DFMT_A8R8G8B8:
        return p;
    case D3DFMT_X8R8G8B8:
        p.internalFormat = GL_RGB8; // alpha reads as one
        return p;
    case D3DFMT_R8G8B8:
        return {GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE};
    case D3DFMT_R5G6B5:
        return {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
    case D3DFMT_X1R5G5B5:
        return {GL_RGB5, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
    case D3DFMT_A1R5G5B5:
        return {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
    case D3DFMT_A4R4G4B4:
        return {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV};
    case D3DFMT_A8:
        return {GL_ALPHA8, GL_ALPHA, GL_UNSIGNED_BYTE};
    case D3DFMT_L8:
        return {GL_LUMINANCE8, GL_LUMINANCE, GL_UNSIGNED_BYTE};
    case D3DFMT_V8U8:
        return {GL_RG8_SNORM, GL_RG, GL_BYTE};
    case D3DFMT_DXT1:
    case D3DFMT_DXT2:
    case D3DFMT_DXT3:
    case D3DFMT_DXT4:
    case D3DFMT_DXT5:
        if (!s3tc)
        {
            p.decodeDxt = true;
            return p;
        }
        p.compressed = format == D3DFMT_DXT1                            ? GL_COMPRESSED_RGBA_S3TC_DXT1_EXT
                       : format == D3DFMT_DXT2 || format == D3DFMT_DXT3 ? GL_COMPRESSED_RGBA_S3TC_DXT3_EXT
                                                                        : GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
        p.internalFormat = GLint(p.compressed);
        return p;
    default:
        break;
    }
    const FormatInfo* info = FindFormat(format);
    if (info && info->depth) p.depth = true;
    return p;
}

bool TimingSetting()
{
    const char* value = std::getenv("ORV_GL_TIMING");
    return value && std::strcmp(value, "1") == 0;
}
} // namespace

std::unique_ptr<GlBackend> GlBackend::Make(SDL_Window* window, const char** reason)
{
    if (!window)
    {
        *reason = "no window";
        return nullptr;
    }
    if (!(SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL))
    {
        *reason = "the window was made without OpenGL";
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context)
    {
        *reason = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<GlBackend> backend(new GlBackend(window, context));
    if (!backend->LoadContext(reason)) return nullptr;
    return backend;
}

GlBackend::GlBackend(SDL_Window* window, void* context) : window_(window), context_(context)
{
    world_ = view_ = projection_ = D3DMATRIX{{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}};
    textureMatrices_.fill(world_);
}

GlBackend::~GlBackend()
{
    SDL_GL_MakeCurrent(window_, context_);
    DeleteObjects();
    if (cursor_) SDL_FreeCursor(cursor_);
    SDL_GL_DeleteContext(context_);
}

bool GlBackend::LoadContext(const char** reason)
{
    SDL_GL_MakeCurrent(window_, context_);
    if (!gl_.Load(reason)) return false;
    GLint major = 0;
    gl_.GetIntegerv(GL_MAJOR_VERSION, &major);
    if (major < 3)
    {
        *reason = "OpenGL 3.0 or later is needed";
        return false;
    }
    cache_.Forget();
    MakeObjects();
    return true;
}

// Objects of the backend's own: framebuffers, the texture that stands in for none, the bump shader.
void GlBackend::MakeObjects()
{
    gl_.GenFramebuffers(1, &targetFramebuffer_);
    gl_.GenFramebuffers(1, &readFramebuffer_);
    gl_.GenFramebuffers(1, &drawFramebuffer_);
    gl_.GenTextures(1, &whiteTexture_);
    cache_.BindTexture(0, whiteTexture_);
    const uint32_t white = 0xFFFFFFFF;
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, &white);
    cache_.TextureParams(0, whiteTexture_, GlTextureParams{GL_NEAREST, GL_NEAREST});
    MakeBumpProgram();
    targetsDirty_ = true;
    lightsDirty_ = true;
}

void GlBackend::DeleteObjects()
{
    for (auto& [id, image] : images_)
    {
        if (image.texture) gl_.DeleteTextures(1, &image.texture);
        if (image.renderbuffer) gl_.DeleteRenderbuffers(1, &image.renderbuffer);
    }
    for (auto& [id, buffer] : buffers_)
        if (buffer.name) gl_.DeleteBuffers(1, &buffer.name);
    const GLuint framebuffers[] = {targetFramebuffer_, readFramebuffer_, drawFramebuffer_};
    gl_.DeleteFramebuffers(3, framebuffers);
    gl_.DeleteTextures(1, &whiteTexture_);
    if (bumpProgram_) gl_.DeleteProgram(bumpProgram_);
    bumpProgram_ = 0;
}

bool GlBackend::ContextLost()
{
    if (simulatedLoss_ || (gl_.GetGraphicsResetStatus && gl_.GetGraphicsResetStatus() != GL_NO_ERROR))
        contextLost_ = true;
    return contextLost_;
}

// --- Life cycle -------------------------------------------------------------------------------

HRESULT GlBackend::Create(HWND window, const D3DPRESENT_PARAMETERS& params)
{
    SDL_Window* sdl = GetSdlWindow(window);
    if (!sdl) return D3DERR_INVALIDCALL;
    if (sdl != window_)
    {
        if (SDL_GL_MakeCurrent(sdl, context_) != 0) return D3DERR_NOTAVAILABLE;
        window_ = sdl;
    }
    params_ = params;
    return D3D_OK;
}

HRESULT GlBackend::Reset(const D3DPRESENT_PARAMETERS& params)
{
    params_ = params;
    if (!ContextLost()) return D3D_OK;
    // A new context: every object is re-made empty; the device sends managed contents again.
    SDL_GL_DeleteContext(context_);
    context_ = SDL_GL_CreateContext(window_);
    const char* reason = nullptr;
    if (!context_ || !LoadContext(&reason))
    {
        DbgOut("OpenGL: the context could not be made again: %s", context_ ? reason : SDL_GetError());
        return D3DERR_DEVICELOST;
    }
    simulatedLoss_ = contextLost_ = false;
    for (auto& [id, image] : images_) MakeImageObject(image);
    for (auto& [id, buffer] : buffers_)
    {
        MakeBufferObject(buffer);
        std::fill(buffer.shadow.begin(), buffer.shadow.end(), 0);
    }
    contentsLost_ = true;
    return D3D_OK;
}

BackendLoss GlBackend::Loss()
{
    if (ContextLost()) return BackendLoss::ContextLost;
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) ? BackendLoss::ScreenAway : BackendLoss::None;
}

bool GlBackend::TakeContentsLost()
{
    return std::exchange(contentsLost_, false);
}

HRESULT GlBackend::Present(const RECT* source, const RECT*, HWND)
{
    if (Loss() != BackendLoss::None) return D3DERR_DEVICELOST;
    GlImage* back = nullptr;
    for (auto& [id, image] : images_)
        if (image.desc.role == ImageRole::BackBuffer) back = &image;
    if (!back) return D3DERR_INVALIDCALL;
    TimeInto total(timing_.totalSeconds);
    TimeInto inGl(timing_.glSeconds);
    const RECT from = source ? *source : RECT{0, 0, LONG(back->desc.width), LONG(back->desc.height)};
    // The back buffer, top row first, goes onto the window at whatever size the window now has.
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    AttachColor(readFramebuffer_, GL_READ_FRAMEBUFFER, ImageRef{back->desc.id, 0});
    cache_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    cache_.Enable(GL_SCISSOR_TEST, false);
    gl_.BlitFramebuffer(from.left, from.top, from.right, from.bottom, 0, height, width, 0,
                        GL_COLOR_BUFFER_BIT, GL_LINEAR);
    SDL_GL_SwapWindow(window_);
    if (TimingSetting()) gl_.Finish();
    targetsDirty_ = true;
    return D3D_OK;
}

void GlBackend::SetGammaRamp(const D3DGAMMARAMP& ramp)
{
    SDL_SetWindowGammaRamp(window_, ramp.red, ramp.green, ramp.blue);
}

void GlBackend::SetCursorImage(UINT hotX, UINT hotY, UINT width, UINT height, const uint32_t* argb)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(argb), int(width), int(height), 32, int(width * 4), SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return;
    SDL_Cursor* cursor = SDL_CreateColorCursor(surface, int(hotX), int(hotY));
    SDL_FreeSurface(surface);
    if (!cursor) return;
    SDL_SetCursor(cursor);
    if (cursor_) SDL_FreeCursor(cursor_);
    cursor_ = cursor;
}

void GlBackend::ShowCursor(bool show)
{
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

// --- Resources --------------------------------------------------------------------------------

void GlBackend::MakeBufferObject(GlBuffer& buffer)
{
    gl_.GenBuffers(1, &buffer.name);
    const GLenum target =
        buffer.desc.type == D3DRTYPE_INDEXBUFFER ? GL_ELEMENT_ARRAY_BUFFER : GL_ARRAY_BUFFER;
    cache_.BindBuffer(target, buffer.name);
    gl_.BufferData(target, GLsizeiptr(buffer.desc.size), nullptr,
                   (buffer.desc.usage & D3DUSAGE_DYNAMIC) ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
}

void GlBackend::CreateBuffer(const BufferDesc& desc)
{
    GlBuffer& buffer = buffers_[desc.id];
    buffer.desc = desc;
    buffer.shadow.assign(desc.size, 0);
    MakeBufferObject(buffer);
}

void GlBackend::UpdateBuffer(ResourceId id, UINT offset, UINT size, const void* bytes)
{
    auto it = buffers_.find(id);
    if (it == buffers_.end() || offset > it->second.shadow.size() || size > it->second.shadow.size() - offset)
        return;
    TimeInto total(timing_.totalSeconds);
    TimeInto inGl(timing_.glSeconds);
    GlBuffer& buffer = it->second;
    std::memcpy(buffer.shadow.data() + offset, bytes, size);
    const GLenum target =
        buffer.desc.type == D3DRTYPE_INDEXBUFFER ? GL_ELEMENT_ARRAY_BUFFER : GL_ARRAY_BUFFER;
    cache_.BindBuffer(target, buffer.name);
    gl_.BufferSubData(target, GLintptr(offset), GLsizeiptr(size), bytes);
}

UINT GlBackend::LevelWidth(const GlImage& image, UINT level) const
{
    return std::max(1u, image.desc.width >> level);
}

UINT GlBackend::LevelHeight(const GlImage& image, UINT level) const
{
    return std::max(1u, image.desc.height >> level);
}

void GlBackend::MakeImageObject(GlImage& image)
{
    image.texture = image.renderbuffer = 0;
    if (image.pixels.depth)
    {
        gl_.GenRenderbuffers(1, &image.renderbuffer);
        gl_.BindRenderbuffer(GL_RENDERBUFFER, image.renderbuffer);
        gl_.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, GLsizei(image.desc.width),
                                GLsizei(image.desc.height));
        return;
    }
    gl_.GenTextures(1, &image.texture);
    cache_.BindTexture(0, image.texture);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(image.desc.levels) - 1);
    const FormatInfo* info = FindFormat(image.desc.format);
    for (UINT level = 0; level < image.desc.levels; ++level)
    {
        const UINT width = LevelWidth(image, level), height = LevelHeight(image, level);
        if (image.pixels.compressed)
        {
            const std::vector<uint8_t> zeros(ImageBytes(*info, width, height), 0);
            gl_.CompressedTexImage2D(GL_TEXTURE_2D, GLint(level), image.pixels.compressed, GLsizei(width),
                                     GLsizei(height), 0, GLsizei(zeros.size()), zeros.data());
        }
        else
            gl_.TexImage2D(GL_TEXTURE_2D, GLint(level), image.pixels.internalFormat, GLsizei(width),
                           GLsizei(height), 0, image.pixels.format, image.pixels.type, nullptr);
    }
    cache_.TextureParams(0, image.texture, GlTextureParams{});
}

void GlBackend::CreateImage(const ImageDesc& desc)
{
    if (!FindFormat(desc.format)) return;
    GlImage& image = images_[desc.id];
    image.desc = desc;
    image.pixels = PixelFormatOf(desc.format, gl_.s3tc);
    MakeImageObject(image);
    if (image.texture && (desc.usage & D3DUSAGE_RENDERTARGET))
    {
        // Render targets start black, as a cleared video surface would.
        AttachColor(drawFramebuffer_, GL_DRAW_FRAMEBUFFER, ImageRef{desc.id, 0});
        cache_.Enable(GL_SCISSOR_TEST, false);
        cache_.ColorMask(0xF);
        gl_.ClearColor(0, 0, 0, 0);
        gl_.Clear(GL_COLOR_BUFFER_BIT);
        targetsDirty_ = true;
    }
}

GlBackend::GlImage* GlBackend::FindImage(ResourceId id)
{
    auto it = images_.find(id);
    return it == images_.end() ? nullptr : &it->second;
}

void GlBackend::UpdateImage(ImageRef ref, const RECT& rect, const void* bits, UINT pitch)
{
    GlImage* image = FindImage(ref.id);
    if (!image || !image->texture || ref.level >= image->desc.levels) return;
    TimeInto total(timing_.totalSeconds);
    TimeInto inGl(timing_.glSeconds);
    const FormatInfo& info = *FindFormat(image->desc.format);
    // Compressed rectangles are whole blocks, which may reach past a small level's edge.
    const UINT levelWidth = LevelWidth(*image, ref.level), levelHeight = LevelHeight(*image, ref.level);
    const GLint x = rect.left, y = rect.top;
    const GLsizei width = GLsizei(std::min<UINT>(UINT(rect.right), levelWidth) - UINT(rect.left));
    const GLsizei height = GLsizei(std::min<UINT>(UINT(rect.bottom), levelHeight) - UINT(rect.top));
    cache_.BindTexture(0, image->texture);
    if (image->pixels.compressed)
    {
        const UINT blockRows = RowCount(info, UINT(rect.bottom - rect.top));
        const UINT rowBytes = RowPitch(info, UINT(rect.right - rect.left));
        scratch_.resize(size_t(blockRows) * rowBytes);
        for (UINT row = 0; row < blockRows; ++row)
            std::memcpy(scratch_.data() + size_t(row) * rowBytes,
                        static_cast<const uint8_t*>(bits) + size_t(row) * pitch, rowBytes);
        gl_.CompressedTexSubImage2D(GL_TEXTURE_2D, GLint(ref.level), x, y, width, height,
                                    image->pixels.compressed, GLsizei(scratch_.size()), scratch_.data());
        return;
    }
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (image->pixels.decodeDxt)
    {
        scratch_.resize(size_t(width) * height * 4);
        DecodeDxt(image->desc.format, static_cast<const uint8_t*>(bits), pitch, UINT(width), UINT(height),
                  reinterpret_cast<uint32_t*>(scratch_.data()));
        gl_.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        gl_.TexSubImage2D(GL_TEXTURE_2D, GLint(ref.level), x, y, width, height, GL_BGRA, GL_UNSIGNED_BYTE,
                          scratch_.data());
        return;
    }
    gl_.PixelStorei(GL_UNPACK_ROW_LENGTH, GLint(pitch / info.blockBytes));
    gl_.TexSubImage2D(GL_TEXTURE_2D, GLint(ref.level), x, y, width, height, image->pixels.format,
                      image->pixels.type, bits);
    gl_.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

void GlBackend::ReadImage(ImageRef ref, void* bits, UINT pitch)
{
    GlImage* image = FindImage(ref.id);
    if (!image || !image->texture || image->pixels.compressed || image->pixels.decodeDxt) return;
    TimeInto total(timing_.totalSeconds);
    TimeInto inGl(timing_.glSeconds);
    const FormatInfo& info = *FindFormat(image->desc.format);
    AttachColor(readFramebuffer_, GL_READ_FRAMEBUFFER, ref);
    gl_.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl_.PixelStorei(GL_PACK_ROW_LENGTH, GLint(pitch / info.blockBytes));
    // Targets keep their top row first, as the caller's image does.
    gl_.ReadPixels(0, 0, GLsizei(LevelWidth(*image, ref.level)), GLsizei(LevelHeight(*image, ref.level)),
                   image->pixels.format, image->pixels.type, bits);
    gl_.PixelStorei(GL_PACK_ROW_LENGTH, 0);
}

void GlBackend::DestroyResource(ResourceId id)
{
    if (auto it = buffers_.find(id); it != buffers_.end())
    {
        gl_.DeleteBuffers(1, &it->second.name);
        cache_.BindBuffer(
            it->second.desc.type == D3DRTYPE_INDEXBUFFER ? GL_ELEMENT_ARRAY_BUFFER : GL_ARRAY_BUFFER, 0);
        buffers_.erase(it);
    }
    if (auto it = images_.find(id); it != images_.end())
    {
        if (it->second.texture)
        {
            cache_.ForgetTexture(it->second.texture);
            gl_.DeleteTextures(1, &it->second.texture);
        }
        if (it->second.renderbuffer) gl_.DeleteRenderbuffers(1, &it->second.renderbuffer);
        images_.erase(it);
        targetsDirty_ = true;
    }
}

// --- Targets ----------------------------------------------------------------------------------

void GlBackend::AttachColor(GLuint framebuffer, GLenum target, ImageRef ref)
{
    cache_.BindFramebuffer(target, framebuffer);
    GlImage* image = FindImage(ref.id);
    gl_.FramebufferTexture2D(target, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, image ? image->texture : 0,
                             GLint(ref.level));
}

void GlBackend::BindTargets()
{
    if (!targetsDirty_) return;
    targetsDirty_ = false;
    AttachColor(targetFramebuffer_, GL_FRAMEBUFFER, color_);
    GlImage* depth = FindImage(depthTarget_.id);
    gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                depth ? depth->renderbuffer : 0);
}

void GlBackend::TargetSize(UINT* width, UINT* height)
{
    GlImage* image = FindImage(color_.id);
    *width = image ? LevelWidth(*image, color_.level) : 1;
    *height = image ? LevelHeight(*image, color_.level) : 1;
}

void GlBackend::SetRenderTargets(ImageRef color, ImageRef depth)
{
    color_ = color;
    depthTarget_ = depth;
    targetsDirty_ = true;
}

void GlBackend::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil)
{
    TimeInto total(timing_.totalSeconds);
    BindTargets();
    GLbitfield mask = 0;
    if (flags & D3DCLEAR_TARGET)
    {
        mask |= GL_COLOR_BUFFER_BIT;
        cache_.ColorMask(0xF);
        gl_.ClearColor(float((color >> 16) & 0xFF) / 255, float((color >> 8) & 0xFF) / 255,
                       float(color & 0xFF) / 255, float(color >> 24) / 255);
    }
    if ((flags & D3DCLEAR_ZBUFFER) && depthTarget_.id)
    {
        mask |= GL_DEPTH_BUFFER_BIT;
        cache_.DepthMask(true);
        gl_.ClearDepth(z);
    }
    if ((flags & D3DCLEAR_STENCIL) && depthTarget_.id)
    {
        mask |= GL_STENCIL_BUFFER_BIT;
        cache_.StencilMask(0xFFFFFFFF);
        gl_.ClearStencil(GLint(stencil));
    }
    if (!mask) return;
    // A clear covers the viewport, or the given rectangles within it.
    const D3DRECT whole{int32_t(viewport_.X), int32_t(viewport_.Y), int32_t(viewport_.X + viewport_.Width),
                        int32_t(viewport_.Y + viewport_.Height)};
    cache_.Enable(GL_SCISSOR_TEST, true);
    TimeInto inGl(timing_.glSeconds);
    for (DWORD i = 0; i < std::max<DWORD>(count, 1); ++i)
    {
        const D3DRECT r = count ? rects[i] : whole;
        const int32_t left = std::max(r.x1, whole.x1), top = std::max(r.y1, whole.y1);
        const int32_t right = std::min(r.x2, whole.x2), bottom = std::min(r.y2, whole.y2);
        if (left >= right || top >= bottom) continue;
        cache_.Scissor(left, top, right - left, bottom - top);
        gl_.Clear(mask);
    }
}

void GlBackend::StretchRect(ImageRef source, const RECT& sr, ImageRef dest, const RECT& dr,
                            D3DTEXTUREFILTERTYPE filter)
{
    GlImage* from = FindImage(source.id);
    GlImage* to = FindImage(dest.id);
    if (!from || !to || !from->texture || !to->texture) return;
    TimeInto total(timing_.totalSeconds);
    TimeInto inGl(timing_.glSeconds);
    AttachColor(readFramebuffer_, GL_READ_FRAMEBUFFER, source);
    AttachColor(drawFramebuffer_, GL_DRAW_FRAMEBUFFER, dest);
    cache_.Enable(GL_SCISSOR_TEST, false);
    cache_.ColorMask(0xF);
    gl_.BlitFramebuffer(sr.left, sr.top, sr.right, sr.bottom, dr.left, dr.top, dr.right, dr.bottom,
                        GL_COLOR_BUFFER_BIT, filter == D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST);
    targetsDirty_ = true;
}

// --- Making a backend -------------------------------------------------------------------------

std::unique_ptr<RenderBackend> MakeGlBackend(HWND window, const char** reason)
{
    const char* why = nullptr;
    std::unique_ptr<GlBackend> backend = GlBackend::Make(GetSdlWindow(window), &why);
    if (!backend && reason) *reason = why ? why : "unknown";
    return backend;
}

std::unique_ptr<RenderBackend> MakeDeviceBackend()
{
    const char* choice = std::getenv("ORV_DEVICE");
    if (choice && std::strcmp(choice, "null") == 0) return std::make_unique<NullBackend>();
    const char* reason = nullptr;
    if (std::unique_ptr<RenderBackend> gl = MakeGlBackend(GetMainWindow(), &reason)) return gl;
    static bool reported = false;
    if (!std::exchange(reported, true))
        DbgOut("Direct3D: no OpenGL context (%s); drawing with the null device", reason);
    return std::make_unique<NullBackend>();
}

GlBackendTiming GetGlBackendTiming(RenderBackend& backend)
{
    return static_cast<GlBackend&>(backend).Timing();
}

void ResetGlBackendTiming(RenderBackend& backend)
{
    static_cast<GlBackend&>(backend).Timing() = {};
}

void SimulateGlContextLoss(RenderBackend& backend)
{
    static_cast<GlBackend&>(backend).SimulateContextLoss();
}

} // namespace orv

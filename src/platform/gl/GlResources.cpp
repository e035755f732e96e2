// The GL backend's resources: buffers, images in their GL formats, render targets, clears and
// stretches.

#include "platform/gl/GlBackend.h"

#include "platform/d3d/Formats.h"
#include "platform/gl/DxtDecode.h"

#include <algorithm>
#include <cstring>

namespace orv
{
namespace
{
// Chooses how an image is stored in GL and how its bytes are described on upload and read back.
// A8R8G8B8, and a format not listed here, keep the defaults of GlPixelFormat; the latter is marked
// as depth if its FormatInfo says so.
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
        // Direct3D puts alpha in the top bits and blue in the lowest; GL_BGRA with a _REV type
        // describes that same word, so no pixel needs converting.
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
        // Without the driver's S3TC support the blocks are unpacked on the CPU in UpdateImage, and
        // the texture is stored in the default format.
        if (!s3tc)
        {
            p.decodeDxt = true;
            return p;
        }
        // DXT2 and DXT4 differ from DXT3 and DXT5 only in meaning their colours as premultiplied
        // by alpha; the blocks are laid out alike, so they share GL formats.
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
} // namespace

constexpr size_t kManyDeferredSteps = 64;
// 8 MiB, or 8388608 bytes. A vertex buffer of exactly this size still gets a GL object; one byte
// more and it does not.
constexpr UINT kLargestDriverVertexBuffer = 8u << 20;

// --- Resources --------------------------------------------------------------------------------

bool GlBackend::Defer(std::function<void()> work)
{
    // On the context's thread, work queued earlier runs first to keep the order of calls, and
    // false tells the caller to carry on itself. On another thread the work is queued and true
    // tells the caller to return. Callers pass a lambda that calls them again, which then takes
    // the first path.
    if (std::this_thread::get_id() == contextThread_)
    {
        RunDeferred();
        return false;
    }
    std::lock_guard lock(deferredMutex_);
    deferred_.push_back(std::move(work));
    hasDeferred_ = true;
    return true;
}

void GlBackend::RunDeferred()
{
    // The steps call the resource functions again, which must not run later work before them.
    if (!hasDeferred_ || runningDeferred_) return;
    // Each step calls a function that itself comes back here through Defer or directly; this flag
    // makes that inner call return at once, so steps run in the order they were queued.
    runningDeferred_ = true;
    // Loops because another thread may queue more while a batch runs.
    while (hasDeferred_)
    {
        // The batch is swapped out and run with the mutex released: steps such as CreateImage lock
        // the same mutex, and other threads can go on queuing meanwhile.
        std::vector<std::function<void()>> work;
        {
            std::lock_guard lock(deferredMutex_);
            work.swap(deferred_);
            hasDeferred_ = false;
        }
        for (const auto& step : work) step();
        // A map's worth of uploads from the loading thread, each with its own copy of the bytes,
        // is freed here: the allocator keeps those pages unless asked to give them back.
        const bool many = work.size() >= kManyDeferredSteps;
        // The copies held by the steps must be destroyed before ReturnFreeMemory, or there would
        // be nothing to give back.
        work.clear();
        if (many) ReturnFreeMemory();
    }
    runningDeferred_ = false;
}

void GlBackend::MakeBufferObject(GlBuffer& buffer)
{
    // A vertex buffer this large is a scratch buffer filled in part each frame (the water pass's,
    // sized for every water cell of the map): the driver would zero and keep all of it, so its
    // draws read the device's bytes instead.
    buffer.name = 0;
    if (buffer.desc.type == D3DRTYPE_VERTEXBUFFER && buffer.desc.size > kLargestDriverVertexBuffer) return;
    // Storage is allocated at full size with no contents; UpdateBuffer fills it later through
    // BufferSubData, which cannot grow it.
    gl_.GenBuffers(1, &buffer.name);
    const GLenum target =
        buffer.desc.type == D3DRTYPE_INDEXBUFFER ? GL_ELEMENT_ARRAY_BUFFER : GL_ARRAY_BUFFER;
    cache_.BindBuffer(target, buffer.name);
    gl_.BufferData(target, GLsizeiptr(buffer.desc.size), nullptr,
                   (buffer.desc.usage & D3DUSAGE_DYNAMIC) ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
}

void GlBackend::CreateBuffer(const BufferDesc& desc)
{
    // The description is captured by value, as the caller's reference may be gone when the step
    // runs.
    if (Defer([this, desc] { CreateBuffer(desc); })) return;
    GlBuffer& buffer = buffers_[desc.id];
    buffer.desc = desc;
    MakeBufferObject(buffer);
}

void GlBackend::UpdateBuffer(ResourceId id, UINT offset, UINT size, const void* bytes)
{
    // Buffers filled each frame on the context's thread are not copied: only work handed over
    // from another thread keeps its own copy of the bytes.
    if (std::this_thread::get_id() != contextThread_)
    {
        const auto* first = static_cast<const uint8_t*>(bytes);
        // The bytes are copied because the caller may reuse or free them once this returns. The
        // size is taken back from the copy when the step runs.
        Defer([this, id, offset, copy = std::vector<uint8_t>(first, first + size)]
              { UpdateBuffer(id, offset, UINT(copy.size()), copy.data()); });
        return;
    }
    RunDeferred();
    auto it = buffers_.find(id);
    // The offset is tested first so that the subtraction cannot wrap below zero, and no sum is
    // formed that could overflow. With a buffer of 100 bytes, offset 90 and size 20, 20 is more
    // than the 10 left and the update is dropped whole.
    if (it == buffers_.end() || offset > it->second.desc.size || size > it->second.desc.size - offset) return;
    GlTimeInto total(timing_.totalSeconds);
    GlTimeInto inGl(timing_.glSeconds);
    GlBuffer& buffer = it->second;
    // An oversized vertex buffer has no GL object, so there is nothing to upload.
    if (!buffer.name) return;
    const GLenum target =
        buffer.desc.type == D3DRTYPE_INDEXBUFFER ? GL_ELEMENT_ARRAY_BUFFER : GL_ARRAY_BUFFER;
    cache_.BindBuffer(target, buffer.name);
    gl_.BufferSubData(target, GLintptr(offset), GLsizeiptr(size), bytes);
}

// Halves per level but stops at one, as mip chains do: a 256 by 64 image at level 7 is 2 wide, and
// its height, 64 >> 7 = 0, becomes 1.
UINT GlBackend::LevelWidth(const GlImage& image, UINT level) const
{
    return std::max(1u, image.desc.width >> level);
}

UINT GlBackend::LevelHeight(const GlImage& image, UINT level) const
{
    return std::max(1u, image.desc.height >> level);
}

void GlBackend::CountMemory(MemoryOwners& owners) const
{
    // The driver's copies, at the size of the pixels GL was handed: blocks decoded on upload take
    // four bytes a pixel, as does colour without alpha, which drivers pad.
    AddMemory(owners, "GL driver textures (estimated)", 0, 0);
    for (const auto& [id, image] : images_)
    {
        const FormatInfo* info = FindFormat(image.desc.format);
        if (!info) continue;
        // A 256 by 256 level decoded from DXT counts as 256 * 256 * 4 = 262144 bytes, not the size
        // of its blocks.
        const bool fourBytes = image.pixels.decodeDxt || image.desc.format == D3DFMT_R8G8B8;
        uint64_t bytes = 0;
        for (UINT level = 0; level < image.desc.levels; ++level)
        {
            const UINT width = LevelWidth(image, level), height = LevelHeight(image, level);
            bytes += fourBytes ? uint64_t(width) * height * 4 : ImageBytes(*info, width, height);
        }
        const bool texture = image.desc.role == ImageRole::Texture;
        AddMemory(owners, texture ? "GL driver textures (estimated)" : "GL driver targets (estimated)",
                  bytes);
    }
    AddMemory(owners, "GL driver buffers (estimated)", 0, 0);
    // Buffers left without a GL object cost the driver nothing and are not counted.
    for (const auto& [id, buffer] : buffers_)
        if (buffer.name) AddMemory(owners, "GL driver buffers (estimated)", buffer.desc.size);
}

// Makes either a renderbuffer or a texture and leaves the other name at 0. Other functions test
// those names to tell the two apart, so exactly one may be set.
void GlBackend::MakeImageObject(GlImage& image)
{
    image.texture = image.renderbuffer = 0;
    if (image.pixels.depth)
    {
        // Every depth format gets the same 24-bit depth and 8-bit stencil storage, which
        // BindTargets attaches as both at once. Only the top level's size is used.
        gl_.GenRenderbuffers(1, &image.renderbuffer);
        gl_.BindRenderbuffer(GL_RENDERBUFFER, image.renderbuffer);
        gl_.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, GLsizei(image.desc.width),
                                GLsizei(image.desc.height));
        return;
    }
    gl_.GenTextures(1, &image.texture);
    cache_.BindTexture(0, image.texture);
    // GL expects mip levels up to 1000 unless told otherwise, and treats a texture with missing
    // levels as incomplete when a mipmapping filter is set. An image of 5 levels gets a limit of
    // 4.
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(image.desc.levels) - 1);
    const FormatInfo* info = FindFormat(image.desc.format);
    for (UINT level = 0; level < image.desc.levels; ++level)
    {
        const UINT width = LevelWidth(image, level), height = LevelHeight(image, level);
        if (image.pixels.compressed)
        {
            // Zeroed blocks give the compressed level defined contents until UpdateImage fills it.
            const std::vector<uint8_t> zeros(ImageBytes(*info, width, height), 0);
            gl_.CompressedTexImage2D(GL_TEXTURE_2D, GLint(level), image.pixels.compressed, GLsizei(width),
                                     GLsizei(height), 0, GLsizei(zeros.size()), zeros.data());
        }
        else
            gl_.TexImage2D(GL_TEXTURE_2D, GLint(level), image.pixels.internalFormat, GLsizei(width),
                           GLsizei(height), 0, image.pixels.format, image.pixels.type, nullptr);
    }
    // Gives the new texture a full entry in the state cache and sets its parameters in GL to
    // match, so that later calls need send only what changes.
    cache_.TextureParams(0, image.texture, GlTextureParams{});
}

void GlBackend::CreateImage(const ImageDesc& desc)
{
    {
        // The format is recorded at once, even when the rest is deferred: UpdateImage on another
        // thread needs it to work out how many bytes to copy, before the image itself exists.
        std::lock_guard lock(deferredMutex_);
        imageFormats_[desc.id] = desc.format;
    }
    if (Defer([this, desc] { CreateImage(desc); })) return;
    // Later functions dereference FindFormat for a stored image without a check, so an unknown
    // format must never get into images_.
    if (!FindFormat(desc.format)) return;
    GlImage& image = images_[desc.id];
    image.desc = desc;
    image.pixels = PixelFormatOf(desc.format, gl_.s3tc);
    MakeImageObject(image);
    if (image.texture && (desc.usage & D3DUSAGE_RENDERTARGET))
    {
        // Render targets start black, as a cleared video surface would.
        AttachColor(drawFramebuffer_, GL_DRAW_FRAMEBUFFER, ImageRef{desc.id, 0});
        // A GL clear obeys the scissor box and the colour mask, so both are opened to reach every
        // pixel of level 0.
        cache_.Enable(GL_SCISSOR_TEST, false);
        cache_.ColorMask(0xF);
        gl_.ClearColor(0, 0, 0, 0);
        gl_.Clear(GL_COLOR_BUFFER_BIT);
        // The draw framebuffer was bound here in place of the targets' one; BindTargets must bind
        // that again before the next draw.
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
    if (std::this_thread::get_id() != contextThread_)
    {
        // The rows the upload reads: whole blocks for block formats.
        const FormatInfo* info = nullptr;
        {
            std::lock_guard lock(deferredMutex_);
            auto format = imageFormats_.find(ref.id);
            if (format != imageFormats_.end()) info = FindFormat(format->second);
        }
        // No format is recorded for an image that was not created or is already destroyed, and its
        // update is dropped.
        if (!info) return;
        const UINT rows = RowCount(*info, UINT(rect.bottom - rect.top));
        // The last row counts only its own bytes, not a full pitch, so the copy does not read past
        // the caller's data. With 3 rows, a pitch of 256 and rows of 100 bytes it is 2 * 256 + 100
        // = 612 bytes.
        const size_t size = rows ? size_t(rows - 1) * pitch + RowPitch(*info, UINT(rect.right - rect.left)) : 0;
        const auto* first = static_cast<const uint8_t*>(bits);
        Defer([this, ref, rect, pitch, copy = std::vector<uint8_t>(first, first + size)]
              { UpdateImage(ref, rect, copy.data(), pitch); });
        return;
    }
    RunDeferred();
    GlImage* image = FindImage(ref.id);
    // A depth image has no texture and cannot be updated.
    if (!image || !image->texture || ref.level >= image->desc.levels) return;
    GlTimeInto total(timing_.totalSeconds);
    GlTimeInto inGl(timing_.glSeconds);
    const FormatInfo& info = *FindFormat(image->desc.format);
    // Compressed rectangles are whole blocks, which may reach past a small level's edge.
    const UINT levelWidth = LevelWidth(*image, ref.level), levelHeight = LevelHeight(*image, ref.level);
    const GLint x = rect.left, y = rect.top;
    // GL wants the true pixel size here, even for blocks. For a 2 by 2 level, a rectangle from 0
    // to 4 is cut to a width and height of 2, while the block's bytes are still sent whole.
    const GLsizei width = GLsizei(std::min<UINT>(UINT(rect.right), levelWidth) - UINT(rect.left));
    const GLsizei height = GLsizei(std::min<UINT>(UINT(rect.bottom), levelHeight) - UINT(rect.top));
    cache_.BindTexture(0, image->texture);
    if (image->pixels.compressed)
    {
        const UINT blockRows = RowCount(info, UINT(rect.bottom - rect.top));
        const UINT rowBytes = RowPitch(info, UINT(rect.right - rect.left));
        // The block rows are packed tightly, dropping the caller's padding between them, as the
        // size given to GL must be exactly that of the blocks. The row sizes come from the uncut
        // rectangle, so partial blocks at an edge stay whole.
        scratch_.resize(size_t(blockRows) * rowBytes);
        for (UINT row = 0; row < blockRows; ++row)
            std::memcpy(scratch_.data() + size_t(row) * rowBytes,
                        static_cast<const uint8_t*>(bits) + size_t(row) * pitch, rowBytes);
        gl_.CompressedTexSubImage2D(GL_TEXTURE_2D, GLint(ref.level), x, y, width, height,
                                    image->pixels.compressed, GLsizei(scratch_.size()), scratch_.data());
        return;
    }
    // Rows may start at any byte address; GL's default alignment of 4 would misplace rows whose
    // length is not a multiple of 4.
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (image->pixels.decodeDxt)
    {
        scratch_.resize(size_t(width) * height * 4);
        DecodeDxt(image->desc.format, static_cast<const uint8_t*>(bits), pitch, UINT(width), UINT(height),
                  reinterpret_cast<uint32_t*>(scratch_.data()));
        // The decoded pixels are packed without gaps, so the row length is 0, which means the
        // width of the upload.
        gl_.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        gl_.TexSubImage2D(GL_TEXTURE_2D, GLint(ref.level), x, y, width, height, GL_BGRA, GL_UNSIGNED_BYTE,
                          scratch_.data());
        return;
    }
    // GL counts a row's length in pixels, not bytes: a pitch of 1024 with 4 bytes a pixel gives
    // 256. The pitch must therefore be a multiple of the pixel size. It is set back to 0 below for
    // the uploads that expect packed rows.
    gl_.PixelStorei(GL_UNPACK_ROW_LENGTH, GLint(pitch / info.blockBytes));
    gl_.TexSubImage2D(GL_TEXTURE_2D, GLint(ref.level), x, y, width, height, image->pixels.format,
                      image->pixels.type, bits);
    gl_.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

void GlBackend::ReadImage(ImageRef ref, void* bits, UINT pitch)
{
    RunDeferred();
    GlImage* image = FindImage(ref.id);
    // Block formats, and those decoded on upload, are not read back; the caller's memory is left
    // as it was.
    if (!image || !image->texture || image->pixels.compressed || image->pixels.decodeDxt) return;
    GlTimeInto total(timing_.totalSeconds);
    GlTimeInto inGl(timing_.glSeconds);
    const FormatInfo& info = *FindFormat(image->desc.format);
    // Only the read framebuffer is bound, so the draw targets stay in place and targetsDirty_ need
    // not be set.
    AttachColor(readFramebuffer_, GL_READ_FRAMEBUFFER, ref);
    gl_.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl_.PixelStorei(GL_PACK_ROW_LENGTH, GLint(pitch / info.blockBytes));
    // Targets keep their top row first, as the caller's image does.
    gl_.ReadPixels(0, 0, GLsizei(LevelWidth(*image, ref.level)), GLsizei(LevelHeight(*image, ref.level)),
                   image->pixels.format, image->pixels.type, bits);
    gl_.PixelStorei(GL_PACK_ROW_LENGTH, 0);
}

// Safe to call with an id that names a buffer, an image or neither; each map is searched in turn.
void GlBackend::DestroyResource(ResourceId id)
{
    if (Defer([this, id] { DestroyResource(id); })) return;
    {
        std::lock_guard lock(deferredMutex_);
        imageFormats_.erase(id);
    }
    if (auto it = buffers_.find(id); it != buffers_.end())
    {
        gl_.DeleteBuffers(1, &it->second.name);
        // GL unbinds a deleted buffer by itself, but the state cache would still hold its name.
        // Binding 0 brings them into step, or a new buffer given the same name could be taken for
        // bound already.
        cache_.BindBuffer(
            it->second.desc.type == D3DRTYPE_INDEXBUFFER ? GL_ELEMENT_ARRAY_BUFFER : GL_ARRAY_BUFFER, 0);
        buffers_.erase(it);
    }
    if (auto it = images_.find(id); it != images_.end())
    {
        if (it->second.texture)
        {
            // GL may give this name to a later texture, which must not inherit the cached binding
            // and parameters.
            cache_.ForgetTexture(it->second.texture);
            gl_.DeleteTextures(1, &it->second.texture);
        }
        if (it->second.renderbuffer) gl_.DeleteRenderbuffers(1, &it->second.renderbuffer);
        images_.erase(it);
        // The image may be a current target. BindTargets then looks its id up again, finds nothing
        // and detaches it.
        targetsDirty_ = true;
    }
}

// --- Targets ----------------------------------------------------------------------------------

void GlBackend::AttachColor(GLuint framebuffer, GLenum target, ImageRef ref)
{
    // The framebuffer is bound before the attachment is changed, as GL attaches to whatever is
    // bound to the target. An unknown image attaches texture 0, which detaches what was there.
    cache_.BindFramebuffer(target, framebuffer);
    GlImage* image = FindImage(ref.id);
    gl_.FramebufferTexture2D(target, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, image ? image->texture : 0,
                             GLint(ref.level));
}

void GlBackend::BindTargets()
{
    // SetRenderTargets only records its targets, so several changes between two draws cost one
    // attachment here. Whatever binds another draw framebuffer or destroys an image must set
    // targetsDirty_, or this returns early with the wrong targets bound.
    if (!targetsDirty_) return;
    targetsDirty_ = false;
    AttachColor(targetFramebuffer_, GL_FRAMEBUFFER, color_);
    GlImage* depth = FindImage(depthTarget_.id);
    gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                depth ? depth->renderbuffer : 0);
}

void GlBackend::TargetSize(UINT* width, UINT* height)
{
    // Without a colour target the size is 1 by 1, so it is never zero.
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
    // Images and uploads still queued must exist before the targets are looked up and cleared.
    RunDeferred();
    GlTimeInto total(timing_.totalSeconds);
    BindTargets();
    GLbitfield mask = 0;
    if (flags & D3DCLEAR_TARGET)
    {
        mask |= GL_COLOR_BUFFER_BIT;
        // GL's write masks limit clears too, so each part to be cleared first has its mask opened.
        // The cache records the change, and a later draw that sets its own mask reaches GL again.
        cache_.ColorMask(0xF);
        // The colour is packed as ARGB: 0xFF804020 gives red 128/255, green 64/255, blue 32/255
        // and alpha 1.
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
    GlTimeInto inGl(timing_.glSeconds);
    // A count of 0 still makes one pass, with the whole viewport as its rectangle.
    for (DWORD i = 0; i < std::max<DWORD>(count, 1); ++i)
    {
        const D3DRECT r = count ? rects[i] : whole;
        // For a viewport of 640 by 480 at the origin, a rectangle from (600, 400) to (700, 500) is
        // cut to a box 40 wide and 80 high. One lying outside gives left >= right or top >= bottom
        // and is skipped, as a negative size is an error in GL. No row is flipped, since targets
        // keep their top row first.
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
    RunDeferred();
    GlImage* from = FindImage(source.id);
    GlImage* to = FindImage(dest.id);
    if (!from || !to || !from->texture || !to->texture) return;
    GlTimeInto total(timing_.totalSeconds);
    GlTimeInto inGl(timing_.glSeconds);
    AttachColor(readFramebuffer_, GL_READ_FRAMEBUFFER, source);
    AttachColor(drawFramebuffer_, GL_DRAW_FRAMEBUFFER, dest);
    // A blit obeys the scissor test of the draw framebuffer, so a box left by Clear would cut the
    // copy.
    cache_.Enable(GL_SCISSOR_TEST, false);
    cache_.ColorMask(0xF);
    // Source and destination may differ in size; GL scales between them. Any filter but linear
    // falls back to nearest.
    gl_.BlitFramebuffer(sr.left, sr.top, sr.right, sr.bottom, dr.left, dr.top, dr.right, dr.bottom,
                        GL_COLOR_BUFFER_BIT, filter == D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST);
    // The blit left its own draw framebuffer bound, so the targets must be bound again before
    // drawing.
    targetsDirty_ = true;
}

} // namespace orv

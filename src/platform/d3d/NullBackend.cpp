/*
 * Keeps buffers and images as plain byte vectors in memory and logs the draws, clears and state
 * changes it receives. CreateImage lays out tightly packed levels using the format sizes, and
 * updates, reads, clears and stretches reach those bytes through LevelBytes. The state setters log
 * a call and then store the value in the shared current state. Clear takes its target and viewport
 * from that state, and Draw copies the bound textures from it, so both depend on the setters
 * having run first.
 */
#include "platform/d3d/NullBackend.h"

#include "platform/d3d/Formats.h"

#include <algorithm>
#include <cstring>

namespace orv
{

HRESULT NullBackend::Create(HWND, const D3DPRESENT_PARAMETERS& p)
{
    params = p;
    return D3D_OK;
}

// Replaces only the parameters and counts the call; buffers, images, current state and records all
// stay as they were.
HRESULT NullBackend::Reset(const D3DPRESENT_PARAMETERS& p)
{
    params = p;
    ++resets;
    return D3D_OK;
}

HRESULT NullBackend::Present(const RECT*, const RECT*, HWND)
{
    // Counted before the result is returned, so a present that fails through presentResult is
    // counted too.
    ++presents;
    return presentResult;
}

void NullBackend::SetCursorImage(UINT hotX, UINT hotY, UINT width, UINT height, const uint32_t* argb)
{
    cursorHotX = hotX;
    cursorHotY = hotY;
    // The pixels are copied, so the caller's memory need only last for the call. It must hold
    // width times height values.
    cursorImage.assign(argb, argb + size_t(width) * height);
}

// The counters, such as presents and resets, also keep their values.
void NullBackend::ClearRecords()
{
    draws.clear();
    clears.clear();
    stateCalls.clear();
}

void NullBackend::CreateBuffer(const BufferDesc& desc)
{
    // Creating an id again discards its old bytes, because assign sets both the size and the zero
    // fill.
    buffers[desc.id].assign(desc.size, 0);
}

void NullBackend::UpdateBuffer(ResourceId id, UINT offset, UINT size, const void* bytes)
{
    auto it = buffers.find(id);
    // The offset is tested first so that the subtraction cannot wrap. With a 100-byte buffer,
    // offset 90 and size 20, 20 exceeds the remaining 10 and the whole update is dropped, not
    // clipped.
    if (it == buffers.end() || offset > it->second.size() || size > it->second.size() - offset) return;
    std::memcpy(it->second.data() + offset, bytes, size);
}

void NullBackend::CreateImage(const ImageDesc& desc)
{
    const FormatInfo* format = FindFormat(desc.format);
    // An unknown format leaves no entry in the map, so later calls with this id find no image.
    if (!format) return;
    Image& image = images[desc.id];
    image.desc = desc;
    UINT width = desc.width, height = desc.height;
    // Each side halves separately and stops at 1: 8x2 is followed by 4x1, 2x1 and 1x1.
    for (UINT level = 0; level < desc.levels; ++level)
    {
        // The namespace is spelled out because the member function ImageBytes hides the free one
        // that computes the size.
        image.levels.emplace_back(orv::ImageBytes(*format, width, height), 0);
        width = std::max(1u, width / 2);
        height = std::max(1u, height / 2);
    }
}

// Finds the bytes of a level with its format and size. The outputs are written only on success, so
// callers test the returned pointer before using them. Level 2 of an 8x2 image is 2 wide, and its
// height of 2 >> 2 = 0 is raised to 1, matching the sizes CreateImage allocated.
std::vector<uint8_t>* NullBackend::LevelBytes(ImageRef ref, const FormatInfo** format, UINT* width,
                                              UINT* height)
{
    auto it = images.find(ref.id);
    if (it == images.end() || ref.level >= it->second.levels.size()) return nullptr;
    *format = FindFormat(it->second.desc.format);
    *width = std::max(1u, it->second.desc.width >> ref.level);
    *height = std::max(1u, it->second.desc.height >> ref.level);
    return &it->second.levels[ref.level];
}

const std::vector<uint8_t>* NullBackend::ImageBytes(ImageRef ref) const
{
    auto it = images.find(ref.id);
    if (it == images.end() || ref.level >= it->second.levels.size()) return nullptr;
    // This is the live storage, not a copy, so later updates show through it and destroying the
    // image ends its life.
    return &it->second.levels[ref.level];
}

// The rectangle must lie inside the level, as nothing here clips it. The caller's pitch and the
// stored pitch may differ, hence the copy row by row.
void NullBackend::UpdateImage(ImageRef ref, const RECT& rect, const void* bits, UINT pitch)
{
    const FormatInfo* format = nullptr;
    UINT width = 0, height = 0;
    std::vector<uint8_t>* bytes = LevelBytes(ref, &format, &width, &height);
    if (!bytes) return;
    const UINT ownPitch = RowPitch(*format, width);
    // Compressed images are addressed in blocks. For DXT1 in a level 16 wide, the rectangle from
    // (4, 8) to (12, 16) has rows of 16 bytes, first row 2, two rows and column offset 8. With a
    // stored pitch of 32, the copy starts at byte 2 * 32 + 8 = 72.
    const UINT rowBytes = format->compressed ? RowPitch(*format, UINT(rect.right - rect.left))
                                             : UINT(rect.right - rect.left) * format->blockBytes;
    const UINT firstRow = format->compressed ? UINT(rect.top) / 4 : UINT(rect.top);
    const UINT rows =
        format->compressed ? RowCount(*format, UINT(rect.bottom - rect.top)) : UINT(rect.bottom - rect.top);
    const UINT column =
        format->compressed ? UINT(rect.left) / 4 * format->blockBytes : UINT(rect.left) * format->blockBytes;
    for (UINT row = 0; row < rows; ++row)
        std::memcpy(bytes->data() + size_t(firstRow + row) * ownPitch + column,
                    static_cast<const uint8_t*>(bits) + size_t(row) * pitch, rowBytes);
}

void NullBackend::ReadImage(ImageRef ref, void* bits, UINT pitch)
{
    const FormatInfo* format = nullptr;
    UINT width = 0, height = 0;
    std::vector<uint8_t>* bytes = LevelBytes(ref, &format, &width, &height);
    if (!bytes) return;
    const UINT ownPitch = RowPitch(*format, width);
    // Rows are block rows for compressed formats. Taking the smaller pitch keeps each copy within
    // both rows, and any padding in a wider caller row is left untouched.
    for (UINT row = 0; row < RowCount(*format, height); ++row)
        std::memcpy(static_cast<uint8_t*>(bits) + size_t(row) * pitch, bytes->data() + size_t(row) * ownPitch,
                    std::min(pitch, ownPitch));
}

// The id is erased from both maps, since it does not say which kind it names; erasing an absent id
// does nothing. The current state may still name it, and LevelBytes then returns null.
void NullBackend::DestroyResource(ResourceId id)
{
    buffers.erase(id);
    images.erase(id);
}

void NullBackend::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD)
{
    // Recorded before any early return, so depth-only clears and clears of unknown targets are
    // logged too, with the colour target bound at that moment.
    clears.push_back({flags, color, z, state.color});
    if (!(flags & D3DCLEAR_TARGET)) return;
    // 32-bit targets take the colour, so that read-backs of cleared targets show it.
    const FormatInfo* format = nullptr;
    UINT width = 0, height = 0;
    std::vector<uint8_t>* bytes = LevelBytes(state.color, &format, &width, &height);
    if (!bytes || format->blockBytes != 4 || format->compressed) return;
    // A clear covers the viewport, and within it the rectangles given.
    const D3DVIEWPORT9& v = state.viewport;
    const D3DRECT area{int32_t(v.X), int32_t(v.Y), int32_t(v.X + v.Width), int32_t(v.Y + v.Height)};
    // With no rectangles the loop still runs once, and the viewport itself is the area to fill.
    for (DWORD i = 0; i < std::max<DWORD>(count, 1); ++i)
    {
        const D3DRECT r = count ? rects[i] : area;
        // The rectangle is cut to the viewport and the image. A span from 600 to 700 in a viewport
        // and image 640 wide becomes 600 to 640.
        const int32_t left = std::max({r.x1, area.x1, 0}), right = std::min({r.x2, area.x2, int32_t(width)});
        const int32_t top = std::max({r.y1, area.y1, 0}), bottom = std::min({r.y2, area.y2, int32_t(height)});
        // An empty span must be skipped here, because a negative width would turn into a huge size
        // for the row below. An empty height needs no test, as the row loop then does not run.
        if (left >= right) continue;
        const std::vector<D3DCOLOR> row(size_t(right - left), color);
        for (int32_t y = top; y < bottom; ++y)
            std::memcpy(bytes->data() + (size_t(y) * width + left) * 4, row.data(), row.size() * 4);
    }
}

void NullBackend::StretchRect(ImageRef source, const RECT& sr, ImageRef dest, const RECT& dr,
                              D3DTEXTUREFILTERTYPE)
{
    const FormatInfo *sf = nullptr, *df = nullptr;
    UINT sw = 0, sh = 0, dw = 0, dh = 0;
    std::vector<uint8_t>* from = LevelBytes(source, &sf, &sw, &sh);
    std::vector<uint8_t>* to = LevelBytes(dest, &df, &dw, &dh);
    // Same formats, or 32-bit with and without alpha (as a glow copy of the back buffer is).
    const bool both32 = sf->blockBytes == 4 && df->blockBytes == 4 && !sf->depth && !df->depth;
    if (!from || !to || sf->compressed || (sf->format != df->format && !both32)) return;
    // Nearest-pixel copy: enough for tests to see that the right pixels went to the right place.
    const UINT bpp = sf->blockBytes;
    // The X8 byte carries no meaningful alpha, so the copy is made opaque by setting the fourth
    // byte, where A8R8G8B8 keeps alpha in memory.
    const bool fillAlpha = sf->format == D3DFMT_X8R8G8B8 && df->format == D3DFMT_A8R8G8B8;
    const LONG dwidth = dr.right - dr.left, dheight = dr.bottom - dr.top;
    for (LONG y = 0; y < dheight; ++y)
        for (LONG x = 0; x < dwidth; ++x)
        {
            // Integer division picks the source pixel: stretching 4 pixels to 8, x = 5 reads 5 * 4
            // / 8 = 2. An empty destination never enters the loops, so there is no division by
            // zero.
            const LONG sx = sr.left + x * (sr.right - sr.left) / dwidth;
            const LONG sy = sr.top + y * (sr.bottom - sr.top) / dheight;
            uint8_t* out = to->data() + (size_t(dr.top + y) * dw + size_t(dr.left + x)) * bpp;
            std::memcpy(out, from->data() + (size_t(sy) * sw + size_t(sx)) * bpp, bpp);
            if (fillAlpha) out[3] = 0xFF;
        }
}

void NullBackend::SetRenderTargets(ImageRef color, ImageRef depth)
{
    // Every setter logs its call without comparing values, so a repeated value shows up as another
    // entry. Kinds that have no index log 0.
    stateCalls.push_back({StateKind::Targets, 0});
    // Later clears write into this colour image.
    state.color = color;
    state.depth = depth;
}

void NullBackend::SetViewport(const D3DVIEWPORT9& viewport)
{
    stateCalls.push_back({StateKind::Viewport, 0});
    state.viewport = viewport;
}

void NullBackend::SetDepthState(const DepthKey& key)
{
    stateCalls.push_back({StateKind::Depth, 0});
    state.depthKey = key;
}

void NullBackend::SetBlendState(const BlendKey& key)
{
    stateCalls.push_back({StateKind::Blend, 0});
    state.blend = key;
}

void NullBackend::SetRasterState(const RasterKey& key)
{
    stateCalls.push_back({StateKind::Raster, 0});
    state.raster = key;
}

void NullBackend::SetLightingState(const LightingKey& key)
{
    stateCalls.push_back({StateKind::Lighting, 0});
    state.lighting = key;
}

void NullBackend::SetFogState(const FogKey& key)
{
    stateCalls.push_back({StateKind::Fog, 0});
    state.fog = key;
}

void NullBackend::SetTextureStage(UINT stage, const TextureStageKey& key)
{
    stateCalls.push_back({StateKind::Stage, UINT(stage)});
    state.stages[stage] = key;
}

void NullBackend::SetSampler(UINT stage, const SamplerKey& key)
{
    stateCalls.push_back({StateKind::Sampler, UINT(stage)});
    state.samplers[stage] = key;
}

void NullBackend::BindTexture(UINT stage, ResourceId texture)
{
    stateCalls.push_back({StateKind::Texture, UINT(stage)});
    state.textures[stage] = texture;
}

void NullBackend::SetTransform(D3DTRANSFORMSTATETYPE which, const D3DMATRIX& matrix)
{
    stateCalls.push_back({StateKind::Transform, UINT(which)});
    // The map holds only transforms that were set at some point, so a missing key means none was
    // sent.
    state.transforms[which] = matrix;
}

void NullBackend::SetLight(DWORD index, const D3DLIGHT9* light, bool enabled)
{
    stateCalls.push_back({StateKind::Light, UINT(index)});
    // A light switched off with its data stays in the map with false; a null light removes the
    // entry.
    if (light)
        state.lights[index] = {*light, enabled};
    else
        state.lights.erase(index);
}

void NullBackend::SetMaterial(const D3DMATERIAL9& material)
{
    stateCalls.push_back({StateKind::Material, 0});
    state.material = material;
}

void NullBackend::SetClipPlane(DWORD index, const float plane[4])
{
    stateCalls.push_back({StateKind::ClipPlane, UINT(index)});
    // Six planes are stored. A higher index is still logged above but changes nothing.
    if (index < 6) std::memcpy(state.clipPlanes[index], plane, sizeof(state.clipPlanes[index]));
}

void NullBackend::Draw(const DrawCall& call)
{
    DrawRecord record;
    record.call = call;
    // Only the textures are copied from the current state; other state has to be read from onDraw
    // while it still applies to this draw.
    record.textures = state.textures;
    // User memory belongs to the caller, so its bytes are copied and the pointer in the record is
    // cleared rather than left to dangle.
    if (call.userVertices)
    {
        const auto* v = static_cast<const uint8_t*>(call.userVertices);
        record.vertices.assign(v, v + call.vertexBytes);
        record.call.userVertices = nullptr;
    }
    if (call.userIndices)
    {
        const auto* i = static_cast<const uint8_t*>(call.userIndices);
        // The size follows from the primitive count: two listed triangles read 6 indices, which is
        // 12 bytes with 16-bit indices.
        const UINT bytes = PrimitiveVertexCount(call.type, call.primitiveCount) *
                           (call.indexFormat == D3DFMT_INDEX16 ? 2 : 4);
        record.indices.assign(i, i + bytes);
        record.call.userIndices = nullptr;
    }
    draws.push_back(std::move(record));
    // The callback comes after the push, so it sees the finished record already in draws. An unset
    // callback is skipped, since calling an empty std::function throws.
    if (onDraw) onDraw(draws.back());
}

} // namespace orv

// Drawing: scenes, clears, rectangle stretches and the draw calls, each checked against what is
// bound before the backend sees it.

#include "platform/d3d/Device.h"

#include "platform/d3d/Formats.h"
#include "platform/d3d/Resources.h"

namespace orv
{
namespace
{
// Counts past this many primitives would overflow the vertex arithmetic; no draw of the game nears it.
constexpr UINT kMaxPrimitives = 0x00FFFFFF;

// The corners are checked for sign and order before the casts: with left at least 0 and right
// greater than left, right is positive and converts to UINT unchanged. Empty and flipped
// rectangles fail. On a 640 by 480 surface a right edge of 640 passes and 641 does not.
bool ValidRect(const RECT& r, UINT width, UINT height)
{
    return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && UINT(r.right) <= width &&
           UINT(r.bottom) <= height;
}

// The largest index of a user index list, which must stay inside the vertices it names.
bool IndicesWithin(const void* indices, D3DFORMAT format, UINT count, UINT first, UINT vertexCount)
{
    // With a count of zero the loop does not run and the list passes.
    for (UINT i = 0; i < count; ++i)
    {
        const UINT index = format == D3DFMT_INDEX16 ? static_cast<const uint16_t*>(indices)[i]
                                                    : static_cast<const uint32_t*>(indices)[i];
        // Testing index < first before subtracting keeps the difference from wrapping, and the
        // subtraction avoids a sum that could overflow. With first 10 and 4 vertices, index 13
        // passes (3 is below 4) and index 14 fails.
        if (index < first || index - first >= vertexCount) return false;
    }
    return true;
}
} // namespace

// A scene is just a flag here and the backend is not told. Scenes do not nest: a second begin
// without an end fails and leaves the first one open.
HRESULT Device::BeginScene()
{
    if (inScene_) return D3DERR_INVALIDCALL;
    inScene_ = true;
    return D3D_OK;
}

HRESULT Device::EndScene()
{
    if (!inScene_) return D3DERR_INVALIDCALL;
    inScene_ = false;
    return D3D_OK;
}

HRESULT Device::Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags, D3DCOLOR Color, float Z, DWORD Stencil)
{
    // The count and the list must come together: rectangles without a count are refused just like
    // a count without rectangles.
    if ((Count > 0) != (pRects != nullptr)) return D3DERR_INVALIDCALL;
    if (Flags == 0 || (Flags & ~(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)))
        return D3DERR_INVALIDCALL;
    // Depth and stencil can be cleared only while a depth-stencil surface is bound.
    if ((Flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && !depthStencil_) return D3DERR_INVALIDCALL;
    if (Z < 0 || Z > 1) return D3DERR_INVALIDCALL;
    // A dropped clear still reports success. The dirty bits stay set, so the pending state goes
    // out with the first flush that does run.
    if (!Drawing()) return D3D_OK;
    // A clear works on the current targets and viewport, and changes to those may so far exist
    // only on the device's side.
    FlushState();
    backend_->Clear(Count, pRects, Flags, Color, Z, Stencil);
    return D3D_OK;
}

HRESULT Device::StretchRect(IDirect3DSurface9* pSourceSurface, const RECT* pSourceRect,
                            IDirect3DSurface9* pDestSurface, const RECT* pDestRect,
                            D3DTEXTUREFILTERTYPE Filter)
{
    Surface* source = AsSurface(pSourceSurface);
    Surface* dest = AsSurface(pDestSurface);
    // A surface cannot be stretched onto itself, even between rectangles that do not overlap.
    if (!source || !dest || source == dest) return D3DERR_INVALIDCALL;
    if (Filter != D3DTEXF_NONE && Filter != D3DTEXF_POINT && Filter != D3DTEXF_LINEAR)
        return D3DERR_INVALIDCALL;
    // Stretches run on video memory: into a render target, from one or from a default-pool surface.
    if (!dest->IsRenderTarget() || source->Pool() != D3DPOOL_DEFAULT || dest->IsDepthStencil() ||
        source->IsDepthStencil() || source->Format().compressed)
        return D3DERR_INVALIDCALL;
    // A null rectangle means the whole surface, and is then checked like one from the caller.
    const RECT sourceRect =
        pSourceRect ? *pSourceRect : RECT{0, 0, LONG(source->Width()), LONG(source->Height())};
    const RECT destRect = pDestRect ? *pDestRect : RECT{0, 0, LONG(dest->Width()), LONG(dest->Height())};
    if (!ValidRect(sourceRect, source->Width(), source->Height()) ||
        !ValidRect(destRect, dest->Width(), dest->Height()))
        return D3DERR_INVALIDCALL;
    if (!Drawing()) return D3D_OK;
    // Both images are handed over explicitly, so no flush is needed; pending state waits for the
    // next draw or clear.
    backend_->StretchRect(source->Ref(), sourceRect, dest->Ref(), destRect, Filter);
    return D3D_OK;
}

HRESULT Device::CheckStream(UINT firstVertex, UINT vertexCount, UINT& stride) const
{
    // Without a bound stream or a vertex format there is no way to tell what a vertex is.
    if (!stream_ || fvf_ == 0) return D3DERR_INVALIDCALL;
    stride = streamStride_ ? streamStride_ : FvfStride(fvf_);
    // A stride larger than the format is fine and leaves unused bytes between vertices; a smaller
    // one would make vertices overlap.
    if (stride == 0 || stride < FvfStride(fvf_)) return D3DERR_INVALIDCALL;
    // Widened to 64 bits before adding, so the vertex sum cannot wrap at 32 bits. With offset 32,
    // first vertex 10, 6 vertices and a stride of 16, the draw ends at 32 + 16 * 16 = 288, and a
    // buffer of exactly 288 bytes is enough.
    const uint64_t end = streamOffset_ + (uint64_t(firstVertex) + vertexCount) * stride;
    return end <= stream_->Size() ? D3D_OK : D3DERR_INVALIDCALL;
}

// Fills in what all four draw calls share; the caller then adds either buffer ids or user
// pointers. It flushes unconditionally, so it is called only once Drawing() has been checked.
DrawCall Device::PrepareDraw(D3DPRIMITIVETYPE type, UINT primitiveCount, UINT stride)
{
    FlushState();
    DrawCall call;
    call.type = type;
    call.primitiveCount = primitiveCount;
    call.fvf = fvf_;
    call.stride = stride;
    return call;
}

HRESULT Device::DrawPrimitive(D3DPRIMITIVETYPE PrimitiveType, UINT StartVertex, UINT PrimitiveCount)
{
    // At the limit a triangle list needs 16,777,215 * 3 = 50,331,645 vertices, which still fits in
    // a UINT.
    if (PrimitiveCount > kMaxPrimitives) return D3DERR_INVALIDCALL;
    const UINT vertices = PrimitiveVertexCount(PrimitiveType, PrimitiveCount);
    // No vertices for a non-zero count means the primitive type gave no usable size. A count of
    // zero is not an error: it passes on to the stream check and then succeeds without drawing.
    if (vertices == 0 && PrimitiveCount > 0) return D3DERR_INVALIDCALL;
    UINT stride = 0;
    if (HRESULT hr = CheckStream(StartVertex, vertices, stride); FAILED(hr)) return hr;
    if (PrimitiveCount == 0 || !Drawing()) return D3D_OK;
    DrawCall call = PrepareDraw(PrimitiveType, PrimitiveCount, stride);
    call.vertexBuffer = stream_->Id();
    call.vertexOffset = streamOffset_;
    call.vertexBufferBytes = stream_->Bytes();
    call.startVertex = StartVertex;
    backend_->Draw(call);
    return D3D_OK;
}

HRESULT Device::DrawIndexedPrimitive(D3DPRIMITIVETYPE PrimitiveType, INT BaseVertexIndex, UINT MinVertexIndex,
                                     UINT NumVertices, UINT startIndex, UINT primCount)
{
    // A negative base is refused here, which is what allows the cast to UINT in the stream check
    // below.
    if (primCount > kMaxPrimitives || !indices_ || BaseVertexIndex < 0) return D3DERR_INVALIDCALL;
    const UINT indexCount = PrimitiveVertexCount(PrimitiveType, primCount);
    if (indexCount == 0 && primCount > 0) return D3DERR_INVALIDCALL;
    const UINT indexBytes = indices_->IndexFormat() == D3DFMT_INDEX16 ? 2 : 4;
    // Computed in 64 bits so that a large startIndex cannot wrap. Starting at index 6, three
    // 16-bit indices need (6 + 3) * 2 = 18 bytes.
    if ((uint64_t(startIndex) + indexCount) * indexBytes > indices_->Size()) return D3DERR_INVALIDCALL;
    UINT stride = 0;
    // The vertex range is taken from the caller's figures, starting at base plus minimum index:
    // base 100, minimum 4 and 20 vertices ask for vertices 100 + 4 up to 123.
    if (HRESULT hr = CheckStream(UINT(BaseVertexIndex) + MinVertexIndex, NumVertices, stride); FAILED(hr))
        return hr;
    if (primCount == 0 || !Drawing()) return D3D_OK;
    DrawCall call = PrepareDraw(PrimitiveType, primCount, stride);
    call.vertexBuffer = stream_->Id();
    call.vertexOffset = streamOffset_;
    call.vertexBufferBytes = stream_->Bytes();
    call.indexed = true;
    call.indexBuffer = indices_->Id();
    call.indexFormat = indices_->IndexFormat();
    call.startIndex = startIndex;
    call.baseVertex = BaseVertexIndex;
    call.minIndex = MinVertexIndex;
    call.numVertices = NumVertices;
    backend_->Draw(call);
    return D3D_OK;
}

HRESULT Device::DrawPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT PrimitiveCount,
                                const void* pVertexStreamZeroData, UINT VertexStreamZeroStride)
{
    if (!pVertexStreamZeroData || PrimitiveCount > kMaxPrimitives || fvf_ == 0) return D3DERR_INVALIDCALL;
    if (VertexStreamZeroStride == 0 || VertexStreamZeroStride < FvfStride(fvf_)) return D3DERR_INVALIDCALL;
    const UINT vertices = PrimitiveVertexCount(PrimitiveType, PrimitiveCount);
    if (vertices == 0 && PrimitiveCount > 0) return D3DERR_INVALIDCALL;
    // As on the original platform, drawing from user memory leaves stream 0 unset.
    stream_ = nullptr;
    // Done after the argument checks but before the early return: a refused call keeps the old
    // stream, while an empty or dropped draw still unsets it.
    streamOffset_ = streamStride_ = 0;
    if (PrimitiveCount == 0 || !Drawing()) return D3D_OK;
    DrawCall call = PrepareDraw(PrimitiveType, PrimitiveCount, VertexStreamZeroStride);
    call.userVertices = pVertexStreamZeroData;
    call.vertexBytes = vertices * VertexStreamZeroStride;
    backend_->Draw(call);
    return D3D_OK;
}

HRESULT Device::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT MinVertexIndex, UINT NumVertices,
                                       UINT PrimitiveCount, const void* pIndexData, D3DFORMAT IndexDataFormat,
                                       const void* pVertexStreamZeroData, UINT VertexStreamZeroStride)
{
    if (!pIndexData || !pVertexStreamZeroData || PrimitiveCount > kMaxPrimitives || fvf_ == 0)
        return D3DERR_INVALIDCALL;
    if (IndexDataFormat != D3DFMT_INDEX16 && IndexDataFormat != D3DFMT_INDEX32) return D3DERR_INVALIDCALL;
    if (VertexStreamZeroStride == 0 || VertexStreamZeroStride < FvfStride(fvf_) || NumVertices == 0)
        return D3DERR_INVALIDCALL;
    // Added in 64 bits and capped, so the 32-bit sum of the same two values further down cannot
    // wrap.
    if (uint64_t(MinVertexIndex) + NumVertices > kMaxPrimitives) return D3DERR_INVALIDCALL;
    const UINT indexCount = PrimitiveVertexCount(PrimitiveType, PrimitiveCount);
    if (indexCount == 0 && PrimitiveCount > 0) return D3DERR_INVALIDCALL;
    // The backend reads vertices from the caller's memory by these indices: one outside the
    // vertices the caller named would read past them.
    if (!IndicesWithin(pIndexData, IndexDataFormat, indexCount, MinVertexIndex, NumVertices))
        return D3DERR_INVALIDCALL;
    // Indexed user draws unset the index buffer along with the stream, so the caller has to bind
    // both again before the next buffered indexed draw.
    stream_ = nullptr;
    streamOffset_ = streamStride_ = 0;
    indices_ = nullptr;
    if (PrimitiveCount == 0 || !Drawing()) return D3D_OK;
    DrawCall call = PrepareDraw(PrimitiveType, PrimitiveCount, VertexStreamZeroStride);
    call.userVertices = pVertexStreamZeroData;
    // Indices count from the start of the caller's memory, not from MinVertexIndex, so the size
    // includes the vertices before it. With minimum 10, 4 vertices and a stride of 16 it is 14 *
    // 16 = 224 bytes.
    call.vertexBytes = (MinVertexIndex + NumVertices) * VertexStreamZeroStride;
    call.indexed = true;
    call.userIndices = pIndexData;
    call.indexFormat = IndexDataFormat;
    call.minIndex = MinVertexIndex;
    call.numVertices = NumVertices;
    backend_->Draw(call);
    return D3D_OK;
}

} // namespace orv

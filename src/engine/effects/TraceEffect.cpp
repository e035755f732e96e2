/*
 * Builds a trail behind a moving point from a ring of segments, each holding its vertices in
 * memory and copying them to its own vertex buffer. AllocateSegments sizes the ring with empty
 * slots, RestoreDeviceObjects fills the first, and Tick then moves the current point and either
 * stretches the active segment or lays the next one. Segments read the previous and current points
 * and the group matrix back from their trace, so those points must be set before a segment is
 * built or updated.
 */
#include "engine/effects/TraceEffect.h"

#include "engine/ConditionEffectSet.h"
#include "engine/EffectManager.h"
#include "platform/D3D9.h"
#include "platform/DebugOut.h"

#include <cstring>

namespace
{
constexpr float kQuarterTurn = 1.5707964f;

const D3DXMATRIX kIdentity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
} // namespace

// --- segments ------------------------------------------------------------------------------

CTraceSegment::CTraceSegment(CTraceEffect* trace, int32_t value)
    : CEffectPart(EFFECT_KIND_TRACE), m_pTrace(trace), m_nValue(value), m_bDepthTest(trace->m_Record.bDepthTest)
{
}

CTraceSegment::~CTraceSegment()
{
    ReleaseVertexBuffer();
}

HRESULT CTraceSegment::CreateVertexBuffer()
{
    IDirect3DDevice9* device = g_pEffectManager ? g_pEffectManager->GetDevice() : nullptr;
    if (!device) return E_FAIL;
    ReleaseVertexBuffer();
    // The buffer takes 64 vertices of 24 bytes, 1536 in all; position, diffuse colour and one
    // texture coordinate pair match the layout of TRACE_VERTEX.
    if (FAILED(device->CreateVertexBuffer(sizeof(m_Vertices), 0, D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1,
                                          D3DPOOL_MANAGED, &m_pVertexBuffer, nullptr)))
    {
        m_pVertexBuffer = nullptr;
        return E_FAIL;
    }
    return S_OK;
}

// Turns the group's X axis about the direction of travel. The integer i / 2 gives neighbouring
// indices the same angle: 0 and 1 stay at 0 degrees, 2 and 3 turn 90, 4 and 5 turn 180.
void CTraceSegment::ComputeOffsets(D3DXVECTOR3 offsets[16]) const
{
    const D3DXMATRIX* group = m_pTrace->GetGroupMatrix();
    const D3DXMATRIX& world = group ? *group : kIdentity;
    D3DXVECTOR3 first(world._11, world._12, world._13);
    D3DXVec3Normalize(&first, &first);
    const D3DXVECTOR3 axis = m_pTrace->m_vCurrent - m_pTrace->m_vPrevious;
    offsets[0] = first;
    for (int i = 1; i < 16; ++i)
    {
        D3DXMATRIX turn;
        D3DXMatrixRotationAxis(&turn, &axis, static_cast<float>(i / 2) * kQuarterTurn);
        D3DXVec3TransformCoord(&offsets[i], &first, &turn);
    }
}

// Rewrites positions, texture coordinates and colours alike, so any fade has to be applied after
// it. u runs from 0 at the previous point to 1 at the current one, v from 1 on the centre line to
// 0 at the outer edge.
void CTraceSegment::Build(int32_t active)
{
    m_bActive = active;
    D3DXVECTOR3 offsets[16];
    ComputeOffsets(offsets);
    const float h = m_pTrace->m_Record.fHalfWidth;
    const D3DXVECTOR3 p = m_pTrace->m_vPrevious, c = m_pTrace->m_vCurrent;
    auto vertex = [](const D3DXVECTOR3& at, float u, float v)
    { return TRACE_VERTEX{at.x, at.y, at.z, TRACE_SEGMENT_COLOR, u, v}; };
    for (int i = 0; i < 16; ++i)
    {
        const D3DXVECTOR3 pOut = p + offsets[i] * h, cOut = c + offsets[i] * h;
        TRACE_VERTEX* quad = m_Vertices + i * 4;
        // Quads 2k and 2k + 1 cover the same area; swapping the middle two vertices reverses the
        // winding, so one of the pair faces each way.
        if (i % 2 == 0)
        {
            quad[0] = vertex(p, 0, 1);
            quad[1] = vertex(c, 1, 1);
            quad[2] = vertex(pOut, 0, 0);
            quad[3] = vertex(cOut, 1, 0);
        }
        else
        {
            quad[0] = vertex(p, 0, 1);
            quad[1] = vertex(pOut, 0, 0);
            quad[2] = vertex(c, 1, 1);
            quad[3] = vertex(cOut, 1, 0);
        }
    }
    Upload();
}

// Moves only the vertices at the current point; the far end, the colours and the texture
// coordinates stay as they were written. Segments closed with Build(0) are skipped, so they keep
// their place.
void CTraceSegment::Update()
{
    if (!m_bActive) return;
    D3DXVECTOR3 offsets[16];
    ComputeOffsets(offsets);
    const float h = m_pTrace->m_Record.fHalfWidth;
    const D3DXVECTOR3 c = m_pTrace->m_vCurrent;
    for (int i = 0; i < 16; ++i)
    {
        const D3DXVECTOR3 cOut = c + offsets[i] * h;
        TRACE_VERTEX* quad = m_Vertices + i * 4;
        // The centre vertex at the current point is second in even quads and third in odd ones,
        // following the order Build uses.
        TRACE_VERTEX& near = i % 2 == 0 ? quad[1] : quad[2];
        near.x = c.x, near.y = c.y, near.z = c.z;
        quad[3].x = cOut.x, quad[3].y = cOut.y, quad[3].z = cOut.z;
    }
    Upload();
}

void CTraceSegment::FadeTail()
{
    for (int i = 0; i < 16; ++i)
    {
        TRACE_VERTEX* quad = m_Vertices + i * 4;
        const bool even = i % 2 == 0;
        // The P side: the first vertex and the outer P vertex.
        quad[0].color = 0;
        (even ? quad[2] : quad[1]).color = 0;
        (even ? quad[1] : quad[2]).color = TRACE_SEGMENT_COLOR;
        quad[3].color = TRACE_SEGMENT_COLOR;
    }
    Upload();
}

void CTraceSegment::Upload()
{
    // Without a buffer the vertices still change in memory and only the copy is skipped.
    if (!m_pVertexBuffer) return;
    void* bytes = nullptr;
    if (FAILED(m_pVertexBuffer->Lock(0, 0, &bytes, 0)) || !bytes) return;
    std::memcpy(bytes, m_Vertices, sizeof(m_Vertices));
    m_pVertexBuffer->Unlock();
}

// Sets neither the vertex format nor the texture, so both must already be set on the device.
void CTraceSegment::Render(IDirect3DDevice9* device) const
{
    if (!device || !m_pVertexBuffer) return;
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetStreamSource(0, m_pVertexBuffer, 0, sizeof(TRACE_VERTEX));
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 32);
}

void CTraceSegment::ReleaseVertexBuffer()
{
    if (m_pVertexBuffer) m_pVertexBuffer->Release();
    m_pVertexBuffer = nullptr;
}

// --- the trace -----------------------------------------------------------------------------

CTraceEffect::CTraceEffect(const TRACE_EFFECT_RECORD& record, CEffectEntry* entry)
    : CEffectPart(EFFECT_KIND_TRACE), m_Record(record), m_pEntry(entry)
{
}

CTraceEffect::~CTraceEffect()
{
    ReleaseSegments();
}

bool CTraceEffect::IsRecordUsable(const TRACE_EFFECT_RECORD& record)
{
    if (record.nSegmentCount >= 1 && record.nSegmentCount <= TRACE_MAX_SEGMENTS) return true;
    // The precision in %.20s stops the name after 20 characters even if it has no terminator.
    DbgOut("trace %.20s: segment count %d outside 1..%d, refused", record.szEffectName, record.nSegmentCount,
           TRACE_MAX_SEGMENTS);
    return false;
}

// The count must have passed IsRecordUsable first, since a negative one would turn into a huge
// size in the cast.
void CTraceEffect::AllocateSegments()
{
    m_Segments.clear();
    m_Segments.resize(static_cast<size_t>(m_Record.nSegmentCount));
}

void CTraceEffect::FreeSegments()
{
    m_Segments.clear();
}

// Empties the slots but keeps the ring's size, so RestoreDeviceObjects can fill it again without a
// new allocation.
void CTraceEffect::ReleaseSegments()
{
    for (auto& segment : m_Segments) segment.reset();
    m_bRestored = 0;
}

const D3DXMATRIX* CTraceEffect::GetGroupMatrix() const
{
    return m_pEntry && m_pEntry->GetGroup() ? &m_pEntry->GetGroup()->m_mWorld : nullptr;
}

D3DXVECTOR3 CTraceEffect::ComputeCurrentPoint() const
{
    const D3DXMATRIX* group = GetGroupMatrix();
    // Without a group the point stays where m_vCurrent was last set.
    if (!group) return m_vCurrent;
    D3DXMATRIX rotation = *group;
    // The translation is cleared so that the position is only turned here; it is added back in the
    // return.
    rotation._41 = rotation._42 = rotation._43 = 0.0f;
    D3DXVECTOR3 point;
    const D3DXVECTOR3 position(m_pEntry->m_Record.vPosition);
    D3DXVec3TransformCoord(&point, &position, &rotation);
    return point + D3DXVECTOR3(group->_41, group->_42, group->_43);
}

void CTraceEffect::RestoreDeviceObjects()
{
    if (m_pEntry && !m_Segments.empty())
    {
        // Both points start equal, so the first segment has no length until Update stretches it.
        m_vPrevious = m_vCurrent = ComputeCurrentPoint();
        m_Segments[0] = std::make_unique<CTraceSegment>(this, 0);
        if (SUCCEEDED(m_Segments[0]->CreateVertexBuffer()))
        {
            m_Segments[0]->Build(1);
            m_Segments[0]->FadeTail();
        }
    }
    m_nInUse = 1;
    m_bEmitting = 1;
    m_bRestored = 1;
    m_fSinceSegment = 0.0f;
    m_nTextureFrame = 0;
    m_fTextureTimer = 0.0f;
    m_nWriteHead = 0;
    m_nLastIndex = 0;
}

void CTraceEffect::DropSegment(int32_t index)
{
    if (index >= 0 && index < static_cast<int32_t>(m_Segments.size())) m_Segments[static_cast<size_t>(index)].reset();
}

void CTraceEffect::LaySegment()
{
    const int32_t count = static_cast<int32_t>(m_Segments.size());
    if (count == 0) return;
    const int32_t old = m_nWriteHead;
    // With 4 slots, the first segment in slot 0 is followed by slots 1, 2 and 3; the next lay
    // wraps to 0, drops the segment there and fades slot 1, now the oldest.
    m_nWriteHead = (m_nWriteHead + 1) % count;
    if (++m_nInUse > count)
    {
        m_nInUse = count;
        DropSegment(m_nWriteHead);
        if (CTraceSegment* next = m_Segments[static_cast<size_t>((m_nWriteHead + 1) % count)].get()) next->FadeTail();
    }
    // The old segment is closed before m_vPrevious moves, because Build still needs its starting
    // point. The new one then starts where it ends, leaving no gap.
    if (CTraceSegment* previous = m_Segments[static_cast<size_t>(old)].get()) previous->Build(0);
    m_vPrevious = m_vCurrent;
    DropSegment(m_nWriteHead);
    auto segment = std::make_unique<CTraceSegment>(this, m_nWriteHead);
    // If the buffer cannot be made, the segment is stored inactive, so Update passes over it and
    // Render draws nothing.
    if (SUCCEEDED(segment->CreateVertexBuffer())) segment->Build(1);
    m_Segments[static_cast<size_t>(m_nWriteHead)] = std::move(segment);
    m_fSinceSegment = 0.0f;
    m_nLastIndex = m_nWriteHead;
}

int CTraceEffect::Tick(float elapsed)
{
    m_fTextureTimer += elapsed;
    // With 3 frames the index runs 0, 1, 2, 0; a count of 0 leaves it alone.
    if (m_Record.nTextureFrameCount != 0 && m_fTextureTimer > m_Record.fTextureFrameInterval)
    {
        if (++m_nTextureFrame >= m_Record.nTextureFrameCount) m_nTextureFrame = 0;
        m_fTextureTimer = 0.0f;
    }
    // This comes before the laying step, which closes the old segment at the current point.
    if (m_pEntry) m_vCurrent = ComputeCurrentPoint();
    m_fSinceSegment += elapsed;
    if (m_fSinceSegment > m_Record.fSegmentPeriod)
    {
        if (m_bEmitting)
            LaySegment();
        else if (m_nInUse == 0)
            return 0;
    }
    else
    {
        for (auto& segment : m_Segments)
            if (segment) segment->Update();
    }
    return 1;
}

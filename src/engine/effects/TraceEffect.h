#pragma once
// Effect kind 3: a ribbon of short segments laid behind the entry's moving point. A ring of
// segments holds the newest ones; the newest stretches to the point every frame, the oldest is
// replaced and the one after it faded as new ones are laid. Also the sub-effect of trace particles.

#include "engine/effects/EffectPart.h"
#include "engine/effects/EffectRecords.h"
#include "platform/D3DXMath.h"

#include <memory>
#include <vector>

class CEffectEntry;
class CTraceEffect;
class IDirect3DDevice9;
class IDirect3DVertexBuffer9;

// Ring capacities beyond this are refused: every segment holds a vertex buffer of its own.
constexpr int32_t TRACE_MAX_SEGMENTS = 256;
constexpr int TRACE_SEGMENT_VERTICES = 64;
constexpr uint32_t TRACE_SEGMENT_COLOR = 0x33333333;

struct TRACE_VERTEX
{
    float x, y, z;
    uint32_t color;
    float u, v;
};
static_assert(sizeof(TRACE_VERTEX) == 24);

class CTraceSegment : public CEffectPart
{
public:
    CTraceSegment(CTraceEffect* trace, int32_t value);
    ~CTraceSegment() override;
    CTraceSegment(const CTraceSegment&) = delete;
    CTraceSegment& operator=(const CTraceSegment&) = delete;

    HRESULT CreateVertexBuffer();
    // Writes the 16 quads from the trace's previous point to its current point.
    void Build(int32_t active);
    // The newest segment stretches to the moving point.
    void Update();
    // The older end goes transparent.
    void FadeTail();
    void Render(IDirect3DDevice9* device) const;
    void ReleaseVertexBuffer();

    CTraceEffect* GetTrace() const { return m_pTrace; }
    bool HasGeometry() const { return m_pVertexBuffer != nullptr; }
    int32_t IsActive() const { return m_bActive; }
    // The vertices as last written (the buffer's copy).
    const TRACE_VERTEX* GetVertices() const { return m_Vertices; }

private:
    void ComputeOffsets(D3DXVECTOR3 offsets[16]) const;
    void Upload();

    CTraceEffect* m_pTrace;
    [[maybe_unused]] int32_t m_nValue;
    IDirect3DVertexBuffer9* m_pVertexBuffer = nullptr;
    int32_t m_bActive = 0;
    [[maybe_unused]] int32_t m_bDepthTest;
    TRACE_VERTEX m_Vertices[TRACE_SEGMENT_VERTICES] = {};
};

class CTraceEffect : public CEffectPart
{
public:
    CTraceEffect(const TRACE_EFFECT_RECORD& record, CEffectEntry* entry);
    ~CTraceEffect() override;

    // Whether a record's ring capacity can be held; a diagnostic line says why not.
    static bool IsRecordUsable(const TRACE_EFFECT_RECORD& record);

    void AllocateSegments();
    void FreeSegments();
    // Releases and deletes every segment (also on a lost device).
    void ReleaseSegments();
    // Lays the first segment at the entry's point.
    void RestoreDeviceObjects();
    void InvalidateDeviceObjects() { ReleaseSegments(); }
    // 0 when finished.
    int Tick(float elapsed);

    // The entry's position placed by its group's matrix.
    D3DXVECTOR3 ComputeCurrentPoint() const;
    const D3DXMATRIX* GetGroupMatrix() const;

    TRACE_EFFECT_RECORD m_Record;
    float m_fSinceSegment = 0.0f;
    int32_t m_nInUse = 0;
    int32_t m_nTextureFrame = 0;
    float m_fTextureTimer = 0.0f;
    int32_t m_bEmitting = 0;
    CEffectEntry* m_pEntry;
    std::vector<std::unique_ptr<CTraceSegment>> m_Segments; // the ring; empty before allocation
    int32_t m_nWriteHead = 0;
    int32_t m_nLastIndex = 0;
    D3DXVECTOR3 m_vPrevious{0, 0, 0};
    D3DXVECTOR3 m_vCurrent{0, 0, 0};
    int32_t m_bRestored = 0;

private:
    void LaySegment();
    void DropSegment(int32_t index);
};

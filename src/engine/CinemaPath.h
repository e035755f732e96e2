#pragma once
// A scripted flight path: waypoints read from an entry of ".\Res-Tex\cinema.tex", placed in the
// world by a position and heading, then followed frame by frame by the object that owns it (the own
// craft's warps and landings, monsters, guided shots).

#include "platform/D3DXMath.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#pragma pack(push, 1)
struct CINEMA_HEADER
{
    int32_t nCount; // points; none when not positive
    int32_t nKind;  // 1 or 2, read by the own craft's cinema flights
    uint8_t Reserved[120];
};

struct CINEMA_POINT
{
    D3DXVECTOR3 vPosition;
    D3DXVECTOR3 vDirection;
    D3DXVECTOR3 vUp;
    D3DXVECTOR3 vTarget; // a second position carried along the path
    float fSpeed;        // world units per second
    float fTurnFactor;   // how fast the heading follows the path
};
#pragma pack(pop)
static_assert(sizeof(CINEMA_HEADER) == 128);
static_assert(sizeof(CINEMA_POINT) == 56 && offsetof(CINEMA_POINT, fSpeed) == 48);

class CCinemaPath
{
public:
    CCinemaPath();
    virtual ~CCinemaPath();

    // Reads the header and as many whole points as the entry holds, at most its count.
    void LoadFromEntry(const uint8_t* data, size_t size);
    void MarkEmpty() { m_bEmpty = 1; }
    // Made without an entry: guided flight homes on its target from the start.
    int32_t IsMarkedEmpty() const { return m_bEmpty; }
    // Places the path at the placement (keepSide 0 mirrors it first); the placement becomes the
    // current point.
    void Transform(const CINEMA_POINT& placement, int32_t keepSide);
    void TransformWithSpeed(const CINEMA_POINT& placement, int32_t keepSide, int32_t homingSpeed, float turnRate);
    CINEMA_POINT GetCurrentPoint() const { return m_Current; }
    const CINEMA_HEADER& GetHeader() const { return m_Header; }
    const std::vector<CINEMA_POINT>& GetPoints() const { return m_Points; }

    // One frame along the path; 1 once it has ended (the mover then flies straight on). The
    // forms without a time step take the application's frame time.
    int32_t Tick();
    int32_t Tick(float dt);
    // Guided flight along the path, then homing on the target; 1 while the path is followed.
    int32_t TickGuided(const D3DXVECTOR3& target);
    int32_t TickGuided(const D3DXVECTOR3& target, float dt);
    // The same without the homing speed and turn limit, going on past the end.
    int32_t StepGuided(const D3DXVECTOR3& target);
    int32_t StepGuided(const D3DXVECTOR3& target, float dt);

private:
    enum class GUIDE
    {
        Tick,
        Step
    };
    int32_t Guided(const D3DXVECTOR3& target, GUIDE guide, float dt);
    void BeginSegment();
    // The speed by the distances covered (a) and left (b).
    void InterpolateSpeed(float a, float b);
    void InterpolateTargetAndUp(float a, float b);
    void Arrive(float b, float dt);

    std::vector<CINEMA_POINT> m_Points;
    CINEMA_POINT m_Current{};
    CINEMA_POINT m_Start{};
    CINEMA_POINT m_Next{};
    uint32_t m_nNextIndex = 0;
    int32_t m_bNewSegment = 1;
    D3DXVECTOR3 m_vSteering{0, 0, 0};
    float m_fSegmentLength = 0.0f;
    int32_t m_nSpeedMax = 0, m_nSpeedMin = 0;
    int32_t m_bHoming = 1;
    int32_t m_nHomingSpeed = 0;
    float m_fHomingTurnRate = 0.0f;
    int32_t m_bEmpty = 0;
    CINEMA_HEADER m_Header{};
};

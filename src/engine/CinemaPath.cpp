/*
 * Steers one moving point through a list of waypoints by bending its heading a little each frame,
 * so it curves past them without following exact lines. Waypoints have to be loaded before they
 * are placed, because placing rewrites the stored list. Following normally starts by snapping to
 * the first waypoint; each later segment then freezes its start, length and speed range, and the
 * distances covered and left drive the speed, target and up vector until the next index is due.
 * Plain and guided flight share this state, and guided flight adds a last leg towards a given
 * target.
 */
#include "engine/CinemaPath.h"

#include "core/VectorMath.h"
#include "faces/EngineServices.h"
#include "platform/ByteReader.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kMinArrivalRadius = 15.0f;

// Mirrors x in the plane n.x + d = 0. Dividing by n.n lets n have any length but zero: n (2,0,0),
// d -2 and x (3,0,0) give the factor 2 * (6 - 2) / 4 = 2 and the result (-1,0,0).
D3DXVECTOR3 Reflect(const D3DXVECTOR3& x, const D3DXVECTOR3& n, float d)
{
    return x - n * (2.0f * (D3DXVec3Dot(&n, &x) + d) / D3DXVec3Dot(&n, &n));
}
} // namespace

CCinemaPath::CCinemaPath()
{
    m_Current.fSpeed = 100.0f;
    m_Current.fTurnFactor = 1.0f;
    m_Current.vDirection = D3DXVECTOR3(0, 0, 1);
    m_Current.vUp = D3DXVECTOR3(0, 1, 0);
}

CCinemaPath::~CCinemaPath() = default;

void CCinemaPath::LoadFromEntry(const uint8_t* data, size_t size)
{
    orv::ByteReader reader(data, size);
    if (!reader.read(m_Header)) return;
    // An entry shorter than its count claims yields the points it holds.
    for (int32_t i = 0; i < m_Header.nCount; ++i)
    {
        CINEMA_POINT point;
        if (!reader.read(point)) break;
        m_Points.push_back(point);
    }
}

// The inverse of the placement's look-at matrix carries path space into the world. Points are
// changed in place, so a second call would move points that are already placed.
void CCinemaPath::Transform(const CINEMA_POINT& placement, int32_t keepSide)
{
    m_Current = placement;
    const D3DXVECTOR3 at = placement.vPosition + placement.vDirection;
    D3DXMATRIX look, place;
    D3DXMatrixLookAtLH(&look, &placement.vPosition, &at, &placement.vUp);
    D3DXMatrixInverse(&place, nullptr, &look);
    D3DXMATRIX turn = place;
    turn._41 = turn._42 = turn._43 = 0.0f;
    if (m_Points.empty()) return;
    if (!keepSide)
    {
        const CINEMA_POINT& first = m_Points.front();
        D3DXVECTOR3 n;
        D3DXVec3Cross(&n, &first.vDirection, &first.vUp);
        if (D3DXVec3Dot(&n, &n) > 0.0f)
        {
            // Both n and d are taken before the loop, because the loop also overwrites the first
            // point they come from.
            const float d = -D3DXVec3Dot(&n, &first.vPosition);
            for (CINEMA_POINT& point : m_Points)
                for (D3DXVECTOR3* v : {&point.vPosition, &point.vDirection, &point.vUp, &point.vTarget})
                    *v = Reflect(*v, n, d);
        }
    }
    for (CINEMA_POINT& point : m_Points)
    {
        D3DXVec3TransformCoord(&point.vPosition, &point.vPosition, &place);
        D3DXVec3TransformCoord(&point.vTarget, &point.vTarget, &place);
        D3DXVec3TransformCoord(&point.vDirection, &point.vDirection, &turn);
        D3DXVec3TransformCoord(&point.vUp, &point.vUp, &turn);
    }
}

void CCinemaPath::TransformWithSpeed(const CINEMA_POINT& placement, int32_t keepSide, int32_t homingSpeed,
                                     float turnRate)
{
    m_nHomingSpeed = homingSpeed;
    m_fHomingTurnRate = turnRate;
    Transform(placement, keepSide);
}

namespace
{
// Speeds come from the cinema file: a value past the int range (or not a number) is held at the
// range instead of being converted out of it.
int32_t WholeSpeed(float speed)
{
    if (!(speed == speed)) return 0;
    // These limits are the largest floats inside the int range; 2147483647 itself would round up
    // to 2147483648 as a float and no longer fit.
    return static_cast<int32_t>(std::clamp(speed, -2147483520.0f, 2147483520.0f));
}
} // namespace

// Runs once per segment, after m_Next is set. The start must stay frozen while m_Current moves, or
// the distance covered would always measure zero.
void CCinemaPath::BeginSegment()
{
    if (!m_bNewSegment) return;
    m_Start = m_Current;
    m_nSpeedMax = WholeSpeed(std::max(m_Start.fSpeed, m_Next.fSpeed));
    m_nSpeedMin = WholeSpeed(std::min(m_Start.fSpeed, m_Next.fSpeed));
    m_fSegmentLength = Length(m_Next.vPosition - m_Start.vPosition);
    m_bNewSegment = 0;
}

// With speeds 100 and 200 over a length of 50, a = 20 and b = 30 give 140. On a curved flight a +
// b exceeds the length, so a = b = 45 would give 270 and is held at 200.
void CCinemaPath::InterpolateSpeed(float a, float b)
{
    // A segment of no length has no way to blend the speeds; it takes the next one.
    float speed = m_fSegmentLength > 0.0f ? (b * m_Start.fSpeed + a * m_Next.fSpeed) / m_fSegmentLength
                                          : m_Next.fSpeed;
    speed = std::max(speed, static_cast<float>(m_nSpeedMin));
    m_Current.fSpeed = std::min(speed, static_cast<float>(m_nSpeedMax));
}

void CCinemaPath::InterpolateTargetAndUp(float a, float b)
{
    if (a + b <= 0.0f) return;
    m_Current.vTarget = (m_Next.vTarget * a + m_Start.vTarget * b) / (a + b);
    m_Current.vUp = Normalized((m_Start.vUp * b + m_Next.vUp * a) / (a + b));
}

// The radius is five frames of travel, at least 15: at speed 600 and 0.05 s it is 150. This lets a
// fast mover, which may never touch the point exactly, still pass on to the next segment.
void CCinemaPath::Arrive(float b, float dt)
{
    const float radius = std::max(dt * m_Current.fSpeed * 5.0f, kMinArrivalRadius);
    if (b >= radius) return;
    m_Current.fSpeed = m_Next.fSpeed;
    m_Current.fTurnFactor = m_Next.fTurnFactor;
    ++m_nNextIndex;
    m_bNewSegment = 1;
}

int32_t CCinemaPath::Tick()
{
    return Tick(GetAppFrameElapsedTime());
}

int32_t CCinemaPath::Tick(float dt)
{
    const size_t count = m_Points.size();
    if (m_nNextIndex >= count)
    {
        m_Current.vPosition += m_Current.vDirection * (m_Current.fSpeed * dt);
        return 1;
    }
    if (m_nNextIndex == 0)
    {
        m_Current = m_Next = m_Points[0];
        m_nNextIndex = 1;
        m_bNewSegment = 1;
        return 0;
    }
    m_Next = m_Points[m_nNextIndex];
    // The doubled direction keeps the steering difference from vanishing: when a unit heading w
    // already points at the waypoint, 2w - w still leaves w to normalize.
    m_Next.vDirection = Normalized(m_Next.vPosition - m_Current.vPosition) * 2.0f;
    m_vSteering = Normalized(m_Next.vDirection - m_Current.vDirection);
    BeginSegment();
    // Both distances are measured before the move and serve the whole frame, so speed, target and
    // arrival agree with each other.
    const float a = Length(m_Start.vPosition - m_Current.vPosition);
    const float b = Length(m_Next.vPosition - m_Current.vPosition);
    InterpolateSpeed(a, b);
    if (m_fSegmentLength > 0.0f)
        m_Current.vDirection = Normalized(m_Current.vDirection + m_vSteering * (dt * m_Start.fTurnFactor *
                                                                                m_Current.fSpeed * 2.0f /
                                                                                m_fSegmentLength));
    m_Current.vPosition += m_Current.vDirection * (m_Current.fSpeed * dt);
    InterpolateTargetAndUp(a, b);
    Arrive(b, dt);
    return 0;
}

int32_t CCinemaPath::TickGuided(const D3DXVECTOR3& target)
{
    return Guided(target, GUIDE::Tick, GetAppFrameElapsedTime());
}

int32_t CCinemaPath::TickGuided(const D3DXVECTOR3& target, float dt)
{
    return Guided(target, GUIDE::Tick, dt);
}

int32_t CCinemaPath::StepGuided(const D3DXVECTOR3& target)
{
    return Guided(target, GUIDE::Step, GetAppFrameElapsedTime());
}

int32_t CCinemaPath::StepGuided(const D3DXVECTOR3& target, float dt)
{
    return Guided(target, GUIDE::Step, dt);
}

int32_t CCinemaPath::Guided(const D3DXVECTOR3& target, GUIDE guide, float dt)
{
    const size_t count = m_Points.size();
    const size_t i = m_nNextIndex;
    // A target of exactly zero switches steering off, and nothing here switches it on again; the
    // mover keeps its heading from then on.
    if (target == D3DXVECTOR3(0, 0, 0)) m_bHoming = 0;
    const bool fromFirst = guide == GUIDE::Step || !m_bEmpty;
    if (fromFirst && i == 0 && count > 0)
    {
        m_Current = m_Next = m_Points[0];
        m_nNextIndex = 1;
        m_bNewSegment = 1;
        return 1;
    }
    if (i > count) // past the end of a stepped path: straight on
    {
        m_Current.vPosition += m_Current.vDirection * (m_Current.fSpeed * dt);
        return 0;
    }
    const bool onPath = i < count;
    if (onPath)
        m_Next = m_Points[i];
    else
    {
        // The goal is refreshed each frame, but the segment length stays as it was when this leg
        // began. A Tick leg takes the homing speed, a Step leg keeps the current one.
        m_Next.vPosition = target;
        if (guide == GUIDE::Tick)
            m_Current.fSpeed = m_Next.fSpeed = static_cast<float>(m_nHomingSpeed);
        else
            m_Next.fSpeed = m_Current.fSpeed;
    }
    D3DXVECTOR3 wanted = Normalized(m_Next.vPosition - m_Current.vPosition);
    if (onPath) wanted *= 2.0f;
    m_Next.vDirection = wanted;
    m_vSteering = wanted - m_Current.vDirection;
    if (onPath) m_vSteering = Normalized(m_vSteering);
    BeginSegment();
    const float a = Length(m_Start.vPosition - m_Current.vPosition);
    const float b = Length(m_Next.vPosition - m_Current.vPosition);
    InterpolateSpeed(a, b);
    if (m_bHoming)
    {
        if (onPath || guide == GUIDE::Step)
        {
            const float gain = onPath && m_fSegmentLength > 0.0f ? m_Current.fSpeed * 2.0f / m_fSegmentLength : 2.0f;
            m_Current.vDirection += m_vSteering * (dt * m_Start.fTurnFactor * gain);
        }
        else
        {
            // Turn towards the target by at most the turn rate. The axis is current x wanted: about
            // wanted x current the same angle turns the shot away from its target.
            const D3DXVECTOR3 current = Normalized(m_Current.vDirection);
            float angle = std::acos(std::min(D3DXVec3Dot(&wanted, &current), 1.0f));
            // The turn rate is in degrees per second: 90 at a frame of 0.1 s allows 9 degrees, and
            // a smaller remaining angle is turned in full.
            angle = std::min(angle, dt * m_fHomingTurnRate * kRadiansPerDegree);
            D3DXVECTOR3 axis;
            D3DXVec3Cross(&axis, &current, &wanted);
            if (D3DXVec3LengthSq(&axis) > 0.0f && angle > 0.0f)
            {
                D3DXQUATERNION turn;
                D3DXQuaternionRotationAxis(&turn, &axis, angle);
                D3DXMATRIX rotation;
                D3DXMatrixRotationQuaternion(&rotation, &turn);
                D3DXVec3TransformCoord(&m_Current.vDirection, &current, &rotation);
            }
        }
    }
    m_Current.vDirection = Normalized(m_Current.vDirection);
    m_Current.vPosition += m_Current.vDirection * (m_Current.fSpeed * dt);
    InterpolateTargetAndUp(a, b);
    // In Tick mode the index stays at the count, so homing goes on; in Step mode arrival moves it
    // past the count and later frames fly straight.
    if (onPath || guide == GUIDE::Step) Arrive(b, dt);
    // Still following by the index this step began with: the step that reaches the last point says so.
    return m_bHoming && onPath ? 1 : 0;
}

// Aim direction of the own craft on the ground and while a skill holds it: the aim follows the
// cursor ray inside a cone about the craft's up vector, or snaps onto the locked unit.

#include "world/MyGear.h"
#include "world/MyGearFlight.h"
#include "world/MyGearInput.h"
#include "world/MyGearLanding.h"
#include "world/MyGearTargeting.h"

#include "ui/UiPosition.h"
#include "faces/UiServices.h"
#include "data/RuleHelpers.h"
#include "platform/Cursor.h"
#include "world/MyGearInternal.h"

#include <cmath>

namespace
{
// Radians from the up vector, about 15 and 120 degrees: an aim at a smaller or larger angle counts
// as outside the cone.
constexpr float kConeLow = 0.266f, kConeHigh = 2.0943f;
// Slightly inside the edges, so that an aim put back here tests as inside on the next call and
// goes on to the smoothing branch.
constexpr float kInsideLow = 0.267f, kInsideHigh = 2.0933f;
constexpr int kSnapPixels = 50;

// The unit vector at the angle from w, turned toward v in the plane of the two.
D3DXVECTOR3 ComputeVelocityVector(const D3DXVECTOR3& v, const D3DXVECTOR3& w, float angle)
{
    // The axis stands square to both vectors. When v lies along w or straight against it, the axis
    // is zero and v comes back unturned, whatever angle was asked for.
    const D3DXVECTOR3 axis = Cross(w, Normalized(v));
    // Along w itself there is no plane to turn in.
    if (Length(axis) == 0.0f) return Normalized(v);
    return Normalized(Rotated(Normalized(w), axis, angle));
}

// Closes a tenth of the gap per call, whatever time has passed. From (1,0,0) toward (0,0,1) the
// sum is (0.9,0,0.1), a turn of about 6 degrees.
D3DXVECTOR3 TenthToward(const D3DXVECTOR3& from, const D3DXVECTOR3& to)
{
    return Normalized(from + (to - from) * 0.1f);
}
} // namespace

void CMyGearTargeting::UpdateGroundAim()
{
    m_bAimSnapped = 0;
    if (m_Gear.Flight().m_bySkillMode == 2)
        UpdateHeldAim();
    else
        m_vAimDir = m_vCursorRay;
    // Comes last so that a free cursor overrides the aim chosen above, a snapped one included.
    if (m_Gear.Input().m_bFreeCursor == 1) m_vAimDir = m_Gear.m_vForward;
}

// Tries the snap first and returns on success, so the cone limits below apply only to an aim that
// did not snap. They start from the m_vAimDir of the previous call, which is what makes the
// smoothing work.
void CMyGearTargeting::UpdateHeldAim()
{
    POINT cursor{};
    GetCursorPos(&cursor);
    if (CUnit* locked = m_PrimaryTarget.Get())
    {
        const HWND window = GetAppWindow();
        POINT target{locked->m_nScreenX, locked->m_nScreenY};
        ClientToScreen(window, &target);
        POINT client = cursor;
        ScreenToClient(window, &client);
        AdjustUiPosition(&client);
        POINT adjusted = client;
        ClientToScreen(window, &adjusted);
        // Both points are in screen pixels here, and the bounds are inclusive: a target at x 400
        // accepts 350 to 450.
        if (adjusted.x >= target.x - kSnapPixels && adjusted.x <= target.x + kSnapPixels &&
            adjusted.y >= target.y - kSnapPixels && adjusted.y <= target.y + kSnapPixels)
        {
            m_Gear.Input().m_bCursorCentred = 1;
            const int width = static_cast<int>(GetAppBackBufferWidth()), height = static_cast<int>(GetAppBackBufferHeight());
            // Whole-number division: a 1600 by 1200 buffer gives 802, 602.
            POINT centre{width / 800 + width / 2, height / 600 + height / 2};
            ClientToScreen(window, &centre);
            SetCursorPos(centre.x, centre.y);
            // The dot product below is a cosine, so -0.3 means more than about 107 degrees from
            // up. The client point was read before the cursor was recentred and still tells which
            // half of the window it was in.
            m_vAimDir = Normalized(locked->m_vPos - m_Gear.m_vPos);
            // A unit far below is aimed at from the cone's lower edge.
            if (Dot(m_Gear.m_vUp, m_vAimDir) < -0.3f && client.y > height / 2)
                m_vAimDir = Normalized(
                    Rotated(m_Gear.m_vUp, Cross(m_Gear.m_vUp, Normalized(m_vAimDir)), std::acos(-0.37f)));
            m_bAimSnapped = 1;
            return;
        }
    }
    // Both take the craft's up vector by reference; the ground limit leaves it alone, the flight
    // limit may tilt it.
    if (m_Gear.Landing().m_nSteeringMode == 0)
        LimitAimGround(m_vAimDir, m_Gear.m_vUp);
    else
        LimitAimFlight(m_vAimDir, m_Gear.m_vUp);
    m_bAimSnapped = 0;
}

void CMyGearTargeting::LimitAimGround(D3DXVECTOR3& aim, D3DXVECTOR3& up)
{
    const D3DXVECTOR3 smoothed = TenthToward(aim, m_vCursorRay);
    const float angle = AngleBetweenVectors(up, aim);
    if (angle < kConeLow)
        aim = ComputeVelocityVector(aim, up, kInsideLow);
    else if (angle > kConeHigh)
        aim = ComputeVelocityVector(aim, up, kInsideHigh);
    else
    {
        const float next = AngleBetweenVectors(smoothed, up);
        if (next < kConeLow)
            aim = ComputeVelocityVector(smoothed, up, kConeLow);
        else if (next > kConeHigh)
            aim = ComputeVelocityVector(smoothed, up, kConeHigh);
        else
            aim = smoothed;
    }
}

// Where the ground limit holds the aim at the edge, this one tilts the up vector a tenth toward
// the cursor ray, so the cone itself follows the cursor.
void CMyGearTargeting::LimitAimFlight(D3DXVECTOR3& aim, D3DXVECTOR3& up)
{
    const D3DXVECTOR3 tiltedUp = TenthToward(up, m_vCursorRay);
    const D3DXVECTOR3 smoothed = TenthToward(aim, m_vCursorRay);
    const float angle = AngleBetweenVectors(up, aim);
    if (angle < kConeLow)
    {
        // Measured from the tilted up vector because that becomes the craft's up on the next line.
        aim = ComputeVelocityVector(aim, tiltedUp, kInsideLow);
        up = tiltedUp;
    }
    else if (angle > kConeHigh)
        up = tiltedUp;
    else
    {
        const float next = AngleBetweenVectors(smoothed, up);
        if (next < kConeLow)
        {
            aim = ComputeVelocityVector(smoothed, tiltedUp, kInsideLow);
            up = tiltedUp;
        }
        else if (next > kConeHigh)
        {
            // The aim may pass the upper edge here. The next call then finds it outside and, while
            // it stays so, holds it and tilts only the up vector.
            aim = smoothed;
            up = tiltedUp;
        }
        else
            aim = smoothed;
    }
}

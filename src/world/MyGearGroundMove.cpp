// Ground movement of the A-gear: it hovers over the terrain or the map object under it, tilts
// with the slope, turns and drives with the keys, lifts off with C or SPACE and reports landing
// tiles it drives onto.

#include "world/MyGear.h"
#include "world/MyGearCinema.h"
#include "world/MyGearCollision.h"
#include "world/MyGearFlight.h"
#include "world/MyGearInput.h"
#include "world/MyGearLanding.h"
#include "world/MyGearTargeting.h"

#include "faces/EngineServices.h"
#include "faces/Faces.h"
#include "faces/GameState.h"
#include "faces/MissionWindows.h"
#include "engine/EffectInstance.h"
#include "engine/ObjectModelMap.h"
#include "net/MessageTypes.h"
#include "world/EffectNode.h"
#include "world/MyGearInternal.h"
#include "world/MyGearRoll.h"
#include "world/Scene.h"

#include <algorithm>
#include <cmath>

namespace
{
// Moves the craft for one step while it is in ground mode, then derives its orientation from the
// surface below. Keys set heading and throttle, UpdateSpeed and EaseToTarget advance the craft,
// and the height is then eased towards a hover distance above terrain, water or object. Three
// sample points give the slope that the up vector follows. Collision, clamping and bouncing come
// after that, and RebuildFrame runs behind them so that the world matrix holds the final position.
// The landing check comes near the end because it needs that position and the ground height found
// on the way.
constexpr int32_t kGroundEngineSound = 91;
constexpr int32_t kContactEffect = 1100001;
constexpr int kFuelOutBox = 84;
// Clearance above the ground that the height easing works towards; a band of 0.2 on either side is
// left alone.
constexpr float kHoverHeight = 10.0f;
constexpr float kSampleReach = 6.0f;
// Any value above 0 works as a lock, since the timer runs down only away from landing tiles.
constexpr float kLandingZoneGuard = 0.01f;

bool IsLandingTileEvent(uint8_t event)
{
    return event == 3 || event == 4;
}

// Where a sample point's ray straight down meets the ground: the terrain, raised to the water,
// or a map object above it.
D3DXVECTOR3 GroundPointBelow(CMyGear& gear, const D3DXVECTOR3& sample)
{
    float objectDistance = mygear::kNoHit;
    if (CObjectModelMap* models = g_pScene ? g_pScene->m_pObjectModelMap.get() : nullptr)
        objectDistance =
            models
                ->IntersectRayWithMargin(mygear::LookAtLH(sample, sample - gear.Flight().m_vGroundUp,
                                                          D3DXVECTOR3(0.0f, 0.0f, 1.0f)),
                                         sample, 0.0f)
                .fDistance;
    // The object ray follows m_vGroundUp, while the terrain ray below goes straight down, so on a
    // slope the two may meet the ground at different x and z.
    const D3DXVECTOR3 objectPoint = sample - gear.Flight().m_vGroundUp * objectDistance;
    D3DXVECTOR3 terrainPoint(0.0f, 0.0f, 0.0f);
    float distance = 0.0f;
    const D3DXVECTOR3 down(0.0f, -1.0f, 0.0f);
    if (mygear::TileUnder(sample.x, sample.z) && IsMapSpecialFlagSet(gear.Pilot().MapIndex()) &&
        mygear::HitTile(mygear::TileIndexOf(sample.x), mygear::TileIndexOf(sample.z), sample, down, distance,
                        nullptr))
    {
        terrainPoint = sample + down * distance;
        const float water = g_pTerrainMap ? g_pTerrainMap->GetWaterLevel() : 0.0f;
        if (gear.TestGroundAt(terrainPoint.x, terrainPoint.y, terrainPoint.z) == 1 && terrainPoint.y < water)
            terrainPoint.y = water;
    }
    // The higher point wins, and on equal height the terrain does.
    return objectPoint.y <= terrainPoint.y ? terrainPoint : objectPoint;
}
} // namespace

void CMyGearFlight::UpdateGroundMove(float elapsed)
{
    const bool noFuel = m_Gear.Pilot().Record().CurrentEP <= 0.0f;
    // Other states than normal and landed skip the reset below and take steering mode 1, or mode 0
    // once the fuel is gone.
    if (m_Gear.m_nUnitState != UNIT_STATE_NORMAL && m_Gear.m_nUnitState != UNIT_STATE_LANDED)
    {
        m_Gear.Landing().m_nSteeringMode = 1;
        if (noFuel)
        {
            mygear::StopSound(kGroundEngineSound);
            m_Gear.Landing().m_nSteeringMode = 0;
        }
    }
    else
    {
        m_Gear.SetUnitState(UNIT_STATE_NORMAL);
        m_Gear.Cinema().m_bLandingCinema = 0;
        m_Gear.Input().m_bControlSuspended3 = 0;
        if (noFuel)
        {
            m_fSpeed = 0.0f;
            if (IMessageBoxes* boxes = mygear::GameBoxes()) boxes->AddMessageBox("燃料消耗,传送到城市", kFuelOutBox);
            // Leaving the normal state also keeps the message from being added again on the next
            // step, which then takes the first branch.
            m_Gear.m_nUnitState = UNIT_STATE_FUEL_OUT_GROUND;
        }
        // A roll still running from flight is dropped together with its bank angle, so the craft
        // does not stay tilted by it on the ground.
        if (m_Gear.Roll().m_bRolling)
        {
            m_Gear.Roll().m_bRollLeft = m_Gear.Roll().m_bRollRight = m_Gear.Roll().m_bRolling = 0;
            m_Gear.Roll().m_fRollTime = m_Gear.Roll().m_fRollAngle = m_fBankAngle = 0.0f;
        }
    }

    // Unit vectors are needed before the keys turn them and before the probes use them as
    // distances.
    m_Gear.m_vForward = Normalized(m_Gear.m_vForward);
    m_Gear.m_vUp = Normalized(m_Gear.m_vUp);
    m_Gear.m_vSide = Cross(m_Gear.m_vUp, m_Gear.m_vForward);

    const bool typing = IsAppTextInputActive();
    if (!m_Gear.Cinema().m_bEventFlight && !mygear::CraftFlags().bFreeCursor && !typing &&
        !m_bGameWindowActive && m_bySkillMode != 2 && GetAppGameState() != GAME_STATE_SHOP)
    {
        m_nThrottle = THROTTLE_CRUISE;
        // The elapsed time itself is the turn angle, so the turn depends on how long the key is
        // held and not on the frame rate. D and A use opposite signs.
        if (mygear::KeyHeld(mygear::kKeyD) || m_Gear.Input().m_bKeyRight)
            m_Gear.m_vForward = Rotated(m_Gear.m_vForward, m_Gear.m_vUp, elapsed);
        if (mygear::KeyHeld(mygear::kKeyA) || m_Gear.Input().m_bKeyLeft)
            m_Gear.m_vForward = Rotated(m_Gear.m_vForward, m_Gear.m_vUp, -elapsed);
        // The engine sound starts just from a standstill; without the speed test a held key would
        // start it on each step.
        if ((mygear::KeyHeld(mygear::kKeyW) || m_Gear.Input().m_bKeyUp) && m_fSpeed == 0.0f)
            mygear::PlaySoundAt(kGroundEngineSound, m_Gear.m_vPos);
        if ((mygear::KeyHeld(mygear::kKeyS) ||
             (m_Gear.Input().m_bKeyDown && !m_Gear.Landing().m_bTaxiRunning)) &&
            m_fSpeed == 0.0f)
            mygear::PlaySoundAt(kGroundEngineSound, m_Gear.m_vPos);
    }
    else if (m_nThrottle != THROTTLE_STOPPED)
        m_nThrottle = THROTTLE_BRAKE;

    // Windows are closed on each accepted key press, but TakeOff also needs the request cooldown
    // to have run out and no tutorial to be running.
    if (!mygear::IsNoTakeoffMap(m_Gear.Pilot().MapIndex()) && !m_Gear.Cinema().m_bEventFlight && !typing &&
        !m_bGameWindowActive && m_bySkillMode != 2 && !noFuel &&
        (mygear::KeyHeld(mygear::kKeyC) || mygear::KeyHeld(mygear::kKeySpace)))
    {
        m_Gear.Landing().m_bTaxiMode = 0;
        if (IHudWindows* main = mygear::GameMain()) main->CloseAllWindows();
        if (!mygear::IsTutorialRunning() && m_Gear.Landing().m_fLandingRequestCooldown <= 0.0f)
            m_Gear.Landing().TakeOff();
    }
    // Must follow the key handling, which sets the throttle to cruise and would undo the brake.
    if (faces::Missions() && faces::Missions()->IsMissionHelpOpen()) m_nThrottle = THROTTLE_BRAKE;

    UpdateSpeed(elapsed, 0);
    m_fYawInput = 0.0f;

    // Probes at the nose, the tail and both sides.
    m_Gear.Landing().m_bySlopeClass = 4;
    int contacts = 0;
    const D3DXVECTOR3 probes[] = {
        m_Gear.m_vPos + m_Gear.m_vForward * 6.0f, m_Gear.m_vPos - m_Gear.m_vForward * 3.0f,
        m_Gear.m_vPos - m_Gear.m_vSide * 6.0f, m_Gear.m_vPos + m_Gear.m_vSide * 6.0f};
    for (const D3DXVECTOR3& probe : probes)
    {
        // GetGroundHeight sets this flag but does not clear it, so without the reset one touching
        // probe would make the later ones count as contacts too.
        m_Gear.Landing().m_bOnGround = 0;
        const BYTE before = m_Gear.Landing().m_bySlopeClass;
        m_Gear.GetGroundHeight(probe.x, probe.y, probe.z);
        m_Gear.Landing().m_bySlopeClass = std::min(before, m_Gear.Landing().m_bySlopeClass);
        if (!m_Gear.Landing().m_bOnGround) continue;
        if (CSceneNode* list = GetAppWorldEffectNode())
            list->AddChild(new CEffectInstance(static_cast<CSceneNode*>(nullptr), kContactEffect, probe.x, probe.y,
                                               probe.z, 0));
        ++contacts;
    }

    // Measured at the craft's centre after the probes, so m_vGroundNormal used for the downhill
    // direction below belongs to this point.
    float ground = m_Gear.GetGroundHeight(m_Gear.m_vPos.x, m_Gear.m_vPos.y, m_Gear.m_vPos.z);
    if (m_Gear.Landing().m_bObjectBelow)
    {
        const float d = ObjectSurfaceDistance();
        // An object surface replaces the terrain height only when it is higher: at y = 50 with the
        // surface 8 below and terrain at 30, ground becomes 42.
        if (d != mygear::kNoHit && m_Gear.m_vPos.y - d > ground) ground = m_Gear.m_vPos.y - d;
    }

    if (m_Gear.m_vPos.y - ground < 5.0f && m_Gear.Landing().m_bySlopeClass == 0)
    {
        // Too steep: the nose turns downhill and the craft is pushed back.
        const D3DXVECTOR3 downhill = Normalized(
            D3DXVECTOR3(m_Gear.Landing().m_vGroundNormal.x, 0.0f, m_Gear.Landing().m_vGroundNormal.z));
        // The old heading weighs 20 against 1 for downhill, so the nose swings round over several
        // steps. The last term dips it by an amount that grows with the elapsed time.
        m_Gear.m_vForward =
            Normalized(downhill + m_Gear.m_vForward * 20.0f - m_vGroundUp * (100.0f * elapsed));
        const D3DXVECTOR3 back = Normalized(downhill * 1.5f + m_Gear.m_vForward);
        if (m_Gear.m_vPos.y < m_vTargetPos.y || contacts != 0)
        {
            const float reach = Length(m_Gear.m_vPos - m_vTargetPos);
            if (m_fSpeed <= 0.0f)
            {
                // A craft rolling backwards is thrown forwards at 80 percent, so -10 becomes 8,
                // and its target is set 20 times as far away as before.
                m_fSpeed *= -0.8f;
                m_vTargetPos = m_Gear.m_vPos + back * (reach * 20.0f);
            }
            else
                m_vTargetPos = m_Gear.m_vPos + back * reach;
            m_fSlide *= -0.3f;
        }
    }
    EaseToTarget(elapsed);

    const float offset = m_fHeightOffset;
    // Height beyond the hover clearance. At y = 27 over ground 10 it is 7, and a step of 0.1
    // lowers the craft by 3.5. Rising uses the factor 10 instead of 5, so a craft that is too low
    // recovers twice as fast.
    float excess = m_Gear.m_vPos.y - ground - kHoverHeight;
    if (excess > 0.2f)
    {
        excess = std::min(excess, 10.0f);
        m_Gear.m_vPos.y -= excess * elapsed * 5.0f;
        m_Gear.m_vPos.y = std::max(m_Gear.m_vPos.y, ground + offset);
    }
    else if (excess < -0.2f)
    {
        excess = std::max(excess, -10.0f);
        m_Gear.m_vPos.y -= excess * elapsed * 10.0f;
    }
    // Applies inside the dead band and after rising too, so the craft does not end this easing
    // below the minimum offset.
    m_Gear.m_vPos.y = std::max(m_Gear.m_vPos.y, ground + offset);

    // The up vector follows the ground under the nose and both sides.
    const D3DXVECTOR3 raised = m_Gear.m_vPos + m_Gear.m_vUp * 5.0f;
    const D3DXVECTOR3 front = GroundPointBelow(m_Gear, raised + m_Gear.m_vForward * kSampleReach);
    const D3DXVECTOR3 right = GroundPointBelow(m_Gear, raised + m_Gear.m_vSide * kSampleReach);
    const D3DXVECTOR3 left = GroundPointBelow(m_Gear, raised - m_Gear.m_vSide * kSampleReach);
    D3DXVECTOR3 targetUp = m_Gear.m_vUp;
    // Height differences beyond 50, as at a cliff or an object edge, would give a useless plane,
    // so the present up vector is kept then.
    const int frontRise = static_cast<int>(front.y - right.y), sideRise = static_cast<int>(right.y - left.y);
    if (frontRise >= -50 && frontRise <= 50 && sideRise >= -50 && sideRise <= 50)
        targetUp = Normalized(Cross(left - right, front - right));
    // Samples in one line give no plane and a zero vector, which must not reach the blend below.
    if (targetUp == D3DXVECTOR3(0.0f, 0.0f, 0.0f)) targetUp = D3DXVECTOR3(0.0f, 1.0f, 0.0f);
    const float objectDistance = ObjectSurfaceDistance();
    // The craft has sunk too close to an object: with an offset of 6 and a distance of 4 it is
    // lifted by 2. Setting ground to the new height lets the landing test below accept the object
    // as ground.
    if (objectDistance <= offset && ground < m_Gear.m_vPos.y - objectDistance)
    {
        m_Gear.m_vPos.y += offset - objectDistance;
        ground = m_Gear.m_vPos.y;
    }
    else if (m_Gear.m_vPos.y - ground > offset + 10.0f)
        targetUp = D3DXVECTOR3(0.0f, 1.0f, 0.0f);
    // Only a fraction of the difference is added per step, which smooths bumps; the result is no
    // longer of unit length until RebuildFrame normalizes it.
    m_Gear.m_vUp += (targetUp - m_Gear.m_vUp) * elapsed;

    m_Gear.Collision().CollideObjects(elapsed);
    m_Gear.ClampPosition();
    BounceOffTile(elapsed);
    RebuildFrame(elapsed);

    const TERRAIN_TILE* tile = mygear::TileUnder(m_Gear.m_vPos.x, m_Gear.m_vPos.z);
    const TERRAIN_TILE* kept = mygear::TileAt(m_Gear.m_nTileX, m_Gear.m_nTileZ);
    const uint8_t event = tile ? tile->CraftByte20 : 0, keptEvent = kept ? kept->CraftByte20 : 0;
    auto reportLanding = [&]
    {
        AppSetLastSentPosition(m_Gear.m_vPos);
        m_Gear.Landing().m_fLandingZoneTimer = kLandingZoneGuard;
        m_Gear.SendGearMessage(T_FC_MOVE_LANDING_DONE, 0, 0);
    };
    // Compares the tile now under the craft with the stored tile indices, so an event of 3 or 4 is
    // reported on a change and not while both tiles agree.
    if (event != keptEvent && IsLandingTileEvent(event))
    {
        reportLanding();
        m_Gear.Input().LeaveFreeCursorMode();
    }
    else if (tile && tile->CraftValue16 != 0)
    {
        // After a report the timer stays above 0 for as long as the craft remains on such tiles,
        // so standing there does not report again. It counts down on other tiles, which arms the
        // next landing.
        if (!(ConditionLow(m_Gear.GetBodyCondition()) & BODYCON_LANDED) &&
            m_Gear.Landing().m_fLandingZoneTimer <= 0.0f && m_Gear.m_vPos.y <= ground + offset)
        {
            reportLanding();
            m_Gear.ChangeBodyCondition(BODYCON_LANDED, 0);
            m_Gear.Input().LeaveFreeCursorMode();
        }
    }
    else if (m_Gear.Landing().m_fLandingZoneTimer >= 0.0f)
        m_Gear.Landing().m_fLandingZoneTimer -= elapsed;

    m_Gear.Targeting().UpdateGroundAim();
}

void CMyGearFlight::RebuildFrame(float)
{
    // The up vector has priority: side is built from up and forward, then forward is rebuilt at
    // right angles to both. With up (0, 1, 0), a forward of (0, 0.6, 0.8) becomes (0, 0, 0.8), so
    // the climb is removed and the heading stays. UpdateGroundMove restores its length at the
    // start of the next step.
    m_Gear.m_vUp = Normalized(m_Gear.m_vUp);
    m_Gear.m_vForward = Normalized(m_Gear.m_vForward);
    m_Gear.m_vSide = Cross(m_Gear.m_vUp, m_Gear.m_vForward);
    m_Gear.m_vForward = Cross(m_Gear.m_vSide, m_Gear.m_vUp);
    m_Gear.m_matWorld = WorldFromLookAt(m_Gear.m_vPos, m_Gear.m_vPos + m_Gear.m_vForward, m_Gear.m_vUp);
}

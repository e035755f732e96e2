// The frame update's work on where the craft is: the turn back at the map's edge, the taxiing of
// a landed craft, the warp tiles, the map's bounds, the held movement and the observed pose.

#include "world/MyGear.h"
#include "world/MyGearCinema.h"
#include "world/MyGearCollision.h"
#include "world/MyGearFlight.h"
#include "world/MyGearInput.h"
#include "world/MyGearLanding.h"
#include "world/MyGearTargeting.h"

#include "ui/UiPosition.h"
#include "faces/EngineServices.h"
#include "faces/UiServices.h"
#include "data/MapInfoHelpers.h"
#include "world/Scene.h"
#include "net/FieldRequestsCraft.h"
#include "net/MessageTypes.h"
#include "platform/Cursor.h"
#include "world/Formation.h"
#include "world/MyGearInternal.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kTaxiKeySeconds = 0.5f;
// This is also the edge length of a terrain tile in SnapToTile, so the two uses have to change
// together.
constexpr float kTaxiStep = 40.0f;
constexpr int kHintWarpZone = 15;

// The centre of the tile the point lies in, in x and z.
D3DXVECTOR3 SnapToTile(D3DXVECTOR3 p)
{
    // The index times 40 is the tile's near edge and 20 more is its middle: a point in tile 3
    // moves to 140.
    p.x = static_cast<float>(mygear::TileIndexOf(p.x)) * kTaxiStep + 20.0f;
    p.z = static_cast<float>(mygear::TileIndexOf(p.z)) * kTaxiStep + 20.0f;
    return p;
}

// A point without a tile reads as 0, and because UpdateTaxi asks for 1, ground outside the map is
// refused like any tile that is not a landing zone.
uint8_t ZoneByteAt(const D3DXVECTOR3& p)
{
    const TERRAIN_TILE* tile = mygear::TileUnder(p.x, p.z);
    return tile ? static_cast<uint8_t>(tile->CraftValue16) : 0;
}

float Ceiling()
{
    const float water = g_pTerrainMap ? g_pTerrainMap->GetWaterLevel() : 0.0f;
    return static_cast<float>(g_pScene ? g_pScene->m_nHeightLimit : 0) + water;
}
} // namespace

// Shows a notice near the edge, and at the edge itself steers the craft round by placing the
// cursor beside the centre and running a taxi step. While m_bEdgeTurn is set, UpdateTaxi takes no
// new key steps; it is cleared once the craft is back inside, or dying or dead.
void CMyGear::TurnBackAtMapEdge(float elapsed)
{
    if (!GetMapSpecialFlag(m_Pilot.MapIndex()) || !g_pTerrainMap) return;
    const int tileX = mygear::TileIndexOf(m_vPos.x), tileZ = mygear::TileIndexOf(m_vPos.z);
    // On a map 100 tiles wide W is 99: the notice comes from tile 89 up and the turn from tile 99.
    // On the low side the limits are 11 and 1.
    const int W = g_pTerrainMap->GetWidth() - 1, H = g_pTerrainMap->GetDepth() - 1;
    if (m_nUnitState == UNIT_STATE_DYING || m_nUnitState == UNIT_STATE_DEAD)
    {
        m_bEdgeTurn = 0;
        return;
    }
    if (Cinema().m_nEventCinema == 0 && (tileX <= 11 || tileZ <= 11 || tileX >= W - 10 || tileZ >= H - 10))
        if (IHudWindows* main = mygear::GameMain()) main->ShowCenterNotice(3, 1, 8.0f, 2.0f);
    // The sign of c tells on which side the map's interior lies. At the low x edge a level craft
    // facing +z gets c = -1, and the cursor goes right of the centre, towards +x. In a corner the
    // x edge decides.
    float c;
    if (tileX <= 1)
        c = -m_vForward.z;
    else if (tileZ <= 1)
        c = m_vForward.x;
    else if (tileX >= W)
        c = m_vForward.z;
    else if (tileZ >= H)
        c = -m_vForward.x;
    else
    {
        m_bEdgeTurn = 0;
        return;
    }
    POINT cursor = UiCursorPoint();
    const int w = static_cast<int>(GetAppBackBufferWidth());
    const bool upright = m_vUp.y > 0.0f;
    // The limit is a little below zero, so a craft flying straight at the edge, with c near 0,
    // still gets a definite side.
    if (c * 100.0f > -1.0f)
    {
        // An inverted craft gets the opposite turn kind, while the cursor's side stays the same.
        Landing().m_fTurnKind = upright ? mygear::kEdgeTurnRight : mygear::kEdgeTurnLeft;
        // This is an eighth of the width: on a 1024 wide screen the offset is 128 and the cursor
        // goes to 384.
        cursor.x = w / 2 - w * 100 / 800;
    }
    else
    {
        Landing().m_fTurnKind = upright ? mygear::kEdgeTurnLeft : mygear::kEdgeTurnRight;
        cursor.x = w / 2 + w * 100 / 800;
    }
    ClientToScreen(GetAppWindow(), &cursor);
    SetCursorPos(cursor.x, cursor.y);
    // Keeps the joystick step later in FrameMove from moving the cursor away again.
    Input().m_bCursorCentred = 1;
    m_bEdgeTurn = 1;
    Landing().UpdateTaxiStep(elapsed);
}

// Starts taxi steps from the keys and carries on the one in progress. A new step needs a landing
// zone tile under the craft, no step running and at least half a second since the last accepted
// key.
void CMyGearLanding::UpdateTaxi(float elapsed)
{
    const ITutorial* tutorial = mygear::RunningTutorial();
    if ((tutorial && tutorial->IsTaxiLocked()) || m_Gear.Cinema().m_bEventCinema) return;
    m_fTaxiKeyTimer -= elapsed;
    const bool w = AppIsKeyDown(mygear::kKeyW), s = AppIsKeyDown(mygear::kKeyS),
               a = AppIsKeyDown(mygear::kKeyA), d = AppIsKeyDown(mygear::kKeyD);
    if ((w || s || a || d) && !m_Gear.m_bEdgeTurn && m_Gear.m_nUnitState != UNIT_STATE_REMOVE)
    {
        m_byTileType = ZoneByteAt(m_Gear.m_vPos);
        if (m_byTileType == 1 && m_fTaxiKeyTimer < 0.0f)
        {
            m_fTaxiKeyTimer = kTaxiKeySeconds;
            if (!mygear::CraftFlags().bModal && !m_bTaxiRunning)
            {
                // One tile backward or forward, the nose along the step; a tile that is not a
                // landing zone, or another craft on it, ends the step before it starts.
                auto step = [&](float along)
                {
                    const D3DXVECTOR3 p = SnapToTile(m_Gear.m_vPos + m_Gear.m_vForward * (kTaxiStep * along));
                    // For a step backward the target lies behind the craft, and multiplying by -1
                    // a second time turns the difference forward again, so the nose does not flip
                    // round.
                    m_Gear.m_vForward = Normalized((p - m_Gear.m_vPos) * along);
                    m_bTaxiRunning = 1;
                    // The target is worked out again because lining up with the tile's centre may
                    // have changed the nose direction.
                    m_vTaxiTarget = SnapToTile(m_Gear.m_vPos + m_Gear.m_vForward * (kTaxiStep * along));
                    m_byTileType = ZoneByteAt(m_vTaxiTarget);
                    if (m_byTileType == 1 && !IsTaxiTargetTaken())
                    {
                        m_fTurnKind = mygear::kTaxiStepAhead;
                        m_vTaxiStart = m_Gear.m_vPos;
                    }
                    else
                        m_bTaxiRunning = 0;
                };
                // With several keys held, backward wins over forward, and both win over turning.
                if (s)
                    step(-1.0f);
                else if (w)
                    step(1.0f);
                else if (a || d)
                {
                    m_bTaxiRunning = 1;
                    m_fTurnKind = a ? mygear::kTaxiTurnLeft : mygear::kTaxiTurnRight;
                }
            }
        }
    }
    // Stands outside the key test so that a step once started goes on after the key is released.
    if (m_fTurnKind != 0.0f) UpdateTaxiStep(elapsed);
}

// Compares the tile under the craft with the kept one at m_nTileX and m_nTileZ, which are read but
// not updated here.
void CMyGear::CheckTileChange()
{
    if (TestStateFlag(UNIT_FLAG_DUEL | UNIT_FLAG_FORMATION)) return;
    const int tileX = mygear::TileIndexOf(std::trunc(m_vPos.x)),
              tileZ = mygear::TileIndexOf(std::trunc(m_vPos.z));
    const TERRAIN_TILE* current = mygear::TileAt(tileX, tileZ);
    // The kept tile may come from a bigger map: without it nothing is compared.
    const TERRAIN_TILE* kept = mygear::TileAt(m_nTileX, m_nTileZ);
    if (!current || !kept) return;
    if (m_Pilot.Level() < mygear::kBeginnerLevel && kept->CraftValue16 == 0 && current->CraftValue16 != 0 &&
        Landing().m_fLandingHeight < 180.0f)
        if (IHudWindows* main = mygear::GameMain())
            main->ShowHelpPointer(kHintWarpZone, static_cast<int>(GetAppBackBufferWidth() / 2) - 220, 130);
    const float upper = g_pTerrainMap ? g_pTerrainMap->m_MapRecord.CraftHeight : 0.0f;
    // A warp needs the tile byte to change to 1 while the craft is more than 20 below the upper
    // height. Going from 0 to 1 passes; going from 1 to 0 does not.
    if (current->CraftByte20 == kept->CraftByte20 || !(m_vPos.y < upper - 20.0f) || current->CraftByte20 != 1)
        return;
    // The move is sent first so that it goes out ahead of the warp request. Role 1 then sends the
    // warp for the party, other formation members send nothing, and a craft outside a formation
    // asks for itself.
    AppSendMoveNow();
    if (m_pFormation && m_pFormation->GetOwnRole() == 1)
        m_pFormation->SendPartyWarp();
    else if (!(m_pFormation && m_pFormation->IsInFormation()))
    {
        mygear::SendRequest(FieldRequests::EventRequestWarp(m_Pilot.ClientIndex()));
    }
}

// The special map has a fixed box of its own and skips the general bounds. Elsewhere x and z stay
// one tile inside the map: a width of 100 gives 40 to 3960.
void CMyGear::ClampPosition()
{
    if (g_pScene && g_pScene->m_nMapKind == mygear::kMapKindSpecial)
    {
        m_vPos.x = std::clamp(m_vPos.x, 2660.0f, 3760.0f);
        m_vPos.z = std::clamp(m_vPos.z, 67.0f, 967.0f);
        m_vPos.y = std::clamp(m_vPos.y, 0.0f, 400.0f);
        return;
    }
    // The size test also keeps std::clamp valid, which needs its low bound not above its high one:
    // a width of 1 would give 40 and 0.
    if (g_pTerrainMap && g_pTerrainMap->GetWidth() > 1 && g_pTerrainMap->GetDepth() > 1)
    {
        m_vPos.x = std::clamp(m_vPos.x, 40.0f, static_cast<float>(g_pTerrainMap->GetWidth() - 1) * 40.0f);
        m_vPos.z = std::clamp(m_vPos.z, 40.0f, static_cast<float>(g_pTerrainMap->GetDepth() - 1) * 40.0f);
    }
    m_vPos.y = std::min(m_vPos.y, Ceiling());
    // Comes after the ceiling, so 0 wins should the ceiling ever lie below it.
    if (!IsMapSpecialFlagSet(m_Pilot.MapIndex())) m_vPos.y = std::max(m_vPos.y, 0.0f);
}

// Draws the craft towards m_vTargetPos in place of normal flight, with the steering mode and
// throttle set anew in each call.
void CMyGear::UpdateHeldMovement(float elapsed)
{
    m_vForward = Normalized(m_vForward);
    m_vUp = Normalized(m_vUp);
    m_vSide = Cross(m_vUp, m_vForward);
    Flight().m_fBoosterTimer = std::max(Flight().m_fBoosterTimer - elapsed, 0.0f);
    Landing().m_bTaxiMode = 0;
    Landing().m_nSteeringMode = 1;
    Flight().m_nThrottle = THROTTLE_BRAKE;
    Flight().UpdateSpeed(elapsed, 0);
    // The rate is the share of the remaining distance covered this frame: 100 units away at 0.02
    // seconds moves 2 units, or 1 with EP at zero.
    const float rate = m_Pilot.Record().CurrentEP == 0.0f ? elapsed * 0.5f : elapsed;
    m_vPos += (Flight().m_vTargetPos - m_vPos) * rate;
    Collision().CollideTerrain();
    Collision().CollideObjects(elapsed);
    Flight().UpdateThrustCondition();
    // Placed after both collision steps so the bounds hold whatever those did to the position; the
    // tile type below is then read at the final place.
    ClampPosition();
    if (const TERRAIN_TILE* tile = mygear::TileUnder(m_vPos.x, m_vPos.z))
        Landing().m_byTileType = tile->TileType14;
    if (m_nUnitState == UNIT_STATE_DEAD || m_nUnitState == UNIT_STATE_REMOVE || Flight().m_bHold ||
        Input().m_bFreeCursor || mygear::CraftFlags().bFreeCursor)
        Flight().m_fSlide = Flight().m_fYawInput = 0.0f;
    Flight().RebuildFrame(elapsed);
    Targeting().UpdateHeldAim();
}

// Copies the observed unit's pose for ApplyObservedPose to use. If the unit is gone, the pose
// keeps its last values.
void CMyGearInput::CaptureObservedPose()
{
    // The observed unit is looked up by its index: the scene may have deleted it.
    m_pObservedUnit = g_pScene && m_nObservedIndex ? g_pScene->FindUnit(m_nObservedIndex) : nullptr;
    if (!m_pObservedUnit) return;
    m_ObservedPose.vForward = m_pObservedUnit->m_vForward;
    m_ObservedPose.vPos = m_pObservedUnit->m_vPos;
    m_ObservedPose.vRight = m_pObservedUnit->m_vSide;
    m_ObservedPose.vTarget = m_pObservedUnit->m_vServerPos;
    // The pose is kept upright; the observed unit's own up vector is not taken over.
    m_ObservedPose.vUp = D3DXVECTOR3(0.0f, 1.0f, 0.0f);
}

// Works from the copied pose alone and does not touch m_pObservedUnit, so it needs no living unit.
// The yaw rate is cleared so that no earlier turn of the own craft carries on.
void CMyGearInput::ApplyObservedPose()
{
    m_Gear.m_vForward = Normalized(m_ObservedPose.vForward);
    m_Gear.m_vUp = m_ObservedPose.vUp;
    m_Gear.Flight().m_fYawRate = 0.0f;
    m_Gear.m_vPos = m_ObservedPose.vPos;
    m_Gear.Flight().m_vTargetPos = m_ObservedPose.vTarget;
    m_Gear.m_vSide = m_ObservedPose.vRight;
}

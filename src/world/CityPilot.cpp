// The pilot walking on foot in a city.

#include "world/CityPilot.h"

#include "core/GlobalClaim.h"
#include "faces/EngineServices.h"
#include "faces/Faces.h"
#include "faces/SocialWindows.h"
#include "faces/UiServices.h"
#include "faces/WorldServices.h"
#include "data/GameRules.h"
#include "data/RuleHelpers.h"
#include "engine/Camera.h"
#include "engine/CinemaPath.h"
#include "engine/ConditionEffectSet.h"
#include "engine/MapObject.h"
#include "engine/ModelSet.h"
#include "engine/ObjectModelMap.h"
#include "engine/TerrainMap.h"
#include "net/FieldRequestsCraft.h"
#include "net/MessageTypes.h"
#include "platform/Cursor.h"
#include "platform/Messages.h"
#include "faces/InterfaceManager.h"
#include "ui/UiPosition.h"
#include "ui/TextLabel.h"
#include "world/AttackCountdown.h"
#include "world/Formation.h"
#include "world/MyGear.h"
#include "world/MyGearCinema.h"
#include "world/MyGearEquipment.h"
#include "world/MyGearFlight.h"
#include "world/MyGearInternal.h"
#include "world/MyGearLanding.h"
#include "world/OtherGear.h"
#include "world/Scene.h"
#include "world/SkillManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
// Height above m_vPos where the ground, wall and shadow rays start. A downward ray from there has
// its distance reduced by this value to give the drop below the pilot.
constexpr float kEyeHeight = 7.087f;
constexpr float kFallSpeed = 42.522f;
constexpr float kLiftSpeed = 35.7f;
constexpr float kShadowHalf = 6.0f;
constexpr float kModelScale = 1.5f;
constexpr float kCameraDistance = 30.0f;
// A drop in one frame larger than this becomes a timed fall at kFallSpeed; a smaller one is taken
// at once by the snap to the ground.
constexpr float kStepDownLimit = 5.0f;
// Added to kEyeHeight in the ledge test of Walk: the surface ahead may lie up to 11.087 + 7.087 =
// 18.174 below the pilot before the step is refused.
constexpr float kGroundReach = 11.087f;
// The smallest upward part of a surface normal that counts as floor, about 45 degrees of slope.
// Walk and the click test share it, so a click is accepted on the same slopes that the pilot can
// stand on.
constexpr float kFloorSlope = 0.7f;
// Condition bits in the upper half of the 64-bit mask. The pilot's set takes the whole mask, the
// craft's equipment effects take the upper 32 bits as a separate argument.
constexpr uint64_t kStandingMask = 0x10000ull << 32, kWalkingMask = 0x40000ull << 32;
constexpr int32_t kMarkerEffect = 1100015;
constexpr uint64_t kMarkerKey = 4;
constexpr int kEquipHolders[] = {6, 8, 9};
// The two tile types a moving pilot may enter; Walk stops the pilot at the edge of others.
constexpr uint8_t kWalkTile = 3, kShopTile = 23;
// Event kinds of map objects. The two lift kinds double as values of m_nLiftState, where they name
// the station being ridden to.
constexpr int kLiftBottom = 21, kLiftTop = 22, kLiftExit = 24, kExitObject = 12, kBuildingObject = 9;
constexpr int32_t kStopSound = 91;
constexpr uint16_t kMapWideBuildings = 2003;
constexpr int32_t kLockableBuilding = 9999;
constexpr int kShopDialogOpen = 2;
constexpr float kShopReach = 100.0f;

// The nearest hit of the map objects along the ray: distance 10000 and no normal without one.
PICK_RESULT Ray(const D3DXVECTOR3& origin, const D3DXVECTOR3& direction)
{
    CObjectModelMap* models = mygear::ObjectModels();
    if (!models) return PICK_RESULT{};
    // The up vector must not be parallel to the ray, or the look-at matrix has no valid side axis.
    // A ray straight down therefore uses Z as its up vector.
    const D3DXVECTOR3 up = std::fabs(direction.y) > 0.999f ? D3DXVECTOR3(0.0f, 0.0f, 1.0f) : D3DXVECTOR3(0.0f, 1.0f, 0.0f);
    return models->IntersectRay(mygear::LookAtLH(origin, origin + direction, up), origin);
}
PICK_RESULT Down(const D3DXVECTOR3& origin)
{
    return Ray(origin, D3DXVECTOR3(0.0f, -1.0f, 0.0f));
}

// The nearest event object of the kind within the limit.
CMapObject* NearestEventObject(int kind, const D3DXVECTOR3& from, float limit)
{
    if (!g_pTerrainMap || !g_pTerrainMap->m_pEventObjects) return nullptr;
    CMapObject* best = nullptr;
    // Starting at the limit makes it exclusive: an object exactly at that distance is not
    // returned.
    float bestDistance = limit;
    for (CSceneNode* node = g_pTerrainMap->m_pEventObjects->m_pChild; node; node = node->m_pNext)
    {
        auto* object = static_cast<CMapObject*>(node);
        // A negative kind accepts objects of all kinds.
        if (kind >= 0 && object->m_byEventKind != kind) continue;
        const float distance = Length(object->m_vPos - from);
        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = object;
        }
    }
    return best;
}

// The event object nearest to the pilot of those within 40 across: the lift or exit it stands at.
CMapObject* ObjectUnder(const D3DXVECTOR3& position)
{
    if (!g_pTerrainMap || !g_pTerrainMap->m_pEventObjects) return nullptr;
    CMapObject* best = nullptr;
    float bestDistance = 0.0f;
    for (CSceneNode* node = g_pTerrainMap->m_pEventObjects->m_pChild; node; node = node->m_pNext)
    {
        auto* object = static_cast<CMapObject*>(node);
        const D3DXVECTOR3 d = object->m_vPos - position;
        const float distance = Length(d);
        // The 40 limit ignores height, while the choice between candidates uses the full distance.
        // With two lift stations above one another both pass the limit, and the pilot's height
        // decides which one is returned.
        if (std::hypot(d.x, d.z) < 40.0f && (!best || distance < bestDistance))
        {
            best = object;
            bestDistance = distance;
        }
    }
    return best;
}

// Device objects have to go before the set itself, invalidated first and deleted second. Null is
// accepted, so callers need no test of their own.
void DestroySet(CConditionEffectSet* set)
{
    if (!set) return;
    set->InvalidateDeviceObjects();
    set->DeleteDeviceObjects();
    delete set;
}

// Outside the tiles the result is 0, which is not a walkable type, so a walking pilot also stops
// at the edge of the map.
uint8_t TileTypeAt(const D3DXVECTOR3& p)
{
    const TERRAIN_TILE* tile = mygear::TileUnder(p.x, p.z);
    return tile ? tile->TileType14 : 0;
}
} // namespace

CCityPilot::CCityPilot()
{
    // ResetForNewMap hands both matrices to the effect sets through LoadEffects before a walk
    // frame or a click has computed them, so they have to hold a valid transform from the start.
    D3DXMatrixIdentity(&m_matWorld);
    D3DXMatrixIdentity(&m_matMarker);
    ClaimGlobal(g_pCityPilot, this, "g_pCityPilot");
}

CCityPilot::~CCityPilot()
{
    ReleaseShadow();
    DestroySet(m_pEffectSet);
    m_pEffectSet = nullptr;
    delete m_pShopSign;
    ReleaseGlobal(g_pCityPilot, this);
}

void CCityPilot::ReleaseShadow()
{
    // Clearing the pointer after the release makes repeated calls do nothing. The device steps
    // depend on this, since each of the four calls it without knowing which ran before.
    if (m_pShadowVB) m_pShadowVB->Release();
    m_pShadowVB = nullptr;
}

void CCityPilot::DestroyEffectSets()
{
    DestroySet(m_pEffectSet);
    m_pEffectSet = nullptr;
    // release() empties the smart pointer and passes the set to DestroySet, which runs the device
    // steps that a plain delete by the pointer would leave out.
    DestroySet(m_pMarkerSet.release());
    // LoadEffects reloads the body set when the number differs from this one, so the zero forces a
    // reload once the set is gone.
    m_nPilotModel = 0;
}

HRESULT CCityPilot::InitDeviceObjects()
{
    ReleaseShadow();
    DestroyEffectSets();
    if (m_pShopSign) m_pShopSign->InitDeviceObjects();
    return S_OK;
}

HRESULT CCityPilot::RestoreDeviceObjects()
{
    // CreateShadowQuad writes a new buffer into the pointer; an old one still held there would
    // lose its last reference and leak.
    ReleaseShadow();
    if (m_pShopSign) m_pShopSign->RestoreDeviceObjects();
    // Without a device (tools, tests of other parts) there is nothing to draw the shadow with.
    return GetAppDevice() ? CreateShadowQuad(m_pShadowVB) : S_OK;
}

HRESULT CCityPilot::InvalidateDeviceObjects()
{
    ReleaseShadow();
    if (m_pShopSign) m_pShopSign->InvalidateDeviceObjects();
    return S_OK;
}

HRESULT CCityPilot::DeleteDeviceObjects()
{
    ReleaseShadow();
    DestroyEffectSets();
    if (m_pShopSign)
    {
        m_pShopSign->DeleteDeviceObjects();
        delete m_pShopSign;
        m_pShopSign = nullptr;
    }
    return S_OK;
}

void CCityPilot::RemoveShopSign()
{
    if (!m_pShopSign) return;
    m_pShopSign->InvalidateDeviceObjects();
    m_pShopSign->DeleteDeviceObjects();
    delete m_pShopSign;
    m_pShopSign = nullptr;
}

void CCityPilot::Render()
{
    // UpdateCameraInput clears the flag while an obstacle holds the camera close to the pilot.
    if (!m_bRender) return;
    IDirect3DDevice9* device = GetAppDevice();
    if (!device) return;
    device->SetRenderState(D3DRS_SPECULARENABLE, 0);
    // Back faces are drawn too. At the end culling is put back to counter-clockwise, while the
    // other states set here stay as they are for whatever draws next.
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_ZENABLE, 1);
    device->SetRenderState(D3DRS_LIGHTING, 1);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
    device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
    // With the GREATER test, pixels whose alpha is 136 (0x88) or lower are dropped; the rest are
    // blended by their alpha.
    device->SetRenderState(D3DRS_ALPHAREF, 0x88);
    CPilotModelSet* pilots = GetAppPilotModelSet();
    if (pilots && g_pMyGear) pilots->Render(GetDrawRecord(), g_pMyGear->m_nModelNumber);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
}

void CCityPilot::PlaceCamera()
{
    if (g_pCamera) g_pCamera->m_fBack = kCameraDistance;
    AppSetupProjection();
}

UNIT_DRAW CCityPilot::GetDrawRecord() const
{
    UNIT_DRAW draw;
    draw.nPilotModel = m_nPilotModel;
    draw.fAnimTime = m_fAnimTime;
    draw.mWorld = m_matWorld;
    // The record borrows the buffer without adding a reference, so it must not be used after
    // ReleaseShadow.
    draw.pShadowVB = m_pShadowVB;
    return draw;
}

void CCityPilot::Stand()
{
    // Switches the effects of the pilot and the equipment and nothing else. The walk state is a
    // separate field that callers set themselves, so both have to change together.
    if (m_pEffectSet) m_pEffectSet->SetCondition(kStandingMask);
    if (CMyGear* own = g_pMyGear)
        for (int holder : kEquipHolders)
            own->SetEffectCondition(holder, own->m_pEquipEffect[holder], 0, static_cast<uint32_t>(kStandingMask >> 32));
}

void CCityPilot::StartWalking()
{
    // The walking counterpart of Stand; Walk sets the matching state just before calling it.
    if (m_pEffectSet) m_pEffectSet->SetCondition(kWalkingMask);
    if (CMyGear* own = g_pMyGear)
        for (int holder : kEquipHolders)
            own->SetEffectCondition(holder, own->m_pEquipEffect[holder], 0, static_cast<uint32_t>(kWalkingMask >> 32));
}

// Walk passes the position from the start of the frame, so a refused step is undone whole,
// including its change of height, and the click target is dropped so that the next frame does not
// try again.
void CCityPilot::StopAt(const D3DXVECTOR3& position)
{
    m_nWalkState = CITY_PILOT_STANDING;
    m_vPos = position;
    m_bTargetActive = 0;
    Stand();
}

void CCityPilot::FrameMove(float elapsed)
{
    // On foot the own craft's gauges, reloads, timers and skills are advanced from here, so they
    // go on while the pilot walks.
    if (CMyGear* own = g_pMyGear)
    {
        if (own->m_pFormation && own->m_pFormation->GetFlightShape() != 0) own->m_pFormation->TickWindowTimer(elapsed);
        if (own->m_pAttackCountdown) own->m_pAttackCountdown->Tick(elapsed);
        own->Equipment().RefillGauges(elapsed);
        own->Equipment().UpdateWeaponReloads(elapsed);
        own->m_TimerList.Tick(elapsed);
        own->Flight().UpdateBooster(elapsed);
        if (own->m_pSkillManager) own->m_pSkillManager->Tick();
    }
    m_bInGameMain = 0;
    // In this game state the pilot is held standing and loses the target each frame. A freshly
    // placed pilot is left out, because Walk still has to see that state to place the camera. The
    // flag also keeps LeaveOnFoot from acting.
    if (GetAppGameState() == 8 && m_nWalkState != CITY_PILOT_PLACED)
    {
        m_bTargetActive = 0;
        m_bInGameMain = 1;
        m_nWalkState = CITY_PILOT_STANDING;
        Stand();
    }
    // The lift comes before Walk because it sets the state, the velocity and the placement flag
    // that Walk reads in the same frame. The shadow and the effect matrix come after Walk because
    // they need the final position.
    UpdateLift(elapsed);
    // The camera path of a cinema in city mode.
    CMyGear* own = g_pMyGear;
    if (own && own->m_nUnitState == UNIT_STATE_CINEMA && own->Cinema().m_bLandingCinema &&
        own->Cinema().m_pLandingCinema)
    {
        const bool ended = own->Cinema().m_pLandingCinema->Tick(elapsed) != 0;
        const CINEMA_POINT eye = own->Cinema().m_pLandingCinema->GetCurrentPoint();
        // The path supplies the eye and its up vector; the view direction is replaced so that the
        // camera keeps looking at the pilot.
        if (g_pCamera) g_pCamera->SetEyeAndLookAt({eye.vPosition, Normalized(m_vPos - eye.vPosition), eye.vUp});
        if (ended && own->Cinema().m_nCinemaEndAction == CINEMA_END_GAME) own->EndGame();
    }
    Walk(elapsed);
    UpdateShadow();
    if (m_pEffectSet)
    {
        m_pEffectSet->Tick(elapsed);
        m_pEffectSet->SetWorldMatrix(m_matWorld);
        // The running time of the primary groups becomes the animation time that GetDrawRecord
        // hands to the pilot models.
        m_fAnimTime = m_pEffectSet->GetPrimaryTime();
    }
    if (m_pMarkerSet) m_pMarkerSet->Tick(elapsed);
    if (ITargetHud* hud = mygear::TargetHud())
        hud->SetSuppressed(TARGET_AIM_NONE);
    // During a cinema the mouse is left out, since its turn and follow would act on the camera
    // that the path is steering.
    if (!own || !own->Cinema().m_bCinema) UpdateCameraInput();
    if (own)
    {
        // Projects a point 1 unit above the pilot's head and stores it as the craft's screen
        // position.
        AppWorldToScreen(m_vPos.x, m_vPos.y + GetPilotModelHeight(m_nPilotModel) + 1.0f, m_vPos.z, own->m_nScreenX,
                         own->m_nScreenY, own->m_nScreenZ);
        if (own->m_pChildNode) own->m_pChildNode->Tick();
        // A speech balloon over the pilot hangs under the craft's label holder, which only the
        // craft's own frame ticks: on foot it would never age out and would stay into the sortie.
        if (own->m_pLabelNode) own->m_pLabelNode->Tick();
    }
    if (m_pShopSign) m_pShopSign->Tick();
}

void CCityPilot::Walk(float elapsed)
{
    // The frame first moves the pilot and then tests the result. The starting position is kept
    // because each failed test goes back to it.
    const D3DXVECTOR3 start = m_vPos;
    const D3DXVECTOR3 eye = start + D3DXVECTOR3(0.0f, kEyeHeight, 0.0f);
    m_vForward = Normalized(m_vForward);
    m_vUp = Normalized(m_vUp);
    m_vSide = Cross(m_vUp, m_vForward);
    if (m_nWalkState == CITY_PILOT_STANDING) m_fWalkSpeed = 0.0f;
    D3DXVECTOR3 aim = start; // where a step down leans toward

    if (m_bTargetActive)
    {
        const D3DXVECTOR3 d = Normalized(m_vTargetDir);
        const float c = Dot(d, m_vForward);
        // The cosine alone cannot tell left from right; the sign of the cross product's Y does.
        // Facing (0,0,1) with the target towards (1,0,0) gives c = 0 and Y = 1, so the turn is +90
        // degrees and the pilot faces (1,0,0).
        const float sign = Cross(m_vForward, d).y;
        auto turn = [&]
        {
            D3DXMATRIX rotation;
            // Rounding can push the dot product of two unit vectors slightly above 1, where acos
            // returns NaN and would ruin the facing direction.
            const float angle = std::acos(std::min(c, 1.0f));
            D3DXMatrixRotationY(&rotation, sign >= 0.0f ? angle : -angle);
            D3DXVec3TransformNormal(&m_vForward, &m_vForward, &rotation);
        };
        // The first frame after a click turns the pilot and starts the animation; the movement
        // begins one frame later. The large distance stored here keeps the overshoot test from
        // firing on that next frame.
        if (m_nWalkState != CITY_PILOT_WALKING)
        {
            if (c < 1.0f) turn();
            m_fTargetDistance = 10000.0f;
            m_nWalkState = CITY_PILOT_WALKING;
            StartWalking();
        }
        else
        {
            const float distance = Length(m_vTarget - m_vPos);
            if (distance <= 10.0f && c < 1.0f && distance > 0.5f) turn();
            // The target counts as reached within 0.5 units, or as soon as the distance grows,
            // which means that the pilot stepped past it. With steps of 2 units the distances 1.2,
            // 0.8, 2.8 end the walk at the third. The position is kept, unlike in StopAt.
            if (distance < 0.5f || distance > m_fTargetDistance)
            {
                Stand();
                m_nWalkState = CITY_PILOT_STANDING;
                m_bTargetActive = 0;
            }
            else
            {
                m_fWalkSpeed = GetPilotMoveSpeed();
                // Used here as the point one second ahead at the current speed. The move covers
                // the elapsed part of the way to it: at speed 20 and 0.05 seconds that is 1 unit.
                // The field gets the real position again at the end of Walk.
                m_vPrevPos = start + m_vForward * m_fWalkSpeed;
                aim = m_vPrevPos;
                m_vPos += (m_vPrevPos - m_vPos) * elapsed;
                m_fTargetDistance = distance;
            }
        }
    }
    // A riding pilot follows the lift velocity alone; the snap to the ground would pull them back
    // to the floor.
    if (m_nWalkState == CITY_PILOT_RIDING)
        m_vPos += m_vLiftVelocity * elapsed;
    else if (!m_bPlacementFrame)
    {
        // The ray starts 1 below eye height but the full eye height is subtracted, so the pilot
        // settles 1 above the surface. From y 50 over ground at 48 the distance is 8.087, the drop
        // is 1 and y becomes 49. A step up to 6.087 above m_vPos is climbed the same way, since
        // the ray starts above it.
        const PICK_RESULT ground = Down(D3DXVECTOR3(start.x, start.y + kEyeHeight - 1.0f, start.z));
        // Steep surfaces and misses, which have no normal, fail the slope test. The second test
        // skips a snap that would bring the height to 0 or below.
        if (ground.vNormal.y > kFloorSlope && ground.fDistance - kEyeHeight < m_vPos.y)
            m_vPos.y -= ground.fDistance - kEyeHeight;
    }

    // The first frame on a map and a lift ride skip the wall and ground checks, not the tile test.
    const bool checks = m_nWalkState != CITY_PILOT_PLACED && m_nWalkState != CITY_PILOT_RIDING;
    // The need for the checks was settled before this change of state, so the placing frame skips
    // them although the pilot counts as standing from here on.
    if (m_nWalkState == CITY_PILOT_PLACED)
    {
        m_nWalkState = CITY_PILOT_STANDING;
        m_bTargetActive = 0;
        m_bPlacementFrame = 0;
        PlaceCamera();
    }

    if (checks)
    {
        const bool standing = m_nWalkState == CITY_PILOT_STANDING;
        if (g_pScene && mygear::ObjectModels() && g_pScene->IsMapReady())
        {
            const PICK_RESULT wall = Ray(eye, m_vForward);
            // A wall is a steep surface that faces the pilot within this frame's step plus 7
            // units: at speed 20 and 0.05 seconds, closer than 8. Ramps that count as floor do not
            // block the way.
            if (Dot(wall.vNormal, m_vForward) <= 0.0f && wall.fDistance < m_fWalkSpeed * elapsed + 7.0f &&
                wall.vNormal.y <= kFloorSlope && wall.fDistance < 10000.0f && !standing)
                StopAt(start);
        }
        // Unlike the snap, which looked under the starting point, this ray goes down from the new
        // position. It finds a ledge before the pilot has walked over it.
        const PICK_RESULT below = Down(m_vPos);
        if (below.fDistance - kEyeHeight > kGroundReach && m_nWalkState != CITY_PILOT_STANDING)
            StopAt(start);
        else if (m_vPos.y < start.y - kStepDownLimit)
        {
            // The snap has already put the pilot at the bottom, so the height is worked out again
            // from the starting height at 42.522 units per second: 0.1 seconds lower it by about
            // 4.25. This repeats until 5 units or less remain. Sideways the pilot drifts slightly
            // towards the walking direction; without a walk the lean points straight down.
            const D3DXVECTOR3 lean = Normalized(aim - eye);
            m_vPos.x = eye.x + elapsed * lean.x;
            m_vPos.z = eye.z + elapsed * lean.z;
            m_vPos.y = start.y - elapsed * kFallSpeed;
        }
    }
    const uint8_t type = TileTypeAt(m_vPos);
    // A standing pilot is not moved by this test, so one placed on another tile type stays there.
    if (type != kWalkTile && type != kShopTile && m_nWalkState != CITY_PILOT_STANDING) StopAt(start);
    m_bOnTile23 = type == kShopTile ? 1 : 0;

    // Has to follow the last test that can move the pilot back, or the drawn body would be at the
    // refused position.
    BuildMatrix();
    m_vPrevPos = m_vPos;
    if (CMyGear* own = g_pMyGear)
    {
        // The craft follows the pilot, so code that reads the craft's position also works on foot.
        // RebuildFrame comes after the three vectors because they are its input.
        own->m_vPos = m_vPos;
        own->m_vForward = m_vForward;
        own->m_vUp = m_vUp;
        own->Flight().RebuildFrame(elapsed);
    }
}

void CCityPilot::BuildMatrix()
{
    m_vUp = Normalized(m_vUp);
    m_vForward = Normalized(m_vForward);
    m_vSide = Cross(m_vUp, m_vForward);
    // Up is kept and forward is rebuilt at right angles to it, so small errors from repeated turns
    // do not skew the matrix.
    m_vForward = Cross(m_vSide, m_vUp);
    D3DXMATRIX scale, view;
    D3DXMatrixScaling(&scale, kModelScale, kModelScale, kModelScale);
    const D3DXVECTOR3 at = m_vPos + m_vForward;
    D3DXMatrixLookAtRH(&view, &m_vPos, &at, &m_vUp);
    // The inverse of a view matrix is the world matrix of something standing at the eye. A
    // right-handed view looks along -Z, so a model facing -Z ends up facing forward. The scale is
    // multiplied first and so acts around the model's own origin.
    D3DXMatrixInverse(&view, nullptr, &view);
    m_matWorld = scale * view;
}

void CCityPilot::UpdateLift(float elapsed)
{
    CMapObject* object = ObjectUnder(m_vPos);
    // Away from event objects nothing below runs, so the countdown passes only while the pilot is
    // near one.
    if (!object) return;
    if (m_nWalkState == CITY_PILOT_PLACED)
    {
        // Tells Walk to leave out the snap to the ground on the placing frame, so a pilot placed
        // near an event object keeps the given height.
        m_bPlacementFrame = 1;
        return;
    }
    m_fLiftCountdown -= elapsed;
    if (m_fLiftCountdown > 0.0f) return;
    m_fLiftCountdown = 0.0f;
    const int type = object->m_byEventKind;
    const float r = Length(object->m_vPos - m_vPos);
    // Both rides drop the click target: a ride down that kept it would turn into a walk at once and
    // leave the lift state at 21, so the lift would never carry the pilot down again.
    auto ride = [&](int stationType, int liftState)
    {
        // The lift needs a partner station of the other kind within 500 units; without one nothing
        // changes and the pilot stays on foot.
        CMapObject* station = NearestEventObject(stationType, m_vPos, 500.0f);
        if (!station) return;
        m_vLiftVelocity = D3DXVECTOR3(0.0f, station->m_vPos.y > m_vPos.y ? kLiftSpeed : -kLiftSpeed, 0.0f);
        m_nLiftState = liftState;
        m_nWalkState = CITY_PILOT_RIDING;
        m_bTargetActive = 0;
        Stand();
    };
    auto arrive = [&]
    {
        m_vLiftVelocity = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
        m_bTargetActive = 0;
        // Arrival puts the lift state back to 0, and at a top station that state starts a ride
        // down. The 10 seconds delay it.
        m_fLiftCountdown = 10.0f;
        mygear::SendRequest(
            FieldRequests::EventRequestObjectEvent(static_cast<uint32_t>(object->m_nObjectNumber), object->m_vPos));
        m_nLiftState = 0;
    };
    // State 0 means idle. At the bottom, coming within 10 starts the ride up as state 22, which
    // ends within 15 of the top station. An idle lift at the top starts the ride down as state 21,
    // which ends in state -1.
    if (type == kLiftBottom && m_nLiftState == 0)
    {
        if (r <= 10.0f) ride(kLiftTop, kLiftTop);
    }
    else if (type == kLiftBottom && m_nLiftState == kLiftBottom)
    {
        if (!(object->m_vPos.y > m_vPos.y))
        {
            m_nWalkState = CITY_PILOT_STANDING;
            m_nLiftState = -1;
        }
    }
    else if (type == kLiftBottom && m_nLiftState == -1)
    {
        // State -1 keeps a pilot who has just come down from being lifted again at once. The lift
        // is ready again when they are more than 30 away from the station.
        if (r > 30.0f) m_nLiftState = 0;
    }
    else if (type == kLiftTop && m_nLiftState == kLiftTop)
    {
        if (r <= 15.0f) arrive();
    }
    else if (type == kLiftTop && m_nLiftState == 0)
        ride(kLiftBottom, kLiftBottom);
    else if (type == kLiftExit)
        arrive();
}

void CCityPilot::UpdateShadow()
{
    const D3DXVECTOR3 a = (m_vForward - m_vSide) * kShadowHalf, b = (m_vForward + m_vSide) * kShadowHalf;
    // The corners of a 12 by 12 square turned with the pilot: back and front on one side, then
    // back and front on the other.
    D3DXVECTOR3 corners[4] = {m_vPos - b, m_vPos + a, m_vPos - a, m_vPos + b};
    for (D3DXVECTOR3& corner : corners)
    {
        // Each corner gets its own ground height, so the shadow bends over steps and slopes.
        // Starting at eye height also finds ground slightly above the pilot. A corner with no
        // ground below keeps the pilot's height.
        const D3DXVECTOR3 from = corner + D3DXVECTOR3(0.0f, kEyeHeight, 0.0f);
        const PICK_RESULT ground = Down(from);
        // Devices without both depth-bias kinds would let the ground show through the quad.
        if (ground.fDistance < 10000.0f) corner.y = from.y - ground.fDistance + (GetAppDepthBiasWord() == -1 ? 0.1f : 0.0f);
    }
    WriteShadowQuad(m_pShadowVB, corners);
}

void CCityPilot::UpdateCameraInput()
{
    m_bRender = 1;
    const POINT cursor = UiCursorPoint();
    float yaw = 0.0f, pitch = 0.0f;
    if (m_bRightDrag)
    {
        if (m_bMouseMoved)
        {
            // Movement since the last handled position; upward movement gives a positive pitch.
            yaw = static_cast<float>(cursor.x - m_ptLastCursor.x);
            pitch = static_cast<float>(m_ptLastCursor.y - cursor.y);
            m_ptLastCursor = cursor;
        }
        const int width = static_cast<int>(GetAppBackBufferWidth()), height = static_cast<int>(GetAppBackBufferHeight());
        // At the edge of the screen the cursor cannot move further, so a fixed 10 replaces the
        // difference and the view keeps turning. With a width of 1024 this starts at x = 1023.
        if (cursor.x <= 0) yaw = -10.0f;
        else if (cursor.x >= width - 1) yaw = 10.0f;
        if (cursor.y <= 0) pitch = 10.0f;
        else if (cursor.y >= height - 1) pitch = -10.0f;
    }
    if (g_pCamera)
    {
        // Written every frame, 0 when the button is up: the camera turns by them each frame until
        // they change, so a swing-back left in them would keep the view turning round a pilot at rest.
        g_pCamera->m_fPendingYaw = yaw;
        g_pCamera->m_fPendingPitch = pitch;
        if (m_bTargetActive || m_bWheel || m_nLiftState != 0)
            g_pCamera->FollowPilot(m_bRightDrag, m_bWheel, m_nLiftState != 0 ? 1 : 0);
        // An obstacle distance of 0 means that there is none. Below 10 the pilot is not drawn,
        // until a later frame sets the flag again.
        if (g_pCamera->m_fObstacleDistance != 0.0f && g_pCamera->m_fObstacleDistance < 10.0f) m_bRender = 0;
    }
    // Both flags stand for messages since the last frame. Without clearing them one wheel step
    // would make the camera follow on each later frame.
    m_bMouseMoved = 0;
    m_bWheel = 0;
}

int CCityPilot::OnWindowMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (m_nWalkState == CITY_PILOT_RIDING || IsAppTextInputActive()) return 1;
    CMyGear* own = g_pMyGear;
    IHudWindows* main = mygear::GameMain();
    const float radius = own && own->Pilot().MapIndex() == kMapWideBuildings ? 100.0f : 50.0f;
    switch (msg)
    {
    case WM_KEYDOWN:
        // Comparing the whole lParam matches the first press alone: Windows sets further bits when
        // a held key repeats.
        if (ISocialWindows* social = faces::Social();
            lParam == 0x2C0001 && social &&
            ((own && own->m_pFormation && own->m_pFormation->m_bVoiceCall == 1) ||
             social->IsVoiceChatActive()))
            social->OnChatHotKey();
        break;
    case WM_MOUSEMOVE:
        // Moving the mouse runs the same pick as a click, but with act 0, which marks the building
        // under the cursor without entering it.
        PickInteraction(UiPointOf(lParam), radius, 0);
        m_bMouseMoved = 1;
        break;
    case WM_LBUTTONDOWN: {
        const POINT point = UiCursorPoint();
        if ((main && main->IsBlockingWindow()) || !CanAppSendRequest()) break;
        const int height = static_cast<int>(GetAppBackBufferHeight()), width = static_cast<int>(GetAppBackBufferWidth());
        const IInterfaceManager* ui = faces::InterfaceManager();
        if (ui && ui->IsFullInterface() == 1 && point.y >= height - 39) break;
        // Clicks on this strip at the bottom centre do not start a walk. On a 1024 by 768 screen
        // it covers x from 395 to 629 and y from 717 down.
        if (point.y >= height - 51 && std::abs(point.x - width / 2) <= 117) break;
        // Leaving the walking state makes Walk treat the click as a new start: it turns to the new
        // direction and resets the distance used for the overshoot test.
        m_nWalkState = CITY_PILOT_STANDING;
        CObjectModelMap* models = mygear::ObjectModels();
        if (!models) break;
        const PICK_RESULT hit = models->PickScreenPoint(static_cast<float>(point.x), static_cast<float>(point.y));
        // Interaction goes first, so a click that enters a building does not also send the pilot
        // walking. Otherwise the hit has to exist and be flat enough to stand on.
        if (PickInteraction(point, radius, 1) || !(hit.fDistance < 10000.0f) || !(hit.vNormal.y > kFloorSlope)) break;
        m_vTarget = hit.vPoint;
        m_bTargetActive = 1;
        // The marker lies on the clicked surface, 0.3 above it and facing along its normal. X can
        // serve as the up vector because an accepted normal points mostly upwards and so is never
        // parallel to it.
        const D3DXVECTOR3 eye = hit.vPoint + D3DXVECTOR3(0.0f, 0.3f, 0.0f), at = eye + hit.vNormal,
                          up(1.0f, 0.0f, 0.0f);
        D3DXMatrixLookAtRH(&m_matMarker, &eye, &at, &up);
        D3DXMatrixInverse(&m_matMarker, nullptr, &m_matMarker);
        if (m_pMarkerSet) m_pMarkerSet->SetGroupMatrix(kMarkerKey, m_matMarker);
        // The height difference is left out, so the pilot turns around the vertical axis and does
        // not tilt on slopes.
        m_vTargetDir = D3DXVECTOR3(hit.vPoint.x - m_vPos.x, 0.0f, hit.vPoint.z - m_vPos.z);
        break;
    }
    case WM_RBUTTONDOWN:
        // An open item panel locks the view; dragging in it must not swing the camera.
        if (g_pMyGear && g_pMyGear->m_bViewLock) break;
        if (g_pCamera) g_pCamera->m_bMouseLook = TRUE;
        // The drag is measured from the press, so the first movement does not include what the
        // cursor did before.
        m_ptLastCursor = UiPointOf(lParam);
        m_bRightDrag = 1;
        break;
    case WM_RBUTTONUP:
        if (g_pCamera) g_pCamera->m_bMouseLook = FALSE;
        m_bRightDrag = 0;
        break;
    case WM_MOUSEWHEEL: {
        m_bWheel = 1;
        if (!g_pCamera) break;
        float& distance = g_pCamera->m_fBack;
        const float obstacle = g_pCamera->m_fObstacleDistance;
        const bool blocked = obstacle != 0.0f && obstacle < distance;
        if (static_cast<int16_t>(HIWORD(wParam)) <= 0)
        {
            // Behind an obstacle the camera is already closer than m_fBack. Starting from the
            // obstacle makes the step visible at once: with 60 set and an obstacle at 30, the
            // result is 24 instead of 54. Zooming out is ignored while blocked.
            if (blocked) distance = obstacle;
            distance = std::max(distance - 6.0f, 10.0f);
        }
        else if (!blocked)
            distance = std::min(distance + 6.0f, 100.0f);
        break;
    }
    default:
        break;
    }
    return 1;
}

int CCityPilot::PickInteraction(POINT point, float radius, int act)
{
    if (const IHudWindows* main = mygear::GameMain(); main && main->GetShopDialogState() == kShopDialogOpen) return 0;
    // Reported as handled, so that a click in this state does not start a walk.
    if (GetAppGameState() == 8) return 1;
    // Cleared on each pick, so the highlight ends when the cursor leaves the building.
    m_pCurrentMapObject = nullptr;
    CObjectModelMap* models = mygear::ObjectModels();
    if (!models) return 0;
    const PICK_OBJECT_RESULT pick = models->PickScreenObject(static_cast<float>(point.x), static_cast<float>(point.y));
    const D3DXVECTOR3 clicked = pick.Pick.vPoint;
    const float clickedDistance = Length(clicked - m_vPos);
    int32_t building = 0;
    bool found = false;
    if (pick.Object && pick.Object->m_byEventKind == kBuildingObject && clickedDistance < 100.0f)
    {
        m_pCurrentMapObject = pick.Object;
        found = true;
        // Marking works up to 100 units away, entering needs a click within the map's radius. A
        // record number of 0 means that there is nothing to enter.
        if (act && clickedDistance < radius) building = pick.Object->m_nRecord70;
    }
    // A building drawn near the point: hovered while the pilot is near it, entered when the clicked
    // point is near the pilot (a click that hit nothing has no clicked point).
    if (!found)
        if (CMapObject* near = models->FindBuildingAtScreen(point.x, point.y))
        {
            if (Length(near->m_vPos - m_vPos) < 100.0f) m_pCurrentMapObject = near;
            if (act && pick.Object && clickedDistance < radius) building = near->m_nRecord70;
        }
    if (building != 0)
    {
        APP_CRAFT_FLAGS* flags = GetAppCraftFlags();
        // A refused entry still returns 1: the click was meant for the building and must not
        // become a walk.
        if (building == kLockableBuilding && flags && flags->nBuildingLock == 1) return 1;
        if (!IsAppWorldInputAllowed()) return 1;
        mygear::SendRequest(FieldRequests::EventCharacterModeEnterBuilding(building));
        if (flags) flags->nBuildingWindow = 0;
        return 1;
    }
    const CMyGear* own = g_pMyGear;
    if (own && IsInfluenceMatch(own->Pilot().InfluenceType(), 1, 0)) return 0;
    m_pVisitedGear = nullptr;
    COtherGear* gear = g_pScene ? g_pScene->FindNearestOtherGear(point) : nullptr;
    IInterfaceManager* ui = faces::InterfaceManager();
    if (!gear || Length(gear->m_vPos - m_vPos) > kShopReach || !ui) return 0;
    // The result decides whether the click also starts a walk. act is passed on, so hovering over
    // a craft within reach gets here as well.
    return ui->RequestBazaarItemList(*gear, act);
}

void CCityPilot::ResetForNewMap()
{
    m_vUp = D3DXVECTOR3(0.0f, 1.0f, 0.0f);
    const CTerrainMap* terrain = g_pTerrainMap;
    const float cx = static_cast<float>(std::rand() % 100 + (terrain ? terrain->GetWidth() : 0) * 20);
    const float cz = static_cast<float>(std::rand() % 100 + (terrain ? terrain->GetDepth() : 0) * 20);
    // The target point takes the pilot's own height, so the facing is level and at right angles to
    // up. For a terrain width of 50 its X lies between 1000 and 1099.
    m_vForward = Normalized(D3DXVECTOR3(cx, m_vPos.y, cz) - m_vPos);
    CMyGear* own = g_pMyGear;
    if (own && own->Pilot().MapIndex() == kMapWideBuildings) m_vForward = -m_vForward;
    m_vSide = Cross(m_vUp, m_vForward);
    // Makes the next Walk skip its wall and ground checks and place the camera.
    m_nWalkState = CITY_PILOT_PLACED;
    if (own) own->SetUnitState(UNIT_STATE_LANDED);
    m_bTargetActive = 0;
    m_bRender = 1;
    m_bOnTile23 = 0;
    // The effects are loaded before Stand, because loading resets the conditions of a new set and
    // would undo the standing one.
    LoadEffects();
    if (own) own->Equipment().RefreshEquipmentEffects();
    mygear::StopSound(kStopSound);
    Stand();
    m_vPrevPos = m_vPos;
    if (g_pCamera && g_pCamera->m_nViewMode == 1)
    {
        g_pCamera->SetViewMode(0);
        if (own) own->Landing().m_bViewRestore = 1;
    }
    if (own)
    {
        own->m_vPos = m_vPos;
        own->m_vForward = m_vForward;
        own->Flight().ResetThrustState();
    }
    if (IHudWindows* main = mygear::GameMain()) main->CloseAllWindows();
    mygear::CraftFlags().vMapEntry = m_vPos;
    m_fWalkSpeed = GetPilotMoveSpeed();
    // A ride cut short by the change of map must not go on at a lift of the new one.
    m_nLiftState = 0;
    m_nVisitedShopType = 0;
    m_nVisitedClientIndex = 0;
    m_fLiftCountdown = 0.0f;
}

void CCityPilot::LoadEffects()
{
    const CMyGear* own = g_pMyGear;
    const int32_t model = GetUnitObjectNumber(0, 0, own ? own->Pilot().Record().PilotFace : 0, true);
    // An unchanged model keeps its set, so entering another map with the same pilot does not load
    // it again.
    if (model != m_nPilotModel)
    {
        DestroySet(m_pEffectSet);
        m_pEffectSet = nullptr;
        char name[16];
        std::snprintf(name, sizeof(name), "%08d", model);
        LoadEffectSet(name);
        m_nPilotModel = model;
        if (m_pEffectSet)
        {
            m_pEffectSet->SetWorldMatrix(m_matWorld);
            // The standing and walking groups are primary: their running time animates the pilot.
            m_pEffectSet->m_nPrimaryMask = MakeCondition(0, 0x70000);
            m_pEffectSet->ResetCondition(m_nResetMask);
        }
    }
    DestroySet(m_pMarkerSet.release());
    auto marker = std::make_unique<CConditionEffectSet>();
    char name[16];
    // The number is padded to eight digits: 1100015 becomes "01100015".
    std::snprintf(name, sizeof(name), "%08d", kMarkerEffect);
    // On failure the local pointer frees the set and m_pMarkerSet stays empty; the code that uses
    // the marker tests for that.
    if (!marker->Load(name)) return;
    marker->InitDeviceObjects();
    marker->RestoreDeviceObjects();
    marker->SetGroupMatrix(kMarkerKey, m_matMarker);
    marker->ResetCondition(kMarkerKey);
    m_pMarkerSet = std::move(marker);
}

void CCityPilot::LeaveOnFoot()
{
    if (m_bInGameMain) return;
    CMapObject* exit = NearestEventObject(kExitObject, m_vPos, 10240.0f);
    if (!exit || !g_pScene) return;
    // The exit names its counterpart by number. The lookups come before the first change, so a
    // missing exit or link leaves the pilot in the city as before.
    CMapObject* linked = g_pScene->FindEventObject(exit->m_nRecord68);
    if (!linked) return;
    m_vPos = linked->m_vPos;
    SetAppCityMode(false);
    if (IHudWindows* main = mygear::GameMain()) main->RadarPassThrough();
    if (CMyGear* own = g_pMyGear)
    {
        own->m_vPos = m_vPos;
        own->ResetForNewMap();
        // The height is written again after the reset, so the craft starts at the height of the
        // linked object whatever the reset did to it.
        own->m_vPos.y = m_vPos.y;
        own->Cinema().m_bEventFlight = 1;
    }
}

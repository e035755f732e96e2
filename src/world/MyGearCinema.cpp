// Cinema flights of the own craft: scripted paths for the craft and the camera.

#include "world/MyGear.h"
#include "world/MyGearCinema.h"
#include "world/MyGearFlight.h"
#include "world/MyGearInput.h"

#include "faces/EngineServices.h"
#include "faces/Faces.h"
#include "faces/MissionWindows.h"
#include "faces/ShopWindows.h"
#include "engine/Camera.h"
#include "engine/CinemaPath.h"
#include "engine/ConditionEffectSet.h"
#include "engine/EffectInstance.h"
#include "engine/MapObject.h"
#include "engine/ObjectModelMap.h"
#include "net/FieldRequestsCraft.h"
#include "net/MessageTypes.h"
#include "world/Formation.h"
#include "world/MyGearInternal.h"
#include "world/Scene.h"
#include "world/SkillManager.h"

#include <cstdio>

namespace
{
constexpr int32_t kGameEndCinema = 8000008;
constexpr int32_t kStrikeEffect = 1100001;
constexpr int32_t kBoosterSkill = 7832031;
constexpr uint8_t kTileStopsCinema = 2;

// The number becomes an eight digit name, so 8000008 asks for "08000008". The caller owns the
// returned path; null means there was no scene or no such path could be created.
CCinemaPath* MakePath(int number, const D3DXVECTOR3& origin, const D3DXVECTOR3& forward, const D3DXVECTOR3& up)
{
    if (!g_pScene) return nullptr;
    char name[16];
    std::snprintf(name, sizeof(name), "%08d", number);
    CCinemaPath* path = g_pScene->CreateCinemaPath(name, 1);
    if (!path) return nullptr;
    CINEMA_POINT placement{origin, Normalized(forward), up, D3DXVECTOR3(0.0f, 0.0f, 0.0f), 100.0f, 1.0f};
    path->Transform(placement, 1);
    return path;
}
} // namespace

// Places the path at the craft's present pose, taken from the rows of the world matrix. The third
// row points backward, as UpdateCinemaMove builds it, hence the minus signs. A path already
// running is replaced, and dropped even when the new one cannot be made.
int CMyGearCinema::StartWarpCinema(int number, int useOwnUp)
{
    const D3DXVECTOR3 origin(m_Gear.m_matWorld._41, m_Gear.m_matWorld._42, m_Gear.m_matWorld._43);
    const D3DXVECTOR3 forward(-m_Gear.m_matWorld._31, -m_Gear.m_matWorld._32, -m_Gear.m_matWorld._33);
    const D3DXVECTOR3 up =
        useOwnUp == 1 ? D3DXVECTOR3(m_Gear.m_matWorld._21, m_Gear.m_matWorld._22, m_Gear.m_matWorld._23)
                      : D3DXVECTOR3(0.0f, 1.0f, 0.0f);
    m_pWarpCinema.reset(MakePath(number, origin, forward, up));
    return m_pWarpCinema ? 1 : 0;
}

int CMyGearCinema::StartLandingCinema(int number)
{
    // Only the level part of the heading counts, so the camera path stays upright however the
    // craft is pitched. It starts 100 units behind and 100 above the craft.
    const D3DXVECTOR3 h = Normalized(D3DXVECTOR3(m_Gear.m_vForward.x, 0.0f, m_Gear.m_vForward.z));
    const D3DXVECTOR3 origin(m_Gear.m_vPos.x - 100.0f * h.x, m_Gear.m_vPos.y + 100.0f,
                             m_Gear.m_vPos.z - 100.0f * h.z);
    m_pLandingCinema.reset(MakePath(number, origin, h, D3DXVECTOR3(0.0f, 1.0f, 0.0f)));
    m_bLandingCinema = m_pLandingCinema ? 1 : 0;
    return m_bLandingCinema;
}

int CMyGearCinema::StartSkillCinema(int number)
{
    m_bSkillCinema = 1;
    const int started = StartWarpCinema(number, 1);
    // UpdateCinemaMove reads this number to tell gate paths from others, so it is kept only when a
    // path really started.
    m_nEventCinema = started ? number : 0;
    m_bCinema = started;
    return started;
}

void CMyGearCinema::UpdateCinemaMove(float elapsed)
{
    // The probes and the gate check go by the path flown this frame, read before the stop at the
    // path's end zeroes it. Read after it, as the order of the steps has it, a gate path's last frame
    // would be probed and could put the craft back, against the rule that gate paths are never
    // stopped by the ground and object probes.
    const int32_t number = m_nEventCinema;
    // Used when no path is loaded: the matrix is then built from the craft's own forward vector.
    int32_t kind = 2;
    const D3DXVECTOR3 oldPos = m_Gear.m_vPos;
    if (m_pWarpCinema)
    {
        // Kind and point are copied out because StopCinema below may free the path while both are
        // still needed.
        kind = m_pWarpCinema->GetHeader().nKind;
        const bool ended = m_pWarpCinema->Tick(elapsed) != 0;
        const CINEMA_POINT point = m_pWarpCinema->GetCurrentPoint();
        m_Gear.m_vPos = point.vPosition;
        m_Gear.m_vForward = point.vDirection;
        m_Gear.m_vUp = point.vUp;
        m_vLookAtTarget = point.vTarget;
        m_Gear.Flight().m_fSpeed = point.fSpeed;
        // The camera path advances only together with a craft path, and after it, so that the
        // camera looks at the position reached this frame.
        if (m_bLandingCinema && m_pLandingCinema)
        {
            m_pLandingCinema->Tick(elapsed);
            const CINEMA_POINT eye = m_pLandingCinema->GetCurrentPoint();
            if (g_pCamera)
                g_pCamera->SetEyeAndLookAt(
                    {eye.vPosition, Normalized(m_Gear.m_vPos - eye.vPosition), eye.vUp});
        }
        if (ended)
        {
            StopCinema();
            m_nEventStep = 0;
            if (m_Gear.m_pFormation) m_Gear.m_pFormation->ResumeFlightFormation();
            // A warp bought in the warp shop leaves once the launch from the city is flown.
            if (number == mygear::kCityLaunchCinema && m_nPendingLaunchAction == mygear::kShopWarpLaunch)
                if (IWarpShopWindow* warp = faces::Window<&IShopWindows::WarpShopWindow>()) warp->SendShopWarp();
        }
    }
    const bool eventStep = m_nEventStep >= 1 && m_nEventStep <= 4;
    if (m_nEventStep == 0 || m_nEventStep == 1) m_nEventTarget = 0;

    if (kind == 1)
    {
        // A path of kind 1 gives a point to look at, and the forward vector is derived from it,
        // replacing the direction taken from the path.
        D3DXMatrixLookAtRH(&m_Gear.m_matWorld, &m_Gear.m_vPos, &m_vLookAtTarget, &m_Gear.m_vUp);
        m_Gear.m_vForward = Normalized(m_vLookAtTarget - m_Gear.m_vPos);
    }
    else
    {
        // Looking at a point behind the craft makes the matrix's third axis point backward, the
        // same layout the right-handed call gives for kind 1.
        const D3DXVECTOR3 at = m_Gear.m_vPos - m_Gear.m_vForward;
        D3DXMatrixLookAtLH(&m_Gear.m_matWorld, &m_Gear.m_vPos, &at, &m_Gear.m_vUp);
    }
    if (m_Gear.m_pSkillManager && m_Gear.m_pSkillManager->IsSkillBaseInUse(kBoosterSkill))
    {
        m_Gear.Flight().m_nThrottle = THROTTLE_BOOSTER;
        m_Gear.Flight().UpdateThrustCondition();
    }
    // The look-at calls give a view matrix; its inverse is the world matrix, with the axes in the
    // rows and the position in the fourth. The mount matrices and the side vectors of the probes
    // depend on this having been done.
    D3DXMatrixInverse(&m_Gear.m_matWorld, nullptr, &m_Gear.m_matWorld);
    m_Gear.UpdateMountMatrices();
    // The two weapons tick in the frame's own weapon step after the movement, cinema or not; a
    // second tick here would run their timers twice a frame.
    AppWorldToScreen(m_Gear.m_vPos.x, m_Gear.m_vPos.y, m_Gear.m_vPos.z, m_Gear.m_nScreenX, m_Gear.m_nScreenY,
                     m_Gear.m_nScreenZ);
    if (g_pCamera) m_Gear.m_fCameraDistance = Length(m_Gear.m_vPos - g_pCamera->m_D3DCamera.GetEyePt());

    const bool probes = number != mygear::kGateCinema && number != mygear::kSpecialGateCinema && !eventStep;
    // StopCinema leaves the event flag alone, so it is cleared here. The craft goes back to where
    // it stood before this frame's step.
    auto strike = [&]
    {
        StopCinema();
        m_bEventCinema = 0;
        m_Gear.m_vPos = oldPos;
    };
    bool struck = false;
    if (probes)
    {
        const D3DXVECTOR3 side(m_Gear.m_matWorld._11, m_Gear.m_matWorld._12, m_Gear.m_matWorld._13);
        // Points 8 units ahead, 3 behind and 7 to either side. The craft has struck when the
        // ground is higher than one of them, and the first such point ends the search, so only one
        // effect appears.
        const D3DXVECTOR3 points[4] = {m_Gear.m_vPos + m_Gear.m_vForward * 8.0f,
                                       m_Gear.m_vPos - m_Gear.m_vForward * 3.0f, m_Gear.m_vPos + side * 7.0f,
                                       m_Gear.m_vPos - side * 7.0f};
        for (const D3DXVECTOR3& point : points)
        {
            if (!(m_Gear.GetGroundHeight(point.x, point.y, point.z) > point.y)) continue;
            if (CSceneNode* effects = GetAppWorldEffectNode())
                effects->AddChild(new CEffectInstance(kStrikeEffect, point.x, point.y, point.z));
            strike();
            struck = true;
            break;
        }
    }
    CObjectModelMap* models = g_pScene ? g_pScene->m_pObjectModelMap.get() : nullptr;
    if (probes && !struck && models)
    {
        const D3DXVECTOR3 side(m_Gear.m_matWorld._11, m_Gear.m_matWorld._12, m_Gear.m_matWorld._13);
        const D3DXVECTOR3 directions[6] = {m_Gear.m_vForward, -m_Gear.m_vForward, side, -side,
                                           m_Gear.m_vUp,      -m_Gear.m_vUp};
        D3DXMATRIX rays[6];
        // The last two rays run along the up vector, which therefore cannot serve as their up
        // direction; the forward vector takes its place.
        for (int i = 0; i < 6; ++i)
            rays[i] = mygear::LookAtLH(m_Gear.m_vPos, m_Gear.m_vPos + directions[i],
                                       i < 4 ? m_Gear.m_vUp : m_Gear.m_vForward);
        const float moved = Length(m_Gear.m_vPos - oldPos);
        // The reach grows with the distance flown this frame: after a step of 4 units it is 14 to
        // the front, back and sides and 9 up and down.
        const float lengths[6] = {moved + 10.0f, moved + 10.0f, moved + 10.0f, moved + 10.0f, moved + 5.0f, moved + 5.0f};
        if (models->CollideBox(rays, lengths).nIndex != -1) strike();
    }
    // A gate path ends once the craft has left the gate's radius. The position is kept, as this is
    // the normal way out and not a strike.
    if (number == mygear::kGateCinema && Length(m_Gear.m_vPos - m_vGateCentre) > m_fGateRadius)
    {
        m_fGateRadius = 0.0f;
        StopCinema();
        m_bEventCinema = 0;
    }
    if (const CTerrainMap* terrain = g_pTerrainMap)
    {
        // Tiles are 40 units wide, so a map of 256 tiles ends at 10240. Unlike the probes, this
        // check and the tile check below also apply to gate and event paths.
        const float width = terrain->GetWidth() * 40.0f, depth = terrain->GetDepth() * 40.0f;
        if (m_Gear.m_vPos.x < 0.0f || m_Gear.m_vPos.z < 0.0f || m_Gear.m_vPos.x > width ||
            m_Gear.m_vPos.z > depth)
        {
            StopCinema();
            m_Gear.m_vPos = oldPos;
        }
    }
    // Looked up after the steps that may have put the craft back, so it is the tile under the
    // final position. No tile counts as kind 0.
    const TERRAIN_TILE* tile = mygear::TileUnder(m_Gear.m_vPos.x, m_Gear.m_vPos.z);
    m_byCinemaTileKind = tile ? tile->TileType14 : 0;
    if (m_byCinemaTileKind == kTileStopsCinema)
    {
        StopCinema();
        m_Gear.m_vPos = oldPos;
    }
    if (m_Gear.m_pEffectSet)
    {
        m_Gear.m_pEffectSet->SetWorldMatrix(m_Gear.m_matWorld);
        m_Gear.m_pEffectSet->Tick(elapsed);
    }
}

// Frees both paths and clears the running number, so callers that still need either must copy it
// first. The event flag and step are left to the caller.
void CMyGearCinema::StopCinema()
{
    // While the craft is dying the camera path has to go on, so the request is ignored and the
    // paths stay.
    if (m_bLandingCinema && m_Gear.m_nUnitState == UNIT_STATE_DYING) return;
    m_nEventCinema = 0;
    m_Gear.Flight().m_fBankAngle = 0.0f;
    m_Gear.Input().CenterCursor();
    m_bCinema = 0;
    m_pWarpCinema.reset();
    m_pLandingCinema.reset();
    m_bSkillCinema = 0;
    m_bLandingCinema = 0;
}

// Jumps to the end of the half of the sequence that is running: steps 1 and 2 finish as a landing,
// steps 3 and 4 as the departure. Returns 0 when no event sequence is in one of these steps.
int CMyGearCinema::SkipEventCinema()
{
    if (m_bEventCinema != 1 || m_nEventStep < 1 || m_nEventStep > 4) return 0;
    if (m_nEventStep <= 2)
    {
        m_nEventStep = 2;
        StopCinema();
        m_Gear.m_nUnitState = UNIT_STATE_LANDING;
        m_pEventObject = m_pNextEventObject;
        // The target is two links away: if the event object links to 12 and object 12 links to 15,
        // the target is 15. A missing object gives 0.
        const CMapObject* linked =
            m_pEventObject && g_pScene ? g_pScene->FindEventObject(ViewEventObject(*m_pEventObject).LinkIndex) : nullptr;
        m_nEventTarget = linked ? ViewEventObject(*linked).LinkIndex : 0;
        m_bEventCinema = 0;
        // The pilot leaves the craft at the target as the landing of the sequence would.
        m_nWalkRequest = m_nEventTarget;
        m_bWalkLanding = 1;
        return 1;
    }
    m_nEventStep = 4;
    StopCinema();
    m_Gear.m_nUnitState = UNIT_STATE_NORMAL;
    m_bEventCinema = 0;
    m_bEventFlight = 0;
    // The quest's own map goes first; the map's last event object is used only when there is none,
    // so just one of the two requests is made.
    if (!SendQuestMapMove())
        if (const CMapObject* last = g_pScene ? g_pScene->FindLastEventObjectOfKind1() : nullptr)
            SendObjectEventRequest(last);
    return 1;
}

// Returns 0 without sending when no mission windows exist or the quest names no map, which lets
// the caller fall back on another request.
int CMyGearCinema::SendQuestMapMove()
{
    const IMissionWindows* missions = faces::Missions();
    const int32_t map = missions ? missions->GetMissionQuestMap() : 0;
    if (map == 0) return 0;
    mygear::SendRequest(FieldRequests::QuestMoveQuestMap(map));
    return 1;
}

int CMyGearCinema::StartLandingCinema()
{
    return StartLandingCinema(kGameEndCinema);
}

void CMyGearCinema::SendObjectEventRequest(int32_t eventNumber)
{
    if (g_pScene) SendObjectEventRequest(g_pScene->FindEventObject(eventNumber));
}

CMyGearCinema::CMyGearCinema(CMyGear& gear) : m_Gear(gear) {}
CMyGearCinema::~CMyGearCinema() = default;

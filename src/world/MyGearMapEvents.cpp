// The own craft and its map: the clean flying state at every map entry, and the events of the
// event objects the craft flies over (gates into scripted flights, object events, the landing
// that lets the pilot walk, the tutorial's gates).

#include "world/MyGear.h"
#include "world/MyGearCinema.h"
#include "world/MyGearEquipment.h"
#include "world/MyGearFlight.h"
#include "world/MyGearInput.h"
#include "world/MyGearLanding.h"
#include "world/MyGearRevive.h"
#include "world/MyGearRoll.h"
#include "world/MyGearTargeting.h"

#include "faces/EngineServices.h"
#include "faces/GameState.h"
#include "engine/Camera.h"
#include "engine/EffectInstance.h"
#include "engine/MapObject.h"
#include "engine/ObjectModelMap.h"
#include "net/FieldRequestsCraft.h"
#include "net/MessageTypes.h"
#include "faces/InterfaceManager.h"
#include "faces/CityWindows.h"
#include "world/EffectNode.h"
#include "world/Formation.h"
#include "world/MyGearInternal.h"
#include "world/Scene.h"
#include "world/SkillManager.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{
// Start of the craft on the special map kind; ResetForNewMap puts it over whatever position the
// craft had when the map was entered.
const D3DXVECTOR3 kSpecialMapStart(2702.0f, 178.0f, 516.5f);
constexpr float kEventObjectRadius = 500.0f;
constexpr int32_t kSpecialGatePath = 1000003;
constexpr int32_t kWarpGatePath = 1000002;
constexpr int32_t kGateEffect = 1100011;
// Path numbers are built as base plus the event object's index, so index 12 gives 1700012 for a
// flight and 1800012 for a boost. The bare base is the shared path used when the numbered one does
// not start.
constexpr int32_t kFlightPathBase = 1700000;
constexpr int32_t kBoostPathBase = 1800000;
constexpr int32_t kFlightCameraPath = 8700000;
constexpr int32_t kBoostCameraPath = 5020001;
constexpr int32_t kBoostCameraPath2003 = 5020002;
constexpr uint16_t kMap2003 = 2003;
constexpr float kFlightEventSpeed = 150.0f;
// Compared with the skill number after its last digit is set to 0, so the whole group 7803040 to
// 7803049 matches.
constexpr int32_t kSkillKeepsGates = 7803040;

// Whether the craft flies toward the linked object: strictly between 0 and a right angle.
bool HeadsToward(const D3DXVECTOR3& from, const D3DXVECTOR3& to, const D3DXVECTOR3& forward)
{
    // Rounding can push the dot product of two unit vectors just above 1, where acos has no
    // result, hence the cap. With the target straight along z, a heading of (0.6, 0, 0.8) gives
    // 0.8, about 0.64 rad, and counts; a heading along x gives 0, a right angle, and does not.
    const float angle = std::acos(std::min(Dot(Normalized(to - from), forward), 1.0f));
    return angle > 0.0f && angle < D3DX_PI / 2.0f;
}
} // namespace

// The view is filled by position, so the order of these values has to follow the member order of
// EVENT_OBJECT_VIEW.
EVENT_OBJECT_VIEW ViewEventObject(const CMapObject& object)
{
    return {object.m_vPos,      object.m_vFacing,     static_cast<uint32_t>(object.m_nEventFlag),
            object.m_nRecord68, object.m_byEventKind, object.m_nEventIndex};
}

// Expects m_vPos to hold the entry position already: the heading, the target position, the world
// matrix and the tile indices are all worked out from it. On the special map kind the position is
// replaced halfway, so whatever depends on the final position has to stay below that branch.
void CMyGear::ResetForNewMap()
{
    D3DXMatrixIdentity(&m_matWorld);
    Input().m_bFirePrimary = Input().m_bFireSecondary = Input().m_bMiddleButton = 0;
    Input().m_bKeyLeft = Input().m_bKeyUp = Input().m_bKeyRight = Input().m_bKeyDown = 0;
    m_nUnitState = UNIT_STATE_NORMAL;
    Flight().m_fSpeed = 0.0f;
    Flight().m_fSlide = 0.0f;
    Targeting().m_PrimaryTarget.Clear();
    Targeting().m_SecondaryTarget.Clear();
    Landing().m_bObjectBelow = 1;

    // Face a point near the middle of the map.
    const float countX = g_pTerrainMap ? static_cast<float>(g_pTerrainMap->GetWidth()) : 0.0f;
    // Without a terrain map both counts are 0, and the point faced lies within 99 units of the
    // origin on each axis.
    const float countZ = g_pTerrainMap ? static_cast<float>(g_pTerrainMap->GetDepth()) : 0.0f;
    const float r1 = static_cast<float>(std::rand() % 100), r2 = static_cast<float>(std::rand() % 100);
    // A map 100 tiles wide gives an x from 2000 to 2099. The point takes the craft's own height,
    // so the heading comes out level and at right angles to the up vector set next.
    const D3DXVECTOR3 middle(r1 + countX * 20.0f, m_vPos.y, r2 + countZ * 20.0f);
    m_vForward = Normalized(middle - m_vPos);
    m_vUp = D3DXVECTOR3(0.0f, 1.0f, 0.0f);
    Flight().m_vGroundUp = D3DXVECTOR3(0.0f, 1.0f, 0.0f);
    m_vSide = Cross(m_vUp, m_vForward);

    Revive().m_bWarningSound[0] = Revive().m_bWarningSound[1] = 0;
    Cinema().m_bEventFlight = Cinema().m_bWalkLanding = Cinema().m_bLandingCinema = 0;
    Input().m_bControlSuspended = Input().m_bControlSuspended2 = Input().m_bControlSuspended3 = 0;
    Roll().m_bRolling = Landing().m_bTaxiMode = 0;
    Landing().m_bLandingActive = Landing().m_bLanded = Landing().m_bLandedThisFrame = Flight().m_bHold =
        m_bEdgeTurn = Landing().m_bTaxiRunning = 0;
    Landing().m_fTurnKind = 0.0f;
    Targeting().m_vAimDir = m_vForward;
    Input().m_bStopped = 1;
    Flight().m_nThrottle = THROTTLE_CRUISE;

    if (g_pScene && g_pScene->m_nMapKind == mygear::kMapKindSpecial)
    {
        m_vPos = kSpecialMapStart;
        m_vForward = D3DXVECTOR3(1.0f, 0.0f, 0.0f);
        // The side follows the new heading: the craft's frame keeps right = up x forward.
        m_vSide = Cross(m_vUp, m_vForward);
    }
    else if (IsAGear())
        Landing().m_nSteeringMode = 1;

    Flight().m_fBankFactor = 0.0f;
    // Taken after the special start position is in place, so no target from the former map is left
    // to steer to.
    Flight().m_vTargetPos = m_vPos;
    m_matWorld = WorldFromLookAt(m_vPos, m_vPos + m_vForward, m_vUp);
    AppSetupProjection();
    mygear::CraftFlags().bFreeCursor = 0;
    m_nTileX = mygear::TileIndexOf(std::trunc(m_vPos.x));
    m_nTileZ = mygear::TileIndexOf(std::trunc(m_vPos.z));
    // The call flips the view rather than setting it, so the flag is cleared with it; otherwise
    // the next map entry would flip the view back.
    if (Landing().m_bViewRestore)
    {
        if (g_pCamera) g_pCamera->ToggleViewMode();
        Landing().m_bViewRestore = 0;
    }
    Input().CenterCursor();
    m_nDetail = 2;
    Equipment().UpdateCraftModel();
    Equipment().RefreshEquipmentEffects();
    Roll().ResetRollState();
    if (m_pFormation) m_pFormation->ClearMemberLinks();
    Equipment().RecalcSpeed();
    m_byCityWarState = 0;
    if (IHudWindows* main = mygear::GameMain()) main->CloseAllWindows();
    if (IInterfaceManager* ui = faces::InterfaceManager())
        if (ICityWindow* city = ui->GetCityWindow()) city->RefreshBuildingButtons();
    // Records the final entry position, the special start included.
    mygear::CraftFlags().vMapEntry = m_vPos;
    Revive().m_fDeathDelay = 0.0f;
    Cinema().m_bEventCinema = 0;
    Landing().m_bOnGround = 0;
    // The event objects go with the map left behind: a path ending on the new map would otherwise
    // ask the server for the old object's event.
    Cinema().m_pEventObjectBelow = Cinema().m_pEventObject = Cinema().m_pNextEventObject = nullptr;
}

// Chooses who asks the server for an object's event. Role 1 sends it through the formation, other
// members send nothing because that request stands for them, and a craft outside a formation asks
// for itself. A null object is ignored.
void CMyGearCinema::SendObjectEventRequest(const CMapObject* object)
{
    if (!object) return;
    const EVENT_OBJECT_VIEW view = ViewEventObject(*object);
    // The role is tested before membership, or role 1 would be stopped by the member check below
    // and nobody would send.
    if (m_Gear.m_pFormation && m_Gear.m_pFormation->GetOwnRole() == 1)
    {
        m_Gear.m_pFormation->SendPartyObjectEvent(view.EventId, view.vPos);
        return;
    }
    if (m_Gear.m_pFormation && m_Gear.m_pFormation->IsInFormation()) return;
    mygear::SendRequest(FieldRequests::EventRequestObjectEvent(view.EventId, view.vPos));
}

// Looks for an event object ahead and acts on its kind. A scripted flight runs through several of
// them: kind 10 begins it (step 1), kind 11 ends it in a landing (step 2), kind 12 starts the
// boost (step 3), and kind 8 or 13 finishes it with the quest map move (step 4). m_bEventFlight
// tells whether such a flight is under way, m_nEventCinema which path is being flown.
void CMyGearCinema::CheckEventObjects()
{
    // In these states the search is skipped and m_pEventObjectBelow keeps its last value; a search
    // that finds nothing sets it to null.
    if (m_Gear.TestStateFlag(UNIT_FLAG_DUEL | UNIT_FLAG_FORMATION) || !g_pScene ||
        !g_pScene->m_pObjectModelMap)
        return;
    m_pEventObjectBelow = g_pScene->m_pObjectModelMap->FindEventObjectAhead(kEventObjectRadius);
    if (!m_pEventObjectBelow) return;
    // Done before the kind is looked at, so an event object of any kind ends a skill's cinema.
    if (m_bSkillCinema) StopCinema();
    CMapObject& object = *m_pEventObjectBelow;
    const EVENT_OBJECT_VIEW view = ViewEventObject(object);
    const bool inFormation = m_Gear.m_pFormation && m_Gear.m_pFormation->IsInFormation();
    switch (view.Kind)
    {
    case 1:
        // Only a craft flying the special gate path triggers this object; others pass over it
        // without effect.
        if (m_nEventCinema != kSpecialGatePath) break;
        StopCinema();
        m_nCinemaEndAction = 0;
        m_Gear.m_nUnitState = UNIT_STATE_CINEMA;
        if (CSceneNode* list = GetAppWorldEffectNode())
            list->AddChild(new CEffectInstance(&m_Gear, kGateEffect, 0.0f, 0.0f, 0.0f, 0));
        // Goes by way of the formation rules, unlike the direct request of kinds 3 and 15.
        SendObjectEventRequest(&object);
        break;
    case 3:
    case 15:
        // Sent on every frame over the object, without the formation's say: the server's answer
        // decides what follows.
        if (view.Kind == 3 && GetAppGameState() == GAME_STATE_SHOP) break;
        mygear::SendRequest(FieldRequests::EventRequestObjectEvent(view.EventId, view.vPos));
        break;
    case 8: {
        // Arrival of a boost begun at a kind 12 object. The same ending as kind 13, but control
        // then goes on to the path checks below.
        if (m_nEventStep == 3 && m_bEventFlight == 1)
        {
            m_nEventStep = 4;
            StopCinema();
            m_Gear.m_nUnitState = UNIT_STATE_NORMAL;
            m_bEventFlight = m_bEventCinema = 0;
            SendQuestMapMove();
        }
        // The object ends the warp gate path here, and the break keeps it from starting another
        // departure at once.
        if (m_nEventCinema == kWarpGatePath)
        {
            StopCinema();
            break;
        }
        // Any other path still running has precedence over the gate.
        if (m_nEventCinema != 0) break;
        ITutorial* tutorial = mygear::RunningTutorial();
        // Dividing and multiplying by 10 drops the last digit: an awaiting skill 7803043 becomes
        // 7803040 and keeps the gate shut. Without a skill manager nothing forbids it.
        const bool skillAllows =
            !m_Gear.m_pSkillManager ||
            m_Gear.m_pSkillManager->GetAwaitingSkillNumber() / 10 * 10 != kSkillKeepsGates;
        const bool lessonGate = tutorial && tutorial->GetLesson() == 10;
        // Outside the tutorial the awaiting skill decides. Inside it only lesson 10 opens the
        // gate, whatever the skill.
        if (!((!tutorial && skillAllows) || lessonGate)) break;
        // Marked before the heading is tested, so the lesson counts the gate even when no
        // departure follows.
        if (lessonGate) tutorial->MarkGatePassed();
        CMapObject* linked = g_pScene->FindNearestEventObject(view.vPos.x, view.vPos.y, view.vPos.z, view.LinkIndex);
        if (linked && HeadsToward(view.vPos, ViewEventObject(*linked).vPos, m_Gear.m_vForward) &&
            !inFormation)
            DepartThroughEventObject();
        break;
    }
    case 10: {
        CMapObject* linked = g_pScene->FindEventObject(view.LinkIndex);
        if (m_nEventCinema == kFlightPathBase || !linked) break;
        // Remembered before the heading test, so it is set even when the craft flies the wrong way
        // and no sequence starts.
        m_pEventObject = &object;
        if (HeadsToward(view.vPos, ViewEventObject(*linked).vPos, m_Gear.m_vForward))
            StartEventSequence(object, *linked, false);
        break;
    }
    case 11:
        // Only a running scripted flight may land here. The link index is kept as the walk
        // request, and the flight flag gives way to the walk landing flag.
        if (m_bEventFlight != 1) break;
        m_nEventStep = 2;
        StopCinema();
        m_Gear.m_nUnitState = UNIT_STATE_LANDING;
        m_nWalkRequest = view.LinkIndex;
        m_bEventFlight = 0;
        m_bWalkLanding = 1;
        break;
    case 12: {
        // The boost continues a flight begun at a kind 10 object, so it needs that flag. Unlike
        // kind 10 it asks for no particular heading.
        if (m_bEventFlight != 1) break;
        CMapObject* linked = g_pScene->FindEventObject(view.LinkIndex);
        if (m_nEventCinema != kBoostPathBase && linked) StartEventSequence(object, *linked, true);
        break;
    }
    case 13:
        // During step 1, the leg begun by kind 10, the object is passed over; after the boost,
        // step 3, it ends the flight.
        if (m_bEventFlight != 1 || m_nEventStep == 1) break;
        m_nEventStep = 4;
        StopCinema();
        m_Gear.m_nUnitState = UNIT_STATE_NORMAL;
        m_bEventFlight = m_bEventCinema = 0;
        SendQuestMapMove();
        break;
    case 100:
        if (ITutorial* tutorial = mygear::RunningTutorial(); tutorial && tutorial->GetLesson() == 1)
            tutorial->PassGate(view.vPos);
        break;
    default:
        break;
    }
}

// Prepares speed, throttle and conditions, turns the craft's matrix along the line to the linked
// object, then starts the path and its camera. The matrix has to be set before StartWarpCinema,
// since the path is placed by it.
void CMyGearCinema::StartEventSequence(const CMapObject& object, const CMapObject& linked, bool boost)
{
    const EVENT_OBJECT_VIEW view = ViewEventObject(object);
    if (!boost)
    {
        m_bEventFlight = 1;
        m_nEventStep = 1;
        m_Gear.Flight().m_fSpeed = kFlightEventSpeed;
        if (IHudWindows* main = mygear::GameMain()) main->CloseAllWindows();
        m_Gear.Flight().m_nThrottle = THROTTLE_CRUISE;
        // Called after the throttle is set to cruise, so that the condition is worked out from the
        // new throttle.
        m_Gear.Flight().UpdateThrustCondition();
    }
    else
    {
        m_nEventStep = 3;
        // The engine's plain boost base, without the movement factor that RecalcSpeed applies to
        // m_fBoostSpeed.
        m_Gear.Flight().m_fSpeed = m_Gear.Equipment().m_fEngineBoostBase;
        m_Gear.SendOnFootMode(0);
        SendChangeBodyCondition(m_Gear.Pilot().ClientIndex(), 0x3, 0);
        SendChangeBodyCondition(m_Gear.Pilot().ClientIndex(), 0x81, 0);
        m_Gear.ApplyDamageBits(ConditionLow(m_Gear.Pilot().Record().BodyCondition));
        m_Gear.Flight().m_nThrottle = THROTTLE_CRUISE;
        m_Gear.ChangeBodyCondition(0x80, 0);
    }
    // The path is placed along the line from the linked object through the craft.
    const D3DXVECTOR3 v = m_Gear.m_vPos - ViewEventObject(linked).vPos;
    // Row 1 equal to the new row 2 would leave the matrix without three independent axes, so row 1
    // is nudged a little first.
    if (mygear::Row(m_Gear.m_matWorld, 1) == v)
        mygear::SetRow(m_Gear.m_matWorld, 1,
                       mygear::Row(m_Gear.m_matWorld, 1) + D3DXVECTOR3(0.001f, -0.001f, 0.002f));
    mygear::SetRow(m_Gear.m_matWorld, 2, v);
    if (boost) mygear::SetRow(m_Gear.m_matWorld, 3, m_Gear.m_vPos);

    const int32_t base = boost ? kBoostPathBase : kFlightPathBase;
    int32_t path = base + view.Index;
    // Object 12 tries 1700012 first and then 1700000. The cinema flags and the path number below
    // are written only once one of them has started.
    if (!StartWarpCinema(path, 1))
    {
        path = base;
        if (!StartWarpCinema(path, 1)) return;
    }
    m_bCinema = 1;
    m_nEventCinema = path;
    // A plain flight uses one camera path everywhere; a boost uses 5020002 on map 2003 and 5020001
    // on other maps.
    const int32_t camera = !boost                                  ? kFlightCameraPath
                           : m_Gear.Pilot().MapIndex() == kMap2003 ? kBoostCameraPath2003
                                                                   : kBoostCameraPath;
    StartLandingCinema(camera);
    m_bEventCinema = 1;
}

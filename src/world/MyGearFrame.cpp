// The own craft's frame update: the order of the frame's work, and the gauges, booster, weapons,
// status icons, timers and the pilot leaving the craft that belong to it.

#include "world/MyGear.h"
#include "world/MyGearCinema.h"
#include "world/MyGearCollision.h"
#include "world/MyGearEquipment.h"
#include "world/MyGearFlight.h"
#include "world/MyGearInput.h"
#include "world/MyGearLanding.h"
#include "world/MyGearRevive.h"
#include "world/MyGearTargeting.h"

#include "data/GameRules.h"
#include "data/Item.h"
#include "data/ItemStore.h"
#include "data/MapInfoHelpers.h"
#include "data/RuleHelpers.h"
#include "engine/Camera.h"
#include "engine/ItemEffectList.h"
#include "engine/Keyboard.h"
#include "engine/MapObject.h"
#include "net/FieldRequests.h"
#include "net/MessageTypes.h"
#include "platform/Keys.h"
#include "faces/InterfaceManager.h"
#include "faces/CityWindows.h"
#include "faces/Faces.h"
#include "faces/ShopWindows.h"
#include "world/AttackCountdown.h"
#include "world/AttackManager.h"
#include "world/CityPilot.h"
#include "world/Formation.h"
#include "world/MyGearInternal.h"
#include "world/MyGearRoll.h"
#include "world/Scene.h"
#include "world/SkillManager.h"

#include <cmath>
#include <cstring>

namespace
{
// Only these two fire modes have their aim point recomputed at the start of FrameMove; a secondary
// weapon with another mode gets no aim update there.
constexpr uint8_t kFireModeForward = 102;
constexpr uint8_t kFireModeRadar = 103;
constexpr int32_t kSkillEffectItem = 7800060;
constexpr float kSkillEffectReleaseSeconds = 1.2f;
constexpr float kNearSpecialObjectReach = 500.0f;
constexpr int kWalkPointKind = 14;
constexpr int kWalkPointRange = 30;
constexpr int kDeleteKey = 0xD3;
constexpr float kViewKeyGuardSeconds = 1.0f;

// Status icon bits.
constexpr uint32_t kIconCeiling = 0x10;
constexpr uint32_t kIconLoad70 = 0x40, kIconLoad80 = 0x80, kIconLoad90 = 0x100;
constexpr uint32_t kIconBoosterEmpty = 0x2;
constexpr uint32_t kIconTakingOff = 0x10000, kIconStopped = 0x20000, kIconFreeCursor = 0x40000;
constexpr uint32_t kIconFormationFlight = 0x80000, kIconLanded = 0x100000;

// The guard against a held Delete key toggling the view every frame; one for the whole program.
float s_fViewKeyGuard = 0.0f;

// A timer already below zero is left alone, so it comes to rest at its first negative value and
// not at zero: 0.01 less a frame of 0.03 gives -0.02 and stays there. Test for expiry by sign, not
// by equality with zero.
void CountDown(float& timer, float elapsed)
{
    if (timer >= 0.0f) timer -= elapsed;
}
} // namespace

// Runs one frame in a fixed order: aim points, gauges and timers, then one movement step, then
// booster, weapons, targeting and placement, which work with the position just reached, and last
// icons and input. The warp cinema map skips the whole movement block but still ticks item
// effects, icons and fire inputs.
void CMyGear::FrameMove(float elapsed)
{
    // Lasts for one frame: TurnBackAtMapEdge may set it again below, and the joystick step near
    // the end then leaves the cursor where it was put.
    Input().m_bCursorCentred = 0;
    Targeting().m_bAimSnapped = 0;
    if (Input().m_bObserverMode) Input().UpdateObserverKeys();
    if (Input().m_bArenaWatch) Input().UpdateArenaWatchKeys();
    if (m_pSecondaryAttack)
    {
        if (m_pSecondaryAttack->m_byFireMode == kFireModeForward)
            Targeting().UpdateForwardAimPoint();
        else if (m_pSecondaryAttack->m_byFireMode == kFireModeRadar)
            Targeting().UpdateRadarAimPoint();
    }
    if (m_pFormation && m_pFormation->GetFlightShape() != 0) m_pFormation->TickWindowTimer(elapsed);
    // A frozen craft still gets the observer keys, aim points and formation timer above. Gauges,
    // reloads, movement, weapons and icons stand still until the state changes.
    if (m_nUnitState == UNIT_STATE_FROZEN) return;

    if (m_pAttackCountdown) m_pAttackCountdown->Tick(elapsed);
    // RefillGauges writes into the pilot's record, the same fields RestoreSavedStats puts back
    // when Escape ends observing, so no refill runs in between.
    if (!Input().IsObserving()) Equipment().RefillGauges(elapsed);
    Revive().UpdateLowGaugeWarning();
    Equipment().UpdateWeaponReloads(elapsed);
    if (m_pSkillManager) m_pSkillManager->Tick();
    m_TimerList.Tick(elapsed);

    // Without a scene the map counts as the special kind, so the movement block still runs and
    // UpdateBitSweep with it.
    const uint8_t mapKind = g_pScene ? g_pScene->m_nMapKind : mygear::kMapKindSpecial;
    if (mapKind != mygear::kMapKindWarpCinema)
    {
        TurnBackAtMapEdge(elapsed);
        // An A gear is left out here because its ground movement is UpdateGroundMove, chosen
        // further down by steering mode 0.
        if (m_nUnitState == UNIT_STATE_LANDED && !IsAGear() && Landing().m_bTaxiMode)
            Landing().UpdateTaxi(elapsed);
        if (mapKind == mygear::kMapKindSpecial) Cinema().UpdateBitSweep();

        CountDown(Collision().m_fCollisionCooldown, elapsed);
        CountDown(Targeting().m_fTargetLostTimer, elapsed);
        // The timer stays negative after it runs out, so m_bTargetLost is what makes this happen
        // once per lost target.
        if (Targeting().m_fTargetLostTimer < 0.0f && Targeting().m_bTargetLost)
        {
            Targeting().m_bTargetLost = 0;
            Targeting().m_nTargetLostIndex = 0;
        }
        // Has to be taken before the movement call below; after it, the previous and the current
        // position would be the same.
        Flight().m_vPrevPos = m_vPos;
        UpdateTimers(elapsed);
        Targeting().UpdateCursorRay();
        // A landed or dying craft outside a skill cinema does not get here, so it sends no warp
        // request from CheckTileChange.
        if (m_nUnitState == UNIT_STATE_NORMAL || Cinema().m_bSkillCinema)
        {
            CheckTileChange();
            Cinema().CheckEventObjects();
        }
        // A walk request waits until the craft has slowed down. The excess over the reference
        // speed is truncated, so 0.9 counts as none while 1.0 still waits; m_bWalkForced skips the
        // wait.
        if (Cinema().m_nWalkRequest != 0 &&
            (std::trunc(Flight().m_fSpeed - Flight().GetReferenceSpeed()) <= 0.0f ||
             Cinema().m_bWalkForced == 1))
            LeaveCraftAtEventObject();

        // Exactly one mover runs per frame. The cinema comes first, so a scripted move is not
        // overlaid by ground movement or flight.
        if (Cinema().m_bCinema)
            Cinema().UpdateCinemaMove(elapsed);
        else if (Landing().m_nSteeringMode == 0 && IsAGear())
            Flight().UpdateGroundMove(elapsed);
        else
            Flight().UpdateFlight(elapsed);

        // The value is both switch and clock: below 1 it is off, so whoever starts it must set at
        // least 1. Started at 1.0 it passes 5.0 after about four seconds, then calls OnDead, or is
        // simply cleared if the unit is dying or dead by then.
        if (Revive().m_fDeathDelay >= 1.0f)
        {
            Revive().m_fDeathDelay += elapsed;
            if (Revive().m_fDeathDelay > 5.0f)
            {
                if (m_nUnitState == UNIT_STATE_DYING || m_nUnitState == UNIT_STATE_DEAD)
                    Revive().m_fDeathDelay = 0.0f;
                else
                    Revive().OnDead();
            }
        }
        Flight().UpdateBooster(elapsed);
        if (Targeting().m_bWeaponsEnabled) Targeting().UpdateWeapons(elapsed);
        Targeting().UpdateTargeting();
        Flight().UpdatePlacement(elapsed);
        Landing().UpdateLowAltitudeEffect();
        Landing().UpdateObjectBelow();
        Flight().UpdateConditionTime();
        if (m_pChildNode) m_pChildNode->Tick();
        if (m_pLabelNode) m_pLabelNode->Tick();
        TickDummies();
    }

    if (m_pItemEffects)
    {
        m_pItemEffects->Tick(elapsed);
        if (m_pItemEffects->GetItemEffect(kSkillEffectItem) && m_pSkillManager)
        {
            // The effects are released after the skill has been out of use for more than 1.2
            // seconds without a break, since a frame in use sets the timer back. With frames of
            // 0.25 seconds the fifth unused frame reaches 1.25 and releases them.
            if (m_pSkillManager->IsSkillBaseInUse(kSkillEffectItem))
                m_fSkillEffectTimer = 0.0f;
            else
            {
                m_fSkillEffectTimer += mygear::FrameTime();
                if (m_fSkillEffectTimer > kSkillEffectReleaseSeconds)
                {
                    m_pItemEffects->ReleaseConditionEffects();
                    m_fSkillEffectTimer = 0.0f;
                }
            }
        }
    }
    UpdateStatusIcons();
    Revive().CheckEquipment(elapsed);

    const uint16_t map = m_Pilot.MapIndex();
    const bool countdownRuns = m_pAttackCountdown && m_pAttackCountdown->m_bRunning;
    // The order of the tests keeps the search through the scene for maps with the info flag or a
    // running countdown.
    Cinema().m_bNearSpecialObject =
        (GetMapInfoFlag(map) || countdownRuns) && g_pScene &&
                g_pScene->FindNearestSpecialObject(m_vPos.x, m_vPos.y, m_vPos.z, kNearSpecialObjectReach)
            ? 1
            : 0;
    if (IsAppJoystickEnabled())
    {
        // Moving a cursor that the edge turn has placed this frame would steer against that turn.
        if (!Input().m_bCursorCentred) Input().UpdateJoystickCursor();
        Input().UpdateJoystickButtons();
    }
    if (IsAGear())
    {
        const uint64_t condition = GetBodyCondition();
        // Waits until the animation time has reached its full length, so the animation plays out
        // before the landed condition replaces it.
        if ((ConditionHigh(condition) & 0x2000) && !(GetAnimationTime() < GetAnimationLength()))
            ChangeBodyCondition(BODYCON_LANDED, 0);
    }
    // Comes after the joystick buttons, so fire still held while the camera swings is released
    // within this same frame.
    Input().UpdateFireInputs();
}

// The direction goes out multiplied by 1000: a forward vector of (0, 0, 1) is passed as (0, 0,
// 1000).
void CMyGear::SendOnFootMode(BYTE onFoot)
{
    mygear::SendRequest(FieldRequests::CharacterChangeCharacterMode(onFoot, m_vPos, m_vForward * 1000.0f));
}

// Puts the pilot on foot near a walk point. The request and its flags are cleared before the point
// is checked, so a request that finds no point is dropped and not tried again next frame.
void CMyGear::LeaveCraftAtEventObject()
{
    CMapObject* point = g_pScene ? g_pScene->FindEventObjectOfKind(kWalkPointKind, true) : nullptr;
    Cinema().m_nWalkRequest = 0;
    Cinema().m_bEventCinema = 0;
    Cinema().m_bWalkForced = 0;
    if (!point) return;
    AppInitViewObject(1, 3, 0);
    D3DVECTOR spot;
    // One random spot serves both the craft and the city pilot, so the two positions agree. It
    // must be set before SendOnFootMode, which sends m_vPos.
    RandomPointNear(spot, point->m_vPos, kWalkPointRange);
    m_vPos = spot;
    if (g_pCityPilot) g_pCityPilot->m_vPos = spot;
    SendOnFootMode(1);
    if (m_pFormation && m_pFormation->IsInFormation())
    {
        // The cancel message goes out first and the member links are cleared at once, without
        // waiting for an answer.
        SendGearMessage(T_IC_PARTY_CANCEL_FLIGHT_POSITION, 0, 0);
        m_pFormation->ClearMemberLinks();
        mygear::AddSystemLine("已离开编队飞行");
    }
    SendChangeBodyCondition(m_Pilot.ClientIndex(), 1, 0);
    mygear::CraftFlags().bWalking = 1;
    if (IHudWindows* main = mygear::GameMain()) main->RadarPassThrough();
    Cinema().m_bWalkLanding = 0;
    Targeting().m_PrimaryTarget.Clear();
    Targeting().m_SecondaryTarget.Clear();
    if (g_pCityPilot) g_pCityPilot->ResetForNewMap();
}

// The cap and rate arrays share one index: 0 is HP, 1 is DP, 2 is SP and 3 is EP. A gauge that
// changes is written to the pilot's record, to the craft's own copy and to the HUD if there is
// one; the three have to stay in step.
void CMyGearEquipment::RefillGauges(float elapsed)
{
    IMainHud* hud = faces::Window<&IHudWindows::MainHud>();
    auto refill = [&](float& value, int gauge) -> bool {
        // A value at or above its cap is left as it is and not pulled down. Below the cap the gain
        // is cut: 95 with a cap of 100, a rate of 20 and 0.5 seconds gives 105, stored as 100.
        if (!(m_fRegenCap[gauge] > value)) return false;
        value = std::min(value + elapsed * m_fRegenRate[gauge], m_fRegenCap[gauge]);
        return true;
    };
    if (refill(m_Gear.Pilot().Record().CurrentHP, 0))
    {
        m_Gear.m_fCurrentHP = m_Gear.Pilot().Record().CurrentHP;
        if (hud) hud->SetEnergy(m_Gear.Pilot().Record().CurrentHP, m_Gear.Pilot().Record().HP);
    }
    if (refill(m_Gear.Pilot().Record().CurrentEP, 3))
    {
        m_Gear.m_fCurrentEP = m_Gear.Pilot().Record().CurrentEP;
        if (hud) hud->SetFuel(m_Gear.Pilot().Record().CurrentEP, m_Gear.Pilot().Record().EP);
    }
    // Skill points are whole: a started point counts as refilled, the cap is whole too.
    if (m_fRegenCap[2] > m_Gear.Pilot().Record().CurrentSP)
    {
        // From 10 points at a rate of 2 and 0.02 seconds the sum is 10.04; the cast gives 10, and
        // the remainder raises it to 11. A cap of 10.5 is cut to 10, so the same step would end at
        // 10.
        const float sum = m_Gear.Pilot().Record().CurrentSP + elapsed * m_fRegenRate[2];
        int32_t points = static_cast<int32_t>(sum);
        if (sum - static_cast<float>(points) > 0.0f) ++points;
        points = std::min(points, static_cast<int32_t>(m_fRegenCap[2]));
        m_Gear.Pilot().Record().CurrentSP = static_cast<int16_t>(points);
        m_Gear.m_fCurrentSP = m_Gear.Pilot().Record().CurrentSP;
        if (hud) hud->SetSp(m_Gear.Pilot().Record().CurrentSP, m_Gear.Pilot().Record().SP);
    }
    if (refill(m_Gear.Pilot().Record().CurrentDP, 1))
    {
        m_Gear.m_fCurrentDP = m_Gear.Pilot().Record().CurrentDP;
        if (hud) hud->SetShield(m_Gear.Pilot().Record().CurrentDP, m_Gear.Pilot().Record().DP);
    }
}

// The booster drains by one per second while the throttle is on booster and m_nBoosterHold is -1,
// and refills in other states. Running empty clears m_bBoosterReady, which comes back at 90 % and
// not with the first refill.
void CMyGearFlight::UpdateBooster(float elapsed)
{
    IMainHud* hud = faces::Window<&IHudWindows::MainHud>();
    if (m_nThrottle == THROTTLE_BOOSTER && m_nBoosterHold == -1)
    {
        if (m_fBooster > 0.0f)
        {
            m_fBooster -= elapsed;
            if (hud) hud->SetBoosterRatio(m_fBooster, m_fBoosterMax);
            if (m_fBooster < 0.0f)
            {
                m_fBooster = 0.0f;
                m_bBoosterReady = 0;
            }
        }
    }
    else if (m_fBooster < m_fBoosterMax)
    {
        // A full refill takes 10 seconds; the booster may start again at 90 %.
        m_fBooster += elapsed * m_fBoosterMax * 0.1f;
        if (m_fBooster / m_fBoosterMax >= 0.9f) m_bBoosterReady = 1;
        if (m_fBooster > m_fBoosterMax) m_fBooster = m_fBoosterMax;
        if (hud) hud->SetBoosterRatio(m_fBooster, m_fBoosterMax);
    }
    // A separate condition from the ready flag: the booster becomes usable again once the speed
    // above the reference has fallen to the cruise speed or lower.
    if (!m_bBoosterUsable && !(m_fSpeed - GetReferenceSpeed() > m_Gear.Equipment().m_fCruiseSpeed))
        m_bBoosterUsable = 1;
}

// Shared by UpdateWeapons, which also lets an event flight block fire, and by the joystick's
// primary press, which does not. The trade and blocking window tests count only while the HUD
// windows exist.
bool CMyGearTargeting::IsFiringBlocked(bool withEventFlight) const
{
    const IHudWindows* main = mygear::GameMain();
    const IShopWindows* shops = faces::Shops();
    return m_Gear.m_nUnitState != UNIT_STATE_NORMAL || m_Gear.Flight().m_nThrottle == THROTTLE_STOPPED ||
           mygear::CraftFlags().bModal ||
           (main && ((shops && shops->IsTradeWindowOpen()) || main->IsBlockingWindow())) ||
           m_Gear.Roll().m_bRolling || m_Gear.Input().m_bControlSuspended ||
           m_Gear.Input().m_bControlSuspended2 || (withEventFlight && m_Gear.Cinema().m_bEventFlight);
}

// Blocked weapons are still ticked with the elapsed time, but with a fire input of 0, so a held
// button does not shoot. The buttons are read first, so both weapons work with this frame's input.
void CMyGearTargeting::UpdateWeapons(float elapsed)
{
    m_Gear.Input().ReadMouseButtons();
    const bool blocked = IsFiringBlocked(true);
    if (m_Gear.m_pPrimaryAttack)
        m_Gear.m_pPrimaryAttack->Tick(elapsed, blocked ? 0 : m_Gear.Input().m_bFirePrimary);
    if (m_Gear.m_pSecondaryAttack)
        m_Gear.m_pSecondaryAttack->Tick(elapsed, blocked ? 0 : m_Gear.Input().m_bFireSecondary);
}

void CMyGearInput::ReadMouseButtons()
{
    m_nCursorInClient = IsCursorInClient() ? 1 : 0;
    if (!m_nCursorInClient) m_bFirePrimary = m_bFireSecondary = 0;
    // Beyond this point comes only the frame in which the cursor crosses the edge of the client
    // area, so a button already held on return is taken up. While the cursor stays inside, the
    // flags keep what was set elsewhere, for example by the joystick.
    if (m_nCursorInClient == m_nCursorInClientPrev) return;
    m_nCursorInClientPrev = m_nCursorInClient;
    const bool allowed = IsFireAllowed() != 0;
    // The 0x8000 bit of GetKeyState means the button is down; the toggle bit is not looked at.
    m_bFirePrimary = (GetKeyState(VK_LBUTTON) & 0x8000) && allowed ? 1 : 0;
    m_bFireSecondary = (GetKeyState(VK_RBUTTON) & 0x8000) && allowed ? 1 : 0;
}

void CMyGear::UpdateStatusIcons()
{
    IStatusIconBar* icons = faces::Window<&IHudWindows::StatusIconBar>();
    if (!icons) return;
    const float weight = m_pItemStore ? m_pItemStore->GetEquippedWeight() : 0.0f;
    // The three load icons exclude each other, and the limits are strict: a weight of 85 on a
    // capacity of 100 blinks the 80 icon, while a load of exactly 0.7 shows none. Without an item
    // store the weight counts as 0.
    const float load = weight / CalcCargoCapacity(m_Pilot.Record());
    if (load > 0.9f)
    {
        icons->SetBlink(kIconLoad90);
        icons->ClearStates(kIconLoad70 | kIconLoad80);
    }
    else if (load > 0.8f)
    {
        icons->SetBlink(kIconLoad80);
        icons->ClearStates(kIconLoad70 | kIconLoad90);
    }
    else if (load > 0.7f)
    {
        icons->SetBlink(kIconLoad70);
        icons->ClearStates(kIconLoad90 | kIconLoad80);
    }
    else
        icons->ClearStates(kIconLoad70 | kIconLoad90 | kIconLoad80);

    if (Flight().m_bBoosterReady)
        icons->ClearStates(kIconBoosterEmpty);
    else
        icons->SetBlink(kIconBoosterEmpty);
    if (Flight().m_nThrottle == THROTTLE_STOPPED)
        icons->SetState(kIconStopped);
    else
        icons->ClearStates(kIconStopped);
    // This method only takes the free cursor icon away; no branch here sets it.
    if (!(Input().m_bFreeCursor && !Input().m_bControlSuspended)) icons->ClearStates(kIconFreeCursor);
    if (m_nUnitState == UNIT_STATE_TAKING_OFF)
        icons->SetState(kIconTakingOff);
    else
        icons->ClearStates(kIconTakingOff);
    if (m_nUnitState == UNIT_STATE_LANDED)
    {
        icons->SetState(kIconLanded);
        // Held at zero in each frame spent landed, so the cooldown cannot run on the ground.
        g_fBattleCooldown = 0.0f;
    }
    else
        icons->ClearStates(kIconLanded);
    if (m_pFormation && m_pFormation->IsInFormation())
        icons->SetState(kIconFormationFlight);
    else
        icons->ClearStates(kIconFormationFlight);

    const float water = g_pTerrainMap ? g_pTerrainMap->GetWaterLevel() : 0.0f;
    // The height limit counts from the water level: a limit of 1000 over water at 50 gives 1050,
    // and the icon blinks from a height of 950 upward.
    const float ceiling = static_cast<float>(g_pScene ? g_pScene->m_nHeightLimit : 0) + water;
    if (m_vPos.y < ceiling - 100.0f)
        icons->ClearStates(kIconCeiling);
    else
        icons->SetBlink(kIconCeiling);
}

void CMyGear::UpdateTimers(float elapsed)
{
    // Leaving before the countdowns means these timers pause while the window is inactive.
    if (!IsAppWindowActive()) return;
    CountDown(s_fViewKeyGuard, elapsed);
    CountDown(Flight().m_fBoosterDelay, elapsed);
    CountDown(Landing().m_fLandingRequestCooldown, elapsed);

    CKeyboard* keyboard = GetAppKeyboard();
    const IMusicPlayerWindow* player = faces::Window<&ICityWindows::MusicPlayerWindow>();
    const bool musicTakesKeys = player && player->IsCapturingKeys();
    if (!keyboard || FAILED(keyboard->Poll()) || m_nUnitState == UNIT_STATE_LANDING || mygear::CraftFlags().bModal ||
        !keyboard->IsKeyDown(kDeleteKey) || musicTakesKeys || mygear::IsTutorialRunning() || s_fViewKeyGuard > 0.0f)
        return;
    // Started before the steering and skill mode are tested, so a refused toggle also uses up the
    // second. A key held down is tried about once a second, which also limits how often the option
    // file is saved.
    s_fViewKeyGuard = kViewKeyGuardSeconds;
    if (Landing().m_nSteeringMode == 1 && Flight().m_bySkillMode != 2)
    {
        if (g_pCamera) g_pCamera->ToggleViewMode();
        if (IInterfaceManager* ui = faces::InterfaceManager()) ui->SaveOptionFile();
    }
}

/*
 * Applies a reported energy, shield, skill point or fuel value to the own craft and refreshes the
 * displays that depend on it. Each setter returns early without an own craft, stores the value as
 * the gauge's regeneration cap, then either lowers the current value at once or sets a refill
 * rate. The HUD is given the current value, so on a rise it still receives the old one. Icons,
 * damage bits and the shield state are judged from the reported value instead.
 */
#include "handlers/OwnGauges.h"

#include "handlers/HandlerGroup.h"
#include "engine/Camera.h"
#include "engine/SoundManager.h"
#include "handlers/HandlerCommon.h"
#include "handlers/HandlerWindows.h"
#include "world/MyGear.h"
#include "world/MyGearEquipment.h"
#include "world/MyGearRevive.h"
#include "world/SkillManager.h"

namespace
{
// These are the gauge indices handed to SetRegenCap, SetRegenRate and SetShownGauge, so the
// numbers must agree with the ones used there.
enum GAUGE
{
    kEnergy = 0,
    kShield = 1,
    kSkillPoints = 2,
    kFuel = 3,
};

// Ordered by severity: SwitchDamageBits turns on the first bitsOn entries.
constexpr uint32_t kEnergyDamageBits[3] = {0x2000, 0x4000, 0x8000};
constexpr uint32_t kEnergyIcon = 0x1;
constexpr uint32_t kFuelIcon = 0x4;
constexpr uint32_t kShieldIcon = 0x20;
constexpr float kLowFuelShare = 0.1f;

// The damage bits and warning of an energy share, from the most damaged row down.
struct DAMAGE_ROW
{
    float below;   // the row holds for shares below this
    int bitsOn;    // the first n damage bits are on, the others off
    bool blink;    // the energy icon blinks
    int32_t sound; // 0: none
};
// Thresholds must rise, because the first matching row wins. A share of 0.30 fails the 0.25 row
// and takes the 0.35 one: two bits, blinking, sound 40. From 0.40 upwards no row matches.
constexpr DAMAGE_ROW kDamageRows[] = {
    {0.25f, 3, true, 72},
    {0.35f, 2, true, 40},
    {0.40f, 1, false, 0},
};

IStatusIconBar* StatusIcons()
{
    return faces::Window<&IHudWindows::StatusIconBar>();
}

void ShowIcon(uint32_t bit, bool blink)
{
    IStatusIconBar* icons = StatusIcons();
    if (!icons) return;
    if (blink)
        icons->SetBlink(bit);
    else
        icons->ClearStates(bit);
}

// A fall shows at once; a rise becomes the value the craft refills towards within a second.
// True when the value fell.
bool SetGauge(GAUGE gauge, float& current, float value)
{
    CMyGear& gear = *g_pMyGear;
    gear.Equipment().SetRegenCap(gauge, value);
    if (value < current)
    {
        current = value;
        gear.SetShownGauge(gauge, value);
        // Ends a refill left over from an earlier rise.
        gear.Equipment().SetRegenRate(gauge, 0.0f);
        return true;
    }
    // The whole difference is the rate per second: 300 held and 450 reported give 150. An
    // unchanged value gives 0.
    gear.Equipment().SetRegenRate(gauge, value - current);
    return false;
}

void RefreshResupplyShop(bool fell)
{
    if (ICityWindow* city = faces::Window<&ICityWindows::CityWindow>())
        city->UpdateResupplyShop(fell ? 0 : 1);
}

void SwitchDamageBits(CHandlerGroup& group, float share)
{
    int bitsOn = 0;
    const DAMAGE_ROW* warning = nullptr;
    for (const DAMAGE_ROW& row : kDamageRows)
        if (share < row.below)
        {
            bitsOn = row.bitsOn;
            warning = &row;
            break;
        }
    // All three bits are sent on every call, so recovery also clears the worse ones: a share of
    // 0.30 sends on, on, off.
    for (int i = 0; i < 3; ++i) group.App().SendChangeBodyCondition(kEnergyDamageBits[i], 0, i < bitsOn ? 1 : 0);
    ShowIcon(kEnergyIcon, warning && warning->blink);
    if (warning && warning->sound && !group.App().IsCityMode())
        if (CSoundManager* sounds = group.Objects().m_pSoundManager)
            sounds->PlayEffectSound(warning->sound, D3DVECTOR{0.0f, 0.0f, 0.0f}, FALSE);
}
} // namespace

namespace own_gauges
{
void SetEnergy(CHandlerGroup& group, float value)
{
    if (!g_pMyGear) return;
    CMyGear& gear = *g_pMyGear;
    CHARACTER_INFO& own = gear.Pilot().Record();
    const bool fell = SetGauge(kEnergy, own.CurrentHP, value);
    if (fell)
    {
        // Only a real fall counts as a hit here; a rise or an unchanged value leaves the timer and
        // camera alone.
        gear.ScaleHitReactionTimer(0.9f);
        if (g_pCamera) g_pCamera->StartShake();
    }
    if (IMainHud* hud = GameMainHud()) hud->SetEnergy(own.CurrentHP, own.HP);
    // The share of what the gauge shows, the caught-up value included.
    if (own.HP > 0) SwitchDamageBits(group, value / own.HP);
    RefreshResupplyShop(fell);
}

void SetShield(CHandlerGroup&, float value)
{
    if (!g_pMyGear) return;
    CMyGear& gear = *g_pMyGear;
    const bool fell = SetGauge(kShield, gear.Pilot().Record().CurrentDP, value);
    const bool shielded = value > 0.0f;
    ShowIcon(kShieldIcon, !shielded);
    // Shots at the own craft stop short of it while its shield holds.
    gear.SetShieldOn(shielded ? 1 : 0);
    if (IMainHud* hud = GameMainHud()) hud->SetShield(gear.Pilot().Record().CurrentDP, gear.Pilot().Record().DP);
    RefreshResupplyShop(fell);
}

void SetSkillPoints(CHandlerGroup&, int value)
{
    if (!g_pMyGear) return;
    CMyGear& gear = *g_pMyGear;
    CHARACTER_INFO& own = gear.Pilot().Record();
    const int16_t points = static_cast<int16_t>(value);
    gear.Equipment().SetRegenCap(kSkillPoints, points);
    // The steps of SetGauge in whole points: 40 held and 55 reported keep CurrentSP at 40 and set
    // a rate of 15.
    const bool fell = points < own.CurrentSP;
    if (fell)
    {
        own.CurrentSP = points;
        gear.SetShownGauge(kSkillPoints, points);
        gear.Equipment().SetRegenRate(kSkillPoints, 0.0f);
    }
    else
        gear.Equipment().SetRegenRate(kSkillPoints, static_cast<float>(points - own.CurrentSP));
    if (IMainHud* hud = GameMainHud()) hud->SetSp(own.CurrentSP, own.SP);
    // Judged on the reported points, not on what the gauge still shows.
    if (points < 1 && gear.GetSkillManager()) gear.GetSkillManager()->CancelPartySkills();
    RefreshResupplyShop(fell);
}

void SetFuel(CHandlerGroup&, float value)
{
    if (!g_pMyGear) return;
    CMyGear& gear = *g_pMyGear;
    CHARACTER_INFO& own = gear.Pilot().Record();
    const bool fell = SetGauge(kFuel, own.CurrentEP, value);
    if (IMainHud* hud = GameMainHud()) hud->SetFuel(own.CurrentEP, own.EP);
    // The EP test prevents a division by zero. With an EP of 200, a value of 19 blinks and 25 does
    // not.
    ShowIcon(kFuelIcon, own.EP > 0 && value / own.EP < kLowFuelShare);
    gear.Revive().UpdateLowGaugeWarning();
    RefreshResupplyShop(fell);
}
} // namespace own_gauges

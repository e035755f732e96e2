// Death, revive and warnings of the own craft.

#include "world/MyGear.h"
#include "world/MyGearFlight.h"
#include "world/MyGearRevive.h"

#include "faces/EngineServices.h"
#include "faces/Faces.h"
#include "faces/MissionWindows.h"
#include "faces/UiServices.h"
#include "data/InfoCache.h"
#include "data/InfoRecords.h"
#include "data/ItemStore.h"
#include "data/MapInfoHelpers.h"
#include "engine/ObjectModelMap.h"
#include "engine/SoundManager.h"
#include "faces/InterfaceManager.h"
#include "faces/WarWindows.h"
#include "world/Formation.h"
#include "world/MyGearInternal.h"
#include "world/OtherGear.h"
#include "world/Scene.h"

namespace
{
// Return questions of a dead pilot: to the city or the revive point, to the base, to the city.
constexpr int kBoxReturnToCity = 32, kBoxToBase = 89, kBoxCityOnly = 90, kBoxArenaRevive = 105;
// While the arena overlay has this flag set, ShowReviveDialog asks nothing on maps of kind 7000 to
// 7999.
constexpr int kArenaAutoReviveBit = 4;
constexpr uint32_t kLowEnergyIcon = 1;
// Indexed by the warning level 0 to 3. Only levels 2 and 3 get as far as playing a sound, so the
// two zeros just keep the index aligned.
constexpr int32_t kWarningSound[4] = {0, 0, 40, 72};

bool InRange(int k, int low, int high)
{
    return k >= low && k <= high;
}

// A nation-war panel is shown while the war information lists a war.
bool IsWarInfoShown()
{
    const IWarWindows* war = faces::War();
    return war && war->IsWarInfoVisible();
}

// Gives the number whose range tells the revive rules what sort of map this is, or 0 without an
// info cache. CanUseReviveItem takes 0 as a map where the item is allowed.
int MapKind(uint16_t map)
{
    return g_pInfoCache ? g_pInfoCache->GetMapInfo(map)->ReviveMapNum : 0;
}
} // namespace

// Picks one question by the first rule that matches: the unit state, then the map kind, then war
// and influence. The order matters, since a craft down for lack of fuel gets the base question on
// whatever map it lies.
void CMyGearRevive::ShowReviveDialog()
{
    IMessageBoxes* found = mygear::GameBoxes();
    if (!found) return;
    IMessageBoxes& boxes = *found;
    // A question already open stays as it is, and the formation is not suspended a second time.
    if (boxes.HasBox(kBoxReturnToCity) || boxes.HasBox(kBoxToBase) || boxes.HasBox(kBoxCityOnly)) return;
    const int k = MapKind(m_Gear.Pilot().MapIndex());
    const uint8_t influence = m_Gear.Pilot().InfluenceType();
    // Influence bits 0x01 and 0x02 belong to map kinds 2000 to 2999, bit 0x04 to kinds 1000 to
    // 1999. Influence 0x02 on a map of kind 2500 is at home, on kind 1500 it is not.
    const bool home = ((influence & 0x03) && InRange(k, 2000, 2999)) || ((influence & 0x04) && InRange(k, 1000, 1999));
    if (m_Gear.m_nUnitState == UNIT_STATE_FUEL_FALLEN)
        boxes.AddMessageBox("移动到基地", kBoxToBase);
    else if (InRange(k, 8000, 8999))
        boxes.AddMessageBox("回到城市", kBoxCityOnly);
    else if (InRange(k, 7000, 7999))
    {
        const IArenaOverlay* arena = mygear::ArenaOverlay();
        if (!arena || !arena->IsFlagSet(kArenaAutoReviveBit))
            boxes.AddTimedMessageBox("确定要复活吗?", kBoxArenaRevive, 30, "(\\r%d秒\\r后将自动复活.)");
    }
    else if (IsWarInfoShown() && home)
        boxes.AddMessageBox("要回到城市地图吗? (确认：城市地图， 取消：复活点)", kBoxReturnToCity);
    else if (IsReviveAllowed(influence, m_Gear.Pilot().MapIndex()))
    {
        if (home) boxes.AddMessageBox("回到城市地图吗? (确认:城市地图, 取消:之前地图)", kBoxReturnToCity);
        else boxes.AddMessageBox("要回到城市地图吗? (确认:城市地图, 取消:目前地图)", kBoxReturnToCity);
        ClearAppDeathValue();
    }
    else
        boxes.AddMessageBox("回到城市", kBoxCityOnly);
    // Reached whichever question was chosen, even when the arena flag kept the question back. Only
    // the leader suspends the flight formation.
    if (m_Gear.m_pFormation && m_Gear.m_pFormation->LeadsFlightFormation())
        m_Gear.m_pFormation->SuspendFlightFormation(0);
}

// The first matching rule decides, so the order is part of the result: influence 0x01 on kind 7500
// gives 0, because the range 7000 to 8999 is tested before the influence.
int CMyGearRevive::CanUseReviveItem() const
{
    const int k = MapKind(m_Gear.Pilot().MapIndex());
    if (InRange(k, 7000, 8999)) return 0;
    if ((m_Gear.Pilot().InfluenceType() & 0x01) || k == 0 || InRange(k, 9000, 9999)) return 1;
    // On channels other than 0 the operator map, the range 6001 to 6999 and the war no longer
    // count.
    if (m_Gear.Pilot().ChannelIndex() != 0) return 1;
    if (const IMissionWindows* missions = faces::Missions();
        missions && missions->IsOperatorMap(m_Gear.Pilot().MapIndex()))
        return 0;
    if (InRange(k, 6001, 6999)) return 0;
    IWarWindows* war = faces::War();
    if (!war || !war->IsWarInfoVisible()) return 1;
    // During a war the war window supplies the answer for the two home ranges, asked with 1 for
    // kinds 1000 to 1999 and with 0 for 2000 to 2999.
    if (InRange(k, 1000, 1999)) return war->SetWarInfoValue(1);
    if (InRange(k, 2000, 2999)) return war->SetWarInfoValue(0);
    return 1;
}

// Casts six rays from the craft, one along each half of its three axes, and returns 1 when one of
// them meets a model within its length.
int CMyGearRevive::TestFallCollision(float elapsed)
{
    CObjectModelMap* models = g_pScene ? g_pScene->m_pObjectModelMap.get() : nullptr;
    if (!models) return 0;
    const D3DXVECTOR3 directions[6] = {m_Gear.m_vForward, -m_Gear.m_vForward, m_Gear.m_vSide,
                                       -m_Gear.m_vSide,   m_Gear.m_vUp,       -m_Gear.m_vUp};
    D3DXMATRIX rays[6];
    // The view matrix needs an up vector that is not parallel to the view direction, so the last
    // two rays, which run along the up axis, take the forward axis instead.
    for (int i = 0; i < 6; ++i)
        rays[i] = mygear::LookAtLH(m_Gear.m_vPos, m_Gear.m_vPos + directions[i],
                                   i < 4 ? m_Gear.m_vUp : m_Gear.m_vForward);
    const float travel = m_Gear.Flight().m_fSpeed * elapsed;
    // Same order as the directions. At speed 60 and 0.05 seconds the travel is 3, so the ray ahead
    // reaches 13 and the one behind 7.
    const float lengths[6] = {10.0f + travel, 10.0f - travel, 10.0f, 10.0f, 5.0f, 5.0f};
    return models->CollideBox(rays, lengths).nIndex != -1 ? 1 : 0;
}

void CMyGearRevive::ClearOtherLockMarks()
{
    if (!g_pScene) return;
    for (auto& [index, gear] : g_pScene->m_OtherGears)
        if (gear) gear->m_nLockOnIndex = 0;
}

// Turns the energy ratio into a level from 0 to 3 and acts only when that level changes, so a
// steady gauge neither repeats the sound nor sends messages.
void CMyGearRevive::UpdateLowGaugeWarning()
{
    int level = 0;
    // A record without an energy maximum has nothing to warn of.
    if (m_Gear.Pilot().Record().HP > 0)
    {
        const float r = m_Gear.m_fCurrentHP / static_cast<float>(m_Gear.Pilot().Record().HP);
        // 300 of 1000 is 0.3 and gives level 2. Exactly 0.25 is still level 2, since the limits
        // themselves belong to the milder level.
        level = r < 0.25f ? 3 : r < 0.35f ? 2 : r < 0.4f ? 1 : 0;
    }
    if (level == m_nWarningLevel) return;
    m_nWarningLevel = level;
    // The damage bits add up: level 2 switches the first two on and the third off. Each bit gets
    // its own call.
    for (int i = 0; i < 3; ++i) AppSendChangeBodyCondition(BODYCON_DAMAGE_LEVELS[i], 0, i < level ? 1 : 0);
    IStatusIconBar* icons = faces::Window<&IHudWindows::StatusIconBar>();
    if (level < 2)
    {
        if (icons) icons->ClearStates(kLowEnergyIcon);
        return;
    }
    if (icons) icons->SetBlink(kLowEnergyIcon);
    // The level is already stored, so a sound held back here is not made up for later at the same
    // level.
    if (mygear::CraftFlags().bModal) return;
    if (CSoundManager* sound = GetAppSoundManager())
        sound->PlayEffectSound(kWarningSound[level], m_Gear.m_vPos, FALSE);
}

// Adds up frame time and looks at the three positions once a minute. Without an item store all
// three count as empty.
void CMyGearRevive::CheckEquipment(float elapsed)
{
    m_fEquipCheckTimer += elapsed;
    if (m_fEquipCheckTimer < 60.0f) return;
    m_fEquipCheckTimer = 0.0f;
    auto empty = [&](int position)
    { return !m_Gear.m_pItemStore || !m_Gear.m_pItemStore->GetItemAtPosition(position); };
    if (empty(POS_SUPPORT)) mygear::AddSystemLine("引擎没有安装");
    if (empty(POS_DEFENSE)) mygear::AddSystemLine("没有安装装甲");
    if (empty(POS_RADAR)) mygear::AddSystemLine("没有安装雷达");
}

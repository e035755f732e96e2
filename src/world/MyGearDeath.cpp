// Going down and body-condition changes of the own craft: the fall or the wreck when it loses its
// energy or fuel, the revive offer, and the new body conditions the server sends for it.

#include "world/MyGear.h"
#include "world/MyGearCinema.h"
#include "world/MyGearFlight.h"
#include "world/MyGearLanding.h"
#include "world/MyGearRevive.h"
#include "world/MyGearTargeting.h"

#include "faces/EngineServices.h"
#include "core/FixedField.h"
#include "data/GameRules.h"
#include "data/InfoCache.h"
#include "data/Item.h"
#include "data/ItemStore.h"
#include "engine/Camera.h"
#include "engine/EffectInstance.h"
#include "faces/InterfaceManager.h"
#include "faces/CityWindows.h"
#include "faces/Faces.h"
#include "faces/ItemWindows.h"
#include "faces/ShopWindows.h"
#include "world/MyGearInternal.h"
#include "world/MyGearRoll.h"
#include "world/Scene.h"
#include "world/SkillManager.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace
{
// Shuts down what the craft was doing when it goes down and steers the body conditions that arrive
// for it. OnDead cleans up trade, skills, target and queued lists, then takes one of three ends:
// the game end, a fall along a cinema path, or an immediate wreck. On a fall, the revive offer
// waits until FlyFalling finds the impact; on a wreck, OfferRevive runs at once.
// OnBodyConditionChange treats the dead and booster bits itself and hands other conditions on to
// the craft.
constexpr int32_t kFallCinema = 1000001;
constexpr int kReviveItemBox = 77;
constexpr uint32_t kTradeCancelColour = 0xA6B843;
constexpr uint32_t kBrakeLanded = 0x80;
// The low mask tests four bits at once: 0x780 is 0x80 + 0x100 + 0x200 + 0x400. The 0x80 among them
// is the same bit as kBrakeLanded.
constexpr uint32_t kBoosterBitsLow = 0x780, kBoosterEndingHigh = 0x400;
constexpr float kWreckValue = 186.0f;
constexpr int32_t kBoosterCameraEffect = 1100012;
constexpr int32_t kBoosterSounds[] = {360, 361};

// Both ends belong to the range: 8000 and 8999 pass, 7999 and 9000 do not. A map without a record
// comes in as 0 and fails.
bool IsEventMapKind(uint16_t kind)
{
    return kind >= 8000 && kind <= 8999;
}
} // namespace

void CMyGearRevive::OnDead()
{
    if (IInterfaceManager* ui = faces::InterfaceManager())
        if (ICityWindow* city = ui->GetCityWindow()) city->RefreshBuildingButtons();
    if (m_Gear.m_pSkillManager)
    {
        m_Gear.m_pSkillManager->ClearUsingFlag();
        m_Gear.m_pSkillManager->m_bAwaitingTarget = 0;
    }
    IHudWindows* main = mygear::GameMain();
    IShopWindows* shops = faces::Shops();
    ITradeWindow* trade = faces::Window<&IShopWindows::TradeWindow>();
    if (shops && trade && shops->IsTradeInProgress())
    {
        trade->ReturnItems();
        if (GetAppMessageList()) mygear::AddSystemLine("交易取消", kTradeCancelColour);
    }
    if (shops) shops->CloseTradeWindow(0);

    m_Gear.Flight().m_fSpeed = 0.0f;
    m_Gear.Targeting().m_PrimaryTarget.Clear();
    // The second row is the up axis, set here to (0, 1, 0). Clearing _32 takes the height out of
    // the third row, so the craft stands level.
    m_Gear.m_matWorld._21 = 0.0f, m_Gear.m_matWorld._22 = 1.0f, m_Gear.m_matWorld._23 = 0.0f;
    m_Gear.m_matWorld._32 = 0.0f;
    // Taken before the cleanup below touches the cinema and the skills; the branch that needs the
    // answer runs only after that cleanup.
    const bool leavingTheGame =
        m_Gear.m_nUnitState == UNIT_STATE_CINEMA && m_Gear.Cinema().m_nCinemaEndAction == CINEMA_END_GAME;
    m_Gear.Cinema().m_bLandingCinema = 0;
    if (m_Gear.m_pSkillManager) m_Gear.m_pSkillManager->CancelSkillsOnDeath();
    if (IItemWindows* items = faces::Items()) items->ClearQueuedLists();
    // Shot down on its way out, the craft never ends the path that was to send the game end, and
    // the finished countdown has closed the requests: the interface would take no key or click
    // again, not even the revive question's, while the connection stayed. The game ends now.
    if (leavingTheGame)
    {
        m_Gear.EndGame();
        return;
    }

    // The path is started before the state is compared. With the operands swapped, a craft already
    // down from lack of fuel would no longer start it.
    if (m_Gear.Cinema().StartWarpCinema(kFallCinema, 1) && m_Gear.m_nUnitState != UNIT_STATE_FUEL_FALLEN)
    {
        // The flight model follows the fall path and makes the revive offer at the impact.
        m_Gear.Cinema().m_bCinema = 0;
        ClearOtherLockMarks();
        m_Gear.m_nUnitState = UNIT_STATE_DYING;
        if (main) main->CloseAllWindows();
        AppStartForceFeedback(1, 3);
        return;
    }
    OfferRevive();
    m_Gear.m_nUnitState = UNIT_STATE_DEAD;
    g_fBattleCooldown = std::max(g_fBattleCooldown, 5.0f);
    m_Gear.SetMovementCondition(BODYCON_EXPLOSION, 0);
}

// Asks either the item question or the ordinary revive dialog. A missing store, item, record or
// map leaves its pointer null or the kind 0, and that leads to the dialog.
void CMyGearRevive::OfferRevive()
{
    CItem* item = g_pItemStore ? g_pItemStore->FindItemWithHighestValue() : nullptr;
    const ITEM_INFO* record = item ? item->GetItemTemplate() : nullptr;
    const MAP_INFO* map = g_pInfoCache ? g_pInfoCache->GetMapInfo(m_Gear.Pilot().MapIndex()) : nullptr;
    // The map's kind is the word at offset 46 of its record.
    const uint16_t mapKind = map ? map->ReviveMapNum : 0;

    if (GetAppLastDeathValue() == 0 && record && CanUseReviveItem())
    {
        if (IMessageBoxes* boxes = mygear::GameBoxes())
        {
            char text[160];
            std::snprintf(text, sizeof(text), "要使用%s吗? 概率是 %.0f%%.", std::string(FixedFieldText(record->ItemName)).c_str(),
                          static_cast<double>(record->ParamValue[0]));
            // The 64-bit item number travels as two 32-bit halves, low half first:
            // 0x0000000500000007 goes out as 7 and 5.
            boxes->AddMessageBox(text, kReviveItemBox, static_cast<int32_t>(item->UniqueNumber),
                                 static_cast<int32_t>(item->UniqueNumber >> 32));
        }
        return;
    }
    if (record && IsEventMapKind(mapKind))
    {
        char text[128];
        std::snprintf(text, sizeof(text), "活动地图无法使用%s道具", std::string(FixedFieldText(record->ItemName)).c_str());
        mygear::AddSystemLine(text, mygear::kColourNotice);
    }
    ShowReviveDialog();
}

void CMyGearRevive::OnBodyConditionChange(uint32_t low, uint32_t high)
{
    const uint32_t current = ConditionLow(m_Gear.GetBodyCondition());
    if (low & BODYCON_DEAD)
    {
        // A repeated dead condition stops here, so the damage messages and the delay are not
        // started a second time.
        if (current & BODYCON_EXPLOSION) return;
        m_Gear.ChangeBodyCondition(BODYCON_EXPLOSION, 0);
        AppSendChangeBodyCondition(BODYCON_DAMAGE_LEVELS[0], 0, 0);
        AppSendChangeBodyCondition(BODYCON_DAMAGE_LEVELS[1], 0, 0);
        AppSendChangeBodyCondition(BODYCON_DAMAGE_LEVELS[2], 0, 1);
        m_fWreckValue = kWreckValue;
        if (m_Gear.m_nUnitState != UNIT_STATE_DYING && m_Gear.m_nUnitState != UNIT_STATE_DEAD &&
            m_fDeathDelay == 0.0f)
            m_fDeathDelay = 1.0f;
        return;
    }
    // While a craft with this attribute rolls, these bits are dropped before the booster code can
    // change throttle, sounds or condition.
    if (((low & kBoosterBitsLow) || (high & kBoosterEndingHigh)) && m_Gear.HasPos5ItemAttribute() &&
        m_Gear.Roll().m_bRolling)
        return;
    if (low & BODYCON_BOOSTER)
    {
        // Without this test, each repeat of the booster condition would play the sounds again.
        if (current & BODYCON_BOOSTER) return;
        m_Gear.Landing().SetSteeringMode(1);
        if (current & BODYCON_LANDED)
        {
            m_Gear.Flight().m_nThrottle = THROTTLE_CRUISE;
            m_Gear.ChangeBodyCondition(kBrakeLanded, 0);
            return;
        }
        m_Gear.Flight().m_nThrottle = THROTTLE_BOOSTER;
        m_Gear.ChangeBodyCondition(BODYCON_BOOSTER, 0);
        // Boosting takes its turn rate from CalcParamScaledE, where SetEngine uses
        // CalcParamScaledB for the same engine slot.
        if (CItem* engine = g_pItemStore ? g_pItemStore->GetItemAtPosition(6) : nullptr)
            if (const ITEM_INFO* record = engine->GetItemRecord())
                m_Gear.Flight().m_fTurnRate = CalcParamScaledE(*record, m_Gear.m_ParamFactor);
        CSceneNode* list = GetAppWorldEffectNode();
        if (list && g_pCamera && !(g_pScene && g_pScene->FindObjectByKey(kBoosterCameraEffect)))
        {
            auto* effect = new CEffectInstance(&g_pCamera->m_D3DCamera, kBoosterCameraEffect, 100.0f, 0.0f, 0.0f);
            // The node receives only a valid effect. An invalid one has no other holder, so it is
            // deleted on the spot.
            if (effect->IsValid())
                list->AddChild(effect);
            else
                delete effect;
        }
        for (int32_t sound : kBoosterSounds) mygear::PlaySoundAt(sound, m_Gear.m_vPos);
        return;
    }
    // A condition without the booster bit ends a running booster: only BOOSTER_ENDING is set, and
    // the received low and high are not applied.
    if (current & BODYCON_BOOSTER)
        m_Gear.ChangeBodyCondition(BODYCON_BOOSTER_ENDING, 0);
    else
        m_Gear.ApplyBodyCondition(low, high);
}

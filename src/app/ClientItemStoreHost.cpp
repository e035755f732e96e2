/*
 * Carries out on the player's own craft, in the windows and in the application what the item store
 * asks for through the ItemStoreHost interface. A worn item enters by EquipOnCraft, which branches
 * on the item's kind, and leaves by ClearCraftSlot, which branches on the position; weapons take a
 * path of their own through ReleaseWeapon, so that their heat state outlives the slot. The craft
 * is the shared g_pMyGear and the windows come from the faces lookups. Each may be null, and a
 * call then does nothing or returns a neutral value such as 0, null or an empty string.
 */
#include "app/ClientItemStoreHost.h"

#include "app/ClientApplication.h"
#include "data/InfoCache.h"
#include "data/InfoRecords.h"
#include "data/Item.h"
#include "data/ItemKind.h"
#include "data/GameRules.h"
#include "data/ItemStore.h"
#include "data/ResourcePaths.h"
#include "engine/SoundManager.h"
#include "handlers/ItemStoreHandlers.h"
#include "handlers/Reports.h"
#include "handlers/ServerHandlers.h"
#include "net/CharacterInfo.h"
#include "platform/DebugOut.h"
#include "faces/WarWindows.h"
#include "faces/Faces.h"
#include "faces/HudWindows.h"
#include "faces/ItemWindows.h"
#include "faces/CityWindows.h"
#include "faces/MissionWindows.h"
#include "faces/ShopWindows.h"
#include "world/AttackManager.h"
#include "world/MyGear.h"
#include "world/MyGearEquipment.h"
#include "world/Skill.h"
#include "world/SkillManager.h"

#include <algorithm>
#include <memory>

namespace
{
// The craft's model is a mesh: its failure text ends the client.
constexpr int kResourceErrorMesh = 1;
// Added to a radar's ImageNum to form the number of its effect: ImageNum 1200 gives 501200.
constexpr int32_t kRadarEffectOffset = 500000;
constexpr int32_t kWeaponOnSound = 39;
constexpr int32_t kWeaponOffSound = 58;
// Armour that hides the weapons shows this item's look on an A-gear that has a primary weapon.
constexpr int32_t kHiddenWeaponLookItem = 7023980;
constexpr int kHiddenWeaponIndex = 2;

// The worn accessories and the badge: the item kind, its position (also its parameter slot) and
// the craft's effect holder.
struct WORN_ATTACHMENT
{
    uint8_t kind;
    int position;
    int holder;
};
constexpr WORN_ATTACHMENT kAttachments[] = {
    {ITEMKIND_ACCESSORY_UNLIMITED, POS_ACCESSORY_UNLIMITED, EQUIP_ACCESSORY_A},
    {ITEMKIND_ACCESSORY_TIMELIMIT, POS_ACCESSORY_TIMELIMIT, EQUIP_ACCESSORY_B},
    {ITEMKIND_MARK, POS_MARK, EQUIP_MARK},
};

// Null for a position outside the table, which ClearCraftSlot takes as nothing to remove.
const WORN_ATTACHMENT* AttachmentAt(int position)
{
    for (const WORN_ATTACHMENT& attachment : kAttachments)
        if (attachment.position == position) return &attachment;
    return nullptr;
}

const WORN_ATTACHMENT* AttachmentOfKind(uint8_t kind)
{
    for (const WORN_ATTACHMENT& attachment : kAttachments)
        if (attachment.kind == kind) return &attachment;
    return nullptr;
}
void PlayAtCraft(CClientApplication& app, int32_t sound, const CMyGear& gear)
{
    if (CSoundManager* sounds = app.GetSoundManager()) sounds->PlayEffectSound(sound, gear.GetPosition(), TRUE);
}

// The weapon-use object and fire state of the primary (0) or secondary (1) weapon slot.
CAttackManager* AttackOf(const CMyGear& gear, int which)
{
    return which == 0 ? gear.GetPrimaryAttack() : gear.GetSecondaryAttack();
}

// Takes over ownership of the attack object; a null one empties the slot.
void SetAttack(CMyGear& gear, int which, std::unique_ptr<CAttackManager> attack)
{
    if (which == 0)
        gear.SetPrimaryAttack(std::move(attack));
    else
        gear.SetSecondaryAttack(std::move(attack));
}

WEAPON_FIRE_STATE& FireStateOf(CMyGear& gear, int which)
{
    return which == 0 ? gear.GetPrimaryFire() : gear.GetSecondaryFire();
}

// The weapon leaving a slot keeps its heat reserve for a while, in case it comes back.
void ReleaseWeapon(CMyGear& gear, int which)
{
    CAttackManager* attack = AttackOf(gear, which);
    if (!attack) return;
    // Both calls need the attack object, so they come before SetAttack gives it up. The reload
    // state is stored under the weapon and found again by EquipWeaponItem.
    gear.Equipment().SaveWeaponReload(*attack);
    attack->HandOverShotsInFlight();
    SetAttack(gear, which, nullptr);
}

void EquipWeaponItem(CClientApplication& app, CMyGear& gear, CItem& item, const ITEM_INFO& record)
{
    // Kinds below ITEMKIND_ROCKET go to the primary slot and the rest to the secondary.
    // EquipOnCraft lets only kinds up to ITEMKIND_DECOY come here.
    const int which = record.Kind < ITEMKIND_ROCKET ? 0 : 1;
    // Comes before the reload lookup below: when the same weapon is put on again, the state saved
    // here is the one to be found there.
    ReleaseWeapon(gear, which);
    // The starting values for a weapon without a kept state: the reserve calculated from its
    // record and the craft's factors, and no overheating.
    float heatReserve = CalcWeaponRate(record, gear.GetParamFactor());
    int overheated = 0;
    // The kept states are looked up by the two halves of the unique number, low half first:
    // 0x0000000500000007 is passed as 7 and 5.
    const auto words = static_cast<uint64_t>(item.UniqueNumber);
    if (WEAPON_RELOAD* kept = gear.Equipment().FindWeaponReload(static_cast<uint32_t>(words),
                                                                static_cast<uint32_t>(words >> 32)))
    {
        heatReserve = kept->fProgress;
        overheated = static_cast<int>(kept->nKeptValue);
        // Taken back: a second release must not find this older state first.
        gear.Equipment().ForgetWeaponReload(kept);
    }
    SetAttack(gear, which, std::make_unique<CAttackManager>(&item, &gear.GetParamFactor(), heatReserve, overheated));
    // Follows SetAttack, so that the slot already holds the new weapon when the passive skills for
    // its kind are applied again.
    if (gear.GetSkillManager()) gear.GetSkillManager()->ReapplyPassiveSkills(record.Kind);
    WEAPON_FIRE_STATE& fire = FireStateOf(gear, which);
    fire = {};
    // The counter is one byte, so the count is clamped before the cast: 300 shots become 255,
    // where a bare cast would leave 44.
    fire.nShotsLeft = static_cast<uint8_t>(std::clamp(CUnit::CalcShotCount(record, gear.GetParamFactor()), 0, 255));
    gear.Equipment().EquipWeapon(which, 1);
    PlayAtCraft(app, kWeaponOnSound, gear);
    // Guided shots belong to the secondary slot here; a change of the primary weapon leaves them
    // alone.
    if (which == 1) CAttackManager::ReleaseGuidedShots();
}
} // namespace

const CHARACTER_INFO* CClientItemStoreHost::GetOwnCharacter()
{
    // Points into the craft's own pilot record, so it holds only as long as the craft does; null
    // while there is no craft.
    return g_pMyGear ? &g_pMyGear->Pilot().Record() : nullptr;
}

bool CClientItemStoreHost::HasSystemMessageList()
{
    return m_App.GetMessageList() != nullptr;
}

void CClientItemStoreHost::AddSystemMessage(const std::string& text, uint32_t colour, int /*kind*/)
{
    AddSystemLine(m_App.GetMessageList(), text.c_str(), colour);
}

int64_t CClientItemStoreHost::GetMoney()
{
    const IItemWindows* items = faces::Items();
    // A result of 0 means either no money or no item windows; the caller cannot tell them apart.
    return items ? items->GetMoney() : 0;
}

void CClientItemStoreHost::SetMoney(int64_t money)
{
    if (IItemWindows* items = faces::Items()) items->SetMoney(money);
}

void CClientItemStoreHost::ReplayTutorialMessages()
{
    m_App.GetHandlers().ItemStore().ReplayPendingStoreMessages();
}

void CClientItemStoreHost::SetRequestEnable(int enable)
{
    m_App.GetHandlers().Requests().SetRequestEnable(enable);
}

void CClientItemStoreHost::OnCraftModelUnreadable(const std::string& fileName)
{
    // Logged first, because the resource error on the next line ends the client.
    DbgOut("armour model unreadable: %s", fileName.c_str());
    m_App.ReportResourceError(kResourceErrorMesh);
}

bool CClientItemStoreHost::FindCompletableQuest()
{
    return m_App.FindCompletableQuest(0) != nullptr;
}

int CClientItemStoreHost::GetWarCount()
{
    // The war information window is shown while any war runs; only whether one runs matters here.
    // Outside a game (no game main) nothing is known of the wars.
    const IWarWindows* war = faces::War();
    // -1 stands for unknown and is kept apart from 0, which says that no war is running.
    if (!war || !faces::Hud()) return -1;
    return war->IsWarInfoVisible() ? 1 : 0;
}

void CClientItemStoreHost::EquipOnCraft(CItem& worn, bool /*quiet*/)
{
    CMyGear* gear = g_pMyGear;
    CItem* item = &worn;
    // A missing craft and an item without a record both end as a null record, so the one test
    // below covers the two cases.
    const ITEM_INFO* record = gear ? item->GetItemRecord() : nullptr;
    if (!record) return;
    // Weapon kinds are the ones up to ITEMKIND_DECOY. They are done here and never reach the
    // switch.
    if (item->Kind <= ITEMKIND_DECOY)
    {
        EquipWeaponItem(m_App, *gear, *item, *record);
        return;
    }
    const int walking = m_App.GetCraftFlags().bWalking;
    switch (item->Kind)
    {
    case ITEMKIND_DEFENSE:
    {
        gear->Equipment().ReplaceEquipSlot(POS_DEFENSE, record);
        // A dye item set on the armour decides the paint; with ColorItemNum 0 the armour's own
        // item number does.
        const uint32_t paint = item->ColorItemNum != 0 ? static_cast<uint32_t>(item->ColorItemNum) : item->ItemNum;
        gear->SetPaintColour(PaintColourOfItem(paint));
        gear->Equipment().RefreshEquipmentEffects();
        // The shape item only replaces the look. With ShapeItemNum 0, no info cache or an unknown
        // item, the armour's own ImageNum is used, while the slot above holds the armour's record
        // in each case.
        const ITEM_INFO* look = item->ShapeItemNum != 0 && g_pInfoCache ? g_pInfoCache->GetItemInfo(item->ShapeItemNum) : nullptr;
        gear->Equipment().SetEquipEffectSize(static_cast<int32_t>((look ? look : record)->ImageNum));
        // In any state, as other craft take this look when their armour changes. The item store's
        // rule also asks for "state 1", which no craft rule names: as the unit state it would be
        // the cut scene, and the look would come only during a cinema.
        if (gear->HasPos5ItemAttribute() && gear->IsAGear() && gear->GetPrimaryAttack() && g_pInfoCache)
            if (const ITEM_INFO* hidden = g_pInfoCache->GetItemInfo(kHiddenWeaponLookItem))
                gear->SetItemEffect(hidden, kHiddenWeaponIndex);
        // Engine and armour together decide the speed limits.
        gear->Equipment().RecalcSpeed();
        break;
    }
    case ITEMKIND_SUPPORT:
        gear->Equipment().ReplaceEquipSlot(POS_SUPPORT, record);
        gear->Equipment().SetEngine(item, 0);
        gear->Equipment().RecalcSpeed();
        break;
    case ITEMKIND_RADAR:
        // The old radar effect goes first and in any walking state; a new one is made only for
        // states 0 and 1.
        gear->RemoveEquipEffect(EQUIP_BODY);
        if (walking == 0 || walking == 1)
            gear->CreateEquipEffect(EQUIP_BODY, static_cast<int32_t>(record->ImageNum) + kRadarEffectOffset, 0);
        // Stands outside the walking test: the radar's parameters count even when its effect is
        // not shown.
        gear->Equipment().ApplyEquipParamFactors(item);
        break;
    default:
        // Accessories and the badge share one path through kAttachments; a kind that is not in the
        // table changes nothing.
        if (const WORN_ATTACHMENT* attachment = AttachmentOfKind(item->Kind))
        {
            gear->RemoveEquipEffect(attachment->holder);
            gear->CreateEquipEffect(attachment->holder, static_cast<int32_t>(record->ImageNum), walking);
            gear->Equipment().ReplaceEquipSlot(attachment->position, record);
        }
        break;
    }
}

void CClientItemStoreHost::OnItemsChanged()
{
    constexpr int kCarriedWeight = 5;
    // Done before the HUD test, so the carried weight follows the store even while no game screen
    // exists.
    if (g_pMyGear) g_pMyGear->Equipment().RecalcParam(kCarriedWeight);
    if (!faces::Hud()) return;
    if (IItemWindow* items = faces::Window<&IItemWindows::ItemWindow>())
    {
        // The tooltip is cleared before the slots are rebuilt, so it does not keep showing an item
        // that has just gone.
        items->ShowItemToolTip(nullptr, 0, 0);
        items->RebuildInventory();
    }
    if (IItemWindows* family = faces::Items()) family->ClearItemToolTip();
}

void CClientItemStoreHost::RefreshItemWindowScroll()
{
    if (!faces::Hud()) return;
    if (IItemWindow* items = faces::Window<&IItemWindows::ItemWindow>()) items->RefreshInventory();
}

void CClientItemStoreHost::RefreshEquipCacheInShop()
{
    if (m_App.GetGameState() != GAME_STATE_SHOP) return;
    if (IItemWindows* items = faces::Items()) items->RefreshEquipCache();
}

void CClientItemStoreHost::RefreshCraftEngine()
{
    if (g_pMyGear) g_pMyGear->Equipment().UpdateEngineValues();
}

void CClientItemStoreHost::ClearCraftSlot(int position, bool /*quiet*/)
{
    CMyGear* gear = g_pMyGear;
    if (!gear) return;
    if (position == POS_PRIMARY_WEAPON || position == POS_SECONDARY_WEAPON)
    {
        const int which = position == POS_PRIMARY_WEAPON ? 0 : 1;
        // An empty weapon slot ends here, so clearing it twice does not play the removal sound
        // again.
        if (!AttackOf(*gear, which)) return;
        ReleaseWeapon(*gear, which);
        // Clears the shot count and the rest of the fire state, which would otherwise still
        // describe the removed weapon.
        FireStateOf(*gear, which) = {};
        gear->Equipment().EquipWeapon(which, 1);
        PlayAtCraft(m_App, kWeaponOffSound, *gear);
    }
    else if (position == POS_DEFENSE)
    {
        gear->Equipment().ReleaseEquipSlot(POS_DEFENSE);
        // The slot is released first, so that the model and the speed limits are worked out
        // without the armour.
        gear->Equipment().UpdateCraftModel();
        gear->Equipment().RecalcSpeed();
    }
    else if (position == POS_RADAR)
    {
        gear->RemoveEquipEffect(EQUIP_BODY);
        // Null takes the place of the radar item: no radar is left to supply factors.
        gear->Equipment().ApplyEquipParamFactors(nullptr);
    }
    else if (const WORN_ATTACHMENT* attachment = AttachmentAt(position))
    {
        gear->RemoveEquipEffect(attachment->holder);
        gear->Equipment().ReleaseEquipSlot(attachment->position);
    }
}

void CClientItemStoreHost::RefreshCraftWeapon(int position)
{
    // Other positions are ignored, as only the two weapon slots have a look to refresh.
    if (!g_pMyGear || (position != POS_PRIMARY_WEAPON && position != POS_SECONDARY_WEAPON)) return;
    g_pMyGear->Equipment().EquipWeapon(position == POS_PRIMARY_WEAPON ? 0 : 1, 1);
}

void CClientItemStoreHost::AddSkillRecord(const ITEM_INSTANCE& record)
{
    CSkillManager* skills = g_pMyGear ? g_pMyGear->GetSkillManager() : nullptr;
    if (!skills) return;
    // A skill travels as the first 48 bytes of an item record; reading it gives it its definition.
    SKILL_RECORD skill;
    // Only the first SKILL_WIRE_RECORD_SIZE bytes are read, so the item record's leading fields
    // must keep the wire layout.
    ReadSkillRecord({reinterpret_cast<const uint8_t*>(&record), SKILL_WIRE_RECORD_SIZE}, skill);
    skills->AddSkill(skill);
}

std::string CClientItemStoreHost::GetCraftModelFile()
{
    // Model number 0 means that no model is set; the result is then an empty string instead of a
    // path.
    if (!g_pMyGear || g_pMyGear->m_nModelNumber == 0) return {};
    return ObjectArchivePath(g_pMyGear->m_nModelNumber);
}

bool CClientItemStoreHost::IsTutorialRunning()
{
    const ITutorial* tutorial = faces::Window<&IMissionWindows::Tutorial>();
    return tutorial && tutorial->IsRunning();
}

void CClientItemStoreHost::ShowCenterNotice(int image, float showSeconds, float fadeSeconds)
{
    if (IHudWindows* hud = faces::Hud()) hud->ShowCenterNotice(image, 0, showSeconds, fadeSeconds);
}

namespace
{
ILuckyMachineWindow* OpenLuckyMachine(int windowKind)
{
    const ICityWindows* city = faces::City();
    // Demands the lucky machine's kind and an open building, so a coin in a closed window is
    // neither reported nor dropped.
    if (windowKind != CITY_BUILDING_LUCKY_MACHINE || !city || !city->IsBuildingOpen(windowKind)) return nullptr;
    return faces::Window<&IShopWindows::LuckyMachineWindow>();
}
} // namespace

const CItem* CClientItemStoreHost::GetBuildingWindowItem(int windowKind)
{
    const ILuckyMachineWindow* lucky = OpenLuckyMachine(windowKind);
    return lucky ? lucky->GetCoin() : nullptr;
}

void CClientItemStoreHost::RemoveBuildingWindowItem(int windowKind)
{
    // Uses the same test as GetBuildingWindowItem, so it drops only a coin that the getter could
    // have returned.
    if (ILuckyMachineWindow* lucky = OpenLuckyMachine(windowKind)) lucky->DropCoin();
}
